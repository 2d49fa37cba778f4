// Reading automation arguments (VARIANTs) into plain values with one result convention, and the
// conversions between automation strings (BSTR) and the program's byte strings.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <string>

// The variant type that was delivered; 10 when the argument was omitted; 13 when it has the
// wrong type or cannot be converted. The output is written only on success.
using VariantResult = int16_t;
constexpr VariantResult kVariantOmitted = 10;   // VT_ERROR
constexpr VariantResult kVariantWrongType = 13; // VT_UNKNOWN

VariantResult Variant_GetBool(const VARIANT& argument, VARIANT_BOOL& out);
VariantResult Variant_GetChar(const VARIANT& argument, int8_t& out);
VariantResult Variant_GetShort(const VARIANT& argument, int16_t& out);
VariantResult Variant_GetLong(const VARIANT& argument, int32_t& out);
VariantResult Variant_GetDouble(const VARIANT& argument, double& out);
VariantResult Variant_GetString(const VARIANT& argument, std::string& out);
// A string (8), or else a value converted to a 32-bit integer (3).
VariantResult Variant_GetStringOrLong(const VARIANT& argument, std::string& text, int32_t& number);

// Every character of the BSTR (embedded zeros included) in the ANSI code page.
std::string Bstr_ToString(BSTR text);
// A new BSTR of the converted characters; the caller frees it with SysFreeString.
BSTR String_ToBstr(const std::string& text);
