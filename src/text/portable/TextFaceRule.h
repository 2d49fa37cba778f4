// How the face commands of the Style menu change a face byte: the face state (the common face of
// what is selected, toggled by each command) decides whether a command turns its bits on or off;
// subscript and superscript exclude each other.
#pragma once

#include <cstdint>

// The face byte x after face command f, with the face state s.
uint8_t Text_ApplyFaceRule(uint8_t f, uint8_t x, uint8_t s);
// The face state after command f (Plain clears it; script commands first drop the other script).
uint8_t Text_ToggleFaceState(uint8_t f, uint8_t s);
// A size in document units that the style commands accept: 1 to 999 points.
bool Text_SizeInRange(double size, double twipsPerPixel);
