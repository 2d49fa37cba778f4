// Copy and paste: every format of the copy list put on the clipboard at once, the first format of
// the paste list that the clipboard offers and that inserts taken back as one undoable step, and
// the Edit menu's Cut, Copy, Paste, Clear and Select All on a document's objects.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

#include "document/SVDrawing.h"

class Document;
class ScrapList;
class SvScrapData;
struct VwPict;

// Copies the document's selection; -128 when the user stops at a structure warning.
OSErr Document_CopySelection(Document* document);
// Opens the clipboard (when asked), puts the picture (when given) and every member of the list.
OSErr Clipboard_PutAll(VwPict* picture, ScrapList& list, bool open);
bool Clipboard_CanPaste();
// Pastes into the drawing; mode 4 is a user's paste, which reports an empty clipboard. A drop
// point centres the pasted objects on it.
bool Document_Paste(SVDrawing* drawing, int16_t mode, const DPoint* dropPoint);

// A new invisible document of the source's settings holding what the scrap inserts (mode 1),
// with the foreground and background colours of the source window's palette; for the OLE server
// when it makes a document from data. -108 when nothing was inserted (the new document is closed
// again); the out argument is set on success only.
OSErr Document_NewFromScrap(Document* source, Document*& out, SvScrapData& scrap);

// The readers work with undo suspended: posts the records that take the objects a paste made
// (those of the drawing not in before) away again, and puts them in the new selection.
std::vector<SVObject*> Paste_RecordCreatedObjects(SVDrawing& drawing, const SVObjectSet& before);

// Cut 50, Copy 51, Paste 52, Clear 53, Select All 54 on the document's objects; 0 for the others.
OSErr Document_EditCommand(Document* document, int32_t command);

// Registers the Edit menu's object commands and the clipboard's answers to the menu state.
void Clipboard_InstallCommands();
