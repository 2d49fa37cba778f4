/*
 * Records a selection into a metafile picture whose comments carry the structure formats, puts
 * such a picture on the clipboard and takes one back. On a copy, Produce draws the objects and
 * then writes the comments while the port is still recording, and Put hands the result over in two
 * metafile forms. On a paste, Fetch gets the picture, Insert looks for structures in its comments,
 * and InsertPicture places the picture itself. The scrap object owns picture_ until
 * Drawing_PlacePicture takes it over. PictureScrap_Install sets the hooks through which the
 * comment writer and the metafile reader are reached.
 */
#include "clipboard/PictureScrap.h"

#include <windows.h>

#include <memory>

#include "clipboard/PastePicture.h"
#include "clipboard/ScrapFormats.h"
#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/SelectionDrawing.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "framework/ToolboxShims.h"
#include "graphics/SVOleClientItem.h"
#include "graphics/SVPictDesc.h"
#include "document/selection/SvSelection.h"

namespace {

// Room around the objects' bounds for pens that straddle them.
constexpr int32_t kFrameMargin = 2;

// The kind is dropped here; only the length and the bytes go into the picture.
OSErr WriteComment(VwPort* port, int16_t, const std::string& comment) {
    return Picture_AddComment(port, static_cast<int32_t>(comment.size()), comment.data());
}

// The margin is added after the conversion, so it is 2 pixels on each side whatever the view's
// scale: pixel bounds from 10 to 50 become 8 to 52.
Rect FrameOf(SvSelection& selection, SVDrawing& drawing) {
    Rect frame = drawing.View()->DocRectToPixels(selection.BoundsWithAttached());
    frame.left -= kFrameMargin;
    frame.top -= kFrameMargin;
    frame.right += kFrameMargin;
    frame.bottom += kFrameMargin;
    return frame;
}

} // namespace

SvPictureScrapData::~SvPictureScrapData() {
    Picture_Dispose(picture_);
}

OSErr SvPictureScrapData::Produce(SvSelection& selection) {
    if (picture_) return noErr;
    std::unique_ptr<ScrapList> list = ScrapList_Structure();
    return Selection_RenderPicture(selection, &picture_, *list, false, 0);
}

bool SvPictureScrapData::Fetch() {
    if (!picture_) picture_ = Clipboard_ReadPicture();
    return HasData();
}

OSErr SvPictureScrapData::Put(bool force) {
    // Without force a missing picture is no error. With force it goes on to Clipboard_PutPicture,
    // which answers paramErr for it.
    if (!force && !picture_) return noErr;
    return Clipboard_PutPicture(picture_);
}

bool SvPictureScrapData::Insert(SVDrawing* drawing, int16_t mode) {
    if (!picture_) return false;
    // A new list for each call, so that the formats gather this picture's comments only.
    std::unique_ptr<ScrapList> list = ScrapList_Structure();
    Picture_EnumComments(picture_, *list);
    return list->InsertFirst(drawing, mode);
}

namespace {

// The object on the OLE clipboard embedded in the drawing at (40, 40): as a full embedded object
// when its data allows, else as a static picture object. False, with nothing left in the
// drawing, when neither can be made.
bool EmbedClipboardObject(SVDrawing* drawing) {
    SVOleClientItem* item = drawing ? Drawing_CreateOleClientItem(drawing, -1) : nullptr;
    if (!item) return false;
    int32_t made = 0;
    try {
        made = item->CreateFromClipboard(OLERENDER_DRAW, 0, nullptr);
    } catch (const SVExceptionOleClientItem&) {
        made = 0;
    }
    // CreateFromClipboard can fail by returning 0 or by throwing, and both end here. Delete has to
    // come before the item's memory is freed.
    if (!made) {
        item->Delete();
        delete item;
        return false;
    }
    item->MoveTo(DPoint{40, 40});
    item->InvalidateIfVisible();
    return true;
}

} // namespace

bool SvPictureScrapData::InsertPicture(SVDrawing* drawing, int16_t mode, bool onClipboard, int32_t resolution) {
    if (!picture_) return false;
    // A picture on the clipboard comes in as the object that offers it. A picture of a file
    // becomes a picture object at once: the user's clipboard is left as it was.
    if (onClipboard && EmbedClipboardObject(drawing)) return true;
    if (!Drawing_PlacePicture(drawing, picture_, resolution)) {
        if (mode == 4) Sound_SysBeep(5);
        return false;
    }
    // The placed object has the picture now; if the pointer stayed, the destructor would dispose
    // of it a second time. After an embedding picture_ is kept, and the destructor frees it.
    picture_ = nullptr;
    return true;
}

OSErr Selection_RenderPicture(SvSelection& selection, VwPict** picture, ScrapList& list, bool temporary,
                              int32_t resolution) {
    (void)temporary;
    (void)resolution;
    if (!picture) return paramErr;
    list.ProduceAll(selection, true);
    SVDrawing* drawing = selection.GetDrawing();
    VwPort* port = drawing && drawing->GetDocument() ? drawing->GetDocument()->Port() : nullptr;
    // Checked before the out picture is touched, so paramErr leaves the caller's picture as it
    // was. A port that is already recording is refused.
    if (!port || port->recording || !drawing->View()) return paramErr;
    // The caller's pointer must be null or a picture it owns, since the old one is disposed of
    // here.
    Picture_Dispose(*picture);
    *picture = Picture_Open(new VwPict, port, FrameOf(selection, *drawing), 1.0, 1.0);
    if (!(*picture)->recordingContext) {
        Picture_Close(port);
        Picture_Dispose(*picture);
        *picture = nullptr;
        return memFullErr;
    }
    Picture_RecordFrame(*picture);
    Drawing_DrawObjects(drawing, port, nullptr, selection, nullptr, nullptr, 0);
    // The comments must be written before Picture_Close ends the recording. If this fails, the
    // status is returned but the drawn picture stays with the caller.
    const OSErr status = list.WriteAllComments(port, true);
    Picture_Close(port);
    return status;
}

OSErr Clipboard_PutPicture(const VwPict* picture) {
    if (!picture) return paramErr;
    if (HGLOBAL block = Picture_ToMetaFilePict(picture); block && !SetClipboardData(CF_METAFILEPICT, block)) {
        // The clipboard owns the block only when SetClipboardData succeeds. A refused block is
        // freed here together with the metafile whose handle it holds, which GlobalFree alone
        // would leak. The enhanced form is still tried afterwards.
        OSErr_FromLastError(446);
        if (auto* record = static_cast<METAFILEPICT*>(GlobalLock(block))) {
            DeleteMetaFile(record->hMF);
            GlobalUnlock(block);
        }
        GlobalFree(block);
    }
    HENHMETAFILE enhanced = Picture_ToEnhMetaFile(picture);
    if (!enhanced) return noErr;
    if (!SetClipboardData(CF_ENHMETAFILE, enhanced)) {
        // The last error is read before the clean-up, which could change it.
        const OSErr status = OSErr_FromLastError(450);
        DeleteEnhMetaFile(enhanced);
        return status;
    }
    return noErr;
}

VwPict* Clipboard_ReadPicture() {
    VwPasteContext* context =
        Clipboard_Access().currentContext ? Clipboard_Access().currentContext() : nullptr;
    if (!context) return nullptr;
    VwPict* picture = context->GetPicture();
    VwReference::Release(context);
    return picture;
}

OSErr Picture_WriteComments(VwPort* port, int16_t kind, const char* signature, int32_t signatureLength,
                            const std::string& data) {
    // The port travels as the context pointer, so the callback captures nothing.
    auto write = [](void* context, int16_t k, const std::string& comment) {
        return WriteComment(static_cast<VwPort*>(context), k, comment);
    };
    return Comments_Write(std::string(signature, static_cast<size_t>(signatureLength)), data, kind, write,
                          port);
}

OSErr Picture_EnumComments(const VwPict* picture, ScrapList& list) {
    return Picture_EnumComments(picture, [&](int16_t kind, int32_t count, const uint8_t* bytes) {
        list.OfferComment(kind, count, bytes);
    });
}

void PictureScrap_Install() {
    Clipboard_Access().writeComment = WriteComment;
    Docio_ReaderHost().openMetafile = [](SVDrawing& drawing, const VwFileSpec& spec) {
        return Document_OpenMetafile(&drawing, spec);
    };
}
