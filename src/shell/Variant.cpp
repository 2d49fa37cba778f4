// Automation arguments read into plain values, and BSTR conversions.
#include "shell/Variant.h"

namespace {

// A copy of the argument with references resolved; cleared when the scope ends.
class ResolvedVariant {
public:
    explicit ResolvedVariant(const VARIANT& argument) {
        // VariantCopyInd clears its destination first, so the value must be initialized before the
        // call.
        VariantInit(&value_);
        status_ = VariantCopyInd(&value_, const_cast<VARIANT*>(&argument));
    }
    ~ResolvedVariant() { VariantClear(&value_); }
    ResolvedVariant(const ResolvedVariant&) = delete;
    ResolvedVariant& operator=(const ResolvedVariant&) = delete;

    bool Ok() const { return SUCCEEDED(status_); }
    // Automation passes an omitted optional argument as this particular error value; other error
    // values do not count as omitted.
    bool Omitted() const {
        return Ok() && V_VT(&value_) == VT_ERROR && V_ERROR(&value_) == DISP_E_PARAMNOTFOUND;
    }
    VARTYPE Type() const { return V_VT(&value_); }
    VARIANT& Get() { return value_; }

    // Converts in place to the type; false when the system cannot.
    bool ConvertTo(VARTYPE type) { return SUCCEEDED(VariantChangeType(&value_, &value_, 0, type)); }

private:
    VARIANT value_;
    HRESULT status_;
};

// Steps 1 to 3 of every converting member; the value is read from the copy on success.
template <typename T, typename Read>
VariantResult GetConverted(const VARIANT& argument, VARTYPE type, T& out, Read read) {
    ResolvedVariant copy(argument);
    // Tested before the conversion, which works in place and would replace the type that tells an
    // omission.
    if (copy.Omitted()) return kVariantOmitted;
    if (!copy.Ok() || !copy.ConvertTo(type)) return kVariantWrongType;
    out = read(copy.Get());
    // The result is the requested type, not the one passed in: a string "12" read as a long gives
    // 3.
    return static_cast<VariantResult>(type);
}

} // namespace

VariantResult Variant_GetBool(const VARIANT& argument, VARIANT_BOOL& out) {
    ResolvedVariant copy(argument);
    if (copy.Omitted()) return kVariantOmitted;
    // No conversion here: a number 1 is refused with 13 instead of being taken as true.
    if (!copy.Ok() || copy.Type() != VT_BOOL) return kVariantWrongType;
    out = V_BOOL(&copy.Get());
    return VT_BOOL;
}

VariantResult Variant_GetChar(const VARIANT& argument, int8_t& out) {
    return GetConverted(argument, VT_I1, out, [](VARIANT& v) { return static_cast<int8_t>(V_I1(&v)); });
}

// A value out of range fails in the conversion: 70000 gives 13 and leaves the output untouched.
VariantResult Variant_GetShort(const VARIANT& argument, int16_t& out) {
    return GetConverted(argument, VT_I2, out, [](VARIANT& v) { return static_cast<int16_t>(V_I2(&v)); });
}

VariantResult Variant_GetLong(const VARIANT& argument, int32_t& out) {
    return GetConverted(argument, VT_I4, out, [](VARIANT& v) { return static_cast<int32_t>(V_I4(&v)); });
}

VariantResult Variant_GetDouble(const VARIANT& argument, double& out) {
    return GetConverted(argument, VT_R8, out, [](VARIANT& v) { return V_R8(&v); });
}

VariantResult Variant_GetString(const VARIANT& argument, std::string& out) {
    ResolvedVariant copy(argument);
    if (copy.Omitted()) return kVariantOmitted;
    // Numbers are not turned into text, which is what lets Variant_GetStringOrLong go on to the
    // number.
    if (!copy.Ok() || copy.Type() != VT_BSTR) return kVariantWrongType;
    out = Bstr_ToString(V_BSTR(&copy.Get()));
    return VT_BSTR;
}

VariantResult Variant_GetStringOrLong(const VARIANT& argument, std::string& text, int32_t& number) {
    const VariantResult result = Variant_GetString(argument, text);
    // Only a wrong type leads to the second attempt; an omitted argument is reported as such. The
    // string "12" therefore arrives as text with result 8, and number is not written.
    if (result != kVariantWrongType) return result;
    return Variant_GetLong(argument, number);
}

std::string Bstr_ToString(BSTR text) {
    if (!text) return std::string();
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0) return std::string();
    // The first call only measures. The explicit length keeps embedded zeros and leaves the ending
    // zero out of the count.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

BSTR String_ToBstr(const std::string& text) {
    const int length = static_cast<int>(text.size());
    // An empty text, or one that cannot be converted, gives an empty BSTR rather than null; null
    // comes back only when the allocation fails.
    if (length == 0) return SysAllocStringLen(nullptr, 0);
    const int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (chars <= 0) return SysAllocStringLen(nullptr, 0);
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(chars));
    if (out) MultiByteToWideChar(CP_ACP, 0, text.data(), length, out, chars);
    return out;
}
