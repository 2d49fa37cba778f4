// The chain tool's drag, click and dialog.
#include "editing/tools/Chain.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/tools/BondClicks.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/ToolConstraint.h"
#include "framework/Cursor.h"
#include "framework/Dialog.h"
#include "framework/Event.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"
#include "document/selection/SelectionKinds.h"

namespace {

// Builds zig-zag chains of single bonds, from a drag or from a number of atoms. During a drag
// Chain_Shape turns the pointer's offset into direction, size and count, Tool_TrackChain draws the
// resulting points in a buffer, and atoms and bonds are made only on release. A click goes to
// Tool_AddChain, directly or through the dialog, and grows the chain step by step from a placed
// click bond. Both ways share the stored chain length, which a drag or the dialog updates and
// Tool_AddChain reads.
constexpr double kChainPi = 3.14159265358979323846;
constexpr double kStep15 = kChainPi / 12;
constexpr int16_t kDialogAddChain = 274;
constexpr int16_t kDialogAttachChain = 275;
constexpr int32_t kItemAdd = 1;
constexpr int32_t kItemLength = 3;

SVAtom* ChainAtomAt(SVDrawing* drawing, const DPoint& point, const SVObject* skip = nullptr) {
    return static_cast<SVAtom*>(Drawing_FindObjectAt(*drawing, point, skip));
}

double Distance(const DPoint& a, const DPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// An angle brought into -pi .. pi.
double Normalized(double a) {
    while (a > kChainPi) a -= 2 * kChainPi;
    while (a < -kChainPi) a += 2 * kChainPi;
    return a;
}

// The angle between each bond and the chain's axis, in radians. A chain angle of 120 degrees gives
// 30 degrees, so a bond of length 30 advances 25.98 along the axis and 15 across it.
double HalfTurn(const SVObject* object) { return (180.0 - object->GetChainAngle()) * kChainPi / 360.0; }

class AddChainDialog : public VwDialog {
public:
    AddChainDialog(int32_t resourceId, SVDrawing* drawing, const DPoint& point)
        : VwDialog(resourceId), drawing_(drawing), point_(point) {}
    void InitItems() override { SetItemInt(kItemLength, Tool_ChainLength()); }
    // A plain dialog never runs its idle step; this one does while it is shown, so that Add
    // follows the number being typed.
    bool IsActive() override { return Window() && IsWindowVisible(Window()); }
    void OnIdle() override {
        int32_t length = 0;
        EnableItem(kItemAdd, Chain_ParseLength(GetItemText(kItemLength).c_str(), length));
    }
    bool TryClose(int32_t item) override {
        if (item != kItemAdd) return VwDialog::TryClose(item);
        int32_t length = 0;
        // The text is parsed again here and before the base class closes the window; a bad number
        // beeps and keeps the dialog open.
        if (!Chain_ParseLength(GetItemText(kItemLength).c_str(), length)) {
            Sound_SysBeep(5);
            return false;
        }
        if (!VwDialog::TryClose(item)) return false;
        Document* document = drawing_->GetDocument();
        // The length is stored, and the chain added, only if the document is still open after the
        // dialog closes. The store comes first because Tool_AddChain reads it.
        if (!Document_IsOpen(document)) return true;
        Tool_ChainLength() = length;
        Tool_AddChain(drawing_, point_);
        return true;
    }

private:
    SVDrawing* drawing_;
    DPoint point_;
};

int32_t countShown = 0;

// The count beside the chain's end, erased behind; the rectangle it covers.
Rect DrawCount(VwPort* port, int32_t count, Point end, double direction, int32_t tolerance) {
    countShown = count;
    const std::string text = std::to_string(count);
    VwFontRecord* previous = Port_SetFontRecord(port, Font_GetSystemFont());
    const int32_t w = Port_StringWidth(port, text);
    int32_t c = static_cast<int32_t>(Port_GetFontCapHeight(port));
    if (c < 1) c = 12;
    const int32_t t = tolerance;
    int32_t base = 0, start = 0;
    // The count sits beyond the end in quarter-turn sectors: left of it near pi or -pi, below it
    // near pi/2, right of it near 0, and otherwise above it.
    if (direction < -3 * kChainPi / 4 || direction > 3 * kChainPi / 4) {
        base = end.v + c / 2;
        start = end.h - t - w;
    } else if (direction > kChainPi / 4) {
        base = end.v + c + t;
        start = end.h - w / 2;
    } else if (direction > -kChainPi / 4) {
        base = end.v + c / 2;
        start = end.h + t;
    } else {
        base = end.v - t;
        start = end.h - w / 2;
    }
    // Spreads the tolerance around the text. With t 4, capital height 10 and width 20 the box is
    // 14 high and 24 wide, 2 pixels clear on each side.
    const int32_t half = (t + 1) / 2;
    const Rect box{base + half - c - t, start - half, base + half, start - half + t + w};
    Port_EraseRect(port, box);
    port->MoveTo(start, base);
    port->DrawString(text.c_str());
    if (previous) Port_SetFontRecord(port, previous);
    return box;
}

// A count of bonds from a quotient of lengths, never beyond the longest chain: a chain angle near
// 0 or a bond length near 0 from a document's settings makes the step tiny and the quotient huge.
int32_t BondCount(double quotient) {
    // Written as a negated less-than so that a quotient that is not a number also ends here and
    // never reaches the integer conversion.
    if (!(quotient < kChainLengthMax)) return kChainLengthMax;
    return quotient > 0 ? static_cast<int32_t>(std::trunc(quotient)) : 0;
}

} // namespace

int32_t Tool_ChainCountShown() { return countShown; }

int32_t& Tool_ChainLength() {
    static int32_t length = 5;
    return length;
}

bool Chain_ParseLength(const char* text, int32_t& length) {
    if (!text) return false;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // The caller's length is written only on success. "12 " gives 12, while "12a", "-1", "1000"
    // and an empty text fail.
    if (*end != '\0' || value < 0 || value > kChainLengthMax) return false;
    length = static_cast<int32_t>(value);
    return true;
}

// With fixed lengths the bond length is given and the pointer's distance sets the count. Without
// them the pointer's smaller offset sets the zig-zag's size and the larger one the count, along a
// horizontal or vertical axis.
ChainShape Chain_Shape(double dx, double dy, double tolerance, double halfTurn, double bondLength,
                       bool fixedLengths, bool fixedAngles) {
    ChainShape shape;
    double d = std::hypot(dx, dy);
    if (fixedLengths) {
        const double r = std::atan2(dy, dx);
        // The snapped angle is the next multiple of 15 degrees upward: 20 degrees gives 30, and
        // -20 gives -15. With dy 0 the direction stays at 0 or 180.
        shape.direction = fixedAngles ? (std::trunc(r / kStep15) + (dy > 0 ? 1 : 0)) * kStep15 : r;
        shape.length = bondLength;
        const double step = std::fabs(bondLength * std::cos(halfTurn));
        if (tolerance > d)
            shape.count = 0;
        else if (d < bondLength)
            shape.count = 1;
        else
            shape.count = step > 0 ? BondCount((d + step / 2) / step) : 0;
    } else {
        bool vertical = std::fabs(dy) > std::fabs(dx);
        double main = vertical ? dy : dx, cross = vertical ? dx : dy;
        shape.direction = vertical ? kChainPi / 2 : 0.0;
        // The axis is turned half round to make the main offset positive; the cross offset changes
        // sign with it, so that the side is measured against the turned axis.
        if (main < 0) {
            main = -main;
            shape.direction += kChainPi;
            cross = -cross;
        }
        shape.side = cross < 0;
        cross = std::fabs(cross);
        shape.length = 2 * cross;
        if (2 * tolerance > shape.length) {
            shape.count = 0;
            // Clearing the distance makes the last test below give 0; otherwise the count would be
            // raised to 2.
            d = 0;
        } else {
            const double y = std::fabs(shape.length * std::cos(halfTurn));
            // For an offset of 100 by 15 and a half turn of 30 degrees the length is 30 and the
            // step 25.98, so 124.98 / 25.98 gives 4 bonds.
            shape.count = y == 0 ? 0 : BondCount((y + main - 1) / y);
        }
    }
    // Past the tolerance a chain has at least two bonds, so a count of 0 or 1 set above becomes 2.
    if (tolerance >= d)
        shape.count = 0;
    else if (shape.count < 2)
        shape.count = 2;
    return shape;
}

// Follows the pointer until release, then builds the chain. The first entry of points stays the
// start's attach point throughout, and the last list drawn is the one turned into atoms and bonds.
void Tool_TrackChain(SVAtom* atom, const DPoint& point, bool created) {
    if (!atom || !atom->GetDrawing() || !atom->GetDocument()) return;
    SVDrawing* drawing = atom->GetDrawing();
    Document* document = atom->GetDocument();
    const SVViewTransform& view = *drawing->View();
    int8_t startChar = -1;
    if (SVAtom::HasLabelText(atom)) atom->LabelCharAtPoint(point, startChar, nullptr);
    const DPoint e = atom->GetAttachPoint(startChar);
    std::vector<DPoint> points{e};
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return;
    VwPort* port = buffer.Port();
    buffer.SetRect(atom->GetPixelBounds());
    const double h = HalfTurn(atom);
    Atom_Highlight(atom, document->Port(), -1);
    const int32_t tolerancePixels = SVObject::PickTolerance();
    const double scale = view.scale;
    const double tolerance = tolerancePixels * scale;
    // Only Fixed Lengths follows the Alt key here.
    ToolConstraintScope constraints;
    const bool savedLengths = constraints.SavedLengths();
    Cursor_Set(2);
    const double bondLength = atom->GetSetting(SVSettingId::BondLength).doubleValue;
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    SvSetSelection selection(drawing, false, members);
    const Rect limit = Drag_DrawingRect(*document);
    const auto toPixel = [&](const DPoint& p) { return Point{View_DocToPixelY(view, p.y), View_DocToPixelX(view, p.x)}; };
    // The pixel where the pointer's movement was last taken into account; small moves leave it
    // alone so that they add up.
    Point recorded = toPixel(e);
    double lastRaw = 0.0, drawnL = 0.0, drawnM = -1.0;
    int32_t drawnN = -1;
    bool lastLengths = savedLengths;
    DPoint reference = e;
    Rect lastArea{};
    bool first = true;

    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        // An unmoved pointer skips the pass before any key is read, except on the first pass or
        // after a scroll.
        if (!scrolled && !first && pixel.v == recorded.v && pixel.h == recorded.h) continue;
        first = false;
        Rect area = scrolled ? limit : atom->GetPixelBounds();
        const DPoint p{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        const bool lengths = Event_IsKeyDown(kMacOptionKey) ? !savedLengths : savedLengths;
        Tool_SetFixedLengths(lengths);
        const bool angles = Tool_FixedAngles();
        const double dx = p.x - e.x, dy = p.y - e.y;
        // In this mode the chain follows the pointer bond by bond instead of being straight. It
        // extends points already laid, so it needs one bond to start from.
        const bool path = lengths && angles && Event_IsKeyDown(kMacControlKey) && points.size() >= 2;
        ChainShape shape = Chain_Shape(dx, dy, tolerance, h, bondLength, lengths, angles);
        double l = shape.direction, m = shape.length;
        int32_t n = shape.count;
        bool k = shape.side;
        if (n == 0 && !path) {
            m = l = 0;
            recorded = pixel;
        } else if (!path) {
            if (lengths) {
                // Brings the previous angle within half a turn of the new one, so that crossing
                // the 180 degree line is no jump. From 3.1 to -3.1 the old angle becomes about
                // -3.18, and the move counts as a small positive turn.
                const double r = std::atan2(dy, dx);
                while (lastRaw < r - kChainPi) lastRaw += 2 * kChainPi;
                while (lastRaw > r + kChainPi) lastRaw -= 2 * kChainPi;
                k = r >= lastRaw;
                lastRaw = r;
                const int32_t mv = pixel.v - recorded.v, mh = pixel.h - recorded.h;
                // Moves under about 3.5 pixels keep the drawn side and snapped direction. A move
                // of 2 by 2 gives 8 and is held back; 3 by 2 gives 13 and passes.
                if (mv * mv + mh * mh < 12 && lengths == lastLengths) {
                    k = true;
                    if (angles) l = drawnL;
                } else {
                    // Movement within 45 degrees of the chain's axis, outward or back, lengthens
                    // or shortens it rather than turning it, so a snapped direction holds while
                    // the pointer is within 15 degrees of it.
                    const double along = std::fabs(Normalized(std::atan2(double(mv), double(mh)) - r));
                    if (along > 3 * kChainPi / 4 || along < kChainPi / 4) {
                        k = true;
                        if (angles && std::fabs(Normalized(r - drawnL)) < kStep15) l = drawnL;
                    }
                    recorded = pixel;
                }
            } else {
                recorded = pixel;
            }
        } else {
            m = bondLength;
            const DPoint last = points.back();
            // Nothing changes until the pointer has gone two thirds of a bond from the reference
            // or a full bond from the last point. Each pass then adds or removes one point at
            // most.
            if (!(Distance(p, reference) < 2 * m / 3 && Distance(p, last) < m)) {
                const DPoint before = points[points.size() - 2];
                const double a = std::atan2(last.y - before.y, last.x - before.x);
                // The two possible next points turn the last bond by twice the half turn either
                // way: 60 degrees for a chain angle of 120. The one nearer the pointer is taken.
                const DPoint plus{last.y + m * std::sin(a + 2 * h), last.x + m * std::cos(a + 2 * h)};
                const DPoint minus{last.y + m * std::sin(a - 2 * h), last.x + m * std::cos(a - 2 * h)};
                const DPoint kept = Distance(plus, p) < Distance(minus, p) ? plus : minus;
                // When the point before the last is nearer the pointer than the new one would be,
                // the pointer is going back and the last bond is taken off.
                if (Distance(kept, p) > Distance(before, p)) {
                    points.pop_back();
                    reference = points.back();
                } else {
                    points.push_back(kept);
                    reference = p;
                }
            }
            n = static_cast<int32_t>(points.size()) - 1;
            recorded = pixel;
        }
        lastLengths = lengths;

        // The side is not remembered between passes. A false k forces a redraw, while a true k
        // with the same count, length and direction leaves the picture, and so its side, as it is.
        if (!(scrolled || n != drawnN || m != drawnM || l != drawnL || !k)) continue;
        drawnL = l;
        drawnM = m;
        drawnN = n;
        buffer.Draw(false);
        if (n > 0) {
            if (!path) {
                points.assign(1, e);
                const double stepX = std::fabs(m * std::cos(h));
                double j = std::fabs(m * std::sin(h)) * (k ? -1 : 1);
                DPoint raw = e;
                const double cl = std::cos(l), sl = std::sin(l);
                for (int32_t i = 0; i < n; ++i) {
                    // Lays the chain along the x axis first, y before x in DPoint. With length 30
                    // and a 30 degree half turn the points are 25.98 apart along it and alternate
                    // between 15 off the axis and on it.
                    raw = DPoint{raw.y + j, raw.x + stepX};
                    j = -j;
                    // Turns the point about the start by the chain's direction.
                    DPoint turned{e.y + (raw.x - e.x) * sl + (raw.y - e.y) * cl,
                                  e.x + (raw.x - e.x) * cl - (raw.y - e.y) * sl};
                    const DPoint& previous = points.back();
                    // Coordinates within one pixel of the previous point's are made equal, giving
                    // exactly upright or level bonds. The raw point is left unsnapped, so the
                    // corrections do not add up along the chain.
                    if (std::fabs(turned.x - previous.x) <= scale) turned.x = previous.x;
                    if (std::fabs(turned.y - previous.y) <= scale) turned.y = previous.y;
                    points.push_back(turned);
                }
            }
            for (size_t i = 1; i < points.size(); ++i) {
                const Point at = toPixel(points[i]);
                Drag_WidenRect(area, Rect{at.v - 1, at.h - 1, at.v + 2, at.h + 2});
            }
            port->SetForeIndex(3);
            drawing->DrawPolyline(port, points);
            port->SetForeIndex(0);
            // A start atom made by this press is counted too, so four bonds show 5 then, and 4
            // from an existing atom.
            Drag_WidenRect(area, DrawCount(port, created ? n + 1 : n, toPixel(points.back()), l, tolerancePixels));
            for (size_t i = 1; i < points.size(); ++i)
                if (SVAtom* at = ChainAtomAt(drawing, points[i], atom)) {
                    Atom_Highlight(at, port, -1);
                    Drag_WidenRect(area, Atom_HighlightRect(at, -1));
                }
        } else {
            Atom_Highlight(atom, port, -1);
            Drag_WidenRect(area, Atom_HighlightRect(atom, -1));
            points.assign(1, e);
        }
        Drag_RenderObject(atom, port);
        Rect shown = area;
        // Includes the area of the previous step, so that a chain that shrinks or turns leaves
        // nothing behind.
        Drag_WidenRect(shown, lastArea);
        buffer.Show(shown);
        lastArea = area;
    }

    // Release: the atoms and bonds are made, each with its own record.
    Tool_SetFixedLengths(savedLengths);
    buffer.Draw(true);
    SVAtom* previous = atom;
    int8_t previousChar = startChar;
    VwPort* window = document->Port();
    for (size_t i = 1; i < points.size(); ++i) {
        // An atom already at the point is joined instead of making a new one. Skipping the
        // previous atom keeps a short step from finding the atom it starts from.
        SVAtom* next = ChainAtomAt(drawing, points[i], previous);
        int8_t nextChar = -1;
        if (next) {
            if (SVAtom::HasLabelText(next)) next->LabelCharAtPoint(points[i], nextChar, nullptr);
        } else {
            // A new atom goes into the same fragment as its predecessor, if that has one.
            SVObject* fragment = previous->Parent() && previous->Parent()->IsFragment() ? previous->Parent() : nullptr;
            next = drawing->CreateAtom(points[i], fragment, -1);
            if (!next) break;
        }
        previous->MarkChanged();
        // A pair that is already bonded gets no second bond, but the chain still moves on through
        // it.
        if (!previous->FindBondTo(next, -1, -1)) {
            SVBond* bond = drawing->CreateBond(next, previous, 1, 1, nextChar, previousChar, -1);
            if (!bond) break;
            Drag_RenderObject(bond, window);
        }
        SVAtom::ReparseLabel(previous, nullptr);
        Drag_RenderObject(previous, window);
        next->Recompute();
        previous = next;
        previousChar = nextChar;
    }
    document->SetLastToolObject(previous);
    previous->MarkChanged();
    SVAtom::ReparseLabel(previous, nullptr);
    Drag_RenderObject(previous, window);
    buffer.Show(limit);
    document->InvalidateRect(limit);
    // The counts -1 (nothing drawn) and 0 (pointer back at the start) keep the earlier length.
    if (drawnN > 0) Tool_ChainLength() = drawnN;
}

void Tool_ClickChain(SVDrawing* drawing, const DPoint& point, bool option) {
    if (!drawing) return;
    if (option) {
        Tool_AddChain(drawing, point);
        return;
    }
    auto* dialog = new AddChainDialog(ChainAtomAt(drawing, point) ? kDialogAttachChain : kDialogAddChain, drawing, point);
    dialog->RunModal(true, 0);
}

void Tool_AddChain(SVDrawing* drawing, const DPoint& point) {
    if (!drawing || !drawing->GetDocument()) return;
    Document* document = drawing->GetDocument();
    int32_t n = Tool_ChainLength();
    if (n < 1) return;
    if (n > kChainLengthMax) n = kChainLengthMax;
    VwPort* port = drawing->Port();
    if (!ChainAtomAt(drawing, point)) {
        if (n == 1) {
            // A chain of one atom is that atom alone.
            if (SVAtom* only = drawing->CreateAtom(point, nullptr, -1)) {
                Drag_RenderObject(only, port);
                document->SetLastToolObject(only);
                document->InvalidateRect(only->GetPixelBounds());
            }
            return;
        }
        // On empty space the number counts atoms, on an existing atom the bonds to add: 5 gives 5
        // atoms with 4 bonds here, but 5 bonds from an atom.
        --n;
    }
    ClickBondPlace place = Tool_PlaceClickBond(drawing, point);
    if (!place.first || !place.second) return;
    const auto reference = [](SVAtom* atom, int8_t c) {
        return c != -1 && SVAtom::HasLabelText(atom) ? atom->GetAttachPoint(c) : atom->position;
    };
    const DPoint ra = reference(place.first, place.firstChar), rb = reference(place.second, place.secondChar);
    const double h = (180.0 - drawing->Setting(SVSettingId::ChainAngle).doubleValue) * kChainPi / 360.0;
    const double length = drawing->Setting(SVSettingId::BondLength).doubleValue;
    const double c = length * std::cos(h), s = length * std::sin(h);
    const double dx = rb.x - ra.x, dy = rb.y - ra.y;
    const bool vertical = std::fabs(dy) > std::fabs(dx);
    // The longer side of the first bond picks the axis, which gets the cosine part; the signs come
    // from the first bond. For a bond of 30 going right and up the steps are 25.98 and -15.
    double stepX = vertical ? s : c, stepY = vertical ? c : s;
    if (dx < 0) stepX = -stepX;
    if (dy < 0) stepY = -stepY;
    place.first->RefreshLabel();
    SVAtom* cur = place.first;
    SVAtom* next = place.second;
    int8_t curChar = place.firstChar, nextChar = place.secondChar;
    for (int32_t i = 0; i < n; ++i) {
        if (!cur->FindBondTo(next, curChar, nextChar)) {
            if (SVBond* bond = drawing->CreateBond(cur, next, 1, 1, curChar, nextChar, -1)) {
                SVAtom::ReparseLabel(cur, nullptr);
                SVAtom::ReparseLabel(next, nullptr);
                Drag_RenderObject(bond, port);
                bond->RefreshWithAtoms();
            }
        }
        if (i == n - 1) break;
        cur = next;
        curChar = nextChar;
        // Reversing the step across the axis before each further atom makes the zig-zag; the step
        // along it stays.
        if (vertical)
            stepX = -stepX;
        else
            stepY = -stepY;
        const DPoint at{cur->position.y + stepY, cur->position.x + stepX};
        next = ChainAtomAt(drawing, at);
        nextChar = -1;
        // If the search finds the current atom itself, a new atom is made, since a bond needs two
        // different ends.
        if (next && next != cur) {
            if (SVAtom::HasLabelText(next)) next->LabelCharAtPoint(at, nextChar, nullptr);
            next->RefreshLabel();
        } else {
            next = drawing->CreateAtom(at, nullptr, -1);
            if (!next) break;
        }
    }
    // next is none when an atom could not be created; the chain then ends at cur.
    document->SetLastToolObject(next ? next : cur);
    document->InvalidateRect(Drag_DrawingRect(*document));
}
