// The Structure and Object menu commands of this folder that work on labels, stereo descriptors,
// attachments and frames: registered once at start-up.
#pragma once

void LabelCommands_Install();
