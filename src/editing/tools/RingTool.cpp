// The ring tool's drag and clicks.
#include "editing/tools/RingTool.h"

#include <cmath>
#include <vector>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/RingBuild.h"
#include "drawing/RingGeometry.h"
#include "editing/tools/ToolConstraint.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "app/BusyCursor.h"

namespace {

// Chooses the first edge of a ring and leaves the making of atoms and bonds to Ring_Build.
// Tool_TrackRing previews the outline in a drag buffer and builds on the last edge at release; if
// no outline was ever shown, it passes on to Tool_ClickRing. That one derives an edge from the
// bonds at the atom, or centres the ring on a point in empty space. Tool_ClickRingOnBond takes the
// bond as the edge and uses Tool_RingSideCount to prefer the less crowded side. Ring size and
// unsaturation come from the shared ToolState.
SVAtom* RingToolAtomAt(SVDrawing* drawing, const DPoint& point) {
    return static_cast<SVAtom*>(Drawing_FindObjectAt(*drawing, point, nullptr));
}

// Left squared, since the side test compares sums of squares and needs no root.
double RingDistance2(const DPoint& a, const DPoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool CircleAllowed(int32_t kind) { return kind <= 8; }

Rect PixelPoint(const SVViewTransform& view, const DPoint& p) {
    const int32_t v = View_DocToPixelY(view, p.y), h = View_DocToPixelX(view, p.x);
    return Rect{v, h, v + 1, h + 1};
}

// The inner lines of an unsaturated ring's feedback: inside the edges that become double.
void DrawInnerLines(VwPort* port, const SVViewTransform& view, const std::vector<DPoint>& corners, int32_t flip,
                    double halfLine) {
    const int32_t n = static_cast<int32_t>(corners.size());
    for (int32_t j = 0; j < n; ++j) {
        // With flip 0 and six corners the lines join 0-1, 2-3 and 4-5. With flip 1 the walk starts
        // at corner 5 and joins 5-0, 1-2 and 3-4, so the line across the seam is drawn too.
        const int32_t i = ((j - flip) % n + n) % n;
        const DPoint& c = corners[i];
        const DPoint& before = corners[(i + n - 1) % n];
        const DPoint& after = corners[(i + 1) % n];
        const DPoint mid{(before.y + after.y) / 2, (before.x + after.x) / 2};
        // A third of the way from the corner to the midpoint of its neighbours, then up and left
        // by half the line width.
        const DPoint q{c.y + (mid.y - c.y) / 3 - halfLine, c.x + (mid.x - c.x) / 3 - halfLine};
        const int32_t v = View_DocToPixelY(view, q.y), h = View_DocToPixelX(view, q.x);
        if (j == 0 || i % 2 == flip)
            port->MoveTo(h, v);
        else
            port->LineTo(h, v);
    }
}

} // namespace

OSErr Tool_TrackRing(SVAtom* atom, const DPoint& point, bool shift, bool control) {
    if (!atom || !atom->GetDrawing() || !atom->GetDocument()) return 0;
    SVDrawing* drawing = atom->GetDrawing();
    Document* document = atom->GetDocument();
    const SVViewTransform& view = *drawing->View();
    const int32_t kind = ToolState().ringSize;
    const bool unsaturated = ToolState().ringUnsaturated != 0;
    int8_t startChar = -1;
    if (SVAtom::HasLabelText(atom)) atom->LabelCharAtPoint(point, startChar, nullptr);
    const DPoint p0 = atom->GetAttachPoint(startChar);
    std::vector<DPoint> points{p0, p0};
    const Point startPixel{View_DocToPixelY(view, p0.y), View_DocToPixelX(view, p0.x)};

    Atom_Highlight(atom, document->Port(), -1);
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return kRingNoMemory;
    VwPort* port = buffer.Port();
    buffer.SetRect(atom->GetPixelBounds());
    Cursor_Set(2);
    ToolConstraintScope constraints;
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    SvSetSelection selection(drawing, false, members);
    const Rect limit = Drag_DrawingRect(*document);
    Rect lastArea{startPixel.v, startPixel.h, startPixel.v, startPixel.h};
    // No real pixel matches this, so the first pass is not skipped as unchanged.
    Point lastPixel{INT32_MIN, INT32_MIN};
    bool lastShift = false, lastControl = false, lastOption = false;
    // Stays set once an outline was shown, so dragging out and back to the start atom ends without
    // building and does not count as a click.
    bool shown = false;
    SVAtom* target = atom;
    // These start values from the parameters count when the button is released before the first
    // pass of the loop.
    bool flip = shift;
    bool circle = control && CircleAllowed(kind);
    const double length = atom->GetSetting(SVSettingId::BondLength).doubleValue;

    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        // Makes the next Show cover the whole drawing area, since a scroll shifts everything in
        // it.
        if (scrolled) lastArea = limit;
        DPoint p{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        flip = Event_IsKeyDown(kMacShiftKey);
        circle = Event_IsKeyDown(kMacControlKey) && CircleAllowed(kind);
        const bool option = Event_IsKeyDown(kMacOptionKey);
        constraints.FollowAltKey(option);

        DPoint end = p;
        Point endPixel = pixel;
        if (atom->HitTest(p)) {
            target = atom;
            end = p0;
        } else {
            target = RingToolAtomAt(drawing, p);
            // The search runs a second time because the constrained point may land on an atom that
            // the raw mouse position missed.
            if (!target && (Tool_FixedAngles() || Tool_FixedLengths())) {
                Geom_ConstrainPoint(p, p0, length);
                target = RingToolAtomAt(drawing, p);
                end = p;
                endPixel = Point{View_DocToPixelY(view, p.y), View_DocToPixelX(view, p.x)};
            }
            if (target) {
                int8_t c = -1;
                if (SVAtom::HasLabelText(target)) target->LabelCharAtPoint(p, c, nullptr);
                end = target->GetAttachPoint(c);
                endPixel = Point{View_DocToPixelY(view, end.y), View_DocToPixelX(view, end.x)};
            }
            // Ends in the same pixel column, or below in the same row, take the start's exact
            // coordinate, so an edge that looks vertical or horizontal really is.
            if (target != atom && endPixel.h == startPixel.h) end.x = p0.x;
        }
        if (endPixel.v == startPixel.v) end.y = p0.y;
        if (end.x != points[1].x || end.y != points[1].y) points[1] = end;
        if (!scrolled && pixel.h == lastPixel.h && pixel.v == lastPixel.v && flip == lastShift &&
            circle == lastControl && option == lastOption)
            continue;
        lastPixel = pixel;
        lastShift = flip;
        lastControl = circle;
        lastOption = option;

        buffer.Draw(false);
        Rect area{};
        if (target != atom) {
            shown = true;
            // Drops the corners of the previous frame, so that the ring is computed afresh from
            // the edge alone.
            points.resize(2);
            Ring_Points(kind, points, flip);
            if (points[1].x != points[0].x || points[1].y != points[0].y) {
                port->SetForeIndex(3);
                std::vector<DPoint> outline = points;
                outline.push_back(points[0]);
                drawing->DrawPolyline(port, outline);
                const double lineWidth = drawing->Setting(SVSettingId::LineWidth).doubleValue;
                if (circle) {
                    double spacing = drawing->Setting(SVSettingId::BondSpacing).doubleValue;
                    // A negative spacing is taken as an absolute distance and turned into a
                    // fraction of the bond length: -2.5 with length 20 gives 0.125.
                    if (spacing < 0 && length != 0) spacing = -spacing / length;
                    DPoint centre;
                    double radius = 0;
                    Ring_CircleGeometry(spacing, points, centre, radius);
                    if (radius > 0) {
                        const double r = radius + lineWidth / 2;
                        const Rect oval{View_DocToPixelY(view, centre.y - r), View_DocToPixelX(view, centre.x - r),
                                        View_DocToPixelY(view, centre.y + r), View_DocToPixelX(view, centre.x + r)};
                        Port_FrameOval(port, oval);
                    }
                } else if (unsaturated) {
                    DrawInnerLines(port, view, points, flip ? 1 : 0, lineWidth / 2);
                }
                port->SetForeIndex(0);
                if (target) {
                    target->Update();
                    Object_Render(target, port, nullptr, 0);
                }
            }
        }
        atom->Update();
        Object_Render(atom, port, nullptr, 0);
        Atom_Highlight(atom, port, -1);
        Drag_WidenRect(area, Atom_HighlightRect(atom, -1));
        if (target != atom) {
            // Corner 0 is the start atom, already highlighted above. A corner without an atom adds
            // just its own pixel to the area.
            for (size_t i = 1; i < points.size(); ++i) {
                if (SVAtom* at = RingToolAtomAt(drawing, points[i])) {
                    Atom_Highlight(at, port, -1);
                    Drag_WidenRect(area, Atom_HighlightRect(at, -1));
                } else {
                    Drag_WidenRect(area, PixelPoint(view, points[i]));
                }
            }
        }
        Rect showArea = area;
        // Includes the previous frame, so that an outline that moved away is wiped.
        Drag_WidenRect(showArea, lastArea);
        buffer.Show(showArea);
        lastArea = area;
    }

    constraints.Restore();
    const BusyCursor busy(1.0); // the watch, should building take longer than a second
    OSErr status = 0;
    if (shown) {
        buffer.Draw(true);
        if (target != atom) {
            // The suspension is a count, so Ring_Build's own release does not bring it to zero;
            // the updates resume no earlier than the decrement here.
            ++Objects_DependentUpdateSuspension();
            status = Ring_Build(drawing, port, points[0], points[1], flip, circle, false);
            --Objects_DependentUpdateSuspension();
        }
        buffer.Show(limit);
        document->InvalidateRect(limit);
    } else {
        Atom_Highlight(atom, document->Port(), -1);
        status = Tool_ClickRing(drawing, atom->position, flip, circle);
    }
    return status;
}

// Tells how crowded the side is on which a ring from point0 to point1 would lie. It computes the
// outline without building anything and counts the neighbours of both edge atoms that point
// towards it. The result is 0 when either end has no atom. Swapping the two points asks about the
// other side.
int32_t Tool_RingSideCount(SVDrawing* drawing, const DPoint& point0, const DPoint& point1, bool flip) {
    if (!drawing) return 0;
    std::vector<DPoint> points{point0, point1};
    Ring_Points(ToolState().ringSize, points, flip);
    SVAtom* a0 = RingToolAtomAt(drawing, point0);
    SVAtom* a1 = RingToolAtomAt(drawing, point1);
    if (!a0 || !a1) return 0;
    const DPoint& last = points.back();
    const DPoint& second = points[2];
    int32_t count = 0;
    const double d0 = RingDistance2(a0->position, last);
    for (const SVBond* bond : a0->bonds) {
        const SVAtom* e = bond->OtherAtom(a0);
        if (e == a1) continue;
        // By the law of cosines this holds when the angle at a0 between the neighbour and the
        // ring's next corner is below 90 degrees. With a0 at the origin and last at x 0, y 1, a
        // neighbour at x 1, y 1 gives 2 + 1 > 1 and counts; one at x 1, y 0 gives 1 + 1 > 2 and
        // does not.
        if (RingDistance2(e->position, a0->position) + d0 > RingDistance2(e->position, last)) ++count;
    }
    const double d1 = RingDistance2(a1->position, second);
    for (const SVBond* bond : a1->bonds) {
        const SVAtom* e = bond->OtherAtom(a1);
        if (e == a0) continue;
        if (RingDistance2(e->position, a1->position) + d1 > RingDistance2(e->position, second)) ++count;
    }
    return count;
}

OSErr Tool_ClickRingOnBond(SVBond* bond, bool shift, bool control) {
    if (!bond || !bond->atom1 || !bond->atom2 || !bond->GetDrawing()) return 0;
    SVDrawing* drawing = bond->GetDrawing();
    const DPoint a = bond->atom1->GetAttachPoint(bond->labelIndex1);
    const DPoint b = bond->atom2->GetAttachPoint(bond->labelIndex2);
    const int32_t c1 = Tool_RingSideCount(drawing, a, b, shift);
    const int32_t c2 = Tool_RingSideCount(drawing, b, a, shift);
    bool forward; // the preferred edge runs from a to b
    // The less crowded side wins. On a tie the edge runs towards smaller x for a flatter bond and
    // towards larger y otherwise: a at x 0, y 0 and b at x 10, y 2 give an edge from b to a.
    if (c1 != c2)
        forward = c1 < c2;
    else if (std::fabs(b.y - a.y) < std::fabs(b.x - a.x))
        forward = b.x < a.x;
    else
        forward = a.y < b.y;
    const DPoint& p = forward ? a : b;
    const DPoint& q = forward ? b : a;
    const bool circle = control && CircleAllowed(ToolState().ringSize);
    VwPort* port = drawing->Port();
    OSErr status = Ring_Build(drawing, port, p, q, shift, circle, true);
    // Turning the edge round puts the ring on the other side. Both sides are first tried with the
    // demand for a new atom; only when neither yields one may the last call work on atoms that are
    // all present, changing or adding bonds.
    if (status != 0) status = Ring_Build(drawing, port, q, p, shift, circle, true);
    if (status != 0) status = Ring_Build(drawing, port, p, q, shift, circle, false);
    return status;
}

OSErr Tool_ClickRing(SVDrawing* drawing, const DPoint& point, bool shift, bool control) {
    if (!drawing) return 0;
    const int32_t kind = ToolState().ringSize;
    const int32_t n = Ring_AtomCount(kind);
    const bool circle = control && CircleAllowed(kind);
    const double length = drawing->Setting(SVSettingId::BondLength).doubleValue;
    VwPort* port = drawing->Port();
    std::vector<DPoint> points(2);
    if (SVAtom* atom = RingToolAtomAt(drawing, point)) {
        int8_t c = -1;
        if (SVAtom::HasLabelText(atom)) atom->LabelCharAtPoint(point, c, nullptr);
        points[0] = atom->GetAttachPoint(c);
        const size_t count = atom->bonds.size();
        if (count >= 3) {
            OSErr status = kAlertNothingCreated;
            // Works on a copy of the bond list, because Ring_Build can add bonds to this very atom
            // during the loop. Each bond is tried as an edge in both directions, and the first
            // success ends the search.
            for (SVBond* bond : std::vector<SVBond*>(atom->bonds)) {
                const DPoint q = bond->OtherAtom(atom)->position;
                status = Ring_Build(drawing, port, points[0], q, shift, circle, true);
                if (status == 0) return 0;
                status = Ring_Build(drawing, port, q, points[0], shift, circle, true);
                if (status == 0) return 0;
            }
            return status;
        }
        if (count == 0) {
            points[1] = DPoint{points[0].y + length, points[0].x};
        } else {
            DPoint q = points[0];
            if (count == 1) {
                DPoint here, there;
                Bond_Endpoints(*atom->bonds[0], here, there, atom);
                // Continues the single bond straight through the atom, away from its neighbour.
                q = DPoint{points[0].y + here.y - there.y, points[0].x + here.x - there.x};
            } else {
                DPoint sum{0, 0};
                for (SVBond* bond : atom->bonds) {
                    DPoint here, there;
                    Bond_Endpoints(*bond, here, there, atom);
                    DPoint v{here.y - there.y, here.x - there.x};
                    // Both bond vectors get the same length first, so their sum points along the
                    // bisector away from the two neighbours and a longer bond does not pull it
                    // aside.
                    Geom_PlaceAtDistance(v, DPoint{0, 0}, length);
                    sum.y += v.y;
                    sum.x += v.x;
                }
                q = DPoint{points[0].y + sum.y / 2, points[0].x + sum.x / 2};
            }
            points[1] = q;
            Ring_Points(kind, points, shift);
            const DPoint& r1 = points[1];
            const DPoint& rl = points[static_cast<size_t>(n - 1)];
            // The trial ring has its first edge along the outward direction, but its middle should
            // lie there. Corner 0 has neighbours r1 and rl, and m shows where the ring's axis
            // points; mirroring m across the first edge gives the edge that swings the axis onto
            // it. For a square with r1 at x 1, y 0 and rl at x 0, y 1, m is at 0.5, 0.5 and the
            // new edge points to x 0.5, y -0.5.
            DPoint m{(r1.y + rl.y) / 2, (r1.x + rl.x) / 2};
            const DPoint o = points[0];
            DPoint reflected;
            // For a nearly vertical edge the mirror line is taken as exactly vertical, so only x
            // changes.
            if (std::fabs(r1.x - o.x) < Ring_PixelLength()) {
                reflected = DPoint{m.y, 2 * o.x - m.x};
            } else {
                // Reflection across the line through o and r1.
                const double dx = r1.x - o.x, dy = r1.y - o.y;
                const double t = ((m.x - o.x) * dx + (m.y - o.y) * dy) / (dx * dx + dy * dy);
                const DPoint foot{o.y + t * dy, o.x + t * dx};
                reflected = DPoint{2 * foot.y - m.y, 2 * foot.x - m.x};
            }
            // Only the direction of the mirrored point matters; its distance is set to the bond
            // length here.
            Geom_PlaceAtDistance(reflected, o, length);
            points.resize(2);
            points[0] = o;
            points[1] = reflected;
        }
        return Ring_Build(drawing, port, points[0], points[1], shift, circle, false);
    }
    const auto second = [&](const DPoint& first) {
        // Half the length across and 0.866025 of it down make an edge of about the full length at
        // 60 degrees; kind 10 leans the other way. Other kinds start with a horizontal edge.
        if (kind == 9) return DPoint{first.y + 0.866025 * length, first.x + length / 2};
        if (kind == 10) return DPoint{first.y + 0.866025 * length, first.x - length / 2};
        return DPoint{first.y, first.x + length};
    };
    points[0] = point;
    points[1] = second(point);
    Ring_Points(kind, points, shift);
    double my = 0, mx = 0;
    for (const DPoint& p : points) {
        my += p.y;
        mx += p.x;
    }
    my /= static_cast<double>(points.size());
    mx /= static_cast<double>(points.size());
    // Shifts the trial ring so that the mean of its corners falls on the clicked point: with
    // point.x 100 and a mean of 110, the start moves to 90. The edge is then derived again from
    // the new start, which keeps its direction and length.
    const DPoint start{points[0].y + point.y - my, points[0].x + point.x - mx};
    return Ring_Build(drawing, port, start, second(start), shift, circle, false);
}
