// Bond pieces: end widths by display type, plain, dashed and hashed lines cut into pieces, the
// pull of an end off a label's pixel mask and the inset of hash marks at junction atoms.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/portable/BondPieces.h"

namespace {

// A horizontal line from p1 (x 0) to p2 (x length), half-width w / 2, without joins.
struct Line {
    // DPoint lists y before x, so {0, length} lies on the x axis. The two perpendiculars are taken
    // in opposite directions, one from each end towards the other, and for w above 0 both are w /
    // 2 long.
    explicit Line(double length, double w = 10) : p1{0, 0}, p2{0, length} {
        corners = Bond_PlainCorners(p1, p2, Bond_Perp(p1, p2, w), Bond_Perp(p2, p1, w));
    }
    // The style's end widths are the line width even where the corners lie farther apart, as in
    // Line(100, 40) built with width 10. The corners are read as they stand at the call, so a test
    // can set the joined flags first.
    std::vector<BondPiece> Build(bool dashed, bool hashed, double lineWidth, double hashSpacing) const {
        LineStyle s;
        s.dashed = dashed;
        s.hashed = hashed;
        s.lineWidth = lineWidth;
        s.hashSpacing = hashSpacing;
        s.widthA = s.widthB = lineWidth;
        std::vector<BondPiece> out;
        Bond_BuildLinePieces(p1, p2, corners, s, out);
        return out;
    }
    DPoint p1, p2;
    LineCorners corners;
};

TEST(BondPerp, QuarterTurnClockwiseScaledToHalfWidth) {
    // The direction has x 100; a quarter turn makes it y 100, and scaling by 5 / 100 gives y 5.
    const DPoint w = Bond_Perp(DPoint{0, 0}, DPoint{0, 100}, 10);
    EXPECT_DOUBLE_EQ(w.y, 5.0) << "to the right of a line running right is down the page";
    EXPECT_DOUBLE_EQ(w.x, 0.0);
    // Without a width there is no half-width to scale to: the direction y 48 turns into x -48, and
    // dividing by 24 leaves -2. The sign shows the turn as well, since the right side of a line
    // running down is towards smaller x.
    const DPoint z = Bond_Perp(DPoint{0, 0}, DPoint{48, 0}, 0);
    EXPECT_DOUBLE_EQ(z.x, -2.0) << "width 0: the perpendicular over 24";
    // It is the perpendicular itself that falls back to the x direction and is then scaled to half
    // of 4. Without a fallback the zero length would be the divisor.
    const DPoint same = Bond_Perp(DPoint{3, 3}, DPoint{3, 3}, 4);
    EXPECT_DOUBLE_EQ(same.x, 2.0) << "coincident points start from x 1000";
}

TEST(BondEndWidths, ByOrderAndDisplayType) {
    // The 60 in the table is bw times 1.5, the wide end of a bond that spreads from lw. The order
    // counts as well as the display: display 3 gives bw at both ends for orders 0 and 1, but lw
    // for order 4.
    const double lw = 10, bw = 40;
    const struct {
        int32_t order;
        uint8_t display;
        double first, second;
    } cases[] = {
        {1, 1, lw, lw},  {1, 2, lw, lw},  {1, 15, lw, lw},        {1, 3, bw, bw},  {1, 6, bw, bw},
        {1, 9, bw, bw},  {1, 4, lw, 60},  {1, 7, lw, 60},         {1, 10, lw, 60}, {1, 5, 60, lw},
        {1, 8, 60, lw},  {1, 12, 60, lw}, {1, 13, 60, lw},        {2, 0x10, bw, bw}, {2, 0x40, lw, lw},
        {3, 0, lw, lw},  {4, 3, lw, lw},  {0, 3, bw, bw},
    };
    for (const auto& c : cases) {
        const BondEndWidths w = Bond_EndWidths(c.order, c.display, lw, bw);
        // The cast prints the display as a number; a uint8_t would go to the stream as a
        // character.
        EXPECT_EQ(w.first, c.first) << "order " << c.order << " display " << int(c.display);
        EXPECT_EQ(w.second, c.second) << "order " << c.order << " display " << int(c.display);
    }
}

TEST(BondLinePieces, PlainLineIsOneOutlineInOrder) {
    const Line line(100);
    const auto pieces = line.Build(false, false, 10, 30);
    ASSERT_EQ(pieces.size(), 1u);
    const BondPiece& p = pieces[0];
    ASSERT_EQ(p.outline.size(), 4u);
    // The outline goes round the line: both corners at the second end, then both at the first.
    // Spans relies on this order, since it takes outline[0] and outline.back() for the two ends of
    // a piece.
    const DPoint expected[] = {{-5, 100}, {5, 100}, {5, 0}, {-5, 0}}; // p2 - W2, p2 + W2, p1 + W1, p1 - W1
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(p.outline[i].y, expected[i].y, 1e-9) << "vertex " << i;
        EXPECT_NEAR(p.outline[i].x, expected[i].x, 1e-9) << "vertex " << i;
    }
    EXPECT_EQ(p.start, line.p2) << "the centre line runs from the second end";
    EXPECT_EQ(p.end, line.p1);
    EXPECT_EQ(p.width, 10.0);
    EXPECT_EQ(p.curve, 0);
}

TEST(BondLinePieces, JoinedEndsRunThroughTheAtomCentre) {
    Line line(100);
    // Each joined end adds its atom centre between its two corners, so 4 points become 6: corner,
    // p2, corner, corner, p1, corner. That puts the centres at index 1 and 4.
    line.corners.joined1 = line.corners.joined2 = true;
    const auto pieces = line.Build(false, false, 10, 30);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].outline.size(), 6u);
    EXPECT_EQ(pieces[0].outline[1], line.p2);
    EXPECT_EQ(pieces[0].outline[4], line.p1);
}

// Where each piece begins and ends along the line, measured from the second end.
std::vector<std::pair<double, double>> Spans(const std::vector<BondPiece>& pieces, double length) {
    std::vector<std::pair<double, double>> out;
    // The line ends at x = length, so length - x is the distance from the second end. A single
    // outline over 50 has outline[0].x 50 and back().x 0, which gives {0, 50}.
    for (const BondPiece& p : pieces) out.emplace_back(length - p.outline[0].x, length - p.outline.back().x);
    return out;
}

TEST(BondLinePieces, MarksAndDashesOfTheStatedFigures) {
    // Hash marks are as long as the line width and repeat at the spacing: 10 long at 0, 30, 60 and
    // 90. Dashes are as long as the spacing: over 100, six dashes of 10 leave 40 for five gaps of
    // 8, so one starts every 18 and the last ends exactly at the first end. In a length of 15
    // there is no room for two dashes of 10.
    const struct {
        const char* name;
        double length;
        bool dashed, hashed;
        double lineWidth, hashSpacing;
        std::vector<std::pair<double, double>> spans;
    } cases[] = {
        {"hashed 100, width 10, spacing 30", 100, false, true, 10, 30, {{0, 10}, {30, 40}, {60, 70}, {90, 100}}},
        {"dashed 100, spacing 10", 100, true, false, 1, 10,
         {{0, 10}, {18, 28}, {36, 46}, {54, 64}, {72, 82}, {90, 100}}},
        {"dashed 15, spacing 10: one dash at the second end", 15, true, false, 1, 10, {{0, 10}}},
        {"hashed without spacing: one outline", 50, false, true, 10, 0, {{0, 50}}},
    };
    for (const auto& c : cases) {
        const auto spans = Spans(Line(c.length).Build(c.dashed, c.hashed, c.lineWidth, c.hashSpacing), c.length);
        // A different count has to end the test here, because the loop indexes both lists with the
        // same i.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.name;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].first, c.spans[i].first, 1e-9) << c.name << " piece " << i;
            EXPECT_NEAR(spans[i].second, c.spans[i].second, 1e-9) << c.name << " piece " << i;
        }
    }
}

TEST(BondLinePieces, HashMarksRunAcrossTheBond) {
    // The corners are 40 apart while the line width is 10, so the two cannot be mixed up: y 20 to
    // -20 comes from the corners, and the first mark's thickness of 10 covers x 100 to 90 with its
    // centre at 95.
    const auto pieces = Line(100, 40).Build(false, true, 10, 30);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_NEAR(pieces[0].start.y, 20, 1e-9) << "one end on one edge";
    EXPECT_NEAR(pieces[0].end.y, -20, 1e-9) << "the other on the other edge";
    EXPECT_NEAR(pieces[0].start.x, 95, 1e-9);
    EXPECT_EQ(pieces[0].width, 10.0);
}

TEST(BondLinePieces, NothingForALineWithoutLengthAndBoundedMarks) {
    const DPoint p{5, 5};
    std::vector<BondPiece> out;
    Bond_BuildLinePieces(p, p, Bond_PlainCorners(p, p, DPoint{}, DPoint{}), LineStyle{}, out);
    EXPECT_TRUE(out.empty());
    // 1e7 over 1e-3 is 1e10 spacings, so the number of pieces needs a limit that does not depend
    // on the length.
    const auto many = Line(1e7).Build(true, false, 1, 1e-3);
    EXPECT_LE(many.size(), 10000u) << "a tiny spacing does not make unbounded pieces";
}

TEST(BondLabelClip, EndStopsMarginBeyondTheLastReachedPixel) {
    // A 16 x 4 pixel mask at scale 10, its top-left at (-20, -80): pixel columns 0..7 set on every
    // row, columns 8..15 clear. The bond runs to the right from the atom at (0, 0).
    const uint8_t bytes[] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    // Four rows in 8 bytes make 2 bytes, or 16 pixels, a row. The rectangle is 160 wide and 40
    // high, so each pixel is 10 by 10.
    LabelMask mask{bytes, sizeof bytes, 4, DRect{-20, -80, 20, 80}};
    // A pixel counts by its top-left corner: column 7 fills x -10 to 0, but its corner is at -80 +
    // 70 = -10, behind the start of a bond that runs right.
    const DPoint end = Bond_ClipAtMask(DPoint{0, 0}, DPoint{0, 1000}, mask, 10, 5, 10);
    EXPECT_NEAR(end.y, 0, 1e-9);
    EXPECT_NEAR(end.x, 0 + 5, 1e-9) << "the set pixels' corners lie at x -80..-10: none ahead, margin only";
    // In this direction column 0 is ahead, with its corner at 80 from the atom, and the row whose
    // corners have y 0 lies right on the line.
    const DPoint left = Bond_ClipAtMask(DPoint{0, 0}, DPoint{0, -1000}, mask, 10, 5, 10);
    EXPECT_NEAR(left.x, -(80 + 5), 1e-9) << "to the left: the farthest corner within reach, then the margin";
    const uint8_t empty[] = {0, 0};
    LabelMask none{empty, sizeof empty, 1, DRect{-20, -80, 20, 80}};
    EXPECT_NEAR(Bond_ClipAtMask(DPoint{0, 0}, DPoint{0, -1000}, none, 10, 5, 10).x, -5, 1e-9);
    // This pixel lies between y -200 and -190, while the reach is 5 + 10 / 2 = 10. If it counted,
    // the end would move beyond -5.
    const uint8_t distant[] = {0x80, 0x00};
    LabelMask high{distant, sizeof distant, 1, DRect{-200, -80, -190, 80}};
    EXPECT_NEAR(Bond_ClipAtMask(DPoint{0, 0}, DPoint{0, -1000}, high, 10, 5, 10).x, -5, 1e-9)
        << "a pixel farther than margin + half the width from the line does not count";
}

TEST(BondHashInset, MovesOneSpacingFromAskingEnds) {
    // 100.7 truncates to 100, so the share is 30 / 100 = 0.3 and the move is 0.3 * 100.7 = 30.21,
    // not 30.
    DPoint p1{0, 0}, p2{0, 100.7};
    Bond_InsetHashEnds(p1, p2, 30, true, false);
    EXPECT_NEAR(p1.x, 30 * 100.7 / 100, 1e-9) << "spacing over the length truncated, times the length";
    EXPECT_EQ(p2.x, 100.7);
    DPoint q1{0, 0}, q2{0, 100};
    // A whole length loses nothing by the truncation, so both moves are 30.
    Bond_InsetHashEnds(q1, q2, 30, true, true);
    EXPECT_NEAR(q1.x, 30, 1e-9);
    EXPECT_NEAR(q2.x, 70, 1e-9) << "both moves start from the ends as given";
    // 0.5 truncates to 0, which could not divide the spacing, so both ends stay although both ask.
    DPoint r1{0, 0}, r2{0, 0.5};
    Bond_InsetHashEnds(r1, r2, 30, true, true);
    EXPECT_EQ(r1.x, 0.0) << "shorter than a unit: no move";
}

} // namespace

namespace {

TEST(BondCrossingGap, ABandAcrossTheLineLeavesTwoParts) {
    const Line line(100);
    const auto pieces = line.Build(false, false, 10, 30);
    ASSERT_EQ(pieces.size(), 1u);
    // A vertical band 20 wide across the middle of the line, from y -50 to 50.
    const DPoint band[4] = {{-50, 40}, {-50, 60}, {50, 60}, {50, 40}};
    std::vector<BondPiece> parts;
    Bond_SubtractBand(pieces[0], band, parts);
    ASSERT_EQ(parts.size(), 2u);
    // The extremes start far outside 0 to 100, so the first point replaces them. No order of the
    // parts is assumed: since neither may reach into the band, a total range of 0 to 100 means one
    // part is left on each side.
    double lo = 1e9, hi = -1e9;
    for (const BondPiece& part : parts) {
        double partLo = 1e9, partHi = -1e9;
        for (const DPoint& p : part.outline) {
            partLo = std::min(partLo, p.x);
            partHi = std::max(partHi, p.x);
        }
        EXPECT_TRUE(partHi <= 40 + 1e-9 || partLo >= 60 - 1e-9) << "no part inside the band";
        lo = std::min(lo, partLo);
        hi = std::max(hi, partHi);
        EXPECT_EQ(part.width, 10.0);
        // Taking max and min of the two ends leaves the direction of the centre line open.
        EXPECT_TRUE((std::max(part.start.x, part.end.x) <= 40 + 1e-9) || (std::min(part.start.x, part.end.x) >= 60 - 1e-9))
            << "the centre line is cut with it";
    }
    EXPECT_NEAR(lo, 0, 1e-9);
    EXPECT_NEAR(hi, 100, 1e-9);
}

// A curve piece along the x axis with anchors every 100 units and handles 30 units off them.
BondPiece StraightCurve(int32_t anchors) {
    BondPiece piece;
    piece.curve = 1;
    piece.width = 40;
    for (int32_t i = 0; i < anchors; ++i) {
        const double x = 100.0 * i;
        // Each anchor sits between its two handles, at index 3 * i + 1. The first and last anchors
        // are therefore outline[1] and outline[size - 2], and the outermost handles stick out by
        // 30 beyond the curve's ends.
        piece.outline.insert(piece.outline.end(), {DPoint{0, x - 30}, DPoint{0, x}, DPoint{0, x + 30}});
    }
    piece.start = piece.outline[1];
    piece.end = piece.outline[piece.outline.size() - 2];
    return piece;
}

TEST(BondCrossingGap, CurvePiecesLoseTheSegmentsThatReachIntoTheBand) {
    // Curves lose whole segments instead of being cut at the band's edge. The band over 250 to 350
    // meets the segments 200 to 300 and 300 to 400, so both go, anchor 300 with them, and the runs
    // end at 200 and 400.
    const BondPiece curve = StraightCurve(7); // x 0 to 600
    const struct {
        const char* name;
        DPoint band[4];
        std::vector<std::pair<double, double>> runs; // first and last anchor of each kept piece
    } cases[] = {
        {"band over x 250 to 350", {{-50, 250}, {-50, 350}, {50, 350}, {50, 250}}, {{0, 200}, {400, 600}}},
        {"band over the first anchor", {{-50, -10}, {-50, 10}, {50, 10}, {50, -10}}, {{100, 600}}},
        {"band that misses", {{20, 250}, {20, 350}, {50, 350}, {50, 250}}, {{0, 600}}},
    };
    for (const auto& c : cases) {
        std::vector<BondPiece> parts;
        Bond_SubtractBand(curve, c.band, parts);
        ASSERT_EQ(parts.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < parts.size(); ++i) {
            const BondPiece& part = parts[i];
            EXPECT_EQ(part.curve, 1) << c.name;
            EXPECT_EQ(part.width, 40.0) << c.name;
            ASSERT_EQ(part.outline.size() % 3, 0u) << c.name << ": whole triples";
            EXPECT_EQ(part.start.x, c.runs[i].first) << c.name;
            EXPECT_EQ(part.end.x, c.runs[i].second) << c.name;
            EXPECT_EQ(part.outline[1].x, c.runs[i].first) << c.name;
            EXPECT_EQ(part.outline[part.outline.size() - 2].x, c.runs[i].second) << c.name;
        }
    }
}

TEST(BondCrossingGap, ABandThatMissesKeepsThePiece) {
    const auto pieces = Line(100).Build(false, false, 10, 30);
    // The x range is that of a crossing band, so only y keeps it clear: it begins at 20, while the
    // outline reaches no farther than 5.
    const DPoint band[4] = {{20, 40}, {20, 60}, {50, 60}, {50, 40}}; // below the line
    std::vector<BondPiece> parts;
    Bond_SubtractBand(pieces[0], band, parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].outline.size(), pieces[0].outline.size());
}

} // namespace
