// The PICT form of a picture over the older native format's storage.
#include <new>

#include "framework/portable/OlderFormatStream.h"
#include "framework/portable/SvStorage.h"
#include "framework/PictureForms.h"
#include "framework/portable/PictForm.h"

namespace {

constexpr int16_t kSiteShortCopy = 1022;

} // namespace

uint32_t Picture_GetPICTSize(const VwPict* picture) {
    return PictForm_Size(Picture_GetDataSize(picture));
}

OSErr Picture_WritePICT(const VwPict* picture) {
    // The size comes from the same Picture_GetDataSize call that Picture_GetPICTSize uses, so the
    // bytes written agree with the size a caller stored beforehand.
    if (!picture) return paramErr;
    const size_t size = Picture_GetDataSize(picture);
    std::string bits = Picture_GetBits(picture);
    if (bits.size() != size) {
        // A short copy keeps the announced size: the reader counts on it.
        OSErr_FromFailedCall(kSiteShortCopy);
        bits.assign(size, '\0');
    }
    return PictForm_Write(NativeStorage(), bits, picture->frame);
}

OSErr Picture_ReadPICT(VwPort* port, VwPict*& out, uint32_t count) {
    out = nullptr;
    PictFormContents read;
    // Reading comes before the allocation, so a failed read returns with out null and nothing to
    // free.
    if (OSErr status = PictForm_Read(NativeStorage(), count, read)) return status;
    auto* picture = new (std::nothrow) VwPict;
    if (!picture) return memFullErr;
    if (read.foreign) {
        picture->frame = read.frame;
        // A foreign PICT keeps just its frame. Opening and closing a recording with nothing drawn
        // between leaves an empty picture; without a port even that is skipped.
        if (port) {
            Picture_Open(picture, port, read.frame, 1.0, 1.0);
            Picture_Close(port);
        }
    } else {
        Picture_SetBits(picture, read.bits, read.frame);
    }
    out = picture;
    return noErr;
}
