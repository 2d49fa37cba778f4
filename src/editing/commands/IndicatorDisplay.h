// Atoms and bonds show their indicator tags: the recompute hook of the document model, the
// descriptor texts of the stereo codes and the apostrophe hot key that numbers atoms.
#pragma once

void IndicatorDisplay_Install();
