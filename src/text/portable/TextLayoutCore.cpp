/*
 * Breaks a styled text into lines and works out the sizes needed to place them.
 * Text_MeasureAdvances gives a width per byte, which Text_BreakLines sums against the limit from
 * Text_AvailableWidth; Text_LinesFromStarts takes stored breaks instead. The resulting lines go to
 * Text_ComputeLineMetrics for heights and ascents, and both go to Text_FrameBox for the rotated
 * frame. Text is handled as bytes throughout, with double-byte characters found through isLead,
 * and the optional width cache in the input is shared by the measuring calls.
 */
#include "text/portable/TextLayoutCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFrameMargin = 80.0;

bool IsLayoutBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

int32_t Length(const TextLayoutInput& in) { return static_cast<int32_t>(in.characters->size()); }
char At(const TextLayoutInput& in, int32_t i) { return (*in.characters)[static_cast<size_t>(i)]; }

// A lead byte at the very end of the text counts as a single character, so callers can read the
// byte after a pair's lead without a further check.
bool LeadsPair(const TextLayoutInput& in, int32_t i) {
    return in.isLead && i + 1 < Length(in) && in.isLead(static_cast<uint8_t>(At(in, i)));
}

int32_t ScriptSize(const TextLayoutInput& in, double size) {
    return Text_ScriptSize(static_cast<int32_t>(size), in.twipsPerPixel);
}

double ScriptRatio(const TextLayoutInput& in, double size) { return size > 0 ? ScriptSize(in, size) / size : 1.0; }

uint8_t ClassAt(const TextLayoutInput& in, int32_t i) {
    return in.classes && i < static_cast<int32_t>(in.classes->size()) ? (*in.classes)[static_cast<size_t>(i)] : 0;
}

// The end of the run that starts at index r (the next run's start, or the text's length).
int32_t RunEnd(const TextLayoutInput& in, size_t r) {
    const auto& runs = *in.runs;
    return r + 1 < runs.size() ? std::min<int32_t>(runs[r + 1].start, Length(in)) : Length(in);
}

// Runs measured together: same font and size, the same bold, italic, outline and shadow bits,
// and the same class where each run starts.
bool JoinsSegment(const TextLayoutInput& in, const TextStyleRun& current, const TextStyleRun& next) {
    return (current.face & 0x1B) == (next.face & 0x1B) && current.font == next.font && current.size == next.size &&
           ClassAt(in, current.start) == ClassAt(in, next.start);
}

} // namespace

bool TextWidthKeyLess::operator()(const TextWidthKey& a, const TextWidthKey& b) const {
    for (int i = 0; i < 4; ++i)
        if (a.chars[i] != b.chars[i]) return a.chars[i] < b.chars[i];
    if (a.font != b.font) return a.font < b.font;
    if (a.size != b.size) return a.size < b.size;
    return a.face < b.face;
}

TextFontKey Text_RunFontKey(const TextStyleRun& run) {
    return TextFontKey{run.font, run.size, static_cast<uint8_t>(run.face & ~TextFace::ScriptBits)};
}

// Returns the unscaled width of a stretch, without the line ends behind it or the line feeds
// before it. The first loop always leaves one byte, so a lone carriage return is still measured,
// while a lone line feed gives 0.
double Text_MeasureWidth(const TextLayoutInput& in, int32_t first, int32_t end, const TextStyleRun& run) {
    while (end - 1 > first && IsLineEnd(At(in, end - 1))) --end;
    while (first < end && At(in, first) == '\n') ++first;
    if (end <= first) return 0.0;
    TextWidthKey key;
    key.font = run.font, key.size = run.size, key.face = run.face;
    // Four bytes hold two double-byte characters, the longest stretch Text_MeasureAdvances asks
    // for. The limit also keeps the copy within the four bytes that the key's ordering compares.
    const bool cacheable = end - first <= 4;
    if (cacheable && in.cache) {
        std::memcpy(key.chars, in.characters->data() + first, static_cast<size_t>(end - first));
        const auto hit = in.cache->find(key);
        if (hit != in.cache->end()) return hit->second;
    }
    const TextFontKey font = Text_RunFontKey(run);
    double width = 0.0;
    for (int32_t i = first; i < end; ++i) {
        const int32_t n = LeadsPair(in, i) ? 2 : 1;
        width += in.measurer->StringWidth(font, in.characters->data() + i, n);
        i += n - 1;
    }
    if (cacheable && in.cache) (*in.cache)[key] = width;
    return width;
}

// Gives each character's advance at its first byte. The second byte of a pair stays 0, which lets
// sums over byte ranges come out right and tells Text_CharacterBoxes to reuse the lead byte's box.
std::vector<double> Text_MeasureAdvances(const TextLayoutInput& in) {
    const int32_t length = Length(in);
    std::vector<double> advances(static_cast<size_t>(length), 0.0);
    const auto& runs = *in.runs;
    size_t r = 0;
    while (r < runs.size()) {
        size_t last = r;
        // Runs with the same start are taken together and the last one supplies the style, so an
        // empty run that is followed by another at its start has no effect.
        while (last + 1 < runs.size() &&
               (runs[last + 1].start == runs[r].start || JoinsSegment(in, runs[last], runs[last + 1])))
            ++last;
        const int32_t first = std::max<int32_t>(0, runs[r].start), end = RunEnd(in, last);
        const TextStyleRun& run = runs[last];
        std::vector<int32_t> starts; // character starts within the segment
        for (int32_t i = first; i < end; ++i) {
            starts.push_back(i);
            if (LeadsPair(in, i)) ++i;
        }
        for (int32_t i : starts) advances[static_cast<size_t>(i)] =
            Text_MeasureWidth(in, i, std::min(end, i + (LeadsPair(in, i) ? 2 : 1)), run);
        for (size_t k = 0; k + 1 < starts.size(); ++k) {
            const int32_t c = starts[k], d = starts[k + 1];
            if (IsLineEnd(At(in, d))) continue; // a line end is no kerning partner
            const int32_t dEnd = std::min(end, d + (LeadsPair(in, d) ? 2 : 1));
            // The advance is the width of both characters less that of the second: 15 less 8 gives
            // 7. The loop must run forwards, because the entry of d has to hold its width alone
            // here and is replaced only in the next step.
            advances[static_cast<size_t>(c)] = Text_MeasureWidth(in, c, dEnd, run) - advances[static_cast<size_t>(d)];
        }
        // Scaling comes last, so that the subtraction above works on full-size widths only.
        const double ratio = ScriptRatio(in, run.size);
        for (int32_t i : starts)
            if (ClassAt(in, i) != 0) advances[static_cast<size_t>(i)] *= ratio;
        r = last + 1;
    }
    return advances;
}

double Text_AvailableWidth(const AvailableWidthInput& in) {
    const double width = in.areaWidth, height = in.areaHeight;
    // The diagonal is the upper bound; an anchor outside the area keeps it, since the edge
    // distances below apply only from inside.
    double available = std::sqrt(width * width + height * height);
    const double h = in.position.x, v = in.position.y;
    if (h >= 0 && h < width && v >= 0 && v < height) {
        int32_t a = in.angle;
        // Brings the angle into 0 to 360: -90 becomes 270, and 450 becomes 90.
        if (a < 0)
            a = 359 - ((359 - a) % 360);
        else if (a > 360)
            a = ((a - 1) % 360) + 1;
        const int32_t j = in.justification;
        // Text runs forwards from the anchor unless justification is -1, and backwards for values
        // such as 1 and -1. At angle 0, width 1000 and h 300, justification 0 leaves 700, while 1
        // leaves the smaller side, 300, doubled to 600 further down.
        const bool spreads = j != 0 && j != 2;
        const double radians = a * kPi / 180.0;
        const double c = std::cos(radians), s = std::sin(radians);
        auto limit = [&available](double distance) { available = std::min(available, std::fabs(distance)); };
        // Each of the four tests covers the directions that face one edge. The strict bounds keep
        // out 90 and 270 where the cosine is the divisor, and 0 and 180 where it is the sine.
        if (a > 270 || a < 90) {
            if (j != -1) limit((width - h) / c);
            if (spreads) limit(h / c);
        }
        if (a > 0 && a < 180) {
            if (spreads) limit(v / s);
            if (j != -1) limit((height - v) / s);
        }
        if (a > 90 && a < 270) {
            if (j != -1) limit(h / c);
            if (spreads) limit((width - h) / c);
        }
        if (a > 180) {
            if (j != -1) limit(v / s);
            if (spreads) limit((height - v) / s);
        }
    }
    available = in.justification == 1 ? 2 * available + in.viewScale : available + in.viewScale;
    if (available < 0) available = in.extentWidth;
    if (in.isObjectTag) available = std::max(available, 9999999.0);
    // Applied last, so a set wrap width also narrows an object tag.
    if (in.wrapWidth != 0 && in.wrapWidth < available) available = in.wrapWidth;
    return available;
}

namespace {

double SumAdvances(const std::vector<double>& advances, int32_t first, int32_t end) {
    double sum = 0.0;
    for (int32_t i = first; i < end; ++i) sum += advances[static_cast<size_t>(i)];
    return sum;
}

// Width of a line's characters less its trailing white space.
double LineWidth(const TextLayoutInput& in, const std::vector<double>& advances, int32_t first, int32_t end) {
    while (end > first && IsLayoutBlank(At(in, end - 1))) --end;
    return SumAdvances(advances, first, end);
}

// White space after a line, up to and including the first carriage return.
int32_t SkipAfterLine(const TextLayoutInput& in, int32_t i) {
    // Stopping after one carriage return keeps blank lines: in "a\r\rb" the second return ends an
    // empty line of its own.
    while (i < Length(in) && IsLayoutBlank(At(in, i))) {
        if (At(in, i++) == '\r') break;
    }
    return i;
}

void EndLine(TextLines& lines, double width, int32_t next) {
    lines.widths.push_back(width);
    // Offsets are kept in 16 bits, so the text may not be longer than 32767 bytes.
    lines.ends.push_back(static_cast<int16_t>(next));
    lines.widest = std::max(lines.widest, width);
}

} // namespace

// Greedy line breaking. candidate is the last offset where the line may end, and metBreak tells
// whether the line has had a blank or dash yet. With advances of 10 and 35 available, "ab cd" sets
// candidate 3 after the blank; the whole text measures 50, so the lines end at 3 and 5. A word
// without any break is cut between characters: "abcdef" ends its first line at 3.
TextLines Text_BreakLines(const TextLayoutInput& in, const std::vector<double>& advances, double available,
                          int32_t justification) {
    TextLines lines;
    const int32_t length = Length(in);
    int32_t start = 0, candidate = -1, i = 0;
    bool metBreak = false;
    auto breakAt = [&](int32_t at) {
        EndLine(lines, LineWidth(in, advances, start, at), SkipAfterLine(in, at));
        start = i = lines.ends.back();
        candidate = -1;
        metBreak = false;
    };
    for (;;) {
        while (i < length) {
            const char c = At(in, i);
            if (c == '\r') {
                // The word before the return has not been tested yet. If it does not fit, the line
                // ends before it and the return is met again on the next line. A width equal to
                // the limit already wraps here, unlike in the test further down.
                if (candidate > start && LineWidth(in, advances, start, i) >= available &&
                    LineWidth(in, advances, start, candidate) > 0)
                    breakAt(candidate);
                else
                    breakAt(i);
                continue;
            }
            const bool pair = LeadsPair(in, i);
            const int32_t after = i + (pair ? 2 : 1);
            const bool breakChar =
                !pair && (IsLayoutBlank(c) || (IsDash(static_cast<uint8_t>(c)) && ClassAt(in, i) == 0));
            // After the first break, a word's single-byte letters are not tested one by one; the
            // blank or dash that ends the word decides. That blank or dash is itself left out of
            // the width.
            if (breakChar || pair || !metBreak) {
                const double width = SumAdvances(advances, start, breakChar ? i : after);
                const double slack = justification == -1 ? advances[static_cast<size_t>(i)] / 2 : 0.0;
                // The candidate must lie beyond the start, so that every break moves forwards, and
                // must leave something visible on the line, so that leading blanks do not form a
                // line alone.
                if (width > available + slack && candidate > start && LineWidth(in, advances, start, candidate) > 0) {
                    breakAt(candidate);
                    continue;
                }
            }
            if (pair && i > start) candidate = i;
            if (breakChar) metBreak = true;
            if (breakChar || pair || !metBreak) candidate = after;
            i = after;
        }
        // Empty text gives no lines, and a final carriage return adds no empty line after it.
        if (start >= length) break;
        // The end of the text: a last word that does not fit goes to a line of its own.
        if (candidate > start && candidate < length && LineWidth(in, advances, start, length) >= available &&
            LineWidth(in, advances, start, candidate) > 0) {
            breakAt(candidate);
            continue;
        }
        EndLine(lines, LineWidth(in, advances, start, length), length);
        break;
    }
    return lines;
}

TextLines Text_LinesFromStarts(const TextLayoutInput& in, const std::vector<double>& advances,
                               const std::vector<int16_t>& starts) {
    TextLines lines;
    int32_t previous = 0;
    // Each stored offset closes a line, and text past the last one belongs to no line. Clamping
    // keeps the ends in order and inside the text: with length 10, the values 4, 3, 20 become 4,
    // 4, 10.
    for (int16_t stored : starts) {
        const int32_t end = std::clamp<int32_t>(stored, previous, Length(in));
        lines.ends.push_back(static_cast<int16_t>(end));
        const double width = LineWidth(in, advances, previous, end);
        lines.widths.push_back(width);
        lines.widest = std::max(lines.widest, width);
        previous = end;
    }
    return lines;
}

void Text_RunMetrics(const TextLayoutInput& in, const TextStyleRun& run, double& height, double& ascent) {
    TextFontKey key{run.font, std::trunc(run.size), static_cast<uint8_t>(run.face & ~TextFace::ScriptBits)};
    const TextFontMetrics f = in.measurer->Metrics(key);
    key.size = ScriptSize(in, run.size);
    const TextFontMetrics s = in.measurer->Metrics(key);
    ascent = std::trunc(f.ascent);
    double descent = std::trunc(f.descent);
    const uint8_t script = run.face & TextFace::ScriptBits;
    if (script == TextFace::Subscript) descent = std::trunc(descent + s.descent);
    // The small capitals are centred on the full cap height, with one unit added to their own: cap
    // heights 14 and 9 with a small ascent of 12 give 14 - 5 + 12 = 21.
    if (script == TextFace::Superscript) ascent = std::trunc(f.capHeight - (s.capHeight + 1) * 0.5 + s.ascent);
    height = ascent + descent + 1;
}

// Measures the glyphs themselves, up to top and down to a negative bottom. Bytes are gathered by
// class, and script glyphs are measured at full size and then scaled. After a failed call nothing
// more is measured and the outputs must not be used.
bool Text_InkExtents(const TextLayoutInput& in, const TextStyleRun& run, int32_t first, int32_t end,
                     double& top, double& height) {
    const TextFontKey key = Text_RunFontKey(run);
    const double descent = in.measurer->Metrics(key).descent;
    const double ratio = ScriptRatio(in, run.size);
    std::string normal, sub, super;
    for (int32_t i = first; i < end && i < Length(in); ++i) {
        const uint8_t cls = ClassAt(in, i);
        (cls == CharClass::Subscript ? sub : cls == CharClass::Superscript ? super : normal) += At(in, i);
    }
    double t = 0.0, b = 0.0;
    bool ok = true;
    if (!normal.empty())
        ok = in.measurer->GlyphExtents(key, normal.data(), static_cast<int32_t>(normal.size()), t, b);
    double st = 0.0, sb = 0.0;
    if (ok && !sub.empty() && (ok = in.measurer->GlyphExtents(key, sub.data(), static_cast<int32_t>(sub.size()), st, sb))) {
        // Subscripts hang lower by the full font's descent, the same shift that
        // Text_CharacterBoxes uses.
        t = std::max(t, st * ratio - descent);
        b = std::min(b, sb * ratio - descent);
    }
    if (ok && !super.empty() &&
        (ok = in.measurer->GlyphExtents(key, super.data(), static_cast<int32_t>(super.size()), st, sb)))
        t = std::max(t, st * 1.375);
    // The tail of a "p" reserves depth for the underline even when no letter reaches below the
    // baseline.
    if (ok && (run.face & TextFace::Underline) && (ok = in.measurer->GlyphExtents(key, "p", 1, st, sb)))
        b = std::min(b, sb);
    // Adds a sixth of the ink height, at least 1: ink from 12 to -3 gives top 14 and height 17.
    top = t + std::max(t / 6, 1.0);
    height = top - b;
    return ok;
}

namespace {

bool IsWhiteOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsLayoutBlank(c); });
}

// Own ink height of every line: each run cut at the line ends, the largest ascent and descent
// of the pieces of a line.
std::vector<TextLineMetric> InkLineMetrics(const TextLayoutInput& in, const TextLines& lines) {
    std::vector<TextLineMetric> records;
    const auto& runs = *in.runs;
    int32_t lineStart = 0;
    for (size_t line = 0; line < lines.ends.size(); ++line) {
        const int32_t lineEnd = lines.ends[line];
        double ascent = 0.0, descent = 0.0;
        for (size_t r = 0; r < runs.size(); ++r) {
            const int32_t first = std::max<int32_t>(runs[r].start, lineStart);
            int32_t end = std::min(RunEnd(in, r), lineEnd);
            while (end > first && IsLineEnd(At(in, end - 1))) --end;
            if (end <= first) continue;
            double top = 0.0, height = 0.0;
            // The two functions return their results in opposite order, hence the swapped
            // arguments.
            if (!Text_InkExtents(in, runs[r], first, end, top, height)) Text_RunMetrics(in, runs[r], height, top);
            ascent = std::max(ascent, top);
            descent = std::max(descent, height - top);
        }
        if (lineEnd == lineStart && !records.empty())
            records.push_back(records.back()); // an empty last line copies the one before
        else
            records.push_back(TextLineMetric{descent + ascent, ascent});
        lineStart = lineEnd;
    }
    return records;
}

} // namespace

// A lineHeight of 2 or more is a fixed height, 1 gives all lines the tallest run's height, and
// lower values size each line by its own ink. For a fixed 20, a first run of height 16 and ascent
// 12 gives ascent 15. Text of white space only always takes the uniform way at the end.
std::vector<TextLineMetric> Text_ComputeLineMetrics(const TextLayoutInput& in, const TextLines& lines,
                                                    int32_t lineHeight) {
    const size_t count = lines.ends.size();
    const bool white = IsWhiteOnly(*in.characters);
    const auto& runs = *in.runs;
    if (runs.empty()) return std::vector<TextLineMetric>(count);
    if (lineHeight >= 2 && !white) {
        double h = 0.0, a = 0.0;
        Text_RunMetrics(in, runs.front(), h, a);
        return std::vector<TextLineMetric>(count, TextLineMetric{double(lineHeight), h > 0 ? lineHeight * a / h : 0.0});
    }
    if (lineHeight != 1 && !white) {
        std::vector<TextLineMetric> records = InkLineMetrics(in, lines);
        records.resize(count);
        return records;
    }
    double tallest = 0.0, highest = 0.0;
    for (size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].start >= Length(in) && r > 0) break;
        double h0 = 0.0, a0 = 0.0;
        Text_RunMetrics(in, runs[r], h0, a0);
        double h = h0, a = a0, top = 0.0, height = 0.0;
        // Ink can only enlarge the font's own values, and when it cannot be measured those values
        // stand.
        if (Text_InkExtents(in, runs[r], runs[r].start, RunEnd(in, r), top, height)) {
            a = std::max(a, top);
            h = std::max(h, height);
        }
        tallest = std::max(tallest, h);
        highest = std::max(highest, a);
    }
    return std::vector<TextLineMetric>(count, white ? TextLineMetric{highest, highest} : TextLineMetric{tallest, highest});
}

DRect Text_FrameBox(const TextLines& lines, const std::vector<TextLineMetric>& metrics, int32_t justification,
                    double cosine, double sine) {
    const double y0 = metrics.empty() ? 0.0 : -metrics.front().ascent;
    const double w = lines.widest;
    double sum = 0.0;
    for (const TextLineMetric& m : metrics) sum += m.height;
    const double x0 = justification == 1 ? -w / 2 : justification == -1 ? -w : 0.0;
    const double us[] = {x0, x0 + w}, vs[] = {y0, y0 + sum};
    DRect box{1e300, 1e300, -1e300, -1e300};
    for (double u : us)
        for (double v : vs) {
            const double x = u * cosine - v * sine, y = u * sine + v * cosine;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return DRect{box.top - kFrameMargin, box.left - kFrameMargin, box.bottom + kFrameMargin, box.right + kFrameMargin};
}
