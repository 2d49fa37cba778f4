// The advise sink of embedded objects: a tear-off that delegates its IUnknown.
#include "framework/AdviseSink.h"

HRESULT STDMETHODCALLTYPE VwAdviseSink::QueryInterface(REFIID iid, void** out) {
    // With no controlling object there is nobody to ask, so every interface is refused, IUnknown
    // included, and the caller's pointer is cleared.
    if (!controllingUnknown_) {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    return controllingUnknown_->QueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE VwAdviseSink::AddRef() {
    ++count_;
    // The caller gets the controlling object's count if there is one, otherwise the sink's own.
    return controllingUnknown_ ? controllingUnknown_->AddRef() : static_cast<ULONG>(count_);
}

ULONG STDMETHODCALLTYPE VwAdviseSink::Release() {
    // Counted before delegating, because the outer Release may destroy the owner and this sink
    // with it; no member is touched after that call.
    --count_;
    return controllingUnknown_ ? controllingUnknown_->Release() : static_cast<ULONG>(count_);
}

void STDMETHODCALLTYPE VwAdviseSink::OnDataChange(FORMATETC* format, STGMEDIUM* medium) {
    if (clientItem_) clientItem_->OnDataChange(format, medium);
}

void STDMETHODCALLTYPE VwAdviseSink::OnViewChange(DWORD aspect, LONG) {
    // The aspect travels as the notification's value; the index is dropped.
    if (clientItem_) clientItem_->OleNotify(OleNotifyTarget::kViewChanged, static_cast<int32_t>(aspect));
}

void STDMETHODCALLTYPE VwAdviseSink::OnRename(IMoniker*) {}

void STDMETHODCALLTYPE VwAdviseSink::OnSave() {
    if (clientItem_) clientItem_->OleNotify(OleNotifyTarget::kSaved, 0);
}

void STDMETHODCALLTYPE VwAdviseSink::OnClose() {
    if (clientItem_) clientItem_->OleNotify(OleNotifyTarget::kClosed, 0);
}
