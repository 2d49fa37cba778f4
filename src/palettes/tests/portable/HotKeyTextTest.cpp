// The hot-key file's lines and the label rules of typed values: case pairs of letters, comments,
// line ends; the isotope prefix; implicit hydrogens by valence and the count-down of a repeated
// symbol; the face markup; the valence a drawn atom uses. Against the shipped element table and
// the shipped hot-key file.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/kvIsotopes.h"
#include "palettes/hotkeys/portable/HotKeyText.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

int16_t ReadTable(bool* force, std::string* text) {
    *text = ReadFile(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return text->empty() ? -43 : 0;
}

TEST(HotKeyFile, LinesBindKeysAndLettersTheirOtherCase) {
    HotKeyEntries entries;
    HotKeyEntries_Parse("a  TOOL_LASSO\r##b Br\nc\t C\r\nC Cl\rd\n\n\xff O\nx  <b>X</b>", entries);
    struct Case {
        int key;
        const char* value;
    } const cases[] = {
        {'a', "TOOL_LASSO"}, {'A', "TOOL_LASSO"}, // the capital takes the letter's value
        {'#', ""},           {'b', ""},           // a "##" line binds nothing
        {'c', "C"},          {'C', "Cl"},         // an explicit capital replaces it
        {'d', ""},           {255, ""},           // no value; byte 255 is never bound
        {'x', "<b>X</b>"},   {'X', "<b>X</b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(entries.Value(c.key), c.value) << "key " << c.key;
}

TEST(HotKeyFile, ACapitalBeforeItsLetterKeepsItsOwnValue) {
    HotKeyEntries entries;
    HotKeyEntries_Parse("B B\nb Br\n", entries);
    EXPECT_EQ(entries.Value('B'), "B");
    EXPECT_EQ(entries.Value('b'), "Br");
}

TEST(HotKeyFile, ReadingAgainEmptiesTheTableFirst) {
    HotKeyEntries entries;
    HotKeyEntries_Parse("o O\n", entries);
    HotKeyEntries_Parse("n N\n", entries);
    EXPECT_EQ(entries.Value('o'), "");
    EXPECT_EQ(entries.Value('N'), "N");
}

TEST(HotKeyFile, TheShippedFileBindsElementsNicknamesAndKnownToolNames) {
    HotKeyEntries entries;
    HotKeyEntries_Parse(ReadFile(SKELVANE_HOTKEYS_FILE), entries);
    EXPECT_EQ(entries.Value('o'), "O");
    EXPECT_EQ(entries.Value('O'), "O");
    EXPECT_EQ(entries.Value('n'), "N");
    EXPECT_EQ(entries.Value('l'), "Cl");
    EXPECT_EQ(entries.Value('b'), "Br");
    EXPECT_EQ(entries.Value('B'), "B");
    EXPECT_EQ(entries.Value('m'), "Me");
    EXPECT_EQ(entries.Value('6'), "TOOL_CYCLOHEXANE");
    EXPECT_EQ(entries.Value('#'), "") << "comment lines bind nothing";
    for (int key = 0; key < HotKeyEntries::kKeys; ++key) {
        const std::string& value = entries.Value(key);
        EXPECT_EQ(value.find_first_of(" \t"), std::string::npos) << "key " << key << ": " << value;
    }
}

TEST(HotKeyValues, ToolAndSiteValuesAreRecognisedExactly) {
    EXPECT_TRUE(HotKey_IsToolValue("TOOL_X"));
    EXPECT_FALSE(HotKey_IsToolValue("TOOL_"));
    EXPECT_FALSE(HotKey_IsToolValue("tool_lasso"));
    struct Case {
        const char* value;
        int32_t kind;
        bool raise;
    } const cases[] = {
        {"FREE_SITE+", 1, true}, {"FREE_SITE-", 1, false}, {"UPTO_SITE+", 2, true},
        {"UPTO_SITE-", 2, false}, {"EXACT_SITE+", 3, true}, {"EXACT_SITE-", 3, false},
        {"FREE_SITE", 0, false},  {"free_site+", 0, false},
    };
    for (const Case& c : cases) {
        const HotKeySiteChange site = HotKey_SiteValue(c.value);
        EXPECT_EQ(site.kind, c.kind) << c.value;
        if (c.kind) {
            EXPECT_EQ(site.raise, c.raise) << c.value;
        }
    }
}

TEST(HotKeyValues, AnIsotopePrefixIsSetAsideOnlyInItsFullForm) {
    struct Case {
        const char* value;
        const char* lookup;
    } const cases[] = {
        {"<sup>13</sup>C", "C"},   {"<SUP>2</SUP>H", "H"}, {"<sup>13</sup>Cl", "Cl"},
        {"<sup></sup>C", "<sup></sup>C"}, // 12 characters: looked up whole
        {"<sup>13C</sup>x", "<sup>13C</sup>x"}, {"OMe", "OMe"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HotKey_LookupText(c.value), c.lookup) << c.value;
}

class HotKeyHydrogens : public ::testing::Test {
protected:
    HotKeyHydrogens() {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadTable;
        Elements_SetHost(host);
        Elements_Clear();
        EXPECT_EQ(Elements_Load(), 0);
    }
    ~HotKeyHydrogens() override {
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    // The label a value gives an atom with the used valence and the present label (or none).
    static std::string Label(const std::string& value, int32_t used, const char* present = nullptr,
                             bool quiet = false, int charge = 0) {
        const std::string lookup = HotKey_LookupText(value);
        const ElementInfo* element =
            value.empty() ? nullptr : Elements_FindSymbolPrefix(lookup.c_str(), static_cast<unsigned>(lookup.size()));
        const std::string text = present ? present : "";
        HotKeyAtomState state;
        state.labelText = present ? &text : nullptr;
        state.usedValence = used;
        state.quiet = quiet;
        static const ElementValences none;
        return HotKey_WithHydrogens(value, lookup, element, element ? element->Valences(charge) : none, state);
    }
};

TEST_F(HotKeyHydrogens, AFreshLabelTakesTheHydrogensOfTheFirstValenceThatFits) {
    struct Case {
        const char* value;
        int32_t used;
        const char* label;
    } const cases[] = {
        {"O", 1, "OH"},   {"N", 1, "NH2"}, {"C", 1, "CH3"}, {"O", 2, "O"},  {"S", 0, "SH2"},
        {"N", 4, "N"},    // past its only valence: no hydrogen is invented
        {"P", 4, "PH"},   // 3 is too small, 5 fits
        {"Cl", 1, "Cl"},  {"Br", 0, "BrH"}, {"Me", 1, "Me"}, // no element is exactly "Me"
        {"OMe", 1, "OMe"}, {"<sup>13</sup>C", 1, "<sup>13</sup>CH3"}, {"<sup></sup>C", 1, "<sup></sup>C"},
    };
    for (const Case& c : cases) EXPECT_EQ(Label(c.value, c.used), c.label) << c.value << " used " << c.used;
}

TEST_F(HotKeyHydrogens, TypingTheSameSymbolAgainCountsTheHydrogensDown) {
    // Phosphorus with valences 3 and 5 on an atom with nothing attached.
    const char* steps[] = {"PH3", "PH2", "PH", "P", "PH5", "PH4"};
    std::string label = Label("P", 0);
    EXPECT_EQ(label, steps[0]);
    for (size_t i = 1; i < sizeof steps / sizeof steps[0]; ++i) {
        label = Label("P", 0, label.c_str());
        EXPECT_EQ(label, steps[i]) << "step " << i;
    }
}

TEST_F(HotKeyHydrogens, TypingNitrogenAgainOverFourBondsInventsNoHydrogen) {
    EXPECT_EQ(Label("N", 4, "N"), "N");
    EXPECT_EQ(Label("N", 4, "NH"), "N");
    EXPECT_EQ(Label("N", 5, "N"), "N") << "N(=O)=O as drawn";
    EXPECT_EQ(Label("P", 4, "P"), "PH") << "phosphorus may reach five with a hydrogen";
}

TEST_F(HotKeyHydrogens, AHalogenTypedOverItselfLosesItsHydrogens) {
    EXPECT_EQ(Label("Cl", 0, "Cl"), "Cl");
    EXPECT_EQ(Label("Cl", 0, "ClH"), "Cl");
    EXPECT_EQ(Label("Br", 0, "BrH"), "Br");
}

TEST_F(HotKeyHydrogens, AnotherLabelOrAQuietDocumentFollowsTheFreshRule) {
    EXPECT_EQ(Label("O", 1, "NH2"), "OH");
    EXPECT_EQ(Label("O", 1, nullptr, true), "O") << "the conversation switched hydrogens off";
    EXPECT_EQ(Label("N", 6), "N") << "over-valent: no hydrogens";
    EXPECT_EQ(Label("N", 2, nullptr, false, 1), "NH2") << "N+ counts like carbon";
}

TEST(HotKeyMarkup, TagsBecomeRunsAndUnknownOrUnmatchedTagsStay) {
    struct Case {
        const char* value;
        const char* text;
        std::vector<std::pair<int32_t, uint8_t>> runs; // from a first run of face 0x60 at 0
    } const cases[] = {
        {"<sup>13</sup>CH4", "13CH4", {{0, 0x40}, {2, 0x60}}},
        {"<b>Ph</b>", "Ph", {{0, 0x61}, {2, 0x60}}},
        {"A</b>B", "A</b>B", {{0, 0x60}}},             // bold is off: the tag is text
        {"x<q>y", "x<q>y", {{0, 0x60}}},               // not a tag
        {"<i><u>R</u></i>", "R", {{0, 0x66}, {1, 0x60}}},
        {"C<sub>2</sub>", "C2", {{0, 0x60}, {1, 0x20}, {2, 0x60}}},
    };
    for (const Case& c : cases) {
        std::string value = c.value;
        std::vector<HotKeyRun> runs{{0, 0x60}};
        HotKey_ApplyMarkup(value, runs);
        EXPECT_EQ(value, c.text) << c.value;
        ASSERT_EQ(runs.size(), c.runs.size()) << c.value;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.runs[i].first) << c.value << " run " << i;
            EXPECT_EQ(runs[i].face, c.runs[i].second) << c.value << " run " << i;
        }
    }
}

} // namespace

namespace {

// The hydrogens a fresh label takes for an uncharged atom with 0 to 4 single bonds, against the
// implicit hydrogens RDKit gives the same atom (stored answers of tools/refs/hotkey_hydrogens_rdkit.py;
// cases whose valence RDKit refuses are left out, except that an element of the second row, which
// cannot go past its octet, must then get no hydrogens at all: four bonds on N stay "N").
TEST_F(HotKeyHydrogens, AFreshLabelTakesTheHydrogensRDKitGivesTheAtom) {
    std::istringstream lines(ReadFile(SKELVANE_HOTKEY_HYDROGENS_RDKIT));
    std::string symbol, count;
    int neighbours = 0, compared = 0;
    const std::set<std::string> octet = {"B", "C", "N", "O", "F"};
    while (lines >> symbol >> neighbours >> count) {
        if (count == "-") {
            if (octet.count(symbol))
                EXPECT_EQ(Label(symbol, neighbours), symbol) << symbol << " with " << neighbours << " bonds";
            continue;
        }
        const int h = std::stoi(count);
        const std::string expected = symbol + (h == 0 ? "" : h == 1 ? "H" : "H" + std::to_string(h));
        EXPECT_EQ(Label(symbol, neighbours), expected) << symbol << " with " << neighbours << " bonds";
        ++compared;
    }
    EXPECT_GE(compared, 40) << "the stored answers were read";
}

} // namespace
