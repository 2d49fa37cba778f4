// What a document's window keeps beside the document: its scroll bars, the rulers and cross-hair
// flags with the ruler marks, the cross-hair centre, the state of the offscreen image, the hovered
// part and the close options. The window code makes the record with the window and drops it when
// the document closes; drawing code reads it for the rulers, the desk and the window update.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class Document;
class SVDrawing;
class VwControl;

struct DocWindowFields {
    VwControl* hScroll = nullptr; // control id 33, a child port of the window
    VwControl* vScroll = nullptr; // control id 34
    VwControl* paneScroll = nullptr;
    bool rulers = false;    // "Show Rulers" at creation
    bool crossHair = false; // "Show XHair" at creation
    Point crossHairCentre;  // window pixels
    int32_t rulerMarkH = -1; // column of the mark in the top ruler
    int32_t rulerMarkV = -1; // row of the mark in the left ruler
    int32_t selectionMarks[4] = {-1, -1, -1, -1};
    bool saveWithoutAsking = false; // set by OLE and automation callers
    bool offscreenRendered = false;
    bool pageChanged = false;
};

// The record of a document (made on first use); none for no document.
DocWindowFields* Document_WindowFields(const Document* document);
// Drops the record of a closing document.
void Document_ForgetWindowFields(const Document* document);

// The drawing area of a document window: the visible drawing rectangle (without pane, rulers and
// scroll bars) where it meets the page, in port pixels of the scrolled window port.
Rect Document_DrawingAreaRect(const Document& document);

// The visible drawing rectangle of the document's window in port pixels: the port rectangle less
// the template pane, the scroll bars that are shown and the rulers.
Rect DocWindow_GetDrawingRect(const Document& document);
// The port origin that shows the drawing: a page smaller than the drawing rectangle is centred
// along that axis, otherwise the scroll bar's value decides (16 further up and left with rulers).
Point DocWindow_GetScrollOrigin(const SVDrawing* drawing);
// True when the scroll bar exists and is shown (its own style, whatever its parent's state).
bool DocWindow_BarShown(const VwControl* bar);

// Process-wide flag: 1 after the offscreen image was rendered and not yet copied to the window.
uint8_t& Drawing_OffscreenRendered();
