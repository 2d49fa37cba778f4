// The page setup as plain values and its stored 120-byte form: measuring a printer, rectangles
// given at other resolutions, export and import of the stored record and the sheet it names.
#include <gtest/gtest.h>

#include "drawing/portable/MacPrintRecord.h"

#include <string>

namespace {

// Words are stored high byte first, and i counts words, not bytes. The result is unsigned, so a
// test that expects a negative word has to cast it to int16_t.
uint16_t Word(const MacPrintBytes& bytes, size_t i) {
    return static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}
// Only the low 16 bits are kept, so a negative value is stored in two's complement and a larger
// one loses its upper bits without notice.
void SetWord(MacPrintBytes& bytes, size_t i, int32_t value) {
    bytes[2 * i] = static_cast<uint8_t>((value >> 8) & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(value & 0xFF);
}

// A letter printer of 600 dots per inch with a quarter-inch border all round.
PrintSetupValues Letter600() {
    PrintSetupValues v;
    // The printable 4800 by 6300 pixels are the sheet of 5100 by 6600 less 150 on each side.
    // Widths come before heights here, the reverse of the order in Rect.
    PrinterCapabilities caps{150, 150, 600, 600, 4800, 6300, 5100, 6600};
    v.Measure(caps);
    return v;
}

TEST(PrintSetupValues, MeasuresPrinterAndFallsBackWhenItReportsNothing) {
    const PrintSetupValues letter = Letter600();
    EXPECT_EQ(letter.PageRect(), (Rect{0, 0, 6300, 4800}));
    // The paper is measured from the printable corner: it starts at -150 and ends at 6600 - 150 =
    // 6450 and 5100 - 150 = 4950.
    EXPECT_EQ(letter.PaperRect(), (Rect{-150, -150, 6450, 4950}));

    PrintSetupValues blank;
    // Each value that could not be used sets its own bit in the result, so a printer that reports
    // nothing usable has to return all six.
    const uint32_t fellBack = blank.Measure(PrinterCapabilities{-1, 3, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(fellBack, kFellBackOffset | kFellBackResolutionV | kFellBackResolutionH | kFellBackSizeV |
                            kFellBackSizeH | kFellBackPhysical);
    EXPECT_EQ(blank.horizontalResolution, 72);
    EXPECT_EQ(blank.verticalResolution, 72);
    EXPECT_EQ(blank.PageRect(), (Rect{0, 0, 792, 612})) << "8.5 x 11 inches at 72 dots per inch";
    EXPECT_EQ(blank.PaperRect(), (Rect{0, 0, 792, 612})) << "an offset with a negative part counts as none";
}

TEST(PrintSetupValues, RectanglesAtOtherResolutionsAreScaledAndKeptWhole) {
    PrintSetupValues v = Letter600();
    v.SetPageRect(0, 0, 12600, 9600, 1200, 1200);
    EXPECT_TRUE(v.pageRectSet);
    // The rectangle is converted to the record's own 600 dots per inch: 12600 * 600 / 1200 = 6300.
    EXPECT_EQ(v.PageRect(), (Rect{0, 0, 6300, 4800}));
    v.SetPaperRect(-301, -300, 140000, 9900, 1200, 1200);
    // -301 * 600 / 1200 is -150.5; rounding down would give -151.
    EXPECT_EQ(v.PaperRect().top, -150) << "truncated toward zero";
    EXPECT_EQ(v.PaperRect().bottom, 70000) << "beyond 16 bits the value is kept, not wrapped";

    // A legal sheet at 2400 dots per inch is 33,600 pixels tall: no wrap to a negative height.
    PrintSetupValues fine;
    fine.SetPaperRect(0, 0, 14 * 2400, 8 * 2400 + 1200, 2400, 2400);
    EXPECT_EQ(fine.PaperRect(), (Rect{0, 0, 33600, 20400}));
    fine.SetPageRect(0, 0, 14 * 600, 8 * 600, 600, 600);
    // The record keeps the 2400 dots per inch taken from the first call, so this rectangle given
    // at 600 is multiplied by four: 8400 becomes 33600.
    EXPECT_EQ(fine.PageRect(), (Rect{0, 0, 33600, 19200}));
    const MacPrintBytes stored = MacPrintRecord_Export(fine, nullptr);
    EXPECT_EQ(static_cast<int16_t>(Word(stored, 10)), 32767) << "the 16-bit stored word is clamped";
    // 33600 / 2400 * 120 = 1680. Working from the clamped word 10 would give only 1638.
    EXPECT_EQ(Word(stored, 13), 1680) << "the sheet height comes from the whole rectangle";
    EXPECT_EQ(Word(stored, 14), 1020);

    PrintSetupValues empty;
    empty.SetPageRect(0, 0, 100, 50, 300, 150);
    // The horizontal resolution is passed before the vertical one, although the rectangle's own
    // arguments start with the vertical coordinate.
    EXPECT_EQ(empty.horizontalResolution, 300) << "a record without resolutions takes those given";
    EXPECT_EQ(empty.verticalResolution, 150);
    EXPECT_EQ(empty.PageRect(), (Rect{0, 0, 100, 50}));
}

TEST(PrintSetupValues, PrintableMarginsAreTheBorderOfThePaper) {
    const DRect m = PrintSetup_PrintableMargins(Letter600(), 100);
    EXPECT_DOUBLE_EQ(m.top, 360.0) << "150 pixels at 600 dots per inch is a quarter inch";
    EXPECT_DOUBLE_EQ(m.left, 360.0);
    EXPECT_DOUBLE_EQ(m.bottom, 360.0);
    EXPECT_DOUBLE_EQ(m.right, 360.0);
}

TEST(MacPrintRecord, ExportWritesMeasuredSetupAndPrinterSettings) {
    const PrintSetupValues letter = Letter600();
    const MacPrintBytes plain = MacPrintRecord_Export(letter, nullptr);
    EXPECT_EQ(Word(plain, 0), 3);
    EXPECT_EQ(Word(plain, 2), 600);
    EXPECT_EQ(Word(plain, 18), 600);
    // Words 4 to 7 hold the page rectangle and words 8 to 11 the paper rectangle, each as top,
    // left, bottom, right.
    EXPECT_EQ(Word(plain, 6), 6300);
    EXPECT_EQ(Word(plain, 21), 6300) << "the page rectangle again";
    EXPECT_EQ(static_cast<int16_t>(Word(plain, 8)), -150);
    EXPECT_EQ(Word(plain, 12), 0x0367);
    EXPECT_EQ(Word(plain, 13), 1320) << "an 11 inch sheet in 1/120 inch";
    EXPECT_EQ(Word(plain, 14), 1020);
    EXPECT_EQ(Word(plain, 32), 9999);
    EXPECT_EQ(Word(plain, 43), 400);

    PrinterModeValues landscape;
    // The bits in fields say which members are set, as dmFields does in the Windows DEVMODE, so a
    // member needs its bit as well as its value.
    landscape.fields = kDmOrientation | kDmPaperSize | kDmScale;
    landscape.orientation = kOrientationLandscape;
    landscape.paperSize = 9;
    landscape.scale = 50;
    const MacPrintBytes turned = MacPrintRecord_Export(letter, &landscape);
    // The landscape record differs from the portrait 0x0367 only in bit 0x0002, which is clear.
    EXPECT_EQ(Word(turned, 12), 0x0365);
    EXPECT_EQ(Word(turned, 24), 50);
    // At 50 % the sheet of 1320 by 1020 becomes 660 by 510, and landscape then swaps the two
    // words.
    EXPECT_EQ(Word(turned, 13), 510) << "the scaled width, exchanged with the height";
    EXPECT_EQ(Word(turned, 14), 660);
    EXPECT_EQ(Word(turned, 30), 2) << "A4";
    EXPECT_EQ(Word(turned, 46), 96);

    PrinterModeValues other;
    other.fields = kDmPaperSize;
    other.paperSize = 11;
    const MacPrintBytes a5 = MacPrintRecord_Export(letter, &other);
    // The stored form has its own paper numbers: size 9 is written as 2, while size 11 gets 255.
    EXPECT_EQ(Word(a5, 30), 255);
    EXPECT_EQ(Word(a5, 46), 64);
}

TEST(MacPrintRecord, EmptyRecordReadsBackAsNoSetup) {
    const MacPrintBytes empty = MacPrintRecord_Empty();
    EXPECT_EQ(Word(empty, 0), 0xFFFF);
    EXPECT_EQ(Word(empty, 2), 720);
    EXPECT_EQ(static_cast<int16_t>(Word(empty, 9)), -300);
    // Starting from a filled setup and a set field bit shows that a refused import still clears
    // both outputs, so the caller's earlier values are gone after false.
    PrintSetupValues values = Letter600();
    PrinterModeValues mode;
    mode.fields = kDmScale;
    EXPECT_FALSE(MacPrintRecord_Import(empty.data(), values, mode));
    EXPECT_EQ(values.horizontalResolution, 0);
    EXPECT_FALSE(values.pageRectSet);
    EXPECT_EQ(mode.fields, 0u);
}

TEST(MacPrintRecord, ResolutionsOfZeroAreReadAndWrittenAsOne) {
    // A cleared record exports without dividing by its resolutions of 0.
    PrintSetupValues cleared;
    cleared.SetPaperRect(0, 0, 1320, 1020, 0, 0);
    const MacPrintBytes stored = MacPrintRecord_Export(cleared, nullptr);
    EXPECT_EQ(Word(stored, 2), 1);
    EXPECT_EQ(Word(stored, 3), 1);
    // 1320 * 120 = 158400 does not fit. This word is clamped at the unsigned limit, unlike the
    // rectangle word 10, which stops at 32767.
    EXPECT_EQ(Word(stored, 13), 65535) << "1320 pixels at 1 dot per inch, clamped to the word";

    // A stored record with resolution words 0 or negative: no division by them, no NaN.
    for (const uint16_t resolution : {uint16_t{0}, uint16_t{0xFFF6}}) {
        MacPrintBytes bytes = MacPrintRecord_Empty();
        // Import refuses the empty record because of its first word, so a 3 is written there and
        // the rest of the empty record stays as the input.
        SetWord(bytes, 0, 3);
        SetWord(bytes, 2, resolution);
        SetWord(bytes, 3, resolution);
        PrintSetupValues values;
        PrinterModeValues mode;
        ASSERT_TRUE(MacPrintRecord_Import(bytes.data(), values, mode));
        EXPECT_EQ(values.horizontalResolution, 1) << resolution;
        EXPECT_EQ(values.verticalResolution, 1) << resolution;
        EXPECT_EQ(values.PageRect(), (Rect{0, 0, 7296, 5520})) << "taken unscaled";
        EXPECT_EQ(values.PaperRect(), (Rect{-312, -300, 7608, 5820}));
    }
}

TEST(MacPrintRecord, ImportChoosesTheNearestSheetInTableOrder) {
    // Heights and widths are in 1/120 inch, so 2040 by 1320 is 17 by 11 inches. When several
    // sheets have the same size, the earlier table entry wins, which makes the table's order part
    // of the behaviour. The A4 case shows that a difference of a few units is still accepted.
    const struct {
        const char* name;
        int32_t height, width;
        int16_t code;
        const char* form;
    } cases[] = {
        {"11 x 17 in before tabloid", 2040, 1320, 17, "11x17"},
        {"letter before note and transverse", 1320, 1020, 1, "Letter"},
        {"A4 a little off", 1400, 995, 9, "A4"},
        {"30/120 in from every sheet", 1320 + 30, 1020 + 200, kPaperUserDefined, ""},
    };
    for (const auto& c : cases) {
        MacPrintBytes bytes = MacPrintRecord_Empty();
        SetWord(bytes, 0, 3);
        SetWord(bytes, 13, c.height);
        SetWord(bytes, 14, c.width);
        PrintSetupValues values;
        PrinterModeValues mode;
        ASSERT_TRUE(MacPrintRecord_Import(bytes.data(), values, mode)) << c.name;
        EXPECT_EQ(mode.paperSize, c.code) << c.name;
        EXPECT_EQ(mode.formName, c.form) << c.name;
        // A sheet that matches nothing still sets kDmPaperSize, with the user-defined code, but it
        // has no form name and leaves that bit clear.
        EXPECT_EQ((mode.fields & kDmFormName) != 0, c.code != kPaperUserDefined) << c.name;
        EXPECT_TRUE(mode.fields & kDmPaperSize) << c.name;
    }
}

TEST(MacPrintRecord, ImportTakesRectanglesOrientationAndScale) {
    const MacPrintBytes stored = MacPrintRecord_Export(Letter600(), nullptr);
    PrintSetupValues values;
    PrinterModeValues mode;
    ASSERT_TRUE(MacPrintRecord_Import(stored.data(), values, mode));
    EXPECT_EQ(values.horizontalResolution, 600);
    EXPECT_EQ(values.PageRect(), (Rect{0, 0, 6300, 4800}));
    EXPECT_EQ(values.PaperRect(), (Rect{-150, -150, 6450, 4950}));
    EXPECT_EQ(mode.fields & kDmOrientation, 0u) << "a page taller than wide is portrait";
    EXPECT_EQ(mode.scale, 100) << "word 24 of 0 gives word 25";

    MacPrintBytes wide = stored;
    // Words 6 and 7 are the page's bottom and right. Exchanging them makes the page wider than
    // tall, and that alone decides the orientation: word 12 still holds the portrait value from
    // the export.
    SetWord(wide, 6, 4800);
    SetWord(wide, 7, 6300);
    SetWord(wide, 24, 500);
    ASSERT_TRUE(MacPrintRecord_Import(wide.data(), values, mode));
    EXPECT_EQ(mode.orientation, kOrientationLandscape);
    EXPECT_TRUE(mode.fields & kDmOrientation);
    EXPECT_EQ(mode.scale, 100) << "a scale beyond 400 becomes 100";
    SetWord(wide, 24, 80);
    ASSERT_TRUE(MacPrintRecord_Import(wide.data(), values, mode));
    EXPECT_EQ(mode.scale, 80);
}

TEST(MacPrintRecord, PaperTableHasEverySheet) {
    size_t count = 0;
    const PaperSizeEntry* table = PaperSize_Table(count);
    // Stops the test before table[61] is read if the table is shorter. Codes and indexes differ,
    // as the last entry at index 61 has code 68.
    ASSERT_EQ(count, 62u);
    EXPECT_EQ(std::string(table[0].formName), "11x17");
    EXPECT_EQ(table[61].code, 68);
}

} // namespace
