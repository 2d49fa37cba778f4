/*
 * Looks up fonts by ID and translates character sets between code page numbers and names, each by
 * a linear scan in which the first match wins. A missing font is an error that throws, while a
 * missing character set falls back to 0 or "Unknown".
 */
#include "interchange/SVXFontTable.h"

#include <stdexcept>

SVXFontTableEntry SVXFontTable::FindFont(uint16_t fontID) const
{
    // AddFont does not check for duplicates, so of two entries with one ID the earlier is found
    // and the later stays hidden.
    for (const SVXFontTableEntry& entry : fonts) {
        if (entry.fontID == fontID)
            return entry;
    }
    throw std::runtime_error("font not found in font table");
}

namespace {

struct CharSetRow {
    uint16_t codePage;
    const char* name;
};

// The names are matched and written exactly as spelled here, so changing a spelling would stop
// existing texts from being recognised. The scans do not depend on the rows being sorted.
const CharSetRow kCharSets[] = {
    {0, "Unknown"}, {37, "EBCDICOEM"}, {437, "MSDOSUS"}, {500, "EBCDIC500V1"}, {708, "ASMO-708"},
    {709, "ArabicASMO449P"}, {710, "ArabicTransparent"}, {720, "DOS-720"}, {737, "Greek437G"},
    {775, "cp775"}, {850, "windows-850"}, {852, "ibm852"}, {855, "cp855"}, {857, "cp857"},
    {860, "cp860"}, {861, "cp861"}, {862, "DOS-862"}, {863, "cp863"}, {864, "cp864"}, {865, "cp865"},
    {866, "cp866"}, {869, "cp869"}, {874, "windows-874"}, {875, "EBCDIC"}, {932, "shift_jis"},
    {936, "gb2312"}, {949, "ks_c_5601-1987"}, {950, "big5"}, {1200, "iso-10646"},
    {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "iso-8859-1"}, {1253, "iso-8859-7"},
    {1254, "iso-8859-9"}, {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
    {1258, "windows-1258"}, {1361, "windows-1361"}, {10000, "x-mac-roman"}, {10001, "x-mac-japanese"},
    {10002, "x-mac-tradchinese"}, {10003, "x-mac-korean"}, {10004, "x-mac-arabic"},
    {10005, "x-mac-hebrew"}, {10006, "x-mac-greek"}, {10007, "x-mac-cyrillic"},
    {10008, "x-mac-reserved"}, {10009, "x-mac-devanagari"}, {10010, "x-mac-gurmukhi"},
    {10011, "x-mac-gujarati"}, {10012, "x-mac-oriya"}, {10013, "x-mac-nengali"},
    {10014, "x-mac-tamil"}, {10015, "x-mac-telugu"}, {10016, "x-mac-kannada"},
    {10017, "x-mac-Malayalam"}, {10018, "x-mac-sinhalese"}, {10019, "x-mac-burmese"},
    {10020, "x-mac-khmer"}, {10021, "x-mac-thai"}, {10022, "x-mac-lao"}, {10023, "x-mac-georgian"},
    {10024, "x-mac-armenian"}, {10025, "x-mac-simpChinese"}, {10026, "x-mac-tibetan"},
    {10027, "x-mac-mongolian"}, {10028, "x-mac-ethiopic"}, {10029, "x-mac-ce"},
    {10030, "x-mac-vietnamese"}, {10031, "x-mac-extArabic"}, {10032, "x-mac-uninterpreted"},
    {10079, "x-mac-icelandic"}, {10081, "x-mac-turkish"},
};

}  // namespace

uint16_t SVXCharSetFromName(const std::string& name)
{
    // The comparison is exact, case included: "shift_jis" gives 932 but "Shift_JIS" gives 0.
    for (const CharSetRow& row : kCharSets) {
        if (name == row.name)
            return row.codePage;
    }
    return 0;
}

const char* SVXCharSetName(uint16_t codePage)
{
    for (const CharSetRow& row : kCharSets) {
        if (row.codePage == codePage)
            return row.name;
    }
    // The same name as row 0, so a number without a row, such as 1259, is written as "Unknown" and
    // reads back as 0.
    return "Unknown";
}
