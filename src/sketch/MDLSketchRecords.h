// The record classes of sketch streams: each parses its record's data into
// typed fields, writes them again in the write encoding and, where it holds
// coordinates, moves them. MakeSketchRecord picks the class by code.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interchange/SVXTypes.h"
#include "sketch/MDLSketchObj.h"

// A record whose data is parsed into fields: Serialize writes Data().
class MDLSketchFields : public MDLSketchObj {
public:
    using MDLSketchObj::MDLSketchObj;
    // Reads the fields from the record's data.
    virtual void Parse(SketchDataStream& in) = 0;
    // The fields in the write encoding, joined by the separator.
    virtual std::string Data() const = 0;
    std::string Serialize(const std::string& data) const override;
};

// Object start (code 3): the kind of graphic object.
class MDLSketchObjObj : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    MDLSketchObjObj(int32_t code, int32_t kind) : MDLSketchFields(code), objectType(kind) {}
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    int32_t objectType = 0;
};

// One byte; six codes use names in the text encoding.
class MDLSketchByte : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    MDLSketchByte(int32_t code, int32_t v) : MDLSketchFields(code), value(v) {}
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    int32_t value = 0;
};

class MDLSketchByteQuint : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::array<int32_t, 5> values{};
};

// One word; atom types (23) and display flags (37) have their own forms.
class MDLSketchWord : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    MDLSketchWord(int32_t code, int32_t v) : MDLSketchFields(code), value(v) {}
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    int32_t value = 0;
};

class MDLSketchWordPair : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    MDLSketchWordPair(int32_t code, int32_t a, int32_t b) : MDLSketchFields(code), first(a), second(b) {}
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    int32_t first = 0;
    int32_t second = 0;
};

// A count byte then that many words.
class MDLSketchCountedWords : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::vector<int32_t> values;
};

// Words up to the end of the data.
class MDLSketchWords : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::vector<int32_t> values;
};

class MDLSketchFloat : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    double value = 0;
};

class MDLSketchFloatPair : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    MDLSketchFloatPair(int32_t code, double px, double py) : MDLSketchFields(code), x(px), y(py) {}
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    void Offset(double firstDelta, double secondDelta) override;
    std::unique_ptr<MDLSketchRect> BoundingRect(const std::set<const MDLSketchObj*>* exclude) const override;
    double x = 0;
    double y = 0;
};

class MDLSketchFloatTriple : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    double first = 0;
    double second = 0;
    double third = 0;
};

// Red, green, blue bytes; big-endian data has a pad byte first.
class MDLSketchColor : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

class MDLSketchString : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    MDLSketchString(int32_t code, std::string value) : MDLSketchFields(code), text(std::move(value)) {}
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::string text;
};

// Raw data, kept as read and written unchanged.
class MDLSketchPtr : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override { return data; }
    std::string data;
};

class MDLSketchFont : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::string name;
    double size = 0;
    int32_t style = 0;
};

// A font record's size in points as the interchange size (half points, 16 bits): the value
// truncated, a size beyond a long's range taken at its end, then kept to 16 bits.
uint16_t SketchFontSizeToSVX(double points);

// A rectangle in sketch units, held top, left, bottom, right; its data
// holds left, top, right, bottom.
class MDLSketchRect : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    MDLSketchRect(int32_t code, int32_t t, int32_t l, int32_t b, int32_t r)
        : MDLSketchFields(code), top(t), left(l), bottom(b), right(r)
    {
    }
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    void Offset(double firstDelta, double secondDelta) override;
    std::unique_ptr<MDLSketchRect> BoundingRect(const std::set<const MDLSketchObj*>* exclude) const override;
    // The interchange rectangle (16.16 fixed point) scaled into sketch units,
    // corners normalised.
    static std::unique_ptr<MDLSketchRect> FromSVXRect(int32_t code, const SVXRect& rect);
    SVXRect ToSVXRect() const;
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
};

class MDLSketchPoint : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    void Offset(double firstDelta, double secondDelta) override;
    int32_t x = 0;
    int32_t y = 0;
};

// A fixed number of words, odd positions x and even positions y.
template <size_t N>
class MDLSketchWordGroup : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    void Offset(double firstDelta, double secondDelta) override;
    std::array<int32_t, N> values{};
};

class MDLSketchPointPair : public MDLSketchWordGroup<4> {
public:
    using MDLSketchWordGroup<4>::MDLSketchWordGroup;
};

class MDLSketchPointQuad : public MDLSketchWordGroup<8> {
public:
    using MDLSketchWordGroup<8>::MDLSketchWordGroup;
};

// A polygon's points, x then y; binary big-endian points are y then x.
class MDLSketchCountedPoints : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    void Offset(double firstDelta, double secondDelta) override;
    std::unique_ptr<MDLSketchRect> BoundingRect(const std::set<const MDLSketchObj*>* exclude) const override;
    std::vector<int32_t> values;
};

// Groups of four words after a count byte; empty data is an empty list.
class MDLSketchCountedPointPairs : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    void Offset(double firstDelta, double secondDelta) override;
    std::vector<int32_t> values;
};

class MDLSketchArrowSize : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::array<int32_t, 2> words{};
    std::array<int32_t, 2> bytes{};
};

class MDLSketchArrowShaftSize : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    double spacing = 0;
    int32_t value = 0;
};

// One attachment of a structure group (entry of code 164).
struct MDLSketchSGroupAtchData {
    std::array<int32_t, 2> words{};
    std::array<int32_t, 3> bytes{};
    // The entry's five values, each after a separator.
    std::string Serialize() const;
};

class MDLSketchSGroupNewAtch : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::array<int32_t, 2> bytes{};
    std::vector<MDLSketchSGroupAtchData> entries;
};

// One rule-logic line (entry of code 50).
struct MDLSketchRLogicData {
    int32_t first = 0;
    std::string text;
    int32_t second = 0;
    int32_t third = 0;
    // The entry as a complete record of code 50.
    std::string Serialize() const;
};

class MDLSketchRLogic : public MDLSketchFields {
public:
    using MDLSketchFields::MDLSketchFields;
    void Parse(SketchDataStream& in) override;
    std::string Data() const override;
    std::vector<MDLSketchRLogicData> entries;
};

// The record object for a code, its fields read from data in the encoding
// (codes 19, 20 and codes without a class give a plain record).
std::unique_ptr<MDLSketchObj> MakeSketchRecord(int32_t code, const std::string& data, SketchEncoding encoding);
