// The thirteen plain functions through which code in the host process reads and replaces the
// drawing of an engine instance without the control's COM interface. They use the C calling
// convention and 8-bit strings; what they hand out is given back to their own free functions.
// An instance handle is the opaque value SVP_GetPeer or SVP_GetID gave; an unknown handle gives
// 0, 0.0, null or nothing, and no message.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The library exports them by name (dll/ControlDll.def).
#define SVP_API extern "C"

// The control's version text, the answer to SVP_GetData type -1.
constexpr const char* kControlVersionText = "Skelvane Vesk Control 7.0";

SVP_API void* __cdecl SVP_GetPeer(int32_t id);
SVP_API void* __cdecl SVP_GetID(HWND window);
SVP_API int32_t __cdecl SVP_GetData(void* instance, int32_t type, char** out);
SVP_API void __cdecl SVP_FreeData(char* text);
// 0 when the data were put; otherwise the import's status (the page is then as it was).
SVP_API int32_t __cdecl SVP_PutData(void* instance, int32_t type, const char* text, int32_t length);
SVP_API void __cdecl SVP_Clear(void* instance);
SVP_API double __cdecl SVP_GetExactMass(void* instance, int32_t selectionOnly);
SVP_API double __cdecl SVP_GetMolWeight(void* instance, int32_t selectionOnly);
SVP_API int32_t __cdecl SVP_GetFormula(void* instance, int32_t selectionOnly, char** out);
SVP_API int32_t __cdecl SVP_GetAnalysis(void* instance, int32_t selectionOnly, char** out);
SVP_API HGLOBAL __cdecl SVP_GetPicture(void* instance);
SVP_API HGLOBAL __cdecl SVP_FreePicture(HGLOBAL picture);
SVP_API void __cdecl SVP_PutPicture(void* instance, HGLOBAL picture);

// The export of a type number's format from the document's current page: the text as the data
// functions hand it out (base64 for the binary formats); the export's status.
int16_t Control_ExportTypeNumber(class Document* document, int32_t type, std::string& text);
