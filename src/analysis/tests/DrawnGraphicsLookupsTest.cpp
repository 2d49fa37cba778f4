// The chemistry's view of drawn graphics, over a selection of a document's objects: which bonds a
// ring circle stands for, the charge and radical symbols beside atoms, and how brackets pair and
// enclose atoms.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/BracketAnalysis.h"
#include "graphics/ChargeSymbolMap.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/DelocalisedBonds.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "document/selection/SelectionKinds.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "text/tests/TextStandIns.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class DrawnGraphicsLookupsTest : public ::testing::Test {
protected:
    DrawnGraphicsLookupsTest() {
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        Selections_Install();
        Analysis_Install();
        // Symbols are looked for within half a bond length of an atom.
        doc.SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(1000));
    }
    ~DrawnGraphicsLookupsTest() override { Selection_Services() = SelectionServices{}; }
    SVDrawing* Page() { return doc.Drawings()[0].get(); }
    SVAtom* Atom(double x, double y) { return Page()->CreateAtom(DPoint{y, x}, nullptr, -1); }
    SVBond* Bond(SVAtom* a, SVAtom* b, int8_t order = 1, int8_t style = 1) {
        return Page()->CreateBond(a, b, order, style, -1, -1, -1);
    }
    SVArrow* Graphic(int32_t code, DPoint first, DPoint second) {
        SVArrow* g = Drawing_CreateGraphic(Page(), code, -1);
        g->SetPoints(first, second);
        g->Recompute();
        return g;
    }
    // A regular ring of n atoms with sides of 1000 around (cx, cy).
    std::vector<SVAtom*> Ring(int n, double cx = 5000, double cy = 5000) {
        std::vector<SVAtom*> atoms;
        const double r = 1000 / (2 * std::sin(kPi / n));
        for (int i = 0; i < n; ++i)
            atoms.push_back(Atom(cx + r * std::cos(2 * kPi * i / n), cy + r * std::sin(2 * kPi * i / n)));
        for (int i = 0; i < n; ++i) Bond(atoms[i], atoms[(i + 1) % n]);
        return atoms;
    }
    SvSelection& All() {
        SVObjectSet all(Page()->Objects().begin(), Page()->Objects().end());
        selection = std::make_unique<SvSetSelection>(Page(), true, all);
        return *selection;
    }

    Document doc;
    std::unique_ptr<SvSetSelection> selection;
};

TEST_F(DrawnGraphicsLookupsTest, ACircleInsideARingStandsForItsBondsOnly) {
    std::vector<SVAtom*> ring = Ring(6);
    SVBond* outward = Bond(ring[0], Atom(ring[0]->position.x + 1000, ring[0]->position.y));
    const double apothem = 1000 * std::sqrt(3.0) / 2;
    SVArrow* circle = Graphic(46, DPoint{5000, 5000 + 0.6 * apothem}, DPoint{5000, 5000});
    SVObjectSet bonds, circles;
    Selection_ComputeDelocalisedBonds(All(), bonds, &circles);
    EXPECT_EQ(bonds.size(), 6u);
    EXPECT_FALSE(bonds.count(outward)) << "its ring atom lies nearer the centre than its mid-point";
    EXPECT_EQ(circle->associated.size(), 6u);
    EXPECT_TRUE(circles.empty()) << "a circle explaining an even number of bonds stays out of the set";

    // A double bond drawn delocalised needs no circle.
    SVBond* drawn = Bond(Atom(9000, 9000), Atom(10000, 9000), 2, 0x42);
    bonds.clear();
    Selection_ComputeDelocalisedBonds(All(), bonds, nullptr);
    EXPECT_TRUE(bonds.count(drawn));
}

TEST_F(DrawnGraphicsLookupsTest, ACircleWithTwoNearBondsExplainsNothing) {
    // Two bonds tangent to the circle, both atoms farther out than the mid-point.
    Bond(Atom(4500, 4880), Atom(5500, 4880));
    Bond(Atom(4500, 5120), Atom(5500, 5120));
    SVArrow* circle = Graphic(46, DPoint{5000, 5080}, DPoint{5000, 5000});
    SVObjectSet bonds;
    EXPECT_EQ(Graphic_CollectRingBonds(*circle, All(), bonds), 0);
    EXPECT_TRUE(bonds.empty());
    EXPECT_TRUE(circle->associated.empty());
}

TEST_F(DrawnGraphicsLookupsTest, BondsFarBeyondTheMedianDistanceLeaveTheCircle) {
    // Bonds tangent to circles about (5000, 5000) at 100, 100, 101, 102, 103 and 140: the median
    // 101 (the integer mean of 101 and 102) grows by a sixth to 117, which the last one passes.
    const double distances[] = {100, 100, 101, 102, 103, 140};
    std::vector<SVBond*> bonds;
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3, d = distances[i];
        const double mx = 5000 + d * std::cos(a), my = 5000 + d * std::sin(a);
        const double tx = -std::sin(a) * 60, ty = std::cos(a) * 60;
        bonds.push_back(Bond(Atom(mx + tx, my + ty), Atom(mx - tx, my - ty)));
    }
    SVArrow* circle = Graphic(46, DPoint{5000, 5080}, DPoint{5000, 5000});
    SVObjectSet result;
    EXPECT_EQ(Graphic_CollectRingBonds(*circle, All(), result), 5);
    EXPECT_FALSE(result.count(bonds[5]));
    EXPECT_TRUE(result.count(bonds[4]));
}

TEST_F(DrawnGraphicsLookupsTest, SymbolsBelongToTheAtomTheyAreDrawnBeside) {
    SVAtom* carbon = Atom(3000, 3000);
    SVAtom* other = Atom(6000, 3000);
    Bond(carbon, other);
    Graphic(63, DPoint{3000, 3100}, DPoint{3000, 3060}); // one radical dot
    SVChargeSymbolMap one(All());
    EXPECT_EQ(one.RadicalCode(carbon), 2);
    EXPECT_EQ(one.RadicalElectrons(carbon), 1);
    EXPECT_EQ(one.TotalCharge(carbon), 0);
    Graphic(63, DPoint{3000, 2900}, DPoint{3000, 2860});
    Graphic(77, DPoint{2900, 6100}, DPoint{2900, 6060}); // a plus beside the other atom
    SVChargeSymbolMap more(All());
    EXPECT_EQ(more.RadicalCode(carbon), 1) << "two dots: a singlet";
    EXPECT_EQ(more.RadicalElectrons(carbon), 2);
    EXPECT_EQ(more.TotalCharge(other), 1);
    EXPECT_EQ(more.TotalCharge(carbon), 0);
    // A symbol far from every atom belongs to none.
    SVArrow* distant = Graphic(77, DPoint{9000, 9000}, DPoint{9000, 8960});
    SVChargeSymbolMap loose(All());
    EXPECT_TRUE(loose.EntriesOfSymbol(distant).empty());
}

TEST_F(DrawnGraphicsLookupsTest, APlusCaptionChargesItsAtom) {
    SVAtom* carbon = Atom(3000, 3000);
    Bond(carbon, Atom(4000, 3000));
    // One on each side, each nearer the atom than the other plus.
    for (int plus = 1; plus <= 2; ++plus) {
        SVText* caption = Drawing_CreateText(Page(), nullptr, -1);
        caption->SetText("+");
        caption->MoveTo(DPoint{3000, plus == 1 ? 2780.0 : 3150.0});
        caption->Recompute();
        SVChargeSymbolMap map(All());
        EXPECT_EQ(map.TotalCharge(carbon), plus);
    }
}

TEST_F(DrawnGraphicsLookupsTest, BracketsPairGroupAndEncloseTheirAtoms) {
    // A chain a-b-c-d with single brackets across the bonds a-b and c-d.
    SVAtom* a = Atom(2000, 5000);
    SVAtom* b = Atom(3000, 5000);
    SVAtom* c = Atom(4000, 5000);
    SVAtom* d = Atom(5000, 5000);
    Bond(a, b);
    Bond(b, c);
    Bond(c, d);
    // A single bracket runs from its second point to its first; inside is to the right of a side
    // running down.
    Graphic(74, DPoint{5400, 2500}, DPoint{4600, 2500});
    Graphic(74, DPoint{4600, 4500}, DPoint{5400, 4500});
    BracketAnalysis both(All());
    ASSERT_EQ(both.Groups().size(), 1u);
    const BracketGroup& group = *both.Groups()[0];
    EXPECT_EQ(group.memberSides.size(), 2u);
    ASSERT_EQ(group.crossings.size(), 2u);
    EXPECT_FALSE(group.singleCrossingSide);
    EXPECT_EQ(group.memberSides[0]->groupAtoms, (std::set<SVAtom*>{b, c}));
    for (const BracketCrossing& crossing : group.crossings)
        EXPECT_TRUE(crossing.innerAtom == b || crossing.innerAtom == c);

    // A bracket of another type never pairs.
    Graphic(61, DPoint{5400, 6000}, DPoint{4600, 6000});
    BracketAnalysis mixed(All());
    EXPECT_EQ(mixed.Groups().size(), 1u);
}

TEST_F(DrawnGraphicsLookupsTest, ACrossedBracketFacingAnUncrossedOneGroupsInTheSecondRound) {
    SVAtom* a = Atom(2000, 5000);
    SVAtom* b = Atom(3000, 5000);
    Bond(a, b);
    Graphic(74, DPoint{5400, 2500}, DPoint{4600, 2500}); // crossed by a-b
    Graphic(74, DPoint{4600, 3500}, DPoint{5400, 3500}); // beyond b, crossed by nothing
    BracketAnalysis analysis(All());
    ASSERT_EQ(analysis.Groups().size(), 1u);
    const BracketGroup& group = *analysis.Groups()[0];
    EXPECT_TRUE(group.singleCrossingSide);
    ASSERT_EQ(group.crossings.size(), 1u);
    EXPECT_EQ(group.crossings[0].innerAtom, b);
    EXPECT_EQ(group.memberSides[0]->groupAtoms, std::set<SVAtom*>{b});

    SVObjectSet nearby;
    analysis.BracketedObjectsNear(DPoint{5000, 2500}, nearby);
    EXPECT_EQ(nearby.size(), 3u) << "both brackets and the atom between them";
}

TEST_F(DrawnGraphicsLookupsTest, ASelectionWithoutBracketsHasNoSides) {
    Bond(Atom(2000, 5000), Atom(3000, 5000));
    BracketAnalysis analysis(All());
    EXPECT_TRUE(analysis.Sides().empty());
    EXPECT_TRUE(analysis.Groups().empty());
}

} // namespace
