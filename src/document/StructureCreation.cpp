// Creation of atoms, bonds, groups and fragments in a drawing, and the queueing of the bonds
// around an atom or bond for redrawing.
#include <algorithm>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"

// Builds new objects in a fixed sequence: allocate, append to the kind list, register under the
// requested ID, then link to parents and neighbours. Atoms fall back on a new fragment when given
// none, and bonds join the fragments of their two ends. Creating a bond also feeds the redraw
// queue and the crossing data, both of which can be held off by suspension counters.
SVGroup* SVDrawing::CreateGroup(int32_t requestedID) {
    auto* group = new SVGroup(this);
    AppendToKindList(group);
    RegisterObject(group, requestedID);
    return group;
}

SVFragment* SVDrawing::CreateFragment(int32_t requestedID) {
    auto* fragment = new SVFragment(this);
    AppendToKindList(fragment);
    RegisterObject(fragment, requestedID);
    return fragment;
}

SVAtom* SVDrawing::CreateAtom(const DPoint& position, SVObject* fragment, int32_t requestedID) {
    auto* atom = new SVAtom(this);
    atom->position = position;
    AppendToKindList(atom);
    RegisterObject(atom, requestedID);
    atom->MarkChanged();
    // An object that is not a fragment is treated like a missing one.
    if (!fragment || !fragment->IsFragment()) fragment = CreateFragment(-1);
    atom->SetParentNoUndo(fragment);
    return atom;
}

SVBond* SVDrawing::CreateBond(SVAtom* first, SVAtom* second, int8_t order, int8_t type, int8_t firstIndex,
                              int8_t secondIndex, int32_t requestedID) {
    if (!first || !second) return nullptr;
    // Queued before linking, so these calls cover the bonds already at each end.
    Objects_QueueRedrawAround(first, nullptr);
    Objects_QueueRedrawAround(second, nullptr);
    auto* bond = new SVBond(this);
    AppendToKindList(bond);
    RegisterObject(bond, requestedID);
    first->bonds.push_back(bond);
    second->bonds.push_back(bond);
    bond->labelIndex1 = firstIndex;
    bond->labelIndex2 = secondIndex;
    bond->displayType = type;
    bond->atom1 = first;
    bond->atom2 = second;
    bond->order = order;
    // Must come before the bond takes its parent, which is read from the first atom alone.
    if (first->Parent() != second->Parent()) first->MergeParents(second);
    bond->SetParentNoUndo(first->Parent());
    first->Invalidate();
    second->Invalidate();
    if (Objects_CrossingRefreshSuspension() == 0) {
        RefreshCrossingGrid(pendingBonds_, 0);
        SVBond::UpdateCrossings(bond);
    }
    // Added after the crossing refresh, which therefore gets the set before this insertion. The
    // insertion also happens while updates are suspended; only the flush is skipped.
    pendingBonds_.insert(bond);
    if (Objects_DependentUpdateSuspension() == 0) Objects_FlushPendingRedraws(Port());
    bond->MarkChanged();
    return bond;
}

void Objects_QueueRedrawAround(SVObject* object, SVBond* bond) {
    if (Objects_DependentUpdateSuspension() != 0 || !object) return;
    SVDrawing* drawing = object->GetDrawing();
    VwPort* port = drawing ? drawing->Port() : nullptr;
    std::vector<SVBond*> around;
    // Works on a copy, so the loop does not depend on the atom's own list. Other kinds leave it
    // empty.
    if (object->Kind() == SVObjectKind::Atom) around = static_cast<SVAtom*>(object)->bonds;
    for (SVBond* other : around)
        if (other != bond) Objects_QueueRedraw(other, port);
    if (!bond) return;
    // Only crossing partners with a lower draw order than the bond are queued.
    for (SVBond* partner : bond->crossings)
        if (partner->DrawOrder() < bond->DrawOrder()) Objects_QueueRedraw(partner, port);
}
