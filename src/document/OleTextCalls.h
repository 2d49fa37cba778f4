// ANSI forms of the OLE calls that take or give wide text. The program keeps its texts in the
// system's ANSI code page; these convert at the boundary. Each answers the OLE status:
// E_INVALIDARG for a missing output pointer, E_OUTOFMEMORY when the task allocator fails,
// otherwise the status of the call it wraps. On failure an output pointer is left none and
// nothing stays allocated.
#pragma once

#include <windows.h>

#include <ole2.h>

// A copy of the wide text in a new ANSI string from the task allocator (free it with
// CoTaskMemFree). A missing text gives a missing string and success.
HRESULT Ole_WideToAnsiAlloc(const wchar_t* wide, char** out);

// The class id as registry text ("{...}"), task-allocated.
HRESULT Ole_StringFromCLSIDA(REFCLSID classId, char** out);
// The same into the caller's buffer of the size (at most size - 1 characters and a zero).
HRESULT Ole_StringFromCLSIDToBuffer(REFCLSID classId, char* buffer, int size);
// The class's prog id, task-allocated.
HRESULT Ole_ProgIDFromCLSIDA(REFCLSID classId, char** out);

// The clipboard format and user type kept in a storage; the user type task-allocated.
HRESULT Ole_ReadFmtUserTypeStgA(IStorage* storage, CLIPFORMAT* format, char** userType);
// Writes them; the user type is converted into at most 511 wide characters.
HRESULT Ole_WriteFmtUserTypeStgA(IStorage* storage, CLIPFORMAT format, const char* userType);

// A file moniker for the path (at most 259 wide characters); the output is set to none first.
HRESULT Ole_CreateFileMonikerA(const char* path, IMoniker** out);
// An embedded object made from the file (the path in at most 511 wide characters).
HRESULT Ole_CreateFromFileA(REFCLSID classId, const char* path, REFIID interfaceId, DWORD render,
                            FORMATETC* format, IOleClientSite* site, IStorage* storage, void** out);
