// Atoms on a port: the dot of a multi-attachment point, the strokes of a variable-attachment
// point, the box and number of an external connection point, and the colour left behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/AtomDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/tests/DrawingFixture.h"
#include "framework/FontManager.h"
#include "framework/Port.h"

using drawfix::DrawingTest;
using standin::GiveLabel;

namespace {

class AtomDrawingTest : public DrawingTest {
protected:
    AtomDrawingTest() {
        page()->View()->originX = -1500;
        page()->View()->originY = -1500;
        Clear();
    }
    // The bounding box of the inked pixels of the rectangle.
    Rect InkBox(const Rect& r) {
        Rect box{r.bottom, r.right, r.top, r.left};
        for (int32_t v = r.top; v < r.bottom; ++v)
            for (int32_t h = r.left; h < r.right; ++h)
                if (PixelAt(port(), h, v) != kColorRefWhite) {
                    box.top = std::min(box.top, v);
                    box.left = std::min(box.left, h);
                    box.bottom = std::max(box.bottom, v + 1);
                    box.right = std::max(box.right, h + 1);
                }
        return box;
    }
};

TEST_F(AtomDrawingTest, PlainAtomsDrawNothing) {
    SVAtom* atom = Atom(0, 0);
    EXPECT_FALSE(Object_ShowsSelf(atom));
    EXPECT_FALSE(Object_ShowsAttached(atom));
    GiveLabel(atom, "N", NodeType::LabelAuto);
    EXPECT_TRUE(Object_ShowsAttached(atom)) << "a label is drawn as an attached object";
}

TEST_F(AtomDrawingTest, MultiAttachmentPointIsAFiveByFiveDot) {
    SVAtom* atom = Atom(0, 0);
    atom->nodeType = 10;
    atom->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(12)); // 0.6 point
    EXPECT_DOUBLE_EQ(Atom_MarkerRadius(*atom), 30);
    Atom_DrawToPort(*atom, port(), 0);
    const Rect box = InkBox(Rect{90, 90, 110, 110});
    EXPECT_EQ(box.bottom - box.top, 5);
    EXPECT_EQ(box.right - box.left, 5);
    EXPECT_EQ(box.top, 98) << "centred on the atom's pixel";
}

TEST_F(AtomDrawingTest, VariableAttachmentMarkLiesAwayFromTheSteeperBonds) {
    SVAtom* atom = Atom(0, 0);
    atom->nodeType = 11;
    SVBond* bond = Bond(atom, Atom(0, -450)); // straight up
    EXPECT_GT(Atom_MarkerRadius(*atom), 0);
    Atom_DrawToPort(*atom, port(), 0);
    const Rect below = InkBox(Rect{80, 80, 120, 120});
    EXPECT_GT(below.top, 100) << "below the atom for a bond going straight up";
    Clear();
    bond->atom2->position = DPoint{450, 0}; // straight down
    EXPECT_LT(Atom_MarkerRadius(*atom), 0);
    Atom_DrawToPort(*atom, port(), 0);
    EXPECT_LT(InkBox(Rect{80, 80, 120, 120}).bottom, 100) << "above it for a bond going down";
    Clear();
    bond->atom2->position = DPoint{-200, 400}; // up at slope 1/2
    Bond(atom, Atom(400, 100)); // down at slope 1/4
    EXPECT_GT(Atom_MarkerRadius(*atom), 0) << "the steeper upward bond wins";
}

TEST_F(AtomDrawingTest, ConnectionPointNumberFollowsThePreference) {
    SVAtom* atom = Atom(0, 0);
    atom->nodeType = 16;
    atom->connectionNumber = 7;
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(150);
    EXPECT_DOUBLE_EQ(Atom_MarkerRadius(*atom), 2 * atom->GetLineWidth() + 150);
    EXPECT_TRUE(Object_ShowsSelf(atom));
    EXPECT_FALSE(Object_ShowsAttached(atom)) << "rank indicators off: no number";
    Atom_DrawToPort(*atom, port(), 0);
    EXPECT_GT(Inked(Rect{90, 90, 110, 110}), 0) << "the filled square is drawn all the same";
    Clear();
    Atom_DrawAttachedToPort(*atom, port(), 0);
    EXPECT_EQ(Inked(Rect{80, 80, 120, 120}), 0) << "no number while the preference is off";
    Drawing_Preferences().showAttachmentRankIndicators = 1;
    EXPECT_TRUE(Object_ShowsAttached(atom));
    Atom_DrawAttachmentNumber(*atom, port(), atom->position, 7, 0);
    EXPECT_GT(Inked(Rect{80, 80, 120, 120}), 0) << "the number with the preference on";
    const int32_t small = Inked(Rect{40, 40, 160, 160});
    Clear();
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(600);
    Atom_DrawAttachmentNumber(*atom, port(), atom->position, 7, 0);
    EXPECT_GT(Inked(Rect{40, 40, 160, 160}), 2 * small) << "the number grows with the label size";
    // Two size steps below the label size, as script characters are: 600 units (40 pixels)
    // give 480 (32 pixels), and the digit is no taller than that font's capitals.
    int32_t rows = 0;
    for (int32_t v = 40; v < 160; ++v)
        rows += Inked(Rect{v, 40, v + 1, 160}) > 0 ? 1 : 0;
    const auto capHeight = [this, atom](int32_t pixels) {
        Port_SetFont(port(), static_cast<int16_t>(atom->GetSetting(SVSettingId::LabelFont).intValue), pixels,
                     static_cast<uint8_t>(atom->GetSetting(SVSettingId::LabelFace).intValue));
        return static_cast<int32_t>(Port_GetFontCapHeight(port()));
    };
    EXPECT_LE(rows, capHeight(32) + 1) << "set at the script size of the label size";
    EXPECT_LT(rows, capHeight(40)) << "not at the label size itself";
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(150);
    Clear();
    BlackAndWhiteOutput() = 1;
    Atom_DrawAttachedToPort(*atom, port(), 1);
    EXPECT_EQ(Inked(Rect{80, 80, 120, 120}), 0) << "no number inside the box in mask drawing";
}

// A port that records the colour indices it is given.
class IndexPort : public VwPort {
public:
    void SetForeIndex(int32_t index) override {
        indices.push_back(index);
        VwPort::SetForeIndex(index);
    }
    std::vector<int32_t> indices;
};

TEST_F(AtomDrawingTest, ColouredAtomLeavesTheForegroundAtEntryZero) {
    SVAtom* atom = Atom(0, 0);
    atom->colorIndex = 5;
    IndexPort indexed;
    Atom_DrawToPort(*atom, &indexed, 0);
    ASSERT_FALSE(SelectColorCalls().empty());
    EXPECT_EQ(SelectColorCalls().back().index, 5);
    ASSERT_EQ(indexed.indices.size(), 2u);
    EXPECT_EQ(indexed.indices[0], 5) << "the atom's colour";
    EXPECT_EQ(indexed.indices[1], 0) << "then back to entry 0";
    atom->colorIndex = 0;
    indexed.indices.clear();
    Atom_DrawToPort(*atom, &indexed, 0);
    EXPECT_EQ(indexed.indices, std::vector<int32_t>{0}) << "colour index 0 needs no reset";
}

} // namespace

namespace {

// The anchor of an atom whose one bond is double moves across the bond by a quarter of the larger
// of five line widths and two spacings, towards the bond's second line; otherwise it is the atom.
TEST_F(AtomDrawingTest, IndicatorAnchorSitsBetweenTheLinesOfAnOffCentreDoubleBond) {
    struct Case {
        int8_t order, display;
        bool atFirst;
        double dy; // expected offset along y (the bond runs along x); x never moves
    };
    SVAtom* probe = Atom(0, 0);
    SVBond* sample = Bond(probe, Atom(600, 0), 2, 0);
    const double o = std::max(5 * probe->GetLineWidth(), 2 * sample->GetBondSpacing()) / 4;
    sample->Delete();
    // Placement 0 puts the second line below a bond running to the right, 1 above, 2 both sides
    // (chosen by the user, 8: a lone double bond placed automatically is centred).
    const Case cases[] = {
        {2, 8, false, o}, {2, 8, true, o}, {2, 9, false, -o}, {2, 9, true, -o},
        {2, 2, false, 0}, {2, 0, false, 0}, {1, 0, false, 0}, {3, 0, false, 0},
    };
    for (const Case& c : cases) {
        SVAtom* first = Atom(0, 3000);
        SVAtom* second = Atom(600, 3000);
        SVBond* bond = Bond(first, second, c.order, c.display);
        bond->Recompute();
        SVAtom* atom = c.atFirst ? first : second;
        const DPoint anchor = Atom_IndicatorAnchor(*atom);
        EXPECT_DOUBLE_EQ(anchor.x, atom->position.x) << int(c.order) << '/' << int(c.display);
        EXPECT_NEAR(anchor.y - atom->position.y, c.dy, 1e-9) << int(c.order) << '/' << int(c.display) << '/' << c.atFirst;
        // The drawn lines: the anchor moves to the side of the one off the atoms' axis.
        double side = 0;
        for (const BondPiece& piece : Bond_Pieces(*bond)) side += piece.start.y + piece.end.y - 2 * atom->position.y;
        if (c.dy != 0) {
            EXPECT_GT((anchor.y - atom->position.y) * side, 0) << "towards the second line";
        }
        bond->Delete();
    }
    SVAtom* centre = Atom(0, 6000);
    Bond(centre, Atom(600, 6000), 2, 0);
    Bond(centre, Atom(0, 6600), 1, 1);
    EXPECT_DOUBLE_EQ(Atom_IndicatorAnchor(*centre).y, centre->position.y) << "two bonds: the atom itself";
}

} // namespace
