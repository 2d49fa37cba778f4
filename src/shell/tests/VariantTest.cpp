// Automation arguments read into plain values, BSTR conversions and number punctuation.
#include <gtest/gtest.h>

#include <string>

#include "shell/TextUtilities.h"
#include "shell/Variant.h"

namespace {

// A VARIANT that clears itself.
struct Arg {
    // Owns what it holds: the destructor's VariantClear frees a string put in by Text. Copying is
    // deleted because two copies would free the same string.
    VARIANT v;
    Arg() { VariantInit(&v); }
    ~Arg() { VariantClear(&v); }
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;
    // The form in which Automation passes an optional argument that the caller left out: an error
    // value with this one code, not an empty variant.
    static void Omitted(Arg& a) {
        V_VT(&a.v) = VT_ERROR;
        V_ERROR(&a.v) = DISP_E_PARAMNOTFOUND;
    }
    // Overwrites the type and value without clearing them, so it is meant for a freshly made Arg.
    // SysAllocString makes a copy, which then belongs to the variant.
    static void Text(Arg& a, const wchar_t* text) {
        V_VT(&a.v) = VT_BSTR;
        V_BSTR(&a.v) = SysAllocString(text);
    }
    static void Long(Arg& a, int32_t n) {
        V_VT(&a.v) = VT_I4;
        V_I4(&a.v) = n;
    }
};

TEST(VariantTest, OmittedArgumentAnswers10AndLeavesTheOutputAlone) {
    Arg a;
    Arg::Omitted(a);
    // 7 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, so a write of either would be
    // noticed.
    VARIANT_BOOL b = 7;
    int8_t c = 7;
    int16_t s = 7;
    int32_t l = 7;
    double d = 7.0;
    std::string text = "kept";
    EXPECT_EQ(Variant_GetBool(a.v, b), 10);
    EXPECT_EQ(Variant_GetChar(a.v, c), 10);
    EXPECT_EQ(Variant_GetShort(a.v, s), 10);
    EXPECT_EQ(Variant_GetLong(a.v, l), 10);
    EXPECT_EQ(Variant_GetDouble(a.v, d), 10);
    EXPECT_EQ(Variant_GetString(a.v, text), 10);
    EXPECT_EQ(Variant_GetStringOrLong(a.v, text, l), 10);
    EXPECT_TRUE(b == 7 && c == 7 && s == 7 && l == 7 && d == 7.0 && text == "kept") << "outputs untouched";
}

TEST(VariantTest, ConvertingMembers) {
    Arg twelve;
    Arg::Text(twelve, L"12");
    int32_t l = 0;
    // The answer tells the type that was read, not the one passed in: the same text "12" gives 3,
    // 2, 5 and 16, the numbers of VT_I4, VT_I2, VT_R8 and VT_I1.
    EXPECT_EQ(Variant_GetLong(twelve.v, l), 3);
    EXPECT_EQ(l, 12);
    int16_t s = 0;
    EXPECT_EQ(Variant_GetShort(twelve.v, s), 2);
    EXPECT_EQ(s, 12);
    double d = 0;
    EXPECT_EQ(Variant_GetDouble(twelve.v, d), 5);
    EXPECT_EQ(d, 12.0);
    int8_t c = 0;
    EXPECT_EQ(Variant_GetChar(twelve.v, c), 16);
    EXPECT_EQ(c, 12);

    Arg word;
    Arg::Text(word, L"benzene");
    // A value that no conversion would give, so a failed read that still wrote its output would
    // show.
    l = 99;
    EXPECT_EQ(Variant_GetLong(word.v, l), 13) << "a text that is no number";
    EXPECT_EQ(l, 99);
    Arg big;
    // 100000 fits the variant's 32 bits but lies beyond 32767, so the narrower read is refused and
    // not cut down to its low 16 bits.
    Arg::Long(big, 100000);
    s = 5;
    EXPECT_EQ(Variant_GetShort(big.v, s), 13) << "out of the 16-bit range";
    EXPECT_EQ(s, 5);
}

TEST(VariantTest, ExactTypeMembers) {
    Arg text;
    Arg::Text(text, L"yes");
    VARIANT_BOOL b = 0;
    // Unlike the number getters above, this one takes only a variant that already is a boolean;
    // the text "yes" is refused.
    EXPECT_EQ(Variant_GetBool(text.v, b), 13) << "no conversion to a boolean";
    Arg yes;
    V_VT(&yes.v) = VT_BOOL;
    V_BOOL(&yes.v) = VARIANT_TRUE;
    EXPECT_EQ(Variant_GetBool(yes.v, b), 11);
    EXPECT_EQ(b, VARIANT_TRUE);
    Arg five;
    Arg::Long(five, 5);
    std::string out = "kept";
    // The number is not turned into "5"; the output keeps its old text.
    EXPECT_EQ(Variant_GetString(five.v, out), 13) << "no conversion to a string";
    EXPECT_EQ(out, "kept");
}

TEST(VariantTest, ByReferenceArgumentsAreReadThroughTheirPointer) {
    LONG target = 41;
    // A plain VARIANT is enough here: by reference it only points at target, so it owns nothing to
    // clear, but target must live as long as it is read.
    VARIANT ref;
    VariantInit(&ref);
    V_VT(&ref) = VT_I4 | VT_BYREF;
    V_I4REF(&ref) = &target;
    int32_t l = 0;
    EXPECT_EQ(Variant_GetLong(ref, l), 3);
    EXPECT_EQ(l, 41);
}

TEST(VariantTest, StringOrLong) {
    Arg five;
    Arg::Long(five, 5);
    std::string text = "kept";
    int32_t n = 0;
    // The answer also says which output was filled: 3 for the number, 8 for the text. The other
    // one keeps its value.
    EXPECT_EQ(Variant_GetStringOrLong(five.v, text, n), 3);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(text, "kept");
    Arg name;
    Arg::Text(name, L"Toluene");
    // Set back from 5, so that the check below shows whether the text case leaves the number
    // alone.
    n = 0;
    EXPECT_EQ(Variant_GetStringOrLong(name.v, text, n), 8);
    EXPECT_EQ(text, "Toluene");
    EXPECT_EQ(n, 0);
}

TEST(VariantTest, BstrConversionsKeepEmbeddedZeros) {
    // The length is given because a string built from the literal alone would end at the first
    // zero and hold just "a".
    const std::string bytes("a\0b", 3);
    BSTR b = String_ToBstr(bytes);
    ASSERT_NE(b, nullptr);
    // SysStringLen reads the length stored with the BSTR, so the zero in the middle counts as a
    // character.
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(Bstr_ToString(b), bytes);
    SysFreeString(b);
    // A null BSTR stands for an empty string in Automation, so it has to convert without a
    // failure.
    EXPECT_EQ(Bstr_ToString(nullptr), "");
    BSTR empty = String_ToBstr("");
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(TextUtilitiesTest, LocalizeNumberPunctuation) {
    // Each character is replaced at most once. In the first row "1,234.5;6" becomes "1.234,5;6";
    // swapping all commas first and all points afterwards would turn the new points back into
    // commas and give "1,234,5;6".
    const struct {
        const char* name;
        bool decimal, thousands, list;
        char sepDecimal, sepThousands, sepList;
        const char* in;
        const char* out;
    } cases[] = {
        {"all three", true, true, true, ',', '.', ';', "1,234.5;6", "1.234,5;6"},
        {"list differs", true, true, true, ',', ' ', '|', "1,2.3;4", "1 2,3|4"},
        {"list equals thousands", false, false, true, ',', ';', ';', "a;b", "a;b"},
        {"decimal only", true, false, false, ',', '.', ';', "1,2.3;4", "1,2,3;4"},
        {"nothing asked", false, false, false, ',', '.', '|', "1,2.3;4", "1,2.3;4"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        // The text is changed in place and keeps its length, one character for another. The list
        // separator is returned even when its replacement is not asked for, as the last row shows
        // with '|'.
        const char list =
            Text_LocalizeNumberPunctuationWith(text.data(), static_cast<int32_t>(text.size()), c.decimal,
                                               c.thousands, c.list, c.sepDecimal, c.sepThousands, c.sepList);
        EXPECT_EQ(text, c.out) << c.name;
        EXPECT_EQ(list, c.sepList) << c.name;
    }
}

TEST(TextUtilitiesTest, SingleByteTextHasNoDoubleByteCharacters) {
    EXPECT_FALSE(Text_IsDoubleByteChar("abc"));
    EXPECT_FALSE(Text_IsDoubleByteChar(""));
    // A null pointer is a permitted argument and answers like an empty text.
    EXPECT_FALSE(Text_IsDoubleByteChar(nullptr));
}

} // namespace
