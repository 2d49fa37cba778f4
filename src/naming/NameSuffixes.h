// Suffixes of the principal characteristic group: the chain forms of ring
// suffixes and the join of parent, locant and suffix with the elision of the
// parent's final "e".
#pragma once

#include <string>
#include <string_view>

namespace tavlex {

// Replaces a ring form ("carboxylic acid", "carbaldehyde", "carbonitrile" …)
// by its chain form; true when it changed.
bool ChainSuffixForm(std::string& suffix);

// Parent, then "-" locants "-" when locants is not empty, then the suffix; the
// parent's final "e" goes before a suffix that begins with a vowel (not
// before the additive "oxide").
std::string JoinSuffix(std::string parent, std::string_view locants, std::string_view suffix);

} // namespace tavlex
