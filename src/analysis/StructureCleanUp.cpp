#include "analysis/StructureCleanUp.h"

#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "analysis/ArrowCrossings.h"
#include "analysis/CleanUpGraphics.h"
#include "analysis/LabelExpansion.h"
#include "analysis/LabelMap.h"
#include "analysis/portable/ConnTable.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "app/DocumentBinding.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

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

// The closure selection's label map handed to the layout, and which of its records the layout
// may move.
struct CleanUpTable {
    std::unique_ptr<SvSetSelection> selection; // the members and what goes with them
    std::unique_ptr<SVLabelMap> map;
    ConnTable table;
    std::vector<SVAtom*> atoms; // the drawn atom of each record, none for an expansion's atoms
    std::vector<SVBond*> bonds; // the drawn bond of each record, none inside an expansion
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

bool TouchesFixed(const SVBond& bond, const std::set<const SVAtom*>& fixed) {
    return fixed.count(bond.atom1) != 0 || fixed.count(bond.atom2) != 0;
}

// The target's atoms and bonds less the fixed atoms and their bonds.
SVObjectSet Members(SvSelection& target, const std::set<const SVAtom*>& fixed) {
    SVObjectSet members;
    for (SVObject* object : target.SelectedAtoms())
        if (!fixed.count(static_cast<SVAtom*>(object))) members.insert(object);
    for (SVObject* object : target.SelectedBonds())
        if (!TouchesFixed(*static_cast<SVBond*>(object), fixed)) members.insert(object);
    return members;
}

// The members and what goes with them: the other atoms of their outermost groups and the bonds
// whose two atoms are both in. Multi-centre nodes and the fixed atoms stay out, with their bonds.
SVObjectSet Closure(const SVObjectSet& members, const std::set<const SVAtom*>& fixed) {
    SVObjectSet closure = members;
    std::set<SVObject*> groups;
    for (SVObject* object : members) {
        SVObject* outermost = nullptr;
        for (SVObject* p = object->Parent(); p; p = p->Parent())
            if (p->IsGroup()) outermost = p;
        if (outermost) groups.insert(outermost);
    }
    for (SVObject* group : groups) {
        SVObjectSet all;
        SVGroupLikeThing::CollectMembers(group, all);
        for (SVObject* object : all)
            if (auto* atom = dynamic_cast<SVAtom*>(object);
                atom && !fixed.count(atom) && atom->nodeType != NodeType::AttachmentPoint)
                closure.insert(atom);
    }
    std::vector<SVBond*> between;
    for (SVObject* object : closure)
        if (auto* atom = dynamic_cast<SVAtom*>(object))
            for (SVBond* bond : atom->bonds)
                if (closure.count(bond->atom1) && closure.count(bond->atom2)) between.push_back(bond);
    closure.insert(between.begin(), between.end());
    return closure;
}

// The members less the fixed atoms and their bonds are laid out; the rest of their groups' atoms,
// and bonds between two atoms of the table that are not selected themselves, go with them, in
// the table but not placed. Labels stand as the atoms and bonds they abbreviate.
CleanUpTable BuildTable(SvSelection& target) {
    const std::set<const SVAtom*> fixed = FixedAtoms(target);
    const SVObjectSet members = Members(target, fixed);
    CleanUpTable work;
    work.selection = std::make_unique<SvSetSelection>(target.GetDrawing(), true, Closure(members, fixed));
    work.map = std::make_unique<SVLabelMap>(*work.selection, LabelMapOption::AttachmentPoints);
    const SVLabelMap& map = *work.map;
    work.table = map.Table();
    work.atoms = map.DrawnAtoms();
    work.bonds = map.bondOfEntry;
    std::set<const SVAtom*> placed;
    for (SVObject* object : members)
        if (auto* atom = dynamic_cast<SVAtom*>(object)) placed.insert(atom);
    for (int32_t index : map.IndicesOf(placed)) work.atomsToPlace.insert(static_cast<int16_t>(index));
    for (size_t i = 0; i < work.bonds.size(); ++i)
        if (work.bonds[i] && members.count(work.bonds[i])) work.bondsToPlace.insert(static_cast<int16_t>(i));
    return work;
}

template <class Object>
std::map<int32_t, int32_t> HintTable(const std::map<Object*, int32_t>* hints, const std::vector<Object*>& records) {
    std::map<int32_t, int32_t> table;
    if (!hints) return table;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto hint = records[i] ? hints->find(records[i]) : hints->end();
        if (hint != hints->end()) table[int32_t(i)] = hint->second & 7;
    }
    return table;
}

// Every atom of the closure has its label made again and is erased with its neighbours.
void RefreshLabels(const CleanUpTable& work) {
    for (SVObject* object : work.selection->SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        atom->RefreshLabel();
        atom->InvalidateView();
        for (SVBond* bond : atom->bonds)
            if (SVAtom* other = bond->atom1 == atom ? bond->atom2 : bond->atom1) other->InvalidateView();
    }
}

// A labelled atom goes where the layout put the atom of its expansion that its bonds meet.
void MoveAtoms(const CleanUpTable& work) {
    for (size_t i = 0; i < work.atoms.size(); ++i) {
        const AtomRecord& record = work.table.atoms[i];
        SVAtom* atom = work.atoms[i];
        if (atom && (record.y != atom->position.y || record.x != atom->position.x))
            atom->MoveTo(DPoint{record.y, record.x});
    }
}

// Bond types the layout changed (dative bonds keep theirs), and every crossing of the moved
// bonds dropped on both sides before they are found again.
void UpdateBonds(const CleanUpTable& work, const std::vector<BondRecord>& before) {
    for (size_t i = 0; i < work.bonds.size(); ++i) {
        SVBond* bond = work.bonds[i];
        if (!bond) continue;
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

std::set<SVBond*> DrawnBonds(const CleanUpTable& work) {
    std::set<SVBond*> drawn(work.bonds.begin(), work.bonds.end());
    drawn.erase(nullptr);
    return drawn;
}

void FindCrossings(SVDrawing& drawing, const CleanUpTable& work) {
    std::set<SVBond*> moved = DrawnBonds(work);
    drawing.RefreshCrossingGrid(moved, 0);
    for (SVBond* bond : moved) SVBond::UpdateCrossings(bond);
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
    CleanUpGraphics_Apply(target, graphics, DrawnBonds(work));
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

// Contracted labels read from a file are given back the atoms they hold before the clean-up (a
// label the user contracted in this session keeps its group); the selection to clean up is then
// the members that are left with the restored objects. None when no label was expanded.
std::unique_ptr<SvSetSelection> ExpandReadContractedLabels(SvSelection& target, SVDrawing& drawing) {
    const ContractedLabelExpander expand = Labels_ContractedExpander();
    if (!expand) return nullptr;
    const SVObjectSet members = target.Members();
    SVObjectSet restored;
    bool any = false;
    for (SVObject* object : SVDrawOrderSet(members.begin(), members.end())) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom || atom->IsDeleted() || !SVAtom::HasLabelText(atom)) continue;
        auto* text = dynamic_cast<SVText*>(atom->LabelObject());
        auto* parser = text ? dynamic_cast<LabelParserContracted*>(text->Parser()) : nullptr;
        if (!parser || parser->KeepContracted()) continue;
        const int32_t status = parser->GetStatus();
        if (status != 0 && !(status == 1 && !parser->Fragment().atoms.empty())) continue;
        SVObjectSet held;
        parser->GetObjects(held);
        expand(*text);
        restored.insert(held.begin(), held.end());
        any = true;
    }
    if (!any) return nullptr;
    SVObjectSet set;
    for (const SVObjectSet* from : std::initializer_list<const SVObjectSet*>{&members, &restored})
        for (SVObject* object : *from)
            if (!object->IsDeleted() && drawing.Contains(object)) set.insert(object);
    return std::make_unique<SvSetSelection>(&drawing, target.IsDeep(), set);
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
            const std::unique_ptr<SvSetSelection> expanded = ExpandReadContractedLabels(target, *drawing);
            writing = expanded != nullptr; // a failure from here on undoes the expansions too
            status = RunCleanUp(expanded ? *expanded : target, *drawing, mode, atomHints, bondHints, writing);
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
