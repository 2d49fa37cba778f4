#include "analysis/StructureCleanUp.h"

#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "analysis/ArrowCrossings.h"
#include "analysis/CleanUpGraphics.h"
#include "analysis/portable/ConnTable.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "palettes/selection/SvSelection.h"
#include "shell/DocumentBinding.h"

namespace {

constexpr int32_t kUndoStructureCleanUp = 228;
constexpr int8_t kDativeStyles[2] = {12, 13};

// Raises the document model's suspension counters of attached objects and crossings for the
// run; lowered on every path out.
class CleanUpSuspension {
public:
    CleanUpSuspension() {
        ++Objects_DependentUpdateSuspension();
        ++Objects_CrossingRefreshSuspension();
    }
    ~CleanUpSuspension() {
        --Objects_CrossingRefreshSuspension();
        --Objects_DependentUpdateSuspension();
    }
    CleanUpSuspension(const CleanUpSuspension&) = delete;
    CleanUpSuspension& operator=(const CleanUpSuspension&) = delete;
};

// The atoms and bonds handed to the layout, by record index, and which of them it may move.
struct CleanUpTable {
    ConnTable table;
    std::vector<SVAtom*> atoms; // record order
    std::vector<SVBond*> bonds;
    std::map<const SVAtom*, int16_t> atomIndex;
    std::set<int16_t> atomsToPlace, bondsToPlace;
};

bool IsDative(const SVBond& bond) {
    return bond.displayType == kDativeStyles[0] || bond.displayType == kDativeStyles[1];
}

// Multi-centre and variable-attachment nodes, and atoms whose label a bond joins at its second
// or a later character (only the second atom when both ends are so joined).
std::set<const SVAtom*> FixedAtoms(SvSelection& target) {
    std::set<const SVAtom*> fixed;
    for (SVObject* object : target.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        if (atom->nodeType == NodeType::AttachmentPoint) fixed.insert(atom);
    }
    for (SVObject* object : target.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (bond->labelIndex2 >= 1)
            fixed.insert(bond->atom2);
        else if (bond->labelIndex1 >= 1)
            fixed.insert(bond->atom1);
    }
    return fixed;
}

int16_t ElementOf(const SVAtom& atom) {
    if (!SVAtom::HasLabelText(&atom)) return 6;
    const int element = Elements_FromSymbolString(atom.Label()->Text(), nullptr, false);
    return static_cast<int16_t>(element > 0 && element <= 103 ? element : 0);
}

AtomRecord RecordOf(const SVAtom& atom) {
    AtomRecord record;
    if (SVAtom::HasLabelText(&atom)) record.symbol = atom.Label()->Text();
    record.element = ElementOf(atom);
    record.y = atom.position.y;
    record.x = atom.position.x;
    record.isotope = atom.isotope;
    record.charge = atom.charge;
    record.hydrogens = -1; // as many as the valence leaves: a drawn atom states no count
    return record;
}

BondRecord RecordOf(const SVBond& bond, int16_t begin, int16_t end) {
    BondRecord record;
    record.begin = begin;
    record.end = end;
    record.order = static_cast<int8_t>(bond.order >= 1 && bond.order <= 4 ? bond.order : 1);
    const bool singleStyle = bond.displayType >= 1 && bond.displayType <= 17;
    record.style = record.order == 1 && !singleStyle ? int8_t(1) : bond.displayType;
    return record;
}

// The other atoms of the members' outermost groups (fixed ones and nodes left out): they go
// with the members into the table as context, but the layout does not place them.
std::vector<SVAtom*> GroupContext(const std::vector<SVAtom*>& members, const std::set<const SVAtom*>& fixed) {
    std::set<SVObject*> groups;
    for (SVAtom* atom : members) {
        SVObject* outermost = nullptr;
        for (SVObject* p = atom->Parent(); p; p = p->Parent())
            if (p->IsGroup()) outermost = p;
        if (outermost) groups.insert(outermost);
    }
    std::vector<SVAtom*> context;
    for (SVObject* group : groups) {
        SVObjectSet all;
        SVGroupLikeThing::CollectMembers(group, all);
        for (SVObject* object : all)
            if (auto* atom = dynamic_cast<SVAtom*>(object);
                atom && !fixed.count(atom) && atom->nodeType != NodeType::AttachmentPoint)
                context.push_back(atom);
    }
    return context;
}

// The members less the fixed atoms and their bonds are laid out; the rest of their groups' atoms,
// and bonds between two atoms of the table that are not selected themselves, go with them, in
// the table but not placed.
CleanUpTable BuildTable(SvSelection& target) {
    const std::set<const SVAtom*> fixed = FixedAtoms(target);
    CleanUpTable work;
    for (SVObject* object : target.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        if (fixed.count(atom) || work.table.atoms.size() >= 32000) continue;
        const auto index = static_cast<int16_t>(work.atoms.size());
        work.atomIndex[atom] = index;
        work.atoms.push_back(atom);
        work.table.atoms.push_back(RecordOf(*atom));
        work.atomsToPlace.insert(index);
    }
    for (SVAtom* atom : GroupContext(work.atoms, fixed)) {
        if (work.atomIndex.count(atom) || work.table.atoms.size() >= 32000) continue;
        work.atomIndex[atom] = static_cast<int16_t>(work.atoms.size());
        work.atoms.push_back(atom);
        work.table.atoms.push_back(RecordOf(*atom));
    }
    std::set<SVBond*> seen;
    for (SVAtom* atom : work.atoms)
        for (SVBond* bond : atom->bonds) {
            if (!seen.insert(bond).second || work.bonds.size() >= 32000) continue;
            const auto a = work.atomIndex.find(bond->atom1), b = work.atomIndex.find(bond->atom2);
            if (a == work.atomIndex.end() || b == work.atomIndex.end()) continue;
            const auto index = static_cast<int16_t>(work.bonds.size());
            work.bonds.push_back(bond);
            work.table.bonds.push_back(RecordOf(*bond, a->second, b->second));
            work.table.atoms[size_t(a->second)].bonds.push_back(index);
            work.table.atoms[size_t(b->second)].bonds.push_back(index);
            if (target.Contains(bond)) work.bondsToPlace.insert(index);
        }
    return work;
}

template <class Object>
std::map<int32_t, int32_t> HintTable(const std::map<Object*, int32_t>* hints, const std::vector<Object*>& records) {
    std::map<int32_t, int32_t> table;
    if (!hints) return table;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto hint = hints->find(records[i]);
        if (hint != hints->end()) table[int32_t(i)] = hint->second & 7;
    }
    return table;
}

// Every atom of the table has its label made again and is erased with its neighbours.
void RefreshLabels(const CleanUpTable& work) {
    for (SVAtom* atom : work.atoms) {
        atom->RefreshLabel();
        atom->InvalidateView();
        for (SVBond* bond : atom->bonds)
            if (SVAtom* other = bond->atom1 == atom ? bond->atom2 : bond->atom1) other->InvalidateView();
    }
}

void MoveAtoms(const CleanUpTable& work) {
    for (size_t i = 0; i < work.atoms.size(); ++i) {
        const AtomRecord& record = work.table.atoms[i];
        SVAtom* atom = work.atoms[i];
        if (record.y != atom->position.y || record.x != atom->position.x) atom->MoveTo(DPoint{record.y, record.x});
    }
}

// Bond types the layout changed (dative bonds keep theirs), and every crossing of the moved
// bonds dropped on both sides before they are found again.
void UpdateBonds(const CleanUpTable& work, const std::vector<BondRecord>& before) {
    for (size_t i = 0; i < work.bonds.size(); ++i) {
        SVBond* bond = work.bonds[i];
        const BondRecord& record = work.table.bonds[i];
        const bool changed = record.order != before[i].order || record.style != before[i].style;
        if (changed && !IsDative(*bond)) bond->SetTypeAndOrder(record.style, record.order);
        bond->RefreshWithAtoms();
        if (!bond->crossings.empty()) {
            for (SVBond* partner : SVBondSet(bond->crossings))
                partner->PostUndo(std::make_unique<UndoChangeCrossings>(partner));
            bond->PostUndo(std::make_unique<UndoChangeCrossings>(bond));
            Bond_ReplaceCrossings(bond, {});
        }
    }
}

void FindCrossings(SVDrawing& drawing, const CleanUpTable& work) {
    std::set<SVBond*> moved(work.bonds.begin(), work.bonds.end());
    drawing.RefreshCrossingGrid(moved, 0);
    for (SVBond* bond : work.bonds) SVBond::UpdateCrossings(bond);
}

// The layout's run and the write-back; 748 when the layout fails (nothing has moved then).
// writing is set once the drawing starts to change.
OSErr RunCleanUp(SvSelection& target, SVDrawing& drawing, uint32_t mode, const CleanUpAtomHints* atomHints,
                 const CleanUpBondHints* bondHints, bool& writing) {
    target.Analysis(); // every labelled atom has its label parser
    const CleanUpGraphicsNote graphics = CleanUpGraphics_Note(target);
    const SVArrowCrossingRecord crossings(target);
    CleanUpTable work = BuildTable(target);
    if (work.atoms.empty()) return noErr;
    RefreshLabels(work);
    const std::vector<BondRecord> before = work.table.bonds;
    const std::map<int32_t, int32_t> atomTable = HintTable(atomHints, work.atoms);
    const std::map<int32_t, int32_t> bondTable = HintTable(bondHints, work.bonds);
    const double bondLength = std::trunc(drawing.Setting(SVSettingId::BondLength).doubleValue);
    const auto chainAngle = static_cast<int16_t>(drawing.Setting(SVSettingId::ChainAngle).doubleValue);
    if (!ConnTable_Layout(work.table, mode, &work.atomsToPlace, &work.bondsToPlace, bondLength, chainAngle,
                          atomTable.empty() ? nullptr : &atomTable, bondTable.empty() ? nullptr : &bondTable))
        return kMsgCleanUpFailed;
    writing = true;
    MoveAtoms(work);
    UpdateBonds(work, before);
    FindCrossings(drawing, work);
    CleanUpGraphics_Apply(target, graphics, std::set<SVBond*>(work.bonds.begin(), work.bonds.end()));
    ArrowCrossings_Apply(crossings);
    return noErr;
}

// A failure in the middle of the write-back: the changes made so far are undone through their own
// records, so the document is as before and the undo stacks are too.
void RollBack(Document& document) {
    document.CommitPendingUndo();
    document.Undo();
    document.PopRedo();
}

// The records in the step in progress before the clean-up began: a command that runs the
// clean-up as part of its own step (Expand Label) has posted its changes there.
size_t RecordsBefore(const Document& document) {
    return document.PendingUndo() ? document.PendingUndo()->records.size() : 0;
}

// A failure inside another command's step: only what the clean-up added is undone, last first and
// without being recorded; the command's own records stay in the step, so it can still be undone.
void RollBackTo(Document& document, size_t mark) {
    UndoGroup* group = document.PendingUndo();
    if (!group || group->records.size() <= mark) return;
    std::vector<std::unique_ptr<UndoCommand>> added;
    for (size_t i = mark; i < group->records.size(); ++i) added.push_back(std::move(group->records[i]));
    group->records.resize(mark);
    const SVUndoSuspender quiet(&document);
    document.SetReplaying(true);
    ++Objects_DependentUpdateSuspension();
    while (!added.empty()) {
        added.back()->Undo();
        added.pop_back();
    }
    --Objects_DependentUpdateSuspension();
    document.SetReplaying(false);
}

} // namespace

OSErr Cmd_CleanUpStructures(SvSelection& target, uint32_t mode, bool interactive, const CleanUpAtomHints* atomHints,
                            const CleanUpBondHints* bondHints) {
    (void)interactive; // the caller decides whether a failure is shown
    SVDrawing* drawing = target.GetDrawing();
    Document* document = target.GetDocument();
    if (!drawing || !document) return noErr;
    OSErr status = noErr;
    bool writing = false;
    const size_t mark = RecordsBefore(*document);
    {
        const CleanUpSuspension suspension;
        try {
            status = RunCleanUp(target, *drawing, mode, atomHints, bondHints, writing);
        } catch (const MacError& error) {
            status = error.Status();
        } catch (const std::bad_alloc&) {
            status = memFullErr;
        } catch (const std::exception&) {
            status = kMsgCleanUpFailed; // the layout's own failures
        }
    }
    if (status != noErr) {
        if (mark > 0)
            RollBackTo(*document, mark);
        else if (writing && document->PendingUndo())
            RollBack(*document);
        else
            document->DiscardPendingUndo();
        CleanUpGraphics_RefreshCheckList(*drawing);
        return status;
    }
    document->SetUndoCode(kUndoStructureCleanUp);
    Document_InvalidateWindow(document, 1);
    target.ForgetCaches();
    CleanUpGraphics_RefreshCheckList(*drawing);
    return noErr;
}

OSErr Cmd_CleanUpStructure(SvSelection* target) {
    if (!target || !Document_CanChange(target->GetDocument())) return noErr;
    return Cmd_CleanUpStructures(*target, CleanUpMode::kCleanup, true, nullptr, nullptr);
}
