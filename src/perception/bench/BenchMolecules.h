// Molecules the perception benchmarks share.
#pragma once

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"

#include <memory>

namespace bench {

// A ladder of fused four-membered rings: 2·(rings + 1) carbons at integer
// coordinates, the even ones on the lower rail and the odd ones on the upper.
inline std::unique_ptr<kvMolecule> Ladder(int rings) {
    auto mol = std::make_unique<kvMolecule>();
    const int n = 2 * (rings + 1);
    for (int i = 0; i < n; ++i)
        mol->AddAtom(kvAtom::Create(6, i / 2, i % 2));
    for (int i = 0; i + 2 < n; i += 2) {
        mol->AddBond(kvBond_New(int16_t(i), int16_t(i + 2), 1));
        mol->AddBond(kvBond_New(int16_t(i + 1), int16_t(i + 3), 1));
    }
    for (int i = 0; i < n; i += 2)
        mol->AddBond(kvBond_New(int16_t(i), int16_t(i + 1), 1));
    return mol;
}

} // namespace bench
