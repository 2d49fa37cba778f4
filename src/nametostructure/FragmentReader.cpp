// The linear fragment reader: atoms, bonds, branches, ring closures, bracket
// atoms with isotopes, hydrogen counts and charges, aromatic lower-case atoms
// and the '/', '\' and '@' stereo marks.
#include "nametostructure/FragmentReader.h"

#include <algorithm>
#include <cstring>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "core/kvText.h"
#include "perception/kvPerception.h"
#include "perception/kvStereo.h"

// --- MolWithLocants ---------------------------------------------------------

int16_t MolWithLocants::LocantAtom(const std::string& locant) const {
    const auto found = m_locants.find(locant);
    return found == m_locants.end() ? int16_t(-1) : found->second.atom;
}

int32_t MolWithLocants::LocantPosition(const std::string& locant) const {
    const auto found = m_locants.find(locant);
    return found == m_locants.end() ? -1 : found->second.position;
}

// CloseRing calls this just when LocantAtom has answered -1, so within one read an open locant is
// closed and removed before its name is stored again. The position is kept because
// ApplyParityMarks later needs to know where in the text the ring bond was opened.
void MolWithLocants::SetLocant(const std::string& locant, int16_t atom, int32_t position) {
    m_locants[locant] = OpenLocant{atom, position};
}

void MolWithLocants::RemoveLocant(const std::string& locant) {
    m_locants.erase(locant);
}

// --- Small helpers ----------------------------------------------------------

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// The scan stops at the first non-digit, so the text must end in a zero byte. On false the result
// keeps its old value, and callers use this: they preset 1, so "[NH]" counts one hydrogen and a
// bare '+' one charge.
bool ReadFragmentNumber(const char*& cursor, long& result) {
    if (!IsDigit(*cursor)) return false;
    const char* end = cursor;
    while (IsDigit(*end))
        ++end;
    result = kvParseLong(std::string(cursor, end).c_str());
    cursor = end;
    return true;
}

// The front is handled before the back, so a text that is one lone symbol gets both atoms: "-"
// becomes "[*]-", whose last character is still '-', and ends as "[*]-[*]". The stereo marks '/'
// and '\' are not treated as dangling bonds.
void BracketDanglingBonds(std::string& text, uint32_t options) {
    if ((options & 1) == 0 || text.empty()) return;
    auto dangling = [](char c) { return c == '-' || c == '=' || c == '#'; };
    if (dangling(text.front())) text.insert(0, "[*]");
    if (dangling(text.back())) text += "[*]";
}

// --- The scanner ------------------------------------------------------------

// The state of one chain text: a branch gets its own.
struct SmilesReader::Chain {
    size_t cursor = 0;
    size_t end = 0;
    // The atom the next symbol is bonded to. With -1 the next atom starts a piece of its own, as
    // at the beginning of the text or after a dot.
    int16_t current = -1;
    // The bond order waiting for the next atom or ring digit: 1 to 3 are real orders, while 4 and
    // 5 stand for '/' and '\' until AddBondMark turns them into a single bond.
    int order = 1;
    bool inBracket = false;
    // An isotope read after '[' and not yet given to an atom; -1 means none is waiting.
    long isotope = -1;
    // The kind of the last item read. It decides whether digits are an isotope or a locant,
    // whether an H is a hydrogen count, and whether '@' may stand here.
    Last last = Last::Start;
    int depth = 0;
};

// The text, the molecule and both arrays are borrowed, not copied, so they must outlive the
// reader.
SmilesReader::SmilesReader(MolWithLocants* molecule, const char* text, uint32_t options,
                           int32_t* atomPositions, int16_t* positionAtoms)
    : m_options(options), m_atomPositionArray(atomPositions), m_positionAtomArray(positionAtoms),
      m_text(text), m_length(std::strlen(text)), m_molecule(molecule) {}

std::string SmilesReader::Rest(size_t from, size_t end) const {
    return std::string(m_text + from, m_text + end);
}

// The order matters. Aromatic orders must be set before valences sum the bonds, and parities must
// be set before ApplyValences looks for marked carbons. Until that last step an atom's valence
// field holds a bracket hydrogen count plus one, not a valence.
void SmilesReader::Read() {
    ScanChain(0, m_length, -1, 0);
    ApplyAromaticity();
    ApplyBondMarks();
    ApplyParityMarks();
    ApplyValences();
    m_molecule->DiscardPerception();
}

// Reads the half-open range from begin to end, hanging its first atom on the given current atom.
// In "CC(=O)O" the atoms 0 and 1 are read here, the branch "=O" is scanned by a nested call with
// current 1 and makes atom 2 with a double bond, and back here current is still 1, so the last O
// becomes atom 3 on the same carbon.
void SmilesReader::ScanChain(size_t begin, size_t end, int16_t current, int depth) {
    // Each nested branch costs a level of real recursion, so the limit keeps a long run of '('
    // from exhausting the stack.
    if (depth > kMaxBranchDepth) throw stm_exception("Branches nested too deeply");
    Chain chain;
    chain.cursor = begin;
    chain.end = end;
    chain.current = current;
    chain.depth = depth;
    while (chain.cursor < chain.end) {
        const char c = m_text[chain.cursor];
        // A pending bond order survives just the bond symbol itself and an opening bracket. In
        // "C=[NH]" the '=' sets 2, '[' keeps it, and the N uses it; after any other item the order
        // falls back to 1.
        bool keepOrder = false;
        if (IsUpper(c) || IsLower(c) || c == '*') {
            ScanSymbol(chain);
        } else if (IsDigit(c)) {
            ScanDigits(chain);
        } else if (c == '+' || (c == '-' && chain.inBracket)) {
            ScanCharge(chain);
        } else if (std::strchr("-=#/\\", c)) {
            if (chain.inBracket && (c == '/' || c == '\\'))
                throw stm_exception("Unexpected " + Quoted(std::string(1, c)));
            if (chain.current < 0)
                throw stm_exception("Misplaced bond order: " + Rest(chain.cursor, chain.end));
            // The place of the character in the list gives the order: '-' 1, '=' 2, '#' 3, '/' 4,
            // '\' 5. Reordering this string would change the orders and break the test in
            // AddBondMark.
            chain.order = int(std::strchr("-=#/\\", c) - "-=#/\\") + 1;
            chain.last = Last::Bond;
            ++chain.cursor;
            keepOrder = true;
        } else if (c == '@') {
            ScanParity(chain);
        } else if (c == '(') {
            ScanBranch(chain);
        } else if (c == ')') {
            // ScanBranch hands the nested scan a range without its closing parenthesis and then
            // steps over it, so a ')' met here has no partner.
            throw stm_exception("Missing opening parenthesis");
        } else if (c == '[') {
            if (chain.inBracket) throw stm_exception("Unmatched '['");
            chain.inBracket = true;
            chain.last = Last::OpenBracket;
            ++chain.cursor;
            keepOrder = true;
        } else if (c == ']') {
            if (!chain.inBracket) throw stm_exception("Unmatched ']'");
            chain.inBracket = false;
            // After the bracket, digits are ring closures again and are read one at a time; this
            // state keeps them from being taken for an isotope.
            chain.last = Last::Branch;
            ++chain.cursor;
        } else if (c == '.') {
            // Just the bond to the next atom is cut; open locants stay open across the dot.
            // "C1.C1" therefore still joins its two atoms through the ring digit.
            chain.current = -1;
            chain.last = Last::Dot;
            ++chain.cursor;
        } else if (c == '%') {
            // Makes ScanDigits read the whole run as one locant: "C%12" opens "12", whereas "C12"
            // opens "1" and "2".
            chain.last = Last::Percent;
            ++chain.cursor;
        } else {
            throw stm_exception("Unexpected character: " + Quoted(std::string(1, c)));
        }
        if (!keepOrder) chain.order = 1;
    }
    // The bracket flag belongs to one chain, so a bracket opened inside a branch must also be
    // closed there.
    if (chain.inBracket) throw stm_exception("Unmatched '['");
}

void SmilesReader::ScanSymbol(Chain& chain) {
    const size_t at = chain.cursor;
    const char c = m_text[at];
    if (c == '*') {
        ++chain.cursor;
        ScanAtom(chain, kFragmentAnyAtom, at);
        return;
    }
    std::string symbol;
    if (IsLower(c)) {
        // The index that the next atom will get is aromatic, whatever follows.
        m_aromatic.Add(m_molecule->GetNA());
        const char next = at + 1 < chain.end ? m_text[at + 1] : '\0';
        // Two-letter aromatic symbols are limited to "se" and "as". Any other lower-case letter
        // stands alone, so "cn" is two atoms.
        if ((c == 's' && next == 'e') || (c == 'a' && next == 's')) {
            symbol = {char(c - 'a' + 'A'), next};
        } else {
            symbol = std::string(1, char(c - 'a' + 'A'));
        }
    } else if (chain.inBracket) {
        // Inside a bracket all following lower-case letters belong to the symbol. Outside, just Cl
        // and Br take two letters, so "Cn" is a carbon followed by an aromatic nitrogen.
        size_t stop = at + 1;
        while (stop < chain.end && IsLower(m_text[stop]))
            ++stop;
        symbol = Rest(at, stop);
    } else {
        const char next = at + 1 < chain.end ? m_text[at + 1] : '\0';
        symbol =
            (c == 'C' && next == 'l') || (c == 'B' && next == 'r') ? std::string{c, next} : std::string(1, c);
    }
    if (symbol.size() >= 3) throw stm_exception("Unrecognized element: " + Rest(at, chain.end));
    const int element = kvPeriodicTable::Instance().NumberOf(symbol);
    if (element == 0 || element == kFragmentAnyAtom)
        throw stm_exception("Unrecognized element: " + Quoted(symbol));
    chain.cursor = at + symbol.size();
    ScanAtom(chain, element, at);
}

void SmilesReader::ScanAtom(Chain& chain, int element, size_t at) {
    // An H that follows an atom or its parity mark in a bracket is a hydrogen count, not an atom;
    // in "[H]" it follows the bracket and is an atom. The count is stored plus one so that "H0"
    // differs from no mark at all: "[NH4+]" leaves 5 in the field, "H0" leaves 1. ApplyValences
    // turns this into the final value.
    if (chain.inBracket && element == 1 && chain.current >= 0 &&
        (chain.last == Last::Atom || chain.last == Last::Parity)) {
        const char* cursor = m_text + chain.cursor;
        long count = 1;
        if (ReadFragmentNumber(cursor, count) && count > kMaxHydrogenCount)
            throw stm_exception("Hydrogen count out of range: " + std::to_string(count));
        chain.cursor = size_t(cursor - m_text);
        m_molecule->GetAtom(chain.current)->SetValence(int(count) + 1);
        chain.last = Last::Atom;
        return;
    }
    if (m_molecule->GetNA() >= kMaxAtoms) throw stm_exception("Too many atoms");
    std::unique_ptr<kvAtom> atom = kvAtom::Create(element, 0, 0);
    if (chain.isotope >= 0) {
        atom->SetMass(int(chain.isotope));
        // The isotope is used up here, so it cannot pass to a later atom.
        chain.isotope = -1;
    }
    const int16_t index = m_molecule->AddAtom(std::move(atom));
    if (index < 0) throw stm_exception("Too many atoms");
    const auto p = int32_t(at);
    // Each atom made here uses at least one character, so an array as long as the text has room
    // for all of them. The reader also keeps its own map, because ApplyParityMarks needs the
    // positions even when the caller gave no array.
    if (m_atomPositionArray) m_atomPositionArray[index] = p;
    if (m_positionAtomArray) m_positionAtomArray[at] = index;
    m_atomPositions[index] = p;
    if (chain.current >= 0) {
        // This must come before the bond is built: it records a '/' or '\' and changes the order
        // from 4 or 5 to 1.
        AddBondMark(chain.order, chain.current, index);
        if (m_molecule->AddBond(kvBond_New(index, chain.current, chain.order)) < 0)
            throw stm_exception("Too many bonds");
    }
    chain.current = index;
    chain.last = Last::Atom;
}

void SmilesReader::ScanDigits(Chain& chain) {
    const size_t at = chain.cursor;
    const bool run = chain.inBracket || chain.last == Last::Percent;
    size_t stop = at + 1;
    if (run)
        while (stop < chain.end && IsDigit(m_text[stop]))
            ++stop;
    chain.cursor = stop;
    // Digits right after '[' are an isotope, as in "[13C]"; digits later in a bracket that do not
    // belong to a hydrogen count or charge are a ring locant.
    if (chain.inBracket && chain.last == Last::OpenBracket) {
        chain.isotope = kvParseLong(Rest(at, stop).c_str());
        chain.last = Last::RingClosure;
        return;
    }
    CloseRing(chain, Rest(at, stop), int32_t(stop - 1));
    chain.last = Last::RingClosure;
}

// The first use of a locant opens it at the current atom, the second bonds the two atoms and frees
// the name, so "C1CC1C1CC1" makes two separate rings. Names are compared as text, so "01" and "1"
// are different locants.
void SmilesReader::CloseRing(Chain& chain, const std::string& locant, int32_t last) {
    const int16_t partner = m_molecule->LocantAtom(locant);
    // A locant with no atom before it, one that closes onto its own atom or
    // onto an atom already bonded to it makes no sensible ring.
    if (chain.current < 0 || partner == chain.current ||
        (partner >= 0 && m_molecule->FindBond(chain.current, partner) >= 0))
        throw stm_exception("Misplaced ring closure locant: " + locant);
    if (partner < 0) {
        m_molecule->SetLocant(locant, chain.current, last);
        return;
    }
    // Stored under the present bond count, which is taken to be the index the new bond gets, so
    // this must run before AddBond. The pair holds the text positions of the opening and the
    // closing locant.
    m_ringBonds[m_molecule->GetNB()] = {m_molecule->LocantPosition(locant), last};
    AddBondMark(chain.order, chain.current, partner);
    if (m_molecule->AddBond(kvBond_New(chain.current, partner, chain.order)) < 0)
        throw stm_exception("Too many bonds");
    m_molecule->RemoveLocant(locant);
}

void SmilesReader::ScanCharge(Chain& chain) {
    // Signs add up because each one is applied to the charge the atom already has: "++" gives 1
    // and then 2, the same as "+2".
    long count = m_text[chain.cursor] == '+' ? 1 : -1;
    const char* cursor = m_text + chain.cursor + 1;
    long number = 1;
    if (ReadFragmentNumber(cursor, number)) count *= number;
    if (chain.current < 0) throw stm_exception("Unexpected charge -- must follow an atom");
    kvAtom* atom = m_molecule->GetAtom(chain.current);
    const long long charge = (long long)atom->GetCharge() + count;
    if (charge > kMaxCharge || charge < -kMaxCharge)
        throw stm_exception("Charge out of range: " + Rest(chain.cursor, size_t(cursor - m_text)));
    atom->SetCharge(int(charge));
    chain.cursor = size_t(cursor - m_text);
    chain.last = Last::Charge;
}

void SmilesReader::ScanParity(Chain& chain) {
    if (!chain.inBracket || chain.current < 0 || chain.last != Last::Atom)
        throw stm_exception("Unexpected \"@\"");
    ++chain.cursor;
    // This is just the written sense. ApplyParityMarks flips it as needed once all neighbours,
    // including those behind later ring closures, are known.
    uint8_t flag = 1;
    if (chain.cursor < chain.end && m_text[chain.cursor] == '@') {
        flag = 0;
        ++chain.cursor;
    }
    m_parityMarks.push_back(ParityMark{chain.current, flag});
    chain.last = Last::Parity;
}

void SmilesReader::ScanBranch(Chain& chain) {
    const size_t open = chain.cursor;
    const char* close = kvFindGroupEnd(m_text + open);
    // The matching parenthesis must also lie inside this chain's own range; one found beyond the
    // end belongs to an outer branch.
    if (!close || size_t(close - m_text) >= chain.end)
        throw stm_exception("Missing closing parenthesis in: " + Quoted(Rest(open, chain.end)));
    const size_t closeAt = size_t(close - m_text);
    ScanChain(open + 1, closeAt, chain.current, chain.depth + 1);
    chain.cursor = closeAt + 1;
    chain.last = Last::Branch;
}

void SmilesReader::CapOpenLocants() {
    // A copy is walked because RemoveLocant erases from the molecule's own map inside the loop.
    // The caps get their atom numbers in the byte order of the locants. They have no text
    // position, so this must run after Read, whose parity step looks positions up by atom.
    const MolWithLocants::LocantMap open = m_molecule->OpenLocants();
    for (const auto& [locant, entry] : open) {
        const int16_t cap = m_molecule->AddAtom(kvAtom::Create(kFragmentLocantCap, 0, 0));
        if (cap < 0 || m_molecule->AddBond(kvBond_New(entry.atom, cap, 1)) < 0)
            throw stm_exception("Too many atoms");
        m_molecule->RemoveLocant(locant);
    }
}

// --- Aromatic atoms and valences --------------------------------------------

void SmilesReader::ApplyAromaticity() {
    if (m_aromatic.IsEmpty()) return;
    kvPerception* perception = m_molecule->Perceive(kvErr_Discard);
    if (!perception) throw stm_exception("Nonsensical molecule");
    kvSet bonds = m_molecule->GetCTab()->BondsOfAtomSet(m_aromatic);
    // A bond outside a ring stays as written even between two aromatic atoms, so the link in
    // "c1ccccc1c1ccccc1" remains single.
    bonds.Intersect(perception->GetRingInfo().AllRingBonds());
    for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b))
        m_molecule->GetBond(b)->SetOrder(6);
    // The rings were perceived with the old bond orders, so the result is dropped once order 6 is
    // set.
    m_molecule->DiscardPerception();
}

void SmilesReader::ApplyValences() {
    const kvCTab* ctab = nullptr;
    for (int16_t i = 0; i < m_molecule->GetNA(); ++i) {
        kvAtom* atom = m_molecule->GetAtom(i);
        const int field = atom->GetValence();
        if (field == 0) continue;
        if (!ctab) ctab = m_molecule->GetCTab();
        // The stored form is the total valence plus one, with 0 for unmarked. A "[NH4+]" without
        // bonds has sum 0 and field 5, so v is 5, meaning a total of 4. When v - 1 equals the
        // element's first table valence the mark adds nothing and is cleared; it is also cleared
        // on a carbon that carries a parity.
        const int v = ctab->BondOrderSum(i) + field;
        int v1 = 0, v2 = 0, v3 = 0;
        const kvPeriodicTable& table = kvPeriodicTable::Instance();
        if (table.InRange(atom->GetType())) table.Element(atom->GetType()).GetValences(v1, v2, v3);
        const bool markedCarbon =
            atom->GetType() == 6 && (atom->GetExtSter() == 1 || atom->GetExtSter() == 2);
        atom->SetValence(markedCarbon || v - 1 == v1 ? 0 : v);
    }
}

// --- Double-bond marks ------------------------------------------------------

void SmilesReader::AddBondMark(int& order, int16_t before, int16_t after) {
    if (order != 4 && order != 5) return;
    m_bondMarks.push_back(BondMark{before, after, order == 4 ? '/' : '\\'});
    order = 1;
}

std::vector<SmilesReader::MarkEnd> SmilesReader::CollectBondMarks(int16_t atom) const {
    std::vector<MarkEnd> found;
    for (const BondMark& mark : m_bondMarks) {
        if (mark.before != atom && mark.after != atom) continue;
        const bool second = mark.after == atom;
        // Direction 1 means the neighbour lies below this atom. In "F/C=C/F" the first carbon
        // stands after its mark and gets 1, the second stands before its mark and gets 0.
        const int direction = (mark.mark == '/' && second) || (mark.mark == '\\' && !second) ? 1 : 0;
        found.push_back(MarkEnd{atom, second ? mark.before : mark.after, direction});
    }
    return found;
}

bool SmilesReader::ResolveBondMarks(int16_t atom, MarkEnd& result, kvSet& ends) const {
    const std::vector<MarkEnd> marks = CollectBondMarks(atom);
    if (marks.empty()) return false;
    if (marks.size() >= 3) throw stm_exception("Double bonds may support at most two stereobonds");
    result = marks[0];
    // The two substituents of one double-bond end lie on opposite sides, so two marks with equal
    // directions contradict each other. When they differ, the first alone carries the full
    // information.
    if (marks.size() == 2 && marks[1].direction == marks[0].direction)
        throw stm_exception("Conflicting double bond stereochemistry");
    for (const MarkEnd& mark : marks)
        ends.Add(mark.neighbour);
    return true;
}

void SmilesReader::ApplyBondMarks() {
    if (m_bondMarks.empty()) return;
    m_molecule->PerceiveOrThrow();
    kvSet marked;
    for (const BondMark& mark : m_bondMarks) {
        for (int16_t atom : {mark.before, mark.after}) {
            if (!m_molecule->IsValidAtomIndex(atom))
                throw stm_exception("Unexpected/unmatched double bond stereo character: " +
                                    Quoted(std::string(1, mark.mark)));
            marked.Add(atom);
        }
    }
    kvStereoCandidates* candidates = m_molecule->GetStereoCandidates(kvErr_Throw);
    kvSet doubleBonds = candidates->definedDoubleBonds | candidates->unspecifiedDoubleBonds;
    kvSet ends;
    for (int16_t b = doubleBonds.FirstMember(); b >= 0; b = doubleBonds.NextMember(b)) {
        const kvDoubleBondFrame frame(m_molecule, b);
        if (!frame.IsStereoCapable()) continue;
        MarkEnd first, second;
        if (!ResolveBondMarks(frame.atom1, first, ends) || !ResolveBondMarks(frame.atom2, second, ends))
            continue;
        ends.Add(frame.atom1);
        ends.Add(frame.atom2);
        // Each end's direction is taken for its lower-numbered neighbour.
        auto normalised = [](const MarkEnd& end, const int16_t* others) {
            const bool two = others[0] >= 0 && others[1] >= 0;
            const int16_t lower = two ? std::min(others[0], others[1]) : others[0];
            // The other substituent points the opposite way, so a mark on the higher-numbered one
            // is inverted.
            return two && end.neighbour != lower ? 1 - end.direction : end.direction;
        };
        const int d1 = normalised(first, frame.n1);
        const int d2 = normalised(second, frame.n2);
        // Equal directions put both reference neighbours on the same side, code 1. "F/C=C/F" has 1
        // and 0 and so gets 2, and "F/C=C\F" has 1 and 1 and gets 1.
        m_molecule->GetBond(b)->SetExtSter(d1 == d2 ? 1 : 2);
    }
    // Each atom touched by a mark must have been used by a double bond marked at both ends. In
    // "F/C=CF" the second carbon has no mark, so the first is never added to the ends and the text
    // is refused.
    if (marked != ends) throw stm_exception("Extraneous db stereo mark");
}

// --- Atom parity marks ------------------------------------------------------

void SmilesReader::ApplyParityMarks() {
    if (m_parityMarks.empty()) return;
    const kvCTab* ctab = m_molecule->GetCTab();
    for (const ParityMark& mark : m_parityMarks) {
        if (!m_molecule->IsValidAtomIndex(mark.atom)) continue;
        const int count = ctab->NumNeighbours(mark.atom);
        if (count < 3 || count > 4) continue; // no tetrahedral centre to mark
        std::vector<int32_t> positions;
        for (int j = 0; j < count; ++j) {
            const int16_t neighbour = ctab->NeighbourAtom(mark.atom, j);
            const auto ring = m_ringBonds.find(ctab->NeighbourBond(mark.atom, j));
            if (ring != m_ringBonds.end())
                positions.push_back(mark.atom < neighbour ? ring->second.first : ring->second.second);
            else
                positions.push_back(m_atomPositions.at(neighbour));
        }
        // With three neighbours the fourth place belongs to the hydrogen, which is ordered at the
        // atom's own position, after the preceding neighbour and before the following ones.
        if (count == 3) positions.push_back(m_atomPositions.at(mark.atom));
        // Bubble sort: every exchange inverts the flag.
        int flag = mark.flag;
        for (size_t i = 0; i < positions.size(); ++i)
            for (size_t j = 0; j + 1 < positions.size() - i; ++j)
                if (positions[j] > positions[j + 1]) {
                    std::swap(positions[j], positions[j + 1]);
                    flag ^= 1;
                }
        // In "N[C@](F)(Cl)Br" the positions are 0, 6, 9 and 12. If the table lists them in that
        // order nothing is exchanged and '@' gives 2; one exchange would give 1.
        m_molecule->GetAtom(mark.atom)->SetExtSter(flag ? 2 : 1);
    }
    m_molecule->DiscardPerception();
}

// --- The entry ----------------------------------------------------------------

std::unique_ptr<MolWithLocants> ReadFragment(const char* text, uint32_t options, int32_t* atomPositions,
                                             int16_t* positionAtoms, kvErrDisposition err) {
    if (!text) text = "";
    if (positionAtoms) std::fill(positionAtoms, positionAtoms + std::strlen(text), int16_t(-1));
    auto molecule = std::make_unique<MolWithLocants>();
    kvErr* local = nullptr;
    try {
        SmilesReader reader(molecule.get(), text, options, atomPositions, positionAtoms);
        reader.Read();
        // Without the lenient bit the read fails here and names the first open locant in byte
        // order.
        if (molecule->HasLocants()) {
            if (options & kFragmentLenient) {
                reader.CapOpenLocants();
            } else {
                const std::string first = molecule->OpenLocants().begin()->first;
                throw kvErr2(kvErr::Format("Unpaired ring closure locant: '%s'", first));
            }
        }
        molecule->DiscardPerception();
        // Validate reports into the local error instead of throwing, so a finished but invalid
        // molecule takes the same way out as a failed read.
        molecule->Validate(0, &local, kvErr_Discard);
    } catch (const SmilesReader::stm_exception& e) {
        delete local;
        local = new kvErr(std::string(e.what()));
    } catch (const kvErr2& e) {
        delete local;
        local = e.CloneErr();
        if (!local) local = new kvErr(std::string("Unknown smiles parsing error"));
    } catch (...) {
        delete local;
        local = new kvErr(std::string("Unknown smiles parsing error"));
    }
    if (local) {
        // Delivery stands outside the try block, so an exception raised by it reaches the caller.
        // The partly built molecule is freed on return.
        kvErr_Deliver(err, local);
        return nullptr;
    }
    return molecule;
}
