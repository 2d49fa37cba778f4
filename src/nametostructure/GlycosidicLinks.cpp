// Glycosidic links: a chain of residues joined by "(a->b)" links becomes
// nested O-substituent names, which the carbohydrate steps read as they
// read "4-o-beta-d-galactopyranosyl-d-glucose".
#include "nametostructure/GlycosidicLinks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include <vector>

namespace {

struct GlycosidicLink {
    size_t begin = 0, end = 0; // the text of the link, with its hyphens
    std::string to;            // the locant of the residue it points to
};

bool IsLinkDigit(char c) { return c >= '0' && c <= '9'; }

// A link at p: an optional hyphen, "(", the glycosyl's locant, "->" or "-",
// the locant it points to, ")" and a hyphen.
bool ReadGlycosidicLink(const std::string& t, size_t p, GlycosidicLink& link) {
    const size_t start = p;
    if (p < t.size() && t[p] == '-') ++p;
    if (p >= t.size() || t[p] != '(') return false;
    ++p;
    const size_t from = p;
    while (p < t.size() && IsLinkDigit(t[p])) ++p;
    if (p == from) return false;
    if (t.compare(p, 2, "->") == 0)
        p += 2;
    else if (p < t.size() && t[p] == '-')
        ++p;
    else
        return false;
    const size_t to = p;
    while (p < t.size() && IsLinkDigit(t[p])) ++p;
    if (p == to || p + 1 >= t.size() || t[p] != ')' || t[p + 1] != '-') return false;
    link = {start, p + 2, t.substr(to, p - to)};
    return true;
}

// The residue abbreviations: the stem's symbol and the configurational
// prefix it stands for.
struct ResidueSymbol {
    const char* symbol;
    const char* stem;
};
constexpr ResidueSymbol kResidueSymbols[] = {
    {"glc", "gluco"}, {"gal", "galacto"}, {"man", "manno"}, {"all", "allo"},   {"alt", "altro"},
    {"gul", "gulo"},  {"ido", "ido"},     {"tal", "talo"},  {"xyl", "xylo"},   {"rib", "ribo"},
    {"ara", "arabino"}, {"lyx", "lyxo"},  {"fuc", "fuco"},  {"rha", "rhamno"}, {"fru", "fructo"},
};

// Spells out an abbreviated residue written as its last hyphenated piece
// ("beta-d-glcp", "d-galpnac"): the stem symbol, the ring letter p or f,
// and NAc or N for the 2-acetamido- or 2-amino-2-deoxy sugar. glycosyl says
// whether the residue is a group (ending "yl") or the chain's last residue
// (ending "e"). false when the piece is no abbreviation.
bool SpellOutResidue(std::string& residue, bool glycosyl) {
    const size_t cut = residue.rfind('-');
    const size_t at = cut == std::string::npos ? 0 : cut + 1;
    std::string piece = residue.substr(at);
    std::string amino;
    if (piece.size() > 3 && piece.compare(piece.size() - 3, 3, "nac") == 0) {
        amino = "2-acetamido-2-deoxy-";
        piece.resize(piece.size() - 3);
    } else if (piece.size() == 5 && piece.back() == 'n') {
        amino = "2-amino-2-deoxy-";
        piece.pop_back();
    }
    if (piece.size() != 4 || (piece[3] != 'p' && piece[3] != 'f')) return false;
    for (const ResidueSymbol& a : kResidueSymbols) {
        if (piece.compare(0, 3, a.symbol) != 0) continue;
        const std::string ring = piece[3] == 'p' ? "pyranos" : "furanos";
        residue = residue.substr(0, at);
        // The deoxy prefixes go in front of the configuration prefixes and the anomer.
        residue = amino + residue + a.stem + ring + (glycosyl ? "yl" : "e");
        return true;
    }
    return false;
}

bool IsGlycosylGroup(const std::string& s) { return s.size() > 2 && s.compare(s.size() - 2, 2, "yl") == 0; }

// The brackets to put round a group: the first kind the group does not use.
std::string BracketedGroup(const std::string& group) {
    if (group.find('(') == std::string::npos) return "(" + group + ")";
    if (group.find('[') == std::string::npos) return "[" + group + "]";
    return "{" + group + "}";
}

} // namespace

void RewriteGlycosidicLinks(std::string& text) {
    // The links, left to right, each between two residues of one chain: no
    // space between them.
    std::vector<GlycosidicLink> links;
    for (size_t p = 0; p < text.size(); ++p) {
        GlycosidicLink link;
        if ((text[p] == '-' || text[p] == '(') && ReadGlycosidicLink(text, p, link)) {
            if (!links.empty() && text.find(' ', links.back().end) < link.begin) return; // two chains
            links.push_back(link);
            p = link.end - 1;
        }
    }
    if (links.empty()) return;
    // The chain's first residue begins after the last space at bracket depth
    // 0 in front of the first link; the last residue ends at the next space.
    size_t begin = links.front().begin;
    for (int depth = 0; begin > 0; --begin) {
        const char c = text[begin - 1];
        if (c == ')' || c == ']' || c == '}') ++depth;
        if (c == '(' || c == '[' || c == '{') --depth;
        if (c == ' ' && depth == 0) break;
    }
    size_t end = text.find(' ', links.back().end);
    if (end == std::string::npos) end = text.size();

    std::vector<std::string> residues;
    size_t from = begin;
    for (const GlycosidicLink& link : links) {
        residues.push_back(text.substr(from, link.begin - from));
        from = link.end;
    }
    residues.push_back(text.substr(from, end - from));
    for (size_t i = 0; i < residues.size(); ++i) {
        const bool glycosyl = i + 1 < residues.size();
        SpellOutResidue(residues[i], glycosyl);
        if (glycosyl && !IsGlycosylGroup(residues[i])) return; // not a glycosyl group: no link
        if (residues[i].empty()) return;
    }
    std::string group = residues.front();
    for (size_t i = 1; i < residues.size(); ++i) {
        group = links[i - 1].to + "-o-" + BracketedGroup(group) + "-" + residues[i];
    }
    text = text.substr(0, begin) + group + text.substr(end);
}

void RewriteAglyconeGlycosides(std::string& text) {
    const size_t space = text.find(' ');
    if (space == std::string::npos || space == 0 || text.find(' ', space + 1) != std::string::npos) return;
    const std::string aglycone = text.substr(0, space);
    const std::string word = text.substr(space + 1);
    static const std::string kEnding = "oside";
    if (word.size() <= kEnding.size() || word.compare(word.size() - kEnding.size(), kEnding.size(), kEnding) != 0)
        return;
    if (aglycone.size() < 3 || aglycone.compare(aglycone.size() - 2, 2, "yl") == 0 ||
        aglycone.find_first_of("()[]") != std::string::npos)
        return;
    // The locants of the aglycone's positions, then "-", "o-" when written.
    size_t at = 0;
    while (at < word.size() && (std::isdigit(static_cast<unsigned char>(word[at])) || word[at] == '\'' || word[at] == ','))
        ++at;
    if (at == 0 || !std::isdigit(static_cast<unsigned char>(word[0])) || at >= word.size() || word[at] != '-') return;
    const std::string locants = word.substr(0, at);
    size_t rest = at + 1;
    if (word.compare(rest, 2, "o-") == 0) rest += 2;
    // The glycosyl part begins with its anomer or its configuration prefix.
    static const char* const kStarts[] = {"alpha-", "beta-", "d-", "l-"};
    bool sugar = false;
    for (const char* start : kStarts)
        sugar = sugar || word.compare(rest, std::strlen(start), start) == 0;
    if (!sugar) return;
    const std::string glycosyl = word.substr(rest, word.size() - rest - kEnding.size()) + "osyl";
    const size_t count = std::count(locants.begin(), locants.end(), ',') + 1;
    static const char* const kMultipliers[] = {"", "", "di", "tri", "tetra"};
    if (count >= std::size(kMultipliers)) return;
    text = locants + "-" + kMultipliers[count] + "o-(" + glycosyl + ")" + aglycone;
}
