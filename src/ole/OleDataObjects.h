// The pieces of the program's data objects that know no format: the format enumerator handed to
// containers, the clipboard and drag and drop, a compound storage in memory and the object
// descriptor block.
#pragma once

#include <ole2.h>

#include <cstdint>
#include <vector>

// An IEnumFORMATETC over its own list of entries. Every AddRef of the enumerator also AddRefs
// its owner (the document whose formats it lists; none is allowed), every Release first releases
// it, so that a living enumerator keeps its document. Counted from 0; the last Release deletes it.
class VwOleEnumFormatEtc final : public IEnumFORMATETC {
public:
    // Direction 1 lists formats that can be got, 2 formats that can be set.
    VwOleEnumFormatEtc(IUnknown* owner, int16_t direction) : owner_(owner), direction_(direction) {}
    VwOleEnumFormatEtc(const VwOleEnumFormatEtc&) = delete;
    VwOleEnumFormatEtc& operator=(const VwOleEnumFormatEtc&) = delete;

    // An entry of the clipboard format (no target device, the content aspect, index -1) in the
    // media; format 0 (a type code the clipboard did not register) adds nothing and gives E_FAIL.
    // Every addition moves the position back to the first entry.
    HRESULT AddFormat(CLIPFORMAT format, DWORD media);
    int16_t Direction() const { return direction_; }
    const std::vector<FORMATETC>& Entries() const { return entries_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // S_FALSE for an empty list or at the end; E_POINTER without a fetched count when more than
    // one is asked; E_INVALIDARG without an array. S_FALSE when the list ended before count.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    // A copy with the same owner, entries and position, holding one reference.
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;

private:
    ~VwOleEnumFormatEtc() = default;

    int32_t count_ = 0;
    IUnknown* owner_;
    int16_t direction_;
    std::vector<FORMATETC> entries_;
    size_t position_ = 0;
};

// A compound storage on a new memory block that it owns (the mode gets STGM_CREATE and
// STGM_SHARE_EXCLUSIVE added); null when it cannot be made.
IStorage* OleStorage_CreateOnMemory(DWORD mode);

// A movable, zero-filled block holding an OBJECTDESCRIPTOR followed by the user type name and the
// source name as zero-terminated UTF-16 strings (52 bytes plus both strings). Without a source
// name the user type name is stored twice; without a user type name both offsets are 0 and no
// string follows. Null when the block cannot be had.
HGLOBAL ObjectDescriptor_Create(const CLSID& classId, DWORD aspect, SIZEL size, POINTL point, DWORD status,
                                const char* userTypeName, const char* sourceName);
