// Pictures from interchange: an embedded-object record that carries a Windows metafile becomes a
// picture object showing that metafile in the record's bounding box, with its drawing order,
// tags and common properties.
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "docio/DocumentProperties.h"
#include "docio/SVXReadContext.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/Picture.h"
#include "framework/portable/MetafileRecords.h"
#include "graphics/SVPictDesc.h"
#include "interchange/SVXTags.h"

namespace {

constexpr double kDefaultSide = 300.0;

DRect Normalised(const DRect& r) {
    return DRect{std::min(r.top, r.bottom), std::min(r.left, r.right), std::max(r.top, r.bottom),
                 std::max(r.left, r.right)};
}

using OwnedPicture = std::unique_ptr<VwPict, void (*)(VwPict*)>;

uint32_t Long(const std::string& bits, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bits[at + i])) << (8 * i);
    return v;
}

// Bits from a file are handed to the system only when they are a whole metafile: a header whose
// size is the bits' size, records that lie inside the bits, and the end record.
bool IsWholeMetafile(const std::string& bits) {
    const auto* data = reinterpret_cast<const uint8_t*>(bits.data());
    if (bits.size() < kMetaHeaderBytes || Metafile_ForEachComment(data, bits.size(), [](int32_t, const uint8_t*) {}))
        return false;
    return static_cast<uint64_t>(Long(bits, 6)) * 2 == bits.size();
}

// The metafile bits as a picture whose frame is the rectangle in the drawing's pixels; none when
// the bits are no whole metafile or the system makes none of them.
OwnedPicture PictureOf(const std::string& bits, const SVDrawing& drawing, const DRect& frame) {
    if (!IsWholeMetafile(bits)) return OwnedPicture(nullptr, Picture_Dispose);
    OwnedPicture picture(new (std::nothrow) VwPict, Picture_Dispose);
    if (!picture) throw static_cast<OSErr>(memFullErr);
    const Rect pixels = drawing.View() ? View_DocRectToPixels(*drawing.View(), frame) : Rect{};
    if (const OSErr status = Picture_SetBits(picture.get(), bits, pixels)) throw status;
    if (!picture->metafile) picture.reset();
    return picture;
}

} // namespace

void SVXReadContext::ConvertEmbeddedObject(const CSVXObject& record, SVDrawing& drawing) {
    // Without the embedding layer an embedded item comes back as the picture saved beside it.
    const CSVXProperty* metafile = record.FindProperty(SVXProp::WindowsMetafile);
    if (!metafile) return;
    DRect frame{0, 0, kDefaultSide, kDefaultSide};
    const auto* box = record.FindPropertyAs<CSVXRect>(SVXProp::BoundingBox);
    if (box && box->Values().size() == 4) {
        frame = MapRect(*box);
    } else if (!positionIsIdentity) {
        DRect mapped;
        frame = Transform_MapRect(positionTransform, mapped, frame);
    }
    frame = Normalised(frame);
    const std::vector<uint8_t>& bytes = metafile->Bytes();
    OwnedPicture picture = PictureOf(std::string(bytes.begin(), bytes.end()), drawing, frame);
    if (!picture) return; // bits that make no metafile show nothing: the record is left out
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
