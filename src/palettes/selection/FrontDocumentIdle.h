// Idle work of the front document that the shell's timed idle tick runs: the moving outline of
// the selection.
#pragma once

#include <cstdint>

// One step of the selection outline of the front document, at most every 10 ticks, while no
// mouse button is down and its window is shown and not minimized.
void App_AnimateSelectionOutline();
// The tick of the last step (0 before the first); tests set it to start a step at once.
uint32_t& App_LastOutlineTick();
