// Ring structures of the classification, assembly and parent tests, built
// atom by atom into the engine state, and the driver steps that classify
// every ring system the way the library does before the parent is chosen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/RingClassification.h"
#include "naming/RingPerception.h"
#include "naming/tests/NamingTestSupport.h"

namespace naming_test {

// A structure under construction: elements of atoms 1.. and bonds.
struct Builder {
    std::vector<int> elements;
    std::vector<BondSpec> bonds;

    int Atom(int element = 6) {
        elements.push_back(element);
        return int(elements.size());
    }
    void Bond(int a, int b, int code = 1) { bonds.push_back({a, b, code}); }
    // A ring of the elements given, closed back to its first atom; codes[i]
    // is the bond from atom i to atom i+1 (1 when codes is short).
    std::vector<int> Ring(const std::vector<int>& ringElements, const std::vector<int>& codes = {}) {
        std::vector<int> atoms;
        for (int e : ringElements)
            atoms.push_back(Atom(e));
        for (size_t i = 0; i < atoms.size(); ++i)
            Bond(atoms[i], atoms[(i + 1) % atoms.size()], i < codes.size() ? codes[i] : 1);
        return atoms;
    }
    std::vector<int> Benzene() { return Ring({6, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1}); }
    std::vector<int> Carbocycle(int n) { return Ring(std::vector<int>(size_t(n), 6)); }
    // A chain of n carbons hanging from atom from (0: free chain); returns its atoms.
    std::vector<int> Chain(int n, int from = 0) {
        std::vector<int> atoms;
        int previous = from;
        for (int k = 0; k < n; ++k) {
            const int a = Atom();
            if (previous) Bond(previous, a);
            atoms.push_back(a);
            previous = a;
        }
        return atoms;
    }
    void Apply() const {
        tavlex::EngineState& s = tavlex::Engine();
        tavlex::AllocateBondMatrix();
        s.AtomCount = uint8_t(elements.size());
        for (size_t k = 0; k < elements.size(); ++k) {
            s.AtomElement[k + 1] = uint8_t(elements[k]);
            s.AtomChargeValence[k + 1] = 0;
        }
        for (const BondSpec& b : bonds)
            tavlex::SetBond(b.a, b.b, uint8_t(b.code));
    }
    // Molfile text of the structure.
    std::string Mol() const {
        std::vector<AtomSpec> atoms;
        for (int e : elements)
            atoms.push_back(AtomSpec{e == 6 ? "C" : e == 7 ? "N" : e == 8 ? "O" : e == 16 ? "S" : "C"});
        return MolText(atoms, bonds);
    }
};

// Classifies every ring system; pending bridged and spiro records are filed
// at once, as the driver does after naming them. False at the first failure.
inline bool ClassifyAll() {
    tavlex::EngineState& s = tavlex::Engine();
    for (const tavlex::RingSystemDescriptor* d = s.RingSystemList; d; d = d->next) {
        if (!tavlex::ClassifyRingSystem(*d, *s.RingSystems[d->system], d->system, s.Rings)) return false;
        if (s.FusedParentList) tavlex::CommitPendingRingParent();
    }
    return true;
}

// Perceives and classifies the structure; the first ring parent.
inline tavlex::RingParent* Classify(const Builder& b) {
    b.Apply();
    EXPECT_TRUE(tavlex::PerceiveRingSystems()) << tavlex::Engine().ErrorCode;
    EXPECT_TRUE(ClassifyAll()) << tavlex::Engine().ErrorCode;
    return tavlex::Engine().RingParentList;
}

inline int CountList(const tavlex::RingParent* r) {
    int n = 0;
    for (; r; r = r->next)
        ++n;
    return n;
}

// The locant texts ("4a") of a numbering stored by atom-list position, sorted
// by number then letter.
inline std::vector<std::string> LocantsOf(const tavlex::RingParent& r, int table) {
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        pairs.emplace_back(r.numberings[size_t(table)][i].number, r.numberings[size_t(table)][i].letter);
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::string> out;
    for (auto [n, l] : pairs)
        out.push_back(std::to_string(n) + (l == tavlex::kFusionLetter ? "a" : ""));
    return out;
}

} // namespace naming_test
