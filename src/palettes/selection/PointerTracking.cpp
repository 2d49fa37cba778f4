// Pointer moves over a document window: the hover highlight and the pointer shape.
#include "palettes/selection/PointerTracking.h"

#include <set>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "drawing/HitTesting.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tools/MouseDown.h"
#include "editing/tools/PenTool.h"
#include "framework/Control.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "graphics/SVArrow.h"
#include "graphics/SVTable.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/ToolCursors.h"
#include "palettes/templates/TemplatePane.h"
#include "palettes/toolbars/InfoToolBar.h"
#include "app/ToolState.h"
#include "app/FrameState.h"
#include "app/DocumentWindows.h"
#include "text/TextEditing.h"
#include "text/portable/Ter.h"

namespace {

constexpr int32_t kSizingCorner = 16;
constexpr int32_t kLargestTargetRing = 8;
constexpr int16_t kArcGraphic = 74, kArcGraphicVariant = 39;

// What the pointer shows and which object it hovers; at the sizing corner the system's arrow.
struct PointerChoice {
    int16_t cursor = kCursorArrow;
    SVObject* object = nullptr;
    bool sizingCorner = false;
    bool nearPress = false; // by the last press: the hover goes, the last hovered object stays
};

bool Inside(Point p, const Rect& r) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }

Point ClientPoint(const VwPort* port, Point where) {
    const Point origin = Port_GetOrigin(port);
    return Point{where.v - origin.v, where.h - origin.h};
}

bool ViewOnly(const Document& document) {
    auto viewOnly = Tool_PressServices().viewOnly;
    return viewOnly && viewOnly(document);
}

bool OverScrollBar(const Document& document, Point client) {
    const DocWindowFields* fields = Document_WindowFields(&document);
    if (!fields) return false;
    for (const VwControl* bar : {fields->hScroll, fields->vScroll}) {
        if (!DocWindow_BarShown(bar) || !bar->window) continue;
        RECT r{};
        GetWindowRect(bar->window, &r);
        MapWindowPoints(nullptr, document.Port()->window, reinterpret_cast<POINT*>(&r), 2);
        if (client.h >= r.left && client.h < r.right && client.v >= r.top && client.v < r.bottom) return true;
    }
    return false;
}

// The bottom right corner of the window, where a press sizes it (not while maximized).
bool InSizingCorner(HWND window, Point client) {
    if (DocWindows_Maximized) return false;
    POINT screen{client.h, client.v};
    ClientToScreen(window, &screen);
    RECT r{};
    GetWindowRect(window, &r);
    return screen.x >= r.right - kSizingCorner - GetSystemMetrics(SM_CXBORDER) && screen.x <= r.right &&
           screen.y >= r.bottom - kSizingCorner - GetSystemMetrics(SM_CYBORDER) && screen.y <= r.bottom;
}

// Over the text being edited: its width handle, else its frame (an italic run slants the beam).
bool EditedTextCursor(Document& document, Point where, int16_t& cursor) {
    Ter* engine = Document_TextEngine(&document);
    if (!engine) return false;
    if (engine->HitsHandle(where)) {
        cursor = kCursorWidth;
        return true;
    }
    if (!engine->HitsFrame(where)) return false;
    cursor = engine->ItalicAtPoint(where.v, where.h) ? kCursorItalicBeam : kCursorTextBeam;
    return true;
}

// The first object at the point in drawing order that takes the hover for the tool, walking on
// past those that decline; it gets its part at the point as hot part.
SVObject* FirstAccepting(const SVDrawing& drawing, const DPoint& point, int32_t type) {
    std::set<SVObject*> declined;
    for (SVObject* object = Drawing_FindNextObjectAt(drawing, point, nullptr); object && !declined.count(object);
         object = Drawing_FindNextObjectAt(drawing, point, object)) {
        if (object->AcceptsTool(type)) {
            object->HotParts() = SVPartSet::OfPart(object->PartAt(point));
            return object;
        }
        declined.insert(object);
    }
    return nullptr;
}

// The last graphic of the drawing with a part (an end) at the point.
SVObject* GraphicWithPartAt(const SVDrawing& drawing, const DPoint& point) {
    const std::vector<SVObject*>& graphics = drawing.KindList(SVObjectKind::Graphic);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->IsVisible() && (*it)->PartAt(point) != -1) return *it;
    return nullptr;
}

// A graphic hovered away from its ends: the eraser takes it whole, and so does the arc tool over
// an arc.
bool KeepsWholeGraphic(const SVArrow& graphic, int32_t type, int16_t subtype) {
    if (type == TypeToolDelete) return true;
    return type == TypeToolArrow && (subtype == kArcGraphic || subtype == kArcGraphicVariant) &&
           graphic.code == kArcGraphic;
}

bool CurveInEditing(SVDrawing& drawing) {
    auto editing = Pen_CurveServices().editing;
    return editing && editing(drawing);
}

// The object to hover with a drawing tool (not the selection tool); the object may change the
// cursor. Nothing is searched while objects are selected, except with the table tool.
SVObject* ObjectForTool(Document& document, SVDrawing& drawing, const DPoint& point, int16_t& cursor) {
    const ToolStateRecord& tool = ToolState();
    SVObject* object = nullptr;
    if (document.SelectedObjects().empty() || tool.type == TypeToolTable) object = FirstAccepting(drawing, point, tool.type);
    if (tool.type == TypeToolSpline && CurveInEditing(drawing)) object = nullptr;
    if (tool.type == TypeToolBond && object && object->Kind() != SVObjectKind::Atom &&
        object->Kind() != SVObjectKind::Bond && object->FirstHotPart() == -1)
        object = Drawing_FindObjectAt(drawing, point, nullptr);
    if (!object) return nullptr;
    int32_t shape = cursor;
    object->GetToolVariant(shape, tool.type);
    cursor = static_cast<int16_t>(shape);
    if (object->FirstHotPart() == -1 && !object->AcceptsTool(tool.type)) return nullptr;
    const auto* graphic = dynamic_cast<const SVArrow*>(object);
    if (graphic && graphic->PartAt(point) == -1 && !KeepsWholeGraphic(*graphic, tool.type, tool.subtype))
        return GraphicWithPartAt(drawing, point);
    return object;
}

// The cursor of the current tool at a point of the drawing, and the object to hover.
// The drawing is the one a press there would work in: a table cell's for the drawing tools.
PointerChoice ToolChoice(Document& document, SVDrawing& page, Point where, bool shift, bool alt, bool ctrl) {
    PointerChoice choice;
    const ToolStateRecord& tool = ToolState();
    DPoint point;
    SVDrawing& drawing = *Tool_PressDrawing(page, where, tool.type, point);
    if (tool.type == TypeToolLasso) {
        // A press on a table's selection belongs to the table: the open hand, and no hover.
        const auto* table = static_cast<const SVTable*>(Drawing_FindTableAt(drawing, point));
        if (table && table->IsSelectedCellAt(where)) {
            choice.cursor = kCursorOpenHand;
            return choice;
        }
        SelectTool_CursorAt(&drawing, where, point, shift, alt, ctrl, choice.object, choice.cursor);
        return choice;
    }
    choice.cursor = tool.cursorId;
    if (tool.type == TypeToolRing && tool.ringSize <= kLargestTargetRing && ctrl) choice.cursor = tool.targetCursorId;
    if (tool.type == TypeToolSpline) choice.cursor = PenTool_CursorAt(&drawing, point, shift, alt);
    choice.object = ObjectForTool(document, drawing, point, choice.cursor);
    return choice;
}

PointerChoice ChoosePointer(Document& document, Point where, bool inArea, bool shift, bool alt, bool ctrl) {
    PointerChoice choice;
    const VwPort* port = document.Port();
    const Point client = ClientPoint(port, where);
    if (OverScrollBar(document, client)) return choice;
    if (document.Template().paneHeight != 0 && client.v < document.Template().paneHeight) {
        choice.cursor = TemplateGrid_CursorAt(&document, client);
        return choice;
    }
    if (InSizingCorner(port->window, client)) {
        choice.sizingCorner = true;
        return choice;
    }
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || !drawing->View() || !inArea || !Inside(where, drawing->GetExtentPixels())) return choice;
    if (document.NearDragOrigin(where)) {
        choice.nearPress = true;
        return choice;
    }
    if (EditedTextCursor(document, where, choice.cursor)) return choice;
    return ToolChoice(document, *drawing, where, shift, alt, ctrl);
}

// The info palette: the pointer's document point and the selection's bounds while the pointer is
// over the drawing area, nothing elsewhere.
void ShowPointerInfo(Document& document, Point where, bool inArea) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!inArea || !drawing || !drawing->View()) return Info_Clear(true);
    const DPoint point{View_PixelToDocY(*drawing->View(), where.v), View_PixelToDocX(*drawing->View(), where.h)};
    SvLassoedOnly* selection = Document_Selection(&document);
    const DRect bounds = selection ? selection->BoundsWithAttached() : DRect{};
    Info_Show(InfoLine{point, point}, InfoLine{}, bounds, InfoShow::Pointer, false);
}

// The pointer left every object: the highlight goes, and so does the last hovered object, so
// that a key typed now acts on the selection or on nothing rather than on an atom left earlier.
void ForgetHover(Document& document) {
    document.ChangeHover(nullptr);
    document.SetLastHoverObject(nullptr);
}

bool TakesPartUnderPointer(int32_t type) {
    return type == TypeToolArrow || type == TypeToolBond || type == TypeToolChain || type == TypeToolLasso ||
           type == TypeToolRing;
}

} // namespace

void DocWindow_TrackPointer(Document* document, Point where, bool shift, bool alt, bool ctrl, bool) {
    if (App_InMenuLoop || App_HelpMode || !document) return;
    VwPort* port = document->Port();
    if (!port || !port->window || IsIconic(port->window)) return;
    const bool inArea = Inside(where, document->GetDrawingAreaInWindow());
    if (!inArea) ForgetHover(*document);
    ShowPointerInfo(*document, where, inArea);
    if (ViewOnly(*document)) {
        Cursor_Set(kCursorArrow);
        return;
    }
    const PointerChoice choice = ChoosePointer(*document, where, inArea, shift, alt, ctrl);
    if (choice.sizingCorner) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
        return;
    }
    Cursor_Set(choice.cursor);
    if (choice.nearPress) return document->ChangeHover(nullptr);
    SVObject* object = choice.object;
    if (!object) return ForgetHover(*document);
    const int32_t type = ToolState().type;
    SVDrawing* drawing = object->GetDrawing();
    if (TakesPartUnderPointer(type) && drawing && drawing->View()) {
        const DPoint point{View_PixelToDocY(*drawing->View(), where.v), View_PixelToDocX(*drawing->View(), where.h)};
        const int32_t part = object->PartAt(point);
        if (part != object->FirstHotPart()) object->HotParts() = SVPartSet::OfPart(part);
    }
    if (object->AcceptsTool(type)) document->SetHoverObject(object);
}

void DocWindow_PointerMoved(Document* document, LPARAM lParam) {
    if (!document || !document->Port()) return;
    const Point origin = Port_GetOrigin(document->Port());
    DocWindow_TrackPointerWithKeys(
        document, Point{static_cast<int16_t>(HIWORD(lParam)) + origin.v, static_cast<int16_t>(LOWORD(lParam)) + origin.h});
}

void DocWindow_TrackPointerWithKeys(Document* document, Point where) {
    const bool shift = Event_IsKeyDown(kMacShiftKey);
    DocWindow_TrackPointer(document, where, shift, Event_IsKeyDown(kMacOptionKey),
                           Event_IsKeyDown(kMacControlKey), shift);
}
