/*
 * Checks how SVXBuildFromAtomTable turns a table of atoms and bonds into a document. Each test
 * fills a small ParsedAtomTable through Atom and Bond, builds it, and looks at the objects on the
 * page: their IDs and order, their positions, or the fields of one node or bond. The last test
 * also sends a built document through the binary and XML forms. The fixture loads the element
 * table first, since symbols are checked against atomic numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/kvPeriodicTable.h"
#include "interchange/SVXAtomTable.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXText.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;

namespace {

ParsedAtomRecord Atom(int32_t number, double x, double y, const std::string& symbol = "C",
                      const std::string& label = std::string())
{
    ParsedAtomRecord atom;
    atom.number = number;
    atom.x = x;
    atom.y = y;
    atom.symbol = symbol;
    atom.label = label;
    return atom;
}

// The default position 3 is a code without a meaning of its own: DoubleBondPositionCodes expects 0
// for it.
ParsedBondRecord Bond(int32_t number, int32_t begin, int32_t end, int32_t order = 1, int32_t position = 3)
{
    ParsedBondRecord bond;
    bond.number = number;
    bond.begin = begin;
    bond.end = end;
    bond.order = order;
    bond.doublePosition = position;
    return bond;
}

// The page's objects as (tag, ID) in creation order (IDs ascend with it).
std::vector<std::pair<uint16_t, uint32_t>> Objects(const SVXDocument& document)
{
    std::vector<std::pair<uint16_t, uint32_t>> objects;
    const SVXObject& page = First<SVXObject>(document, SVXObj::Page);
    // A child is listed before its own children, and the walk goes two levels down, enough for a
    // label text inside its node.
    for (const auto& [tag, child] : page.ChildRange()) {
        objects.emplace_back(tag, child->GetObjectID());
        for (const auto& [innerTag, inner] : child->ChildRange())
            objects.emplace_back(innerTag, inner->GetObjectID());
    }
    return objects;
}

class SVXAtomTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The table is a shared instance, so it is loaded just when element 17, the chlorine used
        // below, is not there yet.
        if (!kvPeriodicTable::Instance().IsValid(17))
            kvPeriodicTable::Instance().LoadBuiltIn();
    }
};

}  // namespace

TEST_F(SVXAtomTableTest, IDsFollowCreationOrder)
{
    using Objs = std::vector<std::pair<uint16_t, uint32_t>>;
    ParsedAtomTable table;
    table.atoms = {Atom(1, 0, 0), Atom(2, 1, 0)};
    table.bonds = {Bond(1, 1, 2, 2)};
    auto plain = SVXBuildFromAtomTable(table);
    // The document and the page both have ID 0, so numbering of the contents starts at 1, with the
    // atoms ahead of the bonds.
    EXPECT_EQ(Objects(*plain), (Objs{{SVXObj::Node, 1}, {SVXObj::Node, 2}, {SVXObj::Bond, 3}}));
    EXPECT_EQ(plain->GetObjectID(), 0u);
    EXPECT_EQ(First<SVXObject>(*plain, SVXObj::Page).GetObjectID(), 0u);

    // A label adds a text right after its node. It takes ID 2, which moves the second atom to 3
    // and the bond to 4.
    table.atoms[0].label = "OH";
    auto labelled = SVXBuildFromAtomTable(table);
    EXPECT_EQ(Objects(*labelled),
              (Objs{{SVXObj::Node, 1}, {SVXObj::Text, 2}, {SVXObj::Node, 3}, {SVXObj::Bond, 4}}));
    const auto& node = OnPage<SVXNode>(*labelled, SVXObj::Node);
    EXPECT_EQ(First<SVXText>(node, SVXObj::Text).Text.str, "OH");
    const auto& bond = OnPage<SVXBond>(*labelled, SVXObj::Bond);
    EXPECT_EQ(bond.B, 1);
    // The bond ends are object IDs, not atom numbers: atom 2 is now object 3.
    EXPECT_EQ(bond.E, 3);
    EXPECT_EQ(bond.Order, 2);
}

TEST_F(SVXAtomTableTest, AtomsArePlacedWithYDownward)
{
    ParsedAtomTable table;
    table.atoms = {Atom(1, 0, 0), Atom(2, 2, 1)};
    auto document = SVXBuildFromAtomTable(table);
    std::vector<SVXPoint> points;
    for (const auto& [tag, child] : First<SVXObject>(*document, SVXObj::Page).FindChildrenByTag(SVXObj::Node))
        points.push_back(dynamic_cast<const SVXNode&>(*child).Position());
    // At 30 points per unit, x 2 becomes 60. The y axis is turned over from the highest atom: y 1
    // maps to 0 and y 0 to 30.
    EXPECT_EQ(points, (std::vector<SVXPoint>{{0, 30 << 16}, {60 << 16, 0}}));

    EXPECT_EQ(AtomTableTransform(table.atoms, 30).Scale(), 30);
    std::vector<ParsedAtomRecord> wide = {Atom(1, -1000, 5), Atom(2, 1000, 7)};
    // These atoms are 2000 units apart. At 30 that would be 60000 points, past the 32768 limit of
    // signed 16.16; at 15 it is 30000 and fits.
    EXPECT_EQ(AtomTableTransform(wide, 30).Scale(), 15);
    // With no atoms there is no extent to fit, and the requested scale stands.
    EXPECT_EQ(AtomTableTransform({}, 30).Scale(), 30);
}

TEST_F(SVXAtomTableTest, AtomRecordBecomesANode)
{
    ParsedAtomTable table;
    ParsedAtomRecord atom = Atom(1, 0, 0, "Cl");
    atom.isotope = 37;
    atom.charge = -1;
    atom.radical = 2;
    atom.hydrogens = 0;
    table.atoms = {atom, Atom(2, 1, 0, "Xx")};
    auto document = SVXBuildFromAtomTable(table);
    SVXChildRange nodes = First<SVXObject>(*document, SVXObj::Page).FindChildrenByTag(SVXObj::Node);
    const auto& chlorine = dynamic_cast<const SVXNode&>(*nodes.begin()->second);
    EXPECT_EQ(chlorine.Element, 17);
    EXPECT_EQ(chlorine.Details().Isotope, 37);
    // The charge is stored with 24 fraction bits: -1 * 2^24 = -16777216.
    EXPECT_EQ(chlorine.Charge, -16777216);
    EXPECT_EQ(chlorine.Details().Radical, 2);
    EXPECT_EQ(chlorine.NumHydrogens, 0);
    EXPECT_TRUE(chlorine.KnownPosition());
    // An unknown symbol still yields a node, with element 0, rather than dropping the atom.
    EXPECT_EQ(dynamic_cast<const SVXNode&>(*std::next(nodes.begin())->second).Element, 0) << "not an element";
}

TEST_F(SVXAtomTableTest, DoubleBondPositionCodes)
{
    struct Case {
        int32_t code;
        int32_t position;
    };
    // Codes 0, 1 and 2 map to 1, 2 and 0. Adding 8 to the code adds 256 to the result, so 9 gives
    // 2 + 256 = 258. Codes outside both groups, such as 3 and -1, give 0.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 0}, {8, 257}, {9, 258}, {10, 256}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ParsedAtomTable table;
        table.atoms = {Atom(1, 0, 0), Atom(2, 1, 0)};
        table.bonds = {Bond(1, 1, 2, 2, c.code)};
        auto document = SVXBuildFromAtomTable(table);
        EXPECT_EQ(OnPage<SVXBond>(*document, SVXObj::Bond).DoublePosition, c.position) << "code " << c.code;
    }
}

TEST_F(SVXAtomTableTest, UnusableRecordsAreSkipped)
{
    ParsedAtomTable table;
    // Of these four only the first is usable: the second repeats number 1, 7 is beyond a table of
    // four, and -2 is negative.
    table.atoms = {Atom(1, 0, 0), Atom(1, 5, 5), Atom(7, 1, 0), Atom(-2, 1, 1)};
    table.bonds = {
        Bond(1, 1, 9),           // end atom outside the table
        Bond(2, 0, 1),           // begin atom outside the table
        Bond(3, 1, 2),           // atom 2 has no node
        Bond(9, 1, 1),           // bond number outside the table
        Bond(4, 1, 1),           // a bond needs two atoms
        Bond(5, 0x7FFFFFFF, 1),
    };
    auto document = SVXBuildFromAtomTable(table);
    using Objs = std::vector<std::pair<uint16_t, uint32_t>>;
    // No bond survives, and the skipped records use up no IDs.
    EXPECT_EQ(Objects(*document), (Objs{{SVXObj::Node, 1}}));

    // What it builds reads back through both forms.
    table.atoms = {Atom(1, 0, 0), Atom(2, 3, 4)};
    table.bonds = {Bond(1, 2, 1), Bond(1, 1, 2)};  // a repeated bond number
    document = SVXBuildFromAtomTable(table);
    // Two bonds numbered 1 leave a single bond object, with the ID that follows the two nodes.
    EXPECT_EQ(Objects(*document), (Objs{{SVXObj::Node, 1}, {SVXObj::Node, 2}, {SVXObj::Bond, 3}}));
    EXPECT_NE(RoundTripBinary(*document), nullptr);
    EXPECT_NE(ParseXML(ToXML(*document))->Document(), nullptr);
}
