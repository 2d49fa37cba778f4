// The window record beside each document, the drawing rectangle and the scroll origin of its
// window, and the drawing area the window update clips to.
#include "drawing/WindowFields.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/WindowGeometry.h"
#include "framework/Control.h"
#include "framework/Port.h"

#include <map>
#include <memory>

namespace {

// The template pane's height (the grid record has no const reader).
int32_t PaneHeight(const Document& document) {
    return const_cast<Document&>(document).Template().paneHeight;
}

// Keyed by the document's address. A record left behind would be handed to a later document made
// at the same address, so it has to be dropped when its document closes. Each record is a separate
// allocation, so pointers to it stay good while other records come and go.
std::map<const Document*, std::unique_ptr<DocWindowFields>>& FieldRecords() {
    static std::map<const Document*, std::unique_ptr<DocWindowFields>> records;
    return records;
}

} // namespace

DocWindowFields* Document_WindowFields(const Document* document) {
    if (!document) return nullptr;
    // The lookup inserts an empty entry for a new document, which the next line fills. Later calls
    // return the same record with whatever was stored in it.
    std::unique_ptr<DocWindowFields>& record = FieldRecords()[document];
    if (!record) record = std::make_unique<DocWindowFields>();
    return record.get();
}

// Pointers got earlier from Document_WindowFields for this document dangle afterwards. A document
// without a record is ignored, but asking for its fields again makes a new one with default
// values.
void Document_ForgetWindowFields(const Document* document) {
    FieldRecords().erase(document);
}

uint8_t& Drawing_OffscreenRendered() {
    static uint8_t rendered = 0;
    return rendered;
}

bool DocWindow_BarShown(const VwControl* bar) {
    return bar && bar->window && (GetWindowLongA(bar->window, GWL_STYLE) & WS_VISIBLE) != 0;
}

Rect DocWindow_GetDrawingRect(const Document& document) {
    Rect port;
    Port_GetPortRect(document.Port(), port);
    // Not null here, since the address comes from a reference and the record is made on demand.
    const DocWindowFields* f = Document_WindowFields(&document);
    return WindowGeometry_DrawingRect(port, PaneHeight(document), DocWindow_BarShown(f->hScroll),
                                      DocWindow_BarShown(f->vScroll), f->rulers);
}

Point DocWindow_GetScrollOrigin(const SVDrawing* drawing) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    VwPort* port = document ? document->Port() : nullptr;
    if (!port) return Point{};
    const DocWindowFields* f = Document_WindowFields(document);
    // Only the width and height of this rectangle are used, so the conversion without the view
    // offset is enough.
    const Rect page = View_DocRectToView(*drawing->View(), document->DrawingArea());
    ScrollOriginInput in;
    in.drawingRect = DocWindow_GetDrawingRect(*document);
    in.pageWidth = page.right - page.left;
    in.pageHeight = page.bottom - page.top;
    // It counts here that the bar has a window, not that it is shown: a hidden bar still supplies
    // its value, while the drawing rectangle above leaves room only for shown bars.
    in.hasHBar = f->hScroll && f->hScroll->window;
    in.hValue = in.hasHBar ? f->hScroll->GetValue() : 0;
    in.hasVBar = f->vScroll && f->vScroll->window;
    in.vValue = in.hasVBar ? f->vScroll->GetValue() : 0;
    in.paneHeight = PaneHeight(*document);
    in.rulers = f->rulers;
    in.current = Port_GetOrigin(port);
    return WindowGeometry_ScrollOrigin(in);
}

Rect Document_DrawingAreaRect(const Document& document) {
    SVDrawing* drawing = document.CurrentDrawing();
    // The drawing supplies the view and the port the visible rectangle. When either is absent the
    // area is empty.
    if (!drawing || !document.Port()) return Rect{};
    const Rect visible = DocWindow_GetDrawingRect(document);
    const Rect page = View_DocRectToPixels(*drawing->View(), document.DrawingArea());
    Rect area;
    Rect_Intersect(area, visible, page);
    return area;
}
