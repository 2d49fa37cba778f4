#include "analysis/ClogPLibrary.h"

#include <windows.h>

#include <cctype>
#include <memory>

#include "core/host/dynlib.h"
#include "framework/Registry.h"

namespace {

constexpr const char* kFolderKey = "SOFTWARE\\Vornhalt\\Shared Tools\\BioByte\\CLogP";
constexpr const char* kLibraryName = "bb-clogp.dll";

// Both entry points: SMILES text, the float that receives the value, a pointer-sized value set
// to none before the call and a further int; 0 on success.
using CalcEntry = int(__cdecl*)(const char* smiles, float* value, void** detail, int* count);

struct ClogPState {
    bool tried = false;
    void* module = nullptr;
    CalcEntry calcLogP = nullptr;
    CalcEntry calcCmr = nullptr;
    std::string folder;
    std::unique_ptr<std::string> testFolder;
};

ClogPState& State() {
    static ClogPState state;
    return state;
}

// Only a full path names the library: a relative folder would resolve from the current directory.
bool IsFullPath(const std::string& path) {
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        (path[2] == '\\' || path[2] == '/'))
        return true;
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

std::string RegisteredFolder() {
    if (State().testFolder) return *State().testFolder;
    PrivateHeap value;
    const char* text = nullptr;
    if (!CRegistry(HKEY_LOCAL_MACHINE).QueryValue(kFolderKey, "path", value) || !value.GetText(text) || !text)
        return std::string();
    return text;
}

void Load(ClogPState& state) {
    if (!IsFullPath(state.folder)) return;
    std::string path = state.folder;
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    path += kLibraryName;
    state.module = host::LoadDynamicLibrary(path.c_str());
    if (!state.module) return;
    state.calcLogP = reinterpret_cast<CalcEntry>(host::FindDynamicSymbol(state.module, "calcLogP"));
    state.calcCmr = reinterpret_cast<CalcEntry>(host::FindDynamicSymbol(state.module, "calcCMR"));
    if (!state.calcLogP || !state.calcCmr) ClogP_Unload();
}

std::optional<float> Call(CalcEntry entry, const std::string& smiles) {
    if (!LoadClogPLibrary() || !entry) return std::nullopt;
    float value = 0;
    void* detail = nullptr;
    int count = 0;
    if (entry(smiles.c_str(), &value, &detail, &count) != 0) return std::nullopt;
    return value;
}

} // namespace

bool LoadClogPLibrary() {
    ClogPState& state = State();
    if (state.tried || state.module) return state.module != nullptr;
    state.tried = true;
    state.folder = RegisteredFolder();
    if (!state.folder.empty()) Load(state);
    return state.module != nullptr;
}

std::optional<float> ClogP_CalcLogP(const std::string& smiles) {
    return Call(State().calcLogP, smiles);
}

std::optional<float> ClogP_CalcCmr(const std::string& smiles) {
    return Call(State().calcCmr, smiles);
}

void ClogP_Unload() {
    ClogPState& state = State();
    if (state.module) host::FreeDynamicLibrary(state.module);
    state.module = nullptr;
    state.calcLogP = state.calcCmr = nullptr;
}

void ClogP_ReleaseFolder() {
    State().folder.clear();
    State().folder.shrink_to_fit();
}

void ClogP_SetFolderForTests(const std::string* folder) {
    ClogP_Unload();
    State().tried = false;
    State().testFolder.reset(folder ? new std::string(*folder) : nullptr);
}
