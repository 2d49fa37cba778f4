// DecodeOrdinates: the y values of a JCAMP-DX data table, in plain or compressed form (squeezed,
// difference and duplicate characters), with the abscissa of each line skipped, the check value
// after a difference line dropped and the y factor applied.
#pragma once

#include <cstdint>
#include <vector>

class JcampLabelTable;

// Fills values with at most count y values, from the block's "XYDATA" table or, in page mode, from
// its page pageIndex + 1. A table that holds fewer ordinates gives only those (none are made up
// for the rest). False for a missing table, a wrong table header, or numbers beyond the 64-bit
// range.
bool DecodeOrdinates(const JcampLabelTable& block, std::vector<double>& values, int32_t count, bool pageMode,
                     int32_t pageIndex);
