// Painting a document window: the desk and page frame, the rulers, and the drawing through the
// offscreen image.
#include "drawing/WindowUpdate.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "drawing/DrawPipeline.h"
#include "drawing/PageDecorations.h"
#include "drawing/Rulers.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "framework/AppFrame.h"
#include "framework/BitMap.h"
#include "framework/Control.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/Window.h"
#include "framework/portable/Color.h"
#include "app/BusyCursor.h"

#include <algorithm>

namespace {

// Paints a document window in layers: desk and page frame, grow box, rulers, then the drawing with
// its decorations. Document_PaintWindow sets the scroll origin and runs the layers, ending in
// Document_Update, which can also be called alone to redraw the drawing. The update first tries to
// bring the document's offscreen image up to date and copies it to the window, and draws the
// objects straight into the window when no valid image results. Text being edited is cut out of
// the clip for that step and redrawn through an optional service afterwards. The layers share the
// port's origin, clip, pen and colours, so the order in which these are set and restored matters.
constexpr int32_t kStatusBarId = 74;
constexpr int32_t kSetStatusText = WM_USER + 1;
constexpr int32_t kLineWidthSetting = 2055;

COLORREF Gray(uint16_t channel) {
    // The high byte of the 16-bit channel is the 8-bit level: 0xD000 gives 208 and 0x6000 gives
    // 96.
    const int c = channel >> 8;
    return RGB(c, c, c);
}

Document* DocumentOfPort(const VwPort* port) {
    // Without this test a null port would match a document that has no port.
    if (!port) return nullptr;
    for (Document* d = Document_First(); d; d = d->Next())
        if (d->Port() == port) return d;
    return nullptr;
}

// A solid rectangle of the port's context, right and bottom exclusive.
void Fill(HDC dc, const Rect& r, COLORREF color) {
    // Empty and inverted rectangles are dropped here, so callers can pass strips computed from
    // edges that may cross.
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    // RECT starts with left, Rect with top, so the sides are named one by one.
    RECT box{r.left, r.top, r.right, r.bottom};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

// Lines of one pixel, both ends included.
void Column(HDC dc, int32_t h, int32_t from, int32_t to, COLORREF color) {
    // Adding 1 turns the inclusive end into the exclusive one that Fill expects: rows 10 to 12
    // become top 10, bottom 13, three pixels.
    Fill(dc, Rect{from, h, to + 1, h + 1}, color);
}
void Row(HDC dc, int32_t v, int32_t from, int32_t to, COLORREF color) {
    Fill(dc, Rect{v, from, v + 1, to + 1}, color);
}

void SetStatusBarEmpty() {
    VwPort* frame = App_FramePort();
    HWND bar = frame && frame->window ? GetDlgItem(frame->window, kStatusBarId) : nullptr;
    if (bar) SendMessageA(bar, kSetStatusText, 0, reinterpret_cast<LPARAM>(""));
}

Rect ClipBounds(VwPort* port) {
    RECT box{};
    // Without a context, or when the clip box can't be read, the bounds are empty and the caller's
    // intersection with them leaves nothing to paint.
    if (!port->dc || GetClipBox(port->dc, &box) == ERROR) return Rect{};
    return Rect{box.top, box.left, box.bottom, box.right};
}

Rect EditedTextArea(Document& document) {
    // The text layer's own answer goes first; the bounds of the active text object are used only
    // when no service is set.
    if (WindowUpdate_Services().editedTextArea) return WindowUpdate_Services().editedTextArea(document);
    SVObject* text = document.ActiveTextObject();
    SVDrawing* drawing = document.CurrentDrawing();
    if (!text || !drawing) return Rect{};
    DRect bounds;
    text->GetBounds(bounds);
    return View_DocRectToPixels(*drawing->View(), bounds);
}

// Clips the port to the drawing area, less the text being edited when there is one.
void ClipToArea(Document& document, VwPort* port, bool leaveOutText) {
    const Rect area = Document_DrawingAreaRect(document);
    HRGN region = CreateRectRgn(area.left, area.top, area.right, area.bottom);
    if (!region) return;
    if (leaveOutText && document.ActiveText()) {
        const Rect text = EditedTextArea(document);
        HRGN cut = CreateRectRgn(text.left, text.top, text.right, text.bottom);
        if (cut) {
            // Takes the text's rectangle out of the region, so painting the objects does not touch
            // the text on the window.
            CombineRgn(region, region, cut, RGN_DIFF);
            DeleteObject(cut);
        }
    }
    Port_ApplyClip(port, region);
    // The region remains this function's to delete after it was applied.
    DeleteObject(region);
}

// Used by both the offscreen and the direct path, each time before the objects, so the guides lie
// beneath them in either case.
void DrawGuides(Document& document, VwPort* port) {
    Document_DrawCrossHair(document, port);
    Document_DrawSlideGuides(document, port);
}

} // namespace

WindowUpdateServices& WindowUpdate_Services() {
    static WindowUpdateServices services;
    return services;
}

void Document_DrawDesk(Document& document, VwPort* port) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || !port) return;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    VwSavedClip clip(port);
    const Rect a = DocWindow_GetDrawingRect(document);
    // Page and visible rectangle are both in pixels of the scrolled port, so the port's origin
    // must already be the scroll origin.
    const Rect p = View_DocRectToPixels(*drawing->View(), document.DrawingArea());
    Port_ClipRect(port, a);
    // A plain document goes through the same fills, but with one colour for desk, border and
    // shadow, so that nothing of them shows.
    const bool plain = document.FitsDrawingAreaToContents();
    const COLORREF desk = plain ? port->backColor : Gray(kDeskGray);
    const COLORREF border = plain ? port->backColor : RGB(0, 0, 0);
    const COLORREF shadow = plain ? port->backColor : Gray(kShadowGray);
    // The part of the page's height that is visible; it bounds the vertical border and shadow
    // lines.
    const int32_t rowsFrom = std::max(p.top, a.top), rowsTo = std::min(p.bottom, a.bottom);
    if (a.left < p.left) {
        Fill(dc, Rect{a.top, a.left, a.bottom, p.left}, desk);
        // The border lies just outside the page: with the page's left edge at 20 it is column 19.
        Column(dc, p.left - 1, rowsFrom, rowsTo, border);
    }
    if (a.top < p.top) {
        Fill(dc, Rect{a.top, a.left, p.top, a.right}, desk);
        Row(dc, p.top - 1, p.left, std::min(p.right, a.right), border);
    }
    if (a.right > p.right) {
        Fill(dc, Rect{a.top, p.right, a.bottom, a.right}, desk);
        Column(dc, p.right, rowsFrom, rowsTo, border);
        for (int32_t i = 1; i <= 3; ++i)
            Column(dc, p.right + i, rowsFrom + i, rowsTo + i, shadow);
    }
    if (a.bottom > p.bottom) {
        // This strip spans the full width and covers the lower ends of the right border and
        // shadow, so it must come after them, and the rows below draw the corner again.
        Fill(dc, Rect{p.bottom, a.left, a.bottom, a.right}, desk);
        const int32_t from = std::max(p.left, a.left), to = std::min(p.right, a.right);
        Row(dc, p.bottom, from, to, border);
        // Continues the right shadow beside the border's corner: with the page's right edge at 100
        // these are columns 101 to 103. When the page runs past the visible right edge, they fall
        // outside the clip.
        Row(dc, p.bottom, to + 1, to + 3, shadow);
        for (int32_t i = 1; i <= 3; ++i)
            Row(dc, p.bottom + i, from + i, to + 3, shadow);
    }
    clip.Restore();
}

bool Document_PaintWindow(VwPort* port) {
    // Tested before the document is looked up: while the counter is not 0 the port is handed on
    // for a later paint and the call reports true.
    if (Doc_OperationCounter() != 0) {
        Doc_DeferPaint(port);
        return true;
    }
    Document* document = DocumentOfPort(port);
    if (!document) return false;
    // A document active in place is painted even while the main window is hidden.
    if (App_IsMainWindowHidden() && !document->IsInPlaceActive()) return true;
    SVDrawing* drawing = document->CurrentDrawing();
    if (!drawing) return true;
    VwPortDC scope(port);
    VwSavedClip savedClip(port);
    const Point origin = DocWindow_GetScrollOrigin(drawing);
    // The desk is computed in scrolled coordinates, so the origin is set before it is drawn.
    Port_SetOrigin(port, origin.h, origin.v);
    Port_ClearClip(port);
    VwPenState pen;
    // The pen is saved before it is reset for the desk and grow box, and put back after them.
    Port_GetPenState(port, pen);
    Port_PenNormal(port);
    Document_DrawDesk(*document, port);
    // The grow box is drawn in unscrolled window coordinates; the scroll origin returns before the
    // rulers.
    Port_SetOrigin(port, 0, 0);
    Port_ClearClip(port);
    const DocWindowFields* fields = Document_WindowFields(document);
    if (!document->FitsDrawingAreaToContents() &&
        (DocWindow_BarShown(fields->hScroll) || DocWindow_BarShown(fields->vScroll)))
        Wind_DrawGrowBox(port);
    SetStatusBarEmpty();
    Port_SetPenState(port, pen);
    Port_SetOrigin(port, origin.h, origin.v);
    Document_DrawHorizontalRuler(*document);
    Document_DrawVerticalRuler(*document);
    Port_PenNormal(port);
    const double width = document->Setting(kLineWidthSetting).doubleValue;
    // A line width that comes out as 0 pixels at a small magnification still gives a pen of 1
    // pixel.
    port->PenSize(std::max(1, View_RoundToPixels(width, drawing->View()->scale)));
    // The clip found at entry returns before the drawing is updated; the scroll origin stays set,
    // because the update works in scrolled pixels.
    savedClip.Restore();
    Document_Update(*document, port);
    return true;
}

// A result of noErr does not mean that an image exists: it is also returned without a document,
// without an offscreen port, or when drawing could not begin. Callers have to ask
// IsOffscreenImageValid afterwards, as Document_Update does.
OSErr Drawing_RenderOffscreen(SVDrawing* drawing, DrawSelection& selection) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return noErr;
    if (VwPort* offscreen = document->OffscreenPort()) {
        // A cached image of another size than the visible area is dropped, unless it is the image
        // of the whole page made at up to 100 % and that magnification still holds: that image is
        // kept and drawn again whole, as a new one would be, without making and clearing an image
        // of the page at each update.
        const auto sized = [offscreen](const Rect& r) {
            // Compares width and height only, so an image of the right size passes wherever the
            // area has scrolled to.
            return offscreen->width == r.right - r.left && offscreen->height == r.bottom - r.top;
        };
        if (!sized(Document_DrawingAreaRect(*document))) {
            if (document->HasFixedDrawingArea() && drawing->View()->scale >= Drawing_ScreenScale() &&
                sized(View_DocRectToPixels(*drawing->View(), document->DrawingArea())))
                document->DirtyWholeOffscreen();
            else
                document->DropOffscreenPort();
        }
    }
    if (!document->OffscreenPort()) {
        // The memory error is kept across the attempts to make an image and set back after them,
        // so a failed attempt, which has a fallback, does not show up as an error later.
        const int16_t memoryFull = Mem_Error();
        bool made = false;
        // The whole extent only up to 100 % magnification.
        if (drawing->View()->scale >= Drawing_ScreenScale()) {
            document->SetFixedDrawingArea(true);
            made = document->CanUseOffscreen();
        }
        if (!made) {
            // Second try, with an image of the visible area only. Its result is not needed here,
            // since the port is fetched and tested below.
            document->SetFixedDrawingArea(false);
            document->CanUseOffscreen();
        }
        Mem_SetError(memoryFull);
    }
    Drawing_OffscreenRendered() = 0;
    VwPort* offscreen = document->OffscreenPort();
    if (!offscreen) return noErr;
    if (document->IsOffscreenImageValid()) return noErr;
    if (!document->BeginOffscreenDrawing()) return noErr;
    Rect portRect, dirty;
    Port_GetPortRect(offscreen, portRect);
    // Only the part of the update area inside the image is erased and drawn; the rest of the image
    // keeps its pixels.
    Rect_Intersect(dirty, document->UpdateArea(), portRect);
    VwPortDC scope(offscreen);
    Port_ClipRect(offscreen, dirty);
    Port_SetBackColorIndex(offscreen, 2);
    offscreen->SetForeIndex(3);
    Port_EraseRect(offscreen, dirty);
    DrawGuides(*document, offscreen);
    const DRect area = View_PixelRectToDoc(*drawing->View(), dirty);
    const OSErr status = Drawing_DrawObjects(drawing, offscreen, nullptr, selection, &area, nullptr, 0);
    // The clip is removed before the status is looked at, so a failed drawing does not leave the
    // port clipped.
    Port_ClearClip(offscreen);
    if (status != noErr) return status;
    Drawing_OffscreenRendered() = 1;
    // Reached only after a successful drawing. After a failure the update area stays, so a later
    // call draws the same part again.
    document->ClearUpdateArea();
    return noErr;
}

void Document_Update(Document& document, VwPort* port) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || !port) return;
    VwPortDC scope(port);
    if (port->GetDepth() > 1)
        Port_SetPalette(port, port->palette, kPaletteBackground);
    else
        Port_SetPalette(port, nullptr, kPaletteBackground);
    Port_RealizePalette(port);
    // The repaint takes the hover highlight away; it is drawn again at the end.
    SVObject* hovered = document.HoverObject();
    const int32_t hoveredPart = document.HoverPart();
    // The hovered object and part were read just before, because this call clears both.
    document.SetHoverReference(nullptr, -1);
    BusyCursor busy(1.0);
    // The edited text is left out, so neither the copied image nor directly drawn objects paint
    // over it.
    ClipToArea(document, port, true);
    DrawAllObjects all(drawing);
    // The image is checked against the drawing area of this paint: a scroll or a new window size
    // since the last one makes it render again.
    Document_OffscreenImageValid() = false;
    if (!document.IsOffscreenImageValid()) {
        Drawing_RenderOffscreen(drawing, all);
        Drawing_OffscreenRendered() = 1;
    }
    Rect area, clipBounds = ClipBounds(port);
    // Limits the work to what is both inside the drawing area and within the bounds of the current
    // clip.
    Rect_Intersect(area, Document_DrawingAreaRect(document), clipBounds);
    // Asked again because the rendering above may have failed or found no usable port; the objects
    // are then drawn directly.
    if (document.IsOffscreenImageValid()) {
        port->SetForeIndex(0);
        Port_SetBackColorIndex(port, 1);
        // The same rectangle serves as source and destination, so image and window must use the
        // same pixel coordinates.
        BitMap_CopyBits(document.OffscreenPort(), port, area, area, 0);
        Port_SetBackColorIndex(port, 2);
        Drawing_OffscreenRendered() = 0;
    } else {
        port->SetForeIndex(3);
        Port_SetBackColorIndex(port, 2);
        Port_EraseRect(port, area);
        DrawGuides(document, port);
        // The objects are given the area in document coordinates, so the pixel rectangle is
        // converted back first.
        const DRect docArea = View_PixelRectToDoc(*drawing->View(), area);
        Drawing_DrawObjects(drawing, port, nullptr, all, &docArea, nullptr, 0);
    }
    if (document.ActiveText()) {
        // The clip is set again with the text's area included; under the earlier clip the redrawn
        // text would be cut away.
        ClipToArea(document, port, false);
        if (WindowUpdate_Services().redrawEditedText) WindowUpdate_Services().redrawEditedText(document, port);
    }
    Document_DrawPageDecorations(document, port, true);
    if (hovered) {
        // Comes after the objects and decorations, so that these do not paint over the highlight.
        hovered->ShowHover();
        document.SetHoverReference(hovered, hoveredPart);
    }
}
