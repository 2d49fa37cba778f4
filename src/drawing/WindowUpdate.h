// The window update of a document: the paint routine the document window runs between its
// begin-paint and end-paint, the gray desk with the page's border and shadow, the redraw of the
// invalid part of the drawing through the document's offscreen image (or directly), and the
// rendering of that image, which the idle work runs as well.
//
// Code that draws during a drag (the editing tools) redraws what it uncovered with
// Document_Update (document, its window port) after invalidating the area with
// Document::InvalidateRect; the offscreen image then copies the objects back without drawing
// them again.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVDrawing;
class VwPort;
class DrawSelection;

// Colours of the desk (16-bit channels).
constexpr uint16_t kDeskGray = 0xD000;
constexpr uint16_t kShadowGray = 0x6000;

// Paints the window of the port: desk, rulers and the invalid part of the drawing. True when the
// port belongs to a document (also when nothing was painted because the main window is hidden).
bool Document_PaintWindow(VwPort* port);
// The desk around the page, the page's black border and its three shadow lines; for a document
// without scroll bars all of it in the port's background colour.
void Document_DrawDesk(Document& document, VwPort* port);
// Redraws the invalid part of the current drawing into the port, then the page decorations.
void Document_Update(Document& document, VwPort* port);
// Brings the offscreen image up to date: 0, or the status of a failed drawing (the dirty area stays
// then); 0 and nothing done without a usable offscreen port.
OSErr Drawing_RenderOffscreen(SVDrawing* drawing, DrawSelection& selection);

// What the update asks of the text layer for the text being edited in place: the pixel area it
// takes (cut out of the clip) and the redraw of the text after the objects. Empty entries: the
// text's bounds, and no redraw.
struct WindowUpdateServices {
    Rect (*editedTextArea)(Document& document) = nullptr;
    void (*redrawEditedText)(Document& document, VwPort* port) = nullptr;
};
WindowUpdateServices& WindowUpdate_Services();
