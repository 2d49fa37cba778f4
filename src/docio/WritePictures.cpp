// Pictures in a stream write: an embedded-object record with the picture's metafile bits and its
// frame.
#include "docio/DocumentWriting.h"
#include "framework/Picture.h"
#include "graphics/SVPictDesc.h"
#include "interchange/SVXTags.h"

bool SVXDocumentWriter::WritePictureObject(SVObject& object) {
    auto* picture = dynamic_cast<SVPictDesc*>(&object);
    if (!picture) return false;
    const std::string bits = Picture_GetBits(picture->Picture());
    if (bits.empty()) return true; // a picture object without a metafile has nothing to keep
    records_.BeginObject(SVXObj::EmbeddedObject, static_cast<uint32_t>(picture->ID()));
    WriteDrawingOrder(*picture);
    records_.WriteProperty(SVXProp::WindowsMetafile, bits);
    records_.WriteRect(SVXProp::BoundingBox, picture->Frame());
    WriteCommonProperties(*picture);
    records_.EndObject();
    return true;
}
