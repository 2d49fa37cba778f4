// The functions the program file exports by name for libraries loaded into its process: the
// selection's copy, cut, paste and clear, new and opened documents, selecting, settings and
// preferences by key, status texts and the replacement of a drawing by interchange data. Data
// goes in and out in movable global blocks; the caller owns what it is given and hands it back
// with SVReturnHandle. Every export answers a 16-bit status widened with its sign (0 success,
// -50 a missing argument, an unknown or refused format or a document handle that names no open
// document, -61 a document that may not be changed, -108 no memory). Skelvane.def exports them
// by name with their fixed ordinals.
#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/portable/FileType.h"

extern "C" {
int32_t SVIsStructureSelected(void* document);
int32_t SVCutCurrentSelection(void* document, int32_t format, HGLOBAL* out);
int32_t SVCopyCurrentSelection(void* document, int32_t format, HGLOBAL* out);
int32_t SVPasteSelection(void* document, int32_t format, HGLOBAL data);
int32_t SVNewDocument(void** out);
int32_t SVOpenDocument(void** out, const char* path);
int32_t SVClearCurrentSelection(void* document);
int32_t SVCopyDocument(void* document, int32_t format, HGLOBAL* out);
int32_t SVSelectAll(void* document);
int32_t SVUnselectAll(void* document);
int32_t SVGetDocumentSetting(void* document, const char* key, HGLOBAL* out, int32_t* length);
int32_t SVSetDocumentSetting(void* document, const char* key, HGLOBAL value, int32_t length);
int32_t SVGetApplicationPreference(const char* key, HGLOBAL* out, int32_t* length);
int32_t SVSetApplicationPreference(const char* key, HGLOBAL value, int32_t length);
int32_t SVReturnHandle(HGLOBAL block);
int32_t SVGetApplicationErrorString(int32_t status, char* buffer, int32_t size);
int32_t SVReplaceDocumentWithSVXStream(void* document, HGLOBAL data);
}

// The type code of a format number (1 to 10); 0 for any other number.
TypeCode Export_FormatCode(int32_t format);
