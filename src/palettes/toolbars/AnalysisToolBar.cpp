// The analysis palette.
#include "palettes/toolbars/AnalysisToolBar.h"
#include "text/FormulaDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/StructureToName.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "framework/ResourceStrings.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "app/FrontWindow.h"
#include "app/DocumentBinding.h"
#include "text/SVText.h"

namespace {

// Item numbers in the dialog. The five check boxes must stay a run from kFormulaBox to
// kAnalysisBox, because ItemChanged recognises them by that range.
enum Item : int32_t {
    kPaste = 1, kFormulaBox = 2, kExactMassBox = 3, kWeightBox = 4, kPeaksBox = 5, kAnalysisBox = 6,
    kFormula = 7, kExactMass = 8, kWeight = 9, kDecimals = 11, kPeaks = 13, kPattern = 14, kElemental = 15,
};
// Bits of the paste choices by check box: formula, exact mass, weight, elemental analysis, peaks.
constexpr std::pair<int32_t, uint8_t> kChoiceBits[] = {
    {kFormulaBox, 1}, {kExactMassBox, 2}, {kWeightBox, 4}, {kAnalysisBox, 8}, {kPeaksBox, 16}};
constexpr int16_t kLineTitles = 30; // "Exact Mass: ", "Mol. Wt.: ", "m/e: "
// The formula style contains the superscript bit, so testing that bit alone would take formula
// characters for superscripts; PasteCaption also rules out 0x60.
constexpr uint8_t kSuperscript = 0x40, kFormulaStyle = 0x60;

Document* AnalysisFrontDocument() { return Document_FindByWindow(Doc_GetFrontWindow()); }

// What is analysed: the selection, or everything when nothing is selected.
SvSelection* AnalysedSet(Document* document) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return nullptr;
    SvSelection* selected = Document_Selection(document);
    if (selected && !selected->Members().empty()) return selected;
    return Drawing_AllObjects(drawing, false);
}

// True when a problem of one of the kinds is present. With captionsOnlyForTwo, kind 2 counts as
// well, unless its object is a text that is not a label; an object that is no text at all counts.
bool HasKind(const ChemicalAnalysis& analysis, const std::set<int32_t>& kinds, bool captionsOnlyForTwo) {
    for (const AnalysisProblem& problem : analysis.Problems()) {
        if (kinds.count(problem.kind)) return true;
        if (captionsOnlyForTwo && problem.kind == 2) {
            const auto* text = dynamic_cast<const SVText*>(problem.object);
            if (!text || text->IsLabel()) return true;
        }
    }
    return false;
}

std::string Fixed(double value, int32_t decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

// Only an exact 0 becomes empty: 0.001 with 2 decimals still shows as "0.00".
std::string Analysis_FormatValue(double value, int32_t decimals) {
    return value == 0.0 ? std::string() : Fixed(value, decimals);
}

// With 0.936 at 78.05, 0.061 at 79.05 and 0.002 at 80.05, the cut is 0.00936, so the last is
// dropped and 2 decimals give "78.05 (100.0%), 79.05 (6.5%)".
std::string Analysis_PeakList(const std::map<double, double>& peaks, int32_t decimals) {
    double largest = 0.0;
    for (const auto& [mass, abundance] : peaks) largest = std::max(largest, abundance);
    // Covers an empty map too, and keeps the division by the largest below from meeting a zero.
    if (largest <= 0.0) return {};
    std::vector<std::pair<double, double>> kept;
    for (const auto& [mass, abundance] : peaks)
        if (abundance > largest * 0.01) kept.emplace_back(mass, abundance);
    // The map yields masses in rising order and the stable sort keeps that order among equal
    // abundances.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string list;
    for (const auto& [mass, abundance] : kept) {
        if (!list.empty()) list += ", ";
        list += Fixed(mass, decimals) + " (" + Fixed(abundance / largest * 100.0, 1) + "%)";
    }
    return list;
}

// The base constructor installs ToolPicture_Draw, so the painter can only be taken out here, after
// it has run.
AnalysisToolBar::AnalysisToolBar(ToolBarCollection* collection) : AppDialog(collection, kAnalysisToolBarDialog) {
    // Its statics are texts and drawn items, not tool pictures.
    SetPicturePainter(nullptr);
}

void AnalysisToolBar::InitItems() {
    AppDialog::InitItems();
    // The formula and the pattern are not blanked here: DrawItem paints them from record_, which
    // starts empty.
    for (int32_t item : {kExactMass, kWeight, kPeaks, kElemental}) SetItemText(item, "");
    const uint8_t choices = Prefs_App().analyzeProperties;
    for (const auto& [item, bit] : kChoiceBits)
        if (HWND box = ItemWindow(item)) SendMessageA(box, BM_SETCHECK, (choices & bit) ? BST_CHECKED : BST_UNCHECKED, 0);
    SetItemText(kDecimals, std::to_string(std::clamp(Prefs_App().analyzeDecimalPlaces, 0, 5)));
    // Paste stays off until a Refresh, run from the idle timer started below, finds a formula and
    // at least one checked box.
    if (HWND paste = ItemWindow(kPaste)) EnableWindow(paste, FALSE);
    StartIdleTimer();
}

// Adds up the bits of the checked boxes: formula and weight give 1 + 4 = 5. A box without a window
// counts as unchecked.
uint8_t AnalysisToolBar::ChoicesFromBoxes() {
    uint8_t choices = 0;
    for (const auto& [item, bit] : kChoiceBits)
        if (HWND box = ItemWindow(item); box && SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) choices |= bit;
    return choices;
}

// Returns 0 to 5 and corrects the field when needed: "9" becomes 5, "-2" and an empty field become
// 0. The field is rewritten only then, so a valid entry is not disturbed.
int32_t AnalysisToolBar::ReadDecimals() {
    const std::string text = GetItemText(kDecimals);
    const int32_t typed = text.empty() ? 0 : std::atoi(text.c_str());
    const int32_t decimals = std::clamp(typed, 0, 5);
    if (decimals != typed || text.empty()) SetItemText(kDecimals, std::to_string(decimals));
    return decimals;
}

// Needs peaksAllowed_ set beforehand. The old peaks are cleared first, so a null analysis or a
// disallowed pattern leaves both the map and the list empty. For 2 decimals the peaks are asked
// for with 0.01.
void AnalysisToolBar::RebuildPeaks(ChemicalAnalysis* analysis, int32_t decimals) {
    record_.peaks.clear();
    if (analysis && peaksAllowed_) record_.peaks = analysis->GetMassToChargePeaks(std::pow(0.1, decimals));
    record_.peakList = Analysis_PeakList(record_.peaks, decimals);
}

void AnalysisToolBar::ShowValues(int32_t decimals) {
    SetItemText(kExactMass, Analysis_FormatValue(record_.exactMass, decimals));
    SetItemText(kWeight, Analysis_FormatValue(record_.molecularWeight, decimals));
    SetItemText(kPeaks, record_.peakList);
    SetItemText(kElemental, record_.elementalAnalysis);
    // These two are painted from record_, so they need a repaint rather than a text, and record_
    // must be filled before this call.
    for (int32_t item : {kFormula, kPattern})
        if (HWND w = ItemWindow(item)) InvalidateRect(w, nullptr, TRUE);
}

void AnalysisToolBar::OnIdle() {
    AppDialog::OnIdle();
    if (IsActive()) Refresh();
}

// Polled from OnIdle, so the values are worked out again only when the formula or the number of
// decimals differs from the last pass. Otherwise just the Paste button is brought up to date.
void AnalysisToolBar::Refresh() {
    Document* document = AnalysisFrontDocument();
    SvSelection* set = AnalysedSet(document);
    std::string formula, styles;
    ChemicalAnalysis* analysis = nullptr;
    // A selection holding no atoms, such as a lone caption, leaves the formula empty. The whole
    // drawing is exempt, recognised by being the very set that Drawing_AllObjects returns.
    const bool selectedWithoutAtoms = set && set != Drawing_AllObjects(set->GetDrawing(), false) &&
                                      set->SelectedAtoms().empty();
    if (set && !selectedWithoutAtoms) {
        analysis = dynamic_cast<ChemicalAnalysis*>(set->AnalysisWithOption());
        // A query problem leaves the formula empty, and that clears the whole record further down.
        if (analysis && !HasKind(*analysis, {AnalysisKind::Query}, false)) analysis->GetFormula(formula, styles);
    }
    HWND paste = ItemWindow(kPaste);
    // Read without the clamp: a typed 9 differs from the last value and starts an update, in which
    // ReadDecimals writes 5 back.
    const int32_t decimalsText = std::atoi(GetItemText(kDecimals).c_str());
    // refreshed_ forces the first pass, since an empty formula would otherwise equal the initial
    // lastFormula_.
    const bool formulaChanged = !refreshed_ || formula != lastFormula_;
    const bool decimalsChanged = decimalsText != lastDecimalsText_;
    if (!formulaChanged && !decimalsChanged) {
        if (paste) EnableWindow(paste, !formula.empty() && ChoicesFromBoxes() != 0);
        return;
    }
    refreshed_ = true;
    const int32_t decimals = ReadDecimals();
    // The clamped number is stored because the field now shows it; keeping the typed 9 would make
    // the next pass see a change again.
    lastDecimalsText_ = decimals;
    record_.formula = formula;
    record_.formulaStyles = styles;
    if (formula.empty() || !analysis) {
        record_ = AnalysisRecord{};
    } else {
        record_.exactMass = analysis->GetExactMass();
        record_.molecularWeight = analysis->GetMolecularWeight();
        analysis->GetElementalAnalysis(record_.elementalAnalysis);
        // Must come before RebuildPeaks, which reads the flag. Masses and elemental analysis are
        // shown even when the peaks are withheld.
        peaksAllowed_ = !HasKind(*analysis, {3, 4, 5, 6, AnalysisKind::Query}, true);
        RebuildPeaks(analysis, decimals);
    }
    lastFormula_ = formula;
    Prefs_App().analyzeDecimalPlaces = decimals;
    ShowValues(decimals);
    if (paste) EnableWindow(paste, !formula.empty() && ChoicesFromBoxes() != 0);
}

// A box changes only what Paste will write, so its choice is saved and the button updated without
// a new analysis. Other items, the decimals among them, go to the base, and the next idle pass
// picks up new decimals.
void AnalysisToolBar::ItemChanged(int32_t item) {
    if (item >= kFormulaBox && item <= kAnalysisBox) {
        Prefs_App().analyzeProperties = ChoicesFromBoxes();
        if (HWND paste = ItemWindow(kPaste)) EnableWindow(paste, !record_.formula.empty() && ChoicesFromBoxes() != 0);
    } else if (item == kPaste) {
        PasteCaption();
    } else {
        AppDialog::ItemChanged(item);
    }
}

// Writes the values held in record_ since the last Refresh, one line for each checked value, and
// builds the style runs along with the text.
void AnalysisToolBar::PasteCaption() {
    Document* document = AnalysisFrontDocument();
    const uint8_t choices = ChoicesFromBoxes();
    if (!document || !Document_CanChange(document) || choices == 0 || record_.formula.empty()) return;
    const int32_t decimals = ReadDecimals();
    SvSelection* set = AnalysedSet(document);
    SVDrawing* drawing = set ? set->GetDrawing() : document->CurrentDrawing();
    if (!drawing) return;
    // The bounds are copied here, ahead of the unselecting below, because the caption is placed by
    // what was analysed.
    const DRect bounds = set ? set->Bounds() : DRect{};
    const DPoint at = ResultCaption_PalettePoint(*document, *drawing, bounds);

    TextStyleRun base = ResultCaption_Style(*drawing);
    std::string text;
    std::vector<TextStyleRun> runs;
    // Opens a run at the current end of the text, unless the last run already has this face; a run
    // that would start at the same place is replaced. "C6H6" in one style is a single run at 0,
    // and after its line break the next line's run starts at 5.
    const auto addRun = [&](uint8_t face) {
        TextStyleRun run = base;
        run.start = static_cast<int16_t>(text.size());
        run.face = static_cast<uint8_t>(base.face | face);
        if (!runs.empty() && runs.back().face == run.face) return;
        if (!runs.empty() && runs.back().start == run.start) runs.pop_back();
        runs.push_back(run);
    };
    const auto newLine = [&] {
        // No break before the first line, whichever value that turns out to be.
        if (text.empty()) return;
        text += '\r';
    };
    if (choices & 1) {
        for (size_t i = 0; i < record_.formula.size(); ++i) {
            // Characters beyond the end of the style string get the formula style.
            const bool super = i < record_.formulaStyles.size() &&
                               (static_cast<uint8_t>(record_.formulaStyles[i]) & kSuperscript) == kSuperscript &&
                               static_cast<uint8_t>(record_.formulaStyles[i]) != kFormulaStyle;
            addRun(super ? kSuperscript : kFormulaStyle);
            text += record_.formula[i];
        }
    }
    std::string title;
    if (choices & 2) {
        newLine();
        addRun(0);
        text += Rsrc_GetIndString(title, kLineTitles, 1) + Fixed(record_.exactMass, decimals);
    }
    if (choices & 4) {
        newLine();
        addRun(0);
        text += Rsrc_GetIndString(title, kLineTitles, 2) + Fixed(record_.molecularWeight, decimals);
    }
    // Peaks go above the elemental analysis although their bit is the higher one. Either is left
    // out when its text is empty, so no bare title appears.
    if ((choices & 16) && !record_.peakList.empty()) {
        newLine();
        addRun(0);
        text += Rsrc_GetIndString(title, kLineTitles, 3) + record_.peakList;
    }
    if ((choices & 8) && !record_.elementalAnalysis.empty()) {
        newLine();
        addRun(0);
        text += record_.elementalAnalysis;
    }
    // With only empty values checked, such as peaks alone without a list, no run was added; the
    // base style then stands as the single one.
    if (runs.empty()) runs.push_back(base);
    document->UnselectAllQuietly();
    document->ClearNewSelection();
    Drawing_AddResultCaption(drawing, text, runs, at);
    if (document->Port()) document->InvalidateRect(document->GetDrawingAreaInWindow());
}

void AnalysisToolBar::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    if (!draw) return;
    HDC dc = draw->hDC;
    RECT r = draw->rcItem;
    const bool enabled = !(draw->itemState & ODS_DISABLED);
    // The background is filled first for any item, so a shorter formula or a smaller pattern
    // leaves nothing of the previous one behind.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (item == kFormula) {
        Formula_DrawStyled(dc, r, record_.formula, record_.formulaStyles);
        return;
    }
    if (item == kPattern) Analysis_DrawIsotopePattern(dc, r, record_.peaks, enabled);
}

void Analysis_DrawIsotopePattern(HDC dc, const RECT& r, const std::map<double, double>& peaks, bool enabled) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The scale below uses width - 10, which would turn negative at 9 pixels and mirror the
    // pattern.
    if (peaks.empty() || width <= 9 || height <= 9) return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    const int base = r.bottom - 5;
    MoveToEx(dc, r.left, base, nullptr);
    LineTo(dc, r.right, base);
    // The map is ordered by mass, so its ends are the lowest and highest.
    const double low = peaks.begin()->first, high = peaks.rbegin()->first;
    double largest = 0.0;
    for (const auto& [mass, abundance] : peaks) largest = std::max(largest, abundance);
    // For a width of 110 and masses 78 to 80 the scale is 100 / 2 = 50, which puts 79 at 55 pixels
    // from the left. A single mass would divide by zero, hence the 1.0.
    const double scale = high > low ? (width - 10) / (high - low) : 1.0;
    for (const auto& [mass, abundance] : peaks) {
        const int x = r.left + 5 + static_cast<int>((mass - low) * scale);
        MoveToEx(dc, x, base, nullptr);
        // In a height of 45 the largest peak rises 40 pixels and one of 6.5% rises 2; a peak that
        // comes to less than a pixel draws nothing.
        LineTo(dc, x, base - static_cast<int>((height - 5) * abundance / largest));
    }
    // The pen must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}
