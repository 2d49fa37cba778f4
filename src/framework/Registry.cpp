// Registry values in private heaps, and registry access below a root key.
#include "framework/Registry.h"

#include <cstring>
#include <vector>

namespace {

// Bytes allocated beyond a value's size, so that text data of any stored value end in zeros.
constexpr uint32_t kTerminatorBytes = 2;

} // namespace

PrivateHeap::PrivateHeap(uint32_t value) {
    SetDword(value);
}

PrivateHeap::PrivateHeap(const char* text) {
    SetString(text, false);
}

PrivateHeap::PrivateHeap(const void* bytes, uint32_t size) {
    SetBinary(bytes, size);
}

PrivateHeap::~PrivateHeap() {
    Free();
}

bool PrivateHeap::Store(uint32_t type, const void* bytes, uint32_t size) {
    if (!Resize(size)) return false;
    if (bytes && size > 0) std::memcpy(data_, bytes, size);
    type_ = type;
    return true;
}

bool PrivateHeap::Resize(uint32_t size) {
    Clear();
    if (size > UINT32_MAX - kTerminatorBytes) return false;
    if (!heap_) heap_ = HeapCreate(0, 0, 0);
    if (!heap_) return false;
    data_ = HeapAlloc(heap_, HEAP_ZERO_MEMORY, size + kTerminatorBytes);
    if (!data_) return false;
    size_ = size;
    return true;
}

void PrivateHeap::Clear() {
    if (data_) HeapFree(heap_, 0, data_);
    data_ = nullptr;
    size_ = 0;
}

void PrivateHeap::Free() {
    Clear();
    if (heap_) HeapDestroy(heap_);
    heap_ = nullptr;
}

bool PrivateHeap::SetDword(uint32_t value) {
    return Store(REG_DWORD, &value, sizeof value);
}

bool PrivateHeap::SetString(const char* text, bool expand) {
    if (!text) text = "";
    return Store(expand ? REG_EXPAND_SZ : REG_SZ, text, static_cast<uint32_t>(std::strlen(text) + 1));
}

bool PrivateHeap::SetMultiString(const char* const* texts, int32_t count) {
    std::string bytes;
    for (int32_t i = 0; i < count; ++i) {
        bytes += texts[i] ? texts[i] : "";
        bytes += '\0';
    }
    if (count <= 0) bytes += '\0'; // an empty list is two zero bytes
    bytes += '\0';
    return Store(REG_MULTI_SZ, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool PrivateHeap::SetBinary(const void* bytes, uint32_t size) {
    return Store(REG_BINARY, bytes, size);
}

bool PrivateHeap::GetDword(uint32_t& out) const {
    if ((type_ != REG_DWORD && type_ != REG_DWORD_BIG_ENDIAN) || size_ < 4) return false;
    uint32_t value;
    std::memcpy(&value, data_, sizeof value);
    if (type_ == REG_DWORD_BIG_ENDIAN)
        value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
    out = value;
    return true;
}

bool PrivateHeap::GetText(const char*& out) const {
    if (!data_) return false;
    if (type_ != REG_SZ && type_ != REG_EXPAND_SZ && type_ != REG_LINK && type_ != REG_MULTI_SZ) return false;
    out = static_cast<const char*>(data_);
    return true;
}

bool PrivateHeap::GetBinary(void* buffer, uint32_t size) const {
    if (type_ != REG_BINARY && type_ != REG_RESOURCE_LIST && type_ != REG_FULL_RESOURCE_DESCRIPTOR)
        return false;
    if (size != size_ || !buffer) return false;
    if (size > 0) std::memcpy(buffer, data_, size);
    return true;
}

namespace {

// An opened registry key, closed when the scope ends.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (key_) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }
    HKEY Release() {
        HKEY key = key_;
        key_ = nullptr;
        return key;
    }

private:
    HKEY key_ = nullptr;
};

bool Registry_Open(HKEY root, const char* subkey, REGSAM access, OpenKey& key) {
    return RegOpenKeyExA(root, subkey ? subkey : "", 0, access, key.Out()) == ERROR_SUCCESS;
}

bool Registry_Create(HKEY root, const char* subkey, OpenKey& key) {
    return RegCreateKeyExA(root, subkey ? subkey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                           nullptr, key.Out(), nullptr) == ERROR_SUCCESS;
}

// Deletes a key and everything below it, subkeys first.
bool Registry_DeleteTree(HKEY parent, const char* name) {
    {
        OpenKey key;
        if (!Registry_Open(parent, name, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, key)) return false;
        char child[MAX_PATH + 1];
        while (RegEnumKeyA(key.Get(), 0, child, sizeof child) == ERROR_SUCCESS)
            if (!Registry_DeleteTree(key.Get(), child)) return false;
    }
    return RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
}

} // namespace

CRegistry::CRegistry(HKEY root) : root_(root) {}

CRegistry::CRegistry(const CRegistry& other) : root_(other.root_) {}

CRegistry::~CRegistry() {
    if (ownsRoot_) RegCloseKey(root_);
}

HKEY CRegistry::SetRoot(HKEY root) {
    HKEY previous = root_;
    root_ = root;
    ownsRoot_ = false;
    return previous;
}

bool CRegistry::QueryValue(const char* subkey, const char* name, PrivateHeap& value) const {
    OpenKey key;
    if (!Registry_Open(root_, subkey, KEY_READ, key)) return false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (!value.Resize(size)) return false;
    DWORD read = size;
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, static_cast<BYTE*>(value.Data()), &read) !=
        ERROR_SUCCESS) {
        value.Clear();
        return false;
    }
    value.SetType(type);
    return true;
}

bool CRegistry::QueryDword(const char* subkey, const char* name, uint32_t& out) const {
    PrivateHeap value;
    return QueryValue(subkey, name, value) && value.GetDword(out);
}

bool CRegistry::QueryBinary(const char* subkey, const char* name, void* buffer, uint32_t size) const {
    PrivateHeap value;
    return QueryValue(subkey, name, value) && value.GetBinary(buffer, size);
}

bool CRegistry::SetValue(const char* subkey, const char* name, const PrivateHeap& value) const {
    OpenKey key;
    if (!Registry_Create(root_, subkey, key)) return false;
    return RegSetValueExA(key.Get(), name, 0, value.GetType(), static_cast<const BYTE*>(value.Data()),
                          value.GetSize()) == ERROR_SUCCESS;
}

bool CRegistry::SetDword(const char* subkey, const char* name, uint32_t value) const {
    return SetValue(subkey, name, PrivateHeap(value));
}

bool CRegistry::SetString(const char* subkey, const char* name, const char* text) const {
    return SetValue(subkey, name, PrivateHeap(text));
}

bool CRegistry::SetBinary(const char* subkey, const char* name, const void* bytes, uint32_t size) const {
    return SetValue(subkey, name, PrivateHeap(bytes, size));
}

bool CRegistry::Delete(const char* subkey, const char* name) const {
    if (name) {
        OpenKey key;
        if (!Registry_Open(root_, subkey, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, key)) return false;
        return RegDeleteValueA(key.Get(), name) == ERROR_SUCCESS;
    }
    if (!subkey || !*subkey) return false;
    return Registry_DeleteTree(root_, subkey);
}

bool CRegistry::GetInfo(const char* subkey, uint32_t& subkeyCount, uint32_t& valueCount) const {
    subkeyCount = 0;
    valueCount = 0;
    OpenKey key;
    if (!Registry_Open(root_, subkey, KEY_READ, key)) return false;
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                         nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    subkeyCount = subkeys;
    valueCount = values;
    return subkeys > 0 || values > 0;
}

bool CRegistry::Connect(const char* machine, HKEY predefined) {
    HKEY connected = nullptr;
    if (RegConnectRegistryA(machine, predefined, &connected) != ERROR_SUCCESS) return false;
    if (ownsRoot_) RegCloseKey(root_);
    root_ = connected;
    ownsRoot_ = true;
    return true;
}

bool CRegistry::Enumerate(const char* subkey, uint32_t flags) {
    OpenKey key;
    if (!Registry_Open(root_, subkey, KEY_READ, key)) return false;
    return Visit(subkey ? subkey : "", key.Release(), flags, 0);
}

bool CRegistry::OnValue(const std::string&, const char*, const PrivateHeap&, int32_t) {
    return false;
}

bool CRegistry::OnKey(const char*, int32_t) {
    return false;
}

bool CRegistry::Visit(const std::string& path, HKEY opened, uint32_t flags, int32_t depth) {
    OpenKey key;
    *key.Out() = opened;
    DWORD subkeys = 0, longestSubkey = 0, values = 0, longestValueName = 0, longestData = 0;
    if (RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values,
                         &longestValueName, &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    if (flags & kEnumValues) {
        std::vector<char> name(longestValueName + 1);
        std::vector<BYTE> data(longestData + 1);
        for (DWORD index = 0;; ++index) {
            DWORD nameLength = static_cast<DWORD>(name.size());
            DWORD dataLength = static_cast<DWORD>(data.size());
            DWORD type = REG_NONE;
            if (RegEnumValueA(key.Get(), index, name.data(), &nameLength, nullptr, &type, data.data(),
                              &dataLength) != ERROR_SUCCESS)
                break;
            PrivateHeap value;
            if (!value.SetBinary(data.data(), dataLength)) return false;
            value.SetType(type);
            if (!OnValue(path, name.data(), value, depth)) return false;
        }
    }
    std::vector<char> child(longestSubkey + 1);
    for (DWORD index = 0;
         RegEnumKeyA(key.Get(), index, child.data(), static_cast<DWORD>(child.size())) == ERROR_SUCCESS;
         ++index) {
        if ((flags & kEnumKeys) && !OnKey(child.data(), depth)) return false;
        OpenKey sub;
        if (!Registry_Open(key.Get(), child.data(), KEY_READ, sub)) continue;
        if (!Visit(path.empty() ? child.data() : path + "\\" + child.data(), sub.Release(), flags, depth + 1))
            return false;
    }
    return true;
}
