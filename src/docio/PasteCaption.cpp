#include "docio/PasteCaption.h"

#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "text/SVText.h"

namespace {

constexpr int32_t kRightMarginPixels = 10;

// The caption laid out afresh: its bounds in document units.
DRect LaidOut(SVText& caption) {
    caption.Invalidate();
    caption.Update();
    DRect bounds;
    caption.GetBounds(bounds);
    return bounds;
}

} // namespace

bool Document_PasteTextAsCaption(Document& document, const std::string& text, const SVText* source,
                                 const DPoint& point) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || !drawing->View()) return false;
    SVText* caption = Drawing_CreateText(drawing, nullptr, -1);
    if (!caption) return false;
    const SVViewTransform& view = *drawing->View();
    const Rect area = document.GetDrawingAreaInWindow();
    const double margin = kRightMarginPixels * view.scale;
    const double wrapWidth = (area.right - area.left) * view.scale - margin;

    caption->ResetStyleToSettings(DPoint{View_PixelToDocY(view, area.top), View_PixelToDocX(view, area.left)});
    caption->SetText(text);
    if (source) caption->SetStyleRuns(source->StyleRuns());
    // Measured on one line: a text narrower than the area stays so, a wider one is wrapped to it.
    DRect bounds = LaidOut(*caption);
    if (bounds.right - bounds.left >= wrapWidth) {
        caption->SetWrapWidth(wrapWidth);
        caption->SetLineStarts({}); // the one line measured is broken afresh
        bounds = LaidOut(*caption);
    }
    const double centreX = std::min(point.x, View_PixelToDocX(view, area.right) - margin);
    caption->OffsetBy(centreX - (bounds.left + bounds.right) / 2, point.y - (bounds.top + bounds.bottom) / 2);
    caption->InvalidateView();
    caption->SetSelected(true);
    return true;
}
