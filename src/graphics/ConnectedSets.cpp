/*
 * Expands an object to what belongs with it, and cuts that expansion back at a barrier of atoms.
 * The single-object function first gathers the whole fragment or group, then walks the bonds from
 * the starting atom and drops what the walk did not reach. The set version repeats this until each
 * starting member has been dealt with. Besides returning sets, the barrier path can change the
 * drawing, because it may attach symbols to a fragment.
 */
#include "graphics/ConnectedSets.h"

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "graphics/portable/GraphicTypes.h"

namespace {

bool AnyIn(const SVObjectSet& objects, const SVObjectSet& set) {
    for (SVObject* object : objects)
        if (set.count(object)) return true;
    return false;
}

// Charge and electron symbols and stereo flags find their fragment by where they stand.
bool FollowsNearestFragment(const SVArrow& graphic) {
    return (graphic.Flags() & GraphicFlag::ChargeOrElectron) || (graphic.code >= 98 && graphic.code <= 100);
}

} // namespace

SVObjectSet Objects_CollectDependents(SVObject* object, const SVObjectSet* barrier) {
    SVObjectSet result;
    if (!object) return result;
    result.insert(object);
    // A parent fragment takes precedence, so a group inside a fragment expands to the whole
    // fragment rather than to its own members.
    if (object->Parent() && object->Parent()->IsFragment())
        SVGroupLikeThing::CollectMembers(object->Parent(), result);
    else if (object->IsFragment() || object->IsGroup())
        SVGroupLikeThing::CollectMembers(object, result);
    auto* atom = object->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(object) : nullptr;
    if (!barrier || !atom) return result;

    SVAtomSet excluded;
    for (SVObject* member : *barrier)
        if (member && member->Kind() == SVObjectKind::Atom) excluded.insert(static_cast<SVAtom*>(member));
    SVAtomSet reached;
    atom->CollectConnected(reached, &excluded);

    // Members are marked here and erased after the loop, because erasing the current member of a
    // set would invalidate the iterator.
    SVObjectSet dropped;
    std::vector<SVArrow*> attach;
    for (SVObject* member : result) {
        switch (member->Kind()) {
        case SVObjectKind::Atom:
            if (!reached.count(static_cast<SVAtom*>(member))) dropped.insert(member);
            break;
        case SVObjectKind::Bond: {
            const auto* bond = static_cast<const SVBond*>(member);
            // A bond needs both ends reached: one that crosses to an atom behind the barrier goes.
            if (!reached.count(bond->atom1) || !reached.count(bond->atom2)) dropped.insert(member);
            break;
        }
        case SVObjectKind::Graphic:
            if (auto* graphic = dynamic_cast<SVArrow*>(member)) {
                if (!AnyIn(graphic->associated, result))
                    dropped.insert(member);
                else if (FollowsNearestFragment(*graphic))
                    attach.push_back(graphic);
            }
            break;
        case SVObjectKind::Curve:
            if (auto* curve = dynamic_cast<SVSpline*>(member); curve && !AnyIn(curve->associated, result))
                dropped.insert(member);
            break;
        default:
            break;
        }
    }
    // Attaching waits until the loop has ended, so no attachment is changed while members are
    // still being tested.
    for (SVArrow* graphic : attach)
        if (SVDrawing* drawing = graphic->GetDrawing())
            if (SvSelection* all = Drawing_AllObjects(drawing, true)) all->AttachToNearestFragment(graphic);
    for (SVObject* member : dropped) result.erase(member);
    return result;
}

SVObjectSet Objects_CollectAllDependents(const SVObjectSet& set, const SVObjectSet* barrier) {
    SVObjectSet pending = set, result;
    while (!pending.empty()) {
        const SVObjectSet dependents = Objects_CollectDependents(*pending.begin(), barrier);
        result.insert(dependents.begin(), dependents.end());
        // The starting member is erased by itself because the result may lack it, as with null;
        // otherwise the loop would not end. Members already in the result are then skipped:
        // without a barrier, two atoms of one fragment take one pass.
        pending.erase(pending.begin());
        for (SVObject* member : result) pending.erase(member);
    }
    return result;
}

SVObjectSet Objects_CollectBonds(const SVObjectSet& set) {
    SVObjectSet bonds;
    for (SVObject* member : set)
        if (member && member->Kind() == SVObjectKind::Atom)
            for (SVBond* bond : static_cast<SVAtom*>(member)->bonds) bonds.insert(bond);
    return bonds;
}

SVObjectSet Objects_AtomsOf(const SVObjectSet& set) {
    SVObjectSet atoms;
    for (SVObject* member : set)
        if (member && member->Kind() == SVObjectKind::Atom) atoms.insert(member);
    return atoms;
}
