// VwAdviseSink: the OLE advise sink of an embedded object in a drawing. The object's server
// calls it when the embedded view changes, when the object is saved and when it closes; the
// sink hands these on to the client item that owns it. It has no identity of its own: its
// IUnknown is the client item's.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstdint>

// What the sink tells its client item (the embedded-object item implements it).
class OleNotifyTarget {
public:
    // Codes of OleNotify.
    enum : int32_t { kViewChanged = 0, kSaved = 1, kClosed = 2 };
    virtual ~OleNotifyTarget() = default;
    virtual void OleNotify(int32_t code, int32_t value) = 0;
    // The item's data-change operation; the embedded-object item does nothing with it.
    virtual void OnDataChange(FORMATETC*, STGMEDIUM*) {}
};

class VwAdviseSink : public IAdviseSink {
public:
    VwAdviseSink(OleNotifyTarget* clientItem, IUnknown* controllingUnknown)
        : clientItem_(clientItem), controllingUnknown_(controllingUnknown) {}
    virtual ~VwAdviseSink() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    void STDMETHODCALLTYPE OnDataChange(FORMATETC* format, STGMEDIUM* medium) override;
    void STDMETHODCALLTYPE OnViewChange(DWORD aspect, LONG index) override;
    void STDMETHODCALLTYPE OnRename(IMoniker* moniker) override;
    void STDMETHODCALLTYPE OnSave() override;
    void STDMETHODCALLTYPE OnClose() override;

    // The sink's own count: it follows AddRef and Release but never decides the sink's life.
    int32_t Count() const { return count_; }

private:
    int32_t count_ = 0;
    OleNotifyTarget* clientItem_;
    IUnknown* controllingUnknown_;
};
