// A small fixture builder for the name-tree tests: atoms and bonds, ring
// systems, chain parents and group records put straight into the engine.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "naming/EngineState.h"
#include "naming/NameTree.h"
#include "naming/tests/NamingTestSupport.h"

namespace naming_test {

class NameTreeTest : public EngineTest {
protected:
    // A fresh call state without rings (ring atoms are not part of the call reset).
    static void Restart() {
        EngineTest::Restart();
        tavlex::Engine().RingAtoms.Clear();
    }

    // Elements of atoms 1..n and the bonds between them (any code).
    static void Atoms(const std::vector<int>& elements, const std::vector<BondSpec>& bonds) {
        tavlex::EngineState& s = tavlex::Engine();
        tavlex::AllocateBondMatrix();
        s.AtomCount = uint8_t(elements.size());
        for (size_t k = 0; k < elements.size(); ++k)
            s.AtomElement[k + 1] = uint8_t(elements[k]);
        for (const BondSpec& b : bonds)
            tavlex::SetBond(b.a, b.b, uint8_t(b.code));
    }

    // A named ring system of these atoms (in their numbering order).
    static tavlex::RingParent* Ring(const std::vector<int>& atoms) {
        tavlex::EngineState& s = tavlex::Engine();
        tavlex::RingParent r;
        for (int a : atoms) {
            r.atoms.Add(a);
            r.atomList.Push(uint8_t(a));
            s.RingAtoms.Add(a);
        }
        return tavlex::AppendRingParent(s.RingParentList, r);
    }

    static void RingRoot(tavlex::RingParent* ring, int parentKind = 5) {
        tavlex::Engine().ParentRing = ring;
        tavlex::Engine().ParentKind = uint8_t(parentKind);
    }

    // The parent chain through these atoms, numbered with these locants
    // (1, 2, ... when none are given), as chain completion leaves it.
    static tavlex::ChainCandidate* ChainRoot(const std::vector<int>& atoms, std::vector<int> locants = {},
                                             int parentKind = 4) {
        tavlex::EngineState& s = tavlex::Engine();
        tavlex::ChainCandidate c;
        for (int a : atoms)
            c.atoms.Push(uint8_t(a));
        for (size_t k = 0; k + 1 < atoms.size(); ++k)
            c.bondCodes.Push(tavlex::Bond(atoms[k], atoms[k + 1]));
        for (int a : atoms) {
            uint8_t flag = 0;
            for (int j = 1; j <= s.AtomCount; ++j)
                if (tavlex::Bond(a, j) && std::find(atoms.begin(), atoms.end(), j) == atoms.end()) flag = 1;
            c.substituted.Push(flag);
        }
        if (locants.empty())
            for (size_t k = 0; k < atoms.size(); ++k)
                locants.push_back(int(k + 1));
        s.PrincipalAtoms.Clear();
        for (int l : locants)
            s.PrincipalAtoms.Push(uint8_t(l));
        s.ParentKind = uint8_t(parentKind);
        return tavlex::AppendChainCandidate(s.ChainCandidateList, c);
    }

    // A group record; its attachment atoms are listed among its atoms too,
    // as perception lists them.
    // listed false: as the tree builder leaves them, attachments left out.
    static tavlex::GroupRecord* Group(int code, const std::vector<int>& atoms, const std::string& name, int outer = 0,
                                      const std::vector<int>& attachments = {}, int variant = 0,
                                      bool listed = true) {
        tavlex::GroupRecord g;
        g.groupClass = uint8_t(code);
        g.order = uint8_t(variant);
        g.multiplicity = 1;
        for (int a : atoms)
            g.atoms[g.atomCount++] = uint8_t(a);
        for (int a : attachments) {
            g.attachments[g.attachmentCount++] = uint8_t(a);
            if (listed) g.atoms[g.atomCount++] = uint8_t(a);
        }
        g.parentAtom = g.parentAtomCopy = uint8_t(outer);
        g.name.Assign(name);
        return tavlex::AppendGroup(tavlex::Engine().GroupList, g);
    }

    static void Principal(const std::vector<tavlex::GroupRecord*>& groups) {
        tavlex::EngineState& s = tavlex::Engine();
        s.NameParts.fill(nullptr);
        for (size_t k = 0; k < groups.size(); ++k)
            s.NameParts[k + 1] = groups[k];
    }

    // Labels of the node stack, top (named first) to bottom.
    static std::vector<std::string> StackLabels() {
        const tavlex::NodeStack& st = tavlex::Engine().NameNodeStack;
        std::vector<std::string> out;
        for (int k = st.count; k >= 1; --k)
            out.push_back(st.slots[size_t(k)]->label.Str());
        return out;
    }

    static tavlex::NameTreeNode* NodeLabelled(const std::string& label) {
        const tavlex::NodeStack& st = tavlex::Engine().NameNodeStack;
        for (int k = 1; k <= st.count; ++k)
            if (st.slots[size_t(k)]->label == label) return st.slots[size_t(k)];
        return nullptr;
    }

    static std::vector<int> ChainAtoms(const tavlex::NameTreeNode* node) {
        std::vector<int> out;
        const auto* c = static_cast<const tavlex::ChainCandidate*>(node->record);
        for (size_t k = 0; k < c->atoms.Size(); ++k)
            out.push_back(c->atoms[k]);
        return out;
    }

    static std::vector<int> AtomsOf(const tavlex::GroupRecord& g) {
        return std::vector<int>(g.atoms.begin(), g.atoms.begin() + g.atomCount);
    }

    // Group records appended after the first n.
    static std::vector<const tavlex::GroupRecord*> GroupsAfter(size_t n) {
        std::vector<const tavlex::GroupRecord*> out;
        size_t k = 0;
        for (const tavlex::GroupRecord* g = tavlex::Engine().GroupList; g; g = g->next, ++k)
            if (k >= n) out.push_back(g);
        return out;
    }
};

// Name entries with their marker bytes shown as <n>.
inline std::string Shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        out += c >= 0x20 && c < 0x7F ? std::string(1, char(c)) : "<" + std::to_string(c) + ">";
    return out;
}

} // namespace naming_test
