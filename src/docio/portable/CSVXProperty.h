// The properties of the document-side interchange tree: one class per payload form (raw bytes, a
// small inline value, points and rectangles, 32-bit and 16-bit arrays, counted lists, curve
// points, the font table). Each reads its payload of the length the stream gives, and refuses a
// length beyond the bytes the stream still holds before it allocates anything.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/portable/SvStorage.h"

class CSVXProperty {
public:
    CSVXProperty() = default;
    virtual ~CSVXProperty();
    CSVXProperty(const CSVXProperty&) = delete;
    CSVXProperty& operator=(const CSVXProperty&) = delete;

    // Stores the length, then reads the payload; raises -39 when the stream holds fewer bytes.
    void SetLength(SvStorage& storage, int32_t length);
    int32_t Length() const { return length_; }
    // The payload as it stood in the stream (raw properties; other payloads of odd lengths).
    const std::vector<uint8_t>& Bytes() const;
    // The inline value of a small property; 0 for every other form.
    virtual uint32_t PayloadWord() const { return 0; }

protected:
    virtual void ReadPayload(SvStorage& storage);
    void ReadRaw(SvStorage& storage, uint32_t count);

    int32_t length_ = 0;
    // Made when a payload is kept as bytes: most properties hold a value of their own.
    std::unique_ptr<std::vector<uint8_t>> bytes_;
};

// A payload of 0, 1, 2 or 4 bytes held as a value (zero-extended); other lengths stay raw.
class CSVXSmallProperty : public CSVXProperty {
public:
    uint32_t PayloadWord() const override { return value_; }
    bool IsInline() const { return length_ == 0 || length_ == 1 || length_ == 2 || length_ == 4; }

protected:
    void ReadPayload(SvStorage& storage) override;

private:
    uint32_t value_ = 0;
};

// 32-bit values: a point (exactly 8 bytes), a rectangle (exactly 16) or an array (n / 4 values;
// trailing bytes are skipped). A point or rectangle of another length raises -50.
class CSVXINT32Array : public CSVXProperty {
public:
    const std::vector<int32_t>& Values() const { return values_; }

protected:
    void ReadPayload(SvStorage& storage) override;
    void ReadValues(SvStorage& storage, uint32_t count);

    std::vector<int32_t> values_;
};

class CSVXPoint : public CSVXINT32Array {
protected:
    void ReadPayload(SvStorage& storage) override;
};

class CSVXRect : public CSVXINT32Array {
protected:
    void ReadPayload(SvStorage& storage) override;
};

// n / 2 16-bit values: line starts and font-style records.
class CSVXTextLineStarts : public CSVXProperty {
public:
    const std::vector<int16_t>& Values() const { return values_; }

protected:
    void ReadPayload(SvStorage& storage) override;

private:
    std::vector<int16_t> values_;
};

class CSVXFontStyle : public CSVXTextLineStarts {};

// A 16-bit count c, then c 32-bit values (an attachment list); -50 unless 2 + 4c <= n.
class CSVXListWithCounts : public CSVXProperty {
public:
    const std::vector<int32_t>& Values() const { return values_; }

protected:
    void ReadPayload(SvStorage& storage) override;
    void ReadCounted(SvStorage& storage, uint32_t valuesPerItem);

    std::vector<int32_t> values_;
};

// A 16-bit count c, then c point pairs (2c 32-bit values); -50 unless 2 + 8c <= n.
class CSVXSplinePoints : public CSVXListWithCounts {
protected:
    void ReadPayload(SvStorage& storage) override;
};

// The font table of the stream: read into the font map of the current read (when there is one).
class CSVXFontTable : public CSVXProperty {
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
