// Indicator tags: the small texts that atoms and bonds show beside them (an atom's stereo
// descriptor and number, a double bond's E or Z), brought up to date whenever their owner is
// recomputed and placed around it in the widest free direction.
#pragma once

#include <cstdint>
#include <string>

#include "document/SVObject.h"

class SVArrow;
class SVAtom;
class SVBond;
class SVObjectTag;

// The descriptor texts of the stereo codes; the editing layer installs them (none: no tags).
struct IndicatorServices {
    std::string (*atomStereoText)(int32_t code) = nullptr;
    std::string (*bondStereoText)(int32_t code) = nullptr;
};
IndicatorServices& Indicators_Services();

// The owner's tag of the kind that now shows the text: an empty text removes the tag (none is
// returned), a missing one is made in the owner's drawing with one run in the label style two
// size steps down. The tag being edited in place is left as it is.
SVObjectTag* Object_CreateOrUpdateTag(SVObject& owner, SVObjectTag* tag, const std::string& kind,
                                      const std::string& text);

// Bring the owner's indicator tags up to date and place them; called by the owner's recompute.
void Atom_UpdateIndicators(SVAtom& atom);
void Bond_UpdateIndicators(SVBond& bond);
void Object_UpdateIndicators(SVObject& owner);

// The query tag's text of a bond: with ShowBondQuery its topology ("Rng", "Chn", "R/C") and
// "Rxn" for a reaction participation other than none, 5 or 7; then, always, the order a single
// bond drawn with a query display stands for ("Any", "S/D", "D/A", "S/A").
std::string Bond_QueryText(const SVBond& bond);
// The usage tag's text of a bracket of the usage code; an SRU, component or multiple group keeps
// what its tag shows (a component's order, "c" and digits; a group's count, digits).
std::string Bracket_UsageText(int32_t usage, const std::string& existing);
// Moves the tag beside the point at the fraction of the segment from a to b, moved by the offset:
// its left, top, right or bottom edge on the point, by the offset's main direction.
void Tag_PlaceAlongSegment(SVObjectTag& tag, const DPoint& a, const DPoint& b, double fraction, const DPoint& offset);

// The box {top, left, bottom, right} where a tag of the width goes beside the owner's box in the
// direction (radians, y downward), in the owner's label font.
DRect Tag_BoxAtAngle(const SVObject& owner, double width, const DRect& box, double angle);
