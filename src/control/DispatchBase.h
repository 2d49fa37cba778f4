// The small COM base of the control library: reference counting that counts in the library's
// object count, an IDispatch whose names and dispatch ids come from a table of the object's
// members and whose Invoke goes to one handler (exceptions end there), argument reading, and the
// class object of the control.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct DispMember {
    const wchar_t* name;
    DISPID id;
};

// The arguments of one Invoke, in the caller's order (the first argument is index 0); the value
// of a property put is Value().
class DispArgs {
public:
    explicit DispArgs(DISPPARAMS* params) : params_(params) {}
    UINT Count() const;
    // Positional argument i, or null when absent (VT_ERROR with DISP_E_PARAMNOTFOUND counts as absent).
    VARIANT* At(UINT i) const;
    // The put's value: the named DISPID_PROPERTYPUT argument, else the last positional one.
    VARIANT* Value() const;
    UINT Positional() const;

private:
    DISPPARAMS* params_;
};

// Reads a variant as a type; the conversion's status.
HRESULT Variant_As(const VARIANT* in, VARTYPE type, VARIANT& out);
HRESULT Variant_Long(const VARIANT* in, long& out);
HRESULT Variant_Bool(const VARIANT* in, bool& out);
HRESULT Variant_String(const VARIANT* in, std::string& out); // ANSI code page
// Results.
void Result_Bool(VARIANT* out, bool value);
void Result_Long(VARIANT* out, long value);
void Result_Short(VARIANT* out, short value);
void Result_Double(VARIANT* out, double value);
HRESULT Result_String(VARIANT* out, const std::string& ansi);
void Result_Dispatch(VARIANT* out, IDispatch* object); // takes the reference
// A one-dimensional byte array from 0 (VT_ARRAY | VT_UI1).
HRESULT Result_Bytes(VARIANT* out, const std::string& bytes);
// The bytes of a one-dimensional byte array (also by reference), lower to upper bound; any other
// value or dimension gives DISP_E_TYPEMISMATCH.
HRESULT Variant_Bytes(const VARIANT* in, std::string& out);

std::wstring Wide(const std::string& ansi);
std::string Ansi(const wchar_t* wide, int length = -1);

class DispatchObject : public IDispatch {
public:
    DispatchObject(const IID& iid, std::initializer_list<DispMember> members);
    virtual ~DispatchObject();
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT* argError) override;

protected:
    // One member: flags DISPATCH_METHOD / PROPERTYGET / PROPERTYPUT; result may be null.
    virtual HRESULT Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) = 0;
    // Interfaces beyond IUnknown, IDispatch and the object's own.
    virtual void* QueryMore(REFIID) { return nullptr; }
    bool IsMember(DISPID id) const;

private:
    std::atomic<ULONG> refs_{1};
    IID iid_;
    std::vector<DispMember> members_;
};

// A new object of the library, or null when it cannot be made.
template <typename T, typename... A> IDispatch* Dispatch_Make(A&&... a) {
    try {
        return new T(std::forward<A>(a)...);
    } catch (...) {
        return nullptr;
    }
}

// Helpers of the members.
inline bool IsGet(WORD flags) { return (flags & DISPATCH_PROPERTYGET) != 0; }
inline bool IsPut(WORD flags) { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
