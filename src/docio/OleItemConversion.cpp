// Embedded objects from interchange: a record with an OLE block becomes an embedded item that
// holds the block's storage and shows the record's picture. Its object is not loaded (and no
// program named by the file runs) until the user activates it; a block that holds no storage
// keeps its bytes and picture, so that saving writes it back as it came, and the read warns.
#include <memory>
#include <utility>
#include <vector>

#include "docio/DocumentProperties.h"
#include "docio/DocumentReading.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/OleRecord.h"
#include "document/SVDrawing.h"
#include "framework/Picture.h"
#include "graphics/SVOleClientItem.h"
#include "interchange/SVXTags.h"

void SVXReadContext::ConvertOleItem(const CSVXObject& record, SVDrawing& drawing) {
    std::vector<uint8_t> bytes;
    const OleBlock block = OleRecord_Block(record, bytes);
    if (block == OleBlock::None) return;
    const DRect frame = EmbeddedObjectFrame(record);
    std::unique_ptr<VwPict, void (*)(VwPict*)> picture(EmbeddedObjectPicture(record, drawing, frame),
                                                       Picture_Dispose);
    SVOleClientItem* item = Drawing_CreateOleClientItem(&drawing, record.ID());
    if (!item) throw static_cast<OSErr>(memFullErr);
    JoinTopContainer(item);
    item->SetFrame(frame);
    item->SetPresentation(picture.release());
    try {
        if (block != OleBlock::Sound) throw SVExceptionOleClientItem(STG_E_INVALIDHEADER);
        item->OpenStorage(bytes);
    } catch (const SVExceptionOleClientItem&) {
        item->KeepUnloadedBytes(std::move(bytes));
        ++Docio_LastReadResult().damagedOleItems;
    }
    if (record.HasProperty(SVXProp::Z))
        NoteDrawingOrder(item, static_cast<int32_t>(record.GetPropertyValue(SVXProp::Z)));
    ConvertTags(record, item, drawing);
    ApplyObjectProperties(item, record);
}
