// Resources by four-character type, and the icon and pattern caches.
#include "framework/Resources.h"

#include <cstring>
#include <map>

#include "framework/AppFrame.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/ExitProcs.h"

namespace {

constexpr int kIconSide = 32;
constexpr size_t kIconBytes = 128;
constexpr size_t kPatternBytes = 8;

// The caches grow as needed: resource ids are 16-bit, so they stay bounded.
struct ResourceCaches {
    std::map<int16_t, HICON> icons;
    std::map<int16_t, VwPattern> patterns;
    bool registered = false;
};

ResourceCaches& Caches() {
    static ResourceCaches caches;
    return caches;
}

void RegisterRelease() {
    if (Caches().registered) return;
    Caches().registered = true;
    App_AddExitProc(Rsrc_ReleaseCaches);
}

// The type name: the code's four bytes as they lie in memory, then a zero byte.
struct TypeName {
    explicit TypeName(TypeCode code) {
        for (int i = 0; i < 4; ++i)
            text[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    }
    char text[5] = {};
};

void KeepSystemError(int16_t site) {
    const DWORD error = GetLastError();
    OSErr_FromLastError(site);
    Rsrc_SetError(static_cast<OSErr>(error ? error : 1));
}

// The locked bytes of a resource found directly, or none (failures recorded at the sites).
const uint8_t* LoadDirect(const char* type, int16_t id, size_t minimum, int16_t findSite, int16_t loadSite,
                          int16_t lockSite) {
    HMODULE module = App_Instance();
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(static_cast<uint16_t>(id)), type);
    if (!info) return KeepSystemError(findSite), nullptr;
    HGLOBAL loaded = LoadResource(module, info);
    if (!loaded) return KeepSystemError(loadSite), nullptr;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (!bytes || SizeofResource(module, info) < minimum) return KeepSystemError(lockSite), nullptr;
    return bytes;
}

HICON IconFromBits(const uint8_t* bits) {
    uint8_t andMask[kIconBytes];
    uint8_t xorMask[kIconBytes] = {};
    for (size_t i = 0; i < kIconBytes; ++i)
        andMask[i] = static_cast<uint8_t>(~bits[i]);
    return CreateIcon(App_Instance(), kIconSide, kIconSide, 1, 1, andMask, xorMask);
}

} // namespace

namespace {

VwHandle* GetByName(const char* name, int16_t id) {
    const bool stringList = std::strcmp(name, "STRI") == 0;
    HMODULE module = App_Instance();
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(static_cast<uint16_t>(id)), name);
    if (!info) {
        if (!stringList) KeepSystemError(499);
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(module, info);
    if (!loaded) return KeepSystemError(506), nullptr;
    if (VwHandle* shared = Handle_FindByMemory(loaded)) return shared;
    return Handle_NewForResource(loaded, SizeofResource(module, info));
}

} // namespace

VwHandle* Rsrc_Get(TypeCode type, int16_t id) {
    return GetByName(TypeName(type).text, id);
}

VwHandle* Rsrc_GetColorTable(int16_t id) {
    return Rsrc_Get(TypeCode_Make("clut"), id);
}

HICON Rsrc_GetIcon(int16_t id) {
    if (auto found = Caches().icons.find(id); found != Caches().icons.end()) return found->second;
    VwHandle* resource = GetByName("ICN", id);
    if (!resource) {
        OSErr_FromFailedCall(247);
        return nullptr;
    }
    HICON icon = nullptr;
    {
        HandleLocker lock(resource);
        if (lock.Address() && Handle_GetSize(resource) >= kIconBytes)
            icon = IconFromBits(static_cast<const uint8_t*>(lock.Address()));
    }
    if (!icon) return KeepSystemError(265), nullptr;
    RegisterRelease();
    Caches().icons.emplace(id, icon);
    return icon;
}

VwPattern Rsrc_GetPattern(int16_t id) {
    if (auto found = Caches().patterns.find(id); found != Caches().patterns.end()) return found->second;
    const uint8_t* bytes = LoadDirect("PAT", id, kPatternBytes, 352, 360, 368);
    if (!bytes) return nullptr;
    VwPattern pattern = Pattern_New(bytes);
    if (!pattern) return nullptr;
    RegisterRelease();
    Caches().patterns.emplace(id, pattern);
    return pattern;
}

void Rsrc_ReleaseCaches() {
    ResourceCaches& caches = Caches();
    for (auto& [id, pattern] : caches.patterns)
        if (pattern && pattern != Pattern_Solid()) DeleteObject(pattern);
    for (auto& [id, icon] : caches.icons)
        DestroyIcon(icon);
    caches.patterns.clear();
    caches.icons.clear();
    caches.registered = false;
}
