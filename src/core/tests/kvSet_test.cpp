/*
 * Pins down sets of small integers kept as bits in 16-bit words, and arrays of such sets: growth,
 * member walks, algebra, orderings, text and binary records. Many tests turn a set into text with
 * Members, which hides the size, so sizes are checked separately where they matter. Tests of
 * warnings and dumps hold a LogCapture, which redirects the shared kvLog for the rest of its
 * scope. Binary tests go through string streams and compare bytes, read the record back, or feed
 * in damaged records.
 */
#include "core/kvSet.h"

#include "core/kvErr.h"
#include "core/kvLog.h"
#include "core/kvStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects what the core log receives while it lives.
class LogCapture {
public:
    LogCapture() { m_redirect.Start(m_text.rdbuf()); }
    std::string Text()
    {
        // Text still pending in the log must reach m_text before it is copied.
        kvLog.Flush();
        return m_text.str();
    }

private:
    // Declared before the redirect and so destroyed after it: the log never writes into a buffer
    // that is gone.
    std::ostringstream m_text;
    kvLogRedirect m_redirect{kvLog};
};

std::string Members(const kvSet& set)
{
    return set.ToText(false);
}

// The loop variable is unsigned so that bytes from 0x80 up give an index of 8 to 15 for the high
// digit, not a negative one.
std::string Bytes(const std::string& data)
{
    std::string hex;
    for (unsigned char c : data) {
        static const char digits[] = "0123456789ABCDEF";
        if (!hex.empty())
            hex += ' ';
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

}  // namespace

// 256 positions fill exactly 16 words, which fit inside the object. Position 257 needs a 17th
// word, and from there the set owns separate storage.
TEST(kvSetStorage, SizesAndStorageFollowTheConstructionSize)
{
    const kvSet byDefault;
    EXPECT_EQ(256, byDefault.GetSize());
    EXPECT_FALSE(byDefault.OwnsStorage());
    EXPECT_EQ(16, byDefault.Capacity());

    const kvSet large(257);
    EXPECT_EQ(257, large.GetSize());
    EXPECT_TRUE(large.OwnsStorage());
    EXPECT_EQ(17, large.Capacity());

    EXPECT_EQ(0, kvEmptySet.GetSize());
    EXPECT_TRUE(kvEmptySet.IsEmpty());
}

TEST(kvSetStorage, SettingOrClearingBeyondTheSizeGrowsTheSet)
{
    kvSet set;
    set.AddRange(250, 255);
    set.Add(300);
    EXPECT_EQ(301, set.GetSize());
    EXPECT_EQ("250,251,252,253,254,255,300", Members(set));

    kvSet other;
    other.Add(7);
    // Removing an absent index grows the set just as adding does, to index + 1, without making a
    // member.
    other.Remove(400);
    EXPECT_EQ(401, other.GetSize());
    EXPECT_EQ("7", Members(other));
}

TEST(kvSetStorage, GrowingOutOfACallersBufferMovesIntoOwnStorage)
{
    uint16_t buffer[2] = {0x0005, 0xFFF0};  // members 0 and 2; junk above size 20
    kvSet set;
    // Size 20 uses all of word 0 but only the low four bits of word 1. 0xFFF0 has just the bits
    // for 20 to 31, so taking over the buffer clears that word to 0.
    set.UseBuffer(buffer, 20, true);
    EXPECT_EQ("0,2", Members(set));
    EXPECT_EQ(0, buffer[1]) << "bits at or above the size are cleared";

    // Member 40 lies in word 2 (40 / 16), past the two-word buffer, so the set has to move its
    // words before it can grow.
    set.Add(40);
    EXPECT_EQ("0,2,40", Members(set));
    EXPECT_EQ(0x0005, buffer[0]) << "the caller's buffer is no longer written";
    // If the buffer were still shared, adding 1 would change its first word from 0x0005 to 0x0007.
    set.Add(1);
    EXPECT_EQ(0x0005, buffer[0]);

    set.ReleaseBuffer();
    EXPECT_EQ(0, set.GetSize());
    set.Add(3);
    EXPECT_EQ("3", Members(set));
}

TEST(kvSetStorage, ShrinkingToZeroLeavesNoMembers)
{
    kvSet set = kvSet::Of(3, 17, 200);
    set.Resize(0);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(-1, set.FirstMember());
    EXPECT_EQ(-1, set.LastMember());
    EXPECT_EQ(0, set.Count());

    // Members 3 and 17 lie below the new size and would reappear here if shrinking had left their
    // bits in place.
    set.Resize(40);
    EXPECT_TRUE(set.IsEmpty()) << "old bits must not come back when the set grows again";
}

TEST(kvSetStorage, ResizeWithFillAddsTheNewPositions)
{
    kvSet set(10);
    set.Add(2);
    // The fill covers only the positions gained, 10 to 12; those below the old size keep their
    // state.
    set.Resize(13, true);
    EXPECT_EQ("2,10,11,12", Members(set));
}

// -1 is what the queries return for "no member", so adding or removing it does nothing. Other
// negative indices, and those above 32767, throw before the set grows, which is why the size is
// still 256 afterwards. Contains answers false for bad indices; 70000 cut to 16 bits would be
// 4464.
TEST(kvSetMembers, BadIndicesThrowAndLeaveTheSetAlone)
{
    kvSet set = kvSet::Of(1, 2);
    set.Add(-1);
    set.Remove(-1);
    EXPECT_EQ("1,2", Members(set));
    for (int bad : {-2, -32768, 32768, 40000}) {
        try {
            set.Add(bad);
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const kvErr2& e) {
            EXPECT_STREQ("Memory overflow (in sets)", e.what()) << bad;
        }
    }
    EXPECT_EQ("1,2", Members(set));
    EXPECT_EQ(256, set.GetSize());
    EXPECT_FALSE(set.Contains(-1));
    EXPECT_FALSE(set.Contains(70000));
}

TEST(kvSetMembers, QueriesWalkMembersAndGaps)
{
    const kvSet set("4,9,12,40-47,300");
    EXPECT_EQ(4, set.FirstMember());
    EXPECT_EQ(9, set.NextMember(4));
    EXPECT_EQ(40, set.NextMember(12));
    EXPECT_EQ(-1, set.NextMember(300));
    EXPECT_EQ(300, set.LastMember());
    EXPECT_EQ(47, set.PrevMember(300));
    // -1 as the start means "from the end", so a backward walk can begin without asking for the
    // last member first.
    EXPECT_EQ(300, set.PrevMember(-1));
    EXPECT_EQ(-1, set.PrevMember(4));
    // Positions count from 1, so 0 finds nothing, and neither does 13 in a set of 12 members.
    EXPECT_EQ(9, set.NthMember(2));
    EXPECT_EQ(-1, set.NthMember(0));
    EXPECT_EQ(-1, set.NthMember(13));
    // The search includes its start index: 40 is a member, so the answer is the first gap after
    // the run 40 to 47.
    EXPECT_EQ(48, set.FirstNonMember(40));
    EXPECT_EQ(12, set.Count());

    int16_t first = 0, second = 0;
    set.FirstTwoMembers(first, second);
    EXPECT_EQ(4, first);
    EXPECT_EQ(9, second);

    std::vector<std::string> runs;
    int16_t start = -1, end = -1;
    // Each call continues after the run left in start and end, so the loop must not change them.
    // The -1 pair starts the walk, and a lone member comes back with start equal to end.
    while (set.NextRun(start, end))
        runs.push_back(std::to_string(start) + ".." + std::to_string(end));
    EXPECT_EQ((std::vector<std::string>{"4..4", "9..9", "12..12", "40..47", "300..300"}), runs);
}

TEST(kvSetMembers, FullSetsHaveNoNonMembers)
{
    // 37 positions fill two words and five bits of a third. The unused bits of that word must not
    // show up as non-members or count as members.
    kvSet set(37);
    set.Fill();
    EXPECT_TRUE(set.IsFull());
    EXPECT_EQ(37, set.Count());
    EXPECT_EQ(-1, set.FirstNonMember(0));
    EXPECT_EQ(36, set.LastMember());
    set.Remove(20);
    EXPECT_FALSE(set.IsFull());
    EXPECT_EQ(20, set.FirstNonMember(0));
    EXPECT_EQ("0-19,21-36", (~kvSet(37) ^ kvSet::Singleton(20)).ToText());
}

TEST(kvSetMembers, RangeWalksTheMembersTheLoopStartedWith)
{
    // Inline and heap-stored sets; the loop's body empties the set and adds to it, and the
    // walk still gives the members the set held when the loop began.
    for (const char* text : {"", "0", "3,10,11,15,16,31", "1,255,256,300,4000"}) {
        kvSet set(text);
        std::vector<int16_t> expected;
        for (int16_t m = set.FirstMember(); m >= 0; m = set.NextMember(m))
            expected.push_back(m);
        std::vector<int16_t> walked;
        // A walk over the live set would not end at the original members: from "0" it would meet
        // 1, then 2, and so on, because each pass adds m + 1.
        for (int16_t m : kvSetMembers(set)) {
            walked.push_back(m);
            set.Clear();
            set.Add(m + 1);
        }
        EXPECT_EQ(walked, expected) << text;
    }
}

TEST(kvSetMembers, ShiftMovesMembersFromAnIndex)
{
    // Members at or above from move down by delta, and a negative delta moves them up. Moving 1
    // and 2 by -255 gives 256 and 257, past the default size, so the set must grow. A member that
    // lands on exactly -1 drops out: 9 - 10 in the last row.
    struct Case {
        const char* set;
        int from, delta;
        const char* expected;
    };
    const Case cases[] = {
        {"3,10,11", 10, 1, "3,9,10"},
        {"3,10,11", 10, -2, "3,12,13"},
        {"3,10,11", 0, 3, "0,7,8"},
        {"0,1,2", 1, -255, "0,256,257"},
        {"", 0, 4, ""},
        {"2,9", 5, 9, "0,2"},
        {"2,9", 5, 10, "2"},
    };
    for (const Case& c : cases) {
        kvSet set(c.set);
        set.Shift(c.from, c.delta);
        EXPECT_EQ(c.expected, Members(set)) << c.set << " from " << c.from << " by " << c.delta;
    }
    kvSet tooLow("3,10");
    // 10 - 12 = -2 is a bad index rather than "no member", so the shift throws, and it must do so
    // before changing any bit.
    EXPECT_THROW(tooLow.Shift(5, 12), kvErr2);
    EXPECT_EQ("3,10", Members(tooLow)) << "nothing moved";
}

// The size after a union depends on what the other set knows about itself, not only on its
// members. A new set knows that it holds none; after an add and a remove the count is no longer
// known, so the union runs and takes the larger size.
TEST(kvSetAlgebra, UnionGrowsUnlessTheOtherIsKnownEmpty)
{
    kvSet set(256);
    set.Add(3);
    kvSet empty(1000);
    set.Union(empty);
    EXPECT_EQ(256, set.GetSize()) << "a cached count of 0 skips the union";

    empty.Add(999);
    empty.Remove(999);
    set |= empty;
    EXPECT_EQ(1000, set.GetSize()) << "a stale count does not";
    EXPECT_EQ("3", Members(set));
}

TEST(kvSetAlgebra, OperatorsKeepTheLeftSizeAndGrowForUnionAndXor)
{
    const kvSet left = kvSet::Of(1, 2, 3, 20);
    kvSet right(300);
    right.AddRange(2, 4);
    right.Add(290);

    // Union and xor can bring in members past the left size and so grow to 300; intersection and
    // difference cannot, and stay at 256. The complement is taken within the left size, hence 256
    // - 4 = 252 members below, and its long member list is left out as null.
    struct Case {
        const char* name;
        kvSet result;
        const char* members;
        int size;
    };
    const Case cases[] = {
        {"|", left | right, "1,2,3,4,20,290", 300},
        {"&", left & right, "2,3", 256},
        {"-", left - right, "1,20", 256},
        {"^", left ^ right, "1,4,20,290", 300},
        {"~", ~left, nullptr, 256},
    };
    for (const Case& c : cases) {
        if (c.members) {
            EXPECT_EQ(c.members, Members(c.result)) << c.name;
        }
        EXPECT_EQ(c.size, c.result.GetSize()) << c.name;
    }
    EXPECT_EQ(252, (~left).Count());
    EXPECT_FALSE((~left).Intersects(left));
    EXPECT_TRUE((left | right).ContainsAll(right));
    EXPECT_FALSE(left.ContainsAll(right));
    EXPECT_TRUE(kvSet::Of(1, 2).Intersects(right));
}

TEST(kvSetAlgebra, IntersectAndSubtractClearTheTopWord)
{
    kvSet set = kvSet::Of(1, 200);
    // Dropping 200 empties word 12, so the record of the highest used word has to fall back to
    // word 0 for LastMember to find 1.
    set.Intersect(kvSet::Of(1, 5));
    EXPECT_EQ(1, set.LastMember());
    set.Subtract(kvSet::Singleton(1));
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set, kvEmptySet) << "equality ignores the sizes";
}

TEST(kvSetAlgebra, SelfTestPasses)
{
    EXPECT_TRUE(kvSet::SelfTest());
    EXPECT_FALSE(kvSet::Of(1, 2).CheckAlgebra()) << "needs more than two members";
}

TEST(kvSetCompare, OrderingsOfTheSampleSets)
{
    const char* samples[] = {"", "4,97", "5", "5,8", "5,8,88", "5,9,15,16", "9,10,87", "93"};
    using Comparison = int (kvSet::*)(const kvSet&) const;
    struct Case {
        const char* name;
        Comparison compare;
        std::vector<std::string> expected;
    };
    // CompareMembers goes member by member from the lowest. CompareNumeric reads the set as one
    // binary number, so the highest member decides. CompareByCount puts smaller sets first and
    // breaks ties numerically. The order for Compare fits the highest used word first, then the
    // words from the lowest up: 93, 5,8,88 and 9,10,87 share word 5, and their word 0 holds 0,
    // 0x120 and 0x600.
    const Case cases[] = {
        {"CompareMembers", &kvSet::CompareMembers,
         {"", "4,97", "5", "5,8", "5,8,88", "5,9,15,16", "9,10,87", "93"}},
        {"CompareNumeric", &kvSet::CompareNumeric,
         {"", "5", "5,8", "5,9,15,16", "9,10,87", "5,8,88", "93", "4,97"}},
        {"CompareByCount", &kvSet::CompareByCount,
         {"", "5", "93", "5,8", "4,97", "9,10,87", "5,8,88", "5,9,15,16"}},
        {"Compare", &kvSet::Compare, {"", "5", "5,8", "5,9,15,16", "93", "5,8,88", "9,10,87", "4,97"}},
    };
    for (const Case& c : cases) {
        std::vector<kvSet> sets;
        for (const char* s : samples)
            sets.emplace_back(s);
        // Starting in reverse gives the sort real work. As it is stable, a comparison that wrongly
        // returns 0 leaves the pair reversed and the test fails.
        std::reverse(sets.begin(), sets.end());
        std::stable_sort(sets.begin(), sets.end(),
                         [&](const kvSet& a, const kvSet& b) { return (a.*c.compare)(b) < 0; });
        std::vector<std::string> order;
        for (const kvSet& s : sets)
            order.push_back(Members(s));
        EXPECT_EQ(c.expected, order) << c.name;
    }
}

TEST(kvSetCompare, ComparisonsIgnoreTheSizes)
{
    // The sets take 2 and 125 words; the words the smaller one lacks have to count as zero.
    kvSet small(20), large(2000);
    small.Add(5);
    large.Add(5);
    EXPECT_TRUE(small.Equals(large));
    EXPECT_EQ(0, small.Compare(large));
    EXPECT_EQ(0, small.CompareNumeric(large));
    EXPECT_EQ(0, small.CompareMembers(large));
    EXPECT_EQ(0, small.CompareByCount(large));
}

TEST(kvSetAssign, FixedTargetKeepsItsSizeAndWarnsOnce)
{
    kvSet source(300);
    source.Add(5);
    source.Add(290);
    kvSet target(256);
    target.SetFixed(true);
    target.Add(100);

    LogCapture log;
    target = source;
    EXPECT_EQ("kvSet::operator=(): Warning: incompatible set sizes\n", log.Text());
    EXPECT_EQ(256, target.GetSize());
    EXPECT_EQ("5", Members(target));
    // Member 290 was cut off, so the count of 2 cannot be taken over from the source.
    EXPECT_EQ(1, target.Count());
}

TEST(kvSetAssign, ResizableTargetTakesTheSourceSize)
{
    kvSet source(300);
    source.Add(290);
    kvSet target(10);
    target.Add(1);
    LogCapture log;
    target = source;
    EXPECT_EQ(300, target.GetSize());
    EXPECT_EQ("290", Members(target));

    kvSet zero(0);
    zero.SetFixed(true);
    zero = source;
    // The capture also spans the first assignment, so this shows too that a resizable target gives
    // no warning.
    EXPECT_EQ("", log.Text()) << "no warning for a target of size 0";
    EXPECT_TRUE(zero.IsEmpty());
}

TEST(kvSetText, ToTextAndParsing)
{
    const kvSet set = kvSet::Of(1, 2, 3, 5) | kvSet::Of(7, 8);
    EXPECT_EQ("1-3,5,7-8", set.ToText(true));
    EXPECT_EQ("1,2,3,5,7,8", set.ToText(false));
    EXPECT_EQ("", kvEmptySet.ToText(true));

    struct Case {
        const char* text;
        const char* members;
    };
    // Commas, blanks and tabs separate items. Parsing stops at the first item it cannot take and
    // keeps what came before: "2,x,4" gives 2. The start of a range is added before its end is
    // judged, so "5-3,8" leaves 5 and never reaches 8.
    const Case cases[] = {
        {"1-3,5,7-8", "1,2,3,5,7,8"},
        {"1,2,3,5,7,8", "1,2,3,5,7,8"},
        {"1 2 3 5", "1,2,3,5"},
        {"1-3,5", "1,2,3,5"},
        {"  4,\t6", "4,6"},
        {"5-3,8", "5"},
        {"2,x,4", "2"},
        {"2,-4,6", "2"},
        {"1,40000", "1"},
        {"7-", "7"},
        {"10-40000", "10"},
        {"1,,2", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.members, Members(kvSet(c.text))) << c.text;
}

TEST(kvSetText, DumpsWithLabelWidthAndLineBreaks)
{
    LogCapture log;
    kvSet::Of(1, 2).Dump("abcdefghij", 12);
    kvSet(10).Dump("abcdefghij", 12);
    kvSet thirtyOne;
    thirtyOne.AddRange(0, 30);
    thirtyOne.Dump("abcdefghij", 12);
    // The label part takes 14 columns, and each member is right-aligned in three with a blank
    // between. A line holds 30 members, so member 30 of this set of 31 goes to a second line,
    // indented by the same 14 columns.
    const std::string firstLine = "abcdefghij:     0" + [] {
        std::string s;
        for (int i = 1; i < 30; ++i)
            s += (i < 10 ? "   " : "  ") + std::to_string(i);
        return s;
    }();
    EXPECT_EQ("abcdefghij:     1   2\n"
              "abcdefghij:   empty\n" +
                  firstLine + "\n" + std::string(14, ' ') + " 30\n",
              log.Text());
}

TEST(kvSetText, StreamOperatorWritesThePlainDump)
{
    std::ostringstream out;
    out << kvSet::Of(1, 22, 333);
    EXPECT_EQ("  1  22 333\n", out.str());
}

TEST(kvSetBinary, SetRecordRoundTripsThroughTheHeader)
{
    kvSet set(40);
    set.AddRange(3, 5);
    set.Add(33);
    std::stringstream data;
    // Streaming a pointer writes the binary record; streaming the set itself writes the text dump.
    data << &set;
    // The letter V, version 1, size 40 (0x28) and highest used word 2, then the words up to that
    // one. Word 0 is 0x38 for members 3, 4 and 5; word 2 is 0x02 for 33 = 2 * 16 + 1.
    EXPECT_EQ("56 01 00 28 00 02 00 38 00 00 00 02 00", Bytes(data.str()));

    std::unique_ptr<kvSet> back;
    data >> back;
    ASSERT_TRUE(back);
    EXPECT_EQ(40, back->GetSize());
    EXPECT_EQ("3,4,5,33", Members(*back));
}

TEST(kvSetBinary, DamagedRecordsAreRejectedOrTamed)
{
    std::stringstream notASet("X\x01\x00", std::ios::in | std::ios::binary);
    std::unique_ptr<kvSet> set;
    EXPECT_THROW(notASet >> set, std::runtime_error);

    // A size of 20 with junk above it and a top word that lies.
    const std::string junk("V\x01\x00\x14\x00\x07\x00\x01\x00\xFF\xFF", 11);
    std::stringstream damaged(junk);
    // Size 20 calls for two words, 0x0001 and 0xFFFF. Of the second only four bits lie below 20,
    // which leaves 16 to 19, and the claimed highest word 7 has to be worked out anew from the
    // words themselves.
    damaged >> set;
    ASSERT_TRUE(set);
    EXPECT_EQ("0,16,17,18,19", Members(*set));
    EXPECT_EQ(19, set->LastMember());
    EXPECT_FALSE(damaged.fail());

    std::stringstream shortRecord(std::string("V\x01\x00\x14\x00\x00", 6));
    shortRecord >> set;
    EXPECT_TRUE(shortRecord.fail()) << "the caller's stream shows the short read";
    // The pointer still held the members of the previous record before this read; none may show
    // through after the failure.
    EXPECT_TRUE(set->IsEmpty());
}

TEST(kvSetArray, ResizeMakesFixedSetsAndKeepsMembers)
{
    kvSetArray array(3, 50);
    ASSERT_EQ(3, array.Count());
    EXPECT_EQ(50, array.SizeOfSets());
    array.At(1).Add(7);
    array.At(2).Add(40);
    // Going from 50 to 30 positions cuts member 40 from the third set, while 7 in the second
    // stays; the fourth set is new and empty.
    array.Resize(4, 30);
    EXPECT_EQ(30, array.SizeOfSets());
    for (int i = 0; i < array.Count(); ++i) {
        EXPECT_TRUE(array.At(i).IsFixed()) << i;
        EXPECT_EQ(30, array.At(i).GetSize()) << i;
    }
    EXPECT_EQ("7", Members(array.At(1)));
    EXPECT_TRUE(array.At(2).IsEmpty());
    EXPECT_EQ(256, kvSet::DefaultSize()) << "the default size is restored";

    array.Erase(0);
    EXPECT_EQ(3, array.Count());
    EXPECT_EQ("7", Members(array.At(0)));

    kvSetArray copy(array);
    EXPECT_TRUE(copy == array);
    // A copy owns its sets: changing one must not reach the original.
    copy.At(0).Add(8);
    EXPECT_FALSE(copy == array);
    array.Clear();
    EXPECT_EQ(0, array.Count());
    EXPECT_EQ(0, array.SizeOfSets());
}

TEST(kvSetArray, BinaryRecordHasCountSizeThenEachSetsWords)
{
    kvSetArray array(4, 100);
    array.At(0).Add(1);
    array.At(3).Add(99);
    std::stringstream data;
    {
        kvStream out(data, kvStream::Writing);
        array.Serialize(out);
    }
    const std::string bytes = data.str();
    // Count and size take 2 bytes each. 100 positions need 7 words, so a set takes 2 + 14 bytes
    // however few members it has, and the record is 4 + 4 * 16 = 68 bytes long.
    ASSERT_EQ(size_t(2 + 2 + 4 * (2 + 7 * 2)), bytes.size());
    EXPECT_EQ("04 00 64 00", Bytes(bytes.substr(0, 4)));
    EXPECT_EQ("00 00 02 00", Bytes(bytes.substr(4, 4))) << "set 0: top word, then its first word";
    // Set 3 starts at byte 4 + 3 * 16 = 52, and its member 99 lies in word 6.
    EXPECT_EQ("06 00", Bytes(bytes.substr(4 + 3 * 16, 2))) << "set 3: top word 6";

    kvSetArray back;
    kvStream in(data, kvStream::Reading);
    back.Serialize(in);
    EXPECT_TRUE(back == array);
    EXPECT_TRUE(back.At(3).IsFixed());
}

TEST(kvSetArray, ShortRecordReadsOnlyTheSetsItHolds)
{
    // The claim would need 65535 * 4096 bytes, about 256 MB, while only two bytes follow the count
    // and size.
    const std::string claim("\xFF\xFF\x00\x80\x00\x00", 6);  // 65535 sets of 32768 positions
    std::stringstream data(claim);
    kvSetArray array;
    kvStream in(data, kvStream::Reading);
    array.Serialize(in);
    EXPECT_LE(array.Count(), 1);
}

TEST(kvSetArray, DumpWritesCountAndEachSet)
{
    kvSetArray array(2, 10);
    array.At(1).Add(3);
    LogCapture log;
    array.Dump();
    // The first format receives the number of sets as an int, the second the index from 0 as a
    // long; the conversions in the strings must match.
    array.Dump("%d sets", "[%ld] ");
    EXPECT_EQ("There are 2 sets in the set array:\n"
              "empty\n"
              "  3\n"
              "2 sets\n"
              "[0] empty\n"
              "[1]   3\n",
              log.Text());
}
