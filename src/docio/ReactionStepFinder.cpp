/*
 * Works out a reaction step wholly within the constructor: it picks the arrow, derives the axis
 * from it, then filters the selected groups and has ReactionStep_Classify sort their boxes along
 * that axis. The second stage relies on the arrow found by the first and is skipped when the
 * status is an error. The status stays noErr even if every candidate is filtered out, so callers
 * must also look at the counts.
 */
#include "docio/ReactionStepFinder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "text/SVAltGroup.h"
#include "document/SVObject.h"
#include "graphics/SVArrow.h"
#include "graphics/portable/GraphicTypes.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"

namespace {

// Shared edges count as enclosed, so a box encloses another of exactly its own size.
bool Encloses(const DRect& outer, const DRect& inner) {
    return outer.top <= inner.top && outer.left <= inner.left && inner.bottom <= outer.bottom &&
           inner.right <= outer.right;
}

DRect BoundsOf(const SVObject& object) {
    DRect bounds;
    return object.GetBounds(bounds);
}

// A set of objects by drawing order, then ID: the order of equal arrows and equal sides, which
// the set's own order (by address) would make differ between two runs.
std::vector<SVObject*> InDrawingOrder(const SVObjectSet& objects) {
    std::vector<SVObject*> ordered(objects.begin(), objects.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const SVObject* a, const SVObject* b) {
        const int32_t sa = SVObject::GetSerial(a), sb = SVObject::GetSerial(b);
        return sa != sb ? sa < sb : a->ID() < b->ID();
    });
    return ordered;
}

} // namespace

int32_t ReactionStepMember::ObjectID() const {
    return object ? object->ID() : 0;
}

ReactionStepFinder::ReactionStepFinder(SvSelection& selection) {
    FindArrow(selection);
    if (status_ == noErr) ClassifyFragments(selection);
}

// The longest selected straight reaction arrow; the first of equal ones wins.
void ReactionStepFinder::FindArrow(SvSelection& selection) {
    // Starting below zero lets even an arrow of length 0 be chosen when there is no longer one.
    double longest = -1.0;
    for (SVObject* object : InDrawingOrder(selection.SelectedArrows())) {
        auto* arrow = dynamic_cast<SVArrow*>(object);
        if (!arrow || !(arrow->Flags() & GraphicFlag::StraightArrow)) continue;
        const double length = std::hypot(arrow->first.x - arrow->second.x, arrow->first.y - arrow->second.y);
        // Equality is skipped too, which keeps the earlier arrow: of lengths 40, 55 and 55 in
        // drawing order, the second is taken.
        if (length <= longest) continue;
        longest = length;
        arrow_ = arrow;
    }
    if (!arrow_) {
        status_ = kStatusNoReactionArrow;
        return;
    }
    // The arrow's second point is its tail and its first the head; swapping them would exchange
    // reactants and products. Each point is passed with y before x.
    axis_ = ReactionArrowAxis::FromTailAndHead(arrow_->second.y, arrow_->second.x, arrow_->first.y, arrow_->first.x);
}

void ReactionStepFinder::ClassifyFragments(SvSelection& selection) {
    const SVObjectSet& candidateSet = selection.SelectedGroups();
    const std::vector<SVObject*> candidates = InDrawingOrder(candidateSet);
    if (candidates.empty()) {
        status_ = kStatusNoReactionStructure;
        return;
    }
    // Alternatives inside a group's box, structures that enclose the arrow and structures
    // inside another candidate take no part.
    std::set<SVObject*> excluded;
    for (SVObject* text : selection.SelectedTexts()) {
        auto* group = dynamic_cast<SVAltGroup*>(text);
        if (!group) continue;
        const SvObjectsWithinRect inside(selection.GetDrawing(), group->ContentBox(), false);
        for (SVObject* c : candidates)
            if (inside.Contains(c)) excluded.insert(c);
    }
    // The arrow is certain to be set here, since a search that finds none leaves an error status.
    const DRect arrowBounds = BoundsOf(*arrow_);
    for (SVObject* c : candidates)
        if (Encloses(BoundsOf(*c), arrowBounds)) excluded.insert(c);
    // Parents are looked up among all candidates, including those already excluded, so dropping a
    // group for enclosing the arrow does not let its direct children back in.
    for (SVObject* c : candidates)
        if (c->Parent() && candidateSet.count(c->Parent())) excluded.insert(c);
    // Both lists grow together, so one index names a box and its structure. With A, B and C as
    // candidates and B excluded, index 1 means C.
    std::vector<ReactionStepBox> boxes;
    std::vector<SVObject*> kept;
    for (SVObject* c : candidates) {
        if (excluded.count(c)) continue;
        const DRect b = BoundsOf(*c);
        boxes.push_back({b.top, b.left, b.bottom, b.right});
        kept.push_back(c);
    }
    const ReactionStepOrder order = ReactionStep_Classify(axis_, boxes);
    // The classifier's indices refer to the filtered list, so they must be resolved through it and
    // not through the candidates.
    for (const ReactionStepSide& s : order.members) members_.push_back({kept[size_t(s.index)], s.side});
    for (int32_t index : order.agents) agents_.push_back(kept[size_t(index)]);
    reactants_ = order.reactants;
    products_ = order.products;
}
