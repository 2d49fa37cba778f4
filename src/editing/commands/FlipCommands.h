// The Flip Horizontal and Flip Vertical commands of the Object menu: the selection is mirrored
// across the centre line of its bounds, and a part of a structure joined to the unselected rest
// at one or two atoms is put back onto those atoms. A curve in point editing mirrors its points.
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class SvSelection;

// Command ids: 238 and 239 swap stereo bonds only with Alt held, 240 and 241 always.

// The command body for one of the four ids (other ids do nothing); one undo step "Flip".
void Selection_Flip(SvSelection* selection, uint16_t id);

// Registers the flip and rotate commands and the rotation handle's services.
void FlipCommands_Install();
