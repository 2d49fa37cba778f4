/*
 * Runs a document's drawing in place inside an OLE container. ActivateInPlace gets the site's
 * consent and moves the document's window into the container; ActivateUI then shares the menus,
 * fits the zoom and brings up the palettes, and DeactivateUI and DeactivateInPlace take these
 * steps back. Two COM objects forward the container's calls to the activation, while free
 * functions find it through a map keyed by document. Size changes are a dialogue: ChangedExtent
 * asks the container for a rectangle and SetObjectRects takes the answer. Calls into the container
 * can come back into this code, so windows_ is tested again after several of them.
 */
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
#include "graphics/SVCrossReference.h"
#include "graphics/WordLink.h"
#include "drawing/ViewTransform.h"
#include "framework/FontManager.h"
#include "document/SVSettings.h"
#include "ole/GuidText.h"
#include "ole/Menu.h"
#include "ole/OleRef.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/OwnerDrawnMenus.h"
#include "text/TextEditing.h"

namespace {

// The activations of the documents that have one.
std::map<const Document*, InPlaceActivation*>& Activations() {
    static std::map<const Document*, InPlaceActivation*> activations;
    return activations;
}

// The fallback of 15 twips, 96 pixels an inch, keeps the divisions by this value valid while no
// resolution is known.
double TwipsPerPixel() {
    const double tpp = App_TwipsPerPixel();
    return tpp > 0 ? tpp : 15.0;
}

// HIMETRIC to pixels and back at the screen's resolution.
int32_t HimetricToPixels(double himetric) {
    // Adding 0.5 before the cast rounds sizes that are not negative. At 15 twips a pixel, 2540
    // HIMETRIC (one inch) gives 1440 / 15 = 96 pixels, and PixelsToHimetric(96) gives 2540 back.
    return static_cast<int32_t>(1440.0 / TwipsPerPixel() * himetric / 2540.0 + 0.5);
}
double PixelsToHimetric(int32_t pixels) {
    return pixels * 2540.0 / (1440.0 / TwipsPerPixel());
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The container's frame window whose palettes show the tools while a drawing is active in
// place there; none otherwise. Palettes, alerts and dialogs take it as their owner.
HWND g_inPlaceFrame = nullptr;

// The object menu: the program's menus it copies, in its order; the program menus whose copies
// the menu update acts on (Edit, its Copy As and Paste Special, View, its Other Toolbars, Object,
// its Align and Distribute, Structure, Text, its Font, Style and Size, Curves and Color); and the
// word-processor items when the link can work with the container's document.
InPlaceMenuPlan ObjectMenuPlan(Document* document) {
    static const struct {
        int16_t id;
        const char* title;
    } kSources[] = {{kMenuEdit, "Edit"},           {kMenuView, "View"}, {kMenuObject, "Object"},
                    {kMenuStructure, "Structure"}, {kMenuText, "Text"}, {kMenuCurves, "Curves"},
                    {kMenuColor, "Color"}};
    static const int16_t kTracked[] = {kMenuEdit,   kMenuCopyAs,    kMenuPasteSpecial, kMenuView, kMenuOtherToolBars,
                                       kMenuObject, kMenuAlign,     kMenuDistribute,   kMenuStructure,
                                       kMenuText,   kMenuFont,      kMenuStyle,        kMenuSize, kMenuCurves,
                                       kMenuColor};
    InPlaceMenuPlan plan;
    for (const auto& source : kSources)
        if (Menu* menu = Menus_Get(source.id); menu && menu->handle) plan.popups.push_back({source.title, menu->handle});
    for (const int16_t id : kTracked)
        if (Menu* menu = Menus_Get(id); menu && menu->handle) plan.tracked.emplace_back(id, menu->handle);
    // A word-processor link that fails leaves out its items only; the rest of the object menu is
    // still built.
    try {
        plan.wordProcessorItems = WordLink_IsAvailable(document);
    } catch (const WordLinkError&) {
        plan.wordProcessorItems = false;
    }
    return plan;
}

// The container's window shows the drawing's menus and gets their measuring and drawing
// messages, which it cannot answer: their pictures (the Align copy's) and colour swatches are
// bitmaps beside their texts that the system draws. Owner-drawn, they showed as empty slivers.
void SetAlignPictures(const InPlaceWindows& windows) {
    for (const InPlaceMenu& copy : windows.InPlaceMenus()) {
        Menu_SetDrawnBySystem(copy.menu, true);
        if (copy.menuId != kMenuAlign) continue;
        // Items 176 to 181 take pictures 257 to 262 in the same order, so item 178 gets picture
        // 259.
        for (uint16_t item = 176; item <= 181; ++item)
            Menu_SetItemPicture(copy.menu, item, static_cast<int16_t>(257 + (item - 176)));
    }
}

} // namespace

// Named, since the activation's member classes, declared in its header, derive from it.
namespace inplaceserving {

// An interface object of the served drawing: its identity and its counts are the drawing's.
template <class Interface>
class MemberObject : public Interface {
public:
    MemberObject(InPlaceActivation* owner, IUnknown* identity) : owner_(owner), identity_(identity) {}
    // All queries go to the drawing's identity, since COM requires that asking any interface of an
    // object for IUnknown gives the same pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return identity_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        ++count_;
        return identity_->AddRef();
    }
    ULONG STDMETHODCALLTYPE Release() override {
        // The own count goes down first: the identity's release may be the last one and take the
        // activation, and this object with it, so no member may be touched afterwards.
        --count_;
        return identity_->Release();
    }

protected:
    InPlaceActivation* owner_;
    IUnknown* identity_;
    LONG count_ = 0;
};

} // namespace inplaceserving

// IOleInPlaceObject of the served drawing.
class InPlaceActivation::InPlaceObject final : public inplaceserving::MemberObject<IOleInPlaceObject> {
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
        // Deactivation drops the external lock on the drawing, and the container may release its
        // own references meanwhile. The extra reference keeps the drawing, and so this object,
        // alive until the call is over. Exceptions stop here because they must not cross a COM
        // interface.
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
            // The container may pass no clip; an empty rectangle then stands for it.
            owner_->SetObjectRects(*position, clip ? *clip : RECT{});
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_UNEXPECTED; }
};

// IOleInPlaceActiveObject of the served drawing.
class InPlaceActivation::ActiveObject final : public inplaceserving::MemberObject<IOleInPlaceActiveObject> {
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
        // A failure is swallowed, as no C++ exception may reach the container through a COM call.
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
    // ActivateUI asks for no border space, so a resized frame leaves nothing to lay out again.
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return E_UNEXPECTED; }
};

InPlaceActivation::InPlaceActivation(InPlaceServed* served) : served_(served) {
    // One entry a document: a later activation of the same document replaces the earlier one in
    // the map.
    if (Document* document = served_->ServedDocument()) Activations()[document] = this;
}

InPlaceActivation::~InPlaceActivation() {
    // Deactivation comes first, while the windows and the interface objects it works with still
    // exist. The map is then searched by value rather than by document, so the entry goes even
    // when served_ no longer names the document it was made for.
    if (windows_) DeactivateInPlace();
    for (auto it = Activations().begin(); it != Activations().end();)
        it = it->second == this ? Activations().erase(it) : std::next(it);
    delete inPlaceObject_;
    delete activeObject_;
}

// Makes each interface object on first request and keeps it until the destructor. No reference is
// added here. The cast to the interface comes before the conversion to void*, so that the caller
// can treat the address as that interface pointer. A failed allocation gives null and is tried
// again on the next request, as for an interface that is not served.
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
    // While active, the extent includes the extra pixels to the right and below, turned into
    // HIMETRIC, and starts at 0, 0. With 10 extra pixels at 15 twips a pixel, a base right of 2540
    // becomes 264.58 + 2540 + 0.5, cut to 2805.
    RECT bounds{};
    bounds.bottom = static_cast<LONG>(PixelsToHimetric(extraHeight_) + base.bottom + 0.5);
    bounds.right = static_cast<LONG>(PixelsToHimetric(extraWidth_) + base.right + 0.5);
    return bounds;
}

// Keeps the container's size in pixels with the document; ActivateUI later divides the placed size
// by it to get the zoom.
void InPlaceActivation::SetExtent(const SIZEL& size) {
    if (Document* document = served_->ServedDocument())
        document->SetFixInPlaceExtent(HimetricToPixels(size.cx), HimetricToPixels(size.cy));
}

SIZE InPlaceActivation::ExtentPixels() {
    const RECT bounds = Bounds();
    return SIZE{HimetricToPixels(Width(bounds)), HimetricToPixels(Height(bounds))};
}

// The reference that QueryInterface adds passes to the caller, which puts it in an OleRef. Null
// when there is no client site or it cannot host in place.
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
    // Unlike DocumentWindow, this answers null as soon as active_ is cleared, even though the
    // windows may still exist.
    return active_ && windows_ ? windows_->frameInfo.hwndFrame : nullptr;
}

// True means that the activation was dealt with, which includes following a cross-reference or
// finding the drawing active already. Each later step needs the one before it: consent of the
// site, the document window, its move into the container, then the user interface. A failure after
// the windows object is made removes the windows again.
bool InPlaceActivation::ActivateInPlace() {
    Document* document = served_->ServedDocument();
    if (!document) return false;
    // A drawing that is nothing but a cross-reference stands for its sequence: activating it
    // follows the reference (unless the link is itself showing this drawing).
    if (SVDrawing* drawing = document->CurrentDrawing();
        drawing && drawing->CountObjects() == 1 && !document->InLinkActivation()) {
        if (auto* reference = dynamic_cast<SVCrossReference*>(*drawing->Objects().begin())) {
            reference->GoToReference();
            return true;
        }
    }
    OleRef<IOleInPlaceSite> site(Site());
    if (!site) return false;
    if (windows_) {
        // Active in place already: the user interface comes back when it went.
        if (!windows_->uiActive && site->OnUIActivate() == S_OK && !ActivateUI(site.Get())) site->OnUIDeactivate(FALSE);
        return true;
    }
    if (site->CanInPlaceActivate() != S_OK) {
        // A container that refuses in-place activation still gets the drawing opened, in the
        // program's own window, although the result is false.
        served_->ShowOwnWindow();
        return false;
    }
    if (site->OnInPlaceActivate() != S_OK) return false;
    // The document has to be an ordinary document window with a port before Create can take that
    // port's window into the site's.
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
        // The site was told that the user interface is active, so it must hear that it is not. The
        // shared menu goes before the frame is released, and the windows last, the same order as
        // in DeactivateInPlace.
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
    // The structure's size must be filled in before the call, as OLE expects of the object.
    info.cb = sizeof info;
    const HRESULT context = site->GetWindowContext(&frame, &uiWindow, &position, &clip, &info);
    // The interfaces of an earlier activation are let go before their pointers are overwritten.
    // The new ones are stored before the result is tested, so that a failed activation leaves them
    // where ReleaseFrame can find them.
    windows_->ReleaseFrame();
    windows_->frame = frame;
    windows_->uiWindow = uiWindow;
    if (context != S_OK || !frame) return false;
    frame->GetWindow(&windows_->containerFrame);
    // An empty position is replaced by the clip rectangle, since the zoom below is worked out from
    // the placed size.
    windows_->SetRects(IsRectEmpty(&position) ? clip : position, clip);
    DRect area = document->DrawingArea();
    area.right = area.bottom = 80000;
    document->SetDrawingArea(area);
    windows_->frameInfo = info;
    if (!windows_->BuildSharedMenu(ObjectMenuPlan(document))) return false;
    SetAlignPictures(*windows_);

    auto* active = static_cast<IOleInPlaceActiveObject*>(InterfaceFor(IID_IOleInPlaceActiveObject));
    wchar_t name[] = L"abcde";
    frame->SetActiveObject(active, name);
    if (uiWindow) uiWindow->SetActiveObject(active, name);
    // Zero widths tell the container that no room is needed for tools along its borders.
    BORDERWIDTHS none{};
    frame->SetBorderSpace(&none);
    if (uiWindow) uiWindow->SetBorderSpace(&none);
    ShowPalettes(true);
    if (IOleClientSite* client = served_->ClientSite()) client->ShowObject();
    // The external lock keeps the drawing alive while it is active, whatever references the
    // container drops; DeactivateInPlace takes it off.
    CoLockObjectExternal(served_->Identity(), TRUE, FALSE);

    // The zoom that fits the drawing's extent (or the size the container fixed) to the position.
    const SIZE extent = ExtentPixels();
    const RECT& placed = windows_->Position();
    const double* stored = document->FixInPlaceExtent();
    // A natural size of zero gives the factor 1 instead of a division by zero.
    auto factor = [](LONG wanted, double natural) { return natural > 0 ? wanted / natural : 1.0; };
    double sx, sy;
    if (stored[0] != 0 || stored[1] != 0) {
        sx = factor(Width(placed), stored[0]);
        sy = factor(Height(placed), stored[1]);
    } else {
        sx = factor(Width(placed), extent.cx);
        sy = factor(Height(placed), extent.cy);
    }
    // The smaller factor wins, so the drawing fits in both directions. An extent of 100 by 100
    // placed in 200 by 100 gives sx = 2 and sy = 1, and so zoom 1.
    zoom_ = sy >= sx ? sx : sy;
    if (!(zoom_ > 0) || !std::isfinite(zoom_)) zoom_ = 1.0;
    if (served_->ContainerAppName().find("PowerPoint") != std::string::npos) document->SetFixInPlaceExtent(0, 0);

    // Zooming and moving the objects for display stay out of undo. Each way out below has to
    // resume it, the early return included.
    document->SuspendUndo();
    MagnifyTo(zoom_);
    // Set only after the zoom is fitted: from here on Bounds adds the extra space, which was not
    // part of the extent that the zoom was worked out from.
    active_ = true;
    extraWidth_ = extraHeight_ = 10;
    MoveObjectsTo(300, 300);
    served_->Notify(4);
    ShowFromOrigin();
    if (!windows_) { // the container ended the activation from one of the calls above
        document->ResumeUndo();
        return true;
    }
    if (palettes_) {
        // On the first activation ShowPalettes only fetched the collection; it is shown here, once
        // the container's frame is set as the owner that palettes take.
        g_inPlaceFrame = windows_->containerFrame;
        Palettes_ShowInContainer(palettes_, true);
    }
    windows_->Place();
    windows_->uiActive = true;
    if (windows_->containerFrame) {
        // The messages are posted, not sent, so the activation does not wait for the container to
        // handle them.
        PostMessageA(windows_->containerFrame, WM_ACTIVATE, WA_INACTIVE, 0);
        PostMessageA(windows_->containerFrame, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    windows_->ShowFrame(SW_SHOW);
    SetFocus(windows_->DocumentWindow());
    document->ResumeUndo();
    return true;
}

// Also serves activations that failed halfway, so the windows, the document and its port may each
// be missing. Restore runs while the windows object still exists, the menus go back from the
// system's drawing to the program's, and the document window is made invisible before the object
// is destroyed.
void InPlaceActivation::RemoveWindows() {
    Document* document = served_->ServedDocument();
    if (windows_) {
        windows_->Restore();
        for (const InPlaceMenu& copy : windows_->InPlaceMenus()) Menu_SetDrawnBySystem(copy.menu, false);
    }
    if (document && document->Port() && document->Port()->windowKind != kWindowInvisible)
        DocWindow_ChangeKind(document, kWindowInvisible, document->GetTitle().c_str());
    windows_.reset();
}

void InPlaceActivation::DeactivateUI(bool undoable) {
    Document* document = served_->ServedDocument();
    if (windows_) windows_->ShowFrame(SW_HIDE);
    // Cleared before the notification below, so that a container asking for the size then gets the
    // bounds without the extra space.
    active_ = false;
    if (!document) return;
    // Text editing ends before the objects are moved back to 0, 0 from the place that ActivateUI
    // gave them.
    Document_EndTextEditing(document);
    document->SuspendUndo();
    MoveObjectsTo(0, 0);
    document->ResumeUndo();
    served_->Notify(4);
    // The notification may have led the container to end the activation, which removes the
    // windows.
    if (!windows_) return;
    if (windows_->frame) windows_->frame->SetActiveObject(nullptr, nullptr);
    if (windows_->uiWindow) windows_->uiWindow->SetActiveObject(nullptr, nullptr);
    windows_->ShowFrame(SW_HIDE);
    ShowFromOrigin();
    // The palettes keep their places in the container for its next activation and go.
    if (palettes_) {
        // The frame is set again just for hiding the palettes, since the container may have
        // cleared it by deactivating its window before.
        g_inPlaceFrame = windows_->containerFrame;
        Palettes_ShowInContainer(palettes_, false);
    }
    g_inPlaceFrame = nullptr;
    // Cleared before the site is told: if the container answers with InPlaceDeactivate from inside
    // that call, DeactivateInPlace must not run this method a second time.
    windows_->uiActive = false;
    OleRef<IOleInPlaceSite> site(Site());
    if (site) site->OnUIDeactivate(undoable ? TRUE : FALSE);
}

void InPlaceActivation::DeactivateInPlace() {
    if (windows_ && windows_->uiActive) DeactivateUI(false);
    // Tested again because DeactivateUI calls the container, which may already have finished the
    // deactivation. It also makes a call without an activation do nothing.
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

// Asks for the drawing's present extent at the current zoom, keeping the top left corner. With
// left 50, an extent of 106 and zoom 1.5, the right edge is 159 + 50 + 0.5, cut to 209.
void InPlaceActivation::ChangedExtent() {
    if (!windows_) return;
    const SIZE extent = ExtentPixels();
    const RECT& placed = windows_->Position();
    RECT wanted{placed.left, placed.top, static_cast<LONG>(extent.cx * zoom_ + placed.left + 0.5),
                static_cast<LONG>(extent.cy * zoom_ + placed.top + 0.5)};
    OleRef<IOleInPlaceSite> site(Site());
    if (!site) return;
    // Counted and stored before the call, because the container may answer through SetObjectRects
    // before OnPosRectChange returns.
    ++pendingRequests_;
    requested_ = wanted;
    site->OnPosRectChange(&wanted);
}

// Tells an answer to ChangedExtent from a resize by the container. An answer of the requested size
// leaves the zoom alone, as the drawing itself grew or shrank; only a fixed extent follows, at
// zoom 1. Other sizes scale the zoom by the smaller ratio of new to compared size: from 100 by 100
// to 200 by 150 multiplies it by 1.5.
void InPlaceActivation::SetObjectRects(const RECT& position, const RECT& clip) {
    if (!windows_) return;
    // A copy, taken before SetRects replaces the stored position.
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
        // Taking the larger size in each direction means that an answer can shrink the zoom but
        // not enlarge it. For a request of 200 by 100, a grant of 150 by 100 gives the factor
        // 0.75, while 300 by 100 gives 1.
        compared.right = compared.left + std::max(Width(position), Width(requested_));
        compared.bottom = compared.top + std::max(Height(position), Height(requested_));
    }
    // An empty compared rectangle must stop here, as its sides are the divisors below.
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

// The extra space is cleared first, so that the extent measures the drawing alone. For a border
// dragged to 230 pixels, with an extent of 100 at zoom 2, the extra is (230 - 200) / 2 = 15;
// ChangedExtent then arrives at (100 + 15) * 2 = 230.
void InPlaceActivation::ResizeFromBorder(const RECT& rectangle) {
    extraWidth_ = extraHeight_ = 0;
    const SIZE extent = ExtentPixels();
    // The extra space is kept at zoom 1, as the extent is: the position request that follows
    // multiplies it by the zoom and so asks for the rectangle the user dragged.
    extraWidth_ = static_cast<int32_t>(std::lround((Width(rectangle) - static_cast<int32_t>(extent.cx * zoom_)) / zoom_));
    extraHeight_ = static_cast<int32_t>(std::lround((Height(rectangle) - static_cast<int32_t>(extent.cy * zoom_)) / zoom_));
    served_->Notify(4);
}

// The first showing only fetches the collection and returns; ActivateUI shows it when the drawing
// is placed. Later calls fetch it again and set the owner frame before showing, and hiding clears
// that frame first.
void InPlaceActivation::ShowPalettes(bool show) {
    if (!windows_) return;
    windows_->InstallMenu();
    HWND frame = windows_->containerFrame;
    if (show) {
        if (!palettes_) {
            // The collection of the container's frame, kept in the program-wide map, so that a
            // later activation in the same container finds its palettes where the user left them.
            palettes_ = Palettes_ForContainerFrame(frame, this);
            return;
        }
        palettes_ = Palettes_ForContainerFrame(frame, this);
        g_inPlaceFrame = frame;
    } else {
        g_inPlaceFrame = nullptr;
    }
    Palettes_ShowInContainer(palettes_, show);
}

void InPlaceActivation::OnFrameWindowActivate(bool activate) {
    if (activate) ShowFromOrigin();
    // The frame counts as palette owner only while it is active, has palettes and the windows
    // exist.
    g_inPlaceFrame = activate && palettes_ && windows_ ? windows_->containerFrame : nullptr;
    Palettes_ShowInContainer(palettes_, activate);
}

void InPlaceActivation::OnDocWindowActivate(bool activate) {
    ShowPalettes(activate);
    HWND window = DocumentWindow();
    if (!window) return;
    // Windows sends WM_ACTIVATE to top-level windows only, so the drawing's window inside the
    // container has to be told by hand.
    SendMessageA(window, WM_ACTIVATE, activate ? WA_ACTIVE : WA_INACTIVE, 0);
    if (activate) SendMessageA(window, WM_CHILDACTIVATE, 0, 0);
}

void InPlaceActivation::UpdateMenus() {
    Document* document = served_->ServedDocument();
    if (!windows_ || !active_ || !document) return;
    // The menu update acts on the program's menus by their ids, for the front document: for one
    // pass the ids stand for the in-place copies and the drawing is the front document, so that
    // the copies get the enabled, checked and text states the program's own menus would have.
    std::vector<std::pair<int16_t, Menu*>> saved;
    // Menus_SetRole puts the copy in place and returns the menu that held the id; saved keeps it
    // for the way back.
    for (const InPlaceMenu& copy : windows_->InPlaceMenus())
        saved.emplace_back(copy.menuId, Menus_SetRole(copy.menuId, copy.menu));
    VwPort* front = App_ExplicitFrontPort();
    auto restore = [&] {
        for (const auto& [id, menu] : saved) Menus_SetRole(id, menu);
        App_SetExplicitFrontPort(front);
        // The program's own menus are brought up to date again when they are next shown.
        Menus_Invalidate();
    };
    try {
        App_SetExplicitFrontPort(document->Port());
        Menus_Invalidate();
        Menus_Update(document);
    } catch (...) {
        // A failed update must not leave the program's ids pointing to the container's copies, or
        // the front port changed.
        restore();
        throw;
    }
    restore();
}

// The document's scale is in twips a pixel, so zooming in divides it: zoom 2 at 15 twips gives
// 7.5. The test is written so that it turns away a zoom that is not a number as well as zero and
// below.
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
    // Bounds may come from a cache, so it is dropped before they are read and again after the move
    // has made them out of date. Bounds at 120, 80 moved to 300, 300 shift the objects by 180 and
    // 220.
    all->ForgetCaches();
    const DRect bounds = all->Bounds();
    if (bounds.left == left && bounds.top == top) return;
    VwTransform shift;
    Transform_SetIdentity(shift);
    Transform_Translate(shift, left - bounds.left, top - bounds.top);
    Objects_TransformSet(shift, SVObjectSet(all->AllMembers()));
    all->ForgetCaches();
    // The offscreen picture still shows the old places, so it is dropped before the window is
    // asked to repaint.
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
    // Applied after both scroll bars are set, so that the origin follows their new values; a
    // window may lack either bar.
    DocWindow_ApplyScrollOrigin(document);
    App_SetExplicitFrontPort(document->Port());
}

// Null both for a document without an activation and for one that is not active at the moment.
HWND Doc_GetInPlaceFrameWindow(const Document* document) {
    auto found = Activations().find(document);
    return found == Activations().end() ? nullptr : found->second->FrameWindow();
}

SVCrossReference* CrossReference_AddForWordProcessor(Document* document, const std::string& text,
                                                     const std::string& identifier, const std::string& fontName,
                                                     int32_t fontSize, int32_t fontStyle, LONG* offset) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return nullptr;
    // Creating and styling the reference adds no undo step. Undo is resumed on the failure path
    // too, before the exception goes on to the caller.
    document->SuspendUndo();
    SVCrossReference* reference = nullptr;
    try {
        reference = Drawing_CreateCrossReference(drawing, -1);
        if (reference) {
            reference->ResetStyleToSettings(DPoint{400, 400});
            std::vector<TextStyleRun> runs = reference->StyleRuns();
            // The font, size and face are written to the first run, so one has to exist.
            if (runs.empty()) runs.push_back(TextStyleRun{});
            runs.front().font = Font_GetFontNumber(fontName, runs.front().font);
            // Points at the screen's resolution as the text layer keeps sizes.
            runs.front().size = (static_cast<double>(fontSize) * 1440.0 + 360.0) / (1440.0 / TwipsPerPixel());
            runs.front().face = static_cast<uint8_t>(fontStyle & 0xFF);
            reference->SetStyleRuns(runs);
            reference->SetSetting(reference->IsLabel() ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight,
                                  SVSettingValue::FromInt(0));
            reference->SetText(text);
            // The identifier is new for each reference, while the caller's identifier names the
            // sequence it belongs to.
            reference->SetCrossReferenceIdentifier(Guid_NewText());
            reference->SetCrossReferenceSequence(identifier);
            if (offset) {
                // The bounds must be worked out anew for the text and style just set. The offset
                // is the distance from the reference's position down to the bottom of its bounds,
                // with pixels turned into points at 96 an inch: 20 pixels give 15.
                reference->Recompute();
                DRect bounds{};
                reference->GetBounds(bounds);
                // A length, so the view's origin does not count.
                const SVViewTransform& view = *drawing->View();
                const int32_t pixels = View_DocToViewX(view, bounds.bottom - reference->Position().y) - View_DocToViewX(view, 0);
                *offset = pixels * 3 / 4;
            }
            document->DropOffscreenPort();
            if (document->Port() && document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
        }
    } catch (...) {
        document->ResumeUndo();
        throw;
    }
    document->ResumeUndo();
    return reference;
}

void Doc_UpdateInPlaceMenus(const Document* document) {
    auto found = Activations().find(document);
    if (found != Activations().end()) found->second->UpdateMenus();
}

// True says that the document has an activation object, whether or not it was active; for an
// inactive one the call changes nothing.
bool Doc_EndInPlaceActivation(const Document* document) {
    auto found = Activations().find(document);
    if (found == Activations().end()) return false;
    found->second->DeactivateInPlace();
    return true;
}

void InPlaceServing_Install() {
    // The query is answered from the state at the time of each call. IsWindow is asked because the
    // frame belongs to the container, which may destroy it without a deactivation.
    App_SetInPlaceFrameQuery([] { return g_inPlaceFrame && IsWindow(g_inPlaceFrame) ? g_inPlaceFrame : nullptr; });
    Document_SetInPlaceQuery([](const Document* document) {
        auto found = Activations().find(document);
        return found != Activations().end() && found->second->IsInPlaceActive();
    });
}
