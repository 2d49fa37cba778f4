// ReactionStepFinder: the reaction step a selection shows, recognised from its longest straight
// reaction arrow: the selected structures behind the arrow's head are the reactants (farthest
// first), those beyond it the products (nearest first); those drawn above or below the shaft are
// reagents and conditions, which take part in neither side. The interchange writer reads it.
#pragma once

#include <cstdint>
#include <vector>

#include "docio/portable/ReactionArrowAxis.h"
#include "framework/portable/Status.h"

class SVArrow;
class SVObject;
class SvSelection;

constexpr OSErr kStatusNoReactionArrow = 561;
constexpr OSErr kStatusNoReactionStructure = -50;

struct ReactionStepMember {
    SVObject* object = nullptr; // a group or fragment
    double side = 0.0;          // above 0: a product
    int32_t ObjectID() const;   // its interchange ID, 0 when it has none
};

class ReactionStepFinder {
public:
    explicit ReactionStepFinder(SvSelection& selection);

    OSErr Status() const { return status_; }
    const std::vector<ReactionStepMember>& Members() const { return members_; }
    int32_t ReactantCount() const { return reactants_; }
    int32_t ProductCount() const { return products_; }
    // The structures written on the arrow, in drawing order; not among the members.
    const std::vector<SVObject*>& Agents() const { return agents_; }
    SVArrow* Arrow() const { return arrow_; }
    const ReactionArrowAxis& Axis() const { return axis_; }

private:
    void FindArrow(SvSelection& selection);
    void ClassifyFragments(SvSelection& selection);

    OSErr status_ = noErr;
    std::vector<ReactionStepMember> members_;
    std::vector<SVObject*> agents_;
    int32_t reactants_ = 0;
    int32_t products_ = 0;
    SVArrow* arrow_ = nullptr;
    ReactionArrowAxis axis_;
};
