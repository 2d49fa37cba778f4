#include "interchange/SVXBorder.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace {

const SVXEnumRow kSide[] = {{0, "undefined"}, {1, "top"}, {2, "left"}, {3, "bottom"}, {4, "right"}};

}  // namespace

const SVXEnumTable& SVXSideTable()
{
    static const SVXEnumTable table(kSide, 0);
    return table;
}

SVXBorder::SVXBorder(uint32_t id) : SVXObject(SVXObj::Border, id) {}

std::unique_ptr<SVXObject> SVXBorder::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXBorder(*this));
}

void SVXBorder::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    switch (tag) {
    case SVXProp::color: color = static_cast<uint16_t>(source.GetUINT(length)); return;
    case SVXProp::LineWidth:
        LineWidth = static_cast<int32_t>(source.GetUINT(length));
        hasLineWidth = true;
        return;
    case SVXProp::Side: Side = static_cast<int32_t>(source.GetUINT(length)); return;
    case SVXProp::LineType: LineType = static_cast<int32_t>(source.GetUINT(length)); return;
    default: SVXObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXBorder::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    if (LineType != 0)
        sink.PutUINT8(SVXProp::LineType, static_cast<uint8_t>(LineType));
    if (hasLineWidth)
        sink.PutINT32(SVXProp::LineWidth, LineWidth);
    if (color)
        sink.PutUINT16(SVXProp::color, *color);
    if (Side != 0)
        sink.PutUINT16(SVXProp::Side, static_cast<uint16_t>(Side));
}

void SVXBorder::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    if (LineType != 0)
        SVXLineTypeTable().WriteAttribute(out, SVXProp::LineType, LineType);
    if (hasLineWidth)
        SVXWriteFixedAttribute(out, SVXProp::LineWidth, LineWidth);
    if (color)
        SVXWriteIntAttribute(out, SVXProp::color, *color);
    if (Side != 0)
        SVXSideTable().WriteAttribute(out, SVXProp::Side, Side);
}

void SVXBorder::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case SVXProp::color: color = static_cast<uint16_t>(SVXAtoi(text)); return;
    case SVXProp::LineWidth:
        LineWidth = SVXParseFixed(text);
        hasLineWidth = true;
        return;
    case SVXProp::Side: Side = SVXSideTable().ValueOf(text); return;
    case SVXProp::LineType: LineType = SVXLineTypeTable().ValueOf(text); return;
    default: SVXObject::ReadXMLAttribute(tag, text); return;
    }
}
