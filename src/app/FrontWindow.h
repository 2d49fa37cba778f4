// The front document window: the one palettes, dialogs and commands work on.
#pragma once

class VwPort;

// The front-most visible document window's port, or none.
VwPort* Doc_GetFrontWindow();

// Where the program has no frame of document windows (the embeddable control), the host that
// holds the documents names the front one instead; empty: the frame's front document window.
using FrontWindowQuery = VwPort* (*)();
FrontWindowQuery& Doc_FrontWindowQuery();
