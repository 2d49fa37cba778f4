#include "core/kvSet.h"

#include "core/kvFormat.h"
#include "core/kvLog.h"
#include "core/kvStream.h"

#include <algorithm>

kvSetArray::kvSetArray(int count, int setSize) : m_setSize(uint16_t(kvSet::DefaultSize()))
{
    Resize(count, setSize);
}

kvSetArray::kvSetArray(const kvSetArray& other)
{
    *this = other;
}

kvSetArray& kvSetArray::operator=(const kvSetArray& other)
{
    if (this == &other)
        return *this;
    Resize(other.Count(), other.SizeOfSets());
    for (int i = 0; i < Count(); ++i)
        At(i) = other.At(i);
    return *this;
}

void kvSetArray::Resize(int count, int setSize)
{
    count = std::max(count, 0);
    setSize = setSize == -1 ? int(m_setSize) : std::clamp(setSize, 0, kvSet::kMaxSize);
    if (count == Count() && setSize == m_setSize)
        return;
    // New sets are made at the given size directly, so the process-wide
    // default size is never touched (set arrays may be made on any thread).
    m_sets.resize(size_t(count), kvSet(setSize));
    for (kvSet& set : m_sets) {
        set.SetFixed(true);
        set.Resize(setSize, false);
    }
    m_setSize = uint16_t(setSize);
}

void kvSetArray::Erase(int i)
{
    if (i >= 0 && i < Count())
        m_sets.erase(m_sets.begin() + i);
}

void kvSetArray::Clear()
{
    m_sets.clear();
    m_setSize = 0;
}

bool kvSetArray::operator==(const kvSetArray& other) const
{
    if (Count() != other.Count() || m_setSize != other.m_setSize)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (At(i) != other.At(i))
            return false;
    return true;
}

void kvSetArray::Dump(const char* countFormat, const char* indexFormat) const
{
    if (countFormat) {
        const kvFormatArg count(Count());
        kvLog.PrintfArgs(countFormat, &count, 1);
        kvLog.EndLine();
    } else {
        kvLog << "There are " << Count() << " sets in the set array:\n";
    }
    for (int i = 0; i < Count(); ++i) {
        if (indexFormat) {
            const kvFormatArg index(i);
            kvLog.PrintfArgs(indexFormat, &index, 1);
        }
        At(i).DumpPlain();
    }
}

void kvSetArray::Serialize(kvStream& stream)
{
    uint16_t count = uint16_t(Count());
    uint16_t setSize = m_setSize;
    stream.Transfer(count);
    stream.Transfer(setSize);
    if (stream.IsWriting()) {
        for (kvSet& set : m_sets)
            set.Serialize(stream);
        return;
    }
    // Sets are added as their records arrive, so a short or damaged stream
    // cannot make the array allocate more than the data it holds.
    Resize(0, setSize);
    for (int i = 0; i < count && stream.good(); ++i) {
        AppendSet();
        At(i).Serialize(stream);
    }
}

void kvSetArray::AppendSet()
{
    m_sets.emplace_back(m_setSize);
    m_sets.back().SetFixed(true);
}
