/*
 * Puts a picture into a drawing, either one handed over directly or one read from a placeable
 * metafile. Document_OpenMetafile reads the bytes, Document_ImportMetafilePicture parses them and
 * converts the frame to twips, and Document_PastePicture does the insertion. The scale from the
 * frame conversion must travel with the picture, as it makes up for any shrinking of the frame.
 */
#include "clipboard/PastePicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "clipboard/PictureScrap.h"
#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "app/DocumentWindows.h"

namespace {

constexpr OSErr kNotUnderstood = 536;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kLargestFrame = 65535.0;
constexpr int32_t kTwipsPerPoint = 20;
constexpr size_t kShortestMetafile = 32;
constexpr int16_t kKeepPositions = 3;

struct UndoSuspension {
    explicit UndoSuspension(Document& document) : document_(document) { document_.SuspendUndo(); }
    ~UndoSuspension() { document_.ResumeUndo(); }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;
    Document& document_;
};

// The frame taken from the metafile's units to twips; a frame wider or higher than 16 bits is
// shrunk to fit, and the scale value (twips per point) grows by the same factor.
int32_t FrameInTwips(VwPict& picture, int32_t unitsPerInch) {
    // 96 units per inch give a factor of 15; without a known unit the frame is taken as it is.
    const int32_t k = unitsPerInch > 0 ? static_cast<int32_t>(kTwipsPerInch / unitsPerInch) : 1;
    Rect& f = picture.frame;
    f.top *= k, f.left *= k, f.bottom *= k, f.right *= k;
    const double l = std::max((f.right - f.left) / kLargestFrame, (f.bottom - f.top) / kLargestFrame);
    if (l <= 1.0) return kTwipsPerPoint;
    f.top = static_cast<int32_t>(f.top / l), f.left = static_cast<int32_t>(f.left / l);
    f.bottom = static_cast<int32_t>(f.bottom / l), f.right = static_cast<int32_t>(f.right / l);
    // A frame 131070 twips wide gives l = 2: it shrinks to 65535 and the scale doubles to 40.
    return static_cast<int32_t>(kTwipsPerPoint * l);
}

} // namespace

// The caller gives the picture up: it must not use or dispose of it afterwards, whatever the
// result.
bool Document_PastePicture(SVDrawing* drawing, VwPict* picture, int16_t mode, int32_t scale) {
    if (!picture) return false;
    std::unique_ptr<SvPictureScrapData> scrap;
    try {
        scrap = std::make_unique<SvPictureScrapData>(picture);
    } catch (const std::bad_alloc&) {
        Picture_Dispose(picture);
        return false;
    }
    if (!drawing) return false;
    if (scrap->Insert(drawing, mode)) return true;
    // The frame is in twips divided by scale / 20: the picture keeps its size at that resolution.
    const int32_t resolution = static_cast<int32_t>(kTwipsPerInch * kTwipsPerPoint / std::max(scale, 1));
    return scrap->InsertPicture(drawing, mode, false, resolution);
}

OSErr Document_ImportMetafilePicture(SVDrawing* drawing, const std::string& bytes, bool select, int16_t mode) {
    if (!drawing || !drawing->GetDocument()) return paramErr;
    Document& document = *drawing->GetDocument();
    VwPict* picture = nullptr;
    int32_t unitsPerInch = 0;
    try {
        picture = new VwPict;
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    if (const OSErr status = Picture_SetPlaceableBits(picture, bytes, unitsPerInch)) {
        Picture_Dispose(picture);
        return status;
    }
    bool inserted = false;
    {
        // The destructor resumes undo at the end of this block, also when the paste throws.
        UndoSuspension suspended(document);
        const int32_t scale = FrameInTwips(*picture, unitsPerInch);
        inserted = Document_PastePicture(drawing, picture, mode, scale);
    }
    // This and the clearing of the modified mark happen even if nothing was inserted.
    if (!select) document.UnselectAllQuietly();
    document.ClearModified();
    if (document.Port()) DocWindows_Select(document.Port());
    return inserted ? noErr : kNotUnderstood;
}

OSErr Document_OpenMetafile(SVDrawing* drawing, const VwFileSpec& spec) {
    std::string bytes;
    if (const OSErr status = File_ReadAll(spec, bytes)) return status;
    // Files of 32 bytes or fewer are turned away before any picture is allocated.
    if (bytes.size() <= kShortestMetafile) return eofErr;
    return Document_ImportMetafilePicture(drawing, bytes, false, kKeepPositions);
}
