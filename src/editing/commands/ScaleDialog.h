// The Object menu's Scale... command (Ctrl+K): a dialog asks how to scale the selection - so that
// its median bond gets the document's fixed bond length or a typed length, or by a percentage -
// and whether atom labels scale too; the scaling is one undo step that Repeat can apply again.
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class SvSelection;


// The factors the dialog accepts: above 1 % and at most 10000 %.
bool ScaleDialog_AcceptsFactor(double factor);

// Runs the dialog for the selection when its document may be changed.
void ScaleDialog_Run(SvSelection* selection);
// Registers command 243.
void ScaleDialog_Install();
