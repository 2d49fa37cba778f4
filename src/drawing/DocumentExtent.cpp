// The page extent of a document and the limit of its magnification.
#include "drawing/DocumentExtent.h"

#include "app/DocumentWindows.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/ViewMath.h"
#include "drawing/portable/WindowGeometry.h"
#include "framework/Port.h"

#include <algorithm>

// One flag serves all documents, so it tells about whichever extent was computed last. It is
// returned by reference because WindowGeometry_LimitScale receives it as an argument below.
bool& DocWindow_MagnificationClamped() {
    static bool clamped = false;
    return clamped;
}

void Document_ComputeExtent(Document* document) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return;
    // The area is read before anything changes, as the fallback for an unusable page layout.
    const DRect old = document->DrawingArea();
    const Document::PageLayout& page = document->Page();
    PageExtentInput in;
    in.usePrinterPage = page.separatePages != 0;
    Document_PrinterPage(*document, in); // without a print record the page is 10 x 7.5 inches
    for (int i = 0; i < 4; ++i)
        in.margins[i] = page.margins[i];
    in.pageScale = page.printScale;
    in.pagesDown = page.heightPages;
    in.pagesAcross = page.widthPages;
    in.overlap = page.pageOverlap;
    in.ownHeight = page.pageHeight;
    in.ownWidth = page.pageWidth;
    DRect extent = WindowGeometry_PageExtent(in);
    // Written as a negated comparison, the test also catches NaN, for which a plain <= 0 would be
    // false.
    if (!(extent.bottom > 0) || !(extent.right > 0)) extent = old;
    const double base = Drawing_ScreenScale();
    const double larger = std::max(extent.right - extent.left, extent.bottom - extent.top);
    bool& clamped = DocWindow_MagnificationClamped();
    const double scale = WindowGeometry_LimitScale(drawing->View()->scale, base, larger, clamped);
    // SetScale is called only for a scale that was really limited, so an unchanged one costs no
    // rescaling.
    if (scale != drawing->View()->scale) drawing->SetScale(scale);
    document->SetDrawingArea(extent);
    drawing->SetExtent(extent);
    // The scroll bars come last because the scale, area and extent must be settled first; a
    // document without a window has none to update.
    if (document->Port() && document->Port()->window) DocWindows_UpdateScrollBars(document);
}
