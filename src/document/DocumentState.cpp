// Document state shared by many commands: a drawing's magnification with its selection frame,
// clipping to the drawing area, polylines in the document's line width, and arc sweeps.
#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVDrawing.h"
#include "framework/Port.h"

void SVDrawing::SetScale(double scale) {
    if (view_->scale == scale) return;
    const int32_t t = SVObject::PickTolerance();
    const int32_t m = t + t / 2;
    Rect frame = selectionFrame_;
    Rect_Inflate(frame, -m);
    const DRect area = view_->PixelRectToDoc(frame);
    view_->scale = scale;
    for (SVObject* object : std::vector<SVObject*>(objects_.begin(), objects_.end()))
        object->Invalidate();
    selectionFrame_ = view_->DocRectToPixels(area);
    Rect_Inflate(selectionFrame_, m);
    for (SVObject* table : std::vector<SVObject*>(KindList(SVObjectKind::Table)))
        for (SVDrawing* cell : table->CellDrawings())
            cell->SetScale(scale);
}

void SVDrawing::DrawPolyline(VwPort* port, const std::vector<DPoint>& points) {
    if (!port || points.empty()) return;
    port->MoveTo(view_->DocToPixelX(points[0].x), view_->DocToPixelY(points[0].y));
    for (size_t i = 1; i < points.size(); ++i) {
        const double width = document_ ? document_->Setting(SVSettingId::LineWidth).doubleValue : 0;
        const double pixels = view_->scale != 0 ? width / view_->scale : width;
        port->PenSize(std::max<int32_t>(1, static_cast<int32_t>(std::lround(pixels))));
        port->LineTo(view_->DocToPixelX(points[i].x), view_->DocToPixelY(points[i].y));
    }
}

void Document::ClipToDrawingArea() {
    if (port_) Port_ClipRect(port_, GetDrawingAreaInWindow());
}

int32_t Objects_ArcSweep(int32_t graphicType) {
    const uint32_t flags = Objects_FlagsOfGraphicType(graphicType);
    int32_t sweep = 0;
    switch (flags & 0x38) {
    case 8:
        sweep = 90;
        break;
    case 16:
        sweep = 120;
        break;
    case 24:
        sweep = 180;
        break;
    case 32:
        sweep = 270;
        break;
    default:
        return 0;
    }
    return (flags & 0x4) ? sweep : -sweep;
}
