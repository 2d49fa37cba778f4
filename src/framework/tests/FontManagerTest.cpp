// The font manager under Wine with its fixed font set: family numbers, the font cache and its
// bound, sizes in pixels, ports, measuring, the Font menu and Mac OS Roman text.
#include "framework/FontManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/portable/FontNameTable.h"

namespace {

// The fixed font set of the tests: Wine's replacements make the Liberation fonts appear under the
// families' own names. Wine reads them when a process starts, so a process that had to write them
// runs the font tests again in a child process that sees them.
constexpr const char* kReplacements[][2] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"MS Sans Serif", "DejaVu Sans"},
};

// The check repairs as it reads: an entry that is missing or different is written on the spot, but
// the answer stays false, because this process started with the old values. Only a call that finds
// every entry as the table has it returns true.
bool ReplacementsInPlace() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Fonts\\Replacements", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool present = true;
    for (const auto& pair : kReplacements) {
        char value[128] = {};
        // The query overwrites the size with the number of bytes it found, so it starts again at
        // the full buffer for each entry.
        DWORD size = sizeof value;
        if (RegQueryValueExA(key, pair[0], nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
            std::string(value) == pair[1])
            continue;
        // The loop goes on after a miss, so one pass writes everything that is missing and a child
        // process finds the whole set.
        present = false;
        // A REG_SZ value counts its terminator: "DejaVu Sans" has 11 characters and is stored as
        // 12 bytes.
        RegSetValueExA(key, pair[0], 0, REG_SZ, reinterpret_cast<const BYTE*>(pair[1]),
                       static_cast<DWORD>(std::strlen(pair[1]) + 1));
    }
    RegCloseKey(key);
    return present;
}

// Whether the replacements were there when this process started (asked once, before any test
// writes them).
bool ReplacementsAtStart() {
    // The static keeps the first answer. Asking the registry again would find the values the first
    // call wrote and answer true, although this process still runs with the old fonts.
    static const bool atStart = ReplacementsInPlace();
    return atStart;
}

// The exit code of the font tests run in a child process.
DWORD RunFontTestsInChild() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The quotes keep a path with spaces in one piece. The filter leaves out FontManagerChildTest,
    // so a child never starts a child of its own.
    std::string command = std::string("\"") + path + "\" --gtest_filter=FontManagerTest.*";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The command line parameter is a writable buffer, hence data(). The codes 1000 and 1001 are
    // non-zero, so a child that did not start, or whose code could not be read, fails the
    // comparison with 0 as a failed test does.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 1000;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1001;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

class FontManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The scale is set before the fonts are initialised. An inch has 1440 twips, so 15 twips
        // per pixel make 96 pixels per inch, and the heights expected below rest on that.
        App_SetTwipsPerPixel(15.0);
        fontsInPlace = ReplacementsAtStart();
        ASSERT_EQ(Font_Init(), noErr);
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so nothing is compared with fonts
        // outside the fixed set.
        if (!fontsInPlace) GTEST_SKIP() << "run in a child process (FontManagerChildTest)";
    }
    static inline bool fontsInPlace = false;

    // Reads the height back from the GDI font itself. A negative lfHeight is the character height
    // without internal leading, so -16 means an em of 16 pixels.
    static LONG HeightOf(VwFontRecord* record) {
        LOGFONTA lf{};
        GetObjectA(Font_HandleOf(record), sizeof lf, &lf);
        return lf.lfHeight;
    }
    static std::vector<std::string> MenuTexts(HMENU menu) {
        std::vector<std::string> texts;
        // Goes by position, since a separator has no useful id. Its text stays the zeroed buffer
        // and is listed as an empty string, which the menu test counts on.
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[128] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }
};

// Stands outside the fixture so that its SetUp does not skip it. Exactly one side runs in a
// process: this test when the replacements were absent at the start, the fixture's tests when they
// were there.
TEST(FontManagerChildTest, FontTestsPassWithTheFixedFontSet) {
    if (ReplacementsAtStart()) GTEST_SKIP() << "the font tests run in this process";
    EXPECT_EQ(RunFontTestsInChild(), 0u);
}

TEST_F(FontManagerTest, FixedFamiliesByName) {
    EXPECT_EQ(Font_GetFontNumber("arial", 0), -1) << "names compare with case";
    EXPECT_EQ(Font_GetFontNumber("Arial", 4), kFontArial) << "the preferred number must carry the name";
    EXPECT_EQ(Font_GetFontNumber("Times New Roman", 0), kFontTimes);
    std::string name;
    EXPECT_EQ(Font_GetFontName(name, kFontArial), "Arial");
    EXPECT_EQ(Font_Error(), kFontErrNone);
    // An unknown number does not give an empty name but one character of value 5; the failure is
    // told by Font_Error.
    EXPECT_EQ(Font_GetFontName(name, 31000), std::string(1, '\x05'));
    EXPECT_EQ(Font_Error(), kFontErrUnknownNumber);
}

TEST_F(FontManagerTest, EnumeratedFamiliesKeepTheirNumbers) {
    std::vector<std::pair<std::string, int16_t>> before;
    std::string name;
    for (int16_t number : Font_FamilyNumbers())
        if (number >= kFirstEnumeratedFont && number != kFontInterface)
            before.emplace_back(Font_GetFontName(name, number), number);
    ASSERT_FALSE(before.empty()) << "Wine enumerates families beyond the fixed ones";
    // A second initialisation must leave each face under the number it had. The old number is
    // passed as the preferred one, and another answer would mean that it no longer carries that
    // name.
    ASSERT_EQ(Font_Init(), noErr);
    for (const auto& [face, number] : before)
        EXPECT_EQ(Font_GetFontNumber(face, number), number) << face;
    std::string mac;
    EXPECT_EQ(Font_NameMapToMac(mac, before.front().first), before.front().first)
        << "enumerated families map to themselves";
}

TEST_F(FontManagerTest, LookupRulesAndPixelSizes) {
    // A number that no family has still gives a usable record, that of the system font, instead of
    // null.
    VwFontRecord* unknown = Font_Lookup(12345, 12.0, 0, 0);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->number, kFontSystem);

    VwFontRecord* twelve = Font_Get(kFontArial, 12.0, 0);
    // As floats both sizes would be 12.0, because neighbouring floats near 12 lie about 0.000001
    // apart. Two records come out only if the key keeps the size as a double.
    VwFontRecord* almost = Font_Get(kFontArial, 12.0000001, 0);
    ASSERT_NE(twelve, nullptr);
    EXPECT_NE(twelve, almost) << "sizes compare exactly";
    EXPECT_EQ(Font_Get(kFontArial, 12.0, 0), twelve) << "the cache answers the same record";
    EXPECT_NE(Font_Lookup(kFontArial, 12.0, 0, 900), twelve) << "escapement is part of the key";
    EXPECT_EQ(HeightOf(twelve), -16) << "12 points at 96 dots per inch";

    // 8.25 points are 8.25 * 96 / 72 = 11 pixels exactly, which is the -11 expected of the system
    // font below.
    EXPECT_DOUBLE_EQ(Font_InterfaceSize(), 8.25);
    VwFontRecord* system = Font_GetSystemFont();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->number, kFontInterface);
    EXPECT_EQ(HeightOf(system), -11);

    VwFontRecord* bold = Font_Get(kFontTimes, 10.0, kStyleBold | kStyleItalic);
    ASSERT_NE(bold, nullptr);
    EXPECT_GE(bold->metrics.tmWeight, 700);
    EXPECT_TRUE(bold->metrics.tmItalic);
    EXPECT_GT(Font_GetAscent(bold), 0);
    // The cap height is taken from the text metrics, as the ascent less the internal leading, and
    // not measured on a letter.
    EXPECT_EQ(Font_GetCapHeight(bold), bold->metrics.tmAscent - bold->metrics.tmInternalLeading);
    EXPECT_EQ(Font_GetAscent(nullptr), -1);
    EXPECT_EQ(Font_Error(), kFontErrBadPortOrRecord);
}

TEST_F(FontManagerTest, CacheKeepsABoundedNumberOfWindowsFonts) {
    // The size 100.5 does not occur in the loop below, so nothing asks for this font again while
    // the others crowd it out.
    VwFontRecord* first = Font_Get(kFontCourier, 100.5, 0);
    ASSERT_NE(first, nullptr);
    // Each size is a new key, so the loop asks for 40 fonts more than the limit allows.
    for (int i = 0; i < static_cast<int>(kFontLiveLimit) + 40; ++i)
        ASSERT_NE(Font_Get(kFontCourier, 200.0 + i, 0), nullptr);
    // The bound holds for the live Windows fonts, not for the records: a pointer to a record stays
    // good after its font is gone.
    EXPECT_LE(Font_LiveFontCount(), kFontLiveLimit);
    EXPECT_EQ(Font_Get(kFontCourier, 100.5, 0), first) << "records outlive their fonts";
    EXPECT_NE(Font_HandleOf(first), nullptr) << "an evicted record makes its font again";
    EXPECT_GT(Font_MeasureText(first, "abc", 0, 3), 0);
}

TEST_F(FontManagerTest, PortFontAndMeasuring) {
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    VwPort port;
    port.window = window;
    // 0xFFFF as a 16-bit signed number is -1, the same value a failed name lookup gives.
    EXPECT_EQ(Port_GetFontNumber(&port), static_cast<int16_t>(0xFFFF)) << "no record yet";
    EXPECT_EQ(Font_Error(), kFontErrNoFontRecord);

    Port_SetFont(&port, kFontArial, 12.0, 0);
    VwFontRecord* current = port.fontRecord;
    ASSERT_NE(current, nullptr);
    Port_SetTextSize(&port, 12.0);
    EXPECT_EQ(port.fontRecord, current) << "the same size changes nothing";
    Port_SetTextSize(&port, 24.0);
    EXPECT_EQ(Port_GetTextSize(&port), 24.0);
    Port_SetTextFace(&port, kStyleBold);
    EXPECT_EQ(Port_GetTextFace(&port), kStyleBold);
    EXPECT_EQ(Port_GetFontNumber(&port), kFontArial);
    EXPECT_TRUE(Port_IsScalableFont(&port));
    const int32_t wide = Port_StringWidth(&port, "WWW");
    EXPECT_GT(wide, Port_StringWidth(&port, "iii"));
    // Three times one character equals the string only while advances are whole and no kerning is
    // applied between the letters.
    EXPECT_EQ(Port_CharWidth(&port, 'W') * 3, wide);

    VwTextStyle style;
    style.fontNumber = kFontArial;
    style.size = 12.0;
    double small[2] = {}, large[2] = {};
    ASSERT_EQ(Font_GetCharWidths(style, 2, "Wi", small), noErr);
    style.size = 24.0;
    ASSERT_EQ(Font_GetCharWidths(style, 2, "Wi", large), noErr);
    // Exact doubling needs unrounded widths. In whole pixels 15.3 and 30.6 would become 15 and 31,
    // and the comparison would fail.
    EXPECT_DOUBLE_EQ(large[0], 2 * small[0]) << "widths scale with the size";
    double a = 0, b = 0, c = 0;
    ASSERT_EQ(Font_GetCharABC(style, 'W', &a, &b, &c), noErr);
    // The three parts, space before, glyph and space after, add up to the advance. The style still
    // has size 24 here, so the sum belongs with the large widths.
    EXPECT_NEAR(a + b + c, large[0], 0.5);

    int32_t ascent = 0, descent = 0, advances[2] = {}, bearings[2] = {};
    GlyphBox boxes[2];
    ASSERT_EQ(Font_MeasureGlyphs(style, 2, "Hy", &ascent, &descent, advances, bearings, boxes), noErr);
    EXPECT_GT(ascent, 0);
    // The descent is signed, with negative values below the baseline, unlike the positive
    // tmDescent of a TEXTMETRIC.
    EXPECT_LT(descent, 0) << "the descender of y reaches below the baseline";
    EXPECT_GT(advances[0], 0);
    EXPECT_GT(boxes[0].right, boxes[0].left);

    VwPort dead;
    // The record handed over is a good one, so the refusal can only come from the port's tag.
    dead.tag = kPortTagDead;
    EXPECT_EQ(Port_SetFontRecord(&dead, current), nullptr);
    EXPECT_EQ(Font_Error(), kFontErrBadPortOrRecord);
    // The port lets go of the window first, so it does not name a destroyed one when it leaves
    // scope.
    port.window = nullptr;
    DestroyWindow(window);
}

TEST_F(FontManagerTest, FontMenuIsSortedAndRebuiltTheSame) {
    HMENU plain = CreatePopupMenu();
    AppendMenuA(plain, MF_STRING, 3, "stale");
    Font_BuildMenu(plain);
    const std::vector<std::string> once = MenuTexts(plain);
    Font_BuildMenu(plain);
    EXPECT_EQ(MenuTexts(plain), once) << "running it twice gives the same menu";
    ASSERT_GE(once.size(), 4u);
    EXPECT_EQ(std::count(once.begin(), once.end(), "stale"), 0) << "without a separator every item goes";
    EXPECT_EQ(std::count(once.begin(), once.end(), "Arial"), 1);
    // The strict comparison rules out duplicates as well as disorder. Strings compare by byte, so
    // capitals come before small letters.
    for (size_t i = 1; i < once.size(); ++i)
        EXPECT_LT(once[i - 1], once[i]) << "ascending, without duplicates";

    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "kept");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 2, "removed");
    Font_BuildMenu(menu);
    std::vector<std::string> expected = once;
    expected.push_back("kept");
    // The separator itself stays in the menu and reads back as an empty text.
    expected.push_back("");
    EXPECT_EQ(MenuTexts(menu), expected) << "the names go on top; the items after the separator go";
    DestroyMenu(menu);
    DestroyMenu(plain);
}

TEST_F(FontManagerTest, NamesCharsetsAndMacRomanText) {
    std::string name;
    EXPECT_EQ(Font_GetPostScriptName(name, kFontArial, 3), "Helvetica-BoldOblique");
    EXPECT_EQ(Font_GetCharset(kFontArial), ANSI_CHARSET);
    EXPECT_EQ(Font_GetCodePage(kFontArial), 1252u);
    EXPECT_EQ(Font_CodePageOfCharset(204), 1251u);
    EXPECT_EQ(Font_CodePageOfCharset(77), 0u);
    EXPECT_EQ(System_GetAsianCharset(), DEFAULT_CHARSET) << "a Western system";
    const int16_t western = Font_FirstOfCharset(ANSI_CHARSET);
    EXPECT_NE(western, -1);
    EXPECT_EQ(Font_GetCharset(western), ANSI_CHARSET);
    VwFontRecord* stock = Font_GetStockSystemFont();
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->number, kFontSystem);
    // An error is planted first; otherwise kFontErrNone below could simply be left from an earlier
    // call.
    Font_SetError(kFontErrUnknownNumber);
    Font_SetFlagC(1);
    EXPECT_EQ(Font_GetFlagC(), 1);
    EXPECT_EQ(Font_Error(), kFontErrNone) << "setting a flag clears the font error";

    // Conversion works in place, one byte for one byte. Pi has no place in code page 1252, so it
    // becomes 127 and the result is -232, but the text is still changed.
    char pi[] = "\xB9";
    EXPECT_EQ(Text_FromMacRoman(nullptr, pi, 1), -232);
    EXPECT_EQ(static_cast<uint8_t>(pi[0]), 127);
    char bullet[] = "\xA5";
    EXPECT_EQ(Text_FromMacRoman(Font_Get(kFontArial, 12.0, 0), bullet, 1), noErr);
    EXPECT_EQ(static_cast<uint8_t>(bullet[0]), 0x95);
    // The way back turns 0x95 into 0xA5 again, so the bullet survives a round trip.
    char back[] = "\x95";
    EXPECT_EQ(Text_ToMacRoman(Font_Get(kFontArial, 12.0, 0), back, 1), noErr);
    EXPECT_EQ(static_cast<uint8_t>(back[0]), 0xA5);
}

} // namespace
