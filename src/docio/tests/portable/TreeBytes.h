// Helpers of the docio tests: interchange streams built byte by byte in either byte order, and
// streams written by the interchange library's own writer.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/kvIsotopes.h"
#include "docio/portable/CSVXObject.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLParser.h"
#include "interchange/tests/SVXTestSupport.h"

namespace docio_test {

// Stream bytes; big-endian streams carry the mark 01 02 03 04 and every value reversed.
class Bytes {
public:
    explicit Bytes(bool bigEndian = false) : big_(bigEndian) {}
    Bytes& u8(unsigned v) { s_.push_back(static_cast<char>(v & 0xFF)); return *this; }
    Bytes& u16(unsigned v) { return big_ ? u8(v >> 8).u8(v) : u8(v).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return big_ ? u16(v >> 16).u16(v & 0xFFFF) : u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& raw(const std::string& bytes) { s_ += bytes; return *this; }
    Bytes& header() {
        raw("VjSV0100");
        if (big_) raw(std::string("\x01\x02\x03\x04", 4));
        else raw(std::string("\x04\x03\x02\x01", 4));
        return raw(std::string(16, '\0'));
    }
    Bytes& headerWithMark(const std::string& mark) { return raw("VjSV0100").raw(mark).raw(std::string(16, '\0')); }
    Bytes& prop(unsigned tag, const std::string& payload) {
        u16(tag).u16(static_cast<unsigned>(payload.size()));
        return raw(payload);
    }
    Bytes& prop16(unsigned tag, unsigned value) { return u16(tag).u16(2).u16(value); }
    Bytes& prop32(unsigned tag, uint32_t value) { return u16(tag).u16(4).u32(value); }
    Bytes& object(unsigned tag, uint32_t id) { return u16(tag).u32(id); }
    Bytes& end() { return u16(0); }
    const std::string& str() const { return s_; }
    bool big() const { return big_; }

private:
    bool big_;
    std::string s_;
};

// Payload bytes in the byte order of a Bytes builder.
inline std::string Le16(unsigned v) { return Bytes().u16(v).str(); }
inline std::string Le32(uint32_t v) { return Bytes().u32(v).str(); }

inline std::unique_ptr<CSVXObject> ReadTree(const std::string& bytes, OSErr* status = nullptr) {
    std::unique_ptr<CSVXObject> tree;
    const OSErr result = ReadInterchangeTreeFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), tree);
    if (status) *status = result;
    return tree;
}

inline OSErr StatusOf(const std::string& bytes) {
    OSErr status = 0;
    ReadTree(bytes, &status);
    return status;
}

// The stream the interchange library writes for a document: header, then its record.
inline std::string WriteStream(const SVXObject& document) {
    return svxtest::WriteStream(document);
}

// An SVXML text parsed by the library's XML reader and written as a binary stream.
inline std::string StreamFromXML(const std::string& xml) {
    SVXMLParser parser;
    if (!parser.Parse(xml.data(), xml.size(), true) || !parser.Document())
        throw std::runtime_error("fixture is not SVXML");
    return WriteStream(*parser.Document());
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file in a folder given by the build.
inline std::string PathOf(const char* folder, const char* name) {
    std::string path(folder);
    path.append("/");
    path.append(name);
    return path;
}

// The element table the build stages beside the program, as the element layer's reader.
inline int16_t ReadShippedElements(bool* force, std::string* text) {
    if (*force || text->empty()) *text = ReadFile(PathOf(SKELVANE_STAGED_ITEMS, "Isotopes Table.txt"));
    *force = true;
    return 0;
}

inline int16_t LoadShippedElements() {
    kvIsotopeTableHost host;
    host.readIfNewer = ReadShippedElements;
    Elements_SetHost(host);
    return Elements_Load();
}

} // namespace docio_test
