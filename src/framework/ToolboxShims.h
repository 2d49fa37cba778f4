// Toolbox services carried over to Windows: the system beep, leaving the program, the debug
// string and the highlight colours. (The tick count is framework/portable/TickCount.h.)
#pragma once

#include "framework/portable/Color.h"

#include <cstdint>

// Beeps at 1000 Hz for ticks (sixtieths of a second, a 16-bit value) times 1000 / 60 ms; a
// negative count does not beep.
void Sound_SysBeep(int32_t ticks);
// Where beeps go instead of the speaker (tests record them); none restores the speaker.
using BeepSink = void (*)(uint32_t frequency, uint32_t milliseconds);
BeepSink Sound_SetBeepSink(BeepSink sink);

[[noreturn]] void ExitToShell();

// Hands the text to the trace sink (level 'e'); answers the text.
const char* Debug_Str(const char* text);

RGBColor Color_GetHiliteColor();
RGBColor Color_GetHiliteTextColor();
