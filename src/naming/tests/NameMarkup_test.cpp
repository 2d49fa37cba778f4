// Conversion of internal name texts into output texts, retained whole names,
// salt and anion forms, the joining of two components and the capitals.
#include <gtest/gtest.h>

#include <string>

#include "naming/NameMarkup.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

// Runs internal name texts through the last steps of naming: ConvertNameText expands the one-byte
// codes, fits the brackets and swaps in retained names, JoinComponentNames merges two components,
// and OrderAndCapitalizeName settles their order and the capital. The steps share the engine's
// flags, so a test sets these before the call and restarts the engine between cases. A finished
// name is the text followed by its tail, which is why the two are compared together.
class NameMarkupTest : public naming_test::EngineTest {
protected:
    // Converts, orders and capitalises as the end of a naming call does.
    static std::string Finished(const std::string& internal) {
        NameString text(internal), tail;
        ConvertNameText(text);
        // A failed conversion ends here, so the order step does not run on its text, and the code
        // becomes part of the compared string.
        if (Engine().ErrorFlag) return "failed " + std::to_string(Engine().ErrorCode);
        OrderAndCapitalizeName(text, tail);
        return text.Str() + tail.Str();
    }
    static std::string Converted(const std::string& internal) {
        NameString text(internal);
        ConvertNameText(text);
        if (Engine().ErrorFlag) return "failed " + std::to_string(Engine().ErrorCode);
        return text.Str();
    }
};

} // namespace

TEST_F(NameMarkupTest, ConversionOfTheInternalCodes) {
    // Brackets are chosen by depth from the inside out, round, square, then curly, so three levels
    // give "{2-[3-(X)-y]-z}". Retained names replace whole names only: "methyl-benzene" becomes
    // "Toluene", while "(chloro-methyl)-benzene" keeps its form. The capital skips locants,
    // brackets and italic marks to reach the first letter of the name proper.
    struct Case {
        std::string internal, output;
    } cases[] = {
        {"1,3-dimethyl-benzene", "#m!-Xylene"},
        {"methyl-benzene", "Toluene"},
        {"1-isopropyl-2-methyl-benzene", "#o!-Cymene"},
        {"2,4,6-trinitro-phenol", "Picric acid"},
        {"(chloro-methyl)-benzene", "(Chloro-methyl)-benzene"},
        {"2-(2-(chloro)-ethyl)-propane", "2-[2-(Chloro)-ethyl]-propane"},
        {"1-(2-(3-(x)-y)-z)", "1-{2-[3-(X)-y]-z}"},
        {"((a)(b))", "[(A)(b)]"},
        {"#abc", "#abc!"},
        {"#TERT<butyl", "#tert!-Butyl"},
        {"\xBF\xC0\xC6\xC7", "EZSR"},
        {"4\x0F'", "4'a"},
        {"4\x1B", "4'a"},
        {"\x1A", "'"},
        {"*-x", "#H!-X"},
        {"/-methyl-\x3E-ethyl-=-propyl-@-butyl-^-x-\xB4-y",
         "#N!-Methyl-#N!-ethyl-#O!-propyl-#C!-butyl-#S!-x-#P!-y"},
        {"\xB1-\xB2-\xB3-\xE2-\xE3", "#O-O!-#Se!-#Te!-#NNO!-#ONN!"},
        {"a\x1F\x22\xBC"
         "b\x3C"
         "c",
         "A%&-b-c"},
        {"\x05"
         "a\x06\x08"
         "b\x09\xC8"
         "c\xC9",
         "(A)(b)(c)"},
        {"\xE0-\xE1", "$l-$b"},
        {"x\x0E\xB0\xFA\xFB\xFC\xFD\xFE\xFFy", "Xy"},
        {"ethane   ", "Ethane"},
        {"2-methyl-propane", "Isobutane"},
        // A locant between an acid's stem and its word is also the break.
        {"ethanethioic^acid", "Ethanethioic #S!-acid"},
        {"benzenecarboselenoic\xB2"
         "acid",
         "Benzenecarboselenoic #Se!-acid"},
        {"benzenesulfonothioic=acid", "Benzenesulfonothioic #O!-acid"},
        {"4-^-methyl-benzoic acid", "4-#S!-Methyl-benzoic acid"},
    };
    for (const Case& c : cases) {
        Restart();
        EXPECT_EQ(Finished(c.internal), c.output) << c.internal;
    }
}

TEST_F(NameMarkupTest, RetainedNamesClearTheChainNote) {
    // The flag is set by hand to show that only the replacement by "Isobutane" clears it;
    // "2-methyl-butane" has no retained name here and leaves it set.
    Engine().NoteFlags[2] = 1;
    EXPECT_EQ(Finished("2-methyl-propane"), "Isobutane");
    EXPECT_EQ(Engine().NoteFlags[2], 0);
    Engine().NoteFlags[2] = 1;
    EXPECT_EQ(Finished("2-methyl-butane"), "2-Methyl-butane");
    EXPECT_EQ(Engine().NoteFlags[2], 1);
}

TEST_F(NameMarkupTest, BracketsThatCannotBePairedFail) {
    // Two opening brackets and no closing one. The later cases have one closing bracket too few
    // and one too many.
    EXPECT_EQ(Converted("(a-(b"), "failed 290");
    Restart();
    EXPECT_EQ(Converted("(a)-(b"), "failed 290");
    Restart();
    EXPECT_EQ(Converted("(a))(b)"), "failed 290");
    Restart();
    // A single bracket is left as it is.
    EXPECT_EQ(Converted("a-(b"), "a-(b");
}

TEST_F(NameMarkupTest, OutputBeyond255CharactersFails) {
    // Each italic code grows by two characters.
    const std::string internal(100, '*');
    // Each '*' becomes the three characters "#H!", so 100 of them need 300, over the limit of 255.
    NameString text(internal);
    ConvertNameText(text);
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_EQ(Engine().ErrorCode, 229);
    Restart();
    // Exactly at the limit: 85 times 3 is 255, which must still succeed.
    EXPECT_EQ(Converted(std::string(85, '*')), [] {
        std::string s;
        for (int i = 0; i < 85; ++i)
            s += "#H!";
        return s;
    }());
}

// These texts stand in for a component's name and must survive conversion, since the joined name
// is expected to hold the neutral one word for word.
TEST_F(NameMarkupTest, GenericComponentTextsPassUnchanged) {
    for (std::string_view t : {kGenericCation, kGenericAnion, kGenericNeutral})
        EXPECT_EQ(Converted(std::string(t)), t);
}

TEST_F(NameMarkupTest, SaltAndAnionForms) {
    // The two flags select the wording: an anion in a pair takes the salt ending "ate", a lone
    // anion gets the word "anion" or "dianion" appended, and an acid without the anion flag keeps
    // its name. A half-ionised oxalic acid is told from the full dianion by its internal name
    // "carboxy-methanoic acid".
    struct Case {
        uint8_t twoComponents, anion;
        std::string internal, output;
    } cases[] = {
        {1, 1, "ethanoic acid", "ethanoate"},
        {1, 1, "benzenecarbothioic acid", "thiobenzoate"},
        {1, 1, "ethanethioic^acid", "ethanethioate"},
        {1, 0, "ethanethioic^acid", "ethanethioic #S!-acid"},
        {0, 1, "ethanethioic^acid", "ethanethioic #S!-acid anion"},
        {1, 0, "ethanoic acid", "ethanoic acid"},
        {0, 1, "carbonic acid", "carbonic acid dianion"},
        {0, 1, "oxalic acid", "oxalic acid dianion"},
        {0, 1, "carboxy-methanoic acid", "oxalic acid anion"},
        {1, 1, "carboxy-methanoic acid", "hydrogen oxalate"},
        {0, 1, "ethanoic acid", "ethanoic acid anion"},
    };
    for (const Case& c : cases) {
        Restart();
        Engine().TwoComponents = c.twoComponents;
        Engine().PairFlags[0] = c.anion;
        EXPECT_EQ(Converted(c.internal), c.output) << c.internal;
    }
    // A lone component's anion flags are cleared before the order step.
    Restart();
    // The flag is needed only during conversion, which writes "dianion" into the text; clearing it
    // afterwards must not lose the word.
    Engine().PairFlags[0] = 1;
    NameString lone("carbonic acid"), tail;
    ConvertNameText(lone);
    Engine().PairFlags.fill(0);
    OrderAndCapitalizeName(lone, tail);
    EXPECT_EQ(lone.Str(), "Carbonic acid dianion");
}

TEST_F(NameMarkupTest, JoiningTwoComponents) {
    NameString second("ethanol"), tail, first("methanol");
    // The result replaces the first argument, and the name passed last is put in front of it.
    JoinComponentNames(second, tail, first);
    EXPECT_EQ(second.Str() + tail.Str(), "methanol; compound with ethanol");

    NameString second2("ethanol"), tail2, generic{std::string(kGenericNeutral)};
    // A generic component goes last instead, so here the argument order is kept.
    JoinComponentNames(second2, tail2, generic);
    EXPECT_EQ(second2.Str() + tail2.Str(), "ethanol; compound with GENERIC INORGANIC NEUTRAL COMPONENT");

    // A salt whose anion is named second: the cation's name, "; ", the anion.
    Engine().PairFlags = {1, 0};
    NameString anion("acetate"), tail3, cation("tetramethylammonium");
    JoinComponentNames(anion, tail3, cation);
    EXPECT_EQ(anion.Str() + tail3.Str(), "tetramethylammonium; acetate");
    // The flags follow the order of the names in the text: the cation now leads, so the anion mark
    // moves from the first to the second place.
    EXPECT_EQ(Engine().PairFlags[0], 0);
    EXPECT_EQ(Engine().PairFlags[1], 1);
    OrderAndCapitalizeName(anion, tail3);
    EXPECT_EQ(anion.Str() + tail3.Str(), "Tetramethylammonium; acetate");
    // Named the other way round, the order step puts the cation first.
    Engine().PairFlags = {0, 1};
    NameString cation2("tetramethylammonium"), tail5, anion2("acetate");
    JoinComponentNames(cation2, tail5, anion2);
    // The join has put the anion in front, and this flag is what makes the order step swap the two
    // names.
    EXPECT_EQ(Engine().PairFlags[0], 1);
    OrderAndCapitalizeName(cation2, tail5);
    EXPECT_EQ(cation2.Str() + tail5.Str(), "Tetramethylammonium; acetate");

    Restart();
    NameString longName{std::string(240, 'a')}, tail4, other("x");
    // "x", the 16 characters of "; compound with " and the 240 letters make 257, two over the
    // limit.
    JoinComponentNames(longName, tail4, other);
    EXPECT_EQ(Engine().ErrorCode, 229);
}

TEST_F(NameMarkupTest, SiliconCodeIsSpelledInBothParts) {
    // With this flag on, '>' is spelled "Si" instead of the italic N it gives otherwise. The tail
    // does not pass through ConvertNameText, so its own code has to be spelled by the order step.
    Engine().SiliconNames = 1;
    NameString text("tri>ane"), tail("`x");
    ConvertNameText(text);
    OrderAndCapitalizeName(text, tail);
    EXPECT_EQ(text.Str(), "TriSiane");
    EXPECT_EQ(tail.Str(), "Six");
}
