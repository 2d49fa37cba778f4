/*
 * Checks the tables that translate between codes and names, their variant for flag words, and the
 * growth, copying and failure handling of kvVector. A map is built from an array of rows; Name and
 * Format turn codes into text, with a bracketed number for unknown ones, and CodeOf and Parse go
 * back by matching prefixes. The tests share just two constant tables and build their other
 * objects themselves, so they can run in any order.
 */
#include "core/kvCodeNamesMap.h"
#include "core/kvVector.h"

#include "core/kvErr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The null name ends the table, not the code 0, which the first row also uses. Code 5 is left out
// so that a gap can be tested.
const kvCodeNamesMap<long>::Entry kCentreRows[] = {
    {0, "<none>"},
    {1, "involved"},
    {2, "made/broken"},
    {3, "changed"},
    {4, "not involved (query)"},
    {7, "unmapped"},
    {0, nullptr},
};

// MapPair covers two bits, one of which is Mapped. Bit 0x0020 has no name of its own, which the
// Format and Parse cases below rely on.
const kvCodeNamesMapFlags::Entry kAtomFlagRows[] = {
    {0x0001, "MstRing"},
    {0x0002, "MstChain"},
    {0x0004, "Aromatic"},
    {0x0010, "Mapped"},
    {0x0030, "MapPair"},
    {0, nullptr},
};

}  // namespace

TEST(kvCodeNamesMap, NamesAndFallbackTexts)
{
    const kvCodeNamesMap<long> centres("RxnCenterTypes", kCentreRows, 0);
    EXPECT_EQ("made/broken", centres.Name(2));
    EXPECT_EQ("<RxnCenterTypes 9>", centres.Name(9));
    EXPECT_TRUE(centres.Contains(7));
    EXPECT_FALSE(centres.Contains(5));

    struct Case {
        const char* title;
        long code;
        const char* expected;
    };
    // A space goes between title and number after "mol flags", but not after a title ending in a
    // space or an underscore, nor after an empty one.
    const Case cases[] = {
        {"", 12, "<12>"},
        {"mol flags", 32768, "<mol flags 32768>"},
        {"KV Error ", 2099, "<KV Error 2099>"},
        {"mode_", -3, "<mode_-3>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, kvCodeNamesMap<long>(c.title, kCentreRows).Name(c.code)) << "'" << c.title << "'";
}

TEST(kvCodeNamesMap, EnumeratedCodes)
{
    enum class Stereo : int { None = 0, Up = 1, Down = 2 };
    const kvCodeNamesMap<Stereo>::Entry rows[] = {
        {Stereo::None, " "}, {Stereo::Up, "U"}, {Stereo::Down, "D"}, {Stereo::None, nullptr}};
    const kvCodeNamesMap<Stereo> stereo("", rows);
    EXPECT_EQ("D", stereo.Name(Stereo::Down));
    EXPECT_EQ("<12>", stereo.Name(static_cast<Stereo>(12)));
    EXPECT_EQ(Stereo::Up, stereo.CodeOf("U", true, 1));
}

TEST(kvCodeNamesMap, EveryNameOfTheTableIsKept)
{
    // Tabs, non-ASCII bytes and control characters in a name must neither drop its row nor cut off
    // the rows behind it.
    const kvCodeNamesMap<long>::Entry rows[] = {
        {1, "one"}, {2, "tab\there"}, {3, "caf\xC3\xA9"}, {4, "\x01odd"}, {5, "five"}, {0, nullptr},
    };
    const kvCodeNamesMap<long> map("Mixed", rows);
    for (long code = 1; code <= 5; ++code)
        EXPECT_TRUE(map.Contains(code)) << code;
    EXPECT_EQ("five", map.Name(5)) << "names after an unusual one are not lost";
}

TEST(kvCodeNamesMap, EmptyNameIsRejectedLoudly)
{
    // Just a null name ends a table; an empty one makes the constructor throw.
    const kvCodeNamesMap<long>::Entry rows[] = {{1, "one"}, {2, ""}, {0, nullptr}};
    EXPECT_THROW(kvCodeNamesMap<long>("Bad", rows), std::invalid_argument);
}

TEST(kvCodeNamesMap, ReverseLookupByPrefix)
{
    // The rows are out of code order and code 2 appears twice, so the results show the search
    // order: by code, then by place in the table.
    const kvCodeNamesMap<long>::Entry rows[] = {
        {5, "Second"}, {2, "Double"}, {2, "Dual"}, {9, "dual-late"}, {0, nullptr},
    };
    const kvCodeNamesMap<long> map("Order", rows);
    struct Case {
        const char* text;
        bool caseSensitive;
        int minLength;
        long expected;  // -99: none
    };
    // A match works in both directions. Ignoring case, "dual-" gives 2, because "Dual" begins the
    // text and comes before "dual-late"; with case, "dual-l" gives 9. "D" is below the minimum
    // length of 2 but matches at 0, while an empty text matches nothing even then.
    const Case cases[] = {
        {"Double", true, 2, 2},   {"Do", true, 2, 2},      {"Du", true, 2, 2},
        {"D", true, 2, -99},      {"D", true, 0, 2},       {"Sec", true, 2, 5},
        {"second", true, 2, -99}, {"second", false, 2, 5}, {"dual", false, 2, 2},
        {"dual-", false, 2, 2},   {"dual-l", true, 2, 9},    {"", false, 0, -99},
        {"Doubles", true, 2, 2},  // a name that begins the text matches too
    };
    for (const Case& c : cases) {
        const auto code = map.CodeOf(c.text, c.caseSensitive, c.minLength);
        EXPECT_EQ(c.expected, code ? *code : -99) << "'" << c.text << "' m=" << c.minLength;
    }
    std::string names;
    for (const auto& [code, name] : map)
        names += std::to_string(code) + name + " ";
    EXPECT_EQ("2Double 2Dual 5Second 9dual-late ", names) << "code order, then table order";
}

TEST(kvCodeNamesMapFlags, FormatNamesTheSetBits)
{
    const kvCodeNamesMapFlags flags("atom flags", kAtomFlagRows);
    struct Case {
        uint32_t word;
        const char* expected;
    };
    // Bits are named one at a time from the lowest, so 0x0030 gives "Mapped" and the unnamed bit
    // 32, not "MapPair".
    const Case cases[] = {
        {0, ""},
        {0x0005, "MstRing,Aromatic"},
        {0x0030, "Mapped,<atom flags 32>"},
        {0x8001, "MstRing,<atom flags 32768>"},
        {0x8000, "<atom flags 32768>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, flags.Format(c.word)) << c.word;
}

TEST(kvCodeNamesMapFlags, ParseSetsAndClearsBits)
{
    const kvCodeNamesMapFlags flags("atom flags", kAtomFlagRows);
    struct Case {
        const char* text;
        int64_t expected;
    };
    // Items apply from left to right: "MapPair,~Mapped" sets 0x30, then clears 0x10, leaving 0x20.
    // One trailing comma is accepted, but an empty item in the middle or an unknown name makes the
    // whole text fail with -1.
    const Case cases[] = {
        {"MstRing,~MstRing", 0},
        {"MstRing,Nonsense", -1},
        {"MstRing, Aromatic", 0x5},
        {"MapPair,~Mapped", 0x20},
        {"Ar,MstC", 0x6},
        {"M", -1},
        {"", 0},
        {"MstRing,", 1},
        {"MstRing,,Aromatic", -1},
        {"mstring", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, flags.Parse(c.text, true, 2)) << "'" << c.text << "'";
    EXPECT_EQ(1, flags.Parse("mstring", false, 2));
}

TEST(kvVector, GrowthSteps)
{
    kvVector<unsigned char> bytes;
    ASSERT_TRUE(bytes.Resize(10, true, kvErr_Throw));
    EXPECT_EQ(10, bytes.Capacity());
    EXPECT_EQ(10, bytes.Size());
    for (int i = 0; i < 10; ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);
    // The first request got exactly 10; growing an existing block to 11 yields 16, with the old
    // contents kept.
    ASSERT_TRUE(bytes.Resize(11, true, kvErr_Throw));
    EXPECT_EQ(16, bytes.Capacity());
    EXPECT_EQ(10, bytes[9]) << "kept";
    ASSERT_TRUE(bytes.Resize(4, true, kvErr_Throw));
    EXPECT_EQ(16, bytes.Capacity()) << "shrinking keeps the block";

    // With a step of 8 the block grows from 10 to 10 + 8 = 18 for a request of 11.
    kvVector<unsigned char> stepped(8);
    ASSERT_TRUE(stepped.Resize(10, false, kvErr_Throw));
    ASSERT_TRUE(stepped.Resize(11, false, kvErr_Throw));
    EXPECT_EQ(18, stepped.Capacity());

    kvVector<unsigned char> reserved;
    ASSERT_TRUE(reserved.Reserve(32, kvErr_Throw));
    EXPECT_EQ(0, reserved.Size());
    EXPECT_EQ(32, reserved.Capacity());
}

TEST(kvVector, AssignCopiesAndReleaseEmpties)
{
    kvVector<unsigned char> source;
    source.Resize(3, false, kvErr_Throw);
    source[0] = 'a';
    source[1] = 'b';
    source[2] = 'c';
    // Built with the opposite copy mode, so the check below can tell that Assign changed it.
    kvVector<unsigned char> copy(0, false);
    copy.Assign(source);
    ASSERT_EQ(3, copy.Size());
    EXPECT_EQ('c', copy[2]);
    EXPECT_TRUE(copy.IsBitwise()) << "takes the other's copy mode";

    // Unlike shrinking with Resize, this gives up the block too.
    copy.Release();
    EXPECT_EQ(0, copy.Size());
    EXPECT_EQ(0, copy.Capacity());
    EXPECT_EQ(nullptr, copy.Data());
}

TEST(kvVector, ImpossibleSizesFailThroughTheDisposition)
{
    kvVector<unsigned char> bytes;
    // Passing the address of a slot hands the error object to the caller, who must delete it;
    // kvErr_Throw raises an exception instead.
    kvErr* slot = nullptr;
    EXPECT_FALSE(bytes.Resize(-1, true, &slot));
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(2030, slot->Code());
    EXPECT_EQ("Too low on memory!", slot->Text());
    delete slot;
    EXPECT_THROW(bytes.Resize(-5, false, kvErr_Throw), kvErr2);
    EXPECT_EQ(0, bytes.Size());
}
