// Pointer moves over a document window: the object under the pointer that a press would act on
// is highlighted (the document's hover), and the pointer takes the shape that tells what a press
// with the current tool would do.
#pragma once

#include <windows.h>

#include "framework/portable/Geometry.h"

class Document;

// Sets the pointer shape and the hover for the pointer at a point of the document's window port
// (window pixels), with the modifier keys as the caller read them (Shift is given twice).
void DocWindow_TrackPointer(Document* document, Point where, bool shift, bool alt, bool ctrl, bool shiftAgain);
// The same for a WM_MOUSEMOVE of the document's window: its client point and the keys now down.
void DocWindow_PointerMoved(Document* document, LPARAM lParam);
// The tracking at a point in port coordinates with the modifier keys as they are now down.
void DocWindow_TrackPointerWithKeys(Document* document, Point where);
