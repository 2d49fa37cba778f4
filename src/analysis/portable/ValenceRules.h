// The valence arithmetic of a drawn atom: the valence its bonds use (delocalised bonds in half
// units with the element's exceptions), what a query count adds, and the implicit hydrogens
// that fill the rest up to the element's next allowed valence.
#pragma once

#include <cstdint>
#include <vector>

struct ElementValences;

struct ValenceBond {
    int32_t order = 1;
    bool delocalised = false;
};

// The valence the bonds use, in whole bonds: each delocalised bond counts a half-bond pair (2),
// except the first for B, C, N, Si, P, Ge, As and Sb (4, a double bond) and the third for B, N,
// P, S, As, Se, Sb, Te and Po (0); every other bond twice its order; the half units rounded up.
int32_t Valence_BondSum(const std::vector<ValenceBond>& bonds, int32_t atomicNumber);
// What a query count adds: the count for free sites (kind 1), the count less the bonds for kinds
// 2 and 3 (up to, exactly; not below 0), else 0.
int32_t Valence_QueryAllowance(int32_t kind, int32_t count, int32_t bondCount);
// The hydrogens that bring the used valence u to the smallest allowed valence at least u;
// -u - 1 (negative: over-valent) when every allowed valence is below u or none is listed.
int32_t Valence_ImplicitHydrogens(const ElementValences& allowed, int32_t used);
