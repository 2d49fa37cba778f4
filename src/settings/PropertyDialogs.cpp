/*
 * Runs the modal property dialogs for the selected atoms, bonds and brackets. Each constructor
 * fills the lists, reduces the selection to one value per field, with -1 as the mark for values
 * that differ, and binds the fields to the controls. ItemChanged passes OK on to Ok(), which reads
 * the fields back, collects the objects from the selection again and skips those that would stay
 * the same. A negative entry leaves an object's own value alone. Undo is recorded before the first
 * write, and the bounds from before and after are joined into one redraw. The selection is held as
 * a plain pointer, so it must outlive the dialog.
 */
#include "settings/PropertyDialogs.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/ResourceStrings.h"
#include "graphics/BracketRecords.h"
#include "graphics/Indicators.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "document/selection/SvSelection.h"

namespace {

constexpr int16_t kAtomLists[8] = {14, 15, 16, 17, 18, 19, 20, 15}; // controls 4, 7 .. 13
// Runs parallel to kAtomLists. Index 0 is the substituent mode; index i + 1 belongs to AtomCodes
// index i, so the order of all three must change together.
constexpr int32_t kAtomListItems[8] = {4, 7, 8, 9, 10, 11, 12, 13};
constexpr int16_t kBondLists[3] = {23, 24, 25};
constexpr int32_t kCountLimit = 15;

// Entries are added in the order of the string list, and the dialogs store an entry's index as the
// code or map it to one. Reordering a list therefore changes what is written to the objects.
void FillList(VwDialog& dialog, int32_t item, int16_t list) {
    VwStringList texts;
    for (const std::string& text : Rsrc_GetStringList(texts, list))
        dialog.AddListItem(item, text);
}

// The atoms the dialog reads and changes: the selected ones but attachment and connection points.
std::vector<SVAtom*> EligibleAtoms(SvSelection* selection) {
    std::vector<SVAtom*> atoms;
    // Without a selection the result is empty, so the constructor and Ok() need no check of their
    // own.
    if (!selection) return atoms;
    for (SVObject* object : selection->SelectedAtoms())
        if (auto* atom = dynamic_cast<SVAtom*>(object); atom && atom->nodeType != 16 && atom->nodeType != 17)
            atoms.push_back(atom);
    return atoms;
}

// The selected objects that really are bonds, in selection order; empty without a selection. The
// constructor and Ok() both use it, so they see the same kind of objects.
std::vector<SVBond*> SelectedBonds(SvSelection* selection) {
    std::vector<SVBond*> bonds;
    if (!selection) return bonds;
    for (SVObject* object : selection->SelectedBonds())
        if (auto* bond = dynamic_cast<SVBond*>(object)) bonds.push_back(bond);
    return bonds;
}

// The seven single-code properties of an atom, in control order 7 .. 13; the ring bond count's
// entry is its code + 1.
int8_t* AtomCodes(SVAtom& atom, int index) {
    // Pointers into the atom, so that callers can read and write through the same index. The index
    // must be 0 to 6; it is not checked.
    int8_t* codes[7] = {&atom.implicitHydrogens, &atom.ringBondCount, &atom.unsaturation, &atom.reactionChange,
                        &atom.reactionStereo, &atom.translation, &atom.abnormalValence};
    return codes[index];
}

// The document model's ranges: a code outside its range is reset.
void NormaliseQuery(SVAtom& atom) {
    const auto within = [](int8_t& code, int low, int high, int8_t reset) {
        if (code < low || code > high) code = reset;
    };
    // The substituent count is not checked here; Ok() clamps it before it is stored.
    if (atom.substituentMode < 0 || atom.substituentMode > 3) atom.substituentMode = 0;
    // The reset values are the ones the Defaults button selects: entry 1 for the implicit
    // hydrogens and entry 0 for the other lists, where the ring bond count's entry 0 is code -1.
    within(atom.implicitHydrogens, 0, 1, 1);
    within(atom.ringBondCount, -1, 4, -1);
    within(atom.unsaturation, 0, 2, 0);
    within(atom.reactionChange, 0, 1, 0);
    within(atom.reactionStereo, 0, 2, 0);
    within(atom.translation, 0, 3, 0);
    within(atom.abnormalValence, 0, 1, 0);
}

// The union of the rectangles in document units; empty ones do not widen it.
void Widen(DRect& area, bool& any, const DRect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The first rectangle replaces the area instead of being joined to it. The area starts as all
    // zeros, and a union with that would stretch the redraw to the origin.
    if (!any) {
        area = r;
        any = true;
        return;
    }
    area.top = std::min(area.top, r.top);
    area.left = std::min(area.left, r.left);
    area.bottom = std::max(area.bottom, r.bottom);
    area.right = std::max(area.right, r.right);
}

// Does nothing when no object changed, since any is then false and the drawing null. The view is
// asked for last because a document that was found proves that the drawing is not null.
void RedrawArea(SVDrawing* drawing, const DRect& area, bool any) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!any || !document || !drawing->View()) return;
    document->InvalidateRect(View_DocRectToPixels(*drawing->View(), area));
}

} // namespace

// --- Atom Properties ------------------------------------------------------------------------------

AtomPropertiesDialog::AtomPropertiesDialog(SvSelection* selection)
    : VwDialog(kAtomPropertiesTemplate), selection_(selection) {
    for (int i = 0; i < 8; ++i)
        FillList(*this, kAtomListItems[i], kAtomLists[i]);
    const std::vector<SVAtom*> atoms = EligibleAtoms(selection);
    if (!atoms.empty()) {
        const SVAtom& first = *atoms.front();
        // Mode and count are compared as a pair: atoms with mode 2 and counts 3 and 4 do not
        // agree. Both fields then keep their initial values.
        const bool same = std::all_of(atoms.begin(), atoms.end(), [&](const SVAtom* a) {
            return a->substituentMode == first.substituentMode && a->substituentCount == first.substituentCount;
        });
        if (same) substituents = first.substituentMode, count = first.substituentCount;
        for (int i = 0; i < 7; ++i) {
            const int8_t code = *AtomCodes(*atoms.front(), i);
            const bool agree = std::all_of(atoms.begin(), atoms.end(),
                                           [&](SVAtom* a) { return *AtomCodes(*a, i) == code; });
            // A shared ring bond count of -1 becomes entry 0 and one of 4 becomes entry 5. Atoms
            // that differ give -1, which Ok() takes as "keep each atom's own code".
            entries[i] = agree ? (i == 1 ? code + 1 : code) : -1;
        }
    }
    // Only modes 1 to 3 go with a count that can be edited.
    countEnabled_ = substituents >= 1 && substituents <= 3 ? 1 : 0;
    // With the count disabled, the edit shows how many bonds the first atom has, or 1 when there
    // is no eligible atom.
    if (!countEnabled_) count = atoms.empty() ? 1 : static_cast<int32_t>(atoms.front()->bonds.size());
    BindInt(4, &substituents);
    BindInt(5, &count);
    for (int i = 0; i < 7; ++i)
        BindInt(kAtomListItems[i + 1], &entries[i]);
    // The edit and its arrows share one flag, so they are enabled and disabled together.
    BindEnabled(5, &countEnabled_);
    BindEnabled(6, &countEnabled_);
}

// Item 6 is the arrow pair of edit 5. The result stays within 0 to 15, so a step up from 15 leaves
// 15.
void AtomPropertiesDialog::Spin(int32_t item, int32_t delta) {
    if (item == 6) SetItemInt(5, std::clamp(GetItemInt(5) + delta, 0, kCountLimit));
}

// Handles the mode list, Defaults and OK. Defaults changes the controls alone; the atoms keep
// their values until OK.
void AtomPropertiesDialog::ItemChanged(int32_t item) {
    if (item == 4) {
        const bool enable = GetItemSelection(4) != 0;
        EnableItem(5, enable);
        EnableItem(6, enable);
    } else if (item == kPropertiesDefaultsItem) {
        EnableItem(5, false);
        EnableItem(6, false);
        SetItemInt(5, 0);
        SetItemSelection(4, 0);
        // List 7 is the exception: its default is entry 1, the value NormaliseQuery resets the
        // implicit hydrogens to.
        SetItemSelection(7, 1);
        for (int32_t list = 8; list <= 13; ++list)
            SetItemSelection(list, 0);
    } else if (item == kItemOK) {
        Ok();
    }
    // Runs after each item change, and after Ok() has finished, so at OK the listeners meet the
    // atoms with their new values.
    if (selection_ && selection_->GetDocument()) selection_->GetDocument()->NotifyChangeListeners();
}

// Writes the entries to the eligible atoms. The bound fields must be read first, as they hold the
// old values until then.
void AtomPropertiesDialog::Ok() {
    ReadBoundItems();
    DRect area{};
    bool any = false;
    SVDrawing* drawing = nullptr;
    for (SVAtom* atom : EligibleAtoms(selection_)) {
        DRect before{};
        // Taken before any change, so that the redraw also covers the place the atom occupied with
        // its old label.
        atom->GetBounds(before);
        // A negative mode means the atoms did not agree: each keeps its own mode, and its own
        // count with it.
        const int32_t mode = substituents >= 0 ? substituents : atom->substituentMode;
        // A typed count is kept within the arrows' range: 8 bits would hold 300 as 44.
        const int8_t countCode =
            substituents >= 0 ? static_cast<int8_t>(std::clamp(count, 0, kCountLimit)) : atom->substituentCount;
        int8_t codes[7];
        bool changed = mode != atom->substituentMode || countCode != atom->substituentCount;
        for (int i = 0; i < 7; ++i) {
            // Undoes the shift made in the constructor: ring bond entry 0 is stored as -1 and
            // entry 5 as 4. The test for a negative entry comes first, so the mark for mixed
            // values is never shifted into a code.
            codes[i] = entries[i] >= 0 ? static_cast<int8_t>(i == 1 ? entries[i] - 1 : entries[i]) : *AtomCodes(*atom, i);
            changed = changed || codes[i] != *AtomCodes(*atom, i);
        }
        // An atom that already has these values gets no undo step, no change mark and no redraw.
        if (!changed) continue;
        // Created while the atom still holds its old values. An atom without a document is changed
        // all the same, but without undo.
        if (Document* document = atom->GetDocument()) document->AddUndoCommand(std::make_unique<UndoAtomProperties>(atom));
        atom->RefreshLabel();
        atom->substituentMode = mode;
        atom->substituentCount = countCode;
        for (int i = 0; i < 7; ++i)
            *AtomCodes(*atom, i) = codes[i];
        // Comes after the codes are written and before Recompute, so that the atom is recomputed
        // from codes within their ranges.
        NormaliseQuery(*atom);
        atom->MarkChanged();
        atom->InvalidateBonds();
        atom->Recompute();
        DRect after{};
        atom->GetBounds(after);
        Widen(area, any, before);
        Widen(area, any, after);
        drawing = atom->GetDrawing();
    }
    RedrawArea(drawing, area, any);
}

void AtomProperties_Run(SvSelection* selection) {
    (new AtomPropertiesDialog(selection))->RunModal(true, 0);
}

// --- Bond Properties ----------------------------------------------------------------------------

int32_t BondProperties_EntryOf(const SVBond& bond) {
    // Read as unsigned, so that a code with the top bit set does not become negative.
    const int32_t t = static_cast<uint8_t>(bond.displayType);
    // The order decides how the display type is read: as a plain number for single bonds, as bits
    // for double bonds, and not at all for orders 3 and 4. Some single types share an entry, such
    // as 4 and 5, which both give entry 3.
    switch (bond.order) {
    case 1:
        switch (t) {
        case 2: return 1;
        case 3: return 2;
        case 4: case 5: return 3;
        case 6: return 4;
        case 7: case 8: return 5;
        case 9: return 6;
        case 10: case 11: return 7;
        case 12: case 13: return 8;
        case 14: return 16;
        case 15: return 17;
        case 16: return 18;
        case 17: return 19;
        default: return 0;
        }
    case 2:
        // The first bit found wins, so the order of the tests matters: a type with both 0x20 and
        // 0x04 is entry 10, not 13. With none of the four bits it is the plain entry 9.
        if (t & 0x20) return 10;
        if (t & 0x10) return 11;
        if (t & 0x40) return 12;
        if (t & 0x04) return 13;
        return 9;
    case 3: return 14;
    case 4: return 15;
    default: return 0;
    }
}

// The way back from a list entry to type and order. Where two single types share an entry the
// lower one is returned, so entry 3 gives type 4. An entry outside the list, such as -1 for mixed
// bonds, returns the bond's own codes.
void BondProperties_CodesOf(int32_t entry, const SVBond& bond, int8_t& typeCode, int8_t& order) {
    static constexpr int8_t kSingleTypes[] = {1, 2, 3, 4, 6, 7, 9, 10, 12};
    // A bond that is already double keeps its bits under 0x0B when its entry changes. Type 0x22
    // with entry 11 gives 0x02 + 0x10 = 0x12. Bonds of another order start from 0.
    const int32_t side = bond.order == 2 ? (static_cast<uint8_t>(bond.displayType) & 0x0B) : 0;
    order = 1;
    if (entry >= 0 && entry <= 8) {
        typeCode = kSingleTypes[entry];
    } else if (entry >= 9 && entry <= 13) {
        static constexpr int32_t kDoubleBits[] = {0, 0x20, 0x10, 0x40, 0x04};
        typeCode = static_cast<int8_t>(side + kDoubleBits[entry - 9]);
        order = 2;
    } else if (entry == 14 || entry == 15) {
        typeCode = 0;
        // Entry 14 gives order 3 and entry 15 gives order 4.
        order = static_cast<int8_t>(entry - 11);
    } else if (entry >= 16 && entry <= 19) {
        // Entries 16 to 19 are the single types 14 to 17; the order stays at the 1 set above.
        typeCode = static_cast<int8_t>(entry - 2);
    } else {
        typeCode = bond.displayType;
        order = bond.order;
    }
}

BondPropertiesDialog::BondPropertiesDialog(SvSelection* selection)
    : VwDialog(kBondPropertiesTemplate), selection_(selection) {
    for (int i = 0; i < 3; ++i)
        FillList(*this, 4 + i, kBondLists[i]);
    const std::vector<SVBond*> bonds = SelectedBonds(selection);
    // Reduces the bonds to one value, or -1 as soon as one differs from the first. It reads the
    // front bond, so it may be called only when the list is not empty.
    const auto shared = [&](auto value) {
        const int32_t first = value(*bonds.front());
        for (SVBond* bond : bonds)
            if (value(*bond) != first) return -1;
        return first;
    };
    if (!bonds.empty()) {
        type = shared([](const SVBond& b) { return BondProperties_EntryOf(b); });
        topology = shared([](const SVBond& b) { return int32_t(b.topology); });
        reactionCenter = shared([](const SVBond& b) {
            // Codes outside 1 to 7 count as entry 0, both for display and for the comparison
            // between bonds.
            return b.reactionParticipation >= 1 && b.reactionParticipation <= 7 ? int32_t(b.reactionParticipation) : 0;
        });
    }
    BindInt(4, &type);
    BindInt(5, &topology);
    BindInt(6, &reactionCenter);
}

void BondPropertiesDialog::ItemChanged(int32_t item) {
    if (item == kPropertiesDefaultsItem)
        for (int32_t list = 4; list <= 6; ++list)
            SetItemSelection(list, 0);
    else if (item == kItemOK)
        Ok();
    // Placed after the branches, so that at OK the listeners are told once the bonds have been
    // changed.
    if (selection_ && selection_->GetDocument()) selection_->GetDocument()->NotifyChangeListeners();
}

// Works out the new codes for each selected bond and applies them where something differs. The
// codes depend on the bond itself, so one entry can give different types across the selection.
void BondPropertiesDialog::Ok() {
    ReadBoundItems();
    DRect area{};
    bool any = false;
    SVDrawing* drawing = nullptr;
    for (SVBond* bond : SelectedBonds(selection_)) {
        DRect before{};
        bond->GetBounds(before);
        int8_t typeCode = 0, order = 0;
        BondProperties_CodesOf(type, *bond, typeCode, order);
        const int8_t newTopology = topology >= 0 ? static_cast<int8_t>(topology) : bond->topology;
        const int8_t newCentre = reactionCenter >= 0 ? static_cast<int8_t>(reactionCenter) : bond->reactionParticipation;
        const bool attachment = (bond->atom1 && bond->atom1->nodeType == 16) || (bond->atom2 && bond->atom2->nodeType == 16);
        const bool typeChanged = typeCode != bond->displayType;
        // For a bond with an end atom of node type 16, a new order does not by itself count as a
        // change.
        const bool orderChanged = order != bond->order && !attachment;
        if (!typeChanged && !orderChanged && newTopology == bond->topology && newCentre == bond->reactionParticipation)
            continue;
        // Has to precede SetTypeAndOrder and the two assignments, while the bond still has its old
        // properties.
        bond->PostUndo(std::make_unique<UndoBondProperties>(bond));
        if (typeChanged || orderChanged) bond->SetTypeAndOrder(typeCode, order);
        bond->topology = newTopology;
        bond->reactionParticipation = newCentre;
        // Either end can be null, hence the test. Both atoms are told before the bond is
        // recomputed.
        for (SVAtom* atom : {bond->atom1, bond->atom2})
            if (atom) atom->InvalidateBonds();
        bond->MarkChanged();
        bond->Recompute();
        DRect after{};
        bond->GetBounds(after);
        Widen(area, any, before);
        Widen(area, any, after);
        drawing = bond->GetDrawing();
    }
    RedrawArea(drawing, area, any);
}

void BondProperties_Run(SvSelection* selection) {
    (new BondPropertiesDialog(selection))->RunModal(true, 0);
}

// --- Bracket Properties -------------------------------------------------------------------------

namespace {

// Usage codes in the order of list 26.
constexpr int32_t kUsageCodes[] = {0, 18, 13, 6, 7, 9, 8, 10, 17, 11, 5, 15, 14, 12, 4, 16, 3};
// Derived from the table, so a new usage needs no second edit here. The table has to stay in step
// with list 26, entry for entry.
constexpr int32_t kUsageCount = static_cast<int32_t>(sizeof kUsageCodes / sizeof kUsageCodes[0]);
// The three usages whose indicator text is typed by the user; each has its own edit in
// kIndicatorEdits.
constexpr int32_t kComponent = 13, kMultipleGroup = 16, kSru = 3;
constexpr int16_t kBracketLists[3] = {26, 27, 28};
// The one key under which the usage tag is looked up, replaced and created. A tag stored under
// another key would not be found.
const char* const kUsageTag = "bracketusage";

// The selected graphics of a bracket type.
std::vector<SVArrow*> EligibleBrackets(SvSelection* selection) {
    std::vector<SVArrow*> brackets;
    if (!selection) return brackets;
    for (SVObject* object : selection->SelectedArrows())
        if (auto* graphic = dynamic_cast<SVArrow*>(object); graphic && (graphic->Flags() & GraphicFlag::AnyBracket))
            brackets.push_back(graphic);
    return brackets;
}

// The text an indicator tag shows, else the text it holds as its value.
std::string UsageText(const SVArrow& bracket) {
    // A bracket without the tag gives an empty text, the same as a tag that holds nothing;
    // InitItems therefore checks for the tag itself before it collects the text.
    const SVObjectTag* tag = SVObjectTag::Of(bracket.FindTag(kUsageTag));
    if (!tag) return {};
    return tag->Characters().empty() ? tag->StringValue() : tag->Characters();
}

// The shared value, or -1 when two brackets differ or there are none.
template <typename Value>
int32_t SharedValue(const std::vector<SVArrow*>& brackets, Value value) {
    if (brackets.empty()) return -1;
    const int32_t first = value(*brackets.front());
    for (SVArrow* bracket : brackets)
        if (value(*bracket) != first) return -1;
    return first;
}

// The usage whose indicator text the edit holds: order, repeat count, label.
struct IndicatorEdit {
    // One usage code, followed by the control numbers of its label and its edit.
    int32_t usage, label, edit;
};
constexpr IndicatorEdit kIndicatorEdits[] = {{kComponent, 7, 8}, {kMultipleGroup, 9, 10}, {kSru, 11, 12}};

} // namespace

// Entry 2 gives code 13. An entry outside the table, including -1 for mixed brackets, gives -1,
// which Ok() reads as "leave the usage alone".
int32_t BracketProperties_UsageCode(int32_t entry) {
    return entry >= 0 && entry < kUsageCount ? kUsageCodes[entry] : -1;
}

// The reverse of BracketProperties_UsageCode: code 13 gives entry 2. A code missing from the table
// gives -1, the same as brackets that differ, so OK does not overwrite it unless another entry is
// chosen.
int32_t BracketProperties_UsageEntry(int32_t code) {
    for (int32_t i = 0; i < kUsageCount; ++i)
        if (kUsageCodes[i] == code) return i;
    return -1;
}

BracketPropertiesDialog::BracketPropertiesDialog(SvSelection* selection)
    : VwDialog(kBracketPropertiesTemplate), selection_(selection) {
    for (int i = 0; i < 3; ++i)
        FillList(*this, 4 + i, kBracketLists[i]);
    const std::vector<SVArrow*> brackets = EligibleBrackets(selection);
    usage = SharedValue(brackets, [](const SVArrow& b) { return BracketProperties_UsageEntry(b.bracketUsage); });
    repeat = SharedValue(brackets, [](const SVArrow& b) { return b.repeatPattern; });
    flip = SharedValue(brackets, [](const SVArrow& b) { return b.flipType; });
    BindInt(4, &usage);
    BindInt(5, &repeat);
    BindInt(6, &flip);
    BindInt(8, &order);
    BindInt(10, &repeatCount);
}

// Shows at most one label and edit, because each usage has a single row. For code -1, or a usage
// without typed text, all three pairs are hidden.
void BracketPropertiesDialog::ShowIndicatorEdit(int32_t entry) {
    const int32_t code = BracketProperties_UsageCode(entry);
    for (const IndicatorEdit& pair : kIndicatorEdits) {
        ShowItem(pair.label, pair.usage == code);
        ShowItem(pair.edit, pair.usage == code);
    }
}

void BracketPropertiesDialog::InitItems() {
    ShowIndicatorEdit(usage);
    SVDrawing* drawing = selection_ ? selection_->GetDrawing() : nullptr;
    // Kept for Ok(), which applies the flip to these brackets only. When there are none, items 6
    // and 15 are disabled.
    flippable_ = BracketRecords_CrossedTwice(drawing, selection_);
    EnableItem(6, !flippable_.empty());
    EnableItem(15, !flippable_.empty());
    const std::vector<SVArrow*> brackets = EligibleBrackets(selection_);
    for (const IndicatorEdit& pair : kIndicatorEdits) {
        // A set, so equal texts count once: two brackets with "n" fill the edit, while "n" and "m"
        // leave it blank. If no bracket of this usage has a tag, the edit is not touched.
        std::set<std::string> texts;
        for (SVArrow* bracket : brackets)
            if (bracket->bracketUsage == pair.usage && bracket->FindTag(kUsageTag)) texts.insert(UsageText(*bracket));
        if (texts.size() > 1) {
            SetItemText(pair.edit, std::string());
        } else if (texts.size() == 1) {
            // For a component "c3" shows as 3 and a plain "c" as an empty edit. The empty text is
            // tested first because substr(1) would throw on it.
            const std::string& text = *texts.begin();
            // A component's tag is "c" followed by its order.
            SetItemText(pair.edit, pair.usage == kComponent ? (text.empty() ? text : text.substr(1)) : text);
        }
    }
}

// Keeps the visible edit in step with the usage list. Defaults selects entry 0, whose code 0 has
// no edit, so all three are hidden.
void BracketPropertiesDialog::ItemChanged(int32_t item) {
    if (item == 4) {
        ShowIndicatorEdit(GetItemSelection(4));
    } else if (item == kPropertiesDefaultsItem) {
        for (int32_t list = 4; list <= 6; ++list)
            SetItemSelection(list, 0);
        ShowIndicatorEdit(0);
    } else if (item == kItemOK) {
        Ok();
    }
    if (selection_ && selection_->GetDocument()) selection_->GetDocument()->NotifyChangeListeners();
}

// Builds one indicator text from the edit that belongs to the chosen usage, then applies it to the
// eligible brackets. For other usages the text stays empty.
void BracketPropertiesDialog::Ok() {
    ReadBoundItems();
    const int32_t code = BracketProperties_UsageCode(usage);
    std::string text;
    if (code == kSru) {
        text = GetItemText(12);
    } else if (code == kComponent) {
        const std::string typed = GetItemText(8);
        // An order of 0 counts as none: an empty edit or "0" gives "c", while "2" gives "c2".
        text = typed.empty() || typed == "0" ? "c" : "c" + typed;
    } else if (code == kMultipleGroup) {
        text = GetItemText(10);
    }
    DRect area{};
    bool any = false;
    SVDrawing* drawing = nullptr;
    for (SVArrow* bracket : EligibleBrackets(selection_)) {
        // The flip list may hold a value while only some of the selected brackets can take it; the
        // others keep their flip type.
        const bool flips = flip >= 0 && flippable_.count(bracket) != 0;
        // The three usages with typed text count as changed even when the code is the same, since
        // the text may be new. Comparing codes alone would lose an edited label.
        const bool usageChanged =
            code >= 0 && (code != bracket->bracketUsage || code == kSru || code == kComponent || code == kMultipleGroup);
        const bool repeatChanged = repeat >= 0 && repeat != bracket->repeatPattern;
        const bool flipChanged = flips && flip != bracket->flipType;
        if (!usageChanged && !repeatChanged && !flipChanged) continue;
        // Created before the usage, the tags, the repeat pattern and the flip type are touched.
        bracket->PostUndo(std::make_unique<UndoBracketProperties>(bracket));
        DRect before{};
        bracket->GetBounds(before);
        // Runs for each bracket that gets this far, even if only its repeat pattern or flip type
        // differs. With a negative code both the usage and its tag stay as they are.
        if (code >= 0) {
            bracket->SetBracketUsage(code);
            if (bracket->FindTag(kUsageTag)) bracket->AttachTag(kUsageTag, nullptr, false);
            // The tag shows the text and holds it as its value, which the analysis and the file read.
            if (SVObjectTag* tag = Object_CreateOrUpdateTag(*bracket, nullptr, kUsageTag, text)) tag->SetString(text);
            bracket->MarkChanged();
        }
        if (repeat >= 0) {
            bracket->repeatPattern = repeat;
            if (bracket->FindTag("polymerrepeat")) bracket->AttachTag("polymerrepeat", nullptr, false);
            bracket->MarkChanged();
        }
        if (flips) {
            bracket->flipType = flip;
            if (bracket->FindTag("polymerflip")) bracket->AttachTag("polymerflip", nullptr, false);
            bracket->MarkChanged();
        }
        bracket->Invalidate();
        DRect after{};
        bracket->GetBounds(after);
        Widen(area, any, before);
        Widen(area, any, after);
        drawing = bracket->GetDrawing();
    }
    // One redraw for all changed brackets, through the drawing of the last one.
    RedrawArea(drawing, area, any);
}

void BracketProperties_Run(SvSelection* selection) {
    (new BracketPropertiesDialog(selection))->RunModal(true, 0);
}
