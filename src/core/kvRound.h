// kvRound: the core's rounding of a double to the nearest 32-bit integer,
// halves away from zero (2.5 gives 3, -2.5 gives -3).
#pragma once

#include <cstdint>

inline int32_t kvRound(double v) {
    return static_cast<int32_t>(v > 0.0 ? v + 0.5 : v - 0.5);
}
