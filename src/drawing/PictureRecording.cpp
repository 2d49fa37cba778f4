/*
 * Leaves an open picture on the drawing's port: the scale is set first, the selection's bounds are
 * read next, and the port is clipped and the recording flag raised only once the picture has
 * opened. A port that is already recording is refused before anything changes.
 */
#include "drawing/PictureRecording.h"

#include <cmath>

#include "document/SVDrawing.h"
#include "drawing/DrawServices.h"
#include "drawing/ViewTransform.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "document/selection/SvSelection.h"

VwPict* Drawing_MakePicture(SVDrawing* drawing, SvSelection& selection, DRect* bounds, int32_t resolution) {
    VwPort* port = drawing ? drawing->Port() : nullptr;
    if (!port || port->recording) return nullptr;
    // Rounds to the nearest whole scale: 300 / 72 + 0.5 is 4.67, cut to 4.
    drawing->SetScale(std::trunc(resolution / 72.0 + 0.5));
    selection.RecomputeMembers();
    const DRect documentBounds = selection.Bounds();
    if (bounds) *bounds = documentBounds;
    const Rect device = selection.DeviceBounds();
    // Without a view, or at scale 0, 1.0 keeps the divisions below finite.
    const double scale = drawing->View() && drawing->View()->scale != 0 ? drawing->View()->scale : 1.0;
    auto* picture = new VwPict;
    if (!Picture_Open(picture, port, device, 20 / scale, 20 / scale) || !picture->recordingContext) {
        Picture_Close(port);
        Picture_Dispose(picture);
        return nullptr;
    }
    picture->extent = new double[4]{documentBounds.top, documentBounds.left, documentBounds.bottom,
                                    documentBounds.right};
    picture->ownsExtent = 1;
    Port_ClipRect(port, device);
    Drawing_PictureRecording() = 1;
    return picture;
}
