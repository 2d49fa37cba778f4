// Test fixtures: reactions built from line notation, one component for each
// '.'-separated part, reactants first. Reaction atom numbers are then the
// reactant text's atom numbers followed by the product text's. Not part of
// the program.
#pragma once

#include "core/kvReaction.h"
#include "perception/tests/kvTestSmiles.h"

#include <memory>
#include <sstream>
#include <string>

namespace kvtest {

inline void AddComponents(kvReaction& rxn, const std::string& text, bool reactant) {
    std::istringstream parts(text);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, '.')) {
        rxn.AddComponent(*FromSmiles(part), reactant, !reactant, !first);
        first = false;
    }
}

// "reactants>>products"; either side may be empty.
inline std::unique_ptr<kvReaction> ReactionFrom(const std::string& text) {
    auto rxn = std::make_unique<kvReaction>();
    const size_t arrow = text.find(">>");
    const std::string left = text.substr(0, arrow);
    const std::string right = arrow == std::string::npos ? std::string() : text.substr(arrow + 2);
    if (!left.empty()) AddComponents(*rxn, left, true);
    if (!right.empty()) AddComponents(*rxn, right, false);
    return rxn;
}

} // namespace kvtest
