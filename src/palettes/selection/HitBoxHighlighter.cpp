// The hover highlight of hit boxes.
#include "palettes/selection/HitBoxHighlighter.h"

#include <algorithm>
#include <vector>

#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "framework/Port.h"
#include "framework/Region.h"
#include "framework/portable/TransferModes.h"

namespace {

// Draws an object's hit boxes onto its drawing's port so that drawing them again takes them away.
// HitBoxHighlighter_Install registers the draw function as the objects' hover drawer; that
// function passes a temporary highlighter to the object, which calls back with its areas and
// outlines. Attachment nodes add the boxes of their attached atoms. A drawing without a port draws
// nothing.
VwPort* PortOf(SVDrawing* drawing) { return drawing ? drawing->Port() : nullptr; }

int32_t Tolerance() { return SVObject::PickTolerance(); }

// The outline pen for one call: half the tolerance wide, in highlight mode; put back after it.
class OutlinePen {
public:
    // The port's state is saved before the pen changes, so the destructor can put it back. A
    // tolerance of 3 gives a pen of 2, and a tolerance of 0 still gives 1.
    explicit OutlinePen(VwPort* port) : saved_(port) {
        port->PenSize(std::max<int32_t>(1, (Tolerance() + 1) / 2));
        Port_PenMode(port, kPenXor);
    }
    ~OutlinePen() { saved_.Restore(); }
    OutlinePen(const OutlinePen&) = delete;
    OutlinePen& operator=(const OutlinePen&) = delete;

private:
    VwSavedPortState saved_;
};

} // namespace

void HitBoxHighlighter::HighlightPolygonArea(SVDrawing* drawing, const VwPolygon& polygon) {
    VwPort* port = PortOf(drawing);
    // Fewer than three points enclose no area.
    if (!port || polygon.points.size() < 3) return;
    std::vector<Point> pixels;
    pixels.reserve(polygon.points.size());
    // Point takes the vertical coordinate first, and the casts drop the fraction: x 12.7, y 5.2
    // becomes Point{5, 12}.
    for (const DPoint& p : polygon.points)
        pixels.push_back(Point{static_cast<int32_t>(p.y), static_cast<int32_t>(p.x)});
    HRGN region = Region_NewPolygon(pixels.data(), pixels.size());
    Port_HiliteRgn(port, region);
    // The region belongs to this call and must be disposed of here, or each hover would leak one.
    Region_Dispose(region);
}

void HitBoxHighlighter::HighlightRectArea(SVDrawing* drawing, const Rect& rect) {
    if (VwPort* port = PortOf(drawing)) Port_HiliteRect(port, rect);
}

void HitBoxHighlighter::HighlightPolygonOutline(SVDrawing* drawing, const VwPolygon& polygon) {
    VwPort* port = PortOf(drawing);
    if (!port) return;
    OutlinePen pen(port);
    Port_FramePoly(port, &polygon);
}

void HitBoxHighlighter::HighlightRectOutline(SVDrawing* drawing, const Rect& rect) {
    VwPort* port = PortOf(drawing);
    if (!port) return;
    const int32_t t = Tolerance();
    OutlinePen pen(port);
    // With a tolerance of 3, a box from 10 to 20 is framed from 7 to 23.
    Port_FrameRect(port, Rect{rect.top - t, rect.left - t, rect.bottom + t, rect.right + t});
}

// A multi-centre or variable attachment node shows the atoms it stands for with it: those of
// its attached atoms that still belong to the molecule of the first one.
void HighlightAttachedAtoms(SVObject& object, ObjectHighlighter& highlighter) {
    auto* node = dynamic_cast<SVAtom*>(&object);
    if (!node || node->nodeType != NodeType::AttachmentPoint || !node->attachment || !node->attachment->inUse) return;
    const std::vector<SVAtom*>& attached = node->attachment->atoms;
    if (attached.empty() || !attached.front()) return;
    SVAtomSet molecule;
    attached.front()->CollectConnected(molecule, nullptr);
    // The first atom is inserted explicitly, so it counts as part of its molecule whatever the
    // walk collected.
    molecule.insert(attached.front());
    for (SVAtom* atom : attached)
        if (molecule.count(atom) && !atom->IsDeleted()) atom->VisitHitBoxes(highlighter);
}

void HitBoxHighlighter_DrawObject(SVObject& object) {
    HitBoxHighlighter highlighter;
    object.VisitHitBoxes(highlighter);
    HighlightAttachedAtoms(object, highlighter);
}

void HitBoxHighlighter_Install() { Objects_HoverHighlightDrawer() = &HitBoxHighlighter_DrawObject; }
