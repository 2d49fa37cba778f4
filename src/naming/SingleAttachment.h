// Joining the one child of a parent that is left at a level of the name tree
// to that parent: the child's prefix (descriptor block, locant, text) and the
// way it meets the parent's text (concatenation, hyphen, brackets, a space,
// an italic C locant, an acyl or ester-type contraction).
#pragma once

#include <string>

#include "naming/ComponentAssembly.h"

namespace tavlex {

// Joins item child to its parent item, consumes the child and marks the
// parent assembled; the parent's index, or 0 on failure (229).
int AttachSingleSubstituent(ComponentAssembly& a, int child);

// True when the item's node is a chain of one carbon.
bool IsOneCarbonChainItem(const ComponentAssembly& a, int item);
// Deletes the first pair (first, second) or (first, alternative) of the text.
void RemoveMarkedPairs(std::string& text, char first, char second, char alternative);

} // namespace tavlex
