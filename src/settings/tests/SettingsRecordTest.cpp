// The settings record: its factory defaults at a screen scale, the label justification that
// follows a preference, its copy from a document and the release of its print record.
#include <gtest/gtest.h>

#include <memory>

#include "document/Document.h"
#include "framework/AppFrame.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"

namespace {

// Sets the screen scale and the "Automatic Atom Labels" preference, restoring both afterwards.
class SettingsRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedScale_ = App_TwipsPerPixel();
        savedAutoLabels_ = Prefs_App().automaticAtomLabels;
        App_SetTwipsPerPixel(15.0); // 96 dpi
        Prefs_App().automaticAtomLabels = 1;
    }
    void TearDown() override {
        App_SetTwipsPerPixel(savedScale_);
        Prefs_App().automaticAtomLabels = savedAutoLabels_;
    }
    double savedScale_ = 0.0;
    uint8_t savedAutoLabels_ = 0;
};

TEST_F(SettingsRecordTest, FactoryDefaultsAtNinetySixDpi) {
    SettingsRecord record;
    record.SetDefaults();
    const struct {
        const char* name;
        int32_t id;
        double value;
        int32_t intPart;
    } cases[] = {
        {"LabelFont", SVSettingId::LabelFont, 5, 5},
        {"LabelSize", SVSettingId::LabelSize, 150.0, 150},
        {"LabelFace", SVSettingId::LabelFace, 96, 96},
        {"CaptionFont", SVSettingId::CaptionFont, 4, 4},
        {"CaptionSize", SVSettingId::CaptionSize, 180.0, 180},
        {"CaptionFace", SVSettingId::CaptionFace, 0, 0},
        {"LineWidth", SVSettingId::LineWidth, 15.0, 15},
        {"BoldWidth", SVSettingId::BoldWidth, 60.0, 60},
        {"BondLength", SVSettingId::BondLength, 450.0, 450},
        {"BondSpacing", SVSettingId::BondSpacing, 0.12, 0},
        {"ChainAngle", SVSettingId::ChainAngle, 120, 120},
        {"MarginWidth", SVSettingId::MarginWidth, 30.0, 30},
        {"HashSpacing", SVSettingId::HashSpacing, 40.5, 41},
        {"FractionalWidths", SVXProp::FractionalWidths, 1, 1},
        {"LabelJustification", SVSettingId::LabelJustification, 5, 5},
        {"CaptionJustification", SVSettingId::CaptionJustification, 0, 0},
        {"LabelLineHeight", SVSettingId::LabelLineHeight, 0, 0},
        {"CaptionLineHeight", SVSettingId::CaptionLineHeight, 1, 1},
        {"ShowAtomQuery", SVSettingId::ShowAtomQuery, 1, 1},
        {"ShowAtomStereo", SVSettingId::ShowAtomStereo, 0, 0},
        {"ShowAtomNumber", SVSettingId::ShowAtomNumber, 0, 0},
        {"ShowBondQuery", SVSettingId::ShowBondQuery, 1, 1},
        {"ShowBondStereo", SVSettingId::ShowBondStereo, 0, 0},
    };
    EXPECT_EQ(record.settings.size(), kFactorySettingsCount);
    for (const auto& c : cases) {
        const auto found = record.settings.find(c.id);
        ASSERT_NE(found, record.settings.end()) << c.name;
        EXPECT_DOUBLE_EQ(found->second.doubleValue, c.value) << c.name;
        EXPECT_EQ(found->second.intValue, c.intPart) << c.name;
    }
    for (double margin : record.margins) EXPECT_EQ(margin, 720.0);
    EXPECT_EQ(record.background, (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(record.foreground, (RGBColor{0, 0, 0}));
    EXPECT_FALSE(record.hasPrintRecord);
}

TEST_F(SettingsRecordTest, LengthsFollowTheScreenScale) {
    App_SetTwipsPerPixel(12.0); // 120 dpi
    SettingsRecord record;
    record.SetDefaults();
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondLength].doubleValue, 360.0);
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::LineWidth].doubleValue, 12.0);
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondSpacing].doubleValue, 0.12);
}

TEST_F(SettingsRecordTest, LabelJustificationFollowsAutomaticAtomLabels) {
    for (uint8_t automatic : {uint8_t{1}, uint8_t{0}}) {
        Prefs_App().automaticAtomLabels = automatic;
        SettingsRecord record;
        record.SetDefaults();
        EXPECT_EQ(record.settings[SVSettingId::LabelJustification].intValue, automatic ? 5 : 6)
            << "automatic labels " << int(automatic);
    }
}

TEST_F(SettingsRecordTest, DefaultsOverwriteTheTableIdsAndKeepOthers) {
    constexpr int32_t kForeignId = 2062;
    SettingsRecord record;
    record.settings[kForeignId] = SVSettingValue::FromDouble(2.5);
    record.settings[SVSettingId::BondLength] = SVSettingValue::FromDouble(1.0);
    record.background = RGBColor{1, 2, 3};
    record.margins[2] = 5.0;
    record.SetDefaults();
    EXPECT_EQ(record.settings.size(), kFactorySettingsCount + 1);
    EXPECT_DOUBLE_EQ(record.settings[kForeignId].doubleValue, 2.5);
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondLength].doubleValue, 450.0);
    EXPECT_EQ(record.background, (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(record.margins[2], 720.0);
}

TEST_F(SettingsRecordTest, CopyWithoutADocumentIsTheDefaults) {
    SettingsRecord copied, defaults;
    copied.CopyFrom(nullptr);
    defaults.SetDefaults();
    EXPECT_EQ(copied.settings, defaults.settings);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copied.margins[i], defaults.margins[i]);
    EXPECT_EQ(copied.background, defaults.background);
    EXPECT_EQ(copied.foreground, defaults.foreground);
}

TEST_F(SettingsRecordTest, CopyFromADocumentTakesItsMapAndMarginsOnly) {
    auto document = std::make_unique<Document>();
    document->MutableSettings().clear();
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(600.0));
    document->SetSetting(SVSettingId::ChainAngle, SVSettingValue::FromInt(90));
    const double margins[4] = {100.0, 200.0, 300.0, 400.0};
    std::copy(std::begin(margins), std::end(margins), document->Page().margins);

    SettingsRecord record;
    record.SetDefaults();
    record.settings[2062] = SVSettingValue::FromInt(1);
    record.printRecord.assign(120, 0xAB);
    record.hasPrintRecord = true;
    record.background = RGBColor{10, 20, 30};
    record.CopyFrom(document.get());

    ASSERT_EQ(record.settings.size(), 2u); // the whole map is replaced
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondLength].doubleValue, 600.0);
    EXPECT_EQ(record.settings[SVSettingId::ChainAngle].intValue, 90);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(record.margins[i], margins[i]);
    EXPECT_EQ(record.background, (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(record.foreground, (RGBColor{0, 0, 0}));
    EXPECT_FALSE(record.hasPrintRecord);
}

TEST_F(SettingsRecordTest, ReleasingThePrintRecordLeavesNone) {
    SettingsRecord record;
    EXPECT_EQ(record.ReleasePrintRecord(), noErr);
    record.printRecord.assign(120, 1);
    record.hasPrintRecord = true;
    EXPECT_EQ(record.ReleasePrintRecord(), noErr);
    EXPECT_FALSE(record.hasPrintRecord);
    EXPECT_TRUE(record.printRecord.empty());
}

TEST_F(SettingsRecordTest, NewDocumentsStartFromTheFactoryDefaultsOnceInstalled) {
    const DefaultSettingsFill previous = Document_DefaultSettingsFill();
    Settings_InstallDocumentDefaults();
    auto document = std::make_unique<Document>();
    Document_DefaultSettingsFill() = previous;
    EXPECT_EQ(document->Settings().size(), kFactorySettingsCount);
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondLength).doubleValue, 450.0);
    EXPECT_EQ(document->Page().margins[0], 720.0);
}

} // namespace
