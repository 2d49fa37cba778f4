// Isotope labels as names write them, brought to the one form the word
// steps read, the ending after the parent ("benzene-d6", "ethanol-1,1-d2"):
// deuterio and tritio prefixes ("2,2,2-trideuterioethanol"), an ending set
// between a stem and its suffix ("ethan-1,1-d2-ol"), and bracketed nuclide
// descriptors before the parent ("(2H3)methanol", "[13C]methanol",
// "(1-13C)acetic acid"). Labels of heavier nuclides are kept apart and put on
// the built molecule's atoms.
#include "nametostructure/IsotopeLabels.h"

#include <cctype>
#include <cstring>

#include "core/kvAtom.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/NameTokens.h"

namespace {

bool IsLocantChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '\'' || c == ',';
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The count of a multiplier word ("di" 2 ... "dodeca" 12; "" 1), 0 when the
// text is none.
int MultiplierCount(const std::string& word) {
    static const char* const kWords[] = {"",      "",     "di",   "tri",  "tetra",  "penta", "hexa",
                                         "hepta", "octa", "nona", "deca", "undeca", "dodeca"};
    for (int i = 0; i < 13; ++i)
        if (i != 1 && word == kWords[i]) return i == 0 ? 1 : i;
    return 0;
}

int CountOfLocants(const std::string& locants) {
    if (locants.empty()) return 0;
    int n = 1;
    for (const char c : locants)
        n += c == ',';
    return n;
}

std::string HydrogenEnding(const std::string& locants, int count, char letter) {
    std::string ending = "-";
    if (!locants.empty()) ending += locants + "-";
    ending += letter;
    if (count > 1) ending += std::to_string(count);
    return ending;
}

// Whether the text has a space, or a bracket, outside the word that holds
// position at: the label is then not plainly the parent's.
bool SingleWord(const std::string& text) {
    const size_t space = text.find(' ');
    if (space == std::string::npos) return true;
    // "acetic acid", "... acid" with the label on the acid.
    return text.compare(space, std::string::npos, " acid") == 0;
}

// The end of the first word of the parent: labels are written after it.
size_t ParentEnd(const std::string& text) {
    const size_t space = text.find(' ');
    return space == std::string::npos ? text.size() : space;
}

// Prefixes "[locants-][multiplier]deuterio" and "...tritio" at the top level.
void MoveHydrogenPrefixes(std::string& text) {
    if (!SingleWord(text)) return;
    for (const char* word : {"deuterio", "deutero", "tritio"}) {
        const char letter = word[0] == 't' ? 't' : 'd';
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word)) {
            int depth = 0;
            for (size_t i = 0; i < at; ++i)
                depth += text[i] == '(' || text[i] == '[' ? 1 : text[i] == ')' || text[i] == ']' ? -1 : 0;
            if (depth != 0) return;
            size_t start = at;
            while (start > 0 && IsLetter(text[start - 1]))
                --start;
            const int multiplier = MultiplierCount(text.substr(start, at - start));
            if (multiplier == 0) return;
            std::string locants;
            size_t from = start;
            if (start >= 2 && text[start - 1] == '-' && IsLocantChar(text[start - 2])) {
                size_t l = start - 1;
                while (l > 0 && IsLocantChar(text[l - 1]))
                    --l;
                if (l == 0 || text[l - 1] == '-' || text[l - 1] == '(') {
                    locants = text.substr(l, start - 1 - l);
                    from = l;
                }
            }
            const int count = locants.empty() ? multiplier : CountOfLocants(locants);
            if (!locants.empty() && multiplier != 1 && multiplier != count) return;
            size_t to = at + std::strlen(word);
            if (to < text.size() && text[to] == '-')
                ++to;
            else if (from > 0 && text[from - 1] == '-' && to < text.size() && IsLetter(text[to]))
                --from;
            text.erase(from, to - from);
            text.insert(ParentEnd(text), HydrogenEnding(locants, count, letter));
        }
    }
}

// "stem-locants-dN-suffix" (ethan-1,1-d2-ol, propan-2-d-ol): the label is
// moved behind the word, so that the d is not read as a configuration.
void MoveInnerHydrogenEndings(std::string& text) {
    for (size_t at = 0; at + 2 < text.size(); ++at) {
        if (text[at] != '-' || !IsLocantChar(text[at + 1]) ||
            !std::isdigit(static_cast<unsigned char>(text[at + 1])))
            continue;
        if (at == 0 || !IsLetter(text[at - 1])) continue;
        size_t l = at + 1;
        while (l < text.size() && IsLocantChar(text[l]))
            ++l;
        if (l + 1 >= text.size() || text[l] != '-' || (text[l + 1] != 'd' && text[l + 1] != 't')) continue;
        size_t e = l + 2;
        while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e])))
            ++e;
        if (e >= text.size() || text[e] != '-' || e + 1 >= text.size()) continue;
        // What follows is the suffix: letters, or a locant and letters.
        const char next = text[e + 1];
        if (!IsLetter(next) && !std::isdigit(static_cast<unsigned char>(next))) continue;
        if (IsLetter(next) && e + 2 < text.size() && text[e + 2] == '-') continue; // a descriptor (d-ribose)
        const std::string label = text.substr(at, e - at);                         // "-1,1-d2"
        // A suffix written without a locant stands at 1, as such names mean
        // (propan-2-d-ol is propan-1-ol-2-d).
        text.replace(at, e - at, IsLetter(next) ? "-1" : "");
        text.insert(ParentEnd(text), label);
        return;
    }
}

struct Nuclide {
    std::string locants;
    int mass = 0;
    std::string symbol;
    int count = 1;
};

// "2h3", "1-13c", "1,2-13c2", "15n": a nuclide with its locants and count.
bool ReadNuclide(const std::string& text, Nuclide& out) {
    size_t i = 0;
    const size_t dash = text.find('-');
    if (dash != std::string::npos) {
        out.locants = text.substr(0, dash);
        if (out.locants.empty()) return false;
        for (const char c : out.locants)
            if (!IsLocantChar(c)) return false;
        i = dash + 1;
    }
    size_t m = i;
    while (m < text.size() && std::isdigit(static_cast<unsigned char>(text[m])))
        ++m;
    if (m == i || m - i > 3) return false;
    out.mass = std::stoi(text.substr(i, m - i));
    size_t s = m;
    while (s < text.size() && IsLetter(text[s]) && s - m < 2)
        ++s;
    if (s == m) return false;
    out.symbol = text.substr(m, s - m);
    out.symbol[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out.symbol[0])));
    size_t c = s;
    while (c < text.size() && std::isdigit(static_cast<unsigned char>(text[c])))
        ++c;
    if (c != text.size()) return false;
    if (c > s) out.count = std::stoi(text.substr(s, c - s));
    if (!out.locants.empty() && c > s && out.count != CountOfLocants(out.locants)) return false;
    if (!out.locants.empty()) out.count = CountOfLocants(out.locants);
    const int z = kvPeriodicTable::Instance().NumberOf(out.symbol);
    return z > 0 && out.count > 0 && out.count < 100 && out.mass >= z;
}

// A bracketed descriptor before the parent: at the start of the name, after
// a hyphen, or after a prefix ending in o (iodo(2H3)methane); the parent it
// labels follows it to the end of the word. Labels of a substituent
// (1-(2H3)methylnaphthalene) and inside a word (methan(2H)ol) are left as
// they are.
void MoveNuclideDescriptors(std::string& text, std::vector<IsotopeLabel>& heavy) {
    const bool single = SingleWord(text);
    for (size_t open = 0; open < text.size(); ++open) {
        if (text[open] != '(' && text[open] != '[') continue;
        const char closing = text[open] == '(' ? ')' : ']';
        const size_t close = text.find(closing, open);
        if (close == std::string::npos) return;
        if (open > 0 && text[open - 1] != '-' && text[open - 1] != 'o') continue;
        if (close + 1 >= text.size() || !IsLetter(text[close + 1])) continue;
        std::vector<Nuclide> nuclides;
        const std::string inside = text.substr(open + 1, close - open - 1);
        // Several nuclides are separated by commas that follow a symbol:
        // "1-13c,2-2h" ; a locant list stays with its nuclide.
        size_t from = 0;
        bool ok = true;
        for (size_t i = 0; i <= inside.size() && ok; ++i) {
            if (i < inside.size() &&
                !(inside[i] == ',' && i > 0 && !std::isdigit(static_cast<unsigned char>(inside[i - 1])) &&
                  !IsLocantChar(inside[i - 1])))
                continue;
            Nuclide n;
            ok = ReadNuclide(inside.substr(from, i - from), n);
            if (ok) nuclides.push_back(n);
            from = i + 1;
        }
        if (!ok || nuclides.empty()) continue;
        // Locants written before the bracket name the hydrogen atoms labelled
        // when the descriptor has none of its own (4-(2H)pyridine); before
        // a heavier nuclide they are the locants of the prefix that follows
        // (2-(18F)fluoro-2-deoxy-D-glucose).
        size_t labelStart = open;
        if (nuclides.size() == 1 && nuclides[0].locants.empty() && nuclides[0].symbol == "H" && open >= 2 &&
            text[open - 1] == '-' && IsLocantChar(text[open - 2])) {
            size_t l = open - 1;
            while (l > 0 && IsLocantChar(text[l - 1]))
                --l;
            const std::string locants = text.substr(l, open - 1 - l);
            if ((l == 0 || text[l - 1] == '-') && CountOfLocants(locants) == nuclides[0].count) {
                nuclides[0].locants = locants;
                labelStart = l;
            }
        }
        // The word after the descriptor must be the parent, not a substituent
        // on it: no "yl" followed by more of the word.
        size_t end = close + 1;
        while (end < text.size() && (IsLetter(text[end]) || text[end] == '-' || IsLocantChar(text[end])))
            ++end;
        const std::string after = text.substr(close + 1, end - close - 1);
        const size_t yl = after.find("yl");
        const bool group =
            yl != std::string::npos && (yl + 2 < after.size() || (end < text.size() && text[end] == ' '));
        if (group) {
            // Deuterium or tritium of a substituent group without locants:
            // the group's ending ((2H3)methylbenzene is (methyl-d3)benzene,
            // (2H3)methyl iodide is methyl-d3 iodide).
            if (nuclides.size() != 1 || nuclides[0].symbol != "H" || !nuclides[0].locants.empty() ||
                (nuclides[0].mass != 2 && nuclides[0].mass != 3))
                continue;
            const std::string word = text.substr(close + 1, yl + 2);
            const std::string labelled =
                word + HydrogenEnding("", nuclides[0].count, nuclides[0].mass == 2 ? 'd' : 't');
            const bool alone = close + 1 + yl + 2 >= text.size() || text[close + 1 + yl + 2] == ' ';
            text.replace(open, close + 1 + yl + 2 - open, alone ? labelled : "(" + labelled + ")");
            return;
        }
        if (!single) continue;
        std::string endings;
        for (const Nuclide& n : nuclides) {
            if (n.symbol == "H" && (n.mass == 2 || n.mass == 3)) {
                endings += HydrogenEnding(n.locants, n.count, n.mass == 2 ? 'd' : 't');
            } else {
                IsotopeLabel label;
                label.element = kvPeriodicTable::Instance().NumberOf(n.symbol);
                label.mass = n.mass;
                label.count = n.count;
                size_t p = 0;
                while (p <= n.locants.size() && !n.locants.empty()) {
                    const size_t comma = n.locants.find(',', p);
                    label.locants.push_back(
                        n.locants.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
                    if (comma == std::string::npos) break;
                    p = comma + 1;
                }
                label.text = std::string(1, '(') + inside + ")";
                heavy.push_back(label);
            }
        }
        text.erase(labelStart, close + 1 - labelStart);
        if (!endings.empty()) text.insert(ParentEnd(text), endings);
        return;
    }
}

} // namespace

void RewriteIsotopeLabels(std::string& text, std::vector<IsotopeLabel>& heavy) {
    heavy.clear();
    MoveNuclideDescriptors(text, heavy);
    MoveHydrogenPrefixes(text);
    MoveInnerHydrogenEndings(text);
}

std::string ApplyIsotopeLabels(LigandNode& root, const std::vector<IsotopeLabel>& labels) {
    kvMolecule& m = root.fragment;
    for (const IsotopeLabel& label : labels) {
        std::vector<int16_t> atoms;
        if (!label.locants.empty()) {
            for (const std::string& locant : label.locants) {
                const auto found = root.locants.find(locant);
                if (found == root.locants.end())
                    return "Could not place the label " + label.text + ": no atom " + locant;
                atoms.push_back(found->second);
            }
        } else {
            for (int16_t a = 0; a < m.GetNA() && static_cast<int>(atoms.size()) < label.count; ++a)
                if (m.GetAtom(a)->GetType() == label.element && m.GetAtom(a)->GetMass() < 1)
                    atoms.push_back(a);
        }
        if (static_cast<int>(atoms.size()) < label.count)
            return "Could not place the label " + label.text + ": too few " +
                   kvPeriodicTable::Instance().SymbolOf(label.element) + " atoms";
        for (const int16_t a : atoms) {
            kvAtom* atom = m.IsValidAtomIndex(a) ? m.GetAtom(a) : nullptr;
            if (!atom || atom->GetType() != label.element || atom->GetMass() >= 1)
                return "Could not place the label " + label.text + ": the atom is not " +
                       kvPeriodicTable::Instance().SymbolOf(label.element);
            atom->SetMass(label.mass);
        }
        m.DiscardPerception();
    }
    return "";
}
