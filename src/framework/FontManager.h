// The font manager: fonts named by small numbers as on the Mac (a number, a size in points and
// style bits), turned into Windows fonts that are cached with their metrics as font records,
// selected into ports and used to measure text; the families installed, the Font menu,
// PostScript names, character sets and code pages, and conversion of Mac OS Roman text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Status.h"

class VwPort;

// Font numbers of the fixed families.
constexpr int16_t kFontSystem = 2;
constexpr int16_t kFontSansSerif = 3; // MS Sans Serif
constexpr int16_t kFontTimes = 4;     // Times New Roman
constexpr int16_t kFontArial = 5;     // also the answer for unknown fonts elsewhere
constexpr int16_t kFontCourier = 6;   // Courier New
constexpr int16_t kFontSymbol = 7;
constexpr int16_t kFontInterface = 9999;
constexpr int16_t kFirstEnumeratedFont = 32;

// Style bits.
constexpr uint8_t kStyleBold = 1;
constexpr uint8_t kStyleItalic = 2;
constexpr uint8_t kStyleUnderline = 4;

// Font errors.
enum : int32_t {
    kFontErrNone = 0,
    kFontErrBadPortOrRecord = 1,
    kFontErrNoFontRecord = 2,
    kFontErrUnknownNumber = 5,
    kFontErrEnumeration = 8,
};

// One cached font: its Windows font and metrics. Records live until the program ends; the
// cache keeps at most a bounded number of Windows fonts alive and makes an evicted record's
// font again when it is used (Font_HandleOf).
struct VwFontRecord {
    HFONT font = nullptr;
    int16_t number = 0;
    double size = 0.0; // points
    uint8_t style = 0;
    int16_t escapement = 0; // tenths of a degree
    TEXTMETRICA metrics{};
};

// The fields of a text style record that the font manager reads: the font number, the size in
// points, the style bits and, for glyph measuring, the ascent and descent to answer on failure.
struct VwTextStyle {
    int16_t fontNumber = kFontArial;
    double size = 12.0;
    uint8_t style = 0;
    double fallbackAscent = 0.0;
    double fallbackDescent = 0.0;
};

// --- Families and records -----------------------------------------------------------------
OSErr Font_Init();
VwFontRecord* Font_Lookup(int16_t number, double size, uint8_t style, int16_t escapement);
VwFontRecord* Font_Get(int16_t number, double size, uint8_t style);
VwFontRecord* Font_GetSystemFont();
VwFontRecord* Font_GetDialogFont();
VwFontRecord* Font_GetStockSystemFont();
// The size in points that makes the interface font trunc(165 / twips per pixel) pixels high.
double Font_InterfaceSize();
// The Windows font of a record, made again when the cache had released it; none for none.
HFONT Font_HandleOf(VwFontRecord* record);
void Font_ReleaseAll();
// Records made so far and Windows fonts alive now (diagnostics and tests).
size_t Font_CacheSize();
size_t Font_LiveFontCount();
constexpr size_t kFontLiveLimit = 256;

int16_t Font_GetFontNumber(const std::string& name, int16_t preferred);
std::string& Font_GetFontName(std::string& out, int16_t number);
bool Font_HasFamily(int16_t number);
// The numbers of every family, ascending.
std::vector<int16_t> Font_FamilyNumbers();

double Font_GetAscent(const VwFontRecord* record);
double Font_GetDescent(const VwFontRecord* record);
double Font_GetLeading(const VwFontRecord* record);
double Font_GetCapHeight(const VwFontRecord* record);
int32_t Font_TextWidth(HDC dc, const char* text, int32_t length);
int32_t Font_MeasureText(VwFontRecord* record, const char* text, int32_t start, int32_t count);
int32_t Font_CharWidth(VwFontRecord* record, char character);

int32_t Font_Error();
void Font_SetError(int32_t error);

uint8_t Font_GetFlagA();
uint8_t Font_GetFlagB();
uint8_t Font_GetFlagC();
void Font_SetFlagA(uint8_t value);
void Font_SetFlagB(uint8_t value);
void Font_SetFlagC(uint8_t value);

bool Font_IsTrueTypeEnabled();

// --- Ports ----------------------------------------------------------------------------------
VwFontRecord* Port_SetFontRecord(VwPort* port, VwFontRecord* record);
VwFontRecord* Port_SetFont(VwPort* port, int16_t number, double size, uint8_t style);
VwFontRecord* Port_SetFontFromStyle(VwPort* port, const VwTextStyle& style);
void Port_SetTextSize(VwPort* port, double size);
void Port_SetTextFace(VwPort* port, uint8_t style);
int16_t Port_GetFontNumber(VwPort* port);
double Port_GetTextSize(VwPort* port);
uint8_t Port_GetTextFace(VwPort* port);
double Port_GetFontAscent(VwPort* port);
double Port_GetFontHeight(VwPort* port);
double Port_GetFontCapHeight(VwPort* port);
double Port_GetFontDescent(VwPort* port);
double Port_GetFontLeading(VwPort* port);
int32_t Port_CharWidth(VwPort* port, char character);
int32_t Port_StringWidth(VwPort* port, const std::string& text);
bool Port_IsScalableFont(VwPort* port);

// --- Precise widths and glyphs (PostScript output and layout) ------------------------------
OSErr Font_GetCharWidths(const VwTextStyle& style, int32_t count, const char* characters, double* widths);
OSErr Font_GetCharABC(const VwTextStyle& style, char character, double* a, double* b, double* c);
int32_t Font_GetGlyphMetrics(HDC dc, HFONT font, uint32_t character, GLYPHMETRICS& out, const MAT2& matrix);
struct GlyphBox {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};
OSErr Font_MeasureGlyphs(const VwTextStyle& style, int32_t count, const char* text, int32_t* ascent,
                         int32_t* descent, int32_t* advances, int32_t* bearings, GlyphBox* inkBoxes);

// --- Names, character sets, input ------------------------------------------------------------
std::string& Font_GetPostScriptName(std::string& out, int16_t number, uint8_t style);
uint32_t Font_GetCodePage(int16_t number);
uint8_t Font_GetCharset(int16_t number);
uint32_t Font_CodePageOfCharset(uint8_t charset);
uint8_t System_GetAsianCharset();
int16_t Font_FirstOfCharset(uint8_t charset);
int32_t Input_SelectImeLayout(bool leaveInputMethod);
OSErr Text_ToMacRoman(const VwFontRecord* record, char* text, int32_t length);
OSErr Text_FromMacRoman(const VwFontRecord* record, char* text, int32_t length);

// --- Font menu --------------------------------------------------------------------------------
// What the Font menu needs of the shell: dynamic command ids and binding each item to its
// handler (FontMenu_Apply). Until the shell installs its own, ids come from a pool of the
// framework and items are bound to nothing.
struct FontMenuHost {
    uint16_t (*allocCommandId)() = nullptr; // 0 when none is left
    void (*freeCommandId)(uint16_t id) = nullptr;
    void (*bindCommand)(uint16_t id) = nullptr;   // registers the owned handler of the item
    void (*unbindCommand)(uint16_t id) = nullptr; // unregisters and deletes it
};
void Font_SetMenuHost(const FontMenuHost& host);
void Font_BuildMenu(HMENU menu);
