// Font families by number, the font cache and the plain font queries.
#include "framework/FontManager.h"

#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/portable/DocFontTable.h"
#include "framework/portable/ExitProcs.h"
#include "framework/portable/FontNameTable.h"

namespace {

// What the enumeration tells of a family; a family exists when its description has a height.
struct FontFamily {
    DWORD fontType = 0;
    uint8_t style = 0;
    LOGFONTA description{};
};
using FamilyMap = std::map<int16_t, FontFamily>;

// Windows fonts kept alive at once; records beyond that give theirs back, least recently used
// first, and make it again when they are used.
constexpr size_t kLiveFontLimit = kFontLiveLimit;

// The cache owns the records and is never shortened, so record pointers stay valid while their
// Windows fonts come and go. liveFonts only points into it and lists the records that hold a font.
// The unique_ptr keeps each address fixed when the vector grows.
struct FontState {
    FamilyMap families;
    FamilyMap previous;
    std::map<std::string, int16_t> enumeratedNumbers;
    std::vector<std::unique_ptr<VwFontRecord>> cache; // in the order the records were made
    std::list<VwFontRecord*> liveFonts;                // most recently used first
    int32_t error = kFontErrNone;
    uint8_t flags[3] = {0, 0, 0};
    bool candidateFound = false;
    FontFamily candidate;
    std::set<int16_t> metThisPass;
};

FontState& FontManagerState() {
    static FontState state;
    return state;
}

uint8_t StyleOfDescription(const LOGFONTA& lf) {
    uint8_t style = 0;
    // Weight 600 counts as bold, 500 does not.
    if (lf.lfWeight > 500) style |= kStyleBold;
    if (lf.lfItalic) style |= kStyleItalic;
    if (lf.lfUnderline) style |= kStyleUnderline;
    return style;
}

FontFamily FamilyOfStockFont(int stockObject, DWORD fontType) {
    FontFamily family;
    family.fontType = fontType;
    // If the call fails the description keeps height 0, and Exists then treats the family as
    // absent.
    if (!GetObjectA(GetStockObject(stockObject), sizeof family.description, &family.description))
        OSErr_NoteFailedCall(1301);
    family.style = StyleOfDescription(family.description);
    return family;
}

// Uses find because operator[] would add an empty family, which Font_HasFamily would then report
// as present.
bool Exists(int16_t number) {
    auto found = FontManagerState().families.find(number);
    return found != FontManagerState().families.end() && found->second.description.lfHeight != 0;
}

bool IsTrueType(const FontFamily& family) {
    return (family.fontType & TRUETYPE_FONTTYPE) != 0;
}

struct FixedFamily {
    const char* face;
    int16_t number;
};
constexpr FixedFamily kFixedFamilies[] = {
    {"Times New Roman", kFontTimes}, {"MS Sans Serif", kFontSansSerif}, {"Courier New", kFontCourier},
    {"Arial", kFontArial},           {"Symbol", kFontSymbol},
};

// Well-known faces keep their constant numbers; others are numbered from kFirstEnumeratedFont in
// the order they are first met. The map is never emptied, so a face keeps its number when
// Font_Init runs again. Faces are compared exactly, including case.
int16_t NumberForFace(const char* face) {
    for (const FixedFamily& fixed : kFixedFamilies)
        if (std::strcmp(face, fixed.face) == 0) return fixed.number;
    Font_NameMapAdd(face, face);
    auto& numbers = FontManagerState().enumeratedNumbers;
    auto found = numbers.find(face);
    if (found != numbers.end()) return found->second;
    const int16_t number = static_cast<int16_t>(numbers.size() + kFirstEnumeratedFont);
    numbers.emplace(face, number);
    return number;
}

void ConsiderCandidate(int16_t number, const FontFamily& family) {
    if (!IsTrueType(family)) return;
    FontState& s = FontManagerState();
    const bool swiss = (family.description.lfPitchAndFamily & 0xF0) == FF_SWISS;
    const bool candidateSwiss = (s.candidate.description.lfPitchAndFamily & 0xF0) == FF_SWISS;
    if (!s.candidateFound || (swiss && !candidateSwiss) || number == kFontArial) {
        s.candidate = family;
        s.candidateFound = true;
    }
}

// Called for every family and character set it supports; a family takes the description of
// its Western character set when it has one, else of the first set met.
int CALLBACK Font_EnumFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD fontType, LPARAM) {
    const int16_t number = NumberForFace(lf->lfFaceName);
    FontState& s = FontManagerState();
    FontFamily family;
    family.fontType = fontType;
    family.description = *lf;
    family.style = StyleOfDescription(*lf);
    // When Font_Init runs again, a family known before gets its earlier description back.
    // CreateRecordFont reads the description by number, so a changed one would give existing
    // records a different font from the one their metrics describe.
    auto previous = s.previous.find(number);
    if (previous != s.previous.end()) {
        s.families[number] = previous->second;
    } else if (s.metThisPass.insert(number).second) {
        s.families[number] = family;
    } else if (lf->lfCharSet == ANSI_CHARSET && s.families[number].description.lfCharSet != ANSI_CHARSET) {
        s.families[number] = family;
    }
    // Judges the description just enumerated, even when the family itself kept an earlier one.
    ConsiderCandidate(number, family);
    return 1;
}

// The families of the display, through an information context of its driver.
OSErr EnumerateDisplay() {
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic) return OSErr_FromFailedCall(1302);
    LOGFONTA every{};
    // Zero would mean ANSI_CHARSET and leave out families without Western characters.
    every.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(ic, &every, Font_EnumFamily, 0, 0);
    DeleteDC(ic);
    return noErr;
}

void ApplyFallbacks() {
    FamilyMap& f = FontManagerState().families;
    if (Exists(kFontSansSerif)) {
        if (!Exists(kFontArial)) f[kFontArial] = f[kFontSansSerif];
    } else {
        if (!Exists(kFontArial)) f[kFontArial] = f[kFontSystem];
        f[kFontSansSerif] = f[kFontArial];
    }
    if (!Exists(kFontTimes)) f[kFontTimes] = f[kFontArial];
    for (int16_t number : {kFontArial, kFontSansSerif, kFontTimes})
        if (!IsTrueType(f[number]) && FontManagerState().candidateFound) f[number] = FontManagerState().candidate;
}

// A context of the main frame window for measuring, else of the screen.
class MeasuringDC {
public:
    // GetDC reads window_, which must therefore stay declared first. It is null without a frame
    // port.
    MeasuringDC() : window_(App_FramePort() ? App_FramePort()->window : nullptr), dc_(GetDC(window_)) {}
    ~MeasuringDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

HFONT CreateRecordFont(const VwFontRecord& record) {
    // The number must belong to a known family, since operator[] would add an empty one;
    // Font_Lookup sees to that before it fills a record.
    LOGFONTA lf = FontManagerState().families[record.number].description;
    // A negative height asks Windows for character height rather than cell height. Size 12 with 15
    // twips per pixel gives 12 / 0.75 = 16, so -16; fractions of a pixel are dropped.
    lf.lfHeight = -static_cast<LONG>(std::trunc(record.size / (0.05 * App_TwipsPerPixel())));
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = record.escapement;
    // Weight, italic and underline come from the record's style alone, overriding those in the
    // family's description.
    lf.lfWeight = (record.style & kStyleBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (record.style & kStyleItalic) ? 1 : 0;
    lf.lfUnderline = (record.style & kStyleUnderline) ? 1 : 0;
    HFONT font = CreateFontIndirectA(&lf);
    if (!font) OSErr_NoteFailedCall(1303);
    return font;
}

// Ports whose current record is this one keep its font alive.
bool InUseByPort(const VwFontRecord* record) {
    bool used = false;
    Port_ForEachLive([&](VwPort* port) { used = used || port->fontRecord == record; });
    return used;
}

// Moves the record to the front and, over the limit, frees the font of the least recently used
// record that is neither this one nor current in a port. If all others are in use nothing is freed
// and the list stays over the limit. An HFONT can thus die when another record is used, so hold
// the record and ask Font_HandleOf again.
void TouchLive(VwFontRecord* record) {
    auto& live = FontManagerState().liveFonts;
    live.remove(record);
    live.push_front(record);
    if (live.size() <= kLiveFontLimit) return;
    for (auto it = std::prev(live.end());; --it) {
        if (*it != record && !InUseByPort(*it)) {
            DeleteObject((*it)->font);
            (*it)->font = nullptr;
            live.erase(it);
            return;
        }
        if (it == live.begin()) return;
    }
}

// Asking for the handle may make the font again and reorders the live list, hence the cast.
HFONT QueryFont(const VwFontRecord* record) {
    return Font_HandleOf(const_cast<VwFontRecord*>(record));
}

int16_t ResolveFontNumber(const std::string& name, int16_t preferred) {
    return Font_GetFontNumber(name, preferred);
}

uint32_t ResolveCodePage(int16_t number) {
    return Font_GetCodePage(number);
}

} // namespace

// --- Families ---------------------------------------------------------------------------------

OSErr Font_Init() {
    FontState& s = FontManagerState();
    App_AddExitProc(Font_ReleaseAll);
    Font_NameMapReset();
    Port_SetFontQuery(QueryFont);
    DocFontTable_SetResolver({ResolveFontNumber, ResolveCodePage});
    // Saved before anything is enumerated, so that Font_EnumFamily can tell families of an earlier
    // run. The families themselves are not cleared, so a failed enumeration leaves the earlier
    // ones usable.
    s.previous = s.families;
    s.candidateFound = false;
    s.metThisPass.clear();
    // Must be set before ApplyFallbacks, which falls back on the system font last.
    s.families[kFontSystem] = FamilyOfStockFont(SYSTEM_FONT, 0);
    // No printer layer answers a default printer yet, so only the display is enumerated.
    if (const OSErr status = EnumerateDisplay(); status != noErr) {
        s.error = kFontErrEnumeration;
        return status;
    }
    s.families[kFontInterface] = FamilyOfStockFont(DEFAULT_GUI_FONT, TRUETYPE_FONTTYPE);
    ApplyFallbacks();
    s.error = kFontErrNone;
    return noErr;
}

bool Font_HasFamily(int16_t number) {
    return FontManagerState().families.count(number) != 0;
}

std::vector<int16_t> Font_FamilyNumbers() {
    std::vector<int16_t> numbers;
    for (const auto& entry : FontManagerState().families)
        numbers.push_back(entry.first);
    return numbers;
}

// Several numbers can share one face after ApplyFallbacks, so the preferred number is tried first.
// If Arial was filled from MS Sans Serif, the name "MS Sans Serif" with kFontArial preferred
// answers kFontArial. Otherwise the lowest matching number wins. An unknown name answers -1 and
// leaves the error code alone.
int16_t Font_GetFontNumber(const std::string& name, int16_t preferred) {
    const FamilyMap& families = FontManagerState().families;
    auto wanted = families.find(preferred);
    if (wanted != families.end() && name == wanted->second.description.lfFaceName) return preferred;
    for (const auto& [number, family] : families)
        if (name == family.description.lfFaceName) return number;
    return -1;
}

std::string& Font_GetFontName(std::string& out, int16_t number) {
    auto found = FontManagerState().families.find(number);
    if (found == FontManagerState().families.end()) {
        // An unknown number gives a text of the single character 5 instead of an empty one, and
        // sets the error.
        out.assign(1, '\x05');
        FontManagerState().error = kFontErrUnknownNumber;
        return out;
    }
    out = found->second.description.lfFaceName;
    FontManagerState().error = kFontErrNone;
    return out;
}

// --- Records ------------------------------------------------------------------------------------

VwFontRecord* Font_Lookup(int16_t number, double size, uint8_t style, int16_t escapement) {
    FontState& s = FontManagerState();
    // Replaced before the search, so all unknown numbers share the system font's records.
    if (!s.families.count(number)) number = kFontSystem;
    // Sizes are compared exactly, so sizes that differ only by rounding get separate records.
    for (const auto& record : s.cache)
        if (record->number == number && record->size == size && record->style == style &&
            record->escapement == escapement) {
            // Makes the font again if it was given back and marks the record as recently used. Its
            // result is not checked: the record is returned even if the font could not be remade,
            // with its metrics still readable.
            Font_HandleOf(record.get());
            return record.get();
        }
    auto record = std::make_unique<VwFontRecord>();
    record->number = number;
    record->size = size;
    record->style = style;
    record->escapement = escapement;
    record->font = CreateRecordFont(*record);
    // A record whose font cannot be made is not cached, so the next call tries again.
    if (!record->font) return nullptr;
    {
        MeasuringDC dc;
        HGDIOBJ old = SelectObject(dc.Get(), record->font);
        // The metrics are stored in the record, so they stay readable after its font is given
        // back.
        if (!GetTextMetricsA(dc.Get(), &record->metrics)) OSErr_NoteFailedCall(1304);
        SelectObject(dc.Get(), old);
    }
    s.cache.push_back(std::move(record));
    // Comes after push_back because the live list must point to a record the cache already owns.
    TouchLive(s.cache.back().get());
    s.error = kFontErrNone;
    return s.cache.back().get();
}

HFONT Font_HandleOf(VwFontRecord* record) {
    if (!record) return nullptr;
    if (!record->font) record->font = CreateRecordFont(*record);
    // Only a record that has a font enters the live list, as TouchLive later deletes fonts from
    // it.
    if (record->font) TouchLive(record);
    return record->font;
}

VwFontRecord* Font_Get(int16_t number, double size, uint8_t style) {
    return Font_Lookup(number, size, style, 0);
}

double Font_InterfaceSize() {
    const double twips = App_TwipsPerPixel();
    // Rounds down to whole pixels: with 15 twips per pixel, 165 / 15 = 11 pixels and the size is
    // 8.25; with 12, 13.75 becomes 13 and the size is 7.8.
    return twips * std::trunc(165.0 / twips) * 0.05;
}

VwFontRecord* Font_GetSystemFont() {
    return Font_Get(kFontInterface, Font_InterfaceSize(), 0);
}

VwFontRecord* Font_GetDialogFont() {
    // Without Tahoma the number is -1, for which Font_Lookup uses the system font.
    return Font_Get(Font_GetFontNumber("Tahoma", 0), Font_InterfaceSize(), 0);
}

VwFontRecord* Font_GetStockSystemFont() {
    const FontFamily& family = FontManagerState().families[kFontSystem];
    // The style is passed on because CreateRecordFont takes the weight from it; without it a bold
    // system font would come out normal.
    return Font_Get(kFontSystem, family.description.lfHeight, family.style);
}

// The records themselves stay, so pointers held elsewhere remain valid and Font_HandleOf can make
// a font again. The live list is emptied with the fonts, since it may hold only records that have
// one.
void Font_ReleaseAll() {
    FontState& s = FontManagerState();
    for (const auto& record : s.cache) {
        if (record->font) DeleteObject(record->font);
        record->font = nullptr;
    }
    s.liveFonts.clear();
}

size_t Font_CacheSize() {
    return FontManagerState().cache.size();
}

size_t Font_LiveFontCount() {
    return FontManagerState().liveFonts.size();
}

// --- Metrics --------------------------------------------------------------------------------------

namespace {
// The field is given as a pointer to member, so the getters below share one null check. They
// answer the pixel values Windows measured. Success does not clear an earlier error.
double MetricOrError(const VwFontRecord* record, LONG TEXTMETRICA::*field) {
    if (!record) {
        FontManagerState().error = kFontErrBadPortOrRecord;
        return -1;
    }
    return record->metrics.*field;
}
} // namespace

double Font_GetAscent(const VwFontRecord* record) {
    return MetricOrError(record, &TEXTMETRICA::tmAscent);
}
double Font_GetDescent(const VwFontRecord* record) {
    return MetricOrError(record, &TEXTMETRICA::tmDescent);
}
double Font_GetLeading(const VwFontRecord* record) {
    return MetricOrError(record, &TEXTMETRICA::tmExternalLeading);
}
double Font_GetCapHeight(const VwFontRecord* record) {
    // Called only to set the error and answer -1; the field named here is not read.
    if (!record) return MetricOrError(record, &TEXTMETRICA::tmAscent);
    return record->metrics.tmAscent - record->metrics.tmInternalLeading;
}

// Measures with whatever font is selected in dc, which the caller must have chosen.
int32_t Font_TextWidth(HDC dc, const char* text, int32_t length) {
    SIZE extent{};
    if (!dc || !text || length < 0 || !GetTextExtentPoint32A(dc, text, length, &extent)) {
        FontManagerState().error = kFontErrBadPortOrRecord;
        return -1;
    }
    return extent.cx;
}

int32_t Font_MeasureText(VwFontRecord* record, const char* text, int32_t start, int32_t count) {
    HFONT font = Font_HandleOf(record);
    // start and count are byte positions checked only for being negative; the caller must keep
    // them within the text.
    if (!font || !text || start < 0 || count < 0) {
        FontManagerState().error = kFontErrBadPortOrRecord;
        return -1;
    }
    MeasuringDC dc;
    HGDIOBJ old = SelectObject(dc.Get(), font);
    const int32_t width = Font_TextWidth(dc.Get(), text + start, count);
    SelectObject(dc.Get(), old);
    return width;
}

int32_t Font_CharWidth(VwFontRecord* record, char character) {
    // One character can be passed by address because the length is given and no terminator is
    // read. Half of a double-byte character would be measured on its own.
    return Font_MeasureText(record, &character, 0, 1);
}

int32_t Font_Error() {
    return FontManagerState().error;
}
void Font_SetError(int32_t error) {
    FontManagerState().error = error;
}

uint8_t Font_GetFlagA() {
    return FontManagerState().flags[0];
}
uint8_t Font_GetFlagB() {
    return FontManagerState().flags[1];
}
uint8_t Font_GetFlagC() {
    return FontManagerState().flags[2];
}
// Like the other two flag setters, this also clears the error code, so read Font_Error before
// calling it.
void Font_SetFlagA(uint8_t value) {
    FontManagerState().flags[0] = value;
    FontManagerState().error = kFontErrNone;
}
void Font_SetFlagB(uint8_t value) {
    FontManagerState().flags[1] = value;
    FontManagerState().error = kFontErrNone;
}
void Font_SetFlagC(uint8_t value) {
    FontManagerState().flags[2] = value;
    FontManagerState().error = kFontErrNone;
}

bool Font_IsTrueTypeEnabled() {
    RASTERIZER_STATUS status{};
    status.nSize = sizeof status;
    // A failed query counts as TrueType not being available.
    if (!GetRasterizerCaps(&status, sizeof status)) return false;
    return (status.wFlags & TT_ENABLED) != 0;
}
