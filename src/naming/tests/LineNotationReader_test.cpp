#include <gtest/gtest.h>

#include <string>

#include "NamingTestSupport.h"
#include "naming/LineNotationReader.h"
#include "naming/NotationParser.h"

using namespace tavlex;

namespace {

class LineNotationReaderTest : public naming_test::EngineTest {
protected:
    static bool Read(const std::string& notation) {
        Restart();
        return ReadLineNotation("<KWZ@MIRTEX=" + notation + "@");
    }
};

TEST_F(LineNotationReaderTest, AChainOfCarbonAtoms) {
    ASSERT_TRUE(Read("1-2-3")) << Engine().ErrorCode;
    const EngineState& s = Engine();
    EXPECT_EQ(s.AtomCount, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(s.AtomElement[size_t(k)], 6);
    EXPECT_EQ(Bond(1, 2), 1);
    EXPECT_EQ(Bond(2, 3), 1);
    EXPECT_EQ(Bond(1, 3), 0);
    EXPECT_EQ(s.TwoComponents, 0);
    EXPECT_EQ(s.InputAtomCount, 3);
}

TEST_F(LineNotationReaderTest, RangesBuildRings) {
    // A range: two bond symbols join every pair of consecutive numbers.
    ASSERT_TRUE(Read("1--6-1")) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AtomCount, 6);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Bond(k, k % 6 + 1), 1) << k;
    // The two-symbol range alternates, the first symbol first; the closing
    // bond is written single.
    ASSERT_TRUE(Read("1=-6-1")) << Engine().ErrorCode;
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Bond(k, k + 1), k % 2 ? 2 : 1) << k;
    EXPECT_EQ(Bond(6, 1), 1);
    // A range written downwards, atoms met first on the way created.
    ASSERT_TRUE(Read("4--1")) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AtomCount, 4);
    EXPECT_EQ(Bond(4, 3), 1);
}

TEST_F(LineNotationReaderTest, SymbolsChargesCommentsAndOptions) {
    // Acetic acid with a comment and blanks; lower case is read as upper.
    ASSERT_TRUE(Read("1-2=3o, 2-4O %%acetic acid%%")) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AtomCount, 4);
    EXPECT_EQ(Engine().AtomElement[3], 8);
    EXPECT_EQ(Bond(2, 3), 2);
    // Chlorine and a charge list: methylammonium chloride, two components,
    // its hydrogen atoms written out.
    ASSERT_TRUE(Read("1-2N(+1),3CL(-1)")) << Engine().ErrorCode;
    const EngineState& s = Engine();
    EXPECT_EQ(s.AtomChargeValence[2], 1);
    EXPECT_EQ(s.AtomChargeRead[3], 2);
    EXPECT_EQ(s.ChargedAtom, 255);
    EXPECT_EQ(s.TwoComponents, 1);
    // Atoms without a written hydrogen count (99) get none.
    EXPECT_EQ(s.AtomCount, 3);
    // Written hydrogen atoms are folded into their atom and, with two
    // components, written out again.
    ASSERT_TRUE(Read("1-2O-3H,4O-5H,4-6H")) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AtomCount, 6);
    EXPECT_EQ(Engine().AtomElement[5], 1);
    EXPECT_EQ(Bond(2, 4), 1);
    EXPECT_EQ(Bond(3, 5), 1);
    EXPECT_EQ(Bond(3, 6), 1);
    // One component: hydrogen counts stay folded.
    ASSERT_TRUE(Read("1-2O-3H")) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AtomCount, 2);
    EXPECT_EQ(Engine().TwoComponents, 0);
    // A negative formal charge option is kept as the charge hint.
    ASSERT_TRUE(Read("(FC-1)1-2")) << Engine().ErrorCode;
    EXPECT_EQ(Engine().NotationChargeHint, -1);
    // Slash options and coordinate blocks are read and dropped.
    ASSERT_TRUE(Read("/+2+0010020030041-2")) << Engine().ErrorCode;
    EXPECT_EQ(Engine().AtomCount, 2);
}

TEST_F(LineNotationReaderTest, RefusalsGiveTheirCodes) {
    struct Case {
        const char* what;
        std::string text;
        int32_t code;
    } cases[] = {
        {"no envelope", "MIRTEX=1-2@", 312},
        {"no notation key", "<KWZ@FORMULA=1-2@", 312},
        {"short text", "<KWZ@", 312},
        {"atom number 125", "<KWZ@MIRTEX=1-125@", 212},
        {"atom number 124 is read", "<KWZ@MIRTEX=124-123O@", 0},
        {"unterminated comment", "<KWZ@MIRTEX=1-2%%note@", 999},
        {"any bond", "<KWZ@MIRTEX=1?2@", 219},
        {"bond attribute after !", "<KWZ@MIRTEX=1!(A)2@", 999},
        {"mass 13", "<KWZ@MIRTEX=1(W13)-2@", 213},
        {"deuterium", "<KWZ@MIRTEX=1-2D@", 213},
        {"unpaired electron", "<KWZ@MIRTEX=1(U1)-2@", 215},
        {"radical option", "<KWZ@MIRTEX=(FR1)1-2@", 215},
        {"+1 on fluorine", "<KWZ@MIRTEX=1-2F(+1)@", 214},
        {"charge +5", "<KWZ@MIRTEX=1(+5)-2@", 214},
        {"three fragments", "<KWZ@MIRTEX=1,2,3@", 217},
        {"no carbon", "<KWZ@MIRTEX=1O-2O@", 266},
        {"generic atom", "<KWZ@MIRTEX=1-2X@", 219},
        {"ring mark", "<KWZ@MIRTEX=1*-2@", 219},
        {"group block", "<KWZ@MIRTEX=1-2A1.A1=1-2*@", 219},
        {"unknown symbol", "<KWZ@MIRTEX=1-2L@", 999},
        {"empty structure", "<KWZ@MIRTEX=@", 999},
        {"bond to itself", "<KWZ@MIRTEX=1-1@", 999},
        {"a single bond symbol is no range", "<KWZ@MIRTEX=1-6-1@", 0},
        {"path without an atom number", "<KWZ@MIRTEX=C-2@", 999},
        {"valence broken", "<KWZ@MIRTEX=1=2=3#4@", 263},
        {"hydrogen with two bonds", "<KWZ@MIRTEX=1-2H-3@", 999},
        {"unterminated quoted text", "<KWZ@MIRTEX=1\"x-2@", 999},
        {"long notation", "<KWZ@MIRTEX=1-2" + std::string(kMaxNotationLength, ' ') + "@", 999},
        {"bad slash option", "<KWZ@MIRTEX=1-2/Q1@", 999},
    };
    for (const Case& c : cases) {
        Restart();
        const bool read = ReadLineNotation(c.text);
        EXPECT_EQ(read, c.code == 0) << c.what;
        EXPECT_EQ(Engine().ErrorCode, c.code) << c.what;
        EXPECT_EQ(Engine().ErrorFlag, c.code ? 1 : 0) << c.what;
    }
}

TEST(NotationParserTest, ParserErrorNumbers) {
    struct Case {
        const char* notation;
        int error;
    } cases[] = {
        {"1-2%%x@", 780},   {"1-2$x@", 399},  {"1-2/Q@", 301},  {"1-2/B@", 788},  {"1-2/E@", 787},
        {"/+2x@", 783},     {"/+1+00@", 784}, {"@", 303},       {"1-2(@", 315},   {"1-2!(A)3@", 793},
        {"1-1@", 794},      {"1-@", 795},     {"-1@", 792},     {"1-2L@", 314},   {"1-200@", 361},
        {"(XX1)1-2@", 308}, {"1-2(Q)@", 315}, {"1-2H-3@", 373}, {"1-2.B1@", 791}, {"1-2.A1-2@", 796},
        {"1-2.A1=1@", 797}, {"1-2&15@", 315}, {"1-2(A3)@", 0},  {"1-2&3*5@", 0},  {"1-2=:3@", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseNotation(c.notation).error, c.error) << c.notation;
}

} // namespace
