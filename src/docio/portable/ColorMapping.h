// Which entry of a document window's palette each colour of a stream's colour table takes when
// the stream is read: the four fixed entries keep their places, a colour the palette holds from
// entry 4 on takes that entry, and a new colour is added while the palette has fewer than 20
// entries; once it is full a new colour takes the nearest colour the palette holds.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Color.h"

// A colour table, and the palette a read fills, hold at most this many entries.
constexpr int32_t kMaxColorTableEntries = 20;

// fileColors: the stream's table, entry 0 on. palette: the window's colours, grown in place by the
// colours it takes on. The result maps each file index to a palette index; it is empty when the
// palette has fewer than 4 entries (the readers then use entry 3).
std::vector<int16_t> ColorMap_Build(const std::vector<RGBColor>& fileColors, std::vector<RGBColor>& palette);
