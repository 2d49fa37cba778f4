// The reaction step of a page write: the reactants and products the selection's reaction arrow
// divides it into, the arrow, and the numbered atom pairs of the drawing's reaction map whose two
// atoms are written on the page.
#include <set>
#include <vector>

#include "docio/ReactionMap.h"
#include "docio/ReactionStepFinder.h"
#include "docio/DocumentWriting.h"
#include "document/SVAtom.h"
#include "graphics/SVArrow.h"
#include "interchange/SVXTags.h"
#include "document/selection/SvSelection.h"

namespace {

struct StepComponents {
    std::vector<int32_t> reactants;
    std::vector<int32_t> products;
    int32_t arrow = 0; // 0: no reaction arrow
};

StepComponents ComponentsOf(SvSelection& selection) {
    StepComponents components;
    const ReactionStepFinder step(selection);
    if (step.Arrow()) components.arrow = step.Arrow()->ID();
    if (step.Status() != noErr) return components;
    const std::vector<ReactionStepMember>& members = step.Members();
    for (size_t i = 0; i < members.size(); ++i)
        (static_cast<int32_t>(i) < step.ReactantCount() ? components.reactants : components.products)
            .push_back(members[i].ObjectID());
    return components;
}

// The (first atom, partner) pairs in map-number order whose atoms are both among the objects.
std::vector<int32_t> MapPairsAmong(const SVDrawing& drawing, const std::set<SVObject*>& objects) {
    std::vector<int32_t> ids;
    const int32_t count = ReactionMap_PairCount(drawing);
    for (int32_t k = 1; k <= count; ++k) {
        SVAtom* first = ReactionMap_AtomWithNumber(drawing, k);
        SVAtom* partner = first ? ReactionMap_PartnerOf(*first) : nullptr;
        if (!partner || !objects.count(first) || !objects.count(partner)) continue;
        ids.push_back(first->ID());
        ids.push_back(partner->ID());
    }
    return ids;
}

} // namespace

void SVXDocumentWriter::WriteReactionStep(SvSelection& selection, const std::set<SVObject*>& objects) {
    const SVDrawing& drawing = *selection.GetDrawing();
    const StepComponents components = ComponentsOf(selection);
    const bool hasComponents = !components.reactants.empty() || !components.products.empty();
    if (ReactionMap_PairCount(drawing) == 0 && !hasComponents) return;
    const std::vector<int32_t> pairs = MapPairsAmong(drawing, objects);
    if (!hasComponents && components.arrow == 0 && pairs.empty()) return;
    records_.BeginObject(SVXObj::ReactionStep, static_cast<uint32_t>(TakeNextID()));
    if (!components.reactants.empty()) records_.WriteIDs(SVXProp::ReactionStepReactants, components.reactants);
    if (!components.products.empty()) records_.WriteIDs(SVXProp::ReactionStepProducts, components.products);
    if (components.arrow != 0) records_.WriteIDs(SVXProp::ReactionStepArrows, {components.arrow});
    if (!pairs.empty()) records_.WriteIDs(SVXProp::ReactionStepAtomMap, pairs);
    records_.EndObject();
}
