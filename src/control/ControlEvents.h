// A connection point of the control: the sinks a container connects for one outgoing interface,
// in a growable array whose empty slots are null (a cookie is a slot's position plus one). The
// point lives inside its control and counts its references there.
#pragma once

#include <windows.h>

#include <ocidl.h>

#include <vector>

class ConnectionPoint : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer* owner, const IID& iid) : owner_(owner), iid_(iid) {}
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_->Release(); }
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override;

    const IID& Iid() const { return iid_; }
    // The connected sinks in slot order, each with a reference the caller releases; a sink that
    // disconnects while they are called does not disturb the others.
    std::vector<IUnknown*> Sinks() const;
    void ReleaseAll();

private:
    IConnectionPointContainer* owner_;
    IID iid_;
    std::vector<IUnknown*> sinks_;
};
