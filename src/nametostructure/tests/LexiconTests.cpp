// The lexicon file: writing, loading, lookups, lazy completion and the
// refusal of damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameToStructure.h"
#include "nametostructure/fuzz/FixtureLexicon.h"

namespace {

// Builds a complete lexicon in memory, words first and then spelling pairs, so a test can pass the
// bytes straight to LoadLexiconData without touching the disk. A failed Write is reported through
// EXPECT_TRUE with the writer's own error text, but the bytes are still returned, so the calling
// test runs on and checks its own load result.
std::vector<uint8_t> Written(const std::vector<nomToken>& words,
                             const std::vector<std::pair<std::string, std::string>>& spellings = {}) {
    nomLexiconWriter writer;
    for (const nomToken& word : words) writer.AddEntry(word);
    for (const auto& [key, value] : spellings) writer.AddSpelling(key, value);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(writer.Write(bytes, error)) << error;
    return bytes;
}

// Joins the name to the test temp directory, which already ends in a separator, with a prefix that
// keeps these files apart from others there. Nothing is created, so the result also serves as the
// path of a file that does not exist.
std::string TempPath(const char* name) {
    return (::testing::TempDir() + "n2s_") + name;
}

} // namespace

// The 16-bit form is sign and magnitude, not two's complement: bit 0x0800 is the sign and the low
// 11 bits hold the size. So -1 is 0x0800 + 1 = 0x0801, and -2047 is 0x0800 + 0x07FF = 0x0FFF. Each
// case is checked in both directions.
TEST(LexiconFormat, ShortNumbers) {
    struct Case {
        int value;
        uint16_t word;
    } cases[] = {{-1, 0x0801}, {5, 0x0005}, {0, 0x0000}, {2047, 0x07FF}, {-2047, 0x0FFF}};
    for (const Case& c : cases) {
        uint16_t word = 0;
        ASSERT_TRUE(LexiconFormat_EncodeShort(c.value, word)) << c.value;
        EXPECT_EQ(word, c.word) << c.value;
        int back = 0;
        ASSERT_TRUE(LexiconFormat_DecodeShort(c.word, back));
        EXPECT_EQ(back, c.value);
    }
    uint16_t word = 0;
    // One step past either end no longer fits in 11 bits of magnitude, so encoding has to fail
    // instead of spilling into the sign bit. Decoding likewise refuses a word with a bit set above
    // the sign.
    EXPECT_FALSE(LexiconFormat_EncodeShort(2048, word));
    EXPECT_FALSE(LexiconFormat_EncodeShort(-2048, word));
    int value = 0;
    EXPECT_FALSE(LexiconFormat_DecodeShort(0x1000, value));

    // In the file: -1 is the bytes 01 08, 5 the bytes 05 00.
    const auto bytes = Written({fixture::Word("a", 3, 2, -1), fixture::Word("b", 3, 2, 5)});
    const std::string text(bytes.begin(), bytes.end());
    // The length 6 is given explicitly because the second pattern ends in a zero byte, which would
    // otherwise cut the string short. The literal is split after \x01 because "a" and "b" are hex
    // digits and would be read as part of the escape.
    EXPECT_NE(text.find(std::string("\x01" "a\x03\x02\x01\x08", 6)), std::string::npos);
    EXPECT_NE(text.find(std::string("\x01" "b\x03\x02\x05\x00", 6)), std::string::npos);
}

TEST(LexiconFile, FacadeLoadsWrittenFile) {
    auto converter = NameToStructure::Create();
    std::string message;
    // Converting before a lexicon is loaded must fail with a message and a null result. The failed
    // load that follows must leave the engine just as unloaded.
    EXPECT_EQ(converter->Convert("benzene", message, true, true, true), nullptr);
    EXPECT_EQ(message, "Lexicon must be loaded");

    EXPECT_FALSE(converter->LoadLexicon(TempPath("missing.dat")));
    EXPECT_FALSE(converter->Engine().IsLoaded());

    nomLexiconWriter writer;
    for (const char* name : {"eth", "ane", "benzene"}) writer.AddEntry(fixture::Word(name, 3, 2, 1, {6}));
    std::string error;
    const std::string path = TempPath("three.dat");
    ASSERT_TRUE(writer.WriteFile(path, error)) << error;
    ASSERT_TRUE(converter->LoadLexicon(path));
    EXPECT_EQ(converter->Engine().Words().size(), 3u);
    EXPECT_TRUE(converter->Engine().Find("benzene"));
    std::remove(path.c_str());
    // The converter is handed over by move, so it must not be used after this call.
    NameToStructure::Destroy(std::move(converter));
}

// The root reading of "oxo" is written first, yet FindExact must return the prefix one, so the
// order in the file does not decide which homonym comes first. FindAlternative then steps from an
// entry already found to the next one of the same name, and gives null after the last or when a
// name has just one reading.
TEST(LexiconFile, HomonymsByTypeCode) {
    nomConverter lexicon;
    const auto bytes = Written({fixture::Word("oxo", kTypeRoot, kSubUnknown, 1, {8}),
                                fixture::Word("oxo", kTypePrefix, kSubUnknown, 2),
                                fixture::Word("single", kTypeRoot, kSubUnknown, 1)});
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    EXPECT_EQ(lexicon.Count("oxo"), 2);
    const nomToken* first = lexicon.FindExact("oxo");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, kTypePrefix);
    const nomToken* second = lexicon.FindAlternative(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type, kTypeRoot);
    // The single oxygen atom shows that the second reading also has its fragment by the time it is
    // handed out.
    EXPECT_EQ(second->fragment.GetNA(), 1);
    EXPECT_EQ(lexicon.FindAlternative(second), nullptr);
    EXPECT_EQ(lexicon.FindAlternative(lexicon.FindExact("single")), nullptr);
    EXPECT_EQ(lexicon.FindExact("absent"), nullptr);
}

TEST(LexiconFile, EntriesCompleteOnFirstLookup) {
    // The word gets a value in every optional part of an entry, so that a field lost or swapped
    // between writing and completion shows up in the checks below.
    nomToken word = fixture::Word("ethene", kTypeRoot, kSubTrivial, 2, {6, 6, 7});
    word.fragment.GetAtom(0)->SetCharge(-2);
    word.fragment.GetAtom(1)->SetMass(13);
    word.fragment.GetAtom(1)->SetExtSter(2);
    word.fragment.GetAtom(2)->SetRadical(2);
    word.fragment.GetAtom(2)->SetValence(4);
    word.fragment.GetBond(0)->SetOrder(2);
    word.fragment.GetBond(1)->SetExtSter(1);
    word.sites.emplace(2, 2);
    // The same pair is added twice on purpose: both copies must survive the file, which is why the
    // size expected below is 2.
    word.freeValences.emplace(0, 1);
    word.freeValences.emplace(0, 1);
    word.locants.emplace("omega", 2);
    const std::string longName(127, 'q');
    nomConverter lexicon;
    const auto bytes = Written({word, fixture::Word(longName, kTypeRoot, kSubUnknown, 1)});
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));

    // The entry is reached through Words() because a lookup by name would complete it. At this
    // stage the type and value are already present, while the fragment, locants, sites and free
    // valences are still empty.
    const nomToken* stored = lexicon.Words().find("ethene")->second.get();
    EXPECT_FALSE(stored->loaded);
    EXPECT_EQ(stored->type, kTypeRoot);
    EXPECT_EQ(stored->value, 2);
    EXPECT_TRUE(stored->fragment.IsEmpty());
    EXPECT_TRUE(stored->locants.empty());
    EXPECT_TRUE(stored->sites.empty());
    EXPECT_TRUE(stored->freeValences.empty());

    // Completion fills the entry in place, so the pointer taken before the lookup is the same
    // object and now shows the full contents.
    ASSERT_EQ(lexicon.FindExact("ethene"), stored);
    EXPECT_TRUE(stored->loaded);
    ASSERT_EQ(stored->fragment.GetNA(), 3);
    ASSERT_EQ(stored->fragment.GetNB(), 2);
    EXPECT_EQ(stored->fragment.GetAtom(2)->GetType(), 7);
    EXPECT_EQ(stored->fragment.GetAtom(0)->GetCharge(), -2);
    EXPECT_EQ(stored->fragment.GetAtom(1)->GetMass(), 13);
    EXPECT_EQ(stored->fragment.GetAtom(1)->GetExtSter(), 2);
    EXPECT_EQ(stored->fragment.GetAtom(2)->GetRadical(), 2);
    EXPECT_EQ(stored->fragment.GetAtom(2)->GetValence(), 4);
    EXPECT_EQ(stored->fragment.GetBond(0)->GetOrder(), 2);
    EXPECT_EQ(stored->fragment.GetBond(1)->GetExtSter(), 1);
    EXPECT_EQ(stored->fragment.GetBond(1)->GetAtom1(), 1);
    EXPECT_EQ(stored->fragment.GetBond(1)->GetAtom2(), 2);
    EXPECT_EQ(stored->locants, word.locants);
    EXPECT_EQ(stored->sites, word.sites);
    EXPECT_EQ(stored->freeValences.size(), 2u);
    EXPECT_EQ(stored->count, 1);
    EXPECT_EQ(stored->atomOffset, -1);

    ASSERT_NE(lexicon.FindExact(longName), nullptr);
    // A name of 127 characters is the longest that can be written. With one more the writer
    // refuses, and its error names the limit.
    nomLexiconWriter tooLong;
    tooLong.AddEntry(fixture::Word(longName + "q", kTypeRoot, kSubUnknown, 1));
    std::vector<uint8_t> ignored;
    std::string error;
    EXPECT_FALSE(tooLong.Write(ignored, error));
    EXPECT_NE(error.find("127"), std::string::npos) << error;
}

TEST(LexiconFile, SpellingTableKeepsFirstPairOfAKey) {
    nomConverter lexicon;
    const auto bytes = Written({fixture::Word("x", 3, 2, 1)}, {{"ph", "f"}, {"ph", "v"}, {"ae", "e"}});
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    // Three pairs go in but "ph" occurs twice, so two keys remain, and the later "v" does not
    // overwrite "f".
    ASSERT_EQ(lexicon.Spellings().size(), 2u);
    EXPECT_EQ(lexicon.Spellings().at("ph"), "f");
}

// Damaged files: every cut, out-of-range indices, counts beyond the data.
TEST(LexiconFile, DamagedFilesAreRefused) {
    const auto good = fixture::Bytes();
    // Each proper prefix is tried, from no bytes at all to one byte short of the whole file. A
    // fresh converter per cut ensures that IsLoaded reflects this attempt alone.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        nomConverter lexicon;
        EXPECT_FALSE(lexicon.LoadLexiconData(good.data(), cut)) << "cut at " << cut;
        EXPECT_FALSE(lexicon.IsLoaded());
    }
    // One entry "x": two carbons, bond 0-1, a locant, a site, a charge and a
    // bond stereo code; each case breaks one index or count.
    auto entry = [](uint8_t locantAtom, uint8_t siteAtom, uint8_t chargeAtom, uint8_t bondAtom, uint8_t stereoBond,
                    const char* count) {
        // The entry count is decimal text ended by a space, unlike the binary fields after it, so
        // the cases can also pass a count that is too large or not a number.
        std::string b = count;
        b += std::string("\x01x\x03\x02\x01\x00", 6);         // name, type, subtype, value
        b += std::string("\x01\x01" "1", 3) + char(locantAtom); // one locant
        b += std::string("\x01", 1) + char(siteAtom) + '\x01'; // one site
        b += std::string("\x00", 1);                            // no free valence
        b += std::string("\x02\x06\x06", 3);                    // two carbons
        b += std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10);
        b += char(chargeAtom) + std::string("\x01\x00", 2);   // charge +1
        b += std::string("\x01\x00\x00", 3) + char(bondAtom) + '\x01';
        b += std::string("\x01\x00", 2) + char(stereoBond) + '1';
        b += std::string("\x00\x00", 2);                        // no spellings
        return std::vector<uint8_t>(b.begin(), b.end());
    };
    // With two atoms the valid atom indices are 0 and 1, so 2 is the first bad one, and 0xFF
    // stands for -1. The single bond has index 0, which makes stereo bond 1 out of range. A bond
    // atom of 0 joins atom 0 to itself. The intact case proves that the refusals come from the
    // changed byte and not from the layout.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"intact", entry(0, 1, 0, 1, 0, "1 "), true},
        {"locant atom", entry(2, 1, 0, 1, 0, "1 "), false},
        {"negative locant atom", entry(0xFF, 1, 0, 1, 0, "1 "), false},
        {"site atom", entry(0, 7, 0, 1, 0, "1 "), false},
        {"charge atom", entry(0, 1, 2, 1, 0, "1 "), false},
        {"bond atom", entry(0, 1, 0, 5, 0, "1 "), false},
        {"bond to itself", entry(0, 1, 0, 0, 0, "1 "), false},
        {"stereo bond", entry(0, 1, 0, 1, 1, "1 "), false},
        {"more entries than data", entry(0, 1, 0, 1, 0, "5 "), false},
        {"huge entry count", entry(0, 1, 0, 1, 0, "999999999999 "), false},
        {"no entry count", entry(0, 1, 0, 1, 0, "x "), false},
    };
    for (const Case& c : cases) {
        nomConverter lexicon;
        // Bad indices must be caught here, at load time, although entries are filled in only on
        // first lookup. A lookup therefore never meets a damaged entry.
        EXPECT_EQ(lexicon.LoadLexiconData(c.bytes.data(), c.bytes.size()), c.loads) << c.what;
        EXPECT_EQ(lexicon.IsLoaded(), c.loads) << c.what;
        if (c.loads) {
            const nomToken* x = lexicon.FindExact("x");
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->fragment.GetAtom(0)->GetCharge(), 1);
            EXPECT_EQ(x->locants.at("1"), 0);
        }
    }
}

TEST(LexiconFile, ReloadReplacesTheTables) {
    nomConverter lexicon;
    const auto first = Written({fixture::Word("alpha", 3, 2, 1)}, {{"ph", "f"}});
    const auto second = Written({fixture::Word("beta", 3, 2, 1)});
    ASSERT_TRUE(lexicon.LoadLexiconData(first.data(), first.size()));
    // The second file has neither "alpha" nor any spellings, so both tables must be emptied before
    // filling, not merged with the new data.
    ASSERT_TRUE(lexicon.LoadLexiconData(second.data(), second.size()));
    EXPECT_FALSE(lexicon.Find("alpha"));
    EXPECT_TRUE(lexicon.Find("beta"));
    EXPECT_TRUE(lexicon.Spellings().empty());
    // A file that cannot be opened leaves the tables as they were.
    EXPECT_FALSE(lexicon.LoadLexicon(TempPath("absent.dat")));
    EXPECT_TRUE(lexicon.Find("beta"));
}

// The largest fragment, unbonded, as the file's last entry: its atom types
// run close to the end of the data.
TEST(LexiconFile, LargestFragmentLastInTheFile) {
    // The token is built directly because fixture::Word bonds its atoms in a chain, and bond
    // records would then follow the atom types.
    nomToken unbonded("big", 3, 2, "x,x");
    for (int i = 0; i < 127; ++i) unbonded.fragment.AddAtom(kvAtom::Create(6, 0, 0));
    nomConverter lexicon;
    const auto bytes = Written({fixture::Word("x", 3, 2, 1), unbonded});
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    const nomToken* big = lexicon.FindExact("big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->fragment.GetNA(), 127);
    nomLexiconWriter tooBig;
    // 128 atoms is one more than the 127 just accepted, and the writer must refuse the entry
    // instead of storing a wrong count.
    tooBig.AddEntry(fixture::Word("huge", 3, 2, 1, std::vector<int>(128, 6)));
    std::vector<uint8_t> ignored;
    std::string error;
    EXPECT_FALSE(tooBig.Write(ignored, error));
}
