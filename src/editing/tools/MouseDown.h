// The editing layer's one entry for a press of the left mouse button in a document window: it
// finds the drawing and object under the press, settles the presses that do not depend on the
// tool and hands the rest to the routine of the current tool. The small tools (atom marking,
// free sites, the eraser) are carried out here, with the shared beep-then-alert of a miss.
#pragma once

#include <cstdint>
#include <string>

#include "app/PressServices.h"
#include "framework/portable/Geometry.h"

class Document;
class SVAtom;
class SVDrawing;

// A press in the front document window. where is in window pixels (port coordinates); clickCount
// is 0 for a single press, 1 for a double and 2 for a triple click; stillDown is true when the
// button is still held after the double-click wait (the press is a drag). Ends by telling the
// document's change listeners, by whatever path it is left. A view-only document ignores it. A
// press that fails by an exception is taken back (its open undo step and the steps it closed)
// and reported through the press services; no exception leaves it.
void Tool_MouseDown(Document* document, Point where, int32_t clickCount, bool stillDown, bool shift,
                    bool option, bool control);

// Whether a press of the tool type goes into the table cell under it. The selection and table
// tools work on the table itself; every drawing tool draws in the cell.
bool Tool_WorksInCells(int32_t toolType);
// The drawing a press of the tool at a window point of `drawing` works in, with `point` the
// press in that drawing's units: the innermost cell drawing under it, unless the tool does not
// work in cells or the table there keeps the press (it is selected whole, or the press falls on
// one of its selected cells). The pointer asks the same, so that it hovers what a press takes.
SVDrawing* Tool_PressDrawing(SVDrawing& drawing, Point where, int32_t toolType, DPoint& point);

// The count of presses the current tool could not use; a use resets it.
int16_t Tool_MissCount();
void Tool_SetMissCount(int16_t count);
// A miss: beeps for the first two, then shows the note alert with the message every time.
void Tool_Miss(int16_t message);

// The count of an atom's substituent kind (1 free sites, 2 up to, 3 exactly) raised (or, with
// lower, lowered) by one, with undo; raising a kind the atom does not have starts it at 0.
void Tool_ChangeFreeSites(SVAtom& atom, bool lower, int32_t kind = 1);

// The pen width of presses: the drawing's line width in pixels, halves away from zero, at least 1.
int32_t Tool_PenWidthPixels(double lineWidth, double scale);

// Messages of tools that need an object under the press.
constexpr int16_t kAlertClickAtom = 602;
constexpr int16_t kAlertClickObject = 605;
