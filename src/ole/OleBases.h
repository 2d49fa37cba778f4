// The hand-written bases under the program's OLE objects: a framework byte stream over an OLE
// IStream, the IUnknown of the program's objects (with optional delegation to an outer unknown)
// and the IClassFactory of its factories, with what the server start-up and the registration
// switches ask of every factory.
#pragma once

#include <ole2.h>

#include <cstdint>
#include <string>

#include "framework/portable/Stream.h"

class RegFile;

// A VwStream over an IStream (one reference held; none is allowed, every call then answers -50
// but for zero-byte reads and writes). Status codes: 0, -50 no stream or argument, -36 the
// IStream call failed, -39 end of data or a position of 2^31 or more.
class VwOleStream : public VwStream {
public:
    explicit VwOleStream(IStream* stream);
    // A stream on a new memory block (CreateStreamOnHGlobal with the block, or none, and the
    // delete-on-release flag); Stream() is null when it cannot be made.
    VwOleStream(HGLOBAL block, bool deleteOnRelease);
    ~VwOleStream() override;
    VwOleStream(const VwOleStream&) = delete;
    VwOleStream& operator=(const VwOleStream&) = delete;

    IStream* Stream() const { return stream_; }
    // The memory block behind a stream on global memory; null for other streams.
    HGLOBAL GlobalBlock() const;
    // SetPosition that also answers the new position.
    OSErr Seek(int32_t offset, int16_t mode, uint32_t& position);

    OSErr GetPosition(uint32_t& position) override;
    OSErr SetPosition(int32_t offset, int16_t mode) override;
    // Cached after the first answer; SetLength sets the cache.
    OSErr GetLength(uint32_t& length) override;
    OSErr SetLength(uint32_t length) override;
    OSErr Read(void* destination, uint32_t count) override;
    OSErr Write(const void* source, uint32_t count) override;
    // Copies count bytes from the position into the target; when fewer remain, only those.
    OSErr CopyTo(VwStream* target, uint32_t count) override;

private:
    IStream* stream_ = nullptr;
    bool lengthKnown_ = false;
    int32_t length_ = 0;
};

// The IUnknown of the program's OLE objects. Without an outer unknown the object counts itself
// (from 0: the maker takes the first reference) and deletes itself at the last Release; with one,
// QueryInterface, AddRef and Release go to the outer unknown (not referenced) and the object is
// never deleted through its own count. Subclasses answer their interfaces in InterfaceFor.
class VwOleUnknown : public IUnknown {
public:
    explicit VwOleUnknown(IUnknown* outer = nullptr) : outer_(outer) {}
    VwOleUnknown(const VwOleUnknown&) = delete;
    VwOleUnknown& operator=(const VwOleUnknown&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // The object for the interface, or null: the base answers itself for IID_IUnknown only.
    virtual void* InterfaceFor(REFIID iid);

    IUnknown* Outer() const { return outer_; }
    int32_t OwnCount() const { return count_; }

protected:
    virtual ~VwOleUnknown() = default;

private:
    int32_t count_ = 0;
    IUnknown* outer_;
};

// The IClassFactory of the program's factories. Counted from 0; the server holds one reference
// from AddFactory until Stop.
class VwOleClassFactory : public IClassFactory {
public:
    VwOleClassFactory() = default;
    VwOleClassFactory(const VwOleClassFactory&) = delete;
    VwOleClassFactory& operator=(const VwOleClassFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // With an outer unknown only IID_IUnknown may be asked (else CLASS_E_NOAGGREGATION). The
    // new object is asked for the interface and its creation reference released; no object runs
    // the server's end-of-life test and answers E_OUTOFMEMORY.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    // Counts the server's locks; the last unlock may end a program started by OLE.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

    // A new object holding one reference, or null.
    virtual IUnknown* CreateObject(IUnknown* outer) = 0;
    virtual const CLSID& ClassId() const = 0;
    virtual const char* UserTypeName() const = 0;
    virtual const char* ProgId() const = 0;
    virtual const char* VersionedProgId() const = 0;
    // Registers the class object as a multiple-use local server; the flag (the command line held
    // "/Automation") is for factories that register otherwise.
    virtual bool RegisterClassObject(bool automation);
    virtual void RevokeClassObject();
    // The factory's registration entries, into the file or (none) the registry.
    virtual void WriteRegistration(RegFile* file) = 0;
    virtual void RemoveRegistration() = 0;

    DWORD Cookie() const { return cookie_; }

protected:
    virtual ~VwOleClassFactory() = default;
    DWORD cookie_ = 0;

private:
    int32_t count_ = 0;
};

// The application factory: its registration (program ids, class key, local server with
// "/Automation", App Paths) and its removal.
class VwOleAppFactory : public VwOleClassFactory {
public:
    void WriteRegistration(RegFile* file) override;
    void RemoveRegistration() override;
};

// The document factory: program ids, insertable and older-protocol keys, the class key and the
// file types with their shell verbs; removal deletes them.
class VwOleDocFactory : public VwOleClassFactory {
public:
    void WriteRegistration(RegFile* file) override;
    void RemoveRegistration() override;
    virtual const char* DefaultExtension() const = 0;
    virtual void RegisterFileTypes(RegFile* file) = 0;
    virtual void RemoveFileTypes() = 0;
};
