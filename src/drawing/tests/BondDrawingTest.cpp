// Bonds on a port: pieces from the recompute, stroked or filled by width, hollow and bold wedges,
// the one-pixel rule at unlabelled atoms, colours, erasing, and ends clipped at labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/Document.h"
#include "drawing/AtomDrawing.h"
#include "drawing/BondDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/FontMetrics.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/tests/DrawingFixture.h"
#include "drawing/ViewTransform.h"

using drawfix::DrawingTest;
using standin::GiveLabel;

namespace {

// The view puts document (0, 0) at pixel (100, 100); LineWidth 15 is one pixel at scale 15.
class BondDrawingTest : public DrawingTest {
protected:
    BondDrawingTest() {
        page()->View()->originX = -1500;
        page()->View()->originY = -1500;
        Clear();
    }
    void Draw(SVBond* bond) {
        bond->Update();
        Bond_DrawToPort(*bond, port(), 0);
    }
    // Inked pixels of column h between rows top and bottom.
    int32_t InkedInColumn(int32_t h, int32_t top, int32_t bottom) { return Inked(Rect{top, h, bottom, h + 1}); }
};

TEST_F(BondDrawingTest, OrdersOutsideOneToFourHaveNoPieces) {
    SVBond* bond = Bond(Atom(0, 0), Atom(300, 0));
    for (int8_t order : {0, 5, -1}) {
        bond->order = order;
        bond->Invalidate();
        bond->Update();
        EXPECT_TRUE(Bond_Pieces(*bond).empty()) << "order " << int(order);
    }
    const struct {
        int8_t order;
        size_t pieces;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        bond->order = c.order;
        bond->displayType = c.order == 2 ? 0x02 : 1;
        bond->Invalidate();
        bond->Update();
        EXPECT_EQ(Bond_Pieces(*bond).size(), c.pieces) << "order " << int(c.order);
    }
}

TEST_F(BondDrawingTest, ThinPiecesAreStrokedAndWideOnesFilled) {
    SVBond* bond = Bond(Atom(0, 0), Atom(900, 0)); // 60 pixels to the right
    Draw(bond);
    EXPECT_EQ(InkedInColumn(130, 90, 110), 1) << "1 pixel wide: a stroked line";
    Clear();
    page()->SetScale(7.5); // 200 %: LineWidth 15 is two pixels
    page()->View()->originX = page()->View()->originY = -750;
    Draw(bond);
    EXPECT_EQ(InkedInColumn(160, 90, 110), 2) << "2 pixels wide: a filled outline";
}

// A port that notes the pen width of every line drawn on it (it has no pixels).
class LinePort : public VwPort {
public:
    explicit LinePort(bool printing) { kind = printing ? kPortPrinter : kPortBitmap; }
    void LineTo(int32_t h, int32_t v) override {
        widths.push_back(static_cast<int32_t>(penRecord.elpWidth));
        VwPort::LineTo(h, v);
    }
    std::vector<int32_t> widths;
};

// At 200 % a LineWidth of 24 units is 3.2 pixels, filled on the screen; a printing port strokes
// every piece narrower than 30 units with a pen of its width, and fills wider ones over a
// one-pixel hairline along the centre line.
TEST_F(BondDrawingTest, PrintingStrokesPiecesNarrowerThanThirtyUnits) {
    page()->SetScale(7.5);
    SVBond* bond = Bond(Atom(0, 0), Atom(900, 0));
    const struct {
        const char* name;
        bool printing;
        double lineWidth;
        std::vector<int32_t> lines;
    } cases[] = {
        {"screen, 24 units: filled", false, 24, {}},
        {"printing, 24 units: stroked 3 pixels wide", true, 24, {3}},
        {"printing, 45 units: filled over a hairline", true, 45, {1}},
    };
    for (const auto& c : cases) {
        doc.MutableSettings()[SVSettingId::LineWidth] = SVSettingValue::FromDouble(c.lineWidth);
        bond->Invalidate();
        bond->Update();
        LinePort lines(c.printing);
        Bond_DrawPieces(*bond, &lines);
        EXPECT_EQ(lines.widths, c.lines) << c.name;
    }
}

TEST_F(BondDrawingTest, HollowWedgeIsFramedBoldWedgeFilled) {
    SVBond* bond = Bond(Atom(0, 0), Atom(1200, 0), 1, 10); // 80 pixels, wide end 90 units = 6 pixels
    Draw(bond);
    EXPECT_EQ(Inked(Rect{99, 170, 101, 173}), 0) << "the inside of a hollow wedge stays clear";
    EXPECT_GT(InkedInColumn(171, 90, 110), 1) << "its edges are drawn";
    Clear();
    bond->displayType = 7;
    bond->Invalidate();
    Draw(bond);
    EXPECT_EQ(Inked(Rect{99, 170, 101, 173}), 6) << "a bold wedge is filled";
}

// A stroked piece runs from the bond's second end to its first; the port leaves out the last
// pixel of a line, which the one-pixel rule puts back for the first bond at its second atom.
TEST_F(BondDrawingTest, OnePixelRuleOnlyForTheFirstBondAtAnUnlabelledAtom) {
    SVAtom* centre = Atom(0, 0);
    SVBond* first = Bond(Atom(-300, 0), centre); // from pixel (80, 100) to (100, 100)
    Draw(first);
    EXPECT_EQ(PixelAt(port(), 100, 100), kColorRefBlack);
    EXPECT_EQ(PixelAt(port(), 80, 100), kColorRefBlack) << "the line reaches one pixel further";
    Clear();
    SVBond* later = Bond(Atom(0, -300), centre); // from (100, 80) down to the same atom
    Draw(later);
    EXPECT_EQ(PixelAt(port(), 100, 81), kColorRefBlack);
    EXPECT_EQ(PixelAt(port(), 100, 80), kColorRefWhite) << "no extension for a later bond at the atom";
}

// A plain bond and a wave (a temporary curve of the bond) draw pure red while highlighted, and
// in colour index 0 in black-and-white output.
TEST_F(BondDrawingTest, HighlightedAndBlackAndWhiteColours) {
    SVBond* bond = Bond(Atom(0, 0), Atom(300, 0));
    bond->colorIndex = 5;
    bond->put_Highlighted(VARIANT_TRUE);
    const Rect area{80, 90, 121, 130};
    for (const int8_t display : {1, 9}) {
        bond->displayType = display;
        bond->Invalidate();
        BlackAndWhiteOutput() = 0;
        Clear();
        SelectColorCalls().clear();
        Draw(bond);
        ASSERT_FALSE(SelectColorCalls().empty());
        EXPECT_EQ(SelectColorCalls().back().index, 5) << "display " << int(display);
        EXPECT_TRUE(SelectColorCalls().back().highlighted) << "display " << int(display);
        EXPECT_GT(CountPixels(port(), area, 0x0000FFu), 2) << "display " << int(display) << ": pure red";
        EXPECT_EQ(CountPixels(port(), area, kColorRefBlack), 0) << "display " << int(display) << ": only red";
        Clear();
        BlackAndWhiteOutput() = 1;
        Draw(bond);
        EXPECT_GT(CountPixels(port(), area, kColorRefBlack), 2) << "display " << int(display) << ": index 0";
    }
}

TEST_F(BondDrawingTest, EraseDoesNothingDuringBulkWork) {
    SVBond* bond = Bond(Atom(0, 0), Atom(300, 0));
    Draw(bond);
    const int32_t drawn = Inked(Rect{95, 95, 105, 125});
    ASSERT_GT(drawn, 0);
    Objects_DependentUpdateSuspension() = 1;
    Bond_EraseFromPort(*bond, port());
    EXPECT_EQ(Inked(Rect{95, 95, 105, 125}), drawn);
    Objects_DependentUpdateSuspension() = 0;
    const uint32_t pen = port()->penRecord.elpWidth;
    Bond_EraseFromPort(*bond, port());
    EXPECT_EQ(port()->penMode, 0) << "the pen state is put back";
    EXPECT_EQ(port()->penRecord.elpWidth, pen);
}

TEST_F(BondDrawingTest, EndsStopOffLabelsUnlessTheLabelIsEdited) {
    Bond_LabelMaskSource() = drawfix::SolidLabelMask;
    SVAtom* labelled = Atom(0, 0);
    auto* label = GiveLabel(labelled, "N", NodeType::LabelAuto); // a 100 x 200 box on the atom
    SVBond* bond = Bond(labelled, Atom(1500, 0));
    bond->Update();
    const double margin = bond->GetMarginWidth();
    // The box spans x -50..50: six pixel columns at scale 15 whose corners lie at -50 .. 25; the
    // end stops the margin beyond the farthest corner.
    EXPECT_NEAR(bond->end1.x, 25 + margin, 1e-9);
    EXPECT_EQ(bond->end2.x, 1500.0) << "the unlabelled end stays on its atom";
    label->edited = true;
    bond->Invalidate();
    bond->Update();
    EXPECT_EQ(bond->end1.x, 0.0) << "a label being edited does not clip";
}

} // namespace

namespace {

// A plain and a wavy bond under a newer one: the band of the newer bond plus two margins stays
// clear in the older one (a wave loses the whole segments that reach into it), and the line
// resumes beyond.
TEST_F(BondDrawingTest, OnlyTheOlderOfTwoCrossingBondsGetsAGap) {
    SVBond* older = Bond(Atom(-600, 0), Atom(600, 0));
    SVBond* newer = Bond(Atom(0, -600), Atom(0, 600));
    Bond_ReplaceCrossings(older, SVBondSet{newer});
    const double margin = older->GetMarginWidth();
    const int32_t half = View_RoundToPixels(newer->GetLineWidth() / 2 + 2 * margin / 2, 15);
    for (const int8_t display : {1, 9}) {
        older->displayType = display;
        older->Invalidate();
        newer->Invalidate();
        older->Update();
        newer->Update();
        EXPECT_EQ(Bond_Pieces(*older).size(), 2u)
            << "display " << int(display) << ": the bond below has a gap";
        EXPECT_EQ(Bond_Pieces(*newer).size(), 1u)
            << "display " << int(display) << ": the bond above has none";
        Clear();
        Draw(older);
        EXPECT_EQ(Inked(Rect{80, 100 - half + 2, 121, 100 + half - 1}), 0)
            << "display " << int(display) << ": the gap where the newer bond passes";
        EXPECT_GT(Inked(Rect{80, 60, 121, 100 - half - 1}), 0)
            << "display " << int(display) << ": left of the gap";
        EXPECT_GT(Inked(Rect{80, 100 + half + 2, 121, 140}), 0)
            << "display " << int(display) << ": right of it";
    }
}

} // namespace

namespace {

// While rank indicators are shown, a bond draws a filled marker of the atom's indicator size on
// itself next to each labelled end, in the atom's colour, for the rank number to sit on; an
// unlabelled end gets none, and nothing is drawn while they are hidden.
TEST_F(BondDrawingTest, RankMarkersSitOnTheBondNextToLabelledEnds) {
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(200); // markers of 230 units
    SVAtom* n = Atom(0, 0);
    SVAtom* c = Atom(1200, 0);
    GiveLabel(n, "N", NodeType::LabelAuto);
    n->colorIndex = 5;
    SVBond* bond = Bond(n, c);
    bond->Update();
    const double size = Atom_IndicatorSize(*n);
    const DPoint at = Bond_RankIndicatorPoint(*n, *bond);
    EXPECT_DOUBLE_EQ(at.x - bond->end1.x, size / 2) << "half the indicator size along the bond";
    const Rect marker =
        View_DocRectToPixels(*page()->View(), DRect{at.y - size / 2 + 15, at.x - size / 2 + 15,
                                                    at.y + size / 2 - 15, at.x + size / 2 - 15});
    const DPoint farEnd = Bond_RankIndicatorPoint(*c, *bond);
    const Rect other = View_DocRectToPixels(
        *page()->View(), DRect{farEnd.y - 60, farEnd.x - 60, farEnd.y + 60, farEnd.x + 60});
    ASSERT_GT(Area(marker), 100);
    Draw(bond);
    EXPECT_LT(Inked(marker), Area(marker) / 2) << "hidden: only the bond's line";
    Clear();
    Drawing_Preferences().showAttachmentRankIndicators = 1;
    SelectColorCalls().clear();
    Draw(bond);
    EXPECT_EQ(Inked(marker), Area(marker)) << "the filled marker";
    EXPECT_LT(Inked(other), Area(other) / 2) << "no marker at the unlabelled end";
    ASSERT_FALSE(SelectColorCalls().empty());
    EXPECT_EQ(SelectColorCalls().front().index, 5) << "the marker in the atom's colour";
    EXPECT_EQ(SelectColorCalls().back().index, bond->colorIndex) << "then the bond in its own";

    // The bond's bounds take the marker in while it is shown, so that it is redrawn with the bond.
    DRect b;
    bond->GetBounds(b);
    EXPECT_LE(b.top, at.y - size / 2);
    EXPECT_GE(b.bottom, at.y + size / 2);
    EXPECT_LE(b.left, std::min(bond->end1.x, at.x - size / 2));
    Drawing_Preferences().showAttachmentRankIndicators = 0;
    bond->GetBounds(b);
    EXPECT_EQ(b.top, 0.0) << "hidden: the line's own bounds";
    EXPECT_EQ(b.bottom, 0.0);
}

// The rank number's rectangle is one line of the label font high and as wide as the number,
// centred on the rank point; an atom without a label gives the width of "-1". The metrics come
// from one cached record per font, size and face.
TEST_F(BondDrawingTest, RankNumberBoundsAreOneLineOfTheLabelFontAroundTheRankPoint) {
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(200);
    SVAtom* n = Atom(0, 0);
    SVAtom* c = Atom(900, 0);
    GiveLabel(n, "N", NodeType::LabelAuto);
    SVBond* bond = Bond(n, c);
    bond->Update();
    const FontSpec font{static_cast<int16_t>(n->GetSetting(SVSettingId::LabelFont).intValue), 200,
                        static_cast<uint8_t>(n->GetSetting(SVSettingId::LabelFace).intValue)};
    const FontMetricsRecord& metrics = FontMetrics_Lookup(font.number, font.size, font.face);
    ASSERT_NE(metrics.font, nullptr);
    EXPECT_DOUBLE_EQ(metrics.strokeWidth, (metrics.ascent * 3 + 2) * 0.2);
    const size_t cached = FontMetrics_CacheSize();
    EXPECT_EQ(&FontMetrics_Lookup(font.number, font.size, font.face), &metrics) << "one record per key";
    EXPECT_EQ(FontMetrics_CacheSize(), cached);

    DRect r;
    Bond_RankIndicatorBounds(r, *n, *bond);
    const DPoint at = Bond_RankIndicatorPoint(*n, *bond);
    const double w = FontMetrics_StringWidth(font, "1"), h = metrics.LineHeight();
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_DOUBLE_EQ(r.bottom - r.top, h);
    EXPECT_DOUBLE_EQ(r.bottom, at.y + h / 2);
    EXPECT_DOUBLE_EQ(r.left, at.x - std::trunc(w / 2));
    EXPECT_DOUBLE_EQ(r.right - r.left, w);
    Bond_RankIndicatorBounds(r, *c, *bond);
    EXPECT_DOUBLE_EQ(r.right - r.left, FontMetrics_StringWidth(font, "-1")) << "no label: rank -1";
}

} // namespace

namespace {

class DoubleBondSideTest : public drawfix::DrawingTest {};

// Where the second line of a double bond goes: a side the user set stays whatever the neighbours
// ask for, a bond at an atom of a straight cumulene is centred, and a bond no longer than the
// program's minimum length is not split.
TEST_F(DoubleBondSideTest, UserSidesCumulenesAndShortBonds) {
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(300, 0);
    SVBond* bond = Bond(a, b, 2, 0);
    Bond(a, Atom(-150, 260));
    Bond(b, Atom(450, 260));
    const int32_t asked = Bond_DrawnPlacement(*bond);
    ASSERT_NE(asked, 2) << "neighbours on one side at both ends";
    bond->displayType = static_cast<int8_t>(0x08 | (asked ^ 1));
    EXPECT_EQ(Bond_DrawnPlacement(*bond), asked ^ 1) << "the side the user set stays";

    SVAtom* c1 = Atom(0, 1000);
    SVAtom* c2 = Atom(300, 1000);
    SVBond* allene = Bond(c1, c2, 2, 0);
    Bond(c2, Atom(600, 1000), 2, 0);
    Bond(c1, Atom(-150, 1260));
    EXPECT_EQ(Bond_DrawnPlacement(*allene), 2) << "centred at the straight cumulene's middle atom";

    SVBond* shortBond = Bond(Atom(0, 2000), Atom(40, 2000), 2, 0);
    shortBond->Invalidate();
    shortBond->Update();
    const std::vector<BondPiece> apart = Bond_Pieces(*shortBond);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_NE(apart[0].start, apart[1].start) << "two lines while the bond is long enough";
    Document_SetMinimumLength(50);
    shortBond->Invalidate();
    shortBond->Update();
    for (const BondPiece& piece : Bond_Pieces(*shortBond)) {
        EXPECT_EQ(piece.start, shortBond->end1);
        EXPECT_EQ(piece.end, shortBond->end1);
    }
    Document_SetMinimumLength(0);
}


// A centred pair (a carbonyl at the end of a chain: two neighbours at its carbon, none at its
// oxygen) has each line half the spacing off the axis; at the carbon each line runs on to where
// it meets the neighbour bond on its side, at the oxygen it ends straight across from the atom.
TEST_F(DoubleBondSideTest, ACentredPairReachesTheNeighbourBondsAtItsEnd) {
    constexpr double kPi = 3.14159265358979;
    struct Case {
        const char* name;
        double degrees; // the angle between the double bond and each neighbour bond at the carbon
    } cases[] = {{"at 120 degrees", 120}, {"at 135 degrees", 135}, {"at 100 degrees", 100}};
    double top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        top += 2000;
        SVAtom* carbon = Atom(1000, top);
        SVAtom* oxygen = Atom(1300, top);
        const double t = c.degrees * kPi / 180;
        Bond(carbon, Atom(1000 + 300 * std::cos(t), top + 300 * std::sin(t)));
        Bond(carbon, Atom(1000 + 300 * std::cos(t), top - 300 * std::sin(t)));
        SVBond* bond = Bond(carbon, oxygen, 2, 0);
        bond->Invalidate();
        bond->Update();
        ASSERT_EQ(Bond_DrawnPlacement(*bond), 2) << "centred";
        const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
        ASSERT_EQ(pieces.size(), 2u);
        const double half = Bond_DoubleSpacing(*bond) / 2;
        // Where a line half the spacing off the axis meets a bond leaving the carbon at the angle.
        const double reach = half / std::tan(t);
        for (const BondPiece& piece : pieces) {
            const DPoint& atCarbon = piece.start.x < piece.end.x ? piece.start : piece.end;
            const DPoint& atOxygen = piece.start.x < piece.end.x ? piece.end : piece.start;
            EXPECT_NEAR(std::fabs(atCarbon.y - top), half, 1e-6);
            EXPECT_NEAR(atOxygen.y, atCarbon.y, 1e-6) << "parallel to the axis";
            EXPECT_NEAR(atCarbon.x, 1000 + reach, 1e-6) << "meets the neighbour bond";
            EXPECT_NEAR(atOxygen.x, 1300, 1e-6) << "straight across from the oxygen";
        }
    }
}

// A double bond marked "either" (its configuration left open) is drawn as two lines that cross,
// each from one atom's end to the other line's far end, whether the pair is centred or drawn to
// one side; without the mark the same bond's lines do not meet.
TEST_F(DoubleBondSideTest, AnEitherDoubleBondIsDrawnAsTwoCrossingLines) {
    // Whether the open segments p-q and r-t cross at a point inside both.
    const auto cross = [](const DPoint& p, const DPoint& q, const DPoint& r, const DPoint& t) {
        const auto side = [](const DPoint& a, const DPoint& b, const DPoint& c) {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        return side(p, q, r) * side(p, q, t) < 0 && side(r, t, p) * side(r, t, q) < 0;
    };
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(300, 0);
    SVBond* centred = Bond(a, b, 2, 0x22);
    SVAtom* c = Atom(0, 1000);
    SVAtom* d = Atom(300, 1000);
    SVBond* sided = Bond(c, d, 2, 0x20);
    Bond(c, Atom(-150, 1260));
    Bond(d, Atom(450, 1260));
    for (SVBond* bond : {centred, sided}) {
        for (const bool either : {true, false}) {
            SCOPED_TRACE(bond == centred ? "centred" : "to one side");
            SCOPED_TRACE(either ? "either" : "plain");
            bond->displayType = static_cast<int8_t>(either ? (bond->displayType | 0x20) : (bond->displayType & ~0x20));
            bond->Invalidate();
            bond->Update();
            if (bond == centred) EXPECT_EQ(Bond_DrawnPlacement(*bond), 2) << "no neighbours: centred";
            const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
            ASSERT_EQ(pieces.size(), 2u);
            EXPECT_EQ(cross(pieces[0].start, pieces[0].end, pieces[1].start, pieces[1].end), either);
        }
    }
    EXPECT_NE(Bond_DrawnPlacement(*sided), 2) << "the ring-like neighbours put the pair to one side";
}

// How far apart the lines of a horizontal bond from (0, top) are drawn, as their signed
// distances from the axis (negative above), sorted; each piece is parallel to the axis.
std::vector<double> LineOffsets(const SVBond& bond, double top) {
    std::vector<double> offsets;
    for (const BondPiece& piece : Bond_Pieces(bond)) {
        EXPECT_NEAR(piece.start.y, piece.end.y, 1e-6) << "parallel to the axis";
        offsets.push_back(piece.start.y - top);
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// The lines of a double bond are at least two and a half line widths apart (centre to centre)
// when the spacing is a fraction of the bond's length, so that a short bond's pair does not run
// together; an absolute spacing is kept as given; the second line of a bold pair moves out by
// half the bold width's excess over the line width. Triple bonds keep the plain spacing.
TEST_F(DoubleBondSideTest, DoubleBondLinesAreAtLeastTwoAndAHalfLineWidthsApart) {
    const double w = 15, b = 60; // the fixture's line and bold widths
    struct Case {
        const char* name;
        double length, spacingSetting;
        int8_t order, display;
        bool ringSide; // neighbours below at both ends: the second line goes to that side
        std::vector<double> offsets;
    } cases[] = {
        {"long bond: a fraction of its length", 600, 0.12, 2, 0, false, {-36, 36}},
        {"short bond: two and a half line widths", 200, 0.12, 2, 0, false, {-18.75, 18.75}},
        {"absolute spacing below the floor", 200, -20, 2, 0, false, {-10, 10}},
        {"to one side, short", 200, 0.12, 2, 0, true, {0, 37.5}},
        {"bold, to one side", 300, 0.12, 2, 0x10, true, {0, 37.5 + (b - w) / 2}},
        {"bold, centred by the user", 600, 0.12, 2, 0x10 | 0x08 | 0x02, false, {-36, 36 + (b - w) / 2}},
        {"triple bond keeps the fraction", 200, 0.12, 3, 1, false, {-24, 0, 24}},
    };
    double top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        top += 2000;
        doc.MutableSettings()[SVSettingId::BondSpacing] = SVSettingValue::FromDouble(c.spacingSetting);
        SVAtom* a1 = Atom(1000, top);
        SVAtom* a2 = Atom(1000 + c.length, top);
        if (c.ringSide) {
            Bond(a1, Atom(1000 - c.length / 2, top + c.length * 0.866));
            Bond(a2, Atom(1000 + 1.5 * c.length, top + c.length * 0.866));
        }
        SVBond* bond = Bond(a1, a2, c.order, c.display);
        bond->Invalidate();
        bond->Update();
        const std::vector<double> got = LineOffsets(*bond, top);
        ASSERT_EQ(got.size(), c.offsets.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.offsets[i], 1e-6) << "line " << i;
    }
    doc.MutableSettings()[SVSettingId::BondSpacing] = SVSettingValue::FromDouble(0.12);
}

// A crossed ("either") double bond, as in 2-butene drawn without its configuration, trans or cis
// or in a chain's middle: each line runs from half the spacing off the axis at one atom to half
// the spacing off on the other side at the other atom, straight across from both atoms, so the
// two lines are mirror images in the axis and cross at the bond's middle.
TEST_F(DoubleBondSideTest, CrossedLinesLieSymmetricAboutTheBondAxis) {
    struct Case {
        const char* name;
        double below1, below2; // neighbour at each end: +1 below the bond, -1 above, 0 none
    } cases[] = {{"trans", 1, -1}, {"cis", 1, 1}, {"one neighbour", 0, 1}, {"none", 0, 0}};
    double top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        top += 2000;
        SVAtom* a1 = Atom(1000, top);
        SVAtom* a2 = Atom(1300, top);
        if (c.below1 != 0) Bond(a1, Atom(850, top + c.below1 * 260));
        if (c.below2 != 0) Bond(a2, Atom(1450, top + c.below2 * 260));
        SVBond* bond = Bond(a1, a2, 2, 0x20);
        bond->Invalidate();
        bond->Update();
        const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
        ASSERT_EQ(pieces.size(), 2u);
        const double half = Bond_DoubleSpacing(*bond) / 2;
        for (const BondPiece& piece : pieces) {
            const DPoint& at1 = piece.start.x < piece.end.x ? piece.start : piece.end;
            const DPoint& at2 = piece.start.x < piece.end.x ? piece.end : piece.start;
            EXPECT_NEAR(at1.x, 1000, 1e-6) << "straight across from the first atom";
            EXPECT_NEAR(at2.x, 1300, 1e-6) << "straight across from the second atom";
            EXPECT_NEAR(std::fabs(at1.y - top), half, 1e-6);
            EXPECT_NEAR(at2.y - top, top - at1.y, 1e-6) << "the other side at the other end";
        }
        const DPoint& s0 = pieces[0].start.x < pieces[0].end.x ? pieces[0].start : pieces[0].end;
        const DPoint& s1 = pieces[1].start.x < pieces[1].end.x ? pieces[1].start : pieces[1].end;
        EXPECT_NEAR(s0.y - top, top - s1.y, 1e-6) << "mirror images in the axis";
    }
}

// The second line of a double bond drawn to one side: an end with a neighbour bond on that side
// lies on the bisector of the angle between the bond and the neighbour, at the spacing from the
// main line (a distance of spacing / tan(angle / 2) in from the atom along the bond); an end
// without one lies straight across from the atom. Rings of 5, 6 and 7 atoms, a terminal double
// bond of a chain and one beside a wedge.
TEST_F(DoubleBondSideTest, TheInnerLineEndsOnTheBisectorsOfTheNeighbourAngles) {
    constexpr double kPi = 3.14159265358979;
    constexpr double kEdge = 300;
    struct Case {
        const char* name;
        int ring;                 // atoms of a regular ring holding the double bond, or 0 for a chain
        bool neighbourAt1, neighbourAt2; // chains: a neighbour bond at 120 degrees at that end
        int8_t neighbourDisplay2; // display type of the neighbour bond at the second atom
        double angle1, angle2;    // expected angles at the ends (degrees), 180 for no neighbour
    } cases[] = {
        {"ring of 5", 5, false, false, 1, 108, 108},
        {"ring of 6", 6, false, false, 1, 120, 120},
        {"ring of 7", 7, false, false, 1, 900.0 / 7, 900.0 / 7},
        {"terminal double bond", 0, false, true, 1, 180, 120},
        {"beside a wedge", 0, true, true, 7, 120, 120},
    };
    double top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        top += 2000;
        SVAtom* a1 = nullptr;
        SVAtom* a2 = nullptr;
        if (c.ring) {
            // A regular ring with its first edge horizontal at the top, the ring below it.
            const double r = kEdge / (2 * std::sin(kPi / c.ring));
            std::vector<SVAtom*> atoms;
            for (int i = 0; i < c.ring; ++i) {
                const double t = -kPi / 2 - kPi / c.ring + 2 * kPi * i / c.ring;
                atoms.push_back(Atom(1000 + r * std::cos(t), top + r + r * std::sin(t)));
            }
            for (int i = 1; i < c.ring; ++i) Bond(atoms[i], atoms[(i + 1) % c.ring]);
            a1 = atoms[0];
            a2 = atoms[1];
        } else {
            a1 = Atom(1000, top);
            a2 = Atom(1000 + kEdge, top);
            if (c.neighbourAt1) Bond(a1, Atom(1000 - kEdge / 2, top + kEdge * std::sqrt(3.0) / 2));
            if (c.neighbourAt2) Bond(a2, Atom(1000 + 1.5 * kEdge, top + kEdge * std::sqrt(3.0) / 2), 1, c.neighbourDisplay2);
        }
        SVBond* bond = Bond(a1, a2, 2, 0);
        bond->Invalidate();
        bond->Update();
        ASSERT_NEAR(a1->position.y, a2->position.y, 1e-6) << "the double bond is horizontal";
        ASSERT_LT(a1->position.x, a2->position.x);
        ASSERT_NE(Bond_DrawnPlacement(*bond), 2) << "drawn to one side";
        const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
        ASSERT_EQ(pieces.size(), 2u);
        const BondPiece& inner = pieces[1];
        const double spacing = Bond_DoubleSpacing(*bond);
        ASSERT_GT(spacing, 0);
        const auto inset = [&](double degrees) {
            return degrees >= 180 ? 0.0 : spacing / std::tan(degrees * kPi / 360);
        };
        // (A piece may run either way along the bond.)
        const auto ends = [](const BondPiece& piece) {
            return piece.start.x <= piece.end.x ? std::make_pair(piece.start, piece.end)
                                                : std::make_pair(piece.end, piece.start);
        };
        const auto [at1, at2] = ends(inner);
        // Every neighbour lies below the bond (larger y): the inner line is drawn there.
        EXPECT_NEAR(at1.y, a1->position.y + spacing, 1e-6);
        EXPECT_NEAR(at2.y, a2->position.y + spacing, 1e-6);
        EXPECT_NEAR(at1.x, a1->position.x + inset(c.angle1), 1e-6) << "first end";
        EXPECT_NEAR(at2.x, a2->position.x - inset(c.angle2), 1e-6) << "second end";
        const auto [main1, main2] = ends(pieces[0]);
        EXPECT_NEAR(main1.x, a1->position.x, 1e-6) << "the main line runs from atom to atom";
        EXPECT_NEAR(main2.x, a2->position.x, 1e-6);
    }
}

} // namespace
