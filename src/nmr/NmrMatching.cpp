// Finding the substructure definitions in the molecule graph: the match
// table, base values and column letters of the covered estimates, the
// substitution positions around a match's attachment atom, and the related
// substructures looked for around matches whose substituents were not all
// identified.
#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"

#include <algorithm>

bool NmrMatch::Contains(int16_t atom) const {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

namespace {

bool IsCarbon(int16_t code) {
    return code == kNmrCodeC || code == kNmrCodeCPlus || code == kNmrCodeCMinus;
}

int16_t OrderBetween(const NmrGraphAtom& atom, int16_t other) {
    for (int j = 0; j < atom.neighbourCount; ++j)
        if (atom.neighbours[j] == other) return atom.orders[j];
    return 0;
}

// A definition without attachment atom and increments whose only observed
// atom is its first describes that atom's surroundings: its other atoms are
// context, which the match neither takes nor needs free.
bool IsEnvironment(const NmrSubstructure& def) {
    if (def.attachment >= 0 || def.increments || def.bang || def.atoms.size() < 2 || def.atoms[0].column == 0)
        return false;
    for (size_t i = 1; i < def.atoms.size(); ++i)
        if (def.atoms[i].column != 0) return false;
    return true;
}

// Whether definition d of the data (def) is an environment, from the index
// where it is made.
bool EnvironmentDefinition(const NmrDataSet& data, const NmrSubstructure& def, int d) {
    const std::vector<uint8_t>& known = data.environmentIndex.environment;
    return d >= 0 && size_t(d) < known.size() ? known[size_t(d)] != 0 : IsEnvironment(def);
}

// Whether a row is the match of an environment definition.
bool EnvironmentRow(const NmrRun& run, int16_t row) {
    if (!run.HasRow(row)) return false;
    const int16_t d = run.rows[size_t(row)].definition;
    if (d < 0) return false;
    return EnvironmentDefinition(*run.data, run.data->definitions[size_t(d)], d);
}

// An atom's element, class and hydrogens, with the bond that leads to it.
int32_t Packed(int order, int code, int conjugation, int hydrogens) {
    return (int32_t(order) << 28) | (int32_t(code & 0x3ff) << 18) | (int32_t(conjugation & 0x3ff) << 8) |
           int32_t(hydrogens & 0xff);
}

// What the environment definitions are first compared with: every atom by
// its own packed form, with the sorted forms of its neighbours.
struct AtomForms {
    std::vector<std::pair<int32_t, int16_t>> byForm; // sorted
    std::vector<std::vector<int32_t>> neighbours;

    // Every atom's forms of the atoms one and two bonds away, sorted: a
    // definition atom two bonds from the observed one lies one or two bonds
    // from the molecule atom it is mapped to.
    std::vector<std::vector<int32_t>> near;

    explicit AtomForms(const NmrGraph& graph)
        : neighbours(size_t(graph.AtomCount())), near(size_t(graph.AtomCount())) {
        std::vector<int32_t> own(size_t(graph.AtomCount()));
        for (int16_t m = 0; m < graph.AtomCount(); ++m) {
            const NmrGraphAtom& a = graph.atoms[size_t(m)];
            own[size_t(m)] = Packed(0, a.code, a.conjugation, a.hydrogens);
            byForm.push_back({own[size_t(m)], m});
            for (int j = 0; j < a.neighbourCount; ++j) {
                const NmrGraphAtom& n = graph.atoms[size_t(a.neighbours[j])];
                neighbours[size_t(m)].push_back(Packed(a.orders[j], n.code, n.conjugation, n.hydrogens));
            }
            std::sort(neighbours[size_t(m)].begin(), neighbours[size_t(m)].end());
        }
        std::sort(byForm.begin(), byForm.end());
        std::vector<int16_t> seen(size_t(graph.AtomCount()), -1);
        for (int16_t m = 0; m < graph.AtomCount(); ++m) {
            std::vector<int32_t>& out = near[size_t(m)];
            seen[size_t(m)] = m;
            const NmrGraphAtom& a = graph.atoms[size_t(m)];
            for (int j = 0; j < a.neighbourCount; ++j) {
                const int16_t n = a.neighbours[j];
                if (seen[size_t(n)] != m) {
                    seen[size_t(n)] = m;
                    out.push_back(own[size_t(n)]);
                }
                const NmrGraphAtom& na = graph.atoms[size_t(n)];
                for (int k = 0; k < na.neighbourCount; ++k) {
                    const int16_t f = na.neighbours[k];
                    if (seen[size_t(f)] == m) continue;
                    seen[size_t(f)] = m;
                    out.push_back(own[size_t(f)]);
                }
            }
            std::sort(out.begin(), out.end());
        }
    }

    // Per group of environment definitions (by its index): the atoms whose
    // own form and neighbours fit the group's, in byForm order, as a range
    // of groupAtoms; made with the definitions to try.
    std::vector<std::pair<uint32_t, uint32_t>> groupRange;
    std::vector<int16_t> groupAtoms;

    // The atoms without a value that environment definition d's first atom,
    // its direct neighbours other than "R" and the forms of its atoms two
    // bonds away fit (into out, when given); whether there is one.
    bool Candidates(const NmrGraph& graph, const NmrDataSet::EnvironmentIndex& index, size_t d,
                    std::vector<int16_t>* out) const {
        if (out) out->clear();
        const std::vector<int32_t>& second = index.second[d];
        const std::pair<uint32_t, uint32_t> range = groupRange[size_t(index.group[d])];
        bool any = false;
        for (uint32_t k = range.first; k < range.second; ++k) {
            const int16_t m = groupAtoms[k];
            if (graph.atoms[size_t(m)].baseMatch != 0 ||
                !std::includes(near[size_t(m)].begin(), near[size_t(m)].end(), second.begin(), second.end()))
                continue;
            any = true;
            if (!out) return true;
            out->push_back(m);
        }
        return any;
    }
};

// The forms an environment definition's observed atom and its neighbours
// other than "R" must have.
std::pair<int32_t, std::vector<int32_t>> CentreForms(const NmrSubstructure& def) {
    const NmrSubstructureAtom& centre = def.atoms[0];
    std::vector<int32_t> wanted;
    for (int j = 0; j < centre.neighbourCount && j < kNmrMaxNeighbours; ++j) {
        const NmrSubstructureAtom& n = def.atoms[size_t(centre.neighbours[j])];
        if (n.code != kNmrCodeAny)
            wanted.push_back(Packed(centre.orders[j], n.code, n.conjugation, n.valence));
    }
    std::sort(wanted.begin(), wanted.end());
    return {Packed(0, centre.code, centre.conjugation, centre.valence), std::move(wanted)};
}

// The forms of an environment definition's atoms other than "R" two bonds
// from its observed atom, sorted.
std::vector<int32_t> SecondForms(const NmrSubstructure& def) {
    std::vector<int> distance(def.atoms.size(), -1);
    distance[0] = 0;
    std::vector<int32_t> out;
    for (int pass = 1; pass <= 2; ++pass)
        for (size_t i = 0; i < def.atoms.size(); ++i) {
            if (distance[i] != pass - 1) continue;
            const NmrSubstructureAtom& a = def.atoms[i];
            for (int j = 0; j < a.neighbourCount && j < kNmrMaxNeighbours; ++j) {
                const int16_t n = a.neighbours[j];
                if (n < 0 || size_t(n) >= def.atoms.size() || distance[size_t(n)] >= 0) continue;
                distance[size_t(n)] = pass;
                const NmrSubstructureAtom& na = def.atoms[size_t(n)];
                if (pass == 2 && na.code != kNmrCodeAny)
                    out.push_back(Packed(0, na.code, na.conjugation, na.valence));
            }
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The definitions to try on a molecule, in list order from start: every one
// but the environments, and of these only those whose observed atom and its
// neighbours the molecule has (there are thousands of environments, and a
// molecule fits few of them); the atoms that fit each group go to forms.
std::vector<size_t> DefinitionsToTry(const NmrDataSet& data, AtomForms& forms, size_t start) {
    NmrDataSet::EnvironmentIndex& index = data.environmentIndex;
    if (!index.made) {
        index = {};
        std::vector<std::pair<std::pair<int32_t, std::vector<int32_t>>, size_t>> environments;
        for (size_t d = 0; d < data.definitions.size(); ++d) {
            const NmrSubstructure& def = data.definitions[d];
            if (def.atoms.empty() || !IsEnvironment(def))
                index.others.push_back(d);
            else
                environments.push_back({CentreForms(def), d});
        }
        index.environment.assign(data.definitions.size(), 0);
        index.atomCount.resize(data.definitions.size());
        for (size_t d = 0; d < data.definitions.size(); ++d)
            index.atomCount[d] = data.definitions[d].AtomCount();
        for (const auto& [key, d] : environments)
            index.environment[d] = 1;
        index.second.assign(data.definitions.size(), {});
        for (const auto& [key, d] : environments)
            index.second[d] = SecondForms(data.definitions[d]);
        std::sort(environments.begin(), environments.end());
        for (auto& [key, d] : environments) {
            if (index.groups.empty() || index.groups.back().form != key.first ||
                index.groups.back().neighbours != key.second)
                index.groups.push_back({key.first, key.second, {}});
            index.groups.back().definitions.push_back(d);
        }
        index.group.assign(data.definitions.size(), -1);
        for (size_t g = 0; g < index.groups.size(); ++g)
            for (size_t d : index.groups[g].definitions)
                index.group[d] = int32_t(g);
        index.made = true;
    }
    // The definitions chosen, marked in list order.
    std::vector<uint8_t> chosen(data.definitions.size(), 0);
    for (auto d = std::lower_bound(index.others.begin(), index.others.end(), start); d != index.others.end();
         ++d)
        chosen[*d] = 1;
    forms.groupRange.assign(index.groups.size(), {0, 0});
    forms.groupAtoms.clear();
    for (auto atom = forms.byForm.begin(); atom != forms.byForm.end();) {
        const int32_t form = atom->first;
        auto end = atom;
        while (end != forms.byForm.end() && end->first == form)
            ++end;
        auto group =
            std::lower_bound(index.groups.begin(), index.groups.end(), form,
                             [](const NmrDataSet::EnvironmentGroup& g, int32_t f) { return g.form < f; });
        for (; group != index.groups.end() && group->form == form; ++group) {
            const uint32_t first = uint32_t(forms.groupAtoms.size());
            for (auto a = atom; a != end; ++a) {
                const std::vector<int32_t>& have = forms.neighbours[size_t(a->second)];
                if (std::includes(have.begin(), have.end(), group->neighbours.begin(),
                                  group->neighbours.end()))
                    forms.groupAtoms.push_back(a->second);
            }
            if (forms.groupAtoms.size() == first) continue;
            forms.groupRange[size_t(group - index.groups.begin())] = {first,
                                                                      uint32_t(forms.groupAtoms.size())};
            for (auto d = std::lower_bound(group->definitions.begin(), group->definitions.end(), start);
                 d != group->definitions.end(); ++d)
                chosen[*d] = 1;
        }
        atom = end;
    }
    std::vector<size_t> out;
    for (size_t d = start; d < chosen.size(); ++d)
        if (chosen[d]) out.push_back(d);
    return out;
}

// The search of one definition among the usable atoms. The related form
// compares atoms more loosely (around the match row it was started from).
// One matcher serves the searches of a loop one after another, so that its
// buffers are allocated once.
class DefinitionMatcher {
public:
    explicit DefinitionMatcher(NmrRun& run) : m_run(run), m_graph(run.graph) {}

    // Starts a search of the definition, afresh.
    void Start(const NmrSubstructure& def, int16_t definitionIndex, const NmrMatch* around) {
        m_environment = !around && EnvironmentDefinition(*m_run.data, def, definitionIndex);
        m_def = &def;
        m_index = definitionIndex;
        m_around = around;
        m_map.assign(def.atoms.size(), -1);
        m_aroundCodes.clear();
        if (around && around->definition >= 0)
            for (const NmrSubstructureAtom& a : m_run.data->definitions[size_t(around->definition)].atoms)
                m_aroundCodes.push_back(a.code);
        m_row = nullptr;
        exhausted = false;
    }

    std::vector<uint8_t> usable;
    bool exhausted = false;

    bool QuickTest(const AtomForms& forms) {
        if (m_environment) {
            return forms.Candidates(m_graph, m_run.data->environmentIndex, size_t(m_index), &m_candidates);
        }
        for (const NmrSubstructureAtom& da : m_def->atoms) {
            if (da.code == kNmrCodeAny) continue;
            bool found = false;
            for (int m = 0; m < m_graph.AtomCount() && !found; ++m) {
                const NmrGraphAtom& ma = m_graph.atoms[size_t(m)];
                found = usable[size_t(m)] && da.code == ma.code && da.conjugation == ma.conjugation &&
                        (m_def->bang || ma.hydrogens == da.valence);
            }
            if (!found) return false;
        }
        return true;
    }

    // Finds the next mapping that passes the bond test and the position
    // rules; fills the new row's atoms and positions.
    bool Find(NmrMatch& row) {
        m_row = &row;
        if (m_environment) {
            for (int16_t m : m_candidates)
                if (PairFits(0, m) && Try(m)) return true;
            return false;
        }
        for (int16_t m = 0; m < m_graph.AtomCount(); ++m)
            if (usable[size_t(m)] && PairFits(0, m) && Try(m)) return true;
        return false;
    }

private:
    bool Try(int16_t first) {
        m_map[0] = first;
        if (Extend(1)) return true;
        m_map[0] = -1;
        return false;
    }

    // The context atoms of an environment definition may be taken already.
    bool Usable(size_t i, int16_t m) const { return (m_environment && i > 0) || usable[size_t(m)]; }

    bool PairFits(size_t i, int16_t m) const {
        const NmrSubstructureAtom& da = m_def->atoms[i];
        const NmrGraphAtom& ma = m_graph.atoms[size_t(m)];
        if (m_def->model == kNmrModelCyclohexane && ma.estimate >= 0) {
            const int16_t kind = m_graph.estimates[size_t(ma.estimate)].kind;
            if (kind != kNmrEstimateAxial && kind != kNmrEstimateEquatorial) return false;
        }
        if (m_around) {
            if (m == m_around->attachment && int(i) != m_def->attachment) return false;
        }
        // The hydrogens of a chair ring are estimated by position, by the
        // cyclohexane definitions.
        if (m_environment && i == 0 && ma.estimate >= 0) {
            const int16_t kind = m_graph.estimates[size_t(ma.estimate)].kind;
            if (kind == kNmrEstimateAxial || kind == kNmrEstimateEquatorial) return false;
        }
        // The protons of a small ring are left to the ring definitions (the
        // chair cyclohexane among them) by an environment seen in chains,
        // whose spheres do not reach the ring's closure. The environments
        // after every other definition are last resorts: the ring
        // definitions have had their turn, and a proton that none estimated
        // takes what they give.
        if (m_environment && i == 0 && m_run.data->nucleus == kNmrNucleusH1 &&
            m_def->atoms[0].ringCount == 0 && ma.smallestRing > 0 && ma.smallestRing <= 6 && !LastResort())
            return false;
        if (da.code == kNmrCodeAny) return true;
        if (m_around) {
            if (da.conjugation / 100 != ma.conjugation / 100) return false;
            if (da.code == kNmrCodeC && !m_def->bang && !IsCarbon(ma.code)) return false;
            if (ma.code == kNmrCodeC && da.code != kNmrCodeC) return false;
            if (da.code != kNmrCodeC &&
                std::find(m_aroundCodes.begin(), m_aroundCodes.end(), da.code) != m_aroundCodes.end() &&
                da.code != ma.code)
                return false;
            if (!m_def->bang && ma.hydrogens != da.valence) return false;
        } else {
            if (da.code != ma.code || da.conjugation != ma.conjugation) return false;
            if (m_def->bang ? ma.hydrogens > da.valence : ma.hydrogens != da.valence) return false;
        }
        if (da.ringCount > 0 && (ma.smallestRing > da.smallestRing || ma.ringCount < da.ringCount))
            return false;
        return true;
    }

    bool LastResort() const {
        const std::vector<size_t>& others = m_run.data->environmentIndex.others;
        return others.empty() || size_t(m_index) > others.back();
    }

    bool Mapped(int16_t m, size_t upTo) const {
        for (size_t k = 0; k < upTo; ++k)
            if (m_map[k] == m) return true;
        return false;
    }

    bool Extend(size_t i) {
        if (++m_run.budget > kNmrMatchBudget) {
            exhausted = true;
            return false;
        }
        if (i == m_def->atoms.size()) return BondsAgree() && Positions();
        const NmrSubstructureAtom& da = m_def->atoms[i];
        int anchorSlot = -1;
        for (int j = 0; j < da.neighbourCount && anchorSlot < 0; ++j)
            if (da.neighbours[j] >= 0 && size_t(da.neighbours[j]) < i) anchorSlot = j;
        if (anchorSlot < 0) return false;
        const NmrGraphAtom& anchor = m_graph.atoms[size_t(m_map[size_t(da.neighbours[anchorSlot])])];
        for (int j = 0; j < anchor.neighbourCount; ++j) {
            const int16_t m = anchor.neighbours[j];
            if (!Usable(i, m) || Mapped(m, i) || anchor.orders[j] != da.orders[anchorSlot] ||
                !PairFits(i, m) || !BondsToEarlierAgree(i, m))
                continue;
            m_map[i] = m;
            if (Extend(i + 1)) return true;
            if (exhausted) return false;
            m_map[i] = -1;
        }
        return false;
    }

    // Whether atom m has the bonds of definition atom i to the atoms mapped
    // before it (the ring closures among them), so that a wrong turn ends
    // early.
    bool BondsToEarlierAgree(size_t i, int16_t m) const {
        const NmrSubstructureAtom& da = m_def->atoms[i];
        const NmrGraphAtom& ma = m_graph.atoms[size_t(m)];
        for (int j = 0; j < da.neighbourCount; ++j) {
            const int16_t other = da.neighbours[j];
            if (other >= 0 && size_t(other) < i && OrderBetween(ma, m_map[size_t(other)]) != da.orders[j])
                return false;
        }
        return true;
    }

    bool BondsAgree() const {
        for (size_t i = 0; i < m_def->atoms.size(); ++i) {
            const NmrSubstructureAtom& da = m_def->atoms[i];
            for (int j = 0; j < da.neighbourCount; ++j) {
                const int16_t other = da.neighbours[j];
                if (other < 0 || size_t(other) >= m_map.size()) return false;
                if (OrderBetween(m_graph.atoms[size_t(m_map[i])], m_map[size_t(other)]) != da.orders[j])
                    return false;
            }
        }
        return true;
    }

    bool InMatch(int16_t m) const { return std::find(m_map.begin(), m_map.end(), m) != m_map.end(); }

    // The single-bonded neighbours of the attachment atom outside the match,
    // less those that skip says to leave out.
    template <class Skip> void NeighbourPositions(int16_t attachment, Skip skip) {
        const NmrGraphAtom& a = m_graph.atoms[size_t(attachment)];
        for (int j = 0; j < a.neighbourCount && m_row->positionCount < kNmrMaxPositions; ++j) {
            const int16_t n = a.neighbours[j];
            if (a.orders[j] != 1 || InMatch(n) || skip(n)) continue;
            m_row->positions[m_row->positionCount++] = n;
        }
    }

    bool Positions() {
        NmrMatch& row = *m_row;
        // An environment's row holds its observed atom only: its context
        // atoms belong to other rows (and make no ring of it).
        row.atoms = m_environment ? std::vector<int16_t>{m_map[0]} : m_map;
        row.positionCount = 0;
        std::fill(std::begin(row.positions), std::end(row.positions), int16_t(-1));
        std::fill(std::begin(row.matched), std::end(row.matched), uint8_t(0));
        row.attachment = m_def->attachment >= 0 ? m_map[size_t(m_def->attachment)] : int16_t(-1);
        m_open.assign(m_map.size(), 1);
        if (!m_def->bang && !m_environment && !m_around) {
            // Atoms that environments gave values are usable again: a match
            // must still give some atom its first value.
            bool gives = false;
            for (int16_t m : m_map)
                gives = gives || m_graph.atoms[size_t(m)].baseMatch == 0;
            if (!gives) return false;
        }
        if (!m_def->bang) {
            if (row.attachment < 0) return true;
            NeighbourPositions(row.attachment, [](int16_t) { return false; });
            return row.positionCount > 0;
        }
        if (row.attachment < 0) {
            for (int16_t m : m_map)
                if (m_graph.atoms[size_t(m)].baseMatch == 0) return true;
            return false;
        }
        return BangPositions();
    }

    bool BangPositions() {
        NmrMatch& row = *m_row;
        const int16_t a = row.attachment;
        const NmrGraphAtom& attachment = m_graph.atoms[size_t(a)];
        const int16_t newest = int16_t(m_run.rows.size() - 1);
        const std::vector<int16_t>& same = m_run.rowsAt[size_t(a)]; // ascending
        const bool anyEarlier = !same.empty();
        int16_t found = 0;
        for (auto r = same.rbegin(); r != same.rend() && !found; ++r) {
            const NmrMatch& earlier = m_run.Row(*r);
            bool contains = true;
            if (attachment.conjugation < 200)
                for (int16_t m : m_map)
                    if (!earlier.Contains(m)) contains = false;
            if (contains) found = *r;
        }
        if (found) {
            for (int16_t r : same)
                if (m_run.Row(r).name == m_def->name) return false;
            const NmrMatch& earlier = m_run.Row(found);
            int taken = 0;
            for (int k = 0; k < earlier.positionCount; ++k) {
                if (earlier.matched[k]) continue;
                row.positions[row.positionCount++] = earlier.positions[k];
                ++taken;
            }
            if (taken == 0) return false;
            const int16_t base = attachment.baseMatch;
            if (m_run.HasRow(base) && m_run.Row(base).missing >= 1)
                m_run.Row(base).missing = int16_t(std::max(0, m_run.Row(base).missing - taken));
        } else {
            const int16_t base = attachment.baseMatch;
            const bool leaveOut = !anyEarlier && m_def->model != kNmrModelAlphaDelta;
            NeighbourPositions(a, [&](int16_t n) {
                if (!leaveOut) return false;
                // Atoms without a base match have none in common: a ring
                // whose substituents no definition has taken yet (a sulfonyl
                // sulfur, the nitrogen of an azole) found no position before.
                if (base != 0 && m_graph.atoms[size_t(n)].baseMatch == base) return true;
                return m_def->ringCount == 0 && m_run.HasRow(base) && m_run.Row(base).Contains(n);
            });
            if (row.positionCount == 0) return false;
        }
        int16_t keeping = 0;
        if (!anyEarlier) {
            keeping = attachment.baseMatch;
        } else {
            for (int16_t r = 1; r <= newest && !keeping; ++r) {
                bool contains = true;
                for (int16_t m : m_map)
                    if (!m_run.Row(r).Contains(m)) contains = false;
                if (contains) keeping = r;
            }
        }
        // An environment gave the attachment atom its value and no other
        // atom: the substituent's increments then go to the matched atoms that
        // the ring or alkene definitions estimate (before, a carboxy group on
        // an alkene carbon that an environment described added nothing to
        // the carbon across the double bond).
        const bool described = EnvironmentRow(m_run, keeping);
        for (size_t i = 0; i < m_map.size(); ++i) {
            const int16_t base = m_graph.atoms[size_t(m_map[i])].baseMatch;
            m_open[i] = base == keeping || (described && m_run.HasRow(base) && !EnvironmentRow(m_run, base));
        }
        return true;
    }

public:
    std::vector<uint8_t> m_open;

private:
    bool m_environment = false;
    NmrRun& m_run;
    NmrGraph& m_graph;
    const NmrSubstructure* m_def = nullptr;
    int16_t m_index = -1;
    const NmrMatch* m_around = nullptr;
    std::vector<int16_t> m_aroundCodes;
    std::vector<int16_t> m_map;
    NmrMatch* m_row = nullptr;
    std::vector<int16_t> m_candidates;
};

void RemoveEstimate(NmrGraph& graph, int16_t index) {
    graph.estimates.erase(graph.estimates.begin() + index);
    for (NmrGraphAtom& node : graph.atoms)
        if (node.estimate > index) --node.estimate;
}

// Fills the newest row from the match.
void FillRow(NmrRun& run, const NmrSubstructure& def, int16_t row, const std::vector<uint8_t>& open) {
    NmrGraph& graph = run.graph;
    NmrMatch& match = run.Row(row);
    match.name = def.name;
    match.model = def.model;
    match.missing = 0;
    const size_t taken = IsEnvironment(def) ? 1 : def.atoms.size();
    for (size_t i = 0; i < taken; ++i) {
        const NmrSubstructureAtom& da = def.atoms[i];
        const int16_t s = match.atoms[i];
        NmrGraphAtom& atom = graph.atoms[size_t(s)];
        // An atom whose value an environment gave takes no increments.
        atom.open = open[i] && !EnvironmentRow(run, atom.baseMatch);
        if (atom.baseMatch == 0) {
            atom.baseMatch = row;
            if (NmrEstimate* e = graph.EstimateOf(s)) {
                if ((e->kind == kNmrEstimateAxial || e->kind == kNmrEstimateEquatorial) &&
                    def.model != kNmrModelCyclohexane) {
                    e->kind = kNmrEstimateOrdinary;
                    e->x = e->y = kNmrNoPosition;
                }
                const int16_t value = e->kind == kNmrEstimateAxial ? da.base2 : da.base;
                e->sum = value;
                e->entries[0] = {row, value};
                NmrEstimate* second = graph.SecondEstimate(s);
                if (second && second->kind == kNmrEstimateAxial) {
                    if (def.model == kNmrModelCyclohexane) {
                        second->sum = da.base2;
                        second->entries[0] = {row, da.base2};
                    } else {
                        RemoveEstimate(graph, int16_t(atom.estimate + 1));
                    }
                }
            }
        }
        if (def.bang)
            atom.lastBangMatch = row;
        else
            atom.lastMatch = row;
        NmrEstimate* e = graph.EstimateOf(s);
        if (da.code != atom.code || (e && e->sum == kNmrNoValue)) atom.open = 0;
        if (e) {
            e->column = da.column;
            if (NmrEstimate* second = graph.SecondEstimate(s)) second->column = da.column;
        }
    }
}

int16_t SearchRelated(NmrRun& run, int16_t row, int unidentified, int depth);

// Takes the next row for a found match, fills it, applies the increments
// and searches the related substructures where substituents were left.
int16_t KeepMatch(NmrRun& run, const NmrSubstructure& def, int16_t defIndex, NmrMatch&& found,
                  const std::vector<uint8_t>& open, int depth) {
    if (run.rows.size() > run.capacity - 2) return kNmrSubListTooSmall;
    found.definition = defIndex;
    run.rows.push_back(std::move(found));
    const int16_t row = int16_t(run.rows.size() - 1);
    if (run.Row(row).attachment >= 0) run.rowsAt[size_t(run.Row(row).attachment)].push_back(row);
    FillRow(run, def, row, open);
    int unidentified = 0;
    if (def.attachment >= 0 && def.increments) {
        const int16_t status = NMR_ApplyIncrements(run, def, row, unidentified);
        if (status != kNmrOk) return status;
        if (unidentified >= 1) return SearchRelated(run, row, unidentified, depth);
        return kNmrOk;
    }
    return SearchRelated(run, row, 0, depth);
}

int16_t SearchRelated(NmrRun& run, int16_t row, int unidentified, int depth) {
    const NmrDataSet& data = *run.data;
    {
        NmrMatch& r = run.Row(row);
        if (r.attachment >= 0) {
            const int16_t base = run.graph.atoms[size_t(r.attachment)].baseMatch;
            if (run.HasRow(base)) run.Row(base).missing = int16_t(run.Row(base).missing + unidentified);
        }
    }
    const NmrMatch r = run.Row(row);
    if (r.definition < 0 || r.positionCount == 0) return kNmrOk;
    const NmrSubstructure& def = data.definitions[size_t(r.definition)];
    const bool textForm = !def.relatedNames.empty();
    std::vector<int> related;
    std::vector<std::string> names;
    const bool noRings = run.graph.RingCount() == 0;
    if (textForm) {
        for (const std::string& name : def.relatedNames) {
            const size_t from = noRings && data.firstRingFree >= 0 ? size_t(data.firstRingFree) : 0;
            related.push_back(data.Find(name, from));
            names.push_back(name);
        }
    } else {
        for (int16_t p : def.relatedPositions) {
            if (p <= 0) continue;
            related.push_back(size_t(p) < data.definitions.size() ? p : -1);
            names.push_back(size_t(p) < data.definitions.size() ? data.definitions[size_t(p)].name : "?");
        }
    }
    if (related.empty()) return kNmrOk;
    if (depth >= kNmrMaxRelatedDepth) return kNmrOk;
    DefinitionMatcher matcher(run);
    for (size_t k = 0; k < related.size(); ++k) {
        if (related[k] < 0) {
            NMR_SetMessage("Corresponding substructure could not be found: " + names[k]);
            continue;
        }
        const NmrSubstructure& rd = data.definitions[size_t(related[k])];
        if (rd.attachment < 0) {
            NMR_SetMessage("No increments available for corresponding substructure: " + names[k]);
            continue;
        }
        if (rd.AtomCount() > run.graph.AtomCount()) continue;
        while (true) {
            matcher.Start(rd, int16_t(related[k]), &r);
            matcher.usable.assign(size_t(run.graph.AtomCount()), 0);
            for (int16_t m : r.atoms) {
                const NmrGraphAtom& a = run.graph.atoms[size_t(m)];
                if (a.baseMatch >= a.lastMatch) matcher.usable[size_t(m)] = 1;
            }
            NmrMatch found;
            if (!matcher.Find(found)) {
                if (matcher.exhausted) return kNmrRingSystem;
                break;
            }
            const int16_t status =
                KeepMatch(run, rd, int16_t(related[k]), std::move(found), matcher.m_open, depth + 1);
            if (status != kNmrOk) return status;
        }
    }
    return kNmrOk;
}

} // namespace

int16_t NMR_FindSubstructures(NmrRun& run) {
    const NmrDataSet& data = *run.data;
    NmrGraph& graph = run.graph;
    run.capacity = size_t(graph.AtomCount()) + 100;
    run.rows.assign(1, NmrMatch{});
    run.rowsAt.assign(size_t(graph.AtomCount()), {});
    size_t start = 0;
    if (graph.RingCount() == 0)
        start = data.firstRingFree >= 0 ? size_t(data.firstRingFree) : data.definitions.size();
    AtomForms forms(graph);
    DefinitionMatcher matcher(run);
    for (const size_t d : DefinitionsToTry(data, forms, start)) {
        const int16_t atomCount = data.environmentIndex.atomCount[d];
        if (atomCount == 0 || atomCount > graph.AtomCount()) continue;
        const NmrSubstructure& def = data.definitions[d];
        const bool environment = data.environmentIndex.environment[d] != 0;
        if (environment && !forms.Candidates(graph, data.environmentIndex, d, nullptr))
            continue; // the common case, quickly
        run.budget = 0;
        while (true) {
            matcher.Start(def, int16_t(d), nullptr);
            matcher.usable.assign(size_t(graph.AtomCount()), 0);
            // An environment's observed atom comes from its candidates,
            // its context atoms may be any.
            for (int m = 0; m < graph.AtomCount() && !environment; ++m) {
                const NmrGraphAtom& a = graph.atoms[size_t(m)];
                // Atoms that environments gave values stay usable for the
                // definitions that follow, so that these still find whole
                // rings and groups; those atoms keep their values.
                matcher.usable[size_t(m)] = a.baseMatch == 0 || (def.bang && a.lastBangMatch != 0) ||
                                            (!environment && EnvironmentRow(run, a.baseMatch));
            }
            if (!matcher.QuickTest(forms)) break;
            NmrMatch found;
            if (!matcher.Find(found)) {
                if (matcher.exhausted) return kNmrRingSystem;
                break;
            }
            const int16_t status = KeepMatch(run, def, int16_t(d), std::move(found), matcher.m_open, 0);
            if (status != kNmrOk) return status;
        }
    }
    return kNmrOk;
}
