// The control's window inside its container, its activation in place, its palettes following
// the activation, and its drawing into a context the container gives.
#include <algorithm>

#include "app/MenuStateServices.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/ScrapFormats.h"
#include "control/ControlLock.h"
#include "control/ControlClass.h"
#include "control/ControlModule.h"
#include "control/DataExports.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "shell/MenuState.h"

namespace {

constexpr const char* kWindowClass = "SkelvaneCtlWindow";
// The window property that leads from a window back to its control; WindowProc finds its object
// through it.
constexpr const char* kControlProperty = "SkelvaneCtl";
constexpr UINT_PTR kPollTimer = 1;

HWND MakeWindow(HWND parent, const RECT& r) {
    static bool registered = false;
    HINSTANCE module = Control_ModuleHandleOrProgram();
    if (!registered) {
        WNDCLASSA c{};
        c.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        // The window starts with the default procedure. OnCreate later installs WindowProc over
        // whatever procedure it finds once the plug-in has been given the window.
        c.lpfnWndProc = DefWindowProcA;
        c.hInstance = module;
        c.lpszClassName = kWindowClass;
        c.hCursor = LoadCursor(nullptr, IDC_ARROW);
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        // A class that already exists will do as well. After any other failure the flag stays
        // false, so the next window tries to register again.
        registered = RegisterClassA(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r.left,
                           r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, module, nullptr);
}

// The keys a text being edited takes before the container moves its focus.
bool IsEditingKey(WPARAM key) { return key == VK_TAB || (key >= VK_END && key <= VK_DOWN); }

} // namespace

// The return value tells whether the container answered, and userMode what it said. Without an
// answer, or with one that does not convert to a boolean, userMode stays true, so a container that
// knows no design mode gets a running control.
bool CSkelvaneCtl::AmbientUserMode(bool& userMode) const {
    userMode = true;
    if (!site_) return false;
    IDispatch* ambient = nullptr;
    if (FAILED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient))) || !ambient) return false;
    VARIANT v;
    VariantInit(&v);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    const HRESULT hr =
        ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0x400, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
    ambient->Release();
    if (FAILED(hr)) return false;
    VARIANT b;
    VariantInit(&b);
    if (SUCCEEDED(VariantChangeType(&b, &v, 0, VT_BOOL))) userMode = V_BOOL(&b) != VARIANT_FALSE;
    VariantClear(&v);
    return true;
}

bool CSkelvaneCtl::UserMode() const {
    bool user = true;
    AmbientUserMode(user);
    return user;
}

// --- Verbs and activation --------------------------------------------------------------------

HRESULT CSkelvaneCtl::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT rect) {
    try {
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_PROPERTIES:
            // The control has no property pages to show in design mode.
            if (!UserMode()) return OLEOBJ_S_CANNOT_DOVERB_NOW;
            // Only a control in user mode gets this far, so the properties verb is refused in both
            // modes and the primary verb goes on to activate.
            if (verb == OLEIVERB_PROPERTIES) return OLEOBJ_S_CANNOT_DOVERB_NOW;
            {
                const HRESULT hr = InPlaceActivate(false, parent, rect);
                if (SUCCEEDED(hr)) ViewChanged();
                return hr;
            }
        case OLEIVERB_SHOW: return InPlaceActivate(false, parent, rect);
        case OLEIVERB_INPLACEACTIVATE: {
            const HRESULT hr = InPlaceActivate(false, parent, rect);
            if (SUCCEEDED(hr)) ViewChanged();
            return hr;
        }
        // An active control needs no second activation, and its window is not shown again.
        case OLEIVERB_UIACTIVATE: return uiActive_ ? S_OK : InPlaceActivate(true, parent, rect);
        case OLEIVERB_HIDE:
            // The site is told and the palettes are settled before the window goes. The window is
            // only hidden, so a later OLEIVERB_SHOW brings back the same page.
            UIDeactivate();
            if (window_) ShowWindow(window_, SW_HIDE);
            return S_OK;
        // There is no separate window to open and no undo state to discard, so both verbs succeed
        // without doing anything.
        case OLEIVERB_OPEN:
        case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
        default: return E_NOTIMPL;
        }
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Does only the steps still missing: agreement with the site and a window when the control is not
// active in place, then showing, then the user interface when ui asks for it. WindowProc can
// therefore pass a null parent and rectangle, since it calls only while the control is already
// active in place.
HRESULT CSkelvaneCtl::InPlaceActivate(bool ui, HWND parent, LPCRECT rect) {
    RECT position{};
    if (!inPlaceActive_) {
        // The reference is kept until InPlaceDeactivate, which needs the site for its last
        // notification.
        if (site_ && !inPlaceSite_) site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite_));
        if (inPlaceSite_) {
            // A site of its own: it decides, and gives the parent window and the place.
            if (inPlaceSite_->CanInPlaceActivate() != S_OK) return E_FAIL;
            inPlaceSite_->OnInPlaceActivate();
            HWND siteWindow = nullptr;
            if (SUCCEEDED(inPlaceSite_->GetWindow(&siteWindow)) && siteWindow) parent = siteWindow;
            IOleInPlaceFrame* frame = nullptr;
            IOleInPlaceUIWindow* document = nullptr;
            RECT clip{};
            OLEINPLACEFRAMEINFO info{};
            info.cb = sizeof info;
            // The caller's rectangle wins over the site's. position is declared at the top of the
            // function because rect may point to it until the window is made. The frame and
            // document windows are not used and are released at once.
            if (SUCCEEDED(inPlaceSite_->GetWindowContext(&frame, &document, &position, &clip, &info)) && !rect)
                rect = &position;
            if (frame) frame->Release();
            if (document) document->Release();
        }
        if (!window_) {
            if (!parent || !rect) return E_INVALIDARG;
            window_ = MakeWindow(parent, *rect);
            if (!window_) return E_FAIL;
            // The engine's rectangle is relative to the control's window: a place from 10,20 to
            // 310,220 becomes 0,0 to 300,200. OnCreate reads its right and bottom as width and
            // height, so it has to be set before that call.
            if (engine_)
                engine_->windowRect =
                    RECT{0, 0, static_cast<LONG>(rect->right - rect->left), static_cast<LONG>(rect->bottom - rect->top)};
            // OnCreate returns its failures before WindowProc is installed, so destroying the
            // window here does not run OnDestroy.
            if (OnCreate() != 0) {
                DestroyWindow(window_);
                window_ = nullptr;
                if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
                return E_FAIL;
            }
        }
        inPlaceActive_ = true;
    }
    // Needed for an existing window too, since OLEIVERB_HIDE leaves it hidden but alive.
    if (window_) ShowWindow(window_, SW_SHOW);
    if (ui && !uiActive_) {
        // Set before SetFocus below: that call sends WM_SETFOCUS at once, and WindowProc would
        // start the same activation again if the flag were still false.
        uiActive_ = true;
        if (inPlaceSite_) inPlaceSite_->OnUIActivate();
        // Focus already in the control or one of its child windows stays where it is.
        if (window_ && GetFocus() != window_ && !IsChild(window_, GetFocus())) SetFocus(window_);
        // The engine's port becomes the current one; its palettes follow.
        if (engine_ && GetDocument()) {
            engine_->Activate();
            ShowToolsForActivation();
        }
    }
    return S_OK;
}

void CSkelvaneCtl::ShowToolsForActivation() {
    if (!engine_) return;
    const bool show = engine_->showToolsWhenVisible || uiActive_;
    // Existing palettes are only shown or hidden, and a view-only engine never has them created
    // here. Otherwise they are made the first time there is an activation or a window for them to
    // go with.
    if (engine_->tools || engine_->viewOnly) {
        engine_->ShowTools(show);
    } else if (inPlaceActive_ || window_) {
        engine_->CreateTools(nullptr);
        engine_->ShowTools(show);
    }
}

HRESULT CSkelvaneCtl::UIDeactivate() {
    if (!uiActive_) return S_OK;
    // Cleared before the site is called, so a call that comes back in from the site ends at the
    // first line.
    uiActive_ = false;
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
    if (engine_ && engine_->ToolsVisible()) {
        // The placements are saved while the palettes are still on screen. They are then hidden,
        // unless the control is set to show them whenever it is visible.
        engine_->SaveToolPlacements();
        engine_->ShowTools(engine_->showToolsWhenVisible);
    }
    return S_OK;
}

// Losing the document window ends the user interface activation, but getting it back does not
// restart it; that waits for focus, a click or a verb.
HRESULT CSkelvaneCtl::OnDocWindowActivate(BOOL active) { return active ? S_OK : UIDeactivate(); }

HRESULT CSkelvaneCtl::InPlaceDeactivate() {
    UIDeactivate();
    if (window_) {
        // OnDestroy runs first and takes away WindowProc and the window property, so the
        // WM_DESTROY that follows does not run it a second time. The handle is tested because the
        // window may be gone by then.
        HWND window = window_;
        OnDestroy();
        if (IsWindow(window)) DestroyWindow(window);
        window_ = nullptr;
    }
    // The site hears of the end only if the activation had completed, and before the reference to
    // it is released.
    if (inPlaceActive_ && inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
    inPlaceActive_ = false;
    if (inPlaceSite_) {
        inPlaceSite_->Release();
        inPlaceSite_ = nullptr;
    }
    return S_OK;
}

HRESULT CSkelvaneCtl::Close(DWORD option) {
    // Deactivating first lets OnDestroy render the page into savedPicture_ while the engine still
    // has its window.
    InPlaceDeactivate();
    // Asked to save when it has changes: the container's site saves the control.
    if (option != OLECLOSE_NOSAVE && requiresSave_ && site_) site_->SaveObject();
    return S_OK;
}

HRESULT CSkelvaneCtl::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

// The clip rectangle is not used: the window takes the whole position, and as a child window it is
// clipped by its parent.
HRESULT CSkelvaneCtl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    if (window_)
        MoveWindow(window_, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    return S_OK;
}

HRESULT CSkelvaneCtl::TranslateAccelerator(LPMSG message) {
    if (!message) return E_POINTER;
    try {
        // The range in IsEditingKey covers the consecutive key codes for End, Home, Left, Up,
        // Right and Down.
        if (message->message == WM_KEYDOWN && IsEditingKey(message->wParam)) {
            Document* document = GetDocument();
            SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
            VwPort* port = drawing ? drawing->Port() : nullptr;
            // The document's own window is an invisible one here: the control's window shows
            // the document and hands its keys on to it, so the key goes there.
            if (document && document->ActiveText() && port && port->window && window_) {
                // Sent directly and reported as taken; otherwise the container would use the same
                // key to move its focus.
                SendMessageA(window_, message->message, message->wParam, message->lParam);
                return S_OK;
            }
        }
        IOleControlSite* control = nullptr;
        if (!site_ || FAILED(site_->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&control))))
            return S_FALSE;
        // GetKeyState is negative while a key is held. The bits add up, so Shift and Control
        // together give 3.
        DWORD modifiers = (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                          (GetKeyState(VK_MENU) < 0 ? 4 : 0);
        const HRESULT hr = control->TranslateAccelerator(message, modifiers);
        control->Release();
        // Whatever the site answers other than S_OK, errors included, becomes S_FALSE, which
        // leaves the key to the container.
        return hr == S_OK ? S_OK : S_FALSE;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// --- The window ------------------------------------------------------------------------------

int CSkelvaneCtl::OnCreate() {
    // Answers as WM_CREATE does: 0 when the window can stay and -1 when it must go.
    if (!engine_) return -1;
    bool user = true;
    // In design mode the window stays empty and the engine never sees it.
    if (AmbientUserMode(user) && !user) return 0;
    PlWindow w;
    w.window = window_;
    w.width = static_cast<uint32_t>(engine_->windowRect.right);
    w.height = static_cast<uint32_t>(engine_->windowRect.bottom);
    // The plug-in gets the window before WindowProc is installed, so engineProc_ is the procedure
    // in place after that call. WindowProc then sees each message first and passes on what it does
    // not finish itself.
    if (Control_Module().plugin.setWindow(&record_, &w) != kPlNoError) return -1;
    engineProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSkelvaneCtl::WindowProc)));
    SetPropA(window_, kControlProperty, this);
    Menus_Invalidate();
    if (Document* document = GetDocument()) {
        // The number returned is what OnDestroy needs to remove the listener, which captures this
        // control and must not stay behind in the document.
        changeListener_ = document->AddChangeListener([this](Document&) { OnDataChanged(); });
        Menus_Update(document);
    }
    if (savedPicture_) {
        // The page kept while the control had no window comes back: its objects from the
        // interchange data the picture carries, else the picture itself.
        quietData_ = true;
        if (Document* document = GetDocument()) {
            CSVSync sync;
            bool restored = false;
            if (VwPict* picture = Clipboard_GetPicture(document->Port(), savedPicture_)) {
                ScrapList list;
                list.Append(new SvSVXScrapData);
                Picture_EnumComments(picture, list);
                // Bringing the page back is no edit, so undo is suspended and the user cannot undo
                // it into an empty page.
                document->SuspendUndo();
                restored = list.InsertFirst(document->CurrentDrawing(), 0);
                document->ResumeUndo();
                document->ClearNewSelection();
                Picture_Dispose(picture);
            }
            // A picture without usable interchange data goes in as a single picture.
            if (!restored) SVP_PutPicture(engine_->Handle(), savedPicture_);
            Plugin_LayoutView(document, engine_->shrinkToFit);
            // The insertion above may mark the document as modified. That is cleared before the
            // listeners are called, so they find a page with nothing to save.
            document->ClearModified();
            document->NotifyChangeListeners();
        }
        quietData_ = false;
        // The live page is now the one that counts, and OnDestroy renders a new picture from it
        // when the window goes.
        savedPicture_ = SVP_FreePicture(savedPicture_);
    }
    // Wakes PollChanges five times a second through WM_TIMER until OnDestroy stops it.
    SetTimer(window_, kPollTimer, 200, nullptr);
    return 0;
}

void CSkelvaneCtl::OnDestroy() {
    // Reached from InPlaceDeactivate, or from WM_DESTROY when the window is destroyed from
    // outside, for instance along with its parent.
    if (!engine_ || !window_) return;
    // Comes first, because the page has to be rendered while the plug-in is still attached to the
    // window.
    RefreshSavedPicture();
    KillTimer(window_, kPollTimer);
    if (Document* document = GetDocument(); document && changeListener_ >= 0) document->RemoveChangeListener(changeListener_);
    changeListener_ = -1;
    // In design mode OnCreate stops before attaching the engine, so engineProc_ is null and there
    // is nothing to undo.
    if (engineProc_ && GetPropA(window_, kControlProperty) == this) {
        // Undone in the reverse order of OnCreate: the plug-in is detached only after the window
        // has back the procedure that was there when WindowProc went in. The palettes are released
        // only if the plug-in accepted the detaching.
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(engineProc_));
        RemovePropA(window_, kControlProperty);
        engineProc_ = nullptr;
        if (Control_Module().plugin.setWindow(&record_, nullptr) == kPlNoError) engine_->ReleaseTools();
    }
    selectionCopy_.clear();
}

LRESULT CALLBACK CSkelvaneCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CSkelvaneCtl*>(GetPropA(window, kControlProperty));
    // Also covers messages that arrive before OnCreate has set the property or after OnDestroy has
    // removed it.
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    // An exception must not pass through the system's message dispatch into the caller, so it ends
    // here.
    try {
        switch (message) {
        case WM_TIMER:
            if (wParam == kPollTimer) self->PollChanges();
            return 0;
        case WM_SETFOCUS:
            // Focus that arrives by any route brings up the user interface. The message then still
            // goes on to the engine's procedure.
            if (self->inPlaceActive_ && !self->uiActive_) self->InPlaceActivate(true, nullptr, nullptr);
            break;
        case WM_MOUSEACTIVATE:
            if (self->inPlaceActive_ && !self->uiActive_ && self->UserMode()) self->InPlaceActivate(true, nullptr, nullptr);
            break;
        case WM_DESTROY: {
            // Copied first because OnDestroy clears engineProc_, and the engine's procedure still
            // has to see WM_DESTROY. Clearing window_ afterwards keeps InPlaceDeactivate from
            // destroying the window again.
            WNDPROC engine = self->engineProc_;
            self->OnDestroy();
            self->window_ = nullptr;
            return engine ? CallWindowProcA(engine, window, message, wParam, lParam) : 0;
        }
        default: break;
        }
        return CallWindowProcA(self->engineProc_, window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

void CSkelvaneCtl::ViewChanged() {
    // A live window repaints itself. Without one only the container can redraw, through Draw, so
    // its view sink is told instead.
    if (inPlaceActive_ && window_) {
        InvalidateRect(window_, nullptr, TRUE);
    } else if (viewSink_) {
        viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
    }
}

// --- Drawing ---------------------------------------------------------------------------------

HGLOBAL CSkelvaneCtl::PagePicture() const {
    // The caller owns the block returned and frees it with SVP_FreePicture. Null means there is no
    // document, the page is empty or the rendering failed.
    Document* document = GetDocument();
    if (!document) return nullptr;
    CSVSync sync;
    SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), false);
    if (!all || all->CountMembers() == 0) return nullptr;
    // The picture carries the page's interchange data in its comments, so that the objects can
    // come back from it.
    ScrapList list;
    list.Append(new SvSVXScrapData);
    VwPict* picture = nullptr;
    HGLOBAL block = nullptr;
    if (Selection_RenderPicture(*all, &picture, list, true, 0) == noErr && picture) block = Picture_ToMetaFilePict(picture);
    Picture_Dispose(picture);
    return block;
}

bool CSkelvaneCtl::RefreshSavedPicture() {
    if (!engine_) return false;
    HGLOBAL picture = PagePicture();
    // The old picture is freed only once a new one is in hand, so savedPicture_ never points to a
    // freed block.
    if (!picture) return false;
    SVP_FreePicture(savedPicture_);
    savedPicture_ = picture;
    // Units per inch for the placeable header, worked out from 1440 twips to the inch: a screen
    // scale of 15 gives 1440 / 15 = 96. A scale that is not positive gives 96 as well.
    savedScale_ = Plugin_ScreenScale() > 0 ? 1440.0 / Plugin_ScreenScale() : 96.0;
    return true;
}

void CSkelvaneCtl::DrawPicture(HGLOBAL picture, HDC target, const RECT& bounds) {
    if (!picture) return;
    const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(picture));
    if (!record) return;
    // The extents are divisors below, so a picture without positive ones is not drawn.
    if (record->hMF && record->xExt > 0 && record->yExt > 0) {
        // Playing a metafile can change the context's mapping and objects, so the container's
        // state is saved and put back around it.
        const int saved = SaveDC(target);
        // The mode is set first because extents count only in the isotropic and anisotropic modes.
        // The window extent is the picture's size and the viewport extent the place on the target,
        // and together they scale one onto the other.
        SetMapMode(target, record->mm);
        SetWindowExtEx(target, record->xExt, record->yExt, nullptr);
        SetWindowOrgEx(target, 0, 0, nullptr);
        RECT r = bounds;
        const long w = r.right - r.left, h = r.bottom - r.top;
        // Fits the picture inside the bounds with its proportions kept. A picture of 2000 by 1000
        // in a square of 300 takes the full width and a height of 1000 * 300 / 2000 = 150, and
        // starts 75 below the top. The lower limit of 1 avoids a division by zero when the bounds
        // have no height.
        if (static_cast<double>(record->xExt) / record->yExt >= static_cast<double>(w) / std::max(1L, h)) {
            const long h2 = static_cast<long>(static_cast<double>(record->yExt) * w / record->xExt);
            r.top += (h - h2) / 2;
            r.bottom = r.top + h2;
        } else {
            // The relatively taller picture takes the full height and is centred across: 1000 by
            // 2000 in the same square gets a width of 150.
            const long w2 = static_cast<long>(static_cast<double>(record->xExt) * h / record->yExt);
            r.left += (w - w2) / 2;
            r.right = r.left + w2;
        }
        SetViewportExtEx(target, r.right - r.left, r.bottom - r.top, nullptr);
        SetViewportOrgEx(target, r.left, r.top, nullptr);
        PlayMetaFile(target, record->hMF);
        RestoreDC(target, saved);
    }
    GlobalUnlock(picture);
}

HRESULT CSkelvaneCtl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC target, LPCRECTL bounds, LPCRECTL,
                           BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!target || !bounds) return E_INVALIDARG;
    try {
        const RECT r{bounds->left, bounds->top, bounds->right, bounds->bottom};
        // The live page of this control, or of the control whose window a property bag named, is
        // rendered afresh as a picture: drawing reads the page and changes nothing in it (not its
        // selection, not a text being edited).
        CSkelvaneCtl* source = window_ ? this : OfWindow(savedWindow_);
        // A live page that gives no picture, such as an empty one, draws nothing and still
        // succeeds. The saved picture serves only when there is no live page to ask.
        if (source && source->engine_ && source->GetDocument()) {
            if (HGLOBAL page = source->PagePicture()) {
                DrawPicture(page, target, r);
                SVP_FreePicture(page);
            }
            return S_OK;
        }
        DrawPicture(savedPicture_, target, r);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT CSkelvaneCtl::SetAdvise(DWORD, DWORD, IAdviseSink* sink) {
    // The new sink gets its reference before the old one loses its own, so passing the same sink
    // again cannot destroy it in between. One sink is held at a time, and null ends the
    // connection.
    if (sink) sink->AddRef();
    if (viewSink_) viewSink_->Release();
    viewSink_ = sink;
    return S_OK;
}

HRESULT CSkelvaneCtl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = DVASPECT_CONTENT;
    if (flags) *flags = 0;
    if (sink) {
        *sink = viewSink_;
        // The caller gets a reference of its own and has to release it. Each of the three results
        // may be left out by passing null.
        if (viewSink_) viewSink_->AddRef();
    }
    return S_OK;
}

HRESULT CSkelvaneCtl::GetViewStatus(DWORD* status) {
    if (!status) return E_POINTER;
    *status = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
    return S_OK;
}

// The whole rectangle counts as the control, including bands beside a fitted picture. PtInRect
// leaves out the right and bottom edges: with bounds from 0 to 100, 99 is a hit and 100 is
// outside.
HRESULT CSkelvaneCtl::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG, DWORD* hit) {
    if (!bounds || !hit) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    *hit = PtInRect(bounds, point) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

HRESULT CSkelvaneCtl::QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG, DWORD* hit) {
    if (!bounds || !rect || !hit) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    // IntersectRect needs somewhere to put the overlap, though only its answer is used. Rectangles
    // that merely share an edge do not meet.
    RECT meet;
    *hit = IntersectRect(&meet, bounds, rect) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

// Does in one call what a container would otherwise do step by step: set the site, connect the
// view, event and property sinks, and ask for the status bits.
HRESULT CSkelvaneCtl::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    if (!container || !control) return E_POINTER;
    // Both sizes are checked before other fields are touched, since a caller with a shorter
    // structure would have memory behind it read or overwritten.
    if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
    try {
        SetClientSite(container->pClientSite);
        if (container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
        // A cookie of 0 tells the container that no connection was made, so both start at 0 and
        // change only when a sink was given.
        control->dwEventCookie = 0;
        control->dwPropNotifyCookie = 0;
        if (container->pUnkEventSink) events_.Advise(container->pUnkEventSink, &control->dwEventCookie);
        if (container->pPropertyNotifySink)
            propertyNotify_.Advise(container->pPropertyNotifySink, &control->dwPropNotifyCookie);
        control->dwMiscStatus = kMiscStatus;
        control->dwViewStatus = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
        control->dwPointerActivationPolicy = 0;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
