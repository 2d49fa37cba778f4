// Chain and group texts of name-tree nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/NodeTexts.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

// Checks the wording that ChainNodeText and GroupNamePart give single nodes, using hand-built
// chain and group records instead of a whole molecule. Two tests walk tables in which a row holds
// the input and the exact expected text, with Restart giving each row a fresh call state. The
// remaining test keeps the state between two calls, because the effect of the first on the second
// is its subject. Coded bytes are compared raw or through Shown, which makes them readable.
class NodeTextsTest : public naming_test::EngineTest {};

// A chain of n atoms (1..n) with these bond orders between them.
ChainCandidate Chain(int n, std::vector<uint8_t> bonds = {}) {
    ChainCandidate c;
    for (int k = 1; k <= n; ++k)
        c.atoms.Push(uint8_t(k));
    // Bonds not listed become single: Chain(5, {1, 2}) gets the codes 1, 2, 1, 1. n must be at
    // least 1, since n - 1 is converted to an unsigned size.
    bonds.resize(size_t(n - 1), 1);
    for (uint8_t b : bonds)
        c.bondCodes.Push(b);
    return c;
}

// Byte 0xBC and a real '-' both come out as '-', so a test that must tell them apart compares
// Str() instead. Other bytes outside printable ASCII appear in decimal, 0xB0 as <176>.
std::string Shown(const NameString& t) {
    std::string out;
    for (size_t i = 0; i < t.Size(); ++i) {
        const uint8_t c = t[i];
        if (c == 0xBC)
            out += '-';
        else if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
            out += "<" + std::to_string(c) + ">";
    }
    return out;
}

} // namespace

// In these rows flag is 1 exactly when the chain has a multiple bond. Mark 13 changes the wording:
// propyne becomes prop-1-yne, and the "AB" chain that would give ethyl gives ethane.
TEST_F(NodeTextsTest, ChainTexts) {
    struct Case {
        const char* label;
        ChainCandidate chain;
        uint8_t bondToParent;
        uint8_t mark;
        const char* text;
        uint8_t flag;
    } cases[] = {
        {"A", Chain(1), 0, 0, "methane", 0},
        {"A", Chain(2, {2}), 0, 0, "ethene", 1},
        {"A", Chain(3, {3}), 0, 0, "propyne", 1},
        {"A", Chain(3, {3}), 0, 13, "prop-1-yne", 1},
        {"A", Chain(5), 0, 0, "pentane", 0},
        {"A", Chain(5, {1, 2}), 0, 0, "pent-2-ene", 1},
        {"A", Chain(4, {2, 1, 2}), 0, 0, "buta-1,3-diene", 1},
        {"A", Chain(5, {2, 1, 1, 3}), 0, 0, "pent-1-en-4-yne", 1},
        {"A", Chain(6, {2, 1, 2, 1, 2}), 0, 0, "hexa-1,3,5-triene", 1},
        {"AB", Chain(2), 1, 0, "ethyl", 0},
        {"AB", Chain(2), 2, 0, "ethylidene", 0},
        {"AB", Chain(1), 2, 0, "methylene", 0},
        {"AB", Chain(1), 3, 0, "methylidyne", 0},
        {"AB", Chain(2, {2}), 1, 0, "vinyl", 1},
        {"AB", Chain(3, {1, 2}), 1, 0, "allyl", 1},
        {"AB", Chain(3, {2}), 1, 0, "propenyl", 1},
        {"AB", Chain(2, {3}), 1, 0, "ethynyl", 1},
        {"AB", Chain(5, {1, 2}), 1, 0, "<176>pent-2-enyl", 1},
        {"AB", Chain(10), 1, 0, "<252>decyl", 0},
        {"AB", Chain(10, {2}), 1, 0, "<252>dec-1-enyl", 1},
        {"AB", Chain(2), 1, 13, "ethane", 0},
    };
    for (const Case& c : cases) {
        Restart();
        ChainCandidate chain = c.chain;
        chain.score = c.mark;
        NameString out;
        // 7 is no expected value, so a call that leaves flag unset fails the row.
        uint8_t flag = 7;
        ChainNodeText(chain, c.label, c.bondToParent, out, 1, flag);
        EXPECT_EQ(Shown(out), c.text) << c.text;
        EXPECT_EQ(flag, c.flag) << c.text;
        EXPECT_EQ(Engine().ErrorFlag, 0) << c.text;
    }
    // Inner hyphens are the chain's own hyphen code.
    NameString out;
    uint8_t flag = 0;
    ChainNodeText(Chain(5, {1, 2}), "AB", 1, out, 1, flag);
    // The literal is split because a hex escape takes in every hex digit after it: "\xBC2" would
    // read as one escape.
    EXPECT_EQ(out.Str(), "\xB0pent\xBC"
                         "2\xBC"
                         "enyl");
    // out still holds the previous text, so expecting just "methane" also shows that the call
    // replaces it.
    ChainNodeText(Chain(1), "A", 0, out, 1, flag, true);
    EXPECT_EQ(out.Str(), "methane");
}

TEST_F(NodeTextsTest, DoubleBondDescriptorOfTheAttachmentAtomIsCitedOnce) {
    Engine().DoubleBondDescriptor[1] = 10;
    NameString out;
    uint8_t flag = 0;
    ChainNodeText(Chain(3), "AB", 2, out, 1, flag);
    EXPECT_EQ(Shown(out), "prop-(<192>)-ylidene");
    EXPECT_EQ(Engine().DoubleBondDescriptor[1], 100);
    // No Restart here: the 100 left in the descriptor by the first call is what drops the
    // citation.
    ChainNodeText(Chain(3), "AB", 2, out, 1, flag);
    EXPECT_EQ(Shown(out), "propylidene");
}

// Single-letter labels take the entry's part before the separator or a class word such as "ester";
// two-letter labels take the part after it. For class 12 and form 2, "oic acid#sulfonyl" gives
// byte 2, byte 12, 0xFA in place of "#", then "sulfonyl".
TEST_F(NodeTextsTest, GroupTexts) {
    struct Case {
        uint8_t groupClass, form;
        const char* entry;
        const char* label;
        uint8_t parentKind, marker;
        std::string text;
    } cases[] = {
        {190, 0, "amine!amino", "A", 2, 0, "!amine"},
        {190, 0, "amine!amino", "A", 18, 0, "amine"},
        {190, 0, "amine!amino", "AB", 2, 0, "amino"},
        {180, 0, "ol%hydroxy", "A", 2, 0, "ol"},
        {180, 0, "ol%hydroxy", "AC", 2, 0, "hydroxy"},
        {12, 0, "oic acid#sulfonyl", "AB", 2, 0, std::string("\xFA") + "sulfonyl"},
        {12, 2, "oic acid#sulfonyl", "AB", 2, 0, std::string("\x02\x0C\xFA") + "sulfonyl"},
        // The functional class words only for the root of a further tree.
        {1, 2, "oic acid%carboxy", "A", 2, 0, "oic acid"},
        {1, 2, "oic acid%carboxy", "B", 2, 0, "ester"},
        {20, 2, "thioic acid%x", "B", 2, 0x3D, "=ester"},
        {145, 3, "amide?carbamoyl", "B", 2, 0, "amide"},
        {167, 4, "hydrazide:hydrazinocarbonyl", "C", 2, 0, "hydrazide"},
        {175, 0, "oxime@hydroxyimino", "B", 2, 0, "oxime"},
        {175, 0, "oxime@hydroxyimino", "A", 2, 0, "oxime"},
        // Ester-type prefixes lead with their form and class, and a "^" for
        // one chalcogen in the suffix; none with two.
        {5, 2, "oic acid%carboxy", "AB", 2, 0, std::string("\x02\x05") + "carboxy"},
        {5, 2, "thio^ic acid%x", "AB", 2, 0, std::string("\x02\x05^") + "x"},
        {5, 2, "di^thio^ic acid%x", "AB", 2, 0, "x"},
    };
    for (const Case& c : cases) {
        Restart();
        // Set after Restart so that the fresh call state cannot overwrite it; kinds 2 and 18
        // decide between "!amine" and "amine".
        Engine().ParentKind = c.parentKind;
        GroupRecord g;
        g.groupClass = c.groupClass;
        g.order = c.form;
        g.name.Assign(c.entry);
        NameString out;
        GroupNamePart(g, c.label, c.marker, out);
        EXPECT_EQ(out.Str(), c.text) << c.entry << " " << c.label;
    }
}
