// The control class: the engine instance behind a COM object that containers create from the
// library's class object, script through its dispatch interface and show through DoVerb in a
// window of theirs. Aggregation is supported: an outer object gets the inner unknown.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "control/ControlEvents.h"
#include "control/DispatchBase.h"
#include "control/PluginApi.h"
#include "control/ScriptingObjects.h"

class CSVPlugin;
class CSimpleBSCB;
class Document;
class SVObject;

class CSkelvaneCtl : public DispatchObject,
                     public IOleObject,
                     public IOleControl,
                     public IOleInPlaceObject,
                     public IOleInPlaceActiveObject,
                     public IViewObjectEx,
                     public IQuickActivate,
                     public IConnectionPointContainer,
                     public IProvideClassInfo2,
                     public IPersistStreamInit,
                     public IPersistPropertyBag,
                     public IPersistStorage,
                     public IDataObject {
public:
    // A new control as the interface asked for; CLASS_E_NOAGGREGATION for an outer object that
    // asks for anything but IUnknown.
    static HRESULT Create(IUnknown* outer, REFIID riid, void** out);

    // IUnknown goes to the controlling unknown (the outer object when aggregated).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleObject: the control is shown by DoVerb in the parent window given; the rest of
    // embedding answers as a simple object that has no site.
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD option) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* type) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleControl: events are frozen while the count is above 0.
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;

    // IOleWindow, IOleInPlaceObject and IOleInPlaceActiveObject: windowed activation in place.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL active) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // IViewObject2: the page drawn into the container's context, scaled to the bounds.
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void*, DVTARGETDEVICE*, HDC, HDC target,
                                   LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override {
        return GetExtent(aspect, size);
    }

    // IViewObjectEx: opaque with a solid background, hit where the bounds are.
    HRESULT STDMETHODCALLTYPE GetRect(DWORD, LPRECTL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetViewStatus(DWORD* status) override;
    HRESULT STDMETHODCALLTYPE QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG, DWORD* hit) override;
    HRESULT STDMETHODCALLTYPE QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG, DWORD* hit) override;
    HRESULT STDMETHODCALLTYPE GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override {
        return E_NOTIMPL;
    }

    // IQuickActivate: the site, the event sinks and the status in one call.
    HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    HRESULT STDMETHODCALLTYPE SetContentExtent(LPSIZEL size) override { return SetExtent(DVASPECT_CONTENT, size); }
    HRESULT STDMETHODCALLTYPE GetContentExtent(LPSIZEL size) override { return GetExtent(DVASPECT_CONTENT, size); }

    // IConnectionPointContainer: the event interface and property notifications.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** out) override;

    // IProvideClassInfo2: there is no type library, so only the default source's identifier.
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override;

    // IPersistStreamInit and IPersistPropertyBag (one GetClassID and InitNew serve both).
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override { return requiresSave_ ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
    // IPersistStorage: the stream form in the storage's stream "Contents".
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL sameAsLoad) override;
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

    // IDataObject: the whole current page in the program's clipboard formats.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    // Data advice through the system's advise holder, made on the first DAdvise.
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

    CSVPlugin* Engine() const { return engine_; }
    Document* GetDocument() const;
    HWND Window() const { return window_; }
    // This control's IDispatch with a reference for the caller.
    IDispatch* NewDispatchReference();
    void Redraw();
    bool InPlaceActive() const { return inPlaceActive_; }
    // Redraws the control of every engine instance.
    static void RedrawAll();

    // The miscellaneous status of the content aspect: recompose on resize, cannot link inside,
    // inside-out, activate when visible, set client site first.
    static constexpr DWORD kMiscStatus = 131473;

    // Events: the click hook of the engine's press (true when a sink cancelled it), the status
    // text of the engine.
    bool FireClick(int32_t clicks);
    void FireStatus(const std::wstring& text);

protected:
    HRESULT Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override;
    void* QueryMore(REFIID riid) override;

private:
    explicit CSkelvaneCtl(IUnknown* outer);
    ~CSkelvaneCtl() override;

    struct Inner : IUnknown {
        CSkelvaneCtl* self = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;
    };

    HRESULT GetData(const DispArgs& args, VARIANT* result);
    HRESULT PutData(const DispArgs& args);
    HRESULT PutDefaultDataType(const VARIANT* value);
    HRESULT Open(const DispArgs& args, VARIANT* result);
    HRESULT PutSourceURL(const std::string& address);
    // Loads an address for the engine (ControlLoading.cpp): S_OK when it was delivered or the
    // container is in design mode. Network addresses are fetched before it returns.
    HRESULT Download(const std::string& address, bool source);
    // A downloaded file: the source's replaces the page, a data address's goes to the engine
    // as a stream.
    friend class CSimpleBSCB;
    void Delivered(const CSimpleBSCB& download, bool source);
    void LoadSource(const std::string& path, TypeCode type);
    bool DeliverDownload(const std::string& url, const std::string& mimeType, const std::string& file);
    static void InstallBrowserHost();
    // The container's ambient UserMode: false in design mode; true when the container does not say.
    bool UserMode() const;
    bool AmbientUserMode(bool& userMode) const;

    // Events (ControlEvents.cpp).
    void Fire(DISPID id, std::vector<VARIANT> argsReversed);
    bool RequestEdit(DISPID id);
    void NotifyChanged(DISPID id);
    void PollChanges();
    void OnDataChanged();

    // Window and activation (ControlView.cpp).
    HRESULT InPlaceActivate(bool ui, HWND parent, LPCRECT rect);
    int OnCreate();
    void OnDestroy();
    void ShowToolsForActivation();
    void ViewChanged();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The page's picture taken from the engine into the saved picture; false when none came.
    bool RefreshSavedPicture();
    // A new metafile-picture block of the current page, with its interchange data in comments;
    // none for an empty page. Reads the page only.
    HGLOBAL PagePicture() const;
    // A metafile-picture block drawn into the bounds, its proportions kept and centred.
    static void DrawPicture(HGLOBAL picture, HDC target, const RECT& bounds);
    // The live control whose window this is, or null.
    static CSkelvaneCtl* OfWindow(HWND window);
    static bool IsLive(CSkelvaneCtl* control);

    // Data exchange (ControlDataObject.cpp).
    HRESULT ReplaceFromScrap(class SvScrapData* kind, const std::string& bytes);
    // The type code and text of a data-type argument (a string or a data-type object).
    void ResolveDataType(const VARIANT* type, TypeCode& code, std::string& text) const;

    Inner inner_;
    IUnknown* controlling_;
    PlInstanceRecord record_;
    CSVPlugin* engine_ = nullptr;
    IOleClientSite* site_ = nullptr;
    HWND window_ = nullptr;
    bool dataEncoded_ = false;
    DataTypeEntry defaultType_;

    ConnectionPoint events_;
    ConnectionPoint propertyNotify_;
    long freeze_ = 0;
    int32_t lastTool_ = 0;
    int16_t lastToolVariant_ = 0;
    std::vector<SVObject*> selectionCopy_;
    int32_t changeListener_ = -1;
    bool quietData_ = false;
    bool requiresSave_ = false;

    WNDPROC engineProc_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    IAdviseSink* viewSink_ = nullptr;
    IDataAdviseHolder* dataAdvise_ = nullptr;
    bool inPlaceActive_ = false;
    bool uiActive_ = false;
    SIZEL extent_{5080, 5080};
    // The page kept while the control has no window: a metafile-picture block, its units per
    // inch, and the window of another control's page named by a property bag.
    HGLOBAL savedPicture_ = nullptr;
    double savedScale_ = 0;
    HWND savedWindow_ = nullptr;
    // The clipboard formats offered, built on the first request.
    std::vector<CLIPFORMAT> offered_;
};

// The library's class object of the control.
IClassFactory* Control_ClassFactory();
