// Character classes of formula text: counts become subscripts, charges superscripts.
#include <gtest/gtest.h>

#include "text/portable/FormulaClasses.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// A run carries only its start and holds until the next run's start, so a single run at 0 covers
// the whole text.
TextStyleRun MakeRun(int16_t start, uint8_t face) {
    TextStyleRun run;
    run.start = start;
    run.face = face;
    return run;
}

// Classes as a string: "." normal, "_" subscript, "^" superscript.
std::string Classes(const std::string& text, const std::vector<TextStyleRun>& runs, char decimal = '.') {
    std::string out;
    for (uint8_t c : Text_ClassifyCharacters(text, runs, decimal))
        out += c == CharClass::Subscript ? '_' : c == CharClass::Superscript ? '^' : '.';
    return out;
}

TEST(FormulaClassesTest, FormulaFace) {
    const std::vector<TextStyleRun> formula{MakeRun(0, TextFace::Formula)};
    // A dash between digits is read by their order: in C1-4 the numbers rise, so it is a range and
    // stays subscript, while in C4-1 they fall, so -1 is a raised charge. In "SO4 2-" the 2 after
    // the space stays normal and only the sign is raised.
    struct Case {
        const char* text;
        const char* classes;
    } cases[] = {
        {"CH3", ".._"},       {"NH4+", ".._^"},     {"C1-4", ".___"},   {"C4-1", "._^^"},
        {"C1.5H", ".___."},   {"t-Bu", "...."},     {"SO4 2-", ".._..^"}, {"C6H12O6", "._.__._"},
        {"(CH3)2", "..._._"}, {"Fe+-", "..^^"},     {"H2O, 2H", "._.. .."},
    };
    for (const Case& c : cases) {
        std::string expected = c.classes;
        // A space in a pattern only keeps it lined up with the text; it means normal.
        for (char& e : expected)
            if (e == ' ') e = '.';
        EXPECT_EQ(Classes(c.text, formula), expected) << c.text;
    }
}

TEST(FormulaClassesTest, LocaleDecimalSeparator) {
    const std::vector<TextStyleRun> formula{MakeRun(0, TextFace::Formula)};
    EXPECT_EQ(Classes("C1,5H", formula, ','), ".___.");
    EXPECT_EQ(Classes("C1.5H", formula, ','), "._...") << "a full stop is no decimal separator then";
}

TEST(FormulaClassesTest, RunBoundaries) {
    EXPECT_EQ(Classes("ab 2H", {MakeRun(0, 0), MakeRun(3, TextFace::Formula)}), ".....")
        << "a formula run after a plain run ending in a space starts normal";
    EXPECT_EQ(Classes("CH2", {MakeRun(0, 0), MakeRun(2, TextFace::Formula)}), ".._")
        << "after a letter the first digit of the formula run is a count";
    EXPECT_EQ(Classes("x2y", {MakeRun(0, 0), MakeRun(1, TextFace::Subscript), MakeRun(2, TextFace::Superscript)}), "._^");
    EXPECT_EQ(Classes("O-2", {MakeRun(0, TextFace::Formula), MakeRun(2, 0)}), "...")
        << "a sign before a digit of a plain run stays normal";
    EXPECT_EQ(Classes("CH3", {}), "...");
}

TEST(FormulaClassesTest, DoubleByteCharactersStayNormal) {
    const std::vector<TextStyleRun> formula{MakeRun(0, TextFace::Formula)};
    // The literal is split because the 3 would otherwise be read as another digit of the hex
    // escape.
    const std::string text = "C\x82\xA0" "3";
    const auto classes = Text_ClassifyCharacters(text, formula, '.', [](uint8_t c) { return c >= 0x81; });
    EXPECT_EQ(classes[1], CharClass::Normal);
    // A0 passes the lead byte test too, but it is already used up as the second byte of 82, so it
    // does not claim the 3, which remains a count.
    EXPECT_EQ(classes[2], CharClass::Normal) << "the second byte is no digit";
    EXPECT_EQ(classes[3], CharClass::Subscript);
}

TEST(FormulaClassesTest, DashesAndDots) {
    for (uint8_t c : {0x2D, 0x96, 0x97}) EXPECT_TRUE(IsDash(c)) << int(c);
    for (uint8_t c : {0x95, 0xB7}) EXPECT_TRUE(IsDot(c)) << int(c);
    EXPECT_FALSE(IsDash('.'));
    EXPECT_FALSE(IsDot('.'));
}

} // namespace
