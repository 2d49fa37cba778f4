// kvSet: the core's bit set over signed 16-bit indices (atoms, bonds, ring
// members, query alternatives). A set has a size in positions (members are
// 0 .. size-1, default 256) and grows when a member at or beyond it is set;
// up to 256 positions it never allocates. kvSetArray is a vector of sets of
// one size; kvEmptySet the process-wide empty set of size 0.
#pragma once

#include <bit>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class kvStream;

class kvSet {
public:
    // Positions 0..32767: the largest index is 32767.
    static constexpr int kMaxSize = 32768;

    // Size n positions (-1: the default size); no members. Inline for a set that fits in the
    // inline words, which the layout and the perception make and copy by the thousand.
    explicit kvSet(int size = -1) {
        if (size == -1) size = s_defaultSize;
        if (size >= 0 && size <= kInlinePositions) {
            m_size = uint16_t(size);
            m_wordsInUse = uint16_t((size + 15) / 16);
        } else {
            InitSized(size);
        }
    }
    kvSet(const kvSet& other) {
        if (other.m_size <= kInlinePositions) {
            m_size = other.m_size;
            m_wordsInUse = uint16_t((m_size + 15) / 16);
            const int n = m_wordsInUse < other.m_wordsInUse ? m_wordsInUse : other.m_wordsInUse;
            for (int w = 0; w < n; ++w)
                m_inlineWords[w] = other.m_words[w];
            m_topWord = other.m_topWord < m_wordsInUse ? other.m_topWord : uint16_t(m_wordsInUse > 0 ? m_wordsInUse - 1 : 0);
            m_count = other.m_count;
        } else {
            InitStorage(other.m_size);
            CopyWordsFrom(other);
        }
    }
    // The default size, then the members of a text such as "1-3,5 7"
    // (numbers and ranges separated by commas or blanks).
    explicit kvSet(const char* text);
    explicit kvSet(const std::string& text);
    virtual ~kvSet() {
        if (m_ownsWords) delete[] m_words;
    }

    // Reads or writes the binary record, the direction taken from the stream.
    virtual void Serialize(kvStream& stream);

    // --- Size and storage ---
    int GetSize() const { return m_size; }
    // Words of storage, and whether they are a heap block of the set's own.
    int Capacity() const { return m_capacity; }
    bool OwnsStorage() const { return m_ownsWords; }
    // Changes the size; with fillNew the new positions become members.
    void Resize(int size, bool fillNew = false);
    // Removes every member at or above i.
    void ClearFrom(int i);
    // Uses the caller's buffer of 16-bit words (null: the inline words)
    // without owning it; unless size is -1 the size becomes size (0 with a
    // null buffer). With clearAbove the bits beyond the size are cleared.
    void UseBuffer(uint16_t* buffer, int size, bool clearAbove);
    // Stops owning the storage (it is not freed), then the set is empty, of size 0.
    void ReleaseBuffer();
    // A fixed-size set keeps its size when another set is assigned to it.
    void SetFixed(bool fixed) { m_fixedSize = fixed; }
    bool IsFixed() const { return m_fixedSize; }
    // Sets the process-wide default size; returns the previous one.
    static int SetDefaultSize(int size);
    static int DefaultSize();

    // --- Members ---
    // -1 is ignored; any other index outside 0..32767 throws kvErr2 "Memory
    // overflow (in sets)". An index at or beyond the size grows the set first.
    void SetMember(int i, bool on);
    // Inline for an index inside the set, the common case of the hot loops; SetMember otherwise.
    void Add(int i) {
        if (i >= 0 && i < m_size) {
            const int w = i / 16;
            m_words[w] = uint16_t(m_words[w] | (1u << (i % 16)));
            if (w > m_topWord) m_topWord = uint16_t(w);
            m_count = -1;
        } else {
            SetMember(i, true);
        }
    }
    kvSet& operator+=(int i);
    void Remove(int i) { SetMember(i, false); }
    void AddRange(int from, int to);
    bool Contains(int i) const { return i >= 0 && i < m_size && (m_words[i / 16] >> (i % 16) & 1) != 0; }
    // No members; size unchanged.
    void Clear();
    // Every position a member (after resizing to size unless it is -1).
    void Fill(int size = -1);
    int Count() const;
    bool IsEmpty() const;
    bool IsFull() const;

    // Member queries answer -1 when there is nothing to return.
    int16_t FirstMember() const { return NextMember(-1); }
    // The smallest member above i (-1: the first member). Inline: the layout's and the
    // perception's loops over a set's members call it for every member.
    int16_t NextMember(int i) const {
        if (i >= int(m_size) - 1)
            return -1;
        int p = i + 1 > 0 ? i + 1 : 0;
        int w = p / 16;
        if (w > m_topWord || p >= m_size)
            return -1;
        uint32_t bits = uint32_t(m_words[w]) >> (p % 16);
        while (bits == 0) {
            if (++w > m_topWord)
                return -1;
            bits = m_words[w];
            p = 16 * w;
        }
        p += std::countr_zero(bits);
        return p < m_size ? int16_t(p) : int16_t(-1);
    }
    int16_t LastMember() const;
    // The largest member below i (-1: the last member).
    int16_t PrevMember(int i) const;
    // The k-th member in ascending order, counting from 1.
    int16_t NthMember(int k) const;
    // The smallest non-member at or above from, below the size.
    int16_t FirstNonMember(int from) const;
    // The first member and the one after it.
    void FirstTwoMembers(int16_t& first, int16_t& second) const;
    // Finds the run of consecutive members that starts after end; false when
    // there is none. Walk all runs starting with end = -1.
    bool NextRun(int16_t& start, int16_t& end) const;
    // Moves every member m >= from to m - delta (delta <= 0 moves up).
    void Shift(int from, int delta);

    // --- Algebra in place (this set is the left operand) ---
    // Union, intersection and difference are inline: the layout and the perception combine
    // small sets by the ten thousand.
    void Union(const kvSet& other) {
        if (other.m_count == 0)
            return;
        if (other.m_size > m_size)
            Resize(other.m_size, false);
        for (int w = 0; w <= other.m_topWord && w < m_wordsInUse; ++w)
            m_words[w] |= other.Word(w);
        m_topWord = m_topWord > other.m_topWord ? m_topWord : other.m_topWord;
        if (m_topWord >= m_wordsInUse)
            RecomputeTop();
        m_count = -1;
    }
    kvSet& operator|=(const kvSet& other) {
        Union(other);
        return *this;
    }
    void Intersect(const kvSet& other) {
        if (m_wordsInUse == 0)
            return;
        const int last = m_topWord < other.m_topWord ? m_topWord : other.m_topWord;
        for (int w = 0; w <= m_topWord; ++w)
            m_words[w] = w <= last ? uint16_t(m_words[w] & other.Word(w)) : uint16_t(0);
        RecomputeTop();
        m_count = -1;
    }
    void Subtract(const kvSet& other) {
        if (other.m_count == 0 || m_wordsInUse == 0)
            return;
        const int last = m_topWord < other.m_topWord ? m_topWord : other.m_topWord;
        for (int w = 0; w <= last; ++w)
            m_words[w] &= uint16_t(~other.Word(w));
        RecomputeTop();
        m_count = -1;
    }
    void ExclusiveOr(const kvSet& other);

    // New sets: a copy of this set with the operation applied.
    kvSet operator|(const kvSet& other) const {
        kvSet result(*this);
        result.Union(other);
        return result;
    }
    kvSet operator&(const kvSet& other) const {
        kvSet result(*this);
        result.Intersect(other);
        return result;
    }
    kvSet operator-(const kvSet& other) const {
        kvSet result(*this);
        result.Subtract(other);
        return result;
    }
    kvSet operator^(const kvSet& other) const;
    // The non-members below the size.
    kvSet operator~() const;
    // A set of size n+1 whose only member is n.
    static kvSet Singleton(int n);
    static kvSet Of(int a, int b);
    static kvSet Of(int a, int b, int c);
    static kvSet Of(int a, int b, int c, int d);

    // --- Comparison (independent of the sizes) ---
    bool Equals(const kvSet& other) const;
    bool operator==(const kvSet& other) const { return Equals(other); }
    bool operator!=(const kvSet& other) const { return !Equals(other); }
    bool ContainsAll(const kvSet& other) const;
    bool Intersects(const kvSet& other) const;
    // -1, 0, 1: by top word, then the words from word 0 upward.
    int Compare(const kvSet& other) const;
    // The sets compared as binary numbers.
    int CompareNumeric(const kvSet& other) const;
    // The ascending member lists compared (see kvSet.cpp).
    int CompareMembers(const kvSet& other) const;
    // By member count, then as CompareNumeric.
    int CompareByCount(const kvSet& other) const;

    // Copies the members; a fixed-size target keeps its size (and logs a
    // warning when the sizes differ). Inline for a set in its inline words taking the size of a
    // set that fits in them, as the copy constructor does.
    kvSet& operator=(const kvSet& other) {
        if (this == &other || m_fixedSize || m_words != m_inlineWords || other.m_size > kInlinePositions)
            return AssignFrom(other);
        m_size = other.m_size;
        m_wordsInUse = uint16_t((m_size + 15) / 16);
        for (int w = 0; w < m_wordsInUse; ++w)
            m_inlineWords[w] = other.m_words[w];
        m_topWord = other.m_topWord < m_wordsInUse ? other.m_topWord : uint16_t(m_wordsInUse > 0 ? m_wordsInUse - 1 : 0);
        m_count = other.m_count;
        return *this;
    }

    // --- Text ---
    // "1,2,3,5" or, with ranges, "1-3,5"; empty for an empty set.
    std::string ToText(bool ranges = true) const;
    // Writes the members to the core log after "label: " padded to width.
    void Dump(const char* label, int width) const;
    void DumpPlain() const;

    // --- Checks ---
    // Checks the comparisons and the algebra on sample sets.
    static bool SelfTest();
    // Checks the algebra on this set (which needs more than two members).
    bool CheckAlgebra() const;

private:
    struct EmptyTag {};
    static constexpr int kInlinePositions = 256;
    // The size of a set made without one (SetDefaultSize).
    static int s_defaultSize;

    void InitSized(int size);

    uint16_t Word(int w) const { return w < m_wordsInUse ? m_words[w] : uint16_t(0); }
    void InitStorage(int size);
    void FreeOwned();
    void Grow(int size);
    void ClearBitsFrom(int position);
    void RecomputeTop() {
        int w = m_wordsInUse - 1;
        while (w > 0 && m_words[w] == 0)
            --w;
        m_topWord = uint16_t(w > 0 ? w : 0);
    }
    void CopyWordsFrom(const kvSet& other);
    kvSet& AssignFrom(const kvSet& other);
    void WriteDump(std::string text, int indent) const;
    void ParseText(const std::string& text);

    uint16_t m_inlineWords[16] = {};
    uint16_t* m_words = m_inlineWords;
    uint16_t m_capacity = 16;
    bool m_ownsWords = false;
    bool m_fixedSize = false;
    uint16_t m_size = 0;
    uint16_t m_wordsInUse = 0;
    uint16_t m_topWord = 0;
    mutable int16_t m_count = 0;  // negative: stale

public:
    // The empty set's constructor (constant-initialised, usable from any
    // static constructor).
    constexpr explicit kvSet(EmptyTag) {}
    static constexpr EmptyTag kEmpty{};
};

// The members of a set in ascending order, for a range-for loop, without a list of them: the loop
// walks a copy taken when it begins (inline up to 256 positions), so its body may change the set.
class kvSetMembers {
public:
    explicit kvSetMembers(const kvSet& set) : m_set(set) {}
    struct Iterator {
        const kvSet* set;
        int16_t member;
        int16_t operator*() const { return member; }
        Iterator& operator++() {
            member = set->NextMember(member);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return member != other.member; }
    };
    Iterator begin() const { return {&m_set, m_set.FirstMember()}; }
    Iterator end() const { return {&m_set, -1}; }

private:
    kvSet m_set;
};

// The process-wide empty set of size 0, passed where an operation takes a set
// and none is wanted.
extern constinit const kvSet kvEmptySet;

// Writes the plain dump of a set into a standard stream.
std::ostream& operator<<(std::ostream& out, const kvSet& set);

// Binary forms: write a set's record after the stream header, or read a new
// default-size set.
std::ostream& operator<<(std::ostream& out, const kvSet* set);
std::istream& operator>>(std::istream& in, std::unique_ptr<kvSet>& set);

// A vector of sets of one size (for example one neighbour set per atom).
class kvSetArray {
public:
    kvSetArray() = default;
    kvSetArray(int count, int setSize);
    kvSetArray(const kvSetArray& other);
    kvSetArray& operator=(const kvSetArray& other);
    virtual ~kvSetArray() = default;

    virtual void Serialize(kvStream& stream);

    int Count() const { return int(m_sets.size()); }
    int SizeOfSets() const { return m_setSize; }
    // The i-th set (no bound check).
    kvSet& At(int i) { return m_sets[size_t(i)]; }
    const kvSet& At(int i) const { return m_sets[size_t(i)]; }
    // n fixed-size sets of setSize positions (-1: the current size); members
    // below the new size stay.
    void Resize(int count, int setSize = -1);
    void Erase(int i);
    void Clear();
    bool operator==(const kvSetArray& other) const;
    bool operator!=(const kvSetArray& other) const { return !(*this == other); }

    // Writes the sets to the core log. countFormat and indexFormat are the
    // program's own printf-style formats of one integer (or null).
    void Dump(const char* countFormat = nullptr, const char* indexFormat = nullptr) const;

private:
    void AppendSet();

    std::vector<kvSet> m_sets;
    uint16_t m_setSize = 0;
};
