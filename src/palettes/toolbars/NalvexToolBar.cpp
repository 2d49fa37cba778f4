/*
 * Estimates chemical properties of the selection, or of the whole current drawing, and shows them
 * as rows of texts. While the palette is active, each idle pass picks the set and compares its
 * molfile text with the one last evaluated, so the property interface and the ClogP library are
 * asked again only after a change. The results are written into the items, and those item texts
 * then decide whether the buttons are enabled and what is pasted. The checked rows are kept as a
 * bit mask in the application preferences, and the report uses the molfile text kept from the last
 * evaluation.
 */
#include "palettes/toolbars/NalvexToolBar.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/ClogPLibrary.h"
#include "analysis/PropertyInterfaceBinding.h"
#include "analysis/PropertyReport.h"
#include "analysis/StructureToName.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "app/FrontWindow.h"
#include "app/DocumentBinding.h"
#include "app/AppPreferences.h"
#include "app/MenuAccess.h"
#include "ole/Menu.h"
#include "text/SVText.h"

using propinterface::PropertyResult;
using propinterface::RecordList;

namespace {

// The limit itself is excluded: 99 atoms pass, 100 do not.
constexpr int32_t kMaxAtoms = 100;

// The palette of the collection made last.
NalvexToolBar*& Current() {
    static NalvexToolBar* palette = nullptr;
    return palette;
}

Document* NalvexFrontDocument() {
    return Document_FindByWindow(Doc_GetFrontWindow());
}

// One fragment, no bond of order 4, fewer than 100 atoms and a mass: a structure the estimation
// library can take.
bool Qualifies(SvSelection& set) {
    if (set.StructureCount() != 1 || set.CountOrderFourBonds() != 0) return false;
    // An analysis of another type casts to null, and the set then does not qualify.
    auto* analysis = dynamic_cast<ChemicalAnalysis*>(set.Analysis());
    return analysis && analysis->GetAtomCount() < kMaxAtoms && analysis->GetExactMass() > 0;
}

// The outermost container of a selected atom within the set: the structure it belongs to.
SVObject* StructureOf(SvSelection& set, SVObject* atom) {
    // The climb goes on only while the next container is in the set. For an atom in a fragment in
    // a group, the result is the group if the group is selected, otherwise the fragment. An atom
    // without a parent gives null, and callers skip it.
    SVObject* container = atom->Parent();
    while (container && container->Parent() && set.Contains(container->Parent())) container = container->Parent();
    return container;
}

// The structures of a set, each as a selection of its own atoms and bonds, from left to right.
std::vector<std::unique_ptr<SvSetSelection>> Structures(SvSelection& set) {
    std::map<SVObject*, SVObjectSet> members;
    for (SVObject* atom : set.SelectedAtoms())
        if (SVObject* structure = StructureOf(set, atom)) members[structure].insert(atom);
    for (SVObject* object : set.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        // A bond is filed under the structure of its first atom.
        if (SVObject* structure = StructureOf(set, bond->atom1)) members[structure].insert(bond);
    }
    std::vector<std::unique_ptr<SvSetSelection>> parts;
    for (auto& [structure, objects] : members)
        parts.push_back(std::make_unique<SvSetSelection>(set.FirstObjectDrawing(), true, objects));
    // The map orders structures by address, which says nothing about their place on the page, so
    // they are sorted by left edge. Structures with equal edges keep the map's order.
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a->Bounds().left < b->Bounds().left; });
    return parts;
}

RECT ItemRectInDialog(HWND dialog, int32_t item) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, item), &r);
    // Converts both corners from screen to dialog coordinates, which is what SetWindowPos expects
    // for a child item.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CheckMenuItems(bool checked) {
    for (int16_t menuId : {kMenuView, kMenuToolBars})
        if (Menu* menu = MenuAccess_ByRole(menuId); menu && menu->handle)
            CheckMenuItem(menu->handle, kCmdShowChemicalProperties,
                          MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

uint32_t& PropertyPalette_ChoiceMask() {
    // The reference leads into the preferences themselves, so assigning through it changes the
    // stored choice. Bit n stands for row n: a mask of 5 checks rows 0 and 2.
    return Prefs_App().chemicalProperties;
}

NalvexToolBar::NalvexToolBar(ToolBarCollection* collection) : AppDialog(collection, kDialogChemicalProperties) {
    // Its items are check boxes, texts and buttons, not tool pictures.
    SetPicturePainter(nullptr);
    Current() = this;
}

NalvexToolBar::~NalvexToolBar() {
    // A newer palette may already be registered, and it must stay so.
    if (Current() == this) Current() = nullptr;
}

void NalvexToolBar::Show(bool show) {
    AppDialog::Show(show);
    // The menu marks follow the state after the base class has acted, not the one asked for.
    CheckMenuItems(IsActive());
}

void NalvexToolBar::OnIdle() {
    AppDialog::OnIdle();
    // No estimates are requested while the palette is inactive.
    if (IsActive()) UpdateValues();
}

void NalvexToolBar::InitItems() {
    AppDialog::InitItems();
    const uint32_t mask = PropertyPalette_ChoiceMask();
    for (int32_t row = 0; row < kPropertyRowCount; ++row)
        SetItemCheck(PropertyRow_CheckItem(row), (mask >> row) & 1);
    UpdateButtons();
    if (!LoadClogPLibrary()) HideClogPRows();
}

// Without the ClogP library its two rows go, and the buttons and the window's bottom move up.
void NalvexToolBar::HideClogPRows() {
    // The height of the two rows, measured from the bottom of the row above them to the bottom of
    // the CMR row: bottoms at 200 and 240 give 40. The buttons and the window's bottom edge both
    // move up by this amount.
    const int delta = ItemRectInDialog(window_, PropertyRow_ValueItem(kPropertyRowCmr)).bottom -
                      ItemRectInDialog(window_, PropertyRow_ValueItem(kPropertyRowClogP - 1)).bottom;
    // Covers the check box and value items of both rows as one run of numbers. Their check marks
    // were set before this, so ReadChoices still carries their bits in the mask.
    for (int32_t item = PropertyRow_CheckItem(kPropertyRowClogP);
         item <= PropertyRow_ValueItem(kPropertyRowCmr); ++item) {
        ShowItem(item, false);
        EnableItem(item, false);
    }
    for (int32_t item : {kItemPropertyReport, kItemPropertyPaste}) {
        const RECT r = ItemRectInDialog(window_, item);
        SetWindowPos(ItemWindow(item), nullptr, r.left, r.top - delta, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT frame{};
    GetWindowRect(window_, &frame);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - delta,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NalvexToolBar::ReadChoices() {
    uint32_t mask = 0;
    for (int32_t row = 0; row < kPropertyRowCount; ++row)
        if (GetItemCheck(PropertyRow_CheckItem(row))) mask |= 1u << row;
    PropertyPalette_ChoiceMask() = mask;
}

// Both buttons serve only when some checked row has a value.
void NalvexToolBar::UpdateButtons() {
    bool any = false;
    for (int32_t row = 0; row < kPropertyRowCount && !any; ++row)
        any = GetItemCheck(PropertyRow_CheckItem(row)) && !GetItemText(PropertyRow_ValueItem(row)).empty();
    EnableItem(kItemPropertyReport, any);
    EnableItem(kItemPropertyPaste, any);
}

void NalvexToolBar::ItemChanged(int32_t item) {
    // The two buttons are handled first; among the rows' items only those with odd numbers, the
    // check boxes, change the choice.
    if (item == kItemPropertyReport) {
        ShowReport();
    } else if (item == kItemPropertyPaste) {
        PasteValues();
    } else if (item >= PropertyRow_CheckItem(0) && item <= PropertyRow_CheckItem(kPropertyRowCount - 1) &&
               item % 2) {
        ReadChoices();
        UpdateButtons();
    }
}

SvSelection* NalvexToolBar::EvaluatedSet() {
    Document* document = NalvexFrontDocument();
    if (!document) return nullptr;
    SvSelection* selection = Document_Selection(document);
    // A selection that lies in no drawing does not count, and the whole current drawing is
    // evaluated instead.
    if (selection && selection->FirstObjectDrawing()) return selection;
    return document->CurrentDrawing() ? Document_AllObjects(document) : nullptr;
}

void NalvexToolBar::UpdateValues() {
    SvSelection* set = EvaluatedSet();
    // A set with a bond of order 4 fails both this test and Qualifies, so its rows end up blank.
    if (set && set->StructureCount() > 1 && set->CountOrderFourBonds() == 0) {
        UpdateValuesOfEach(*set);
        return;
    }
    if (set && Qualifies(*set)) {
        const std::string& molfile = set->MolfileText();
        // The molfile text serves as the mark of change. The each_ test forces a new evaluation
        // when the rows still show several structures.
        if (molfile == molfile_ && !each_) return;
        // Stored before evaluating, so an estimate that fails is not tried again on every idle
        // pass, only after the structure changes.
        molfile_ = molfile;
        each_ = false;
        valuesShown_ = true;
        PropertyRowTexts rows;
        Evaluate(*set, molfile_, rows);
        WriteRows(rows);
        return;
    }
    // The rows are blanked once, and later passes return here. Forgetting the molfile text makes
    // the same structure count as new when it is selected again.
    if (!valuesShown_) return;
    molfile_.clear();
    valuesShown_ = false;
    WriteRows(PropertyRowTexts{});
}

// Several structures: each is estimated on its own, and every row shows their values from left
// to right, separated by semicolons ("-" for a structure the library cannot take).
void NalvexToolBar::UpdateValuesOfEach(SvSelection& set) {
    const std::string& whole = set.MolfileText(); // cached by the set; the report covers it all
    if (valuesShown_ && each_ && whole == molfile_) return;
    molfile_ = whole;
    each_ = true;
    std::vector<std::unique_ptr<SvSetSelection>> parts = Structures(set);
    PropertyRowTexts rows;
    bool any = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        PropertyRowTexts own;
        // A structure that does not qualify leaves its texts empty and so shows as a dash.
        if (Qualifies(*parts[i])) Evaluate(*parts[i], parts[i]->MolfileText(), own);
        for (size_t row = 0; row < own.size(); ++row) {
            any = any || !own[row].empty();
            // The separator goes in even around missing values, so positions match the structures:
            // three structures of which the second fails read "1.2; -; 3.4".
            if (i > 0) rows[row] += "; ";
            rows[row] += own[row].empty() ? "-" : own[row];
        }
    }
    // Rows of nothing but dashes would count as values and enable the buttons, so they are
    // blanked.
    if (!any) rows = PropertyRowTexts{};
    // Set even when the rows are blank, so the test at the top skips this set until it changes.
    valuesShown_ = true;
    WriteRows(rows);
}

// One request for the estimates (answered, read and cancelled), then ClogP and CMR.
void NalvexToolBar::Evaluate(SvSelection& set, const std::string& molfile, PropertyRowTexts& rows) {
    if (const PropertyInterfaceEntries* entries = PropertyInterface_Entries()) {
        std::istringstream in(molfile);
        int handle = 0;
        bool posted = false;
        try {
            // Zero means success. An exception counts as a request not posted, and ClogP and CMR
            // are still tried.
            posted = entries->postFull(&in, &handle) == 0;
        } catch (...) {
            posted = false;
        }
        if (posted) {
            RecordList<PropertyResult>* results = nullptr;
            // The results are turned into texts before their request is cancelled.
            if (entries->queryFull(handle, &results) == 0)
                PropertyRows_FromResults(results, decimals_, NumberText_Environment().separators, rows);
            // Runs whether or not the query succeeded, so a posted request is not left open.
            entries->cancel(handle);
        }
    }
    if (!LoadClogPLibrary()) return;
    const std::string& smiles = set.SmilesText();
    // A calculation without a result leaves its row empty, and the other value is still filled in.
    if (const auto logP = ClogP_CalcLogP(smiles)) rows[kPropertyRowClogP] = PropertyRow_ClogPText(*logP);
    if (const auto cmr = ClogP_CalcCmr(smiles)) rows[kPropertyRowCmr] = PropertyRow_ClogPText(*cmr);
}

void NalvexToolBar::WriteRows(const PropertyRowTexts& rows) {
    for (int32_t row = 0; row < kPropertyRowCount; ++row)
        SetItemText(PropertyRow_ValueItem(row), rows[static_cast<size_t>(row)]);
    // The buttons depend on the item texts, so they are set after the texts are written.
    UpdateButtons();
}

void NalvexToolBar::ShowReport() {
    PropertyReport_Show(molfile_);
}

void NalvexToolBar::PasteValues() {
    Document* document = NalvexFrontDocument();
    const uint32_t mask = PropertyPalette_ChoiceMask();
    // Nothing is pasted without a checked row or into a document that cannot be changed.
    if (!document || mask == 0 || !Document_CanChange(document)) return;
    std::string text;
    for (int32_t row = 0; row < kPropertyRowCount; ++row) {
        // The value comes from the item itself, so the caption holds what the palette shows,
        // including the semicolon lists of several structures.
        const std::string value = GetItemText(PropertyRow_ValueItem(row));
        if (!((mask >> row) & 1) || value.empty()) continue;
        // A carriage return separates the lines, with none before the first or after the last.
        if (!text.empty()) text += '\r';
        text += GetItemText(PropertyRow_CheckItem(row)) + " " + value;
    }
    if (text.empty()) return;
    SvSelection* selection = Document_Selection(document);
    // Without selected atoms the caption is placed by the bounds of all objects in the current
    // drawing.
    const bool fromSelection = selection && !selection->SelectedAtoms().empty();
    SvSelection* placed = fromSelection ? selection : Document_AllObjects(document);
    SVDrawing* drawing = fromSelection ? selection->FirstObjectDrawing() : document->CurrentDrawing();
    if (!placed || !drawing) return;
    // Must be taken before the unselecting below, because placed may be the selection itself.
    const DRect bounds = placed->Bounds();
    document->UnselectAllQuietly();
    Drawing_AddResultCaption(drawing, text, {ResultCaption_Style(*drawing)},
                             ResultCaption_PalettePoint(*document, *drawing, bounds));
}

NalvexToolBar* PropertyPalette_Get() {
    return Current();
}
