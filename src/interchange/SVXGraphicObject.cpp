/*
 * Stores, reads and writes what drawn objects have in common: position, stacking number, bounds,
 * colours, warnings and drawing settings. Position and stacking number lie in the object with a
 * flag bit for "set"; rarer values lie in an extras record, and an object without one reads from a
 * shared empty record. Both readers try the tags known here, then the drawing settings, then the
 * base class. Both writers start with the base class and leave out what is not set.
 */
#include "interchange/SVXGraphicObject.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXError.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

using namespace SVXProp;

// An empty result means "never set or cleared", which differs from a position at 0, 0.
std::optional<SVXPoint> SVXGraphicObject::PositionIfKnown() const
{
    if (!KnownPosition())
        return std::nullopt;
    return position_;
}

// Value and flag must change together: the writers go by the flag, so a value stored without it
// would be lost on saving.
void SVXGraphicObject::SetPosition(const SVXPoint& point)
{
    position_ = point;
    flags_ |= kHasPosition;
}

// Resets the value too, so that no old coordinates remain behind the cleared flag.
void SVXGraphicObject::ClearPosition()
{
    position_ = SVXPoint{};
    SetFlag(kHasPosition, false);
}

// Presence is kept in the flag because 0 is a valid number here: after SetZ(0) the property is
// written, after ClearZ it is not.
std::optional<uint16_t> SVXGraphicObject::Z() const
{
    if ((flags_ & kHasZ) == 0)
        return std::nullopt;
    return z_;
}

void SVXGraphicObject::SetZ(uint16_t value)
{
    z_ = value;
    flags_ |= kHasZ;
}

void SVXGraphicObject::ClearZ()
{
    z_ = 0;
    SetFlag(kHasZ, false);
}

// A class that overrides OwnBounds, as SVXGraphic does, keeps the rectangle itself; for others it
// is in the extras. SetBounds and ClearBounds must make the same choice, or a rectangle set would
// not be the one read.
const std::optional<SVXRect>& SVXGraphicObject::Bounds() const
{
    const std::optional<SVXRect>* own = OwnBounds();
    return own ? *own : Graphic().bounds;
}

void SVXGraphicObject::SetBounds(const SVXRect& rect)
{
    if (std::optional<SVXRect>* own = OwnBounds())
        *own = rect;
    else
        EditGraphic().bounds = rect;
}

void SVXGraphicObject::ClearBounds()
{
    if (std::optional<SVXRect>* own = OwnBounds())
        own->reset();
    else if (FindExtras(kDrawnExtras))
        EditGraphic().bounds.reset();
}

// The drawn slot must hold a GraphicExtras, because Graphic() casts to that type without a check.
// Other slots get null here.
std::unique_ptr<SVXObjectExtras> SVXGraphicObject::NewExtras(ExtrasSlot slot) const
{
    if (slot == kDrawnExtras)
        return std::make_unique<GraphicExtras>();
    return nullptr;
}

const SVXGraphicObject::GraphicExtras& SVXGraphicObject::Graphic() const
{
    // One constant empty record serves all objects that have no extras, so reading a value needs
    // no null test and makes no record.
    static const GraphicExtras kNone;
    const SVXObjectExtras* extras = FindExtras(kDrawnExtras);
    return extras ? static_cast<const GraphicExtras&>(*extras) : kNone;
}

void SVXGraphicObject::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    // For values of fixed size; called before the first read, so a wrong length throws with no
    // byte of the value consumed.
    auto require = [&](size_t expected) {
        if (length != expected)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
    };
    switch (tag) {
    case p: {
        require(8);
        // The data holds y before x, while SetPosition takes x first. The three-dimensional point
        // below comes as x, y, z.
        int32_t y = source.GetINT32();
        int32_t x = source.GetINT32();
        SetPosition(x, y);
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
    // Here the prefix is needed: inside the class, plain BoundingBox means the member function.
    // The same goes for Z, Visible and IgnoreWarnings.
    case SVXProp::BoundingBox: {
        require(16);
        SVXRect rect;
        rect.top = source.GetINT32();
        rect.left = source.GetINT32();
        rect.bottom = source.GetINT32();
        rect.right = source.GetINT32();
        SetBounds(rect);
        return;
    }
    // The length in the data sets how many bytes are read; the result is then cut to 16 bits, as
    // are the colours below.
    case SVXProp::Z: SetZ(static_cast<uint16_t>(source.GetUINT(length))); return;
    case color: SetForegroundColor(static_cast<uint16_t>(source.GetUINT(length))); return;
    case bgcolor: SetBackgroundColor(static_cast<uint16_t>(source.GetUINT(length))); return;
    // A length of 0 hides the object without reading anything; otherwise a value of 0 hides it and
    // any other shows it.
    case SVXProp::Visible: SetVisible(length != 0 && source.GetINT(length) != 0); return;
    case RepresentsProperty:
        // An entry takes 6 bytes, 4 for the object ID and 2 for the property tag, so a length of
        // 18 holds three and 20 is rejected.
        if (length % 6 != 0)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
        for (size_t i = 0; i < length / 6; ++i) {
            SVXRepresent entry;
            entry.objectID = source.GetINT32();
            entry.propertyTag = source.GetUINT16();
            MutableRepresents().push_back(entry);
        }
        return;
    case SVXProp::IgnoreWarnings: SetIgnoreWarnings(SVXReadFlagValue(source, length)); return;
    case Warning: MutableWarningText().Read(source, length); return;
    default: {
        // Settings may already hold earlier properties, so the new one is read into them in place.
        // Assigning a fresh object, as done further down, would wipe the earlier ones.
        if (Graphic().rare.Made()) {
            if (!MutableSettings().ReadBinary(*this, source, tag, length))
                SVXObject::ReadBinaryProperty(source, tag, length);
            return;
        }
        // Settings are made only when one of their properties comes.
        SVXDrawingSettings read;
        // On false the base class is handed the same source and length, so ReadBinary must not
        // have consumed any bytes of a tag it refuses.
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
    if (KnownPosition())
        sink.Put(p, position_);
    const std::optional<SVXPoint3D>& position3D = Position3D();
    if (position3D) {
        sink.PutTag(xyz);
        // The length in bytes of the three 4-byte numbers that follow; it must match them or a
        // reader loses its place.
        sink.PutUINT16(12);
        sink.PutUINT32(static_cast<uint32_t>(position3D->x));
        sink.PutUINT32(static_cast<uint32_t>(position3D->y));
        sink.PutUINT32(static_cast<uint32_t>(position3D->z));
    }
    const GraphicExtras& graphic = Graphic();
    if (const std::optional<SVXRect>& bounds = Bounds())
        sink.Put(SVXProp::BoundingBox, *bounds);
    if (flags_ & kHasZ)
        sink.PutUINT32(SVXProp::Z, z_);
    if (graphic.foregroundColor)
        sink.PutUINT32(color, *graphic.foregroundColor);
    if (graphic.backgroundColor)
        sink.PutUINT32(bgcolor, *graphic.backgroundColor);
    // Visible is the normal state, so only a hidden object carries the property.
    if (!Visible())
        sink.PutFlag(SVXProp::Visible);
    const std::vector<SVXRepresent>& represents = Represents();
    if (!represents.empty()) {
        sink.PutTag(RepresentsProperty);
        // The total length goes ahead of the entries: two entries make 12 bytes, matching the 6
        // per entry that the reader expects.
        sink.PutLength(6 * represents.size());
        for (const SVXRepresent& entry : represents) {
            sink.PutUINT32(static_cast<uint32_t>(entry.objectID));
            sink.PutUINT16(entry.propertyTag);
        }
    }
    if (IgnoreWarnings())
        sink.PutFlag(SVXProp::IgnoreWarnings);
    if (!WarningText().str.empty())
        sink.Put(Warning, WarningText());
    const SVXDrawingSettings& settings = Settings();
    settings.WriteBinaryFlags(sink);
    settings.WriteBinaryStyles(sink);
    settings.WriteBinaryMeasures(sink);
}

void SVXGraphicObject::WriteXMLAttributes(std::ostream& out) const
{
    // The represents entries are missing here on purpose of form: they are elements, so
    // WriteXMLContent puts them out.
    SVXObject::WriteXMLAttributes(out);
    if (KnownPosition())
        SVXWritePointAttribute(out, p, position_);
    if (Position3D())
        SVXWritePoint3DAttribute(out, xyz, *Position3D());
    const GraphicExtras& graphic = Graphic();
    if (const std::optional<SVXRect>& bounds = Bounds())
        SVXWriteRectAttribute(out, SVXProp::BoundingBox, *bounds);
    if (flags_ & kHasZ)
        SVXWriteIntAttribute(out, SVXProp::Z, z_);
    if (graphic.foregroundColor)
        SVXWriteIntAttribute(out, color, *graphic.foregroundColor);
    if (graphic.backgroundColor)
        SVXWriteIntAttribute(out, bgcolor, *graphic.backgroundColor);
    if (!Visible())
        SVXWriteAttribute(out, SVXTagToAttributeName(SVXProp::Visible), "no");
    if (IgnoreWarnings())
        SVXWriteFlagAttribute(out, SVXProp::IgnoreWarnings);
    if (!WarningText().str.empty())
        SVXWriteTextAttribute(out, Warning, WarningText().str);
    const SVXDrawingSettings& settings = Settings();
    settings.WriteXMLFlags(out);
    settings.WriteXMLStyles(out);
    settings.WriteXMLMeasures(out);
}

void SVXWriteRepresent(std::ostream& out, const SVXRepresent& entry)
{
    // std::to_string gives plain digits whatever number format or locale the stream has been set
    // to.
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
    // Stored bounds take precedence, and the position is used only without them, as a rectangle of
    // no size: x 10, y 20 gives top 20, left 10, bottom 20, right 10.
    std::optional<SVXRect> start = Bounds();
    if (!start && KnownPosition())
        start = SVXRect{position_.y, position_.x, position_.y, position_.x};
    std::optional<SVXRect> children = SVXObject::BoundingBox();
    // An object with neither bounds, position nor children that have a box returns an empty
    // result, not a rectangle at the origin.
    if (!children)
        return start;
    if (!start)
        return children;
    // Widens the object's own rectangle to take in the children's; the stored bounds stay as they
    // are, since start is a copy.
    SVXUniteRect(*start, *children);
    return start;
}

void SVXGraphicObject::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case p: SetPosition(SVXParsePoint(text)); return;
    case xyz: SetPosition3D(SVXParsePoint3D(text)); return;
    case SVXProp::BoundingBox: SetBounds(SVXParseRect(text)); return;
    case SVXProp::Z: SetZ(static_cast<uint16_t>(SVXAtoi(text))); return;
    case color: SetForegroundColor(static_cast<uint16_t>(SVXAtoi(text))); return;
    case bgcolor: SetBackgroundColor(static_cast<uint16_t>(SVXAtoi(text))); return;
    case SVXProp::Visible: SetVisible(SVXParseYes(text)); return;
    case SVXProp::IgnoreWarnings: SetIgnoreWarnings(SVXParseYes(text)); return;
    case Warning: MutableWarningText() = SVXString(SVXReadTextValue(text)); return;
    default: {
        // Same scheme as in ReadBinaryProperty: existing settings are changed in place, new ones
        // are stored only once ReadXML has accepted the tag, and a refused tag goes to the base
        // class.
        if (Graphic().rare.Made()) {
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
