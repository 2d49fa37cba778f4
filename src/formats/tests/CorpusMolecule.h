// Test helper of the corpus test: the first page of an interchange document,
// as the SMILES reader builds it, turned into a core molecule (elements,
// charges, isotopes, stated hydrogens, bond orders and the configurations of
// the tetrahedral and double-bond orderings as external parities). Not part
// of the program; the drawing side has its own conversion.
#pragma once

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace corpus_test {

class MoleculeBuilder {
public:
    std::unique_ptr<kvMolecule> Build(const SVXDocument& document) {
        if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
        m_mol = std::make_unique<kvMolecule>();
        for (const auto& [pageTag, page] : document.FindChildrenByTag(SVXObj::Page))
            for (const auto& [tag, fragment] : page->FindChildrenByTag(SVXObj::Fragment))
                AddFragment(static_cast<const SVXFragment&>(*fragment));
        for (const auto& [node, atom] : m_atomOf)
            SetAtomParity(*node, atom);
        for (const auto& [svx, bond] : m_bondOf)
            SetBondParity(*svx, bond);
        return std::move(m_mol);
    }

private:
    static constexpr int kImplicit = 1 << 20; // an implicit neighbour sorts last

    void AddFragment(const SVXFragment& fragment) {
        for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Node)) {
            const auto& node = static_cast<const SVXNode&>(*child);
            std::unique_ptr<kvAtom> atom = kvAtom::Create(node.Element, 0.0, 0.0);
            atom->SetCharge(node.Charge >> 24);
            atom->SetMass(node.Details().Isotope);
            atom->SetNumImportedHs(node.NumHydrogens);
            m_atomOf[&node] = m_mol->AddAtom(std::move(atom));
        }
        for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Bond)) {
            const auto& bond = static_cast<const SVXBond&>(*child);
            int order = kvBond_Single;
            if (bond.Order == 2)
                order = kvBond_Double;
            else if (bond.Order == 4)
                order = kvBond_Triple;
            else if (bond.Order == 0x80)
                order = kvBond_Delocalised;
            const int16_t b =
                m_mol->AddBond(kvBond_New(m_atomOf.at(bond.BeginNode()), m_atomOf.at(bond.EndNode()), order));
            m_bondOf[&bond] = b;
            m_bondOfID[int32_t(bond.GetObjectID())] = b;
        }
    }

    int16_t Other(int16_t bond, int16_t atom) const {
        const kvBond* b = m_mol->GetBond(bond);
        return b->GetAtom1() == atom ? b->GetAtom2() : b->GetAtom1();
    }

    // The ordering lists the neighbours so that, seen from the first, the
    // others run clockwise; the core's parity 1 says the same of the
    // neighbours in index order, an implicit one last.
    void SetAtomParity(const SVXNode& node, int16_t atom) {
        if (node.Details().Geometry != 7 || node.Details().BondOrdering.empty()) return;
        std::vector<int> order;
        for (int32_t id : node.Details().BondOrdering)
            order.push_back(id == 0 ? kImplicit : Other(m_bondOfID.at(id), atom));
        bool odd = false;
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = i + 1; j < order.size(); ++j)
                if (order[j] < order[i]) odd = !odd;
        m_mol->GetAtom(atom)->SetExtSter(odd ? 2 : 1);
    }

    // The ordering of a double bond: the first end's neighbours at 0 and 1,
    // the second end's at 2 and 3, with 0 and 2 on opposite sides. The core's
    // parity relates the lowest-numbered neighbour at each end: 1 cis, 2 trans.
    void SetBondParity(const SVXBond& svx, int16_t bond) {
        if (svx.Details().BondCircularOrdering.size() != 4) return;
        const kvBond* b = m_mol->GetBond(bond);
        const int16_t ends[2] = {b->GetAtom1(), b->GetAtom2()};
        int position[2] = {-1, -1};
        for (int side = 0; side < 2; ++side) {
            const int16_t end = ends[side];
            int16_t reference = -1;
            for (int16_t j = 0; j < m_mol->GetNB(); ++j) {
                const kvBond* other = m_mol->GetBond(j);
                if (j == bond || (other->GetAtom1() != end && other->GetAtom2() != end)) continue;
                const int16_t n = Other(j, end);
                if (reference < 0 || n < reference) reference = n;
            }
            for (int p = 0; p < 4; ++p) {
                const int32_t id = svx.Details().BondCircularOrdering[size_t(p)];
                if (id == 0) continue;
                const int16_t j = m_bondOfID.at(id);
                const kvBond* listed = m_mol->GetBond(j);
                if ((listed->GetAtom1() == end || listed->GetAtom2() == end) && Other(j, end) == reference)
                    position[side] = p % 2;
            }
        }
        if (position[0] < 0 || position[1] < 0) return;
        const bool trans = position[0] == position[1];
        m_mol->GetBond(bond)->SetExtSter(trans ? 2 : 1);
    }

    std::unique_ptr<kvMolecule> m_mol;
    std::map<const SVXNode*, int16_t> m_atomOf;
    std::map<const SVXBond*, int16_t> m_bondOf;
    std::map<int32_t, int16_t> m_bondOfID;
};

inline std::unique_ptr<kvMolecule> MoleculeOf(const SVXDocument& document) {
    return MoleculeBuilder().Build(document);
}

} // namespace corpus_test
