// Idle work of the front document: the moving outline of the selection that the shell's timed
// idle tick runs, and the duties of the idle step that come once a pass.
#pragma once

#include <cstdint>

// One step of the selection outline of the front document, at most every 10 ticks, while no
// mouse button is down and its window is shown and not minimized.
void App_AnimateSelectionOutline();
// The tick of the last step (0 before the first); tests set it to start a step at once.
uint32_t& App_LastOutlineTick();

// Set by the magnification code when it had to reduce a magnification to keep the drawing area
// within the window system's limits; the idle duties then tell the user, once a run.
bool& App_MagnificationAlertPending();
bool& App_MagnificationAlertShown();
// The second half of the idle step: the crossing grid of the front document's first drawing that
// has bonds waiting for it takes up to five of them (not in a template document); alert 750 when a
// magnification was reduced and the alert has not been shown in this run.
void App_IdleDuties();
