// Repeat and the repeated transformations of the selection.
#include "shell/RepeatCommands.h"

#include <cmath>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/WindowUpdate.h"
#include "editing/commands/RotateObjects.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/Geometry.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "shell/MenuState.h"
#include "app/Messages.h"
#include "shell/SelectionMover.h"
#include "text/TextEditing.h"

namespace {

constexpr int16_t kActionNames = 9;           // "Duplicate", "Move", "Resize", "Rotate"
constexpr OSErr kMsgOffEdge = 673;            // "The selected objects cannot be moved off the edge of the page."
constexpr OSErr kMsgOffPage = 674;            // "That would move objects off the page."

bool g_repeating = false;

struct RepeatingScope {
    RepeatingScope() { g_repeating = true; }
    ~RepeatingScope() { g_repeating = false; }
};

bool Inside(const DRect& r, const DRect& outer) {
    return r.top >= outer.top && r.left >= outer.left && r.bottom <= outer.bottom && r.right <= outer.right;
}

DRect Moved(DRect r, double dx, double dy) {
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
    return r;
}

// A drawing pointer kept from an earlier drag is used only while an open document shows it.
bool IsLiveDrawing(const SVDrawing* drawing) {
    for (Document* d = Document_First(); d; d = d->Next())
        for (const auto& owned : d->Drawings())
            if (owned.get() == drawing) return true;
    return false;
}

// The drawing a repeated duplicate goes into: the stored one while it is open, else the
// selection's own.
SVDrawing* DuplicateTarget(SvSelection& selection) {
    const TransformRepeat& repeat = Transform_RepeatValues();
    return IsLiveDrawing(repeat.target) ? repeat.target : selection.GetDrawing();
}

// The repeated move or duplicate may not take the selection off the page. A duplicate is checked
// by its own displacement (drop point less start point) in the drawing it goes into; the offsets
// of the last move belong to another command.
bool CheckFits(Document& document, SvSelection& selection, CommandId id) {
    const TransformRepeat& repeat = Transform_RepeatValues();
    DRect moved = Moved(selection.Bounds(), repeat.horizontal, repeat.vertical);
    DRect area = document.DrawingArea();
    if (id == kCmdRepeatDuplicate) {
        moved = Moved(selection.Bounds(), repeat.to.x - repeat.from.x, repeat.to.y - repeat.from.y);
        if (SVDrawing* target = DuplicateTarget(selection); target != selection.GetDrawing()) area = target->Extent();
    }
    if (Inside(moved, area)) return true;
    Err_Alert(kAlertStop, kMsgOffPage);
    return false;
}

void Redraw(Document& document) {
    if (!document.Port()) return;
    if (SVDrawing* drawing = document.CurrentDrawing()) drawing->SelectionFrameStale() = true;
    document.InvalidateRect(document.GetDrawingAreaInWindow());
    Document_Update(document, document.Port());
}

void Duplicate(SvSelection& selection) {
    const TransformRepeat& repeat = Transform_RepeatValues();
    Selection_CopyTo(selection, repeat.from, repeat.to, DuplicateTarget(selection), repeat.copy);
}

void Move(Document& document, SvSelection& selection) {
    const TransformRepeat& repeat = Transform_RepeatValues();
    document.SetUndoCode(UndoCode::Move);
    VwTransform t;
    Transform_SetIdentity(t);
    Transform_Translate(t, repeat.horizontal, repeat.vertical);
    Objects_TransformSelection(selection, t);
}

// The stored angle (degrees) with the stored options: bit 1 about the centre, bit 0 labels too.
void Rotate(SvSelection& selection) {
    const TransformRepeat& repeat = Transform_RepeatValues();
    const int options = static_cast<int>(repeat.vertical);
    RotateSelection(&selection, repeat.horizontal, (options & 2) != 0, (options & 1) != 0);
}

// A repeat that still left objects off the page is taken back at once.
void TakeBackWhenOffPage(Document& document, SvSelection& selection, const SVObjectSet& before) {
    if (Inside(selection.Bounds(), document.DrawingArea())) {
        if (Text_ScrollRectIntoView()) Text_ScrollRectIntoView()(&document, selection.DeviceBounds());
        return;
    }
    document.Undo();
    Err_Alert(kAlertStop, kMsgOffEdge);
    document.UnselectAllQuietly();
    // The undo marks the objects for recomputation; they are still there to select.
    for (SVObject* object : before)
        if (!object->IsDeleted()) object->SetSelected(true);
    if (SVDrawing* drawing = selection.GetDrawing()) drawing->NoteSelectionChanged();
    document.MarkDrawingsLayoutStale();
    Redraw(document);
}

OSErr RepeatTransform(Document* document, CommandId id) {
    return RepeatTransform_Handle(document, id);
}

} // namespace

bool Repeat_IsRepeating() {
    return g_repeating;
}

OSErr Repeat_Handle(Document* document) {
    RepeatingScope scope;
    return CommandHandler_Dispatch(static_cast<CommandId>(CommandHandler_LastCommandId()), document);
}

OSErr RepeatTransform_Handle(Document* document, uint16_t id) {
    if (!document || id < kCmdRepeatDuplicate || id > kCmdRepeatRotate) return noErr;
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection || selection->Members().empty() || !selection->GetDrawing()) return noErr;
    if (!Document_CanChange(document)) return noErr;
    if (id <= kCmdRepeatMove && !CheckFits(*document, *selection, id)) return noErr;
    const SVObjectSet before = selection->Members();
    switch (id) {
    case kCmdRepeatDuplicate: Duplicate(*selection); break;
    case kCmdRepeatMove: Move(*document, *selection); break;
    case kCmdRepeatResize:
        Objects_ScaleSelection(*selection, Transform_RepeatValues().horizontal, Transform_RepeatValues().vertical,
                               false);
        break;
    default: Rotate(*selection); break;
    }
    std::string name;
    Menus_SetRepeatPrefix(Rsrc_GetIndString(name, kActionNames, static_cast<int16_t>(id - kCmdRepeatDuplicate + 1)));
    Redraw(*document);
    TakeBackWhenOffPage(*document, *selection, before);
    return noErr;
}

void RepeatCommands_Install() {
    if (!CommandHandler_IsRegistered(kCmdRepeat)) (new OSErrCommandHandlerDoc(kCmdRepeat, Repeat_Handle))->SetOwned(true);
    for (CommandId id = kCmdRepeatDuplicate; id <= kCmdRepeatRotate; ++id)
        if (!CommandHandler_IsRegistered(id)) (new OSErrCommandHandlerDocCmd(id, RepeatTransform))->SetOwned(true);
}
