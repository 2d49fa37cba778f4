#include "ole/Automated.h"

#include <algorithm>
#include <new>

#include "framework/AppFrame.h"
#include "ole/OleIds.h"

int32_t AutomationDepth = 0;

void Automation_InstallDepthQuery() {
    App_SetAutomationDepthQuery([]() -> int32_t { return AutomationDepth; });
}

std::wstring Automation_ToWide(const char* text) {
    if (!text || !*text) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

std::string Automation_ToNarrow(const wchar_t* text) {
    if (!text || !*text) return std::string();
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

Automated::~Automated() {
    DiscardPendingError();
    if (typeInfo_) typeInfo_->Release();
}

ULONG Automated::AutomatedAddRef() {
    ++count_;
    return outer_ ? outer_->AddRef() : static_cast<ULONG>(count_);
}

ULONG Automated::AutomatedRelease() {
    --count_;
    return outer_ ? outer_->Release() : static_cast<ULONG>(count_);
}

void Automated::DiscardPendingError() {
    if (!pending_) return;
    SysFreeString(pending_->bstrSource);
    SysFreeString(pending_->bstrDescription);
    SysFreeString(pending_->bstrHelpFile);
    delete pending_;
    pending_ = nullptr;
}

namespace {

// The interface half of a dual interface's description: DispInvoke calls the members through the
// table that it describes (given the dispatch half, it would call Invoke again).
ITypeInfo* DualInterfaceOf(ITypeInfo* info) {
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes))) return info;
    const bool dispatchHalf = attributes->typekind == TKIND_DISPATCH && (attributes->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attributes);
    HREFTYPE reference = 0;
    ITypeInfo* table = nullptr;
    if (!dispatchHalf || FAILED(info->GetRefTypeOfImplType(-1, &reference)) ||
        FAILED(info->GetRefTypeInfo(reference, &table)))
        return info;
    info->Release();
    return table;
}

} // namespace

HRESULT Automated::EnsureTypeInfo() {
    if (typeInfo_) return S_OK;
    ITypeLib* library = nullptr;
    HRESULT result = LoadRegTypeLib(kLibidSkelvane, kTypeLibMajor, kTypeLibMinor, kTypeLibLocale, &library);
    if (SUCCEEDED(result)) {
        result = library->GetTypeInfoOfGuid(GetInterfaceId(), &typeInfo_);
        if (FAILED(result)) typeInfo_ = nullptr;
        else typeInfo_ = DualInterfaceOf(typeInfo_);
    }
    if (library) library->Release();
    return result;
}

HRESULT Automated::AutomatedGetTypeInfo(ITypeInfo** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    const HRESULT result = EnsureTypeInfo();
    if (FAILED(result)) return result;
    typeInfo_->AddRef();
    *out = typeInfo_;
    return S_OK;
}

HRESULT Automated::AutomatedGetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
    const HRESULT result = EnsureTypeInfo();
    if (FAILED(result)) return result;
    return DispGetIDsOfNames(typeInfo_, names, count, ids);
}

HRESULT Automated::AutomatedInvoke(IDispatch* dispatch, DISPID member, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    HRESULT status = EnsureTypeInfo();
    if (FAILED(status)) return status;
    DiscardPendingError();
    // A failure a member answers without a text of its own must not carry an earlier call's.
    SetErrorInfo(0, nullptr);
    status = DispInvoke(dispatch, typeInfo_, member, flags, parameters, result, exception, argumentError);
    if (!pending_) return status;
    if (exception) {
        *exception = *pending_;
        pending_->bstrSource = pending_->bstrDescription = pending_->bstrHelpFile = nullptr;
    }
    DiscardPendingError();
    return DISP_E_EXCEPTION;
}

int16_t Automated::RaiseError(int16_t code, const char* description) {
    if (pending_) return static_cast<int16_t>(pending_->wCode);
    auto* record = new (std::nothrow) EXCEPINFO{};
    if (!record) return code;
    record->wCode = static_cast<WORD>(code);
    const std::wstring text = Automation_ToWide(description);
    const std::wstring source = Automation_ToWide(kAutomationErrorSource);
    record->bstrDescription = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    record->bstrSource = SysAllocStringLen(source.data(), static_cast<UINT>(source.size()));
    pending_ = record;
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetGUID(GetInterfaceId());
        create->SetSource(record->bstrSource);
        create->SetDescription(record->bstrDescription);
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    return code;
}

Collected::~Collected() {
    if (!list_) return;
    auto found = std::find(list_->begin(), list_->end(), this);
    if (found != list_->end()) list_->erase(found);
}

int16_t Collected::IndexInCollection() const {
    if (!list_) return 0;
    auto found = std::find(list_->begin(), list_->end(), this);
    return found == list_->end() ? 0 : static_cast<int16_t>(found - list_->begin() + 1);
}

Collection::~Collection() {
    while (!members_.empty()) {
        Collected* last = members_.back();
        members_.pop_back();
        delete last;
    }
}

void Collection::InsertAt(int16_t position, Collected* item) {
    if (position <= 0 || position > Count())
        members_.push_back(item);
    else
        members_.insert(members_.begin() + (position - 1), item);
}

void Collection::DeleteAt(int16_t position) {
    if (Collected* item = ItemAt(position)) delete item;
}

void Collection::RemoveAt(int16_t position) {
    if (position >= 1 && position <= Count()) members_.erase(members_.begin() + (position - 1));
}

Collected* Collection::ItemAt(int16_t position) const {
    if (position < 1 || position > Count()) return nullptr;
    return members_[static_cast<size_t>(position - 1)];
}
