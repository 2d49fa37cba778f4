// Retained names of acids and their derivatives: a parent and the suffix of
// its principal group replaced by one name ("benzene" with "carboxylic acid"
// is "benzoic acid", "pyridine" with "-3-carboxylic acid" "nicotinic acid").
#pragma once

#include <string>

namespace tavlex {

// Functional classes of a name that select a form of the retained names.
enum FunctionalClass : int {
    kNoFunctionalClass = 0,
    kAmideForm = 1,
    // The amic acids of diacids: the amide on the neighbour atom of the acid
    // group's parent atom (2), one further (3) or two further (4).
    kCarbamoylForm2 = 2,
    kCarbamoylForm3 = 3,
    kCarbamoylForm4 = 4,
    kAmideClass = 5,
    kHydrazideClass = 6,
    kOximeClass = 7,
};

// Replaces the end of parent and the suffix (its locants included, such as
// "-3-carboxylic acid") by the retained name; true when it did, the suffix
// is then empty. The stem before a matched parent ending stays.
bool ApplyRetainedAcidName(std::string& parent, std::string& suffix,
                           int functionalClass = kNoFunctionalClass);

} // namespace tavlex
