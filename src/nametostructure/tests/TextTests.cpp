// Text preparation (spellings, inverted names) and the word matcher.
#include <gtest/gtest.h>

#include "core/kvMolecule.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/PastedText.h"
#include "nametostructure/TokenTests.h"
#include "nametostructure/WordMatcher.h"
#include "nametostructure/fuzz/FixtureLexicon.h"

namespace {

class FixtureConverter : public ::testing::Test {
protected:
    void SetUp() override {
        const auto bytes = fixture::Bytes();
        ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    }

    // The words of a stretch as "name/type" texts.
    std::vector<std::string> Words(const std::string& text) {
        nomTree tree = lexicon.TokeniseSegment(text);
        std::vector<std::string> words;
        for (const LigandNode* n = tree.root; n; n = n->next) words.push_back(n->name + "/" + std::to_string(n->type));
        return words;
    }

    nomConverter lexicon;
};

} // namespace

TEST(TextPreparation, InvertedNames) {
    const nomConverter lexicon;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"acetic acid, 2-chloro-, ethyl ester", "2-chloro-acetic acid ethyl ester"},
        {"ketone, methyl ethyl", "methyl ethyl ketone"},
        {"benzene, methyl", "methyl-benzene"},
        {"hexane (cas)", "hexane"},
        {"acetone, tech grade", "acetone tech grade"},
        {"2,3-dimethylbutane", "2,3-dimethylbutane"},
        {"butane, 2,3-dimethyl-", "2,3-dimethyl-butane"},
        {"ethane, 1,1'-oxybis-", "1,1'-oxybis-ethane"},
        {"benzene, (1-methylethyl", "(1-methylethyl-benzene)"},
        {"2-butenoic acid, (2e)-", "(2e)-2-butenoic acid"},
        {"propanoic acid, 2-hydroxy-, (2s)-", "(2s)-2-hydroxy-propanoic acid"},
        {",", "-"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        lexicon.ReorderInvertedName(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(TextPreparation, LongNamesAreNotCut) {
    const nomConverter lexicon;
    const std::string stem(3000, 'x');
    std::string text = stem + ", methyl";
    lexicon.ReorderInvertedName(text);
    EXPECT_EQ(text, "methyl-" + stem);
    // Rules that look before a marker at the very start stay inside the text.
    for (const char* edge : {"@", ",a", "e,z", "r,1", "n,2", "'1", "-,", ")@1"}) {
        std::string t = edge;
        lexicon.ReorderInvertedName(t);
    }
}

// A name longer than the converter reads is refused with the limit before any
// step runs (a thousand "methyl" words took seconds to join); characters count,
// not the bytes of their UTF-8 form.
TEST_F(FixtureConverter, NameLengthLimit) {
    struct Case {
        std::string name;
        std::string message;
    };
    std::string words;
    while (words.size() < 70000)
        words += "methyl ";
    const std::string alpha = "\xCE\xB1"; // a Greek alpha in UTF-8
    std::string alphas;
    for (size_t i = 0; i < kNameMaxCharacters; ++i)
        alphas += alpha;
    for (const Case& c : {Case{words + "benzene", "The name has 70,007 characters; at most 10,000 can be read"},
                          Case{std::string(kNameMaxCharacters + 1, 'x'),
                               "The name has 10,001 characters; at most 10,000 can be read"},
                          Case{alphas + "x", "The name has 10,001 characters; at most 10,000 can be read"}}) {
        std::string message;
        EXPECT_FALSE(lexicon.ConvertName(c.name, message, true, false, false));
        EXPECT_EQ(message, c.message);
    }
    // At the limit the name is read as usual.
    std::string message;
    lexicon.ConvertName(alphas, message, false, false, false);
    EXPECT_EQ(message.find("at most"), std::string::npos) << message;
}

TEST_F(FixtureConverter, Spellings) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"sulphur", "sulfur"},
        {"aluminium sulphate", "aluminum sulfate"},
        {"sulp", "sulp"},
        {"s", "s"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        lexicon.ApplySpellings(text);
        EXPECT_EQ(text, c.out) << c.in;
    }

    // The longest of the keys sharing two first characters wins; a
    // one-character key whose replacement holds it again is applied once.
    nomLexiconWriter writer;
    writer.AddEntry(fixture::Word("x", 3, 2, 1));
    writer.AddSpelling("su", "SU");
    writer.AddSpelling("sulph", "sulf");
    writer.AddSpelling("a", "xa");
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(writer.Write(bytes, error));
    nomConverter other;
    ASSERT_TRUE(other.LoadLexiconData(bytes.data(), bytes.size()));
    std::string text = "sulphur sun banana";
    other.ApplySpellings(text);
    EXPECT_EQ(text, "sulfur SUn bxanxanxa");
}

TEST_F(FixtureConverter, WordMatcher) {
    struct Case {
        const char* text;
        const char* word; // none: ""
    } cases[] = {
        {"butane", "but"},      {"but-2-ene", "but"}, {"ethyl", "eth"},  {"ane", "ane"},
        {"benzene", "benzene"}, {"2-methyl", ""},     {"zzz", ""},       {"e", ""},
        {"chloro-", "chloro"},  {"bicyclo[", ""}, {"bicyclo", "bicyclo"}, {"cyclohexane", "cyclo"}, {"", ""},
    };
    for (const Case& c : cases) {
        const nomToken* w = lexicon.FindPrefix(c.text);
        EXPECT_EQ(w ? w->name : "", c.word) << c.text;
        if (w) {
            EXPECT_TRUE(w->loaded) << c.text;
        }
    }
    EXPECT_EQ(LeadingLocantLength("1'2-x"), 3);
    EXPECT_EQ(LeadingLocantLength("x1"), 0);
}

TEST_F(FixtureConverter, TokeniseSegment) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"2-methylbutane", {"2/1", "meth/3", "yl/4", "but/3", "ane/4"}},
        {"1l5", {"1/1", "l/66", "5/1"}},
        {"2,3s-x", {"2/1", "3s/1", "x/1"}},
        {"dichlorobenzene", {"di/6", "chloro/3", "benzene/3"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;

    nomTree minus = lexicon.TokeniseSegment("-");
    EXPECT_EQ(minus.root, nullptr);
    ASSERT_EQ(minus.stereoTerms.size(), 1u);
    EXPECT_EQ(minus.stereoTerms[0].word, "-");
    EXPECT_EQ(minus.stereoTerms[0].locant, "");

    // Separators: '(' first, ' ' after white space, 'a' joined; a word after
    // a multiplier joins it across a space.
    nomTree words = lexicon.TokeniseSegment("eth ether-di benzene");
    std::string separators;
    for (const LigandNode* n = words.root; n; n = n->next) separators += n->separator;
    EXPECT_EQ(separators, "( aa");

    // Hydrogen isotope words.
    nomTree isotope = lexicon.TokeniseSegment("1-d benzene");
    ASSERT_EQ(isotope.Size(), 3);
    EXPECT_EQ(isotope.root->next->type, kTypeIsotope);
    EXPECT_EQ(isotope.root->next->subtype, kSubDeutero);

    EXPECT_THROW(lexicon.TokeniseSegment(")"), ChemNameException);
    EXPECT_THROW(lexicon.SplitWords("2]"), ChemNameException);

    nomTree split = lexicon.SplitWords("2.2,1 x");
    std::vector<std::string> names;
    for (const LigandNode* n = split.root; n; n = n->next) names.push_back(n->name + n->separator);
    EXPECT_EQ(names, (std::vector<std::string>{"2(", "2a", "1a", "x "}));
}

// The matcher's budget counts table entries, not time: the same search takes
// the same steps every run, and a lexicon of many look-alike entries stays
// within a bound that grows with the text only.
TEST(WordMatcher, DeterministicStepBudget) {
    nomLexiconWriter writer;
    for (int i = 0; i < 4000; ++i)
        writer.AddEntry(fixture::Word("chlor" + std::string(1, char('a' + i % 26)) + std::to_string(i), 3, 1, 1));
    writer.AddEntry(fixture::Word("chlor", kTypeRoot, kSubUnknown, 1));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(writer.Write(bytes, error));
    nomConverter lexicon;
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));

    std::string text;
    for (int i = 0; i < 20; ++i) text += "chlorz";
    long steps[2] = {0, 0};
    const nomToken* found[2] = {nullptr, nullptr};
    for (int run = 0; run < 2; ++run) {
        nomWordMatcher matcher(lexicon, text);
        found[run] = matcher.At(0);
        steps[run] = matcher.Steps();
    }
    EXPECT_EQ(steps[0], steps[1]);
    EXPECT_EQ(found[0], found[1]);
    EXPECT_LE(steps[0], static_cast<long>(text.size() + 1) * nomConverter::kMatcherStepBudget);
}

// A lexicon entry with an empty name matches nothing (it would otherwise
// match everywhere without advancing the tokeniser).
TEST(WordMatcher, EmptyNameMatchesNothing) {
    nomLexiconWriter writer;
    writer.AddEntry(fixture::Word("", kTypeRoot, kSubUnknown, 1));
    writer.AddEntry(fixture::Word("eth", kTypeRoot, kSubAlkane, 2));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(writer.Write(bytes, error));
    nomConverter lexicon;
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    EXPECT_EQ(lexicon.FindPrefix("2"), nullptr);
    nomTree tree = lexicon.TokeniseSegment("2eth");
    ASSERT_EQ(tree.Size(), 2);
    EXPECT_EQ(tree.root->next->name, "eth");
}

TEST(PastedText, TypographyIsReadAsItsAsciiSpelling) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\xCE\xB2-D-glucopyranose", "beta-D-glucopyranose"},            // β
        {"\xCE\x92-D-glucopyranose", "beta-D-glucopyranose"},            // Β, upper case
        {"\xCE\xB1\xCE\xB3\xCE\xB4\xCE\xB5\xCF\x89", "alphagammadeltaepsilonomega"},
        {"\xCE\x91\xCE\x93\xCE\x94\xCE\x95\xCE\xA9", "alphagammadeltaepsilonomega"},
        {"2\xE2\x80\xB2-hydroxy", "2'-hydroxy"},                        // ′
        {"2\xE2\x80\x99-hydroxy", "2'-hydroxy"},                        // ’
        {"2\xE2\x80\x98-hydroxy", "2'-hydroxy"},                        // ‘
        {"2,2\xE2\x80\xB2,2\xE2\x80\xB3-x", "2,2',2''-x"},              // ″
        {"1\xE2\x80\xB4", "1'''"},                                      // ‴
        {"but\xE2\x80\x90" "2\xE2\x80\x91" "ene", "but-2-ene"},         // hyphen, non-breaking hyphen
        {"a\xE2\x80\x93" "b\xE2\x80\x94" "c\xE2\x88\x92" "d", "a-b-c-d"}, // en, em dash, minus
        {"sodium\xC2\xA0" "chloride", "sodium chloride"},               // no-break space
        {"sodium\xE2\x80\x89" "chloride\xE2\x80\xAF" "x", "sodium chloride x"}, // thin, narrow spaces
        {"\xEF\xBC\x88" "2\xEF\xBC\x89-x\xEF\xBC\xBB" "1\xEF\xBC\xBD\xEF\xBD\x9B\xEF\xBD\x9D", "(2)-x[1]{}"},
        {"CH\xE2\x82\x83OH", "CH3OH"},                                  // subscript 3
        {"(\xC2\xB9\xC2\xB3" "C)methane", "(13C)methane"},              // superscripts
        {"tricyclo[3.3.1.1\xC2\xB3,\xE2\x81\xB7]decane", "tricyclo[3.3.1.1^3,7]decane"},
        {"\xCE\x94\xE2\x81\xB9-x", "delta9-x"},                         // Δ⁹
        {"(1\xE2\x86\x92" "4)", "(1->4)"},                              // →
        {"soft\xC2\xAD" "hyphen", "softhyphen"},
        {"\xC2\xB1", "+/-"},
        {"plain ascii: 2'-x", "plain ascii: 2'-x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainNameText(c.in), c.out) << c.in;
}

TEST(PastedText, AnsiTextIsDecodedInItsCodePage) {
    // Windows-1252: ’ – — and the no-break space; superscript two.
    EXPECT_EQ(PlainNameText("2\x92-hydroxy"), "2'-hydroxy");
    EXPECT_EQ(PlainNameText("a\x96" "b\x97" "c\xA0" "d"), "a-b-c d");
    EXPECT_EQ(PlainNameText("(\xB9\xB3" "C)urea"), "(13C)urea");
    // Windows-1253 has the Greek letters.
    EXPECT_EQ(PlainNameText("\xE2-D-glucopyranose", kAnsiGreek), "beta-D-glucopyranose");
    EXPECT_EQ(PlainNameText("\xC1-\xF9", kAnsiGreek), "alpha-omega");
    // The same bytes in 1252 are Latin letters, which have no ASCII spelling.
    PastedCharacter unreadable;
    EXPECT_EQ(PlainNameText("x\xE2-D", kAnsiWestern, &unreadable), "x\xC3\xA2-D");
    EXPECT_EQ(unreadable.text, "\xC3\xA2");
    EXPECT_EQ(unreadable.position, 2);
    // Text that is valid UTF-8 is read as UTF-8 whatever the code page.
    EXPECT_EQ(PlainNameText("\xCE\xB2-x", kAnsiGreek), "beta-x");
    // A broken UTF-8 sequence is ANSI text.
    EXPECT_EQ(PlainNameText("\xCE-x"), "\xC3\x8E-x");
}
