// The bound on skeletons generated from the numbers of a name (chains,
// crowns, annulenes, acenes): a name can ask for any size, but atom indices
// are 16-bit and the work grows with the size.
#pragma once

#include <string>

#include "nametostructure/NameTokens.h"

constexpr int kMaxGeneratedAtoms = 1000;

// Throws code 2 with "Ring system too large" or "Chain too long" and the
// text as written when atoms exceeds the bound.
inline void CheckGeneratedSize(long long atoms, const std::string& text, bool ring) {
    if (atoms > kMaxGeneratedAtoms)
        throw ChemNameException(ring ? 2 : 0, std::string(ring ? "Ring system too large: '" : "Chain too long: '") +
                                                  text + "' (at most " + std::to_string(kMaxGeneratedAtoms) +
                                                  " atoms)");
}
