/*
 * Reads a sketch from text or from binary data of either byte order into a tree of records, and
 * writes such a tree back. Reading finds the encoding from the first three bytes, wraps the data
 * in a SketchDataStream and lets SketchRecordReader sort the flat run of records into parents and
 * children. Writing sets a global encoding first, which Serialize and the Encode functions then
 * consult. That encoding and its separator are shared by the whole process, so two writes must not
 * overlap, and values must be encoded after the encoding is set.
 */
#include "sketch/MDLSketchObj.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "formats/FormatShared.h"
#include "interchange/SVXMLForm.h"
#include "sketch/MDLSketchRecords.h"
#include "sketch/SketchNames.h"

namespace {

const char kEndOfFile[] = "Unexpected end of file.";

// Holds the encoding of the last file read. Input too short to hold a record leaves it as it was.
SketchEncoding gReadEncoding = SketchEncoding::Text;
SketchEncoding gWriteEncoding = SketchEncoding::Text;
// Follows gWriteEncoding: a blank for text, empty for binary. Change both through
// SketchSetWriteEncoding, or binary records would gain stray blanks.
std::string gSeparator = " ";

// Compares with fixed characters, so neither the locale nor bytes above 127 affect the result, as
// they could with std::isspace.
bool IsTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A whole number stops at a point: "1.5" read as an integer gives 1 and leaves ".5" in the stream.
bool IsNumberChar(char c, bool real)
{
    if ((c >= '0' && c <= '9') || c == '-' || c == '+') return true;
    return real && (c == '.' || c == 'e' || c == 'E');
}

} // namespace

// Text made up of blanks alone comes back empty, since the second loop stops where the first one
// ended.
std::string SketchTrim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsTrimmed(text[first])) ++first;
    while (last > first && IsTrimmed(text[last - 1])) --last;
    return text.substr(first, last - first);
}

SketchEncoding SketchWriteEncoding() { return gWriteEncoding; }
const std::string& SketchSeparator() { return gSeparator; }
SketchEncoding SketchReadEncoding() { return gReadEncoding; }

void SketchSetWriteEncoding(SketchEncoding encoding)
{
    gWriteEncoding = encoding;
    gSeparator = encoding == SketchEncoding::Text ? " " : "";
}

// ---- Value reading --------------------------------------------------------

SketchDataStream::SketchDataStream(std::string bytes, SketchEncoding encoding)
    : bytes_(std::move(bytes)), encoding_(encoding)
{
}

// Running out is reported late: the read that meets the end returns a fallback value and sets
// ranOut_, and the next value read throws here.
void SketchDataStream::CheckNotEnded() const
{
    if (ranOut_) throw ffBinaryError(kEndOfFile);
}

// Gives 0 to 255, or -1 at the end. The cast through unsigned char keeps a byte of 255 from
// looking like that -1.
int32_t SketchDataStream::GetRaw()
{
    if (position_ >= bytes_.size()) {
        ranOut_ = true;
        return -1;
    }
    return static_cast<unsigned char>(bytes_[position_++]);
}

void SketchDataStream::SkipWhitespace()
{
    while (position_ < bytes_.size() && IsTrimmed(bytes_[position_])) ++position_;
}

// Returns an empty token only when nothing but blanks is left, which ReadHeader takes as the
// normal end.
std::string SketchDataStream::ReadToken()
{
    SkipWhitespace();
    size_t start = position_;
    while (position_ < bytes_.size() && !IsTrimmed(bytes_[position_])) ++position_;
    return bytes_.substr(start, position_ - start);
}

std::string SketchDataStream::ReadUntilDollar()
{
    // A "$" after an odd number of backslashes is an escaped character of a
    // quoted string, not the start of the next record.
    size_t end = bytes_.find('$', position_);
    // After one backslash the dollar belongs to the string and the search goes on; after two, the
    // backslashes are an escaped pair and the dollar starts a record.
    while (end != std::string::npos) {
        size_t backslashes = 0;
        while (end - backslashes > position_ && bytes_[end - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) break;
        end = bytes_.find('$', end + 1);
    }
    // The last record has no dollar after it and runs to the end of the data.
    if (end == std::string::npos) end = bytes_.size();
    std::string text = bytes_.substr(position_, end - position_);
    // Stops on the dollar itself, so that the next ReadToken returns it as part of the record's
    // name.
    position_ = end;
    return text;
}

// False means that only blanks were left. True with an empty text means that something other than
// a number stood there; the callers' from_chars then fails and leaves their value at 0.
bool SketchDataStream::ReadNumberText(bool real, std::string& text)
{
    SkipWhitespace();
    if (AtEnd()) {
        ranOut_ = true;
        return false;
    }
    size_t start = position_;
    while (position_ < bytes_.size() && IsNumberChar(bytes_[position_], real)) ++position_;
    if (position_ == start) {
        // No number here: the value is 0, and the rest of the data cannot
        // be read as values.
        position_ = bytes_.size();
        ranOut_ = true;
    }
    text = bytes_.substr(start, position_ - start);
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    return true;
}

// In text a byte is written as a plain number and is not limited to 0 to 255 here.
int32_t SketchDataStream::ReadByte()
{
    CheckNotEnded();
    if (encoding_ != SketchEncoding::Text) return GetRaw();
    return ReadWord();
}

// Text gives a number clamped to 32 bits, binary a signed 16-bit value.
int32_t SketchDataStream::ReadWord()
{
    CheckNotEnded();
    if (encoding_ == SketchEncoding::Text) {
        std::string text;
        if (!ReadNumberText(false, text)) return -1;
        int64_t value = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number did not even fit 64 bits and value was left unset, so the sign is taken from
        // the text.
        if (result.ec == std::errc::result_out_of_range) return text[0] == '-' ? INT32_MIN : INT32_MAX;
        if (value < INT32_MIN) return INT32_MIN;
        if (value > INT32_MAX) return INT32_MAX;
        return static_cast<int32_t>(value);
    }
    int32_t first = GetRaw();
    int32_t second = GetRaw();
    if (first < 0) return -1;
    uint16_t high = static_cast<uint16_t>(encoding_ == SketchEncoding::BinaryBigEndian ? first : second);
    uint16_t low = static_cast<uint16_t>(encoding_ == SketchEncoding::BinaryBigEndian ? second : first);
    // The cast to int16_t restores the sign: the big-endian bytes FF FE give 65534, which becomes
    // -2.
    return static_cast<int16_t>(static_cast<uint16_t>(((high & 0xFF) << 8) | (low & 0xFF)));
}

double SketchDataStream::ReadFloat()
{
    CheckNotEnded();
    if (encoding_ == SketchEncoding::Text) {
        std::string text;
        if (!ReadNumberText(true, text)) return -1;
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return std::isfinite(value) ? value : 0;
    }
    uint32_t bits = 0;
    // Collects the four bytes of a single-precision number in either order; 3F 80 00 00 in
    // big-endian data is 1.0.
    for (int32_t i = 0; i < 4; ++i) {
        int32_t byte = GetRaw() & 0xFF;
        if (encoding_ == SketchEncoding::BinaryBigEndian)
            bits = (bits << 8) | static_cast<uint32_t>(byte);
        else
            bits |= static_cast<uint32_t>(byte) << (8 * i);
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Gives exactly count bytes or throws at once, unlike the single value reads, which put the error
// off to the next call.
std::string SketchDataStream::ReadBytes(size_t count)
{
    CheckNotEnded();
    if (count > Remaining()) {
        // A cut record is an error, not data padded with zero bytes.
        position_ = bytes_.size();
        ranOut_ = true;
        throw ffBinaryError(kEndOfFile);
    }
    std::string bytes = bytes_.substr(position_, count);
    position_ += count;
    return bytes;
}

std::string SketchDataStream::ReadString()
{
    std::string text;
    if (encoding_ != SketchEncoding::Text) {
        // In binary data one length byte precedes the characters, so a string has at most 255 of
        // them.
        int32_t length = ReadByte();
        if (length < 0) throw ffBinaryError(kEndOfFile);
        text = ReadBytes(static_cast<size_t>(length));
        return SketchTrim(text);
    }
    CheckNotEnded();
    while (position_ < bytes_.size() && bytes_[position_] == ' ') ++position_;
    // The first character is kept whatever it is. A string that does not open with a quote
    // therefore still runs on to the next unescaped quote or the end of the data.
    int32_t c = GetRaw();
    if (c < 0) return text;
    text.push_back(static_cast<char>(c));
    bool afterBackslash = false;
    // A string without its closing quote ends with the data.
    while (!AtEnd()) {
        c = GetRaw();
        if (c == '"' && !afterBackslash) {
            text.push_back('"');
            break;
        }
        // An unescaped quote has already left the loop, so a quote here is an escaped one. Its
        // backslash is the last character of text and gets overwritten: "a\"b" ends up as a"b once
        // the outer quotes are gone.
        if (c == '"' || (c == '$' && afterBackslash) || (c == '\\' && afterBackslash)) {
            // An escaped quote, dollar or backslash: the escaping backslash goes.
            text.back() = static_cast<char>(c);
            // Cleared so that an escaped backslash does not also escape the character after it.
            afterBackslash = false;
            continue;
        }
        text.push_back(static_cast<char>(c));
        afterBackslash = c == '\\';
    }
    text = SketchTrim(text);
    // Trimming comes first, so blanks outside the quotes go and those inside stay. Without a
    // closing quote the opening one remains in the result.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

// ---- Value encoding -------------------------------------------------------

std::string EncodeByte(int32_t value)
{
    // The remainder keeps its sign: 300 becomes 44, and -1 stays "-1" in text but is the byte 255
    // in binary.
    int32_t reduced = value % 256;
    if (gWriteEncoding == SketchEncoding::Text) return std::to_string(reduced);
    return std::string(1, static_cast<char>(static_cast<uint8_t>(reduced)));
}

std::string EncodeWord(int32_t value)
{
    int32_t reduced = value % 65536;
    if (gWriteEncoding == SketchEncoding::Text) return std::to_string(reduced);
    // Brings a negative remainder into the unsigned range: -2 becomes 65534, written as FF FE in
    // big-endian order and read back by ReadWord as -2.
    uint16_t bits = static_cast<uint16_t>(reduced < 0 ? reduced + 65536 : reduced);
    char high = static_cast<char>(bits >> 8);
    char low = static_cast<char>(bits & 0xFF);
    if (gWriteEncoding == SketchEncoding::BinaryBigEndian) return {high, low};
    return {low, high};
}

std::string EncodeFloat(double value)
{
    if (gWriteEncoding == SketchEncoding::Text) {
        // The largest double needs 309 digits, a sign, a point and five decimals in fixed
        // notation, so 512 characters are enough.
        char buffer[512];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
        if (result.ec != std::errc()) return "0.00000";
        return std::string(buffer, result.ptr);
    }
    float narrow = static_cast<float>(value);
    uint32_t bits = 0;
    std::memcpy(&bits, &narrow, sizeof bits);
    std::string bytes(4, '\0');
    for (int32_t i = 0; i < 4; ++i) {
        // Big-endian order starts with the highest byte, shift 24, and little-endian order with
        // the lowest, shift 0.
        int32_t shift = gWriteEncoding == SketchEncoding::BinaryBigEndian ? 8 * (3 - i) : 8 * i;
        bytes[static_cast<size_t>(i)] = static_cast<char>((bits >> shift) & 0xFF);
    }
    return bytes;
}

std::string EncodeString(const std::string& text)
{
    if (gWriteEncoding != SketchEncoding::Text) {
        // The length must fit in one byte, so a longer string is cut to 255 characters in binary.
        size_t length = text.size() < 255 ? text.size() : 255;
        return std::string(1, static_cast<char>(length)) + text.substr(0, length);
    }
    std::string quoted = "\"";
    for (char c : text) {
        // Escapes the three characters that ReadString restores. An unescaped dollar would also
        // make ReadUntilDollar end the record inside the string.
        if (c == '"' || c == '\\' || c == '$') quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// ---- Records --------------------------------------------------------------

std::string MDLSketchObj::Serialize(const std::string& data) const
{
    std::string out;
    if (gWriteEncoding == SketchEncoding::Text) {
        if (type == 3) out += SVXNewline;
        out += SketchPropertyNameOf(type) + gSeparator + data;
    } else {
        // Codes up to 254 take one byte. Larger ones are written as 255 and the code less 254, so
        // 300 becomes 255, 46 and ReadHeader adds 46 and 254 again. The second byte ends at 255,
        // hence the limit of 509.
        if (type > 254) {
            if (type > 509) throw ffBinaryError("The sketch holds a record code too large to write.");
            out += static_cast<char>(255);
            out += static_cast<char>(type - 254);
        } else {
            out += static_cast<char>(type < 0 ? 0 : type);
        }
        // The stored length includes its own two bytes, so 10 bytes of data are stored as 12.
        // ReadHeader rejects lengths from 0x8000 up, which sets this limit.
        if (data.size() + 2 > 0x7FFF) throw ffBinaryError("A sketch record is too long to write.");
        out += EncodeWord(static_cast<int32_t>(data.size() + 2));
        out += data;
    }
    // Children follow their parent as records of their own and are not counted in its length; the
    // reader rebuilds the nesting from the record codes alone.
    for (const auto& child : children) {
        if (gWriteEncoding == SketchEncoding::Text) out += SVXNewline;
        out += child->Serialize(std::string());
    }
    return out;
}

void MDLSketchObj::Offset(double firstDelta, double secondDelta)
{
    for (const auto& child : children) child->Offset(firstDelta, secondDelta);
}

std::unique_ptr<MDLSketchRect> MDLSketchObj::BoundingRect(const std::set<const MDLSketchObj*>* exclude) const
{
    // Leaving out a record leaves out everything below it as well.
    if (exclude && exclude->count(this)) return nullptr;
    std::unique_ptr<MDLSketchRect> bounds;
    for (const auto& child : children) {
        std::unique_ptr<MDLSketchRect> rect = child->BoundingRect(exclude);
        if (!rect) continue;
        // The first rectangle found becomes the starting value, so the origin does not slip into
        // the bounds. The result stays null if no child has a rectangle.
        if (!bounds) {
            bounds = std::move(rect);
            continue;
        }
        bounds->top = std::min(bounds->top, rect->top);
        bounds->left = std::min(bounds->left, rect->left);
        bounds->bottom = std::max(bounds->bottom, rect->bottom);
        bounds->right = std::max(bounds->right, rect->right);
    }
    return bounds;
}

// Looks at direct children only and returns the first match. The child stays owned by this record.
MDLSketchObj* MDLSketchObj::FindChildOfType(int32_t code) const
{
    for (const auto& child : children)
        if (child->type == code) return child.get();
    return nullptr;
}

MDLSketchObj* MDLSketchObj::FindObjectOfKind(int32_t objectType) const
{
    for (const auto& child : children) {
        if (child->type != 3) continue;
        // The code alone does not prove the class, so the cast is checked before objectType is
        // read.
        auto* object = dynamic_cast<MDLSketchObjObj*>(child.get());
        if (object && object->objectType == objectType) return child.get();
    }
    return nullptr;
}

// ---- Reading the stream ---------------------------------------------------

namespace {

// Reads records from a whole stream; holds the pending record of the
// nesting rules and the depth of sub-sketches.
class SketchRecordReader {
public:
    explicit SketchRecordReader(SketchDataStream& in) : in_(in) {}

    std::unique_ptr<MDLSketchObj> ReadRecord(bool readObjectChildren, bool insideSubSketch);
    void ReadChildren(MDLSketchObj& parent, bool readObjectChildren);
    std::unique_ptr<MDLSketchObj> TakePending() { return std::move(pending_); }

private:
    // The next record's code and data, false at the normal end.
    bool ReadHeader(int32_t& code, std::string& data);

    SketchDataStream& in_;
    // Holds at most one record that was read too early: one that ends the current level and
    // belongs further up. ReadRecord returns null at that moment, and its next call hands the
    // record out.
    std::unique_ptr<MDLSketchObj> pending_;
    int32_t depth_ = 0;
};

bool SketchRecordReader::ReadHeader(int32_t& code, std::string& data)
{
    if (in_.Encoding() == SketchEncoding::Text) {
        std::string token = in_.ReadToken();
        if (token.empty()) return false;
        code = SketchPropertyCodeOf(token);
        data = SketchTrim(in_.ReadUntilDollar());
        return true;
    }
    // Read without the check for an earlier end, because a missing code byte is the regular end of
    // binary data. From here on a missing byte is an error.
    code = in_.GetRaw();
    if (code < 0) return false;
    if (code == 255) {
        int32_t next = in_.ReadByte();
        if (next < 0) throw ffBinaryError(kEndOfFile);
        code = next + 254;
    }
    int32_t first = in_.ReadByte();
    int32_t second = in_.ReadByte();
    // Testing the second byte is enough: had the first been missing, the second read would have
    // thrown.
    if (second < 0) throw ffBinaryError(kEndOfFile);
    uint16_t length = static_cast<uint16_t>(in_.Encoding() == SketchEncoding::BinaryBigEndian ? (first << 8) | second
                                                                                             : (second << 8) | first);
    if (length >= 0x8000) throw ffBinaryError("The sketch holds a damaged record length.");
    // A length of 2 or less covers just the length field itself, so the record has no data.
    data = length > 2 ? in_.ReadBytes(length - 2u) : std::string();
    return true;
}

std::unique_ptr<MDLSketchObj> SketchRecordReader::ReadRecord(bool readObjectChildren, bool insideSubSketch)
{
    // A held record comes before anything new from the stream. An object's children are read only
    // now, at the level it belongs to; a record of type 20 has none.
    if (pending_) {
        std::unique_ptr<MDLSketchObj> record = std::move(pending_);
        if (record->type != 20) ReadChildren(*record, false);
        return record;
    }
    int32_t code = 0;
    std::string data;
    if (!ReadHeader(code, data)) return nullptr;
    if (code == 17 && in_.Encoding() != SketchEncoding::Text) data.erase(0, 2);
    std::unique_ptr<MDLSketchObj> record = MakeSketchRecord(code, data, in_.Encoding());
    switch (code) {
    case 3:
        // Where objects are allowed, the object collects the records after it as children. Inside
        // another object, a new one ends that object instead: in the run 3, a, 3, b the second 3
        // is held while the first closes with a, and then it takes b.
        if (readObjectChildren) {
            ReadChildren(*record, false);
            return record;
        }
        pending_ = std::move(record);
        return nullptr;
    case 19:
        // Each sub-sketch adds a level of recursion, so the limit keeps nested data from
        // exhausting the stack.
        if (++depth_ > kSketchMaxNesting) throw ffBinaryError("The sketch nests sub-sketches too deeply.");
        ReadChildren(*record, true);
        --depth_;
        return record;
    case 20:
        // Type 20 closes a sub-sketch and becomes its last child. Met inside an object, it first
        // ends that object and is held for the sub-sketch around it.
        if (insideSubSketch) return record;
        pending_ = std::move(record);
        return nullptr;
    default:
        return record;
    }
}

void SketchRecordReader::ReadChildren(MDLSketchObj& parent, bool readObjectChildren)
{
    if (in_.AtEnd() && !pending_) return;
    for (;;) {
        std::unique_ptr<MDLSketchObj> record = ReadRecord(readObjectChildren, parent.type == 19);
        if (!record) return;
        bool ends = record->type == 20;
        parent.AddChild(std::move(record));
        // A held record must still be attached when the stream is at its end, so the end alone
        // does not stop the loop.
        if (ends || (in_.AtEnd() && !pending_)) return;
    }
}

} // namespace

SketchEncoding DetectSketchEncoding(const std::string& bytes)
{
    if (bytes.size() < 3) return SketchEncoding::Text;
    if (bytes[0] == '$' || bytes[1] == '$' || bytes[2] == '$') return SketchEncoding::Text;
    // A binary record starts with a code byte and a two-byte length. While the first record is
    // shorter than 256 bytes, the high length byte is zero: 01 06 00 is little-endian and 01 00 06
    // big-endian. The third byte is tested first, so it decides when both are zero.
    if (bytes[2] == 0) return SketchEncoding::BinaryLittleEndian;
    if (bytes[1] != 0) return SketchEncoding::Text;
    return SketchEncoding::BinaryBigEndian;
}

MDLSketchFile::MDLSketchFile(std::istream& in) : MDLSketchObj(0)
{
    Read(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

MDLSketchFile::MDLSketchFile(const std::string& bytes) : MDLSketchObj(0) { Read(bytes); }

void MDLSketchFile::Read(std::string bytes)
{
    // Fewer than three bytes hold no record: an empty sketch.
    if (bytes.size() < 3) return;
    encoding = DetectSketchEncoding(bytes);
    gReadEncoding = encoding;
    SketchDataStream in(std::move(bytes), encoding);
    SketchRecordReader reader(in);
    while (!in.AtEnd()) {
        std::unique_ptr<MDLSketchObj> record = reader.ReadRecord(true, false);
        // At this level null means that a type 20 record was met outside a sub-sketch. Reading
        // stops there and whatever follows it is not read.
        if (!record) break;
        AddChild(std::move(record));
    }
    // Keeps the record that ended the loop, or an object that came last in the data and so has no
    // children.
    if (std::unique_ptr<MDLSketchObj> pending = reader.TakePending()) AddChild(std::move(pending));
}

// Writes the children only, since the file object is just their holder. The chosen encoding stays
// in force after the call.
std::string WriteSketchStream(const MDLSketchFile& file, SketchEncoding encoding)
{
    SketchSetWriteEncoding(encoding);
    std::string out;
    for (const auto& record : file.children) {
        if (encoding == SketchEncoding::Text) {
            // In text a type 20 record gets an empty line before it, on top of the line break each
            // record starts with.
            if (record->type == 20) out += SVXNewline;
            out += SVXNewline;
        }
        out += record->Serialize(std::string());
    }
    return out;
}
