#include "interchange/SVXPage.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDrawingSettings.h"
#include "interchange/SVXError.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace P = SVXProp;

namespace {

const SVXEnumRow kPageDefinition[] = {
    {0, "Undefined"}, {1, "Center"}, {2, "TL4"}, {3, "IDTerm"}, {4, "FlushLeft"}, {5, "FlushRight"},
    {6, "Reaction1"}, {7, "Reaction2"}, {8, "MulticolumnTL4"}, {9, "MulticolumnNonTL4"}, {10, "UserDefined"},
};

void PutLength32(SVXDataSink& sink, uint16_t tag, const std::optional<int32_t>& value)
{
    if (value)
        sink.PutINT32(tag, *value);
}

void WritePagePoints(std::ostream& out, uint16_t tag, const std::optional<int32_t>& value)
{
    if (value)
        SVXWriteFixedAttribute(out, tag, *value);
}

}  // namespace

const SVXEnumTable& SVXPageDefinitionTable()
{
    static const SVXEnumTable table(kPageDefinition, 0);
    return table;
}

SVXPage::SVXPage(uint32_t id) : SVXObject(SVXObj::Page, id) {}

std::unique_ptr<SVXObject> SVXPage::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXPage(*this));
}

void SVXPage::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    auto readRect = [&]() {
        if (length != 16)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
        SVXRect rect;
        rect.top = source.GetINT32();
        rect.left = source.GetINT32();
        rect.bottom = source.GetINT32();
        rect.right = source.GetINT32();
        return rect;
    };
    auto readInt = [&]() { return static_cast<int32_t>(source.GetUINT(length)); };
    switch (tag) {
    case P::BoundingBox: Bounds = readRect(); return;
    case P::BoundsInParent: BoundsInParent = readRect(); return;
    case P::bgcolor: BackgroundColor = static_cast<uint16_t>(source.GetUINT(length)); return;
    case P::WidthPages: WidthPages = static_cast<int16_t>(source.GetUINT(length)); return;
    case P::HeightPages: HeightPages = static_cast<int16_t>(source.GetUINT(length)); return;
    case P::DrawingSpace: DrawingSpace = readInt(); return;
    case P::Width: Width = readInt(); return;
    case P::Height: Height = readInt(); return;
    case P::PageOverlap: PageOverlap = readInt(); return;
    case P::HeaderPosition: HeaderPosition = readInt(); return;
    case P::FooterPosition: FooterPosition = readInt(); return;
    case P::Header: Header.Read(source, length); return;
    case P::Footer: Footer.Read(source, length); return;
    case P::PrintTrimMarks: PrintTrimMarks = SVXReadFlagValue(source, length); return;
    case P::SplitterPositions:
        for (size_t i = 0; i < length / 4; ++i)
            SplitterPositions.push_back(source.GetINT32());
        source.Skip(length % 4);
        return;
    case P::PageDefinition:
        if (length == 0)
            return;
        PageDefinition = source.GetUINT8();
        source.Skip(length - 1);
        return;
    default: SVXObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXPage::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    if (Bounds)
        sink.Put(P::BoundingBox, *Bounds);
    PutLength32(sink, P::bgcolor, BackgroundColor);
    PutLength32(sink, P::Width, Width);
    PutLength32(sink, P::Height, Height);
    PutLength32(sink, P::HeaderPosition, HeaderPosition);
    PutLength32(sink, P::FooterPosition, FooterPosition);
    PutLength32(sink, P::PageOverlap, PageOverlap);
    if (PrintTrimMarks.value_or(false))
        sink.PutFlag(P::PrintTrimMarks);
    if (HeightPages)
        sink.PutINT16(P::HeightPages, *HeightPages);
    if (WidthPages)
        sink.PutINT16(P::WidthPages, *WidthPages);
    if (!Header.str.empty())
        sink.Put(P::Header, Header);
    if (!Footer.str.empty())
        sink.Put(P::Footer, Footer);
    if (DrawingSpace != 0)
        sink.PutUINT8(P::DrawingSpace, static_cast<uint8_t>(DrawingSpace));
    if (!SplitterPositions.empty()) {
        sink.PutTag(P::SplitterPositions);
        sink.PutLength(4 * SplitterPositions.size());
        for (int32_t position : SplitterPositions)
            sink.PutUINT32(static_cast<uint32_t>(position));
    }
    if (PageDefinition != 0)
        sink.PutUINT8(P::PageDefinition, PageDefinition);
    if (BoundsInParent)
        sink.Put(P::BoundsInParent, *BoundsInParent);
}

void SVXPage::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    if (Bounds)
        SVXWriteRectAttribute(out, P::BoundingBox, *Bounds);
    if (BackgroundColor)
        SVXWriteIntAttribute(out, P::bgcolor, *BackgroundColor);
    WritePagePoints(out, P::Width, Width);
    WritePagePoints(out, P::Height, Height);
    WritePagePoints(out, P::HeaderPosition, HeaderPosition);
    WritePagePoints(out, P::FooterPosition, FooterPosition);
    WritePagePoints(out, P::PageOverlap, PageOverlap);
    if (PrintTrimMarks.value_or(false))
        SVXWriteFlagAttribute(out, P::PrintTrimMarks);
    if (HeightPages)
        SVXWriteIntAttribute(out, P::HeightPages, *HeightPages);
    if (WidthPages)
        SVXWriteIntAttribute(out, P::WidthPages, *WidthPages);
    if (!Header.str.empty())
        SVXWriteTextAttribute(out, P::Header, Header.str);
    if (!Footer.str.empty())
        SVXWriteTextAttribute(out, P::Footer, Footer.str);
    if (DrawingSpace != 0)
        SVXWriteAttribute(out, "DrawingSpace", "poster");
    if (!SplitterPositions.empty()) {
        std::string list;
        for (int32_t position : SplitterPositions) {
            if (!list.empty())
                list += ' ';
            list += SVXFormatFixed(position);
        }
        SVXWriteAttribute(out, "SplitterPositions", list);
    }
    if (PageDefinition != 0)
        SVXPageDefinitionTable().WriteAttribute(out, P::PageDefinition, PageDefinition);
    if (BoundsInParent)
        SVXWriteRectAttribute(out, P::BoundsInParent, *BoundsInParent);
}

void SVXPage::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::BoundingBox: Bounds = SVXParseRect(text); return;
    case P::BoundsInParent: BoundsInParent = SVXParseRect(text); return;
    case P::bgcolor: BackgroundColor = SVXAtoi(text); return;
    case P::HeightPages: HeightPages = static_cast<int16_t>(SVXAtoi(text)); return;
    case P::WidthPages: WidthPages = static_cast<int16_t>(SVXAtoi(text)); return;
    case P::Width: Width = SVXParseFixed(text); return;
    case P::Height: Height = SVXParseFixed(text); return;
    case P::HeaderPosition: HeaderPosition = SVXParseFixed(text); return;
    case P::FooterPosition: FooterPosition = SVXParseFixed(text); return;
    case P::PageOverlap: PageOverlap = SVXParseFixed(text); return;
    case P::Header: Header = SVXString(SVXReadTextValue(text)); return;
    case P::Footer: Footer = SVXString(SVXReadTextValue(text)); return;
    case P::PrintTrimMarks: PrintTrimMarks = SVXParseYes(text); return;
    case P::DrawingSpace: DrawingSpace = text == "poster" ? 1 : 0; return;
    case P::SplitterPositions:
        SplitterPositions.clear();
        for (double value : SVXParseNumbers(text))
            SplitterPositions.push_back(SVXTruncate(value * 65536.0));
        return;
    case P::PageDefinition:
        PageDefinition = static_cast<uint8_t>(SVXPageDefinitionTable().ValueOf(text));
        return;
    default: SVXObject::ReadXMLAttribute(tag, text); return;
    }
}
