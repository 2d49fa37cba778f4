/*
 * Turns the data of one property record into typed fields and back into bytes. On reading,
 * MakeSketchRecord maps the property code to a class through a table, and that class's Parse pulls
 * its values from a stream over the record's data. On writing, Serialize asks the class's Data for
 * the encoded fields and leaves framing and children to the base record. Data depends on the write
 * encoding and separator shared by the whole stream, so these must be set first, while Parse asks
 * its own stream for the encoding. Records with coordinates can also be moved and measured.
 */
#include "sketch/MDLSketchRecords.h"

#include <algorithm>
#include <cmath>

#include "formats/FormatShared.h"
#include "sketch/SketchNames.h"

namespace {

// Concerns writing only. A Parse must test in.Encoding() instead, because a sketch read in one
// encoding may be written in another.
bool IsText() { return SketchWriteEncoding() == SketchEncoding::Text; }

// The values encoded one by one and joined by the separator.
template <typename Encode, typename Range>
std::string Join(const Range& values, Encode encode)
{
    // The separator goes between values, not before the first or after the last, so a caller that
    // appends more has to add its own. An empty range gives an empty string.
    std::string out;
    bool first = true;
    for (const auto& value : values) {
        if (!first) out += SketchSeparator();
        out += encode(value);
        first = false;
    }
    return out;
}

// Cuts the fraction toward zero (-3.9 gives -3) and clamps to the int32_t range, with NaN giving
// 0. The tests must come before the cast, since casting a double outside the target's range is
// undefined behaviour. NaN fails every comparison, so the negated first test catches it together
// with the values that are too low.
int32_t Truncated(double value)
{
    if (!(value > -2147483648.0)) return std::isnan(value) ? 0 : INT32_MIN;
    if (value > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// One text name of one value under one property code. The same name can stand for different values
// under different codes: "ring" is 2 for code 42 but 1 for code 43.
struct ByteName {
    int32_t code;
    int32_t value;
    const char* name;
};

// Names of byte values in the text encoding.
const ByteName kByteNames[] = {
    {40, 1, "single"}, {40, 2, "double"}, {40, 3, "triple"}, {40, 4, "aromatic"}, {40, 5, "sgl/dbl"},
    {40, 6, "sgl/arom"}, {40, 7, "dbl/arom"}, {40, 8, "any"}, {41, 1, "up"}, {41, 3, "dbleither"},
    {41, 4, "either"}, {41, 6, "down"}, {42, 0, "chain"}, {42, 1, "arom"}, {42, 2, "ring"},
    {43, 1, "ring"}, {43, 2, "chain"}, {44, 1, "center"}, {44, 2, "nochange"}, {44, 4, "make/break"},
    {44, 8, "change"}, {44, 13, "make/break&change"}, {44, 15, "notcenter"}, {84, 1, "SOLID"},
    {84, 2, "DASH"}, {84, 3, "DOT"}, {84, 4, "DASH_DOT"},
};

// The fallbacks of a property code whose values have names. Having an entry here is also what
// makes MDLSketchByte use names at all, so a code added to kByteNames needs an entry here too.
struct ByteNameDefault {
    int32_t code;
    int32_t readValue;      // for a text not in the list
    const char* writeName;  // for a value not in the list
};

// Example: code 41 with the unlisted value 9 is written as "either", which reads back as 4.
const ByteNameDefault kByteNameDefaults[] = {
    {40, 1, "single"}, {41, 4, "either"}, {42, 0, "either"},
    {43, 2, "either"}, {44, 1, "center"}, {84, 1, "SOLID"},
};

// Null means that the code has no names and its text form is a plain number.
const ByteNameDefault* ByteNameDefaultOf(int32_t code)
{
    for (const ByteNameDefault& entry : kByteNameDefaults)
        if (entry.code == code) return &entry;
    return nullptr;
}

// Takes the bytes from the current position on. The count is what remains, so ReadBytes is not
// asked for more than there is, and empty data gives an empty string.
std::string ReadAll(SketchDataStream& in)
{
    return in.ReadBytes(in.Remaining());
}

} // namespace

// The argument is ignored: the fields are the source of the data. The base class then frames what
// Data returns and appends the children, so a subclass only has to supply Data.
std::string MDLSketchFields::Serialize(const std::string&) const { return MDLSketchObj::Serialize(Data()); }

// ---- Scalars ----------------------------------------------------------------

void MDLSketchObjObj::Parse(SketchDataStream& in)
{
    // The text form holds the type's name, which may have blanks around it; the binary forms hold
    // its number in a byte.
    if (in.Encoding() == SketchEncoding::Text)
        objectType = SketchObjectTypeOf(SketchTrim(ReadAll(in)));
    else
        objectType = in.ReadByte();
}

std::string MDLSketchObjObj::Data() const
{
    return IsText() ? SketchObjectTypeName(objectType) : EncodeByte(objectType);
}

void MDLSketchByte::Parse(SketchDataStream& in)
{
    const ByteNameDefault* names = ByteNameDefaultOf(type);
    // Both conditions lead to the numeric form: binary data holds numbers for every code, and text
    // data does so for codes without names.
    if (in.Encoding() != SketchEncoding::Text || !names) {
        value = in.ReadByte();
        return;
    }
    std::string text = SketchTrim(ReadAll(in));
    // The fallback is set first and replaced only by an exact, case-sensitive match under this
    // record's own code. Text that matches nothing is therefore accepted, not refused.
    value = names->readValue;
    for (const ByteName& entry : kByteNames)
        if (entry.code == type && text == entry.name) value = entry.value;
}

std::string MDLSketchByte::Data() const
{
    const ByteNameDefault* names = ByteNameDefaultOf(type);
    if (!IsText() || !names) return EncodeByte(value);
    for (const ByteName& entry : kByteNames)
        if (entry.code == type && entry.value == value) return entry.name;
    return names->writeName;
}

void MDLSketchByteQuint::Parse(SketchDataStream& in)
{
    // Short data is noticed one read late: the first read past the end gives -1, and the next one
    // throws. This holds for the other fixed-length records too, so a single missing last value
    // becomes -1.
    for (int32_t& value : values) value = in.ReadByte();
}

std::string MDLSketchByteQuint::Data() const { return Join(values, EncodeByte); }

uint16_t SketchFontSizeToSVX(double points) { return static_cast<uint16_t>(Truncated(points * 2)); }

void MDLSketchWord::Parse(SketchDataStream& in)
{
    value = in.ReadWord();
    if (type == 23 && value == 275) {
        // An R-group type: 275 + 1000 × the last of count words. The count and the
        // words come from the file: the loop stops with the data, and a group number
        // whose type does not fit a word leaves the plain type 275.
        int32_t count = in.ReadWord();
        // Only the last word of the list counts; the earlier ones are read to get past them.
        // Example: the words 275, 1, 3 give 275 + 1000 × 3 = 3275, from which Data gets back the
        // group number 3.
        int32_t last = 0;
        for (int32_t i = 0; i < count; ++i) {
            // Has to be taken before the read: a word that ends exactly at the end of the data is
            // still a good one, and testing afterwards would confuse it with a read that found
            // nothing.
            const bool ended = in.AtEnd();
            last = in.ReadWord();
            if (ended) break;  // every further word reads as the first one past the end
        }
        // The product is formed in 64 bits so that it can be range-checked. A group number of
        // 3000000 would give 3000000275, which is above INT32_MAX, so the value stays 275.
        const int64_t type275 = 275 + 1000 * int64_t{last};
        const bool fits = type275 >= INT32_MIN && type275 <= INT32_MAX;
        value = count > 0 && fits ? static_cast<int32_t>(type275) : 275;
    } else if (type == 37 && in.Encoding() == SketchEncoding::Text) {
        // The digits are taken from the whole data because ReadWord has already moved the stream
        // past them. Four characters with a leading zero are read as hexadecimal, replacing the
        // number from ReadWord: "001F" gives 1 × 16 + 15 = 31.
        const std::string& data = in.Bytes();
        if (data.size() != 4 || data[0] != '0') return;
        value = 0;
        for (char c : data) {
            int32_t digit = 0;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            value = value * 16 + digit;
        }
    }
}

std::string MDLSketchWord::Data() const
{
    // Undoes the folding in Parse: 3275 is written as 275, a count of 1 and the group 3. A plain
    // 275 gets the group 0, which reads back as 275 again.
    if (type == 23 && value % 1000 == 275)
        return EncodeWord(275) + SketchSeparator() + EncodeWord(1) + SketchSeparator() + EncodeWord(value / 1000);
    if (type == 37 && IsText()) {
        static const char kHex[] = "0123456789ABCDEF";
        // The conversion to unsigned makes the mask and the shifts well defined for negative
        // values: -1 gives "FFFF".
        uint32_t bits = static_cast<uint32_t>(value) & 0xFFFF;
        std::string hex(4, '0');
        // Fills from the last digit to the first, taking the lowest four bits each time. For 31
        // this sets 'F', then '1', and leaves "001F".
        for (int32_t i = 3; i >= 0; --i, bits >>= 4) hex[static_cast<size_t>(i)] = kHex[bits & 0xF];
        return hex;
    }
    return EncodeWord(value);
}

void MDLSketchWordPair::Parse(SketchDataStream& in)
{
    first = in.ReadWord();
    second = in.ReadWord();
}

std::string MDLSketchWordPair::Data() const { return EncodeWord(first) + SketchSeparator() + EncodeWord(second); }

void MDLSketchFloat::Parse(SketchDataStream& in) { value = in.ReadFloat(); }

std::string MDLSketchFloat::Data() const { return EncodeFloat(value); }

void MDLSketchFloatPair::Parse(SketchDataStream& in)
{
    x = in.ReadFloat();
    y = in.ReadFloat();
}

std::string MDLSketchFloatPair::Data() const { return EncodeFloat(x) + SketchSeparator() + EncodeFloat(y); }

void MDLSketchFloatPair::Offset(double firstDelta, double secondDelta)
{
    x += firstDelta;
    y += secondDelta;
}

std::unique_ptr<MDLSketchRect> MDLSketchFloatPair::BoundingRect(const std::set<const MDLSketchObj*>* exclude) const
{
    // A null result means that this record adds nothing to a union, which is different from a
    // rectangle of size zero at the origin.
    if (exclude && exclude->count(this)) return nullptr;
    // A point gives a rectangle without width or height. The constructor takes top, left, bottom,
    // right, hence y before x. Fractions are cut, so x = 2.7 gives left and right 2.
    return std::make_unique<MDLSketchRect>(13, Truncated(y), Truncated(x), Truncated(y), Truncated(x));
}

void MDLSketchFloatTriple::Parse(SketchDataStream& in)
{
    first = in.ReadFloat();
    second = in.ReadFloat();
    third = in.ReadFloat();
}

std::string MDLSketchFloatTriple::Data() const
{
    return EncodeFloat(first) + SketchSeparator() + EncodeFloat(second) + SketchSeparator() + EncodeFloat(third);
}

void MDLSketchColor::Parse(SketchDataStream& in)
{
    // Big-endian data has one more byte in front of the red one, read here only to step past it.
    // Without this, red would take that byte and green and blue would each be one place off.
    if (in.Encoding() == SketchEncoding::BinaryBigEndian) in.ReadByte();
    red = in.ReadByte();
    green = in.ReadByte();
    blue = in.ReadByte();
}

std::string MDLSketchColor::Data() const
{
    return EncodeByte(red) + SketchSeparator() + EncodeByte(green) + SketchSeparator() + EncodeByte(blue);
}

void MDLSketchString::Parse(SketchDataStream& in) { text = in.ReadString(); }

namespace {

// A binary string holds at most 255 bytes: a longer one is refused rather
// than cut.
const std::string& CheckedString(const std::string& text)
{
    // In the binary encodings 255 bytes pass and 256 throw, which stops the write; the Text
    // encoding has no limit here. The result refers to the caller's string, so that string must
    // outlive its use.
    if (!IsText() && text.size() > 255) throw ffBinaryError("A text is too long to be written in a sketch.");
    return text;
}

} // namespace

std::string MDLSketchString::Data() const { return EncodeString(CheckedString(text)); }

void MDLSketchPtr::Parse(SketchDataStream& in)
{
    data = ReadAll(in);
    // Binary data is kept byte for byte, since a byte that looks like a blank or a quote may be
    // part of it. Only text data is trimmed and unquoted.
    if (in.Encoding() != SketchEncoding::Text) return;
    data = SketchTrim(data);
    // One pair of quotes is removed, and quotes further inside stay. The size test keeps a lone
    // quote from counting as both the opening and the closing one.
    if (data.size() >= 2 && data.front() == '"' && data.back() == '"') data = data.substr(1, data.size() - 2);
}

void MDLSketchFont::Parse(SketchDataStream& in)
{
    name = in.ReadString();
    size = in.ReadWord();
    style = in.ReadByte();
}

std::string MDLSketchFont::Data() const
{
    // Name, size and style must stay in the order in which Parse reads them, because nothing in
    // the data labels them.
    return EncodeString(CheckedString(name)) + SketchSeparator() + EncodeWord(Truncated(size)) + SketchSeparator() +
           EncodeByte(style);
}

// ---- Coordinates --------------------------------------------------------------

void MDLSketchRect::Parse(SketchDataStream& in)
{
    // The data holds left, top, right, bottom, whereas the constructor takes top, left, bottom,
    // right. Mixing up the two orders compiles without complaint, as all four are plain integers.
    left = in.ReadWord();
    top = in.ReadWord();
    right = in.ReadWord();
    bottom = in.ReadWord();
}

std::string MDLSketchRect::Data() const
{
    const std::string& s = SketchSeparator();
    return EncodeWord(left) + s + EncodeWord(top) + s + EncodeWord(right) + s + EncodeWord(bottom);
}

void MDLSketchRect::Offset(double firstDelta, double secondDelta)
{
    // The first delta moves x and the second y. Each edge is cut toward zero on its own, so left
    // 10 moved by 2.7 becomes 12, and results beyond the int32_t range are clamped.
    left = Truncated(left + firstDelta);
    right = Truncated(right + firstDelta);
    top = Truncated(top + secondDelta);
    bottom = Truncated(bottom + secondDelta);
}

std::unique_ptr<MDLSketchRect> MDLSketchRect::BoundingRect(const std::set<const MDLSketchObj*>* exclude) const
{
    if (exclude && exclude->count(this)) return nullptr;
    // Gives a new rectangle that belongs to the caller, so a union can widen it without changing
    // this record. It has code 13 whatever the code of this one.
    return std::make_unique<MDLSketchRect>(13, top, left, bottom, right);
}

std::unique_ptr<MDLSketchRect> MDLSketchRect::FromSVXRect(int32_t code, const SVXRect& rect)
{
    // Rounded to the nearest unit: a rectangle read from a sketch (ToSVXRect
    // truncates) is written back with the values it was read with.
    auto scale = [](int32_t v) { return Truncated(std::round(v * 10.0 / 65536.0)); };
    // The smaller value of each pair becomes top or left, so a rectangle given with its corners
    // swapped still comes out with top <= bottom and left <= right.
    return std::make_unique<MDLSketchRect>(code, scale(std::min(rect.top, rect.bottom)),
                                           scale(std::min(rect.left, rect.right)),
                                           scale(std::max(rect.top, rect.bottom)),
                                           scale(std::max(rect.left, rect.right)));
}

// The inverse scale, 65536 / 10 for each unit, multiplied in 64 bits because the product soon
// exceeds 32. Example: 3 gives 196608 / 10 = 19660, and FromSVXRect turns that into 2.9999, which
// rounds to 3; cutting there would give 2.
SVXRect MDLSketchRect::ToSVXRect() const
{
    auto scale = [](int32_t v) { return static_cast<int32_t>(static_cast<int64_t>(v) * 65536 / 10); };
    SVXRect rect;
    rect.top = scale(top);
    rect.left = scale(left);
    rect.bottom = scale(bottom);
    rect.right = scale(right);
    return rect;
}

void MDLSketchPoint::Parse(SketchDataStream& in)
{
    x = in.ReadWord();
    y = in.ReadWord();
}

std::string MDLSketchPoint::Data() const { return EncodeWord(x) + SketchSeparator() + EncodeWord(y); }

void MDLSketchPoint::Offset(double firstDelta, double secondDelta)
{
    x = Truncated(x + firstDelta);
    y = Truncated(y + secondDelta);
}

namespace {

// Odd positions (x) take the first delta, even positions (y) the second.
template <typename Range>
void OffsetAlternating(Range& values, double firstDelta, double secondDelta)
{
    // Relies on values being stored as x, y, x, y. With deltas 1 and 2, {10, 20, 30, 40} becomes
    // {11, 22, 31, 42}.
    size_t index = 0;
    for (int32_t& value : values) value = Truncated(value + (index++ % 2 == 0 ? firstDelta : secondDelta));
}

} // namespace

// Reads as many words as the array holds, with no count in the data, so N alone fixes the record's
// length.
template <size_t N>
void MDLSketchWordGroup<N>::Parse(SketchDataStream& in)
{
    for (int32_t& value : values) value = in.ReadWord();
}

template <size_t N>
std::string MDLSketchWordGroup<N>::Data() const
{
    return Join(values, EncodeWord);
}

template <size_t N>
void MDLSketchWordGroup<N>::Offset(double firstDelta, double secondDelta)
{
    OffsetAlternating(values, firstDelta, secondDelta);
}

// The template's members are defined in this source file, so other source files can link only to
// the sizes instantiated here. A further size needs its own line.
template class MDLSketchWordGroup<4>;
template class MDLSketchWordGroup<8>;

void MDLSketchCountedPoints::Parse(SketchDataStream& in)
{
    int32_t count = in.ReadWord();
    // Big-endian data gives y before x. The pair is turned round here so that values holds x first
    // in every encoding, which Offset and BoundingRect rely on. Example: the big-endian words 1,
    // 20, 10 are one point, stored as {10, 20}.
    bool swapped = in.Encoding() == SketchEncoding::BinaryBigEndian;
    for (int32_t i = 0; i < count; ++i) {
        int32_t a = in.ReadWord();
        int32_t b = in.ReadWord();
        values.push_back(swapped ? b : a);
        values.push_back(swapped ? a : b);
    }
}

std::string MDLSketchCountedPoints::Data() const
{
    // Counts whole points, so a single value left over at the end is not written and the count
    // always agrees with the words that follow it.
    int32_t count = static_cast<int32_t>(values.size() / 2);
    std::string points;
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = values[2 * static_cast<size_t>(i)];
        int32_t y = values[2 * static_cast<size_t>(i) + 1];
        bool swapped = SketchWriteEncoding() == SketchEncoding::BinaryBigEndian;
        // Each point brings its own leading separator, as the count stands before it. The order
        // follows the encoding being written, not the one that was read, so a sketch can change
        // encoding without swapping its axes.
        points += SketchSeparator() + EncodeWord(swapped ? y : x) + SketchSeparator() + EncodeWord(swapped ? x : y);
    }
    std::string out;
    // The size in bytes of what follows: 2 for the count word and 4 for the two words of each
    // point, so three points give 14. The text form has no such size.
    if (!IsText()) out = EncodeWord(2 + 4 * count);
    return out + EncodeWord(count) + points;
}

void MDLSketchCountedPoints::Offset(double firstDelta, double secondDelta)
{
    OffsetAlternating(values, firstDelta, secondDelta);
}

std::unique_ptr<MDLSketchRect> MDLSketchCountedPoints::BoundingRect(const std::set<const MDLSketchObj*>* exclude) const
{
    if (exclude && exclude->count(this)) return nullptr;
    // Without a whole point there is nothing to start from, so the base class answers with the
    // union over the children.
    if (values.size() < 2) return MDLSketchObj::BoundingRect(exclude);
    // Starts from the first point, not from zeros, which would stretch the result to the origin.
    // The points (5, 9) and (2, 12) give left 2, top 9, right 5, bottom 12.
    auto rect = std::make_unique<MDLSketchRect>(13, values[1], values[0], values[1], values[0]);
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        rect->left = std::min(rect->left, values[i]);
        rect->right = std::max(rect->right, values[i]);
        rect->top = std::min(rect->top, values[i + 1]);
        rect->bottom = std::max(rect->bottom, values[i + 1]);
    }
    return rect;
}

void MDLSketchCountedPointPairs::Parse(SketchDataStream& in)
{
    if (in.AtEnd()) return;
    // The count is in groups of four words, two points each, so a count of 2 reads 8 words.
    int32_t count = in.ReadByte();
    // In 64 bits: a text count can be as large as a long, and the product must not overflow.
    for (int64_t i = 0; i < int64_t(count) * 4; ++i) values.push_back(in.ReadWord());
}

std::string MDLSketchCountedPointPairs::Data() const
{
    // Only complete groups are counted and written: 9 values give a count of 2 and 8 words.
    size_t groups = values.size() / 4;
    std::string out = EncodeByte(static_cast<int32_t>(groups));
    for (size_t i = 0; i < groups * 4; ++i) out += SketchSeparator() + EncodeWord(values[i]);
    return out;
}

void MDLSketchCountedPointPairs::Offset(double firstDelta, double secondDelta)
{
    OffsetAlternating(values, firstDelta, secondDelta);
}

// ---- Lists ----------------------------------------------------------------

void MDLSketchCountedWords::Parse(SketchDataStream& in)
{
    // A count of zero or less leaves the list empty. A count that goes well past the data ends in
    // the stream's ffBinaryError, because a read on a stream that has run out throws.
    int32_t count = in.ReadByte();
    for (int32_t i = 0; i < count; ++i) values.push_back(in.ReadWord());
}

std::string MDLSketchCountedWords::Data() const
{
    std::string out = EncodeByte(static_cast<int32_t>(values.size()));
    for (int32_t value : values) out += SketchSeparator() + EncodeWord(value);
    return out;
}

void MDLSketchWords::Parse(SketchDataStream& in)
{
    // Up to the end of the data; a value the data ends inside is dropped.
    try {
        for (;;) {
            int32_t value = in.ReadWord();
            // Must stand between the read and the push: the read that finds no data returns -1,
            // which would otherwise be stored as a last value. Testing for -1 itself would not do,
            // since it can be a real word.
            if (in.RanOut()) break;
            values.push_back(value);
        }
    } catch (const ffBinaryError&) {
    }
}

std::string MDLSketchWords::Data() const { return Join(values, EncodeWord); }

void MDLSketchArrowSize::Parse(SketchDataStream& in)
{
    // All the words come before all the bytes, and Data writes them in the same order.
    for (int32_t& word : words) word = in.ReadWord();
    for (int32_t& byte : bytes) byte = in.ReadByte();
}

std::string MDLSketchArrowSize::Data() const
{
    return Join(words, EncodeWord) + SketchSeparator() + Join(bytes, EncodeByte);
}

void MDLSketchArrowShaftSize::Parse(SketchDataStream& in)
{
    spacing = in.ReadFloat();
    value = in.ReadByte();
}

std::string MDLSketchArrowShaftSize::Data() const
{
    // With two separators in a row, the text form has two blanks between the values; in the binary
    // encodings the separator is empty and the values adjoin.
    return EncodeFloat(spacing) + SketchSeparator() + SketchSeparator() + EncodeByte(value);
}

std::string MDLSketchSGroupAtchData::Serialize() const
{
    // Begins with a separator, unlike Join, so that the entries can be appended straight after the
    // leading bytes and after one another.
    std::string out;
    for (int32_t word : words) out += SketchSeparator() + EncodeWord(word);
    for (int32_t byte : bytes) out += SketchSeparator() + EncodeByte(byte);
    return out;
}

void MDLSketchSGroupNewAtch::Parse(SketchDataStream& in)
{
    // Read outside the try block, so data that breaks off early among these bytes can still make
    // Parse throw, while a break in the entries after them just ends the list.
    for (int32_t& byte : bytes) byte = in.ReadByte();
    try {
        for (;;) {
            MDLSketchSGroupAtchData entry;
            for (int32_t& word : entry.words) word = in.ReadWord();
            for (int32_t& byte : entry.bytes) byte = in.ReadByte();
            // An entry is stored only once it is complete. If its last byte is missing, that read
            // returns -1 and this test drops the entry; if more is missing, the next read throws
            // and the handler ends the loop with the earlier entries kept.
            if (in.RanOut()) break;
            entries.push_back(entry);
        }
    } catch (const ffBinaryError&) {
    }
}

std::string MDLSketchSGroupNewAtch::Data() const
{
    std::string out = Join(bytes, EncodeByte);
    for (const MDLSketchSGroupAtchData& entry : entries) out += entry.Serialize();
    return out;
}

std::string MDLSketchRLogicData::Serialize() const
{
    const std::string& s = SketchSeparator();
    std::string data = EncodeByte(first) + s + EncodeString(text) + s + EncodeByte(second) + s + EncodeByte(third);
    // The entry becomes a complete record with code 50: a temporary record without children serves
    // only to frame the data. Entries of MDLSketchSGroupNewAtch, by contrast, are bare values
    // without framing.
    return MDLSketchObj(50).Serialize(data);
}

void MDLSketchRLogic::Parse(SketchDataStream& in)
{
    int32_t count = in.ReadByte();
    for (int32_t i = 0; i < count; ++i) {
        MDLSketchRLogicData entry;
        // The order byte, text, byte, byte is the one that MDLSketchRLogicData::Serialize writes.
        // The entries have no fixed length because of the text, so each must be read in full to
        // find the next.
        entry.first = in.ReadByte();
        entry.text = in.ReadString();
        entry.second = in.ReadByte();
        entry.third = in.ReadByte();
        entries.push_back(entry);
    }
}

std::string MDLSketchRLogic::Data() const
{
    std::string out;
    bool first = true;
    for (const MDLSketchRLogicData& entry : entries) {
        if (!first) out += SketchSeparator();
        out += entry.Serialize();
        first = false;
    }
    return out;
}

// ---- Factory ----------------------------------------------------------------

namespace {

// Links the table of codes to the classes. A new class needs a value here, a row in kRecordKinds
// and a case in MakeFields.
enum class RecordKind {
    Plain, ObjObj, Byte, ByteQuint, Word, WordPair, CountedWords, Words, Float, FloatPair, FloatTriple,
    Color, String, Ptr, Font, Rect, Point, PointPair, PointQuad, CountedPoints, CountedPointPairs,
    ArrowSize, ArrowShaftSize, SGroupNewAtch, RLogic,
};

// Both ends are included: {27, 32} covers the six codes 27 to 32, and a single code has the same
// number twice.
struct CodeRange {
    int32_t first;
    int32_t last;
    RecordKind kind;
};

// Which class each property code makes.
const CodeRange kRecordKinds[] = {
    {3, 3, RecordKind::ObjObj},
    {1, 1, RecordKind::Byte}, {5, 5, RecordKind::Byte}, {9, 9, RecordKind::Byte}, {27, 32, RecordKind::Byte},
    {38, 38, RecordKind::Byte}, {40, 44, RecordKind::Byte}, {46, 46, RecordKind::Byte}, {49, 49, RecordKind::Byte},
    {53, 54, RecordKind::Byte}, {56, 57, RecordKind::Byte}, {59, 59, RecordKind::Byte}, {62, 62, RecordKind::Byte},
    {66, 66, RecordKind::Byte}, {74, 74, RecordKind::Byte}, {76, 76, RecordKind::Byte}, {80, 80, RecordKind::Byte},
    {82, 84, RecordKind::Byte}, {92, 92, RecordKind::Byte}, {98, 98, RecordKind::Byte}, {220, 220, RecordKind::Byte},
    {228, 228, RecordKind::Byte}, {231, 231, RecordKind::Byte}, {233, 233, RecordKind::Byte},
    {241, 241, RecordKind::Byte}, {247, 247, RecordKind::Byte}, {253, 253, RecordKind::Byte},
    {255, 255, RecordKind::Byte}, {257, 257, RecordKind::Byte},
    {246, 246, RecordKind::ByteQuint},
    {2, 2, RecordKind::Word}, {12, 12, RecordKind::Word}, {23, 23, RecordKind::Word}, {26, 26, RecordKind::Word},
    {37, 37, RecordKind::Word}, {67, 67, RecordKind::Word}, {96, 96, RecordKind::Word}, {204, 204, RecordKind::Word},
    {206, 208, RecordKind::Word}, {224, 225, RecordKind::Word}, {244, 245, RecordKind::Word},
    {249, 250, RecordKind::Word}, {256, 256, RecordKind::Word},
    {39, 39, RecordKind::WordPair}, {48, 48, RecordKind::WordPair},
    {24, 24, RecordKind::CountedWords}, {51, 51, RecordKind::CountedWords}, {60, 60, RecordKind::CountedWords},
    {68, 68, RecordKind::Words}, {251, 251, RecordKind::Words},
    {70, 73, RecordKind::Float}, {75, 75, RecordKind::Float}, {78, 78, RecordKind::Float},
    {227, 227, RecordKind::Float}, {234, 234, RecordKind::Float}, {236, 236, RecordKind::Float},
    {22, 22, RecordKind::FloatPair}, {223, 223, RecordKind::FloatTriple},
    {88, 89, RecordKind::Color},
    {25, 25, RecordKind::String}, {36, 36, RecordKind::String}, {52, 52, RecordKind::String},
    {64, 65, RecordKind::String}, {69, 69, RecordKind::String}, {77, 77, RecordKind::String},
    {202, 203, RecordKind::String}, {232, 232, RecordKind::String}, {248, 248, RecordKind::String},
    {252, 252, RecordKind::String}, {254, 254, RecordKind::String},
    {21, 21, RecordKind::Ptr}, {85, 85, RecordKind::Ptr},
    {11, 11, RecordKind::Font}, {13, 14, RecordKind::Rect}, {15, 15, RecordKind::Point},
    {16, 16, RecordKind::PointPair}, {205, 205, RecordKind::PointQuad}, {17, 17, RecordKind::CountedPoints},
    {242, 242, RecordKind::CountedPointPairs}, {229, 229, RecordKind::ArrowSize},
    {230, 230, RecordKind::ArrowShaftSize}, {164, 164, RecordKind::SGroupNewAtch}, {50, 50, RecordKind::RLogic},
};

// The first matching row wins. The ranges do not overlap, so the order of the rows has no effect;
// a new range must keep it that way. A code in no row, such as 4, is Plain.
RecordKind KindOf(int32_t code)
{
    for (const CodeRange& range : kRecordKinds)
        if (code >= range.first && code <= range.last) return range.kind;
    return RecordKind::Plain;
}

std::unique_ptr<MDLSketchFields> MakeFields(RecordKind kind, int32_t code)
{
    // Without a default label, compilers can warn about a kind that has no case. Plain leaves the
    // switch and gives null, which tells MakeSketchRecord to use the base class.
    switch (kind) {
    case RecordKind::ObjObj: return std::make_unique<MDLSketchObjObj>(code);
    case RecordKind::Byte: return std::make_unique<MDLSketchByte>(code);
    case RecordKind::ByteQuint: return std::make_unique<MDLSketchByteQuint>(code);
    case RecordKind::Word: return std::make_unique<MDLSketchWord>(code);
    case RecordKind::WordPair: return std::make_unique<MDLSketchWordPair>(code);
    case RecordKind::CountedWords: return std::make_unique<MDLSketchCountedWords>(code);
    case RecordKind::Words: return std::make_unique<MDLSketchWords>(code);
    case RecordKind::Float: return std::make_unique<MDLSketchFloat>(code);
    case RecordKind::FloatPair: return std::make_unique<MDLSketchFloatPair>(code);
    case RecordKind::FloatTriple: return std::make_unique<MDLSketchFloatTriple>(code);
    case RecordKind::Color: return std::make_unique<MDLSketchColor>(code);
    case RecordKind::String: return std::make_unique<MDLSketchString>(code);
    case RecordKind::Ptr: return std::make_unique<MDLSketchPtr>(code);
    case RecordKind::Font: return std::make_unique<MDLSketchFont>(code);
    case RecordKind::Rect: return std::make_unique<MDLSketchRect>(code);
    case RecordKind::Point: return std::make_unique<MDLSketchPoint>(code);
    case RecordKind::PointPair: return std::make_unique<MDLSketchPointPair>(code);
    case RecordKind::PointQuad: return std::make_unique<MDLSketchPointQuad>(code);
    case RecordKind::CountedPoints: return std::make_unique<MDLSketchCountedPoints>(code);
    case RecordKind::CountedPointPairs: return std::make_unique<MDLSketchCountedPointPairs>(code);
    case RecordKind::ArrowSize: return std::make_unique<MDLSketchArrowSize>(code);
    case RecordKind::ArrowShaftSize: return std::make_unique<MDLSketchArrowShaftSize>(code);
    case RecordKind::SGroupNewAtch: return std::make_unique<MDLSketchSGroupNewAtch>(code);
    case RecordKind::RLogic: return std::make_unique<MDLSketchRLogic>(code);
    case RecordKind::Plain: break;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<MDLSketchObj> MakeSketchRecord(int32_t code, const std::string& data, SketchEncoding encoding)
{
    std::unique_ptr<MDLSketchFields> record = MakeFields(KindOf(code), code);
    // A code without a field class still gives a record, so it keeps its place in the tree and can
    // take children; the data passed in is not stored in it.
    if (!record) return std::make_unique<MDLSketchObj>(code);
    SketchDataStream in(data, encoding);
    // The stream lives only for this call, so Parse has to copy what it keeps. If it throws, the
    // half-filled record is freed and the error reaches the caller. Data left over after the last
    // field is ignored.
    record->Parse(in);
    return record;
}
