// The settings part of a style sheet, template or document of the older version-coded native
// format (versions 22065 to 22113, big-endian): margins, page setup, colours and the drawing and
// text settings, read without interpreting the drawing, which is passed over byte by byte.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Color.h"
#include "framework/portable/Status.h"

class DocFontTable;
class SvStorage;

// Statuses of a settings read besides the storage's own (end of file -39 and the like).
constexpr OSErr kStyleSheetLaterVersion = 522; // "…can't read that file…created by a later version…"
constexpr OSErr kStyleSheetNotADocument = 526; // "That does not appear to be a Skelvane Quellon document."
constexpr OSErr kStyleSheetBadColorCount = -153;

// One setting as the file gives it: the fonts, faces and chain angle are integers, the
// fractional-widths setting a flag, the rest doubles.
struct StyleSheetSetting {
    enum class Kind : uint8_t { Integer, Double, Flag };
    int32_t id = 0;
    Kind kind = Kind::Double;
    double value = 0.0;
};

// What a read found, in file order. The caller carries it into its settings record; fields
// a version does not hold stay unset.
struct StyleSheetNativeValues {
    int16_t version = 0;
    bool hasPrintRecord = false;
    std::vector<uint8_t> printRecord; // 120 bytes of the older page-setup record
    bool hasMargins = false;
    int16_t margins[4] = {0, 0, 0, 0}; // unscaled, in the file's order
    bool hasColors = false;
    RGBColor background{65535, 65535, 65535};
    RGBColor foreground{0, 0, 0};
    std::vector<StyleSheetSetting> settings;
};

// What the read needs of the program: the twips of one screen pixel, in which the older files
// keep some sizes. The file's font numbers are mapped through its font table and the font
// manager's resolver (DocFontTable).
struct StyleSheetNativeContext {
    double twipsPerPixel = 15.0;
};

// Reads the settings part from the storage's stream, starting at the version word; the
// storage's byte-order flag must be set for these big-endian files. Stops at the first failure
// with what was read so far in out. Versions 22114 to 22142 give 522; any other outside 22065 to
// 22113, and 22098 and 22099, 526; a colour count of 1, below 0 or above 254, -153; negative
// counts and skips past the end are refused (526 and -39) rather than followed.
OSErr StyleSheet_ReadNativeSettings(SvStorage& storage, const StyleSheetNativeContext& context,
                                    StyleSheetNativeValues& out);

// The drawing and text settings that end the settings part, from the storage's position (just
// after the colour table) up to the window state, which is left unread: the values go to
// out.settings, the fonts mapped through the file's font table when one is given, the sizes kept
// in pixels by the older versions scaled by twipsPerPixel.
OSErr StyleSheet_ReadNativeSettingsBlock(SvStorage& storage, int16_t version, const DocFontTable* fonts,
                                         double twipsPerPixel, StyleSheetNativeValues& out);
