// The automation face of an open document: its members, the objects it hands out and the rule by
// which a client's last release closes a document that nobody sees.
#include "shell/AutomationSupport.h"
#include "shell/OleServing.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <map>
#include <memory>

#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "clipboard/DocumentWriter.h"
#include "document/Document.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintRecord.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "ole/AutomationData.h"
#include "settings/SettingsByKey.h"
#include "shell/DocWindow.h"
#include "shell/FileCommands.h"
#include "shell/InPlaceServing.h"
#include "shell/Variant.h"

namespace {

constexpr const char* kSaveFailed = "The document could not be saved.";
constexpr const char* kNoFileName = "A file name is needed to save this document.";
constexpr const char* kPrintFailed = "The document could not be printed.";

std::map<Document*, AutomationDocument*>& Registry() {
    static std::map<Document*, AutomationDocument*> registry;
    return registry;
}

bool IsRealTrue(const VARIANT* argument) {
    if (!argument) return false;
    if (V_VT(argument) == VT_BOOL) return V_BOOL(argument) != VARIANT_FALSE;
    if (V_VT(argument) == (VT_BYREF | VT_BOOL))
        return V_BOOLREF(argument) && *V_BOOLREF(argument) != VARIANT_FALSE;
    if (V_VT(argument) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(argument))
        return IsRealTrue(V_VARIANTREF(argument));
    return false;
}

std::string TextArgument(const VARIANT* argument) {
    std::string text;
    if (!Automation_Missing(argument)) Variant_GetString(*argument, text);
    return text;
}

int32_t LongArgument(const VARIANT* argument) {
    int32_t value = 0;
    if (!Automation_Missing(argument) && Variant_GetLong(*argument, value) != VT_I4) value = 0;
    return value;
}

// A 16-bit argument when one is given and converts.
bool ShortArgument(const VARIANT* argument, int16_t& value) {
    int32_t number = 0;
    if (Automation_Missing(argument) || Variant_GetLong(*argument, number) != VT_I4) return false;
    value = static_cast<int16_t>(number);
    return true;
}

// A printer context from the record's printer names and settings; none when they are missing or
// the printer cannot be reached.
HDC PrinterContextOf(const PrintRecord& record) {
    if (!record.DeviceNames()) return nullptr;
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(record.DeviceNames()));
    if (!names) return nullptr;
    const char* base = reinterpret_cast<const char*>(names);
    const auto* mode = record.DeviceMode() ? static_cast<const DEVMODEA*>(GlobalLock(record.DeviceMode())) : nullptr;
    const HDC dc = CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, mode);
    if (mode) GlobalUnlock(record.DeviceMode());
    GlobalUnlock(record.DeviceNames());
    return dc;
}

// Prints the given pages (all without a range) in the given number of copies (one without) on the
// document's page setup, or on the default printer for a document without one; the document's own
// page setup keeps its range and copies. A print that fails says so (the table of the document's
// members reads S_OK whatever the printer did).
HRESULT PrintPages(Document* document, const VARIANT* from, const VARIANT* to, const VARIANT* copies) {
    int16_t first = 0, last = 0, count = 0;
    const bool hasFirst = ShortArgument(from, first), hasLast = ShortArgument(to, last),
               hasCopies = ShortArgument(copies, count);
    const bool temporary = !Document_GetPrintRecord(*document);
    if (temporary) Document_MakePrintRecord(*document);
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    if (!record) return E_OUTOFMEMORY;
    const PrintSetupValues before = record->Values();
    record->Values().copies = hasCopies ? count : 1;
    if (HGLOBAL mode = record->DeviceMode())
        if (auto* settings = static_cast<DEVMODEA*>(GlobalLock(mode))) {
            settings->dmCopies = record->Values().copies;
            GlobalUnlock(mode);
        }
    record->Values().firstPage = hasFirst ? first : 1;
    record->Values().lastPage = hasLast ? last : Document_PrintedPageCount(*document);
    OSErr printed = -1;
    if (const HDC dc = PrinterContextOf(*record)) {
        record->SetPrinterDC(dc);
        printed = Document_Print(*document);
    }
    if (temporary) {
        Document_SetPrintRecord(*document, nullptr);
    } else {
        if (hasCopies) record->Values().copies = before.copies;
        if (hasFirst) record->Values().firstPage = before.firstPage;
        if (hasLast) record->Values().lastPage = before.lastPage;
    }
    return printed == noErr ? S_OK : E_FAIL;
}

} // namespace

class AutomationDocument final : public LiveObject<ISkelvaneDocument> {
public:
    explicit AutomationDocument(Document* document) : document_(document) {}
    const IID& GetInterfaceId() const override { return IID_ISkelvaneDocument; }

    Document* Target() const { return Detached() ? nullptr : document_; }
    bool ownReference = false;

    // The document's own interfaces; the embedding interfaces (IOleObject, IDataObject, the
    // persistence and in-place ones) are its served drawing's, a part of this object made on the
    // first request for one of them. Whichever interface a client holds, QueryInterface reaches
    // every other, IUnknown is this object, and every reference counts here.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        const HRESULT own = LiveObject<ISkelvaneDocument>::QueryInterface(iid, out);
        if (own != E_NOINTERFACE || !out) return own;
        try {
            if (!served_ && OleServing_Serves(iid))
                if (Document* document = Target()) served_ = OleServing_MakeServed(document, Identity(), false);
            void* found = OleServing_InterfaceOf(served_, iid);
            if (!found) return E_NOINTERFACE;
            static_cast<IUnknown*>(found)->AddRef();
            *out = found;
            return S_OK;
        } catch (...) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
    }

    // The drawing served to a container made by the document factory: one of the server's
    // objects while it lives.
    bool ServeForContainer() {
        if (served_ || !Target()) return false;
        served_ = OleServing_MakeServed(Target(), Identity(), true);
        return served_ != nullptr;
    }

    // At a count of 0 a document that nobody sees, made for a client, closes; a document shown
    // to the user stays open and keeps its object for the next request.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = AutomatedRelease();
        if (left != 0 || holdsOff_) return left;
        if (Detached()) {
            delete this;
            return 0;
        }
        Document* document = document_;
        const bool hidden = !document->Port() || document->Port()->windowKind == kWindowInvisible;
        if (!hidden) return 0;
        holdsOff_ = true;
        try {
            DocWindow_Close(document);
        } catch (...) {
        }
        holdsOff_ = false;
        if (Detached()) delete this;
        return 0;
    }

    void Detach() {
        Registry().erase(document_);
        OleServing_Unbind(served_);
        RevokeFileBinding();
        if (objects_) AutomationObjects_Detach(objects_);
        if (selection_) AutomationSelection_Detach(selection_);
        if (whole_) AutomationSelection_Detach(whole_);
        if (sequences_) AutomationSequences_Detach(sequences_);
        objects_ = nullptr;
        selection_ = whole_ = nullptr;
        sequences_ = nullptr;
        delete dataObject_;
        dataObject_ = nullptr;
        MarkDetached();
        if (ownReference) {
            ownReference = false;
            Release();
        } else if (RefCount() == 0 && !holdsOff_) {
            delete this;
        }
    }

#define SV_LIVE_DOCUMENT()                                                                                   \
    Document* document = Target();                                                                           \
    if (!document) return kAutomationDisconnected

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&] { return Automation_PutText(value, document->GetTitle()); });
    }
    HRESULT STDMETHODCALLTYPE get_Application(ISkelvaneApplication** value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Hand(Automation_Application(), value);
    }
    HRESULT STDMETHODCALLTYPE get_FullName(BSTR* value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&] { return Automation_PutText(value, FullPath(document)); });
    }
    HRESULT STDMETHODCALLTYPE get_Parent(ISkelvaneDocuments** value) override {
        SV_LIVE_DOCUMENT();
        if (!value) return E_POINTER;
        *value = Automation_DocumentsCollection();
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR* value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            std::string folder;
            if (!document->IsUntitled() && document->FileSpec()) folder = document->FileSpec()->GetFolder();
            if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
            if (folder.size() > MAX_PATH) folder.resize(MAX_PATH);
            return Automation_PutText(value, folder);
        });
    }
    HRESULT STDMETHODCALLTYPE get_ReadOnly(VARIANT_BOOL* value) override {
        SV_LIVE_DOCUMENT();
        if (!value) return E_POINTER;
        *value = Automation_Bool(Document_IsReadOnly(document));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Saved(VARIANT_BOOL* value) override {
        SV_LIVE_DOCUMENT();
        if (!value) return E_POINTER;
        *value = Automation_Bool(!document->IsModified());
        return S_OK;
    }
    // A data object over all objects of the current drawing, made on first request.
    HRESULT STDMETHODCALLTYPE get_DataObject(DataObject** value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            if (!whole_) whole_ = AutomationSelection_Make(this, true);
            if (!whole_) return E_OUTOFMEMORY;
            if (!dataObject_) {
                IDataObject* data = nullptr;
                AutomationSelection_Interface(whole_)->QueryInterface(IID_IDataObject,
                                                                      reinterpret_cast<void**>(&data));
                if (!data) return E_OUTOFMEMORY;
                dataObject_ = new AutomationDataObject(data);
                data->Release(); // the selection object lives as long as the wrapper
            }
            return Automation_Hand(static_cast<DataObject*>(dataObject_), value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Objects(ISkelvaneObjects** value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            if (!objects_)
                objects_ = AutomationObjects_Make(this, false, static_cast<ISkelvaneDocument*>(this));
            if (!objects_) return E_OUTOFMEMORY;
            return Automation_Hand(AutomationObjects_Interface(objects_), value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Selection(ISkelvaneSelection** value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            if (!selection_) selection_ = AutomationSelection_Make(this, false);
            if (!selection_) return E_OUTOFMEMORY;
            return AutomationSelection_Interface(selection_)
                ->QueryInterface(IID_ISkelvaneSelection, reinterpret_cast<void**>(value));
        });
    }
    HRESULT STDMETHODCALLTYPE put_Setting(BSTR key, VARIANT value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            AutomationDepthScope depth;
            return DocSetting_PutVariant(document, Bstr_ToString(key).c_str(), value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Setting(BSTR key, VARIANT* value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            VariantInit(value);
            VARIANT held;
            VariantInit(&held);
            const HRESULT got = DocSetting_GetVariant(document, Bstr_ToString(key).c_str(), &held);
            if (FAILED(got)) return got;
            const HRESULT copied = VariantCopyInd(value, &held);
            VariantClear(&held);
            return copied;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Sequences(IUnknown** value) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            if (!sequences_) sequences_ = AutomationSequences_Make(this);
            if (!sequences_) return E_OUTOFMEMORY;
            return Automation_Hand(AutomationSequences_Interface(sequences_), value);
        });
    }
    HRESULT STDMETHODCALLTYPE Activate() override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            VwPort* port = document->Port();
            if (!port) return E_UNEXPECTED;
            if (port->windowKind == kWindowInvisible &&
                DocWindow_ChangeKind(document, kWindowDocument, document->GetTitle().c_str()) != noErr)
                return E_OUTOFMEMORY;
            if (document->Port()) Wind_Show(document->Port());
            return S_OK;
        });
    }
    // Saves first when asked (with a real boolean); a save that fails keeps the document open
    // and reports why. The close itself is posted: it happens after the call.
    HRESULT STDMETHODCALLTYPE Close(VARIANT* saveChanges, VARIANT* filename) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            AutomationDepthScope depth;
            if (IsRealTrue(saveChanges)) {
                const std::string name = TextArgument(filename);
                HRESULT saved = S_OK;
                if (document->IsUntitled() ||
                    (!name.empty() && _stricmp(name.c_str(), FullPath(document).c_str()) != 0))
                    saved = SaveTo(document, name, 0, 0, 0, 0);
                else
                    saved = SaveInPlace(document);
                if (saved != S_OK) return saved;
            }
            document->ClearModified();
            if (document->Port() && document->Port()->window)
                PostMessageA(document->Port()->window, WM_CLOSE, 0, 0);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Print(VARIANT* from, VARIANT* to, VARIANT* copies) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            AutomationDepthScope depth;
            const HRESULT printed = PrintPages(document, from, to, copies);
            if (printed == E_FAIL) return RaiseError(1004, kPrintFailed);
            return printed;
        });
    }
    HRESULT STDMETHODCALLTYPE Save() override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            AutomationDepthScope depth;
            if (document->IsUntitled()) return S_OK;
            return SaveInPlace(document);
        });
    }
    HRESULT STDMETHODCALLTYPE SaveAs(VARIANT* filename, VARIANT* format, VARIANT* resolution, VARIANT* width,
                                     VARIANT* height) override {
        SV_LIVE_DOCUMENT();
        return Automation_Guard([&]() -> HRESULT {
            AutomationDepthScope depth;
            return SaveTo(document, TextArgument(filename), Automation_FormatArgument(format),
                          LongArgument(resolution), LongArgument(width), LongArgument(height));
        });
    }
    // A word processor that embeds the drawing places a cross-reference in it, in its own font,
    // and ends the in-place activation; the offset is the text's descent below its position, in
    // pixels times 3/4. The text colour is the drawing's.
    HRESULT STDMETHODCALLTYPE AddCrossReferenceAndDeactivate(BSTR text, BSTR identifier, BSTR fontName, LONG fontSize,
                                                             LONG fontStyle, OLE_COLOR, LONG* offset) override {
        SV_LIVE_DOCUMENT();
        if (offset) *offset = 0;
        Automation_Guard([&]() -> HRESULT {
            AutomationDepthScope depth;
            CrossReference_AddForWordProcessor(document, Bstr_ToString(text), Bstr_ToString(identifier),
                                               Bstr_ToString(fontName), fontSize, fontStyle, offset);
            return S_OK;
        });
        // The activation ends even when the text could not be made.
        try {
            Doc_EndInPlaceActivation(document);
        } catch (...) {
        }
        return S_OK;
    }
#undef SV_LIVE_DOCUMENT

    void SetShown(bool flag) {
        if (flag == shown_) return;
        if (flag != pendingShown_) {
            pendingShown_ = flag;
            AutomatedAddRef(); // the count is lowered again without the closing test of Release
            if (flag)
                LockAndRegister();
            else
                CoLockObjectExternal(static_cast<ISkelvaneDocument*>(this), FALSE, TRUE);
            AutomatedRelease();
        }
        shown_ = flag;
    }
    bool Shown() const {
        return shown_;
    }

    // Enters the document in the running object table under its file's name. An earlier entry
    // is revoked only after the new one is made (its key is kept before Register writes the new
    // one), so the document stays reachable throughout.
    bool RegisterFileBinding() {
        Document* document = Target();
        if (moniker_) {
            moniker_->Release();
            moniker_ = nullptr;
        }
        registeredPath_.clear();
        const std::string path = document ? FullPath(document) : std::string();
        if (path.empty()) return true;
        if (FAILED(CreateFileMoniker(Automation_ToWide(path.c_str()).c_str(), &moniker_)) || !moniker_)
            return false;
        IRunningObjectTable* table = nullptr;
        if (FAILED(GetRunningObjectTable(0, &table)) || !table) return false;
        const DWORD earlier = cookie_;
        DWORD made = 0;
        const HRESULT registered = table->Register(0, static_cast<ISkelvaneDocument*>(this), moniker_, &made);
        if (SUCCEEDED(registered)) {
            cookie_ = made;
            if (earlier != 0 && earlier != made) table->Revoke(earlier);
            registeredPath_ = path;
        }
        table->Release();
        return SUCCEEDED(registered);
    }
    void RevokeFileBinding() {
        if (cookie_ != 0) {
            IRunningObjectTable* table = nullptr;
            if (SUCCEEDED(GetRunningObjectTable(0, &table)) && table) {
                table->Revoke(cookie_);
                table->Release();
            }
            cookie_ = 0;
        }
        if (moniker_) {
            moniker_->Release();
            moniker_ = nullptr;
        }
        registeredPath_.clear();
    }

private:
    void LockAndRegister() {
        CoLockObjectExternal(static_cast<ISkelvaneDocument*>(this), TRUE, TRUE);
        Document* document = Target();
        if (document && !FullPath(document).empty()) RegisterFileBinding();
    }

    ~AutomationDocument() override {
        OleServing_DeleteServed(served_);
        served_ = nullptr;
    }
    IUnknown* Identity() { return static_cast<ISkelvaneDocument*>(this); }

    static std::string FullPath(Document* document) {
        if (document->IsUntitled() || !document->FileSpec()) return std::string();
        return document->FileSpec()->GetFullPath();
    }
    HRESULT SaveInPlace(Document* document) {
        if (CommandHandler_Dispatch(kCmdSave, document) != noErr || document->IsModified())
            return RaiseError(1004, kSaveFailed);
        return S_OK;
    }
    HRESULT SaveTo(Document* document, const std::string& name, TypeCode type, int32_t resolution,
                   int32_t width, int32_t height) {
        if (name.empty()) return RaiseError(1004, kNoFileName);
        char full[MAX_PATH + 1] = {};
        if (GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr) == 0)
            return RaiseError(1004, kSaveFailed);
        // A refusal with a reason of its own (a type the program does not write) gives that reason.
        if (const OSErr status = Doc_SaveToPath(document, full, type, resolution, width, height); status != noErr) {
            const std::string reason = status == kMsgStored ? Err_GetStoredMessage() : std::string();
            return RaiseError(1004, reason.empty() ? kSaveFailed : reason.c_str());
        }
        if (shown_ && FullPath(document) != registeredPath_) RegisterFileBinding(); // its new name
        return S_OK;
    }

    Document* document_;
    AutomationObjectSet* objects_ = nullptr;
    AutomationSelection* selection_ = nullptr;
    AutomationSelection* whole_ = nullptr;
    AutomationSequences* sequences_ = nullptr;
    AutomationDataObject* dataObject_ = nullptr;
    VwOleUnknown* served_ = nullptr; // the embedding face, owned
    DWORD cookie_ = 0;
    IMoniker* moniker_ = nullptr;
    std::string registeredPath_;
    bool shown_ = false;
    bool pendingShown_ = false;
};

AutomationDocument* AutomationDocument_For(Document* document, bool make) {
    if (!document) return nullptr;
    // A document that is going has left the list already; its object is still found, to be cut off.
    auto found = Registry().find(document);
    if (found != Registry().end()) return found->second;
    if (!Document_IsOpen(document)) return nullptr;
    if (!make) return nullptr;
    auto* object = new (std::nothrow) AutomationDocument(document);
    if (!object) return nullptr;
    object->AddRef();
    object->ownReference = true;
    Registry()[document] = object;
    return object;
}

Document* AutomationDocument_Target(AutomationDocument* object) {
    return object ? object->Target() : nullptr;
}

ISkelvaneDocument* AutomationDocument_Interface(AutomationDocument* object) {
    return object;
}

ISkelvaneDocument* AutomationDocument_HandOwnReference(AutomationDocument* object) {
    if (!object) return nullptr;
    if (object->ownReference)
        object->ownReference = false;
    else
        object->AddRef();
    return object;
}

void AutomationDocument_Detach(AutomationDocument* object) {
    if (object) object->Detach();
}

IUnknown* Automation_ServeDocument(Document* document) {
    AutomationDocument* object = AutomationDocument_For(document, true);
    if (!object || !object->ServeForContainer()) return nullptr;
    return AutomationDocument_HandOwnReference(object);
}

ISkelvaneDocument* Automation_DocumentObject(Document* document) {
    AutomationDocument* object = AutomationDocument_For(document, true);
    if (!object) return nullptr;
    object->AddRef();
    return object;
}

Document* Automation_DocumentOf(IUnknown* object) {
    if (!object) return nullptr;
    for (const auto& [document, automation] : Registry())
        if (static_cast<IUnknown*>(static_cast<ISkelvaneDocument*>(automation)) == object ||
            static_cast<ISkelvaneDocument*>(automation) == object)
            return automation->Target();
    return nullptr;
}

void Automation_DocumentShown(Document* document, bool shown) {
    // Before the automation layer is installed no document has an automation face.
    if (!Automation_Application()) return;
    if (AutomationDocument* object = AutomationDocument_For(document, shown)) object->SetShown(shown);
}
