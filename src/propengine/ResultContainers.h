// Result containers of the property engine: TMyList, a growable list of
// untyped pointers; CAllProperties, one value of one property; CFoundDB, the
// values of one query; CDBVector, the sets of all open queries under slot keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace propengine {

class TMyList {
public:
    static constexpr int32_t kMaxListSize = 134217727;

    TMyList() = default;
    TMyList(const TMyList&) = delete;
    TMyList& operator=(const TMyList&) = delete;
    virtual ~TMyList() = default;

    int32_t Add(void* item);
    void Delete(int32_t index);
    void* Get(int32_t index) const;
    void SetCapacity(int32_t n);
    void SetCount(int32_t n);
    void Clear();

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }

protected:
    // A bad index or size: raises EListError.
    [[noreturn]] virtual void Error(const char* what, int32_t value) const;
    virtual void Grow();

private:
    std::unique_ptr<void*[]> m_items;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

struct CAllProperties {
    int32_t RecordTag = 0;
    uint8_t Property = 0;
    uint8_t Method = 0;
    double Value = 0;
    double StdError = 0;
    std::string Note;
    std::string Units;
    std::string Reference;
    std::string Caption;
    std::string Condition;

    // Texts 1 to 5 by number (Note, Units, Reference, Caption, Condition).
    const std::string& Text(int number) const;
};

class CFoundDB {
public:
    explicit CFoundDB(int32_t key) : Key(key) {}
    CFoundDB(const CFoundDB&) = delete;
    CFoundDB& operator=(const CFoundDB&) = delete;
    ~CFoundDB();

    // Appends a copy of the value: false on success, true when the copy fails.
    bool AddCopy(const CAllProperties& value);
    int32_t GetItemCount() const { return Items.Count(); }
    const CAllProperties& Item(int32_t index) const { return *static_cast<CAllProperties*>(Items.Get(index)); }

    int32_t Key;
    TMyList Items;
    std::string ReportText;
};

class CDBVector {
public:
    CDBVector() = default;
    CDBVector(const CDBVector&) = delete;
    CDBVector& operator=(const CDBVector&) = delete;
    ~CDBVector();

    int NewSlot(int32_t& key);
    int ReleaseSlot(int32_t key);
    bool FindSlot(int32_t key, int32_t& position) const;
    int32_t GetItemCount(int32_t key) const;
    int AddItem(int32_t key, const CAllProperties& value);
    // false on success, true for a missing slot.
    bool GetItem(int32_t key, int32_t index, CAllProperties& value) const;
    std::string GetReportText(int32_t key) const;
    bool SetReportText(int32_t key, const std::string& text);
    int32_t GetItemField(int32_t key, int32_t index) const;
    uint8_t GetItemProperty(int32_t key, int32_t index) const;
    uint8_t GetItemMethod(int32_t key, int32_t index) const;
    double GetItemValue(int32_t key, int32_t index) const;
    double GetItemError(int32_t key, int32_t index) const;
    std::string GetItemText(int32_t key, int32_t index, int number) const;

    TMyList Sets;
    int32_t SlotCounter = 0;

private:
    CFoundDB* Find(int32_t key) const;
};

} // namespace propengine
