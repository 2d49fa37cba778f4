// The edit-text record written for the text objects of a built sketch: the
// characters with their style runs, in the layout of the write encoding
// (two binary layouts and a small rich-text document in the text encoding).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sketch/MDLSketchObj.h"

// One style run: from start on, the text has this font, style, size (tenths
// of a point) and colour (16-bit components).
struct MDLSketchEditTextRun {
    int32_t start = 0;
    std::string fontName;
    int32_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 raised, 16 lowered, 32 "\m"
    int32_t size = 0;
    int32_t red = 0, green = 0, blue = 0;
};

class MDLSketchEditText : public MDLSketchObj {
public:
    explicit MDLSketchEditText(int32_t code = 21) : MDLSketchObj(code) {}

    std::string Serialize(const std::string& data) const override;
    // The record's data in the current write encoding.
    std::string Data() const;

    std::string text;
    bool flag = false;
    int32_t justification = 0;  // -1, 0, 1 write 20, 17, 18
    std::vector<MDLSketchEditTextRun> runs;

private:
    std::string BigEndianData() const;
    std::string LittleEndianData() const;
    std::string TextData() const;
    // Where run i's characters begin (the first run's at 0).
    size_t RunStart(size_t i) const;
    // The number of runs that start inside the text.
    size_t RunsInside() const;
    // The end of run i's characters.
    size_t RunEnd(size_t i) const;
};

// The text as it may stand in the rich-text layout: "\", "{" and "}" escaped
// with a backslash, "$" and bytes from 0x80 as "\'hh".
std::string SketchRTFEscape(const std::string& text);
