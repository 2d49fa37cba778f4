// The table of PostScript names by face name: plain, bold, italic, bold italic.
#include "framework/portable/PostScriptFontNames.h"

#include <cctype>

namespace {

// The position in names is the low two style bits, bit 0 for bold and bit 1 for italic, so the
// order of the four must not change.
struct PostScriptRow {
    const char* face;
    const char* names[4];
};

constexpr PostScriptRow kFontNameRows[] = {
    {"Times Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"Courier New", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"Times New Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Arial", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"Arial Narrow",
     {"Helvetica-Narrow", "Helvetica-Narrow-Bold", "Helvetica-Narrow-Oblique", "Helvetica-Narrow-BoldOblique"}},
    {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"Bookman", {"Bookman-Light", "Bookman-Demi", "Bookman-LightItalic", "Bookman-DemiItalic"}},
    {"Book Antiqua", {"Bookman-Light", "Bookman-Demi", "Bookman-LightItalic", "Bookman-DemiItalic"}},
    {"Avant Garde", {"AvantGarde-Book", "AvantGarde-Demi", "AvantGarde-BookOblique", "AvantGarde-DemiOblique"}},
    {"Helvetica Narrow",
     {"Helvetica-Narrow", "Helvetica-Narrow-Bold", "Helvetica-Narrow-Oblique", "Helvetica-Narrow-BoldOblique"}},
    {"Palatino", {"Palatino-Roman", "Palatino-Bold", "Palatino-Italic", "Palatino-BoldItalic"}},
    {"Symbol", {"Symbol", "Symbol", "Symbol", "Symbol"}},
    {"Bookman Old Style", {"Bookman-Light", "Bookman-Demi", "Bookman-LightItalic", "Bookman-DemiItalic"}},
    {"New Century Schoolbook",
     {"NewCenturySchlbk", "NewCenturySchlbk-Bold", "NewCenturySchlbk-Italic", "NewCenturySchlbk-BoldItalic"}},
};

// The loop stops at the end of the shorter string, so both must have ended for a match; "Arial"
// does not match "Arial Narrow". The casts matter because tolower is undefined for negative char
// values.
bool EqualIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

// The family in the high four bits matters only when the face name is not in the table: 0x22 then
// leads to Helvetica, 0x31 to Courier, other families to Times Roman. An empty name matches no row
// and falls back too.
std::string Font_PostScriptNameFromTable(const std::string& faceName, uint8_t style, uint8_t pitchAndFamily) {
    constexpr uint8_t kSwiss = 0x20, kModern = 0x30;
    const char* fallback = "Times Roman";
    if ((pitchAndFamily & 0xF0) == kSwiss) fallback = "Helvetica";
    if ((pitchAndFamily & 0xF0) == kModern) fallback = "Courier";
    const PostScriptRow* row = nullptr;
    for (const PostScriptRow& candidate : kFontNameRows) {
        if (EqualIgnoringCase(faceName, candidate.face)) return candidate.names[style & 3];
        // Remembers the fallback but keeps searching, since the face itself may stand in a later
        // row.
        if (!row && EqualIgnoringCase(fallback, candidate.face)) row = &candidate;
    }
    // The three fallback names must stay in the table as faces; without its row, row would still
    // be null here.
    return row->names[style & 3];
}
