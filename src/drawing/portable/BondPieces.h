// The pure geometry of a bond's pieces: the drawn width at each end, the perpendicular
// half-width vectors, the pull of an end off an atom label's pixel mask, the inset of hash marks
// at junction atoms and the cutting of one line into its plain, dashed or hashed pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

// One drawable piece of a bond: a filled outline (or stroked centre line), or a curve.
struct BondPiece {
    DPoint start;                // start of the centre line (of a hash mark: its end on one edge)
    DPoint end;                  // end of the centre line (of a hash mark: its end on the other edge)
    double width = 0.0;          // decides whether the outline is filled or the line stroked
    uint8_t curve = 0;           // 1: the outline holds curve control points
    std::vector<DPoint> outline; // polygon vertices in drawing order, not closed
};

// The perpendicular of q - p (a quarter turn clockwise on the page) scaled to length w / 2; a
// width of 0 gives the perpendicular divided by 24; coincident points start from x 1000, y 0.
DPoint Bond_Perp(const DPoint& p, const DPoint& q, double w);

// Drawn widths of a bond at its two ends from order, display type and the two width settings.
struct BondEndWidths {
    double first = 0.0;
    double second = 0.0;
};
BondEndWidths Bond_EndWidths(int32_t order, uint8_t display, double lineWidth, double boldWidth);

// A label's one-bit pixel mask: rows of equal length, top row first, most significant bit
// leftmost, covering the label's bounds in document units.
struct LabelMask {
    const uint8_t* bytes = nullptr;
    size_t byteCount = 0;
    int32_t rows = 0;
    DRect bounds;
};

// The end of a bond at a label: from P toward Q, MarginWidth beyond the farthest set pixel whose
// distance from the line P-Q is below margin + endWidth / 2. pixelSize is the view scale. P and Q
// must differ.
DPoint Bond_ClipAtMask(const DPoint& P, const DPoint& Q, const LabelMask& mask, double pixelSize,
                       double margin, double endWidth);

// Moves the ends of a hashed line one hash spacing (over the length truncated to whole units,
// times the length) in from the atoms that ask for it; both moves start from the ends as given.
void Bond_InsetHashEnds(DPoint& p1, DPoint& p2, double hashSpacing, bool insetFirst, bool insetSecond);

// The four outline corners of a line: c1 and c2 at the first end, c3 and c4 at the second, c1 and
// c4 on one edge; joined: the end runs through the atom centre to meet its neighbours.
struct LineCorners {
    DPoint c1, c2, c3, c4;
    bool joined1 = false;
    bool joined2 = false;
};

struct LineStyle {
    bool dashed = false;
    bool hashed = false;
    double lineWidth = 0.0;
    double hashSpacing = 0.0;
    double widthA = 0.0;   // the bond's two end widths (LineWidth for bold double and dative bonds)
    double widthB = 0.0;
    double minWidth = 0.0; // at least this piece width (a bold double bond: twice |W1|)
};

// Appends the pieces of one line from p1 to p2 with its corners: one outline, or the dashes or
// hash marks, counted from the second end. Nothing for a line of no length.
void Bond_BuildLinePieces(const DPoint& p1, const DPoint& p2, const LineCorners& corners,
                          const LineStyle& style, std::vector<BondPiece>& out);

// The parts of a polygon piece outside a convex quadrilateral (the gap band of a bond drawn
// across this one), each with the piece's width and its part of the centre line. Parts without
// area are dropped. A curve piece loses the segments that have a control point in the band; each
// run of the remaining segments is a curve piece of its own.
void Bond_SubtractBand(const BondPiece& piece, const DPoint (&band)[4], std::vector<BondPiece>& out);

// The corners of a line without joins: c1 = p1 + W1, c2 = p1 - W1, c3 = p2 - W2, c4 = p2 + W2,
// with W2 turned to the side of W1.
LineCorners Bond_PlainCorners(const DPoint& p1, const DPoint& p2, DPoint W1, DPoint W2);
