/*
 * Places each byte of a laid-out text in an upright bounding box, for text that may run at an
 * angle. Text_CharacterBoxes walks a pen down and along the lines, taking the breaks, line metrics
 * and advances worked out beforehand, while Text_LineOffset and Text_ExtraSpace supply the
 * justification. These inputs must belong to the same text, because they are indexed by its lines
 * and byte offsets.
 */
#include <algorithm>
#include <cmath>

#include "text/portable/TextLayoutCore.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The pen walking along a line in the text's direction.
struct Pen {
    DPoint at;
    double c, s;
    void Along(double d) { at.x += d * c, at.y += d * s; }
    void Down(double d) { at.x -= d * s, at.y += d * c; }
};

DRect CellBox(const Pen& pen, double advance, double rise, double capHeight) {
    // Corners of the cell from the baseline (raised by rise) to the cap height over the advance.
    const double us[] = {0.0, advance}, vs[] = {-rise, -rise - capHeight};
    DRect box{1e300, 1e300, -1e300, -1e300};
    for (double u : us)
        for (double v : vs) {
            // The cell is turned about the pen, with y growing downwards. With c 0 and s 1, an
            // advance of 10 and a cap height of 7 give a box 7 wide and 10 high, right of and
            // below the pen.
            const double x = pen.at.x + u * pen.c - v * pen.s, y = pen.at.y + u * pen.s + v * pen.c;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box;
}

bool IsZero(const DRect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

} // namespace

// Shares the gap to the widest line among the blanks inside the line: widest 300, width 270 and
// three blanks give 10 each. Trailing blanks are not counted, as the width leaves them out too,
// and the last line is never stretched.
double Text_ExtraSpace(const std::string& text, const TextLines& lines, size_t line, int32_t first) {
    if (line + 1 >= lines.ends.size()) return 0.0;
    int32_t end = lines.ends[line];
    while (end > first && IsBlank(text[static_cast<size_t>(end - 1)])) --end;
    int32_t blanks = 0;
    for (int32_t i = first; i < end; ++i)
        if (IsBlank(text[static_cast<size_t>(i)])) ++blanks;
    return blanks > 0 ? (lines.widest - lines.widths[line]) / blanks : 0.0;
}

double Text_LineOffset(const TextLines& lines, size_t line, int32_t justification) {
    if (line >= lines.widths.size()) return 0.0;
    const double width = lines.widths[line];
    return justification == 1 ? width / 2 : justification == -1 ? width : 0.0;
}

std::vector<DRect> Text_CharacterBoxes(const TextLayoutInput& in, const TextLines& lines,
                                       const std::vector<TextLineMetric>& metrics, const std::vector<double>& advances,
                                       int32_t justification, DPoint position, double cosine, double sine,
                                       std::vector<DPoint>* pens) {
    const std::string& text = *in.characters;
    std::vector<DRect> boxes(text.size());
    if (pens) pens->assign(text.size(), position);
    if (lines.widths.empty() || in.runs->empty()) return boxes;
    const double twips = in.twipsPerPixel;
    double down = 0.0;
    int32_t first = 0;
    for (size_t line = 0; line < lines.ends.size(); ++line) {
        Pen pen{position, cosine, sine};
        pen.Down(down);
        pen.Along(-Text_LineOffset(lines, line, justification));
        const double extra = justification == 2 ? Text_ExtraSpace(text, lines, line, first) : 0.0;
        const int32_t end = std::min<int32_t>(lines.ends[line], static_cast<int32_t>(text.size()));
        for (int32_t i = first; i < end; ++i) {
            const TextStyleRun& run = (*in.runs)[Runs_IndexAt(*in.runs, i)];
            const TextFontMetrics m = in.measurer->Metrics(Text_RunFontKey(run));
            const uint8_t cls = in.classes ? (*in.classes)[static_cast<size_t>(i)] : 0;
            const double ratio = run.size > 0 ? Text_ScriptSize(static_cast<int32_t>(run.size), twips) / run.size : 1.0;
            const char c = text[static_cast<size_t>(i)];
            if (c == '\r' || c == '\n') continue;
            double advance = advances[static_cast<size_t>(i)];
            if (cls == 0 && IsBlank(c)) advance += extra;
            const double rise = cls == CharClass::Subscript ? -m.descent : cls == CharClass::Superscript ? m.capHeight / 2 : 0.0;
            const double cap = cls != 0 ? m.capHeight * ratio : m.capHeight;
            if (pens) (*pens)[static_cast<size_t>(i)] = pen.at;
            // The second byte of a double-byte character has no advance of its own, so it takes
            // the box of its lead byte.
            if (advance == 0.0 && i > first && in.isLead && in.isLead(static_cast<uint8_t>(text[static_cast<size_t>(i - 1)])))
                boxes[static_cast<size_t>(i)] = boxes[static_cast<size_t>(i - 1)];
            else
                boxes[static_cast<size_t>(i)] = CellBox(pen, advance, rise, cap);
            pen.Along(advance);
        }
        // From baseline to baseline: what lies below this line's baseline, then the next line's
        // ascent.
        if (line + 1 < metrics.size())
            down += metrics[line].height - metrics[line].ascent + metrics[line + 1].ascent;
        first = end;
    }
    // Line ends were skipped above and still have zero boxes; each becomes an empty box at the
    // right edge of its predecessor. Going forwards lets a run of them copy from one another.
    for (size_t i = 1; i < boxes.size(); ++i)
        if (IsZero(boxes[i])) {
            boxes[i] = boxes[i - 1];
            boxes[i].left = boxes[i].right;
        }
    return boxes;
}
