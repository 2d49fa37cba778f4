// The valence arithmetic of drawn atoms: half-bond sums of delocalised bonds with the element
// exceptions, query counts, and the hydrogens up to the next allowed valence.
#include <gtest/gtest.h>

#include <initializer_list>

#include "analysis/portable/ValenceRules.h"
#include "core/kvIsotopes.h"

namespace {

// Keeps the values in the order given; an empty list leaves the count at 0, the case of an element
// with no listed valence.
ElementValences Allowed(std::initializer_list<int8_t> values) {
    ElementValences list;
    for (int8_t v : values) list.values[list.count++] = v;
    return list;
}

TEST(ValenceRules, BondsDelocalisedBondsAndQueryCountsAddUp) {
    // The second member marks a delocalised bond; ring has order 2 but is not summed as a double
    // bond.
    const ValenceBond single{1, false}, twice{2, false}, ring{2, true};
    EXPECT_EQ(Valence_BondSum({single, single, single, single}, 6), 4);
    // Two halves of 1.5 and a single bond make 4.
    EXPECT_EQ(Valence_BondSum({ring, ring, single}, 6), 4) << "aromatic carbon";
    EXPECT_EQ(Valence_BondSum({ring, ring}, 7), 3) << "aromatic nitrogen";
    // Three times 1.5 would give 4.5, beyond nitrogen's 3.
    EXPECT_EQ(Valence_BondSum({ring, ring, ring}, 7), 3) << "third bond of nitrogen counts none";
    EXPECT_EQ(Valence_BondSum({ring, ring, ring}, 8), 3) << "rounded up";
    EXPECT_EQ(Valence_BondSum({ring, ring}, 8), 2) << "oxygen's first delocalised bond is no double bond";
    EXPECT_EQ(Valence_BondSum({twice, single}, 6), 3);
    EXPECT_EQ(Valence_QueryAllowance(1, 2, 1), 2) << "free sites";
    // The bonds already drawn are taken off the limit: 3 - 1 = 2. The free sites above are counted
    // whole, whatever the bonds.
    EXPECT_EQ(Valence_QueryAllowance(2, 3, 1), 2) << "up to three substituents with one bond";
    EXPECT_EQ(Valence_QueryAllowance(3, 1, 2), 0);
    EXPECT_EQ(Valence_QueryAllowance(0, 5, 0), 0);
}

// The result is the smallest allowed valence not below the bonds used, less those bonds: nitrogen
// with 4 skips 3 and gets 5 - 4 = 1. When no allowed valence is large enough, it is -1 less the
// bonds used, so 5 on carbon gives -6. That stays negative even for no bonds, and so differs from
// a filled atom's 0.
TEST(ValenceRules, HydrogensFillUpToTheNextAllowedValence) {
    const struct {
        const char* what;
        ElementValences allowed;
        int32_t used, hydrogens;
    } cases[] = {
        {"carbon with four bonds", Allowed({4}), 4, 0},
        {"carbon with a fifth bond", Allowed({4}), 5, -6},
        {"nitrogen with two bonds", Allowed({3, 5}), 2, 1},
        {"nitrogen with four bonds takes the higher valence", Allowed({3, 5}), 4, 1},
        {"sulfur with three bonds", Allowed({2, 4, 6}), 3, 1},
        {"a noble gas alone", Allowed({0}), 0, 0},
        {"a noble gas with a bond", Allowed({0}), 1, -2},
        {"no valence listed", Allowed({}), 1, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(Valence_ImplicitHydrogens(c.allowed, c.used), c.hydrogens) << c.what;
}

} // namespace
