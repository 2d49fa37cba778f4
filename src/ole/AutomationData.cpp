#include "ole/AutomationData.h"

#include <cstring>
#include <new>

HRESULT CEnumVariant::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IEnumVARIANT)) return E_NOINTERFACE;
    *out = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
}

ULONG CEnumVariant::AddRef() {
    return static_cast<ULONG>(++refs_);
}

ULONG CEnumVariant::Release() {
    const int32_t left = --refs_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CEnumVariant::Next(ULONG n, VARIANT* elements, ULONG* fetched) {
    if (fetched) *fetched = 0;
    if (n == 0) return S_OK;
    if (!elements) return E_POINTER;
    for (ULONG i = 0; i < n; ++i) VariantInit(&elements[i]);
    const int32_t end = lowerBound_ + count_;
    int32_t index = current_;
    ULONG got = 0;
    while (got < n && index >= lowerBound_ && index < end) {
        const HRESULT result = GetElement(index, &elements[got]);
        if (FAILED(result)) {
            for (ULONG i = 0; i < n; ++i) VariantClear(&elements[i]);
            return result;
        }
        ++got;
        ++index;
    }
    current_ = index;
    if (fetched) *fetched = got;
    return got < n ? S_FALSE : S_OK;
}

HRESULT CEnumVariant::Skip(ULONG n) {
    const int64_t end = static_cast<int64_t>(lowerBound_) + count_;
    const int64_t to = static_cast<int64_t>(current_) + n;
    if (to > end) {
        current_ = static_cast<int32_t>(end);
        return S_FALSE;
    }
    current_ = static_cast<int32_t>(to);
    return S_OK;
}

HRESULT CEnumVariant::Reset() {
    current_ = lowerBound_;
    return S_OK;
}

HRESULT CEnumVariant::Clone(IEnumVARIANT** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CEnumVariant* copy = nullptr;
    const HRESULT result = CloneEnumerator(&copy);
    if (FAILED(result)) {
        if (copy) {
            copy->AddRef();
            copy->Release();
        }
        return result;
    }
    copy->AddRef();
    *out = copy;
    return S_OK;
}

CEnumVariantSAFEARRAY::CEnumVariantSAFEARRAY(SAFEARRAY* copy, int32_t count, int32_t lowerBound)
    : CEnumVariant(count, lowerBound), array_(copy), elements_(count) {}

CEnumVariantSAFEARRAY::~CEnumVariantSAFEARRAY() {
    if (array_) SafeArrayDestroy(array_);
}

HRESULT CEnumVariantSAFEARRAY::Create(SAFEARRAY* array, int32_t count, CEnumVariantSAFEARRAY** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!array) return E_INVALIDARG;
    LONG lower = 0;
    HRESULT result = SafeArrayGetLBound(array, 1, &lower);
    if (FAILED(result)) return result;
    SAFEARRAY* copy = nullptr;
    result = SafeArrayCopy(array, &copy);
    if (FAILED(result)) return result;
    auto* made = new (std::nothrow) CEnumVariantSAFEARRAY(copy, count, lower);
    if (!made) {
        SafeArrayDestroy(copy);
        return E_OUTOFMEMORY;
    }
    *out = made;
    return S_OK;
}

HRESULT CEnumVariantSAFEARRAY::CloneEnumerator(CEnumVariant** out) {
    CEnumVariantSAFEARRAY* copy = nullptr;
    const HRESULT result = Create(array_, elements_, &copy);
    if (FAILED(result)) return result;
    copy->SetCurrent(Current());
    *out = copy;
    return S_OK;
}

HRESULT CEnumVariantSAFEARRAY::GetElement(int32_t index, VARIANT* out) {
    LONG at = index;
    VARTYPE type = VT_EMPTY;
    HRESULT result = SafeArrayGetVartype(array_, &type);
    if (FAILED(result)) return result;
    if (type == VT_VARIANT) return SafeArrayGetElement(array_, &at, out);
    // Elements of a plain type go into a VARIANT of that type.
    VARIANT element;
    VariantInit(&element);
    if (type == VT_BSTR || type == VT_UNKNOWN || type == VT_DISPATCH) {
        result = SafeArrayGetElement(array_, &at, &element.byref);
    } else {
        result = SafeArrayGetElement(array_, &at, &element.llVal);
    }
    if (FAILED(result)) return result;
    element.vt = type;
    *out = element;
    return S_OK;
}

namespace {

FORMATETC FormatOf(LONG format) {
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1,
                     static_cast<DWORD>(format == CF_METAFILEPICT ? TYMED_MFPICT : TYMED_HGLOBAL)};
}

// The number of a Format argument (a by-reference one followed); false when it is missing or is
// no number.
bool FormatArgument(const VARIANT& argument, LONG& format) {
    VARIANT copy;
    VariantInit(&copy);
    bool ok = SUCCEEDED(VariantCopyInd(&copy, const_cast<VARIANT*>(&argument))) && V_VT(&copy) != VT_ERROR &&
              SUCCEEDED(VariantChangeType(&copy, &copy, 0, VT_I4));
    if (ok) format = V_I4(&copy);
    VariantClear(&copy);
    return ok;
}

// A new movable, zero-filled block with the bytes of a one-dimensional byte array.
HRESULT BlockOfBytes(SAFEARRAY* array, HGLOBAL& block) {
    LONG lower = 0, upper = -1;
    HRESULT result = SafeArrayGetLBound(array, 1, &lower);
    if (SUCCEEDED(result)) result = SafeArrayGetUBound(array, 1, &upper);
    if (FAILED(result)) return result;
    const SIZE_T size = upper >= lower ? static_cast<SIZE_T>(upper - lower + 1) : 0;
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    if (!block) return E_OUTOFMEMORY;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return E_FAIL;
    }
    for (LONG i = lower; i <= upper && SUCCEEDED(result); ++i)
        result = SafeArrayGetElement(array, &i, &bytes[i - lower]);
    GlobalUnlock(block);
    if (FAILED(result)) GlobalFree(block);
    return result;
}

} // namespace

HRESULT AutomationDataObject::SetData(VARIANT value, VARIANT format) {
    LONG number = 0;
    if (!FormatArgument(format, number)) return DISP_E_PARAMNOTOPTIONAL;
    if (number == CF_METAFILEPICT) return E_NOTIMPL;
    VARIANT copy;
    VariantInit(&copy);
    HRESULT result = VariantCopyInd(&copy, &value);
    if (SUCCEEDED(result) && (V_VT(&copy) != (VT_ARRAY | VT_UI1) || !V_ARRAY(&copy) ||
                              SafeArrayGetDim(V_ARRAY(&copy)) != 1))
        result = DISP_E_TYPEMISMATCH;
    HGLOBAL block = nullptr;
    if (SUCCEEDED(result)) result = BlockOfBytes(V_ARRAY(&copy), block);
    if (SUCCEEDED(result)) {
        FORMATETC description = FormatOf(number);
        STGMEDIUM medium{};
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = block;
        result = wrapped_ ? wrapped_->SetData(&description, &medium, TRUE) : E_UNEXPECTED;
        // A refused block stays the caller's.
        if (FAILED(result)) GlobalFree(block);
    }
    VariantClear(&copy);
    return result;
}

HRESULT AutomationDataObject::GetData(LONG format, VARIANT* value) {
    if (!value) return E_POINTER;
    VariantInit(value);
    if (!wrapped_) return E_UNEXPECTED;
    FORMATETC description = FormatOf(format);
    STGMEDIUM medium{};
    HRESULT result = wrapped_->GetData(&description, &medium);
    if (FAILED(result)) return result;
    if (format == CF_METAFILEPICT || medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return format == CF_METAFILEPICT ? E_NOTIMPL : DV_E_TYMED;
    }
    const SIZE_T size = GlobalSize(medium.hGlobal);
    SAFEARRAYBOUND bound{static_cast<ULONG>(size), 0};
    SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
    if (!array) {
        ReleaseStgMedium(&medium);
        return E_OUTOFMEMORY;
    }
    const void* bytes = GlobalLock(medium.hGlobal);
    if (!bytes && size) {
        SafeArrayDestroy(array);
        ReleaseStgMedium(&medium);
        return E_FAIL;
    }
    if (size) std::memcpy(array->pvData, bytes, size);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    V_VT(value) = VT_ARRAY | VT_UI1;
    V_ARRAY(value) = array;
    return S_OK;
}

HRESULT AutomationDataObject::GetFormat(LONG format, VARIANT_BOOL* value) {
    FORMATETC description = FormatOf(format);
    const bool offered = wrapped_ && wrapped_->QueryGetData(&description) == S_OK;
    if (value) *value = offered ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
