// The shared pieces of the automation object model built on Automated: the enumerators that
// collections hand out for "For Each", and the wrapper that shows an OLE IDataObject to scripts
// as the DataObject interface of the type library.
#pragma once

#include <ole2.h>
#include <oleauto.h>

#include <cstdint>

#include "ole/Automated.h"

#include "Skelvane_h.h"

// An IEnumVARIANT over the elements lowerBound .. lowerBound + count - 1 that a subclass fetches;
// counted from 0 and deleted by its last Release.
class CEnumVariant : public IEnumVARIANT {
public:
    CEnumVariant(int32_t count, int32_t lowerBound) : count_(count), lowerBound_(lowerBound), current_(lowerBound) {}
    CEnumVariant(const CEnumVariant&) = delete;
    CEnumVariant& operator=(const CEnumVariant&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // Fetches up to n from the current element; S_FALSE when fewer came. A failed fetch clears
    // all n and answers its result.
    HRESULT STDMETHODCALLTYPE Next(ULONG n, VARIANT* elements, ULONG* fetched) override;
    // S_FALSE, and the enumerator at its end, when the skip passes the end.
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override;

    // A new enumerator over the same elements at the same place (count 0), or a failure.
    virtual HRESULT CloneEnumerator(CEnumVariant** out) = 0;
    virtual HRESULT GetElement(int32_t index, VARIANT* out) = 0;
    int32_t Current() const { return current_; }

protected:
    virtual ~CEnumVariant() = default;
    void SetCurrent(int32_t index) { current_ = index; }

private:
    int32_t refs_ = 0;
    int32_t count_;
    int32_t lowerBound_;
    int32_t current_;
};

// An enumerator over its own copy of a one-dimensional SAFEARRAY.
class CEnumVariantSAFEARRAY final : public CEnumVariant {
public:
    // Copies the array; the first `count` elements from its lower bound are enumerated. The new
    // enumerator has count 0 (QueryInterface gives the caller its reference).
    static HRESULT Create(SAFEARRAY* array, int32_t count, CEnumVariantSAFEARRAY** out);

    HRESULT CloneEnumerator(CEnumVariant** out) override;
    HRESULT GetElement(int32_t index, VARIANT* out) override;

private:
    CEnumVariantSAFEARRAY(SAFEARRAY* copy, int32_t count, int32_t lowerBound);
    ~CEnumVariantSAFEARRAY() override;

    SAFEARRAY* array_;
    int32_t elements_;
};

// The Visual Basic DataObject interface as the type library describes it.
inline constexpr IID kIidVbDataObject = {0x2334d2b1, 0x713e, 0x11cf, {0x8a, 0xe5, 0x00, 0xaa, 0x00, 0xc0, 0x09, 0x05}};

// A DataObject over an IDataObject that its owner keeps alive longer than the wrapper (no
// reference is held). Formats are clipboard formats in the content aspect on global memory (the
// metafile picture format, 3, is not carried).
class AutomationDataObject final : public AutomatedObject<DataObject> {
public:
    explicit AutomationDataObject(IDataObject* wrapped) : wrapped_(wrapped) {}

    const IID& GetInterfaceId() const override { return kIidVbDataObject; }

    HRESULT STDMETHODCALLTYPE Clear() override { return E_NOTIMPL; }
    // Value: a one-dimensional byte array (a by-reference one is followed); Format: a number.
    HRESULT STDMETHODCALLTYPE SetData(VARIANT value, VARIANT format) override;
    HRESULT STDMETHODCALLTYPE GetData(LONG format, VARIANT* value) override;
    // Whether the wrapped object offers the format; never fails.
    HRESULT STDMETHODCALLTYPE GetFormat(LONG format, VARIANT_BOOL* value) override;
    HRESULT STDMETHODCALLTYPE get_Files(DataObjectFiles**) override { return E_NOTIMPL; }

private:
    IDataObject* wrapped_;
};
