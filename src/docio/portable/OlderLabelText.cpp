// Stacked labels, the placement of detached labels and the control characters of older labels.
#include "docio/portable/OlderLabelText.h"

#include <cmath>

namespace {

constexpr uint8_t kBold = 0x01, kItalic = 0x02;
constexpr uint8_t kSubscript = 0x20, kSuperscript = 0x40, kFormula = 0x60;

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// Where a new element group starts: at a capital, except the H of hydrogens after a group, which
// stay with the atom before them (OCH3 is the groups O and CH3).
bool StartsGroup(char c, bool groupBefore) {
    return IsCapital(c) && (c != 'H' || !groupBefore);
}

uint8_t Baseline(uint8_t face, bool formula) {
    face = static_cast<uint8_t>(face & ~kFormula);
    return formula ? static_cast<uint8_t>(face | kFormula) : face;
}

uint8_t Script(uint8_t face, uint8_t bit) {
    return static_cast<uint8_t>((face & ~kFormula) | bit);
}

// The style after one control code; false for a character without effect.
bool ApplyCode(char code, OlderLabelStyle& style, bool& formula, OlderLabelSizeStep larger,
               OlderLabelSizeStep smaller) {
    const uint8_t script = style.face & kFormula;
    switch (code) {
    case 1:
        style.face = script == kSubscript ? Baseline(style.face, formula) : Script(style.face, kSuperscript);
        return true;
    case 2:
        style.face = script == kSuperscript ? Baseline(style.face, formula) : Script(style.face, kSubscript);
        return true;
    case 4:
        style.face ^= kBold;
        return true;
    case 5:
        style.face ^= kItalic;
        return true;
    case 6:
        style.size = larger ? larger(style.size) : style.size;
        return true;
    case 7:
        style.size = smaller ? smaller(style.size) : style.size;
        return true;
    case 11:
        if (script == kFormula)
            style.face = static_cast<uint8_t>(style.face & ~kFormula);
        else if (script == 0)
            style.face = static_cast<uint8_t>(style.face | kFormula);
        formula = !formula;
        return true;
    default:
        return false;
    }
}

void Note(OlderLabelCodes& out, int32_t position, const OlderLabelStyle& style) {
    if (!out.changes.empty() && out.changes.back().position == position)
        out.changes.back().style = style;
    else
        out.changes.push_back(OlderLabelChange{position, style});
}

} // namespace

std::string OlderLabel_StackAbove(const std::string& text) {
    if (text.find('\r') != std::string::npos) return text;
    size_t first = 0;
    while (first < text.size() && !IsCapital(text[first]))
        ++first;
    std::vector<std::string> groups;
    for (size_t i = first; i < text.size(); ++i) {
        if (StartsGroup(text[i], !groups.empty()) || groups.empty()) groups.emplace_back();
        groups.back() += text[i];
    }
    std::string out;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        out += *it + '\r';
    return out + text.substr(0, first);
}

std::string OlderLabel_StackBelow(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && StartsGroup(text[i], true)) out += '\r';
        out += text[i];
    }
    return out;
}

OlderLabelPlacement OlderLabel_DetachedPlacement(const std::vector<OlderBondDirection>& bonds) {
    bool aboveFree = true, belowFree = true, leftFree = true, rightFree = true;
    bool steepAbove = false, steepBelow = false, flatLeft = false, flatRight = false;
    for (const OlderBondDirection& b : bonds) {
        const double ax = std::fabs(b.dx), ay = std::fabs(b.dy);
        if (b.dy <= 0 && ax <= ay) {
            aboveFree = false;
            steepAbove = steepAbove || ay > 2 * ax;
        } else if (b.dy > 0 && ax <= b.dy) {
            belowFree = false;
            steepBelow = steepBelow || b.dy > 2 * ax;
        } else if (b.dx <= 0 && ax > ay) {
            leftFree = false;
            flatLeft = flatLeft || ax > 2 * ay;
        } else if (b.dx > 0 && b.dx > ay) {
            rightFree = false;
            flatRight = flatRight || b.dx > 2 * ay;
        }
    }
    struct Case {
        bool applies;
        OlderLabelPlacement placement;
    };
    const Case cases[] = {
        {aboveFree, {8, -1}},   {belowFree, {8, 1}},   {leftFree, {9, 0}},  {rightFree, {7, 0}},
        {!steepAbove, {8, -1}}, {!steepBelow, {8, 1}}, {!flatLeft, {9, 0}}, {!flatRight, {7, 0}},
    };
    for (const Case& c : cases)
        if (c.applies) return c.placement;
    return OlderLabelPlacement{7, 1};
}

OlderLabelCodes OlderLabel_ReadControlCodes(const std::string& text, const OlderLabelStyle& first,
                                            OlderLabelSizeStep larger, OlderLabelSizeStep smaller) {
    OlderLabelCodes out;
    OlderLabelStyle style = first;
    bool formula = (first.face & kFormula) == kFormula;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\r') {
            out.characters += c;
            continue;
        }
        const auto at = static_cast<int32_t>(out.characters.size());
        if (c == 3) {
            // The next character alone in the symbol font, then the font as it was.
            if (i + 1 >= text.size()) continue;
            OlderLabelStyle symbol = style;
            symbol.font = kOlderLabelSymbolFont;
            Note(out, at, symbol);
            out.characters += text[++i];
            Note(out, at + 1, style);
            continue;
        }
        if (ApplyCode(c, style, formula, larger, smaller)) Note(out, at, style);
    }
    return out;
}
