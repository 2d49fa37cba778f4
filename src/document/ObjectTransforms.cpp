// The base transform of every object (style scaling and attached tags), the atom and bond
// transforms, and the box mappings.
#include <algorithm>
#include <memory>

#include "document/UndoRecords.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"

// Applies a coordinate transform to objects and to plain boxes. The base SVObject step handles
// style scaling, when the flag returned here is on, and then passes the transform on to the
// attached objects. SVAtom and SVBond run that base step first and then add their own: an atom
// moves its position, a bond only reports that geometry changed. The box functions stand apart
// from the objects and rewrite the corners they are given in place.
bool& Objects_ScaleStylesFlag() {
    static bool flag = false;
    return flag;
}

void SVObject::Transform(const VwTransform& t) {
    if (Objects_ScaleStylesFlag() && Transform_IsScaling(t)) {
        // Posted before the scaling, while settings_ still holds the old values.
        PostUndo(std::make_unique<UndoChangeDrawSettings>(this));
        double sx = 0.0, sy = 0.0;
        Transform_GetScaleFactors(t, sx, sy);
        const double larger = std::max(sx, sy);
        // One factor has to stand for both axes. The larger wins unless it is exactly 1: factors 1
        // and 0.5 give 0.5, while 2 and 1 give 2.
        const double factor = (larger == 1.0) ? std::min(sx, sy) : larger;
        Settings_ScaleStyles(settings_, factor);
    }
    // Walks a temporary set built from attached_, not the member itself.
    for (SVObject* object : SVObjectSet(attached_)) object->Transform(t);
}

void SVAtom::Transform(const VwTransform& t) {
    SVObject::Transform(t);
    DPoint mapped;
    MoveTo(Transform_MapPoint(t, mapped, position));
}

void SVBond::Transform(const VwTransform& t) {
    SVObject::Transform(t);
    if (SVDrawing* drawing = GetDrawing()) drawing->NoteGeometryChanged();
    Invalidate();
}

// Maps all four corners, since under a rotation the extremes may come from the two that were not
// passed in. DPoint takes y before x.
void Transform_MapBox(const VwTransform& t, DPoint& corner1, DPoint& corner2) {
    const DPoint corners[4] = {corner1, DPoint{corner2.y, corner1.x}, corner2,
                               DPoint{corner1.y, corner2.x}};
    DPoint mapped;
    Transform_MapPoint(t, mapped, corners[0]);
    double minX = mapped.x, maxX = mapped.x, minY = mapped.y, maxY = mapped.y;
    for (int i = 1; i < 4; ++i) {
        Transform_MapPoint(t, mapped, corners[i]);
        minX = std::min(minX, mapped.x);
        maxX = std::max(maxX, mapped.x);
        minY = std::min(minY, mapped.y);
        maxY = std::max(maxY, mapped.y);
    }
    // Read before the corners are overwritten, so a box given right to left or bottom to top keeps
    // that direction.
    const bool xReversed = corner1.x > corner2.x;
    const bool yReversed = corner1.y > corner2.y;
    corner1.x = xReversed ? maxX : minX;
    corner2.x = xReversed ? minX : maxX;
    corner1.y = yReversed ? maxY : minY;
    corner2.y = yReversed ? minY : maxY;
}

// Only box is mapped; rect keeps its size and shifts by the box's growth. A 10 by 4 box doubled
// gives 10 and 4, added to rect's x and y edges.
void Transform_MapRectWithDelta(const VwTransform& t, DRect& rect, DRect& box, double* dh,
                                double* dv) {
    const double oldWidth = box.right - box.left;
    const double oldHeight = box.bottom - box.top;
    DPoint p1{box.top, box.left};
    DPoint p2{box.bottom, box.right};
    Transform_MapBox(t, p1, p2);
    box = DRect{p1.y, p1.x, p2.y, p2.x};
    const double horizontal = (box.right - box.left) - oldWidth;
    const double vertical = (box.bottom - box.top) - oldHeight;
    if (dh) *dh = horizontal;
    if (dv) *dv = vertical;
    rect.left += horizontal;
    rect.right += horizontal;
    rect.top += vertical;
    rect.bottom += vertical;
}
