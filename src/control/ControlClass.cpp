/*
 * Implements a COM control around one plug-in instance and the chemical document it holds. A host
 * makes the control through the class factory and Create; the constructor starts the engine, and
 * GetDocument reaches the document. Property and method calls by id arrive in Call, which passes
 * page data to GetData and PutData; these turn a type argument into a code, then export or replace
 * the page. A list of live controls, kept by constructor and destructor, serves redraws, window
 * lookup and the check of pointers held by the engine. The control can exist without an engine, so
 * methods test for one.
 */
#include "control/ControlClass.h"

#include <algorithm>
#include <new>

#include "analysis/NameToStructureCommand.h"
#include "app/MenuStateServices.h"
#include "app/PressServices.h"
#include "app/ToolState.h"
#include "clipboard/ExportByType.h"
#include "control/ControlIds.h"
#include "control/ControlLock.h"
#include "control/ControlModule.h"
#include "control/DataExports.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "control/portable/ControlData.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/portable/Stream.h"
#include "shell/DocWindow.h"
#include "shell/MenuState.h"
#include "text/TextEditing.h"

namespace {

// The control of every live control object, for the redraw of them all.
std::vector<CSkelvaneCtl*>& Controls() {
    // The pointers are borrowed: the constructor adds a control and the destructor takes it out,
    // with no reference counted.
    static std::vector<CSkelvaneCtl*> all;
    return all;
}

// The array of five chars admits only four-letter literals with their ending zero, checked when
// compiling.
bool Is(TypeCode code, const char (&text)[5]) { return code == TypeCode_Make(text); }

// Exports the current page in the code; a failing reaction file is retried as a molfile.
OSErr ExportPage(Document* document, TypeCode code, std::string& out) {
    SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), false);
    auto run = [&](TypeCode c) {
        // Emptied at each run, so bytes left by a failed first attempt do not stand before those
        // of the retry.
        out.clear();
        VwOutStreamString stream(out);
        return Document_ExportByType(c, all, stream, 0, 0);
    };
    OSErr status = run(code);
    // Only the reaction code gets a second try; for other codes the first failure is the answer.
    if (status != noErr && Is(code, "mRXN")) status = run(TypeCode_Make("mMOL"));
    return status;
}

// The structure of a chemical name in place of the page's contents, when the name gives one.
HRESULT ReplaceWithName(Document* document, const std::string& name) {
    // The name is first tried in an invisible scratch document, so one that gives no structure
    // leaves the page as it was.
    Document* scratch = nullptr;
    const ShortRect bounds{0, 0, 100, 100};
    if (DocWindow_NewDocument(scratch, &bounds, kWindowInvisible, 0) != noErr || !scratch) return E_OUTOFMEMORY;
    bool made = false;
    try {
        // A name the converter cannot read is reported as an exception: no structure.
        Cmd_NameToStructure(scratch->CurrentDrawing(), name, false);
        // Success is judged by what was drawn: a conversion that returns normally but leaves no
        // objects counts as no structure.
        made = Drawing_AllObjects(scratch->CurrentDrawing(), false)->CountMembers() > 0;
    } catch (...) {
        made = false;
    }
    // The scratch contents are to be thrown away, so the document is marked unmodified before it
    // is closed.
    scratch->ClearModified();
    DocWindow_Close(scratch);
    // S_FALSE tells PutData that the page is untouched, and it then skips the layout and keeps the
    // modified state.
    if (!made) return S_FALSE;
    // The old objects may go first because the same name has just drawn something in the scratch
    // document. Undo is suspended across both steps, the deletion and the new drawing.
    document->SuspendUndo();
    document->CurrentDrawing()->DeleteAllObjects();
    Cmd_NameToStructure(document->CurrentDrawing(), name, false);
    document->ResumeUndo();
    return S_OK;
}

} // namespace

// --- Life ------------------------------------------------------------------------------------

HRESULT CSkelvaneCtl::Create(IUnknown* outer, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // COM's rule for aggregation: the outer object must ask for IUnknown, as it needs the inner
    // unknown that does its own counting.
    if (outer && !IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    CSkelvaneCtl* control = nullptr;
    try {
        control = new CSkelvaneCtl(outer);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    // The new control's own reference is handed on, or dropped when the query fails.
    HRESULT hr;
    // QueryInterface on the control would go to the outer object here, so the inner unknown is
    // handed out directly, together with the reference from construction.
    if (outer) {
        *out = static_cast<IUnknown*>(&control->inner_);
        hr = S_OK;
    } else {
        hr = control->QueryInterface(riid, out);
        // After a good query there are two references and this leaves the caller's; after a failed
        // one it drops the last and destroys the control.
        control->Release();
    }
    return hr;
}

// The ids paired with the names are those Call switches on, so the two must be changed together.
// The outer unknown is stored without AddRef, by COM's rule, since a counted reference would make
// a cycle.
CSkelvaneCtl::CSkelvaneCtl(IUnknown* outer)
    : DispatchObject(IID_ISkelvaneCtl,
                     {{L"Version", 1}, {L"Application", 2}, {L"Parent", 3}, {L"Objects", 4}, {L"selection", 5},
                      {L"DataObject", 6}, {L"Data", 7}, {L"SourceURL", 8}, {L"DataURL", 9}, {L"ViewOnly", 11},
                      {L"DontCache", 12}, {L"Modified", 13}, {L"DataEncoded", 14}, {L"DefaultDataType", 15},
                      {L"ImportDataTypes", 16}, {L"ExportDataTypes", 17}, {L"IODataTypes", 18}, {L"Settings", 19},
                      {L"ShowToolsWhenVisible", 20}, {L"HasTools", 21}, {L"ShrinkToFit", 22}, {L"Open", 1001},
                      {L"SelectTool", 1002}, {L"UpdateMenus", 1003}}),
      controlling_(outer ? outer : &inner_), events_(this, DIID_ISkelvaneEvents),
      propertyNotify_(this, IID_IPropertyNotifySink) {
    // Set before anything can count references, because Inner forwards through self, and without
    // an outer object all the control's counting goes through inner_.
    inner_.self = this;
    record_.ownerData = this;
    Controls().push_back(this);
    // The engine starts with the first control, on the thread that makes it.
    if (!Control_StartEngine(Control_ModuleHandleOrProgram())) return;
    const PlPluginFuncs& table = Control_Module().plugin;
    // The record already carries the control as ownerData; on success its pluginData holds the new
    // instance, which engine_ borrows.
    if (table.newInstance && table.newInstance("", &record_, 0, 0, nullptr, nullptr, nullptr) == kPlNoError) {
        engine_ = static_cast<CSVPlugin*>(record_.pluginData);
        engine_->control = this;
    }
    InstallBrowserHost();
    // A press in the engine's document asks the control's sinks first. The press counts the
    // clicks that followed the first (0 for a single click), the events the clicks themselves.
    Tool_PressServices().cancelPress = [](Document& document, int32_t followingClicks) {
        CSVPlugin* instance = Plugin_OfDocument(&document);
        auto* control = instance ? static_cast<CSkelvaneCtl*>(instance->control) : nullptr;
        return control && IsLive(control) ? control->FireClick(followingClicks + 1) : false;
    };
}

// Deactivation comes first, while window, site and engine still exist. The control leaves the live
// list before the sinks and the engine go, so a press or a RedrawAll arriving during the teardown
// no longer finds it.
CSkelvaneCtl::~CSkelvaneCtl() {
    InPlaceDeactivate();
    Controls().erase(std::remove(Controls().begin(), Controls().end(), this), Controls().end());
    events_.ReleaseAll();
    propertyNotify_.ReleaseAll();
    savedPicture_ = SVP_FreePicture(savedPicture_);
    if (viewSink_) viewSink_->Release();
    if (dataAdvise_) dataAdvise_->Release();
    const PlPluginFuncs& table = Control_Module().plugin;
    // The instance is ended through the plug-in's own table rather than deleted, and engine_ is
    // cleared because it then points at nothing.
    if (engine_ && table.destroy) table.destroy(&record_, nullptr);
    engine_ = nullptr;
    if (site_) site_->Release();
    // The window may already have gone with its parent, hence the IsWindow check.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

// These three go to the outer object when aggregated, otherwise to inner_, so any interface of the
// control leads to the same identity and the same count.
HRESULT CSkelvaneCtl::QueryInterface(REFIID riid, void** out) { return controlling_->QueryInterface(riid, out); }
ULONG CSkelvaneCtl::AddRef() { return controlling_->AddRef(); }
ULONG CSkelvaneCtl::Release() { return controlling_->Release(); }

// The non-delegating side: IUnknown is answered with this inner object, and other interfaces are
// looked up on the control itself.
HRESULT CSkelvaneCtl::Inner::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown)) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    // The qualified name bypasses the control's override, which would lead back here through
    // controlling_ without end. AddRef and Release below are qualified for the same reason.
    return self->DispatchObject::QueryInterface(riid, out);
}
ULONG CSkelvaneCtl::Inner::AddRef() { return self->DispatchObject::AddRef(); }
ULONG CSkelvaneCtl::Inner::Release() { return self->DispatchObject::Release(); }

// Gives a bare pointer with no reference added, or null for an interface not supported. Each cast
// is needed: the bases sit at different addresses, and a plain this turned into void* would carry
// the wrong method table.
void* CSkelvaneCtl::QueryMore(REFIID riid) {
    if (IsEqualIID(riid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualIID(riid, IID_IOleControl)) return static_cast<IOleControl*>(this);
    // IOleWindow is a base of both in-place interfaces, so one of them has to be picked for it;
    // IPersist further down is ambiguous in the same way.
    if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceObject))
        return static_cast<IOleInPlaceObject*>(this);
    if (IsEqualIID(riid, IID_IOleInPlaceActiveObject)) return static_cast<IOleInPlaceActiveObject*>(this);
    // IViewObjectEx derives from the two older view interfaces, so one pointer serves all three.
    if (IsEqualIID(riid, IID_IViewObject) || IsEqualIID(riid, IID_IViewObject2) || IsEqualIID(riid, IID_IViewObjectEx))
        return static_cast<IViewObjectEx*>(this);
    if (IsEqualIID(riid, IID_IQuickActivate)) return static_cast<IQuickActivate*>(this);
    if (IsEqualIID(riid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2))
        return static_cast<IProvideClassInfo2*>(this);
    if (IsEqualIID(riid, IID_IPersistStreamInit)) return static_cast<IPersistStreamInit*>(this);
    if (IsEqualIID(riid, IID_IPersist) || IsEqualIID(riid, IID_IPersistPropertyBag))
        return static_cast<IPersistPropertyBag*>(this);
    if (IsEqualIID(riid, IID_IPersistStorage)) return static_cast<IPersistStorage*>(this);
    if (IsEqualIID(riid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    return nullptr;
}

// Compares addresses only and does not touch the object, so it can be asked about a control that
// is already gone.
bool CSkelvaneCtl::IsLive(CSkelvaneCtl* control) {
    return std::find(Controls().begin(), Controls().end(), control) != Controls().end();
}

Document* CSkelvaneCtl::GetDocument() const { return engine_ ? Plugin_DocumentOf(engine_) : nullptr; }

// The added reference belongs to the caller, who has to release it.
IDispatch* CSkelvaneCtl::NewDispatchReference() {
    AddRef();
    return static_cast<IDispatch*>(this);
}

// Only marks the window for repainting; a control without a window has nothing to do.
void CSkelvaneCtl::Redraw() {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void CSkelvaneCtl::RedrawAll() {
    for (CSkelvaneCtl* c : Controls())
        c->Redraw();
}

// --- Embedding -------------------------------------------------------------------------------

HRESULT CSkelvaneCtl::SetClientSite(IOleClientSite* site) {
    // The new site is counted before the old one is released. Setting the same site again could
    // otherwise drop its last reference in between. Null detaches the control.
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
}

// Without a site this still succeeds and gives null; a site that is given out carries a reference
// for the caller.
HRESULT CSkelvaneCtl::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
}

HRESULT CSkelvaneCtl::GetUserClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_SkelvaneCtl;
    return S_OK;
}

HRESULT CSkelvaneCtl::GetUserType(DWORD, LPOLESTR* type) {
    if (!type) return E_POINTER;
    static const wchar_t kName[] = L"VH Skelvane Control 7.0";
    *type = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof kName));
    if (!*type) return E_OUTOFMEMORY;
    memcpy(*type, kName, sizeof kName);
    return S_OK;
}

HRESULT CSkelvaneCtl::GetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    *size = extent_;
    return S_OK;
}

// Only remembers the size for GetExtent; neither the window nor the page is resized here.
HRESULT CSkelvaneCtl::SetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    extent_ = *size;
    return S_OK;
}

HRESULT CSkelvaneCtl::GetClassID(CLSID* clsid) { return GetUserClassID(clsid); }

CSkelvaneCtl* CSkelvaneCtl::OfWindow(HWND window) {
    // Needed because a control with no window holds null there and would otherwise match.
    if (!window) return nullptr;
    for (CSkelvaneCtl* c : Controls())
        if (c->window_ == window) return c;
    return nullptr;
}

// Aspects other than content get status 0 and still success.
HRESULT CSkelvaneCtl::GetMiscStatus(DWORD aspect, DWORD* status) {
    if (!status) return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? kMiscStatus : 0;
    return S_OK;
}

// --- The dispatch interface ------------------------------------------------------------------

void CSkelvaneCtl::ResolveDataType(const VARIANT* type, TypeCode& code, std::string& text) const {
    // Both results start empty, so code 0 means no known type and callers turn to the default
    // type.
    code = 0;
    text.clear();
    if (!type) return;
    const VARTYPE vt = V_VT(type);
    if (vt == VT_BSTR || vt == VT_LPSTR || vt == VT_LPWSTR) {
        if (FAILED(Variant_String(type, text))) return;
        // Names are looked up in the export list, also when PutData asks. The text is kept even if
        // no entry matches, and that is how PutData recognises "chemical/x-name".
        const std::vector<DataTypeEntry> list = DataTypes_List(1);
        if (const DataTypeEntry* e = DataTypes_Find(list, text)) code = e->code;
    } else if (vt == VT_DISPATCH) {
        DataTypeEntry e;
        // A data type object supplies both code and name, with no lookup in the list.
        if (DataType_Of(V_DISPATCH(type), e)) {
            code = e.code;
            text = e.mime;
        }
    }
}

// Text formats come back as a string, binary ones as a byte array, or as an encoded string when
// DataEncoded is on. A missing document or a failed export gives S_FALSE with an empty result.
HRESULT CSkelvaneCtl::GetData(const DispArgs& args, VARIANT* result) {
    if (!result) return E_POINTER;
    VariantInit(result);
    Document* document = GetDocument();
    if (!document) return S_FALSE;
    TypeCode code = 0;
    std::string text;
    ResolveDataType(args.At(0), code, text);
    // A type name that was not recognised also ends up here and is exported in the default type,
    // not refused.
    if (!code) code = defaultType_.code;
    if (!code) return E_INVALIDARG;
    const bool textual = FileType_IsText(code);
    CSVSync sync;
    std::string bytes;
    {
        // Lives only within these braces, around the export; the conversion of the bytes runs
        // after it has ended.
        const TextEditReading reading(document);
        if (ExportPage(document, code, bytes) != noErr) return S_FALSE;
    }
    if (textual || dataEncoded_) {
        if (textual) {
            // Text stops at its first zero byte, so "ab", a zero and "cd" give "ab". Binary data
            // is encoded whole instead, as zeros are part of it.
            const size_t nul = bytes.find('\0');
            if (nul != std::string::npos) bytes.resize(nul);
        } else {
            bytes = Data_EncodeText(bytes, true);
        }
        V_VT(result) = VT_BSTR;
        // A null BSTR stands for the empty string, so an empty text export is a success.
        V_BSTR(result) = nullptr;
        if (bytes.empty()) return S_OK;
        return Result_String(result, bytes);
    }
    return Result_Bytes(result, bytes);
}

HRESULT CSkelvaneCtl::PutData(const DispArgs& args) {
    // 7 is the id of Data in the constructor's table. The sinks are asked before anything is read
    // or changed, and a refusal ends the put with S_FALSE.
    if (!RequestEdit(7)) return S_FALSE;
    Document* document = GetDocument();
    if (!document) return S_FALSE;
    const VARIANT* value = args.Value();
    // The data type comes before the value when both are given.
    const bool named = args.Count() > args.Positional();
    // When the value is passed by name, a single positional argument is the type, as in Data("x")
    // = v with two arguments, one of them positional. When nothing is named, the value is
    // positional too, so a type is present only from two on.
    const VARIANT* type = (named ? args.Positional() >= 1 : args.Positional() >= 2) ? args.At(0) : nullptr;
    TypeCode code = 0;
    std::string text;
    ResolveDataType(type, code, text);
    // A chemical name has no type code and takes its own path: it skips the fallback to the
    // default type and counts as text.
    const bool isName = text == "chemical/x-name";
    bool textual = true;
    if (!isName) {
        if (!code) code = defaultType_.code;
        if (!code) return E_INVALIDARG;
        textual = FileType_IsText(code);
    }
    // The value becomes data first; the page changes only once that succeeded.
    bool hasData = true;
    std::string data;
    const VARIANT* v = value;
    // Scripts often pass a variable by reference; one such level is taken off here.
    if (v && V_VT(v) == (VT_VARIANT | VT_BYREF)) v = V_VARIANTREF(v);
    // No value at all counts as empty, which below deletes the contents of the page.
    const VARTYPE vt = v ? V_VT(v) : VARTYPE(VT_EMPTY);
    if (vt == VT_EMPTY) {
        hasData = false;
    } else if (vt == VT_BSTR) {
        // A string for a binary type is accepted only when DataEncoded says that it holds encoded
        // bytes.
        if (!dataEncoded_ && !textual) return DISP_E_TYPEMISMATCH;
        // The length comes from the BSTR itself, so zeros inside it do not cut the value; a null
        // BSTR has length 0.
        data = Ansi(V_BSTR(v), static_cast<int>(SysStringLen(V_BSTR(v))));
        if (!textual && dataEncoded_) {
            data = Data_DecodeText(data);
            // An empty result counts as a failed decoding, so it does not go on to the page.
            if (data.empty()) return E_OUTOFMEMORY;
        }
    } else if (vt == (VT_ARRAY | VT_UI1) || vt == (VT_ARRAY | VT_UI1 | VT_BYREF)) {
        // With DataEncoded on, data has to come as a string, and byte arrays are refused for text
        // types as well.
        if (dataEncoded_) return DISP_E_TYPEMISMATCH;
        const HRESULT hr = Variant_Bytes(v, data);
        if (FAILED(hr)) return hr;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    CSVSync sync;
    // The control's own load of the page reports no data change.
    const bool wasQuiet = quietData_;
    // The earlier value is put back at the end rather than false, so a put inside another quiet
    // load does not end the silence early.
    quietData_ = true;
    HRESULT result = S_OK;
    if (!hasData) {
        Doc_DeleteContents(document);
    } else if (isName) {
        result = ReplaceWithName(document, data);
    } else if (Plugin_ReplaceData(document, code, data, 0) != noErr) {
        result = S_FALSE; // the page is as it was
    }
    // Only a real change is laid out and marked unmodified; after S_FALSE the page keeps the state
    // it had.
    if (result == S_OK) {
        Plugin_LayoutView(document, !engine_ || engine_->shrinkToFit);
        document->ClearModified();
    }
    // Has to run before quietData_ is restored, or this load would be reported like an edit by the
    // user.
    document->NotifyChangeListeners();
    quietData_ = wasQuiet;
    ViewChanged();
    return result;
}

HRESULT CSkelvaneCtl::PutDefaultDataType(const VARIANT* value) {
    // A value that is not an object is ignored with success, and the default stays as it was.
    if (!value || V_VT(value) != VT_DISPATCH || !V_DISPATCH(value)) return S_OK;
    DataTypeEntry e;
    if (!DataType_Of(V_DISPATCH(value), e)) return E_INVALIDARG;
    if (!e.code || e.mime.empty()) return E_INVALIDARG;
    // List 0 is the one that IODataTypes gives. The default must be in it because it stands in for
    // a missing type in both reading and writing.
    for (const DataTypeEntry& io : DataTypes_List(0))
        if (io.code == e.code) {
            defaultType_ = e;
            return S_OK;
        }
    return E_INVALIDARG;
}

// The HRESULT reports bad arguments or a missing document; whether the file could be loaded is
// told by the Boolean result, so an unknown extension gives S_OK and false.
HRESULT CSkelvaneCtl::Open(const DispArgs& args, VARIANT* result) {
    if (!result) return E_POINTER;
    Document* document = GetDocument();
    if (!document) return E_POINTER;
    std::string path;
    if (FAILED(Variant_String(args.At(0), path))) return DISP_E_TYPEMISMATCH;
    VARIANT viewOnly;
    VariantInit(&viewOnly);
    if (args.At(1)) Variant_As(args.At(1), VT_BOOL, viewOnly);
    VwFileSpec spec;
    spec.SetPath(path);
    bool opened = false;
    if (spec.SetTypeFromExtension() == noErr) {
        CSVSync sync;
        // Only a true Boolean second argument selects mode 3; left out, it leaves the mode at 0.
        const int32_t mode = V_VT(&viewOnly) == VT_BOOL && V_BOOL(&viewOnly) == VARIANT_TRUE ? 3 : 0;
        opened = Plugin_LoadFile(document, spec, mode) == noErr;
    }
    Result_Bool(result, opened);
    return S_OK;
}

// Serves gets, puts and methods by id. Reading needs a place for the result and answers E_POINTER
// without one, while puts check their value before they look for engine or document.
HRESULT CSkelvaneCtl::Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) {
    const bool put = IsPut(flags);
    Document* document = GetDocument();
    auto boolArg = [&](bool& out) { return Variant_Bool(args.Value(), out); };
    switch (id) {
    case 1: return result ? Result_String(result, kControlVersionText) : E_POINTER;
    case 2: case 3:
        if (!result) return E_POINTER;
        // Application and Parent give the same kind of object.
        Result_Dispatch(result, Make_Application());
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    case 4: case 5:
        if (!result) return E_POINTER;
        Result_Dispatch(result, id == 4 ? Make_Objects(this, 0) : Make_Selection(this));
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    case 6: {
        // A fresh DataObject over the control's own data object at each get.
        if (!result) return E_POINTER;
        IDataObject* data = nullptr;
        // Goes through the public query, so an aggregating outer object is asked first. The
        // reference gained here is given back once the DataObject is made.
        if (const HRESULT hr = QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)); FAILED(hr)) return hr;
        Result_Dispatch(result, Make_DataObject(data));
        data->Release();
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    }
    case 19:
        if (!result) return E_POINTER;
        Result_Dispatch(result, Make_Settings(this));
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    case 7: return put ? PutData(args) : GetData(args, result);
    case 8: case 9:
        if (put) {
            std::string address;
            const HRESULT hr = Variant_String(args.Value(), address);
            if (FAILED(hr)) return hr;
            // A new source address has its own method, while the data address goes straight to the
            // engine and is accepted without effect when there is none.
            if (id == 8) return PutSourceURL(address);
            if (engine_) {
                CSVSync sync;
                engine_->SetDataURL(address.c_str());
            }
            return S_OK;
        }
        if (!result) return E_POINTER;
        return Result_String(result, engine_ ? (id == 8 ? engine_->sourceURL : engine_->dataURL) : std::string());
    case 13:
        if (put) {
            bool v = false;
            const HRESULT hr = boolArg(v);
            if (FAILED(hr)) return hr;
            if (document) v ? document->SetModified() : document->ClearModified();
            return S_OK;
        }
        if (!result) return E_POINTER;
        Result_Bool(result, document && document->IsModified());
        return S_OK;
    case 14:
        // The converted value is written straight into the field, and the outcome of the
        // conversion is the answer.
        if (put) return boolArg(dataEncoded_);
        if (!result) return E_POINTER;
        Result_Bool(result, dataEncoded_);
        return S_OK;
    case 15:
        if (put) return PutDefaultDataType(args.Value());
        if (!result) return E_POINTER;
        Result_Dispatch(result, Make_DataType(defaultType_));
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    case 16: case 17: case 18:
        if (!result) return E_POINTER;
        // Import is -1, both directions 0 and export 1, so ids 16, 18 and 17 map in that order.
        Result_Dispatch(result, Make_DataTypes(DataTypes_List(id == 16 ? -1 : id == 18 ? 0 : 1)));
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    // Five Boolean properties share the conversion. After a put only ViewOnly and ShrinkToFit
    // leave the inner switch by break and reach ViewChanged; setting either to the value it has
    // returns before that.
    case 11: case 12: case 20: case 21: case 22: {
        if (put) {
            bool v = false;
            const HRESULT hr = boolArg(v);
            if (FAILED(hr)) return hr;
            if (!engine_) return S_OK;
            CSVSync sync;
            switch (id) {
            case 11:
                if (v == engine_->viewOnly) return S_OK;
                engine_->SetViewOnly(v);
                break;
            case 12: engine_->SetDontCache(v); return S_OK;
            case 20: engine_->SetShowToolsWhenVisible(v); return S_OK;
            case 21:
                // False takes the tools away. True shows them only while the control is active in
                // place and has none; otherwise it is accepted and nothing happens.
                if (!v)
                    engine_->ReleaseTools();
                else if (inPlaceActive_ && !engine_->tools)
                    ShowToolsForActivation();
                return S_OK;
            default:
                if (v == engine_->shrinkToFit) return S_OK;
                engine_->SetShrinkToFit(v);
                break;
            }
            ViewChanged();
            return S_OK;
        }
        if (!result) return E_POINTER;
        bool v = false;
        switch (id) {
        // Without an engine the control counts as view only, and the other four properties read as
        // false.
        case 11: v = !engine_ || engine_->viewOnly; break;
        case 12: v = engine_ && engine_->dontCache; break;
        case 20: v = engine_ && engine_->showToolsWhenVisible; break;
        case 21: v = engine_ && engine_->tools; break;
        default: v = engine_ && engine_->shrinkToFit; break;
        }
        Result_Bool(result, v);
        return S_OK;
    }
    case 1001: return Open(args, result);
    case 1002: {
        if (!document) return S_OK;
        long tool = 0, sub = 0;
        // Both numbers are required; if either cannot be converted the tool stays as it was.
        if (FAILED(Variant_Long(args.At(0), tool)) || FAILED(Variant_Long(args.At(1), sub)))
            return DISP_E_TYPEMISMATCH;
        Document_SetTool(document, tool, static_cast<int16_t>(sub));
        return S_OK;
    }
    case 1003:
        if (document) {
            Menus_Invalidate();
            Menus_Update(document);
        }
        return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

// --- The class object ------------------------------------------------------------------------

namespace {

// The one factory is a static object, so its references do not govern its life. They are counted
// on the module instead, and the fixed 2 and 1 do because COM callers may not rely on these return
// values.
class ControlFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        Control_ObjectMade();
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        Control_ObjectGone();
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        // An exception must not cross the COM boundary into the host, so it becomes an error code.
        try {
            return CSkelvaneCtl::Create(outer, riid, out);
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        // Locks share the counter with the factory's references, so each lock has to be matched by
        // an unlock.
        lock ? Control_ObjectMade() : Control_ObjectGone();
        return S_OK;
    }
};

} // namespace

// The factory is built at the first call and lasts until the module ends; the pointer is given out
// without a reference added.
IClassFactory* Control_ClassFactory() {
    static ControlFactory factory;
    return &factory;
}
