// The steps of the text layout that need nothing but characters, runs and a font measurer: the
// advance of every character, the width available to a line, automatic line breaking, line
// widths from stored line starts, the height and ascent of every line and the frame box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Geometry.h"
#include "text/portable/FormulaClasses.h"
#include "text/portable/TextMeasurer.h"
#include "text/portable/TextStyleRun.h"

// What the layout steps share about one text.
struct TextLayoutInput {
    const std::string* characters = nullptr;
    const std::vector<TextStyleRun>* runs = nullptr;
    const std::vector<uint8_t>* classes = nullptr;
    TextMeasurer* measurer = nullptr;
    TextWidthCache* cache = nullptr;
    double twipsPerPixel = 15.0;    // the screen's document units per pixel (size steps)
    LeadBytePredicate isLead = nullptr;
};

// Lines: for every line the position where the next line starts, and its width less trailing
// white space.
struct TextLines {
    std::vector<int16_t> ends;
    std::vector<double> widths;
    double widest = 0.0;
};

// The key of a run's font for measuring: its font, size and face without the script bits.
TextFontKey Text_RunFontKey(const TextStyleRun& run);

// Width of the characters first to end in the run's style, through the width cache.
double Text_MeasureWidth(const TextLayoutInput& in, int32_t first, int32_t end, const TextStyleRun& run);

// Advance of every character: measured per style segment, pair kerned, script characters scaled
// to the script size; 0 for the second byte of a double-byte character.
std::vector<double> Text_MeasureAdvances(const TextLayoutInput& in);

// The width available to the lines of a text at a position of its drawing's area.
struct AvailableWidthInput {
    double areaWidth = 0.0;  // the drawing's width (times the document's pages)
    double areaHeight = 0.0;
    double extentWidth = 0.0; // the drawing extent's own width
    DPoint position;
    int32_t angle = 0;        // degrees
    int32_t justification = 0;
    double viewScale = 1.0;   // document units per pixel
    bool isObjectTag = false;
    double wrapWidth = 0.0;
};
double Text_AvailableWidth(const AvailableWidthInput& in);

// Breaks the characters into lines no wider than the available width: after white space and
// dashes, around double-byte characters, and inside a word too wide for a line.
TextLines Text_BreakLines(const TextLayoutInput& in, const std::vector<double>& advances, double available,
                          int32_t justification);

// Lines at stored line starts (clamped to the text's length).
TextLines Text_LinesFromStarts(const TextLayoutInput& in, const std::vector<double>& advances,
                               const std::vector<int16_t>& starts);

// Height and ascent of a run's line in document units.
void Text_RunMetrics(const TextLayoutInput& in, const TextStyleRun& run, double& height, double& ascent);

// Ink top (grown a little) and height of the characters first to end of a run; false when the
// glyphs cannot be measured.
bool Text_InkExtents(const TextLayoutInput& in, const TextStyleRun& run, int32_t first, int32_t end,
                     double& top, double& height);

struct TextLineMetric {
    double height = 0.0;
    double ascent = 0.0;
};

// One record per line end: lineHeight 1 gives every line the tallest run, 2 or more exactly
// that height, anything else every line its own ink height.
std::vector<TextLineMetric> Text_ComputeLineMetrics(const TextLayoutInput& in, const TextLines& lines,
                                                    int32_t lineHeight);

// The frame box relative to the position: the lines' box placed by the justification and
// rotated by the angle, grown by 80 units on every side.
DRect Text_FrameBox(const TextLines& lines, const std::vector<TextLineMetric>& metrics, int32_t justification,
                    double cosine, double sine);

// Where the lines start and how the pen moves: the pen of the first line is at the position
// moved back along the line by the line's offset (half its width centred, all of it right
// justified); each next baseline lies the line's height less its ascent plus the next ascent
// further down.
double Text_LineOffset(const TextLines& lines, size_t line, int32_t justification);

// Extra width of every blank of a fully justified line that is not the text's last (0 for a line
// without inner blanks); first is the line's first character.
double Text_ExtraSpace(const std::string& text, const TextLines& lines, size_t line, int32_t first);

// Box of every character (top, left, bottom, right in document units): its cell from the
// baseline up to the cap height over its advance, rotated with the text; subscripts lowered by
// the descent, superscripts raised by half the cap height; blanks of fully justified lines
// widened by the line's extra space. Characters not drawn (line ends) get a zero-wide box at
// the right of the box before. With pens, also the baseline point where each character is drawn
// (before the script rise).
std::vector<DRect> Text_CharacterBoxes(const TextLayoutInput& in, const TextLines& lines,
                                       const std::vector<TextLineMetric>& metrics, const std::vector<double>& advances,
                                       int32_t justification, DPoint position, double cosine, double sine,
                                       std::vector<DPoint>* pens = nullptr);
