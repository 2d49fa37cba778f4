/*
 * Records the selection by drawing it through the document's own port while a picture is open on
 * that port, then turns the picture into metafile bytes and writes them in a single call.
 * Export_WriteMetafile checks the port, keeps the progress window up and owns the picture. Record
 * does the drawing and adds the native data. The port's clip and its recording state are shared
 * with the document, so Record puts both back before it returns.
 */
#include "clipboard/ExportMetafile.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "clipboard/ExportByType.h"
#include "clipboard/ScrapFormats.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/SelectionDrawing.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/Stream.h"
#include "app/ProgressWindow.h"
#include "document/selection/SvSelection.h"

namespace {

constexpr int16_t kStrSaving = 28;

// Frees the picture on every way out of the export, an exception included.
struct PictureHolder {
    VwPict* picture = nullptr;
    ~PictureHolder() { Picture_Dispose(picture); }
};

std::string EnhancedBytes(const VwPict* picture) {
    HENHMETAFILE enhanced = Picture_ToEnhMetaFile(picture);
    if (!enhanced) return {};
    // The first call has no buffer and only answers the size; the second fills the string. A copy
    // of a different length empties it, which the caller takes as failure.
    std::string bytes(GetEnhMetaFileBits(enhanced, 0, nullptr), '\0');
    if (!bytes.empty() && GetEnhMetaFileBits(enhanced, static_cast<UINT>(bytes.size()),
                                             reinterpret_cast<BYTE*>(bytes.data())) != bytes.size())
        bytes.clear();
    DeleteEnhMetaFile(enhanced);
    return bytes;
}

// The selection drawn into the picture at the view scale, its native data after it.
OSErr Record(SvSelection& selection, SVDrawing& drawing, VwPort* port, VwPict* picture) {
    const double lineWidth = drawing.Setting(SVSettingId::LineWidth).doubleValue;
    const Rect frame = drawing.View()->DocRectToPixels(Export_StrokeBounds(selection, drawing));
    Port_ClipRect(port, frame);
    Picture_Open(picture, port, frame, 1.0, 1.0);
    if (!picture->recordingContext) {
        Port_ClearClip(port);
        return memFullErr;
    }
    Picture_RecordFrame(picture);
    Port_PenNormal(port);
    // The line width is in document units and the scale is units per pixel: 30 at scale 20 is 1.5
    // and rounds to a pen of 2. Below half a pixel it would round to 0, so 1 is the least.
    port->PenSize(std::max<int32_t>(1, static_cast<int32_t>(std::lround(lineWidth / drawing.View()->scale))));
    OSErr status = Drawing_DrawObjects(&drawing, port, nullptr, selection, nullptr, nullptr, 0);
    if (status == noErr) {
        // The native data goes in as comments through the port, so this must happen before the
        // picture is closed. A failed drawing skips it.
        std::unique_ptr<ScrapList> list = ScrapList_Native();
        list->ProduceAll(selection, true);
        list->WriteAllComments(port, true);
    }
    // Reached after a failed drawing too, so that the port does not stay in recording.
    Picture_Close(port);
    Port_ClearClip(port);
    return status;
}

} // namespace

OSErr Export_WriteMetafile(SvSelection& selection, VwStream& stream, bool placeable, double unitsPerInch, bool enhanced) {
    SVDrawing* drawing = selection.GetDrawing();
    VwPort* port = drawing && drawing->GetDocument() ? drawing->GetDocument()->Port() : nullptr;
    // Record opens a picture on this port, so a port that is already recording is refused.
    if (!port || !drawing->View() || port->recording) return paramErr;
    std::string text;
    Progress_Begin(Rsrc_GetString(text, kStrSaving), static_cast<int32_t>(selection.Members().size()), 0);
    selection.RecomputeMembers();
    PictureHolder held;
    held.picture = new VwPict;
    OSErr status = Record(selection, *drawing, port, held.picture);
    if (status == noErr) {
        // At view scale 20 this gives 72 units per inch. Only the Windows metafile uses the value.
        if (unitsPerInch == 0) unitsPerInch = 1440.0 / drawing->View()->scale;
        std::string bytes;
        // Both forms show failure as an empty string, so the one test below turns it into paramErr
        // and nothing is written.
        if (enhanced)
            bytes = EnhancedBytes(held.picture);
        else if (Picture_GetPlaceableBits(held.picture, static_cast<int32_t>(unitsPerInch), bytes, placeable))
            bytes.clear();
        status = bytes.empty() ? static_cast<OSErr>(paramErr)
                               : stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    Progress_End(noErr);
    return status;
}
