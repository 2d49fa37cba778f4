// The control class: the engine instance behind a COM object that containers create from the
// library's class object, script through its dispatch interface and show through DoVerb in a
// window of theirs. Aggregation is supported: an outer object gets the inner unknown.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>

#include "control/DispatchBase.h"
#include "control/PluginApi.h"
#include "control/ScriptingObjects.h"

class CSVPlugin;
class Document;

class CSkelvaneCtl : public DispatchObject, public IOleObject {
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
    HRESULT STDMETHODCALLTYPE Close(DWORD) override;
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
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    CSVPlugin* Engine() const { return engine_; }
    Document* GetDocument() const;
    HWND Window() const { return window_; }
    // This control's IDispatch with a reference for the caller.
    IDispatch* NewDispatchReference();
    void Redraw();
    // Redraws the control of every engine instance.
    static void RedrawAll();

    // The miscellaneous status of the content aspect: recompose on resize, cannot link inside,
    // inside-out, activate when visible, set client site first.
    static constexpr DWORD kMiscStatus = 131473;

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
};

// The library's class object of the control.
IClassFactory* Control_ClassFactory();
