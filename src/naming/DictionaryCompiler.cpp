// Compiles the readable dictionary sources into the dictionary file.
#include "naming/DictionaryCompiler.h"

#include <array>
#include <cctype>
#include <cstring>
#include <sstream>
#include <utility>

namespace tavlex {

namespace {

// Thrown by the parsing helpers and caught in CompileDictionary, which puts the source name and
// line number in front.
struct CompileError {
    std::string what;
};

// One parsed atom of a pattern. The initial values are what a field left out of the source line
// means, such as a neighbour range of 0 to 7 and a blank locant.
struct AtomLine {
    uint8_t kind = 0, parent = 1, backtrack = 0, element = 0;
    std::vector<uint8_t> closures;
    uint8_t minN = 0, maxN = 7, unsat = 0, sum = 0, charge = 0;
    std::array<uint8_t, 2> locant{{' ', ' '}};
    bool hasLocant = false;
};

// A ring or ion section with its records already encoded. For "groups" and "classes" just the flag
// is used: their lines go to containers shared by the sources.
struct Section {
    bool groups = false;
    bool classes = false;
    std::array<uint8_t, 18> key{};
    std::vector<uint8_t> records;
};

// Takes plain decimal digits without a sign. The limit of four characters keeps the value at 9999
// or less, so the sum cannot overflow before the range is checked.
int Number(const std::string& s, int lo, int hi, const char* what) {
    if (s.empty() || s.size() > 4) throw CompileError{std::string("bad ") + what + " \"" + s + "\""};
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw CompileError{std::string("bad ") + what + " \"" + s + "\""};
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) throw CompileError{std::string(what) + " out of range: " + s};
    return v;
}

struct SymbolNumber {
    const char* symbol;
    uint8_t number;
};
// This table reaches further than the ring key: Cl or Na can stand in a group pattern, but
// KeyIndexOf refuses them.
constexpr SymbolNumber kSymbols[] = {
    {"H", 1},   {"B", 5},   {"C", 6},   {"N", 7},   {"O", 8},   {"F", 9},   {"Si", 14}, {"P", 15},
    {"S", 16},  {"Cl", 17}, {"Ge", 32}, {"As", 33}, {"Se", 34}, {"Br", 35}, {"Sn", 50}, {"Sb", 51},
    {"Te", 52}, {"I", 53},  {"Hg", 80}, {"Pb", 82}, {"Bi", 83}, {"Li", 3},  {"Na", 11}, {"Mg", 12},
    {"Al", 13}, {"K", 19},  {"Ca", 20}, {"Zn", 30}, {"Cu", 29}, {"Fe", 26},
};

// An element missing from the table can be given by its number, so "26" and "Fe" mean the same.
int ElementOf(const std::string& s) {
    if (s == "*") return 0;
    if (s == "R") return 10;
    if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) return Number(s, 0, 255, "element");
    for (const SymbolNumber& e : kSymbols)
        if (s == e.symbol) return e.number;
    throw CompileError{"unknown element \"" + s + "\""};
}

// The key bytes 3..17 in their order.
int KeyIndexOf(const std::string& symbol) {
    // The order must match kNumbers in KeyIndexOfElement: section lines are counted by symbol,
    // pattern atoms by number, and CheckRingPattern compares the two by index. "N" is entry 4 here
    // and 7 is entry 4 there, so both give key byte 7.
    static const char* const kOrder[15] = {"O",  "S",  "Se", "Te", "N",  "P", "As", "Sb",
                                           "Bi", "Si", "Ge", "Sn", "Pb", "B", "Hg"};
    if (symbol == "C") return 2;
    for (int k = 0; k < 15; ++k)
        if (symbol == kOrder[k]) return 3 + k;
    throw CompileError{"element \"" + symbol + "\" is not counted in a ring key"};
}

// The key byte that counts atoms of the element: 2 for carbon, 3..17 for
// the heteroatoms; -1 for an element the key does not count.
int KeyIndexOfElement(uint8_t element) {
    static constexpr uint8_t kNumbers[15] = {8, 16, 34, 52, 7, 15, 33, 51, 83, 14, 32, 50, 82, 5, 80};
    if (element == 6) return 2;
    for (int k = 0; k < 15; ++k)
        if (element == kNumbers[k]) return 3 + k;
    return -1;
}

// Empty fields are kept, so the result has at least one element. A doubled or trailing ";"
// therefore yields an empty atom, which ParseAtom refuses.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Runs of blanks count as one separator and no word is empty, so callers may read the first
// character of a word unchecked.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The quoted text starting at s[at] (the opening quote); at moves past the
// closing quote.
std::string QuotedText(const std::string& s, size_t& at) {
    std::string out;
    for (++at; at < s.size(); ++at) {
        const char c = s[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the end of the line leaves the loop and is reported as a missing closing
        // quote.
        if (++at >= s.size()) break;
        const char e = s[at];
        if (e == 'x') {
            if (at + 2 >= s.size() || HexDigit(s[at + 1]) < 0 || HexDigit(s[at + 2]) < 0)
                throw CompileError{"bad \\x escape"};
            // For "\x41" this adds 4 * 16 + 1 = 65. The position then stands on the last digit,
            // and the loop's own step moves past it.
            out += char(HexDigit(s[at + 1]) * 16 + HexDigit(s[at + 2]));
            at += 2;
        } else if (e == '"' || e == '\\') {
            out += e;
        } else {
            throw CompileError{std::string("unknown escape \\") + e};
        }
    }
    throw CompileError{"text without its closing quote"};
}

// Position counts from 1, and parent, backtrack and closures may name just earlier atoms. The
// first atom can thus have none of them, as its range 1..0 is empty. "C n2-3 c1" at position 4
// gives element 6, parent 1, backtrack 3, 2 to 3 neighbours and a closure to atom 1.
AtomLine ParseAtom(const std::string& spec, int position) {
    const std::vector<std::string> words = Words(spec);
    if (words.empty()) throw CompileError{"empty atom"};
    AtomLine a;
    a.element = uint8_t(ElementOf(words[0]));
    a.backtrack = uint8_t(position > 1 ? position - 1 : 0);
    if (position == 1) a.parent = 0;
    for (size_t k = 1; k < words.size(); ++k) {
        const std::string& w = words[k];
        const std::string v = w.substr(1);
        switch (w[0]) {
        case 'k':
            a.kind = uint8_t(Number(v, 0, 20, "kind"));
            break;
        case 'p':
            a.parent = uint8_t(Number(v, 1, position - 1, "parent"));
            break;
        case 'b':
            a.backtrack = uint8_t(Number(v, 1, position - 1, "backtrack"));
            break;
        case 'n': {
            const std::vector<std::string> range = Split(v, '-');
            // A single number fixes both ends, so "n2" means exactly 2. The upper end is checked
            // against the lower one, which refuses a reversed range.
            a.minN = uint8_t(Number(range[0], 0, 7, "neighbour count"));
            a.maxN = range.size() > 1 ? uint8_t(Number(range[1], a.minN, 7, "neighbour count")) : a.minN;
            break;
        }
        case 'u':
            a.unsat = uint8_t(Number(v, 0, 255, "unsaturation"));
            break;
        case 's':
            a.sum = uint8_t(Number(v, 0, 255, "neighbour sum"));
            break;
        case 'c':
            for (const std::string& c : Split(v, ','))
                a.closures.push_back(uint8_t(Number(c, 1, position - 1, "closure atom")));
            if (a.closures.size() > 7) throw CompileError{"more than seven closure atoms"};
            break;
        case 'q':
            a.charge = uint8_t(Number(v, 0, 14, "charge code"));
            break;
        case 'l': {
            // The number as one byte, then the letter (blank when none).
            // Letters past "j" have no marker byte and stay as they are:
            // only the interior atoms of the largest systems take them
            // ("14k" of ovalene).
            size_t d = 0;
            // The digits become one binary byte: "l4a" gives 4 and 'a', "l10" gives 10 and a
            // blank.
            while (d < v.size() && std::isdigit(static_cast<unsigned char>(v[d])))
                ++d;
            const bool letter = d < v.size() && ((v[d] >= 'a' && v[d] <= 'k') || (v[d] >= 'A' && v[d] <= 'D') ||
                                                 v[d] == '"');
            if (d == 0 || v.size() > d + 1 || (d < v.size() && !letter))
                throw CompileError{"a locant is a number and at most one letter"};
            a.locant = {uint8_t(Number(v.substr(0, d), 1, 255, "locant")), uint8_t(d < v.size() ? v[d] : ' ')};
            a.hasLocant = true;
            break;
        }
        default:
            throw CompileError{"unknown atom field \"" + w + "\""};
        }
    }
    // The range check on "k" lets 18 and 19 through because 20 is valid; they are refused here.
    if (a.kind >= 18 && a.kind != 20) throw CompileError{"undefined atom kind"};
    return a;
}

bool IsAttachment(const AtomLine& a) {
    return a.kind >= 6 && a.kind <= 15;
}

// A ring pattern must be the ring system of its key: its atoms other than
// attachments have the key's composition and ring count, and each has a
// locant.
void CheckRingPattern(const std::vector<AtomLine>& atoms, const std::array<uint8_t, 18>& key) {
    // Laid out like the key: rings, atoms, carbons, then the heteroatoms in key order.
    std::array<int, 18> counts{};
    for (const AtomLine& a : atoms) {
        if (IsAttachment(a)) continue;
        if (!a.hasLocant) throw CompileError{"a ring atom without its locant"};
        ++counts[1];
        // The parent links form a tree, and each closure adds one bond that closes a ring, so the
        // closures add up to the ring count. Six carbons with one closure give 1, 6, 6, which fits
        // the section "ring 1 6 C6".
        counts[0] += int(a.closures.size());
        const int at = KeyIndexOfElement(a.element);
        if (at < 0) throw CompileError{"a ring atom whose element the key does not count"};
        ++counts[size_t(at)];
    }
    // Elements not named in the section line have key byte 0, so a stray nitrogen in the pattern
    // is refused just as a missing one is.
    for (size_t k = 0; k < key.size(); ++k)
        if (counts[k] != key[k]) throw CompileError{"the pattern's composition differs from its key"};
}

// Encodes one record line and appends it to out. The line "5 30 7 "x" | C ; O" gives 2 bytes of
// head, 2 atoms of 10 bytes, a length byte, 4 bytes of text and 2 locants of 2 bytes: 31 in all,
// stored after the length bytes 0 and 31.
void AppendRecord(const std::string& line, std::vector<uint8_t>& out, const std::array<uint8_t, 18>* ringKey) {
    const size_t quote = line.find('"');
    if (quote == std::string::npos) throw CompileError{"a record needs its quoted name text"};
    const std::vector<std::string> head = Words(line.substr(0, quote));
    // Ring records carry no central-element code.
    if (ringKey && head.size() != 2) throw CompileError{"a ring record starts with its flag and class"};
    if (!ringKey && head.size() != 3) throw CompileError{"a record starts with its flag, class and code"};
    // The flag decides what follows the text for each atom: nothing for "-", a charge for "q", a
    // locant for a number. Numbers end at 252, so none can be taken for the two marker bytes.
    uint8_t flag;
    if (head[0] == "-")
        flag = 0xFD;
    else if (head[0] == "q")
        flag = 0xFE;
    else
        flag = uint8_t(Number(head[0], 0, 252, "flag"));
    const uint8_t groupClass = uint8_t(Number(head[1], 0, 255, "class"));
    const uint8_t code = ringKey ? 0 : uint8_t(Number(head[2], 0, 255, "central-element code"));
    size_t at = quote;
    const std::string name = QuotedText(line, at);
    // The search starts behind the closing quote, so a bar inside the name is not mistaken for the
    // separator.
    const size_t bar = line.find('|', at);
    if (bar == std::string::npos) throw CompileError{"the atoms follow a \"|\""};

    std::vector<AtomLine> atoms;
    for (const std::string& spec : Split(line.substr(bar + 1), ';'))
        atoms.push_back(ParseAtom(spec, int(atoms.size()) + 1));
    if (atoms.size() > 127) throw CompileError{"more than 127 atoms"};
    // The check demands locants, and records flagged "-" or "q" do not store any, so it is left to
    // the numbered flags.
    if (ringKey && flag != 0xFD && flag != 0xFE) CheckRingPattern(atoms, *ringKey);

    std::vector<uint8_t> body{0, uint8_t(atoms.size())};
    for (const AtomLine& a : atoms) {
        // The closure count stands before the closures because it makes the atom's length vary: 10
        // bytes plus one for each closure.
        body.insert(body.end(), {0, a.kind, a.parent, a.backtrack, a.element, uint8_t(a.closures.size())});
        body.insert(body.end(), a.closures.begin(), a.closures.end());
        body.insert(body.end(), {a.minN, a.maxN, a.unsat, a.sum});
    }
    std::string text;
    text += char(flag);
    text += char(groupClass);
    if (!ringKey) text += char(code);
    text += name;
    // The limit includes the leading bytes, which leaves 198 for the name in a ring record and 197
    // elsewhere. It also lets the length fit into the single byte written next.
    if (text.size() > 200) throw CompileError{"name text longer than 200 bytes"};
    body.push_back(uint8_t(text.size()));
    body.insert(body.end(), text.begin(), text.end());
    // One entry per atom in pattern order, without a count of its own. An atom without an "l"
    // field still writes two blanks, which keeps the entries aligned with the atoms.
    for (const AtomLine& a : atoms) {
        if (flag == 0xFE)
            body.push_back(a.charge);
        else if (flag != 0xFD)
            body.insert(body.end(), a.locant.begin(), a.locant.end());
    }
    if (body.size() > 0xFFFF) throw CompileError{"record too long"};
    // The record length goes high byte first and leaves out its own two bytes, unlike the offsets
    // of the index, which PutU32 writes low byte first.
    out.push_back(uint8_t(body.size() >> 8));
    out.push_back(uint8_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// Reads the words of a section line. "section ring 1 5 C4 N1" gives key bytes 1, 5 and 4, then 1
// at index 7 and 0 elsewhere.
Section ParseSectionLine(const std::vector<std::string>& words) {
    Section s;
    if (words.size() == 2 && words[1] == "groups") {
        s.groups = true;
    } else if (words.size() == 2 && words[1] == "classes") {
        s.classes = true;
    } else if (words.size() == 2 && words[1] == "ions") {
        // These nines must stay equal to kIonKey, by which CompileDictionary tells ion records
        // from ring records.
        s.key.fill(9);
    } else if (words.size() >= 4 && words[1] == "ring") {
        s.key[0] = uint8_t(Number(words[2], 1, 32, "ring count"));
        s.key[1] = uint8_t(Number(words[3], 3, 44, "atom count"));
        for (size_t k = 4; k < words.size(); ++k) {
            const std::string& w = words[k];
            size_t d = 0;
            while (d < w.size() && std::isalpha(static_cast<unsigned char>(w[d])))
                ++d;
            // The count is required even when it is 1: "N" alone leaves an empty number, which is
            // refused.
            s.key[size_t(KeyIndexOf(w.substr(0, d)))] = uint8_t(Number(w.substr(d), 1, 44, "element count"));
        }
    } else {
        throw CompileError{"a section is \"groups\", \"ions\", \"classes\" or \"ring\" with its key"};
    }
    return s;
}

// Where a registered class or a group record stands, for messages.
struct Place {
    // Kept with each class and group record because the registry is checked after the sources have
    // been read, when the current line is no longer at hand.
    std::string source;
    int line = 0;
    std::string At() const { return source + ":" + std::to_string(line) + ": "; }
};

// One slot per class code. The known flag tells a registered class from an untouched slot, since
// code 0 is itself valid.
struct RegisteredClass {
    GroupClassEntry entry;
    Place place;
    bool known = false;
};

void ParseClassLine(const std::vector<std::string>& words, const Place& place,
                    std::array<RegisteredClass, 256>& registry) {
    // The third word has to be there, but neither it nor the rest of the line is stored.
    if (words.size() < 3) throw CompileError{"a class line is its code, its status and what it holds"};
    const int code = Number(words[0], 0, 255, "class");
    RegisteredClass& c = registry[size_t(code)];
    if (c.known) throw CompileError{"class " + words[0] + " is registered twice"};
    if (words[1] == "pattern")
        c.entry.status = GroupClassStatus::kPattern;
    else if (words[1] == "engine")
        c.entry.status = GroupClassStatus::kEngine;
    else if (words[1] == "open")
        c.entry.status = GroupClassStatus::kOpen;
    else
        throw CompileError{"a class status is \"pattern\", \"engine\" or \"open\""};
    c.entry.code = code;
    c.place = place;
    c.known = true;
}

// The class of a group record line (its second word).
int RecordClass(const std::vector<std::string>& words) {
    // A line too short to have a class gives 0 without complaint, as AppendRecord refuses that
    // same line right afterwards.
    return words.size() > 1 ? Number(words[1], 0, 255, "class") : 0;
}

// Every group record carries a registered pattern class, every pattern
// class has a record; empty when the registry holds, else the message.
std::string CheckClassRegistry(std::array<RegisteredClass, 256>& registry,
                               const std::vector<std::pair<int, Place>>& records) {
    // With no class registered the check is skipped, so sources without a class registry still
    // compile.
    bool any = false;
    for (const RegisteredClass& c : registry)
        any = any || c.known;
    if (!any) return {};
    for (const auto& [code, place] : records) {
        RegisteredClass& c = registry[size_t(code)];
        if (!c.known) return place.At() + "class " + std::to_string(code) + " is not in the class registry";
        if (c.entry.status != GroupClassStatus::kPattern)
            return place.At() + "class " + std::to_string(code) + " is registered " +
                   (c.entry.status == GroupClassStatus::kEngine ? "as the engine's" : "open") + ", not as a pattern class";
        // The loop below reads this count to find pattern classes without a record, so it has to
        // run after this one.
        ++c.entry.records;
    }
    for (const RegisteredClass& c : registry)
        if (c.known && c.entry.status == GroupClassStatus::kPattern && c.entry.records == 0)
            return c.place.At() + "class " + std::to_string(c.entry.code) + " has no group record";
    return {};
}

constexpr std::array<uint8_t, 18> kIonKey{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};

// Writes the low byte first into bytes that must already exist: 260 becomes 4, 1, 0, 0.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out[at + size_t(k)] = uint8_t(v >> (8 * k));
}

} // namespace

// Reads the sources into group records and keyed sections, checks the classes, then lays out the
// file: the index, the group records, the records of each section. The first error ends the run
// with its message and without ok being set.
DictionaryCompileResult CompileDictionary(const std::vector<DictionarySource>& sources) {
    DictionaryCompileResult result;
    std::vector<uint8_t> groups;
    std::vector<Section> entries;
    std::array<RegisteredClass, 256> registry{};
    std::vector<std::pair<int, Place>> groupRecords;
    for (const DictionarySource& source : sources) {
        std::istringstream in(source.text);
        std::string line;
        int lineNumber = 0;
        // Section state starts afresh with each source, so a file cannot continue the section of
        // the one before it.
        Section* current = nullptr;
        bool inGroups = false, inClasses = false;
        try {
            while (std::getline(in, line)) {
                ++lineNumber;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const std::vector<std::string> words = Words(line);
                if (words.empty() || words[0][0] == '#') continue;
                if (words[0] == "section") {
                    Section s = ParseSectionLine(words);
                    inGroups = s.groups;
                    inClasses = s.classes;
                    // Cleared before the push below, which may move the elements of entries and
                    // leave an old pointer dangling.
                    current = nullptr;
                    if (!inGroups && !inClasses) {
                        // The comparison covers the sections of earlier sources too. Group and
                        // class sections may be repeated, as their lines are simply collected.
                        for (const Section& e : entries)
                            if (e.key == s.key) throw CompileError{"a second section with the same key"};
                        entries.push_back(s);
                        current = &entries.back();
                    }
                    continue;
                }
                if (inClasses) {
                    ParseClassLine(words, {source.name, lineNumber}, registry);
                    continue;
                }
                if (!inGroups && !current) throw CompileError{"a record before its section"};
                // Noted for the registry check at the end. Ion and ring records are not held
                // against the registry.
                if (inGroups) groupRecords.push_back({RecordClass(words), {source.name, lineNumber}});
                // The ring key makes AppendRecord expect two head words and check the pattern;
                // group and ion records pass null and need a third word, the code.
                const bool ring = current && current->key != kIonKey;
                AppendRecord(line, inGroups ? groups : current->records, ring ? &current->key : nullptr);
            }
        } catch (const CompileError& e) {
            result.error = source.name + ":" + std::to_string(lineNumber) + ": " + e.what;
            return result;
        }
    }
    result.error = CheckClassRegistry(registry, groupRecords);
    if (!result.error.empty()) return result;
    for (const RegisteredClass& c : registry)
        if (c.known) result.classes.push_back(c.entry);
    // An index entry takes 22 bytes, a 4-byte offset and the 18 key bytes. With two sections the
    // index ends at 48, where the group records start.
    const size_t indexEnd = 4 + 22 * entries.size();
    std::vector<uint8_t>& out = result.bytes;
    out.assign(indexEnd, 0);
    PutU32(out, 0, uint32_t(indexEnd));
    out.insert(out.end(), groups.begin(), groups.end());
    for (size_t e = 0; e < entries.size(); ++e) {
        // Taken before the section's records are appended, so the current size is their start. No
        // length is stored: the records run up to the next section's offset or the end of the
        // file.
        PutU32(out, 4 + 22 * e, uint32_t(out.size()));
        std::memcpy(&out[4 + 22 * e + 4], entries[e].key.data(), 18);
        out.insert(out.end(), entries[e].records.begin(), entries[e].records.end());
    }
    result.ok = true;
    return result;
}

} // namespace tavlex
