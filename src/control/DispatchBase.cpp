/*
 * Carries a late-bound COM call from the client's variants to a C++ handler and back.
 * GetIDsOfNames finds ids in the member table given to the constructor; Invoke checks the id
 * against the same table, wraps the parameters in DispArgs and passes them to the derived class's
 * Call. Handlers read arguments with the Variant_ functions and answer with the Result_ functions,
 * which write into a variant that Invoke has initialized. Strings pass between BSTR and the ANSI
 * code page through Wide and Ansi.
 */
#include "control/DispatchBase.h"

#include <cwctype>

#include "control/ControlModule.h"

UINT DispArgs::Count() const { return params_ ? params_->cArgs : 0; }

// cArgs counts the named arguments too. A property put with one index has cArgs 2 and cNamedArgs
// 1, which leaves 1 positional argument.
UINT DispArgs::Positional() const { return params_ ? params_->cArgs - params_->cNamedArgs : 0; }

// With cArgs 3 and cNamedArgs 1, At(0) is rgvarg[2], At(1) is rgvarg[1] and At(2) is null.
VARIANT* DispArgs::At(UINT i) const {
    const UINT n = Positional();
    if (i >= n) return nullptr;
    // Positional arguments come last to first after the named ones.
    VARIANT* v = &params_->rgvarg[params_->cArgs - 1 - i];
    // COM passes an omitted optional argument as this error value; returning null lets Variant_As
    // report it like one that was never passed.
    if (V_VT(v) == VT_ERROR && V_ERROR(v) == DISP_E_PARAMNOTFOUND) return nullptr;
    return v;
}

VARIANT* DispArgs::Value() const {
    if (!params_ || params_->cArgs == 0) return nullptr;
    for (UINT i = 0; i < params_->cNamedArgs; ++i)
        if (params_->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT) return &params_->rgvarg[i];
    // Arguments are stored in reverse, so element 0 is the last one the caller wrote.
    return &params_->rgvarg[0];
}

// VariantInit does not free, so out must not hold a value on entry. After it, out is valid even
// when the conversion fails. On success the caller owns the converted value and must clear types
// that hold memory, such as VT_BSTR.
HRESULT Variant_As(const VARIANT* in, VARTYPE type, VARIANT& out) {
    VariantInit(&out);
    if (!in) return DISP_E_PARAMNOTFOUND;
    return VariantChangeType(&out, const_cast<VARIANT*>(in), 0, type);
}

// On failure out keeps its value, so a caller can preset a default. A VT_I4 owns nothing and needs
// no VariantClear.
HRESULT Variant_Long(const VARIANT* in, long& out) {
    VARIANT v;
    const HRESULT hr = Variant_As(in, VT_I4, v);
    if (SUCCEEDED(hr)) out = V_I4(&v);
    return hr;
}

// Converting through VT_I4 makes every nonzero number true: 2 counts as true, and so does
// VARIANT_TRUE, which converts to -1.
HRESULT Variant_Bool(const VARIANT* in, bool& out) {
    VARIANT v;
    const HRESULT hr = Variant_As(in, VT_I4, v);
    if (SUCCEEDED(hr)) out = V_I4(&v) != 0;
    return hr;
}

HRESULT Variant_String(const VARIANT* in, std::string& out) {
    VARIANT v;
    HRESULT hr = Variant_As(in, VT_BSTR, v);
    if (SUCCEEDED(hr)) {
        // A null BSTR is a valid empty string. Taking the length from SysStringLen keeps
        // characters after an embedded zero.
        out = V_BSTR(&v) ? Ansi(V_BSTR(&v), static_cast<int>(SysStringLen(V_BSTR(&v)))) : std::string();
        VariantClear(&v);
    }
    return hr;
}

// Like the other Result_ functions, this overwrites out without clearing it and relies on Invoke
// having initialized it. VARIANT_TRUE is -1, so a plain C++ true must not be stored.
void Result_Bool(VARIANT* out, bool value) {
    if (!out) return;
    V_VT(out) = VT_BOOL;
    V_BOOL(out) = value ? VARIANT_TRUE : VARIANT_FALSE;
}
void Result_Long(VARIANT* out, long value) {
    if (!out) return;
    V_VT(out) = VT_I4;
    V_I4(out) = value;
}
void Result_Short(VARIANT* out, short value) {
    if (!out) return;
    V_VT(out) = VT_I2;
    V_I2(out) = value;
}
void Result_Double(VARIANT* out, double value) {
    if (!out) return;
    V_VT(out) = VT_R8;
    V_R8(out) = value;
}
HRESULT Result_String(VARIANT* out, const std::string& ansi) {
    // A caller that wants no result is no error here, unlike in Result_Bytes.
    if (!out) return S_OK;
    const std::wstring wide = Wide(ansi);
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return V_BSTR(out) ? S_OK : E_OUTOFMEMORY;
}
void Result_Dispatch(VARIANT* out, IDispatch* object) {
    if (!out) {
        // The reference was handed over with the call, so without a result variant it must be
        // released here or the object would leak.
        if (object) object->Release();
        return;
    }
    V_VT(out) = VT_DISPATCH;
    V_DISPATCH(out) = object;
}

HRESULT Result_Bytes(VARIANT* out, const std::string& bytes) {
    if (!out) return E_POINTER;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array) return E_OUTOFMEMORY;
    void* data = nullptr;
    const HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return hr;
    }
    if (!bytes.empty()) memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    // The type is set only once the array is filled, so a failure leaves the result as Invoke
    // initialized it.
    V_VT(out) = VT_ARRAY | VT_UI1;
    V_ARRAY(out) = array;
    return S_OK;
}

HRESULT Variant_Bytes(const VARIANT* in, std::string& out) {
    out.clear();
    if (!in) return DISP_E_TYPEMISMATCH;
    const VARTYPE vt = V_VT(in);
    if (vt != (VT_ARRAY | VT_UI1) && vt != (VT_ARRAY | VT_UI1 | VT_BYREF)) return DISP_E_TYPEMISMATCH;
    // The by-reference form holds a pointer to the array pointer, and both levels may be null.
    SAFEARRAY* array = (vt & VT_BYREF) ? (V_ARRAYREF(in) ? *V_ARRAYREF(in) : nullptr) : V_ARRAY(in);
    if (!array || SafeArrayGetDim(array) != 1) return DISP_E_TYPEMISMATCH;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    void* bytes = nullptr;
    const HRESULT hr = SafeArrayAccessData(array, &bytes);
    if (FAILED(hr)) return hr;
    // Bounds are inclusive: 1 to 4 gives 4 bytes. An empty array has its upper bound one below the
    // lower, and out stays empty.
    if (high >= low) out.assign(static_cast<const char*>(bytes), static_cast<size_t>(high - low + 1));
    SafeArrayUnaccessData(array);
    return S_OK;
}

std::wstring Wide(const std::string& ansi) {
    // MultiByteToWideChar rejects a length of 0, so empty text is answered before the call.
    if (ansi.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), out.data(), n);
    return out;
}

std::string Ansi(const wchar_t* wide, int length) {
    if (!wide || length == 0) return std::string();
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), n, nullptr, nullptr);
    // With length -1 the conversion also counts the terminator: "abc" gives n = 4, and the extra
    // zero is removed here. An explicit length adds none, so nothing is cut then.
    if (length < 0 && !out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

DispatchObject::DispatchObject(const IID& iid, std::initializer_list<DispMember> members)
    : iid_(iid), members_(members) {
    Control_ObjectMade();
}

DispatchObject::~DispatchObject() { Control_ObjectGone(); }

HRESULT DispatchObject::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, iid_))
        *out = static_cast<IDispatch*>(this);
    else
        *out = QueryMore(riid);
    if (!*out) return E_NOINTERFACE;
    // The pointer from QueryMore is reinterpreted as IUnknown, so an override must return it
    // already cast to the interface asked for, and without adding a reference.
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
}

ULONG DispatchObject::AddRef() { return ++refs_; }

ULONG DispatchObject::Release() {
    // The count is copied because refs_ no longer exists after the delete.
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

// The object's interface as the control's type library describes it.
HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    ITypeInfo* info = nullptr;
    *count = SUCCEEDED(Control_TypeInfo(iid_, &info)) && info ? 1 : 0;
    // The type information was fetched only to see whether it exists.
    if (info) info->Release();
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return Control_TypeInfo(iid_, info);
}

// Element 0 is the member name and the rest are argument names. The loop continues after a failure
// so that every id is set, and one unknown name fails the whole call. Names match without regard
// to case.
HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (i > 0) {
            hr = DISP_E_UNKNOWNNAME; // named arguments are not supported
            continue;
        }
        for (const DispMember& m : members_)
            if (names[i] && _wcsicmp(m.name, names[i]) == 0) ids[i] = m.id;
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

bool DispatchObject::IsMember(DISPID id) const {
    for (const DispMember& m : members_)
        if (m.id == id) return true;
    return false;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                               UINT* argError) {
    if (argError) *argError = 0;
    if (!IsMember(id)) return DISP_E_MEMBERNOTFOUND;
    // Done before Call, so a handler that leaves the result alone returns VT_EMPTY.
    if (result) VariantInit(result);
    try {
        return Call(id, flags, DispArgs(params), result);
    } catch (...) {
        return E_UNEXPECTED;
    }
}
