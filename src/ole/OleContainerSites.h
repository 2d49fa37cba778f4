// The container side of an embedded object: the client site and the advise sink that an object
// of another program calls, each forwarding to the item that holds the object.
#pragma once

#include <ole2.h>

#include <cstdint>

// What an embedded item answers to its object's calls through the sites below.
class OleItemSite {
public:
    virtual ~OleItemSite() = default;
    // Kinds: 0 the view changed, 1 the object was saved, 2 it closed, 4 the state becomes value.
    virtual void OnChange(int32_t kind, int32_t value) = 0;
    virtual HRESULT SaveObject() = 0;
    virtual bool IsInPlaceActive() const = 0;
    virtual int32_t State() const = 0;
};

// Starts OLE on the calling thread once; false when it cannot be started.
bool Ole_EnsureInitialized();

// IOleClientSite of one item. The item detaches itself before it goes; a detached site answers
// calls without passing them on.
class VwOleClientSite final : public IOleClientSite {
public:
    explicit VwOleClientSite(OleItemSite* item) : item_(item) {}
    void Detach() { item_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** out) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

private:
    ~VwOleClientSite() = default;
    ULONG count_ = 1;
    OleItemSite* item_;
};

// IAdviseSink of one item: view changes, saves and closing reach the item.
class OleItemAdviseSink final : public IAdviseSink {
public:
    explicit OleItemAdviseSink(OleItemSite* item) : item_(item) {}
    void Detach() { item_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override;
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD, LONG) override { Pass(0); }
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {}
    void STDMETHODCALLTYPE OnSave() override { Pass(1); }
    void STDMETHODCALLTYPE OnClose() override { Pass(2); }

private:
    ~OleItemAdviseSink() = default;
    void Pass(int32_t kind);
    ULONG count_ = 1;
    OleItemSite* item_;
};
