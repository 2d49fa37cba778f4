#include "framework/Picture.h"

#include <algorithm>

#include "framework/Port.h"
#include "framework/portable/MetafileRecords.h"

namespace {

int32_t PictureWidth(const Rect& r) {
    return r.right - r.left;
}
int32_t PictureHeight(const Rect& r) {
    return r.bottom - r.top;
}

HMETAFILE CopyMetafile(HMETAFILE metafile, int16_t site) {
    if (!metafile) return nullptr;
    HMETAFILE copy = CopyMetaFileW(metafile, nullptr);
    if (!copy) OSErr_NoteFailedCall(site);
    return copy;
}

OSErr DrawBitmap(const VwPict* picture, HDC dc, const Rect& destination) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return OSErr_FromFailedCall(518);
    HPALETTE previous = nullptr;
    if (picture->palette) {
        SelectPalette(memory, picture->palette, FALSE);
        previous = SelectPalette(dc, picture->palette, FALSE);
        RealizePalette(dc);
    }
    OSErr status = noErr;
    HGDIOBJ old = SelectObject(memory, picture->bitmap);
    if (!old)
        status = OSErr_FromFailedCall(532);
    else if (!StretchBlt(dc, destination.left, destination.top, PictureWidth(destination), PictureHeight(destination),
                         memory, 0, 0, PictureWidth(picture->frame), PictureHeight(picture->frame), SRCCOPY))
        status = OSErr_FromFailedCall(544);
    if (old) SelectObject(memory, old);
    if (!DeleteDC(memory)) OSErr_NoteFailedCall(549);
    if (previous) {
        SelectPalette(dc, previous, FALSE);
        RealizePalette(dc);
    }
    return status;
}

OSErr PlayMapped(const VwPict* picture, VwPort* port, HDC dc, const Rect& destination) {
    const int saved = SaveDC(dc);
    Rect portRect;
    Port_GetPortRect(port, portRect);
    int32_t x = destination.left - portRect.left, y = destination.top - portRect.top;
    if (port->kind == kPortPrinter) {
        x -= port->origin.h;
        y -= port->origin.v;
    }
    OSErr status = Picture_SetFrameMapping(picture, dc);
    if (!SetViewportExtEx(dc, PictureWidth(destination), PictureHeight(destination), nullptr))
        status = OSErr_FromFailedCall(497);
    if (!SetViewportOrgEx(dc, x, y, nullptr)) status = OSErr_FromFailedCall(500);
    SetTextAlign(dc, TA_LEFT);
    if (!PlayMetaFile(dc, picture->metafile)) status = OSErr_FromFailedCall(505);
    RestoreDC(dc, saved);
    return status;
}

// The mapping of a picture played into another one: its window records are rewritten so that
// its frame lands on the destination in the outer picture's coordinates.
struct NestedMapping {
    HDC context = nullptr;
    int mapMode = MM_ANISOTROPIC;
    Rect outer;
    POINT windowOrigin, windowExtent, viewportOrigin, viewportExtent;
    bool modePending = true, originPending = true, extentPending = true;
};

POINT ParamPoint(const METARECORD* record) {
    return POINT{static_cast<int16_t>(record->rdParm[1]), static_cast<int16_t>(record->rdParm[0])};
}

void ApplyNestedMapping(NestedMapping& m) {
    const int vx = m.viewportExtent.x ? m.viewportExtent.x : 1,
              vy = m.viewportExtent.y ? m.viewportExtent.y : 1;
    const int x = m.windowOrigin.x + MulDiv(m.outer.left - m.viewportOrigin.x, m.windowExtent.x, vx);
    const int y = m.windowOrigin.y + MulDiv(m.outer.top - m.viewportOrigin.y, m.windowExtent.y, vy);
    const int w = MulDiv(PictureWidth(m.outer), m.windowExtent.x, vx),
              h = MulDiv(PictureHeight(m.outer), m.windowExtent.y, vy);
    if (m.modePending && !SetMapMode(m.context, m.mapMode)) OSErr_NoteFailedCall(315);
    if (m.originPending && !SetWindowOrgEx(m.context, x, y, nullptr)) OSErr_NoteFailedCall(317);
    if (m.extentPending && !SetWindowExtEx(m.context, w, h, nullptr)) OSErr_NoteFailedCall(319);
    m.modePending = m.originPending = m.extentPending = false;
}

int CALLBACK NestedRecordProc(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
    auto& m = *reinterpret_cast<NestedMapping*>(data);
    switch (record->rdFunction) {
    case META_SETMAPMODE:
        m.mapMode = static_cast<int16_t>(record->rdParm[0]);
        m.modePending = true;
        return 1;
    case META_SETWINDOWORG:
        m.windowOrigin = ParamPoint(record);
        m.originPending = true;
        return 1;
    case META_SETWINDOWEXT:
        m.windowExtent = ParamPoint(record);
        m.extentPending = true;
        return 1;
    case META_SETVIEWPORTORG:
        Trace_Log('w', "Metafile should not change Viewport Origin");
        m.viewportOrigin = ParamPoint(record);
        m.originPending = true;
        return 1;
    case META_SETVIEWPORTEXT:
        Trace_Log('w', "Metafile should not change Viewport Extent");
        m.viewportExtent = ParamPoint(record);
        m.extentPending = true;
        return 1;
    default:
        if (m.modePending || m.originPending || m.extentPending) ApplyNestedMapping(m);
        PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
        return 1;
    }
}

} // namespace

VwPict::VwPict(const VwPict& other)
    : fromResource(other.fromResource), recordingPort(other.recordingPort), frame(other.frame),
      scaleH(other.scaleH), scaleV(other.scaleV) {
    metafile = CopyMetafile(other.metafile, 302);
}

void VwPict::Init() {
    recordingContext = nullptr;
    metafile = nullptr;
    bitmap = nullptr;
    palette = nullptr;
    recordingPort = nullptr;
    frame = Rect{};
    fromResource = 0;
    resourceId = 0;
    scaleH = scaleV = 1.0;
}

OSErr Picture_SetFrameMapping(const VwPict* picture, HDC context) {
    if (!context || !picture) return paramErr;
    OSErr status = noErr;
    if (!SetMapMode(context, MM_ANISOTROPIC)) status = OSErr_FromFailedCall(788);
    if (!SetWindowExtEx(context, PictureWidth(picture->frame), PictureHeight(picture->frame), nullptr))
        status = OSErr_FromFailedCall(792);
    if (!SetWindowOrgEx(context, picture->frame.left, picture->frame.top, nullptr))
        status = OSErr_FromFailedCall(798);
    return status;
}

MetafileContextCall& Picture_MetafileContextCall() {
    static MetafileContextCall call = nullptr;
    return call;
}

VwPict* Picture_Open(VwPict* picture, VwPort* port, const Rect& frame, double scaleH, double scaleV) {
    if (!picture || !port) return picture;
    picture->Init();
    picture->frame = frame;
    picture->scaleH = scaleH;
    picture->scaleV = scaleV;
    const MetafileContextCall create = Picture_MetafileContextCall();
    picture->recordingContext = create ? create(nullptr) : CreateMetaFileW(nullptr);
    if (!picture->recordingContext) {
        // Without a context the port keeps drawing where it did: switching it to recording
        // would send everything drawn nowhere and pass an empty picture off as a recording.
        Trace_Log('e', "Failed in Picture_Open, could not CreateMetaFile");
        return picture;
    }
    Picture_SetFrameMapping(picture, picture->recordingContext);
    SelectClipRgn(picture->recordingContext, nullptr);
    picture->recordingPort = port;
    port->savedDC = port->dc;
    port->dc = picture->recordingContext;
    port->recordedPicture = picture;
    port->recording = 1;
    if (port->fontRecord) {
        if (HFONT font = Port_FontOf(port->fontRecord);
            font && !SelectObject(picture->recordingContext, font))
            OSErr_NoteFailedCall(279);
        if (SetTextAlign(picture->recordingContext, Port_TextAlignment(port)) == GDI_ERROR)
            OSErr_NoteFailedCall(281);
    }
    return picture;
}

HMETAFILE Picture_Close(VwPort* port) {
    if (!port || !port->recording) return nullptr;
    VwPict* picture = port->recordedPicture;
    if (picture) {
        Port_ReleaseGdiObjects(picture->recordingContext);
        picture->metafile = picture->recordingContext ? CloseMetaFile(picture->recordingContext) : nullptr;
        if (!picture->metafile) OSErr_NoteFailedCall(613);
        picture->recordingContext = nullptr;
    }
    port->dc = port->savedDC;
    port->savedDC = nullptr;
    port->recordedPicture = nullptr;
    port->recording = 0;
    return picture ? picture->metafile : nullptr;
}

void Picture_RecordFrame(VwPict* picture) {
    HDC dc = picture ? picture->recordingContext : nullptr;
    if (!dc) return;
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const Rect& r = picture->frame;
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    if (pen) SelectObject(dc, pen);
    if (brush) SelectObject(dc, brush);
}

void Picture_Dispose(VwPict* picture) {
    if (!picture) return;
    if (picture->recordingPort && picture->recordingPort->recordedPicture == picture)
        Picture_Close(picture->recordingPort);
    if (picture->recordingContext) DeleteMetaFile(CloseMetaFile(picture->recordingContext));
    if (picture->metafile) DeleteMetaFile(picture->metafile);
    if (picture->bitmap) DeleteObject(picture->bitmap);
    if (picture->palette) DeleteObject(picture->palette);
    if (picture->ownsExtent) delete[] picture->extent;
    delete picture;
}

OSErr Picture_Draw(VwPict* picture, VwPort* port, const Rect& destination) {
    if (!picture || !port) return paramErr;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return paramErr;
    if (!picture->metafile) return picture->bitmap ? DrawBitmap(picture, dc, destination) : noErr;
    if (port->recording && port->recordedPicture) {
        const OSErr status =
            Picture_PlayInto(dc, picture, port->recordedPicture->frame, picture->frame, destination);
        Picture_SetFrameMapping(port->recordedPicture, dc);
        return status;
    }
    return PlayMapped(picture, port, dc, destination);
}

OSErr Picture_PlayInto(HDC context, const VwPict* picture, const Rect& outer, const Rect& frame,
                       const Rect& destination) {
    if (!context || !picture || !picture->metafile) return paramErr;
    NestedMapping m{};
    m.context = context;
    m.outer = outer;
    m.windowOrigin = POINT{frame.left, frame.top};
    m.windowExtent = POINT{PictureWidth(frame), PictureHeight(frame)};
    m.viewportOrigin = POINT{destination.left, destination.top};
    m.viewportExtent = POINT{PictureWidth(destination), PictureHeight(destination)};
    HGDIOBJ pen = SelectObject(context, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(context, GetStockObject(NULL_BRUSH));
    const BOOL played =
        EnumMetaFile(context, picture->metafile, NestedRecordProc, reinterpret_cast<LPARAM>(&m));
    if (pen) SelectObject(context, pen);
    if (brush) SelectObject(context, brush);
    return played ? static_cast<OSErr>(noErr) : OSErr_FromFailedCall(505);
}

size_t Picture_GetDataSize(const VwPict* picture) {
    if (!picture || !picture->metafile) return 0;
    return GetMetaFileBitsEx(picture->metafile, 0, nullptr);
}

std::string Picture_GetBits(const VwPict* picture) {
    std::string bits(Picture_GetDataSize(picture), '\0');
    if (!bits.empty() &&
        GetMetaFileBitsEx(picture->metafile, static_cast<UINT>(bits.size()), bits.data()) != bits.size())
        bits.clear();
    return bits;
}

OSErr Picture_SetBits(VwPict* picture, const std::string& bits, const Rect& frame) {
    if (!picture) return paramErr;
    if (picture->metafile) DeleteMetaFile(picture->metafile);
    picture->metafile =
        SetMetaFileBitsEx(static_cast<UINT>(bits.size()), reinterpret_cast<const BYTE*>(bits.data()));
    if (!picture->metafile) OSErr_NoteFailedCall(836);
    picture->frame = frame;
    return noErr;
}

OSErr Picture_AddComment(VwPort* port, int32_t count, const void* bytes) {
    if (!port || !port->recording || !port->dc) return noErr;
    if (count < 0 || count > 0xFFFF) return paramErr;
    const int result = Escape(port->dc, kEscapePassThrough, count, static_cast<LPCSTR>(bytes), nullptr);
    return result > 0 ? static_cast<OSErr>(noErr) : OSErr_FromFailedCall(577);
}

OSErr Picture_EnumComments(
    const VwPict* picture,
    const std::function<void(int16_t kind, int32_t count, const uint8_t* bytes)>& callback) {
    const std::string bits = Picture_GetBits(picture);
    if (bits.empty()) return noErr;
    Metafile_ForEachComment(reinterpret_cast<const uint8_t*>(bits.data()), bits.size(),
                            [&](int32_t count, const uint8_t* bytes) { callback(100, count, bytes); });
    return noErr;
}

int32_t Screen_PixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int ppi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return ppi > 0 ? ppi : 96;
}

double Screen_TwipsPerPixel() {
    return 1440.0 / Screen_PixelsPerInch();
}
