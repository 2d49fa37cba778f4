// Item pictures drawn by code. Every picture is laid out on a box inset 3 pixels from the item's
// rectangle and drawn in black, with grey for shading and white for the hollow of shapes; on an
// image of the port's smooth renderer its lines, shapes, curves and letters are smooth.
#include "palettes/toolbars/ToolPictures.h"

#include "framework/PortCairo.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Draws the picture of a tool item from its number. ToolPicture_Draw wraps the device context and
// the item's rectangle in an Ink, finds the number range that holds the item and calls that
// range's function, which draws through the Ink. Most shapes are tried with the smooth PortCairo
// calls first and fall back to GDI when those return false. The range table also bounds the
// numbers the drawing functions get, and several of them use the number as an array index without
// a check of their own. A number outside the ranges draws nothing.
constexpr COLORREF kPictureInk = RGB(0, 0, 0);
constexpr COLORREF kShade = RGB(128, 128, 128);
constexpr COLORREF kHollow = RGB(255, 255, 255);
constexpr double kPi = 3.14159265358979323846;

// Interior and outline of a shape. None and Dashed leave the background visible; Hollow is filled
// white, Shaded grey and Solid black. Shadowed is a white shape over a black copy of itself, and
// Dashed has a dotted outline.
enum class Fill { None, Hollow, Shaded, Solid, Shadowed, Dashed };

// A drawing surface over the inset box of one item.
class Ink {
public:
    // A RECT excludes its right and bottom edges, so minus 4 leaves the same 3 pixels there as on
    // the other sides. R() and B() are thus the last columns and rows inside the box: an item from
    // 0 to 24 gives 3 to 20, W() 17 and CX() 11. Callers add 1 to them where GDI shapes exclude
    // the edge.
    Ink(HDC dc, const RECT& r) : dc_(dc), box_{r.left + 3, r.top + 3, r.right - 4, r.bottom - 4} {}

    int L() const { return box_.left; }
    int T() const { return box_.top; }
    int R() const { return box_.right; }
    int B() const { return box_.bottom; }
    int CX() const { return (box_.left + box_.right) / 2; }
    int CY() const { return (box_.top + box_.bottom) / 2; }
    int W() const { return box_.right - box_.left; }
    int H() const { return box_.bottom - box_.top; }

    // The pen has to be selected before the smooth call, which is passed neither colour nor width.
    // GDI's LineTo leaves out the end pixel, which is why several callers pass an end one pixel
    // further.
    void Line(int x0, int y0, int x1, int y1, int width = 1, COLORREF c = kPictureInk) {
        HPEN pen = CreatePen(PS_SOLID, width, c);
        HGDIOBJ old = SelectObject(dc_, pen);
        MoveToEx(dc_, x0, y0, nullptr);
        if (!PortCairo_LineTo(dc_, POINT{x0, y0}, POINT{x1, y1})) LineTo(dc_, x1, y1);
        SelectObject(dc_, old);
        DeleteObject(pen);
    }
    // Dashes of 2 pixels with gaps of 2 along a segment.
    void Dashed(int x0, int y0, int x1, int y1) {
        const double len = std::hypot(x1 - x0, y1 - y0);
        // A segment of length 10 gives dashes 0 to 2, 4 to 6 and 8 to 10, the last one cut at the
        // end by the minimum. With length 0 the loop does not run, so nothing is divided by zero.
        for (double s = 0; s < len; s += 4) {
            const double e = std::min(len, s + 2);
            Line(int(x0 + (x1 - x0) * s / len), int(y0 + (y1 - y0) * s / len), int(x0 + (x1 - x0) * e / len),
                 int(y0 + (y1 - y0) * e / len));
        }
    }
    // The fill colour counts only for a closed, filled shape; otherwise the null brush is
    // selected. A closed outline needs no repeated first point, since Polygon joins the last
    // corner to the first.
    void Poly(const std::vector<POINT>& p, bool closed, COLORREF fill, bool filled, int width = 1) {
        HPEN pen = CreatePen(PS_SOLID, width, kPictureInk);
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldPen = SelectObject(dc_, pen);
        HGDIOBJ oldBrush = SelectObject(dc_, filled ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        if (closed) {
            if (!PortCairo_Polygon(dc_, p.data(), p.size()))
                Polygon(dc_, p.data(), static_cast<int>(p.size()));
        } else if (!PortCairo_Polyline(dc_, p.data(), p.size())) {
            Polyline(dc_, p.data(), static_cast<int>(p.size()));
        }
        // The former objects go back first, because GDI does not delete a pen or brush that is
        // still selected.
        SelectObject(dc_, oldBrush);
        SelectObject(dc_, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    void Shape(bool ellipse, int l, int t, int r, int b, Fill fill, int round = 0) {
        // The shadow is the same shape in black, 2 pixels right and down, drawn first so that the
        // white shape covers all but its lower right rim. The recursion ends there, as Solid has
        // no shadow.
        if (fill == Fill::Shadowed) Shape(ellipse, l + 2, t + 2, r + 2, b + 2, Fill::Solid, round);
        HPEN pen = fill == Fill::Dashed ? CreatePen(PS_DOT, 1, kPictureInk) : CreatePen(PS_SOLID, 1, kPictureInk);
        const COLORREF colour = fill == Fill::Solid ? kPictureInk : fill == Fill::Shaded ? kShade : kHollow;
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ oldPen = SelectObject(dc_, pen);
        const bool filled = fill != Fill::None && fill != Fill::Dashed;
        HGDIOBJ oldBrush = SelectObject(dc_, filled ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        // The ellipse flag wins over a corner size; a corner size of 0 means square corners.
        if (ellipse) {
            if (!PortCairo_Ellipse(dc_, RECT{l, t, r, b})) Ellipse(dc_, l, t, r, b);
        } else if (round) {
            if (!PortCairo_RoundRect(dc_, RECT{l, t, r, b}, round, round))
                RoundRect(dc_, l, t, r, b, round, round);
        } else {
            Rectangle(dc_, l, t, r, b);
        }
        SelectObject(dc_, oldBrush);
        SelectObject(dc_, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    // The right and bottom edges are excluded, so this covers 3 by 3 pixels with (x, y) in the
    // middle.
    void Dot(int x, int y) { Shape(true, x - 1, y - 1, x + 2, y + 2, Fill::Solid); }
    void Text(const char* text, int height = 12, bool bold = false) {
        // A negative height asks for the height of the characters, without the internal leading
        // that a positive one would include.
        HFONT font = CreateFontA(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
        HGDIOBJ old = SelectObject(dc_, font);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, kPictureInk);
        // Letters may reach 2 pixels beyond the box on all sides; the 3 at the right and bottom
        // makes up for the excluded edge.
        RECT r{box_.left - 2, box_.top - 2, box_.right + 3, box_.bottom + 3};
        // Centred in the box as DrawText centres one line: the text's extent, from its top.
        SIZE size{};
        const int length = static_cast<int>(std::strlen(text));
        // The computed position is the text's top left corner, so the alignment must match it. It
        // is put back before the DrawTextA fallback, which does its own centring.
        const UINT align = SetTextAlign(dc_, TA_LEFT | TA_TOP);
        const bool smooth = GetTextExtentPoint32A(dc_, text, length, &size) &&
                            PortCairo_TextOut(dc_, (r.left + r.right - size.cx) / 2,
                                              (r.top + r.bottom - size.cy) / 2, text, length);
        SetTextAlign(dc_, align);
        if (!smooth) DrawTextA(dc_, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc_, old);
        DeleteObject(font);
    }
    // A regular polygon of n corners around the centre, the first corner straight up.
    std::vector<POINT> Ring(int n, double radius, double turn = 0) const {
        std::vector<POINT> p;
        for (int k = 0; k < n; ++k) {
            // Since y grows downwards, minus a quarter turn points up and growing k runs
            // clockwise: four corners come as top, right, bottom, left. Turn is in radians.
            const double a = -kPi / 2 + turn + 2 * kPi * k / n;
            p.push_back({int(std::lround(CX() + radius * std::cos(a))), int(std::lround(CY() + radius * std::sin(a)))});
        }
        return p;
    }
    // An arrow head at (x, y) pointing along (dx, dy); half draws one barb only (the other one
    // with otherBarb).
    void Head(int x, int y, double dx, double dy, bool filled, bool half = false, bool otherBarb = false) {
        // The direction must not be (0, 0), as it is divided by its length.
        const double len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
        const POINT tip{x, y};
        // The barbs end 5 pixels behind the tip and 3 to the side. For a tip at (20, 10) pointing
        // right, a is (15, 13), below the shaft, and b is (15, 7), above it.
        const POINT a{int(x - 5 * dx - 3 * dy), int(y - 5 * dy + 3 * dx)};
        const POINT b{int(x - 5 * dx + 3 * dy), int(y - 5 * dy - 3 * dx)};
        // Checked before filled, so a half head is a single stroke whatever filled says.
        if (half) {
            const POINT barb = otherBarb ? a : b;
            Line(tip.x, tip.y, barb.x, barb.y);
        } else if (filled) {
            Poly({tip, a, b}, true, kPictureInk, true);
        } else {
            Poly({a, tip, b}, false, kPictureInk, false);
        }
    }
    // Angles are in radians, 0 at the right and growing counter-clockwise, because the sine is
    // subtracted from y. If to is less than from, the arc runs clockwise.
    void Arc(int l, int t, int r, int b, double from, double to, bool dashed = false) {
        const int cx = (l + r) / 2, cy = (t + b) / 2;
        const double rx = (r - l) / 2.0, ry = (b - t) / 2.0;
        const int steps = 24;
        if (!dashed) {
            // One line through the steps' ends, so that no joint is inked twice.
            std::vector<POINT> p;
            for (int k = 0; k <= steps; ++k) {
                const double a = from + (to - from) * k / steps;
                p.push_back({int(cx + rx * std::cos(a)), int(cy - ry * std::sin(a))});
            }
            HPEN pen = CreatePen(PS_SOLID, 1, kPictureInk);
            HGDIOBJ old = SelectObject(dc_, pen);
            const bool smooth = PortCairo_Polyline(dc_, p.data(), p.size());
            SelectObject(dc_, old);
            DeleteObject(pen);
            // When the smooth call declines, the loop below draws the same arc as 24 separate
            // lines.
            if (smooth) return;
        }
        for (int k = 0; k < steps; ++k) {
            // Dashes are the even steps, so 12 of the 24 pieces are drawn, and their length
            // follows the size of the arc.
            if (dashed && (k % 2)) continue;
            const double a0 = from + (to - from) * k / steps, a1 = from + (to - from) * (k + 1) / steps;
            Line(int(cx + rx * std::cos(a0)), int(cy - ry * std::sin(a0)), int(cx + rx * std::cos(a1)),
                 int(cy - ry * std::sin(a1)));
        }
    }
    HDC Dc() const { return dc_; }

private:
    HDC dc_;
    RECT box_;
};

// --- Bonds and rings ----------------------------------------------------------------------------------

void Bond(Ink& k, int style) {
    // All styles run from the lower left to the upper right corner. A style without a case draws
    // nothing.
    const int x0 = k.L(), y0 = k.B(), x1 = k.R(), y1 = k.T();
    switch (style) {
    case 1: k.Line(x0, y0, x1, y1); break;
    case 2: k.Dashed(x0, y0, x1, y1); break;
    case 3:
    case 4:
        // Seven strokes across the bond, at its ends and at each sixth between. Style 3 keeps the
        // half width at 2, while style 4 widens it as 1, 1, 2, 2, 3, 3, 4, which makes a wedge.
        // The strokes run down to the right, square to the bond if the box is square.
        for (int i = 0; i <= 6; ++i) {
            const int x = x0 + (x1 - x0) * i / 6, y = y0 + (y1 - y0) * i / 6;
            const int half = style == 3 ? 2 : 1 + i / 2;
            k.Line(x - half, y - half, x + half + 1, y + half + 1);
        }
        break;
    case 6: k.Line(x0, y0, x1, y1, 3); break;
    // A triangle with its point at the lower left and its wide end at the upper right; style 10
    // uses the same corners with a white interior.
    case 7: k.Poly({{x0, y0}, {x1 - 3, y1 - 1}, {x1 + 1, y1 + 3}}, true, kPictureInk, true); break;
    case 10: k.Poly({{x0, y0}, {x1 - 3, y1 - 1}, {x1 + 1, y1 + 3}}, true, kHollow, true); break;
    case 9: {
        std::vector<POINT> p;
        for (int i = 0; i <= 16; ++i) {
            // The sine runs through two full waves, 8 steps each, and swings 2 pixels to either
            // side. The factor 0.7, about the sine of 45 degrees, splits the swing evenly between
            // x and y.
            const double t = i / 16.0, w = 2.0 * std::sin(t * 4 * kPi);
            p.push_back({int(x0 + (x1 - x0) * t + w * 0.7), int(y0 + (y1 - y0) * t + w * 0.7)});
        }
        k.Poly(p, false, kPictureInk, false);
        break;
    }
    default: break;
    }
}

// Parallel lines across the box, n of them; dashed is a mask of dashed lines, bold of thick ones.
void Lines(Ink& k, int n, int dashed = 0, int bold = 0) {
    // The group is centred on CY(): two lines lie at CY() - 2 and + 2, three at - 4, 0 and + 4.
    const int gap = 4, top = k.CY() - (n - 1) * gap / 2;
    for (int i = 0; i < n; ++i) {
        const int y = top + i * gap;
        // Bit 0 stands for the top line, so a mask of 2 means the second one and 3 the first two.
        // A line in both masks is dashed, not thick.
        if (dashed & (1 << i))
            k.Dashed(k.L(), y, k.R(), y);
        else
            k.Line(k.L(), y, k.R(), y, (bold & (1 << i)) ? 2 : 1);
    }
}

void RingPicture(Ink& k, int item) {
    const double radius = std::min(k.W(), k.H()) / 2.0 + 0.5;
    switch (item) {
    case 1096:
    case 1097: {
        // The two items mirror each other: s turns the x offsets around the centre, while the
        // heights stay the same.
        const int s = item == 1096 ? 1 : -1, cx = k.CX();
        std::vector<POINT> p{{cx - 7 * s, k.CY() + 1}, {cx - 3 * s, k.CY() - 3}, {cx + 2 * s, k.CY() - 1},
                             {cx + 7 * s, k.CY() - 4}, {cx + 3 * s, k.CY() + 3}, {cx - 2 * s, k.CY() + 1}};
        k.Poly(p, true, kPictureInk, false);
        return;
    }
    case 1098:
    case 1099: {
        // The inner ring has the same corners at a radius 2.5 pixels smaller, so its sides run
        // parallel to the outer ones.
        const int n = item == 1098 ? 5 : 6;
        const std::vector<POINT> outer = k.Ring(n, radius), inner = k.Ring(n, radius - 2.5);
        k.Poly(outer, true, kPictureInk, false);
        // The inner lines of the double bonds, shortened at both ends.
        for (int e = 0; e + (n == 5 ? 1 : 0) < n; e += 2) {
            // Every second side gets an inner line: sides 0 and 2 of the five-cornered ring, and
            // 0, 2 and 4 of the six-cornered one. The shorter bound for five keeps side 4 from
            // meeting side 0 at a corner. A sixth is cut off at either end, leaving two thirds.
            const POINT a = inner[e], b = inner[(e + 1) % n];
            k.Line(a.x + (b.x - a.x) / 6, a.y + (b.y - a.y) / 6, b.x - (b.x - a.x) / 6, b.y - (b.y - a.y) / 6);
        }
        return;
    }
    default:
        // The number gives the corners: MainPicture passes 1090 to 1095 here, which makes 3 to 8.
        k.Poly(k.Ring(item - 1087, radius), true, kPictureInk, false);
    }
}

// --- Main palette ------------------------------------------------------------------------------------------

void MainPicture(Ink& k, int item) {
    switch (item) {
    case 1066: {
        HPEN pen = CreatePen(PS_DOT, 1, kPictureInk);
        HGDIOBJ old = SelectObject(k.Dc(), pen);
        SelectObject(k.Dc(), GetStockObject(NULL_BRUSH));
        // The ellipse ends 4 pixels above the bottom to leave room for the short tail drawn below
        // it.
        Ellipse(k.Dc(), k.L(), k.T(), k.R(), k.B() - 4);
        SelectObject(k.Dc(), old);
        DeleteObject(pen);
        k.Line(k.CX() - 2, k.B() - 4, k.CX() - 4, k.B());
        return;
    }
    case 1067: k.Shape(false, k.L(), k.T() + 1, k.R(), k.B() - 1, Fill::Dashed); return;
    case 1068: Bond(k, 1); return;
    case 1069:
        k.Poly({{k.L(), k.B() - 5}, {k.CX() + 2, k.T()}, {k.R(), k.T() + 5}, {k.CX() - 2, k.B()}}, true, kHollow, true);
        k.Line(k.CX() - 4, k.CY() - 3, k.CX() + 4, k.CY() + 3);
        return;
    case 1070:
        k.Line(k.L(), k.B() - 3, k.R() - 3, k.T());
        k.Line(k.L() + 3, k.B(), k.R(), k.T() + 3);
        return;
    case 1071: k.Text("A", 14, true); return;
    case 1072: Bond(k, 2); return;
    case 1073: {
        // Start, two control points and end of one curve. The control points lie 2 pixels above
        // and below the box and pull the line into an S without being on it.
        const POINT p[] = {{k.L(), k.B()}, {k.L() + 2, k.T() - 2}, {k.R() - 2, k.B() + 2}, {k.R(), k.T()}};
        if (!PortCairo_PolyBezier(k.Dc(), p, 4)) PolyBezier(k.Dc(), p, 4);
        return;
    }
    case 1074: Bond(k, 3); return;
    case 1075: k.Line(k.L(), k.CY(), k.R() - 1, k.CY()); k.Head(k.R(), k.CY(), 1, 0, true); return;
    case 1076: Bond(k, 4); return;
    case 1077:
        // Both ellipses are 7 pixels wide around CX() and share the row CY(), so they touch in the
        // middle.
        k.Shape(true, k.CX() - 3, k.T(), k.CX() + 4, k.CY() + 1, Fill::Solid);
        k.Shape(true, k.CX() - 3, k.CY(), k.CX() + 4, k.B() + 1, Fill::Hollow);
        return;
    case 1078: Bond(k, 6); return;
    case 1079:
        k.Shape(false, k.L(), k.T(), k.CX() + 3, k.CY() + 3, Fill::Hollow);
        k.Shape(true, k.CX() - 2, k.CY() - 2, k.R() + 1, k.B() + 1, Fill::None);
        return;
    case 1080: Bond(k, 7); return;
    case 1081: k.Text("[ ]", 14); return;
    case 1082: Bond(k, 10); return;
    case 1083:
        k.Shape(true, k.L() + 1, k.T() + 1, k.R(), k.B(), Fill::Hollow);
        k.Line(k.CX() - 3, k.CY(), k.CX() + 4, k.CY());
        k.Line(k.CX(), k.CY() - 3, k.CX(), k.CY() + 4);
        return;
    case 1084: Bond(k, 9); return;
    // The upper half of an ellipse that reaches below the box. For a box from 3 to 20 it spans 5
    // to 28 with its centre at 16, so the drawn half stays inside.
    case 1085: k.Arc(k.L(), k.T() + 2, k.R(), k.B() + 8, 0, kPi); return;
    case 1086:
        k.Shape(false, k.L(), k.T() + 1, k.R() + 1, k.B(), Fill::Hollow);
        k.Line(k.CX(), k.T() + 1, k.CX(), k.B());
        k.Line(k.L(), k.CY(), k.R(), k.CY());
        return;
    case 1087: k.Text("Q", 13, true); return;
    case 1088:
        k.Poly({{k.L(), k.CY() + 3}, {k.L() + 4, k.CY() - 3}, {k.CX() + 1, k.CY() + 3}, {k.R() - 4, k.CY() - 3},
                {k.R(), k.CY() + 3}},
               false, kPictureInk, false);
        return;
    case 1089:
        k.Shape(false, k.L(), k.T(), k.R() + 1, k.B() + 1, Fill::Hollow);
        k.Poly(k.Ring(6, 5), true, kPictureInk, false);
        return;
    // Reached by 1090 to 1099, the rest of this function's range.
    default: RingPicture(k, item); return;
    }
}

// --- Sub-palettes ----------------------------------------------------------------------------------------------

void MultiBondPicture(Ink& k, int item) {
    switch (item) {
    case 6001: Lines(k, 2); return;
    // The last argument is the mask of thick lines: 2 thickens the lower one. The next two items
    // dash the lower line, then both.
    case 6002: Lines(k, 2, 0, 2); return;
    case 6003: Lines(k, 2, 2); return;
    case 6004: Lines(k, 2, 3); return;
    case 6005:
        k.Line(k.L(), k.CY() - 2, k.R(), k.CY() + 2);
        k.Line(k.L(), k.CY() + 2, k.R(), k.CY() - 2);
        return;
    case 6006: k.Line(k.L(), k.CY(), k.R() - 1, k.CY()); k.Head(k.R(), k.CY(), 1, 0, true); return;
    case 6007: Lines(k, 3); return;
    case 6008: Lines(k, 4); return;
    case 6009: k.Text("A", 11); return;
    case 6010: k.Text("S/D", 8); return;
    case 6011: k.Text("S/A", 8); return;
    case 6012: k.Text("D/A", 8); return;
    default: return;
    }
}

// Arrows: size (0 large, 1 medium, 2 small) and a kind.
enum class ArrowKind { Solid, Hollow, Retro, Bold, Dashed, HalfLeft, HalfRight, Resonance, Equilibrium };

void StraightArrow(Ink& k, ArrowKind kind, int size) {
    // Smaller arrows start further right and keep their tip at the right edge: with a width of 17
    // the start moves by 0, 4 or 8 pixels.
    const int x0 = k.L() + (k.W() * size) / 4, x1 = k.R(), y = k.CY();
    switch (kind) {
    case ArrowKind::Solid: k.Line(x0, y, x1 - 1, y); k.Head(x1, y, 1, 0, true); break;
    case ArrowKind::Hollow:
        k.Line(x0, y, x1 - 5, y);
        k.Poly({{x1, y}, {x1 - 5, y - 3}, {x1 - 5, y + 3}}, true, kHollow, true);
        break;
    case ArrowKind::Retro:
        k.Line(x0, y - 2, x1 - 3, y - 2);
        k.Line(x0, y + 2, x1 - 3, y + 2);
        k.Line(x1 - 5, y - 5, x1, y);
        k.Line(x1, y, x1 - 5, y + 5);
        break;
    // The thick shaft stops 3 pixels short, as it would otherwise stand out on both sides of the
    // head's narrow tip.
    case ArrowKind::Bold: k.Line(x0, y, x1 - 3, y, 3); k.Head(x1, y, 1, 0, true); break;
    case ArrowKind::Dashed: k.Dashed(x0, y, x1 - 3, y); k.Head(x1, y, 1, 0, true); break;
    case ArrowKind::HalfLeft: k.Line(x0, y, x1, y); k.Head(x1, y, 1, 0, false, true); break;
    // Drawn directly, to the point Head would use for its other barb: 5 pixels back and 3 below
    // the shaft.
    case ArrowKind::HalfRight: k.Line(x0, y, x1, y); k.Line(x1, y, x1 - 5, y + 3); break;
    case ArrowKind::Resonance:
        k.Line(x0 + 1, y, x1 - 1, y);
        k.Head(x1, y, 1, 0, true);
        k.Head(x0, y, -1, 0, true);
        break;
    // Two shafts 4 pixels apart: the upper one has its barb at the right end, above it, the lower
    // one at the left end, below it.
    case ArrowKind::Equilibrium:
        k.Line(x0, y - 2, x1, y - 2);
        k.Line(x1, y - 2, x1 - 4, y - 5);
        k.Line(x0, y + 2, x1, y + 2);
        k.Line(x0, y + 2, x0 + 4, y + 5);
        break;
    }
}

// A curved arrow of the given sweep in degrees, clockwise or not, one-sided or not.
void CurvedArrow(Ink& k, int degrees, bool clockwise, bool half) {
    // The sweep is centred on the top of the circle, so the gap is at the bottom. For 270 degrees
    // the ends lie at 225 and -45; clockwise runs from the first to the second, counter-clockwise
    // the other way.
    const double sweep = degrees * kPi / 180, start = kPi / 2 + sweep / 2;
    const double from = clockwise ? start : start - sweep, to = clockwise ? start - sweep : start;
    k.Arc(k.L() + 1, k.T() + 1, k.R(), k.B(), from, to);
    const double rx = (k.R() - k.L() - 1) / 2.0, ry = (k.B() - k.T() - 1) / 2.0;
    const int x = int(k.CX() + rx * std::cos(to)), y = int(k.CY() - ry * std::sin(to));
    const double s = clockwise ? 1 : -1;
    // The head points along the arc's tangent at its end: a clockwise half circle ends at the
    // right, where angle 0 gives (0, 1), straight down. The barb is chosen by the direction so
    // that a half head sits on the outer side of the arc both ways.
    k.Head(x, y, s * std::sin(to), s * std::cos(to), true, half, !clockwise);
}

void ArrowPicture(Ink& k, int item) {
    static const struct {
        int first, last;
        ArrowKind kind;
        int size0;
    } kRuns[] = {
        {12070, 12072, ArrowKind::Solid, 0},       {12073, 12074, ArrowKind::Hollow, 0},
        {12075, 12076, ArrowKind::Retro, 0},       {12077, 12079, ArrowKind::Bold, 0},
        {12084, 12086, ArrowKind::Dashed, 0},      {12091, 12093, ArrowKind::HalfLeft, 0},
        {12098, 12100, ArrowKind::HalfRight, 0},   {12105, 12107, ArrowKind::Resonance, 0},
        {12108, 12110, ArrowKind::Equilibrium, 0},
    };
    // These runs and the curves below cover 12070 to 12110 between them without gaps or overlaps.
    for (const auto& run : kRuns)
        if (item >= run.first && item <= run.last) {
            const int span = run.last - run.first;
            // A run of two items has the large and the small size, so its second item doubles to
            // 2: 12074 is a small hollow arrow. Runs of three use 0, 1 and 2 as they come.
            const int size = span == 1 ? (item - run.first) * 2 : item - run.first;
            StraightArrow(k, run.kind, size);
            return;
        }
    static const struct {
        int first;
        bool clockwise, half;
    } kCurves[] = {{12080, true, false}, {12087, false, false}, {12094, true, true}, {12101, false, true}};
    static const int kSweeps[] = {270, 180, 120, 90};
    // Four items follow each first number, one per sweep: 12089 is 2 past 12087 and so becomes a
    // counter-clockwise arrow of 120 degrees with a full head.
    for (const auto& curve : kCurves)
        if (item >= curve.first && item < curve.first + 4) CurvedArrow(k, kSweeps[item - curve.first], curve.clockwise, curve.half);
}

Fill FillOf(int code) {
    // The code must be 0, 1 or 2; it is not checked.
    static const Fill kFills[] = {Fill::None, Fill::Shaded, Fill::Solid};
    return kFills[code];
}

void OrbitalPicture(Ink& k, int item) {
    // item, shape (0 s, 1 p, 2 dxy, 3 sigma, 4 sp3, 5 dz2, 6 sp lobe, 7 sp3 tilted, 8 dz2 tilted), fill
    static const int kOrbitals[][3] = {
        {12036, 0, 0}, {12037, 0, 1}, {12038, 0, 2}, {12039, 1, 1}, {12040, 1, 2}, {12041, 2, 2}, {12042, 2, 1},
        {12043, 3, 0}, {12044, 3, 1}, {12045, 3, 2}, {12046, 4, 1}, {12047, 4, 2}, {12048, 5, 1}, {12049, 5, 2},
        {12050, 6, 0}, {12051, 6, 1}, {12052, 6, 2}, {12053, 7, 1}, {12054, 7, 2}, {12055, 8, 1}, {12056, 8, 2},
    };
    for (const auto& row : kOrbitals) {
        if (row[0] != item) continue;
        // Code 0 becomes Hollow and not the None of FillOf, so these shapes have a white interior
        // and cover what lies under them.
        const Fill fill = row[2] == 0 ? Fill::Hollow : FillOf(row[2]);
        const int cx = k.CX(), cy = k.CY();
        switch (row[1]) {
        case 0: k.Shape(true, k.L() + 2, k.T() + 2, k.R() - 1, k.B() - 1, fill); break;
        // Two lobes one above the other, of which the upper takes the row's fill and the lower
        // stays white. The flat ring across the middle is added last, over the lobes, for the dz2
        // kinds. The tilted kinds look the same as the upright ones.
        case 1:
        case 5:
        case 8:
            k.Shape(true, cx - 3, k.T(), cx + 4, cy + 1, fill);
            k.Shape(true, cx - 3, cy, cx + 4, k.B() + 1, Fill::Hollow);
            if (row[1] != 1) k.Shape(true, k.L(), cy - 2, k.R() + 1, cy + 3, Fill::None);
            break;
        // Opposite lobes match: upper left and lower right take the fill, the other two are white.
        // All four meet at the centre.
        case 2:
            k.Shape(true, k.L(), k.T(), cx + 1, cy + 1, fill);
            k.Shape(true, cx, cy, k.R() + 1, k.B() + 1, fill);
            k.Shape(true, cx, k.T(), k.R() + 1, cy + 1, Fill::Hollow);
            k.Shape(true, k.L(), cy, cx + 1, k.B() + 1, Fill::Hollow);
            break;
        case 3:
            k.Shape(true, k.L(), cy - 3, cx + 1, cy + 4, fill);
            k.Shape(true, cx, cy - 3, k.R() + 1, cy + 4, fill);
            break;
        case 4:
        case 7:
            // The large lobe is drawn first, so the small white one at the right overlaps its
            // edge.
            k.Shape(true, k.L(), cy - 4, cx + 4, cy + 5, fill);
            k.Shape(true, cx + 3, cy - 2, k.R() + 1, cy + 3, Fill::Hollow);
            break;
        case 6: k.Shape(true, k.L() + 2, cy - 4, k.R(), cy + 5, fill); break;
        default: break;
        }
    }
}

void SymbolPicture(Ink& k, int item) {
    switch (item) {
    case 5001:
    case 5002:
        k.Shape(true, k.L() + 1, k.T() + 1, k.R(), k.B(), Fill::Hollow);
        k.Line(k.CX() - 3, k.CY(), k.CX() + 4, k.CY());
        // The horizontal stroke is common to both items; the upright one turns the minus into a
        // plus. The two items with a dot further down differ in the same way.
        if (item == 5001) k.Line(k.CX(), k.CY() - 3, k.CX(), k.CY() + 4);
        return;
    case 5003: k.Line(k.CX() - 4, k.CY(), k.CX() + 5, k.CY()); k.Line(k.CX(), k.CY() - 4, k.CX(), k.CY() + 5); return;
    case 5004: k.Line(k.CX() - 4, k.CY(), k.CX() + 5, k.CY()); return;
    case 5005:
    case 5006:
        k.Dot(k.L() + 2, k.CY());
        k.Line(k.CX() - 1, k.CY(), k.R(), k.CY());
        if (item == 5005) k.Line(k.CX() + 3, k.CY() - 4, k.CX() + 3, k.CY() + 5);
        return;
    case 5007: k.Dot(k.CX() - 2, k.CY()); k.Dot(k.CX() + 3, k.CY()); return;
    case 5008: k.Dot(k.CX(), k.CY()); return;
    case 5009: k.Text("H\xB7", 11); return;
    case 5010: k.Text("H-", 11); return;
    default: return;
    }
}

void DrawingPicture(Ink& k, int item) {
    if (item >= 4025) {
        static const int kSweeps[] = {270, 180, 120, 90};
        // Two groups of four share the sweeps, and from 4029 on the arc is dashed: 4030 is 5 past
        // the first, so it takes index 1 and is a dashed half circle. The arc is centred on the
        // top like the curved arrows.
        const int sweep = kSweeps[(item - 4025) % 4];
        const double a = sweep * kPi / 180;
        k.Arc(k.L(), k.T(), k.R(), k.B(), kPi / 2 - a / 2, kPi / 2 + a / 2, item >= 4029);
        return;
    }
    switch (item) {
    case 4001: k.Line(k.L(), k.B(), k.R(), k.T(), 3); return;
    case 4003: k.Dashed(k.L(), k.B(), k.R(), k.T()); return;
    case 4016: k.Line(k.L(), k.B(), k.R(), k.T()); return;
    case 4024: Bond(k, 9); return;
    default: break;
    }
    // item, shape (0 circle, 1 oval, 2 rectangle, 3 rounded rectangle), fill
    static const struct {
        int item, shape;
        Fill fill;
    } kShapes[] = {
        {4002, 0, Fill::Dashed},   {4004, 1, Fill::Dashed},   {4005, 2, Fill::Dashed},   {4006, 3, Fill::Dashed},
        {4007, 0, Fill::Shaded},   {4008, 1, Fill::Shaded},   {4009, 2, Fill::Shaded},   {4010, 3, Fill::Shaded},
        {4011, 0, Fill::Shadowed}, {4012, 1, Fill::Shadowed}, {4013, 2, Fill::Shadowed}, {4014, 3, Fill::Shadowed},
        {4015, 0, Fill::Solid},    {4017, 1, Fill::Solid},    {4018, 2, Fill::Solid},    {4019, 3, Fill::Solid},
        {4020, 0, Fill::Hollow},   {4021, 1, Fill::Hollow},   {4022, 2, Fill::Hollow},   {4023, 3, Fill::Hollow},
    };
    for (const auto& s : kShapes) {
        if (s.item != item) continue;
        // A shadowed shape is made 2 pixels smaller, so that its shadow ends where the other
        // shapes end.
        const int inset = s.fill == Fill::Shadowed ? 2 : 0;
        // The oval is a flattened ellipse, 3 pixels lower at the top than the box and shorter at
        // the bottom; the other shapes use nearly the whole box.
        if (s.shape == 1)
            k.Shape(true, k.L(), k.T() + 3, k.R() + 1 - inset, k.B() - 2 - inset, s.fill);
        else
            k.Shape(s.shape == 0, k.L() + 1, k.T() + 1, k.R() - inset, k.B() - inset, s.fill, s.shape == 3 ? 6 : 0);
    }
}

void BracketPicture(Ink& k, int item) {
    static const char* const kTexts[] = {"[ ]", "( )", "{ }", "\x87", "[", "(", "{", "\x86"};
    // The index is right for 6101 to 6108, the bounds in kRanges. A new item needs its text here
    // and a wider range there.
    k.Text(kTexts[item - 6101], 14);
}

void QueryPicture(Ink& k, int item) {
    static const char* const kTexts[] = {"G", "*", "1:1", "FS", "abs", "rac", "rel"};
    if (item == 5301) k.Shape(false, k.L(), k.T(), k.R() + 1, k.B() + 1, Fill::Dashed);
    // The first two texts are single characters and get height 12; the longer ones need 8 to fit.
    // Only 5302 is bold, and 5301 has a dashed frame around it.
    k.Text(kTexts[item - 5301], item <= 5302 ? 12 : 8, item == 5302);
}

// Both ends belong to the range.
struct PictureRange {
    int first, last;
    void (*draw)(Ink&, int);
};

// The ranges do not overlap, so their order has no effect on which function an item gets.
constexpr PictureRange kRanges[] = {
    {1066, 1099, MainPicture},    {6001, 6012, MultiBondPicture}, {12070, 12110, ArrowPicture},
    {12036, 12056, OrbitalPicture}, {5001, 5010, SymbolPicture},  {4001, 4032, DrawingPicture},
    {6101, 6108, BracketPicture}, {5301, 5307, QueryPicture},
};

} // namespace

void ToolPicture_Draw(int32_t item, HDC dc, const RECT& rect) {
    Ink ink(dc, rect);
    for (const PictureRange& range : kRanges)
        if (item >= range.first && item <= range.last) {
            range.draw(ink, item);
            return;
        }
}
