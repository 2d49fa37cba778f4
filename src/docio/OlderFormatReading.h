// Reading the older native format ("STRU" data and files that start with its signature) and the
// version-coded documents of the earliest versions into a drawing, and bringing the labels that
// such documents store the old way to the current form.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Status.h"

class Document;
class SVDrawing;
class SvSelection;
class VwStream;

// Placement modes of the older format: these two keep the objects where the stream put them;
// any other centres them on the paste point.
enum : int { kOlderPlaceAsStored = 2, kOlderPlaceAsStoredWhole = 3 };

// One stream of the older format into the document's current drawing, scaled to its bond length;
// the settings mode is that of Document_ReconcileSettings. 0; 521 for a version it does not know;
// -1 for a bond naming an atom outside the list; the storage's status for damaged or short data
// (shown as an alert). A failed read leaves the drawing as it was.
OSErr OlderFormat_Read(Document* document, VwStream* stream, int placement, const std::string& sourceName,
                       int settingsMode);
OSErr OlderFormat_ReadBlock(Document* document, const void* data, uint32_t length, int placement,
                            const std::string& sourceName, int settingsMode);

// A version-coded document into the drawing and its document: 526 for a stream without an
// accepted version code, 535 for damaged data; a failed read leaves the drawing as it was. The
// progress window it opens is the caller's to close (progressOpened tells).
OSErr ReadVersionCodedDocument(SVDrawing* drawing, VwStream* stream, bool& progressOpened);

// The labels of the selection's atoms in the current form: plain captions lying on atoms become
// their labels, placement codes become justifications, stacked labels several lines, and the
// control characters style runs. Always 0.
OSErr OlderDocument_ConvertLabels(SvSelection& selection);
