// SVXString: a styled string of the interchange format, text bytes in a code
// page plus style runs, with its binary value form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SVXDataSource;
class SVXDataSink;

// One style run: from start on, the text has this font, face, size and colour.
struct SVXStyleRun {
    uint16_t start = 0;
    uint16_t font = 0xFFFF;
    uint16_t face = 0;
    uint16_t size = 0;
    uint16_t color = 0xFFFF;
    bool operator==(const SVXStyleRun&) const = default;
};

class SVXString {
public:
    SVXString() = default;
    SVXString(std::string text) : str(std::move(text)) {}

    // Reads a value of the given length (count, runs, text).
    void Read(SVXDataSource& source, size_t length);
    // Writes the value body: count, runs, text.
    void Write(SVXDataSink& sink) const;
    size_t EncodedLength() const { return 2 + 10 * runs.size() + str.size(); }
    // Appends the other's text, shifting its runs by this text's old length.
    void Append(const SVXString& other);
    bool empty() const { return str.empty(); }

    std::string str;
    std::vector<SVXStyleRun> runs;
};
