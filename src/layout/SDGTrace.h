// The layout's trace switch and the small helpers its trace lines use. The
// trace goes to the core's diagnostic log and only while the switch is on.
#pragma once

#include "core/kvPoint.h"

#include <cstdint>

// The process-wide trace switch: set by each run from its mode, read by every
// trace line of the layout.
bool SDG_Tracing();
void SDG_SetTracing(bool on);

// 16-bit hashes of a double and of a point for the traces ("h=%X").
uint16_t SDG_TraceHash(double value);
uint16_t SDG_TraceHash(const kvPoint2& point);
