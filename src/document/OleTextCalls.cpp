// ANSI forms of the OLE calls with wide text: conversions with the system's functions between
// the ANSI code page and wide text, and task-allocated results.
#include "document/OleTextCalls.h"

#include <objbase.h>

#include <cwchar>

namespace {

constexpr DWORD kTaskMemory = 1; // MEMCTX_TASK

// The ANSI text in a wide buffer of the given size, cut to fit and always ended by a zero.
template <size_t N> void ToWide(const char* text, wchar_t (&buffer)[N]) {
    buffer[0] = L'\0';
    if (!text || !*text) return;
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, static_cast<int>(N)) > 0) return;
    // Too long for the buffer: the characters that fit.
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (needed <= 0) {
        buffer[0] = L'\0';
        return;
    }
    wchar_t* whole = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof(wchar_t) * static_cast<size_t>(needed)));
    if (!whole) {
        buffer[0] = L'\0';
        return;
    }
    MultiByteToWideChar(CP_ACP, 0, text, -1, whole, needed);
    wcsncpy(buffer, whole, N - 1);
    buffer[N - 1] = L'\0';
    CoTaskMemFree(whole);
}

// Converts a task-allocated wide result and frees it.
HRESULT TakeWide(HRESULT status, wchar_t* wide, char** out) {
    if (FAILED(status)) {
        CoTaskMemFree(wide);
        return status;
    }
    const HRESULT converted = Ole_WideToAnsiAlloc(wide, out);
    CoTaskMemFree(wide);
    return converted;
}

// A text the system gives for a class id (its registry text, its prog id), as ANSI text.
HRESULT ClassText(HRESULT(STDAPICALLTYPE* call)(REFCLSID, LPOLESTR*), REFCLSID classId, char** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    wchar_t* wide = nullptr;
    const HRESULT status = call(classId, &wide);
    return TakeWide(status, wide, out);
}

} // namespace

HRESULT Ole_WideToAnsiAlloc(const wchar_t* wide, char** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!wide) return S_OK;
    // As many bytes as the text takes in the code page (one a character in a single-byte page).
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return HRESULT_FROM_WIN32(GetLastError());
    IMalloc* allocator = nullptr;
    if (FAILED(CoGetMalloc(kTaskMemory, &allocator)) || !allocator) return E_OUTOFMEMORY;
    char* text = static_cast<char*>(allocator->Alloc(static_cast<SIZE_T>(bytes)));
    if (!text) {
        allocator->Release();
        return E_OUTOFMEMORY;
    }
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, text, bytes, nullptr, nullptr) <= 0) {
        const HRESULT failed = HRESULT_FROM_WIN32(GetLastError());
        allocator->Free(text);
        allocator->Release();
        return failed;
    }
    allocator->Release();
    *out = text;
    return S_OK;
}

HRESULT Ole_StringFromCLSIDA(REFCLSID classId, char** out) { return ClassText(StringFromCLSID, classId, out); }

HRESULT Ole_StringFromCLSIDToBuffer(REFCLSID classId, char* buffer, int size) {
    if (!buffer || size <= 0) return E_INVALIDARG;
    buffer[0] = '\0';
    char* text = nullptr;
    const HRESULT status = Ole_StringFromCLSIDA(classId, &text);
    if (FAILED(status)) return status;
    lstrcpynA(buffer, text, size);
    CoTaskMemFree(text);
    return status;
}

HRESULT Ole_ProgIDFromCLSIDA(REFCLSID classId, char** out) { return ClassText(ProgIDFromCLSID, classId, out); }

HRESULT Ole_ReadFmtUserTypeStgA(IStorage* storage, CLIPFORMAT* format, char** userType) {
    if (!userType) return E_INVALIDARG;
    *userType = nullptr;
    wchar_t* wide = nullptr;
    const HRESULT status = ReadFmtUserTypeStg(storage, format, &wide);
    return TakeWide(status, wide, userType);
}

HRESULT Ole_WriteFmtUserTypeStgA(IStorage* storage, CLIPFORMAT format, const char* userType) {
    if (!userType) return E_INVALIDARG;
    wchar_t wide[512];
    ToWide(userType, wide);
    return WriteFmtUserTypeStg(storage, format, wide);
}

HRESULT Ole_CreateFileMonikerA(const char* path, IMoniker** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    wchar_t wide[260];
    ToWide(path, wide);
    return CreateFileMoniker(wide, out);
}

HRESULT Ole_CreateFromFileA(REFCLSID classId, const char* path, REFIID interfaceId, DWORD render,
                            FORMATETC* format, IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    wchar_t wide[512];
    ToWide(path, wide);
    return OleCreateFromFile(classId, wide, interfaceId, render, format, site, storage, out);
}
