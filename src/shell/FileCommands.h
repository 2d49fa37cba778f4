// The File menu's commands (New Document, Open, Close, Close All, Save, Save As, Revert, Exit),
// the items of Open Special, the quit routine that Exit, the OLE server and automation share,
// and the making of new documents.
#pragma once

#include <cstdint>

#include "app/DocumentWindows.h"
#include "app/FileCommandServices.h"
#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;
class VwFileSpec;


// The commands' handler (16, 17, 19, 20, 21, 22, 23, 31).
OSErr FileCommands_Handle(Document* document, uint16_t commandId);
OSErr OpenSpecial_Handle(Document* document, uint16_t commandId);
OSErr Doc_New(Document** out, int32_t mode);
// The last used stationery (the style sheet last opened or saved), when its file still exists.
bool Stationery_GetLastUsed(VwFileSpec& out);
// The Save of a document (the save prompt of a closing window saves through it): a document held
// for a DDE client goes back to it, an untitled one goes through Save As (as a style sheet when it
// holds no object), the others are written to their file.
OSErr FileCommands_Save(Document* document);

