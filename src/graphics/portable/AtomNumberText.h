// The atom number that follows the one given last: 12a gives 13a, C12 gives C13, a gives b and,
// typed in the Symbol font, alpha gives beta. Empty when no rule applies.
#pragma once

#include <string>

std::string ObjectTag_NextAtomNumber(const std::string& last, bool symbolFont);
