// Adding a connection table to a drawing as atoms and bonds with the labels their records need.
#include "analysis/ConnTableDrawing.h"
#include "docio/ReactionMap.h"

#include <map>
#include <string>

#include "analysis/LabelInsertion.h"
#include "core/kvIsotopes.h"
#include "docio/SVXReadContext.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/StereoOrdering.h"
#include "framework/portable/Status.h"
#include "text/SVText.h"

namespace {

constexpr int32_t kCarbon = 6;
constexpr int32_t kHydrogen = 1;
constexpr int8_t kDativeFirst = 12;
constexpr int8_t kDativeSecond = 13;
constexpr uint8_t kDelocalisedBit = 0x40;

// Raises the dependent-update and crossing-refresh suspension counters for its lifetime.
class UpdateSuspension {
public:
    UpdateSuspension() {
        ++Objects_DependentUpdateSuspension();
        ++Objects_CrossingRefreshSuspension();
    }
    ~UpdateSuspension() {
        --Objects_CrossingRefreshSuspension();
        --Objects_DependentUpdateSuspension();
    }
    UpdateSuspension(const UpdateSuspension&) = delete;
    UpdateSuspension& operator=(const UpdateSuspension&) = delete;
};

SVText* LabelText(SVAtom* atom) { return atom->Label() ? dynamic_cast<SVText*>(atom->Label()) : nullptr; }

// The atom's label; a new one is in the label style of the drawing with its counts lowered, as a
// typed label is.
SVText* EnsureLabel(SVAtom* atom) {
    if (SVText* text = LabelText(atom)) return text;
    SVAtomLabel* label = atom->CreateLabel(nullptr);
    if (label) Docio_GiveLabelStyle(*label, *atom);
    return label ? dynamic_cast<SVText*>(label->Object()) : nullptr;
}

// The record whose atom takes the anchor's place: record 0 for an anchor without bonds, else the
// end of the first bond record from outside; -1 without anchor or without such a record (no
// offset then).
int32_t AttachmentRecord(const ConnTable& table, const SVAtom* anchor) {
    if (!anchor || table.atoms.empty()) return -1;
    if (anchor->bonds.empty()) return 0;
    for (const BondRecord& bond : table.bonds)
        if (bond.begin < 0) return bond.end >= 0 && bond.end < static_cast<int32_t>(table.atoms.size()) ? bond.end : -1;
    return -1;
}

// The stored hydrogen count of a record: carbon's as it is (computed when shown), any other
// element's as an explicit count (its complement). A negative count is an unknown one: computed.
int16_t StoredHydrogens(const AtomRecord& record) {
    if (record.hydrogens < 0) return 0;
    return record.element == kCarbon ? record.hydrogens : static_cast<int16_t>(-1 - record.hydrogens);
}

int8_t RadicalCode(int8_t recordRadical, int8_t current) {
    if (recordRadical == 1) return 2;
    if (recordRadical == 2) return 1;
    return current;
}

void TakeAnchorTraits(SVAtom* atom, SVAtom* anchor) {
    atom->colorIndex = anchor->colorIndex;
    atom->SetParentNoUndo(anchor->Parent());
    atom->SetAllSettings(anchor->OwnSettings());
}

int32_t BondValence(const SVAtom* atom) {
    int32_t valence = 0;
    for (const SVBond* bond : atom->bonds)
        valence += bond->order;
    return valence;
}

// The element symbol followed by the hydrogens it carries ("NH2", "OH", "CH4"): the explicit
// count, or for a carbon that shows its symbol the record's own count (a lone "C" would read as
// a bare carbon atom, so methane would lose its hydrogens).
void SetElementWithHydrogens(SVText* text, SVAtom* atom, const ElementInfo& element) {
    text->SetText(element.Symbol());
    Atom_SetLabelWithHydrogens(text, atom, nullptr, false, true);
}

// The centre of a cumulated pair of double bonds (an allene carbon) shows its symbol.
bool IsCumulatedCentre(const SVAtom* atom) {
    if (atom->bonds.size() != 2) return false;
    for (const SVBond* bond : atom->bonds)
        if (bond->order != 2 || (static_cast<uint8_t>(bond->displayType) & kDelocalisedBit)) return false;
    return true;
}

// Gives a created atom the label its values call for; false when a label cannot be made.
bool CanLabelAtom(SVAtom* atom) {
    std::string s = atom->Label() ? atom->Label()->Text() : std::string();
    const bool exposed = s.empty() && (atom->bonds.empty() || IsCumulatedCentre(atom));
    const bool marked = atom->charge != 0 || atom->isotope != 0 || atom->radical != 0 || atom->hydrogenMode < 0;
    if (s.empty() && (exposed || marked)) s = "C";
    if (s.empty()) {
        if (BondValence(atom) + atom->hydrogenMode == 4) return true; // a plain skeleton carbon
        atom->hydrogenMode = static_cast<int16_t>(~atom->hydrogenMode);
        s = "C";
    }
    SVText* text = EnsureLabel(atom);
    if (!text) return false;
    if (text->Characters().empty()) text->SetText(s);
    const int32_t element = Elements_FromSymbolString(s, nullptr, false);
    if (element == kHydrogen && (atom->isotope == 2 || atom->isotope == 3)) {
        text->SetText(atom->isotope == 2 ? "D" : "T");
        atom->isotope = 0;
    } else if ((exposed || marked || atom->hydrogenMode < 0) && element > 0) {
        SetElementWithHydrogens(text, atom, Elements_GetByNumber(element));
    }
    if (atom->isotope != 0) Label_InsertNumber(text, atom->isotope, 0);
    const int32_t end = static_cast<int32_t>(text->Characters().size());
    if (atom->radical != 0) Label_InsertRadical(text, atom->radical, end);
    if (atom->charge != 0) Label_InsertCharge(text, atom->charge, static_cast<int32_t>(text->Characters().size()));
    if (atom->nodeType == NodeType::LabelAuto && atom->hydrogenMode >= 0) SVAtom::ReparseLabel(atom, nullptr);
    atom->hydrogenMode = 0;
    return true;
}

// The anchor's first bond now ends at the attachment atom; a dative style of the record, whose
// direction matters, is taken over for the bond's own direction.
void MoveAnchorBond(SVAtom* anchor, SVAtom* to, const BondRecord& record, SVObjectSet& created) {
    SVBond* bond = anchor->bonds.front();
    const bool anchorFirst = bond->atom1 == anchor;
    created.insert(bond);
    bond->TransferEnd(anchor, to);
    if (record.style == bond->displayType || (record.style != kDativeFirst && record.style != kDativeSecond)) return;
    const int32_t style = anchorFirst ? record.style : BondType_Reverse(record.style, record.order);
    bond->SetTypeAndOrder(static_cast<int8_t>(style), record.order);
}

} // namespace

int16_t ConnTable_AddToDrawing(SVDrawing& drawing, const ConnTable& table, SVAtom* anchor, SVObjectSet& created,
                               SVAtom** attachment) {
    if (attachment) *attachment = nullptr;
    const int32_t attach = AttachmentRecord(table, anchor);
    DPoint offset{0.0, 0.0};
    if (attach >= 0) offset = {anchor->position.y - table.atoms[attach].y, anchor->position.x - table.atoms[attach].x};

    std::map<int32_t, SVAtom*> atoms;
    for (size_t i = 0; i < table.atoms.size(); ++i) {
        const AtomRecord& record = table.atoms[i];
        SVAtom* atom = drawing.CreateAtom(DPoint{record.y + offset.y, record.x + offset.x}, nullptr, -1);
        created.insert(atom);
        atoms[static_cast<int32_t>(i)] = atom;
        atom->isotope = record.isotope;
        atom->hydrogenMode = StoredHydrogens(record);
        atom->charge = record.charge;
        atom->radical = RadicalCode(record.radical, atom->radical);
        if (anchor) TakeAnchorTraits(atom, anchor);
        if (Elements_LookupSymbol(record.symbol.c_str(), static_cast<int>(record.symbol.size()), nullptr, false) !=
            kCarbon) {
            SVText* text = EnsureLabel(atom);
            if (!text) return memFullErr;
            text->SetText(record.symbol);
            // A labelled element is a label atom, as a file's labelled vertex is read: its label
            // is laid out by its bonds (an amide's NH between two rising bonds writes its H below
            // the N, not across one of them).
            if (atom->nodeType == NodeType::Vertex) atom->nodeType = NodeType::LabelAuto;
        }
    }

    const UpdateSuspension suspended;
    for (const BondRecord& record : table.bonds) {
        const auto begin = atoms.find(record.begin), end = atoms.find(record.end);
        if (record.begin >= 0 && begin != atoms.end() && end != atoms.end()) {
            SVBond* bond = drawing.CreateBond(begin->second, end->second, record.order, record.style, -1, -1, -1);
            if (anchor) bond->SetAllSettings(anchor->OwnSettings());
            created.insert(bond);
        } else if (record.begin < 0 && anchor && !anchor->bonds.empty() && end != atoms.end()) {
            MoveAnchorBond(anchor, end->second, record, created);
        }
    }
    if (attach >= 0) {
        // The expanded atom's reaction-map partner goes with the atom that takes its place.
        SVAtom* partner = ReactionMap_PartnerOf(*anchor);
        if (partner && partner != anchor) ReactionMap_SetPartner(*atoms[attach], partner);
        if (attachment) *attachment = atoms[attach];
    }

    for (SVObject* object : SVObjectSet(created)) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (atom && !CanLabelAtom(atom)) return memFullErr;
    }
    return noErr;
}
