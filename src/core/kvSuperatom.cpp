/*
 * Keeps a superatom's references to outer atoms in step when the outer molecule is renumbered, and
 * ties its links to the outer neighbour. Only the anchor and the links' external atoms change
 * here; the internal indices count fragment atoms, which outer renumbering leaves alone.
 */
#include "core/kvSuperatom.h"

#include "core/kvCTab.h"

#include <new>

namespace {
// vector[old], or -1 for a reference the vector does not cover.
int16_t Renumbered(const std::vector<int16_t>& newNumbers, int16_t old) {
    // With newNumbers {2, -1, 0}, atom 2 becomes 0, and atoms 1 and 5 both become -1.
    return old >= 0 && static_cast<size_t>(old) < newNumbers.size() ? newNumbers[old] : -1;
}

void Remapped(const std::map<int16_t, int16_t>& map, int16_t& ref) {
    const auto found = map.find(ref);
    // A number missing from the map stays as it is, unlike in Renumbered, which turns it into -1.
    if (found != map.end()) ref = found->second;
}
} // namespace

kvSuperatom::kvSuperatom() : kvAtom(kvType_Superatom, 0.0, 0.0) {}

kvSuperatom::kvSuperatom(const kvMolecule& fragment, int16_t externalAnchor)
    : kvAtom(kvType_Superatom, 0.0, 0.0), m_fragment(fragment), m_aExternalAnchorAtom(externalAnchor) {}

kvSuperatom::kvSuperatom(const kvSuperatom& other)
    : kvAtom(other), m_fragment(other.m_fragment), m_aExternalAnchorAtom(other.m_aExternalAnchorAtom),
      m_links(other.m_links) {}

std::unique_ptr<kvAtom> kvSuperatom::Clone() const {
    // A failed allocation of the object itself gives an empty pointer, not an exception, so
    // callers must test the result.
    return std::unique_ptr<kvAtom>(new (std::nothrow) kvSuperatom(*this));
}

void kvSuperatom::RemapAtomRefs(const std::map<int16_t, int16_t>& map) {
    Remapped(map, m_aExternalAnchorAtom);
    for (kvSuperatomLink& link : m_links)
        Remapped(map, link.aExternalConnectingAtom);
}

void kvSuperatom::RenumberAtomRefs(const std::vector<int16_t>& newNumbers) {
    if (m_aExternalAnchorAtom != -1) m_aExternalAnchorAtom = Renumbered(newNumbers, m_aExternalAnchorAtom);
    for (kvSuperatomLink& link : m_links) {
        if (link.aExternalConnectingAtom != -1)
            link.aExternalConnectingAtom = Renumbered(newNumbers, link.aExternalConnectingAtom);
    }
}

int kvSuperatom::FindLink(int16_t outerAtom) const {
    for (size_t i = 0; i < m_links.size(); ++i) {
        if (m_links[i].aExternalConnectingAtom == outerAtom) return static_cast<int>(i);
    }
    return -1;
}

bool kvSuperatom::IsFunctional() const {
    if (m_aExternalAnchorAtom == -1) return false;
    // With an anchor and no links at all the answer is true.
    for (const kvSuperatomLink& link : m_links) {
        if (link.aExternalConnectingAtom == -1) return false;
    }
    return true;
}

void kvSuperatom::SetExternalAnchor(kvMolecule& outer, int16_t atom) {
    // Stored before the table is asked for, so the anchor stays changed even if GetCTab throws.
    m_aExternalAnchorAtom = atom;
    kvCTab* table = outer.GetCTab(kvErr_Throw, kvErr_Discard);
    if (!outer.IsValidAtomIndex(atom) || table->NumNeighbours(atom) != 1) return;
    const int16_t neighbour = table->NeighbourAtom(atom, 0);
    for (kvSuperatomLink& link : m_links)
        link.aExternalConnectingAtom = neighbour;
}
