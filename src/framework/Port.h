// VwPort: the drawing surface of the program, a graphics port in the manner of the Mac toolbox
// (pen, transfer mode, colours, font, clip region, origin) bound to a window, an offscreen bitmap
// or a printer. The state lives in the port; a device context is taken only while drawing.
#pragma once

#include <windows.h>

#include "framework/portable/Color.h"
#include "framework/portable/FileType.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

#include <cstdint>
#include <functional>

struct VwPalette;
struct VwFontRecord;
struct VwPict;
struct VwBitMap;

constexpr uint32_t kPortTagAlive = TypeCode_Make("Port");
constexpr uint32_t kPortTagOwned = TypeCode_Make("Eort"); // printing and control ports
constexpr uint32_t kPortTagDead = TypeCode_Make("Xort");

enum PortKind : int32_t { kPortWindow = 0, kPortBitmap = 1, kPortPrinter = 2 };
enum WindowKind : int16_t {
    kWindowDocument = 11,
    kWindowInvisible = 12,
    kWindowCreating = 13,
    kWindowMessage = 14,
};

// A pattern: an 8 x 8 monochrome bitmap, or the solid pattern (no bitmap).
using VwPattern = HBITMAP;
inline VwPattern Pattern_Solid() {
    return reinterpret_cast<VwPattern>(static_cast<intptr_t>(-1));
}

// Base of every drawing surface.
class VwCanvas {
public:
    virtual ~VwCanvas() = default;
};

class VwPort : public VwCanvas {
public:
    VwPort();
    ~VwPort() override;
    VwPort(const VwPort&) = delete;
    VwPort& operator=(const VwPort&) = delete;

    virtual void MoveTo(int32_t h, int32_t v);
    virtual void Move(int32_t dh, int32_t dv);
    virtual void LineTo(int32_t h, int32_t v);
    virtual void Line(int32_t dh, int32_t dv);
    virtual void SetForeRGB(const RGBColor& color);
    virtual void SetForeIndex(int32_t index);
    virtual void PenSize(int32_t width);
    virtual void DetachWindow();
    virtual void DisposeChildWindows();

    int16_t GetDepth();
    // Draws at the pen location and advances the pen (PortDraw.cpp).
    void DrawString(const char* text, int32_t length = -1);

    uint32_t tag = kPortTagAlive;
    int32_t kind = kPortWindow;
    HWND window = nullptr;
    HDC dc = nullptr;
    HWND parentWindow = nullptr;
    HBITMAP offscreenBitmap = nullptr;
    HDC savedDC = nullptr;
    VwPict* recordedPicture = nullptr;
    uint8_t recording = 0;
    uint8_t fetched = 0;
    uint8_t borrowed = 0;
    Point penLocation;
    int32_t penMode = 0;
    uint32_t rasterOp = 0xF00021;
    uint32_t refCon = 0;
    int16_t windowKind = 0;
    int16_t depth = -1;
    EXTLOGPEN penRecord{};
    LOGBRUSH penBrush{};
    ColorRef foreColor = kColorRefBlack;
    ColorRef backColor = kColorRefWhite;
    int32_t height = 0;
    int32_t width = 0;
    VwPalette* palette = nullptr;
    Point origin;
    VwFontRecord* fontRecord = nullptr;
    HRGN clipRegion = nullptr;
    ColorRef deferredForeColor = 0;
    int32_t deferredFlag = 0;
};

// Scope that holds the port's device context: fetches one when the port had none and gives back
// only what it fetched.
class VwPortDC {
public:
    explicit VwPortDC(VwPort* port);
    ~VwPortDC();
    VwPortDC(const VwPortDC&) = delete;
    VwPortDC& operator=(const VwPortDC&) = delete;
    HDC Get() const;

private:
    VwPort* port_;
    HDC held_;
};

// Saved pen state of a port (Port_GetPenState / Port_SetPenState).
struct VwPenState {
    Point location;
    EXTLOGPEN penRecord{};
    LOGBRUSH penBrush{};
    uint32_t reserved = 0;
    uint32_t rasterOp = 0;
    int32_t penMode = 0;
    ColorRef deferredForeColor = 0;
    int32_t deferredFlag = 0;
    RGBColor foreColor;
    RGBColor backColor;
};

// A pen state and the port it came from.
struct VwSavedPortState {
    explicit VwSavedPortState(VwPort* port);
    void Restore();
    VwPenState state;
    VwPort* port;
};

// A copy of a port's clip region, put back (and deleted) by Restore.
struct VwSavedClip {
    explicit VwSavedClip(VwPort* port);
    ~VwSavedClip();
    void Restore();
    HRGN saved;
    VwPort* port;
};

// Scratch port of kind 1 without a device context, for selecting fonts and measuring text. The
// 1-bit image it may be given is only remembered: the port has no image of its own to copy.
class VwTempPort : public VwPort {
public:
    explicit VwTempPort(VwBitMap* bitmap = nullptr);
    ~VwTempPort() override;
    VwBitMap* bitmap;
};

// Process-wide pen freeze (picture export): while set, Port_SetPenState does nothing and pen
// width and mode changes to the values last applied are skipped.
struct PenFreezeState {
    bool frozen = false;
    int32_t width = 1;
    int32_t mode = 0;
};
PenFreezeState& Port_PenFreeze();

// The live port whose window is the given one, or none.
VwPort* Port_FromWindow(HWND window);
// True when the port is live, its window exists and the window's user data holds the port.
bool Port_IsValid(const VwPort* port);
// True while the port is in the set of live ports.
bool Port_IsLive(const VwPort* port);
// Number of live ports.
size_t Port_LiveCount();
// Calls the function for every live port.
void Port_ForEachLive(const std::function<void(VwPort*)>& visit);
// True for a printing port (kind 2).
bool Port_IsPrinting(const VwPort* port);

HDC Port_GetDC(VwPort* port);
OSErr Port_SetupDC(VwPort* port);
// The text alignment of the port's context: the baseline, with the context's own position moved
// by each text drawn; in a recorded picture the baseline only, so that each text record stands at
// the position written in it (the drawing moves the context there before each text either way),
// for readers of the picture that do not follow the current position.
UINT Port_TextAlignment(const VwPort* port);
void Port_ReleaseDC(VwPort* port);
void Port_ReleaseGdiObjects(HDC dc);

void Port_UpdateDepth(VwPort* port);
Rect& Port_GetPortRect(const VwPort* port, Rect& out);
Point Port_GetOrigin(const VwPort* port);
void Port_SetOrigin(VwPort* port, int32_t h, int32_t v);
ShortPoint& Port_LocalToGlobal(const VwPort* port, ShortPoint& out, const Point& in);
Point& Port_GlobalToLocal(const VwPort* port, Point& out, const ShortPoint& in);
Point& Port_GetMouse(const VwPort* port, Point& out);
bool Port_IsRecordingPicture(const VwPort* port);

OSErr Port_ApplyClip(VwPort* port, HRGN region);
void Port_SetClip(VwPort* port, HRGN region);
void Port_ClipRect(VwPort* port, const Rect& r);
void Port_ClearClip(VwPort* port);
HRGN Port_GetClip(const VwPort* port);

void Port_GetPenState(const VwPort* port, VwPenState& out);
void Port_SetPenState(VwPort* port, const VwPenState& state);
void Port_PenNormal(VwPort* port);
void Port_PenMode(VwPort* port, int32_t mode);
void Port_PenModeOnBackground(VwPort* port, int32_t mode);
void Port_PenPat(VwPort* port, VwPattern pattern);
void Port_SetForeColor(VwPort* port, ColorRef color);
void Port_SetBackColor(VwPort* port, ColorRef color);
void Port_SetBackColorIndex(VwPort* port, int32_t index);
RGBColor& Port_GetIndexedColor(VwPort* port, RGBColor& out, int32_t index);

// Pens and brushes of a colour: stock objects for black and white.
HPEN Pen_NewSolid(ColorRef color);
HBRUSH Brush_NewSolid(ColorRef color);
HPEN Port_CreatePen(const EXTLOGPEN& record);
// The stock brush of a standard gray pattern (used under a black fore colour), or none.
HBRUSH Pattern_StockBrush(VwPattern pattern);
// True for the stock pens and brushes, which are never deleted.
bool Gdi_IsStockObject(HGDIOBJ object);
// Selects an object and deletes the one it replaces unless that is a stock object.
void Gdi_SelectReplacing(HDC dc, HGDIOBJ object);

// The font of a font record, as the font manager answers it (none until it registers).
using PortFontQuery = HFONT (*)(const VwFontRecord* record);
void Port_SetFontQuery(PortFontQuery query);
HFONT Port_FontOf(const VwFontRecord* record);

// The screen rectangle floating windows keep to.
ShortRect& Screen_GetPaletteArea(ShortRect& out, bool wholeScreen);
