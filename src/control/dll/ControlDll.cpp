// The entry points of the control library: the library's entry (which only notes its module;
// the engine starts with the first class object or control, on the caller's thread, and stops
// when the last object has gone) and the four functions of an in-process COM server.
#include <windows.h>

#include <ole2.h>
#include <olectl.h>

#include <cwchar>
#include <map>
#include <string>

#include "control/ControlClass.h"
#include "control/ControlIds.h"
#include "control/ControlLock.h"
#include "control/ControlModule.h"
#include "control/Registrar.h"

namespace {

constexpr int kRegistryScript = 101;

std::string GuidText(const GUID& g) {
    wchar_t wide[64] = {};
    StringFromGUID2(g, wide, 64);
    char text[64] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, 64, nullptr, nullptr);
    return text;
}

HRESULT RunScript(bool registering) {
    HMODULE module = Control_ModuleHandle();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kRegistryScript), "REGISTRY");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes) return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
    const std::string script(bytes, SizeofResource(module, found));
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    const std::map<std::string, std::string> replacements{
        {"MODULE", path}, {"CLSID", GuidText(CLSID_SkelvaneCtl)}, {"LIBID", GuidText(LIBID_SkelvaneControl7)}};
    return Registrar_Run(script, replacements, registering);
}

// Registers the type library carried in the library file or, when that cannot be loaded, the one
// in the file of the same path with the extension ".tlb".
HRESULT RegisterTypeLibrary() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(Control_ModuleHandle(), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
    if (FAILED(hr) || !library) {
        std::wstring beside = path;
        const size_t slash = beside.find_last_of(L"\\/");
        const size_t dot = beside.find_last_of(L'.');
        if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) beside.erase(dot);
        beside += L".tlb";
        hr = LoadTypeLibEx(beside.c_str(), REGKIND_NONE, &library);
        if (FAILED(hr) || !library) return FAILED(hr) ? hr : TYPE_E_CANTLOADLIBRARY;
        wcsncpy(path, beside.c_str(), MAX_PATH - 1);
    }
    hr = RegisterTypeLib(library, path, nullptr);
    library->Release();
    return hr;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        Control_SetModuleHandle(module);
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_SkelvaneCtl)) return CLASS_E_CLASSNOTAVAILABLE;
    try {
        if (!Control_StartEngine(Control_ModuleHandle())) return E_FAIL;
        return Control_ClassFactory()->QueryInterface(riid, out);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

STDAPI DllCanUnloadNow() {
    if (Control_ObjectCount() > 0 || Lock_Count() > 0) return S_FALSE;
    try {
        Control_StopEngine();
        Control_ReleaseTypeLib();
    } catch (...) {
    }
    return S_OK;
}

STDAPI DllRegisterServer() {
    try {
        const HRESULT hr = RunScript(true);
        return FAILED(hr) ? hr : RegisterTypeLibrary();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

STDAPI DllUnregisterServer() {
    try {
        RunScript(false);
        UnRegisterTypeLib(LIBID_SkelvaneControl7, 7, 0, 0x409, SYS_WIN64);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
