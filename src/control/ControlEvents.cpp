/*
 * Carries what happens in the control to its container over two connection points, one for events
 * and one for property notifications. Sinks enter through Advise and leave through Unadvise; Fire,
 * RequestEdit and NotifyChanged walk a counted snapshot of them, so a handler may disconnect in
 * the middle of a round. PollChanges finds changes by comparing the tool and the selection with
 * copies kept from the poll before, while data changes, clicks and status texts are passed in by
 * their callers. A freeze silences Fire alone: property notifications still go out.
 */
#include "control/ControlEvents.h"

#include <algorithm>

#include "app/ToolState.h"
#include "control/ControlClass.h"
#include "control/ControlIds.h"
#include "control/ControlModule.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

// --- Connection points -----------------------------------------------------------------------

ConnectionPoint::~ConnectionPoint() { ReleaseAll(); }

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    // The reference count is the control's, yet only the point's own interfaces are answered here;
    // the control itself is reached through GetConnectionPointContainer.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    *out = owner_;
    owner_->AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    // The sink must answer this point's interface. The reference QueryInterface adds is the one
    // the slot keeps until Unadvise or ReleaseAll gives it back.
    IUnknown* held = nullptr;
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&held))) || !held) return CONNECT_E_CANNOTCONNECT;
    // The first empty slot is used again: with sinks A, null, C a new sink goes to position 1 and
    // gets cookie 2. Cookie 0 is never handed out, so Unadvise can reject it.
    auto slot = std::find(sinks_.begin(), sinks_.end(), nullptr);
    if (slot == sinks_.end()) {
        try {
            sinks_.push_back(held);
        } catch (...) {
            held->Release();
            return E_OUTOFMEMORY;
        }
        // push_back may have moved the array, which leaves the old iterator invalid.
        slot = sinks_.end() - 1;
    } else {
        *slot = held;
    }
    *cookie = static_cast<DWORD>(slot - sinks_.begin()) + 1;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
    IUnknown* sink = sinks_[cookie - 1];
    // The slot is emptied, not erased, because erasing would shift the cookies of the sinks after
    // it. It is emptied before Release, so a call back into the point from there finds the sink
    // already gone.
    sinks_[cookie - 1] = nullptr;
    sink->Release();
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

std::vector<IUnknown*> ConnectionPoint::Sinks() const {
    std::vector<IUnknown*> held;
    for (IUnknown* sink : sinks_)
        if (sink) {
            sink->AddRef();
            held.push_back(sink);
        }
    return held;
}

void ConnectionPoint::ReleaseAll() {
    std::vector<IUnknown*> sinks;
    // The array is taken out first, so a sink that calls back while being released finds the point
    // empty.
    sinks.swap(sinks_);
    for (IUnknown* sink : sinks)
        if (sink) sink->Release();
}

namespace {

// The two points of a control, handed out one by one.
class PointEnumerator : public IEnumConnectionPoints {
public:
    // The one reference on the owner covers the points too, as they live inside the control; the
    // array therefore holds them uncounted.
    PointEnumerator(IUnknown* owner, std::vector<IConnectionPoint*> points, size_t at = 0)
        : owner_(owner), points_(std::move(points)), at_(at) {
        owner_->AddRef();
    }
    virtual ~PointEnumerator() { owner_->Release(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumConnectionPoints)) {
            *out = static_cast<IEnumConnectionPoints*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    // Each point handed out carries a reference for the caller to release. With both points still
    // ahead, a request for three stores two, sets fetched to 2 and answers S_FALSE.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG n = 0;
        while (n < count && at_ < points_.size()) {
            out[n] = points_[at_++];
            out[n]->AddRef();
            ++n;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        at_ = std::min(points_.size(), at_ + count);
        return at_ < points_.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** out) override {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) PointEnumerator(owner_, points_, at_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    // The creator's reference, so a new enumerator goes to its caller without an AddRef.
    ULONG refs_ = 1;
    IUnknown* owner_;
    std::vector<IConnectionPoint*> points_;
    size_t at_;
};

} // namespace

HRESULT CSkelvaneCtl::EnumConnectionPoints(IEnumConnectionPoints** out) {
    if (!out) return E_POINTER;
    // The list and the enumerator both allocate, and no exception may leave a COM method.
    try {
        *out = new PointEnumerator(controlling_, {&events_, &propertyNotify_});
        return S_OK;
    } catch (...) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
}

HRESULT CSkelvaneCtl::FindConnectionPoint(REFIID riid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(riid, DIID_ISkelvaneEvents))
        *out = &events_;
    else if (IsEqualIID(riid, IID_IPropertyNotifySink))
        *out = &propertyNotify_;
    else
        return CONNECT_E_NOCONNECTION;
    (*out)->AddRef();
    return S_OK;
}

HRESULT CSkelvaneCtl::GetClassInfo(ITypeInfo** info) { return Control_TypeInfo(CLSID_SkelvaneCtl, info); }

HRESULT CSkelvaneCtl::GetGUID(DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *guid = GUID{};
        return E_FAIL;
    }
    *guid = DIID_ISkelvaneEvents;
    return S_OK;
}

HRESULT CSkelvaneCtl::FreezeEvents(BOOL freeze) {
    // Freezes nest: two need two thaws, and a surplus thaw is ignored.
    if (freeze)
        ++freeze_;
    else if (freeze_ > 0)
        --freeze_;
    return S_OK;
}

// --- Firing ----------------------------------------------------------------------------------

void CSkelvaneCtl::Fire(DISPID id, std::vector<VARIANT> argsReversed) {
    // Events raised while frozen are dropped, not queued.
    if (freeze_ > 0) return;
    DISPPARAMS params{argsReversed.data(), nullptr, static_cast<UINT>(argsReversed.size()), 0};
    for (IUnknown* sink : events_.Sinks()) {
        IDispatch* target = nullptr;
        if (SUCCEEDED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&target))) && target) {
            // A sink's failure is ignored and the next one is still called. All sinks share the
            // same arguments, so a by-reference value keeps what an earlier sink wrote.
            target->Invoke(id, IID_NULL, 0x400, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            target->Release();
        }
        sink->Release();
    }
}

bool CSkelvaneCtl::RequestEdit(DISPID id) {
    bool refused = false;
    for (IUnknown* sink : propertyNotify_.Sinks()) {
        IPropertyNotifySink* notify = nullptr;
        // After a refusal the remaining sinks are no longer asked, only released. S_FALSE alone
        // refuses; an error code counts as consent.
        if (!refused && SUCCEEDED(sink->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&notify)))) {
            refused = notify->OnRequestEdit(id) == S_FALSE;
            notify->Release();
        }
        sink->Release();
    }
    return !refused;
}

void CSkelvaneCtl::NotifyChanged(DISPID id) {
    for (IUnknown* sink : propertyNotify_.Sinks()) {
        IPropertyNotifySink* notify = nullptr;
        if (SUCCEEDED(sink->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&notify)))) {
            notify->OnChanged(id);
            notify->Release();
        }
        sink->Release();
    }
}

void CSkelvaneCtl::PollChanges() {
    // While frozen the poll still follows the tool and the selection, so nothing that happened
    // meanwhile is reported after the thaw.
    const ToolStateRecord& tool = ToolState();
    if (tool.type != lastTool_ || tool.subtype != lastToolVariant_) {
        lastTool_ = tool.type;
        lastToolVariant_ = tool.subtype;
        // Last argument first, as DISPPARAMS wants it: the handler receives the type, then the
        // subtype.
        VARIANT args[2];
        V_VT(&args[0]) = VT_I2;
        V_I2(&args[0]) = lastToolVariant_;
        V_VT(&args[1]) = VT_I4;
        V_I4(&args[1]) = lastTool_;
        Fire(1, {args[0], args[1]});
    }
    Document* document = GetDocument();
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    // The copy stays as it was, so the next drawing's selection is compared with the last one
    // seen.
    if (!drawing) return;
    SvSelection* selection = Drawing_UserSelection(drawing, true);
    if (!selection) return;
    const SVObjectSet& members = selection->AllMembers();
    // The sizes are compared first because this form of std::equal would read past a shorter copy.
    if (members.size() == selectionCopy_.size() && std::equal(members.begin(), members.end(), selectionCopy_.begin()))
        return;
    selectionCopy_.assign(members.begin(), members.end());
    IDispatch* object = Make_Selection(this);
    if (!object) return;
    VARIANT arg;
    V_VT(&arg) = VT_DISPATCH;
    V_DISPATCH(&arg) = object;
    Fire(2, {arg});
    // The variant only borrowed this reference, so it is released once every sink has been called.
    object->Release();
}

void CSkelvaneCtl::OnDataChanged() {
    // Set while PutSourceURL loads a page, which thus neither raises the event nor marks the
    // control as needing a save.
    if (quietData_) return;
    Fire(5, {});
    NotifyChanged(7);
    requiresSave_ = true;
}

bool CSkelvaneCtl::FireClick(int32_t clicks) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT arg;
    // Passed by reference so that a handler can set cancel. While frozen, or with no sinks, it
    // stays false.
    V_VT(&arg) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&arg) = &cancel;
    // Counts below 2 fire event 3; 2 and above fire event 4.
    Fire(clicks < 2 ? 3 : 4, {arg});
    return cancel != VARIANT_FALSE;
}

void CSkelvaneCtl::FireStatus(const std::wstring& text) {
    VARIANT arg;
    V_VT(&arg) = VT_BSTR;
    V_BSTR(&arg) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // Without memory for the string the status is dropped silently.
    if (!V_BSTR(&arg)) return;
    Fire(6, {arg});
    SysFreeString(V_BSTR(&arg));
}
