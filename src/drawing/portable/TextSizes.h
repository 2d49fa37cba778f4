// Font-size steps of texts: the next larger and smaller size of the size menus and of the
// script characters (subscripts and superscripts are set two steps smaller). Sizes are whole
// document units; the steps depend on the screen's document units per pixel.
#pragma once

#include <cstdint>

// The next size step up and down for a size, with twipsPerPixel document units per screen pixel.
int32_t Text_LargerSize(int32_t size, double twipsPerPixel);
int32_t Text_SmallerSize(int32_t size, double twipsPerPixel);
// The size of script characters: two steps smaller.
int32_t Text_ScriptSize(int32_t size, double twipsPerPixel);
