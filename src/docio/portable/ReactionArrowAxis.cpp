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

bool ReactionArrowAxis::IsOnShaft(double top, double left, double bottom, double right) const {
    const double length2 = directionY * directionY + directionX * directionX;
    if (!(length2 > 0)) return false;
    const double length = std::sqrt(length2);
    const double y = (top + bottom) / 2 - (headY - directionY), x = (left + right) / 2 - (headX - directionX);
    const double along = (y * directionY + x * directionX) / length2; // 0 at the tail, 1 at the head
    if (!(along > 0 && along < 1)) return false;
    const double across = std::fabs(y * directionX - x * directionY) / length;
    // The box's size across the arrow: its height for a horizontal arrow, its width for a vertical one.
    const double size = (std::fabs(directionX) * (bottom - top) + std::fabs(directionY) * (right - left)) / length;
    return across <= 2 * size;
}

ReactionStepOrder ReactionStep_Order(std::vector<ReactionStepSide> members) {
    std::stable_sort(members.begin(), members.end(),
                     [](const ReactionStepSide& a, const ReactionStepSide& b) { return a.side < b.side; });
    ReactionStepOrder order;
    for (const ReactionStepSide& member : members) (member.side > 0 ? order.products : order.reactants) += 1;
    order.members = std::move(members);
    return order;
}

ReactionStepOrder ReactionStep_Classify(const ReactionArrowAxis& axis, const std::vector<ReactionStepBox>& boxes) {
    std::vector<ReactionStepSide> sides;
    std::vector<int32_t> agents;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const ReactionStepBox& b = boxes[i];
        if (axis.IsOnShaft(b.top, b.left, b.bottom, b.right)) {
            agents.push_back(int32_t(i));
            continue;
        }
        sides.push_back({int32_t(i), axis.SideOf((b.top + b.bottom) / 2, (b.left + b.right) / 2, b.bottom - b.top)});
    }
    ReactionStepOrder order = ReactionStep_Order(std::move(sides));
    order.agents = std::move(agents);
    return order;
}
