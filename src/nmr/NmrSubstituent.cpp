/*
 * Turns the substituent notation of a table row into a small graph of atoms and bonds, and looks
 * for that graph at given atoms of a molecule. Parser fills the atom and bond arrays, then
 * Complete derives neighbour lists, free valences, classes and rings from them, so a substituent
 * is ready for Matcher only once both have succeeded. Parsed rows are kept in the data set and
 * handed out by reference. Matching lays atom 0 on a candidate position and grows outwards by
 * backtracking, within a table of usable atoms built from the caller's flags and the positions
 * already matched.
 */
#include "nmr/NmrSubstituent.h"

#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrDataFiles.h"
#include "nmr/NmrRings.h"
#include "nmr/NmrStatus.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t kXRingPath = 15;

// Reads the notation in one pass from left to right. A bond is stored before its target atom
// exists, with the index that atom will get; m_pending is set while that atom is still to come.
// For "-C(-C)-C" the bonds become -1 to 0, 0 to 1 and 0 to 2.
class Parser {
public:
    Parser(std::string_view notation, NmrSubstituent& out) : m_text(notation), m_out(out) {}

    int16_t Run() {
        // The output may be a reused scratch object, so it is emptied first. After a failure it
        // holds whatever was read up to that point, and the status must be looked at before the
        // content.
        m_out = NmrSubstituent{};
        std::fill(std::begin(m_labels), std::end(m_labels), int16_t(-1));
        size_t at = 0;
        while (at < m_text.size()) {
            const char c = m_text[at];
            // The flag lives for one character only: a colon is accepted directly after the digit
            // that opened a label and nowhere else.
            const bool justOpened = m_justOpened;
            m_justOpened = false;
            int16_t status = kNmrOk;
            if (c >= 'A' && c <= 'Z') {
                size_t n = 1;
                if (at + 1 < m_text.size() && m_text[at + 1] >= 'a' && m_text[at + 1] <= 'z') n = 2;
                status = Atom(m_text.substr(at, n));
                at += n;
            } else if (c == '-' || c == '=' || c == '+' || c == '*') {
                status = Bond(c == '-' ? 1 : c == '=' ? 2 : c == '+' ? 3 : 4);
                ++at;
            } else if (c >= '0' && c <= '9') {
                size_t end = at;
                while (end < m_text.size() && m_text[end] >= '0' && m_text[end] <= '9')
                    ++end;
                // Labels are single digits, so two digits in a row are an error and not two
                // labels.
                status = end - at > 1 ? Syntax() : Label(int16_t(c - '0'));
                at = end;
            } else if (c == ':') {
                status = justOpened ? int16_t(kNmrOk) : Syntax();
                ++at;
            } else if (c == '(') {
                // After a closed bracket m_branch still names the branching atom, and a second
                // bracket must keep it. In "-C(-C)(-C)" the second bracket opens with atomCount -
                // 1 equal to 1, yet its bond has to start at atom 0.
                if (m_branch == kNone) m_branch = int16_t(m_out.atomCount - 1);
                m_stack.push_back(m_branch);
                ++at;
            } else if (c == ')') {
                if (m_stack.empty()) return Fail("The brackets in the substituent do not make sense: ");
                m_branch = m_stack.back();
                m_stack.pop_back();
                ++at;
            } else {
                status = Syntax();
            }
            if (status != kNmrOk) return status;
        }
        if (!m_stack.empty()) return Fail("The brackets in the substituent do not make sense: ");
        // A label still holding an atom index was opened but never closed.
        for (int16_t label : m_labels)
            if (label >= 0) return Fail("The ring labels in the substituent do not make sense: ");
        // Rejects a trailing bond sign, as in "-C-", whose bond would point at an atom that does
        // not exist, and a notation without atoms.
        if (m_pending || m_out.atomCount == 0) return Syntax();
        return kNmrOk;
    }

private:
    static constexpr int16_t kNone = -2; // no branch atom; -1 is the position

    int16_t Fail(const char* text) {
        NMR_SetMessage(std::string(text) + std::string(m_text));
        return kNmrIncTextError;
    }
    int16_t Syntax() { return Fail("The syntax of the substituent is not correct: "); }

    // The next bond starts at the branch atom if one is set, otherwise at the atom read last.
    // Before the first atom atomCount - 1 gives -1, which is how the first bond comes to start at
    // the substitution position.
    int16_t From() const { return m_branch != kNone ? m_branch : int16_t(m_out.atomCount - 1); }

    int16_t AddBond(int16_t order) {
        if (m_out.bondCount >= kNmrSubstituentBonds) return Fail("The substituent contains too many bonds: ");
        // atomCount is the index the next atom will receive; Atom must therefore add exactly one
        // atom for this bond, or Label must redirect the bond to an earlier one. The bond to the
        // position takes one of the 16 places too.
        m_out.bonds[m_out.bondCount++] = {order, From(), m_out.atomCount};
        m_branch = kNone;
        return kNmrOk;
    }

    int16_t Atom(std::string_view symbol) {
        const int16_t code = NMR_AtomCodeFromLabel(symbol, nullptr);
        if (code == kNmrCodeH) {
            NMR_SetMessage("Do not write H atoms in substituents");
            return kNmrIncTextError;
        }
        if (code == kNmrCodeUnknown) {
            NMR_SetMessage("Unknown element '" + std::string(symbol) + "' encountered in substituent " +
                           std::string(m_text));
            return kNmrIncTextError;
        }
        if (m_out.atomCount >= kNmrSubstituentAtoms) return Fail("The substituent contains too many atoms: ");
        // Without a bond sign a single bond is implied, so "CC" reads like "-C-C".
        if (!m_pending) {
            const int16_t status = AddBond(1);
            if (status != kNmrOk) return status;
        }
        // A bracket between the bond sign and this atom sets m_branch again after AddBond has
        // cleared it. Left in place, it would make the next bond start at the old branch atom and
        // not at this one.
        m_branch = kNone;
        m_out.atoms[m_out.atomCount++].code = code;
        m_pending = false;
        return kNmrOk;
    }

    int16_t Bond(int16_t order) {
        if (m_pending) return Syntax();
        const int16_t status = AddBond(order);
        m_pending = status == kNmrOk;
        return status;
    }

    // The first use of a digit labels the atom that follows it, the second closes the ring, after
    // which the digit is free again. In "-1:C*C*C*C*C*C*1" label 1 is atom 0; the last "*" stores
    // a bond from 5 to 6, which closing turns into 5 to 0. That leaves six atoms and seven bonds.
    int16_t Label(int16_t digit) {
        int16_t& label = m_labels[digit];
        if (label < 0) {
            label = m_out.atomCount;
            m_justOpened = true;
            return kNmrOk;
        }
        // Closing: the most recent bond ends at the labelled atom.
        if (m_out.bondCount == 0 || label >= m_out.atomCount) return Syntax();
        NmrSubstituentBond& bond = m_out.bonds[m_out.bondCount - 1];
        // A ring bond from the labelled atom back to itself is refused.
        if (bond.from == label) return Syntax();
        bond.to = label;
        label = -1;
        m_pending = false;
        return kNmrOk;
    }

    std::string_view m_text;
    NmrSubstituent& m_out;
    int16_t m_branch = kNone;
    std::vector<int16_t> m_stack;
    int16_t m_labels[10];
    bool m_pending = false;
    bool m_justOpened = false;
};

// Builds the derived data from the bond list. Bonds are entered at both ends, so that the matcher
// can walk them either way, and the orders are summed per atom to find how many hydrogens it may
// still carry.
int16_t Complete(NmrSubstituent& s, std::string_view notation) {
    double sums[kNmrSubstituentAtoms] = {};
    for (int b = 0; b < s.bondCount; ++b) {
        const NmrSubstituentBond& bond = s.bonds[b];
        const double part = bond.order == 4 ? 1.5 : double(bond.order);
        // The bond to the position uses up one valence whatever its order and enters no neighbour
        // list, so the matcher does not compare its order.
        if (bond.from < 0) {
            sums[bond.to] += 1;
            continue;
        }
        for (const auto& [self, other] : {std::pair{bond.from, bond.to}, std::pair{bond.to, bond.from}}) {
            NmrSubstituentAtom& atom = s.atoms[self];
            if (atom.neighbourCount >= kNmrMaxNeighbours) {
                NMR_SetMessage("The syntax of the substituent is not correct: " + std::string(notation));
                return kNmrIncTextError;
            }
            atom.neighbours[atom.neighbourCount] = other;
            atom.orders[atom.neighbourCount] = bond.order;
            ++atom.neighbourCount;
            sums[self] += part;
            // Three aromatic bonds, as at the fusion of two rings, add up to 4.5 and are counted
            // as 4.
            if (sums[self] == 4.5) sums[self] = 4;
        }
    }
    for (int i = 0; i < s.atomCount; ++i) {
        NmrSubstituentAtom& atom = s.atoms[i];
        int16_t valence = NMR_DefaultValence(atom.code);
        // An atom code without a default valence is given 6, which keeps the hydrogen limit in
        // PairFits loose for it.
        if (valence == 0) valence = 6;
        // The cast cuts fractions off and the lower bound is 0. With a valence of 4, an aromatic
        // ring atom with two "*" bonds has the sum 3 and keeps one free valence; with a single
        // bond added it keeps none.
        atom.freeValence = int16_t(std::max(0, int(double(valence) - sums[i])));
    }
    for (int i = 0; i < s.atomCount; ++i)
        NMR_ConjugationClass(s.atoms, i);
    // Two atoms cannot form a ring, so the ring fields stay at 0.
    if (s.atomCount <= 2) return kNmrOk;
    // Only a negative result stops the parse. Too many rings gives 0: the substituent is then
    // accepted as if it had no rings, with the message left set.
    if (FindXRings(s) < 0) return kNmrNotPossible;
    s.ringCount = int16_t(s.rings.size());
    NMR_RingMembership(s.atoms, s.atomCount, s.rings);
    for (const NmrRing& ring : s.rings)
        NMR_PerceiveAromaticRing(s.atoms, ring, NmrRingForm::Pattern);
    return kNmrOk;
}

// --- Matching ---------------------------------------------------------------

bool ClassFits(int16_t substituentClass, int16_t moleculeClass) {
    // The test is one-sided. A substituent class of 200 or 300 stands for its whole hundred, so
    // 200 accepts 210, but 210 does not accept 200.
    if (substituentClass == moleculeClass) return true;
    return (substituentClass == 200 || substituentClass == 300) &&
           moleculeClass / 100 == substituentClass / 100;
}

// Returns 0 for atoms that are not bonded, which differs from the order of any bond sign.
int16_t OrderOf(const NmrGraphAtom& atom, int16_t other) {
    for (int j = 0; j < atom.neighbourCount; ++j)
        if (atom.neighbours[j] == other) return atom.orders[j];
    return 0;
}

// Searches for one substituent in one molecule. m_usable is a reference to the caller's table, so
// atoms struck out between two calls of MatchAt are respected by the second. In the alpha-to-delta
// form the class tests are left out.
class Matcher {
public:
    Matcher(const NmrGraph& graph, const NmrSubstituent& s, std::vector<uint8_t>& usable, bool alphaDelta)
        : m_graph(graph), m_s(s), m_usable(usable), m_alphaDelta(alphaDelta) {}

    // A cheap filter before the search: for each substituent atom some usable molecule atom must
    // fit by itself. Bonds are not looked at, and two substituent atoms may count the same
    // molecule atom. A single atom is left to MatchAt.
    bool QuickTest() const {
        if (m_s.atomCount <= 1) return true;
        for (int i = 0; i < m_s.atomCount; ++i) {
            const NmrSubstituentAtom& sa = m_s.atoms[i];
            bool found = false;
            for (int m = 0; m < m_graph.AtomCount() && !found; ++m) {
                const NmrGraphAtom& ma = m_graph.atoms[size_t(m)];
                found = m_usable[size_t(m)] && (sa.code == kNmrCodeAny || sa.code == ma.code) &&
                        ClassFits(sa.conjugation, ma.conjugation) && ma.hydrogens <= sa.freeValence;
            }
            if (!found) return false;
        }
        return true;
    }

    // The position is the molecule atom that atom 0 is laid on. Its class must be equal here,
    // without the wider reading of 200 and 300 that ClassFits gives the other atoms.
    bool MatchAt(int16_t position) {
        const NmrSubstituentAtom& first = m_s.atoms[0];
        const NmrGraphAtom& atom = m_graph.atoms[size_t(position)];
        if (first.code != kNmrCodeAny &&
            (first.code != atom.code || (!m_alphaDelta && first.conjugation != atom.conjugation)))
            return false;
        if (!m_usable[size_t(position)] || !PairFits(0, position)) return false;
        std::fill(std::begin(m_map), std::end(m_map), int16_t(-1));
        m_map[0] = position;
        return Extend(1);
    }

    const int16_t* Mapping() const { return m_map; }

private:
    bool PairFits(int i, int16_t m) const {
        const NmrSubstituentAtom& sa = m_s.atoms[i];
        if (sa.code == kNmrCodeAny) return true;
        const NmrGraphAtom& ma = m_graph.atoms[size_t(m)];
        if (sa.code != ma.code) return false;
        if (!m_alphaDelta && !ClassFits(sa.conjugation, ma.conjugation)) return false;
        // The molecule atom may carry fewer hydrogens than there are free valences, since it can
        // be substituted further, but not more.
        if (ma.hydrogens > sa.freeValence) return false;
        // Only ring atoms of the substituent are tested for rings; a chain atom may also fall on a
        // ring atom of the molecule.
        if (sa.ringCount > 0 && (ma.smallestRing > sa.smallestRing || ma.ringCount < sa.ringCount))
            return false;
        return true;
    }

    bool Mapped(int16_t m, int upTo) const {
        for (int k = 0; k < upTo; ++k)
            if (m_map[k] == m) return true;
        return false;
    }

    // Places atom i next to an earlier atom that is already mapped and tries each neighbour of
    // that atom in turn, taking back the choice when the rest cannot be placed. Only the bond to
    // this one anchor is checked here; BondsAgree checks the others, such as ring closures, and
    // its failure sends the search on to the next candidate.
    bool Extend(int i) {
        if (i == m_s.atomCount) return BondsAgree();
        const NmrSubstituentAtom& sa = m_s.atoms[i];
        int anchorSlot = -1;
        for (int j = 0; j < sa.neighbourCount && anchorSlot < 0; ++j)
            if (sa.neighbours[j] < i) anchorSlot = j;
        // An atom bonded only to the position has no mapped neighbour to start from, as atom 1 in
        // "(-C)-C"; such a notation matches nowhere.
        if (anchorSlot < 0) return false;
        const int16_t anchor = m_map[sa.neighbours[anchorSlot]];
        const NmrGraphAtom& am = m_graph.atoms[size_t(anchor)];
        for (int j = 0; j < am.neighbourCount; ++j) {
            const int16_t m = am.neighbours[j];
            if (!m_usable[size_t(m)] || Mapped(m, i) || am.orders[j] != sa.orders[anchorSlot] ||
                !PairFits(i, m))
                continue;
            m_map[i] = m;
            if (Extend(i + 1)) return true;
            m_map[i] = -1;
        }
        return false;
    }

    // Looks at the substituent's bonds only. A further bond between two mapped molecule atoms does
    // not prevent a match.
    bool BondsAgree() const {
        for (int i = 0; i < m_s.atomCount; ++i) {
            const NmrSubstituentAtom& sa = m_s.atoms[i];
            for (int j = 0; j < sa.neighbourCount; ++j)
                if (OrderOf(m_graph.atoms[size_t(m_map[i])], m_map[sa.neighbours[j]]) != sa.orders[j])
                    return false;
        }
        return true;
    }

    const NmrGraph& m_graph;
    const NmrSubstituent& m_s;
    std::vector<uint8_t>& m_usable;
    bool m_alphaDelta;
    int16_t m_map[kNmrSubstituentAtoms] = {};
};

} // namespace

int FindXRings(NmrSubstituent& s) {
    s.rings.clear();
    const std::vector<NmrRingAtomView> views = NMR_RingViews(s.atoms, s.atomCount);
    const NmrRingWalk outcome = NMR_WalkRings(views, 0, kXRingPath, kNmrSubstituentRings, s.rings);
    if (outcome == NmrRingWalk::PathTooLong || outcome == NmrRingWalk::TooMuchWork) {
        NMR_SetMessage("For programmer: 'level' in FindXRings exceeds arrays");
        s.rings.clear();
        return -1;
    }
    if (outcome == NmrRingWalk::TooManyRings) {
        NMR_SetMessage("Too many substituent rings found");
        s.rings.clear();
    }
    return int(s.rings.size());
}

int16_t NMR_ParseSubstituent(std::string_view notation, NmrSubstituent& substituent) {
    Parser parser(notation, substituent);
    const int16_t status = parser.Run();
    if (status != kNmrOk) return status;
    return Complete(substituent, notation);
}

// Parses a row at its first use and keeps the result in the data set. The caller must use the
// returned reference, as scratch is not touched when the kept entry is served, and must test
// status first, as a failed parse returns a partly filled substituent.
const NmrSubstituent& NMR_RowSubstituent(const NmrDataSet& data, const NmrSubstructure& def, int definition,
                                         size_t row, NmrSubstituent& scratch, int16_t& status) {
    const std::string& notation = def.increments->rows[row].name;
    // The kept rows are found by index, so the index must belong to this very definition object;
    // otherwise the row is parsed into scratch and nothing is kept.
    if (definition < 0 || size_t(definition) >= data.definitions.size() ||
        &data.definitions[size_t(definition)] != &def) {
        status = NMR_ParseSubstituent(notation, scratch);
        return scratch;
    }
    if (data.parsedRows.size() < data.definitions.size()) data.parsedRows.resize(data.definitions.size());
    std::vector<NmrParsedRow>& rows = data.parsedRows[size_t(definition)];
    if (rows.size() < def.increments->rows.size()) rows.resize(def.increments->rows.size());
    NmrParsedRow& parsed = rows[row];
    if (parsed.state == 1) {
        status = kNmrOk;
        return parsed.substituent;
    }
    if (parsed.state == 2) {
        status = NMR_ParseSubstituent(notation, scratch);
        return scratch;
    }
    const uint32_t before = NMR_MessagesSet();
    status = NMR_ParseSubstituent(notation, parsed.substituent);
    // State 1 requires a parse without any message. A row that failed, or passed with a message
    // such as the one for too many rings, gets state 2 and is parsed anew at each use, so that its
    // message is set each time.
    parsed.state = status == kNmrOk && NMR_MessagesSet() == before ? 1 : 2;
    return parsed.substituent;
}

int NMR_MatchSubstituent(const NmrGraph& graph, const NmrSubstituent& substituent, const int16_t* positions,
                         uint8_t* matched, int positionCount, std::vector<uint8_t>& unusable,
                         bool alphaDelta) {
    // The substituent must leave at least one molecule atom over, so one as large as the molecule
    // is turned away.
    if (substituent.atomCount < 1 || substituent.atomCount >= graph.AtomCount() ||
        unusable.size() < size_t(graph.AtomCount()))
        return 0;
    // The rows of a table are matched one after another: the buffer stays.
    thread_local std::vector<uint8_t> usable;
    usable.assign(size_t(graph.AtomCount()), 1);
    for (size_t m = 0; m < usable.size(); ++m)
        usable[m] = !unusable[m];
    for (int k = 0; k < positionCount; ++k)
        if (matched[k] && positions[k] >= 0 && positions[k] < graph.AtomCount())
            usable[size_t(positions[k])] = 0;
    Matcher matcher(graph, substituent, usable, alphaDelta);
    // The filter compares classes, which the alpha-to-delta form ignores, so it is left out there.
    if (!alphaDelta && !matcher.QuickTest()) return 0;
    // A position matched here stays usable for the positions after it.
    int found = 0;
    for (int k = 0; k < positionCount; ++k) {
        if (matched[k] || positions[k] < 0 || positions[k] >= graph.AtomCount()) continue;
        if (!matcher.MatchAt(positions[k])) continue;
        matched[k] = 1;
        ++found;
        if (alphaDelta)
            for (int i = 0; i < substituent.atomCount; ++i) {
                const int16_t m = matcher.Mapping()[i];
                unusable[size_t(m)] = 1;
                // Both tables are updated: usable for the remaining positions of this call,
                // unusable for the caller's later calls.
                usable[size_t(m)] = 0;
            }
    }
    return found;
}
