// Object tags from interchange: each object-tag child of a converted object becomes a tag
// attached to the document object made from it.
#include "docio/SVXReadContext.h"
#include "docio/portable/ObjectTagFields.h"
#include "document/SVDrawing.h"
#include "graphics/SVObjectTag.h"
#include "interchange/SVXTags.h"

namespace {

// A tag of the record's kind, type, value and positioning; it stays hidden until a text of its
// own is read into it. A value shorter than its type leaves the type's zero value.
SVObject* MakeValueTag(SVDrawing& drawing, const SVXTagFields& fields) {
    auto* tag = new SVObjectTag(&drawing, fields.kind);
    switch (fields.valueType) {
    case SVXTagValueType::Double: tag->SetDouble(fields.doubleValue); break;
    case SVXTagValueType::Long: tag->SetInteger(fields.longValue); break;
    case SVXTagValueType::String: tag->SetString(fields.stringValue); break;
    default: break;
    }
    tag->SetTracking(fields.tracking);
    tag->SetPersistent(fields.persistent);
    tag->SetPositioning(fields.positioningType, fields.positioningAngle, DPoint{fields.offsetY, fields.offsetX});
    tag->ApplyVisibility(false);
    return tag;
}

} // namespace

void SVXReadContext::ConvertObjectTags(const CSVXObject& record, SVObject* owner, SVDrawing& drawing) {
    const auto installed = Docio_ReadServices().makeObjectTag;
    const auto make = installed ? installed : MakeValueTag;
    if (!owner) return;
    for (const auto& child : record.ChildrenOfTag(SVXObj::ObjectTag)) {
        const CSVXObject& tagRecord = *child.second;
        SVXTagFields fields = ObjectTag_ReadFields(tagRecord, swap_);
        if (fields.hasOffset && !positionIsIdentity) {
            DPoint mapped;
            Transform_MapPoint(positionTransform, mapped, DPoint{fields.offsetY, fields.offsetX});
            fields.offsetY = mapped.y, fields.offsetX = mapped.x;
        }
        SVObject* tag = make(drawing, fields);
        if (!tag) throw static_cast<OSErr>(memFullErr);
        owner->AttachTag(fields.kind, tag, !ObjectTag_IsKnownKind(fields.kind));
        const auto texts = tagRecord.ChildrenOfTag(SVXObj::Text);
        if (!texts.empty()) {
            // A tag that shows a text is drawn unless its text record says it is hidden.
            tag->ApplyVisibility(true);
            Link(texts.begin()->second.get(), tag);
            ConvertText(*texts.begin()->second, drawing, false);
        }
    }
}
