// The program as the container of an object that another program activates in place in a
// drawing: the object's in-place site and the frame that serves as its IOleInPlaceFrame (the
// main frame window) and IOleInPlaceUIWindow (the document window). Both are thin: the site asks
// the item that holds the object, the frame acts on the main frame window, its MDI client area,
// its menu bar and its status bar.
#pragma once

#include <ole2.h>

#include <cstdint>

// What the site asks of the embedded item that owns it.
class OleInPlaceItem {
public:
    virtual ~OleInPlaceItem() = default;
    // The item's identity, which the site's QueryInterface, AddRef and Release go to.
    virtual IUnknown* Identity() = 0;
    virtual IOleObject* Object() = 0;
    // The window of the document that shows the item.
    virtual HWND DocumentWindow() = 0;
    // The item's document is itself active in place in another container.
    virtual bool DocumentInPlaceActive() = 0;
    // 3 active in place, 4 active with its user interface.
    virtual void SetState(int32_t state) = 0;
    // The item's bounds in window pixels, moved by the window's scroll origin.
    virtual RECT PixelBounds() = 0;
    // The object asks for new bounds (window pixels).
    virtual void TakeBounds(const RECT& pixels) = 0;
};

class VwOleInPlaceFrame final : public IOleInPlaceFrame {
public:
    // The frame of the window, recording its border widths in the record given (which outlives it).
    VwOleInPlaceFrame(HWND window, BORDERWIDTHS* border) : window_(window), border_(border) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT out) override;
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND object) override;
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_OK; }

    IOleInPlaceActiveObject* ActiveObject() const { return active_; }

private:
    ~VwOleInPlaceFrame();
    HWND window_;
    BORDERWIDTHS* border_;
    IOleInPlaceActiveObject* active_ = nullptr;
    int32_t count_ = 0;
};

class VwOleIPSite final : public IOleInPlaceSite {
public:
    explicit VwOleIPSite(OleInPlaceItem* item) : item_(item) {}
    ~VwOleIPSite();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** ui, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT rectangle) override;

    // The main frame changed size, or a document window was (de)activated: the active object hears.
    void ResizeBorder(int32_t width, int32_t height);
    void DocWindowActivate(bool activate);
    const BORDERWIDTHS& BorderWidths() const { return border_; }

private:
    OleInPlaceItem* item_;
    VwOleInPlaceFrame* frame_ = nullptr;
    VwOleInPlaceFrame* uiWindow_ = nullptr;
    BORDERWIDTHS border_{};
    bool lockedRunning_ = false;
    int32_t count_ = 0;
};

// Whether the object may be activated in place: not when its verbs are exactly the one verb 1
// (an object that lists no verbs may).
bool OleItem_AllowsInPlace(IOleObject* object);
