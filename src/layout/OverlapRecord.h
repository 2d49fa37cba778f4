// One close pair found by the overlap potential, and the list the caller
// hands in to collect them.
#pragma once

#include <cstdint>
#include <vector>

struct OverlapRecord {
    // 0 bond-bond, 1 atom-bond, 2 atom-atom.
    int32_t kind = 0;
    int16_t first = -1;
    int16_t second = -1;
    // Squared distance over the squared bond length.
    double u = 0.0;
    // The pair's term in the potential.
    double term = 0.0;
    // 1 for a bond crossing and for an atom lying exactly on a bond.
    int32_t flag = 0;
};

using OverlapList = std::vector<OverlapRecord>;
