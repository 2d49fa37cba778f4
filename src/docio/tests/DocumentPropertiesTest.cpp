// Document and object settings from interchange properties, and colour tables.
#include <gtest/gtest.h>

#include "docio/DocumentProperties.h"
#include "docio/tests/ReadStandIns.h"

using docio_test::Bytes;

namespace {

// A document record with the given properties, read into a tree. As in a read of a whole
// stream, ReadStorage keeps the stream's byte order while the properties are converted.
std::unique_ptr<CSVXObject> Root(const std::string& properties) {
    ReadStorage().SetSwap(false);
    Bytes b;
    b.header().object(SVXObj::Document, 0).raw(properties).end();
    auto root = docio_test::ReadTree(b.str());
    // A function that returns a value cannot use the ASSERT macros, so a failed parse is recorded
    // here and the pointer is still returned.
    EXPECT_TRUE(root);
    return root;
}

SVSettingsMap SettingsOf(const std::string& properties) {
    auto root = Root(properties);
    SVSettingsMap settings;
    EXPECT_EQ(ReadDrawingSettings(*root, settings, nullptr), 0);
    return settings;
}

double DoubleOf(const SVSettingsMap& settings, int32_t id) {
    const auto it = settings.find(id);
    // An absent setting reads as -1.0, which makes a comparison fail with a clear value instead of
    // raising an exception. Tests for absence use count instead.
    return it == settings.end() ? -1.0 : it->second.doubleValue;
}

std::string Colors(int n) {
    Bytes b;
    b.u16(static_cast<unsigned>(n));
    // Entry i is (1000 + i, 2000 + i, 3000 + i), so a colour found in a table tells which file
    // entry it came from. The whole takes 2 + 6n bytes.
    for (int i = 0; i < n; ++i) b.u16(1000 + i).u16(2000 + i).u16(3000 + i);
    return b.str();
}

} // namespace

TEST(DocumentProperties, ChainAngleInBothWidths) {
    // The two-byte form counts tenths of a degree, 1200 / 10 = 120. The four-byte form is 16.16
    // fixed point, 7864320 / 65536 = 120. The property's length alone tells them apart.
    EXPECT_DOUBLE_EQ(DoubleOf(SettingsOf(Bytes().prop16(SVXProp::ChainAngle, 1200).str()), SVSettingId::ChainAngle), 120.0);
    EXPECT_DOUBLE_EQ(DoubleOf(SettingsOf(Bytes().prop32(SVXProp::ChainAngle, 7864320).str()), SVSettingId::ChainAngle),
                     120.0);
    EXPECT_EQ(SettingsOf(Bytes().prop16(SVXProp::ChainAngle, 0).str()).count(SVSettingId::ChainAngle), 0u)
        << "a zero angle is not stored";
    EXPECT_EQ(SettingsOf(Bytes().prop(SVXProp::ChainAngle, "abc").str()).count(SVSettingId::ChainAngle), 0u)
        << "other lengths are ignored";
}

TEST(DocumentProperties, BondSpacingFractionOrAbsolute) {
    // The two-byte value is in thousandths, 120 / 1000 = 0.12. The absolute property goes into the
    // same setting and replaces the fraction, so the setting holds either a ratio or a length.
    EXPECT_DOUBLE_EQ(DoubleOf(SettingsOf(Bytes().prop16(SVXProp::BondSpacing, 120).str()), SVSettingId::BondSpacing), 0.12);
    const std::string both = Bytes().prop16(SVXProp::BondSpacing, 120).prop32(SVXProp::BondSpacingAbs, 3u << 16).str();
    EXPECT_DOUBLE_EQ(DoubleOf(SettingsOf(both), SVSettingId::BondSpacing), 60.0) << "3 points, in twips";
}

TEST(DocumentProperties, LengthsFlagsAndLineHeights) {
    const std::string properties = Bytes()
                                       .prop32(SVXProp::BondLength, 30u << 16)
                                       .prop32(SVXProp::LineWidth, 0xFFFF0000u) // negative: not stored
                                       .prop32(SVXProp::MarginWidth, 0xFFFF0000u) // stored whatever its sign
                                       .prop16(SVXProp::LineHeight, 14)
                                       .prop16(SVXProp::CaptionJustification, 0xFF)
                                       .str();
    const SVSettingsMap settings = SettingsOf(properties);
    EXPECT_DOUBLE_EQ(DoubleOf(settings, SVSettingId::BondLength), 600.0);
    EXPECT_EQ(settings.count(SVSettingId::LineWidth), 0u);
    // As signed 16.16 fixed point 0xFFFF0000 is -1 point, which is -20 twips. The same bits were
    // refused for LineWidth above.
    EXPECT_DOUBLE_EQ(DoubleOf(settings, SVSettingId::MarginWidth), -20.0);
    EXPECT_EQ(settings.at(SVSettingId::LabelLineHeight).intValue, 14) << "LineHeight alone sets both";
    EXPECT_EQ(settings.at(SVSettingId::CaptionLineHeight).intValue, 14);
    // The value 0xFF is taken as a signed byte, hence -1 and not 255.
    EXPECT_EQ(settings.at(SVSettingId::CaptionJustification).intValue, -1);
    EXPECT_EQ(settings.at(DocioSettingId::FractionalWidths).intValue, 0) << "absent turns fractional widths off";
    // The property's presence is what counts: with no data at all it still turns fractional widths
    // on.
    EXPECT_EQ(SettingsOf(Bytes().prop(SVXProp::FractionalWidths, "").str()).at(DocioSettingId::FractionalWidths).intValue, 1);
}

TEST(DocumentProperties, FontStylesMapFontsAndSkipUnsetParts) {
    // Label style: font 3, face unset, size 200 (1/20 point), colour ignored.
    const std::string style = Bytes().u16(3).u16(0xFFFF).u16(200).u16(5).str();
    const SVSettingsMap settings = SettingsOf(Bytes().prop(SVXProp::LabelStyle, style).str());
    // The record has no font table, and font ID 3 comes through unchanged.
    EXPECT_EQ(settings.at(SVSettingId::LabelFont).intValue, 3);
    EXPECT_EQ(settings.count(SVSettingId::LabelFace), 0u);
    EXPECT_DOUBLE_EQ(DoubleOf(settings, SVSettingId::LabelSize), 200 * 0.05 * SVViewTransform::DefaultScale());
}

TEST(DocumentProperties, ObjectsTakeOnlyTheirOwnSettings) {
    Document document;
    document.SuspendUndo();
    SVDrawing& drawing = *document.CurrentDrawing();
    SVAtom* a = drawing.CreateAtom(DPoint{0, 0}, nullptr, -1);
    SVAtom* b = drawing.CreateAtom(DPoint{0, 300}, a->Parent(), -1);
    SVBond* bond = drawing.CreateBond(a, b, 1, 1, -1, -1, -1);
    const std::string style = Bytes().u16(7).u16(1).u16(200).u16(0).str();
    // Label and caption style get identical bytes, so a missing caption font can come only from
    // the kind of object and not from the data.
    auto root = Root(Bytes()
                         .prop(SVXProp::LabelStyle, style)
                         .prop(SVXProp::CaptionStyle, style)
                         .prop32(SVXProp::BondLength, 20u << 16)
                         .prop16(SVXProp::Visible, 0)
                         .prop(SVXProp::IgnoreWarnings, "")
                         .str());
    ApplyObjectProperties(bond, *root);
    EXPECT_EQ(bond->OwnSettings().count(SVSettingId::LabelFont), 1u);
    EXPECT_EQ(bond->OwnSettings().count(SVSettingId::CaptionFont), 0u) << "a bond takes no caption font";
    // For a drawing an absent FractionalWidths is stored as 0, but an object must not pick up a
    // setting its record does not name.
    EXPECT_EQ(bond->OwnSettings().count(DocioSettingId::FractionalWidths), 0u);
    EXPECT_FALSE(bond->IsVisible());
    EXPECT_TRUE(bond->IgnoresWarnings());
}

TEST(DocumentProperties, ColorTablesKeepTwentyEntries) {
    struct Case {
        int stored;
        OSErr status;
        int32_t count;
    };
    // Black and white are put in front of the file's colours: 3 stored give 5, and 25 would give
    // 27 but are cut to 20. A count of zero succeeds without a table, and a negative one fails
    // with -153.
    for (const Case& c : {Case{25, 0, 20}, Case{3, 0, 5}, Case{0, 0, 0}, Case{-4, -153, 0}}) {
        SCOPED_TRACE(c.stored);
        const std::string bytes = c.stored >= 0 ? Colors(c.stored) : Bytes().u16(static_cast<unsigned>(c.stored)).str();
        SvInStoragePtr storage(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        VwColorTable table = nullptr;
        int32_t count = 0;
        EXPECT_EQ(ReadColorTable(kInterchangeColorTableVersion, table, count, storage), c.status);
        EXPECT_EQ(count, c.count);
        if (c.count == 0) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(ColorTable_GetCount(table), c.count);
        RGBColor entry;
        EXPECT_EQ(ColorTable_GetEntry(table, 0, entry), (RGBColor{0, 0, 0}));
        EXPECT_EQ(ColorTable_GetEntry(table, 1, entry), (RGBColor{65535, 65535, 65535}));
        EXPECT_EQ(ColorTable_GetEntry(table, 2, entry), (RGBColor{1000, 2000, 3000}));
        // The last entry is file colour count - 3, because two entries precede the file's own: red
        // 1002 for a table of 5, and 1017 for one of 20.
        EXPECT_EQ(ColorTable_GetEntry(table, c.count - 1, entry).red, 1000 + c.count - 3);
        // All 25 stored colours have to be consumed even though 18 are kept, or whatever follows
        // the table would be read from the wrong place.
        EXPECT_EQ(storage.Remaining(), 0u) << "colours beyond the table are read and dropped";
        ColorTable_Dispose(table);
    }
}

TEST(DocumentProperties, TruncatedColorTableFailsAndKeepsNoTable) {
    // The count promises four colours, but the 2 + 12 + 3 = 17 bytes end in the middle of the
    // third one.
    const std::string bytes = Colors(4).substr(0, 2 + 6 * 2 + 3);
    SvInStoragePtr storage(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    VwColorTable table = nullptr;
    int32_t count = 0;
    EXPECT_EQ(ReadColorTable(kInterchangeColorTableVersion, table, count, storage), eofErr);
    // After a failure the caller holds nothing that it would have to dispose of.
    EXPECT_EQ(table, nullptr);
}

TEST(DocumentProperties, DocumentRecordFillsTheRecord) {
    Document document;
    // The record below has no ChainAngle, so this value shows that the settings start from the
    // document's own and that the record replaces just what it names.
    document.SetSetting(SVSettingId::ChainAngle, SVSettingValue::FromInt(110));
    const std::string margins = Bytes().u32(36u << 16).u32(18u << 16).u32(36u << 16).u32(18u << 16).str();
    auto root = Root(Bytes()
                         .prop(SVXProp::ColorTable, Colors(2))
                         .prop(SVXProp::PrintMargins, margins)
                         .prop(SVXProp::MacPrintInfo, std::string(120, 'p'))
                         .prop32(SVXProp::BondLength, 20u << 16)
                         .str());
    DocumentSettingsFields record;
    VwColorTable table = nullptr;
    ReadDocumentProperties(&document, *root, record, &table);
    EXPECT_EQ(record.settings.at(SVSettingId::ChainAngle).intValue, 110) << "kept from the document";
    EXPECT_DOUBLE_EQ(record.settings.at(SVSettingId::BondLength).doubleValue, 400.0);
    // Margins are 16.16 points in the file and twips in the record: 36 * 20 = 720 and 18 * 20 =
    // 360.
    EXPECT_DOUBLE_EQ(record.margins[0], 720.0);
    EXPECT_DOUBLE_EQ(record.margins[1], 360.0);
    // The file's first colour becomes the background and its second the foreground; in the table
    // they follow black and white, which makes four entries.
    EXPECT_EQ(record.background, (RGBColor{1000, 2000, 3000}));
    EXPECT_EQ(record.foreground, (RGBColor{1001, 2001, 3001}));
    EXPECT_TRUE(record.hasPrintRecord);
    EXPECT_EQ(record.printRecord.size(), 120u);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ColorTable_GetCount(table), 4);
    ColorTable_Dispose(table);
}

TEST(DocumentProperties, DamagedColorTableIsRaised) {
    // Nine bytes hold the count, one whole colour and one byte of the next. The property's own
    // length matches its data, so the tree parses and the damage appears only when the table is
    // read.
    auto root = Root(Bytes().prop(SVXProp::ColorTable, Colors(3).substr(0, 9)).str());
    DocumentSettingsFields record;
    // ReadDocumentProperties reports the damage by throwing an OSErr, unlike ReadColorTable, which
    // returns it. If nothing is thrown, the 0 set here fails the check at the end.
    OSErr status = 0;
    try {
        ReadDocumentProperties(nullptr, *root, record, nullptr);
    } catch (OSErr raised) {
        status = raised;
    }
    EXPECT_EQ(status, eofErr);
}

TEST(DocumentProperties, SettingsStreamsStartFromTheFactoryDefaults) {
    const std::string bytes = docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "structure.svx"));
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    DocumentSettingsFields record;
    ASSERT_EQ(ReadSettingsStream(&stream, record), 0);
    EXPECT_DOUBLE_EQ(record.settings.at(SVSettingId::BondLength).doubleValue, 600.0);
    EXPECT_DOUBLE_EQ(record.settings.at(SVSettingId::BondSpacing).doubleValue, 0.12);
    EXPECT_DOUBLE_EQ(record.margins[2], 720.0);

    const std::string cut = bytes.substr(0, 60);
    VwInStreamPtr cutStream(cut.data(), static_cast<uint32_t>(cut.size()));
    EXPECT_EQ(ReadSettingsStream(&cutStream, record), eofErr);
}

namespace {

// A font map of the test: the table's first font ID maps to 40, every other ID to 5.
class TestFontMap : public SvReadFontMap {
public:
    OSErr Read(SvStorage& storage) override {
        int16_t platform = 0, count = 0;
        if (OSErr status = storage.ReadShort(platform)) return status;
        if (OSErr status = storage.ReadShort(count)) return status;
        if (count > 0)
            if (OSErr status = storage.ReadShort(first_)) return status;
        // Only the platform, the count and the first ID are taken from the stream. The counter
        // goes up after these reads have succeeded, so it counts completed reads.
        ++reads;
        return 0;
    }
    int32_t MapFontID(int32_t fileID) const override { return fileID == first_ ? 40 : 5; }
    // The count is static because the map object is created and destroyed inside the read under
    // test, where the test has no instance to ask.
    static int reads;

private:
    int16_t first_ = -1;
};
int TestFontMap::reads = 0;

std::unique_ptr<SvReadFontMap> MakeTestFontMap(bool) {
    return std::make_unique<TestFontMap>();
}

} // namespace

TEST(DocumentProperties, SettingsStreamsMapFontsThroughTheirOwnFontMap) {
    // The factory is shared by the whole process, so it is set just for this one read.
    ReadFontMap_Factory() = MakeTestFontMap;
    TestFontMap::reads = 0;
    Bytes b;
    b.header().object(SVXObj::Document, 0);
    b.prop(SVXProp::FontTable, Bytes().u16(1).u16(1).u16(12).u16(0).u16(5).raw("Arial").str());
    // Font 12 is the table's first ID and maps to 40, while the caption's 13 is not in the table
    // and maps to 5. An unmapped result would show as 12 or 13.
    b.prop(SVXProp::LabelStyle, Bytes().u16(12).u16(1).u16(200).u16(0).str());
    b.prop(SVXProp::CaptionStyle, Bytes().u16(13).u16(0).u16(240).u16(0).str());
    b.end();
    VwInStreamPtr stream(b.str().data(), static_cast<uint32_t>(b.str().size()));
    DocumentSettingsFields record;
    const OSErr status = ReadSettingsStream(&stream, record);
    // The factory is reset before the first ASSERT, since a failing ASSERT leaves the test at once
    // and later tests would then read with this map.
    ReadFontMap_Factory() = nullptr;
    ASSERT_EQ(status, 0);
    EXPECT_EQ(TestFontMap::reads, 1);
    EXPECT_EQ(record.settings.at(SVSettingId::LabelFont).intValue, 40);
    EXPECT_EQ(record.settings.at(SVSettingId::CaptionFont).intValue, 5) << "an ID missing from the table";
    EXPECT_EQ(CurrentReadFontMap(), nullptr) << "the read's map is gone with the read";
}
