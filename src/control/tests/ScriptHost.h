// Test support: a small script host that calls automation objects by member name, as a page's
// script does, and the values it passes. Not part of the library.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <vector>

namespace scripthost {

// A small script host: names to dispatch ids, then Invoke.
struct Script {
    // Held as a plain pointer: copying a Script adds no reference and its end releases none, so
    // the user releases the object once.
    IDispatch* object = nullptr;

    // The lookup's result is not checked; for an unknown name the id stays DISPID_UNKNOWN, and the
    // failure shows in what Invoke returns.
    DISPID Id(const wchar_t* name) const {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR n = const_cast<LPOLESTR>(name);
        object->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
        return id;
    }
    // Whatever out held is overwritten, not freed, so a caller that reuses a VARIANT holding a
    // string clears it first.
    HRESULT Get(const wchar_t* name, VARIANT& out, std::vector<VARIANT> args = {}) const {
        VariantInit(&out);
        // Invoke expects the arguments last to first: {7, 6} is passed as {6, 7}.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS p{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        // Both flags are set, so one call serves property reads and methods alike.
        return object->Invoke(Id(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &p, &out,
                              nullptr, nullptr);
    }
    HRESULT Put(const wchar_t* name, VARIANT value, std::vector<VARIANT> args = {}) const {
        // The new value goes first, tagged by the single named argument DISPID_PROPERTYPUT, then
        // the indexes in reverse: value v with {a, b} becomes {v, b, a}.
        std::vector<VARIANT> all{value};
        all.insert(all.end(), args.rbegin(), args.rend());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS p{all.data(), &named, static_cast<UINT>(all.size()), 1};
        return object->Invoke(Id(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr,
                              nullptr);
    }
    // The reference in the result passes to the caller. A failed call and a result that is not an
    // object both give null.
    IDispatch* Object(const wchar_t* name, std::vector<VARIANT> args = {}) const {
        VARIANT v;
        if (FAILED(Get(name, v, args)) || V_VT(&v) != VT_DISPATCH) return nullptr;
        return V_DISPATCH(&v);
    }
};

inline VARIANT Text(const std::string& s) {
    VARIANT v;
    V_VT(&v) = VT_BSTR;
    std::wstring w(s.begin(), s.end());
    // Allocated here and owned by the returned VARIANT; the explicit length keeps embedded NULs.
    V_BSTR(&v) = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    return v;
}
inline VARIANT Long(long n) {
    VARIANT v;
    V_VT(&v) = VT_I4;
    V_I4(&v) = n;
    return v;
}
inline VARIANT Bool(bool b) {
    VARIANT v;
    V_VT(&v) = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the bool is mapped and not simply assigned.
    V_BOOL(&v) = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
inline std::string AsText(const VARIANT& v) {
    // Any other type, or a null string, reads as empty. The VARIANT keeps its string, which the
    // caller still has to clear.
    if (V_VT(&v) != VT_BSTR || !V_BSTR(&v)) return std::string();
    std::wstring w(V_BSTR(&v), SysStringLen(V_BSTR(&v)));
    return std::string(w.begin(), w.end());
}

} // namespace scripthost
