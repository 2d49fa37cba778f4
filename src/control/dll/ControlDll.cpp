// The entry points of the control library: the library's entry (which only notes its module;
// the engine starts with the first class object or control, on the caller's thread, and stops
// when the last object has gone) and the four functions of an in-process COM server.
#include <windows.h>

#include <ole2.h>
#include <olectl.h>

#include <map>
#include <string>
#include <vector>

#include "control/ControlClass.h"
#include "control/ControlIds.h"
#include "control/ControlLock.h"
#include "control/ControlModule.h"
#include "control/Registrar.h"
#include "ole/GuidText.h"
#include "ole/OleRegistration.h"

namespace {

constexpr int kRegistryScript = 101;

HRESULT RunScript(bool registering) {
    HMODULE module = Control_ModuleHandle();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kRegistryScript), "REGISTRY");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes) return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
    const std::string script(bytes, SizeofResource(module, found));
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    const std::map<std::string, std::string> replacements{{"MODULE", path},
                                                          {"CLSID", Guid_BracedText(CLSID_SkelvaneCtl)},
                                                          {"LIBID", Guid_BracedText(LIBID_SkelvaneControl7)}};
    return Registrar_Run(script, replacements, registering);
}

// The type library carried in the library file or, when that cannot be loaded, the one in the
// file of the same path with the extension ".tlb"; path becomes the file it was read from.
HRESULT LoadOwnLibrary(ITypeLib** library, std::string& path) {
    *library = nullptr;
    char module[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(Control_ModuleHandle(), module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    std::string beside = module;
    const size_t slash = beside.find_last_of("\\/"), dot = beside.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) beside.erase(dot);
    HRESULT hr = E_FAIL;
    for (const std::string& candidate : {std::string(module), beside + ".tlb"}) {
        wchar_t wide[MAX_PATH] = {};
        if (!MultiByteToWideChar(CP_ACP, 0, candidate.c_str(), -1, wide, MAX_PATH)) continue;
        hr = LoadTypeLibEx(wide, REGKIND_NONE, library);
        if (SUCCEEDED(hr) && *library) {
            path = candidate;
            return S_OK;
        }
        *library = nullptr;
    }
    return FAILED(hr) ? hr : TYPE_E_CANTLOADLIBRARY;
}

// A registry key under HKEY_CLASSES_ROOT with its values and subkeys, as read.
struct KeyTree {
    std::string path;
    std::vector<std::pair<std::string, std::pair<DWORD, std::vector<BYTE>>>> values;
    std::vector<KeyTree> subkeys;
};

bool ReadKeyTree(HKEY parent, const std::string& name, const std::string& path, KeyTree& out) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    out.path = path;
    char entry[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof entry, type = 0, size = 0;
        if (RegEnumValueA(key, i, entry, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(size);
        length = sizeof entry;
        if (RegEnumValueA(key, i, entry, &length, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
        data.resize(size);
        out.values.push_back({entry, {type, std::move(data)}});
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof entry;
        if (RegEnumKeyExA(key, i, entry, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        KeyTree sub;
        if (ReadKeyTree(key, entry, path + "\\" + entry, sub)) out.subkeys.push_back(std::move(sub));
    }
    RegCloseKey(key);
    return true;
}

void WriteKeyTree(const KeyTree& tree) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, tree.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& [name, value] : tree.values)
        RegSetValueExA(key, name.empty() ? nullptr : name.c_str(), 0, value.first, value.second.data(),
                       static_cast<DWORD>(value.second.size()));
    RegCloseKey(key);
    for (const KeyTree& sub : tree.subkeys)
        WriteKeyTree(sub);
}

// The Interface keys of the library's interfaces that another library registered: the object,
// selection, menu and data-object interfaces belong to the program's library, whose
// description the marshaller must find for the program's objects. The system's registration
// of this library would point them here and its removal would delete them.
std::vector<KeyTree> InterfacesOfOtherLibraries(ITypeLib* library) {
    std::vector<KeyTree> kept;
    const std::string own = Guid_BracedText(LIBID_SkelvaneControl7);
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        TYPEKIND kind{};
        if (FAILED(library->GetTypeInfoType(i, &kind)) || (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH))
            continue;
        ITypeInfo* info = nullptr;
        TYPEATTR* attributes = nullptr;
        if (FAILED(library->GetTypeInfo(i, &info)) || !info) continue;
        if (SUCCEEDED(info->GetTypeAttr(&attributes)) && attributes) {
            const std::string path = "Interface\\" + Guid_BracedText(attributes->guid);
            info->ReleaseTypeAttr(attributes);
            char owner[64] = {};
            LONG size = sizeof owner;
            KeyTree tree;
            if (RegQueryValueA(HKEY_CLASSES_ROOT, (path + "\\TypeLib").c_str(), owner, &size) ==
                    ERROR_SUCCESS &&
                _stricmp(owner, own.c_str()) != 0 && ReadKeyTree(HKEY_CLASSES_ROOT, path, path, tree))
                kept.push_back(std::move(tree));
        }
        info->Release();
    }
    return kept;
}

void RestoreInterfaces(const std::vector<KeyTree>& kept) {
    for (const KeyTree& tree : kept) {
        Reg_DeleteClassesKey(tree.path);
        WriteKeyTree(tree);
    }
}

// Registers the library (under the neutral locale too, where the marshaller looks), leaving the
// shared interfaces to the library that registered them.
HRESULT RegisterTypeLibrary() {
    ITypeLib* library = nullptr;
    std::string path;
    const HRESULT loaded = LoadOwnLibrary(&library, path);
    if (FAILED(loaded)) return loaded;
    const std::vector<KeyTree> kept = InterfacesOfOtherLibraries(library);
    const HRESULT hr = TypeLib_Register(library, path, std::string());
    RestoreInterfaces(kept);
    library->Release();
    return hr;
}

// Removes the library's registration, the neutral-locale entry with it, and the keys of its own
// interfaces; the shared interfaces' keys stay with the library that registered them.
void UnregisterTypeLibrary() {
    ITypeLib* library = nullptr;
    std::string path;
    std::vector<KeyTree> kept;
    if (SUCCEEDED(LoadOwnLibrary(&library, path))) kept = InterfacesOfOtherLibraries(library);
    UnRegisterTypeLib(LIBID_SkelvaneControl7, 7, 0, 0x409, SYS_WIN64);
    const std::string key = "TypeLib\\" + Guid_BracedText(LIBID_SkelvaneControl7);
    Reg_DeleteClassesKey(key + "\\7.0");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str()); // only when no other version is left
    RestoreInterfaces(kept);
    if (library) library->Release();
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
        UnregisterTypeLibrary();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
