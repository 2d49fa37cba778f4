// Helpers of the interchange tests: building streams byte by byte, writing
// and reading trees in both forms.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXMLParser.h"

namespace svxtest {

// Little-endian byte builder.
class Bytes {
public:
    Bytes& u8(unsigned v) { s_.push_back(static_cast<char>(v)); return *this; }
    Bytes& u16(unsigned v) { u8(v & 0xFF); return u8((v >> 8) & 0xFF); }
    Bytes& u32(uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
    Bytes& raw(const std::string& bytes) { s_ += bytes; return *this; }
    Bytes& header()
    {
        raw("VjSV0100");
        u32(0x01020304);
        for (int i = 0; i < 4; ++i)
            u32(0);
        return *this;
    }
    // Property record with a 2-byte length.
    Bytes& prop(unsigned tag, const std::string& value) { u16(tag); u16(static_cast<unsigned>(value.size())); return raw(value); }
    Bytes& object(unsigned tag, uint32_t id) { u16(tag); return u32(id); }
    Bytes& end() { return u16(0); }
    const std::string& str() const { return s_; }
    operator std::string() const { return s_; }

private:
    std::string s_;
};

inline std::string Le16(unsigned v) { return Bytes().u16(v).str(); }
inline std::string Le32(uint32_t v) { return Bytes().u32(v).str(); }

// The object record of an object.
inline std::string WriteBinary(const SVXObject& object)
{
    std::ostringstream out;
    SVXostream sink(out);
    object.Write(sink);
    return out.str();
}

// Only the properties an object writes.
inline std::string WriteProperties(const SVXObject& object)
{
    std::ostringstream out;
    SVXostream sink(out);
    object.WriteBinaryProperties(sink);
    return out.str();
}

inline std::unique_ptr<SVXDocument> ReadBinary(const std::string& bytes, bool rethrow = true)
{
    SVXMemorySource source(bytes.data(), bytes.size());
    return SVXReadDocument(source, rethrow);
}

// A whole binary stream as the library writes it: the 28-byte header, then the object's record.
inline std::string WriteStream(const SVXObject& object)
{
    return Bytes().header().raw(WriteBinary(object));
}

// A header and an object's record, read back as a document.
inline std::unique_ptr<SVXDocument> RoundTripBinary(const SVXObject& object)
{
    return ReadBinary(WriteStream(object));
}

inline std::string ToXML(const SVXObject& object)
{
    std::ostringstream out;
    object.WriteXML(out);
    return out.str();
}

// Parses a whole text; throws std::runtime_error "line N: message" on malformed XML.
inline std::unique_ptr<SVXMLParser> ParseXML(const std::string& text)
{
    auto parser = std::make_unique<SVXMLParser>();
    if (!parser->Parse(text.data(), text.size(), true))
        throw std::runtime_error("line " + std::to_string(parser->ErrorLine()) + ": " + parser->ErrorText());
    return parser;
}

// The message of the exception a call raises, or "" when it raises none.
template <typename F>
std::string ErrorOf(F&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Restores the newline text when a test ends.
struct NewlineScope {
    std::string saved = SVXNewline;
    explicit NewlineScope(const std::string& newline) { SVXSetNewline(newline); }
    ~NewlineScope() { SVXSetNewline(saved); }
};

}  // namespace svxtest
