// The sketch record stream: the record base class, the whole stream, the
// three encodings, the value readers and encoders, and the record framing
// by which the flat stream of records becomes a tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <set>
#include <string>
#include <vector>

enum class SketchEncoding : int32_t { BinaryBigEndian = 0, BinaryLittleEndian = 1, Text = 2 };

// An in-memory stream over a record's data (or a whole file) in one encoding.
// A read that finds no byte returns -1 and marks the stream; every read on a
// marked stream throws ffBinaryError "Unexpected end of file.".
class SketchDataStream {
public:
    SketchDataStream(std::string bytes, SketchEncoding encoding);

    SketchEncoding Encoding() const { return encoding_; }
    bool AtEnd() const { return position_ >= bytes_.size(); }
    // Whether a read has run out of bytes.
    bool RanOut() const { return ranOut_; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }
    const std::string& Bytes() const { return bytes_; }

    int32_t ReadByte();
    int32_t ReadWord();
    double ReadFloat();
    std::string ReadString();
    // Exactly count bytes; throws when fewer remain.
    std::string ReadBytes(size_t count);

    // Framing helpers: the next byte or -1 (marks the stream), skipping none.
    int32_t GetRaw();
    void SkipWhitespace();
    // The next whitespace-delimited token (empty at the end).
    std::string ReadToken();
    // Everything up to, not including, the next '$' or the end.
    std::string ReadUntilDollar();

private:
    void CheckNotEnded() const;
    // Text: the next number token (empty when none: the stream is marked);
    // false at the end.
    bool ReadNumberText(bool real, std::string& text);

    std::string bytes_;
    size_t position_ = 0;
    bool ranOut_ = false;
    SketchEncoding encoding_;
};

// Trims blank, tab, line feed, vertical tab, form feed and carriage return.
std::string SketchTrim(const std::string& text);

// The write encoding and separator of the stream being written; set by
// WriteSketchStream and read by every Serialize.
SketchEncoding SketchWriteEncoding();
const std::string& SketchSeparator();
// Sets both (the separator is " " for Text, empty otherwise).
void SketchSetWriteEncoding(SketchEncoding encoding);
// The read encoding of the last sketch read.
SketchEncoding SketchReadEncoding();

std::string EncodeByte(int32_t value);
std::string EncodeWord(int32_t value);
std::string EncodeFloat(double value);
std::string EncodeString(const std::string& text);

class MDLSketchRect;
class SVXObject;

// A sketch record: its property code and the records nested under it.
class MDLSketchObj {
public:
    explicit MDLSketchObj(int32_t code) : type(code) {}
    virtual ~MDLSketchObj() = default;
    MDLSketchObj(const MDLSketchObj&) = delete;
    MDLSketchObj& operator=(const MDLSketchObj&) = delete;

    // The record in the write encoding, then its children. The plain form
    // encodes the given data; subclasses build their own.
    virtual std::string Serialize(const std::string& data) const;
    // Moves coordinates; the plain form moves every child.
    virtual void Offset(double firstDelta, double secondDelta);
    // The union of the coordinates under this record, null when none; a
    // record in the exclusion set gives none.
    virtual std::unique_ptr<MDLSketchRect> BoundingRect(const std::set<const MDLSketchObj*>* exclude) const;

    MDLSketchObj* FindChildOfType(int32_t code) const;
    // The first child object-start record of that object type.
    MDLSketchObj* FindObjectOfKind(int32_t objectType) const;
    void AddChild(std::unique_ptr<MDLSketchObj> child) { children.push_back(std::move(child)); }

    int32_t type;
    std::vector<std::unique_ptr<MDLSketchObj>> children;
};

// A whole sketch: its children are the stream's top-level records.
class MDLSketchFile : public MDLSketchObj {
public:
    MDLSketchFile() : MDLSketchObj(0) {}
    // Reads a whole sketch from the stream's start; throws ffBinaryError.
    explicit MDLSketchFile(std::istream& in);
    explicit MDLSketchFile(const std::string& bytes);
    // Builds the sketch of an interchange document's first page; any other
    // root, or a document without a page, gives a sketch without records.
    // Throws std::runtime_error "font not found in font table" for a font ID
    // missing from the document's font table.
    explicit MDLSketchFile(const SVXObject& root);

    // The encoding the sketch was read in.
    SketchEncoding encoding = SketchEncoding::Text;

private:
    void Read(std::string bytes);
};

// Deepest nesting of sub-sketches a stream may hold.
constexpr int32_t kSketchMaxNesting = 64;

// The encoding of a stream from its first three bytes.
SketchEncoding DetectSketchEncoding(const std::string& bytes);

// The whole sketch in the given encoding; throws ffBinaryError for a record
// too long for its length word.
std::string WriteSketchStream(const MDLSketchFile& file, SketchEncoding encoding);
