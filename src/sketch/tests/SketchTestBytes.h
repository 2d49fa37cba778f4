// Byte-by-byte builders of sketch records for the tests.
#pragma once

#include <cstdint>
#include <string>

#include "sketch/MDLSketchObj.h"

namespace sketch_test {

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values) out.push_back(static_cast<char>(value));
    return out;
}

// One binary record: type byte(s), length word (data + 2), data.
inline std::string Record(int32_t code, const std::string& data, bool bigEndian = false)
{
    std::string out;
    if (code > 254) {
        out.push_back(static_cast<char>(255));
        out.push_back(static_cast<char>(code - 254));
    } else {
        out.push_back(static_cast<char>(code));
    }
    size_t length = data.size() + 2;
    char low = static_cast<char>(length & 0xFF);
    char high = static_cast<char>((length >> 8) & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
    return out + data;
}

inline std::string WordLE(int32_t v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
inline std::string WordBE(int32_t v) { return Bytes({(v >> 8) & 0xFF, v & 0xFF}); }

// An object record of this kind, followed by its property records.
inline std::string Object(int32_t kind, const std::string& properties = "") { return Record(3, Bytes({kind})) + properties; }
// A record of one byte.
inline std::string Byte(int32_t code, int32_t value) { return Record(code, Bytes({value})); }

} // namespace sketch_test
