// Locants of substituents whose first atom is not bonded to the parent's
// skeleton atom: the italic N locants and their superscript forms.
#pragma once

#include <string>

#include "naming/ComponentAssembly.h"

namespace tavlex {

// Rewrites the child's locant as ">" (N), "?" with primes on an N-group
// parent, ">" with primes, or ">" + "%" + parent locant + "&" (superscript)
// when the child hangs on a heteroatom reached through that parent locant.
void MarkHeteroatomLocant(const NameTreeNode& child, const LocantList& parentLocants, std::string& locant,
                          bool qualifier, bool withPrimes);

} // namespace tavlex
