// The exported functions of the structure-to-name library. No exception
// leaves them: a failure inside becomes the status of the call. A call
// without a dictionary folder reads the dictionary beside the library file.
#include "naming/Tavlex.h"

#include <cstring>
#include <string>

#include "naming/EngineState.h"
#include "naming/NamingCall.h"
#include "naming/StatusTexts.h"
#include "perception/kvPerceptionInstall.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

constexpr int32_t kComplexProblem = 290;
constexpr const char kVersion[] = "2.02.118";
constexpr const char kEdition[] = "Tavlex Standard";

std::string LibraryFolder() {
    std::string path;
#ifdef _WIN32
    HMODULE module = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&LibraryFolder), &module)) {
        char buffer[MAX_PATH + 1] = {};
        const DWORD n = GetModuleFileNameA(module, buffer, MAX_PATH);
        if (n > 0 && n < MAX_PATH) path.assign(buffer, n);
    }
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) && info.dli_fname) path = info.dli_fname;
#endif
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

} // namespace

extern "C" {

int32_t TAVLEX_CALL TavlexName(const char* structure, const char* format, const char* folder, char* name,
                               char* secondName, char* text, char* message) {
    try {
        // The library holds a chemistry core of its own, whose molecules perceive through the
        // engine installed here.
        kvPerception_Install();
        return tavlex::NameStructure(structure, format, folder, name, secondName, text, message,
                                     LibraryFolder());
    } catch (...) {
        if (message) message[0] = '\0';
        try {
            tavlex::FailOverriding(kComplexProblem);
            tavlex::WriteErrorText(name, tavlex::kNameBufferSize);
        } catch (...) {
            if (name) name[0] = '\0';
        }
        return kComplexProblem;
    }
}

const char* GetTavlexVersionStr(void) {
    return kVersion;
}

void TAVLEX_CALL TavlexVersion(char* buffer) {
    if (buffer) std::memcpy(buffer, kEdition, sizeof kEdition);
}

} // extern "C"
