#include "interchange/SVXGraphicObject.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXError.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

using namespace SVXProp;

void SVXGraphicObject::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    auto require = [&](size_t expected) {
        if (length != expected)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
    };
    switch (tag) {
    case p: {
        require(8);
        int32_t y = source.GetINT32();
        int32_t x = source.GetINT32();
        position = SVXPoint{x, y};
        return;
    }
    case xyz: {
        require(12);
        SVXPoint3D point;
        point.x = source.GetINT32();
        point.y = source.GetINT32();
        point.z = source.GetINT32();
        SetPosition3D(point);
        return;
    }
    case SVXProp::BoundingBox: {
        require(16);
        SVXRect rect;
        rect.top = source.GetINT32();
        rect.left = source.GetINT32();
        rect.bottom = source.GetINT32();
        rect.right = source.GetINT32();
        bounds = rect;
        return;
    }
    case Z: z = static_cast<uint16_t>(source.GetUINT(length)); return;
    case color: foregroundColor = static_cast<uint16_t>(source.GetUINT(length)); return;
    case bgcolor: backgroundColor = static_cast<uint16_t>(source.GetUINT(length)); return;
    case Visible: visible = length != 0 && source.GetINT(length) != 0; return;
    case RepresentsProperty:
        if (length % 6 != 0)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
        for (size_t i = 0; i < length / 6; ++i) {
            SVXRepresent entry;
            entry.objectID = source.GetINT32();
            entry.propertyTag = source.GetUINT16();
            MutableRepresents().push_back(entry);
        }
        return;
    case IgnoreWarnings: ignoreWarnings = SVXReadFlagValue(source, length); return;
    case Warning: MutableWarningText().Read(source, length); return;
    default: {
        if (extras_.Made()) {
            if (!MutableSettings().ReadBinary(*this, source, tag, length))
                SVXObject::ReadBinaryProperty(source, tag, length);
            return;
        }
        // Settings are made only when one of their properties comes.
        SVXDrawingSettings read;
        if (read.ReadBinary(*this, source, tag, length))
            MutableSettings() = read;
        else
            SVXObject::ReadBinaryProperty(source, tag, length);
        return;
    }
    }
}

void SVXGraphicObject::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    if (position)
        sink.Put(p, *position);
    const std::optional<SVXPoint3D>& position3D = Position3D();
    if (position3D) {
        sink.PutTag(xyz);
        sink.PutUINT16(12);
        sink.PutUINT32(static_cast<uint32_t>(position3D->x));
        sink.PutUINT32(static_cast<uint32_t>(position3D->y));
        sink.PutUINT32(static_cast<uint32_t>(position3D->z));
    }
    if (bounds)
        sink.Put(SVXProp::BoundingBox, *bounds);
    if (z)
        sink.PutUINT32(Z, *z);
    if (foregroundColor)
        sink.PutUINT32(color, *foregroundColor);
    if (backgroundColor)
        sink.PutUINT32(bgcolor, *backgroundColor);
    if (!visible)
        sink.PutFlag(Visible);
    const std::vector<SVXRepresent>& represents = Represents();
    if (!represents.empty()) {
        sink.PutTag(RepresentsProperty);
        sink.PutLength(6 * represents.size());
        for (const SVXRepresent& entry : represents) {
            sink.PutUINT32(static_cast<uint32_t>(entry.objectID));
            sink.PutUINT16(entry.propertyTag);
        }
    }
    if (ignoreWarnings)
        sink.PutFlag(IgnoreWarnings);
    if (!WarningText().str.empty())
        sink.Put(Warning, WarningText());
    const SVXDrawingSettings& settings = Settings();
    settings.WriteBinaryFlags(sink);
    settings.WriteBinaryStyles(sink);
    settings.WriteBinaryMeasures(sink);
}

void SVXGraphicObject::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    if (position)
        SVXWritePointAttribute(out, p, *position);
    if (Position3D())
        SVXWritePoint3DAttribute(out, xyz, *Position3D());
    if (bounds)
        SVXWriteRectAttribute(out, SVXProp::BoundingBox, *bounds);
    if (z)
        SVXWriteIntAttribute(out, Z, *z);
    if (foregroundColor)
        SVXWriteIntAttribute(out, color, *foregroundColor);
    if (backgroundColor)
        SVXWriteIntAttribute(out, bgcolor, *backgroundColor);
    if (!visible)
        SVXWriteAttribute(out, SVXTagToAttributeName(Visible), "no");
    if (ignoreWarnings)
        SVXWriteFlagAttribute(out, IgnoreWarnings);
    if (!WarningText().str.empty())
        SVXWriteTextAttribute(out, Warning, WarningText().str);
    const SVXDrawingSettings& settings = Settings();
    settings.WriteXMLFlags(out);
    settings.WriteXMLStyles(out);
    settings.WriteXMLMeasures(out);
}

void SVXWriteRepresent(std::ostream& out, const SVXRepresent& entry)
{
    out << "<represent attribute=\"" << SVXTagToAttributeName(entry.propertyTag) << "\" object=\""
        << std::to_string(entry.objectID) << "\"/>";
}

void SVXGraphicObject::WriteXMLContent(std::ostream& out) const
{
    for (const SVXRepresent& entry : Represents())
        SVXWriteRepresent(out, entry);
}

std::optional<SVXRect> SVXGraphicObject::BoundingBox() const
{
    std::optional<SVXRect> start;
    if (bounds)
        start = bounds;
    else if (position)
        start = SVXRect{position->y, position->x, position->y, position->x};
    std::optional<SVXRect> children = SVXObject::BoundingBox();
    if (!children)
        return start;
    if (!start)
        return children;
    SVXUniteRect(*start, *children);
    return start;
}

void SVXGraphicObject::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case p: position = SVXParsePoint(text); return;
    case xyz: SetPosition3D(SVXParsePoint3D(text)); return;
    case SVXProp::BoundingBox: bounds = SVXParseRect(text); return;
    case Z: z = static_cast<uint16_t>(SVXAtoi(text)); return;
    case color: foregroundColor = static_cast<uint16_t>(SVXAtoi(text)); return;
    case bgcolor: backgroundColor = static_cast<uint16_t>(SVXAtoi(text)); return;
    case Visible: visible = SVXParseYes(text); return;
    case IgnoreWarnings: ignoreWarnings = SVXParseYes(text); return;
    case Warning: MutableWarningText() = SVXString(SVXReadTextValue(text)); return;
    default: {
        if (extras_.Made()) {
            if (!MutableSettings().ReadXML(tag, text))
                SVXObject::ReadXMLAttribute(tag, text);
            return;
        }
        SVXDrawingSettings read;
        if (read.ReadXML(tag, text))
            MutableSettings() = read;
        else
            SVXObject::ReadXMLAttribute(tag, text);
        return;
    }
    }
}
