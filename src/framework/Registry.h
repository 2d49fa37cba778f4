// Registry access below a root key (CRegistry), with registry values held in buffers that own
// their memory in a private heap (PrivateHeap).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// One registry value: its type and its data in a heap of its own. Text data always carry a
// terminator beyond their registry size, so GetText is safe on any stored value.
class PrivateHeap {
public:
    PrivateHeap() = default;
    explicit PrivateHeap(uint32_t value);          // REG_DWORD
    explicit PrivateHeap(const char* text);        // REG_SZ; none counts as ""
    PrivateHeap(const void* bytes, uint32_t size); // REG_BINARY
    ~PrivateHeap();
    PrivateHeap(const PrivateHeap&) = delete;
    PrivateHeap& operator=(const PrivateHeap&) = delete;

    bool SetDword(uint32_t value);
    bool SetString(const char* text, bool expand);                // REG_EXPAND_SZ when expand
    bool SetMultiString(const char* const* texts, int32_t count); // REG_MULTI_SZ
    bool SetBinary(const void* bytes, uint32_t size);
    // A raw block of the given size (zeroed, type kept); false when memory is short.
    bool Resize(uint32_t size);
    void Clear(); // no data, size 0

    bool GetDword(uint32_t& out) const;                // REG_DWORD, REG_DWORD_BIG_ENDIAN
    bool GetText(const char*& out) const;              // REG_SZ, REG_EXPAND_SZ, REG_LINK, REG_MULTI_SZ
    bool GetBinary(void* buffer, uint32_t size) const; // binary types, exact size only
    uint32_t GetType() const { return type_; }
    void SetType(uint32_t type) { type_ = type; }
    uint32_t GetSize() const { return size_; }
    void* Data() const { return data_; }

    // Frees the block and destroys the heap.
    void Free();

private:
    bool Store(uint32_t type, const void* bytes, uint32_t size);

    HANDLE heap_ = nullptr;
    void* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t type_ = REG_NONE;
};

// Registry operations on paths below a root key; every answer is true on success. The object
// closes only the keys it opens (a root made by Connect when it goes, never a predefined one).
class CRegistry {
public:
    enum EnumerateFlags : uint32_t { kEnumValues = 1, kEnumKeys = 2 };

    explicit CRegistry(HKEY root = HKEY_CURRENT_USER);
    CRegistry(const CRegistry& other);
    CRegistry& operator=(const CRegistry&) = delete;
    virtual ~CRegistry();

    // Answers the previous root; a root made by Connect becomes the caller's to close.
    HKEY SetRoot(HKEY root);
    HKEY GetRoot() const { return root_; }

    bool QueryValue(const char* subkey, const char* name, PrivateHeap& value) const;
    bool QueryDword(const char* subkey, const char* name, uint32_t& out) const;
    bool QueryBinary(const char* subkey, const char* name, void* buffer, uint32_t size) const;

    bool SetValue(const char* subkey, const char* name, const PrivateHeap& value) const;
    bool SetDword(const char* subkey, const char* name, uint32_t value) const;
    bool SetString(const char* subkey, const char* name, const char* text) const;
    bool SetBinary(const char* subkey, const char* name, const void* bytes, uint32_t size) const;

    // Deletes one value, or without a value name the whole key tree of the subkey. The root
    // itself is never deleted this way (an empty subkey without a value name answers false).
    bool Delete(const char* subkey, const char* name) const;
    // True when the key has subkeys or values; both counts 0 when it cannot be opened.
    bool GetInfo(const char* subkey, uint32_t& subkeyCount, uint32_t& valueCount) const;
    // The predefined key of another machine becomes the root; on failure the root stays.
    bool Connect(const char* machine, HKEY predefined);
    // Visits the key (the root for none) and, depth first, its subkeys: values through OnValue
    // when flags has kEnumValues, subkey names through OnKey when it has kEnumKeys.
    bool Enumerate(const char* subkey, uint32_t flags);

protected:
    virtual bool OnValue(const std::string& path, const char* name, const PrivateHeap& value, int32_t depth);
    virtual bool OnKey(const char* name, int32_t depth);

private:
    bool Visit(const std::string& path, HKEY key, uint32_t flags, int32_t depth);

    HKEY root_;
    bool ownsRoot_ = false;
};
