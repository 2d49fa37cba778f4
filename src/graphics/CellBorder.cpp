/*
 * Fills, overlays and merges border records. Merging and applying share the "mixed" constants: a
 * field that merging turns into "mixed" is one that applying passes over, so a merged value can be
 * written back to cells without levelling their differences.
 */
#include "graphics/CellBorder.h"

#include <cmath>

SVCellBorder CellBorder_Init(const SVDrawing& drawing) {
    SVCellBorder border;
    border.lineType = 1;
    border.width = drawing.Setting(SVSettingId::LineWidth).doubleValue;
    border.colorIndex = 3;
    border.value = 0;
    return border;
}

void CellBorder_Apply(SVCellBorder& target, const SVCellBorder& value) {
    if (value.width != kBorderWidthMixed) {
        target.width = value.width;
        target.value = 1;
    }
    if (value.colorIndex != kBorderColorMixed) {
        target.colorIndex = value.colorIndex;
        target.value = 1;
    }
    if (value.lineType != kBorderStyleMixed) {
        target.lineType = value.lineType;
        target.value = 1;
    }
}

void CellBorder_Merge(CellBorderAccumulator& accumulator, const SVCellBorder& border) {
    if (!accumulator.holds) {
        accumulator.border = border;
        accumulator.holds = true;
        return;
    }
    SVCellBorder& into = accumulator.border;
    if (into.colorIndex != border.colorIndex) into.colorIndex = kBorderColorMixed;
    // Widths within 0.5 count as equal, so 1.0 and 1.4 keep the first. After -1 is stored, any
    // width from 0 up differs by at least 1, so the field stays mixed.
    if (std::fabs(into.width - border.width) > 0.5) into.width = kBorderWidthMixed;
    if (into.lineType != border.lineType) into.lineType = kBorderStyleMixed;
}

int32_t CellBorder_Slot(int32_t side) {
    // The two numberings differ: kCellTop is side 0 but slot 1.
    switch (side) {
    case kCellLeft: return 0;
    case kCellTop: return 1;
    case kCellRight: return 2;
    case kCellBottom: return 3;
    default: return -1;
    }
}
