#include "interchange/SVXDocument.h"

#include <stdexcept>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXError.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace P = SVXProp;

namespace {

// Whole pixels as a 16.16 value (wrapping as 32-bit arithmetic does).
int32_t PixelsToFixed(int32_t pixels)
{
    return static_cast<int32_t>(static_cast<uint32_t>(pixels) << 16);
}

}  // namespace

SVXDocument::SVXDocument(uint32_t id) : SVXObject(SVXObj::Document, id) {}

std::unique_ptr<SVXObject> SVXDocument::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXDocument(*this));
}

void SVXDocument::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    auto require = [&](size_t expected) {
        if (length != expected)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
    };
    auto readRect = [&]() {
        require(16);
        SVXRect rect;
        rect.top = source.GetINT32();
        rect.left = source.GetINT32();
        rect.bottom = source.GetINT32();
        rect.right = source.GetINT32();
        return rect;
    };
    auto readPixels = [&]() {
        require(8);
        int32_t y = source.GetINT32() / 65536;
        int32_t x = source.GetINT32() / 65536;
        return SVXPoint{x, y};
    };
    switch (tag) {
    case P::CreationProgram: creationProgram.Read(source, length); return;
    case P::Name: name.Read(source, length); return;
    case P::Comment: comment.Read(source, length); return;
    case P::FontTable: ReadFontTable(source, length); return;
    case P::BoundingBox: bounds = readRect(); return;
    case P::ColorTable: ReadColorTable(source, length); return;
    case P::WindowIsZoomed: windowIsZoomed = SVXReadFlagValue(source, length); return;
    case P::MacPrintInfo:
        if (length != kPrintInfoSize)
            throw std::runtime_error("MacPrintInfo wrong size");
        printInfo = source.GetString(length);
        return;
    case P::PrintMargins: printMargins = readRect(); return;
    case P::Magnification: magnification = static_cast<int16_t>(source.GetUINT(length)); return;
    case P::FixInPlaceExtent: {
        require(8);
        int32_t y = source.GetINT32();
        int32_t x = source.GetINT32();
        fixInPlaceExtent = SVXPoint{x, y};
        return;
    }
    case P::WindowPosition: windowPosition = readPixels(); return;
    case P::WindowSize: windowSize = readPixels(); return;
    default:
        if (!settings.ReadBinary(*this, source, tag, length))
            SVXObject::ReadBinaryProperty(source, tag, length);
        return;
    }
}

void SVXDocument::ReadColorTable(SVXDataSource& source, size_t length)
{
    if (length < 2)
        throw std::runtime_error("Bad color table");
    size_t n = source.GetUINT16();
    if (length != 2 + 6 * n)
        throw std::runtime_error("Bad color table");
    colorTable.colors.resize(2);
    for (size_t i = 0; i < n; ++i) {
        SVXColor color;
        color.red = source.GetUINT16();
        color.green = source.GetUINT16();
        color.blue = source.GetUINT16();
        colorTable.colors.push_back(color);
    }
}

void SVXDocument::ReadFontTable(SVXDataSource& source, size_t length)
{
    if (length < 4)
        throw std::runtime_error("Bad font table");
    source.GetUINT16();  // platform
    size_t count = source.GetUINT16();
    size_t used = 4;
    for (size_t i = 0; i < count; ++i) {
        // A font that would run past the property is a bad table, not a read
        // into the next record.
        if (used + 6 > length)
            throw std::runtime_error("Bad font table");
        SVXFontTableEntry entry;
        entry.fontID = source.GetUINT16();
        entry.charSet = source.GetUINT16();
        size_t nameLength = source.GetUINT16();
        used += 6;
        if (used + nameLength > length)
            throw std::runtime_error("Bad font table");
        entry.name = source.GetString(nameLength);
        used += nameLength;
        fontTable.AddFont(entry);
    }
    if (used != length)
        throw std::runtime_error("Bad font table");
}

void SVXDocument::WriteColorTable(SVXDataSink& sink) const
{
    const auto& colors = colorTable.colors;
    if (colors.size() <= 2)
        return;
    sink.PutTag(P::ColorTable);
    sink.PutLength(6 * colors.size() - 10);
    sink.PutUINT16(static_cast<uint16_t>(colors.size() - 2));
    for (size_t i = 2; i < colors.size(); ++i) {
        sink.PutUINT16(colors[i].red);
        sink.PutUINT16(colors[i].green);
        sink.PutUINT16(colors[i].blue);
    }
}

void SVXDocument::WriteFontTable(SVXDataSink& sink) const
{
    const auto& fonts = fontTable.fonts;
    if (fonts.empty())
        return;
    size_t length = 4;
    for (const SVXFontTableEntry& entry : fonts)
        length += 6 + entry.name.size();
    sink.PutTag(P::FontTable);
    sink.PutLength(length);
    sink.PutUINT16(0);
    sink.PutUINT16(static_cast<uint16_t>(fonts.size()));
    for (const SVXFontTableEntry& entry : fonts) {
        sink.PutUINT16(entry.fontID);
        sink.PutUINT16(entry.charSet);
        sink.PutUINT16(static_cast<uint16_t>(entry.name.size()));
        if (!entry.name.empty())
            sink.PutBytes(entry.name.data(), entry.name.size());
    }
}

void SVXDocument::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    if (!creationProgram.str.empty())
        sink.Put(P::CreationProgram, creationProgram);
    if (!name.str.empty())
        sink.Put(P::Name, name);
    if (!comment.str.empty())
        sink.Put(P::Comment, comment);
    if (bounds)
        sink.Put(P::BoundingBox, *bounds);
    if (windowPosition)
        sink.Put(P::WindowPosition, SVXPoint{PixelsToFixed(windowPosition->x), PixelsToFixed(windowPosition->y)});
    if (windowSize)
        sink.Put(P::WindowSize, SVXPoint{PixelsToFixed(windowSize->x), PixelsToFixed(windowSize->y)});
    if (windowIsZoomed.value_or(false))
        sink.PutFlag(P::WindowIsZoomed);
    settings.WriteBinaryFlags(sink);
    if (magnification)
        sink.PutINT16(P::Magnification, *magnification);
    settings.WriteBinaryStyles(sink);
    settings.WriteBinaryMeasures(sink);
    if (printMargins)
        sink.Put(P::PrintMargins, *printMargins);
    WriteColorTable(sink);
    WriteFontTable(sink);
    if (printInfo)
        sink.PutRaw(P::MacPrintInfo, *printInfo);
    if (fixInPlaceExtent)
        sink.Put(P::FixInPlaceExtent, *fixInPlaceExtent);
}

void SVXDocument::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    if (!creationProgram.str.empty())
        SVXWriteTextAttribute(out, P::CreationProgram, creationProgram.str);
    if (!name.str.empty())
        SVXWriteTextAttribute(out, P::Name, name.str);
    if (!comment.str.empty())
        SVXWriteTextAttribute(out, P::Comment, comment.str);
    if (bounds)
        SVXWriteRectAttribute(out, P::BoundingBox, *bounds);
    if (windowPosition)
        SVXWriteAttribute(out, "WindowPosition",
                          std::to_string(windowPosition->x) + " " + std::to_string(windowPosition->y));
    if (windowSize)
        SVXWriteAttribute(out, "WindowSize", std::to_string(windowSize->x) + " " + std::to_string(windowSize->y));
    if (windowIsZoomed.value_or(false))
        SVXWriteFlagAttribute(out, P::WindowIsZoomed);
    settings.WriteXMLFlags(out);
    if (magnification)
        SVXWriteIntAttribute(out, P::Magnification, *magnification);
    settings.WriteXMLStyles(out);
    settings.WriteXMLMeasures(out);
    if (printMargins)
        SVXWriteRectAttribute(out, P::PrintMargins, *printMargins);
    if (printInfo)
        SVXWriteAttribute(out, "MacPrintInfo", SVXBytesToHex(*printInfo));
    if (fixInPlaceExtent)
        SVXWritePointAttribute(out, P::FixInPlaceExtent, *fixInPlaceExtent);
}

bool SVXDocument::HasXMLContent() const
{
    return colorTable.colors.size() > 2 || !fontTable.fonts.empty();
}

void SVXDocument::WriteXMLContent(std::ostream& out) const
{
    const auto& colors = colorTable.colors;
    if (colors.size() > 2) {
        out << "<colortable>";
        for (size_t i = 2; i < colors.size(); ++i) {
            out << SVXNewline << "<color r=\"" << SVXFormatNumber(colors[i].red / 65535.0, 4) << "\" g=\""
                << SVXFormatNumber(colors[i].green / 65535.0, 4) << "\" b=\""
                << SVXFormatNumber(colors[i].blue / 65535.0, 4) << "\"/>";
        }
        out << SVXNewline << "</colortable>";
    }
    if (!fontTable.fonts.empty()) {
        out << "<fonttable>";
        for (const SVXFontTableEntry& entry : fontTable.fonts) {
            out << SVXNewline << "<font id=\"" << std::to_string(entry.fontID) << "\" charset=\""
                << SVXCharSetName(entry.charSet) << "\" name=\"";
            SVXWriteTextValue(out, entry.name);
            out << "\"/>";
        }
        out << SVXNewline << "</fonttable>";
    }
}

void SVXDocument::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::CreationProgram: creationProgram = SVXString(SVXReadTextValue(text)); return;
    case P::Name: name = SVXString(SVXReadTextValue(text)); return;
    case P::Comment: comment = SVXString(SVXReadTextValue(text)); return;
    case P::BoundingBox: bounds = SVXParseRect(text); return;
    case P::PrintMargins: printMargins = SVXParseRect(text); return;
    case P::FixInPlaceExtent: fixInPlaceExtent = SVXParsePoint(text); return;
    case P::WindowIsZoomed: windowIsZoomed = SVXParseYes(text); return;
    case P::MacPrintInfo: {
        std::string bytes = SVXHexToBytes(text);
        if (bytes.size() != kPrintInfoSize)
            throw std::runtime_error("print record must be exactly 120 bytes");
        printInfo = bytes;
        return;
    }
    case P::Magnification: magnification = static_cast<int16_t>(SVXAtoi(text)); return;
    case P::WindowPosition:
    case P::WindowSize: {
        std::vector<double> numbers = SVXParseNumbers(text);
        numbers.resize(2, 0.0);
        SVXPoint pixels{SVXTruncate(numbers[0]), SVXTruncate(numbers[1])};
        (tag == P::WindowPosition ? windowPosition : windowSize) = pixels;
        return;
    }
    default:
        if (!settings.ReadXML(tag, text))
            SVXObject::ReadXMLAttribute(tag, text);
        return;
    }
}
