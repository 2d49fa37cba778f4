#include "graphics/SVPictDesc.h"

#include <windows.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/PrintManager.h"
#include "framework/Handle.h"
#include "framework/Picture.h"
#include "framework/Port.h"

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int16_t kMsgPictureNotPrinted = 2700;

// Whether the machine's free physical memory can take a metafile of the size; it can when the
// free memory cannot be told.
bool FitsInMemory(size_t bytes) {
    const uint64_t available = PictDesc_AvailableMemory()();
    return available == 0 || bytes < available;
}

} // namespace

uint64_t (*&PictDesc_AvailableMemory())() {
    static uint64_t (*probe)() = Mem_AvailablePhysical;
    return probe;
}

void SVPictDesc::PictureDisposer::operator()(VwPict* picture) const { Picture_Dispose(picture); }

SVPictDesc::SVPictDesc(SVDrawing* drawing) : SVPictLikeThing(drawing) {}

SVPictDesc::~SVPictDesc() = default;

void SVPictDesc::SetPicture(VwPict* picture) { picture_.reset(picture); }

void SVPictDesc::DrawToPort(VwPort* port, int32_t) {
    if (!port || !IsVisible() || !picture_) return;
    if (Port_IsPrinting(port) && !FitsInMemory(Picture_GetDataSize(picture_.get()))) {
        PrMgr_NoteLeftOut(kMsgPictureNotPrinted); // the rest of the page prints; the user is told
        return;
    }
    // Running out of memory while the metafile plays is noted, and drawing goes on.
    Mem_BeginOperation();
    Picture_Draw(picture_.get(), port, GetPixelBounds());
    Mem_EndOperation();
}

void SVPictDesc::Erase(VwPort* port) {
    // The window draws the area again without the picture's ink.
    if (Document* document = GetDocument()) document->InvalidateRect(GetPixelBounds());
    EraseAttached(port);
}

void SVPictDesc::SetColor(int16_t index) {
    color_ = index;
    SVObject::SetColor(index);
}

SVPictDesc* Drawing_CreatePictDesc(SVDrawing* drawing, int32_t requestedID) {
    return Drawing_NewPictLike<SVPictDesc>(drawing, requestedID);
}

SVPictDesc* Drawing_PlacePicture(SVDrawing* drawing, VwPict* picture, int32_t resolution) {
    if (!drawing || !picture) return nullptr;
    SVPictDesc* object = Drawing_CreatePictDesc(drawing, -1);
    object->SetPicture(picture);
    const double k = kTwipsPerInch / (resolution > 0 ? resolution : Screen_PixelsPerInch());
    const Rect& f = picture->frame;
    object->SetFrame(DRect{f.top * k, f.left * k, f.bottom * k, f.right * k});
    object->CentreAtPastePoint();
    object->MarkChanged();
    return object;
}
