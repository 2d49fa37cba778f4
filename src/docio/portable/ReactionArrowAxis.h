// The axis of a reaction arrow for recognising a drawn reaction step: its head H and direction
// D = H - T (document coordinates, y first and growing downward), the side of a structure's
// centre relative to the head, and the order in which classified structures are written.
#pragma once

#include <cstdint>
#include <vector>

struct ReactionArrowAxis {
    double headY = 0.0, headX = 0.0;
    double directionY = 0.0, directionX = 0.0;

    static ReactionArrowAxis FromTailAndHead(double tailY, double tailX, double headY, double headX);

    // The dot product of (P - H) with D, in double so that large pages cannot overflow it: above 0
    // beyond the head (a product), 0 or below behind it (a reactant). With an arrow more
    // horizontal than vertical, a centre behind the head but more than half the structure's
    // height e below it counts as a product (a scheme continued on the next row): 1.
    double SideOf(double y, double x, double extent) const;

    // A structure drawn above or below the shaft (its centre between the tail and the head, its
    // box no farther from the shaft than one and a half times its own size across it) is a
    // reagent or condition written on the arrow: neither a reactant nor a product. The box is
    // top, left, bottom, right.
    bool IsOnShaft(double top, double left, double bottom, double right) const;
};

// A classified structure: its place in the candidates' order and its side value.
struct ReactionStepSide {
    int32_t index = 0;
    double side = 0.0;
};

struct ReactionStepOrder {
    std::vector<ReactionStepSide> members; // reactants farthest first, then products nearest first
    int32_t reactants = 0;
    int32_t products = 0;
    std::vector<int32_t> agents; // the structures on the shaft, by index, in the candidates' order
};

struct ReactionStepBox {
    double top = 0.0, left = 0.0, bottom = 0.0, right = 0.0;
};

// Sorts by side value, keeping the order of equal values, and counts the two kinds.
ReactionStepOrder ReactionStep_Order(std::vector<ReactionStepSide> members);

// Classifies the candidates' boxes against the arrow: each on the shaft is an agent, every other
// one a member by the side of its centre; then the members are ordered.
ReactionStepOrder ReactionStep_Classify(const ReactionArrowAxis& axis, const std::vector<ReactionStepBox>& boxes);
