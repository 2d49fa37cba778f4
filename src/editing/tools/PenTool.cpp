// The pen tool's press, the drag of one curve point and the removal of an anchor.
#include "editing/tools/PenTool.h"

#include <cmath>
#include <cstdlib>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "drawing/ViewTransform.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "framework/Alert.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/ToolboxShims.h"
#include "graphics/SVSpline.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"

namespace {

// Turns a pen press into an edit of a curve's point list. Tool_PenPress gets a code from
// Pen_HitTest and branches on it to start, extend, drag, insert or remove. While the button is
// down it hands over to Tool_DragCurvePoint, which looks the curve up again through the editing
// service, so the curve must be in editing by then. The extension mode is state shared between
// presses and drags. Points stay in triples, so a point's role follows from its index modulo 3.
constexpr int32_t kHitPixels = 3;

// Each axis is compared on its own, so the hit area is a square, and a difference of exactly
// distance misses.
bool Near(const DPoint& a, const DPoint& b, double distance) {
    return std::fabs(a.x - b.x) < distance && std::fabs(a.y - b.y) < distance;
}

std::vector<DPoint>* PointsOf(SVObject* curve) {
    const PenCurveServices& s = Pen_CurveServices();
    return curve && s.points ? s.points(*curve) : nullptr;
}

bool IsClosed(const SVObject* curve) {
    const PenCurveServices& s = Pen_CurveServices();
    return curve && s.closed && s.closed(*curve);
}

void Changed(SVObject* curve) {
    if (auto changed = Pen_CurveServices().changed) changed(*curve);
    curve->Invalidate();
}

void PostChange(SVObject* curve) {
    if (auto post = Pen_CurveServices().postChangeUndo) post(*curve);
}

void InvalidateCurve(SVObject* curve) {
    curve->InvalidateView();
    if (Document* document = curve->GetDocument()) document->InvalidateRect(curve->GetPixelBounds());
}

// Leaving the curve also clears the extension mode; a leftover 1 or 2 could make a press on the
// next curve in editing extend it.
void EndEditing(Document* document) {
    if (auto end = Tool_Services().endCurveEditing) end(document);
    Pen_ExtensionMode() = 0;
}

// The triple of the new anchor of an extension: at the start (mode 1) or after the end.
int32_t AddTriple(std::vector<DPoint>& points, int16_t mode) {
    // The triple is copied out first because vector insert must not be given a range of the same
    // vector.
    if (mode == 1) {
        const std::vector<DPoint> first(points.begin(), points.begin() + 3);
        points.insert(points.begin(), first.begin(), first.end());
        return 1;
    }
    const std::vector<DPoint> last(points.end() - 3, points.end());
    points.insert(points.end(), last.begin(), last.end());
    // The size is read after the insert: 6 points have become 9, and the new anchor is 7.
    return static_cast<int32_t>(points.size()) - 2;
}

void MoveTriple(std::vector<DPoint>& points, int32_t anchor, double dy, double dx) {
    for (int32_t i = anchor - 1; i <= anchor + 1; ++i) {
        points[i].y += dy;
        points[i].x += dx;
    }
}

} // namespace

PenCurveServices& Pen_CurveServices() {
    static PenCurveServices services;
    return services;
}

int16_t& Pen_ExtensionMode() { return Curves_ExtendMode(); }

int16_t& Pen_CurveType() {
    static int16_t type = 0;
    return type;
}

// Walks the anchors from last to first and stops at the first hit, so of overlapping anchors the
// later one wins. Shift or Option tests an anchor before its controls; with neither, a control
// lying on its anchor is found first, so a collapsed handle can be pulled out. Shift with Option
// looks at anchors only.
PenHit Pen_HitTest(const std::vector<DPoint>* points, bool closed, int16_t mode, const DPoint& press,
                   double scale, bool shift, bool option) {
    PenHit hit;
    if (!points || points->size() < 3) {
        hit.code = option ? -1 : 0;
        return hit;
    }
    const std::vector<DPoint>& p = *points;
    const int32_t count = static_cast<int32_t>(p.size());
    const double distance = kHitPixels * scale;
    const int32_t first = 1, last = count - 2;
    int32_t found = -1;
    for (int32_t a = last; a >= first && found < 0; a -= 3) {
        if ((option || shift) && Near(p[a], press, distance)) {
            found = a;
            break;
        }
        if (option && shift) continue;
        // On an open curve the first incoming control and the last outgoing one are skipped; mode
        // 2 makes the last one reachable.
        if ((closed || a != first) && Near(p[a - 1], press, distance)) {
            found = a - 1;
            break;
        }
        if ((closed || a != last || mode == 2) && Near(p[a + 1], press, distance)) {
            found = a + 1;
            break;
        }
        if (!option && Near(p[a], press, distance)) found = a;
    }
    // Anchors sit at 1, 4, 7 and so on: (4 + 2) % 3 is 0, while control 3 gives 2 and control 5
    // gives 1.
    const bool anchor = found >= 0 && (found + 2) % 3 == 0;
    auto extend = [&] {
        hit.code = 2;
        hit.index = mode == 1 ? 1 : count - 2;
    };
    if (found >= 0) {
        // Without Option a point is dragged even in extension mode; with Option alone the mode
        // wins over the point and the press extends.
        if (!option) {
            hit.code = 3;
            hit.index = found;
        } else if (shift) {
            hit.code = anchor ? 5 : -1;
            hit.index = found;
        } else if (mode != 0) {
            extend();
        } else if (anchor) {
            hit.code = 4;
            hit.index = found;
        } else {
            hit.code = -1;
        }
    } else if (option) {
        if (!shift && mode != 0)
            extend();
        else
            hit.code = -1;
    } else if (mode != 0) {
        extend();
    } else {
        hit.code = 1;
    }
    return hit;
}

void Tool_PenPress(SVDrawing* drawing, const DPoint& point, SVObject* curve, bool shift, bool option,
                   bool stillDown) {
    if (!drawing) return;
    Document* document = drawing->GetDocument();
    const PenCurveServices& s = Pen_CurveServices();
    SVObject* editing = s.editing ? s.editing(*drawing) : nullptr;
    const double scale = drawing->View()->scale;
    const int16_t mode = editing ? Pen_ExtensionMode() : 0;
    PenHit hit;
    SVObject* pressed = curve;
    if (!editing) {
        hit.code = option ? -1 : 0;
    } else {
        // The curve in editing is asked first, and its codes 2 to 5 win even over another curve
        // under the press. Failing that, another curve takes over with code 1, whatever modifier
        // keys are down.
        const PenHit onEditing =
            Pen_HitTest(PointsOf(editing), IsClosed(editing), mode, point, scale, shift, option);
        if (onEditing.code >= 2 && onEditing.code <= 5) {
            hit = onEditing;
            pressed = editing;
        } else if (curve && curve != editing) {
            hit.code = 1;
        } else {
            hit = onEditing;
        }
    }
    std::vector<DPoint>* points = PointsOf(pressed);
    switch (hit.code) {
    case 0:
    case 1:
        if (editing && editing != pressed) EndEditing(document);
        if (pressed) {
            if (s.beginEditing) s.beginEditing(*pressed);
        } else if (SVObject* made = s.create ? s.create(*drawing) : nullptr) {
            if (s.beginEditing) s.beginEditing(*made);
            std::vector<DPoint>* fresh = PointsOf(made);
            // The points are written only if the new curve really became the one in editing, since
            // the drag finds it that way.
            if (fresh && s.editing && s.editing(*drawing) == made) {
                // All three points start on the press. Dragging index 2 then pulls out the
                // outgoing control while the incoming one mirrors it, because mode 2 is already
                // set.
                fresh->assign(3, point);
                Pen_ExtensionMode() = 2;
                Changed(made);
                if (stillDown)
                    Tool_DragCurvePoint(drawing, 2, true, nullptr);
                else
                    InvalidateCurve(made);
            }
        }
        break;
    case 2: {
        if (!points) break;
        // Posted before AddTriple, so that the record holds the shorter list.
        PostChange(pressed);
        const int16_t m = Pen_ExtensionMode() == 1 ? 1 : 2;
        const int32_t anchor = AddTriple(*points, m);
        if (!stillDown) {
            for (int32_t i = anchor - 1; i <= anchor + 1; ++i)
                (*points)[i] = point;
            Changed(pressed);
            InvalidateCurve(pressed);
        } else {
            Changed(pressed);
            // The drag pulls the control on the outer side: index 8 of 9 points after extending at
            // the end, index 0 at the start. Given the press as start, the drag first gathers the
            // whole new triple there.
            Tool_DragCurvePoint(drawing, m == 1 ? anchor - 1 : anchor + 1, false, &point);
        }
        break;
    }
    case 3:
        if (!points) break;
        if (!stillDown) {
            Sound_SysBeep(5);
            break;
        }
        PostChange(pressed);
        Tool_DragCurvePoint(drawing, hit.index, false, nullptr);
        break;
    case 4: {
        if (!points) break;
        PostChange(pressed);
        std::vector<DPoint>& p = *points;
        const int32_t count = static_cast<int32_t>(p.size());
        const int32_t a = hit.index;
        // At an open end Option resumes extending instead of inserting. With a single anchor, a is
        // both 1 and count - 2; the count > 3 test settles that as the end, mode 2.
        if (!IsClosed(pressed) && ((a == 1 && count > 3) || a == count - 2)) {
            const bool start = a == 1 && count > 3;
            Pen_ExtensionMode() = start ? 1 : 2;
            if (stillDown) Tool_DragCurvePoint(drawing, start ? 0 : count - 1, false, nullptr);
            InvalidateCurve(pressed);
            break;
        }
        // A copy of the anchor's triple beside it: after it, or before the first anchor.
        const int32_t at = a == 1 ? 0 : a + 2;
        // Both ends of an open curve were dealt with above, so a == 1 here means a closed curve.
        // For a == 4, points 3 to 5 are copied to 6 to 8 and the new anchor is 7.
        const std::vector<DPoint> triple(p.begin() + (a - 1), p.begin() + (a + 2));
        p.insert(p.begin() + at, triple.begin(), triple.end());
        const int32_t made = at + 1, n = count + 3;
        if (stillDown) {
            Changed(pressed);
            Tool_DragCurvePoint(drawing, made, false, nullptr);
            break;
        }
        DPoint d{0, 0};
        // The old first anchor is now 4 and the second is 7, so their difference carries the copy
        // onward along the line from the second through the first.
        if (made == 1 && n >= 9) {
            d = DPoint{p[4].y - p[7].y, p[4].x - p[7].x};
        } else if (made == n - 2 && !IsClosed(pressed) && n >= 9) {
            d = DPoint{p[made - 3].y - p[made - 6].y, p[made - 3].x - p[made - 6].x};
        } else {
            // The copy still lies on its source anchor, so half the way to the next anchor puts it
            // midway between them. The modulo crosses the seam: with n 12 and made 10, after is
            // index 1.
            const DPoint& before = p[(made - 3 + n) % n];
            const DPoint& after = p[(made + 3) % n];
            d = DPoint{(after.y - before.y) / 2, (after.x - before.x) / 2};
        }
        MoveTriple(p, made, d.y, d.x);
        Changed(pressed);
        InvalidateCurve(pressed);
        break;
    }
    case 5:
        // The reference comes back null when the whole curve was deleted, which the test after the
        // switch relies on.
        Tool_RemoveCurveAnchor(pressed, hit.index, true);
        break;
    default:
        Alert_ShowString(0, kAlertNoMeaningKeys);
        break;
    }
    if (pressed && s.type) Pen_CurveType() = s.type(*pressed);
}

// Writes into the live point list on each move, so the state at release is the result and there is
// no commit step. It posts no undo record itself; a caller that edits an existing curve posts one
// first. The early returns come before the cursor is hidden, which keeps hide and show paired.
void Tool_DragCurvePoint(SVDrawing* drawing, int32_t a, bool isNew, const DPoint* start) {
    const PenCurveServices& s = Pen_CurveServices();
    SVObject* curve = drawing && s.editing ? s.editing(*drawing) : nullptr;
    std::vector<DPoint>* points = PointsOf(curve);
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!points || !document || a < 0 || a >= static_cast<int32_t>(points->size())) return;
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return;
    std::vector<DPoint>& p = *points;
    const int32_t count = static_cast<int32_t>(p.size());
    const bool closed = IsClosed(curve);
    buffer.SetRect(curve->GetPixelBounds());
    buffer.SetRedrawSet(Drag_ObjectsMeeting(*drawing, *curve));
    Rect lastArea = curve->GetPixelBounds();
    const int16_t mode = Pen_ExtensionMode();
    if (mode != 0 && !isNew && start) {
        const int32_t anchor = mode == 1 ? 1 : count - 2;
        for (int32_t i = anchor - 1; i <= anchor + 1; ++i)
            p[i] = *start;
    }
    const int32_t kind = (a + 2) % 3; // 0 anchor, 1 outgoing control, 2 incoming control
    // For a == 5, the anchor h is 4 and the opposite control c is 3; for a == 3, h is 4 and c is
    // 5. For an anchor, h and c both equal a.
    const int32_t h = kind == 1 ? a - 1 : kind == 2 ? a + 1 : a;
    const int32_t c = kind == 1 ? a - 2 : kind == 2 ? a + 2 : a;
    // Measured once before the loop, so that repeated turning cannot let the opposite handle's
    // length drift.
    const double l0 = std::hypot(p[c].x - p[h].x, p[c].y - p[h].y);
    const DPoint origin = p[a];
    const bool symmetric = mode != 0 && kind != 0;
    const SVViewTransform& view = *drawing->View();
    const double tolerance = SVObject::PickTolerance() * view.scale;
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    SvSetSelection selection(drawing, false, members);
    const Rect limit = Drag_DrawingRect(*document);
    Cursor_Hide();
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        DPoint q{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        if (Event_IsKeyDown(kMacShiftKey)) {
            if (std::fabs(q.x - origin.x) > std::fabs(q.y - origin.y))
                q.y = origin.y;
            else
                q.x = origin.x;
        }
        const DPoint anchorAt = p[h];
        if (kind != 0) {
            // Close to the anchor the control collapses onto it; otherwise an axis within one
            // pixel is levelled, giving an exactly horizontal or vertical handle.
            if (std::fabs(q.x - anchorAt.x) <= tolerance && std::fabs(q.y - anchorAt.y) <= tolerance) {
                q = anchorAt;
            } else {
                if (std::fabs(q.x - anchorAt.x) <= view.scale) q.x = anchorAt.x;
                if (std::fabs(q.y - anchorAt.y) <= view.scale) q.y = anchorAt.y;
            }
        } else {
            if ((closed || a > 2)) {
                // The modulo lets a closed curve snap across its seam: with count 9, anchor 1 is
                // compared with anchor 7.
                const DPoint& before = p[(a - 3 + count) % count];
                if (std::fabs(q.x - before.x) <= tolerance && std::fabs(q.y - before.y) <= tolerance)
                    q = before;
            }
            if (closed || a < count - 2) {
                const DPoint& after = p[(a + 3) % count];
                if (std::fabs(q.x - after.x) <= tolerance && std::fabs(q.y - after.y) <= tolerance) q = after;
            }
        }
        if (!scrolled && q.x == p[a].x && q.y == p[a].y && !symmetric) continue;
        const double dy = q.y - p[a].y, dx = q.x - p[a].x;
        if (kind != 0) {
            if (symmetric) {
                p[c].y -= dy;
                p[c].x -= dx;
            } else if (q.x != anchorAt.x && q.y != anchorAt.y) {
                const double d = std::hypot(q.x - anchorAt.x, q.y - anchorAt.y);
                // With the anchor at the origin, q at x 3, y 4 and l0 10, d is 5 and the opposite
                // control lands at x -6, y -8. When q is on the anchor, no branch runs and that
                // control stays put.
                p[c] = DPoint{anchorAt.y + (anchorAt.y - q.y) * l0 / d,
                              anchorAt.x + (anchorAt.x - q.x) * l0 / d};
            } else if (q.x != anchorAt.x) {
                p[c] = DPoint{q.y, q.x > anchorAt.x ? anchorAt.x - l0 : anchorAt.x + l0};
            } else if (q.y != anchorAt.y) {
                p[c] = DPoint{q.y > anchorAt.y ? anchorAt.y - l0 : anchorAt.y + l0, q.x};
            }
        } else {
            MoveTriple(p, a, dy, dx);
        }
        p[a] = q;
        Changed(curve);
        buffer.Draw(false);
        if (!isNew && s.draw) s.draw(*curve, buffer.Port());
        Rect area = curve->GetPixelBounds();
        // The previous frame's area is included so that its image is replaced; after a scroll the
        // whole limit is shown.
        Rect shown = scrolled ? limit : area;
        Rect_Union(shown, shown, lastArea);
        buffer.Show(shown);
        lastArea = area;
    }
    Rect done = curve->GetPixelBounds();
    Rect_Union(done, done, lastArea);
    document->InvalidateRect(done);
    Cursor_Show();
}

void Tool_RemoveCurveAnchor(SVObject*& curve, int32_t a, bool invalidate) {
    std::vector<DPoint>* points = PointsOf(curve);
    if (!points) return;
    // With two anchors, removing one would leave no segment, so the curve itself goes. Editing
    // ends first, while the curve still exists.
    if (points->size() <= 6) {
        EndEditing(curve->GetDocument());
        InvalidateCurve(curve);
        curve->Delete();
        curve = nullptr;
        return;
    }
    if (a < 1 || a + 1 >= static_cast<int32_t>(points->size())) return;
    if (invalidate) InvalidateCurve(curve);
    PostChange(curve);
    points->erase(points->begin() + (a - 1), points->begin() + (a + 2));
    Changed(curve);
    if (invalidate) InvalidateCurve(curve);
}
