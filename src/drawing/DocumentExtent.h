// The page extent of a document: its pages, or the printer's page, with margins and overlap, and
// the scale kept within the limits the extent allows.
#pragma once

class Document;

// Sets the document's drawing area and its current drawing's extent from the page layout, limits
// the drawing's scale, and brings the scroll bars of the document's window up to date.
void Document_ComputeExtent(Document* document);
// True when the last extent computation had to limit the scale.
bool& DocWindow_MagnificationClamped();
