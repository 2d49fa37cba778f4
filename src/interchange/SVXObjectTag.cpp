#include "interchange/SVXObjectTag.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXPropertyReader.h"
#include "interchange/SVXString.h"

namespace P = SVXProp;

namespace {

const SVXEnumRow kTagType[] = {{0, "Unknown"}, {1, "Double"}, {2, "Long"}, {3, "String"}};
const SVXEnumRow kPositioning[] = {{0, "auto"}, {1, "angle"}, {2, "offset"}, {3, "absolute"}};

}  // namespace

const SVXEnumTable& SVXTagTypeTable() { static const SVXEnumTable t(kTagType, 0); return t; }
const SVXEnumTable& SVXPositioningTable() { static const SVXEnumTable t(kPositioning, 0); return t; }

void SVXObjectTag::SetValue(double value)
{
    TagType = kDouble;
    DoubleValue = value;
}

void SVXObjectTag::SetValue(int32_t value)
{
    TagType = kLong;
    LongValue = value;
}

void SVXObjectTag::SetValue(const std::string& value)
{
    TagType = kString;
    StringValue = value;
}

std::unique_ptr<SVXObject> SVXObjectTag::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXObjectTag(*this));
}

void SVXObjectTag::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    SVXPropertyReader in(source, *this, tag, length);
    switch (tag) {
    case P::Name: Name = in.Rest(); return;
    case P::TagType: TagType = static_cast<int32_t>(in.Unsigned()); return;
    case P::Tracking: Tracking = in.AnyNonZero(); return;
    case P::Persistent: Persistent = in.AnyNonZero(); return;
    case P::Value:
        // The form follows the tag type read before it.
        switch (TagType) {
        case kDouble: DoubleValue = in.Double(); return;
        case kLong: LongValue = in.Signed(); return;
        case kString: StringValue = in.Styled().str; return;
        default: in.Finish(); return;
        }
    case P::PositioningType: PositioningType = in.Signed(); return;
    case P::PositioningAngle: PositioningAngle = in.Signed(); return;
    case P::PositioningOffset: PositioningOffset = in.Point(); return;
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXObjectTag::WriteBinaryProperties(SVXDataSink& sink) const
{
    sink.PutUINT16(P::TagType, static_cast<uint16_t>(TagType));
    SVXGraphicObject::WriteBinaryProperties(sink);
    if (PositioningType != 0)
        sink.PutINT8(P::PositioningType, static_cast<int8_t>(PositioningType));
    if (PositioningAngle != 0)
        sink.PutINT32(P::PositioningAngle, PositioningAngle);
    if (PositioningOffset.x != 0 || PositioningOffset.y != 0)
        sink.Put(P::PositioningOffset, PositioningOffset);
    if (Tracking)
        sink.PutUINT8(P::Tracking, 1);
    if (!Persistent)
        sink.PutUINT8(P::Persistent, 0);
    sink.PutRaw(P::Name, Name);
    switch (TagType) {
    case kDouble:
        sink.PutTag(P::Value);
        sink.PutUINT16(8);
        sink.PutFLOAT64(DoubleValue);
        break;
    case kLong: sink.PutINT32(P::Value, LongValue); break;
    case kString: sink.Put(P::Value, SVXString(StringValue)); break;
    default: break;
    }
}

void SVXObjectTag::WriteXMLAttributes(std::ostream& out) const
{
    SVXTagTypeTable().WriteAttribute(out, P::TagType, TagType);
    SVXGraphicObject::WriteXMLAttributes(out);
    if (PositioningType != 0)
        SVXPositioningTable().WriteAttribute(out, P::PositioningType, PositioningType);
    if (PositioningAngle != 0)
        SVXWriteNumberAttribute(out, P::PositioningAngle, PositioningAngle / 65536.0);
    if (PositioningOffset.x != 0 || PositioningOffset.y != 0)
        SVXWritePointAttribute(out, P::PositioningOffset, PositioningOffset);
    SVXWriteTextAttribute(out, P::Name, Name);
    if (Tracking)
        SVXWriteFlagAttribute(out, P::Tracking);
    if (!Persistent)
        SVXWriteAttribute(out, SVXTagToAttributeName(P::Persistent), "no");
    switch (TagType) {
    case kDouble: SVXWriteNumberAttribute(out, P::Value, DoubleValue); break;
    case kLong: SVXWriteIntAttribute(out, P::Value, LongValue); break;
    case kString: SVXWriteTextAttribute(out, P::Value, StringValue); break;
    default: break;
    }
}

void SVXObjectTag::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::TagType: TagType = SVXTagTypeTable().ValueOf(text); return;
    case P::PositioningType: PositioningType = SVXPositioningTable().ValueOf(text); return;
    case P::Tracking: Tracking = text == "yes"; return;
    case P::Persistent: Persistent = text == "yes"; return;
    case P::Name: Name = SVXReadTextValue(text); return;
    case P::PositioningAngle: PositioningAngle = SVXTruncate(SVXAtof(text) * 65536.0); return;
    case P::PositioningOffset: PositioningOffset = SVXParsePoint(text); return;
    case P::Value:
        // Attributes are read in ascending tag order, so TagType comes first.
        switch (TagType) {
        case kDouble: DoubleValue = SVXAtof(text); return;
        case kLong: LongValue = SVXAtoi(text); return;
        case kString: StringValue = SVXReadTextValue(text); return;
        default: return;
        }
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}
