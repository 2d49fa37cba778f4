// The text rules of older labels: stacked labels, the side of a detached label and the control
// characters of sub- and superscripts, faces, sizes and symbol characters.
#include <gtest/gtest.h>

#include "docio/portable/OlderLabelText.h"

namespace {

// Fixed steps of 20 take the place of a real size table and keep the expected sizes easy to
// follow: 200 goes up to 220 or down to 180.
double Larger(double size) {
    return size + 20;
}
double Smaller(double size) {
    return size - 20;
}

// 0x60 is the subscript bit 0x20 and the superscript bit 0x40 together. Either bit alone shifts
// the text; both at once mean formula.
const OlderLabelStyle kPlain{3, 200, 0x60}; // the label style: formula face

} // namespace

TEST(OlderLabelText, StackedLabels) {
    // A new line starts at a capital, but an H stays with the letter before it, so "OCH3" splits
    // into O and CH3. Stacking above reverses the parts and puts a return after each of them, the
    // last included.
    EXPECT_EQ(OlderLabel_StackAbove("OCH3"), "CH3\rO\r");
    // Stacking below keeps the order and puts returns only between the parts, so a label of a
    // single part comes back unchanged.
    EXPECT_EQ(OlderLabel_StackBelow("OCH3"), "O\rCH3");
    EXPECT_EQ(OlderLabel_StackAbove("O\rCH3"), "O\rCH3"); // already on lines
    EXPECT_EQ(OlderLabel_StackAbove("CH2OH"), "OH\rCH2\r");
    EXPECT_EQ(OlderLabel_StackBelow("CH2OH"), "CH2\rOH");
    EXPECT_EQ(OlderLabel_StackAbove("2NCl"), "Cl\rN\r2"); // what comes before the first capital goes last
    EXPECT_EQ(OlderLabel_StackBelow("Cl"), "Cl");
    EXPECT_EQ(OlderLabel_StackAbove(""), "");
}

TEST(OlderLabelText, DetachedLabelTakesTheFreeSide) {
    struct Case {
        const char* what;
        std::vector<OlderBondDirection> bonds;
        OlderLabelPlacement placement;
    };
    // y grows downwards, so the bond pointing up has a negative y.
    const OlderBondDirection up{0, -1}, down{0, 1}, left{-1, 0}, right{1, 0};
    // Bonds only up or only down leave code 8 or use the ascents to move the label away; up and
    // down together give 9, and a bond to the left as well gives 7. The last case, with diagonal
    // and flat bonds, gets the same answer as an atom without bonds.
    const Case cases[] = {
        {"no bonds", {}, {8, -1}},
        {"a bond straight up", {up}, {8, 1}},
        {"bonds up and down", {up, down}, {9, 0}},
        {"bonds up, down and left", {up, down, left}, {7, 0}},
        {"bonds in all four directions", {up, down, left, right}, {7, 1}},
        {"a bond of length 0 counts as upwards", {{0, 0}}, {8, 1}},
        {"two shallow bonds up and down", {{1, -1}, {-1, 1}, {-2, 0.5}, {2, 0.5}}, {8, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OlderLabelPlacement p = OlderLabel_DetachedPlacement(c.bonds);
        EXPECT_EQ(p.code, c.placement.code);
        EXPECT_EQ(p.ascents, c.placement.ascents);
    }
}

TEST(OlderLabelText, ControlCodesBecomeStyleChanges) {
    // CH, subscript 3, back to the formula baseline: the formula mark is set by the first style.
    OlderLabelCodes codes = OlderLabel_ReadControlCodes("CH\x02"
                                                        "3\x01"
                                                        "OH",
                                                        kPlain, Larger, Smaller);
    // Control codes vanish from the characters, and positions count what is left. The "3" is
    // therefore at 2 and "OH" begins at 3, although codes stand before both in the input.
    EXPECT_EQ(codes.characters, "CH3OH");
    ASSERT_EQ(codes.changes.size(), 2u);
    EXPECT_EQ(codes.changes[0].position, 2);
    EXPECT_EQ(codes.changes[0].style.face, 0x20);
    EXPECT_EQ(codes.changes[1].position, 3);
    EXPECT_EQ(codes.changes[1].style.face, 0x60);

    struct Case {
        const char* what;
        std::string text;
        OlderLabelStyle first;
        std::string characters;
        OlderLabelStyle after; // the style of the last change
    };
    // Without the formula bits in the first style, code 1 gives superscript 0x40, and a following
    // code 2 cancels it to 0. Starting from the formula face, the same code 1 after a subscript
    // leads back to 0x60.
    const OlderLabelStyle plain{3, 200, 0};
    const Case cases[] = {
        {"superscript from the baseline", "X\x01+", plain, "X+", {3, 200, 0x40}},
        {"subscript from superscript goes back",
         "X\x01\x02"
         "2",
         plain,
         "X2",
         {3, 200, 0}},
        {"bold toggled",
         "\x04"
         "B",
         plain,
         "B",
         {3, 200, 0x01}},
        {"italic toggled twice", "\x05\x05I", plain, "I", {3, 200, 0}},
        {"one size step up",
         "\x06"
         "A",
         plain,
         "A",
         {3, 220, 0}},
        {"one size step down",
         "\x07"
         "a",
         plain,
         "a",
         {3, 180, 0}},
        {"formula toggled off and on",
         "\x0b\x0b"
         "C",
         kPlain,
         "C",
         {3, 200, 0x60}},
        {"formula set from the baseline",
         "\x0b"
         "C",
         plain,
         "C",
         {3, 200, 0x60}},
        {"symbol character then the font again",
         "\x03"
         "ab",
         plain,
         "ab",
         {3, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        codes = OlderLabel_ReadControlCodes(c.text, c.first, Larger, Smaller);
        EXPECT_EQ(codes.characters, c.characters);
        // Even toggles that cancel out, such as italic twice, must leave a change behind, because
        // the next line reads the last one.
        ASSERT_FALSE(codes.changes.empty());
        EXPECT_EQ(codes.changes.back().style, c.after);
    }
    codes = OlderLabel_ReadControlCodes("\x03"
                                        "ab",
                                        plain, Larger, Smaller);
    ASSERT_EQ(codes.changes.size(), 2u);
    // Code 3 applies to a single character: "a" gets the symbol font at position 0, and the second
    // change restores the former font at position 1 for "b".
    EXPECT_EQ(codes.changes[0].style.font, kOlderLabelSymbolFont);
    EXPECT_EQ(codes.changes[1].position, 1);

    // Carriage returns stay, other control characters go without effect, a code 3 at the end
    // is dropped.
    codes = OlderLabel_ReadControlCodes("A\rB\x10"
                                        "C\x03",
                                        plain, Larger, Smaller);
    EXPECT_EQ(codes.characters, "A\rBC");
    EXPECT_TRUE(codes.changes.empty());
}
