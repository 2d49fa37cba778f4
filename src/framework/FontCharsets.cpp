// Character sets, code pages, PostScript names, the input method and Mac OS Roman text.
#include "framework/FontManager.h"

#include <cctype>

#include <imm.h>

#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "framework/portable/MacRoman.h"
#include "framework/portable/PostScriptFontNames.h"

namespace {

struct CharsetCodePage {
    uint8_t charset;
    uint32_t codePage;
};

// Looked up by a plain search in Font_CodePageOfCharset, so the order of rows is free.
// DEFAULT_CHARSET (1) has no row and answers 0, while 204, for example, answers 1251.
constexpr CharsetCodePage kCodePages[] = {
    {0, 1252},   {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
};

constexpr int kMaxLayouts = 100;

// The record at the probe size, whose metrics tell a family's character set.
VwFontRecord* ProbeRecord(int16_t number) {
    // With 15 twips per pixel the size is 9, which CreateRecordFont divides by 0.75 to get a font
    // 12 pixels high. A number without a family gives the system font's record, so callers then
    // see that font's character set.
    return Font_Get(number, 0.6 * App_TwipsPerPixel(), 0);
}

std::string UpperAbbreviatedLanguage() {
    char name[300] = {};
    GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SABBREVLANGNAME, name, sizeof name);
    std::string text(name);
    // The cast keeps bytes above 127 from reaching toupper as negative values, for which it is
    // undefined.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Returning 1 goes on to the next face and 0 stops. Faces starting with '@' are the variants for
// vertical writing and are passed over. The first other face ends the search, even when the font
// manager has no number for it and -1 is stored.
int CALLBACK FirstOfCharsetProc(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM data) {
    if (lf->lfFaceName[0] == '@') return 1;
    *reinterpret_cast<int16_t*>(data) = Font_GetFontNumber(lf->lfFaceName, 0);
    return 0;
}

bool HasCharsetZero(const VwFontRecord* record) {
    return record && record->metrics.tmCharSet == ANSI_CHARSET;
}

HWND FrontWindow() {
    VwPort* front = Wind_Front();
    return front ? front->window : nullptr;
}

bool IsImeLayout(HKL layout) {
    return ImmGetProperty(layout, IGP_PROPERTY) != 0;
}

// A context from ImmGetContext must be given back with ImmReleaseContext, so the status is read
// into a local first.
bool InputMethodOpen(HWND window) {
    HIMC context = window ? ImmGetContext(window) : nullptr;
    if (!context) return false;
    const bool open = ImmGetOpenStatus(context) != 0;
    ImmReleaseContext(window, context);
    return open;
}

void SetInputMethodOpen(HWND window, bool open) {
    HIMC context = window ? ImmGetContext(window) : nullptr;
    if (!context) return;
    ImmSetOpenStatus(context, open);
    ImmReleaseContext(window, context);
}

} // namespace

std::string& Font_GetPostScriptName(std::string& out, int16_t number, uint8_t style) {
    // No type manager library is looked for: the table gives the names, a face it lacks those of
    // its kind of family (a sans-serif face stands in for Arial where Arial is not installed).
    std::string face;
    Font_GetFontName(face, number);
    // Without the Font_HasFamily test an unknown number would get the system font's record, and
    // its pitch and family would steer the choice of name.
    const VwFontRecord* record = Font_HasFamily(number) ? ProbeRecord(number) : nullptr;
    out = Font_PostScriptNameFromTable(face, style, record ? record->metrics.tmPitchAndFamily : 0);
    return out;
}

uint32_t Font_CodePageOfCharset(uint8_t charset) {
    for (const CharsetCodePage& row : kCodePages)
        if (row.charset == charset) return row.codePage;
    return 0;
}

uint8_t Font_GetCharset(int16_t number) {
    const VwFontRecord* record = ProbeRecord(number);
    return record ? record->metrics.tmCharSet : 1;
}

uint32_t Font_GetCodePage(int16_t number) {
    const VwFontRecord* record = ProbeRecord(number);
    return record ? Font_CodePageOfCharset(record->metrics.tmCharSet) : 0;
}

uint8_t System_GetAsianCharset() {
    // If the system gives no language name the text is empty and matches nothing, so the answer is
    // DEFAULT_CHARSET.
    const std::string language = UpperAbbreviatedLanguage();
    if (language == "JA" || language == "JPN") return SHIFTJIS_CHARSET;
    if (language == "ZH" || language == "CHS" || language == "ZHO") return GB2312_CHARSET;
    return DEFAULT_CHARSET; // Korean systems too
}

int16_t Font_FirstOfCharset(uint8_t charset) {
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic) return -1;
    LOGFONTA wanted{};
    wanted.lfCharSet = charset;
    // Stays -1 when no face of the character set is met.
    int16_t number = -1;
    EnumFontFamiliesExA(ic, &wanted, FirstOfCharsetProc, reinterpret_cast<LPARAM>(&number), 0);
    DeleteDC(ic);
    return number;
}

int32_t Input_SelectImeLayout(bool leaveInputMethod) {
    HWND front = FrontWindow();
    const bool ime = IsImeLayout(GetKeyboardLayout(0));
    // Leaving needs no work when the current layout has no input method or the method is closed;
    // entering needs none when it is already open.
    if (leaveInputMethod && (!ime || !InputMethodOpen(front))) return 1;
    if (!leaveInputMethod && ime && InputMethodOpen(front)) return 1;
    HKL layouts[kMaxLayouts];
    const int count = GetKeyboardLayoutList(kMaxLayouts, layouts);
    if (count > 1) {
        // Leaving takes the first layout without an input method, entering the first with one.
        // With a single layout installed only the open status below changes.
        for (int i = 0; i < count; ++i)
            if (IsImeLayout(layouts[i]) != leaveInputMethod) {
                ActivateKeyboardLayout(layouts[i], 0);
                break;
            }
    }
    SetInputMethodOpen(front, !leaveInputMethod);
    return 1;
}

OSErr Text_ToMacRoman(const VwFontRecord* record, char* text, int32_t length) {
    // A missing record leaves the text as it is here, whereas Text_FromMacRoman converts it. Text
    // in a character set other than the Western one is left alone in both directions.
    if (!HasCharsetZero(record)) return noErr;
    return MacRoman_FromWindows(text, length);
}

OSErr Text_FromMacRoman(const VwFontRecord* record, char* text, int32_t length) {
    if (record && !HasCharsetZero(record)) return noErr;
    return MacRoman_ToWindows(text, length);
}
