// Changing the current tool: by code, from a palette, and the selection toggle; the automatic
// lasso that selects the objects of the last edit again.
#include <vector>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"

namespace {

// Records the tool and copies it into the objects' own record in one step. It replaces the current
// type, so anything that compares old with new has to run first.
void Store(int32_t type, int32_t subtype) {
    ToolState().type = type;
    ToolState().subtype = static_cast<int16_t>(subtype);
    ToolState_MirrorIntoObjects();
}

void InvalidateMenus() {
    if (auto invalidate = Tool_Services().invalidateMenus) invalidate();
}

void EndCurveEditing(Document* document) {
    if (auto end = Tool_Services().endCurveEditing) end(document);
}

void EndTextEditing(Document* document) {
    if (auto end = Tool_Services().endTextEditing) end(document);
}

// Acts only on crossing into or out of the reaction map tool: from lasso to TypeToolRxnMap shows
// the map, the reverse hides it, and map to map does nothing. The old type is read from
// ToolState(), so this must run before Store.
void SwitchReactionMap(Document* document, int32_t newType) {
    auto show = Tool_Services().showReactionMap;
    if (!show) return;
    const int32_t current = ToolState().type;
    if (current == TypeToolRxnMap && newType != TypeToolRxnMap) show(document, false);
    if (newType == TypeToolRxnMap && current != TypeToolRxnMap) show(document, true);
}

// Off when no preference service is installed.
bool AutomaticLasso() {
    auto preference = Tool_Services().automaticLasso;
    return preference && preference();
}

// Unselects everything in the document's current drawing and updates the window.
void UnselectAll(Document* document) {
    // Held by value, so unselecting objects cannot disturb the loop below.
    const std::set<SVObject*> selected = document->SelectedObjects();
    if (selected.empty()) return;
    for (SVObject* object : selected) object->SetSelected(false);
    document->RedrawSelection(true);
}

// The single object that a palette choice or the toggle puts into editing.
void StartEditing(SVObject* object, int32_t type) {
    if (!object) return;
    // The tool must suit the object's kind. Any other pairing, the lasso included, leaves the
    // object as it is.
    const SVObjectKind kind = object->Kind();
    if (kind == SVObjectKind::Curve && type == TypeToolSpline)
        object->Activate();
    else if (kind == SVObjectKind::Text && (type == TypeToolText || type == TypeToolAltGroup))
        object->Activate();
    else if (kind == SVObjectKind::Atom && type == TypeToolText)
        if (auto edit = Tool_Services().editAtomLabel) edit(object);
}

// The object a single-object command edits, else the one object of the selection with its
// selected attached objects.
SVObject* EditingCandidate(Document* document) {
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection) return nullptr;
    // A single target wins; failing that, a selection of exactly one member counts, while none or
    // several give no candidate.
    if (SVObject* target = selection->SingleTarget()) return target;
    const SVObjectSet& all = selection->AllMembers();
    return all.size() == 1 ? *all.begin() : nullptr;
}

bool IsMinimised(Document* document) {
    auto minimised = Tool_Services().isMinimised;
    return minimised && minimised(document);
}

} // namespace

// Makes the object's tool the one the selection toggle goes back to. With no object the earlier
// last tool stays.
void Tools_RememberToolOf(SVObject* object) {
    if (!object) return;
    // The object writes its tool into the document model's record; it becomes the last tool.
    SVToolState& objects = Objects_ToolState();
    // The objects' record is only borrowed to receive the answer; it is put back below so that the
    // current tool does not change.
    const SVToolState saved = objects;
    object->NoteToolKind();
    ToolState().lastType = objects.type;
    ToolState().lastSubtype = static_cast<int16_t>(objects.variant);
    objects = saved;
}

void Document_SetTool(Document* document, int32_t type, int32_t subtype) {
    if (!document) return;
    ToolStateRecord& tool = ToolState();
    if (type == TypeToolLasso) {
        // For the lasso, -1 means the selection subtype used last. With 2 remembered, (lasso, -1)
        // becomes (lasso, 2) before the comparison below, which then returns early if that is
        // already current.
        if (subtype == -1)
            subtype = tool.selectionSubtype;
        else
            tool.selectionSubtype = static_cast<int8_t>(subtype);
    }
    if (type == tool.type && static_cast<int16_t>(subtype) == tool.subtype) return;
    EndCurveEditing(document);
    if (type != TypeToolText) EndTextEditing(document);
    // Leaving for a drawing tool clears the selection in every open document that has a port. The
    // objects are first added to each document's new selection, from which the automatic lasso can
    // select them again.
    if (type != TypeToolLasso) {
        for (Document* open = Document_First(); open; open = open->Next()) {
            if (!open->Port()) continue;
            const std::set<SVObject*> selected = open->SelectedObjects();
            if (selected.empty()) continue;
            for (SVObject* object : selected) open->AddToNewSelection(object);
            UnselectAll(open);
        }
    }
    SwitchReactionMap(document, type);
    Store(type, subtype);
    Tools_UpdateCursors();
    if (const MainToolRow* row = Tools_FindMainItem(type, static_cast<int16_t>(subtype)))
        if (auto hit = Tool_Services().paletteItemHit) hit(row->item);
    InvalidateMenus();
}

void Tools_ChooseFromPalette(int32_t type, int32_t subtype) {
    auto front = Tool_Services().frontDocument;
    Document* document = front ? front() : nullptr;
    ToolStateRecord& tool = ToolState();
    // Looked up before the tool changes, because UnselectAll below would empty the selection it is
    // found from.
    SVObject* candidate = tool.type == TypeToolLasso && document ? EditingCandidate(document) : nullptr;
    if (document && (type != tool.type || static_cast<int16_t>(subtype) != tool.subtype)) {
        EndCurveEditing(document);
        if (type != TypeToolText) EndTextEditing(document);
        if (type != TypeToolLasso) UnselectAll(document);
        SwitchReactionMap(document, type);
    }
    // Runs even without a document or with an unchanged tool, so choosing the same palette item
    // again can still start editing.
    Store(type, subtype);
    if (type == TypeToolLasso) {
        tool.selectionSubtype = static_cast<int8_t>(subtype & 0xFF);
    } else {
        tool.lastType = type;
        tool.lastSubtype = static_cast<int16_t>(subtype);
    }
    Tools_UpdateCursors();
    if (document && !IsMinimised(document)) {
        if (type == TypeToolLasso && AutomaticLasso())
            Document_AutoLassoNewObjects(document, &document->NewSelection());
        else
            StartEditing(candidate, type);
    }
    InvalidateMenus();
}

void Document_ToggleSelectionTool(Document* document) {
    if (!document) return;
    ToolStateRecord& tool = ToolState();
    if (tool.type != TypeToolLasso) {
        Document_SetTool(document, TypeToolLasso, -1);
        if (AutomaticLasso() && !document->NewSelection().empty()) {
            // A copy, as the document's own set may change while its objects are being selected.
            const std::set<SVObject*> objects = document->NewSelection();
            Document_AutoLassoNewObjects(document, &objects);
        }
        return;
    }
    const std::set<SVObject*> selected = document->SelectedObjects();
    // The present selection replaces the new selection; when nothing is selected, the earlier set
    // is kept.
    if (!selected.empty()) {
        document->ClearNewSelection();
        for (SVObject* object : selected) document->AddToNewSelection(object);
    }
    SvLassoedOnly* selection = Document_Selection(document);
    // Must be found before Document_SetTool, which unselects everything when the tool it goes to
    // is not the lasso.
    SVObject* target = selection ? selection->SingleTarget() : nullptr;
    Tools_RememberToolOf(target);
    Document_SetTool(document, tool.lastType, tool.lastSubtype);
    // The reference now reads the tool just set, not the lasso.
    StartEditing(target, tool.type);
}

void Document_AutoLassoNewObjects(Document* document, const std::set<SVObject*>* objects) {
    if (!document) return;
    EndTextEditing(document);
    if (!objects) return;
    const std::set<SVObject*> given = *objects; // selecting may change the document's set
    SVObjectSet result;
    for (SVObject* object : given)
        if (!result.count(object)) object->AddOutermostToSet(result, true);
    // Nothing to add leaves the present selection alone; otherwise the objects join it, since
    // nothing is unselected here.
    if (result.empty()) return;
    for (SVObject* object : result) object->SetSelected(true);
    document->MarkDrawingsLayoutStale();
    document->RedrawSelection(false);
}
