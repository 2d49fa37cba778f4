/*
 * Carries a series of y values and its axis settings through binary records and XML. Binary keeps
 * the values as full doubles, while XML writes them relative to YLow and, when YScale is neither 0
 * nor 1, as rounded multiples of it. ParseValues undoes that with the YLow and YScale set at that
 * moment, so the attributes have to be read before the character data. That text may arrive in
 * pieces, and FinishReading must follow to take the last number.
 */
#include "interchange/SVXSpectrum.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXPropertyReader.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace {

const SVXEnumRow kXType[] = {
    {0, "Unknown"}, {1, "Wavenumbers"}, {2, "Microns"}, {3, "Hertz"},
    {4, "MassUnits"}, {5, "PartsPerMillion"}, {6, "Other"},
};
const SVXEnumRow kYType[] = {
    {0, "Unknown"}, {1, "Absorbance"}, {2, "Transmittance"},
    {3, "PercentTransmittance"}, {4, "Other"}, {5, "ArbitraryUnits"},
};
const SVXEnumRow kClass[] = {
    {0, "Unknown"}, {1, "Chromatogram"}, {2, "Infrared"}, {3, "UVVis"}, {4, "XRayDiffraction"},
    {5, "MassSpectrum"}, {6, "NMR"}, {7, "Raman"}, {8, "Fluorescence"}, {9, "Atomic"},
};

constexpr size_t kValuesPerIntegerLine = 16;
constexpr size_t kValuesPerDoubleLine = 8;

// Eight significant digits.
std::string FormatPrecise(double value)
{
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign is a point: 1234.56789 gives 1234.5679, and
    // 123456789 gives 1.2345679e+08.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

bool IsSpectrumBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// Built on the first call and kept until the program ends; concurrent first calls still build it
// once. The two tables below work alike.
const SVXEnumTable& SVXSpectrumXTypeTable()
{
    static const SVXEnumTable table(kXType, 0);
    return table;
}

const SVXEnumTable& SVXSpectrumYTypeTable()
{
    static const SVXEnumTable table(kYType, 0);
    return table;
}

const SVXEnumTable& SVXSpectrumClassTable()
{
    static const SVXEnumTable table(kClass, 0);
    return table;
}

SVXSpectrum::SVXSpectrum(uint32_t id) : SVXGraphicObject(SVXObj::Spectrum, id) {}

std::unique_ptr<SVXObject> SVXSpectrum::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXSpectrum(*this));
}

void SVXSpectrum::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    pending_.clear();
    SVXPropertyReader reader(source, *this, tag, length);
    auto readDouble = [&]() { return reader.Double(); };
    switch (tag) {
    case SVXProp::XSpacing: XSpacing = readDouble(); return;
    case SVXProp::XLow: XLow = readDouble(); return;
    case SVXProp::YLow: YLow = readDouble(); return;
    case SVXProp::YScale: YScale = readDouble(); return;
    case SVXProp::XType: XType = static_cast<int32_t>(source.GetUINT(length)); return;
    case SVXProp::YType: YType = static_cast<int32_t>(source.GetUINT(length)); return;
    case SVXProp::Class: Class = static_cast<int32_t>(source.GetUINT(length)); return;
    // A fresh SVXString first, because SVXString::Read appends its style runs to those already
    // there.
    case SVXProp::XAxisLabel: XAxisLabel = SVXString(); XAxisLabel.Read(source, length); return;
    case SVXProp::YAxisLabel: YAxisLabel = SVXString(); YAxisLabel.Read(source, length); return;
    case SVXProp::SpectrumData: {
        if (length % 8 != 0)
            reader.Fail();
        values.assign(length / 8, 0.0);
        for (double& value : values)
            value = reader.FLOAT64();
        // Without a scale of its own, XML writes about four significant digits.
        if (YScale == 0 && !values.empty()) {
            // Values from 10 to 30 give YLow 10 and YScale 0.002, so XML writes integers from 0 to
            // 10000. A flat series gives a YScale of 0, and XML then writes plain differences from
            // YLow. An empty series has no extremes to dereference, hence the check above.
            auto [low, high] = std::minmax_element(values.begin(), values.end());
            YLow = *low;
            YScale = (*high - *low) * 0.0001;
        }
        return;
    }
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXSpectrum::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    auto putDouble = [&](uint16_t tag, double value) {
        sink.PutTag(tag);
        sink.PutUINT16(8);
        sink.PutFLOAT64(value);
    };
    putDouble(SVXProp::XSpacing, XSpacing);
    putDouble(SVXProp::XLow, XLow);
    // Zero or empty is the default of the members from here on, so leaving them out reads back the
    // same in a new object.
    if (XType != 0)
        sink.PutUINT16(SVXProp::XType, static_cast<uint16_t>(XType));
    if (YType != 0)
        sink.PutUINT16(SVXProp::YType, static_cast<uint16_t>(YType));
    if (Class != 0)
        sink.PutUINT16(SVXProp::Class, static_cast<uint16_t>(Class));
    if (!XAxisLabel.empty())
        sink.Put(SVXProp::XAxisLabel, XAxisLabel);
    if (!YAxisLabel.empty())
        sink.Put(SVXProp::YAxisLabel, YAxisLabel);
    // Scale before data: the reader derives its own YLow and YScale if YScale is still 0 when
    // SpectrumData arrives.
    if (YLow != 0)
        putDouble(SVXProp::YLow, YLow);
    if (YScale != 0)
        putDouble(SVXProp::YScale, YScale);
    if (values.empty())
        return;
    sink.PutTag(SVXProp::SpectrumData);
    // 8192 values already take 65536 bytes, one more than a 16-bit length can state, so the fixed
    // length field of putDouble would not do here.
    sink.PutLength(8 * values.size());
    for (double value : values)
        sink.PutFLOAT64(value);
}

void SVXSpectrum::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    SVXWriteAttribute(out, SVXTagToAttributeName(SVXProp::XSpacing), FormatPrecise(XSpacing));
    SVXWriteAttribute(out, SVXTagToAttributeName(SVXProp::XLow), FormatPrecise(XLow));
    SVXSpectrumXTypeTable().WriteAttribute(out, SVXProp::XType, XType);
    SVXSpectrumYTypeTable().WriteAttribute(out, SVXProp::YType, YType);
    SVXSpectrumClassTable().WriteAttribute(out, SVXProp::Class, Class);
    if (!XAxisLabel.empty())
        SVXWriteTextAttribute(out, SVXProp::XAxisLabel, XAxisLabel.str);
    if (!YAxisLabel.empty())
        SVXWriteTextAttribute(out, SVXProp::YAxisLabel, YAxisLabel.str);
    if (YLow != 0)
        SVXWriteNumberAttribute(out, SVXProp::YLow, YLow);
    if (YScale != 0)
        SVXWriteNumberAttribute(out, SVXProp::YScale, YScale);
}

void SVXSpectrum::WriteXMLContent(std::ostream& out) const
{
    // The represents entries first, so that XML keeps them as binary does.
    SVXGraphicObject::WriteXMLContent(out);
    // Without a scale the differences from YLow go out as doubles, with a line break before each
    // group.
    if (YScale == 0 || YScale == 1) {
        for (size_t i = 0; i < values.size(); ++i) {
            if (i % kValuesPerDoubleLine == 0)
                out << SVXNewline;
            else
                out << ' ';
            out << SVXFormatDefault(values[i] - YLow);
        }
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % kValuesPerIntegerLine != 0)
            out << ' ';
        // Adding 0.5 before floor rounds to the nearest integer. With YLow 10 and YScale 0.5, 11.2
        // becomes 2 and reads back as 11, so XML can shift a value by up to half of YScale.
        out << std::to_string(SVXTruncate(std::floor((values[i] - YLow) / YScale + 0.5)));
        if (i % kValuesPerIntegerLine == kValuesPerIntegerLine - 1 || i + 1 == values.size())
            out << SVXNewline;
    }
}

void SVXSpectrum::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    pending_.clear();
    switch (tag) {
    case SVXProp::XSpacing: XSpacing = SVXAtof(text); return;
    case SVXProp::XLow: XLow = SVXAtof(text); return;
    case SVXProp::YLow: YLow = SVXAtof(text); return;
    case SVXProp::YScale: YScale = SVXAtof(text); return;
    case SVXProp::XType: XType = SVXSpectrumXTypeTable().ValueOf(text); return;
    case SVXProp::YType: YType = SVXSpectrumYTypeTable().ValueOf(text); return;
    case SVXProp::Class: Class = SVXSpectrumClassTable().ValueOf(text); return;
    case SVXProp::XAxisLabel: XAxisLabel = SVXString(SVXReadTextValue(text)); return;
    case SVXProp::YAxisLabel: YAxisLabel = SVXString(SVXReadTextValue(text)); return;
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}

void SVXSpectrum::ReadXMLCharacterData(const std::string& text)
{
    // Take "1.5 2." followed by "75 3": the first piece yields 1.5 and keeps " 2.", the second
    // makes " 2.75 3", yields 2.75 and keeps " 3" for FinishReading.
    pending_ += text;
    auto last = std::find_if(pending_.rbegin(), pending_.rend(), IsSpectrumBlank);
    if (last == pending_.rend())
        return;
    size_t cut = static_cast<size_t>(pending_.rend() - last) - 1;  // index of the last blank
    ParseValues(pending_.substr(0, cut));
    pending_.erase(0, cut);
}

void SVXSpectrum::FinishReading()
{
    // No blank followed the last number, so only the end of the element shows that it is complete.
    if (!pending_.empty())
        ParseValues(pending_);
    pending_.clear();
}

void SVXSpectrum::ParseValues(const std::string& text)
{
    std::vector<double> parsed = SVXParseNumbers(text);
    // A YScale of 0 means no scale; multiplying by it would turn all values into YLow.
    bool scaled = YScale != 0 && YScale != 1;
    for (double value : parsed) {
        // Multiply, then add, the reverse of writing: 5000 with YScale 0.002 and YLow 10 gives 20.
        if (scaled)
            value *= YScale;
        if (YLow != 0)
            value += YLow;
        values.push_back(value);
    }
}
