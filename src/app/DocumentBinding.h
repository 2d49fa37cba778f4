// Document file binding: the file a document is bound to (and keeps open while it is edited),
// the lookups of open documents by file and by window, the storage state, the untitled title,
// and the check every change runs first (is the file still there and writable?).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"
#include "app/Messages.h"

class Document;
class VwFileSpec;
class VwPort;

// Storage states of a document.
constexpr int32_t kStorageUntitled = 0;
constexpr int32_t kStorageStationery = 1;
constexpr int32_t kStorageFile = 2;
constexpr int32_t kStorageDdeClient = 3;

constexpr int16_t kMsgUntitledTemplate = 13;   // "Untitled ^-#"
constexpr int16_t kMsgDefaultStationery = 54;  // "New Document.svs"
constexpr int16_t kListStationeryPrefixes = 4; // "New "
constexpr int16_t kMsgFileNoLongerAvailable = 559;
constexpr int16_t kMsgProceedWithCopy = 560;
constexpr int16_t kMsgFileLocked = 88; // "that file is locked or cannot be written"

// The read-only flag (set when the user opened the document read-only; such a document is never
// marked modified) and the stationery file spec of an untitled document made from a style
// sheet. The shell keeps them beside the document, by its serial number.
bool Document_IsReadOnly(const Document* document);
void Document_SetReadOnly(Document* document, bool readOnly);
const VwFileSpec* Document_StationerySpec(const Document* document);
void Document_SetStationerySpec(Document* document, const VwFileSpec* spec);
// Drops what the shell keeps beside a document that is closing.
void Document_ForgetBinding(const Document* document);
// True when the document is bound to a named file.
bool Document_HasFileSpec(const Document* document);

// Binds the document to a copy of the file spec, or to none: the old file is closed (a
// failure is reported) and the title becomes the file's name when the document has a window.
void Document_SetFileSpec(Document* document, const VwFileSpec* spec);

Document* Document_FindByFileSpec(const VwFileSpec& spec);
Document* Document_FindByWindow(const VwPort* port); // none for no port

// 0 untitled, 1 from stationery, 2 bound to a file, 3 held for a DDE client (0 for none); a stored
// 0 is derived from the file and stationery file specs.
int32_t Document_GetStorageState(const Document* document);
void Document_SetStorageState(Document* document, int32_t state);

// Gives the document its untitled title from the template string (callers pass 13) and the
// stationery name; raises the untitled counter on every call.
void Document_UpdateWindowTitle(Document* document, int16_t templateStringId);
// The untitled counter (the DDE EDIT command takes one step back).
int16_t& Document_UntitledCounter();

// Retitles the document as untitled (its file spec stays), stores message 559 naming
// the file and the status, and answers 741.
OSErr Document_FileNoLongerAvailable(Document* document, const VwFileSpec* spec, OSErr status);

// 0 when the document may change; else the status after the report routine (when given) has
// shown it or asked whether to go on with an untitled copy.
OSErr Document_CheckChangeable(Document* document, Err_ReportFunction report);
// True when a document is given and its check (reported through Err_ReportIfError) passed.
bool Document_CanChange(Document* document);

// Invalidates the document's window (mode 1: the whole port) and marks the document modified.
void Document_InvalidateWindow(Document* document, int32_t mode);

// The name without its extension when the file-type table knows the extension.
std::string FileName_StripKnownExtension(const std::string& name);
