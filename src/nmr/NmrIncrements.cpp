// The additivity models that add the increments of a match's table to the
// estimates it feeds: standard, alpha/beta, ethylene (geminal, cis, trans)
// and cyclohexane (axial, equatorial); the alpha-to-delta model has a file of
// its own. Every increment is recorded in the receiving estimate with a note.
#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"
#include "nmr/NmrSubstituent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr const char* kUndefinedColumn = "Undefined increment column used in substructure definition";
constexpr const char* kUnclearDoubleBond =
    "The configuration at the double bond is not clear! The result may be wrong";
// Passed as the increment for positions that no table row has matched.
constexpr int16_t kUnknownValue = 10000;

std::string Bounded(std::string text) {
    if (text.size() > kNmrMaxNote) text.resize(kNmrMaxNote);
    return text;
}

std::string Counted(int n, std::string_view name) {
    return std::to_string(n) + " " + std::string(name);
}

struct Vec {
    double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
// The sign tells on which side of a the vector b lies; zero means that they are parallel or that
// one has no length.
double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
// A vector without length gives 0 instead of a division by zero.
double Cosine(Vec a, Vec b) {
    const double n = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    return n > 0 ? Dot(a, b) / n : 0.0;
}
Vec At(const NmrGraphAtom& a) {
    return {a.x, a.y};
}

// Handles the three models that work on the positions of one match. Run tries the table rows
// against the positions, and Apply hands each hit to the method of the model. The constructor
// dereferences def.increments, so the caller must have checked it for null, and the stored
// references tie the object to the lifetime of the run and the definition.
class PositionModel {
public:
    PositionModel(NmrRun& run, const NmrSubstructure& def, int16_t row)
        : m_run(run), m_graph(run.graph), m_def(def), m_table(*def.increments), m_row(row) {}

    // Rows are tried in table order, so an earlier row takes a position before a later one can.
    // The matched flags belong to the match in the run and keep their state after the call;
    // unidentified receives the number of positions left over.
    int16_t Run(int& unidentified) {
        NmrMatch& match = m_run.Row(m_row);
        int left = 0;
        for (int k = 0; k < match.positionCount; ++k)
            if (!match.matched[k]) ++left;
        // The atoms of the match itself are barred from being part of a substituent.
        std::vector<uint8_t> unusable(size_t(m_graph.AtomCount()), 0);
        for (int16_t a : match.atoms)
            unusable[size_t(a)] = 1;
        // Cyclohexane rows come in pairs, equatorial first and axial second, so only the first of
        // each pair is matched.
        const size_t step = m_def.model == kNmrModelCyclohexane ? 2 : 1;
        NmrSubstituent scratch;
        for (size_t r = 0; r < m_table.rows.size() && left > 0; r += step) {
            int16_t status = kNmrOk;
            const NmrSubstituent& substituent =
                NMR_RowSubstituent(*m_run.data, m_def, match.definition, r, scratch, status);
            if (status != kNmrOk) return status;
            // A substituent as large as the whole graph leaves no atom for the match it should be
            // attached to.
            if (substituent.atomCount >= m_graph.AtomCount()) continue;
            // The flags are copied so that the first position claimed by this row can be told from
            // those claimed by earlier rows. That position stands for the substituent in
            // everything Apply does.
            uint8_t before[kNmrMaxPositions];
            std::copy(std::begin(match.matched), std::end(match.matched), before);
            const int n = NMR_MatchSubstituent(m_graph, substituent, match.positions, match.matched,
                                               match.positionCount, unusable, false);
            if (n == 0) continue;
            int16_t first = -1;
            for (int k = 0; k < match.positionCount && first < 0; ++k)
                if (match.matched[k] && !before[k]) first = match.positions[k];
            Apply(r, n, first);
            left -= n;
        }
        unidentified = left;
        // Positions that no row explains are still reported to the estimates, so that a result
        // shows it is incomplete.
        if (left > 0) Unknown(left);
        return kNmrOk;
    }

private:
    int16_t BaseOf(int16_t atom) const { return atom >= 0 ? m_graph.atoms[size_t(atom)].baseMatch : -1; }

    // Open estimates, as (atom, estimate count at the start) pairs.
    std::vector<int16_t> OpenAtoms(int16_t first) const {
        // Returns atom indices, not estimate indices or pointers. Ethylene inserts estimates while
        // it walks this list, and atom indices are not affected by that.
        std::vector<int16_t> atoms;
        const int16_t base = BaseOf(first);
        for (int16_t a = 0; a < m_graph.AtomCount(); ++a) {
            const NmrGraphAtom& atom = m_graph.atoms[size_t(a)];
            if (!atom.open || atom.estimate < 0) continue;
            if (atom.lastMatch != m_row && atom.lastBangMatch != m_row) continue;
            // Atoms with the same base match as the substituent are left out. Without a valid
            // first atom the base is -1, and then the atoms whose baseMatch is -1 are left out.
            if (atom.baseMatch == base) continue;
            atoms.push_back(a);
        }
        return atoms;
    }

    void Apply(size_t r, int n, int16_t first) {
        switch (m_def.model) {
        case kNmrModelStandard:
            Standard(m_table.rows[r], n, first, false);
            break;
        case kNmrModelEthylene:
            Ethylene(m_table.rows[r], n, first);
            break;
        case kNmrModelCyclohexane:
            Cyclohexane(r, n, first);
            break;
        default:
            NMR_SetMessage("For programmer: undefined additivity model found");
            break;
        }
    }

    // The column letter of an estimate selects the value: 'a' reads values[0], 'c' reads
    // values[2]. Estimates with any other kind of column character are passed over. All receivers
    // share one note, and n is passed on, so a value of 12 found twice adds 24.
    void Standard(const NmrIncrementRow& row, int n, int16_t first, bool unknown) {
        const int16_t note = NMR_NewNote(m_run, Counted(n, row.name), m_row);
        for (int16_t a : OpenAtoms(first)) {
            for (NmrEstimate* e : {m_graph.EstimateOf(a), m_graph.SecondEstimate(a)}) {
                if (!e || !std::islower(static_cast<unsigned char>(e->column))) continue;
                const int column = e->column - 'a';
                // Tested before the column range because the row made up by Unknown brings no
                // values to read.
                if (unknown) {
                    NMR_ReceiveIncrement(m_run, *e, kUnknownValue, n, note);
                    continue;
                }
                if (column >= m_table.columns) {
                    NMR_SetMessage(kUndefinedColumn);
                    continue;
                }
                NMR_ReceiveIncrement(m_run, *e, row.values[column], n, note);
                NMR_RecordValueUse(m_run, *e, row.values[column], n);
            }
        }
    }

    // Goes through Standard whatever the model is, with a made-up row that supplies only the name.
    // The first unmatched position serves as the substituent's atom when the receiving atoms are
    // chosen.
    void Unknown(int left) {
        NmrMatch& match = m_run.Row(m_row);
        int16_t first = -1;
        for (int k = 0; k < match.positionCount && first < 0; ++k)
            if (!match.matched[k]) first = match.positions[k];
        NmrIncrementRow pseudo;
        pseudo.name = "unknown substituent(s)";
        Standard(pseudo, left, first, true);
    }

    // The carbon of the match double-bonded to atom c, or -1.
    int16_t OtherEthyleneCarbon(int16_t c) const {
        const NmrGraphAtom& atom = m_graph.atoms[size_t(c)];
        for (int j = 0; j < atom.neighbourCount; ++j)
            if (atom.orders[j] == 2 && m_run.Row(m_row).Contains(atom.neighbours[j]))
                return atom.neighbours[j];
        return -1;
    }

    // Whether the hydrogen on c is cis (4) or trans (5) to the substituent s
    // on the attachment atom a.
    int16_t CisTrans(int16_t c, int16_t a, int16_t s) const {
        const NmrGraphAtom& C = m_graph.atoms[size_t(c)];
        // Without coordinates or a known substituent the answer is cis, and no message is set.
        if (C.x == kNmrNoPosition || a < 0 || s < 0) return kNmrEstimateCis;
        int16_t n = -1;
        for (int j = 0; j < C.neighbourCount && n < 0; ++j)
            if (C.neighbours[j] != a) n = C.neighbours[j];
        const Vec A = At(m_graph.atoms[size_t(a)]), S = At(m_graph.atoms[size_t(s)]), P = At(C);
        // f tells the side of the double bond on which s lies, l the side of the other neighbour n
        // of c. With a at (0,0), c at (1,0), s at (-0.5,0.9) and n at (1.5,0.9), f is -0.9 and l
        // is 0.9. The negative quotient means that s and n share a side, so the hydrogen lies
        // opposite: trans.
        const double f = Cross(S - A, P - A);
        const double l = n >= 0 ? Cross(At(m_graph.atoms[size_t(n)]) - P, A - P) : 0.0;
        // A zero means that atoms are drawn in line or that c has no other neighbour; the sides
        // cannot be told, so cis is assumed and the message is set.
        if (f == 0 || l == 0) {
            NMR_SetMessage(kUnclearDoubleBond);
            return kNmrEstimateCis;
        }
        return f / l > 0 ? kNmrEstimateCis : kNmrEstimateTrans;
    }

    static int16_t Sum(int16_t a, int16_t b) {
        // A missing part makes the whole sum missing; adding the marker itself would produce a
        // false number.
        if (a >= kNmrNoValue || b >= kNmrNoValue) return kNmrNoValue;
        return int16_t(a + b);
    }

    // Hydrogen positions of an ethylene carbon's estimates.
    void EthylenePositions(int16_t c, int16_t first, bool geminal) {
        if (m_run.nucleus != kNmrNucleusH1) return;
        const int16_t other = OtherEthyleneCarbon(c);
        const int16_t a = m_run.Row(m_row).attachment;
        if (other < 0 || a < 0 || first < 0) return;
        const Vec P = At(m_graph.atoms[size_t(c)]);
        const Vec v = P - At(m_graph.atoms[size_t(other)]);
        // v continues the double bond beyond c. Turning it by 60 degrees either way gives the two
        // directions in which c can carry a substituent, at the length of the drawn double bond.
        const double turn = 3.14159265358979323846 / 3;
        const Vec d1{v.x * std::cos(turn) - v.y * std::sin(turn),
                     v.x * std::sin(turn) + v.y * std::cos(turn)};
        const Vec d2{v.x * std::cos(-turn) - v.y * std::sin(-turn),
                     v.x * std::sin(-turn) + v.y * std::cos(-turn)};
        const Vec bond = At(m_graph.atoms[size_t(first)]) - At(m_graph.atoms[size_t(a)]);
        // The direction with the smaller cosine points further away from the substituent's bond.
        // On the attachment atom this is the free place opposite the substituent; on the other
        // carbon it is the trans side.
        const bool firstFarther = Cosine(d1, bond) < Cosine(d2, bond);
        const Vec farther = firstFarther ? d1 : d2, nearer = firstFarther ? d2 : d1;
        NmrEstimate* e = m_graph.EstimateOf(c);
        NmrEstimate* second = m_graph.SecondEstimate(c);
        auto place = [&](NmrEstimate* target, Vec d) {
            // The first placement stays; later rows do not move an estimate that already has
            // coordinates.
            if (!target || target->x != kNmrNoPosition) return;
            target->x = float(P.x + d.x);
            target->y = float(P.y + d.y);
        };
        if (geminal) {
            place(e, farther);
            return;
        }
        for (NmrEstimate* t : {e, second})
            if (t) place(t, t->kind == kNmrEstimateCis ? nearer : farther);
    }

    // Uses three neighbouring columns for geminal, cis and trans. An estimate in column 'a'
    // receives the geminal value, one in column 'b' the cis or trans value according to its kind,
    // which is settled here if it is still ordinary.
    void Ethylene(const NmrIncrementRow& row, int n, int16_t first) {
        const NmrMatch& match = m_run.Row(m_row);
        int c0 = 0;
        // The second set of columns, starting at 3, is for a vinyl group joined to a larger
        // conjugated system. The column count is tested before values[3] is read, and a row
        // without that value stays with the first set.
        if (m_def.name == "1-ethylene" && m_table.columns > 3 && row.values[3] != kNmrNoValue &&
            match.attachment >= 0) {
            std::vector<uint8_t> seen(size_t(m_graph.AtomCount()), 0);
            std::vector<int16_t> queue{match.attachment};
            seen[size_t(match.attachment)] = 1;
            // The attachment atom counts as the first. The search spreads over neighbours with a
            // conjugation above 100 and over O and S atoms, and stops at six, since a higher count
            // changes nothing.
            int counted = 1;
            for (size_t q = 0; q < queue.size() && counted < 6; ++q) {
                const NmrGraphAtom& atom = m_graph.atoms[size_t(queue[q])];
                for (int j = 0; j < atom.neighbourCount && counted < 6; ++j) {
                    const int16_t nb = atom.neighbours[j];
                    const NmrGraphAtom& other = m_graph.atoms[size_t(nb)];
                    if (seen[size_t(nb)]) continue;
                    if (other.conjugation > 100 || other.code == kNmrCodeO || other.code == kNmrCodeS) {
                        seen[size_t(nb)] = 1;
                        queue.push_back(nb);
                        ++counted;
                    }
                }
            }
            if (counted >= 6) c0 = 3;
        }
        if (c0 + 2 >= m_table.columns) {
            NMR_SetMessage(kUndefinedColumn);
            return;
        }
        const int16_t gem = row.values[c0], cis = row.values[c0 + 1], trans = row.values[c0 + 2];
        for (int16_t a : OpenAtoms(first)) {
            // Counted before any insertion, so a copy inserted below is not visited again; it
            // receives its increment where it is created.
            const int count = m_graph.SecondEstimate(a) ? 2 : 1;
            const int16_t hydrogens = m_graph.atoms[size_t(a)].hydrogens;
            bool geminal = false;
            for (int k = 0; k < count; ++k) {
                // Taken anew from the atom on each pass, because an insertion for an earlier atom
                // may have shifted the estimates.
                const int16_t index = int16_t(m_graph.atoms[size_t(a)].estimate + k);
                NmrEstimate& e = m_graph.estimates[size_t(index)];
                const int16_t note = NMR_NewNote(m_run, Counted(n, row.name), m_row);
                if (e.column == 'a') {
                    NMR_AppendNote(m_run, note, " gem");
                    NMR_ReceiveIncrement(m_run, e, gem, 1, note);
                    geminal = true;
                } else if (e.column == 'b' && n == 2) {
                    // Both places on the attachment atom hold this substituent, so a hydrogen on
                    // the other carbon has one cis and one trans to it. With cis 20 and trans 30,
                    // each hydrogen receives 50.
                    NMR_AppendNote(m_run, note, " c + t");
                    const int16_t both = Sum(cis, trans);
                    if (e.kind == kNmrEstimateOrdinary && count == 1 && hydrogens == 2) {
                        // One estimate stands for two hydrogens here and is split into a cis and a
                        // trans one. The copy is made before any increment is added, so neither
                        // half carries the other's share.
                        NmrEstimate copy = e;
                        copy.kind = kNmrEstimateTrans;
                        e.kind = kNmrEstimateCis;
                        const int16_t at = m_graph.InsertEstimateAfter(index, copy);
                        // Reached by index, because the insertion may have moved the storage that
                        // e refers to.
                        NMR_ReceiveIncrement(m_run, m_graph.estimates[size_t(index)], both, 1, note);
                        NMR_ReceiveIncrement(m_run, m_graph.estimates[size_t(at)], both, 1, note);
                    } else {
                        // The sum does not depend on the kind, but EthylenePositions needs it to
                        // choose the side.
                        if (e.kind == kNmrEstimateOrdinary && hydrogens == 1)
                            e.kind = CisTrans(a, match.attachment, first);
                        NMR_ReceiveIncrement(m_run, e, both, 1, note);
                    }
                } else if (e.column == 'b') {
                    // Once an earlier row has set the kind, it describes the position relative to
                    // that row's substituent. The present one occupies the other place on the
                    // attachment atom, so a hydrogen cis to the first is trans to this one, and
                    // the reverse.
                    if (e.kind == kNmrEstimateCis) {
                        NMR_AppendNote(m_run, note, " trans");
                        NMR_ReceiveIncrement(m_run, e, trans, 1, note);
                    } else if (e.kind == kNmrEstimateTrans) {
                        NMR_AppendNote(m_run, note, " cis");
                        NMR_ReceiveIncrement(m_run, e, cis, 1, note);
                    } else if (e.kind == kNmrEstimateOrdinary && hydrogens == 1) {
                        e.kind = CisTrans(a, match.attachment, first);
                        const bool isCis = e.kind == kNmrEstimateCis;
                        NMR_AppendNote(m_run, note, isCis ? " cis" : " trans");
                        NMR_ReceiveIncrement(m_run, e, isCis ? cis : trans, 1, note);
                    } else if (e.kind == kNmrEstimateOrdinary && hydrogens == 2 && count == 1) {
                        NmrEstimate copy = e;
                        copy.kind = kNmrEstimateTrans;
                        e.kind = kNmrEstimateCis;
                        NMR_AppendNote(m_run, note, " cis");
                        // Must come before the insertion, after which e is no longer valid. The
                        // copy was taken earlier and so lacks this cis increment.
                        NMR_ReceiveIncrement(m_run, e, cis, 1, note);
                        const int16_t at = m_graph.InsertEstimateAfter(index, copy);
                        // The trans half needs a note of its own because the wording differs.
                        const int16_t second = NMR_NewNote(m_run, Counted(n, row.name), m_row);
                        NMR_AppendNote(m_run, second, " trans");
                        NMR_ReceiveIncrement(m_run, m_graph.estimates[size_t(at)], trans, 1, second);
                    }
                    // Other kinds and hydrogen counts have no defined increment.
                } else {
                    NMR_SetMessage(kUndefinedColumn);
                }
            }
            // Called after the kinds are settled, since they decide which side an estimate is
            // drawn on.
            EthylenePositions(a, first, geminal);
        }
    }

    // Two matched positions mean that the substituent is present both equatorially and axially,
    // and both rows of the pair are added. A single one uses the row that fits its orientation.
    void Cyclohexane(size_t r, int n, int16_t first) {
        const NmrMatch& match = m_run.Row(m_row);
        const bool bothRows = n == 2;
        bool equatorial = true;
        if (!bothRows && match.attachment >= 0) {
            if (const NmrEstimate* e = m_graph.EstimateOf(match.attachment)) {
                // An estimate on the attachment atom decides by its partner: if that is axial, the
                // substituent must be equatorial.
                equatorial = e->kind == kNmrEstimateAxial;
            } else if (first >= 0 && match.atoms.size() >= 6) {
                // Without such an estimate the drawing decides. The substituent's bond is compared
                // with the direction from the fifth to the sixth match atom and with the axial
                // direction stored in x2 and y2; the closer one wins. Equatorial stands if neither
                // test can be made.
                const NmrGraphAtom& a = m_graph.atoms[size_t(match.attachment)];
                const Vec bond = At(m_graph.atoms[size_t(first)]) - At(a);
                const Vec ring =
                    At(m_graph.atoms[size_t(match.atoms[5])]) - At(m_graph.atoms[size_t(match.atoms[4])]);
                const Vec axial = Vec{a.x2, a.y2} - At(a);
                equatorial = Cosine(bond, ring) > Cosine(bond, axial);
            }
        }
        const NmrIncrementRow& eqRow = m_table.rows[r];
        // Null when the table ends on the first row of a pair; an axial increment is then not
        // added.
        const NmrIncrementRow* axRow = r + 1 < m_table.rows.size() ? &m_table.rows[r + 1] : nullptr;
        const NmrIncrementRow* use = equatorial ? &eqRow : axRow;
        for (int16_t a : OpenAtoms(first)) {
            for (NmrEstimate* e : {m_graph.EstimateOf(a), m_graph.SecondEstimate(a)}) {
                if (!e) continue;
                // Column 0 belongs to 'a'. The letters after it have two columns each, axial
                // before equatorial: 'b' gives 1 and 2, 'c' 3 and 4, 'd' 5 and 6. A kind other
                // than equatorial takes the axial column.
                int column = -1;
                if (e->column == 'a' && !bothRows)
                    column = 0;
                else if (e->column >= 'b' && e->column <= 'd')
                    column = 2 * (e->column - 'a') - (e->kind == kNmrEstimateEquatorial ? 0 : 1);
                if (column < 0 || column >= m_table.columns) {
                    NMR_SetMessage(kUndefinedColumn);
                    continue;
                }
                if (bothRows) {
                    const int16_t note = NMR_NewNote(m_run, Counted(n, eqRow.name), m_row);
                    NMR_AppendNote(m_run, note, " eq+ax");
                    // Each row contributes once, hence a count of 1 although the note says 2. Both
                    // entries share the note.
                    NMR_ReceiveIncrement(m_run, *e, eqRow.values[column], 1, note);
                    if (axRow) NMR_ReceiveIncrement(m_run, *e, axRow->values[column], 1, note);
                } else if (use) {
                    const int16_t note = NMR_NewNote(m_run, Counted(n, use->name), m_row);
                    NMR_AppendNote(m_run, note, equatorial ? " eq" : " ax");
                    NMR_ReceiveIncrement(m_run, *e, use->values[column], 1, note);
                }
            }
        }
    }

    NmrRun& m_run;
    NmrGraph& m_graph;
    const NmrSubstructure& m_def;
    const NmrIncrementTable& m_table;
    int16_t m_row;
};

// Model 1: alpha increments at the positions, beta increments at the
// substituents of the positions that are saturated carbons.
int16_t AlphaBeta(NmrRun& run, const NmrSubstructure& def, int16_t row) {
    const NmrIncrementTable& table = *def.increments;
    if (table.columns != 2) return kNmrAlphaColumns;
    NmrGraph& graph = run.graph;
    const NmrMatch match = run.Row(row);
    if (match.attachment < 0) return kNmrOk;
    const NmrGraphAtom& a = graph.atoms[size_t(match.attachment)];
    // True for atoms already covered by the same base, bang or last match as the attachment atom.
    // A lastBangMatch of 0 does not count as shared.
    auto identified = [&](int16_t m) {
        const NmrGraphAtom& x = graph.atoms[size_t(m)];
        return x.baseMatch == a.baseMatch || (a.lastBangMatch != 0 && x.lastBangMatch == a.lastBangMatch) ||
               x.lastMatch == a.lastMatch;
    };
    // A carbon with three hydrogens is no carrier and is treated as an alpha substituent.
    auto carrier = [&](int16_t m) {
        const NmrGraphAtom& x = graph.atoms[size_t(m)];
        return x.code == kNmrCodeC && x.hydrogens <= 2 && x.conjugation == 100;
    };
    // Estimate indices stay valid throughout, because this model does not insert estimates.
    const std::vector<int16_t> open = NMR_OpenEstimates(run, row);
    auto receiveAll = [&](int16_t value, int n, int16_t note, bool second) {
        for (int16_t e : open)
            NMR_ReceiveIncrement(run, graph.estimates[size_t(e)], value, n, note, second);
    };
    std::vector<uint8_t> unusable(size_t(graph.AtomCount()), 0);
    for (int16_t m : match.atoms)
        unusable[size_t(m)] = 1;

    // Rows matched at the positions; returns the positions left.
    auto matchRows = [&](std::vector<int16_t>& positions, int column, const char* level) -> int {
        std::vector<uint8_t> matched(positions.size(), 0);
        int left = int(positions.size());
        NmrSubstituent scratch;
        for (const NmrIncrementRow& r : table.rows) {
            if (left == 0) break;
            // A row without a value in this column must not claim a position, so that a later row
            // can still match it.
            if (r.values[column] == kNmrNoValue) continue;
            int16_t status = kNmrOk;
            const NmrSubstituent& s = NMR_RowSubstituent(*run.data, def, match.definition,
                                                         size_t(&r - table.rows.data()), scratch, status);
            // Errors share the return value with the count of positions left. A status s is
            // returned as -1 - s, so 5 becomes -6, and the callers turn it back with the same
            // formula.
            if (status != kNmrOk) return -1 - status;
            // A substituent that begins with the wildcard atom is skipped, as is one too large to
            // fit beside the match.
            if (s.atoms[0].code == kNmrCodeAny || s.atomCount >= graph.AtomCount()) continue;
            const int n = NMR_MatchSubstituent(graph, s, positions.data(), matched.data(),
                                               int(positions.size()), unusable, false);
            if (n == 0) continue;
            receiveAll(r.values[column], n,
                       NMR_NewNote(run, std::to_string(n) + " " + level + " " + r.name, row), column == 1);
            left -= n;
        }
        return left;
    };

    std::vector<int16_t> alpha, carriers;
    for (int k = 0; k < match.positionCount; ++k) {
        const int16_t p = match.positions[k];
        // Tested first, so a carrier is followed to its beta positions even when it is already
        // identified.
        if (carrier(p))
            carriers.push_back(p);
        else if (!identified(p))
            alpha.push_back(p);
    }
    if (!alpha.empty()) {
        const int left = matchRows(alpha, 0, "alpha");
        if (left < 0) return int16_t(-1 - left);
        // Leftover positions add nothing to the sum but are counted as missing.
        if (left > 0)
            receiveAll(kNmrNoValue, left,
                       NMR_NewNote(run, std::to_string(left) + " unknown alpha substituent(s)", row), false);
    }
    for (int16_t c : carriers) {
        const NmrGraphAtom& carrierAtom = graph.atoms[size_t(c)];
        std::vector<int16_t> positions;
        for (int j = 0; j < carrierAtom.neighbourCount; ++j) {
            const NmrGraphAtom& x = graph.atoms[size_t(carrierAtom.neighbours[j])];
            // Only single bonds to atoms not yet identified lead on to beta positions. The
            // attachment atom shares its own baseMatch and so drops out, which keeps the step
            // directed outward.
            if (carrierAtom.orders[j] != 1 || x.baseMatch == a.baseMatch ||
                (a.lastBangMatch != 0 && x.lastBangMatch == a.lastBangMatch) || x.lastMatch == a.lastMatch)
                continue;
            positions.push_back(carrierAtom.neighbours[j]);
        }
        if (positions.empty()) continue;
        // The carrier is barred while its own neighbours are matched, so that a substituent cannot
        // run back through it, and is released again for the next carrier.
        unusable[size_t(c)] = 1;
        const int left = matchRows(positions, 1, "beta");
        unusable[size_t(c)] = 0;
        if (left < 0) return int16_t(-1 - left);
        if (left > 0)
            receiveAll(kNmrNoValue, left,
                       NMR_NewNote(run, std::to_string(left) + " unknown beta substituent(s)", row), true);
    }
    return kNmrOk;
}

} // namespace

// The returned index is the note's place in run.notes, by which estimate entries refer to it.
int16_t NMR_NewNote(NmrRun& run, std::string text, int16_t owner) {
    NmrIncrementNote note;
    note.index = int16_t(run.notes.size());
    note.text = Bounded(std::move(text));
    note.owner = owner;
    run.notes.push_back(std::move(note));
    return run.notes.back().index;
}

// An index out of range is ignored. The joined text is cut again to the maximum length.
void NMR_AppendNote(NmrRun& run, int16_t note, std::string_view words) {
    if (note < 0 || size_t(note) >= run.notes.size()) return;
    std::string& text = run.notes[size_t(note)].text;
    text = Bounded(text + std::string(words));
}

// Values below kNmrNoValue are added n times. The marker itself raises one of the two missing
// counts by n, and anything above it is only recorded. Two substituents of 15 raise the sum by 30
// and leave one entry of 30.
void NMR_ReceiveIncrement(NmrRun& run, NmrEstimate& e, int16_t value, int n, int16_t note, bool second) {
    if (value < kNmrNoValue) {
        e.sum = int16_t(e.sum + n * value);
    } else if (value == kNmrNoValue) {
        if (second)
            e.missing2 = int16_t(e.missing2 + n);
        else
            e.missing = int16_t(e.missing + n);
    }
    const int16_t recorded = value >= kNmrNoValue ? value : int16_t(n * value);
    // Starts at 1, so entry 0 is left alone. An id of -1 marks the first free entry, and the mark
    // moves on by one after each use.
    for (int k = 1; k < kNmrEstimateEntries; ++k) {
        if (e.entries[k].id != -1) continue;
        e.entries[k] = {note, recorded};
        if (k + 1 < kNmrEstimateEntries) e.entries[k + 1].id = -1;
        return;
    }
    // With the list full, the last entry is replaced and its note says that the list was cut. The
    // sum was updated above and still includes every increment.
    if (note >= 0 && size_t(note) < run.notes.size())
        run.notes[size_t(note)].text = "substituent list has been cut here";
    e.entries[kNmrEstimateEntries - 1] = {note, recorded};
}

// Gives indices into graph.estimates; they hold only until the next insertion.
std::vector<int16_t> NMR_OpenEstimates(const NmrRun& run, int16_t row) {
    std::vector<int16_t> open;
    for (size_t i = 0; i < run.graph.estimates.size(); ++i) {
        const NmrGraphAtom& atom = run.graph.atoms[size_t(run.graph.estimates[i].atom)];
        if (atom.open && (atom.lastMatch == row || atom.lastBangMatch == row)) open.push_back(int16_t(i));
    }
    return open;
}

int16_t NMR_ApplyIncrements(NmrRun& run, const NmrSubstructure& def, int16_t row, int& unidentified) {
    unidentified = 0;
    // Has to precede the switch, as PositionModel and AlphaBeta dereference the table without a
    // test.
    if (!def.increments) return kNmrOk;
    switch (def.model) {
    case kNmrModelStandard:
    case kNmrModelEthylene:
    case kNmrModelCyclohexane:
        // Only this branch reports leftover positions; the alpha models leave unidentified at 0.
        return PositionModel(run, def, row).Run(unidentified);
    case kNmrModelAlphaBeta:
        return AlphaBeta(run, def, row);
    case kNmrModelAlphaDelta:
        return NMR_ApplyAlphaDelta(run, def, row);
    default:
        NMR_SetMessage("For programmer: undefined additivity model found");
        return kNmrOk;
    }
}
