// The core's atom-atom mapping of a drawn reaction: the reactant and product connection tables
// become one core reaction (reactant atoms first), the given pairs are fixed in it, the mapper
// runs within a time budget and returns what it has when the time is up, and the answer comes
// back by record: the product record of every reactant record, and the reaction-centre status of
// every bond record (a bond record without a core bond keeps status 0).
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/portable/ConnTable.h"

struct ReactionRecordPair {
    int32_t reactant = -1; // atom record of the reactant table
    int32_t product = -1;  // atom record of the product table
};

struct ReactionCoreMapping {
    std::vector<int32_t> productOf;          // per reactant atom record: product record, -1 none
    std::vector<int32_t> reactantBondStatus; // per reactant bond record
    std::vector<int32_t> productBondStatus;  // per product bond record
};

// Pairs naming records outside the tables are skipped. An empty side maps nothing. Core
// exceptions pass through.
ReactionCoreMapping ReactionCore_Map(const ConnTable& reactants, const ConnTable& products,
                                     const std::vector<ReactionRecordPair>& fixed, int budgetMs);
