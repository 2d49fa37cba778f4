// Superatom expansion support: the bond snapshot that follows bonds through
// a renumbering, and the host's optional layout callback.
#pragma once

#include "core/kvSet.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class kvMolecule;

// A molecule's bonds as atom pairs, to find each bond again after its atoms
// have been renumbered.
class kvBondPairs {
public:
    explicit kvBondPairs(const kvMolecule& molecule);
    // For every old bond whose two atoms both have new numbers in atomMap,
    // the bond that now joins them in molecule (-1 when none).
    void Remap(kvMolecule& molecule, const std::vector<int16_t>& atomMap);
    const std::vector<int16_t>& NewBonds() const { return m_newBonds; }

private:
    std::vector<std::pair<int16_t, int16_t>> m_pairs; // (second atom, first atom); (-1, -1) for an empty slot
    std::vector<int16_t> m_newBonds;
};

// The layout callback: lays out atoms (bonds: those touching them) of
// molecule and answers the laid-out molecule, or null. result is zeroed
// before the call. Null at load; the program installs none.
using kvHostLayoutFn = std::unique_ptr<kvMolecule> (*)(kvMolecule& molecule, int32_t mode, const kvSet& atoms,
                                                       const kvSet& bonds, int32_t result[2], int32_t option);
extern kvHostLayoutFn kvHost_Layout;

// The seed of the generator that scatters the atoms of a fragment without
// usable bonds before it is placed; fixed, so that expansion is repeatable.
constexpr uint32_t kvSuperatomScatterSeed = 1;
