// The front document window: the one palettes, dialogs and commands work on.
#pragma once

class VwPort;

// The front-most visible document window's port, or none.
VwPort* Doc_GetFrontWindow();
