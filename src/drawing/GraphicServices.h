// What drawing calls of the graphics layer's port helpers (colour by index, pen widths in
// document units, wide and dashed lines), declared here as that layer specifies them.
#pragma once

#include <cstdint>

class SVDrawing;
class VwPort;

// While the black-and-white counter is above 0, colour index 0; else pure red for a highlighted
// object; else the colour-table entry of the index.
void Port_SelectColor(VwPort* port, int16_t colorIndex, bool highlighted);
