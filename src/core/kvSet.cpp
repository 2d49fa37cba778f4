/*
 * Keeps a set of small non-negative integers as one bit per position in 16-bit words, with the
 * algebra, comparisons, walks, text form and binary record built on them. The words lie in the
 * object itself up to 256 positions, in a heap block above that, or in a buffer lent through
 * UseBuffer. Adding a member past the current size enlarges the set through Resize and, when the
 * storage is too small, Grow. Code that writes words directly must afterwards leave m_topWord at
 * the highest non-zero word (0 for an empty set), because emptiness tests, comparisons and
 * backward walks start from it. It must also set m_count to the right number or to -1, which makes
 * Count recount.
 */
#include "core/kvSet.h"

#include "core/kvErr.h"
#include "core/kvFormat.h"
#include "core/kvLog.h"
#include "core/kvStream.h"
#include "core/kvTokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {

constexpr int kMaxSize = kvSet::kMaxSize;
constexpr int kInlineWords = 16;


// Rounds up to whole words: 0 gives 0, 16 gives 1 and 17 gives 2.
int WordsFor(int size)
{
    return (size + 15) / 16;
}

int ClampSize(int size)
{
    return std::clamp(size, 0, kMaxSize);
}

// Bit counts of every byte value.
constexpr std::array<uint8_t, 256> kBitsInByte = [] {
    std::array<uint8_t, 256> table{};
    // An entry is its lowest bit plus the entry for the remaining bits, which has a smaller index
    // and is already filled: 13 gives 1 + table[6] = 1 + 2 = 3.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = uint8_t((i & 1) + table[size_t(i / 2)]);
    return table;
}();

// bits must not be 0: there is no highest bit then and the result would be -1.
int HighestBit(uint32_t bits)
{
    return 31 - std::countl_zero(bits);
}

[[noreturn]] void ThrowOverflow()
{
    throw kvErr2(new kvErr(std::string("Memory overflow (in sets)")));
}

}  // namespace

// Constant initialisation lets sets built by static initialisers in other source files rely on
// this value, whatever order those run in.
constinit int kvSet::s_defaultSize = 256;

constinit const kvSet kvEmptySet{kvSet::kEmpty};

// --- Construction and storage ---------------------------------------------

void kvSet::InitSized(int size)
{
    static_assert(kInlinePositions == kInlineWords * 16, "the inline constructors fill the inline words");
    // -1 asks for the default size; other sizes are forced into 0..kMaxSize rather than refused.
    InitStorage(size == -1 ? s_defaultSize : ClampSize(size));
}

// A null text gives an empty set of the default size. The storage must exist before parsing, which
// adds members to it.
kvSet::kvSet(const char* text)
{
    InitStorage(s_defaultSize);
    if (text)
        ParseText(text);
    m_count = -1;
}

kvSet::kvSet(const std::string& text)
{
    InitStorage(s_defaultSize);
    ParseText(text);
    m_count = -1;
}

// Expects a size already clamped and does not release earlier storage, so it suits a set under
// construction. Inline sets get the full capacity of 16 words whatever their size, so they can
// later grow to 256 positions without an allocation.
void kvSet::InitStorage(int size)
{
    m_size = uint16_t(size);
    m_wordsInUse = uint16_t(WordsFor(size));
    if (size <= kInlineWords * 16) {
        m_words = m_inlineWords;
        m_capacity = kInlineWords;
        m_ownsWords = false;
        std::fill(m_inlineWords, m_inlineWords + kInlineWords, uint16_t(0));
    } else {
        m_words = new uint16_t[m_wordsInUse]();
        m_capacity = m_wordsInUse;
        m_ownsWords = true;
    }
    m_topWord = 0;
    m_count = 0;
}

void kvSet::FreeOwned()
{
    if (m_ownsWords)
        delete[] m_words;
    m_ownsWords = false;
}

// Affects sets created later with the default size, not existing ones. The returned previous value
// lets a caller restore it.
int kvSet::SetDefaultSize(int size)
{
    const int previous = s_defaultSize;
    s_defaultSize = ClampSize(size);
    return previous;
}

int kvSet::DefaultSize()
{
    return s_defaultSize;
}

// Shrinking drops the members at or above the new size but keeps the storage. Growing adds no
// members unless fillNew is set, which makes the positions from the old size up to the new one
// members.
void kvSet::Resize(int size, bool fillNew)
{
    size = ClampSize(size);
    const int oldSize = m_size;
    if (size == oldSize)
        return;
    if (size < oldSize) {
        m_size = uint16_t(size);
        m_wordsInUse = uint16_t(WordsFor(size));
        // Only the words still in use are trimmed. Going from 100 to 20 leaves two words and
        // clears bits 4 to 15 of the second; the words after it keep their old content until a
        // later growth zeroes them.
        ClearBitsFrom(size);
        RecomputeTop();
    } else if (WordsFor(size) <= m_capacity) {
        // Bits past the old size may be stale: clear them before use.
        const int oldWords = m_wordsInUse;
        m_wordsInUse = uint16_t(WordsFor(size));
        if (oldSize % 16 != 0)
            m_words[oldSize / 16] &= uint16_t((1u << (oldSize % 16)) - 1);
        std::fill(m_words + oldWords, m_words + m_wordsInUse, uint16_t(0));
        m_size = uint16_t(size);
    } else {
        Grow(size);
    }
    m_count = -1;
    if (fillNew)
        for (int i = oldSize; i < size; ++i)
            SetMember(i, true);
}

// Moves the members into new storage made as the constructor would.
void kvSet::Grow(int size)
{
    uint16_t* old = m_words;
    const bool oldOwned = m_ownsWords;
    // Words above the top word hold no members, so they need not be copied; the new storage is
    // zero there. A set of size 0 has no words in use, hence the minimum.
    const int keep = std::min(int(m_topWord) + 1, int(m_wordsInUse));
    const int words = WordsFor(size);
    // Reached when a lent buffer, or the zero capacity left by UseBuffer with null, is too small
    // while the new size still fits inline. From then on the set no longer writes to the lent
    // buffer.
    if (size <= kInlineWords * 16) {
        if (old != m_inlineWords)
            std::copy(old, old + keep, m_inlineWords);
        std::fill(m_inlineWords + keep, m_inlineWords + kInlineWords, uint16_t(0));
        m_words = m_inlineWords;
        m_capacity = kInlineWords;
        m_ownsWords = false;
    } else {
        auto* block = new uint16_t[size_t(words)]();
        std::copy(old, old + keep, block);
        m_words = block;
        m_capacity = uint16_t(words);
        m_ownsWords = true;
    }
    // A lent buffer is not deleted, as it belongs to the caller.
    if (oldOwned && old != m_words)
        delete[] old;
    m_size = uint16_t(size);
    m_wordsInUse = uint16_t(words);
}

// Clears bits within the words in use and nothing else; the caller must then put m_topWord and
// m_count right.
void kvSet::ClearBitsFrom(int position)
{
    position = std::max(position, 0);
    int w = position / 16;
    if (w >= m_wordsInUse)
        return;
    // Keeps the lower bits of the word that holds position: for 20 the mask is 0xF, which leaves
    // 16 to 19.
    if (position % 16 != 0)
        m_words[w++] &= uint16_t((1u << (position % 16)) - 1);
    std::fill(m_words + w, m_words + m_wordsInUse, uint16_t(0));
}


void kvSet::ClearFrom(int i)
{
    ClearBitsFrom(i);
    RecomputeTop();
    m_count = -1;
}

// The bits already in the buffer become the members. The buffer must hold enough words for the
// size and outlive its use, and the set does not free it. A size of -1 keeps the current size; a
// null buffer gives an empty set of size 0.
void kvSet::UseBuffer(uint16_t* buffer, int size, bool clearAbove)
{
    FreeOwned();
    m_words = buffer ? buffer : m_inlineWords;
    if (!buffer)
        size = 0;
    if (size != -1)
        m_size = uint16_t(ClampSize(size));
    m_wordsInUse = uint16_t(WordsFor(m_size));
    // No spare room is assumed in the buffer, so growth past its last word moves the members out
    // through Grow.
    m_capacity = m_wordsInUse;
    if (clearAbove)
        ClearBitsFrom(m_size);
    RecomputeTop();
    m_count = -1;
}

void kvSet::ReleaseBuffer()
{
    // The storage is the caller's from now on; the set goes back to its
    // inline words so that it never writes into it again.
    m_ownsWords = false;
    m_words = m_inlineWords;
    m_capacity = kInlineWords;
    std::fill(m_inlineWords, m_inlineWords + kInlineWords, uint16_t(0));
    m_size = m_wordsInUse = m_topWord = 0;
    m_count = 0;
}

// --- Members --------------------------------------------------------------

void kvSet::SetMember(int i, bool on)
{
    // -1 is the "no member" result of the walks, so it is accepted and ignored; other positions
    // outside 0..kMaxSize - 1 throw.
    if (i == -1)
        return;
    if (i < 0 || i >= kMaxSize)
        ThrowOverflow();
    if (i >= m_size)
        Resize(i + 1, false);
    const int w = i / 16;
    const auto bit = uint16_t(1u << (i % 16));
    if (on) {
        m_words[w] |= bit;
        // Adding can only raise the top word, while removing matters only when the top word itself
        // becomes 0; this avoids a scan on most calls.
        if (w > m_topWord)
            m_topWord = uint16_t(w);
    } else {
        m_words[w] &= uint16_t(~bit);
        if (w == m_topWord && m_words[w] == 0)
            RecomputeTop();
    }
    m_count = -1;
}

kvSet& kvSet::operator+=(int i)
{
    Add(i);
    return *this;
}

// Both ends are included, and nothing is added when from is greater than to.
void kvSet::AddRange(int from, int to)
{
    for (int i = from; i <= to; ++i)
        SetMember(i, true);
}

// The size stays as it is. The whole capacity is zeroed, including words left over from a larger
// size.
void kvSet::Clear()
{
    std::fill(m_words, m_words + m_capacity, uint16_t(0));
    m_topWord = 0;
    m_count = 0;
}

void kvSet::Fill(int size)
{
    if (size != -1)
        Resize(size, false);
    std::fill(m_words, m_words + m_wordsInUse, uint16_t(0xFFFF));
    // The last word was filled whole, so the bits past the size must go or they would count as
    // members. The top word then follows from the size alone: 17 positions end in word 1.
    ClearBitsFrom(m_size);
    m_topWord = uint16_t(m_size > 0 ? (m_size - 1) / 16 : 0);
    m_count = -1;
}

int kvSet::Count() const
{
    if (m_count >= 0)
        return m_count;
    const int bytes = (m_size + 7) / 8;
    int count = 0;
    for (int b = 0; b < bytes; ++b) {
        unsigned byte = m_words[b / 2] >> (8 * (b % 2)) & 0xFFu;
        // Ignores bits past the size in the last byte. For size 20 that is the third byte, and the
        // mask is (1 << 4) - 1 = 0xF.
        if (b == bytes - 1)
            byte &= (1u << ((m_size - 1) % 8 + 1)) - 1;
        count += kBitsInByte[byte];
    }
    // The cache is 16 bits wide, so a larger count is returned but computed again on the next
    // call.
    if (count <= INT16_MAX)
        m_count = int16_t(count);
    return count;
}

bool kvSet::IsEmpty() const
{
    return m_topWord == 0 && Word(0) == 0;
}

// A set of size 0 is both empty and full.
bool kvSet::IsFull() const
{
    if (m_count >= 0)
        return m_count == m_size;
    for (int w = 0; w < m_wordsInUse; ++w) {
        const int bitsHere = std::min(16, m_size - 16 * w);
        // The last word is compared only up to the size: with size 20, word 1 needs just its low 4
        // bits set. A full set also yields its count, which is cached below.
        const auto full = uint16_t((1u << bitsHere) - 1);
        if ((m_words[w] & full) != full)
            return false;
    }
    if (m_size <= INT16_MAX)
        m_count = int16_t(m_size);
    return true;
}

// Finds the largest member below i. Passing -1 starts at the last member and -1 is also the end
// result, so a backward loop must stop on it or it starts over.
int16_t kvSet::PrevMember(int i) const
{
    if (i == -1)
        return LastMember();
    int p = std::min(i, int(m_size)) - 1;
    if (p < 0)
        return -1;
    int w = p / 16;
    // Skips the empty words above the top word at once, then takes in all 16 bits of that word.
    if (w > m_topWord) {
        w = m_topWord;
        p = 16 * w + 15;
    }
    // Keeps the bits up to p. In {3, 20} with i = 20, p is 19 and the mask 0xF hides bit 4 of word
    // 1, so the loop moves to word 0 and finds 3.
    uint32_t bits = Word(w) & ((2u << (p % 16)) - 1);
    while (bits == 0) {
        if (w == 0)
            return -1;
        bits = Word(--w);
    }
    return int16_t(16 * w + HighestBit(bits));
}

int16_t kvSet::LastMember() const
{
    return PrevMember(m_size);
}

// k counts from 1; the result is -1 when there are fewer than k members.
int16_t kvSet::NthMember(int k) const
{
    if (k <= 0)
        return -1;
    int16_t m = -1;
    // The walk must stop at -1, since NextMember(-1) would begin again at the first member.
    while (k-- > 0 && (m = NextMember(m)) != -1) {
    }
    return m;
}

int16_t kvSet::FirstNonMember(int from) const
{
    for (int p = std::max(from, 0); p < m_size;) {
        const int w = p / 16;
        // The cast to 16 bits removes the ones that ~ sets above the word; otherwise the shift
        // would bring them in as false holes.
        const uint32_t holes = (uint32_t(uint16_t(~m_words[w]))) >> (p % 16);
        if (holes != 0) {
            const int q = p + std::countr_zero(holes);
            // Bits past the size are zero and look like holes. With size 20 and members 16 to 19,
            // the hole found from 16 is position 20, so the answer is -1.
            return q < m_size ? int16_t(q) : int16_t(-1);
        }
        p = 16 * (w + 1);
    }
    return -1;
}

void kvSet::FirstTwoMembers(int16_t& first, int16_t& second) const
{
    first = FirstMember();
    second = first == -1 ? int16_t(-1) : NextMember(first);
}

// Gives the next unbroken run after end. Start with end at -1 and pass the same variables back:
// {3, 4, 5, 9} gives (3, 5), then (9, 9), then false with both left unchanged.
bool kvSet::NextRun(int16_t& start, int16_t& end) const
{
    const int16_t s = NextMember(end);
    if (s == -1)
        return false;
    const int16_t hole = FirstNonMember(s);
    start = s;
    end = int16_t(hole == -1 ? m_size - 1 : hole - 1);
    return true;
}

// Moves the members at or above from down by delta, or up when delta is negative; those below from
// stay. With from 5 and delta 1, {2, 5, 8} becomes {2, 4, 7}. A member that lands exactly on -1 is
// dropped, because Add ignores -1.
void kvSet::Shift(int from, int delta)
{
    if (IsEmpty())
        return;
    if (delta > 0) {
        // A member that would land below -1 throws before anything moves.
        const int lowest = NextMember(std::max(from, 0) - 1);
        if (lowest != -1 && lowest - delta < -1)
            ThrowOverflow();
        // Each member lands below the ones still to move.
        for (int m = NextMember(std::max(from, 0) - 1); m != -1; m = NextMember(m)) {
            Remove(m);
            Add(m - delta);
        }
        return;
    }
    // Moving up in place would meet the moved members again, so the result is built in a copy
    // while this set is walked unchanged. If a member would pass kMaxSize, Add throws before this
    // set is altered.
    kvSet moved(*this);
    moved.ClearFrom(from);
    for (int m = NextMember(std::max(from, 0) - 1); m != -1; m = NextMember(m))
        moved.Add(m - delta);
    *this = moved;
}

// --- Algebra --------------------------------------------------------------


void kvSet::ExclusiveOr(const kvSet& other)
{
    if (other.m_size > m_size)
        Resize(other.m_size, false);
    const bool sameTop = m_topWord == other.m_topWord;
    for (int w = 0; w <= other.m_topWord && w < m_wordsInUse; ++w)
        m_words[w] ^= other.Word(w);
    // With equal top words the highest bits may cancel out, so the top must be searched for again.
    // With different ones the higher word meets only zeros and stays non-zero.
    if (sameTop || other.m_topWord >= m_wordsInUse)
        RecomputeTop();
    else
        m_topWord = std::max(m_topWord, other.m_topWord);
    m_count = -1;
}


kvSet kvSet::operator^(const kvSet& other) const
{
    kvSet result(*this);
    result.ExclusiveOr(other);
    return result;
}

// The complement covers the positions below this set's own size: {0} with size 20 gives 1 to 19.
// Inverting also sets the bits past the size, so they are cleared again.
kvSet kvSet::operator~() const
{
    kvSet result(m_size);
    for (int w = 0; w < m_wordsInUse; ++w)
        result.m_words[w] = uint16_t(~m_words[w]);
    result.ClearBitsFrom(m_size);
    result.RecomputeTop();
    result.m_count = -1;
    return result;
}

kvSet kvSet::Singleton(int n)
{
    // The size is just enough for n, and -1 gives an empty set of size 0. An n out of range also
    // gets size 0 here, and the Add below then throws.
    kvSet result(n >= -1 && n < kMaxSize ? n + 1 : 0);
    result.Add(n);
    return result;
}

// An argument of -1 adds nothing and equal arguments count once, so results of a walk can be
// passed unchecked.
kvSet kvSet::Of(int a, int b)
{
    kvSet result;
    result.Add(a);
    result.Add(b);
    return result;
}

kvSet kvSet::Of(int a, int b, int c)
{
    kvSet result = Of(a, b);
    result.Add(c);
    return result;
}

kvSet kvSet::Of(int a, int b, int c, int d)
{
    kvSet result = Of(a, b, c);
    result.Add(d);
    return result;
}

// --- Comparison -----------------------------------------------------------

bool kvSet::Equals(const kvSet& other) const
{
    // Sizes are not compared: sets of different sizes are equal when their members are.
    if (m_topWord != other.m_topWord)
        return false;
    for (int w = 0; w <= m_topWord; ++w)
        if (Word(w) != other.Word(w))
            return false;
    return true;
}

bool kvSet::ContainsAll(const kvSet& other) const
{
    // A higher top word in other means it has a member above all of ours.
    if (other.m_topWord > m_topWord)
        return false;
    for (int w = 0; w <= other.m_topWord; ++w)
        if ((other.Word(w) & ~Word(w)) != 0)
            return false;
    return true;
}

bool kvSet::Intersects(const kvSet& other) const
{
    const int last = std::min(m_topWord, other.m_topWord);
    for (int w = 0; w <= last; ++w)
        if ((Word(w) & other.Word(w)) != 0)
            return true;
    return false;
}

// A fast total order, not a numeric one: after the top word, the lowest differing word decides.
// {93} comes before {5, 8, 88}, as both end in word 5 and word 0 of {93} is 0; CompareNumeric puts
// them the other way round.
int kvSet::Compare(const kvSet& other) const
{
    if (m_topWord != other.m_topWord)
        return m_topWord < other.m_topWord ? -1 : 1;
    for (int w = 0; w <= m_topWord; ++w)
        if (Word(w) != other.Word(w))
            return Word(w) < other.Word(w) ? -1 : 1;
    return 0;
}

// Compares the sets as large binary numbers, so the highest position held by just one of them
// decides. Use only the sign of the result.
int kvSet::CompareNumeric(const kvSet& other) const
{
    if (m_topWord != other.m_topWord)
        return int(m_topWord) - int(other.m_topWord);
    for (int w = m_topWord; w >= 0; --w)
        if (Word(w) != other.Word(w))
            return Word(w) < other.Word(w) ? -1 : 1;
    return 0;
}

// Compares the ascending member lists like words in a dictionary, so a set that is the beginning
// of another comes first.
int kvSet::CompareMembers(const kvSet& other) const
{
    int16_t a = FirstMember();
    int16_t b = other.FirstMember();
    for (;;) {
        if (a == -1 && b == -1)
            return 0;
        if (a == -1)
            return -1;
        // The + 1 keeps the result positive when the extra member is 0: {0} against an empty set
        // gives 1.
        if (b == -1)
            return a + 1;
        if (a != b)
            return a - b;
        a = NextMember(a);
        b = other.NextMember(b);
    }
}

int kvSet::CompareByCount(const kvSet& other) const
{
    const int difference = Count() - other.Count();
    return difference != 0 ? difference : CompareNumeric(other);
}

// --- Copying --------------------------------------------------------------

void kvSet::CopyWordsFrom(const kvSet& other)
{
    // One block copy (a table of a thousand atoms copies a set per atom).
    const int shared = std::min(int(m_wordsInUse), int(other.m_wordsInUse));
    if (shared > 0)
        std::memcpy(m_words, other.m_words, size_t(shared) * sizeof(uint16_t));
    std::fill(m_words + std::max(shared, 0), m_words + m_wordsInUse, uint16_t(0));
    // The top word and count are taken over without a scan, which is right when no member is cut
    // off; AssignFrom calls this only with equal sizes.
    m_topWord = std::min(other.m_topWord, uint16_t(std::max(m_wordsInUse - 1, 0)));
    m_count = other.m_count;
}

kvSet& kvSet::AssignFrom(const kvSet& other)
{
    if (this == &other)
        return *this;
    // The set takes on the other's size unless its own is fixed. A fixed set of another size keeps
    // the members below both sizes: with size 10, assigning {3, 12} of size 20 leaves {3} and logs
    // a warning.
    if (m_size != other.m_size && !m_fixedSize)
        Resize(other.m_size, false);
    if (m_size == other.m_size) {
        CopyWordsFrom(other);
        return *this;
    }
    if (m_size != 0) {
        kvLog << "kvSet::operator=(): Warning: incompatible set sizes";
        kvLog.EndLine();
    }
    for (int w = 0; w < m_wordsInUse; ++w)
        m_words[w] = other.Word(w);
    ClearBitsFrom(std::min(m_size, other.m_size));
    RecomputeTop();
    m_count = -1;
    return *this;
}

// --- Text -----------------------------------------------------------------

std::string kvSet::ToText(bool ranges) const
{
    // With ranges, {3, 4, 5, 9} gives "3-5,9", otherwise "3,4,5,9"; ParseText reads both forms. An
    // empty set gives an empty text.
    std::string text;
    int16_t start = -1, end = -1;
    while (NextRun(start, end)) {
        if (!ranges || end == start) {
            for (int m = start; m <= end; ++m)
                text += (text.empty() ? "" : ",") + std::to_string(m);
        } else {
            text += (text.empty() ? "" : ",") + std::to_string(start) + "-" + std::to_string(end);
        }
    }
    return text;
}

namespace {

// Reads a decimal number with an optional sign at p (after blanks, as "%d"
// would); false when there is none. Values beyond the int range count as
// out of range for a set.
bool ReadNumber(const char* p, long& value)
{
    char* end = nullptr;
    // Reading ends at the first character that is not a digit, so "3-5" gives 3 and ParseText
    // reads the 5 separately after the dash.
    value = std::strtol(p, &end, 10);
    return end != p;
}

// Tested on the long before it is narrowed to int, so a huge number cannot wrap into a usable
// index, and Add does not throw on a bad text.
bool IsIndex(long value)
{
    return value >= 0 && value < kMaxSize;
}

}  // namespace

// Tokens are split at blanks, tabs and commas. Parsing stops, keeping what
// was added, at a token without a usable number or with a bad range.
void kvSet::ParseText(const std::string& text)
{
    kvTokenizer tokens(text, kvTokenizer::Trim, " \t");
    std::string token;
    while (tokens.NextToken(token)) {
        long first = 0;
        if (!ReadNumber(token.c_str(), first) || !IsIndex(first))
            return;
        // The first number goes in before the end of its range is checked: "4-2,9" adds 4 and then
        // stops.
        Add(int(first));
        const size_t dash = token.find('-');
        if (dash != std::string::npos) {
            long last = 0;
            if (!ReadNumber(token.c_str() + dash + 1, last) || last < first || !IsIndex(last))
                return;
            AddRange(int(first) + 1, int(last));
        }
    }
}

void kvSet::Dump(const char* label, int width) const
{
    std::string text;
    int indent = width;
    if (label) {
        const int length = int(std::strlen(label));
        text = std::string(label) + ": ";
        if (length < width)
            text.append(size_t(width - length), ' ');
        // Continuation lines start under the first member. Label "ab" with width 6 gives "ab: "
        // and 4 blanks, 8 characters in all, which is 6 + 2.
        indent = std::max(width, length) + 2;
    }
    WriteDump(text, indent);
}

void kvSet::DumpPlain() const
{
    WriteDump({}, -1);
}

void kvSet::WriteDump(std::string text, int indent) const
{
    if (IsEmpty())
        text += "empty";
    int k = 0;
    for (int16_t m = FirstMember(); m != -1; m = NextMember(m), ++k) {
        // Thirty members go on a line; the break comes before the 31st, so no line is left empty
        // at the end.
        if (k % 30 != 0) {
            text += ' ';
        } else if (k > 0) {
            text += '\n';
            if (indent > 0)
                text.append(size_t(indent), ' ');
        }
        text += kvSprintf("%3d", int(m));
    }
    text += '\n';
    kvLog.Write(text.c_str(), int(text.size()));
}

std::ostream& operator<<(std::ostream& out, const kvSet& set)
{
    // The dump writes to the log, so the log is pointed at out for this call, unless out already
    // uses the log's buffer.
    kvLogRedirect redirect(kvLog);
    if (out.rdbuf() != kvLog.Buffer())
        redirect.Start(out.rdbuf());
    set.DumpPlain();
    return out;
}

// --- Binary records -------------------------------------------------------

void kvSet::Serialize(kvStream& stream)
{
    // One routine handles both directions, so the order of fields must stay the same in both
    // branches: size, top word, then the words that size needs. A fixed-size set leaves the size
    // out, and its record must be read into a set of the same size.
    if (stream.IsReading()) {
        if (!m_fixedSize) {
            uint16_t size = 0;
            stream.Transfer(size);
            Resize(size, false);
        }
        uint16_t top = 0;
        stream.Transfer(top);
        for (int w = 0; w < m_wordsInUse; ++w) {
            uint16_t word = 0;
            stream.Transfer(word);
            m_words[w] = word;
        }
        // The record's top word is not trusted: the words decide.
        ClearBitsFrom(m_size);
        RecomputeTop();
    } else {
        if (!m_fixedSize) {
            uint16_t size = m_size;
            stream.Transfer(size);
        }
        uint16_t top = m_topWord;
        stream.Transfer(top);
        for (int w = 0; w < m_wordsInUse; ++w) {
            uint16_t word = m_words[w];
            stream.Transfer(word);
        }
    }
    m_count = -1;
}

// Streaming a pointer writes the binary record with a stream header, whereas streaming the set
// itself writes the text dump.
std::ostream& operator<<(std::ostream& out, const kvSet* set)
{
    kvStream stream(out, kvStream::Writing);
    stream.TransferHeader();
    // Writing leaves the members as they are (only the count cache goes stale).
    const_cast<kvSet*>(set)->Serialize(stream);
    if (!stream)
        out.setstate(std::ios::badbit);
    return out;
}

std::istream& operator>>(std::istream& in, std::unique_ptr<kvSet>& set)
{
    kvStream stream(in, kvStream::Reading);
    stream.TransferHeader();
    // The previous set is replaced before the record is read, so it is gone even when reading
    // fails; the failure shows in the stream state.
    set = std::make_unique<kvSet>();
    set->Serialize(stream);
    if (!stream)
        in.setstate(std::ios::failbit);
    return in;
}

// --- Self-test ------------------------------------------------------------

namespace {

using Comparison = int (kvSet::*)(const kvSet&) const;

// True when each comparison orders the sets as listed (by sample index).
bool OrdersStrictly(const std::vector<kvSet>& samples, Comparison compare, const int (&order)[8])
{
    for (int i = 0; i < 8; ++i) {
        const kvSet& a = samples[size_t(order[i])];
        if ((a.*compare)(a) != 0)
            return false;
        // Checks neighbours one and two places apart, in both directions, so a comparison with the
        // wrong sign or a tie is caught.
        for (int step = 1; step <= 2 && i + step < 8; ++step) {
            const kvSet& b = samples[size_t(order[i + step])];
            if ((a.*compare)(b) >= 0 || (b.*compare)(a) <= 0)
                return false;
        }
    }
    return true;
}

}  // namespace

bool kvSet::SelfTest()
{
    const std::vector<kvSet> samples = {
        kvSet(),           kvSet("4,97"),      kvSet("5"),     kvSet("5,8"),
        kvSet("5,8,88"),   kvSet("5,9,15,16"), kvSet("9,10,87"), kvSet("93"),
    };
    // Each table lists sample indices in the ascending order expected of one comparison. byCount,
    // for example, starts with the empty set, then the single members {5} and {93}.
    static const int byMembers[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    static const int byNumber[8] = {0, 2, 3, 5, 6, 4, 7, 1};
    static const int byCount[8] = {0, 2, 7, 3, 1, 6, 4, 5};
    static const int byWords[8] = {0, 2, 3, 5, 7, 4, 6, 1};
    // The last set reaches 823, which takes 52 words, so the algebra is also run on heap storage.
    return OrdersStrictly(samples, &kvSet::CompareMembers, byMembers) &&
           OrdersStrictly(samples, &kvSet::CompareNumeric, byNumber) &&
           OrdersStrictly(samples, &kvSet::CompareByCount, byCount) &&
           OrdersStrictly(samples, &kvSet::Compare, byWords) && kvSet("23,24,500,823").CheckAlgebra();
}

bool kvSet::CheckAlgebra() const
{
    const int count = Count();
    if (count <= 2 || kvSet(0).FirstMember() != -1)
        return false;
    const kvSet whole(*this);
    if (whole != *this)
        return false;
    kvSet first(whole);
    kvSet second(whole.GetSize());
    // Splits the set into two disjoint parts, leaving at least one member in first. For 23, 24,
    // 500 and 823, second gets the lowest three and first keeps 823; were first empty, the test
    // that second does not contain it would fail.
    for (int k = 0; k < std::min(3, count - 1); ++k) {
        const int16_t m = first.FirstMember();
        first.Remove(m);
        second.Add(m);
    }
    int walked = 0;
    for (int16_t m = whole.FirstMember(); m != -1; m = whole.NextMember(m))
        ++walked;
    return first.Count() + second.Count() == whole.Count() && (first | second) == whole &&
           (whole - second) == first && !first.Intersects(second) && (first & second).IsEmpty() &&
           whole.ContainsAll(first) && !second.ContainsAll(first) && (first ^ second) == whole &&
           walked == whole.Count();
}
