// The records that the request interface hands to its clients, read in place:
// a list object over contiguous records, the result of one value, a
// (property, method) pair, a catalogue entry, and one request of the table.
// Texts are NUL-ended 8-bit strings owned by the interface.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace propinterface {

template <typename T> struct RecordList {
    int32_t Reserved = 0;
    T* First = nullptr; // the first record
    T* Last = nullptr;  // just past the last record
    T* End = nullptr;   // just past the reserved storage
};

struct PropertyResult {
    int32_t Kind;
    int32_t Property;
    int32_t Method;
    int32_t Reserved1;
    double Value;
    double Error;
    const char* Description;
    const char* Unit;
    const char* Reference;
    const void* Reserved2;
};

struct PropertyMethodPair {
    int32_t Property;
    int32_t Method;
};

struct PropertyCatalogEntry {
    int32_t Property;
    int32_t Method;
    const char* Name;
    const char* Description;
    const char* Unit;
    const char* Condition;
    const char* Reference;
};

struct PropertyRequest {
    int32_t Handle; // 1 or more while the request lives
    const char* Molfile;
    RecordList<PropertyMethodPair>* Pairs;
    RecordList<PropertyCatalogEntry>* Catalogue;
    RecordList<PropertyResult>* Results;
    const char* Report;
};

// Records in a vector, with the list object that clients read kept current.
template <typename T> class OwnedRecordList {
public:
    void Add(const T& record) {
        m_items.push_back(record);
        Sync();
    }
    void Clear() {
        m_items.clear();
        Sync();
    }
    size_t Count() const { return m_items.size(); }
    const std::vector<T>& Items() const { return m_items; }
    RecordList<T>* List() { return &m_list; }
    // Removes the records for which drop() holds, keeping the order.
    template <typename Drop> void RemoveIf(Drop drop) {
        std::erase_if(m_items, drop);
        Sync();
    }

private:
    void Sync() {
        m_list.First = m_items.data();
        m_list.Last = m_items.data() + m_items.size();
        m_list.End = m_items.data() + m_items.capacity();
    }

    std::vector<T> m_items;
    RecordList<T> m_list;
};

// Everything a request owns: its texts (each record has copies of its own)
// and its three lists.
struct RequestData {
    std::string Molfile;
    std::string Report;
    std::deque<std::string> Texts; // stable addresses
    OwnedRecordList<PropertyMethodPair> Pairs;
    OwnedRecordList<PropertyCatalogEntry> Catalogue;
    OwnedRecordList<PropertyResult> Results;

    const char* Keep(const std::string& text) { return Texts.emplace_back(text).c_str(); }
};

} // namespace propinterface
