// The toolbox tick count: sixtieths of a second since the program start, read from the host
// layer's millisecond clock (host::TickCount, which tests fake with host::SetFakeClock).
#pragma once

#include <cstdint>

// The program start tick in milliseconds of host::TickCount, noted by the shell at start-up
// (0 until then).
void Time_SetStartTick(uint32_t milliseconds);
uint32_t Time_GetStartTick();

// Sixtieths of a second from start to now, both in wrapping 32-bit milliseconds; the product is
// taken in 64 bits, so it does not overflow however long the program runs.
uint32_t Time_TicksBetween(uint32_t startMilliseconds, uint32_t nowMilliseconds);
// Sixtieths of a second since the program start tick.
uint32_t Time_TickCount();
