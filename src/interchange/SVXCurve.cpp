/*
 * Reads and writes a curve's type and points in the binary and XML forms, leaving other properties
 * to SVXGraphicObject. Both readers append to CurvePoints, and both writers omit a zero type and
 * an empty list, which match the defaults of a new object. The binary form stores y before x,
 * while the XML form lists x first.
 */
#include "interchange/SVXCurve.h"

#include <stdexcept>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace {

[[noreturn]] void ThrowBadPoints()
{
    throw std::runtime_error("Incorrect size for Curve_Points");
}

}  // namespace

SVXCurve::SVXCurve(uint32_t id) : SVXGraphicObject(SVXObj::Curve, id) {}

std::unique_ptr<SVXObject> SVXCurve::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXCurve(*this));
}

void SVXCurve::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    switch (tag) {
    case SVXProp::CurveType: CurveType = static_cast<int16_t>(source.GetUINT(length)); return;
    case SVXProp::CurvePoints: {
        if (length < 2)
            ThrowBadPoints();
        size_t n = source.GetUINT16();
        // The count and the declared length must agree, so 3 points need exactly 26 bytes.
        // Checking this before reserve keeps a bad count from claiming memory.
        if (length != 8 * n + 2)
            ThrowBadPoints();
        CurvePoints.reserve(CurvePoints.size() + n);
        for (size_t i = 0; i < n; ++i) {
            // Read in separate statements because the order matters: y comes first in the data.
            int32_t y = source.GetINT32();
            int32_t x = source.GetINT32();
            CurvePoints.push_back({x, y});
        }
        return;
    }
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXCurve::WriteBinaryProperties(SVXDataSink& sink) const
{
    // Tested before anything is written, so a refused curve leaves no partial output in the sink.
    if (CurvePoints.size() > 0xFFFF)
        throw std::length_error("Too many points for Curve_Points");
    SVXGraphicObject::WriteBinaryProperties(sink);
    if (CurveType != 0)
        sink.PutUINT16(SVXProp::CurveType, static_cast<uint16_t>(CurveType));
    if (CurvePoints.empty())
        return;
    // 8191 points make 65530 bytes and still fit the short length form; 8192 make 65538 and need
    // the long one.
    sink.PutTag(SVXProp::CurvePoints);
    // Long lists take the 32-bit length form.
    sink.PutLength(8 * CurvePoints.size() + 2);
    sink.PutUINT16(static_cast<uint16_t>(CurvePoints.size()));
    for (const SVXPoint& point : CurvePoints) {
        sink.PutUINT32(static_cast<uint32_t>(point.y));
        sink.PutUINT32(static_cast<uint32_t>(point.x));
    }
}

void SVXCurve::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    if (CurveType != 0)
        SVXWriteIntAttribute(out, SVXProp::CurveType, CurveType);
    if (CurvePoints.empty())
        return;
    std::string list;
    for (const SVXPoint& point : CurvePoints) {
        if (!list.empty())
            list += ' ';
        list += SVXFormatFixed(point.x) + ' ' + SVXFormatFixed(point.y);
    }
    SVXWriteAttribute(out, SVXTagToAttributeName(SVXProp::CurvePoints), list);
}

void SVXCurve::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case SVXProp::CurveType: CurveType = static_cast<int16_t>(SVXAtoi(text)); return;
    case SVXProp::CurvePoints: {
        // Pairs of x and y; a number without its partner is dropped.
        std::vector<double> numbers = SVXParseNumbers(text);
        // Scales to 16.16 fixed point, so 1.5 becomes 98304. Writing the test as i + 1 < size also
        // copes with an empty list.
        for (size_t i = 0; i + 1 < numbers.size(); i += 2)
            CurvePoints.push_back({SVXTruncate(numbers[i] * 65536.0), SVXTruncate(numbers[i + 1] * 65536.0)});
        return;
    }
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}
