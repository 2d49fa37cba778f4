// Group, Ungroup, Bring to Front and Send to Back.
#include "editing/commands/GroupCommands.h"

#include <algorithm>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/Undo.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"

namespace {

constexpr int32_t kUndoUngrouping = 215;
constexpr OSErr kNoGroup = -108;

bool IsMarkedForGrouping(const SVObject* object) { return !object->SelectedParts().IsEmpty(); }

void RedrawDrawing(SVDrawing* drawing) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document || !document->Port()) return;
    drawing->SelectionFrameStale() = true;
    document->InvalidateRect(document->GetDrawingAreaInWindow());
}

// Takes the object out of its container. A container that loses its last member deletes itself,
// so it is dropped from the remembered containers before that happens.
void Release(SVObject* object, SVObjectSet& parents) {
    // The cast also yields null for an object without a parent, so such an object is left as it
    // is.
    auto* container = dynamic_cast<SVGroupLikeThing*>(object->Parent());
    if (!container) return;
    if (container->members.size() == 1) parents.erase(container);
    object->SetParent(nullptr);
}

std::vector<SVObject*> InDrawingOrder(const SVObjectSet& objects) {
    std::vector<SVObject*> list(objects.begin(), objects.end());
    // Callers bring the objects to the front one after another in this order, so rising serials
    // keep the objects' order among themselves.
    std::stable_sort(list.begin(), list.end(),
                     [](const SVObject* a, const SVObject* b) { return SVObject::GetSerial(a) < SVObject::GetSerial(b); });
    return list;
}

OSErr GroupCallback(Document* document) {
    if (!Document_CanChange(document)) return 0;
    SvLassoedOnly* selection = Document_Selection(document);
    SVDrawing* drawing = selection ? selection->FirstObjectDrawing() : nullptr;
    if (!drawing) return 0;
    // The new group has no members until Document_GroupOrUngroup puts the top items into it. If
    // none can be created, the command ends before an object changes its container.
    SVGroup* group = drawing->CreateGroup(-1);
    if (!group) return kNoGroup;
    return Document_GroupOrUngroup(document, group);
}

OSErr UngroupCallback(Document* document) { return Document_GroupOrUngroup(document, nullptr); }

// While a curve is edited point by point the commands move that curve alone.
SVObject* CurveInEditing(Document* document) {
    SvAllObjects* all = Document_AllObjects(document);
    return all ? all->ActiveCurve() : nullptr;
}

void BringToFrontCallback(Document* document) {
    if (!Document_CanChange(document)) return;
    if (SVObject* curve = CurveInEditing(document)) {
        curve->BringToFront();
        curve->InvalidateView();
        return;
    }
    SvLassoedOnly* selection = Document_Selection(document);
    Drawing_ReorderSelection(selection ? selection->FirstObjectDrawing() : nullptr, false);
}

void SendToBackCallback(Document* document) {
    if (!Document_CanChange(document)) return;
    if (SVObject* curve = CurveInEditing(document)) {
        SVDrawing* drawing = curve->GetDrawing();
        // One curve is sent to the back by lifting all the others over it. The loop walks a copy
        // of the list, so reordering the drawing cannot disturb it.
        for (SVObject* object : std::vector<SVObject*>(drawing->Objects().begin(), drawing->Objects().end()))
            if (object != curve) object->BringToFront();
        curve->InvalidateView();
        return;
    }
    SvLassoedOnly* selection = Document_Selection(document);
    Drawing_ReorderSelection(selection ? selection->FirstObjectDrawing() : nullptr, true);
}

} // namespace

SVObjectSet Selection_TopItems(SvSelection& selection) {
    SVObjectSet items;
    for (SVObject* member : selection.Members()) {
        SVObject* x = member;
        // The climb goes on as long as the next container is marked. The limit of 1000 steps ends
        // it even if the chain of parents were circular.
        for (int guard = 0; x->Parent() && IsMarkedForGrouping(x->Parent()) && guard < 1000; ++guard)
            x = x->Parent();
        SVObject* parent = x->Parent();
        const bool itself = x->IsGroup() || x->IsFragment() || !parent || x->GetParentGroup();
        // Several members can lead to the same item: two selected atoms of an unmarked fragment
        // both insert that fragment, and the set holds it once.
        items.insert(itself ? x : parent);
    }
    return items;
}

OSErr Document_GroupOrUngroup(Document* document, SVObject* group) {
    if (!Document_CanChange(document)) return 0;
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection) return 0;
    // The items are collected before any parent changes, because the choice of item depends on the
    // parents that the loops below alter.
    const SVObjectSet items = Selection_TopItems(*selection);
    const int32_t code = group ? UndoCode::Grouping : kUndoUngrouping;
    document->SetUndoCode(code);
    if (group) {
        for (SVObject* item : items) item->SetParent(group);
    } else {
        SVObjectSet parents;
        for (SVObject* item : items) {
            // The container is remembered before the release so that Release can drop it again.
            // When both members of a group of two are released, the first leaves one member
            // behind, and the second erases the group from the set just before it deletes itself.
            if (item->Parent()) parents.insert(item->Parent());
            Release(item, parents);
            auto* inner = dynamic_cast<SVGroupLikeThing*>(item);
            // An integral group leaves its own container but keeps its members. For other groups
            // the members are copied first, since each release changes the list being emptied.
            if (inner && item->IsGroup() && !inner->integral)
                for (SVObject* member : SVObjectSet(inner->members)) Release(member, parents);
        }
        // From a group of three with two members released, the third is let go here. The loop runs
        // over a copy because Release erases from parents.
        for (SVObject* parent : SVObjectSet(parents)) {
            auto* container = dynamic_cast<SVGroupLikeThing*>(parent);
            if (container && container->members.size() == 1) Release(*container->members.begin(), parents);
        }
    }
    document->SetModified();
    document->SetUndoCode(code);
    RedrawDrawing(document->CurrentDrawing());
    return 0;
}

OSErr Drawing_ReorderSelection(SVDrawing* drawing, bool toBack) {
    if (!drawing) return 0;
    SvLassoedOnly* selection = Drawing_UserSelection(drawing, true);
    if (!selection) return 0;
    SVObjectSet chosen(selection->OrderedObjects().begin(), selection->OrderedObjects().end());
    for (SVObject* object : selection->SelectedBonds()) {
        const auto* bond = static_cast<const SVBond*>(object);
        for (SVAtom* atom : {bond->atom1, bond->atom2}) {
            if (!atom) continue;
            if (atom->nodeType == NodeType::ConnectionPoint) drawing->InvalidateLabelCaches();
            if (!SVAtom::HasLabelText(atom)) chosen.insert(atom);
        }
    }
    // Sending back is done by bringing the rest forward: with the order A B C D and B and D
    // chosen, A and then C are lifted, which gives B D A C.
    if (toBack) {
        SVObjectSet others;
        for (SVObject* object : drawing->Objects())
            if (!chosen.count(object)) others.insert(object);
        chosen.swap(others);
    }
    for (SVObject* object : InDrawingOrder(chosen)) object->BringToFront();
    RedrawDrawing(drawing);
    return 0;
}

void GroupCommands_Install() {
    static bool done = false;
    if (done) return;
    done = true;
    // The handlers are function statics, built on the first call and kept until the program ends,
    // so they outlive this function.
    static OSErrCommandHandlerDoc group(kCmdGroup, &GroupCallback);
    static OSErrCommandHandlerDoc ungroup(kCmdUngroup, &UngroupCallback);
    static VoidCommandHandlerDoc front(kCmdBringToFront, &BringToFrontCallback);
    static VoidCommandHandlerDoc back(kCmdSendToBack, &SendToBackCallback);
}
