// Pictures from interchange: an embedded-object record that carries a Windows metafile (and no
// embedded object) becomes a picture object showing that metafile in the record's bounding box,
// with its drawing order, tags and common properties.
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "docio/DocumentProperties.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/PictureRecord.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/Picture.h"
#include "graphics/SVPictDesc.h"
#include "interchange/SVXTags.h"

namespace {

constexpr double kDefaultSide = 300.0;

DRect Normalised(const DRect& r) {
    return DRect{std::min(r.top, r.bottom), std::min(r.left, r.right), std::max(r.top, r.bottom),
                 std::max(r.left, r.right)};
}

using OwnedPicture = std::unique_ptr<VwPict, void (*)(VwPict*)>;

// The metafile bits as a picture whose frame is the rectangle in the drawing's pixels; none when
// the system makes no metafile of them.
OwnedPicture PictureOf(const std::string& bits, const SVDrawing& drawing, const DRect& frame) {
    OwnedPicture picture(new (std::nothrow) VwPict, Picture_Dispose);
    if (!picture) throw static_cast<OSErr>(memFullErr);
    const Rect pixels = drawing.View() ? View_DocRectToPixels(*drawing.View(), frame) : Rect{};
    if (const OSErr status = Picture_SetBits(picture.get(), bits, pixels)) throw status;
    if (!picture->metafile) picture.reset();
    return picture;
}

} // namespace

DRect SVXReadContext::EmbeddedObjectFrame(const CSVXObject& record) const {
    DRect frame{0, 0, kDefaultSide, kDefaultSide};
    const auto* box = record.FindPropertyAs<CSVXRect>(SVXProp::BoundingBox);
    if (box && box->Values().size() == 4) {
        frame = MapRect(*box);
    } else if (!positionIsIdentity) {
        DRect mapped;
        frame = Transform_MapRect(positionTransform, mapped, frame);
    }
    return Normalised(frame);
}

VwPict* SVXReadContext::EmbeddedObjectPicture(const CSVXObject& record, const SVDrawing& drawing,
                                              const DRect& frame) const {
    std::string bits;
    if (!PictureRecord_Metafile(record, bits)) return nullptr;
    return PictureOf(bits, drawing, frame).release();
}

void SVXReadContext::ConvertEmbeddedObject(const CSVXObject& record, SVDrawing& drawing) {
    if (record.HasProperty(SVXProp::OLEObject)) return ConvertOleItem(record, drawing);
    // A record without a whole metafile shows nothing and is left out.
    const DRect frame = EmbeddedObjectFrame(record);
    OwnedPicture picture(EmbeddedObjectPicture(record, drawing, frame), Picture_Dispose);
    if (!picture) return;
    SVPictDesc* object = Drawing_CreatePictDesc(&drawing, record.ID());
    if (!object) throw static_cast<OSErr>(memFullErr);
    object->SetPicture(picture.release());
    JoinTopContainer(object);
    object->SetFrame(frame);
    if (record.HasProperty(SVXProp::Z))
        NoteDrawingOrder(object, static_cast<int32_t>(record.GetPropertyValue(SVXProp::Z)));
    ConvertTags(record, object, drawing);
    ApplyObjectProperties(object, record);
}
