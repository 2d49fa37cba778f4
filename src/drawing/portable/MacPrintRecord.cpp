/*
 * Turns a page setup into the 120-byte record and back by way of an array of 60 words in host
 * order. Byte order matters only at the two ends, in ToBytes and in the first loop of the import.
 * The export starts from kStartWords, writes the rectangles, resolutions and sheet size over it,
 * and lets ApplyMode adjust the result last. The import clears its outputs, stops at the empty
 * version word, then derives orientation, scale and sheet. Words 13 and 14 tie the two directions
 * together: they hold the sheet height and width in the 1/120 inch of kPaperSizes.
 */
#include "drawing/portable/MacPrintRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr size_t kWords = kMacPrintRecordSize / 2;
using Words = std::array<uint16_t, kWords>;

// The order matters, because MatchPaper keeps the first of several equally near rows. A sheet of
// 1320 by 1020 becomes code 1, not 18 or 54, and 2040 by 1320 becomes 17, not 3. A row that
// repeats an earlier size is therefore not found by the import.
const PaperSizeEntry kPaperSizes[] = {
    {2040, 1320, 17, "11x17"},
    {1984, 1403, 8, "A3"},
    {1403, 992, 9, "A4"},
    {992, 699, 11, "A5"},
    {1082, 765, 28, "Envelope C5"},
    {1140, 495, 20, "Envelope #10"},
    {1039, 520, 27, "Envelope DL"},
    {1181, 831, 34, "Envelope B5"},
    {900, 465, 37, "Envelope Monarch"},
    {1260, 870, 7, "Executive"},
    {1720, 1214, 12, "B4"},
    {1214, 860, 13, "B5"},
    {1680, 1020, 5, "Legal"},
    {1320, 1020, 1, "Letter"},
    {2040, 1320, 3, "Tabloid"},
    {1320, 2040, 4, "Ledger"},
    {1020, 660, 6, "Statement"},
    {1403, 992, 10, "A4 Small"},
    {1560, 1020, 14, "Folio"},
    {1299, 1015, 15, "Quarto"},
    {1680, 1200, 16, "10x14 in"},
    {1320, 1020, 18, "Note"},
    {1065, 465, 19, "Envelope #9"},
    {1245, 540, 21, "Envelope #11"},
    {1320, 570, 22, "Envelope #12"},
    {1380, 600, 23, "Envelope #14"},
    {2164, 1530, 29, "Envelope C3"},
    {1531, 1082, 30, "Envelope C4"},
    {765, 1320, 31, "Envelope C6"},
    {1082, 539, 32, "Envelope C65"},
    {1668, 539, 33, "Envelope B4"},
    {591, 1181, 35, "Envelope B6"},
    {1087, 520, 36, "Envelope"},
    {780, 441, 38, "6 3/4 Envelope"},
    {1320, 1785, 39, "US Std Fanfold"},
    {1440, 1020, 40, "German Std Fanfold"},
    {1560, 1020, 41, "German Legal Fanfold"},
    {1668, 1181, 42, "B4 (ISO)"},
    {699, 472, 43, "Postcard"},
    {1320, 1080, 44, "9 x 11 in"},
    {1320, 1200, 45, "10 x 11 in"},
    {1320, 1800, 46, "15 x 11 in"},
    {1039, 1039, 47, "Envelope Invite"},
    {1440, 1140, 50, "Letter Extra"},
    {1800, 1140, 51, "Legal Extra"},
    {2160, 1403, 52, "Tabloid Extra"},
    {1523, 1112, 53, "A4 Extra"},
    {1320, 1020, 54, "Letter Transverse"},
    {1403, 992, 55, "A4 Transverse"},
    {1440, 1140, 56, "Letter Extra Transverse"},
    {1682, 1072, 57, "SuperA/SuperA/A4"},
    {2301, 1441, 58, "SuperB/SuperB/A3"},
    {1523, 1020, 59, "Letter Plus"},
    {1559, 992, 60, "A4 Plus"},
    {992, 699, 61, "A5 Transverse"},
    {1214, 860, 62, "B5 (JIS) Transverse"},
    {2102, 1521, 63, "A3 Extra"},
    {1110, 822, 64, "A5 Extra"},
    {1304, 950, 65, "B5 (ISO) Extra"},
    {2806, 1984, 66, "A2"},
    {1984, 1403, 67, "A3 Transverse"},
    {2102, 1521, 68, "A3 Extra Transverse"},
};

// The words every exported record starts from (version 3); the empty record differs only in its
// version word.
// clang-format off
constexpr Words kStartWords = {
    3, 0, 720, 720, 0, 0, 7296, 5520, static_cast<uint16_t>(-312), static_cast<uint16_t>(-300), 7608, 5820,
    0x0367, 1320, 1020, 2, 0, 720, 720, 0, 0, 7296, 5520, 1,
    0, 100, 0, 1, 1, 257, 0, 1, 9999, 1, 1, 0,
    0, 0, 0, 0, 0, 2, 25, 400, 0, 0, 64, 0,
    0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
// clang-format on

constexpr uint16_t kEmptyVersion = 0xFFFF;
constexpr uint16_t kDeviceWordLandscape = 0x0365;

// High byte first whatever the host's order: 0x0367 becomes the bytes 03 67.
MacPrintBytes ToBytes(const Words& words) {
    MacPrintBytes bytes{};
    for (size_t i = 0; i < kWords; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i] >> 8);
        bytes[2 * i + 1] = static_cast<uint8_t>(words[i] & 0xFF);
    }
    return bytes;
}

// Reads the stored bits as two's complement, so 0xFEC8 comes back as -312.
int16_t Signed(uint16_t word) {
    return static_cast<int16_t>(word);
}

// A signed 16-bit word of the stored record; what lies beyond its range is clamped.
uint16_t Word16(int32_t value) {
    // Clamped before narrowing: 40000 is stored as 32767 instead of wrapping to -25536.
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)));
}

// Takes four words from the given index on, in the order top, left, bottom, right that the import
// reads back.
void PutRect(Words& words, size_t at, const Rect& r) {
    words[at] = Word16(r.top);
    words[at + 1] = Word16(r.left);
    words[at + 2] = Word16(r.bottom);
    words[at + 3] = Word16(r.right);
}

// A sheet extent in 1/120 inch from its edges in pixels at a resolution of at least 1.
uint16_t SheetWord(int32_t from, int32_t to, int32_t resolution) {
    // The 64-bit arithmetic keeps both the difference and the product by 120 from overflowing.
    // From 0 to 7920 at 720 pixels an inch gives 1320; edges in reverse order give a negative
    // extent, which is stored as 0.
    const int64_t extent = (int64_t{to} - from) * 120 / resolution;
    return static_cast<uint16_t>(std::clamp<int64_t>(extent, 0, 0xFFFF));
}

// Words 30 and 46 for the printer's paper code.
void PutPaper(Words& words, int16_t paperSize) {
    struct PaperWords {
        int16_t size;
        uint16_t code, word46;
    };
    static const PaperWords kKnown[] = {{1, 0, 96}, {2, 0, 64},  {5, 1, 96},  {8, 8, 576},
                                        {9, 2, 96}, {13, 3, 96}, {17, 7, 576}};
    // Written before the search so that a code without a row ends up with 255 and 64. A record
    // whose mode has no paper size does not get here and keeps 0 and 64 from kStartWords.
    words[30] = 255;
    words[46] = 64;
    for (const PaperWords& known : kKnown)
        if (known.size == paperSize) {
            words[30] = known.code;
            words[46] = known.word46;
        }
}

// Needs words 13 and 14 filled in already, since it rescales and swaps them in place. A scale of
// 50 turns 1320 by 1020 into 660 by 510, and landscape then makes it 510 by 660. The page and
// paper rectangles are left as they are.
void ApplyMode(Words& words, const PrinterModeValues& mode) {
    if (mode.fields & kDmScale) {
        words[24] = static_cast<uint16_t>(mode.scale);
        words[13] = static_cast<uint16_t>(static_cast<int32_t>(words[13]) * mode.scale / 100);
        words[14] = static_cast<uint16_t>(static_cast<int32_t>(words[14]) * mode.scale / 100);
    }
    if ((mode.fields & kDmOrientation) && mode.orientation == kOrientationLandscape) {
        words[12] = kDeviceWordLandscape;
        std::swap(words[13], words[14]);
    }
    if (mode.fields & kDmPaperSize) PutPaper(words, mode.paperSize);
}

void MatchPaper(int32_t height, int32_t width, PrinterModeValues& mode) {
    mode.paperSize = kPaperUserDefined;
    mode.fields |= kDmPaperSize;
    // The comparison below is strict, so height and width together may be off by at most 23. A
    // sheet of 1410 by 990 is 7 + 2 = 9 away from A4 and is taken as code 9.
    int32_t best = 24;
    for (const PaperSizeEntry& entry : kPaperSizes) {
        const int32_t d = std::abs(height - entry.height) + std::abs(width - entry.width);
        if (d < best) {
            mode.paperSize = entry.code;
            mode.formName = std::string(entry.formName).substr(0, 31);
            mode.fields |= kDmFormName;
            best = d;
        }
        // Nothing can be nearer than an exact match, and later equals would lose anyway.
        if (d == 0) break;
    }
}

} // namespace

const PaperSizeEntry* PaperSize_Table(size_t& count) {
    count = sizeof kPaperSizes / sizeof kPaperSizes[0];
    return kPaperSizes;
}

MacPrintBytes MacPrintRecord_Export(const PrintSetupValues& values, const PrinterModeValues* mode) {
    Words words = kStartWords;
    const Rect paper = values.PaperRect(), page = values.PageRect();
    // SheetWord divides by the resolution, so 0 and negative values are raised to 1.
    const int32_t v = values.verticalResolution < 2 ? 1 : values.verticalResolution;
    const int32_t h = values.horizontalResolution < 2 ? 1 : values.horizontalResolution;
    PutRect(words, 8, paper);
    words[2] = words[17] = Word16(v);
    words[3] = words[18] = Word16(h);
    words[13] = SheetWord(paper.top, paper.bottom, v);
    words[14] = SheetWord(paper.left, paper.right, h);
    PutRect(words, 4, page);
    PutRect(words, 19, page);
    // Last, because it works on the sheet size written above.
    if (mode) ApplyMode(words, *mode);
    return ToBytes(words);
}

MacPrintBytes MacPrintRecord_Empty() {
    Words words = kStartWords;
    words[0] = kEmptyVersion;
    return ToBytes(words);
}

bool MacPrintRecord_Import(const uint8_t* bytes, PrintSetupValues& values, PrinterModeValues& mode) {
    // Cleared ahead of the version check, so that a false return leaves no values from an earlier
    // call.
    values = PrintSetupValues{};
    mode = PrinterModeValues{};
    Words words{};
    for (size_t i = 0; i < kWords; ++i)
        words[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    if (words[0] == kEmptyVersion) return false;
    const int32_t top = Signed(words[4]), left = Signed(words[5]), bottom = Signed(words[6]),
                  right = Signed(words[7]);
    // Four zero edges mean that no page is stored, and the cleared values stay. The resolutions go
    // in as horizontal (word 3), then vertical (word 2).
    if (top || left || bottom || right)
        values.SetPageRect(top, left, bottom, right, Signed(words[3]), Signed(words[2]));
    if (words[8] || words[9] || words[10] || words[11])
        values.SetPaperRect(Signed(words[8]), Signed(words[9]), Signed(words[10]), Signed(words[11]),
                            Signed(words[3]), Signed(words[2]));
    // Orientation follows from the shape of the page, not from word 12. A square or zero page
    // counts as not landscape and sets no orientation field.
    if (right - left > bottom - top) {
        mode.orientation = kOrientationLandscape;
        mode.fields |= kDmOrientation;
    }
    // The high byte is 3 for both 0x0367 and 0x0365, so exported records of either orientation
    // pass.
    if ((words[12] >> 8) == 3) {
        // A record exported without a scale has 0 in word 24 and falls back to the 100 in word 25.
        // Results outside 25 to 400 become 100 as well.
        int32_t scale = Signed(words[24]) != 0 ? Signed(words[24]) : Signed(words[25]);
        if (scale < 25 || scale > 400) scale = 100;
        mode.scale = static_cast<int16_t>(scale);
        mode.fields |= kDmScale;
    }
    MatchPaper(Signed(words[13]), Signed(words[14]), mode);
    return true;
}
