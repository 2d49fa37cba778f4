// SVXColorTable: a document's colours, referred to by index; entries 0 and 1
// (black and white) are fixed and never stored in a file.
#pragma once

#include <cstddef>
#include <vector>

#include "interchange/SVXTypes.h"

class SVXColorTable {
public:
    // Black, white, white, black.
    SVXColorTable();

    int AddColor(const SVXColor& color);
    // The first equal entry from index 0 (or 2 when skipping the first two), else -1.
    int FindColor(const SVXColor& color, bool skipFirstTwo) const;
    int FindOrAddColor(const SVXColor& color);

    std::vector<SVXColor> colors;
};
