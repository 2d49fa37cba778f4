// The application object, the documents collection and its enumerator.
#include "shell/AutomationSupport.h"

#include <cstring>

#include "app/DocumentBinding.h"
#include "app/FrontWindow.h"
#include "app/OleApplication.h"
#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "graphics/WordLink.h"
#include "ole/OleServer.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "settings/SettingsByKey.h"
#include "shell/DocWindow.h"
#include "shell/FileCommands.h"
#include "shell/Menus.h"
#include "shell/OleServing.h"
#include "shell/Variant.h"

namespace {

constexpr const char* kApplicationName = "Skelvane Quellon 7.0";

class AutomationApplication;
AutomationApplication* g_application = nullptr;
class AutomationDocuments;
AutomationDocuments* g_documents = nullptr;

// The documents of the collection: the open ones, newest first, but not the invisible document a
// copy or a drag keeps of its selection, which is the program's and none of the user's (it takes
// the title the user's next untitled document gets).
Document* Listed(Document* d) {
    while (d && OleServing_IsSnapshotDocument(d))
        d = d->Next();
    return d;
}
Document* FirstListed() { return Listed(Document_First()); }
Document* NextListed(const Document* d) { return Listed(d->Next()); }

int32_t CountOpenDocuments() {
    int32_t n = 0;
    for (Document* d = FirstListed(); d; d = NextListed(d))
        ++n;
    return n;
}

// An enumerator over the open documents, newest first. It holds no document: it remembers the
// serial number of the next one and looks it up in the list at every step, so a document that
// closed in between is never reached.
class DocumentEnumerator final : public IEnumVARIANT {
public:
    explicit DocumentEnumerator(uint32_t next, bool atEnd) : next_(next), atEnd_(atEnd) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IEnumVARIANT) return E_NOINTERFACE;
        *out = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const int32_t left = --refs_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG n, VARIANT* elements, ULONG* fetched) override {
        return Automation_Guard([&]() -> HRESULT {
            if (!elements && n) return E_POINTER;
            ULONG filled = 0;
            for (ULONG i = 0; i < n; ++i) {
                VariantInit(&elements[i]);
                Document* document = Current();
                if (!document) continue;
                ISkelvaneDocument* object = Automation_DocumentObject(document);
                V_VT(&elements[i]) = VT_DISPATCH;
                V_DISPATCH(&elements[i]) = object;
                ++filled;
                Step(document);
            }
            if (fetched) *fetched = filled;
            return filled < n ? S_FALSE : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override {
        for (ULONG i = 0; i < n; ++i) {
            Document* document = Current();
            if (!document) return S_FALSE;
            Step(document);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        Document* first = FirstListed();
        atEnd_ = !first;
        next_ = first ? first->SerialNumber() : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        auto* copy = new (std::nothrow) DocumentEnumerator(next_, atEnd_);
        if (!copy) return E_OUTOFMEMORY;
        return copy->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(out));
    }

private:
    // The document the enumerator stands on; none at the end or when it has closed.
    Document* Current() const {
        if (atEnd_) return nullptr;
        for (Document* d = Document_First(); d; d = d->Next())
            if (d->SerialNumber() == next_) return d;
        return nullptr;
    }
    void Step(Document* document) {
        Document* following = NextListed(document);
        atEnd_ = !following;
        next_ = following ? following->SerialNumber() : 0;
    }

    int32_t refs_ = 0;
    uint32_t next_;
    bool atEnd_;
};

class AutomationDocuments final : public LiveObject<ISkelvaneDocuments> {
public:
    AutomationDocuments() { g_documents = this; }
    ~AutomationDocuments() override {
        if (g_documents == this) g_documents = nullptr;
    }
    const IID& GetInterfaceId() const override { return IID_ISkelvaneDocuments; }

    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        Document* first = FirstListed();
        auto* enumerator = new (std::nothrow) DocumentEnumerator(first ? first->SerialNumber() : 0, !first);
        if (!enumerator) return E_OUTOFMEMORY;
        return enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(value));
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT* index, IDispatch** value) override {
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            if (Automation_Missing(index)) return Automation_Hand(static_cast<IDispatch*>(this), value);
            std::string text;
            int32_t number = 0;
            const VariantResult kind = Variant_GetStringOrLong(*index, text, number);
            Document* found = nullptr;
            if (kind == VT_BSTR) {
                for (Document* d = FirstListed(); d && !found; d = NextListed(d))
                    if (_stricmp(d->GetTitle().c_str(), text.c_str()) == 0) found = d;
            } else if (kind == VT_I4) {
                int32_t position = 1;
                for (Document* d = FirstListed(); d && !found; d = NextListed(d), ++position)
                    if (position == number) found = d;
            } else if (kind == kVariantOmitted) {
                return Automation_Hand(static_cast<IDispatch*>(this), value);
            } else {
                return DISP_E_TYPEMISMATCH;
            }
            if (!found) return DISP_E_BADINDEX;
            *value = Automation_DocumentObject(found);
            return *value ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Application(ISkelvaneApplication** value) override {
        return Automation_Hand(Automation_Application(), value);
    }
    HRESULT STDMETHODCALLTYPE get_Count(LONG* value) override {
        if (!value) return E_POINTER;
        *value = CountOpenDocuments();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Parent(ISkelvaneApplication** value) override {
        return Automation_Hand(Automation_Application(), value);
    }
    // A new untitled document in an invisible window, marked changed; the client gets the
    // document's own reference, so the document closes when the client lets it go.
    HRESULT STDMETHODCALLTYPE Add(ISkelvaneDocument** value) override {
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            AutomationDepthScope depth;
            Document* document = nullptr;
            const OSErr status = Doc_New(&document, 2);
            if (status == -108) return E_OUTOFMEMORY;
            if (status != noErr || !document) return E_UNEXPECTED;
            document->SetModified();
            AutomationDocument* object = AutomationDocument_For(document, true);
            if (!object) return E_OUTOFMEMORY;
            *value = AutomationDocument_HandOwnReference(object);
            return S_OK;
        });
    }
    // Closes every document without saving; each close happens after the call.
    HRESULT STDMETHODCALLTYPE Close() override {
        return Automation_Guard([&]() -> HRESULT {
            AutomationDepthScope depth;
            VARIANT no;
            VariantInit(&no);
            V_VT(&no) = VT_BOOL;
            V_BOOL(&no) = VARIANT_FALSE;
            VARIANT missing;
            VariantInit(&missing);
            V_VT(&missing) = VT_ERROR;
            V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
            for (Document* d = FirstListed(); d;) {
                Document* following = NextListed(d);
                if (ISkelvaneDocument* object = Automation_DocumentObject(d)) {
                    object->Close(&no, &missing);
                    object->Release();
                }
                d = following;
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Open(BSTR filename, VARIANT* password, VARIANT* format,
                                   ISkelvaneDocument** value) override;
};

TypeCode FormatArgument(const VARIANT* format);

HRESULT AutomationDocuments::Open(BSTR filename, VARIANT*, VARIANT* format, ISkelvaneDocument** value) {
    return Automation_Guard([&]() -> HRESULT {
        if (!value) return E_POINTER;
        *value = nullptr;
        AutomationDepthScope depth;
        const std::string path = Bstr_ToString(filename);
        if (path.empty()) return S_OK;
        char full[MAX_PATH + 1] = {};
        if (GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr) == 0) return S_OK;
        VwFileSpec spec;
        spec.SetPath(full);
        if (Document* open = Document_FindByFileSpec(spec)) {
            *value = Automation_DocumentObject(open);
            return S_OK;
        }
        Document* document = nullptr;
        if (DocWindow_OpenFile(document, spec, 2, FormatArgument(format)) != noErr || !document) return S_OK;
        AutomationDocument* object = AutomationDocument_For(document, true);
        if (object) *value = AutomationDocument_HandOwnReference(object);
        return S_OK;
    });
}

class AutomationApplication final : public AutomatedObject<ISkelvaneApplication> {
public:
    AutomationApplication() {
        g_application = this;
        App_SetOleApplication(this);
    }
    ~AutomationApplication() override {
        if (g_application == this) g_application = nullptr;
        if (App_GetOleApplication() == this) App_SetOleApplication(nullptr);
    }
    const IID& GetInterfaceId() const override { return IID_ISkelvaneApplication; }

    // The application counts as one live object of the server while any client holds it; the
    // references of the running object table's entry are no client's.
    ULONG STDMETHODCALLTYPE AddRef() override {
        if (uncounted_) {
            ++tableReferences_;
        } else if (RefCount() == tableReferences_) {
            OleServer::Instance().ApplicationAddRef();
        }
        return AutomatedAddRef();
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = AutomatedRelease();
        if (uncounted_) {
            if (tableReferences_ > 0) --tableReferences_;
        } else if (static_cast<int32_t>(left) == tableReferences_) {
            OleServer::Instance().ApplicationRelease();
        }
        return left;
    }
    void SetUncounted(bool on) { uncounted_ = on; }

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override {
        return Automation_PutText(value, kApplicationName);
    }
    HRESULT STDMETHODCALLTYPE get_ActiveDocument(ISkelvaneDocument** value) override {
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            VwPort* front = Doc_GetFrontWindow();
            Document* document = front ? Document_FindByWindow(front) : nullptr;
            if (document) *value = Automation_DocumentObject(document);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Application(ISkelvaneApplication** value) override {
        return Automation_Hand(static_cast<ISkelvaneApplication*>(this), value);
    }
    HRESULT STDMETHODCALLTYPE get_Documents(ISkelvaneDocuments** value) override {
        if (!value) return E_POINTER;
        *value = Automation_DocumentsCollection();
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_FullName(BSTR* value) override {
        char path[MAX_PATH + 1] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        return Automation_PutText(value, path);
    }
    HRESULT STDMETHODCALLTYPE get_Parent(ISkelvaneApplication** value) override {
        return get_Application(value);
    }
    HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL flag) override {
        return Automation_Guard([&]() -> HRESULT {
            const bool show = flag != VARIANT_FALSE;
            OleServer_SetUserControl(show, true);
            VwPort* frame = App_FramePort();
            if (frame) Wind_ShowHide(frame, show);
            if (OleLaunchMode == LaunchEmbedding) OleLaunchMode = LaunchAutomation;
            if (frame && frame->window) Palettes_ShowForWindow(frame->window, show, true, false);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* value) override {
        if (!value) return E_POINTER;
        VwPort* frame = App_FramePort();
        *value = Automation_Bool(frame && Wind_IsVisible(frame));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_MenuBars(IOrvintalMenuBars** value) override {
        if (!value) return E_POINTER;
        *value = MenuAutomation_MenuBars();
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE put_Preference(BSTR key, VARIANT value) override {
        return Automation_Guard([&]() { return AppPref_PutVariant(Bstr_ToString(key).c_str(), value); });
    }
    HRESULT STDMETHODCALLTYPE get_Preference(BSTR key, VARIANT* value) override {
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            VariantInit(value);
            VARIANT held;
            VariantInit(&held);
            const HRESULT got = AppPref_GetVariant(Bstr_ToString(key).c_str(), &held);
            if (FAILED(got)) return got;
            const HRESULT copied = VariantCopyInd(value, &held);
            VariantClear(&held);
            return copied;
        });
    }
    HRESULT STDMETHODCALLTYPE get_MainWindow(LONG* value) override {
        if (!value) return E_POINTER;
        VwPort* frame = App_FramePort();
        *value = frame ? static_cast<LONG>(reinterpret_cast<LONG_PTR>(frame->window)) : 0;
        return S_OK;
    }
    // The frame's close path runs after the call has returned: run inside the call it would
    // free the objects the return still passes through.
    HRESULT STDMETHODCALLTYPE Quit() override {
        VwPort* frame = App_FramePort();
        if (frame && frame->window) PostMessageA(frame->window, WM_CLOSE, 0, 0);
        return S_OK;
    }
    // Renumbers the sequences and cross-references of the documents embedded in that
    // word-processor document.
    HRESULT STDMETHODCALLTYPE UpdateSequencesAndCrossReferences(IDispatch* wordDocument) override {
        return Automation_Guard([&]() -> HRESULT {
            if (wordDocument) WordLink_UpdateAll(wordDocument);
            return S_OK;
        });
    }

private:
    bool uncounted_ = false;
    int32_t tableReferences_ = 0;
};

TypeCode FormatArgument(const VARIANT* format) {
    if (Automation_Missing(format)) return 0;
    std::string text;
    int32_t number = 0;
    const VariantResult kind = Variant_GetStringOrLong(*format, text, number);
    if (kind == VT_BSTR) return FileType_FromMimeType(text);
    if (kind == VT_I4) return static_cast<TypeCode>(number);
    return 0;
}

} // namespace

TypeCode Automation_FormatArgument(const VARIANT* format) {
    return FormatArgument(format);
}

HRESULT Automation_PutText(BSTR* out, const std::string& text) {
    if (!out) return E_POINTER;
    *out = String_ToBstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

bool Automation_Missing(const VARIANT* argument) {
    if (!argument) return true;
    const VARIANT* v = argument;
    if (V_VT(v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(v)) v = V_VARIANTREF(v);
    return V_VT(v) == VT_EMPTY || (V_VT(v) == VT_ERROR && V_ERROR(v) == DISP_E_PARAMNOTFOUND);
}

ISkelvaneDocuments* Automation_DocumentsCollection() {
    if (!g_documents) {
        auto* made = new (std::nothrow) AutomationDocuments;
        if (!made) return nullptr;
        made->AddRef();
        return made;
    }
    g_documents->AddRef();
    return g_documents;
}

ISkelvaneApplication* Automation_Application() {
    return g_application;
}

void Automation_Install() {
    if (g_application) return;
    new AutomationApplication;
    OleServer_Hooks().applicationObject = []() -> IUnknown* { return g_application; };
    OleServer_Hooks().applicationUncounted = [](bool on) {
        if (g_application) g_application->SetUncounted(on);
    };
    AddIns_ApplicationObject() = g_application;
    Document_AddClosingListener([](Document& document) {
        // The document's automation object and everything it handed out are cut off.
        if (AutomationDocument* object = AutomationDocument_For(&document, false)) {
            AutomationDocument_Detach(object);
        }
    });
}

void Automation_Shutdown() {
    MenuAutomation_Shutdown();
    if (AddIns_ApplicationObject() == g_application) AddIns_ApplicationObject() = nullptr;
    OleServer_Hooks().applicationObject = nullptr;
    OleServer_Hooks().applicationUncounted = nullptr;
    delete g_application;
}
