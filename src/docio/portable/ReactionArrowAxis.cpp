#include "docio/portable/ReactionArrowAxis.h"

#include <algorithm>
#include <cmath>

ReactionArrowAxis ReactionArrowAxis::FromTailAndHead(double tailY, double tailX, double headY, double headX) {
    return ReactionArrowAxis{headY, headX, headY - tailY, headX - tailX};
}

double ReactionArrowAxis::SideOf(double y, double x, double extent) const {
    const double dy = y - headY;
    const double side = dy * directionY + (x - headX) * directionX;
    const bool horizontal = std::fabs(directionX) > std::fabs(directionY);
    if (horizontal && side < 0 && dy > extent / 2) return 1.0;
    return side;
}

ReactionStepOrder ReactionStep_Order(std::vector<ReactionStepSide> members) {
    std::stable_sort(members.begin(), members.end(),
                     [](const ReactionStepSide& a, const ReactionStepSide& b) { return a.side < b.side; });
    ReactionStepOrder order;
    for (const ReactionStepSide& member : members) (member.side > 0 ? order.products : order.reactants) += 1;
    order.members = std::move(members);
    return order;
}
