/*
 * The enumerator walks its FORMATETC entries through one position that Next, Skip and Reset move
 * and Clone copies, and a reference on it is matched by one on its owner, if it has one. The two
 * free functions stand apart from it: one lays a compound file over bytes in global memory, the
 * other packs a descriptor and its strings into a single global block. The caller has to release
 * or free what they return.
 */
#include "ole/OleDataObjects.h"

#include <cstring>
#include <new>
#include <string>

#include "ole/Automated.h"

HRESULT VwOleEnumFormatEtc::AddFormat(CLIPFORMAT format, DWORD media) {
    if (format == 0) return E_FAIL;
    entries_.push_back(FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, media});
    position_ = 0;
    return S_OK;
}

HRESULT VwOleEnumFormatEtc::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IEnumFORMATETC)) return E_NOINTERFACE;
    *out = static_cast<IEnumFORMATETC*>(this);
    AddRef();
    return S_OK;
}

ULONG VwOleEnumFormatEtc::AddRef() {
    if (owner_) owner_->AddRef();
    return static_cast<ULONG>(++count_);
}

ULONG VwOleEnumFormatEtc::Release() {
    // The owner is released first because owner_ cannot be read once delete this has run; the
    // result is returned from a local for the same reason.
    if (owner_) owner_->Release();
    const int32_t left = --count_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT VwOleEnumFormatEtc::Next(ULONG count, FORMATETC* out, ULONG* fetched) {
    if (entries_.empty()) return S_FALSE;
    if (!fetched && count != 1) return E_POINTER;
    if (!out) return E_INVALIDARG;
    if (fetched) *fetched = 0;
    if (position_ >= entries_.size()) return S_FALSE;
    ULONG copied = 0;
    while (copied < count && position_ < entries_.size()) out[copied++] = entries_[position_++];
    if (fetched) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
}

HRESULT VwOleEnumFormatEtc::Skip(ULONG count) {
    // The position never passes the size, so this cannot wrap. Comparing count with the remainder
    // also avoids the overflow that position_ + count could have.
    const size_t left = entries_.size() - position_;
    if (count > left) {
        position_ = entries_.size();
        return S_FALSE;
    }
    position_ += count;
    return S_OK;
}

HRESULT VwOleEnumFormatEtc::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT VwOleEnumFormatEtc::Clone(IEnumFORMATETC** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    auto* copy = new (std::nothrow) VwOleEnumFormatEtc(owner_, direction_);
    if (!copy) return E_OUTOFMEMORY;
    try {
        copy->entries_ = entries_;
    } catch (...) {
        // The copy is still at count 0 and has taken no reference on the owner, so it is deleted
        // directly; Release would give back an owner reference it never took.
        delete copy;
        return E_OUTOFMEMORY;
    }
    copy->position_ = position_;
    copy->AddRef();
    *out = copy;
    return S_OK;
}

IStorage* OleStorage_CreateOnMemory(DWORD mode) {
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return nullptr;
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfileOnILockBytes(bytes, mode | STGM_CREATE | STGM_SHARE_EXCLUSIVE, 0, &storage)))
        storage = nullptr;
    // The storage holds its own reference to the bytes, so after this it alone keeps the memory.
    // If no storage was made, this is the last reference and the memory is freed with it, because
    // of the TRUE above.
    bytes->Release();
    return storage;
}

HGLOBAL ObjectDescriptor_Create(const CLSID& classId, DWORD aspect, SIZEL size, POINTL point, DWORD status,
                                const char* userTypeName, const char* sourceName) {
    const bool named = userTypeName != nullptr;
    const std::wstring type = Automation_ToWide(userTypeName);
    const std::wstring source = named ? Automation_ToWide(sourceName ? sourceName : userTypeName) : std::wstring();
    // The sizes include the terminators. For the names "Ab" and "C" they are 6 and 4 bytes, which
    // gives a total of 62 with the strings at offsets 52 and 58.
    const size_t typeBytes = named ? (type.size() + 1) * sizeof(wchar_t) : 0;
    const size_t sourceBytes = named ? (source.size() + 1) * sizeof(wchar_t) : 0;
    const size_t total = sizeof(OBJECTDESCRIPTOR) + typeBytes + sourceBytes;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
    if (!block) return nullptr;
    auto* at = static_cast<BYTE*>(GlobalLock(block));
    if (!at) {
        GlobalFree(block);
        return nullptr;
    }
    OBJECTDESCRIPTOR descriptor{};
    descriptor.cbSize = static_cast<ULONG>(total);
    descriptor.clsid = classId;
    descriptor.dwDrawAspect = aspect;
    descriptor.sizel = size;
    descriptor.pointl = point;
    descriptor.dwStatus = status;
    if (named) {
        descriptor.dwFullUserTypeName = sizeof(OBJECTDESCRIPTOR);
        descriptor.dwSrcOfCopy = static_cast<DWORD>(sizeof(OBJECTDESCRIPTOR) + typeBytes);
        std::memcpy(at + descriptor.dwFullUserTypeName, type.c_str(), typeBytes);
        std::memcpy(at + descriptor.dwSrcOfCopy, source.c_str(), sourceBytes);
    }
    std::memcpy(at, &descriptor, sizeof descriptor);
    GlobalUnlock(block);
    return block;
}
