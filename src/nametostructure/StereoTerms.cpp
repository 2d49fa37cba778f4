// Stereo terms of a name: one descriptor word parsed into its kind, its word
// and the locant written in front of it, and the display text of a kind.
#include <cctype>

#include "nametostructure/NameTokens.h"

namespace {

struct WholeWord {
    const char* text;
    int kind;
};

// Words recognised only as a whole, in the order they are compared.
const WholeWord kWholeWords[] = {
    {"+", 1},      {"-", 1},     {"+-", 1},        {"+/-", 1},     {"+/", 1},       {"endo", 1},
    {"exo", 1},    {"syn", 1},   {"anti", 1},      {"cis", 8},     {"trans", 9},    {"cis+trans", 10},
    {"allcis", 11}, {"alltrans", 12}, {"meso", 13},
    // Axial descriptors (Ra, Sa) are recognised and, not being applied, reported as discarded.
    {"ra", 1},     {"sa", 1},
};

const char* const kKindTexts[] = {"<unknown>", "<unparsable>", "R",      "S",      "R*",     "S*",
                                  "E",         "Z",            "cis",    "trans",  "cis+trans", "allcis",
                                  "alltrans",  "meso",         "alpha",  "beta"};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The word at the end of the text and its kind; false when none fits.
bool FindWord(const std::string& text, bool strict, std::string& word, int& kind) {
    const size_t n = text.size();
    const bool digitFirst = IsDigit(text[0]);
    auto take = [&](const char* w, int k) {
        word = w;
        kind = k;
        return true;
    };
    if (n > 4 && EndsWith(text, "trans")) return take("trans", 9);
    if (!strict && digitFirst) {
        if (n > 4 && EndsWith(text, "alpha")) return take("alpha", 14);
        if (n > 3 && EndsWith(text, "beta")) return take("beta", 15);
    }
    if (n > 2 && EndsWith(text, "cis")) return take("cis", 8);
    if (n > 1 && EndsWith(text, "rs")) return take("rs", 1);
    // The other half of a racemate's pair (1RS,2SR) is no R term at a
    // locant "1s": recognised, never applied.
    if (n > 1 && EndsWith(text, "sr")) return take("sr", 1);
    if (n > 1 && EndsWith(text, "r*")) return take("r*", 4);
    if (n > 1 && EndsWith(text, "s*")) return take("s*", 5);
    if (!strict || n > 1) {
        switch (text.back()) {
        case 'e': return take("e", 6);
        case 'z': return take("z", 7);
        case 'r': return take("r", 2);
        case 's': return take("s", 3);
        default: break;
        }
        if (!strict && digitFirst && text.back() == 'a') return take("a", 14);
        if (!strict && digitFirst && text.back() == 'b') return take("b", 15);
    }
    return false;
}

// Whether a locant written in front of a word names a position: digits
// with primes, a Greek position, or a fused-ring letter after digits.
bool IsTermLocant(const std::string& locant) {
    std::string rest = locant;
    while (!rest.empty() && rest.back() == '\'')
        rest.pop_back();
    if (rest.empty()) return false;
    size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits]))
        ++digits;
    rest.erase(0, digits);
    if (rest.empty()) return true;
    for (const char* greek : {"alpha", "beta", "gamma", "delta", "epsilon", "omega"})
        if (rest == greek) return true;
    return (rest == "a" || rest == "b") && IsDigit(locant[0]);
}

} // namespace

StereoObj::StereoObj(const std::string& text, bool strict) {
    if (text.empty()) return;
    for (const WholeWord& w : kWholeWords) {
        if (text == w.text) {
            word = text;
            kind = w.kind;
            return;
        }
    }
    if (!strict && (text == "d" || text == "l" || text == "dl")) {
        word = text;
        kind = 1;
        return;
    }
    int found = 0;
    if (!FindWord(text, strict, word, found)) return;
    kind = found;
    if (word.size() == text.size()) return;
    locant = text.substr(0, text.size() - word.size());
    if (!IsTermLocant(locant)) {
        word.clear();
        locant.clear();
        kind = 0;
    }
}

std::string StereoObj::KindText() const {
    if (kind < 0 || kind >= static_cast<int>(sizeof kKindTexts / sizeof kKindTexts[0])) return "";
    return kKindTexts[kind];
}
