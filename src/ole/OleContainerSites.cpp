/*
 * Carries calls from an embedded object back to the item that holds it, turning them into OnChange
 * or SaveObject. Once Detach has cleared item_, the sites still answer but nothing reaches the
 * item. Both start with one reference, the maker's, and delete themselves at the last Release.
 */
#include "ole/OleContainerSites.h"

namespace {

// Storing site in a void* needs no cast because each site derives from a single interface.
template <class Site> HRESULT Answer(Site* site, REFIID iid, REFIID own, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == own) {
        *out = site;
        site->AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

} // namespace

bool Ole_EnsureInitialized() {
    // OLE stays started for the rest of the thread's life.
    thread_local const bool started = SUCCEEDED(OleInitialize(nullptr));
    // A failed start is remembered too: later calls on this thread answer false without trying
    // again.
    return started;
}

// --- Client site ---------------------------------------------------------------------------

HRESULT VwOleClientSite::QueryInterface(REFIID iid, void** out) {
    return Answer(this, iid, IID_IOleClientSite, out);
}

ULONG VwOleClientSite::Release() {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
}

HRESULT VwOleClientSite::SaveObject() {
    return item_ ? item_->SaveObject() : E_UNEXPECTED;
}

HRESULT VwOleClientSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT VwOleClientSite::GetContainer(IOleContainer** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT VwOleClientSite::OnShowWindow(BOOL show) {
    // While active in place the object shows itself in the document's window.
    if (!item_ || item_->IsInPlaceActive()) return S_OK;
    // Only a change is passed on: with State() at 1 a show gives OnChange(4, 2), with 2 already
    // nothing.
    const int32_t wanted = show ? 2 : 1;
    if (item_->State() != wanted) item_->OnChange(4, wanted);
    return S_OK;
}

// --- Advise sink ---------------------------------------------------------------------------

HRESULT OleItemAdviseSink::QueryInterface(REFIID iid, void** out) {
    return Answer(this, iid, IID_IAdviseSink, out);
}

ULONG OleItemAdviseSink::Release() {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
}

void OleItemAdviseSink::Pass(int32_t kind) {
    if (item_) item_->OnChange(kind, 0);
}
