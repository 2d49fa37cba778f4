/*
 * Reverses a label in place by moving its first unit behind the rest of a shrinking range until
 * nothing is left in front. NextUnitLength finds how long that first unit is from the characters,
 * the style faces and the known names, and RotateLabelSegment does the moves so that text, keys
 * and style runs stay in step. A bracketed part is one unit whose inside is reversed by recursion,
 * so ReverseLabel measures the nesting before it changes anything. With option off and a subscript
 * 2, CO2H passes through O2HC and becomes HO2C.
 */
#include "text/portable/LabelReversal.h"

#include <algorithm>

#include "core/kvIsotopes.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/TextStyleMaps.h"

namespace {

bool Upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool LowerCase(char c) {
    return c >= 'a' && c <= 'z';
}
bool Letter(char c) {
    return Upper(c) || LowerCase(c);
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}
bool Dash(char c) {
    return IsDash(static_cast<uint8_t>(c));
}
bool Opener(char c) {
    return c == '(' || c == '[' || c == '{';
}
bool Closer(char c) {
    return c == ')' || c == ']' || c == '}';
}

struct Faces {
    const std::vector<TextStyleRun>& runs;
    int32_t base;
    uint8_t Script(int32_t i) const {
        if (runs.empty()) return 0;
        return runs[Runs_IndexAt(runs, base + i)].face & TextFace::ScriptBits;
    }
    bool Sub(int32_t i) const { return Script(i) == TextFace::Subscript; }
    bool Super(int32_t i) const { return Script(i) == TextFace::Superscript; }
    bool Formula(int32_t i) const { return Script(i) == TextFace::Formula; }
};

bool SameStyle(const TextStyleRun& a, const TextStyleRun& b) {
    return a.font == b.font && a.face == b.face && a.size == b.size && a.color == b.color;
}

// A closer of another shape still closes, as in ReverseUnits, and an opener without a closer still
// counts, so "([)" gives 2.
int32_t Depth(const std::string& text, int32_t count) {
    int32_t depth = 0, deepest = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (Opener(text[size_t(i)]))
            deepest = std::max(deepest, ++depth);
        else if (Closer(text[size_t(i)]) && depth > 0)
            --depth;
    }
    return deepest;
}

void ReverseUnits(std::string& text, int32_t count, std::vector<TextStyleRun>& runs,
                  std::vector<int32_t>* keys, bool option, const LabelUnitNames& names) {
    // A text that opens with "NOT " keeps its order. Bracket contents get the same test, as they
    // stand at the front during the recursion.
    if (count > 4 && text.compare(0, 4, "NOT ") == 0) return;
    while (count > 0) {
        int32_t unit = 0;
        if (Opener(text[0])) {
            int32_t depth = 0, i = 0;
            for (; i < count; ++i) {
                if (Opener(text[size_t(i)]))
                    ++depth;
                else if (Closer(text[size_t(i)]) && --depth == 0)
                    break;
            }
            if (i >= count) {
                unit = 1;
            } else {
                const Faces faces{runs, 0};
                int32_t b = i + 1;
                while (b < count && Digit(text[size_t(b)]) && faces.Sub(b))
                    ++b;
                int32_t c = 1;
                if (i > 5 && text.compare(0, 5, "[NOT ") == 0)
                    c = 5;
                else if (i > 2 && text[0] == '[' && Dash(text[1]))
                    c = 2;
                int32_t j = c;
                while (j < i && text[size_t(j)] == ' ')
                    ++j;
                // ReverseUnits works from index 0, so the opener and its prefix are first rotated
                // behind the contents, and two more rotations restore the frame. "(CO2H)2" with
                // subscript digits goes through "CO2H)2(", "HO2C)2(" and ")2(HO2C" to "(HO2C)2".
                RotateLabelSegment(text, runs, j, b, keys);
                ReverseUnits(text, i - j, runs, keys, false, names);
                RotateLabelSegment(text, runs, i - j, b, keys);
                RotateLabelSegment(text, runs, b - i, b, keys);
                unit = b;
            }
        } else {
            // The floor of 1 keeps the loop moving even if a length of 0 comes back.
            unit = std::max(1, NextUnitLength(text, 0, count, runs, option, names));
        }
        if (unit < count) RotateLabelSegment(text, runs, unit, count, keys);
        count -= unit;
    }
}

} // namespace

int32_t NextUnitLength(const std::string& text, int32_t position, int32_t count,
                       const std::vector<TextStyleRun>& runs, bool option, const LabelUnitNames& names) {
    count = std::min<int32_t>(count, static_cast<int32_t>(text.size()) - position);
    if (count <= 0) return 0;
    const char* s = text.data() + position;
    const Faces faces{runs, position};
    if (names.isLead && count >= 2 && names.isLead(static_cast<uint8_t>(s[0]))) return 2;
    // A known name sets a minimum length; the scan below still runs and the longer result wins.
    int32_t m = 0;
    if (names.generics) m = names.generics->MatchLength(s, count);
    if (names.nicknames) m = std::max(m, names.nicknames->MatchLength(s, size_t(count)));
    int32_t p = 0;
    std::string symbol;
    bool scan = true;
    if (count > 2 && LowerCase(s[0]) && Dash(s[1]) && Upper(s[2])) {
        p = 3;
    } else if (s[0] == '+' || Dash(s[0])) {
        p = 1;
        while (p < count && Digit(s[p]))
            ++p;
        scan = false;
    } else if (Digit(s[0]) && !faces.Super(0)) {
        p = 1;
        while (p < count && Digit(s[p]) && !faces.Super(p))
            ++p;
        scan = false;
    } else {
        while (p < count && Digit(s[p]) && faces.Super(p))
            ++p;
        if (p >= count) {
            scan = false;
        } else if (!Upper(s[p])) {
            ++p;
            scan = false;
        } else {
            symbol.push_back(s[p++]);
        }
    }
    if (scan) {
        // C with a subscript number takes the next symbol along, so C6H5 with subscript digits is
        // one unit of 4.
        if (p > 0 && s[p - 1] == 'C' && p < count && faces.Sub(p) && Digit(s[p])) {
            while (p < count && faces.Sub(p) && Digit(s[p]))
                ++p;
            while (p < count && faces.Super(p) && Digit(s[p]))
                ++p;
            if (p >= count) {
                scan = false;
            } else if (!Upper(s[p])) {
                ++p;
                scan = false;
            } else {
                symbol.clear();
                ++p;
            }
        }
    }
    if (scan) {
        while (p < count && LowerCase(s[p]))
            symbol.push_back(s[p++]);
        while (p < count && (faces.Sub(p) || (faces.Formula(p) && Digit(s[p])) || s[p] == '\''))
            ++p;
        int32_t q = p;
        bool digits = true;
        for (; q < count && faces.Super(q) && s[q] != '+' && !Dash(s[q]); ++q)
            digits = digits && Digit(s[q]);
        // Superscript digits right before an element symbol are left for the next unit, which
        // reads them as its leading digits.
        if (q > p && !(digits && Elements_FindSymbolPrefix(s + q, unsigned(count - q)))) p = q;
        // Gives back a lowercase letter that starts a prefixed name: in "Ot-Bu" p drops from 2 to
        // 1, so "t-Bu" stays whole.
        if (p > 1 && count - p >= 2 && LowerCase(s[p - 1]) && Dash(s[p]) && Upper(s[p + 1])) --p;
        // With the option a following H joins its atom, so NH2 with a subscript 2 is one unit of
        // 3. A letter after the H blocks this, which keeps symbols such as He whole. The recursive
        // call starts at an H and so cannot join again.
        if (option && m == 0 && !symbol.empty() && symbol != "H" && p < count && s[p] == 'H' &&
            (p + 1 == count || !Letter(s[p + 1])))
            p += NextUnitLength(text, position + p, count - p, runs, option, names);
    }
    return std::max(m, p);
}

void RotateLabelSegment(std::string& text, std::vector<TextStyleRun>& runs, int32_t n, int32_t end,
                        std::vector<int32_t>* keys) {
    const int32_t size = static_cast<int32_t>(text.size());
    end = std::min(end, size);
    if (n <= 0 || n >= end) return;
    auto rotate = [&](auto& v) { std::rotate(v.begin(), v.begin() + n, v.begin() + end); };
    rotate(text);
    if (keys && static_cast<int32_t>(keys->size()) > n) {
        const int32_t keyEnd = std::min<int32_t>(end, static_cast<int32_t>(keys->size()));
        if (n < keyEnd) std::rotate(keys->begin(), keys->begin() + n, keys->begin() + keyEnd);
    }
    // If the second run starts at or after end, the range has one style and the runs can stay.
    // Otherwise they are spread to one per character, rotated and merged with new starts: for CO2H
    // rotated by 1, starts 0, 2, 3 become 0, 1, 2.
    if (runs.size() > 1 && runs[1].start < end) {
        std::vector<TextStyleRun> each(size_t(size), runs[0]);
        for (int32_t i = 0; i < size; ++i)
            each[size_t(i)] = runs[Runs_IndexAt(runs, i)];
        rotate(each);
        std::vector<TextStyleRun> merged;
        for (int32_t i = 0; i < size; ++i) {
            TextStyleRun run = each[size_t(i)];
            run.start = static_cast<int16_t>(i);
            if (merged.empty() || !SameStyle(merged.back(), run)) merged.push_back(run);
        }
        runs = merged;
    }
}

bool ReverseLabel(std::string& text, int32_t count, std::vector<TextStyleRun>& runs,
                  std::vector<int32_t>* keys, bool option, const LabelUnitNames& names) {
    count = std::min<int32_t>(count, static_cast<int32_t>(text.size()));
    // Bounds the recursion of ReverseUnits, which goes one level deeper for a nested bracket pair.
    if (Depth(text, count) > kLabelMaxNesting) return false;
    ReverseUnits(text, count, runs, keys, option, names);
    return true;
}
