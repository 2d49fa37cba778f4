// The settings part of older-format style sheets: the fixtures of tests/data (written by
// make_style_sheets.py), their statuses, and damaged copies of them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/portable/SvStorage.h"
#include "interchange/SVXTags.h"
#include "settings/portable/StyleSheetNative.h"

namespace {

// An inch is 1440 twips, so 96 pixels to the inch gives 15. The reader receives this factor as its
// context, and the expectations for the oldest sheets are written as multiples of it.
constexpr double kB = 15.0; // twips per pixel at 96 dpi

// A file that cannot be opened gives an empty vector and no error of its own. The damage test
// therefore asserts that the bytes are not empty before it loops over them.
std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(SKELVANE_SETTINGS_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map finds a setting by its id but loses the order in which the reader delivered them. The
// order test goes to values.settings instead.
struct SheetRead {
    OSErr status = 0;
    StyleSheetNativeValues values;
    std::map<int32_t, double> settings;
};

// The settings are copied whatever the status is, so a caller has to check status before it trusts
// a value. A second setting with the same id would replace the first in the map.
SheetRead ReadBytes(const std::vector<uint8_t>& bytes) {
    SheetRead result;
    SvInStoragePtr storage(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    result.status = StyleSheet_ReadNativeSettings(storage, StyleSheetNativeContext{kB}, result.values);
    for (const StyleSheetSetting& setting : result.values.settings)
        result.settings[setting.id] = setting.value;
    return result;
}

// Each of these reads with status 0 in the tests above the damage test, so a failure there comes
// from the damage and not from the fixture.
const char* const kGoodFixtures[] = {"v22100-no-colors.svs", "v22065.svs", "v22090-bold-zero.svs",
                                     "v22113-rich.svs", "v22084-rich.svs", "v22100-rich.svs"};

} // namespace

TEST(StyleSheetNative, VersionsAndColourCounts) {
    struct Case {
        const char* file;
        OSErr status;
    } cases[] = {
        {"v22100-no-colors.svs", 0}, {"v22100-one-color.svs", kStyleSheetBadColorCount},
        {"v22120.svs", kStyleSheetLaterVersion}, {"v22098.svs", kStyleSheetNotADocument},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBytes(Fixture(c.file)).status, c.status) << c.file;
    // An empty stream gives the same -39 as a count that runs out of bytes in the last test.
    EXPECT_EQ(ReadBytes({}).status, -39) << "empty stream";

    // A sheet of this version without colours still reports hasColors, with a white background and
    // black text. The 22065 sheet in the next test reports none.
    const SheetRead none = ReadBytes(Fixture("v22100-no-colors.svs"));
    EXPECT_TRUE(none.values.hasColors);
    EXPECT_EQ(none.values.background, (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(none.values.foreground, (RGBColor{0, 0, 0}));
}

TEST(StyleSheetNative, WidthRulesOfTheOldestVersions) {
    const SheetRead v65 = ReadBytes(Fixture("v22065.svs"));
    ASSERT_EQ(v65.status, 0);
    EXPECT_EQ(v65.settings.count(SVXProp::BondLength), 0u) << "no bond length before 22083";
    EXPECT_DOUBLE_EQ(v65.settings.at(SVXProp::LineWidth), kB);
    // This comes to 90 twips, against a line width of 15.
    EXPECT_DOUBLE_EQ(v65.settings.at(SVXProp::BoldWidth), 60 * 2 * kB * 0.05);
    EXPECT_DOUBLE_EQ(v65.settings.at(SVXProp::ChainAngle), 120) << "the stored 75 is dropped";
    EXPECT_DOUBLE_EQ(v65.settings.at(SVXProp::LabelSize), 10 * kB);
    EXPECT_DOUBLE_EQ(v65.settings.at(SVXProp::BondSpacing), 0.12);
    EXPECT_DOUBLE_EQ(v65.settings.at(SVXProp::MarginWidth), 2 * kB);
    EXPECT_DOUBLE_EQ(v65.settings.at(SVXProp::HashSpacing), kB * 2.7);
    EXPECT_FALSE(v65.values.hasPrintRecord);
    EXPECT_FALSE(v65.values.hasColors);

    // Here the bold width comes out as four times the line width, 60 against 15.
    const SheetRead v90 = ReadBytes(Fixture("v22090-bold-zero.svs"));
    ASSERT_EQ(v90.status, 0);
    EXPECT_DOUBLE_EQ(v90.settings.at(SVXProp::LineWidth), 15);
    EXPECT_DOUBLE_EQ(v90.settings.at(SVXProp::BoldWidth), 4 * 15);
}

// The rich fixtures give every skipped list a record: the settings block is only found where
// it is when each list was passed over by exactly its size.
TEST(StyleSheetNative, SkippedListsLeadToTheSettingsBlock) {
    for (const char* file : {"v22084-rich.svs", "v22100-rich.svs", "v22113-rich.svs"}) {
        const SheetRead r = ReadBytes(Fixture(file));
        ASSERT_EQ(r.status, 0) << file;
        EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::BondLength), 1080) << file;
        // The face bits add up to 97, so losing any one of them changes the number.
        EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::LabelFace), 1 | 32 | 64) << file;
        EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::CaptionFace), 2) << file;
        EXPECT_TRUE(r.values.hasPrintRecord) << file;
        ASSERT_EQ(r.values.printRecord.size(), 120u) << file;
        // The last of the 120 bytes holds its own index, which shows that the record was copied
        // from the right place up to its end.
        EXPECT_EQ(r.values.printRecord[119], 119) << file;
    }
    const SheetRead r = ReadBytes(Fixture("v22113-rich.svs"));
    EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::ChainAngle), 110);
    // The 10 stays 10 here, while the same expectation for the 22065 sheet is 10 * 15 = 150.
    EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::LabelSize), 10) << "sizes are document units from 22113";
    EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::BondSpacing), 0.18);
    EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::MarginWidth), 40);
    EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::HashSpacing), 41);
    EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::FractionalWidths), 1);
    EXPECT_DOUBLE_EQ(r.settings.at(SVXProp::LabelFont), 5) << "fonts nobody knows become 5";
    ASSERT_TRUE(r.values.hasMargins);
    EXPECT_EQ(r.values.margins[0], 360);
    EXPECT_EQ(r.values.margins[3], 900);
    // The three channels differ, so a swapped pair would show.
    EXPECT_EQ(r.values.background, (RGBColor{65535, 65534, 65533}));
    EXPECT_EQ(r.values.foreground, (RGBColor{100, 200, 300}));
    EXPECT_DOUBLE_EQ(ReadBytes(Fixture("v22084-rich.svs")).settings.at(SVXProp::ChainAngle), 120);

    // The settings go into the record in the stated order.
    const int32_t order[] = {SVXProp::BondLength, SVXProp::BoldWidth, SVXProp::LabelFont, SVXProp::LabelFace,
                             SVXProp::LabelSize, SVXProp::ChainAngle, SVXProp::CaptionFont,
                             SVXProp::CaptionFace, SVXProp::CaptionSize, SVXProp::LineWidth,
                             SVXProp::BondSpacing, SVXProp::MarginWidth, SVXProp::FractionalWidths,
                             SVXProp::HashSpacing};
    // The size is asserted first because the loop indexes both lists. It also rules out extra or
    // repeated settings, which the map would hide.
    ASSERT_EQ(r.values.settings.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(r.values.settings[i].id, order[i]) << i;
}

// Every cut of a good file fails, and no overwritten 16-bit word makes the reader run past the
// end of its buffer or loop: counts and lengths are bounded by what is left.
TEST(StyleSheetNative, DamagedFilesFailWithoutReadingPastTheEnd) {
    for (const char* file : kGoodFixtures) {
        const std::vector<uint8_t> bytes = Fixture(file);
        ASSERT_FALSE(bytes.empty()) << file;
        // The length stops one short of the whole file, so even the loss of the last byte has to
        // be noticed.
        for (size_t length = 0; length < bytes.size(); ++length) {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
            EXPECT_NE(ReadBytes(cut).status, 0) << file << " cut at " << length;
        }
        // The first two bytes stay as they are. The place moves by one byte, not two, so words at
        // odd offsets are hit as well.
        for (size_t at = 2; at + 1 < bytes.size(); ++at)
            for (const uint16_t word : {uint16_t(0xFFFF), uint16_t(0x7FFF)}) {
                // Each round starts from a fresh copy, so that only one word is damaged at a time.
                // The status is ignored, since some changes may still give a readable sheet; the
                // round only has to come back.
                std::vector<uint8_t> damaged = bytes;
                // The high byte goes first, as words in these files are big-endian. 0xFFFF reads
                // as -1 when signed, and 0x7FFF as 32767, the largest positive count.
                damaged[at] = static_cast<uint8_t>(word >> 8);
                damaged[at + 1] = static_cast<uint8_t>(word);
                (void)ReadBytes(damaged);
            }
    }
    // The count of names of the first page block: -1 is refused, 0x7FFF runs out of bytes.
    std::vector<uint8_t> bytes = Fixture("v22100-rich.svs");
    bytes[4] = 0xFF, bytes[5] = 0xFF;
    EXPECT_EQ(ReadBytes(bytes).status, kStyleSheetNotADocument);
    bytes[4] = 0x7F, bytes[5] = 0xFF;
    EXPECT_EQ(ReadBytes(bytes).status, -39);
}
