// The built-in element data of the periodic table: one row per element 1..103.
#pragma once

#include <cstddef>

struct kvBuiltInElement {
    int number;
    const char* symbol;
    double mass;
    const char* massText; // the mass as written in the source
    int v1, v2, v3;
};

// The rows in ascending element number; count receives their number.
const kvBuiltInElement* kvBuiltInElements(size_t& count);
