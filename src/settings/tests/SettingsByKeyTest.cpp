// Settings and preferences by key: the two tables in both forms, the magnification limits, the
// type rules of the automation form and the registry write of a changed preference.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleauto.h>

#include <memory>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/tests/DocumentFixture.h"
#include "framework/AppFrame.h"
#include "settings/Preferences.h"
#include "settings/SettingsByKey.h"
#include "settings/tests/RegistryScope.h"

namespace {

// Drives document settings and application preferences through their text keys, in a byte-string
// form and a VARIANT form, and compares both with the stored values. The fixture sets 15 twips a
// pixel, gives each test a new document and afterwards restores the preferences and scale, which
// are shared by the whole process. The factory scope is declared first, so it is entered before
// the constructor body runs and left after the document is destroyed. In the byte form a refused
// set gives -50 and an unknown key reads as an empty string; the VARIANT form answers with HRESULT
// codes.
class SettingsByKeyTest : public ::testing::Test {
protected:
    SettingsByKeyTest() {
        saved_ = App_TwipsPerPixel();
        App_SetTwipsPerPixel(15.0);
        savedPrefs_ = Prefs_App();
        doc_ = std::make_unique<Document>();
        doc_->CurrentDrawing()->View()->scale = 15.0; // 100 %
    }
    ~SettingsByKeyTest() override {
        Prefs_App() = savedPrefs_;
        App_SetTwipsPerPixel(saved_);
    }
    Document* Doc() { return doc_.get(); }

    docfix::FactorySettingsScope factory;
    double saved_ = 0.0;
    AppPreferences savedPrefs_;
    std::unique_ptr<Document> doc_;
};

VARIANT Double(double x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = x;
    return v;
}

TEST_F(SettingsByKeyTest, DocumentKeysInBothForms) {
    // Keys are compared without regard to case.
    doc_->SetSetting(SVSettingId::ChainAngle, SVSettingValue::FromInt(110));
    EXPECT_EQ(Bytes_ToInt32(DocSetting_GetByKey(Doc(), "vornhalt:chainangle")), 110);

    doc_->SetSetting(SVSettingId::BondSpacing, SVSettingValue::FromDouble(0.12));
    // The key carries the spacing as a whole percentage: the stored 0.12 is read as 12, and
    // setting 12 gives 0.12 again.
    EXPECT_EQ(Bytes_ToInt32(DocSetting_GetByKey(Doc(), "Vornhalt:BondSpacing")), 12);
    VARIANT out;
    ASSERT_EQ(DocSetting_GetVariant(Doc(), "Vornhalt:BondSpacing", &out), S_OK);
    EXPECT_EQ(out.vt, VT_I2);
    EXPECT_EQ(out.iVal, 12);
    // A get followed by a set keeps the spacing.
    EXPECT_EQ(DocSetting_SetByKey(Doc(), "Vornhalt:BondSpacing", Bytes_FromInt32(12)), 0);
    EXPECT_DOUBLE_EQ(doc_->Setting(SVSettingId::BondSpacing).doubleValue, 0.12);

    ASSERT_EQ(DocSetting_GetVariant(Doc(), "Vornhalt:FixedLength", &out), S_OK);
    EXPECT_EQ(out.vt, VT_R8);
    EXPECT_DOUBLE_EQ(out.dblVal, doc_->Setting(SVSettingId::BondLength).doubleValue);
    EXPECT_EQ(DocSetting_PutVariant(Doc(), "Vornhalt:FixedLength", Double(600)), S_OK);
    EXPECT_DOUBLE_EQ(doc_->Setting(SVSettingId::BondLength).doubleValue, 600);

    // Unknown keys, a missing document, short value data.
    EXPECT_EQ(DocSetting_SetByKey(Doc(), "Vornhalt:Nothing", Bytes_FromInt32(1)), -50);
    EXPECT_EQ(DocSetting_SetByKey(nullptr, "Vornhalt:ChainAngle", Bytes_FromInt32(1)), -50);
    EXPECT_EQ(DocSetting_SetByKey(Doc(), "Vornhalt:ChainAngle", std::string("\1", 1)), -50);
    EXPECT_EQ(DocSetting_PutVariant(Doc(), "Vornhalt:Nothing", Double(1)), DISP_E_BADINDEX);
    EXPECT_EQ(DocSetting_GetVariant(Doc(), "Vornhalt:Nothing", &out), DISP_E_BADINDEX);
    EXPECT_TRUE(DocSetting_GetByKey(Doc(), "Vornhalt:Nothing").empty());
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"wide");
    EXPECT_EQ(DocSetting_PutVariant(Doc(), "Vornhalt:ChainAngle", text), DISP_E_TYPEMISMATCH);
    // The test allocated this string, and clearing the VARIANT frees it.
    VariantClear(&text);
}

TEST_F(SettingsByKeyTest, MagnificationIsClampedAndNotAVariantGet) {
    // The limits are 5 and 1000 percent. A set of 2 ends as 5 and one of 5000 as 1000, and both
    // still return 0, so the caller is not told of the correction.
    struct Case {
        int32_t set, percent;
    } cases[] = {{2, 5}, {5000, 1000}, {200, 200}, {100, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(DocSetting_SetByKey(Doc(), "Vornhalt:Magnification", Bytes_FromInt32(c.set)), 0) << c.set;
        EXPECT_EQ(Bytes_ToInt32(DocSetting_GetByKey(Doc(), "Vornhalt:Magnification")), c.percent) << c.set;
    }
    VARIANT out;
    EXPECT_EQ(DocSetting_GetVariant(Doc(), "Vornhalt:Magnification", &out), DISP_E_BADINDEX);
    // The VARIANT was never initialised here, so the failing get itself must have marked it empty.
    EXPECT_EQ(out.vt, VT_EMPTY);
}

TEST_F(SettingsByKeyTest, PreferencesByKey) {
    // This scope sends registry writes to the tests' own key and resets the preferences record. It
    // ends before the fixture's destructor, which then puts the saved record back.
    prefstest::ScopedPreferencesKey registry;
    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_I4;
    flag.lVal = 1;
    EXPECT_EQ(AppPref_PutVariant("Vornhalt:PrintBackColor", flag), DISP_E_TYPEMISMATCH) << "a flag must be VT_BOOL";

    Prefs_App().printBackgroundColor = 0;
    flag.vt = VT_BOOL;
    flag.boolVal = VARIANT_TRUE;
    // A put that succeeds returns 1 when the value changed and 0 when it was already the same, so
    // callers cannot treat 0 as a failure.
    EXPECT_EQ(AppPref_PutVariant("Vornhalt:PrintBackColor", flag), 1);
    EXPECT_EQ(AppPref_PutVariant("Vornhalt:PrintBackColor", flag), 0) << "unchanged";
    EXPECT_EQ(Prefs_GetInt("Print Background Color", 0, "General"), 1) << "written to the registry";
    flag.boolVal = 1; // not VARIANT_TRUE: off
    // VARIANT_TRUE is -1, so a plain 1 is taken as off. The flag was on, which makes this a change
    // and gives 1.
    EXPECT_EQ(AppPref_PutVariant("Vornhalt:PrintBackColor", flag), 1);
    EXPECT_EQ(Prefs_App().printBackgroundColor, 0);

    // Here 0 means that the value was accepted, unlike the 0 of AppPref_PutVariant for an
    // unchanged one; the read below finds the 9.
    EXPECT_EQ(AppPref_SetByKey("Vornhalt:Tolerance", Bytes_FromInt32(9)), 0);
    EXPECT_EQ(Bytes_ToInt32(AppPref_GetByKey("vornhalt:TOLERANCE")), 9);
    VARIANT out;
    ASSERT_EQ(AppPref_GetVariant("Vornhalt:ShowSlideGuides", &out), S_OK);
    EXPECT_EQ(out.vt, VT_BOOL);
    EXPECT_EQ(AppPref_SetByKey("Vornhalt:Nothing", Bytes_FromInt32(1)), -50);
    EXPECT_EQ(AppPref_GetVariant("Vornhalt:Nothing", &out), DISP_E_BADINDEX);
    EXPECT_TRUE(AppPref_GetByKey("Vornhalt:Nothing").empty());
}

} // namespace
