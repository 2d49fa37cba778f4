// The first name text of a name-tree node: the suffix or prefix part of a
// characteristic group, and the name of a chain with its unsaturation endings
// and its substituent ending.
#pragma once

#include <cstdint>
#include <string_view>

#include "naming/EngineState.h"

namespace tavlex {

// The characteristic-group separators of a name entry.
constexpr std::string_view kGroupSeparators = "%!#?:@";

// The group's text for a node of this label (its length is the depth, its
// first letter the component tree); markerByte is the node's bond-order byte.
void GroupNamePart(const GroupRecord& group, std::string_view label, uint8_t markerByte, NameString& out);

// The chain's text for a node of this label. flags is set when an
// unsaturation ending was written. singleCarbonParent names a one-carbon root
// "methane" whatever its bonds. 229 when the text would pass 255 characters.
void ChainNodeText(const ChainCandidate& chain, std::string_view label, uint8_t bondOrderToParent,
                   NameString& out, uint8_t attachmentAtom, uint8_t& flags, bool singleCarbonParent = false);

} // namespace tavlex
