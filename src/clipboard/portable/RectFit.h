// Fitting a picture's pixel rectangle into a requested size.
#pragma once

#include "framework/portable/Geometry.h"

// False when width or height is not positive or the resolution not above 0. A rectangle that fits
// is centred in a box of exactly width x height and keeps the resolution; a larger one keeps its
// centre and grows along its shorter side to the requested proportions, and the resolution grows
// by the same factor.
bool Rect_FitInto(double resolution, int32_t width, int32_t height, Rect& rect, double& fittedResolution);
