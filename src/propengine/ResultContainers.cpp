/*
 * Stores query results in two levels: a CDBVector holds keyed CFoundDB slots, and each slot holds
 * copies of result items. Both keep raw pointers in a TMyList, which manages only the pointer
 * array, so the containers delete their objects themselves. Access goes by key, looked up afresh
 * on each call, and a missing slot is answered with a fixed code or value.
 */
#include "propengine/ResultContainers.h"

#include "propengine/EngineErrors.h"

#include <algorithm>
#include <new>

namespace propengine {

void TMyList::Error(const char* what, int32_t value) const
{
    throw EListError(std::string(what) + " (" + std::to_string(value) + ")");
}

// From empty, the capacity runs 4, 8, 16, 32, 48 and then on in steps of 16.
void TMyList::Grow()
{
    const int32_t delta = m_capacity > 8 ? 16 : (m_capacity > 4 ? 8 : 4);
    SetCapacity(m_capacity + delta);
}

int32_t TMyList::Add(void* item)
{
    if (m_count == m_capacity) Grow();
    m_items[m_count] = item;
    return m_count++;
}

void TMyList::Delete(int32_t index)
{
    if (index < 0 || index >= m_count) Error("List index out of bounds", index);
    // The count drops first, so the copy below ends at the old count. Deleting index 1 of 4 moves
    // elements 2 and 3 down by one; the object behind the removed pointer is not freed.
    --m_count;
    std::copy(m_items.get() + index + 1, m_items.get() + m_count + 1, m_items.get() + index);
}

void* TMyList::Get(int32_t index) const
{
    if (index < 0 || index >= m_count) Error("List index out of bounds", index);
    return m_items[index];
}

void TMyList::SetCapacity(int32_t n)
{
    if (n < m_count || n > kMaxListSize) Error("List capacity out of bounds", n);
    if (n == m_capacity) return;
    std::unique_ptr<void*[]> items = n > 0 ? std::make_unique<void*[]>(n) : nullptr;
    std::copy(m_items.get(), m_items.get() + m_count, items.get());
    m_items = std::move(items);
    m_capacity = n;
}

void TMyList::SetCount(int32_t n)
{
    if (n < 0 || n > kMaxListSize) Error("List count out of bounds", n);
    if (n > m_capacity) SetCapacity(n);
    // Clears either the newly added elements or the dropped ones: going from 5 to 2 nulls elements
    // 2 to 4, without deleting their objects.
    std::fill(m_items.get() + std::min(m_count, n), m_items.get() + std::max(m_count, n), nullptr);
    m_count = n;
}

void TMyList::Clear()
{
    // The count goes to 0 first, as SetCapacity refuses a capacity below the count.
    SetCount(0);
    SetCapacity(0);
}

const std::string& CAllProperties::Text(int number) const
{
    static const std::string empty;
    switch (number) {
    case 1: return Note;
    case 2: return Units;
    case 3: return Reference;
    case 4: return Caption;
    case 5: return Condition;
    default: return empty;
    }
}

CFoundDB::~CFoundDB()
{
    for (int32_t i = Items.Count() - 1; i >= 0; --i) delete static_cast<CAllProperties*>(Items.Get(i));
}

bool CFoundDB::AddCopy(const CAllProperties& value)
{
    try {
        // The unique_ptr owns the copy until Add has stored it, so running out of memory while the
        // list grows frees it and returns true for failure.
        auto copy = std::make_unique<CAllProperties>(value);
        Items.Add(copy.get());
        copy.release();
        return false;
    } catch (const std::bad_alloc&) {
        return true;
    }
}

CDBVector::~CDBVector()
{
    for (int32_t i = Sets.Count() - 1; i >= 0; --i) delete static_cast<CFoundDB*>(Sets.Get(i));
}

int CDBVector::NewSlot(int32_t& key)
{
    // The counter moves on even if the allocation fails, and a released key is not handed out
    // again here.
    key = ++SlotCounter;
    try {
        auto set = std::make_unique<CFoundDB>(key);
        Sets.Add(set.get());
        set.release();
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

bool CDBVector::FindSlot(int32_t key, int32_t& position) const
{
    for (int32_t i = 0; i < Sets.Count(); ++i) {
        const auto* set = static_cast<const CFoundDB*>(Sets.Get(i));
        if (set && set->Key == key) {
            position = i;
            return true;
        }
    }
    return false;
}

CFoundDB* CDBVector::Find(int32_t key) const
{
    int32_t position = 0;
    return FindSlot(key, position) ? static_cast<CFoundDB*>(Sets.Get(position)) : nullptr;
}

int CDBVector::ReleaseSlot(int32_t key)
{
    int32_t position = 0;
    if (!FindSlot(key, position)) return 5;
    // Deleted before the list entry goes, because TMyList::Delete drops only the pointer. Later
    // slots shift down, so a key stays valid where a position would not.
    delete static_cast<CFoundDB*>(Sets.Get(position));
    Sets.Delete(position);
    return 0;
}

int32_t CDBVector::GetItemCount(int32_t key) const
{
    const CFoundDB* set = Find(key);
    return set ? set->GetItemCount() : 0;
}

int CDBVector::AddItem(int32_t key, const CAllProperties& value)
{
    CFoundDB* set = Find(key);
    if (!set) return 1;
    // 1 stands for a failed copy as well as for a missing slot.
    return set->AddCopy(value) ? 1 : 0;
}

bool CDBVector::GetItem(int32_t key, int32_t index, CAllProperties& value) const
{
    const CFoundDB* set = Find(key);
    // true reports the missing slot, and value keeps what the caller had in it.
    if (!set) return true;
    value = set->Item(index);
    return false;
}

std::string CDBVector::GetReportText(int32_t key) const
{
    const CFoundDB* set = Find(key);
    return set ? set->ReportText : std::string();
}

bool CDBVector::SetReportText(int32_t key, const std::string& text)
{
    CFoundDB* set = Find(key);
    if (!set) return true;
    set->ReportText = text;
    return false;
}

int32_t CDBVector::GetItemField(int32_t key, int32_t index) const
{
    const CFoundDB* set = Find(key);
    return set ? set->Item(index).RecordTag : -1;
}

uint8_t CDBVector::GetItemProperty(int32_t key, int32_t index) const
{
    const CFoundDB* set = Find(key);
    return set ? set->Item(index).Property : 0;
}

uint8_t CDBVector::GetItemMethod(int32_t key, int32_t index) const
{
    const CFoundDB* set = Find(key);
    return set ? set->Item(index).Method : 0;
}

double CDBVector::GetItemValue(int32_t key, int32_t index) const
{
    const CFoundDB* set = Find(key);
    // -1e11 marks a missing slot, as 0 could be a real value.
    return set ? set->Item(index).Value : -1e11;
}

double CDBVector::GetItemError(int32_t key, int32_t index) const
{
    const CFoundDB* set = Find(key);
    return set ? set->Item(index).StdError : -1e11;
}

std::string CDBVector::GetItemText(int32_t key, int32_t index, int number) const
{
    const CFoundDB* set = Find(key);
    return set ? set->Item(index).Text(number) : std::string();
}

} // namespace propengine
