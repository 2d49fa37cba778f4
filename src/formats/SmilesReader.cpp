// The SMILES reader: one line of SMILES or reaction SMILES into a
// LinearConnTab, with tetrahedral and double-bond stereo orderings.
#include "formats/SmilesConnTab.h"

#include "core/ReadLimit.h"
#include "core/kvIsotopes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace {

// A larger charge either way turns the bracket into a label atom. The bound also keeps the
// fixed-point charge of the interchange document in range: 99 times 1 << 24 is 1660944384, below
// the int32_t limit of 2147483647, while 128 times that unit would overflow.
constexpr int32_t kMaxCharge = 99;
// Atomic numbers that may be written without brackets, with 0 for "*". ReadSymbol uses the same
// list to decide whether a two-letter match counts outside brackets.
constexpr int kOrganicSubset[] = {0, 5, 6, 7, 8, 9, 15, 16, 17, 35, 53};

bool InOrganicSubset(int element) {
    return std::find(std::begin(kOrganicSubset), std::end(kOrganicSubset), element) !=
           std::end(kOrganicSubset);
}

// Plain ASCII ranges: no locale is involved, and bytes above 127 match none of these three tests.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// Lower-case letters that stand for aromatic atoms.
bool IsAromaticLetter(char c) {
    return c == 'b' || c == 'c' || c == 'n' || c == 'o' || c == 'p' || c == 's';
}

// Thrown inside a bracket; the bracket then becomes a label atom.
struct BracketFailure {};

// The atom that the next one will be bonded to, and what has been read about the bond between
// them. previous is -1 while there is no such atom: at the start of the text, after "." or the
// arrow, and just after "(".
struct ChainState {
    int32_t previous = -1;
    int32_t order = LinearBond::kSingle;
    bool aromatic = false;
    bool statedSingle = false; // "-" written: single even between aromatic atoms
};

// A ring digit seen once and waiting for its partner. It keeps a copy of the bond state at the
// opening atom, because RingClosure resets that state once the digit has been read.
struct OpenRing {
    int32_t atom = -1;
    int32_t order = LinearBond::kSingle;
    bool aromatic = false;
    int number = 0;
    // Position in the opening atom's bondList that holds -1 until the ring closes.
    size_t slot = 0;
    bool statedSingle = false;
};

// What an atom symbol gave: atomic number, aromatic mark, characters used.
struct SymbolResult {
    int element = -1;
    int isotope = 0;
    bool aromatic = false;
    size_t length = 0;
};

// Reads the text symbol by symbol into m_tab. An atom symbol only fills m_building; the next
// symbol calls CompleteAtom, which appends the atom and bonds it to m_pending.previous. A handler
// that needs the latest atom in the table therefore has to call CompleteAtom first. Finish turns
// the collected chirality marks and symbol positions into stereo lists once all bonds exist. An
// object parses one line, since nothing resets its state.
class ffSMILESReader {
public:
    ffSMILESReader(LinearConnTab& table, const std::string& line) : m_tab(table), m_text(line) {}

    void Parse();

private:
    [[noreturn]] static void Fail(const char* message) { throw ffSMILESError(message); }
    ChainState& Top() { return m_stack.back(); }

    void Step();
    void CompleteAtom();
    void BondSymbol(char c);
    void OpenBranch();
    void CloseBranch();
    void RingClosure(int number);
    void NewComponent();
    void ReactionArrow();
    void CheckNoOpenRings() const;
    void AtomSymbolOutside();
    SymbolResult ReadSymbol(size_t at, size_t end, bool inBrackets) const;
    void BracketAtom();
    void ParseBracket(const std::string& content);
    void Finish();
    void AppendComponentCounts();

    // Filled in place, so the table must outlive the reader and holds a partial result after an
    // error.
    LinearConnTab& m_tab;
    std::string m_text;
    size_t m_pos = 0;
    // The state of the main chain, with one more on top for each open "(". It is never empty, as
    // CloseBranch refuses to pop the last one; a size above 1 at the end means an unclosed branch.
    std::vector<ChainState> m_stack{ChainState{}};
    // The state the next atom is bonded from. Just after "(" the top of the stack is still empty,
    // while this names the atom before the branch.
    ChainState m_pending;
    LinearConnAtom m_building;
    bool m_hasBuilding = false;
    bool m_buildingAromatic = false;
    bool m_afterBondSymbol = false;
    std::vector<OpenRing> m_rings;
    // Mark 1 for "@" or 2 for "@@" by atom index, kept until Finish because the neighbours are not
    // known when the bracket is read.
    std::map<int32_t, int> m_chirality;
    // Per bond the atom its symbol follows (for a ring closure the atom whose
    // digit carries the symbol): the directions of "/" and "\\" refer to it.
    std::vector<int32_t> m_symbolAfter;
    int m_separators = 0;
};

void ffSMILESReader::Parse() {
    // Both lists begin with 0, so that component c runs from entry c up to, but not including,
    // entry c + 1.
    m_tab.componentAtomStarts.push_back(0);
    m_tab.componentBondStarts.push_back(0);
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        // A blank ends the SMILES; a name written after it is ignored.
        if (c == ' ') break;
        Step();
    }
    Finish();
}

// Handles one symbol. Each path either moves m_pos past what it has used or throws, otherwise the
// loop in Parse would not end.
void ffSMILESReader::Step() {
    const char c = m_text[m_pos];
    // The flag tells whether the symbol just before was a bond. It is cleared for each new symbol
    // and restored at a line break, so "C=(O)" is refused while "C(=O)" passes.
    const bool wasAfterBond = m_afterBondSymbol;
    m_afterBondSymbol = false;
    if (c == '\n' || c == '\r') {
        ++m_pos;
        m_afterBondSymbol = wasAfterBond;
    } else if (c == '-' || c == '=' || c == '#' || c == ':' || c == '/' || c == '\\') {
        BondSymbol(c);
        m_afterBondSymbol = true;
        ++m_pos;
    } else if (IsDigit(c)) {
        ++m_pos;
        RingClosure(c - '0');
    } else if (c == '%') {
        // "%" takes exactly two digits: "%12" is ring 12 and "%05" is the same ring as "5". In
        // "%123" the 3 is a ring digit of its own.
        if (m_pos + 2 >= m_text.size() || !IsDigit(m_text[m_pos + 1]) || !IsDigit(m_text[m_pos + 2]))
            Fail("non-digit character where two digit branching index is expected");
        const int number = (m_text[m_pos + 1] - '0') * 10 + (m_text[m_pos + 2] - '0');
        m_pos += 3;
        RingClosure(number);
    } else if (c == '(') {
        if (wasAfterBond) Fail("parenthesis misplaced");
        ++m_pos;
        OpenBranch();
    } else if (c == ')') {
        ++m_pos;
        CloseBranch();
    } else if (c == '*' || (IsUpper(c) && c != 'H') || IsAromaticLetter(c) || c == 'a') {
        // A bare H is not accepted as an atom and ends in the failure below; hydrogen needs
        // brackets.
        AtomSymbolOutside();
    } else if (c == '.') {
        ++m_pos;
        NewComponent();
    } else if (c == '>') {
        ReactionArrow();
    } else if (c == '[') {
        BracketAtom();
    } else {
        Fail("unexpected character");
    }
}

void ffSMILESReader::CompleteAtom() {
    if (!m_hasBuilding) return;
    m_hasBuilding = false;
    const int32_t index = m_tab.AppendAtom(std::move(m_building));
    m_building = LinearConnAtom{};
    if (m_pending.previous >= 0) {
        LinearConnBond bond;
        // Two aromatic atoms in a row get an aromatic bond without any symbol. A written "-"
        // prevents that, as in the link between the rings of "c1ccccc1-c1ccccc1".
        const bool aromatic = m_pending.aromatic && m_buildingAromatic && !m_pending.statedSingle;
        bond.type = aromatic ? LinearBond::kAromatic : m_pending.order;
        bond.atom1 = m_pending.previous;
        bond.atom2 = index;
        const int32_t b = m_tab.AppendBond(bond);
        // Both ends list the bond in reading order, which is the neighbour order that "@" and "@@"
        // refer to. Reordering these lists would change the stereo result.
        m_tab.Atom(bond.atom1).bondList.push_back(b);
        m_tab.Atom(index).bondList.push_back(b);
        m_symbolAfter.push_back(bond.atom1);
    }
    // The new atom becomes the end of the current chain with a fresh bond state, so a bond symbol
    // counts for one bond. Inside a branch this fills the empty state pushed by OpenBranch and
    // leaves the parent's state below it alone.
    Top() = ChainState{index, LinearBond::kSingle, m_buildingAromatic};
    m_buildingAromatic = false;
    m_pending = Top();
}

void ffSMILESReader::BondSymbol(char c) {
    CompleteAtom();
    // Right after "(" the top state has no atom, so the symbol goes into m_pending alone. In
    // "C(=O)N" the "=" does not reach the parent's state, and N is joined by a single bond.
    const bool onTop = Top().previous >= 0;
    ChainState& target = onTop ? Top() : m_pending;
    // An order other than single has already been written for this bond, as in "C=#N".
    if (target.order != LinearBond::kSingle) Fail("non-atomic symbol where atomic symbol is expected");
    switch (c) {
    case '-':
        target.order = LinearBond::kSingle;
        target.statedSingle = true;
        break;
    case '=':
        target.order = LinearBond::kDouble;
        break;
    case '#':
        target.order = LinearBond::kTriple;
        break;
    case '/':
        target.order = LinearBond::kUp;
        break;
    case '\\':
        target.order = LinearBond::kDown;
        break;
    default:
        target.order = LinearBond::kAromatic;
        break;
    }
    if (onTop) m_pending = Top();
}

void ffSMILESReader::OpenBranch() {
    CompleteAtom();
    // A branch needs an atom to hang from, so text that starts with "(" fails. m_pending is left
    // as it is, and the first atom of the branch is bonded to the atom it names.
    if (Top().previous < 0) Fail("bad atom symbol");
    m_buildingAromatic = false;
    m_stack.push_back(ChainState{});
}

void ffSMILESReader::CloseBranch() {
    CompleteAtom();
    if (m_stack.size() < 2) Fail("parenthesis mismatch");
    m_stack.pop_back();
    // Back to the atom before the branch: in "CC(O)N" the N is bonded to atom 1, not to the O.
    if (Top().previous >= 0) m_pending = Top();
}

// The first use of a number opens a ring and the second closes it, after which the number is free
// again: "C1CC1C1CC1" has two rings, both numbered 1.
void ffSMILESReader::RingClosure(int number) {
    CompleteAtom();
    ChainState& top = Top();
    if (top.previous < 0) Fail("non-atomic symbol where atomic symbol is expected");
    auto open = std::find_if(m_rings.begin(), m_rings.end(),
                             [number](const OpenRing& r) { return r.number == number; });
    if (open == m_rings.end()) {
        LinearConnAtom& atom = m_tab.Atom(top.previous);
        m_rings.push_back(
            OpenRing{top.previous, top.order, top.aromatic, number, atom.bondList.size(), top.statedSingle});
        // The -1 holds the place of the ring bond in the neighbour order, which goes by where the
        // digit stands and not by where the ring closes. Rings left open are refused, so the
        // stereo passes meet no such gap.
        atom.bondList.push_back(-1);
    } else {
        // A copy, because erase invalidates the iterator.
        const OpenRing ring = *open;
        m_rings.erase(open);
        // "C11" fails here and "C1C1" in the next check, since atoms 0 and 1 already share a bond.
        // That check skips negative entries, which are other rings still open on this atom.
        if (ring.atom == top.previous) Fail("ring closure bonds an atom to itself");
        for (int32_t b : m_tab.Atom(top.previous).bondList)
            if (b >= 0 && (m_tab.Bond(b).atom1 == ring.atom || m_tab.Bond(b).atom2 == ring.atom))
                Fail("ring closure repeats a bond");
        int32_t order = ring.order;
        // The bond symbol may stand at either digit or at both: "C=1CCCCC1" and "C1CCCCC=1" give
        // the same double bond, while "C=1CCCCC#1" fails.
        if (!ring.aromatic && ring.order != LinearBond::kSingle && top.order != LinearBond::kSingle &&
            ring.order != top.order)
            Fail("bond order mismatch");
        if (ring.aromatic && top.aromatic && !ring.statedSingle && !top.statedSingle)
            order = LinearBond::kAromatic;
        else if (ring.order == LinearBond::kSingle)
            order = top.order;
        LinearConnBond bond;
        bond.type = order;
        bond.atom1 = ring.atom;
        bond.atom2 = top.previous;
        const int32_t b = m_tab.AppendBond(bond);
        m_tab.Atom(ring.atom).bondList[ring.slot] = b;
        m_tab.Atom(top.previous).bondList.push_back(b);
        // One entry per appended bond, here as in CompleteAtom, so the position in this list
        // equals the bond index. The opening atom is named when its digit had a symbol that
        // changed the order, otherwise the closing atom.
        m_symbolAfter.push_back(ring.order == LinearBond::kSingle ? top.previous : ring.atom);
    }
    // The symbol is used up by the ring bond: in "C=1CCCCC1" the bond from the first to the second
    // atom stays single.
    top.order = LinearBond::kSingle;
    top.statedSingle = false;
    m_pending = top;
}

// A ring closure cannot join two components: each becomes its own fragment.
void ffSMILESReader::CheckNoOpenRings() const {
    if (!m_rings.empty()) Fail("ring closure joins separate components");
}

// Ends one component and thereby starts the next, so n components give n + 1 entries. "CC.O" gives
// 0, 2, 3 for the atoms and 0, 1, 1 for the bonds.
void ffSMILESReader::AppendComponentCounts() {
    m_tab.componentAtomStarts.push_back(m_tab.AtomCount());
    m_tab.componentBondStarts.push_back(m_tab.BondCount());
}

void ffSMILESReader::NewComponent() {
    // Has to come before the counts, or the last atom read would fall into the next component.
    CompleteAtom();
    CheckNoOpenRings();
    AppendComponentCounts();
    ChainState& top = Top();
    top = ChainState{};
    m_buildingAromatic = false;
    m_pending = top;
}

void ffSMILESReader::ReactionArrow() {
    if (m_separators >= 2) Fail("exactly two reaction separators required in SMIRKS strings");
    m_pos += (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '>') ? 2 : 1;
    m_separators = 2;
    CompleteAtom();
    CheckNoOpenRings();
    if (m_stack.size() > 1) Fail("parenthesis mismatch");
    // Taken after CompleteAtom so that the last reactant atom is included. Atoms from this index
    // on are products; a value of 0 is read by the document builder and the writer as "no
    // reaction".
    m_tab.reactantAtomEnd = m_tab.AtomCount();
    m_tab.reactantBondEnd = m_tab.BondCount();
    AppendComponentCounts();
    Top() = ChainState{};
    m_buildingAromatic = false;
    m_pending = Top();
}

// The positions at and end refer to m_text, not to the content of a bracket. Inside a bracket
// either kind of exception ends in a label atom; outside, a failure ends the reading.
SymbolResult ffSMILESReader::ReadSymbol(size_t at, size_t end, bool inBrackets) const {
    SymbolResult result;
    const char c = m_text[at];
    if (c == '*') {
        result.element = 0;
        result.length = 1;
        return result;
    }
    std::string symbol;
    // Outside brackets Step lets just the aromatic letters and "a" through, and the tests below
    // cover them. BracketFailure is therefore thrown for bracket text alone, where BracketAtom
    // catches it.
    if (IsLower(c)) {
        result.aromatic = true;
        const bool two = end - at >= 2;
        // The two-letter symbols are tried first, or "se" would be read as aromatic sulfur
        // followed by an unexpected "e".
        if (two && m_text.compare(at, 2, "se") == 0)
            symbol = "Se";
        else if (two && m_text.compare(at, 2, "as") == 0)
            symbol = "As";
        else if (two && inBrackets && m_text.compare(at, 2, "te") == 0)
            symbol = "Te";
        else if (IsAromaticLetter(c) || (c == 'a' && !inBrackets))
            symbol = std::string(1, char(c - 'a' + 'A'));
        else
            throw BracketFailure{};
        result.length = symbol.size();
        const ElementInfo* entry = Elements_FindSymbolPrefix(symbol.c_str(), unsigned(symbol.size()));
        if (!entry || entry->Symbol().size() != symbol.size()) Fail("bad atom symbol");
        result.element = entry->atomicNumber;
        return result;
    }
    const ElementInfo* entry = Elements_FindSymbolPrefix(m_text.c_str() + at, unsigned(end - at));
    // Outside brackets a match that is not in the organic subset is cut back to one letter. In
    // "CSc1ccccc1" the text "Sc" means S followed by an aromatic carbon, not scandium, while "Cl"
    // and "Br" stay whole.
    if (entry && !inBrackets && !InOrganicSubset(entry->atomicNumber))
        entry = Elements_FindSymbolPrefix(m_text.c_str() + at, 1);
    if (!entry) Fail("bad atom symbol");
    result.element = entry->atomicNumber;
    // An entry that is not an element proper passes its mass number on as the isotope.
    // AtomSymbolOutside refuses a symbol that brings one, so it needs brackets.
    if (!entry->IsElement()) result.isotope = entry->massNumber;
    result.length = entry->Symbol().size();
    return result;
}

void ffSMILESReader::AtomSymbolOutside() {
    // The atom read before may still wait in m_building, which is overwritten below.
    CompleteAtom();
    const SymbolResult symbol = ReadSymbol(m_pos, m_text.size(), false);
    if (symbol.isotope != 0 || !InOrganicSubset(symbol.element))
        Fail("missing bracket where bracket is needed");
    m_pos += symbol.length;
    m_building = LinearConnAtom{};
    m_building.element = symbol.element;
    if (m_text[m_pos - symbol.length] == '*') m_building.label = "A";
    m_buildingAromatic = symbol.aromatic;
    m_hasBuilding = true;
}

// Reads up to max digits (at least one) into value.
bool ReadNumber(const std::string& text, size_t& pos, size_t maxDigits, int32_t& value) {
    size_t n = 0;
    // Set to 0 even when no digit follows and the result is false, so a caller that wants another
    // default sets it afterwards, as is done for a lone "H".
    value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // Too many digits throw instead of ending the number, so "[C+100]" becomes a label atom.
        // The largest limit in use is 9 digits, and 999999999 still fits an int32_t.
        if (++n > maxDigits) throw BracketFailure{};
        value = value * 10 + (text[pos++] - '0');
    }
    return n > 0;
}

void ffSMILESReader::BracketAtom() {
    CompleteAtom();
    // The first "]" ends the atom; brackets do not nest. A missing "]" and an empty pair are
    // errors of the whole line, unlike content that cannot be understood.
    const size_t close = m_text.find(']', m_pos + 1);
    if (close == std::string::npos) Fail("bracket mismatch");
    const std::string content = m_text.substr(m_pos + 1, close - m_pos - 1);
    if (content.empty()) Fail("bad atom symbol");
    // Content that does not parse is kept as the label of an atom with element 0: "[Foo]" leaves
    // letters over after its symbol and gives an atom labelled Foo.
    try {
        ParseBracket(content);
    } catch (const BracketFailure&) {
        m_building = LinearConnAtom{};
        m_building.element = 0;
        m_building.label = content;
        m_buildingAromatic = false;
    } catch (const ffSMILESError&) {
        m_building = LinearConnAtom{};
        m_building.element = 0;
        m_building.label = content;
        m_buildingAromatic = false;
    }
    m_hasBuilding = true;
    // m_pos moves only now, because ParseBracket works out its text positions from the place of
    // the "[".
    m_pos = close + 1;
}

// Takes the parts in a fixed order: isotope, symbol, chirality, hydrogens, charge, map number.
// "[13CH3:2]" gives isotope 13, carbon, 3 hydrogens and map number 2. The result is collected in a
// local atom and stored after the last possible throw, so a failed bracket leaves no chirality
// mark behind for the label atom.
void ffSMILESReader::ParseBracket(const std::string& content) {
    // Positions below are relative to the bracket's content.
    size_t pos = 0;
    LinearConnAtom atom;
    ReadNumber(content, pos, 4, atom.isotope);
    if (pos >= content.size()) throw BracketFailure{};
    const size_t base = m_pos + 1;
    const SymbolResult symbol = ReadSymbol(base + pos, base + content.size(), true);
    pos += symbol.length;
    atom.element = symbol.element;
    if (atom.element == 0) atom.label = "A";
    // A written isotope wins over the one the symbol brings.
    if (atom.isotope == 0) atom.isotope = symbol.isotope;

    int chirality = 0;
    bool chiralClass = false;
    bool tetrahedralClass = false;
    if (pos < content.size() && content[pos] == '@') {
        ++pos;
        if (pos < content.size() && content[pos] == '@') {
            chirality = 2;
            ++pos;
        } else if (pos + 2 < content.size() && IsUpper(content[pos]) && IsUpper(content[pos + 1]) &&
                   IsDigit(content[pos + 2])) {
            // Two capitals and a digit are needed for a class, so the H of "[C@H]" is not mistaken
            // for one: there the mark is 1 and the H is read as a hydrogen below.
            const std::string cls = content.substr(pos, 2);
            if (cls != "TH" && cls != "AL" && cls != "SP" && cls != "TB" && cls != "OH")
                Fail("unknown chiral class");
            chiralClass = true;
            tetrahedralClass = cls == "TH";
            pos += 2;
            ReadNumber(content, pos, 2, chirality);
        } else if (pos < content.size() && (content[pos] == '1' || content[pos] == '2')) {
            chirality = content[pos] - '0';
            ++pos;
        } else {
            chirality = 1;
        }
    }

    // In a bracket a missing H means no hydrogens, which is a stated count of 0.
    atom.hydrogenCount = 0;
    if (pos < content.size() && content[pos] == 'H') {
        ++pos;
        if (!ReadNumber(content, pos, 2, atom.hydrogenCount)) atom.hydrogenCount = 1;
    }

    if (pos < content.size() && (content[pos] == '+' || content[pos] == '-')) {
        const int sign = content[pos] == '+' ? 1 : -1;
        ++pos;
        int32_t magnitude = 0;
        // "+2" and "++" both give 2. The form with digits cannot pass 99, but a long run of signs
        // can, hence the range check below.
        if (ReadNumber(content, pos, 2, magnitude)) {
            atom.charge = sign * magnitude;
        } else {
            atom.charge = sign;
            while (pos < content.size() && (content[pos] == '+' || content[pos] == '-'))
                atom.charge += content[pos++] == '+' ? 1 : -1;
        }
        if (atom.charge > kMaxCharge || atom.charge < -kMaxCharge) throw BracketFailure{};
    }

    if (pos < content.size() && content[pos] == ':') {
        ++pos;
        if (!ReadNumber(content, pos, 9, atom.mapNumber)) throw BracketFailure{};
    }
    if (pos != content.size()) throw BracketFailure{};

    // At a chain start the implicit hydrogen comes first in the neighbour
    // order but stands last in the stereo list: one exchange.
    if (m_pending.previous < 0 && atom.hydrogenCount == 1 && (chirality == 1 || chirality == 2))
        chirality = 3 - chirality;
    // AtomCount() is the index this atom will get, since BracketAtom has already completed the one
    // before. Classes other than TH and numbers above 2 are read but leave no mark.
    // "[C@H](F)(Cl)Br" at a chain start is stored as 2, "F[C@H](Cl)Br" as 1.
    if (chirality != 0 && (!chiralClass || tetrahedralClass) && chirality <= 2)
        m_chirality[m_tab.AtomCount()] = chirality;
    m_building = std::move(atom);
    m_buildingAromatic = symbol.aromatic;
}

// Neighbours of a double bond's atom other than the double bond, padded.
std::vector<int32_t> OtherBonds(const LinearConnAtom& atom, int32_t bond) {
    std::vector<int32_t> result;
    for (int32_t b : atom.bondList)
        if (b != bond) result.push_back(b);
    // The -1 stands for a neighbour that is not written, so each side of the double bond fills two
    // fixed positions.
    while (result.size() < 2)
        result.push_back(-1);
    return result;
}

bool IsDirectional(const LinearConnTab& tab, int32_t b) {
    return b >= 0 && (tab.Bond(b).type == LinearBond::kUp || tab.Bond(b).type == LinearBond::kDown);
}

void SetTetrahedralLists(LinearConnTab& tab, const std::map<int32_t, int>& marks) {
    for (const auto& [index, mark] : marks) {
        LinearConnAtom& atom = tab.Atom(index);
        atom.stereoList = atom.bondList;
        // The written order itself stands for "@@"; "@" is the mirror image, made by one exchange.
        // For bonds 0, 1, 2 of "F[C@H](Cl)Br" the list becomes 0, 2, 1 and then gets -1.
        if (mark == 1 && atom.stereoList.size() >= 2)
            std::swap(atom.stereoList[atom.stereoList.size() - 1],
                      atom.stereoList[atom.stereoList.size() - 2]);
        // The unwritten fourth neighbour goes last, after the exchange. Moving the hydrogen there
        // from second place passes two neighbours, so the sense is kept.
        if (atom.stereoList.size() == 3) atom.stereoList.push_back(-1);
    }
}

// Positions (0..1 on side 1, 2..3 on side 2) of the directional bonds.
std::vector<size_t> DirectionalPositions(const LinearConnTab& tab, const std::vector<int32_t>& list,
                                         size_t from) {
    std::vector<size_t> result;
    for (size_t i = from; i < from + 2; ++i)
        if (IsDirectional(tab, list[i])) result.push_back(i);
    return result;
}

// Double bonds with a direction on each side get their neighbour ordering:
// the directional neighbour of atom1 first, that of atom2 at position 2 for
// trans and 3 for cis. A direction on one side only says nothing and is
// ignored.
void SetDoubleBondLists(LinearConnTab& tab, const std::vector<int32_t>& symbolAfter) {
    constexpr const char* kBad = "bad double bond configuration";
    for (LinearConnBond& bond : tab.bonds) {
        if (bond.type != LinearBond::kDouble) continue;
        const LinearConnAtom& a1 = tab.Atom(bond.atom1);
        const LinearConnAtom& a2 = tab.Atom(bond.atom2);
        // Each end needs one or two other bonds; without any there is nothing to be cis or trans
        // to.
        if (a1.bondList.size() < 2 || a1.bondList.size() > 3 || a2.bondList.size() < 2 ||
            a2.bondList.size() > 3)
            continue;
        std::vector<int32_t> list = OtherBonds(a1, bond.index);
        const std::vector<int32_t> side2 = OtherBonds(a2, bond.index);
        if (list.size() > 2 || side2.size() > 2) continue;
        list.insert(list.end(), side2.begin(), side2.end());
        const std::vector<size_t> d1 = DirectionalPositions(tab, list, 0);
        const std::vector<size_t> d2 = DirectionalPositions(tab, list, 2);
        if (d1.empty() || d2.empty()) continue;
        if (d1.size() == 2 && tab.Bond(list[d1[0]]).type != tab.Bond(list[d1[1]]).type)
            throw ffSMILESError(kBad);
        if (d2.size() == 2 && tab.Bond(list[d2[0]]).type == tab.Bond(list[d2[1]]).type)
            throw ffSMILESError(kBad);
        const LinearConnBond& r1 = tab.Bond(list[d1[0]]);
        const LinearConnBond& r2 = tab.Bond(list[d2[0]]);
        // In "F/C=C/F" both symbols are equal and stand in their usual places, so same stays true
        // and the list is 0, -1, 2, -1: trans. "F/C=C\F" gives 0, -1, -1, 2: cis.
        bool same = r1.type == r2.type;
        // A direction reads from the atom before the symbol to the one after:
        // on side 1 the far atom normally comes first, on side 2 last.
        if (symbolAfter[size_t(r1.index)] == bond.atom1) same = !same;
        if (symbolAfter[size_t(r2.index)] != bond.atom2) same = !same;
        // The directional bond of each side is first brought to the front of its side. The
        // exchange for cis relies on this, as it moves the one at position 2 to position 3.
        if (d1[0] == 1) std::swap(list[0], list[1]);
        if (d2[0] == 3) std::swap(list[2], list[3]);
        if (!same) std::swap(list[2], list[3]);
        bond.stereoList = list;
    }
}

// A lone uncharged carbon reads as methane, the middle carbon of an allene
// as a bare C.
void SetCarbonLabels(LinearConnTab& tab) {
    for (LinearConnAtom& atom : tab.atoms) {
        if (atom.element != 6 || atom.charge != 0 || atom.isotope != 0 || !atom.label.empty()) continue;
        // A hydrogen count below 0 means that none was stated. "C" and "[CH4]" get the label,
        // "[CH3]" does not.
        if (atom.bondList.empty() && (atom.hydrogenCount < 0 || atom.hydrogenCount == 4)) {
            atom.label = "CH4";
        } else if (atom.bondList.size() == 2 &&
                   std::all_of(atom.bondList.begin(), atom.bondList.end(),
                               [&tab](int32_t b) { return tab.Bond(b).type == LinearBond::kDouble; })) {
            atom.label = "C";
        }
    }
}

// The order matters: the last atom must be in the table before the checks and counts, and the
// stereo passes need complete bond lists without open ring slots.
void ffSMILESReader::Finish() {
    CompleteAtom();
    if (!m_rings.empty()) Fail("non-matching branch");
    if (m_stack.size() > 1) Fail("parenthesis mismatch");
    if (m_tab.atoms.empty()) Fail("empty structure");
    if (m_separators != 0 && m_separators != 2)
        Fail("exactly two reaction separators required in SMIRKS strings");
    AppendComponentCounts();
    SetTetrahedralLists(m_tab, m_chirality);
    SetDoubleBondLists(m_tab, m_symbolAfter);
    SetCarbonLabels(m_tab);
}

} // namespace

int32_t LinearConnTab::AppendAtom(LinearConnAtom atom) {
    // An atom's index is its position in the list; bondList entries, the component starts and the
    // document IDs all depend on that.
    atom.index = AtomCount();
    atoms.push_back(std::move(atom));
    return atoms.back().index;
}

int32_t LinearConnTab::AppendBond(LinearConnBond bond) {
    bond.index = BondCount();
    bonds.push_back(std::move(bond));
    return bonds.back().index;
}

// The atoms the reader makes of the line, counted before it allocates any: a
// bracket is one atom; outside brackets an atom starts at "*", an upper-case
// letter other than H or an aromatic letter, where Cl, Br, se and as are one
// atom each. A blank ends the SMILES. Text the reader refuses may count a
// little differently; it fails anyway.
int64_t LinearConnTab_CountSmilesAtoms(const std::string& line) {
    int64_t atoms = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (c == ' ') break;
        if (c == '[') {
            ++atoms;
            const size_t close = line.find(']', i + 1);
            if (close == std::string::npos) break;
            // Continues behind the bracket, so letters inside it are not counted again.
            i = close;
        } else if ((c == 'C' && next == 'l') || (c == 'B' && next == 'r') || (c == 's' && next == 'e') ||
                   (c == 'a' && next == 's')) {
            ++atoms;
            // The pair is one atom. Others count as two, in step with ReadSymbol: "Sc" is S and
            // then an aromatic c.
            ++i;
        } else if (c == '*' || (IsUpper(c) && c != 'H') || IsAromaticLetter(c) || c == 'a') {
            ++atoms;
        }
    }
    return atoms;
}

void LinearConnTab::ReadSMILESText(const std::string& line) {
    const std::string text = line.substr(0, line.find('\n'));
    // The count is checked first, so an oversized line is refused before memory is reserved for
    // it.
    const int64_t atomCount = LinearConnTab_CountSmilesAtoms(text);
    if (atomCount > kSmilesMaxAtoms)
        throw ffSMILESError(ReadLimit_Message("The SMILES", uint64_t(atomCount), "atoms", kSmilesMaxAtoms));
    // Parsed into a table of its own and moved over at the end, so an error leaves the present
    // content of this table unchanged.
    LinearConnTab fresh;
    // A chain has one bond fewer than atoms; ring closures add a few more.
    fresh.atoms.reserve(size_t(atomCount));
    fresh.bonds.reserve(size_t(atomCount));
    ffSMILESReader reader(fresh, text);
    reader.Parse();
    *this = std::move(fresh);
}

void LinearConnTab::ReadSMILES(std::istream& in) {
    std::string line;
    // At the end of the stream the line stays empty, and the reader then fails with "empty
    // structure".
    std::getline(in, line);
    ReadSMILESText(line);
}
