/*
 * Carries the set of atom indices to which an attachment may go, and rebuilds that set whenever
 * the atoms of its molecule are renumbered.
 */
#include "core/kvVarAttachAtom.h"

#include <new>

kvVarAttachAtom::kvVarAttachAtom() : kvAtom(kvType_VarAttach, 0.0, 0.0) {}

kvVarAttachAtom::kvVarAttachAtom(const kvSet& atoms, double x, double y)
    : kvAtom(kvType_VarAttach, x, y), m_asAtoms(atoms) {}

kvVarAttachAtom::kvVarAttachAtom(const kvAtom& common) : kvAtom(common) {
    // The base copy also took over common's type, so it is overwritten here; the set starts empty.
    m_type = kvType_VarAttach;
}

kvVarAttachAtom::kvVarAttachAtom(const kvVarAttachAtom& other) : kvAtom(other), m_asAtoms(other.m_asAtoms) {}

std::unique_ptr<kvAtom> kvVarAttachAtom::Clone() const {
    return std::unique_ptr<kvAtom>(new (std::nothrow) kvVarAttachAtom(*this));
}

void kvVarAttachAtom::RemapAtomRefs(const std::map<int16_t, int16_t>& map) {
    kvSet renumbered(m_asAtoms.GetSize());
    for (int16_t m = m_asAtoms.FirstMember(); m != -1; m = m_asAtoms.NextMember(m)) {
        const auto found = map.find(m);
        // Unmapped members are dropped: {1, 2, 3} with 1 to 7 and 2 to -1 leaves {7}.
        if (found != map.end() && found->second != -1) renumbered.Add(found->second);
    }
    m_asAtoms = renumbered;
}

void kvVarAttachAtom::RenumberAtomRefs(const std::vector<int16_t>& newNumbers) {
    kvSet renumbered(m_asAtoms.GetSize());
    // Filling a second set keeps new numbers from being renumbered again.
    for (int16_t m = m_asAtoms.FirstMember(); m != -1; m = m_asAtoms.NextMember(m)) {
        // A reference the vector does not cover maps to none.
        if (static_cast<size_t>(m) < newNumbers.size()) renumbered.Add(newNumbers[m]);
    }
    m_asAtoms = renumbered;
}
