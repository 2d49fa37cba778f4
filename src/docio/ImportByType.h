// Importing the data of one file or clipboard item, named by its four-character type code, into a
// drawing: the structure formats of other programs are converted into an interchange tree, written
// as a binary interchange stream and read like a native document; afterwards the new objects are
// scaled to the document's bond length and placed in view.
#pragma once

#include <set>
#include <string>

#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

class SVDrawing;
class SVObject;
class SvSelection;

// Bits of the import mode.
enum : int { kImportWholeDocument = 1, kImportKeepPosition = 2 };

// Reads the data as the type names it. Select leaves the new objects selected. 0 on success; 536
// for a type this program cannot read; 741 with the stored message for data the reader refuses
// (the file's line for the text formats); 526 for an older native document of an unknown form.
OSErr Document_ImportStream(SVDrawing* drawing, const std::string& data, const std::string& name, TypeCode type,
                            bool select, int mode);

// Reads native or interchange bytes into the drawing; the objects that were not in before are the
// new ones: they are scaled to the document's bond length, placed, and their rings of delocalised
// bonds get circles when cleanUp is set.
OSErr Document_ReadInterchangeData(SVDrawing* drawing, const std::string& bytes, const std::set<SVObject*>& before,
                                   bool select, int mode, bool cleanUp);

// Scales the drawing's selection about its centre and moves it to the middle of the visible
// drawing area (keeping half a bond length from the page's top and left), or keeps its centre.
void Selection_PlaceImported(SVDrawing* drawing, double scale, bool keepPosition);

// Rings of three to eight delocalised bonds among the selection's bonds become rings of single
// bonds with a circle inside; lone delocalised bonds left between two such rings become single.
void Import_RedrawDelocalizedRings(SvSelection& selection);

// The 22 bytes that open the binary interchange stream of a converted structure format.
std::string Import_InterchangeHeader();
