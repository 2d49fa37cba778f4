/*
 * Keeps the drawing state of a port (pen, brush, colours, origin, clip, depth) and carries it over
 * to a GDI device context. The port's fields are the lasting copy: a window's context is fetched
 * on demand by Port_GetDC, loaded from the fields by Port_SetupDC and given back by
 * Port_ReleaseDC, while setters change the field and, when a context is present, the context too.
 * VwPortDC brackets such a fetch for one scope. Live ports register in one shared set, through
 * which windows are matched to ports and pointers are checked. Pens and brushes enter a context
 * through Gdi_SelectReplacing, which deletes the ones they displace.
 */
#include "framework/Port.h"

#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/PortCairo.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "framework/portable/ScreenArea.h"
#include "framework/portable/TransferModes.h"

#include <shellapi.h>

#include <algorithm>
#include <set>

namespace {

// Never destroyed: ports that are themselves statics close after every other static has gone,
// and still take themselves out of the set.
std::set<VwPort*>& PortSet() {
    static auto* ports = new std::set<VwPort*>;
    return *ports;
}

// The remaining fields stay zero, which makes the colour black and leaves no style entries, so
// Port_CreatePen answers the stock black pen for it.
EXTLOGPEN DefaultPenRecord() {
    EXTLOGPEN pen{};
    pen.elpPenStyle = PS_SOLID;
    pen.elpWidth = 1;
    return pen;
}

// A solid brush takes its colour from fore and ignores lbColor. Other styles are rebuilt from the
// description, whose lbHatch holds the pattern bitmap for a BS_PATTERN brush.
HBRUSH BrushFromDescription(const LOGBRUSH& brush, ColorRef fore) {
    if (brush.lbStyle != BS_SOLID) return CreateBrushIndirect(&brush);
    return Brush_NewSolid(fore);
}

// Makes a new pen from the port's record; the one it displaces is deleted by Gdi_SelectReplacing.
// When no pen can be made the context keeps its present one.
void SelectPortPen(VwPort* port) {
    if (HPEN pen = Port_CreatePen(port->penRecord))
        Gdi_SelectReplacing(port->dc, pen);
    else
        OSErr_NoteFailedCall(101);
}

void SelectPortBrush(VwPort* port) {
    if (HBRUSH brush = BrushFromDescription(port->penBrush, port->foreColor))
        Gdi_SelectReplacing(port->dc, brush);
    else
        OSErr_NoteFailedCall(102);
}

// Window origin of the context and the clip region follow the port's origin.
void ApplyOrigin(VwPort* port) {
    if (!SetWindowOrgEx(port->dc, port->origin.h, port->origin.v, nullptr)) OSErr_NoteFailedCall(103);
}

void ApplyTextDefaults(VwPort* port) {
    HDC dc = port->dc;
    if (GetBkMode(dc) != TRANSPARENT) SetBkMode(dc, TRANSPARENT);
    const UINT align = Port_TextAlignment(port);
    if (GetTextAlign(dc) != align) SetTextAlign(dc, align);
}

// Releases the context of one port when it was fetched on demand.
void ReleaseFetched(VwPort* port) {
    // Contexts that were lent to the port, belong to a recording or were not obtained by
    // Port_GetDC are left alone, as are ports other than window ports.
    if (port->kind != kPortWindow || port->recording || port->borrowed || !port->fetched || !port->dc) return;
    // The port's own pen and brush must leave the context before it goes back, or their handles
    // would be lost with it.
    Port_ReleaseGdiObjects(port->dc);
    if (!ReleaseDC(port->window, port->dc)) OSErr_NoteFailedCall(104);
    port->fetched = 0;
    port->dc = nullptr;
}

int16_t DepthOfDevice(HDC dc) {
    const int bits = GetDeviceCaps(dc, BITSPIXEL);
    const int planes = GetDeviceCaps(dc, PLANES);
    // Devices report colour either as bits per pixel or as planes, so the larger number counts: 32
    // bits in 1 plane gives 32, 1 bit in 4 planes gives 4.
    int depth = std::max(bits, planes);
    // A raster printer that reports one bit is treated as 4 deep, which lets the tests for a depth
    // above 1 pass for it.
    if (depth == 1 && GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER) depth = 4;
    return static_cast<int16_t>(depth);
}

int16_t DepthOfBitmap(HBITMAP bitmap) {
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof bm, &bm)) {
        OSErr_NoteFailedCall(105);
        return 1;
    }
    return static_cast<int16_t>(bm.bmBitsPixel * bm.bmPlanes);
}

bool PaletteUsable(VwPort* port) {
    return port->palette && port->GetDepth() > 1;
}

} // namespace

// --- Life of a port ------------------------------------------------------------------------------

VwPort::VwPort() {
    penRecord = DefaultPenRecord();
    PortSet().insert(this);
}

// The window is detached while the port is still in the set, because Port_ReleaseDC ignores a port
// that is not live and the context would otherwise stay fetched. The application's references to
// this port are cleared last.
VwPort::~VwPort() {
    VwPort::DetachWindow();
    PortSet().erase(this);
    tag = kPortTagDead;
    if (App_ExplicitFrontPort() == this) App_SetExplicitFrontPort(nullptr);
    if (App_FramePort() == this) App_SetFramePort(nullptr);
}

// Unties the port from its window without destroying the window. Children go first, while the
// handle is still there to walk them, and the context is released before the handle is cleared
// because ReleaseDC needs it. A second call finds both window and clipRegion null and does nothing
// with them.
void VwPort::DetachWindow() {
    if (Event_CapturedPort() == this) Event_ReleaseCapture(this);
    if (window && GetCapture() == window) ReleaseCapture();
    DisposeChildWindows();
    if (window) {
        Port_ReleaseDC(this);
        // The back link is cleared only if it still names this port, so a window since tied to
        // another port keeps its link.
        if (IsWindow(window) && GetWindowLongPtrA(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        window = nullptr;
    }
    if (clipRegion) {
        DeleteObject(clipRegion);
        clipRegion = nullptr;
    }
}

void VwPort::DisposeChildWindows() {
    if (!window || !IsWindow(window)) return;
    HWND child = GetWindow(window, GW_CHILD);
    while (child) {
        // The sibling is read before the disposal, after which the child can no longer be relied
        // on to lead to it.
        HWND next = GetWindow(child, GW_HWNDNEXT);
        VwPort* port = Port_FromWindow(child);
        if (port) Wind_Dispose(port);
        child = next;
    }
}

VwTempPort::VwTempPort(VwBitMap* image) : bitmap(image) {
    kind = kPortBitmap;
}
VwTempPort::~VwTempPort() = default;

// One state shared by all ports: freezing affects PenSize, Port_PenMode and Port_SetPenState
// whichever port they are called for.
PenFreezeState& Port_PenFreeze() {
    static PenFreezeState state;
    return state;
}

VwPort* Port_FromWindow(HWND window) {
    if (!window) return nullptr;
    for (VwPort* p : PortSet())
        if (p->window == window) return p;
    return nullptr;
}

// The pointer is only compared with the set's entries and never followed, so the question may be
// asked about a port that has already been destroyed.
bool Port_IsLive(const VwPort* port) {
    return port && PortSet().count(const_cast<VwPort*>(port)) != 0;
}

// Stricter than Port_IsLive: the window must exist and its user data must point back to this port.
// Liveness is tested first because the later tests read the port's fields.
bool Port_IsValid(const VwPort* port) {
    if (!Port_IsLive(port) || !port->window || !IsWindow(port->window)) return false;
    return GetWindowLongPtrA(port->window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(port);
}

size_t Port_LiveCount() {
    return PortSet().size();
}

// Walks the live set itself, so visit must not destroy the port it is given: the destructor erases
// the entry the loop stands on.
void Port_ForEachLive(const std::function<void(VwPort*)>& visit) {
    for (VwPort* port : PortSet())
        visit(port);
}

bool Port_IsPrinting(const VwPort* port) {
    return port && port->kind == kPortPrinter;
}

namespace {

PortFontQuery& FontQuery() {
    static PortFontQuery query = nullptr;
    return query;
}

} // namespace

void Port_SetFontQuery(PortFontQuery query) {
    FontQuery() = query;
}
// Null for a null record or while no query is installed; Port_SetupDC then leaves the context's
// font as it is.
HFONT Port_FontOf(const VwFontRecord* record) {
    return record && FontQuery() ? FontQuery()(record) : nullptr;
}

// --- Device contexts -----------------------------------------------------------------------------

HDC Port_GetDC(VwPort* port) {
    if (!port) return nullptr;
    if (port->dc) return port->dc;
    if (!port->window) return nullptr;
    port->fetched = 1;
    port->dc = GetDC(port->window);
    if (!port->dc) {
        OSErr_NoteFailedCall(110);
        port->fetched = 0;
        return nullptr;
    }
    Port_SetupDC(port);
    return port->dc;
}

// With TA_UPDATECP, GDI starts text at the current position and moves it past the text, so
// successive strings follow on. A recording gets plain baseline alignment, where the coordinates
// passed with the text count.
UINT Port_TextAlignment(const VwPort* port) {
    return port && port->recording ? TA_BASELINE : TA_BASELINE | TA_UPDATECP;
}

OSErr Port_SetupDC(VwPort* port) {
    if (!port || !port->dc) return noErr;
    // The palette comes before the colours because GDI matches palette-relative colours against
    // the palette selected in the context.
    Port_SetPalette(port, port->palette, 0);
    Port_RealizePalette(port);
    if (SetTextColor(port->dc, port->foreColor) == CLR_INVALID) OSErr_NoteFailedCall(111);
    if (SetBkColor(port->dc, port->backColor) == CLR_INVALID) OSErr_NoteFailedCall(112);
    // A newly fetched context normally has its window origin at 0,0, so a port with that origin
    // needs no call.
    if (port->origin.h != 0 || port->origin.v != 0) ApplyOrigin(port);
    SelectPortPen(port);
    SelectPortBrush(port);
    if (HFONT font = Port_FontOf(port->fontRecord)) SelectObject(port->dc, font);
    ApplyTextDefaults(port);
    return Port_ApplyClip(port, nullptr);
}

void Port_ReleaseDC(VwPort* port) {
    if (!Port_IsLive(port)) return;
    if (!port->dc) {
        // An invisible port without a context of its own passes the release on to the frame port,
        // if there is one and it is not this same port.
        if (port->windowKind == kWindowInvisible && App_FramePort() && App_FramePort() != port)
            ReleaseFetched(App_FramePort());
        return;
    }
    ReleaseFetched(port);
}

// Selecting the null brush and pen pushes out whatever was there, and Gdi_SelectReplacing deletes
// it unless it is a stock object.
void Port_ReleaseGdiObjects(HDC dc) {
    if (!dc) return;
    Gdi_SelectReplacing(dc, GetStockObject(NULL_BRUSH));
    Gdi_SelectReplacing(dc, GetStockObject(NULL_PEN));
}

// held_ is taken before the body fetches, so it tells whether the context was there already. With
// two nested scopes on one port, the inner one finds the outer one's context and leaves it, and
// the outer one releases it.
VwPortDC::VwPortDC(VwPort* port) : port_(port), held_(port ? port->dc : nullptr) {
    Port_GetDC(port);
}

VwPortDC::~VwPortDC() {
    if (!held_ && port_) Port_ReleaseDC(port_);
}

HDC VwPortDC::Get() const {
    return port_ ? port_->dc : nullptr;
}

// --- Pens and brushes ------------------------------------------------------------------------------

bool Gdi_IsStockObject(HGDIOBJ object) {
    static const int kStock[] = {BLACK_PEN,   WHITE_PEN,  NULL_PEN,     BLACK_BRUSH,
                                 WHITE_BRUSH, GRAY_BRUSH, LTGRAY_BRUSH, DKGRAY_BRUSH,
                                 NULL_BRUSH,  DC_PEN,     DC_BRUSH,     DEFAULT_PALETTE};
    if (!object) return true;
    for (int id : kStock)
        if (GetStockObject(id) == object) return true;
    return false;
}

void Gdi_SelectReplacing(HDC dc, HGDIOBJ object) {
    HGDIOBJ old = SelectObject(dc, object);
    if (!old || old == HGDI_ERROR) {
        OSErr_NoteFailedCall(120);
        return;
    }
    // An object can be deleted only once it is out of the context, hence after the selection. The
    // comparison covers reselecting the same object, which would otherwise be deleted while in
    // use.
    if (old != object && !Gdi_IsStockObject(old)) DeleteObject(old);
}

HPEN Pen_NewSolid(ColorRef color) {
    if (color == kColorRefBlack) return static_cast<HPEN>(GetStockObject(BLACK_PEN));
    if (color == kColorRefWhite) return static_cast<HPEN>(GetStockObject(WHITE_PEN));
    return CreatePen(PS_SOLID, 1, color);
}

HBRUSH Brush_NewSolid(ColorRef color) {
    if (color == kColorRefBlack) return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (color == kColorRefWhite) return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return CreateSolidBrush(color);
}

// Geometric pens are rebuilt in full. Others keep just the low byte of the style, the width and
// the colour: solid at width 1 goes to Pen_NewSolid, which may answer a stock pen, while dotted at
// width 1 or solid at width 3 goes to CreatePen.
HPEN Port_CreatePen(const EXTLOGPEN& r) {
    if (r.elpPenStyle & PS_GEOMETRIC) {
        LOGBRUSH brush{r.elpBrushStyle, r.elpColor, r.elpHatch};
        const DWORD entries = r.elpNumEntries;
        return ExtCreatePen(r.elpPenStyle, r.elpWidth, &brush, entries,
                            entries ? reinterpret_cast<const DWORD*>(r.elpStyleEntry) : nullptr);
    }
    if ((r.elpPenStyle & 0xFF) != 0 || r.elpWidth != 1)
        return CreatePen(static_cast<int>(r.elpPenStyle & 0xFF), static_cast<int>(r.elpWidth), r.elpColor);
    return Pen_NewSolid(r.elpColor);
}

void VwPort::PenSize(int32_t w) {
    PenFreezeState& freeze = Port_PenFreeze();
    if (freeze.frozen) {
        // While frozen, a width equal to the last one is skipped; a different one is remembered
        // and still takes effect. The comparison uses the width as passed, before 0 becomes 1.
        if (w == freeze.width) return;
        freeze.width = w;
    }
    // Zero means a width of 1. On a port with the default record, PenSize(0) therefore matches the
    // stored width and returns without making a pen.
    if (w == 0) w = 1;
    if (static_cast<DWORD>(w) == penRecord.elpWidth) return;
    penRecord.elpWidth = static_cast<DWORD>(w);
    if (dc) SelectPortPen(this);
}

void Port_PenMode(VwPort* port, int32_t mode) {
    if (!port) return;
    PenFreezeState& freeze = Port_PenFreeze();
    if (freeze.frozen) {
        if (mode == freeze.mode) return;
        freeze.mode = mode;
    }
    if (port->deferredFlag) {
        if (port->dc) {
            // Takes the port out of kPenBic first. With that mode still set, Port_SetForeColor
            // would put the colour off again instead of applying it.
            port->penMode = -1;
            RGBColor c;
            port->SetForeRGB(Color_FromColorRef(c, port->deferredForeColor));
        }
        port->deferredForeColor = 0;
        port->deferredFlag = 0;
    }
    uint32_t rop = port->rasterOp;
    int32_t lineMode = kLineCopyPen;
    if (!PenMode_Lookup(mode, port->foreColor, rop, lineMode)) {
        Trace_Log('e', "Port_PenMode: unknown transfer mode");
        // An unknown mode draws with the plain copy pen and keeps the previous raster operation,
        // though penMode still records the value passed in.
        rop = port->rasterOp;
        lineMode = kLineCopyPen;
    }
    port->penMode = mode;
    port->rasterOp = rop;
    if (port->dc && !SetROP2(port->dc, lineMode)) OSErr_NoteFailedCall(130);
}

void Port_PenModeOnBackground(VwPort* port, int32_t mode) {
    // Just one case differs from Port_PenMode: xor on a port deeper than one bit whose background
    // is not white. There the pen mode is left as it is and the foreground becomes palette entry
    // 3.
    if (!port || mode != kPenXor || port->GetDepth() <= 1) return Port_PenMode(port, mode);
    RGBColor back;
    Color_FromColorRef(back, port->backColor);
    if (back.red == 0xFFFF && back.green == 0xFFFF && back.blue == 0xFFFF) return Port_PenMode(port, mode);
    port->SetForeIndex(3);
}

void Port_PenNormal(VwPort* port) {
    if (!port) return;
    if (port->dc) {
        Gdi_SelectReplacing(port->dc, Pen_NewSolid(port->foreColor));
        Gdi_SelectReplacing(port->dc, Brush_NewSolid(port->foreColor));
    }
    Port_PenMode(port, kPenCopy);
    // The records are filled after Port_PenMode, which may apply a deferred colour and so change
    // foreColor.
    port->penRecord = DefaultPenRecord();
    port->penRecord.elpBrushStyle = BS_SOLID;
    port->penRecord.elpColor = port->foreColor;
    port->penBrush = LOGBRUSH{BS_SOLID, port->foreColor, 0};
}

// A null pattern counts as solid. Replaces both the brush and the pen, and rewrites penBrush and
// penRecord so that a later context can be given the same pair.
void Port_PenPat(VwPort* port, VwPattern pattern) {
    if (!port) return;
    const bool solid = pattern == Pattern_Solid() || !pattern;
    HBRUSH brush = nullptr;
    if (solid)
        brush = Brush_NewSolid(port->foreColor);
    else if (port->foreColor == kColorRefBlack && (brush = Pattern_StockBrush(pattern)))
        ;
    else
        brush = CreatePatternBrush(pattern);
    VwPortDC scope(port);
    if (!brush || !port->dc) {
        OSErr_NoteFailedCall(140);
        // The brush was never selected, so nothing else would delete it.
        if (brush && !Gdi_IsStockObject(brush)) DeleteObject(brush);
        return;
    }
    Gdi_SelectReplacing(port->dc, brush);
    // The pattern's handle is kept in lbHatch, from which SelectPortBrush rebuilds the brush
    // later; the pattern must therefore outlive its use by the port.
    port->penBrush = LOGBRUSH{static_cast<UINT>(solid ? BS_SOLID : BS_PATTERN), port->foreColor,
                              solid ? 0 : reinterpret_cast<ULONG_PTR>(pattern)};
    HPEN pen;
    if (App_WindowsVersion() != 0 && App_WindowsVersion() < 0x400 && !port->recording)
        pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, port->penRecord.elpWidth,
                           &port->penBrush, 0, nullptr);
    else
        pen =
            CreatePen(solid ? PS_SOLID : PS_DOT, static_cast<int>(port->penRecord.elpWidth), port->foreColor);
    if (!pen) return OSErr_NoteFailedCall(141);
    EXTLOGPEN described{};
    // A plain pen may be described by a LOGPEN alone, which is the least size accepted. Its style,
    // horizontal width and colour lie at the same offsets as elpPenStyle, elpWidth and elpColor,
    // so the record reads correctly either way.
    if (GetObjectA(pen, sizeof described, &described) >= static_cast<int>(sizeof(LOGPEN)))
        port->penRecord = described;
    Gdi_SelectReplacing(port->dc, pen);
}

// --- Colours -------------------------------------------------------------------------------------

void Port_SetForeColor(VwPort* port, ColorRef color) {
    if (!port) return;
    if (!port->dc) {
        port->foreColor = color;
        return;
    }
    // In kPenBic the colour is put aside and foreColor stays unchanged until Port_PenMode is next
    // called and applies it.
    if (port->penMode == kPenBic) {
        port->deferredForeColor = color;
        port->deferredFlag = 1;
        return;
    }
    // The context's text colour is compared on its own, ahead of the early return, since it can
    // differ from the port's foreColor.
    if (GetTextColor(port->dc) != color && SetTextColor(port->dc, color) == CLR_INVALID)
        OSErr_NoteFailedCall(150);
    if (color == port->foreColor) return;
    port->penBrush.lbColor = color;
    port->foreColor = color;
    SelectPortBrush(port);
    port->penRecord.elpColor = color;
    SelectPortPen(port);
}

void VwPort::SetForeRGB(const RGBColor& color) {
    Port_SetForeColor(this, Color_ToColorRef(color));
}

void VwPort::SetForeIndex(int32_t index) {
    if (!PaletteUsable(this)) return;
    RGBColor c;
    Port_SetForeColor(this, Color_ToPaletteRef(Palette_GetEntry(palette, index, c)));
}

void Port_SetBackColor(VwPort* port, ColorRef color) {
    if (!port) return;
    port->backColor = color;
    if (port->dc && SetBkColor(port->dc, color) == CLR_INVALID) OSErr_NoteFailedCall(151);
}

void Port_SetBackColorIndex(VwPort* port, int32_t index) {
    if (!port || !PaletteUsable(port)) return;
    RGBColor c;
    Port_SetBackColor(port, Color_ToPaletteRef(Palette_GetEntry(port->palette, index, c)));
}

// Entries 0 and 1 are fixed as black and white even when a palette exists. Without a usable
// palette, 2 gives white and any other index black.
RGBColor& Port_GetIndexedColor(VwPort* port, RGBColor& out, int32_t index) {
    static const RGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};
    if (index == 0) return out = kBlack;
    if (index == 1) return out = kWhite;
    if (port && PaletteUsable(port)) return Palette_GetEntry(port->palette, index, out);
    return out = index == 2 ? kWhite : kBlack;
}

// --- Pen state -----------------------------------------------------------------------------------

void Port_GetPenState(const VwPort* port, VwPenState& out) {
    if (!port) return;
    out.location = port->penLocation;
    out.penRecord = port->penRecord;
    out.penBrush = port->penBrush;
    out.reserved = 0;
    out.rasterOp = port->rasterOp;
    out.penMode = port->penMode;
    out.deferredForeColor = port->deferredForeColor;
    out.deferredFlag = port->deferredFlag;
    Color_FromColorRef(out.foreColor, port->foreColor);
    Color_FromColorRef(out.backColor, port->backColor);
}

// Does nothing while the pen is frozen. The colour precedes the mode: if the port is in kPenBic,
// SetForeRGB only defers it and Port_PenMode then applies it. The deferred fields are set after
// that call because it clears them.
void Port_SetPenState(VwPort* port, const VwPenState& s) {
    if (!port || Port_PenFreeze().frozen) return;
    port->SetForeRGB(s.foreColor);
    Port_SetBackColor(port, Color_ToColorRef(s.backColor));
    port->MoveTo(s.location.h, s.location.v);
    Port_PenMode(port, s.penMode);
    port->penRecord = s.penRecord;
    port->penBrush = s.penBrush;
    port->deferredForeColor = s.deferredForeColor;
    port->deferredFlag = s.deferredFlag;
    // The saved records carry the colour of their time; the port's present foreColor replaces it
    // so that pen, brush and text agree.
    port->penRecord.elpColor = port->foreColor;
    port->penBrush.lbColor = port->foreColor;
    if (port->dc) {
        SelectPortPen(port);
        SelectPortBrush(port);
    }
}

VwSavedPortState::VwSavedPortState(VwPort* p) : port(p) {
    Port_GetPenState(p, state);
}
void VwSavedPortState::Restore() {
    Port_SetPenState(port, state);
}

VwSavedClip::VwSavedClip(VwPort* p) : saved(Port_GetClip(p)), port(p) {}
// Going out of scope only frees the copy; the clip comes back through an explicit Restore.
VwSavedClip::~VwSavedClip() {
    if (saved) DeleteObject(saved);
}
void VwSavedClip::Restore() {
    if (saved) {
        Port_SetClip(port, saved);
        DeleteObject(saved);
        // The copy is used up here. A second Restore would take the other branch and clear the
        // clip.
        saved = nullptr;
    } else {
        Port_ClearClip(port);
    }
}

// --- Pen location ----------------------------------------------------------------------------------

void VwPort::MoveTo(int32_t h, int32_t v) {
    // Point lists the vertical coordinate first. The location is kept even without a context.
    penLocation = Point{v, h};
    if (dc && !MoveToEx(dc, h, v, nullptr)) OSErr_NoteFailedCall(160);
}

void VwPort::Move(int32_t dh, int32_t dv) {
    penLocation = Point{penLocation.v + dv, penLocation.h + dh};
    if (!MoveToEx(dc, penLocation.h, penLocation.v, nullptr)) OSErr_NoteFailedCall(161);
}

namespace {

// A line from the context's position, smooth where the context's pixels allow it, else GDI's.
bool LineFromPosition(HDC dc, int32_t h, int32_t v) {
    // The smooth line does not go through GDI's LineTo, so the current position is moved to its
    // end by hand; LineTo does that by itself. Without this the next line would start at the old
    // point.
    POINT from{};
    if (dc && GetCurrentPositionEx(dc, &from) && PortCairo_LineTo(dc, from, POINT{h, v}))
        return MoveToEx(dc, h, v, nullptr) != 0;
    return ::LineTo(dc, h, v) != 0;
}

} // namespace

void VwPort::LineTo(int32_t h, int32_t v) {
    penLocation = Point{v, h};
    if (!LineFromPosition(dc, h, v)) OSErr_NoteFailedCall(162);
}

void VwPort::Line(int32_t dh, int32_t dv) {
    penLocation = Point{penLocation.v + dv, penLocation.h + dh};
    if (!LineFromPosition(dc, penLocation.h, penLocation.v)) OSErr_NoteFailedCall(163);
}

// --- Depth, rectangle, origin, conversions ---------------------------------------------------------

int16_t VwPort::GetDepth() {
    // A negative depth means it has not been determined yet; the result is cached until
    // Port_UpdateDepth is called again.
    if (depth < 0) Port_UpdateDepth(this);
    return depth;
}

// The offscreen bitmap decides first, then the port's own context, fetched for the moment if need
// be, and last the screen. The depth is 1 if even the screen gives no context.
void Port_UpdateDepth(VwPort* port) {
    if (!port) return;
    if (port->offscreenBitmap) {
        port->depth = DepthOfBitmap(port->offscreenBitmap);
        return;
    }
    VwPortDC scope(port);
    if (port->dc) {
        port->depth = DepthOfDevice(port->dc);
        return;
    }
    HDC screen = GetDC(nullptr);
    port->depth = screen ? DepthOfDevice(screen) : 1;
    if (screen) ReleaseDC(nullptr, screen);
}

// The rectangle is in the port's coordinates, so its corner is the origin: at h 10, v 20 a bitmap
// 100 wide and 50 high gives top 20, left 10, bottom 70, right 110. A printer's rectangle starts
// at 0,0 instead.
Rect& Port_GetPortRect(const VwPort* port, Rect& out) {
    out = Rect{};
    if (!port) return out;
    const Point o = port->origin;
    if (port->kind == kPortBitmap) {
        BITMAP bm{};
        if (port->offscreenBitmap && GetObjectA(port->offscreenBitmap, sizeof bm, &bm))
            out = Rect{o.v, o.h, o.v + bm.bmHeight, o.h + bm.bmWidth};
        else
            out = Rect{o.v, o.h, o.v, o.h};
        return out;
    }
    if (port->kind == kPortPrinter) {
        // The printable area of the printer the port draws on.
        if (port->dc) out = Rect{0, 0, GetDeviceCaps(port->dc, VERTRES), GetDeviceCaps(port->dc, HORZRES)};
        return out;
    }
    RECT client{};
    // A client area without width, as a minimised window has, falls back to the port's stored
    // width and height.
    if (port->window && GetClientRect(port->window, &client) && client.right > client.left)
        out = Rect{o.v, o.h, o.v + (client.bottom - client.top), o.h + (client.right - client.left)};
    else
        out = Rect{o.v, o.h, o.v + port->height, o.h + port->width};
    return out;
}

Point Port_GetOrigin(const VwPort* port) {
    return port ? port->origin : Point{};
}

void Port_SetOrigin(VwPort* port, int32_t h, int32_t v) {
    if (!port || (port->origin.h == h && port->origin.v == v)) return;
    port->origin = Point{v, h};
    if (!port->dc) return;
    ApplyOrigin(port);
    // The clip region is held in port coordinates, so its place on the device shifts with the
    // origin and must be selected anew.
    Port_ApplyClip(port, nullptr);
}

ShortPoint& Port_LocalToGlobal(const VwPort* port, ShortPoint& out, const Point& in) {
    if (!port) {
        out = ShortPoint{static_cast<int16_t>(in.v), static_cast<int16_t>(in.h)};
        return out;
    }
    // Subtracting the origin gives client coordinates, which ClientToScreen turns into screen ones
    // for a window port. With origin h 10, a local h of 110 is client 100. Results are cut to 16
    // bits.
    POINT p{in.h - port->origin.h, in.v - port->origin.v};
    if (port->kind == kPortWindow && port->window && !ClientToScreen(port->window, &p))
        OSErr_NoteFailedCall(170);
    out = ShortPoint{static_cast<int16_t>(p.y), static_cast<int16_t>(p.x)};
    return out;
}

Point& Port_GlobalToLocal(const VwPort* port, Point& out, const ShortPoint& in) {
    POINT p{in.h, in.v};
    if (port && port->window && IsWindow(port->window)) {
        if (!ScreenToClient(port->window, &p)) OSErr_NoteFailedCall(171);
        out = Point{p.y + port->origin.v, p.x + port->origin.h};
    } else {
        // Without a window the point passes through unchanged, and the origin is not added either.
        out = Point{in.v, in.h};
    }
    return out;
}

Point& Port_GetMouse(const VwPort* port, Point& out) {
    const POINT screen = Event_Source().CursorPos();
    if (!port) {
        Trace_Log('e', "ERROR NO PORT!!!");
        out = Point{screen.y, screen.x};
        return out;
    }
    const ShortPoint sp{static_cast<int16_t>(screen.y), static_cast<int16_t>(screen.x)};
    return Port_GlobalToLocal(port, out, sp);
}

bool Port_IsRecordingPicture(const VwPort* port) {
    return port && port->recording;
}

// --- Clip region -----------------------------------------------------------------------------------

OSErr Port_ApplyClip(VwPort* port, HRGN region) {
    if (!port) return paramErr;
    if (port->recording || !port->dc) return noErr;
    if (!port->clipRegion && !region) return noErr;
    // CombineRgn writes into a region that must already exist, hence the empty one made first.
    if (!port->clipRegion) port->clipRegion = CreateRectRgn(0, 0, 0, 0);
    if (!port->clipRegion) return OSErr_FromFailedCall(180);
    if (region && CombineRgn(port->clipRegion, region, nullptr, RGN_COPY) == ERROR) OSErr_NoteFailedCall(181);
    OSErr status = noErr;
    const int dx = -port->origin.h, dy = -port->origin.v;
    // SelectClipRgn expects device coordinates: with origin h 10, a left edge at 10 moves to 0. It
    // takes a copy, so the stored region can be shifted back straight afterwards.
    OffsetRgn(port->clipRegion, dx, dy);
    if (SelectClipRgn(port->dc, port->clipRegion) == ERROR) status = OSErr_FromFailedCall(182);
    OffsetRgn(port->clipRegion, -dx, -dy);
    return status;
}

namespace {

bool RegionIsEmpty(HRGN region) {
    RECT box{};
    return !region || GetRgnBox(region, &box) == NULLREGION || box.right <= box.left || box.bottom <= box.top;
}

} // namespace

void Port_SetClip(VwPort* port, HRGN region) {
    if (!port) return;
    if (port->recording) {
        if (port->dc) SelectClipRgn(port->dc, nullptr);
        return;
    }
    // An empty or null region means no clipping at all here, not that everything is clipped away.
    if (RegionIsEmpty(region)) return Port_ClearClip(port);
    Port_ApplyClip(port, region);
}

void Port_ClipRect(VwPort* port, const Rect& r) {
    if (!port) return;
    HRGN rgn = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (!rgn) return OSErr_NoteFailedCall(183);
    // Goes past the empty test of Port_SetClip, so an empty rectangle hides all drawing instead of
    // lifting the clip.
    Port_ApplyClip(port, rgn);
    DeleteObject(rgn);
}

void Port_ClearClip(VwPort* port) {
    if (!port) return;
    if (port->clipRegion) {
        DeleteObject(port->clipRegion);
        port->clipRegion = nullptr;
    }
    if (port->dc) SelectClipRgn(port->dc, nullptr);
}

// The caller owns the copy and must delete it. Null stands for a port without a clip, which
// VwSavedClip::Restore turns back into Port_ClearClip.
HRGN Port_GetClip(const VwPort* port) {
    if (!port || !port->clipRegion) return nullptr;
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (copy && CombineRgn(copy, port->clipRegion, nullptr, RGN_COPY) == ERROR) OSErr_NoteFailedCall(184);
    return copy;
}

// --- Screen area of floating windows ---------------------------------------------------------------

namespace {

// Called by EnumWindows for each top-level window; visible topmost ones adjust the area that data
// points to. Returning TRUE keeps the enumeration going.
BOOL CALLBACK VisitTopLevel(HWND window, LPARAM data) {
    auto* area = reinterpret_cast<ScreenBox*>(data);
    RECT r{};
    const bool topMost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (IsWindowVisible(window) && topMost && GetWindowRect(window, &r))
        ScreenArea_FitWindow(*area, ScreenBox{r.left, r.top, r.right, r.bottom});
    return TRUE;
}

ShortRect ToShort(const ScreenBox& b) {
    return ShortRect{static_cast<int16_t>(b.top), static_cast<int16_t>(b.left),
                     static_cast<int16_t>(b.bottom), static_cast<int16_t>(b.right)};
}

ShortRect& RememberedMdiArea() {
    static ShortRect area;
    return area;
}

} // namespace

// An in-place frame window's rectangle comes first. Next, on request or without an MDI client,
// comes the work area adjusted for the task bar and topmost windows. Otherwise it is the MDI
// client area in screen coordinates.
ShortRect& Screen_GetPaletteArea(ShortRect& out, bool wholeScreen) {
    RECT r{};
    if (HWND frame = App_InPlaceFrameWindow(); frame && GetWindowRect(frame, &r)) {
        out = ToShort(ScreenBox{r.left, r.top, r.right, r.bottom});
        return out;
    }
    HWND client = App_MdiClient();
    if (wholeScreen || !client) {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        ScreenBox area{work.left, work.top, work.right, work.bottom};
        APPBARDATA bar{};
        bar.cbSize = sizeof bar;
        if (SHAppBarMessage(ABM_GETTASKBARPOS, &bar))
            ScreenArea_FitTaskBar(area, ScreenBox{bar.rc.left, bar.rc.top, bar.rc.right, bar.rc.bottom});
        EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&area));
        out = ToShort(area);
        return out;
    }
    VwPort* frame = App_FramePort();
    if (frame && frame->window && IsIconic(frame->window)) {
        // A minimised frame has no useful client area, so the last one measured is answered; it is
        // all zeros if none has been measured yet.
        out = RememberedMdiArea();
        return out;
    }
    RECT c{};
    if (!GetClientRect(client, &c)) {
        out = ShortRect{};
        return out;
    }
    POINT tl{c.left, c.top}, br{c.right, c.bottom};
    ClientToScreen(client, &tl);
    ClientToScreen(client, &br);
    out = RememberedMdiArea() = ToShort(ScreenBox{tl.x, tl.y, br.x, br.y});
    return out;
}
