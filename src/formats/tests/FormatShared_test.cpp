/*
 * Checks the helpers shared by the file formats: number fields cut from text, line reading, dates,
 * valence sums and the free direction around a node. The parsing and reading tests feed short
 * literals and need no set-up. The clock test changes host settings that outlive it, so it must
 * put them back. The valence tests take a fresh centre atom with its neighbours from their
 * fixture, while the direction tests place nodes by hand, with y pointing down.
 */
#include "formats/FormatShared.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "core/host/host.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXNode.h"
#include "formats/tests/MolfileTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct IntCase {
    const char* text;
    size_t start, count;
    int32_t expected;
};

TEST(StrParse, IntegerFields)
{
    // Characters that do not fit are skipped: "1-2" gives 12, as a minus after a digit is no sign,
    // while a leading minus survives blanks. A given count must fit the text: "123" from 1 with
    // count 5 gives 0, not 23. With npos the rest is taken.
    const IntCase cases[] = {
        {"  12", 0, std::string::npos, 12},
        {"-3", 0, std::string::npos, -3},
        {"1-2", 0, std::string::npos, 12},
        {"7", 1, std::string::npos, 0},
        {"12345", 1, 2, 23},
        {"123", 1, 5, 0},
        {"  -  4", 0, 6, -4},
        {"", 0, 3, 0},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(Str_ParseInt(c.text, c.start, c.count), c.expected) << "\"" << c.text << "\" " << c.start;
}

TEST(StrParse, RealFields)
{
    EXPECT_DOUBLE_EQ(Str_ParseReal("-1.25", 0), -1.25);
    // A second decimal point is skipped, so the digits after it still count as decimals.
    EXPECT_DOUBLE_EQ(Str_ParseReal("1.2.5", 0), 1.25);
    EXPECT_DOUBLE_EQ(Str_ParseReal("    1.5000", 0, 10), 1.5);
    EXPECT_DOUBLE_EQ(Str_ParseReal("1.5", 3, 2), 0.0);
}

TEST(StreamReadLine, LineFeedsOnly)
{
    std::istringstream in("\nabc\nlast");
    std::string line = "x";
    Stream_ReadLine(in, line);
    EXPECT_EQ(line, "");
    Stream_ReadLine(in, line);
    EXPECT_EQ(line, "abc");
    Stream_ReadLine(in, line);
    EXPECT_EQ(line, "last");
}

TEST(StreamReadLine, CarriageReturnBeforeTheLineFeedIsDropped)
{
    // The last line ends in a carriage return without a line feed, and that return is dropped too.
    std::istringstream in("name\r\n\r\n\r\r\nlast\r");
    std::string line;
    Stream_ReadLine(in, line);
    EXPECT_EQ(line, "name");
    Stream_ReadLine(in, line);
    EXPECT_EQ(line, "");
    Stream_ReadLine(in, line);
    EXPECT_EQ(line, "\r") << "only one carriage return belongs to the line end";
    Stream_ReadLine(in, line);
    EXPECT_EQ(line, "last");
}

TEST(Date, MonthAbbreviationClampsItsMonth)
{
    DateRecord date;
    const struct {
        int16_t month;
        const char* text;
    } cases[] = {{1, "JAN"}, {12, "DEC"}, {0, "JAN"}, {13, "DEC"}};
    for (const auto& c : cases) {
        date.month = c.month;
        EXPECT_EQ(Date_MonthAbbrev(date), c.text) << "month " << c.month;
    }
}

TEST(Date, NowComesFromTheHostClock)
{
    // The clock and time zone are shared by the whole process. Both are restored before the
    // checks, so later tests see real time. The clock counts 100 ns steps, hence seconds times
    // 10000000.
    host::SetFixedTimeZone(0);
    // 2026-12-16 19:08:05 UTC, a Wednesday.
    host::SetFakeClock(0, 0, host::kUnixEpochAsFileTime + uint64_t(1797448085) * 10000000ULL);
    DateRecord date;
    Date_Now(date);
    host::UseRealClock();
    host::ClearFixedTimeZone();
    EXPECT_EQ(date.year, 2026);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 16);
    EXPECT_EQ(date.hour, 19);
    EXPECT_EQ(date.minute, 8);
    // Days count from Sunday as 0.
    EXPECT_EQ(date.dayOfWeek, 3);
}

class NodeValence : public molfile_test::MolfileTest {
protected:
    // A sulfur-like node: element 16 (valences 2, 4, 6) with n single bonds.
    SVXNode& Node(int16_t element, int bonds, int32_t order = 1)
    {
        // Replaces the previous centre, so a reference from an earlier call is dead. IDs 10 + i
        // and 20 + i stay distinct for up to ten bonds.
        m_centre = std::make_unique<SVXNode>(1);
        m_centre->Element = element;
        m_others.clear();
        m_bonds.clear();
        for (int i = 0; i < bonds; ++i) {
            m_others.push_back(std::make_unique<SVXNode>(10 + i));
            m_bonds.push_back(std::make_unique<SVXBond>(20 + i));
            m_bonds.back()->Order = order;
            m_bonds.back()->Connect(m_centre.get(), m_others.back().get());
        }
        return *m_centre;
    }

    std::unique_ptr<SVXNode> m_centre;
    std::vector<std::unique_ptr<SVXNode>> m_others;
    std::vector<std::unique_ptr<SVXBond>> m_bonds;
};

TEST_F(NodeValence, ImpliedValenceFromTheElementList)
{
    // The sum is raised to the next listed valence, 3 to 4; beyond the last one, 6, the result is
    // -1. With false the plain sum comes back.
    EXPECT_EQ(SVXNode_ValenceSum(Node(16, 3), true), 4);
    EXPECT_EQ(SVXNode_ValenceSum(Node(16, 7), true), -1);
    EXPECT_EQ(SVXNode_ValenceSum(Node(16, 3), false), 3);
    EXPECT_EQ(SVXNode_ValenceSum(Node(16, 7), false), 7);
}

TEST_F(NodeValence, OrdersCountByTheirValue)
{
    const struct {
        int32_t order;
        int32_t sum;
    } cases[] = {
        {2, 4}, {2 | 128, 4}, {4, 6}, {128, 3}, {8192, 0}, {16384, 0}, {4096, 2}, {-1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SVXNode_ValenceSum(Node(6, 2, c.order), false), c.sum) << "order " << c.order;
}

TEST_F(NodeValence, ChargedNitrogenUsesTheListOfCarbon)
{
    SVXNode& node = Node(7, 4);
    node.Charge = 1 << 24;
    // Four bonds fit carbon's valence 4; uncharged, nitrogen goes up to 5.
    EXPECT_EQ(SVXNode_ValenceSum(node, true), 4);
    node.Charge = 0;
    EXPECT_EQ(SVXNode_ValenceSum(node, true), 5);
}

TEST_F(NodeValence, GivenHydrogensOrAbnormalValenceKeepTheSum)
{
    SVXNode& node = Node(16, 3);
    node.NumHydrogens = 2;
    // 3 bonds + 2 hydrogens = 5, not raised to 6. Setting -1 means not given.
    EXPECT_EQ(SVXNode_ValenceSum(node, true), 5);
    node.NumHydrogens = -1;
    node.MutableDetails().AbnormalValence = true;
    EXPECT_EQ(SVXNode_ValenceSum(node, true), 3);
}

TEST(OpenDirection, WidestGapBetweenNeighbours)
{
    SVXNode centre(1);
    centre.SetPosition(0, 0);
    SVXNode a(2), b(3), c(4);
    const int32_t d = 10 << 16;
    a.SetPosition(d, 0);  // 0 degrees
    b.SetPosition(0, d);  // 90 degrees (y downward)
    c.SetPosition(-d, 0); // 180 degrees
    SVXBond b1(5), b2(6), b3(7);
    b1.Connect(&centre, &a);
    b2.Connect(&centre, &b);
    b3.Connect(&centre, &c);
    int32_t distance = 0;
    double gap = 0;
    // The widest gap runs from 180 to 360 degrees; its middle, 270, points up.
    EXPECT_NEAR(SVXNode_OpenDirection(centre, &distance, &gap), 1.5 * kPi, 1e-9);
    EXPECT_EQ(distance, d);
    EXPECT_NEAR(gap, kPi, 1e-9);
}

TEST(OpenDirection, IsolatedNodeOpensUpwardAtTheStandardLength)
{
    SVXNode lone(1);
    int32_t distance = 0;
    double gap = 0;
    EXPECT_NEAR(SVXNode_OpenDirection(lone, &distance, &gap), 1.5 * kPi, 1e-9);
    EXPECT_EQ(distance, kStandardBondLengthSVX);
    EXPECT_NEAR(gap, 2 * kPi, 1e-9);
}

} // namespace
