#include "analysis/ReactionMapping.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/LabelMap.h"
#include "docio/ReactionMap.h"
#include "docio/ReactionStepFinder.h"
#include "analysis/portable/ConnTable.h"
#include "analysis/portable/ReactionCoreMapping.h"
#include "analysis/portable/ReactionSides.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/Handle.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "app/BusyCursor.h"
#include "app/DocumentBinding.h"
#include "text/LabelParser.h"

namespace {

using AtomSet = std::set<SVAtom*>;

// The working sets of one run.
struct MappingRun {
    SvSelection& selection;
    SVDrawing& drawing;
    SVReactionMap* map;
    AtomSet selected;  // A
    AtomSet reactants; // R
    AtomSet products;  // P
    std::set<SVBond*> savedBonds;
    AtomSet mapped;    // Z

    int32_t ManualCount() const { return map ? int32_t(map->pairs.Manual().size()) : 0; }
    int32_t AutomaticCount() const { return map ? int32_t(map->pairs.Automatic().size()) : 0; }
};

// One side converted for the core: the label map of its atoms and bonds, and its records.
struct SideTable {
    std::unique_ptr<SvSetSelection> selection;
    std::unique_ptr<SVLabelMap> map;
    ConnTable table;
    std::vector<SVAtom*> atoms; // the drawn atom of each record, none for an expansion's atoms

    int32_t IndexOf(const SVAtom* atom) const { return map->IndexOf(atom); }
    const std::vector<SVBond*>& Bonds() const { return map->bondOfEntry; }
};

AtomSet FragmentOf(SVAtom* atom) {
    AtomSet fragment;
    atom->CollectFragment(fragment, nullptr);
    fragment.insert(atom);
    return fragment;
}

void AddAll(AtomSet& to, const AtomSet& from) {
    to.insert(from.begin(), from.end());
}

// Step 1: when the selection holds every atom of the manual pairs, the structures they touch
// decide the sides. False when they do not apply.
bool SidesFromManualPairs(MappingRun& run) {
    const int32_t manual = run.ManualCount();
    if (manual < 1) return false;
    for (SVAtom* atom : run.map->pairs.MappedAtoms(true))
        if (!run.selected.count(atom)) return false;
    for (int32_t k = 1; k <= manual; ++k) {
        SVAtom* a = run.map->pairs.AtomWithNumber(k);
        SVAtom* b = a ? run.map->pairs.PartnerOf(a) : nullptr;
        if (!a || !b) continue;
        const bool aR = run.reactants.count(a), aP = run.products.count(a);
        const bool bR = run.reactants.count(b), bP = run.products.count(b);
        if ((aR && bP) || (bR && aP)) continue;
        const bool reversed = !(aR || bP) && (bR || aP);
        AddAll(run.reactants, FragmentOf(reversed ? b : a));
        AddAll(run.products, FragmentOf(reversed ? a : b));
    }
    return true;
}

// When the selection shows a reaction step (a straight reaction arrow with structures on both
// sides), its reactants and products are the sides, the same ones the step is written with; a
// structure the step leaves out takes no part. False when there is no such step.
bool SidesFromReactionStep(MappingRun& run) {
    const ReactionStepFinder step(run.selection);
    if (step.Status() != noErr || step.ReactantCount() < 1 || step.ProductCount() < 1) return false;
    std::map<const SVObject*, bool> productOf;
    for (size_t i = 0; i < step.Members().size(); ++i)
        productOf[step.Members()[i].object] = int32_t(i) >= step.ReactantCount();
    for (SVAtom* atom : run.selected)
        for (const SVObject* up = atom->Parent(); up; up = up->Parent())
            if (const auto member = productOf.find(up); member != productOf.end()) {
                (member->second ? run.products : run.reactants).insert(atom);
                break;
            }
    return true;
}

// Step 2: the selection's structures split along the direction they spread in. False with fewer
// than two structures.
bool SidesFromPositions(MappingRun& run) {
    std::vector<ReactionComponent> components;
    AtomSet unassigned = run.selected;
    while (!unassigned.empty()) {
        ReactionComponent component;
        component.atoms = FragmentOf(*unassigned.begin());
        const SVAtom* reference = *component.atoms.begin();
        component.y = reference->position.y;
        component.x = reference->position.x;
        for (SVAtom* atom : component.atoms) unassigned.erase(atom);
        components.push_back(std::move(component));
    }
    if (components.size() < 2) return false;
    ReactionSideAtoms sides = ReactionComponents_SplitReactantsProducts(std::move(components));
    run.reactants = std::move(sides.reactants);
    run.products = std::move(sides.products);
    return true;
}

void SetParticipation(MappingRun& run, SVBond* bond, int8_t value) {
    if (run.savedBonds.insert(bond).second) bond->PostUndo(std::make_unique<UndoBondProperties>(bond));
    bond->reactionParticipation = value;
    bond->Invalidate();
}

// Step 3: the marks of the earlier automatic result go (the pairs stay until replaced).
void ClearEarlierMarks(MappingRun& run, bool afterPair) {
    const int32_t manual = run.ManualCount(), automatic = run.AutomaticCount();
    if (automatic < 1) return;
    const int32_t start = afterPair && manual >= 1 ? manual : manual + 1;
    AtomSet atoms;
    for (int32_t k = start; k <= manual + automatic; ++k)
        if (SVAtom* a = run.map->pairs.AtomWithNumber(k)) {
            atoms.insert(a);
            if (SVAtom* b = run.map->pairs.PartnerOf(a)) atoms.insert(b);
        }
    std::set<SVBond*> bonds;
    for (SVAtom* atom : atoms)
        if (run.selected.count(atom)) bonds.insert(atom->bonds.begin(), atom->bonds.end());
    for (SVBond* bond : bonds)
        if (run.selection.Contains(bond) && bond->reactionParticipation != 0) SetParticipation(run, bond, 0);
}

LabelParser* ParserOf(SVAtom& atom) {
    if (!SVAtom::HasLabelText(&atom)) return nullptr;
    return Analysis_EnsureLabelParser(atom.Label()->Object(), &atom, false);
}

// Step 5 for one side: its atoms and the bonds whose two atoms are on it, as a label map that
// expands every label that reads as one group and enters delocalised bonds as such.
SideTable TableOf(SVDrawing& drawing, const AtomSet& side) {
    SVObjectSet objects(side.begin(), side.end());
    for (SVAtom* atom : side)
        for (SVBond* bond : atom->bonds)
            if (side.count(bond->atom1 == atom ? bond->atom2 : bond->atom1)) objects.insert(bond);
    SideTable work;
    work.selection = std::make_unique<SvSetSelection>(&drawing, true, objects);
    work.map = std::make_unique<SVLabelMap>(*work.selection,
                                            LabelMapOption::ExpandAll | LabelMapOption::DelocalisedBonds);
    work.table = work.map->Table();
    work.atoms = work.map->DrawnAtoms();
    return work;
}

// Step 6: the manual pairs as constraints; a pair not split across the two sides is skipped.
std::vector<ReactionRecordPair> ManualConstraints(const MappingRun& run, const SideTable& r, const SideTable& p) {
    std::vector<ReactionRecordPair> fixed;
    for (const AtomMapPair& pair : run.map->pairs.Manual()) {
        SVAtom* a = pair.first;
        SVAtom* b = pair.second;
        if (r.IndexOf(a) < 0) std::swap(a, b);
        const int32_t v = r.IndexOf(a), w = p.IndexOf(b);
        if (v >= 0 && w >= 0) fixed.push_back({v, w});
    }
    return fixed;
}

// Step 7: the core's mapper within the budget; it returns what it has when the time is up.
ReactionCoreMapping RunMapper(const SideTable& r, const SideTable& p, const std::vector<ReactionRecordPair>& fixed) {
    struct MemoryOperation {
        MemoryOperation() { Mem_BeginOperation(); }
        ~MemoryOperation() { Mem_EndOperation(); }
    } operation;
    BusyCursor busy(1.0);
    return ReactionCore_Map(r.table, p.table, fixed, kReactionMapBudgetMs);
}

// Step 8: the core's pairs become automatic pairs; a manual pair wins.
void WritePairs(MappingRun& run, const SideTable& r, const SideTable& p, const ReactionCoreMapping& mapping,
                bool afterPair) {
    const int32_t manual = run.ManualCount();
    if (afterPair && manual >= 1)
        if (SVAtom* a = run.map->pairs.AtomWithNumber(manual)) {
            run.mapped.insert(a);
            if (SVAtom* b = run.map->pairs.PartnerOf(a)) run.mapped.insert(b);
        }
    for (size_t i = 0; i < r.atoms.size(); ++i) {
        const int32_t record = mapping.productOf[i];
        if (record < 0) continue;
        SVAtom* a = r.atoms[i];
        SVAtom* b = p.atoms[size_t(record)];
        if (!a || !b) continue; // atoms of a label's expansion
        if (!run.selection.Contains(a) || !run.selection.Contains(b)) continue;
        const int32_t t = run.map->pairs.NumberOf(a);
        if (t != -1 && t <= manual) continue;
        if (t == -1 || run.map->pairs.PartnerOf(a) != b) run.map->pairs.AddPair(a, b, true);
        run.mapped.insert(a);
        run.mapped.insert(b);
    }
}

// Step 9: the bonds at atoms of this run's pairs take the core's reaction-centre status.
void WriteMarks(MappingRun& run, const SideTable& side, const std::vector<int32_t>& statuses) {
    for (size_t j = 0; j < side.Bonds().size() && j < statuses.size(); ++j) {
        SVBond* bond = side.Bonds()[j];
        if (!bond || !(run.mapped.count(bond->atom1) || run.mapped.count(bond->atom2))) continue;
        const int8_t value = Reaction_ParticipationOfStatus(statuses[j]);
        if (value != bond->reactionParticipation) SetParticipation(run, bond, value);
    }
}

void MapSides(MappingRun& run, bool afterPair) {
    for (AtomSet* side : {&run.reactants, &run.products})
        for (auto it = side->begin(); it != side->end();)
            it = run.selected.count(*it) ? std::next(it) : side->erase(it);
    const SideTable r = TableOf(run.drawing, run.reactants);
    const SideTable p = TableOf(run.drawing, run.products);
    if (r.atoms.empty() || p.atoms.empty()) return;
    const ReactionCoreMapping mapping = RunMapper(r, p, ManualConstraints(run, r, p));
    WritePairs(run, r, p, mapping, afterPair);
    WriteMarks(run, r, mapping.reactantBondStatus);
    WriteMarks(run, p, mapping.productBondStatus);
}

} // namespace

int16_t ReactionMap_ElementOf(SVAtom& atom) {
    if (!SVAtom::HasLabelText(&atom)) return 6;
    if (LabelParser* parser = ParserOf(atom))
        if (!parser->Fragment().atoms.empty()) {
            const int16_t element = parser->Fragment().atoms.front().atomicNumber;
            return element >= 1 && element <= 109 ? element : int16_t(0);
        }
    const int element = Elements_FromSymbolString(atom.Label()->Text(), nullptr, false);
    return int16_t(element > 0 && element <= 109 ? element : 0);
}

void ReactionMap_MapSelection(SvSelection& selection, bool afterPair) {
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing) return;
    MappingRun run{selection, *drawing, SVReactionMap::Of(drawing), {}, {}, {}, {}, {}};
    for (SVObject* object : selection.SelectedAtoms()) run.selected.insert(static_cast<SVAtom*>(object));
    if (!(run.map && SidesFromManualPairs(run)) && !SidesFromReactionStep(run) && !SidesFromPositions(run)) return;
    if (!run.map) run.map = &SVReactionMap::Ensure(*drawing);
    ClearEarlierMarks(run, afterPair);
    try {
        MapSides(run, afterPair);
    } catch (...) {
        // The run ends quietly, whatever the core raised; what was written and posted stays.
    }
}

void Cmd_MapReactionAtoms(SvSelection* selection) {
    if (!selection || !selection->GetDrawing()) return;
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = drawing->GetDocument();
    if (!Document_CanChange(document)) return;
    try {
        SVReactionMap& map = SVReactionMap::Ensure(*drawing);
        document->RedrawSelection(true);
        map.RecordUndo();
        ReactionMap_MapSelection(*selection, false);
        drawing->MarkLayoutStale();
    } catch (...) {
        // Every failure of the run ends the command as it stands, without the re-layout.
    }
}

void Cmd_ClearReactionMap(SvSelection* selection) {
    if (!selection || !selection->GetDrawing()) return;
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = drawing->GetDocument();
    SVReactionMap* map = SVReactionMap::Of(drawing);
    if (!map || !Document_CanChange(document)) return;
    document->RedrawSelection(true);
    map->RecordUndo();
    std::vector<SVAtom*> remembered;
    for (SVObject* object : selection->SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        remembered.push_back(atom);
        if (SVAtom* partner = map->pairs.PartnerOf(atom)) remembered.push_back(partner);
        map->pairs.RemoveAtom(atom);
    }
    for (SVAtom* atom : remembered)
        for (SVBond* bond : atom->bonds) {
            bond->PostUndo(std::make_unique<UndoBondProperties>(bond));
            bond->Invalidate();
            bond->reactionParticipation = 0;
        }
    document->SetUndoCode(kUndoClearReactionMapping);
    if (!document->SelectedObjects().empty()) document->RedrawSelection(true);
}
