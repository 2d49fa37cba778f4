// The side of a drawn structure relative to a reaction arrow's head, and the order in which the
// classified structures of a reaction step are written.
#include <gtest/gtest.h>

#include <vector>

#include "docio/portable/ReactionArrowAxis.h"

TEST(ReactionArrowAxis, StructuresBehindTheHeadAreReactantsAndBeyondItProducts) {
    // A left-to-right arrow from x 2000 to 3000 on y 1000, and the same arrow reversed.
    const ReactionArrowAxis right = ReactionArrowAxis::FromTailAndHead(1000, 2000, 1000, 3000);
    const ReactionArrowAxis left = ReactionArrowAxis::FromTailAndHead(1000, 3000, 1000, 2000);
    // A vertical arrow pointing down from y 1000 to 2000 on x 3000.
    const ReactionArrowAxis down = ReactionArrowAxis::FromTailAndHead(1000, 3000, 2000, 3000);
    const struct {
        const char* place;
        const ReactionArrowAxis& axis;
        double y, x, extent;
        bool product;
    } cases[] = {
        {"left of a rightward arrow", right, 1000, 1000, 400, false},
        {"right of a rightward arrow", right, 1000, 4000, 400, true},
        {"left of the reversed arrow", left, 1000, 1000, 400, true},
        {"right of the reversed arrow", left, 1000, 4000, 400, false},
        {"level with the head", right, 600, 3000, 400, false},
        {"next row, left of the head", right, 1900, 1000, 400, true},
        {"below by less than half its height", right, 1150, 1000, 400, false},
        {"below-left of a vertical arrow's head", down, 1500, 1000, 400, false},
        {"far beyond on a large page", right, 1000, 3000 + 3.0e6, 400, true},
        {"far behind on a large page", right, 1000, 3000 - 3.0e6, 400, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.axis.SideOf(c.y, c.x, c.extent) > 0, c.product) << c.place;
    // The dot product of a large page is kept whole: 3e6 x 1000 is over 2^31.
    EXPECT_DOUBLE_EQ(right.SideOf(1000, 3000 + 3.0e6, 400), 3.0e9);
}

TEST(ReactionArrowAxis, MembersAreWrittenReactantsFarthestFirstThenProductsNearestFirst) {
    const ReactionStepOrder order = ReactionStep_Order({{0, 500}, {1, -2000}, {2, 0}, {3, 100}, {4, -2000}});
    std::vector<int32_t> indices;
    for (const ReactionStepSide& member : order.members) indices.push_back(member.index);
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 4, 2, 3, 0})) << "equal values keep their order";
    EXPECT_EQ(order.reactants, 3);
    EXPECT_EQ(order.products, 2);
}

TEST(ReactionArrowAxis, StructuresAboveOrBelowTheShaftAreAgentsNotProducts) {
    // A left-to-right arrow from x 2000 to 3000 on y 1000; boxes are top, left, bottom, right.
    const ReactionArrowAxis right = ReactionArrowAxis::FromTailAndHead(1000, 2000, 1000, 3000);
    const ReactionArrowAxis down = ReactionArrowAxis::FromTailAndHead(1000, 3000, 2000, 3000);
    enum Kind { Reactant, Product, Agent };
    const struct {
        const char* place;
        const ReactionArrowAxis& axis;
        ReactionStepBox box;
        Kind kind;
    } cases[] = {
        {"left of the tail", right, {800, 200, 1200, 800}, Reactant},
        {"right of the head", right, {800, 3300, 1200, 4000}, Product},
        {"just below the shaft", right, {1050, 2300, 1450, 2700}, Agent},
        {"just above the shaft", right, {500, 2300, 900, 2700}, Agent},
        {"on the next row under the shaft", right, {1700, 2300, 2100, 2700}, Product},
        {"just below, behind the tail", right, {1000, 1200, 1400, 1600}, Reactant},
        {"beside a vertical arrow's shaft", down, {1300, 3100, 1700, 3500}, Agent},
        {"beyond a vertical arrow's head", down, {2300, 2800, 2700, 3200}, Product},
    };
    for (const auto& c : cases) {
        const ReactionStepOrder order = ReactionStep_Classify(c.axis, {c.box});
        const Kind kind = !order.agents.empty() ? Agent : order.products == 1 ? Product : Reactant;
        EXPECT_EQ(kind, c.kind) << c.place;
    }
    // The esterification with a solvent drawn under the arrow: two reactants, one product, and the
    // solvent is left out of both sides.
    const ReactionStepOrder ester = ReactionStep_Classify(
        right, {{800, 200, 1200, 800}, {800, 1000, 1200, 1500}, {800, 3300, 1200, 4000}, {1050, 2300, 1450, 2700}});
    EXPECT_EQ(ester.reactants, 2);
    EXPECT_EQ(ester.products, 1);
    EXPECT_EQ(ester.agents, (std::vector<int32_t>{3}));
    EXPECT_EQ(ester.members.size(), 3u);
}
