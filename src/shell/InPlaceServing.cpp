#include "shell/InPlaceServing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "drawing/WindowFields.h"
#include "editing/commands/Magnification.h"
#include "graphics/TransformSelection.h"
#include "framework/AppFrame.h"
#include "framework/Control.h"
#include "framework/Port.h"
#include "ole/Menu.h"
#include "ole/OleRef.h"
#include "shell/DocWindow.h"
#include "shell/Menus.h"
#include "text/TextEditing.h"

namespace {

// The activations of the documents that have one.
std::map<const Document*, InPlaceActivation*>& Activations() {
    static std::map<const Document*, InPlaceActivation*> activations;
    return activations;
}

double TwipsPerPixel() {
    const double tpp = App_TwipsPerPixel();
    return tpp > 0 ? tpp : 15.0;
}

// HIMETRIC to pixels and back at the screen's resolution.
int32_t HimetricToPixels(double himetric) {
    return static_cast<int32_t>(1440.0 / TwipsPerPixel() * himetric / 2540.0 + 0.5);
}
double PixelsToHimetric(int32_t pixels) {
    return pixels * 2540.0 / (1440.0 / TwipsPerPixel());
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The program's menus that the object menu copies, in its order.
std::vector<InPlaceMenuSource> ObjectMenuSources() {
    static const struct {
        int16_t id;
        const char* title;
    } kSources[] = {{3, "Edit"}, {4, "View"}, {12, "Object"}, {20, "Structure"}, {13, "Text"}, {10, "Curves"}, {11, "Color"}};
    std::vector<InPlaceMenuSource> sources;
    for (const auto& source : kSources)
        if (Menu* menu = Menu_FindById(source.id); menu && menu->handle) sources.push_back({source.title, menu->handle});
    return sources;
}

// An interface object of the served drawing: its identity and its counts are the drawing's.
template <class Interface>
class MemberObject : public Interface {
public:
    MemberObject(InPlaceActivation* owner, IUnknown* identity) : owner_(owner), identity_(identity) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return identity_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        ++count_;
        return identity_->AddRef();
    }
    ULONG STDMETHODCALLTYPE Release() override {
        --count_;
        return identity_->Release();
    }

protected:
    InPlaceActivation* owner_;
    IUnknown* identity_;
    LONG count_ = 0;
};

} // namespace

// IOleInPlaceObject of the served drawing.
class InPlaceActivation::InPlaceObject final : public MemberObject<IOleInPlaceObject> {
public:
    using MemberObject::MemberObject;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        OleRef<IOleInPlaceActiveObject> active;
        if (FAILED(identity_->QueryInterface(IID_IOleInPlaceActiveObject, active.OutVoid())) || !active)
            return E_NOINTERFACE;
        return active->GetWindow(out);
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override {
        OleRef<IOleInPlaceActiveObject> active;
        if (FAILED(identity_->QueryInterface(IID_IOleInPlaceActiveObject, active.OutVoid())) || !active)
            return E_NOINTERFACE;
        return active->ContextSensitiveHelp(enter);
    }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
        identity_->AddRef();
        try {
            owner_->DeactivateInPlace();
        } catch (...) {
            // The windows go with the document in any case.
        }
        identity_->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override {
        identity_->AddRef();
        try {
            owner_->DeactivateUI(false);
        } catch (...) {
        }
        identity_->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override {
        if (!position) return E_INVALIDARG;
        try {
            owner_->SetObjectRects(*position, clip ? *clip : RECT{});
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_UNEXPECTED; }
};

// IOleInPlaceActiveObject of the served drawing.
class InPlaceActivation::ActiveObject final : public MemberObject<IOleInPlaceActiveObject> {
public:
    using MemberObject::MemberObject;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (!out) return E_INVALIDARG;
        *out = owner_->DocumentWindow();
        return *out ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override {
        try {
            owner_->OnFrameWindowActivate(activate != FALSE);
        } catch (...) {
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override {
        try {
            owner_->OnDocWindowActivate(activate != FALSE);
        } catch (...) {
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return E_UNEXPECTED; }
};

InPlaceActivation::InPlaceActivation(InPlaceServed* served) : served_(served) {
    if (Document* document = served_->ServedDocument()) Activations()[document] = this;
}

InPlaceActivation::~InPlaceActivation() {
    if (windows_) DeactivateInPlace();
    for (auto it = Activations().begin(); it != Activations().end();)
        it = it->second == this ? Activations().erase(it) : std::next(it);
    delete inPlaceObject_;
    delete activeObject_;
}

void* InPlaceActivation::InterfaceFor(REFIID iid) {
    if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow) {
        if (!inPlaceObject_) inPlaceObject_ = new (std::nothrow) InPlaceObject(this, served_->Identity());
        return static_cast<IOleInPlaceObject*>(inPlaceObject_);
    }
    if (iid == IID_IOleInPlaceActiveObject) {
        if (!activeObject_) activeObject_ = new (std::nothrow) ActiveObject(this, served_->Identity());
        return static_cast<IOleInPlaceActiveObject*>(activeObject_);
    }
    return nullptr;
}

RECT InPlaceActivation::Bounds() {
    const RECT base = served_->BaseBounds();
    if (!active_) return base;
    RECT bounds{};
    bounds.bottom = static_cast<LONG>(PixelsToHimetric(extraHeight_) + base.bottom + 0.5);
    bounds.right = static_cast<LONG>(PixelsToHimetric(extraWidth_) + base.right + 0.5);
    return bounds;
}

void InPlaceActivation::SetExtent(const SIZEL& size) {
    if (Document* document = served_->ServedDocument())
        document->SetFixInPlaceExtent(HimetricToPixels(size.cx), HimetricToPixels(size.cy));
}

SIZE InPlaceActivation::ExtentPixels() {
    const RECT bounds = Bounds();
    return SIZE{HimetricToPixels(Width(bounds)), HimetricToPixels(Height(bounds))};
}

IOleInPlaceSite* InPlaceActivation::Site() {
    IOleClientSite* client = served_->ClientSite();
    IOleInPlaceSite* site = nullptr;
    if (client) client->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&site));
    return site;
}

HWND InPlaceActivation::DocumentWindow() const {
    return windows_ ? windows_->DocumentWindow() : nullptr;
}

HWND InPlaceActivation::FrameWindow() const {
    return active_ && windows_ ? windows_->frameInfo.hwndFrame : nullptr;
}

bool InPlaceActivation::ActivateInPlace() {
    Document* document = served_->ServedDocument();
    if (!document) return false;
    OleRef<IOleInPlaceSite> site(Site());
    if (!site) return false;
    if (windows_) {
        // Active in place already: the user interface comes back when it went.
        if (!windows_->uiActive && site->OnUIActivate() == S_OK && !ActivateUI(site.Get())) site->OnUIDeactivate(FALSE);
        return true;
    }
    if (site->CanInPlaceActivate() != S_OK) {
        served_->ShowOwnWindow();
        return false;
    }
    if (site->OnInPlaceActivate() != S_OK) return false;
    if (DocWindow_ChangeKind(document, kWindowDocument, document->GetTitle().c_str()) != noErr || !document->Port())
        return false;
    HWND siteWindow = nullptr;
    site->GetWindow(&siteWindow);
    windows_.reset(new (std::nothrow) InPlaceWindows(this));
    if (!windows_ || !siteWindow || !windows_->Create(document->Port()->window, siteWindow)) {
        RemoveWindows();
        return false;
    }
    if (site->OnUIActivate() != S_OK) {
        RemoveWindows();
        return false;
    }
    if (!ActivateUI(site.Get())) {
        site->OnUIDeactivate(FALSE);
        windows_->RemoveSharedMenu();
        windows_->ReleaseFrame();
        RemoveWindows();
        return false;
    }
    return true;
}

bool InPlaceActivation::ActivateUI(IOleInPlaceSite* site) {
    Document* document = served_->ServedDocument();
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* uiWindow = nullptr;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO info{};
    info.cb = sizeof info;
    const HRESULT context = site->GetWindowContext(&frame, &uiWindow, &position, &clip, &info);
    windows_->ReleaseFrame();
    windows_->frame = frame;
    windows_->uiWindow = uiWindow;
    if (context != S_OK || !frame) return false;
    frame->GetWindow(&windows_->containerFrame);
    windows_->SetRects(IsRectEmpty(&position) ? clip : position, clip);
    DRect area = document->DrawingArea();
    area.right = area.bottom = 80000;
    document->SetDrawingArea(area);
    windows_->frameInfo = info;
    if (!windows_->BuildSharedMenu(ObjectMenuSources())) return false;

    auto* active = static_cast<IOleInPlaceActiveObject*>(InterfaceFor(IID_IOleInPlaceActiveObject));
    wchar_t name[] = L"abcde";
    frame->SetActiveObject(active, name);
    if (uiWindow) uiWindow->SetActiveObject(active, name);
    BORDERWIDTHS none{};
    frame->SetBorderSpace(&none);
    if (uiWindow) uiWindow->SetBorderSpace(&none);
    ShowPalettes(true);
    if (IOleClientSite* client = served_->ClientSite()) client->ShowObject();
    CoLockObjectExternal(served_->Identity(), TRUE, FALSE);

    // The zoom that fits the drawing's extent (or the size the container fixed) to the position.
    const SIZE extent = ExtentPixels();
    const RECT& placed = windows_->Position();
    const double* stored = document->FixInPlaceExtent();
    auto factor = [](LONG wanted, double natural) { return natural > 0 ? wanted / natural : 1.0; };
    double sx, sy;
    if (stored[0] != 0 || stored[1] != 0) {
        sx = factor(Width(placed), stored[0]);
        sy = factor(Height(placed), stored[1]);
    } else {
        sx = factor(Width(placed), extent.cx);
        sy = factor(Height(placed), extent.cy);
    }
    zoom_ = sy >= sx ? sx : sy;
    if (!(zoom_ > 0) || !std::isfinite(zoom_)) zoom_ = 1.0;
    if (served_->ContainerAppName().find("PowerPoint") != std::string::npos) document->SetFixInPlaceExtent(0, 0);

    document->SuspendUndo();
    MagnifyTo(zoom_);
    active_ = true;
    extraWidth_ = extraHeight_ = 10;
    MoveObjectsTo(300, 300);
    served_->Notify(4);
    ShowFromOrigin();
    if (!windows_) { // the container ended the activation from one of the calls above
        document->ResumeUndo();
        return true;
    }
    windows_->Place();
    windows_->uiActive = true;
    if (windows_->containerFrame) {
        PostMessageA(windows_->containerFrame, WM_ACTIVATE, WA_INACTIVE, 0);
        PostMessageA(windows_->containerFrame, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    windows_->ShowFrame(SW_SHOW);
    SetFocus(windows_->DocumentWindow());
    document->ResumeUndo();
    return true;
}

void InPlaceActivation::RemoveWindows() {
    Document* document = served_->ServedDocument();
    if (windows_) windows_->Restore();
    if (document && document->Port() && document->Port()->windowKind != kWindowInvisible)
        DocWindow_ChangeKind(document, kWindowInvisible, document->GetTitle().c_str());
    windows_.reset();
}

void InPlaceActivation::DeactivateUI(bool undoable) {
    Document* document = served_->ServedDocument();
    if (windows_) windows_->ShowFrame(SW_HIDE);
    active_ = false;
    if (!document) return;
    Document_EndTextEditing(document);
    document->SuspendUndo();
    MoveObjectsTo(0, 0);
    document->ResumeUndo();
    served_->Notify(4);
    if (!windows_) return;
    if (windows_->frame) windows_->frame->SetActiveObject(nullptr, nullptr);
    if (windows_->uiWindow) windows_->uiWindow->SetActiveObject(nullptr, nullptr);
    windows_->ShowFrame(SW_HIDE);
    ShowFromOrigin();
    windows_->uiActive = false;
    OleRef<IOleInPlaceSite> site(Site());
    if (site) site->OnUIDeactivate(undoable ? TRUE : FALSE);
}

void InPlaceActivation::DeactivateInPlace() {
    if (windows_ && windows_->uiActive) DeactivateUI(false);
    if (!windows_) return;
    windows_->RemoveSharedMenu();
    windows_->ReleaseFrame();
    RemoveWindows();
    // The lock taken at activation goes with it, so that the container's last release ends the
    // drawing.
    CoLockObjectExternal(served_->Identity(), FALSE, TRUE);
    OleRef<IOleInPlaceSite> site(Site());
    if (site) site->OnInPlaceDeactivate();
    Document* document = served_->ServedDocument();
    if (document && document->IsModified()) {
        served_->Notify(3);
        served_->Notify(4);
        served_->Notify(0);
    }
}

void InPlaceActivation::ChangedExtent() {
    if (!windows_) return;
    const SIZE extent = ExtentPixels();
    const RECT& placed = windows_->Position();
    RECT wanted{placed.left, placed.top, static_cast<LONG>(extent.cx * zoom_ + placed.left + 0.5),
                static_cast<LONG>(extent.cy * zoom_ + placed.top + 0.5)};
    OleRef<IOleInPlaceSite> site(Site());
    if (!site) return;
    ++pendingRequests_;
    requested_ = wanted;
    site->OnPosRectChange(&wanted);
}

void InPlaceActivation::SetObjectRects(const RECT& position, const RECT& clip) {
    if (!windows_) return;
    RECT compared = windows_->Position();
    windows_->SetRects(position, clip);
    if (!windows_->frame) return;
    if (pendingRequests_ > 0) {
        --pendingRequests_;
        compared = requested_;
        if (Width(position) == Width(requested_) && Height(position) == Height(requested_)) {
            if (Document* document = served_->ServedDocument()) {
                const double* stored = document->FixInPlaceExtent();
                if (stored[0] != 0 && stored[1] != 0)
                    document->SetFixInPlaceExtent(Width(position) / zoom_, Height(position) / zoom_);
            }
            return;
        }
        compared.right = compared.left + std::max(Width(position), Width(requested_));
        compared.bottom = compared.top + std::max(Height(position), Height(requested_));
    }
    if (EqualRect(&compared, &position) || Width(compared) <= 0 || Height(compared) <= 0) return;
    zoom_ *= std::min(static_cast<double>(Width(position)) / Width(compared),
                      static_cast<double>(Height(position)) / Height(compared));
    if (Document* document = served_->ServedDocument()) {
        document->SuspendUndo();
        MagnifyTo(zoom_);
        ShowFromOrigin();
        document->ResumeUndo();
    }
}

void InPlaceActivation::ResizeFromBorder(const RECT& rectangle) {
    extraWidth_ = extraHeight_ = 0;
    const SIZE extent = ExtentPixels();
    // The extra space is kept at zoom 1, as the extent is: the position request that follows
    // multiplies it by the zoom and so asks for the rectangle the user dragged.
    extraWidth_ = static_cast<int32_t>(std::lround((Width(rectangle) - static_cast<int32_t>(extent.cx * zoom_)) / zoom_));
    extraHeight_ = static_cast<int32_t>(std::lround((Height(rectangle) - static_cast<int32_t>(extent.cy * zoom_)) / zoom_));
    served_->Notify(4);
}

void InPlaceActivation::ShowPalettes(bool) {
    if (!windows_) return;
    windows_->InstallMenu();
}

void InPlaceActivation::OnFrameWindowActivate(bool activate) {
    if (activate) ShowFromOrigin();
}

void InPlaceActivation::OnDocWindowActivate(bool activate) {
    ShowPalettes(activate);
    HWND window = DocumentWindow();
    if (!window) return;
    SendMessageA(window, WM_ACTIVATE, activate ? WA_ACTIVE : WA_INACTIVE, 0);
    if (activate) SendMessageA(window, WM_CHILDACTIVATE, 0, 0);
}

void InPlaceActivation::MagnifyTo(double zoom) {
    Document* document = served_->ServedDocument();
    if (!document || !(zoom > 0)) return;
    Document_Magnify(document, DPoint{}, TwipsPerPixel() / zoom);
}

// The drawing's objects moved, without undo, so that their bounds' top left corner lies at the point.
void InPlaceActivation::MoveObjectsTo(double left, double top) {
    Document* document = served_->ServedDocument();
    SvAllObjects* all = document ? Document_AllObjects(document) : nullptr;
    if (!all || !document->CurrentDrawing() || document->CurrentDrawing()->CountObjects() == 0) return;
    all->ForgetCaches();
    const DRect bounds = all->Bounds();
    if (bounds.left == left && bounds.top == top) return;
    VwTransform shift;
    Transform_SetIdentity(shift);
    Transform_Translate(shift, left - bounds.left, top - bounds.top);
    Objects_TransformSet(shift, SVObjectSet(all->AllMembers()));
    all->ForgetCaches();
    document->DropOffscreenPort();
    if (document->Port() && document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
}

// Scroll bars at 0, the drawing from its origin, and the window the front document's.
void InPlaceActivation::ShowFromOrigin() {
    Document* document = served_->ServedDocument();
    if (!document || !document->Port()) return;
    DocWindowFields* fields = Document_WindowFields(document);
    if (fields->hScroll) fields->hScroll->SetValue(0);
    if (fields->vScroll) fields->vScroll->SetValue(0);
    DocWindow_ApplyScrollOrigin(document);
    App_SetExplicitFrontPort(document->Port());
}

HWND Doc_GetInPlaceFrameWindow(const Document* document) {
    auto found = Activations().find(document);
    return found == Activations().end() ? nullptr : found->second->FrameWindow();
}

void InPlaceServing_Install() {
    Document_SetInPlaceQuery([](const Document* document) {
        auto found = Activations().find(document);
        return found != Activations().end() && found->second->IsInPlaceActive();
    });
}
