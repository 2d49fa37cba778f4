// The alpha-to-delta additivity model: the observed atom's substituents
// counted by topological distance, a steric correction for branched alpha
// substituents, gamma corrections for double-bond and chair-ring
// arrangements, and an alpha correction chosen by the elements bonded to the
// observed atom.
#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"
#include "nmr/NmrSubstituent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Indexed by distance minus one: an atom two bonds from the observed atom is at level 2 and reads
// "beta".
constexpr const char* kLevelNames[] = {"alpha", "beta", "gamma", "delta"};

struct Vec {
    double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
// The sign tells on which side of b the vector a lies, and zero means that they are collinear or
// that one has no length. Gamma needs no more than the signs.
double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
// The absolute value makes opposite directions count as parallel. A vector of zero length gives 0,
// thus "not parallel", instead of a division by zero.
double AbsCosine(Vec a, Vec b) {
    const double n = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    return n > 0 ? std::fabs((a.x * b.x + a.y * b.y) / n) : 0.0;
}
Vec At(const NmrGraphAtom& a) {
    return {a.x, a.y};
}

// Null stands both for a definition that was not found (negative index) and for one without a
// table. The pointer leads into the data set and holds only as long as its definitions are not
// changed.
const NmrIncrementTable* TableOf(const NmrDataSet& data, int index) {
    if (index < 0) return nullptr;
    const NmrSubstructure& def = data.definitions[size_t(index)];
    return def.increments ? &*def.increments : nullptr;
}

// Applies the model to one matched row. Run sets m_a, m_e and m_steric first, and the other
// methods rely on them, so nothing else may be called before it has done so.
class AlphaDelta {
public:
    AlphaDelta(NmrRun& run, const NmrSubstructure& def, int16_t row)
        : m_run(run), m_graph(run.graph), m_def(def), m_row(row) {}

    // Distance increments come first, then the gamma and the alpha corrections, each of them
    // received by the same estimate. A missing correction definition stops the run with its own
    // status, but increments received before that point stay in the estimate.
    int16_t Run() {
        const NmrDataSet& data = *m_run.data;
        const int16_t defIndex = m_run.Row(m_row).definition;
        // Correction definitions are searched behind the definition of this row, so the nearest
        // following one of each name is used. A row without a definition (negative index) searches
        // from the start.
        const size_t after = defIndex >= 0 ? size_t(defIndex) + 1 : 0;
        const int steric = data.Find("steric corrections", after);
        if (steric < 0) return kNmrNoSteric;
        m_steric = TableOf(data, steric);
        m_a = m_run.Row(m_row).attachment;
        // An atom that is not open, or that has no estimate, is no error: the row then adds
        // nothing.
        if (m_a < 0 || !m_graph.atoms[size_t(m_a)].open) return kNmrOk;
        const int16_t estimateIndex = m_graph.atoms[size_t(m_a)].estimate;
        if (estimateIndex < 0) return kNmrOk;
        m_e = estimateIndex;
        int16_t status = Levels();
        if (status != kNmrOk) return status;
        const int gamma = data.Find("gamma corrections", after);
        if (gamma < 0) return kNmrNoGamma;
        Gamma(TableOf(data, gamma));
        // With three or more hydrogens the alpha definition is not even looked up, so its absence
        // matters only for atoms with at most two.
        if (m_graph.atoms[size_t(m_a)].hydrogens <= 2) {
            const int alpha = data.Find("alpha corrections", after);
            if (alpha < 0) return kNmrNoAlpha;
            status = AlphaCorrections(TableOf(data, alpha));
        }
        return status;
    }

private:
    // Looked up by index on each use, so that no reference into the estimates is kept across the
    // calls that work on the run.
    NmrEstimate& E() { return m_graph.estimates[size_t(m_e)]; }

    // The table holds groups of four rows: group 0 for an atom outside rings, groups 1 to 4 for
    // smallest rings of 3, 4, 5 and 6 or more. Within a group the row is 3 minus the hydrogens,
    // and the column is the neighbour count of the alpha atom minus one. A ring atom with smallest
    // ring 6 and one hydrogen reads row 4 * 4 + 2 = 18; an alpha atom with three neighbours
    // selects column 2. Places outside the table give 0.
    int16_t StericValue(int16_t alphaAtom) const {
        if (!m_steric) return 0;
        const NmrGraphAtom& a = m_graph.atoms[size_t(m_a)];
        const int group = a.ringCount == 0 ? 0 : std::clamp(a.smallestRing - 2, 0, 4);
        const int rowInGroup = std::clamp(3 - a.hydrogens, 0, 3);
        const size_t r = size_t(group * 4 + rowInGroup);
        const int column = m_graph.atoms[size_t(alphaAtom)].neighbourCount - 1;
        if (r >= m_steric->rows.size() || column < 0 || column >= m_steric->columns) return 0;
        const int16_t value = m_steric->rows[r].values[column];
        // Values from kNmrNoValue upwards are markers, not shifts, and must not enter the sum.
        return value >= kNmrNoValue ? 0 : value;
    }

    // Sorts the atoms by bond distance from the observed atom, then explains each distance 1 to 4
    // with the rows of the definition's table. What no row explains is received as an increment
    // without a value, so the estimate learns of the gap.
    int16_t Levels() {
        const NmrIncrementTable& table = *m_def.increments;
        std::vector<int> distance(size_t(m_graph.AtomCount()), -1);
        std::vector<int16_t> queue{m_a};
        distance[size_t(m_a)] = 0;
        for (size_t q = 0; q < queue.size(); ++q) {
            const NmrGraphAtom& atom = m_graph.atoms[size_t(queue[q])];
            // Atoms at distance 4 are not expanded. Everything further away keeps -1 and so
            // belongs to no level.
            if (distance[size_t(queue[q])] >= 4) continue;
            for (int j = 0; j < atom.neighbourCount; ++j) {
                const int16_t n = atom.neighbours[j];
                if (distance[size_t(n)] >= 0) continue;
                distance[size_t(n)] = distance[size_t(queue[q])] + 1;
                queue.push_back(n);
            }
        }
        // The marks outlive the level loop, so an atom marked while one level is matched is also
        // skipped as a position of the later levels. The observed atom is marked from the start,
        // because no substituent may run back through it.
        std::vector<uint8_t> unusable(size_t(m_graph.AtomCount()), 0);
        unusable[size_t(m_a)] = 1;
        int stericSum = 0;
        for (int level = 1; level <= 4; ++level) {
            std::vector<int16_t> positions;
            for (int16_t m = 0; m < m_graph.AtomCount(); ++m)
                if (distance[size_t(m)] == level && !unusable[size_t(m)]) positions.push_back(m);
            if (positions.empty()) continue;
            std::vector<uint8_t> matched(positions.size(), 0);
            const int column = level - 1;
            // Rows are tried in table order, and a position once matched is not left for later
            // rows. The order of the rows is therefore part of the data: a specific substituent
            // has to stand before a more general one that would also fit.
            for (const NmrIncrementRow& r : table.rows) {
                int left = 0;
                for (size_t k = 0; k < positions.size(); ++k)
                    if (!matched[k] && !unusable[size_t(positions[k])]) ++left;
                if (left == 0) break;
                int16_t status = kNmrOk;
                const NmrSubstituent& s =
                    NMR_RowSubstituent(*m_run.data, m_def, m_run.Row(m_row).definition,
                                       size_t(&r - table.rows.data()), m_scratch, status);
                if (status != kNmrOk) return status;
                // The observed atom is unusable, so a pattern with as many atoms as the whole
                // graph has no room in it.
                if (s.atomCount >= m_graph.AtomCount()) continue;
                // Kept to tell the positions this row matched from those of earlier rows, as only
                // the new ones may add to the steric sum.
                const std::vector<uint8_t> before = matched;
                const int n = NMR_MatchSubstituent(m_graph, s, positions.data(), matched.data(),
                                                   int(positions.size()), unusable, true);
                if (n == 0) continue;
                const int16_t note =
                    NMR_NewNote(m_run, std::to_string(n) + " " + kLevelNames[column] + " " + r.name, m_row);
                // A table may have fewer columns than there are levels. With three columns, a
                // delta match (column 3) is received as kNmrNoValue, and no value use is recorded
                // for it.
                NMR_ReceiveIncrement(m_run, E(), column < table.columns ? r.values[column] : kNmrNoValue, n,
                                     note, level > 1);
                if (column < table.columns) NMR_RecordValueUse(m_run, E(), r.values[column], n);
                // In tables with more than four columns, a 1 in the fifth marks a row whose alpha
                // matches also take a steric correction.
                if (level == 1 && table.columns > 4 && r.values[4] == 1)
                    for (size_t k = 0; k < positions.size(); ++k)
                        if (matched[k] && !before[k]) stericSum += StericValue(positions[k]);
            }
            int unknown = 0;
            for (size_t k = 0; k < positions.size(); ++k)
                if (!matched[k] && !unusable[size_t(positions[k])]) ++unknown;
            if (unknown > 0) {
                const int16_t note = NMR_NewNote(
                    m_run, std::to_string(unknown) + " unknown " + kLevelNames[column] + " substituent(s)",
                    m_row);
                NMR_ReceiveIncrement(m_run, E(), kNmrNoValue, unknown, note, level > 1);
            }
        }
        // The steric contributions of all alpha matches are received as one increment with a
        // single note. A sum of zero leaves neither.
        if (stericSum != 0) {
            const int16_t note = NMR_NewNote(m_run, "steric corrections", m_row);
            NMR_ReceiveIncrement(m_run, E(), int16_t(stericSum), 1, note);
        }
        return kNmrOk;
    }

    // Whether two atoms lie in one ring of a match of more than five atoms,
    // among the rows from the newer of their base matches up to the observed
    // atom's last "!"-match.
    bool ShareRing(int16_t u, int16_t v) const {
        const int16_t from = std::max(m_graph.atoms[size_t(u)].baseMatch, m_graph.atoms[size_t(v)].baseMatch);
        const int16_t to = m_graph.atoms[size_t(m_a)].lastBangMatch;
        // Row 0 is not examined, even when both base matches are 0, and the last "!"-match itself
        // is excluded. A five-membered match does not count, since the size must exceed 5.
        for (int16_t r = std::max<int16_t>(from, 1); r < to && m_run.HasRow(r); ++r) {
            const NmrMatch& match = m_run.Row(r);
            if (match.atoms.size() > 5 && match.Contains(u) && match.Contains(v)) return true;
        }
        return false;
    }

    // Compares the bond from -> to with the line from the atom to its second point (x2, y2). The
    // limit of 0.93 allows about 21 degrees of deviation, in either sense of the line. A second
    // point that coincides with the atom gives 0, hence not parallel.
    bool Parallel(int16_t from, int16_t to) const {
        const NmrGraphAtom& f = m_graph.atoms[size_t(from)];
        return AbsCosine(At(m_graph.atoms[size_t(to)]) - At(f), Vec{f.x2, f.y2} - At(f)) > 0.93;
    }

    // Classifies the path a-r-p-x, where r-p is the ring bond in the middle. The first half of the
    // pattern describes how the observed atom a stands to that bond, the second how x does: "R"
    // for a chair atom in a shared ring, "A|" or "|A" for a parallel substituent, "A-" or "-A" for
    // another. A parallel a with x in the ring of r gives "A|R-R-R", thus column 1. A result of -1
    // means no correction.
    int RingColumn(int16_t r, int16_t p, int16_t x) const {
        const int16_t a = m_a;
        // The middle bond must lie in a ring. Paths whose ends share a ring, or where r or p
        // shares rings with both a and x, are turned away before any pattern is built.
        if (!ShareRing(r, p) || ShareRing(a, x) || (ShareRing(r, x) && ShareRing(r, a)) ||
            (ShareRing(p, a) && ShareRing(p, x)))
            return -1;
        std::string pattern;
        if (m_graph.atoms[size_t(a)].chair && ShareRing(a, p))
            pattern = "R-R-R";
        else
            pattern = Parallel(r, a) ? "A|R-R" : "A-R-R";
        if (m_graph.atoms[size_t(x)].chair && ShareRing(x, r))
            pattern += "-R";
        else
            pattern += Parallel(p, x) ? "|A" : "-A";
        static const struct {
            const char* pattern;
            int column;
        } kColumns[] = {{"R-R-R-R", 1}, {"R-R-R-A", 3}, {"R-R-R|A", 1}, {"A-R-R-R", 3}, {"A|R-R-R", 1},
                        {"A-R-R-A", 1}, {"A|R-R-A", 1}, {"A-R-R|A", 1}, {"A|R-R|A", 3}};
        // The nine entries are the three possible first halves times the three endings, so a new
        // form of either half needs entries of its own here.
        for (const auto& entry : kColumns)
            if (pattern == entry.pattern) return entry.column;
        return -1;
    }

    // Walks each path a-r-p-x whose middle is a double or order-4 bond or a pair of chair atoms,
    // and adds up one value per end atom x from the first row of the table; further rows are not
    // read.
    void Gamma(const NmrIncrementTable* table) {
        if (!table || table->rows.empty()) return;
        const NmrIncrementRow& values = table->rows.front();
        const NmrGraphAtom& a = m_graph.atoms[size_t(m_a)];
        // An x that can be reached along two paths is counted once, for the path met first. It is
        // marked before its column is known, so a path that yields no column uses it up as well.
        std::vector<uint8_t> counted(size_t(m_graph.AtomCount()), 0);
        int sum = 0;
        bool found = false;
        for (int i = 0; i < a.neighbourCount; ++i) {
            const int16_t r = a.neighbours[i];
            const NmrGraphAtom& R = m_graph.atoms[size_t(r)];
            // Without a chair, r must have a conjugation class of 200 to 299, or 400.
            if (!R.chair && R.conjugation / 100 != 2 && R.conjugation != 400) continue;
            for (int j = 0; j < R.neighbourCount; ++j) {
                const int16_t p = R.neighbours[j];
                if (p == m_a) continue;
                const NmrGraphAtom& P = m_graph.atoms[size_t(p)];
                const bool chairPair = R.chair && P.chair;
                if (!chairPair && R.orders[j] != 2 && R.orders[j] != 4) continue;
                for (int k = 0; k < P.neighbourCount; ++k) {
                    const int16_t x = P.neighbours[k];
                    if (x == r || P.orders[k] != 1 || counted[size_t(x)]) continue;
                    counted[size_t(x)] = 1;
                    int column;
                    if (chairPair) {
                        column = RingColumn(r, p, x);
                    } else {
                        // The signs compare the sides of the bond on which a and x lie. With r at
                        // (0,0), p at (1,0), a at (-0.5,1) and x at (1.5,1), c1 is -1 and c2 is 1:
                        // same side, column 0. Moving x to (1.5,-1) makes c2 -1, the quotient
                        // positive and the column 3.
                        const double c1 = Cross(At(a) - At(R), At(P) - At(R));
                        const double c2 = Cross(At(m_graph.atoms[size_t(x)]) - At(P), At(R) - At(P));
                        // A substituent drawn in line with the bond has no side. Column 0 is taken
                        // with a message, and the test also keeps c2 = 0 out of the division
                        // below.
                        if (c1 == 0 || c2 == 0) {
                            NMR_SetMessage(
                                "The configuration at the double bond is not clear! The result may be wrong");
                            column = 0;
                        } else {
                            column = c1 / c2 > 0 ? 3 : 0;
                        }
                    }
                    if (column < 0 || column >= table->columns) continue;
                    // Set even when the cell holds no value, so the note and the gamma kind show
                    // that an arrangement was found although the sum may be 0.
                    found = true;
                    if (values.values[column] < kNmrNoValue) sum += values.values[column];
                }
            }
        }
        if (!found) return;
        const int16_t note = NMR_NewNote(m_run, "gamma corrections", m_row);
        NMR_ReceiveIncrement(m_run, E(), int16_t(sum), 1, note);
        E().kind = kNmrEstimateGamma;
    }

    // The element codes of a row name such as "ClCl"; -15 with its message.
    int16_t Elements(const std::string& name, std::vector<int16_t>& codes) const {
        const std::string tail = ". Alpha corrections could not be added";
        size_t i = 0;
        // The name ends at the first blank. Each symbol is a capital with at most one small
        // letter, so "ClCl" gives two chlorine codes and "OC" gives oxygen and carbon.
        while (i < name.size() && name[i] != ' ' && name[i] != '\t') {
            if (!std::isupper(static_cast<unsigned char>(name[i]))) {
                NMR_SetMessage("The syntax of the substituent " + name + " is not correct" + tail);
                return kNmrIncTextError;
            }
            std::string symbol(1, name[i++]);
            if (i < name.size() && std::islower(static_cast<unsigned char>(name[i]))) symbol += name[i++];
            // Tested before the label lookup, which would take a lone "H" as hydrogen and return a
            // valid code.
            if (symbol == "H") {
                NMR_SetMessage("Do not write H atoms in substituents" + tail);
                return kNmrIncTextError;
            }
            int16_t hydrogens = 0;
            const int16_t code = NMR_AtomCodeFromLabel(symbol, &hydrogens);
            if (code == kNmrCodeUnknown) {
                NMR_SetMessage("Unknown element '" + symbol + "' encountered in substituent " + name + tail);
                return kNmrIncTextError;
            }
            // Four codes are the limit; the fifth symbol is the one that fails.
            if (codes.size() == 4) {
                NMR_SetMessage("The substituent " + name + " contains too many atoms" + tail);
                return kNmrIncTextError;
            }
            codes.push_back(code);
        }
        return kNmrOk;
    }

    // Applies the first row whose elements are all found among the neighbours of the observed
    // atom, then stops. A row "Cl" before "ClCl" would therefore take every case of the latter.
    // Rows are parsed as they are reached, so a malformed name fails the run only when no earlier
    // row fits. No fitting row is not an error.
    int16_t AlphaCorrections(const NmrIncrementTable* table) {
        if (!table) return kNmrOk;
        const NmrGraphAtom& a = m_graph.atoms[size_t(m_a)];
        for (const NmrIncrementRow& row : table->rows) {
            std::vector<int16_t> codes;
            const int16_t status = Elements(row.name, codes);
            if (status != kNmrOk) return status;
            // Each neighbour can serve one symbol only, so "ClCl" needs two chlorine neighbours
            // and cannot count one of them twice.
            bool used[kNmrMaxNeighbours] = {};
            bool all = true;
            for (int16_t code : codes) {
                bool found = false;
                for (int j = 0; j < a.neighbourCount && !found; ++j)
                    if (!used[j] && m_graph.atoms[size_t(a.neighbours[j])].code == code)
                        used[j] = found = true;
                if (!found) all = false;
            }
            // A row whose name is empty gives no codes and would otherwise fit any atom.
            if (!all || codes.empty()) continue;
            const int16_t note = NMR_NewNote(m_run, row.name + " alpha corrections", m_row);
            NMR_ReceiveIncrement(m_run, E(), row.values[0], 1, note);
            NMR_RecordValueUse(m_run, E(), row.values[0], 1);
            return kNmrOk;
        }
        return kNmrOk;
    }

    NmrRun& m_run;
    NmrGraph& m_graph;
    const NmrSubstructure& m_def;
    int16_t m_row;
    // Index of the observed atom, the attachment of the matched row; -1 until Run has read it.
    int16_t m_a = -1;
    // Index of the estimate that receives the increments, -1 until Run has found one.
    int16_t m_e = -1;
    // Null when the steric definition has no table, in which case StericValue gives 0.
    const NmrIncrementTable* m_steric = nullptr;
    NmrSubstituent m_scratch; // a row parsed again (see NMR_RowSubstituent)
};

} // namespace

// A definition without an increment table has nothing to add, which is success. The check also
// guards Levels, which dereferences the table without a test.
int16_t NMR_ApplyAlphaDelta(NmrRun& run, const NmrSubstructure& def, int16_t row) {
    if (!def.increments) return kNmrOk;
    return AlphaDelta(run, def, row).Run();
}
