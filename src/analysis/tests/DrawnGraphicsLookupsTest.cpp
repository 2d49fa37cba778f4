// The chemistry's view of drawn graphics, over a selection of a document's objects: which bonds a
// ring circle stands for, the charge and radical symbols beside atoms, and how brackets pair and
// enclose atoms.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "analysis/AtomValence.h"
#include "graphics/BracketAnalysis.h"
#include "graphics/ChargeSymbolMap.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/DelocalisedBonds.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/SVSettings.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "core/kvIsotopes.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "text/LabelParser.h"
#include "palettes/selection/SelectionServices.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"

namespace {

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
        const double r = 1000 / (2 * std::sin(std::numbers::pi / n));
        for (int i = 0; i < n; ++i)
            atoms.push_back(Atom(cx + r * std::cos(2 * std::numbers::pi * i / n), cy + r * std::sin(2 * std::numbers::pi * i / n)));
        for (int i = 0; i < n; ++i) Bond(atoms[i], atoms[(i + 1) % n]);
        return atoms;
    }
    SVText* Caption(const char* text, DPoint at) {
        SVText* caption = Drawing_CreateText(Page(), nullptr, -1);
        caption->SetText(text);
        caption->MoveTo(at);
        caption->Recompute();
        return caption;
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
        const double a = i * std::numbers::pi / 3, d = distances[i];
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
    SVAtom* other = Atom(4000, 3000);
    Bond(carbon, other);
    // One on each side, each nearer the atom than the other plus.
    std::vector<SVText*> pluses;
    for (int plus = 1; plus <= 2; ++plus) {
        pluses.push_back(Caption("+", DPoint{3000, plus == 1 ? 2780.0 : 3150.0}));
        SVChargeSymbolMap map(All());
        EXPECT_EQ(map.TotalCharge(carbon), plus);
    }
    // A plus whose nearest atom lies outside the selection gives nothing.
    SVObjectSet chosen{other, pluses[0], pluses[1]};
    SvSetSelection part(Page(), true, chosen);
    SVChargeSymbolMap outside(part);
    EXPECT_EQ(outside.TotalCharge(carbon), 0);
    EXPECT_EQ(outside.Size(), 0u);
}

// Building the charge-symbol map and the delocalised bonds is a query: a symbol or circle alone
// in a group stays there (it is not moved into its atom's group, which would empty the group and
// delete it with undo), and nothing is recorded.
TEST_F(DrawnGraphicsLookupsTest, FindingSymbolsAndCirclesLeavesTheirGroupsAlone) {
    std::vector<SVAtom*> ring = Ring(6);
    const double apothem = 1000 * std::sqrt(3.0) / 2;
    SVArrow* circle = Graphic(46, DPoint{5000, 5000 + 0.6 * apothem}, DPoint{5000, 5000});
    SVText* plus = Caption("+", DPoint{ring[0]->position.y, ring[0]->position.x + 220});
    SVGroup* circleGroup = Page()->CreateGroup(-1);
    SVGroup* plusGroup = Page()->CreateGroup(-1);
    circle->SetParent(circleGroup);
    plus->SetParent(plusGroup);
    doc.CommitPendingUndo();
    const size_t depth = doc.UndoDepth();
    SVObjectSet bonds;
    Selection_ComputeDelocalisedBonds(All(), bonds, nullptr);
    SVChargeSymbolMap map(All());
    EXPECT_EQ(bonds.size(), 6u);
    EXPECT_EQ(map.TotalCharge(ring[0]), 1);
    EXPECT_EQ(circle->GetParentGroup(), circleGroup);
    EXPECT_EQ(plus->GetParentGroup(), plusGroup);
    EXPECT_FALSE(circleGroup->IsDeleted());
    EXPECT_FALSE(plusGroup->IsDeleted());
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoDepth(), depth) << "a query leaves no undo step";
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

// A bracket pair (one graphic whose box's left and right edges are brackets) round the middle of
// a chain: its two sides group, each crossed by one bond with its inner atom between them.
TEST_F(DrawnGraphicsLookupsTest, ABracketPairRoundAChainIsOneGroupWithTwoCrossings) {
    std::vector<SVAtom*> chain;
    for (int i = 0; i < 4; ++i) chain.push_back(Atom(2000 + 1000 * i, 5000));
    SVBond* left = Bond(chain[0], chain[1]);
    Bond(chain[1], chain[2]);
    SVBond* right = Bond(chain[2], chain[3]);
    Graphic(39, DPoint{4600, 2500}, DPoint{5400, 4500});
    BracketAnalysis analysis(All());
    ASSERT_EQ(analysis.Sides().size(), 2u);
    ASSERT_EQ(analysis.Groups().size(), 1u);
    const BracketGroup& group = *analysis.Groups()[0];
    EXPECT_EQ(group.memberSides.size(), 2u);
    ASSERT_EQ(group.crossings.size(), 2u);
    EXPECT_FALSE(group.singleCrossingSide);
    for (const BracketCrossing& crossing : group.crossings) {
        EXPECT_TRUE(crossing.bond == left || crossing.bond == right);
        EXPECT_EQ(crossing.innerAtom, crossing.bond == left ? chain[1] : chain[2]);
    }
    EXPECT_EQ(group.memberSides[0]->groupAtoms, (std::set<SVAtom*>{chain[1], chain[2]}));
    EXPECT_TRUE(group.nestedGroups.empty());
}

// A bracket pair drawn inside another round a chain gives a group nested under the outer one.
TEST_F(DrawnGraphicsLookupsTest, ABracketPairInsideAnotherIsANestedGroup) {
    std::vector<SVAtom*> chain;
    for (int i = 0; i < 6; ++i) chain.push_back(Atom(1000 + 1000 * i, 5000));
    for (int i = 0; i < 5; ++i) Bond(chain[i], chain[i + 1]);
    SVArrow* outerPair = Graphic(39, DPoint{4400, 1500}, DPoint{5600, 5500}); // across the first and last bonds
    SVArrow* innerPair = Graphic(39, DPoint{4700, 2500}, DPoint{5300, 4500}); // across the second and fourth
    BracketAnalysis analysis(All());
    ASSERT_EQ(analysis.Sides().size(), 4u);
    ASSERT_EQ(analysis.Groups().size(), 1u) << "one root";
    // (The sides come in the order of the graphics' addresses, not of their drawing.)
    const BracketGroup& outer = *analysis.Groups()[0];
    EXPECT_EQ(outer.memberSides.size(), 2u);
    for (const BracketSide* side : outer.memberSides) EXPECT_EQ(side->graphic, outerPair);
    ASSERT_EQ(outer.nestedGroups.size(), 1u);
    const BracketGroup& inner = *outer.nestedGroups[0];
    EXPECT_EQ(inner.memberSides.size(), 2u);
    for (const BracketSide* side : inner.memberSides) EXPECT_EQ(side->graphic, innerPair);
    ASSERT_EQ(inner.crossings.size(), 2u);
    EXPECT_EQ(inner.memberSides[0]->groupAtoms, (std::set<SVAtom*>{chain[2], chain[3]}));
}

TEST_F(DrawnGraphicsLookupsTest, ASelectionWithoutBracketsHasNoSides) {
    Bond(Atom(2000, 5000), Atom(3000, 5000));
    BracketAnalysis analysis(All());
    EXPECT_TRUE(analysis.Sides().empty());
    EXPECT_TRUE(analysis.Groups().empty());
}

// The valence arithmetic needs the element table.
class AtomValenceTest : public DrawnGraphicsLookupsTest {
protected:
    static int16_t ReadTable(bool* force, std::string* text) {
        std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
        if (!in) return -43;
        std::ostringstream all;
        all << in.rdbuf();
        *text = all.str();
        *force = true;
        return 0;
    }
    AtomValenceTest() {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadTable;
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
    }
    ~AtomValenceTest() override {
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    static int32_t Number(const std::string& symbol) {
        const ElementInfo* e = Elements_FindSymbolPrefix(symbol.c_str(), static_cast<unsigned>(symbol.size()));
        return e ? e->atomicNumber : 0;
    }
    static std::vector<std::vector<std::string>> Rows(const char* name) {
        std::vector<std::vector<std::string>> rows;
        std::ifstream in(std::string(SKELVANE_ANALYSIS_TEST_DATA) + "/" + name);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
            rows.push_back(fields);
        }
        return rows;
    }
};

// Each fixture atom drawn alone with its bonds to plain atoms and its charge drawn as "+" or "-"
// captions beside it gets the hydrogens RDKit gives the same atom (tests/data/valence_rdkit.txt,
// written by tools/refs/valence_rdkit.py).
TEST_F(AtomValenceTest, ImplicitHydrogensAgreeWithRDKit) {
    std::map<std::string, int32_t> reference;
    for (const auto& row : Rows("valence_rdkit.txt")) reference[row[0]] = std::stoi(row[1]);
    const auto fixtures = Rows("valence_fixtures.txt");
    ASSERT_FALSE(fixtures.empty());
    ASSERT_EQ(reference.size(), fixtures.size()) << "regenerate valence_rdkit.txt";
    for (const auto& f : fixtures) {
        Page()->DeleteAllObjects();
        SVAtom* centre = Atom(5000, 5000);
        std::vector<int> orders;
        if (f[3] != "-")
            for (std::istringstream split(f[3]); !split.eof();) {
                std::string order;
                std::getline(split, order, ',');
                orders.push_back(std::stoi(order));
            }
        const DPoint towards[] = {{0, 1000}, {1000, 0}, {0, -1000}, {-1000, 0}};
        for (size_t i = 0; i < orders.size(); ++i)
            Bond(centre, Atom(5000 + towards[i].x, 5000 + towards[i].y), static_cast<int8_t>(orders[i]));
        const int charge = std::stoi(f[2]);
        for (int i = 0; i < std::abs(charge); ++i)
            Caption(charge > 0 ? "+" : "-", DPoint{5000 - 160 - 60.0 * i, 5000 + 160 + 60.0 * i});
        SvSelection& all = All();
        EXPECT_EQ(Atom_SelectionCharge(*centre, all), charge) << f[0];
        EXPECT_EQ(Atom_ImplicitHydrogenCount(*centre, all, Number(f[1])), reference[f[0]]) << f[0];
    }
}

TEST_F(AtomValenceTest, RingCirclesDativeBondsSymbolsAndQueryCountsEnterTheUsedValence) {
    const int32_t carbon = 6, nitrogen = 7;
    // A ring drawn with a circle: each ring atom has two delocalised bonds.
    std::vector<SVAtom*> ring = Ring(6);
    SVAtom* methyl = Atom(ring[0]->position.x + 1000, ring[0]->position.y);
    Bond(ring[0], methyl);
    const double apothem = 1000 * std::sqrt(3.0) / 2;
    Graphic(46, DPoint{5000, 5000 + 0.6 * apothem}, DPoint{5000, 5000});
    EXPECT_EQ(Atom_UsedValence(*ring[0], All(), carbon), 4) << "(4 + 2 + 2) / 2";
    EXPECT_EQ(Atom_ImplicitHydrogenCount(*ring[0], All(), carbon), 0);
    EXPECT_EQ(Atom_ImplicitHydrogenCount(*ring[1], All(), carbon), 1) << "an aromatic CH";
    EXPECT_EQ(Atom_UsedValence(*ring[1], All(), nitrogen), 3) << "a ring nitrogen";
    EXPECT_EQ(Atom_ImplicitHydrogenCount(*ring[1], All(), nitrogen), 0);
    // Labels read the same bonds as delocalised, and double bonds drawn so (bit 0x40 or 0x04).
    ASSERT_NE(Label_DrawingLookups().delocalised, nullptr);
    EXPECT_TRUE(Label_DrawingLookups().delocalised(*ring[0]->bonds[0]));
    EXPECT_FALSE(Label_DrawingLookups().delocalised(*methyl->bonds[0]));
    SVBond* drawn = Bond(Atom(9000, 9000), Atom(10000, 9000), 2, 0x04);
    EXPECT_TRUE(Label_DrawingLookups().delocalised(*drawn));
    EXPECT_EQ(Atom_UsedValence(*drawn->atom1, All(), carbon), 2) << "one delocalised bond: a double bond for carbon";

    // A carbon with four single bonds, then a fifth.
    Page()->DeleteAllObjects();
    SVAtom* c = Atom(3000, 3000);
    for (int i = 0; i < 4; ++i) Bond(c, Atom(3000 + 1000 * std::cos(i * std::numbers::pi / 2), 3000 + 1000 * std::sin(i * std::numbers::pi / 2)));
    EXPECT_EQ(Atom_ImplicitHydrogenCount(*c, All(), carbon), 0);
    Bond(c, Atom(3700, 3700));
    EXPECT_EQ(Atom_ImplicitHydrogenCount(*c, All(), carbon), -6) << "over-valent";

    // Query counts on an atom with one bond: free sites 2 add 2, up to 3 substituents add 2.
    Page()->DeleteAllObjects();
    SVAtom* q = Atom(3000, 3000);
    SVAtom* end = Atom(4000, 3000);
    SVBond* dative = Bond(q, end);
    q->substituentMode = 1;
    q->substituentCount = 2;
    EXPECT_EQ(Atom_UsedValence(*q, All(), carbon), 3);
    q->substituentMode = 2;
    q->substituentCount = 3;
    EXPECT_EQ(Atom_UsedValence(*q, All(), carbon), 3);
    q->substituentMode = 0;
    // A dative bond charges its first atom and discharges its second.
    dative->displayType = 12;
    EXPECT_EQ(Atom_DativeBalance(*q), 1);
    EXPECT_EQ(Atom_DativeBalance(*end), -1);
    dative->displayType = 13;
    EXPECT_EQ(Atom_DativeBalance(*q), -1);
    // A radical dot beside it uses one more valence.
    dative->displayType = 1;
    Graphic(63, DPoint{3000, 2900}, DPoint{3000, 2860});
    EXPECT_EQ(Atom_UsedValence(*q, All(), carbon), 2);
    EXPECT_EQ(Atom_ImplicitHydrogenCount(*q, All(), carbon), 2) << "a methylene radical beside its dot";
}

} // namespace
