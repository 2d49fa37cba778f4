// Button pictures of the colour, style and command palettes.
#include "palettes/toolbars/CommandPictures.h"

#include <iterator>
#include <string>

#include "framework/PortCairo.h"
#include "palettes/toolbars/ColorBar.h"
#include "palettes/toolbars/StyleToolBar.h"

namespace {

// Draws each button picture with GDI calls at paint time, choosing the drawing by item number.
// CommandPicture_Draw is the entry: it tries the fixed colours, the separators and the style
// colour item, then hands ranges of numbers to DrawAlign, DrawObjectCommand, DrawGeneralCommand
// and DrawStyle. These compose their pictures from the primitives of Pen, which holds the target
// context and the inset box of the item. CommandPicture_DrawSwatch is also called directly by the
// colour palette for its document colours. No picture is kept between calls.
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// A drawing surface over the inset box of one item.
class Pen {
public:
    // For an item of 20 by 20 pixels at the origin the box runs from 3 to 16, leaving three free
    // pixels on every side when 16 is counted as the last drawn pixel.
    Pen(HDC dc, const RECT& r) : dc_(dc), l(r.left + 3), t(r.top + 3), r_(r.right - 4), b(r.bottom - 4) {}

    void Line(int x0, int y0, int x1, int y1, COLORREF c = kInk) {
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        HGDIOBJ old = SelectObject(dc_, pen);
        MoveToEx(dc_, x0, y0, nullptr);
        // GDI draws when PortCairo_LineTo returns false. LineTo starts at the point set by
        // MoveToEx and leaves out its end point, which is why callers pass b + 1 or r_ + 1 to
        // reach the edge.
        if (!PortCairo_LineTo(dc_, POINT{x0, y0}, POINT{x1, y1})) LineTo(dc_, x1, y1);
        // Pens, brushes and fonts are taken out of the context before they are deleted, as GDI
        // objects must not be deleted while selected.
        SelectObject(dc_, old);
        DeleteObject(pen);
    }
    void Box(int x0, int y0, int x1, int y1, COLORREF fill, COLORREF edge = kInk) {
        HPEN pen = CreatePen(PS_SOLID, 1, edge);
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldPen = SelectObject(dc_, pen);
        HGDIOBJ oldBrush = SelectObject(dc_, brush);
        // Rectangle leaves out the right column and bottom row: a box from 3 to 16 fills pixels 3
        // to 15.
        Rectangle(dc_, x0, y0, x1, y1);
        SelectObject(dc_, oldBrush);
        SelectObject(dc_, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    // The lines run round in one direction, so the end point LineTo omits is drawn as the start of
    // the next line. The frame thus includes x1 and y1, one pixel more than Box with the same
    // numbers.
    void Frame(int x0, int y0, int x1, int y1, COLORREF edge = kInk) {
        Line(x0, y0, x1, y0, edge);
        Line(x1, y0, x1, y1, edge);
        Line(x1, y1, x0, y1, edge);
        Line(x0, y1, x0, y0, edge);
    }
    // Text centred in the box (moved by dy), in a small font of the weight, slant and underline.
    void Text(const std::string& text, int dy = 0, int weight = FW_NORMAL, bool italic = false, bool underline = false,
              int height = 0) {
        // Height 0 means the box height plus 3, so 16 for a 20-pixel item.
        HFONT font = CreateFontA(height ? height : b - t + 3, 0, 0, 0, weight, italic, underline, FALSE, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH,
                                 "Arial");
        HGDIOBJ old = SelectObject(dc_, font);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, kInk);
        // The text box reaches beyond the inset box, since the font is taller than it and DrawText
        // clips to its rectangle.
        RECT box{l - 2, t - 2 + dy, r_ + 3, b + 3 + dy};
        DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc_, old);
        DeleteObject(font);
    }
    // Four lines of text set flush left, right, centred or justified.
    void Lines(int justification) {
        // Pixels cut from each line; the differing cuts show the alignment. Left takes them from
        // the right end, right from the left end, and centred splits them: a cut of 5 takes 2 on
        // the left and 3 on the right. Justified lines are not cut.
        static const int kLengths[] = {0, 4, 2, 5};
        for (int n = 0; n < 4; ++n) {
            const int y = t + 1 + n * 3, cut = justification == 3 ? 0 : kLengths[n];
            int x0 = l, x1 = r_;
            if (justification == 0) x1 -= cut;
            if (justification == 1) x0 += cut;
            if (justification == 2) x0 += cut / 2, x1 -= cut - cut / 2;
            Line(x0, y, x1, y);
        }
    }
    void Arrow(bool left) {
        const int y = (t + b) / 2;
        Line(l + 1, y, r_ - 1, y);
        // The tip sits at the end the arrow points to, and back leads from it towards the tail,
        // where a short upward stroke is added.
        const int tip = left ? l + 1 : r_ - 1, back = left ? 3 : -3;
        Line(tip, y, tip + back, y - 3);
        Line(tip, y, tip + back, y + 3);
        Line(left ? r_ - 1 : l + 1, y, left ? r_ - 1 : l + 1, y - 4);
    }
    void Lens(bool plus) {
        HPEN pen = CreatePen(PS_SOLID, 1, kInk);
        HGDIOBJ oldPen = SelectObject(dc_, pen);
        HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
        // The circle stops 4 pixels short at the right and bottom to leave room for the handle.
        if (!PortCairo_Ellipse(dc_, RECT{l, t, r_ - 4, b - 4})) Ellipse(dc_, l, t, r_ - 4, b - 4);
        SelectObject(dc_, oldBrush);
        SelectObject(dc_, oldPen);
        DeleteObject(pen);
        Line(r_ - 5, b - 5, r_, b);
        Line(r_ - 5, b - 4, r_ - 1, b);
        const int cx = (l + r_ - 4) / 2, cy = (t + b - 4) / 2;
        // Ends at cx + 3 because the end point is not drawn: five pixels, cx - 2 to cx + 2.
        Line(cx - 2, cy, cx + 3, cy);
        if (plus) Line(cx, cy - 2, cx, cy + 3);
    }

    HDC dc_;
    int l, t, r_, b;
};

// Each picture is a guide line with two grey boxes of unequal size set against it or centred on
// it. The line comes first, so centred boxes cover it. The default case is 5105, as the caller
// passes 5100 to 5105.
void DrawAlign(Pen& p, int item) {
    const int cx = (p.l + p.r_) / 2, cy = (p.t + p.b) / 2;
    switch (item) {
    case 5100: p.Line(p.l, p.t, p.l, p.b + 1); p.Box(p.l + 1, p.t + 1, p.r_ - 3, cy, kGrey); p.Box(p.l + 1, cy + 2, p.r_, p.b, kGrey); break;
    case 5101: p.Line(p.r_, p.t, p.r_, p.b + 1); p.Box(p.l + 3, p.t + 1, p.r_, cy, kGrey); p.Box(p.l, cy + 2, p.r_, p.b, kGrey); break;
    case 5102: p.Line(p.l, p.t, p.r_ + 1, p.t); p.Box(p.l + 1, p.t + 1, cx, p.b - 3, kGrey); p.Box(cx + 2, p.t + 1, p.r_, p.b, kGrey); break;
    case 5103: p.Line(p.l, p.b, p.r_ + 1, p.b); p.Box(p.l + 1, p.t + 3, cx, p.b, kGrey); p.Box(cx + 2, p.t, p.r_, p.b, kGrey); break;
    case 5104: p.Line(cx, p.t, cx, p.b + 1); p.Box(cx - 4, p.t + 1, cx + 5, cy, kGrey); p.Box(p.l, cy + 2, p.r_, p.b, kGrey); break;
    default: p.Line(p.l, cy, p.r_ + 1, cy); p.Box(p.l + 1, cy - 4, cx, cy + 5, kGrey); p.Box(cx + 2, p.t, p.r_, p.b, kGrey); break;
    }
}

// Drawing order decides which box is in front: 5106 paints the black one last, 5107 the white one.
// In 5108 a grey frame encloses two touching boxes; the default, 5109, leaves them apart.
void DrawObjectCommand(Pen& p, int item) {
    const int cx = (p.l + p.r_) / 2, cy = (p.t + p.b) / 2;
    switch (item) {
    case 5106: p.Box(p.l, p.t, cx + 2, cy + 2, kPaper); p.Box(cx - 2, cy - 2, p.r_, p.b, kInk); break;
    case 5107: p.Box(cx - 2, cy - 2, p.r_, p.b, kInk); p.Box(p.l, p.t, cx + 2, cy + 2, kPaper); break;
    case 5108:
        p.Frame(p.l, p.t, p.r_, p.b, kGrey);
        p.Box(p.l + 2, p.t + 2, cx, cy, kInk);
        p.Box(cx, cy, p.r_ - 2, p.b - 2, kInk);
        break;
    default:
        p.Box(p.l, p.t, cx - 1, cy - 1, kInk);
        p.Box(cx + 2, cy + 2, p.r_, p.b, kInk);
        break;
    }
}

void DrawGeneralCommand(Pen& p, int item) {
    const int cx = (p.l + p.r_) / 2, cy = (p.t + p.b) / 2;
    switch (item) {
    case 5200: p.Box(p.l + 2, p.t, p.r_ - 2, p.b, kPaper); p.Line(p.r_ - 5, p.t, p.r_ - 2, p.t + 3); break;
    case 5201: p.Box(p.l, p.t + 3, p.r_, p.b, RGB(255, 224, 96)); p.Box(p.l, p.t + 1, cx, p.t + 4, RGB(255, 224, 96)); break;
    case 5202: p.Box(p.l, p.t, p.r_, p.b, RGB(0, 0, 128)); p.Box(p.l + 3, p.t, p.r_ - 3, cy, kPaper); p.Box(cx - 2, cy + 2, cx + 3, p.b, kGrey); break;
    case 5203: p.Box(p.l + 3, p.t, p.r_ - 3, cy, kPaper); p.Box(p.l, cy - 1, p.r_, p.b - 2, kGrey); p.Box(p.l + 3, p.b - 4, p.r_ - 3, p.b, kPaper); break;
    case 5204: p.Text("?", 0, FW_BOLD); break;
    case 5205: p.Arrow(true); break;
    case 5206: p.Arrow(false); break;
    case 5207: p.Line(p.l + 2, p.t, p.r_ - 2, p.b - 4); p.Line(p.r_ - 2, p.t, p.l + 2, p.b - 4); p.Frame(p.l, p.b - 4, cx - 2, p.b); p.Frame(cx + 2, p.b - 4, p.r_, p.b); break;
    case 5208: p.Box(p.l, p.t, cx + 2, cy + 2, kPaper); p.Box(cx - 2, cy - 2, p.r_, p.b, kPaper); break;
    case 5209: p.Box(p.l, p.t + 1, p.r_ - 3, p.b, RGB(160, 96, 32)); p.Box(cx - 1, cy - 1, p.r_, p.b, kPaper); break;
    case 5210: p.Lens(true); break;
    case 5211: p.Lens(false); break;
    case 5213: {
        const int rx = (p.r_ - p.l) / 2, ry = (p.b - p.t) / 2;
        // The first corner is repeated at the end, so seven points give six edges and a closed
        // outline.
        const POINT hexagon[] = {{cx, p.t}, {cx + rx, cy - ry / 2}, {cx + rx, cy + ry / 2}, {cx, p.b}, {cx - rx, cy + ry / 2}, {cx - rx, cy - ry / 2}, {cx, p.t}};
        for (size_t n = 1; n < std::size(hexagon); ++n) p.Line(hexagon[n - 1].x, hexagon[n - 1].y, hexagon[n].x, hexagon[n].y);
        break;
    }
    // Items 5212 and 5214 both arrive here and share a tick, drawn twice one pixel apart for
    // thickness.
    default: p.Line(p.l + 1, cy, cx - 1, p.b - 1); p.Line(cx - 1, p.b - 1, p.r_, p.t); p.Line(p.l + 1, cy + 1, cx - 1, p.b); p.Line(cx - 1, p.b, p.r_, p.t + 1); break;
    }
}

void DrawStyle(Pen& p, int item) {
    switch (item) {
    // The items do not follow the numbering of Lines: 12154 is flush right (1) and 12155 flush
    // left (0).
    case 12154: p.Lines(1); break;
    case 12155: p.Lines(0); break;
    case 12156: p.Lines(2); break;
    case 12157: p.Lines(3); break;
    case 12158: p.Text("B", 0, FW_BOLD); break;
    case 12159: p.Text("I", 0, FW_NORMAL, true); break;
    case 12160: p.Text("U", 0, FW_NORMAL, false, true); break;
    case 12161: p.Text("C", -1, FW_NORMAL, false, false); p.Text("      2", 3, FW_NORMAL, false, false, 9); break;
    case 12162: p.Text("x  ", 0); p.Text("    2", 3, FW_NORMAL, false, false, 9); break;
    // Text is centred, so padding spaces push the small digit to the right of the letter. A dy of
    // 3 lowers it and -4 raises it.
    case 12163: p.Text("x  ", 0); p.Text("    2", -4, FW_NORMAL, false, false, 9); break;
    default: break;
    }
}

} // namespace

void CommandPicture_DrawSwatch(HDC dc, const RECT& rect, COLORREF colour) {
    // One pixel is added at the right and bottom because Box leaves out its last column and row. A
    // 20-pixel rectangle is painted from 3 to 16, with three pixels free on both sides.
    Pen p(dc, RECT{rect.left, rect.top, rect.right + 1, rect.bottom + 1});
    p.Box(p.l, p.t, p.r_, p.b, colour, kGrey);
}

void CommandPicture_Draw(int32_t item, HDC dc, const RECT& rect) {
    Pen p(dc, rect);
    RGBColor colour;
    if (ColorBar_FixedColorOf(item, colour)) {
        CommandPicture_DrawSwatch(dc, rect, RGB(colour.red >> 8, colour.green >> 8, colour.blue >> 8));
    } else if (item == kColorBarUpperSeparator || item == kColorBarLowerSeparator) {
        // Uses the item's full width instead of the inset box.
        p.Line(rect.left, rect.top, rect.right, rect.top, kGrey);
    } else if (item == kStyleColorItem) {
        CommandPicture_DrawSwatch(dc, rect, kInk);
    } else if (item >= 5100 && item <= 5105) {
        DrawAlign(p, item);
    } else if (item >= 5106 && item <= 5109) {
        DrawObjectCommand(p, item);
    } else if (item >= 5200 && item <= 5214) {
        DrawGeneralCommand(p, item);
    } else if (item >= 12154 && item <= 12163) {
        // A number outside these ranges draws nothing.
        DrawStyle(p, item);
    }
}
