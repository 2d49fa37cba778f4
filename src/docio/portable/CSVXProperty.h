// The properties of the document-side interchange tree: one class per payload form (raw bytes, a
// small inline value, points and rectangles, 32-bit and 16-bit arrays, counted lists, curve
// points, the font table). Each reads its payload of the length the stream gives, and refuses a
// length beyond the bytes the stream still holds before it allocates anything.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/portable/SvStorage.h"

class CSVXObject;

// The values a property holds, in the property's own block: a read-only range.
template <class T>
class CSVXValues {
public:
    using value_type = T;
    using iterator = const T*;
    using const_iterator = const T*;

    CSVXValues() = default;
    CSVXValues(const T* data, size_t size) : data_(data), size_(size) {}

    const T* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    const T& operator[](size_t i) const { return data_[i]; }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const CSVXValues& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const CSVXValues& a, const CSVXValues& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    const T* data_ = nullptr;
    size_t size_ = 0;
};

// A property and, in the same block right after it, its payload: made by CSVXProperty_ForTag with
// room for the payload of the length the stream gives, so that a property costs one small block.
// The classes below add no members of their own; they differ in how they read and show the payload.
class CSVXProperty {
public:
    virtual ~CSVXProperty();
    CSVXProperty(const CSVXProperty&) = delete;
    CSVXProperty& operator=(const CSVXProperty&) = delete;

    static void* operator new(size_t size, size_t payload);
    static void operator delete(void* block);
    static void operator delete(void* block, size_t payload);

    // Reads the payload of the length the property was made for; raises -39 when the stream holds
    // fewer bytes, -50 when length is not that length.
    void SetLength(SvStorage& storage, int32_t length);
    int32_t Length() const { return length_; }
    // The payload as it stood in the stream (raw properties; other payloads of odd lengths); empty
    // for the payloads held as values.
    virtual CSVXValues<uint8_t> Bytes() const;
    // The inline value of a small property; 0 for every other form.
    virtual uint32_t PayloadWord() const { return 0; }

    // The payload bytes a property of this class needs for a stream length.
    static size_t PayloadRoom(int32_t length);

    explicit CSVXProperty(int32_t length) : length_(length) {}

protected:
    virtual void ReadPayload(SvStorage& storage);
    void ReadRaw(SvStorage& storage, uint32_t count);
    uint32_t StreamLength() const { return length_ < 0 ? 0 : static_cast<uint32_t>(length_); }
    uint8_t* Payload() { return reinterpret_cast<uint8_t*>(this) + sizeof(CSVXProperty); }
    const uint8_t* Payload() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(CSVXProperty); }
    template <class T> T* PayloadAs() { return reinterpret_cast<T*>(Payload()); }
    template <class T> const T* PayloadAs() const { return reinterpret_cast<const T*>(Payload()); }

private:
    friend class CSVXObject;
    // The object's next property (the object keeps its properties in a list through them).
    CSVXProperty* next_ = nullptr;
    int32_t length_;
    uint16_t tag_ = 0;
};

// A payload of 0, 1, 2 or 4 bytes held as a value (zero-extended); other lengths stay raw.
class CSVXSmallProperty : public CSVXProperty {
public:
    using CSVXProperty::CSVXProperty;
    uint32_t PayloadWord() const override { return IsInline() ? *PayloadAs<uint32_t>() : 0; }
    bool IsInline() const { return Length() == 0 || Length() == 1 || Length() == 2 || Length() == 4; }
    CSVXValues<uint8_t> Bytes() const override;
    static size_t PayloadRoom(int32_t length);

protected:
    void ReadPayload(SvStorage& storage) override;
};

// 32-bit values: a point (exactly 8 bytes), a rectangle (exactly 16) or an array (n / 4 values;
// trailing bytes are skipped). A point or rectangle of another length raises -50.
class CSVXINT32Array : public CSVXProperty {
public:
    using CSVXProperty::CSVXProperty;
    CSVXValues<int32_t> Values() const { return {PayloadAs<int32_t>(), StreamLength() / 4}; }
    CSVXValues<uint8_t> Bytes() const override { return {}; }
    static size_t PayloadRoom(int32_t length) { return (length < 0 ? 0 : static_cast<uint32_t>(length)) / 4 * 4; }

protected:
    void ReadPayload(SvStorage& storage) override;
};

class CSVXPoint : public CSVXINT32Array {
public:
    using CSVXINT32Array::CSVXINT32Array;

protected:
    void ReadPayload(SvStorage& storage) override;
};

class CSVXRect : public CSVXINT32Array {
public:
    using CSVXINT32Array::CSVXINT32Array;

protected:
    void ReadPayload(SvStorage& storage) override;
};

// n / 2 16-bit values: line starts and font-style records.
class CSVXTextLineStarts : public CSVXProperty {
public:
    using CSVXProperty::CSVXProperty;
    CSVXValues<int16_t> Values() const { return {PayloadAs<int16_t>(), StreamLength() / 2}; }
    CSVXValues<uint8_t> Bytes() const override { return {}; }
    static size_t PayloadRoom(int32_t length) { return (length < 0 ? 0 : static_cast<uint32_t>(length)) / 2 * 2; }

protected:
    void ReadPayload(SvStorage& storage) override;
};

class CSVXFontStyle : public CSVXTextLineStarts {
public:
    using CSVXTextLineStarts::CSVXTextLineStarts;
};

// A 16-bit count c, then c 32-bit values (an attachment list); -50 unless 2 + 4c <= n. The payload
// holds the number of values, then the values.
class CSVXListWithCounts : public CSVXProperty {
public:
    using CSVXProperty::CSVXProperty;
    CSVXValues<int32_t> Values() const { return {PayloadAs<int32_t>() + 1, *PayloadAs<uint32_t>()}; }
    CSVXValues<uint8_t> Bytes() const override { return {}; }
    static size_t PayloadRoom(int32_t length);

protected:
    void ReadPayload(SvStorage& storage) override;
    void ReadCounted(SvStorage& storage, uint32_t valuesPerItem);
};

// A 16-bit count c, then c point pairs (2c 32-bit values); -50 unless 2 + 8c <= n.
class CSVXSplinePoints : public CSVXListWithCounts {
public:
    using CSVXListWithCounts::CSVXListWithCounts;

protected:
    void ReadPayload(SvStorage& storage) override;
};

// The font table of the stream: read into the font map of the current read (when there is one).
class CSVXFontTable : public CSVXProperty {
public:
    using CSVXProperty::CSVXProperty;

protected:
    void ReadPayload(SvStorage& storage) override;
};

// The font map of one read: fills itself from a font table and maps file font IDs to the
// program's font numbers. The font layer implements it; the reader of a stream installs one.
class SvReadFontMap {
public:
    virtual ~SvReadFontMap() = default;
    virtual OSErr Read(SvStorage& storage) = 0;
    virtual int32_t MapFontID(int32_t fileID) const = 0;
};
// The font map of the current read, or none.
SvReadFontMap*& CurrentReadFontMap();
// The font layer's maker of a fresh font map (with or without the table's platform word); none
// until the font layer installs it, and then reads keep file font IDs as they are.
using SvReadFontMapFactory = std::unique_ptr<SvReadFontMap> (*)(bool platformWord);
SvReadFontMapFactory& ReadFontMap_Factory();

// The class of a property tag, made empty.
std::unique_ptr<CSVXProperty> CSVXProperty_ForTag(uint16_t tag, int32_t length);
