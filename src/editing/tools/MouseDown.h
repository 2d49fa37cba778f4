// The editing layer's one entry for a press of the left mouse button in a document window: it
// finds the drawing and object under the press, settles the presses that do not depend on the
// tool and hands the rest to the routine of the current tool.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class Document;

// A press in the front document window. where is in window pixels (port coordinates); clickCount
// is 0 for a single press, 1 for a double and 2 for a triple click; stillDown is true when the
// button is still held after the double-click wait (the press is a drag). Ends by telling the
// document's change listeners, by whatever path it is left. A view-only document ignores it.
void Tool_MouseDown(Document* document, Point where, int32_t clickCount, bool stillDown, bool shift,
                    bool option, bool control);
