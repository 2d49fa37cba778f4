// Groups and fragments: member sets, selection that follows the members (and spreads through
// integral groups), bounds, group numbers and the undo of a container's deletion.
#include "document/SVGroup.h"

#include <vector>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVDrawing.h"

namespace {
bool IsSelected(const SVObject* object) {
    return !object->SelectedParts().IsEmpty();
}
} // namespace

// A container already marked deleted leaves its members alone. Otherwise the deleted mark is set
// before the members are let go: when the last one leaves, RemoveMember calls Delete, which then
// returns at once instead of posting a record that would own an object in destruction.
SVGroupLikeThing::~SVGroupLikeThing() {
    if (IsDeleted()) return;
    MarkDeleted();
    // Walks a copy, because SetParentNoUndo calls back into RemoveMember, which erases from
    // members.
    for (SVObject* member : SVObjectSet(members))
        member->SetParentNoUndo(nullptr);
}

// Keeps the container's own selection in step with its members. If a and b are both selected and
// so is the container, adding an unselected c makes it 2 of 3 and unselects the container; adding
// a selected c leaves it selected. The member's parent pointer is not set here but by
// SetParentNoUndo, which calls this.
bool SVGroupLikeThing::AddMember(SVObject* member) {
    members.insert(member);
    if (IsSelected(member)) {
        selectedMembers.insert(member);
        if (!IsSelected(this) && selectedMembers.size() == members.size()) SetSelected(true);
    } else if (IsSelected(this)) {
        SetSelected(false);
    }
    return true;
}

// Answers false only for a container that is already empty; removing an object that is no member
// of a filled container still answers true.
bool SVGroupLikeThing::RemoveMember(SVObject* member) {
    if (members.empty()) return false;
    members.erase(member);
    selectedMembers.erase(member);
    if (members.empty()) Delete(); // may destroy this container: nothing follows
    return true;
}

void SVGroupLikeThing::NoteMemberSelection(SVObject* member, bool selected) {
    OnMemberSelectionChanged(this, member, selected);
}

// Reached from SetSelected of a member. Without an integral container around it, the container is
// selected exactly when all its members are: with three members, selecting the third gives 3 == 3
// and selects it, and unselecting one gives 2 of 3 and unselects it. With an integral container,
// the new state spreads to everything below the outermost one.
void SVGroupLikeThing::OnMemberSelectionChanged(SVObject* container, SVObject* member, bool selected) {
    auto* c = dynamic_cast<SVGroupLikeThing*>(container);
    if (!c || !c->members.count(member)) return;
    if (selected)
        c->selectedMembers.insert(member);
    else
        c->selectedMembers.erase(member);
    // Ends the recursion: the SetSelected calls below come back here for each member, and a
    // container that already has the state has nothing more to pass on.
    if (IsSelected(c) == selected) return;
    // The search goes on to the top, so the highest integral container wins over integral ones
    // nested in it.
    SVObject* outermost = c->integral ? c : nullptr;
    for (SVObject* up = c->Parent(); up; up = up->Parent())
        if (up->IsFlaggedGroup()) outermost = up;
    if (!outermost) {
        c->SetSelected(c->selectedMembers.size() == c->members.size());
        return;
    }
    // The container comes before its members, so that their notices stop at the check above. Its
    // SetSelected also tells its own parent, which carries the state upwards to the outermost
    // container, itself not part of the collected set.
    c->SetSelected(selected);
    SVObjectSet all;
    CollectMembers(outermost, all);
    for (SVObject* object : all)
        if (IsSelected(object) != selected) object->SetSelected(selected);
}

// Adds direct and nested members, nested containers included, but not the starting container. A
// member already in the set is not descended into again, so the walk ends even if containers
// overlap.
void SVGroupLikeThing::CollectMembers(const SVObject* container, SVObjectSet& set) {
    auto* c = dynamic_cast<const SVGroupLikeThing*>(container);
    if (!c) return;
    for (SVObject* member : c->members) {
        if (!set.insert(member).second) continue;
        CollectMembers(member, set);
    }
}

SVObject* SVGroupLikeThing::GetGroup(bool outermost) {
    if (outermost && Parent()) return Parent()->GetGroup(true);
    return this;
}

// The parent is asked first, so the outermost integral container is the answer and this one counts
// only if none lies above it.
SVObject* SVGroupLikeThing::GetFlaggedGroup() {
    if (Parent())
        if (SVObject* answer = Parent()->GetFlaggedGroup()) return answer;
    return integral ? this : nullptr;
}

// The result tells Update whether to add the drawn bounds to the document's dirty extent; a
// container needs that only for visible attached objects.
bool SVGroupLikeThing::Recompute() {
    for (SVObject* object : Attached())
        if (object->IsVisible()) return true;
    return false;
}

// A container without members yields an all-zero rectangle even if it has attached objects. Hidden
// attached objects are left out, while members are not tested for visibility.
DRect& SVGroupLikeThing::GetBounds(DRect& out) const {
    out = DRect{};
    if (members.empty()) return out;
    for (SVObject* member : members) {
        DRect r;
        out = DRect_Union(out, member->GetBounds(r));
    }
    for (SVObject* object : Attached()) {
        if (!object->IsVisible()) continue;
        DRect r;
        out = DRect_Union(out, object->GetBounds(r));
    }
    return out;
}

DPoint& SVGroupLikeThing::GetPosition(DPoint& out) const {
    DRect r;
    GetBounds(r);
    return out = DPoint{r.top, r.left};
}

// The early return makes a second call harmless, among them the one RemoveMember makes while the
// destructor empties the container. The deleted mark also keeps the destructor from detaching
// members when the undo record destroys the container later.
void SVGroupLikeThing::Delete() {
    if (IsDeleted()) return;
    MarkDeleted();
    if (SVDrawing* drawing = GetDrawing()) drawing->RemoveObject(this);
    // Last: with recording suspended the record, and with it this container, goes at once.
    PostUndo(std::make_unique<UndoDeleteGroupLikeThing>(this));
}

bool SVGroupLikeThing::VisitHitBoxes(ObjectHighlighter& highlighter) {
    if (SVObject* companion = Companion()) companion->VisitHitBoxes(highlighter);
    return false;
}

// Only the attached objects are transformed; the members are not touched here.
void SVGroupLikeThing::Transform(const VwTransform& t) {
    for (SVObject* object : SVObjectSet(Attached()))
        object->Transform(t);
}

int16_t SVGroupLikeThing::GetColor() const {
    return members.empty() ? int16_t(3) : (*members.begin())->GetColor();
}

void SVGroupLikeThing::AddMembersAndSelf(SVObjectSet& set) {
    CollectMembers(this, set);
    set.insert(this);
}

void SVGroupLikeThing::AddOutermostToSet(SVObjectSet& set, bool flag) {
    if (flag && Parent()) {
        Parent()->AddOutermostToSet(set, flag);
        return;
    }
    AddMembersAndSelf(set);
}

// Unlike a group, a fragment hands over to its parent whatever the flag says. For a fragment
// inside a group and flag false, the group then adds itself and its members but climbs no further.
void SVFragment::AddOutermostToSet(SVObjectSet& set, bool flag) {
    if (Parent()) {
        Parent()->AddOutermostToSet(set, flag);
        return;
    }
    AddMembersAndSelf(set);
}

// Counts from 1 in the order of the kind list. Fragments share that list but are skipped: for
// fragment, group A, group B the answer for B is 2. The number is worked out on each call, so it
// shifts when an earlier group leaves the list.
int32_t SVGroup::GroupNumber() const {
    SVDrawing* drawing = GetDrawing();
    if (!drawing) return 0;
    int32_t number = 0;
    for (SVObject* object : drawing->KindList(SVObjectKind::Group)) {
        if (object->IsGroup()) ++number;
        if (object == this) return number;
    }
    return number;
}

// --- Deletion record -------------------------------------------------------------------------

UndoDeleteGroupLikeThing::UndoDeleteGroupLikeThing(SVGroupLikeThing* container)
    : UndoCommand(container->GetDocument(), UndoCode::Delete), container_(container) {}

UndoDeleteGroupLikeThing::~UndoDeleteGroupLikeThing() {
    delete container_;
}

// A second call does nothing, as the container has been handed back by then.
void UndoDeleteGroupLikeThing::Undo() {
    SVGroupLikeThing* container = container_;
    if (!container) return;
    if (auto factory = SVDrawing::CreationRecord()) Post(factory(container));
    container->ClearDeleted();
    if (SVDrawing* drawing = container->GetDrawing()) drawing->AddObject(container);
    container->SetSelected(Objects_ToolState().type == 6);
    if (Document* document = GetDocument()) document->AddToNewSelection(container);
    // Gives up ownership: the destructor of this record would otherwise delete the container that
    // is back in the drawing.
    container_ = nullptr;
}
