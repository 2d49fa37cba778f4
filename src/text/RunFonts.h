// The font a text run is set in: the run's own family, except that a bitmap family (one that
// neither scales smoothly nor turns with a rotated text) is replaced by Courier New. Laying out,
// measuring and drawing all ask here, so that what is measured is what is drawn.
#pragma once

#include <cstdint>

struct VwFontRecord;

// The font record of a run's request (size in points, escapement in tenths of a degree).
VwFontRecord* Text_LookupRunFont(int16_t number, double points, uint8_t style, int16_t escapement);
// The family number that a request in the family draws with.
int16_t Text_RunFontNumber(int16_t number, uint8_t style);
// A bitmap font: variable pitch, neither vector, TrueType nor a device font.
bool Text_IsBitmapFont(const VwFontRecord* record);
