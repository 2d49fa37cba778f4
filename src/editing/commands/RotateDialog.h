// The Object menu's Rotate... command: a dialog asks for an angle and a direction (kept for the
// run of the program) and whether atom labels turn too, then turns the selection.
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class SvSelection;


// The values the dialog offers next: the angle in degrees and the chosen radio item (5 clockwise,
// 6 counter-clockwise).
struct RotateDialogValues {
    double angle = 0.0;
    int32_t direction = 5;
};
RotateDialogValues& RotateDialog_Values();

// The angles Rotate accepts: finite, not 0, and at most this many degrees either way ("nan",
// "inf" and numbers beyond it keep the button disabled).
constexpr double kRotateDialogMaxAngle = 3600.0;
bool RotateDialog_AcceptsAngle(double degrees);

// Runs the dialog for the selection when its document may be changed.
void RotateDialog_Run(SvSelection* selection);
