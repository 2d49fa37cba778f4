// Which drawn structures are reactants when no manual pair decides it, and the drawn reaction
// participation of the core's bond statuses.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/portable/ReactionSides.h"

namespace {

// Stand-ins for drawing atoms: only their addresses are compared.
struct Atoms {
    char storage[16] = {};
    SVAtom* operator[](int i) { return reinterpret_cast<SVAtom*>(&storage[i]); }
};

} // namespace

TEST(ReactionSides, TheLeftOrUpperHalfOfTheStructuresAreTheReactants) {
    Atoms a;
    const struct {
        const char* scheme;
        std::vector<ReactionComponent> components;
        std::set<SVAtom*> reactants;
    } cases[] = {
        // Product drawn first: the order of the list does not matter, the positions do.
        {"side by side", {{{a[0], a[1]}, 1000, 5000}, {{a[2]}, 1100, 1000}}, {a[2]}},
        {"stacked", {{{a[0]}, 4000, 1000}, {{a[1], a[2]}, 1000, 1200}}, {a[1], a[2]}},
        {"three in a row", {{{a[0]}, 1000, 9000}, {{a[1]}, 1000, 1000}, {{a[2]}, 1000, 5000}}, {a[1], a[2]}},
        // Spread as far across as down: across wins.
        {"diagonal", {{{a[0]}, 0, 3000}, {{a[1]}, 3000, 0}}, {a[1]}},
        // Beyond the 16-bit starting extremes of the reference points.
        {"large page", {{{a[0]}, 1000, 90000}, {{a[1]}, 1000, 50000}}, {a[1]}},
        {"stacked far right", {{{a[0]}, 1000, 90010}, {{a[1]}, 5000, 90000}}, {a[0]}},
    };
    for (const auto& c : cases) {
        const ReactionSideAtoms sides = ReactionComponents_SplitReactantsProducts(c.components);
        EXPECT_EQ(sides.reactants, c.reactants) << c.scheme;
        for (SVAtom* atom : c.reactants) EXPECT_EQ(sides.products.count(atom), 0u) << c.scheme;
        EXPECT_EQ(sides.reactants.size() + sides.products.size(), [&] {
            size_t n = 0;
            for (const ReactionComponent& component : c.components) n += component.atoms.size();
            return n;
        }()) << c.scheme;
    }
}

TEST(ReactionSides, ASingleStructureHasNoSides) {
    Atoms a;
    const ReactionSideAtoms sides = ReactionComponents_SplitReactantsProducts({{{a[0], a[1]}, 0, 0}});
    EXPECT_TRUE(sides.reactants.empty());
    EXPECT_TRUE(sides.products.empty());
}

TEST(ReactionSides, CoreStatusesBecomeDrawnParticipation) {
    const int32_t statuses[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    const int8_t drawn[] = {0, 1, 2, 3, 5, 4, 6, 7, 0, 0};
    for (size_t i = 0; i < std::size(statuses); ++i)
        EXPECT_EQ(Reaction_ParticipationOfStatus(statuses[i]), drawn[i]) << "status " << statuses[i];
}
