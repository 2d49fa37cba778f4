// The byte correspondence between Mac OS Roman, in which older documents store their text, and
// Windows code page 1252. Bytes below 128 are the same in both; a character without a
// counterpart becomes 127, and the conversion then reports -232.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"

// -232: characters not representable in the standard font encoding.
constexpr OSErr kCharsNotRepresentable = -232;
constexpr uint8_t kNoCounterpart = 127;

uint8_t MacRoman_ToWindowsByte(uint8_t mac);
uint8_t MacRoman_FromWindowsByte(uint8_t windows);

// Converts the bytes in place; -232 when one of them became 127, else 0.
OSErr MacRoman_ToWindows(char* text, int32_t length);
OSErr MacRoman_FromWindows(char* text, int32_t length);
