// Check Structure: the chemical analysis of the selection made afresh and its problems walked in
// "Possible Error in Drawing", or "No errors found." when there are none and the caller wants to
// hear it. Commands that act on a structure check it first with the all-clear message off.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class SvSelection;

constexpr int16_t kStrNoErrorsFound = 693;

// 0 when the walk ended with Ignore, Ignore All or there was nothing to walk; -128 when the user
// chose Stop; the analysis' own status when it failed.
OSErr CheckStructure(SvSelection& selection, bool reportAllClear);

// Command 355: the check with the all-clear message.
OSErr Cmd_CheckStructure(SvSelection* target);
