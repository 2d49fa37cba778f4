// The geometry of the graded fill of a polygon: the highlight toward the upper left of the
// outline, and the shrunk copies of the outline that move toward it step by step.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

// The highlight of an outline in pixels: its offset from the outline's centroid (whole pixels,
// toward the upper left) and the centroid itself.
struct ShadeHighlight {
    DPoint centre;
    DPoint offset;
};
ShadeHighlight Shade_ComputeHighlight(const std::vector<DPoint>& points);

// Step i of n: the outline shrunk about its centre toward an eighth of its size at the last
// step and moved the same fraction of the way to the highlight.
std::vector<DPoint> Shade_StepOutline(const std::vector<DPoint>& points, const ShadeHighlight& highlight,
                                      int32_t step, int32_t steps);

// The number of colour levels for a size: min(32, size truncated), at least 1.
int32_t Shade_LevelCount(double size);
