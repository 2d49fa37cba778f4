// Joining two or more siblings to their parent in one step: one prefix entry
// per child, ordered, merged under multiplying prefixes with their lowest
// locants, and joined in front of the parent's text.
#pragma once

#include <vector>

#include "naming/ComponentAssembly.h"

namespace tavlex {

// Joins the items of the set (2 to 44 siblings) to their parent item and
// marks it assembled; the parent's index, or 0 on failure (229).
int AttachSubstituentSet(ComponentAssembly& a, const std::vector<int>& set);

} // namespace tavlex
