// Expanding atom labels into drawn atoms and bonds.
#include "analysis/LabelExpansion.h"

#include <cmath>
#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/ConnTableDrawing.h"
#include "analysis/StructureCleanUp.h"
#include "analysis/WarningsWalk.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

namespace {

constexpr int8_t kSingleStyle = 1;
constexpr int8_t kDoubleStyle = 2;
constexpr double kDefaultChainAngle = 120.0;

// Raises the dependent-update suspension counter for its lifetime.
class DependentSuspension {
public:
    DependentSuspension() { ++Objects_DependentUpdateSuspension(); }
    ~DependentSuspension() { --Objects_DependentUpdateSuspension(); }
    DependentSuspension(const DependentSuspension&) = delete;
    DependentSuspension& operator=(const DependentSuspension&) = delete;
};

LabelParser* ParserOf(SVAtom* atom) {
    SVAtomLabel* label = atom->Label();
    return label ? dynamic_cast<LabelParser*>(label->Parser()) : nullptr;
}

// The parser of the atom's label, made through the analysis of the whole drawing when the label
// has none yet.
LabelParser* EnsureParser(SVAtom* atom) {
    if (LabelParser* parser = ParserOf(atom)) return parser;
    Analysis_OfDrawing(atom->GetDrawing());
    return ParserOf(atom);
}

bool Expandable(LabelParser& parser) {
    const int32_t kind = parser.Classify();
    if (kind != LabelKind::Unspecified && kind != LabelKind::Nickname && kind != LabelKind::Fragment) return false;
    const int32_t error = parser.GetStatus();
    if (error != 0 && error != LabelStatus::Valence) return false;
    return !parser.Fragment().atoms.empty();
}

struct ExpansionSets {
    SVObjectSet created;
    SVObjectSet attachments;
    SVObjectSet doomed;
    OSErr status = noErr;
};

// The record that takes the anchor's place (as the insertion chooses it), -1 for none.
int32_t AttachmentRecordOf(const ConnTable& table, const SVAtom* anchor) {
    if (table.atoms.empty()) return -1;
    if (anchor->bonds.empty()) return 0;
    for (const BondRecord& bond : table.bonds)
        if (bond.begin < 0) return bond.end >= 0 && bond.end < static_cast<int32_t>(table.atoms.size()) ? bond.end : -1;
    return -1;
}

// The records bonded to the record within the table.
std::vector<int32_t> NeighboursOf(const ConnTable& table, int32_t record) {
    std::vector<int32_t> out;
    for (const BondRecord& bond : table.bonds) {
        if (bond.begin < 0 || bond.end < 0) continue;
        if (bond.begin == record) out.push_back(bond.end);
        if (bond.end == record) out.push_back(bond.begin);
    }
    return out;
}

// Turns every record about the centre by the angle.
void Turn(ConnTable& table, double cy, double cx, double turn) {
    const double cosT = std::cos(turn), sinT = std::sin(turn);
    for (AtomRecord& r : table.atoms) {
        const double dx = r.x - cx, dy = r.y - cy;
        r.x = cx + dx * cosT - dy * sinT;
        r.y = cy + dx * sinT + dy * cosT;
    }
}

// The summed distances of the records from the points.
double TotalDistance(const ConnTable& table, const std::vector<DPoint>& points) {
    double sum = 0;
    for (const AtomRecord& r : table.atoms)
        for (const DPoint& p : points) sum += std::hypot(r.x - p.x, r.y - p.y);
    return sum;
}

// Gives an expansion of several atoms the structure layout's geometry and turns it about its
// attachment record, away from the atom the label is bonded to: an expansion that goes on from its
// attachment record as a chain (OMe, OEt) leaves it at the drawing's chain angle, bent to the side
// away from that atom's other neighbours; a branching one (COOH) points its centre straight away.
// The clean-up afterwards starts from there.
void PlaceExpansion(ConnTable& table, const SVAtom* anchor, double bondLength, double chainAngle) {
    const int32_t attach = AttachmentRecordOf(table, anchor);
    if (table.atoms.size() < 2 || attach < 0 || anchor->bonds.empty()) return;
    if (!ConnTable_Layout(table, CleanUpMode::kDeNovo, nullptr, nullptr, bondLength, 0, nullptr, nullptr)) return;
    const SVAtom* neighbour = anchor->bonds.front()->OtherAtom(anchor);
    const AtomRecord& a = table.atoms[static_cast<size_t>(attach)];
    const double ay = a.y, ax = a.x;
    const std::vector<int32_t> next = NeighboursOf(table, attach);
    double cy = 0, cx = 0;
    if (next.size() == 1) {
        cy = table.atoms[static_cast<size_t>(next.front())].y - ay;
        cx = table.atoms[static_cast<size_t>(next.front())].x - ax;
    } else {
        for (const AtomRecord& r : table.atoms) {
            cy += r.y - ay;
            cx += r.x - ax;
        }
    }
    if (cx == 0 && cy == 0) return;
    const double away = std::atan2(anchor->position.y - neighbour->position.y, anchor->position.x - neighbour->position.x);
    const double turn = away - std::atan2(cy, cx);
    if (next.size() != 1) {
        Turn(table, ay, ax, turn);
        return;
    }
    // A chain: the bend's two sides tried, the one farther from the neighbour's other atoms kept.
    std::vector<DPoint> others;
    for (const SVBond* bond : neighbour->bonds)
        if (const SVAtom* other = bond->OtherAtom(neighbour); other && other != anchor) others.push_back(other->position);
    const double angle = chainAngle > 0 && chainAngle < 180 ? chainAngle : kDefaultChainAngle;
    const double bend = (180.0 - angle) * std::acos(-1.0) / 180.0;
    ConnTable left = table;
    Turn(left, ay, ax, turn + bend);
    Turn(table, ay, ax, turn - bend);
    if (TotalDistance(left, others) > TotalDistance(table, others)) table = std::move(left);
}

void ExpandAtom(SVAtom* atom, LabelParser& parser, ExpansionSets& sets) {
    SVObjectSet made;
    SVAtom* attachment = nullptr;
    ConnTable table = Labels_ConnTableOf(parser.Fragment());
    SVDrawing* drawing = atom->GetDrawing();
    PlaceExpansion(table, atom, drawing->Setting(SVSettingId::BondLength).doubleValue,
                   drawing->Setting(SVSettingId::ChainAngle).doubleValue);
    sets.status = ConnTable_AddToDrawing(*drawing, table, atom, made, &attachment);
    if (attachment) sets.attachments.insert(attachment);
    parser.CollectSymbols(sets.doomed, true);
    sets.doomed.insert(atom);
    sets.created.insert(made.begin(), made.end());
}

// Deletes the doomed objects; an atom takes its own label along.
void DeleteDoomed(const SVObjectSet& doomed) {
    for (SVObject* object : doomed) {
        auto* label = dynamic_cast<SVAtomLabel*>(object);
        if (label && label->OwnerAtom() && doomed.count(label->OwnerAtom())) continue;
        if (!object->IsDeleted()) object->Delete();
    }
}

// The pieces of the objects to lay out: atoms joined through bonds among them, each piece with
// the bonds of its atoms that are to be laid out.
std::vector<SVObjectSet> PiecesOf(const SVObjectSet& toLayOut) {
    std::vector<SVObjectSet> pieces;
    SVObjectSet seen;
    for (SVObject* object : SVDrawOrderSet(toLayOut.begin(), toLayOut.end())) {
        auto* start = dynamic_cast<SVAtom*>(object);
        if (!start || !seen.insert(start).second) continue;
        SVObjectSet piece;
        std::vector<SVAtom*> pending{start};
        while (!pending.empty()) {
            SVAtom* atom = pending.back();
            pending.pop_back();
            piece.insert(atom);
            for (SVBond* bond : atom->bonds) {
                if (!toLayOut.count(bond)) continue;
                piece.insert(bond);
                SVAtom* other = bond->OtherAtom(atom);
                if (toLayOut.count(other) && seen.insert(other).second) pending.push_back(other);
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// True when an attachment atom is bonded to the piece by two bonds or more: the piece and that
// atom make a ring.
bool ClosesARingThroughAnAttachment(const SVObjectSet& piece, const SVObjectSet& attachments) {
    for (SVObject* object : attachments) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom) continue;
        int into = 0;
        for (SVBond* bond : atom->bonds) into += piece.count(bond->OtherAtom(atom)) != 0;
        if (into >= 2) return true;
    }
    return false;
}

// The atom of the piece that a bond joins to one of the attachment atoms, and that attachment atom
// (none when no bond does).
SVAtom* HeldAtomOf(const SVObjectSet& piece, const SVObjectSet& attachments, SVAtom*& attachment) {
    for (SVObject* object : piece) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom) continue;
        for (SVBond* bond : atom->bonds)
            if (SVAtom* other = bond->OtherAtom(atom); other && attachments.count(other)) {
                attachment = other;
                return atom;
            }
    }
    return nullptr;
}

double Distance(const DPoint& a, const DPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Moves the atoms of the piece (their bonds follow) by (dx, dy).
void MovePiece(const SVObjectSet& piece, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    VwTransform move;
    move.tx = dx;
    move.ty = dy;
    for (SVObject* object : piece)
        if (auto* atom = dynamic_cast<SVAtom*>(object); atom && !atom->IsDeleted()) {
            atom->Invalidate();
            atom->Transform(move);
        }
}

// Cleans the new atoms up piece by piece: the clean-up leaves out the bonds to the attachment
// atoms, so one run over pieces that only those bonds join would lay them out side by side as
// one structure, on top of each other and away from their expansions.
void LayOut(const ExpansionSets& sets) {
    SVObjectSet toLayOut;
    for (SVObject* object : sets.created)
        if (!sets.attachments.count(object)) toLayOut.insert(object);
    if (sets.created.empty() || toLayOut.empty()) return;
    SVDrawing* drawing = (*sets.created.begin())->GetDrawing();
    for (const SVObjectSet& piece : PiecesOf(toLayOut)) {
        // A ring through the attachment atom (Ph, a cyclohexyl) would go to the clean-up as an
        // open chain and come back flattened across its neighbours: it keeps the ring geometry
        // the structure layout gave the whole expansion.
        if (ClosesARingThroughAnAttachment(piece, sets.attachments)) continue;
        // The clean-up lays the piece out afresh about its own centre, without the bond that holds
        // it to its attachment atom (an ester's OEt came back with that C-O bond 1.2 to 2.5 bonds
        // long): the piece then moves along that bond until it has the length the placing gave it.
        SVAtom* attachment = nullptr;
        SVAtom* held = HeldAtomOf(piece, sets.attachments, attachment);
        const double placed = held ? Distance(held->position, attachment->position) : 0;
        SvSetSelection selection(drawing, true, piece);
        Cmd_CleanUpStructures(selection, CleanUpMode::kDeNovo, true, nullptr, nullptr);
        if (!held || held->IsDeleted() || attachment->IsDeleted()) continue;
        const double now = Distance(held->position, attachment->position);
        if (now <= 0 || placed <= 0) continue;
        const double k = placed / now - 1;
        MovePiece(piece, (held->position.x - attachment->position.x) * k, (held->position.y - attachment->position.y) * k);
    }
}

} // namespace

ConnTable Labels_ConnTableOf(const LabelFragment& fragment) {
    ConnTable table;
    for (const LabelAtom& atom : fragment.atoms) {
        AtomRecord record;
        record.symbol = atom.symbol;
        record.element = atom.atomicNumber;
        record.y = atom.y;
        record.x = atom.x;
        record.bonds = atom.bonds;
        record.isotope = atom.isotope;
        record.hydrogens = atom.hydrogens;
        record.radical = atom.radicals;
        record.charge = atom.charge;
        table.atoms.push_back(record);
    }
    for (const LabelBond& bond : fragment.bonds) {
        BondRecord record;
        record.begin = bond.first < 0 ? -1 : bond.first;
        record.end = bond.second;
        record.order = static_cast<int8_t>(bond.order);
        record.style = bond.order == 2 ? kDoubleStyle : kSingleStyle;
        table.bonds.push_back(record);
    }
    return table;
}

ContractedLabelExpander& Labels_ContractedExpander() {
    static ContractedLabelExpander expander = nullptr;
    return expander;
}

OSErr Labels_Expand(const SVObjectSet& candidates) {
    ExpansionSets sets;
    // A contracted label that is not to be kept is restored from what it holds, never expanded
    // from its text.
    // The labels go in their drawing order (not the set's, which is by address), so that the new
    // atoms, and the structure written from them, come in the same order on every run.
    SVDrawOrderSet rest;
    for (SVObject* object : SVDrawOrderSet(candidates.begin(), candidates.end())) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        LabelParser* parser = atom && SVAtom::HasLabelText(atom) ? ParserOf(atom) : nullptr;
        auto* text = parser && !parser->KeepContracted() ? dynamic_cast<SVText*>(atom->LabelObject()) : nullptr;
        if (text && dynamic_cast<LabelParserContracted*>(parser)) {
            if (ContractedLabelExpander expand = Labels_ContractedExpander()) expand(*text);
        } else
            rest.insert(object);
    }
    for (SVObject* object : rest) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom || !SVAtom::HasLabelText(atom) || !atom->GetDrawing()) continue;
        LabelParser* parser = EnsureParser(atom);
        if (!parser || !parser->KeepContracted() || !Expandable(*parser)) continue;
        ExpandAtom(atom, *parser, sets);
    }
    DeleteDoomed(sets.doomed);
    LayOut(sets);
    for (SVObject* object : sets.created)
        if (!object->IsDeleted()) object->SetSelected(true);
    return sets.status;
}

OSErr Cmd_ExpandLabels(SvSelection* target) {
    if (!target) return noErr;
    const SVObjectSet candidates = target->Members();
    SVDrawing* drawing = target->GetDrawing();
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    auto* analysis = dynamic_cast<ChemicalAnalysis*>(target->Analysis());
    if (analysis && !analysis->HasOnlyProblemsOfKinds({AnalysisKind::Valence}) &&
        analysis->ShowWarnings(kProblemDialog))
        return noErr;
    OSErr status = noErr;
    try {
        const DependentSuspension suspended;
        status = Labels_Expand(candidates);
    } catch (...) {
        status = noErr;
    }
    if (document) document->SetUndoCode(kUndoLabelExpansion);
    return status;
}
