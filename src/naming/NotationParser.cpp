/*
 * Reads a line notation of numbered atoms and bond symbols into atom and bond lists.
 * NormaliseNotation first strips blanks, comments and some slash options and upper-cases the rest;
 * ParseNotation then makes sure the text ends in '@' and runs a recursive-descent Parser over it.
 * The parser's methods share one cursor and one result, and a false return unwinds to Run with the
 * first error kept. A refusal is recorded separately and does not stop the reading. After the text
 * is read, hydrogens are folded into their neighbours before the connected fragments are counted.
 */
#include "naming/NotationParser.h"

#include <array>
#include <cctype>

#include "naming/MolfileReader.h"

namespace tavlex {

namespace {

// Exclusive bound: atom numbers run from 0 to 124.
constexpr int kMaxAtomNumber = 125;
constexpr int kMaxNumber = 32767;
// Compared with entries_, which grows by 2 per bond, so bond 501 brings it to 1002 and fails with
// 372.
constexpr size_t kMaxBondEntries = 500;
constexpr size_t kMaxBonds = 625;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Upper case is enough because the parser sees normalised text.
bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

char Upper(char c) {
    // The cast is needed because std::toupper is undefined for negative char values.
    return char(std::toupper(static_cast<unsigned char>(c)));
}

// A slash option at text[at] ("/"): appended to out or removed; at moves past it.
bool NormaliseSlash(std::string_view text, size_t& at, std::string& out, int& error) {
    const auto number = [&](size_t& p, long& n) {
        n = 0;
        const size_t start = p;
        // Stops soon after the value passes kMaxNumber, so a long digit run cannot overflow n.
        while (p < text.size() && IsDigit(text[p]) && n <= kMaxNumber)
            n = n * 10 + (text[p++] - '0');
        return p > start;
    };
    if (at + 1 >= text.size()) return (error = 301), false;
    const char c = Upper(text[at + 1]);
    if (c == '+' || c == '/') {
        const bool pairs = c == '+';
        size_t p = at + 2;
        long n = 0;
        if (!number(p, n) || p >= text.size() || text[p] != c) return (error = pairs ? 783 : 781), false;
        // "/+n+" is followed by 6 characters per count and "//n/" by 9, and the whole block is
        // dropped. At least one character must remain after it: "/+2+" at the start moves the
        // position to 4 + 12 = 16, so the text needs 17 characters or more.
        const size_t skip = size_t(n) * (pairs ? 6 : 9);
        if (p + 1 + skip > text.size() - 1) return (error = pairs ? 784 : 782), false;
        at = p + 1 + skip;
        return true;
    }
    const bool kept = c == 'B' || c == 'F' || c == 'G' || c == 'R' || c == 'S' || c == 'T';
    const bool dropped = c == 'E' || c == 'W';
    if (!kept && !dropped) return (error = 301), false;
    const char v = at + 2 < text.size() ? text[at + 2] : '\0';
    // A sign or digit is required even for the dropped options. Which values a kept option may
    // take is checked later in OptionItem: "/S7" passes here but fails there with 308.
    if (!(v == '+' || v == '-' || IsDigit(v))) return (error = dropped ? 787 : 788), false;
    if (kept) out += {'/', c, v};
    at += 3;
    return true;
}

// Skips a delimited run starting at text[at]; false when the closing mark is missing.
bool SkipTo(std::string_view text, size_t& at, std::string_view open, std::string_view close) {
    // The search starts behind the opening mark, so that a mark such as "$" or "%%" is not taken
    // as its own close.
    const size_t end = text.find(close, at + open.size());
    if (end == std::string_view::npos) return false;
    at = end + close.size();
    return true;
}

// Element numbers of the symbols the molfile table leaves out.
struct ExtraSymbol {
    const char* symbol;
    uint8_t number;
};
constexpr ExtraSymbol kExtraSymbols[] = {
    {"HE", 2},   {"NE", 10},  {"AR", 18},  {"KR", 36},  {"XE", 54},  {"RN", 86},
    {"AM", 95},  {"CM", 96},  {"BK", 97},  {"CF", 98},  {"ES", 99},  {"FM", 100},
    {"MD", 101}, {"NO", 102}, {"LR", 103}, {"KU", 104}, {"HA", 105},
};

// Holds a view of the text, so the string must outlive the parser. One instance serves one Run,
// since the cursor, result and index are not reset.
class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) { index_.fill(-1); }
    NotationParse Run();

private:
    // Past the end this yields '@', the terminator, so the reading loops stop without a length
    // check of their own.
    char At(size_t k = 0) const { return i_ + k < t_.size() ? t_[i_ + k] : '@'; }
    // Keeps the first error, the one nearest the cause, and returns false so that callers can
    // write "return Error(...)".
    bool Error(int e) {
        if (!r_.error) r_.error = e;
        return false;
    }
    // "(" items separated by "," and ")": `item` reads one; a missing "," or
    // ")" is `error`.
    template <typename Item> bool List(int error, Item item);
    bool Number(long& n);
    bool SignedNumber(long& n);
    bool Range();
    bool Quoted();
    bool OptionList();
    bool OptionItem();
    bool PathOptions();
    bool StereoList();
    bool MainStructure();
    bool Path();
    bool Atom(int& index);
    bool Symbol(NotationAtom& a);
    bool AttributeList(NotationAtom& a);
    bool Attribute(NotationAtom& a);
    bool Bond(uint16_t& first, uint16_t& second, bool& range);
    bool BondSymbol(uint16_t& flags);
    bool BondAttributes(uint16_t& flags);
    bool Join(int from, int to, uint16_t first, uint16_t second, bool range);
    bool AddBond(int a, int b, uint16_t flags);
    int AtomIndex(int number);
    bool GroupBlocks();
    bool FoldHydrogens();
    void Renumber();

    std::string_view t_;
    size_t i_ = 0;
    NotationParse r_;
    // Maps a written atom number to its position in r_.atoms, with -1 for a number not met yet.
    std::array<int, kMaxAtomNumber> index_{};
    // Set by the option "/T2" and applied at the end of FoldHydrogens, once the counts exist.
    bool clearHydrogens_ = false;
    size_t entries_ = 0;
};

// The caller has checked for the "(". An item is read before ")" is looked for, so an empty "()"
// fails with the item's own error.
template <typename Item> bool Parser::List(int error, Item item) {
    ++i_;
    for (;;) {
        if (!item()) return false;
        if (At() == ',') {
            ++i_;
            continue;
        }
        if (At() != ')') return Error(error);
        ++i_;
        return true;
    }
}

bool Parser::Number(long& n) {
    if (!IsDigit(At())) return Error(785);
    n = 0;
    while (IsDigit(At())) {
        n = n * 10 + (At() - '0');
        ++i_;
        // Tested after every digit, so n stays small enough not to overflow.
        if (n > kMaxNumber) return Error(371);
    }
    return true;
}

bool Parser::SignedNumber(long& n) {
    const bool negative = At() == '-';
    if (At() == '+' || At() == '-') ++i_;
    if (!Number(n)) return false;
    if (negative) n = -n;
    return true;
}

// "<", an optional signed number, ",", an optional signed number, ">".
bool Parser::Range() {
    if (At() != '<') return Error(308);
    ++i_;
    long n = 0;
    if (At() != ',' && !SignedNumber(n)) return false;
    if (At() != ',') return Error(308);
    ++i_;
    if (At() != '>' && !SignedNumber(n)) return false;
    if (At() != '>') return Error(308);
    ++i_;
    return true;
}

// Normalisation has reduced every quoted text to "".
bool Parser::Quoted() {
    if (At() != '"' || At(1) != '"') return false;
    i_ += 2;
    return true;
}

bool Parser::OptionList() {
    return List(308, [this] { return OptionItem(); });
}

bool Parser::OptionItem() {
    const char a = At(), b = At(1);
    long n = 0;
    // Normalised text can hold '#' options and bond symbols alike; here, inside the option list,
    // the second letter decides and a "<...>" range must follow.
    if (a == '#' && (b == '+' || b == '-' || b == '=' || b == 'A' || b == 'C' || b == 'R' || b == 'U')) {
        i_ += 2;
        return Range();
    }
    if (a == '/') {
        const char v = At(2);
        const bool ok = ((b == 'B' || b == 'F' || b == 'R') && (v == '+' || v == '-')) || b == 'G' ||
                        ((b == 'S' || b == 'T') && v >= '0' && v <= '2');
        if (!ok) return Error(308);
        if (b == 'T' && v == '2') clearHydrogens_ = true;
        i_ += 3;
        return true;
    }
    const std::string_view item = t_.substr(i_, 2);
    i_ += 2;
    if (item == "CO" || item == "NA" || item == "SF") return Quoted() || Error(308);
    if (item == "FC") {
        if (!SignedNumber(n)) return false;
        // A negative charge alone sets the hint, and a later negative one replaces it.
        if (n < 0) r_.chargeHint = int32_t(n);
        return true;
    }
    if (item == "FR") {
        if (!Number(n)) return false;
        // Parsing goes on after a refusal, and the first refusal stays, so a later syntax error
        // can still be reported.
        if (!r_.refusal) r_.refusal = 215;
        return true;
    }
    if (item == "HA" || item == "UC" || item == "UR") return Number(n);
    if (item == "ST") {
        if (!Quoted() && !Number(n)) return false;
        // The parenthesised part is passed over up to the first ")", so it cannot hold nested
        // parentheses.
        if (At() == '(') {
            const size_t close = t_.find(')', i_);
            if (close == std::string_view::npos) return Error(308);
            i_ = close + 1;
        }
        return true;
    }
    return Error(308);
}

// ";(" items: FC values are read while no negative value was seen.
bool Parser::PathOptions() {
    return List(309, [this] {
        if (t_.substr(i_, 2) != "FC") return Error(309);
        i_ += 2;
        long n = 0;
        if (!SignedNumber(n)) return false;
        // Once the hint is negative, further values are read but ignored. Before that, zero or a
        // positive value sets refusal 214 unless a refusal already stands, and a later negative
        // value still sets the hint.
        if (r_.chargeHint >= 0) {
            if (n < 0)
                r_.chargeHint = int32_t(n);
            else if (!r_.refusal)
                r_.refusal = 214;
        }
        return true;
    });
}

// These items stand before a path's first atom. They are checked for form and nothing is stored.
bool Parser::StereoList() {
    return List(309, [this] {
        if (t_.substr(i_, 2) != "ST") return Error(309);
        i_ += 2;
        long n = 0;
        return Quoted() || Number(n);
    });
}

// Path stops at ',', ':', ';', '.' or '@'. The first three lead to another path, while '.' and '@'
// are left unread for GroupBlocks.
bool Parser::MainStructure() {
    for (;;) {
        if (!Path()) return false;
        const char c = At();
        if (c == '.' || c == '@') return true;
        ++i_;
        // "(" directly after ";" holds path options; after "," or ":" the same character starts
        // the stereo list read by Path.
        if (c == ';' && At() == '(' && !PathOptions()) return false;
    }
}

// Reads atom, bond, atom and so on, joining neighbours. Repeating a number returns to the same
// atom, which is how branches and rings are written: in "1C-2C-3O,2-4N" the second path bonds atom
// 4 to the existing atom 2.
bool Parser::Path() {
    if (At() == '(' && !StereoList()) return false;
    if (!IsDigit(At())) return Error(792);
    int from = 0;
    if (!Atom(from)) return false;
    for (;;) {
        const char c = At();
        if (c == ',' || c == '.' || c == ':' || c == ';' || c == '@') return true;
        uint16_t first = 0, second = 0;
        bool range = false;
        if (!Bond(first, second, range)) return false;
        if (!IsDigit(At())) return Error(795);
        int to = 0;
        if (!Atom(to)) return false;
        if (!Join(from, to, first, second, range)) return false;
        from = to;
    }
}

// Creates the atom on first mention. The number must be below kMaxAtomNumber; Atom checks this,
// and Join asks only for numbers between two checked ones. A new atom may reallocate r_.atoms, so
// references into it must not be held across this call.
int Parser::AtomIndex(int number) {
    if (index_[size_t(number)] < 0) {
        index_[size_t(number)] = int(r_.atoms.size());
        NotationAtom a;
        a.number = number;
        r_.atoms.push_back(a);
    }
    return index_[size_t(number)];
}

bool Parser::Atom(int& index) {
    long n = 0;
    if (!Number(n)) return false;
    if (n >= kMaxAtomNumber) return Error(361);
    index = AtomIndex(int(n));
    // Taken after AtomIndex, and nothing in the loop below adds atoms, so the reference stays
    // valid.
    NotationAtom& a = r_.atoms[size_t(index)];
    for (;;) {
        const char c = At();
        if (IsLetter(c)) {
            if (!Symbol(a)) return false;
        } else if (c == '~') {
            // A toggle, so a second '~' cancels the first.
            a.negated = !a.negated;
            ++i_;
        } else if (c == '"') {
            if (!Quoted()) return Error(315);
        } else if (c == '&') {
            ++i_;
            long k = 0;
            if (IsDigit(At()) && !Number(k)) return false;
            if (k > 14) return Error(315);
            ++a.attachments;
        } else if (c == '*') {
            ++i_;
            // A bare '*' counts as 20.
            long k = 20;
            if (IsDigit(At()) && !Number(k)) return false;
            a.ringMark = int(k);
        } else if (c == '(') {
            if (!AttributeList(a)) return false;
        } else if (c == ')') {
            // Such characters end the atom and are left unread, except for ")", which is stepped
            // over here.
            ++i_;
        } else if (c == '!' || c == '#' || c == ',' || c == '-' || c == '.' || c == ':' || c == ';' ||
                   c == '=' || c == '?' || c == '@') {
            return true;
        } else {
            return Error(315);
        }
    }
}

// A run of letters is one symbol: one or two letters an element, three a
// group abbreviation; "A" or "G" with digits a group reference.
bool Parser::Symbol(NotationAtom& a) {
    const size_t start = i_;
    while (IsLetter(At()))
        ++i_;
    const std::string_view s = t_.substr(start, i_ - start);
    // Must precede the single-letter cases, which would take "A" or "G" as kind 1 and leave the
    // digits behind.
    if ((s == "A" || s == "G") && IsDigit(At())) {
        long n = 0;
        if (!Number(n)) return false;
        a.kind = 2;
        return true;
    }
    // Consumes the '*' here; otherwise Atom would read it as a ring mark.
    if (s == "G" && At() == '*') {
        ++i_;
        a.kind = 1;
        return true;
    }
    if (s.size() == 1) {
        switch (s[0]) {
        case 'D':
        case 'T':
            a.element = 1;
            a.mass = s[0] == 'D' ? 2 : 3;
            return true;
        case 'J':
            a.element = 53;
            return true;
        case 'A':
        case 'G':
        case 'M':
        case 'Q':
        case 'X':
            a.kind = 1;
            return true;
        case 'E':
        case 'L':
        case 'R':
        case 'Z':
            return Error(314);
        default:
            break;
        }
    }
    if (s.size() == 2 && (s == "AH" || s == "GH" || s == "MH" || s == "QH" || s == "XH")) {
        a.kind = 1;
        return true;
    }
    if (s.size() <= 2) {
        // Searched before the molfile table. Letters are read greedily, so "CL" arrives as one
        // symbol and not as "C" followed by "L".
        for (const ExtraSymbol& e : kExtraSymbols)
            if (s == e.symbol) {
                a.element = e.number;
                return true;
            }
        uint8_t element = 0;
        if (LookupElementSymbol(s, element)) {
            a.element = element;
            return true;
        }
        return Error(314);
    }
    // Three letters are accepted without being checked against a list, so a misspelt abbreviation
    // is not reported here.
    if (s.size() == 3) {
        a.kind = 3;
        return true;
    }
    return Error(314);
}

bool Parser::AttributeList(NotationAtom& a) {
    return List(315, [this, &a] { return Attribute(a); });
}

// Charge, unpaired count, valence and mass are stored; the other attributes are read past.
// "(W13,+1)" gives mass 13 and charge 1. A repeated attribute overwrites the earlier value.
bool Parser::Attribute(NotationAtom& a) {
    const char c = At();
    long n = 0;
    if (c == '+' || c == '-') {
        ++i_;
        if (!IsDigit(At())) return Error(315);
        if (!Number(n)) return false;
        a.charge = int(c == '-' ? -n : n);
        return true;
    }
    if (c == 'C' || c == 'R') {
        ++i_;
        if (At() == (c == 'C' ? 'R' : 'C')) ++i_;
        return true;
    }
    if (c == 'F') {
        ++i_;
        if (At() == '+' || At() == '-' || At() == '0') ++i_;
        return true;
    }
    if (c == 'A' || c == 'P' || c == 'U' || c == 'V' || c == 'W' || c == 'X' || c == 'Y' || c == 'Z') {
        ++i_;
        const bool coordinate = c == 'X' || c == 'Y' || c == 'Z';
        if (coordinate ? !SignedNumber(n) : !Number(n)) return false;
        // Number reads whole digits only, so the fraction of a coordinate is passed over
        // separately.
        if (coordinate && At() == '.') {
            ++i_;
            while (IsDigit(At()))
                ++i_;
        }
        if (c == 'U') a.unpaired = int(n);
        if (c == 'V') a.valence = int(n);
        if (c == 'W') a.mass = int(n);
        return true;
    }
    return Error(315);
}

// Returns false without an error and without moving when no bond symbol is found, so Bond can use
// it to probe for a second one.
bool Parser::BondSymbol(uint16_t& flags) {
    switch (At()) {
    case '-':
        flags = kNotationSingle;
        break;
    case '=':
        flags = kNotationDouble;
        break;
    case '#':
        flags = kNotationTriple;
        break;
    case '?':
    case '!':
        flags = kNotationAny;
        if (!r_.refusal) r_.refusal = 219;
        break;
    default:
        return false;
    }
    ++i_;
    // Directly after a bond symbol ":" marks an aromatic bond; elsewhere it separates paths.
    if (At() == ':') {
        flags |= kNotationAromatic;
        ++i_;
    }
    return true;
}

bool Parser::Bond(uint16_t& first, uint16_t& second, bool& range) {
    // Read before BondSymbol moves the cursor, because a "!" bond may not carry attributes (793).
    const bool bang = At() == '!';
    if (!BondSymbol(first)) return Error(313);
    range = false;
    if (BondSymbol(second)) range = true;
    if (At() == '(') {
        if (bang) return Error(793);
        if (!BondAttributes(first)) return false;
        if (range) second |= first & ~uint16_t(kNotationAny | kNotationAromatic);
    }
    return true;
}

bool Parser::BondAttributes(uint16_t& flags) {
    return List(312, [this, &flags] {
        const char c = At();
        if (c != 'A' && c != 'B' && c != 'C' && c != 'R' && c != 'S' && c != 'U') return Error(312);
        ++i_;
        // The stereo marks are the attributes kept; the other letters and the optional signs are
        // checked and dropped.
        if (c == 'A') flags |= kNotationStereoA;
        if (c == 'B') flags |= kNotationStereoB;
        if ((c == 'C' && At() == 'R') || (c == 'R' && At() == 'C'))
            ++i_;
        else if ((c == 'A' || c == 'B' || c == 'S' || c == 'U') && (At() == '+' || At() == '-'))
            ++i_;
        return true;
    });
}

// Repeated pairs are not merged. A hydrogen bonded twice to the same atom therefore has degree 2
// and makes FoldHydrogens fail with 373.
bool Parser::AddBond(int a, int b, uint16_t flags) {
    if (a == b) return Error(794);
    entries_ += 2;
    if (entries_ > kMaxBondEntries * 2) return Error(372);
    if (r_.bonds.size() >= kMaxBonds) return Error(379);
    r_.bonds.push_back({a, b, flags});
    return true;
}

// A single symbol joins the two atoms; a range joins every pair of
// consecutive numbers between them, alternating the two symbols.
bool Parser::Join(int from, int to, uint16_t first, uint16_t second, bool range) {
    if (!range) return AddBond(from, to, first);
    // Copied as plain numbers because AtomIndex may reallocate the atom list inside the loop.
    const int p = r_.atoms[size_t(from)].number, q = r_.atoms[size_t(to)].number;
    // Equal ends must be refused first, since the loop ends only when n reaches q and would step
    // away from it.
    if (p == q) return Error(794);
    const int step = q > p ? 1 : -1;
    int previous = from;
    bool useFirst = true;
    // "1C-=6C" gives 1-2 single, 2-3 double, 3-4 single, 4-5 double and 5-6 single. Descending
    // numbers work the same way, and numbers not seen before become new atoms on the way.
    for (int n = p + step;; n += step) {
        const int next = n == q ? to : AtomIndex(n);
        if (!AddBond(previous, next, useFirst ? first : second)) return false;
        useFirst = !useFirst;
        previous = next;
        if (n == q) return true;
    }
}

// "A" or "G" blocks: a group number, "=", paths, "*". The engine refuses
// any, so their paths are passed over.
bool Parser::GroupBlocks() {
    while (At() == '.') {
        ++i_;
        const char c = At();
        // A final "." directly before the terminator is accepted as an empty block.
        if (c == '@') return true;
        if (c != 'A' && c != 'G') return Error(791);
        ++i_;
        long n = 0;
        if (!Number(n)) return false;
        if (At() != '=') return Error(796);
        const size_t end = t_.find('*', i_);
        if (end == std::string_view::npos) return Error(797);
        r_.groupBlock = true;
        i_ = end + 1;
    }
    if (At() != '@') return Error(790);
    return true;
}

// Hydrogen atoms bonded to one real atom become its hydrogen counts.
bool Parser::FoldHydrogens() {
    std::vector<int> degree(r_.atoms.size(), 0);
    for (const NotationBond& b : r_.bonds) {
        ++degree[size_t(b.a)];
        ++degree[size_t(b.b)];
    }
    std::vector<bool> removed(r_.atoms.size(), false);
    for (size_t k = 0; k < r_.atoms.size(); ++k) {
        const NotationAtom& h = r_.atoms[k];
        // A hydrogen without bonds stays an atom of its own.
        if (h.element != 1 || h.kind != 0 || degree[k] == 0) continue;
        if (degree[k] > 1) return Error(373);
        for (const NotationBond& b : r_.bonds) {
            const int other = size_t(b.a) == k ? b.b : size_t(b.b) == k ? b.a : -1;
            if (other < 0) continue;
            NotationAtom& heavy = r_.atoms[size_t(other)];
            // The neighbour must be of kind 0 and not folded itself. For H-H the first hydrogen
            // folds into the second, which then finds its neighbour removed and fails with 373.
            if (heavy.kind != 0 || removed[size_t(other)]) return Error(373);
            // The mass selects the counter. kNotationNone means no count was given, so the first
            // hydrogen sets 1 and further ones add to it.
            int& count = h.mass == 2 ? heavy.deuterium : h.mass == 3 ? heavy.tritium : heavy.hydrogens;
            count = count == kNotationNone ? 1 : count + 1;
            removed[k] = true;
        }
    }
    std::vector<int> dense(r_.atoms.size(), -1);
    std::vector<NotationAtom> atoms;
    // Walks the written numbers, so the final atom order follows them and not the order of
    // mention: for "5C-2O" atom 2 comes first. index_ still refers to the old positions
    // afterwards, so AtomIndex must not be used past this point.
    for (int number = 0; number < kMaxAtomNumber; ++number) {
        const int k = index_[size_t(number)];
        if (k < 0 || removed[size_t(k)]) continue;
        dense[size_t(k)] = int(atoms.size());
        atoms.push_back(r_.atoms[size_t(k)]);
    }
    std::vector<NotationBond> bonds;
    // Bonds to folded hydrogens go, and the rest are rewritten to the new positions.
    for (const NotationBond& b : r_.bonds)
        if (dense[size_t(b.a)] >= 0 && dense[size_t(b.b)] >= 0)
            bonds.push_back({dense[size_t(b.a)], dense[size_t(b.b)], b.flags});
    r_.atoms = std::move(atoms);
    r_.bonds = std::move(bonds);
    if (clearHydrogens_)
        for (NotationAtom& a : r_.atoms)
            a.hydrogens = a.deuterium = a.tritium = kNotationNone;
    return true;
}

// Counts connected fragments with a union-find and changes no atom number. Atoms start as their
// own root, bonds merge roots, and the roots left are the fragments; a ring-closing bond joins a
// root to itself and changes nothing.
void Parser::Renumber() {
    std::vector<int> parent(r_.atoms.size());
    for (size_t k = 0; k < parent.size(); ++k)
        parent[k] = int(k);
    const auto root = [&parent](int k) {
        // Points nodes on the way at their grandparent, which shortens later searches.
        while (parent[size_t(k)] != k)
            k = parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
        return k;
    };
    for (const NotationBond& b : r_.bonds)
        parent[size_t(root(b.a))] = root(b.b);
    r_.fragments = 0;
    for (size_t k = 0; k < parent.size(); ++k)
        r_.fragments += root(int(k)) == int(k);
}

// On an error the result may hold partly built lists that still include unfolded hydrogens, so
// error must be checked before the atoms are used.
NotationParse Parser::Run() {
    if (At() == '.' || At() == '@') {
        Error(303);
        return r_;
    }
    if (At() == '(' && !OptionList()) return r_;
    if (!MainStructure() || !GroupBlocks() || !FoldHydrogens()) return r_;
    Renumber();
    return r_;
}

} // namespace

bool NormaliseNotation(std::string_view text, std::string& out, int& error) {
    out.clear();
    error = 0;
    const size_t mark = text.rfind('@');
    // Text up to the last "}" before the last "@" is skipped: "{x}1C@" starts at "1C". Without an
    // "@" the whole text is searched for the brace.
    const size_t brace = text.substr(0, mark == std::string_view::npos ? text.size() : mark).rfind('}');
    size_t at = brace == std::string_view::npos ? 0 : brace + 1;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ') {
            ++at;
        } else if (text.substr(at, 2) == "%%") {
            if (!SkipTo(text, at, "%%", "%%")) return (error = 780), false;
        } else if (c == '$') {
            if (!SkipTo(text, at, "$", "$")) return (error = 399), false;
        } else if (c == '"') {
            if (!SkipTo(text, at, "\"", "\"")) return (error = 399), false;
            // Leaves an empty pair of quotes as a placeholder, so the parser can still require a
            // quoted text where one belongs while its content cannot be taken for syntax.
            out += "\"\"";
        } else if (c == '/') {
            if (!NormaliseSlash(text, at, out, error)) return false;
        } else {
            out += Upper(c);
            ++at;
        }
    }
    return true;
}

NotationParse ParseNotation(std::string_view notation) {
    NotationParse r;
    std::string text;
    if (!NormaliseNotation(notation, text, r.error)) return r;
    // An empty notation becomes "@", which Run reports as error 303. The local string lives until
    // the parser has returned its result by value.
    if (text.empty() || text.back() != '@') text += '@';
    return Parser(text).Run();
}

} // namespace tavlex
