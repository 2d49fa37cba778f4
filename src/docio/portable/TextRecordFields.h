// What an interchange text record gives a document text: its style runs in document units, its
// characters, rotation, own justification and line height, word-wrap width, label alignment and
// line starts. The text converter applies them to the text object of the text layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docio/portable/CSVXObject.h"

// The default style of a text: the label or caption font, face and size of the drawing.
struct SVXTextDefaults {
    int16_t font = 0;
    uint8_t face = 0;
    double size = 0.0;
};

struct SVXTextRun {
    int16_t start = 0;
    int16_t font = 0; // file font ID, or the default font
    double size = 0.0;
    uint8_t face = 0;
    int16_t color = 3; // file colour index (-1 already made 3)
};

struct SVXTextFields {
    bool hasText = false;   // a non-empty Text payload
    bool fileRuns = false;  // the payload held at least one run
    std::vector<SVXTextRun> runs;
    std::string characters; // trailing white space removed
    bool blank = true;      // no characters, or nothing but blanks, newlines and carriage returns
    int32_t rotation = 0;   // whole degrees
    bool ownJustification = false;
    int32_t justification = 0;
    double wordWrapWidth = 0.0;
    bool ownLineHeight = false;
    int32_t lineHeight = 0;
    int32_t alignment = 15; // label alignment code
    std::vector<int16_t> lineStarts;
};

// Reads a text record; twipsPerPixel is the screen's document units per pixel. Raises -50 for a
// record without Text and -39 for a payload that ends inside its runs.
SVXTextFields TextRecord_Read(const CSVXObject& record, const SVXTextDefaults& defaults, double twipsPerPixel,
                              bool swap);

// The label alignment code of a LabelAlignment value (Auto 15, Left 7, Center 8, Right 9, Above
// 13, Below 14).
int32_t TextRecord_AlignmentCode(int32_t value);

// A 16.16 angle in degrees rounded to whole degrees.
int32_t TextRecord_RoundRotation(int32_t fixed);
