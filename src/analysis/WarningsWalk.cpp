// The warnings walk of an analysis and its display-area dialog.
#include "analysis/WarningsWalk.h"

#include <algorithm>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/DrawPipeline.h"
#include "framework/BitMap.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/Color.h"

namespace {

constexpr int32_t kMargin = 5;
constexpr int32_t kEraseColorIndex = 2;

Rect Grown(Rect r, int32_t by) { return Rect{r.top - by, r.left - by, r.bottom + by, r.right + by}; }

Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

Rect Intersection(const Rect& a, const Rect& b) {
    return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
}

// One direction of the view: its start for an area of size extent.
int32_t ViewStart(int32_t extent, int32_t objectLow, int32_t objectHigh, int32_t unionLow, int32_t unionHigh) {
    if (unionHigh - unionLow < extent - 2 * kMargin) return (unionLow + unionHigh) / 2 - extent / 2;
    int32_t start = (objectLow + objectHigh) / 2 - extent / 2;
    // No further than 5 pixels beyond the union on either side, the object kept in view.
    start = std::max(start, unionLow - kMargin);
    start = std::min(start, unionHigh + kMargin - extent);
    start = std::min(start, objectLow - kMargin);
    start = std::max(start, objectHigh + kMargin - extent);
    return start;
}

bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Erases the rectangle and draws the drawing's objects in it, clipped to it: an object that
// reaches past it would be drawn a second time over what lies beside it, which darkens the grey
// of a smooth edge.
void DrawDirectly(SVDrawing* drawing, VwPort* port, const Rect& r) {
    if (IsEmpty(r)) return;
    VwSavedClip saved(port);
    Port_ClipRect(port, r);
    Port_EraseRect(port, r);
    const DRect area = drawing->View()->PixelRectToDoc(r);
    Drawing_DrawAll(drawing, port, nullptr, &area, nullptr, 0);
    saved.Restore();
}

// The part of the document's offscreen image that is valid and within the window's drawing area,
// in window pixels; empty when there is none.
Rect CoveredByImage(Document* document) {
    if (!document || !document->IsOffscreenImageValid() || !document->OffscreenPort()) return Rect{};
    Rect image;
    Port_GetPortRect(document->OffscreenPort(), image);
    const Rect covered = Intersection(image, document->GetDrawingAreaInWindow());
    return IsEmpty(covered) ? Rect{} : covered;
}

// The drawing in the view rectangle (window pixels): what the document's offscreen image holds of
// it copied, the strips that the image does not cover drawn directly; all of it drawn when there is
// no valid image.
void DrawView(SVDrawing* drawing, VwPort* port, const Rect& view) {
    const Rect covered = CoveredByImage(drawing->GetDocument());
    const Rect inside = Intersection(view, covered);
    if (IsEmpty(inside)) {
        DrawDirectly(drawing, port, view);
        return;
    }
    // Black on white so that the copy keeps the image's colours.
    const ColorRef fore = port->foreColor;
    port->SetForeIndex(0);
    Port_SetBackColorIndex(port, 1);
    BitMap_CopyBits(drawing->GetDocument()->OffscreenPort(), port, inside, inside, 0);
    Port_SetForeColor(port, fore);
    Port_SetBackColorIndex(port, kEraseColorIndex);
    // Above and below across the whole view, left and right between them.
    DrawDirectly(drawing, port, Rect{view.top, view.left, inside.top, view.right});
    DrawDirectly(drawing, port, Rect{inside.bottom, view.left, view.bottom, view.right});
    DrawDirectly(drawing, port, Rect{inside.top, view.left, inside.bottom, inside.left});
    DrawDirectly(drawing, port, Rect{inside.top, inside.right, inside.bottom, view.right});
}

} // namespace

SVObject* Problem_ShownObject(SVObject* object) {
    for (int guard = 0; object && guard < 16; ++guard) {
        auto* label = dynamic_cast<SVAtomLabel*>(object);
        SVAtom* owner = label ? label->OwnerAtom() : nullptr;
        if (!owner) break;
        object = owner;
    }
    return object;
}

Rect DisplayArea_View(const Rect& area, const Rect& object, const Rect& unionBounds) {
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    const int32_t left = ViewStart(width, object.left, object.right, unionBounds.left, unionBounds.right);
    const int32_t top = ViewStart(height, object.top, object.bottom, unionBounds.top, unionBounds.bottom);
    return Rect{top, left, top + height, left + width};
}

namespace {

// Lays the highlight colour over the shown object's place so that its drawing stays dark there:
// the white goes to the highlight colour and the ink keeps its darkness (the usual highlight,
// inverting against the colour, turned the black and the smooth grey of the lines into colours
// near the highlight's, and the object could not be seen).
void HighlightKeepingInk(VwPort* port, const Rect& r) {
    if (!port || !port->dc || r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = CreateSolidBrush(Color_ToColorRef(Color_GetHiliteColor()));
    if (!brush) return;
    HGDIOBJ old = SelectObject(port->dc, brush);
    PatBlt(port->dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0x00A000C9); // destination AND colour
    SelectObject(port->dc, old);
    DeleteObject(brush);
}

} // namespace

DisplayAreaDialog::DisplayAreaDialog(int32_t dialogId, const std::string& message, SVObject* object)
    : VwDialog(dialogId), object_(Problem_ShownObject(object)) {
    AddUserItem(kProblemDisplayArea);
    ParamText(message, "", "", "");
}

DisplayAreaDialog::~DisplayAreaDialog() = default;

bool DisplayAreaDialog::ItemEndsDialog(int32_t item) {
    return item == kProblemIgnore || item == kProblemStop || item == kProblemIgnoreAll;
}

void DisplayAreaDialog::DrawUserItem(int32_t item, VwPort* port) {
    DrawItem(item, port);
}

void DisplayAreaDialog::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    VwPort* port = GetPort();
    if (item != kProblemDisplayArea || !port || !Window()) {
        VwDialog::DrawItem(item, draw);
        return;
    }
    // The port borrows the dialog's device context for the drawing, as its painting does.
    HDC saved = port->dc;
    const uint8_t fetched = port->fetched, borrowed = port->borrowed;
    port->dc = GetDC(Window());
    port->fetched = port->borrowed = 0;
    Port_SetupDC(port);
    DrawItem(item, port);
    Port_ReleaseGdiObjects(port->dc);
    ReleaseDC(Window(), port->dc);
    port->dc = saved;
    port->fetched = fetched;
    port->borrowed = borrowed;
}

void DisplayAreaDialog::DrawItem(int32_t item, VwPort* port) {
    if (item != kProblemDisplayArea || !object_ || !port) return;
    SVDrawing* drawing = object_->GetDrawing();
    if (!drawing || !drawing->View()) return;
    RECT itemRect{};
    GetItemRect(itemRect, item);
    const Rect area{itemRect.top, itemRect.left, itemRect.bottom, itemRect.right};
    const Rect bounds = object_->GetPixelBounds();
    Rect all = bounds;
    for (SVObject* attached : object_->Attached())
        all = Union(all, attached->GetPixelBounds());
    const Rect view = DisplayArea_View(area, bounds, all);

    const Point savedOrigin = Port_GetOrigin(port);
    VwPenState pen;
    Port_GetPenState(port, pen);
    Port_SetOrigin(port, view.left - area.left, view.top - area.top);
    Port_ClipRect(port, view);
    Port_SetBackColorIndex(port, kEraseColorIndex);
    // The view is put together in an image of its own, as the document window's is, so that what
    // is drawn there is drawn as in the window's image (smoothly) and the copied part matches it;
    // the highlight and the frame go on the dialog itself.
    if (VwPort* image = BitMap_NewPort(port, 0, view)) {
        Port_SetBackColorIndex(image, kEraseColorIndex);
        Port_EraseRect(image, view);
        DrawView(drawing, image, view);
        const ColorRef fore = port->foreColor;
        port->SetForeIndex(0);
        Port_SetBackColorIndex(port, 1);
        BitMap_CopyBits(image, port, view, view, 0);
        Port_SetForeColor(port, fore);
        Port_SetBackColorIndex(port, kEraseColorIndex);
        BitMap_DisposePort(image);
    } else {
        Port_EraseRect(port, view);
        DrawView(drawing, port, view);
    }
    HighlightKeepingInk(port, Intersection(Grown(bounds, kMargin), view));
    Port_FrameRect(port, view);
    Port_SetClip(port, nullptr);
    Port_SetPenState(port, pen);
    Port_SetOrigin(port, savedOrigin.h, savedOrigin.v);
}

int32_t ShowProblemDialog(int32_t dialogId, const std::string& message, SVObject* object) {
    DisplayAreaDialog dialog(dialogId, message, object);
    return dialog.RunModal(false, 0);
}

bool ChemicalAnalysis::ShowWarnings(int32_t dialogId) {
    const std::vector<AnalysisProblem> problems = problems_;
    Document* document = drawing_ ? drawing_->GetDocument() : nullptr;
    for (const AnalysisProblem& problem : problems) {
        const int32_t item = ShowProblemDialog(dialogId, problem.text, problem.object);
        if (item == kProblemIgnoreAll) {
            ignoreAll = true;
            return false;
        }
        if (item == kProblemStop) {
            if (document) document->UnselectAllQuietly();
            if (problem.object) problem.object->SetSelected(true);
            if (document) document->MarkDrawingsLayoutStale();
            return true;
        }
    }
    return false;
}
