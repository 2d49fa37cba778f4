// LayoutOptions: the options record a caller may hand to the layout. The
// layout reads the kekulisation request and the chain angle, and reads and
// rewrites the side codes; anything else in a caller's record is the caller's.
#pragma once

#include <cstdint>
#include <vector>

struct LayoutOptions {
    // 1: mark delocalised bonds before the layout; 2: solve their bond
    // orders; any other value: nothing.
    int32_t bondOrderStep = 0;
    // Chain angle in degrees; used when within 1..355, otherwise 120.
    int32_t chainAngle = 120;
    // One code per bond: low two bits 2 = no constraint, 0 or 1 = the side
    // flag of a double bond. Sized to the bond count by the caller.
    std::vector<int32_t> bondSides;
};
