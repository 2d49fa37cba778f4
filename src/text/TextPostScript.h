// Texts written as PostScript: a text block at the text's position and angle, each line's
// segments of one run and character class shown in their font (script runs with their script
// bits, fully justified lines spread with "ws"), underlines stroked back along the shown string.
#pragma once

#include <cstdint>
#include <string>

class PostScriptSink;
class SVText;
class SVTextLayout;
struct TextStyleRun;

// Where a run's underline lies below the baseline and how wide the characters first to end are
// (document units).
struct TextUnderline {
    double position = 0.0;
    double thickness = 0.0;
    double bottom = 0.0;
    double width = 0.0;
};
TextUnderline Text_UnderlineGeometry(const SVTextLayout& layout, const TextStyleRun& run, int32_t first,
                                     int32_t end);

// One segment: the run's font, the characters (less a final carriage return) as a string, then
// "show", or the extra space of every blank (pixels as a 16.16 value) and "ws"; then the underline.
void TextLayout_WriteSegmentPostScript(const SVTextLayout& layout, PostScriptSink* sink, const TextStyleRun& run,
                                       int32_t first, int32_t end, double extra);

// The layout's lines written to the sink, inside a text block begun at the text's position.
void TextLayout_WriteLines(const SVTextLayout& layout, PostScriptSink* sink);

// The whole text: nothing for an invisible text or without an active sink.
void Text_WritePostScript(SVText* text, PostScriptSink* sink);
