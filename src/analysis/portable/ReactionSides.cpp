#include "analysis/portable/ReactionSides.h"

#include <algorithm>

namespace {

struct StatusRow {
    int32_t status;
    int8_t participation;
};

// Core status -> drawn value: none, involved, made or broken, changed, not involved, made
// broken and changed, not modified, unmapped.
constexpr StatusRow kParticipation[] = {
    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 4}, {6, 6}, {7, 7},
};

} // namespace

ReactionSideAtoms ReactionComponents_SplitReactantsProducts(std::vector<ReactionComponent> components) {
    ReactionSideAtoms sides;
    if (components.size() < 2) return sides;
    // The extremes start from the first point, not from 16-bit limits, so that structures beyond
    // 32767 twips are measured too.
    double minY = components[0].y, minX = components[0].x, maxY = minY, maxX = minX;
    for (const ReactionComponent& c : components) {
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
    }
    const bool across = maxX - minX >= maxY - minY;
    const size_t half = (components.size() + 1) / 2;
    std::nth_element(components.begin(), components.begin() + std::ptrdiff_t(half) - 1, components.end(),
                     [across](const ReactionComponent& a, const ReactionComponent& b) {
                         return across ? a.x < b.x : a.y < b.y;
                     });
    for (size_t i = 0; i < components.size(); ++i)
        (i < half ? sides.reactants : sides.products).insert(components[i].atoms.begin(), components[i].atoms.end());
    return sides;
}

int8_t Reaction_ParticipationOfStatus(int32_t status) {
    for (const StatusRow& row : kParticipation)
        if (row.status == status) return row.participation;
    return 0;
}
