/*
 * Moves splitter and template grid properties between the objects and the format's two forms,
 * tagged binary values and XML attributes. In each direction a class deals with the tags it knows
 * and leaves the rest to its base: the read methods through the default branch of a switch, the
 * write methods by calling the base before their own output. Both forms fill the same fields, so a
 * property added to one method needs its counterpart in the other three. SVXTable adds no
 * properties here and supplies just its object tag and a copy.
 */
#include "interchange/SVXTable.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXPropertyReader.h"
#include "interchange/SVXTags.h"

SVXTable::SVXTable(uint32_t id) : SVXGraphicObject(SVXObj::Table, id) {}

// The copy constructor is protected, so the object is made with new inside the class;
// std::make_unique could not reach that constructor.
std::unique_ptr<SVXObject> SVXTable::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXTable(*this));
}

SVXSplitter::SVXSplitter(uint32_t id) : SVXObject(SVXObj::Splitter, id) {}

std::unique_ptr<SVXObject> SVXSplitter::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXSplitter(*this));
}

void SVXSplitter::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    switch (tag) {
    case SVXProp::p: position = SVXPropertyReader(source, *this, tag, length).Point(); return;
    case SVXProp::PageDefinition: {
        // The first byte is the value; the rest of the property is skipped.
        SVXPropertyReader reader(source, *this, tag, length);
        PageDefinition = reader.UINT8();
        reader.Finish();
        return;
    }
    default: SVXObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXSplitter::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    sink.Put(SVXProp::p, position);
    // Zero is the field's default, so it is left out, and a splitter read without this tag still
    // ends up with 0.
    if (PageDefinition != 0)
        sink.PutUINT8(SVXProp::PageDefinition, PageDefinition);
}

void SVXSplitter::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    SVXWritePointAttribute(out, SVXProp::p, position);
    // Uses the same table as ReadXMLAttribute, so the value's spelling is defined in one place for
    // both directions.
    if (PageDefinition != 0)
        SVXPageDefinitionTable().WriteAttribute(out, SVXProp::PageDefinition, PageDefinition);
}

void SVXSplitter::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case SVXProp::p: position = SVXParsePoint(text); return;
    case SVXProp::PageDefinition:
        PageDefinition = static_cast<uint8_t>(SVXPageDefinitionTable().ValueOf(text));
        return;
    default: SVXObject::ReadXMLAttribute(tag, text); return;
    }
}

SVXTemplateGrid::SVXTemplateGrid(uint32_t id) : SVXObject(SVXObj::TemplateGrid, id) {}

std::unique_ptr<SVXObject> SVXTemplateGrid::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXTemplateGrid(*this));
}

void SVXTemplateGrid::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    switch (tag) {
    case SVXProp::extent: extent = SVXPropertyReader(source, *this, tag, length).Point(); return;
    // The cast keeps the 32 bits as they are: a four-byte 0xFFFFFFFF becomes -1.
    case SVXProp::PaneHeight: PaneHeight = static_cast<int32_t>(source.GetUINT(length)); return;
    // Narrowing keeps the low 16 bits, so 0xFFFF is read as -1 and a wider 0x00010002 as 2.
    case SVXProp::NumRows: NumRows = static_cast<int16_t>(source.GetUINT(length)); return;
    case SVXProp::NumColumns: NumColumns = static_cast<int16_t>(source.GetUINT(length)); return;
    default: SVXObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXTemplateGrid::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    // Unlike the splitter's page definition, the grid's four properties are written even when they
    // are zero.
    sink.PutINT32(SVXProp::PaneHeight, PaneHeight);
    sink.PutINT16(SVXProp::NumRows, NumRows);
    sink.PutINT16(SVXProp::NumColumns, NumColumns);
    sink.Put(SVXProp::extent, extent);
}

void SVXTemplateGrid::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    SVXWriteIntAttribute(out, SVXProp::PaneHeight, PaneHeight);
    SVXWriteIntAttribute(out, SVXProp::NumRows, NumRows);
    SVXWriteIntAttribute(out, SVXProp::NumColumns, NumColumns);
    SVXWritePointAttribute(out, SVXProp::extent, extent);
}

void SVXTemplateGrid::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case SVXProp::extent: extent = SVXParsePoint(text); return;
    case SVXProp::PaneHeight: PaneHeight = SVXAtoi(text); return;
    case SVXProp::NumRows: NumRows = static_cast<int16_t>(SVXAtoi(text)); return;
    case SVXProp::NumColumns: NumColumns = static_cast<int16_t>(SVXAtoi(text)); return;
    default: SVXObject::ReadXMLAttribute(tag, text); return;
    }
}
