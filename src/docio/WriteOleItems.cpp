// Embedded items in a stream write: an embedded-object record with the item's picture, the bytes
// of its storage and its frame. An item that has no picture to show is left out.
#include <vector>

#include "docio/DocumentWriting.h"
#include "framework/Picture.h"
#include "graphics/SVOleClientItem.h"
#include "interchange/SVXTags.h"

bool SVXDocumentWriter::WriteOleItemObject(SVObject& object) {
    auto* item = dynamic_cast<SVOleClientItem*>(&object);
    if (!item) return false;
    const std::string bits = Picture_GetBits(item->Presentation());
    if (bits.empty()) return true;
    std::vector<uint8_t> storage;
    try {
        item->SaveToBytes(storage);
    } catch (const SVExceptionOleClientItem&) {
        throw static_cast<OSErr>(ioErr);
    }
    records_.BeginObject(SVXObj::EmbeddedObject, static_cast<uint32_t>(item->ID()));
    WriteDrawingOrder(*item);
    records_.WriteProperty(SVXProp::WindowsMetafile, bits);
    if (!storage.empty())
        records_.WriteProperty(SVXProp::OLEObject, std::string(storage.begin(), storage.end()));
    records_.WriteRect(SVXProp::BoundingBox, item->Frame());
    WriteCommonProperties(*item);
    records_.EndObject();
    return true;
}
