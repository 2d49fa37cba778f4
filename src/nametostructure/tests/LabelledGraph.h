// A structure as a labelled graph, in the terms of the corpus's stored
// answers (tools/refs/corpus_opsin.py): atoms labelled "symbol:hydrogens:
// charge:mass:radical:cip" (a radical only on a nonmetal), bonds labelled with the E/Z of a double bond
// outside rings, and the double and triple bonds of the Kekule form counted.
// Two graphs are compared by an isomorphism search under these labels, so
// that positional isomers and stereoisomers differ. Not part of the program.
#pragma once

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"

struct LabelledGraph {
    std::vector<std::string> atoms;
    std::vector<std::vector<std::pair<int, std::string>>> next; // neighbour, bond label
    std::string kekule;                                          // "doubles/triples"

    void AddBond(int a, int b, const std::string& label) {
        next[a].push_back({b, label});
        next[b].push_back({a, label});
    }
};

// The graph of a stored answer: the atoms=, bonds= and kekule= fields.
inline LabelledGraph GraphFromAnswer(const std::string& atoms, const std::string& bonds, const std::string& kekule) {
    LabelledGraph g;
    g.kekule = kekule.substr(kekule.find('=') + 1);
    std::stringstream atomList(atoms.substr(atoms.find('=') + 1));
    for (std::string atom; std::getline(atomList, atom, ',');)
        g.atoms.push_back(atom);
    g.next.resize(g.atoms.size());
    std::stringstream bondList(bonds.substr(bonds.find('=') + 1));
    for (std::string bond; std::getline(bondList, bond, ',');) {
        const size_t dash = bond.find('-');
        size_t end = dash + 1;
        while (end < bond.size() && bond[end] >= '0' && bond[end] <= '9')
            ++end;
        const int a = std::stoi(bond.substr(0, dash)), b = std::stoi(bond.substr(dash + 1, end - dash - 1));
        if (a < 0 || b < 0 || a >= static_cast<int>(g.atoms.size()) || b >= static_cast<int>(g.atoms.size()))
            continue;
        g.AddBond(a, b, bond.substr(end));
    }
    return g;
}

// A hydrogen atom counted on its neighbour rather than kept as an atom.
inline bool IsCountedHydrogen(const kvMolecule& m, const kvCTab* table, int16_t i) {
    const kvAtom* a = m.GetAtom(i);
    if (a->GetType() != 1 || a->GetMass() || a->GetCharge() || table->NumNeighbours(i) != 1) return false;
    return m.GetAtom(table->NeighbourAtom(i, 0))->GetType() != 1;
}

// Elements whose unpaired electrons are compared (the reference counts a
// metal ion's d electrons; the drawing has none).
inline bool RadicalIsCompared(int element) {
    static const int elements[] = {1, 5, 6, 7, 8, 9, 14, 15, 16, 17, 34, 35, 53};
    return std::find(std::begin(elements), std::end(elements), element) != std::end(elements);
}

// A centre of a drawing whose configuration no name can give, read as the
// namer reads it: a cross of four plain bonds none of which goes to a
// hydrogen is a skeletal drawing that happens to lie straight, not a Fischer
// projection; a phosphorus with a double bond to a chalcogen and a hydroxy or
// sulfanyl group is an acid whose hydrogen may sit on either chalcogen.
inline bool UnnameableDrawnCentre(const kvMolecule& m, const kvCTab* table, const kvCIPLabeler& labeler, int16_t i) {
    const int neighbours = table->NumNeighbours(i);
    if (m.GetAtom(i)->GetType() == 6 && neighbours == 4) {
        for (int j = 0; j < 4; ++j)
            if (m.GetAtom(table->NeighbourAtom(i, j))->GetType() == 1) return false;
        int16_t places[4] = {-1, -1, -1, -1};
        return labeler.IsFischerCentre(i, places);
    }
    if (m.GetAtom(i)->GetType() != 15) return false;
    bool chalcogenDouble = false, acid = false;
    for (int j = 0; j < neighbours; ++j) {
        const int16_t n = table->NeighbourAtom(i, j);
        const int element = m.GetAtom(n)->GetType();
        if (element != 8 && element != 16) continue;
        const int order = m.GetBond(table->NeighbourBond(i, j))->GetOrder();
        chalcogenDouble |= order == 2;
        acid |= order == 1 && table->NumImplicitHydrogens(n) > 0;
    }
    return chalcogenDouble && acid;
}

// Atoms of a flat drawing that a wedge or hash starts at. Such a bond states
// the configuration of the atom at its narrow end only, as the namer reads
// it; the core also reads it at the wide end, which would label an atom the
// drawing leaves open (a carbinol between two rings whose wedges end at it).
// In a drawing with depth every atom is taken as stated.
inline std::vector<bool> WedgeStartAtoms(const kvMolecule& m) {
    std::vector<bool> start(static_cast<size_t>(m.GetNA()), false);
    for (int16_t i = 0; i < m.GetNA(); ++i)
        if (m.GetAtom(i)->GetZ() != 0) return std::vector<bool>(start.size(), true);
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        const kvBond* bond = m.GetBond(b);
        const int code = bond->GetGStereo();
        if (bond->GetOrder() == 1 && (code == kvGStereo_Up || code == kvGStereo_Down) && bond->GetAtom1() >= 0 &&
            bond->GetAtom1() < m.GetNA())
            start[static_cast<size_t>(bond->GetAtom1())] = true;
    }
    return start;
}

// A centre of a flat drawing read from a Fischer cross with a drawn hydrogen,
// which states its configuration without a wedge.
inline bool DrawnFischerCentre(const kvMolecule& m, const kvCTab* table, const kvCIPLabeler& labeler, int16_t i) {
    if (table->NumNeighbours(i) != 4) return false;
    bool hydrogen = false;
    for (int j = 0; j < 4; ++j)
        hydrogen |= m.GetAtom(table->NeighbourAtom(i, j))->GetType() == 1;
    int16_t places[4] = {-1, -1, -1, -1};
    return hydrogen && labeler.IsFischerCentre(i, places);
}

// A converted molecule has no coordinates: its double bonds carry the
// configuration the name gave, and only those are labelled. A drawn molecule
// (drawn = true, read from a molfile) shows every double bond one way or the
// other, so each is labelled from its coordinates unless the drawing marks it
// as either (unsure[b]); its centres that no name can configure, and those no
// wedge starts at, are not labelled.
inline std::vector<int> RefinedColours(const LabelledGraph& a, const LabelledGraph& b);

inline LabelledGraph GraphOfMolecule(kvMolecule& m, bool drawn = false, const std::vector<bool>& unsure = {}) {
    LabelledGraph g;
    kvCIPLabeler labeler(&m, false, false);
    const kvPerception* perception = m.Perceive(kvErr_Discard);
    const kvCTab* table = m.GetCTab();
    std::vector<int> index(static_cast<size_t>(m.GetNA()), -1);
    const std::vector<bool> wedgeStart = drawn ? WedgeStartAtoms(m) : std::vector<bool>();
    for (int16_t i = 0; i < m.GetNA(); ++i) {
        if (IsCountedHydrogen(m, table, i)) continue;
        int hydrogens = table->NumImplicitHydrogens(i);
        for (int j = 0; j < table->NumNeighbours(i); ++j)
            hydrogens += IsCountedHydrogen(m, table, table->NeighbourAtom(i, j));
        const kvAtom* a = m.GetAtom(i);
        const bool open = drawn && (UnnameableDrawnCentre(m, table, labeler, i) ||
                                    (!wedgeStart[static_cast<size_t>(i)] && !DrawnFischerCentre(m, table, labeler, i)));
        const int code = open ? 1 : labeler.AtomCode(i);
        const std::string cip = code >= 2 && code <= 5 ? std::string(1, "RSrs"[code - 2]) : "-";
        index[static_cast<size_t>(i)] = static_cast<int>(g.atoms.size());
        g.atoms.push_back(kvPeriodicTable::Instance().SymbolOf(a->GetType()) + ":" + std::to_string(hydrogens) +
                          ":" + std::to_string(a->GetCharge()) + ":" + std::to_string(a->GetMass()) + ":" +
                          (a->GetRadical() && RadicalIsCompared(a->GetType()) ? "1" : "0") + ":" + cip);
    }
    g.next.resize(g.atoms.size());
    LabelledGraph plain = g; // the bonds labelled by their orders alone
    int doubles = 0, triples = 0;
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        const kvBond* bond = m.GetBond(b);
        doubles += bond->GetOrder() == 2;
        triples += bond->GetOrder() == 3;
        const int x = index[static_cast<size_t>(bond->GetAtom1())], y = index[static_cast<size_t>(bond->GetAtom2())];
        if (x < 0 || y < 0) continue;
        std::string label;
        const bool inRing = perception && perception->GetRingInfo().AllRingBonds().Contains(b);
        const bool either = size_t(b) < unsure.size() && unsure[size_t(b)];
        const bool given = drawn ? !either : bond->GetExtSter() == 1 || bond->GetExtSter() == 2;
        if (bond->GetOrder() == 2 && !inRing && given) {
            const int code = labeler.BondCode(b);
            if (code == 2 || code == 3) label = code == 2 ? "E" : "Z";
        }
        g.AddBond(x, y, label);
        plain.AddBond(x, y, std::to_string(bond->GetOrder()));
    }
    g.kekule = std::to_string(doubles) + "/" + std::to_string(triples);
    // A double bond one of whose ends carries two neighbours alike by constitution has no
    // configuration of its own (the labeler may still rank the neighbours through another double
    // bond, as in the syn and anti dioximes of a quinone): not labelled.
    const std::vector<int> colours = RefinedColours(plain, LabelledGraph{});
    const auto alikeOthers = [&](int end, int partner) {
        std::vector<int> others;
        for (const auto& [j, order] : plain.next[size_t(end)])
            if (j != partner) others.push_back(colours[size_t(j)]);
        return others.size() == 2 && others[0] == others[1];
    };
    for (size_t x = 0; x < g.next.size(); ++x)
        for (auto& [y, label] : g.next[x])
            if (!label.empty() && (alikeOthers(int(x), y) || alikeOthers(y, int(x)))) label.clear();
    return g;
}

// Colour refinement of the two graphs together: atoms of one colour have
// equal labels and, round after round, equal multisets of (bond, colour)
// neighbours. Returns the colours of a's atoms followed by b's. Labels are
// numbered once, so that a round compares numbers rather than texts.
inline std::vector<int> RefinedColours(const LabelledGraph& a, const LabelledGraph& b) {
    const size_t n = a.atoms.size() + b.atoms.size();
    const auto graphOf = [&](size_t i) -> const LabelledGraph& { return i < a.atoms.size() ? a : b; };
    const auto local = [&](size_t i) { return i < a.atoms.size() ? i : i - a.atoms.size(); };
    std::vector<int> colours(n);
    std::map<std::string, int> atomIds, bondIds;
    for (size_t i = 0; i < n; ++i)
        colours[i] = atomIds.emplace(graphOf(i).atoms[local(i)], static_cast<int>(atomIds.size())).first->second;
    // Each atom's neighbours as (bond label, neighbour), in one list.
    std::vector<size_t> first(n + 1, 0);
    std::vector<std::pair<long long, size_t>> around;
    for (size_t i = 0; i < n; ++i) {
        const size_t offset = i < a.atoms.size() ? 0 : a.atoms.size();
        for (const auto& [j, label] : graphOf(i).next[local(i)]) {
            const int bond = bondIds.emplace(label, static_cast<int>(bondIds.size())).first->second;
            around.push_back({bond, offset + static_cast<size_t>(j)});
        }
        first[i + 1] = around.size();
    }
    std::vector<long long> keys(around.size());
    std::vector<size_t> order(n);
    size_t classes = atomIds.size();
    for (;;) {
        // An atom's key: its colour, then its neighbours' (bond, colour), sorted.
        for (size_t k = 0; k < around.size(); ++k)
            keys[k] = (around[k].first << 32) | colours[around[k].second];
        for (size_t i = 0; i < n; ++i)
            std::sort(keys.begin() + static_cast<long>(first[i]), keys.begin() + static_cast<long>(first[i + 1]));
        const auto less = [&](size_t x, size_t y) {
            if (colours[x] != colours[y]) return colours[x] < colours[y];
            return std::lexicographical_compare(keys.begin() + static_cast<long>(first[x]),
                                                keys.begin() + static_cast<long>(first[x + 1]),
                                                keys.begin() + static_cast<long>(first[y]),
                                                keys.begin() + static_cast<long>(first[y + 1]));
        };
        for (size_t i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), less);
        std::vector<int> next(n);
        int id = 0;
        for (size_t k = 0; k < n; ++k) {
            if (k > 0 && less(order[k - 1], order[k])) ++id;
            next[order[k]] = id;
        }
        colours.swap(next);
        const size_t now = n ? static_cast<size_t>(id) + 1 : 0;
        if (now == classes) return colours;
        classes = now;
    }
}

// True when a one-to-one map of a's atoms onto b's keeps every label and bond.
inline bool SameStructure(const LabelledGraph& a, const LabelledGraph& b) {
    if (a.atoms.size() != b.atoms.size() || a.kekule != b.kekule) return false;
    const std::vector<int> colours = RefinedColours(a, b);
    const size_t n = a.atoms.size();
    std::vector<int> ca(colours.begin(), colours.begin() + static_cast<long>(n));
    std::vector<int> cb(colours.begin() + static_cast<long>(n), colours.end());
    std::vector<int> sa = ca, sb = cb;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    if (sa != sb) return false;
    // Atoms of a in breadth-first order, so that each has mapped neighbours.
    std::vector<int> order;
    std::vector<bool> seen(n, false);
    for (size_t s = 0; s < n; ++s) {
        if (seen[s]) continue;
        seen[s] = true;
        order.push_back(static_cast<int>(s));
        for (size_t k = order.size() - 1; k < order.size(); ++k)
            for (const auto& [j, label] : a.next[static_cast<size_t>(order[k])])
                if (!seen[static_cast<size_t>(j)]) {
                    seen[static_cast<size_t>(j)] = true;
                    order.push_back(j);
                }
    }
    std::vector<int> map(n, -1), used(n, 0);
    long budget = 2000000;
    const auto bondLabel = [](const LabelledGraph& g, int x, int y) -> const std::string* {
        for (const auto& [j, l] : g.next[static_cast<size_t>(x)])
            if (j == y) return &l;
        return nullptr;
    };
    const auto fits = [&](int x, int y) {
        for (const auto& [j, label] : a.next[static_cast<size_t>(x)]) {
            const int mapped = map[static_cast<size_t>(j)];
            if (mapped < 0) continue;
            const std::string* other = bondLabel(b, y, mapped);
            if (!other || *other != label) return false;
        }
        return true;
    };
    const auto search = [&](const auto& self, size_t k) -> bool {
        if (k == n) return true;
        if (--budget < 0) return false;
        const int x = order[k];
        for (size_t y = 0; y < n; ++y) {
            if (used[y] || cb[y] != ca[static_cast<size_t>(x)] || !fits(x, static_cast<int>(y))) continue;
            map[static_cast<size_t>(x)] = static_cast<int>(y);
            used[y] = 1;
            if (self(self, k + 1)) return true;
            map[static_cast<size_t>(x)] = -1;
            used[y] = 0;
        }
        return false;
    };
    return search(search, 0);
}
