/*
 * Turns a grid of paper sheets into port, view and clip coordinates for printing. A page is placed
 * first; its clip and pixel margins then feed the header and footer box, so both calls need the
 * same input, column and row. Poster mode cuts the drawing area into one cell a sheet, while the
 * ordinary mode centres the document on sheets that overlap. Page order and registration marks are
 * worked out apart from this and share only the 0-based grid cells. Nothing is kept between calls.
 */
#include "drawing/portable/PrintLayout.h"

#include <algorithm>

#include "drawing/portable/ViewMath.h"

namespace {

double ByScale(const PagePlacementInput& in, double value) {
    return in.pageScale != 0 ? value / in.pageScale : value;
}

int32_t Width(const Rect& r) {
    return r.right - r.left;
}
int32_t Height(const Rect& r) {
    return r.bottom - r.top;
}

// The whole printed area of the grid in document units: the sheets less their overlaps.
double TotalWidth(const PagePlacementInput& in) {
    // Each sheet adds its width less one overlap, and the last overlap is given back at the end.
    // Two sheets 100 units wide with an overlap of 10 cover 90 * 2 + 10 = 190.
    return (Width(in.paper) * in.unitsPerPixel * in.pageScale - in.overlap) * in.across + in.overlap;
}
double TotalHeight(const PagePlacementInput& in) {
    return (Height(in.paper) * in.unitsPerPixel * in.pageScale - in.overlap) * in.down + in.overlap;
}

// Takes horizontal before vertical, while Point is built vertical first, so the swap happens here
// once.
MarkLine Line(int32_t h0, int32_t v0, int32_t h1, int32_t v1) {
    return MarkLine{Point{v0, h0}, Point{v1, h1}};
}

} // namespace

std::vector<PrintedPage> PrintLayout_PageSequence(int32_t across, int32_t down, int32_t first, int32_t last,
                                                  int32_t copies, bool collate) {
    copies = std::max(copies, 1);
    // Exactly one of the two loops carries the copies. For pages 1 and 2 with two copies,
    // collating gives 1, 2, 1, 2 and not collating gives 1, 1, 2, 2.
    const int32_t outer = collate ? copies : 1, inner = collate ? 1 : copies;
    std::vector<PrintedPage> pages;
    for (int32_t pass = 0; pass < outer; ++pass) {
        int32_t number = 0;
        for (int32_t r = 0; r < down; ++r)
            for (int32_t c = 0; c < across; ++c) {
                ++number;
                // The number has already been advanced, so pages outside the range still count and
                // a number keeps meaning the same grid cell.
                if (number < first || number > last) continue;
                for (int32_t k = 0; k < inner; ++k)
                    pages.push_back(PrintedPage{number, c, r});
            }
    }
    return pages;
}

int32_t PrintLayout_Pixels(const PagePlacementInput& in, double length) {
    return View_RoundToPixels(ByScale(in, length), in.unitsPerPixel);
}

PagePlacement PrintLayout_PlacePage(const PagePlacementInput& in, int32_t column, int32_t row) {
    PagePlacement out;
    const double s = in.unitsPerPixel;
    const int32_t paperW = Width(in.paper), paperH = Height(in.paper);
    // Half the difference between the sheets' total area and the document, which centres it. It
    // turns negative when the document is larger than the sheets.
    const int32_t hx = PrintLayout_Pixels(in, (TotalWidth(in) - in.documentWidth) * 0.5);
    const int32_t vy = PrintLayout_Pixels(in, (TotalHeight(in) - in.documentHeight) * 0.5);
    out.marginsPixels = Rect{PrintLayout_Pixels(in, in.margins[0]), PrintLayout_Pixels(in, in.margins[1]),
                             PrintLayout_Pixels(in, in.margins[2]), PrintLayout_Pixels(in, in.margins[3])};
    const Rect& m = out.marginsPixels;
    if (in.poster) {
        // A grid count below 1 is taken as 1, which keeps the division defined.
        const double cellW = in.pageWidth / std::max(in.across, 1),
                     cellH = in.pageHeight / std::max(in.down, 1);
        out.portOrigin = Point{-(in.paper.top + m.top + 1), -(in.paper.left + m.left + 1)};
        out.viewOriginX = column * cellW;
        out.viewOriginY = row * cellH;
        out.clip = Rect{0, 0, View_RoundToPixels(cellH, s), View_RoundToPixels(cellW, s)};
        return out;
    }
    const int32_t ovl = PrintLayout_Pixels(in, in.overlap);
    const int32_t ha = column == 0 ? hx : 0, va = row == 0 ? vy : 0;
    // Only the first column is shifted by the centring offset, through the port origin; later
    // columns take it off their view origin instead. With a paper width of 100, overlap 10, offset
    // 5 and scales of 1, column 0 shows 0 to 95 and column 1 starts at 90 - 5 = 85, so 10 units
    // repeat.
    out.viewOriginX = column == 0 ? 0.0 : (paperW - ovl) * s * column - hx * s;
    out.viewOriginY = row == 0 ? 0.0 : (paperH - ovl) * s * row - vy * s;
    out.portOrigin = Point{-1 - in.paper.top - va, -1 - in.paper.left - ha};
    out.clip = Rect{0, 0, paperH - va, paperW - ha};
    // The last sheet also loses the blank strip beyond the document. In a one-column grid both
    // cuts apply, leaving the paper width less twice the offset.
    if (column == in.across - 1) out.clip.right -= hx;
    if (row == in.down - 1) out.clip.bottom -= vy;
    return out;
}

HeaderFooterBox PrintLayout_HeaderFooterBox(const PagePlacementInput& in, const PagePlacement& placement,
                                            int32_t column, int32_t row) {
    HeaderFooterBox box;
    const Rect& m = placement.marginsPixels;
    box.portOrigin = Point{-(in.paper.top + m.top + 1), -(in.paper.left + m.left + 1)};
    if (in.poster) {
        // Sheets after the first column are inset by half the overlap on both sides, since the
        // right edge below subtracts the same amount.
        box.left = column > 0 ? PrintLayout_Pixels(in, in.overlap * 0.5) : 0;
        box.top = 0;
        box.right = placement.clip.right - box.left;
        box.bottom = placement.clip.bottom;
        return box;
    }
    const int32_t ovl = PrintLayout_Pixels(in, in.overlap);
    // The box spans the whole grid and slides left by one sheet's inner width less the overlap for
    // each column, so every sheet shows its own part of it. With paper 100, side margins of 5,
    // overlap 10 and two columns, it runs from 0 to 170 on column 0 and from -80 to 90 on column
    // 1.
    box.left = -(Width(in.paper) - m.left - m.right - ovl) * column;
    box.top = -(Height(in.paper) - m.top - m.bottom - ovl) * row;
    box.right = box.left + PrintLayout_Pixels(in, TotalWidth(in)) - (m.left + m.right) * in.across;
    box.bottom = box.top + PrintLayout_Pixels(in, TotalHeight(in)) - (m.top + m.bottom) * in.down;
    return box;
}

std::vector<MarkLine> PrintLayout_RegistrationMarks(int32_t column, int32_t row, int32_t across, int32_t down,
                                                    int32_t longLength, int32_t shortLength, int32_t right,
                                                    int32_t bottom) {
    const int32_t L = longLength, S = shortLength;
    // The four corner tests are independent, so a single-sheet grid gets all eight lines and an
    // inner page none. Each line runs from the long to the short distance outside its corner,
    // leaving a gap of the short length.
    const bool first = column == 0, lastColumn = column == across - 1;
    const bool top = row == 0, lastRow = row == down - 1;
    std::vector<MarkLine> lines;
    if (first && top) {
        lines.push_back(Line(-L, 0, -S, 0));
        lines.push_back(Line(0, -L, 0, -S));
    }
    if (first && lastRow) {
        lines.push_back(Line(-L, bottom, -S, bottom));
        lines.push_back(Line(0, bottom + L, 0, bottom + S));
    }
    if (lastColumn && top) {
        lines.push_back(Line(right + L, 0, right + S, 0));
        lines.push_back(Line(right, -L, right, -S));
    }
    if (lastColumn && lastRow) {
        lines.push_back(Line(right + L, bottom, right + S, bottom));
        lines.push_back(Line(right, bottom + L, right, bottom + S));
    }
    return lines;
}
