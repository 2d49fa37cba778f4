// Dative and wavy bonds: the arrowhead piece at the atom the display type names, the shaft of a
// plain line, the wave as one curve piece, and their pixels on a port.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/BondDrawing.h"
#include "drawing/tests/DrawingFixture.h"

using drawfix::DrawingTest;

namespace {

// Document (0, 0) at pixel (100, 100); a horizontal bond 900 units (60 pixels) long.
class DativeWavyBondTest : public DrawingTest {
protected:
    DativeWavyBondTest() {
        page()->View()->originX = -1500;
        page()->View()->originY = -1500;
        Clear();
    }
    SVBond* Horizontal(int8_t display) {
        SVBond* bond = Bond(Atom(0, 0), Atom(900, 0), 1, display);
        bond->Update();
        return bond;
    }
};

TEST_F(DativeWavyBondTest, DativeHeadSitsAtTheAtomItsDisplayNames) {
    const struct {
        int8_t display;
        double tipX; // the head's point
    } cases[] = {{12, 900}, {13, 0}};
    for (const auto& c : cases) {
        SVBond* bond = Horizontal(c.display);
        const double lineWidth = bond->GetLineWidth();
        const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
        ASSERT_GE(pieces.size(), 2u) << int(c.display);
        const BondPiece& head = pieces[0];
        EXPECT_DOUBLE_EQ(head.width, 8 * lineWidth) << "always filled";
        EXPECT_EQ(head.curve, 0);
        EXPECT_DOUBLE_EQ(head.end.x, c.tipX) << int(c.display);
        EXPECT_EQ(head.outline.size(), 5u) << "tip, two corners, shaft end, tip";
        const BondPiece& shaft = pieces[1];
        EXPECT_DOUBLE_EQ(shaft.width, lineWidth) << "the shaft is a plain line";
        const double shaftEnd = head.start.x;
        EXPECT_TRUE(std::fabs(shaft.start.x - shaftEnd) < 1e-9 || std::fabs(shaft.end.x - shaftEnd) < 1e-9)
            << "the shaft ends at the base of the head";
    }
}

TEST_F(DativeWavyBondTest, DativeBondDrawsAFilledHead) {
    SVBond* bond = Horizontal(12);
    Bond_DrawToPort(*bond, port(), 0);
    // The small head reaches 10 pixels back from the tip at pixel (160, 100); the shaft is one pixel.
    EXPECT_GE(Inked(Rect{90, 152, 111, 153}), 5) << "the head";
    EXPECT_EQ(Inked(Rect{90, 120, 111, 121}), 1) << "the shaft";
}

TEST_F(DativeWavyBondTest, WavyBondIsOneCurvePieceThatSwingsToBothSides) {
    SVBond* bond = Horizontal(9);
    const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].curve, 1);
    EXPECT_DOUBLE_EQ(pieces[0].width, bond->GetBoldWidth());
    ASSERT_GT(pieces[0].outline.size(), 9u);
    EXPECT_EQ(pieces[0].outline.size() % 3, 0u) << "three control points an anchor";
    double low = 0, high = 0;
    for (const DPoint& p : pieces[0].outline) low = std::min(low, p.y), high = std::max(high, p.y);
    EXPECT_LT(low, 0);
    EXPECT_GT(high, 0);
    page()->SetScale(5); // 300 %: the wave is wide enough to see
    page()->View()->originX = page()->View()->originY = -500;
    bond->Invalidate();
    Bond_DrawToPort(*bond, port(), 0);
    EXPECT_GT(Inked(Rect{95, 101, 99, 160}), 3) << "above the axis";
    EXPECT_GT(Inked(Rect{102, 101, 106, 160}), 3) << "and below it";
}

} // namespace
