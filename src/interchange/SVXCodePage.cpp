/*
 * Converts texts between Windows code pages and UTF-8, with UTF-16 units as the middle form. The
 * lookup tables of a code page are built from its included rows at the first request and kept, and
 * later conversions reuse them. Towards UTF-8, bytes are decoded with the current ANSI code page
 * and written unit by unit. From UTF-8, the units are tried against several code pages and encoded
 * with the one that fits best. Both directions read gAnsiCodePage, so setting it changes the
 * result of later calls.
 */
#include "interchange/SVXCodePage.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace {

struct CodePageRow {
    uint16_t code;   // a byte, or lead byte << 8 | trail byte
    uint16_t unit;   // UTF-16 unit
    uint8_t encodes; // 1 when the unit converts back to this code
};

const CodePageRow kCP1250[] = {
#include "interchange/codepages/cp1250.inc"
};
const CodePageRow kCP1251[] = {
#include "interchange/codepages/cp1251.inc"
};
const CodePageRow kCP1252[] = {
#include "interchange/codepages/cp1252.inc"
};
const CodePageRow kCP1255[] = {
#include "interchange/codepages/cp1255.inc"
};
const CodePageRow kCP1256[] = {
#include "interchange/codepages/cp1256.inc"
};
const CodePageRow kCP932[] = {
#include "interchange/codepages/cp932.inc"
};
const CodePageRow kCP936[] = {
#include "interchange/codepages/cp936.inc"
};
const CodePageRow kCP949[] = {
#include "interchange/codepages/cp949.inc"
};
const CodePageRow kCP950[] = {
#include "interchange/codepages/cp950.inc"
};

// Ties a code page number to its row array. The count has to travel along, because the array
// decays to a pointer here.
struct CodePageSource {
    int number;
    const CodePageRow* rows;
    size_t count;
};

#define SVX_CODE_PAGE(n) {n, kCP##n, sizeof kCP##n / sizeof kCP##n[0]}
const CodePageSource kCodePages[] = {
    SVX_CODE_PAGE(1250), SVX_CODE_PAGE(1251), SVX_CODE_PAGE(1252), SVX_CODE_PAGE(1255),
    SVX_CODE_PAGE(1256), SVX_CODE_PAGE(932),  SVX_CODE_PAGE(936),  SVX_CODE_PAGE(949),
    SVX_CODE_PAGE(950),
};
#undef SVX_CODE_PAGE

// Decoding and encoding tables of one code page, built on first use. A byte
// the table does not list stands for the unit of the same value. Both ways are
// flat tables indexed by the code or the unit, so that a text of any length
// converts in one pass without a search per character.
class CodePageTable {
public:
    explicit CodePageTable(const CodePageSource& source);
    std::vector<uint16_t> Decode(const std::string& text) const;
    std::string Encode(const std::vector<uint16_t>& units, char replacement, size_t* replaced) const;
    // The units the code page lacks, without building the text.
    size_t Missing(const std::vector<uint16_t>& units) const;

private:
    // Lies above every 16-bit value, so it cannot be mistaken for a real code or unit, 0 included.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    uint16_t single_[256];
    bool lead_[256] = {};
    // 65536 entries of 4 bytes make 256 KiB, and encode_ takes as much again, which is why a code
    // page gets its tables only when it is asked for.
    std::vector<uint32_t> doubles_ = std::vector<uint32_t>(0x10000, kNone); // lead << 8 | trail -> unit
    std::vector<uint32_t> encode_ = std::vector<uint32_t>(0x10000, kNone);  // unit -> code
};

CodePageTable::CodePageTable(const CodePageSource& source)
{
    // The identity mapping has to come first, so that the rows below can override it.
    for (int b = 0; b < 256; ++b)
        single_[b] = static_cast<uint16_t>(b);
    for (size_t i = 0; i < source.count; ++i) {
        const CodePageRow& row = source.rows[i];
        // A code above 0xFF is a pair: 0x8140 marks 0x81 as a lead byte and fills
        // doubles_[0x8140].
        if (row.code > 0xFF) {
            lead_[row.code >> 8] = true;
            doubles_[row.code] = row.unit;
        } else {
            single_[row.code] = row.unit;
        }
        // When several rows encode the same unit, the first one wins, so the order of the rows
        // matters.
        if (row.encodes && encode_[row.unit] == kNone)
            encode_[row.unit] = row.code;
    }
    // Runs after the rows, so a byte is used only for a unit that no row has claimed. Lead bytes
    // are left out, since Decode could join one with the byte that follows it.
    for (int b = 0; b < 256; ++b) {
        if (!lead_[b] && encode_[single_[b]] == kNone)
            encode_[single_[b]] = static_cast<uint32_t>(b);
    }
}

std::vector<uint16_t> CodePageTable::Decode(const std::string& text) const
{
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // A pair is taken only if a trail byte exists and the table lists the two together.
        // Otherwise the lead byte is decoded alone and the next byte starts afresh, so a truncated
        // text still decodes to its end.
        if (lead_[b] && i + 1 < text.size()) {
            const uint32_t unit = doubles_[(b << 8) | static_cast<unsigned char>(text[i + 1])];
            if (unit != kNone) {
                units.push_back(static_cast<uint16_t>(unit));
                ++i;
                continue;
            }
        }
        units.push_back(single_[b]);
    }
    return units;
}

std::string CodePageTable::Encode(const std::vector<uint16_t>& units, char replacement, size_t* replaced) const
{
    std::string text;
    text.reserve(units.size());
    size_t missing = 0;
    for (uint16_t unit : units) {
        const uint32_t code = encode_[unit];
        if (code == kNone) {
            text.push_back(replacement);
            ++missing;
        } else if (code > 0xFF) {
            text.push_back(static_cast<char>(code >> 8));
            text.push_back(static_cast<char>(code & 0xFF));
        } else {
            text.push_back(static_cast<char>(code));
        }
    }
    if (replaced)
        *replaced = missing;
    return text;
}

size_t CodePageTable::Missing(const std::vector<uint16_t>& units) const
{
    size_t missing = 0;
    for (uint16_t unit : units)
        missing += encode_[unit] == kNone;
    return missing;
}

// Finds or builds the tables of a code page; an unknown number raises std::invalid_argument. The
// returned reference stays valid while other code pages are added, because the map owns each table
// through a pointer and no entry is erased.
const CodePageTable& Table(int codePage)
{
    static std::map<int, std::unique_ptr<CodePageTable>> tables;
    auto it = tables.find(codePage);
    if (it != tables.end())
        return *it->second;
    for (const CodePageSource& source : kCodePages) {
        if (source.number == codePage) {
            auto table = std::make_unique<CodePageTable>(source);
            return *tables.emplace(codePage, std::move(table)).first->second;
        }
    }
    throw std::invalid_argument("unsupported code page");
}

// Changed only by SVXSetAnsiCodePage, which refuses numbers without a table, so looking up this
// code page does not end in the "unsupported" error.
int gAnsiCodePage = 1252;

// Candidate code pages of a text read from UTF-8, after the ANSI code page.
const int kCandidates[] = {1255, 1256, 1250, 1251, 932, 950, 936, 949};

// Appends one unit as one to three bytes. For 0x20AC the top 4 bits give 0xE2, the middle 6 give
// 0x82 and the low 6 give 0xAC.
void PutUTF8(std::string& out, uint16_t unit)
{
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

// Returns the 6 payload bits of the byte at i. It checks the range itself, so callers can ask for
// bytes past the end of a cut-off sequence and get the exception.
unsigned Continuation(const std::string& text, size_t i)
{
    if (i >= text.size())
        throw std::runtime_error("Invalid UTF-8 text");
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80)
        throw std::runtime_error("Invalid UTF-8 text");
    return c & 0x3Fu;
}

std::vector<uint16_t> DecodeUTF8(const std::string& text)
{
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            units.push_back(c);
        } else if ((c & 0xE0) == 0xC0) {
            unsigned unit = ((c & 0x1Fu) << 6) | Continuation(text, i + 1);
            units.push_back(static_cast<uint16_t>(unit));
            i += 1;
        } else if ((c & 0xF0) == 0xE0) {
            // 0xE2 0x82 0xAC gives 0x2000 | 0x80 | 0x2C = 0x20AC. The loop's own ++i steps over
            // the lead byte, so only the two continuation bytes are added to i.
            unsigned unit = ((c & 0x0Fu) << 12) | (Continuation(text, i + 1) << 6) | Continuation(text, i + 2);
            units.push_back(static_cast<uint16_t>(unit));
            i += 2;
        } else {
            throw std::runtime_error("Invalid UTF-16 text");
        }
    }
    return units;
}

}  // namespace

int SVXAnsiCodePage()
{
    return gAnsiCodePage;
}

bool SVXHasCodePage(int codePage)
{
    for (const CodePageSource& source : kCodePages) {
        if (source.number == codePage)
            return true;
    }
    return false;
}

bool SVXSetAnsiCodePage(int codePage)
{
    if (!SVXHasCodePage(codePage))
        return false;
    gAnsiCodePage = codePage;
    return true;
}

std::vector<uint16_t> SVXCodePageToUTF16(int codePage, const std::string& text)
{
    return Table(codePage).Decode(text);
}

std::string SVXUTF16ToCodePage(int codePage, const std::vector<uint16_t>& units, char replacement,
                               size_t* replaced)
{
    return Table(codePage).Encode(units, replacement, replaced);
}

std::string SVXConvertToUTF8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (uint16_t unit : SVXCodePageToUTF16(gAnsiCodePage, text))
        PutUTF8(out, unit);
    return out;
}

std::pair<std::string, int> SVXConvertFromUTF8(const std::string& utf8)
{
    if (utf8.empty())
        return {std::string(), gAnsiCodePage};
    std::vector<uint16_t> units = DecodeUTF8(utf8);

    int chosen = gAnsiCodePage;
    // Larger than any real count, so the first candidate is always accepted as a provisional
    // choice.
    size_t fewest = SIZE_MAX;
    std::vector<int> candidates{gAnsiCodePage};
    candidates.insert(candidates.end(), std::begin(kCandidates), std::end(kCandidates));
    // The first code page that lacks no character, else the one that lacks the
    // fewest (a trial encoding with DEL marks would count the same: no code page
    // here writes 0x7F for anything but U+007F, nor uses it as a trail byte).
    for (int codePage : candidates) {
        const size_t missing = Table(codePage).Missing(units);
        if (missing == 0) {
            chosen = codePage;
            break;
        }
        // The strict comparison lets the earlier candidate win a tie: with 3, 1 and 1 missing
        // units the second is kept. It also makes it harmless that the ANSI code page may appear
        // twice in the list.
        if (missing < fewest) {
            fewest = missing;
            chosen = codePage;
        }
    }
    std::string text = SVXUTF16ToCodePage(chosen, units, '?');
    // Drops a single terminating NUL if the text carries one; further NULs before it stay.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return {text, chosen};
}

std::string SVXConvertFromUTF8Text(const std::string& utf8)
{
    return SVXConvertFromUTF8(utf8).first;
}
