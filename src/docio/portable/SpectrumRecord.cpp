/*
 * Turns a spectrum model into the properties of its record and back. Writing leaves out a class of
 * 0 and a colour of 3, and reading takes a missing class as 0, so both sides must agree on that
 * default. Reading collects the numbers, points and labels in locals and creates the model only
 * once they have passed, so a refused record gives null and a reason instead of a half-filled
 * model. The swap flag applies to the doubles and the labels alike.
 */
#include "docio/portable/SpectrumRecord.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "docio/portable/PropertyText.h"
#include "graphics/spectra/Spectrum.h"
#include "interchange/SVXTags.h"

namespace {

constexpr int16_t kDefaultColor = 3;
constexpr size_t kDoubleSize = 8;

// Built by shifts, so the result does not depend on the machine's byte order: byte i of the
// little-endian form lands at bit 8 * i. With swap the bytes are taken from the far end: 1.0 is 00
// 00 00 00 00 00 F0 3F unswapped and 3F F0 followed by six zeros swapped. The caller ensures that
// eight bytes are there from at.
double DoubleAt(CSVXValues<uint8_t> bytes, size_t at, bool swap) {
    uint64_t bits = 0;
    for (size_t i = 0; i < kDoubleSize; ++i) {
        const uint64_t byte = bytes[at + (swap ? kDoubleSize - 1 - i : i)];
        bits |= byte << (8 * i);
    }
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A double property of exactly eight bytes holding a finite number.
bool ReadDouble(const CSVXObject& record, uint16_t tag, bool swap, double& value, const char* name,
                std::string& problem) {
    const CSVXProperty* property = record.FindProperty(tag);
    if (!property) {
        problem = std::string("the spectrum has no ") + name;
        return false;
    }
    if (property->Bytes().size() != kDoubleSize) {
        problem = std::string("the spectrum's ") + name + " is not a double";
        return false;
    }
    value = DoubleAt(property->Bytes(), 0, swap);
    if (!std::isfinite(value)) {
        problem = std::string("the spectrum's ") + name + " is not a finite number";
        return false;
    }
    return true;
}

// A property too short for one double is a valid list of no points; only a missing one is refused.
// 20 bytes give two points.
bool ReadPoints(const CSVXObject& record, bool swap, std::vector<double>& points, std::string& problem) {
    const CSVXProperty* property = record.FindProperty(SVXProp::SpectrumData);
    if (!property) {
        problem = "the spectrum has no y values";
        return false;
    }
    const CSVXValues<uint8_t> bytes = property->Bytes();
    const size_t count = bytes.size() / kDoubleSize; // bytes beyond the last whole double are ignored
    // Checked before the resize, so an oversized property is refused without allocating for it.
    if (count > static_cast<size_t>(kSpectrumMaxPoints)) {
        problem = "the spectrum has more y values than a spectrum may hold";
        return false;
    }
    points.resize(count);
    for (size_t i = 0; i < count; ++i) {
        points[i] = DoubleAt(bytes, i * kDoubleSize, swap);
        if (!std::isfinite(points[i])) {
            problem = "a y value of the spectrum is not a finite number";
            return false;
        }
    }
    return true;
}

} // namespace

void SpectrumRecord_Write(SVXRecordWriter& records, const Spectrum& spectrum, const DRect& frame, int16_t color) {
    if (spectrum.SpectrumClass() != 0) records.WriteInt16(SVXProp::Class, spectrum.SpectrumClass());
    records.WriteDouble(SVXProp::XSpacing, spectrum.XSpacing());
    records.WriteDouble(SVXProp::XLow, spectrum.XLow());
    records.WriteInt16(SVXProp::XType, spectrum.XType());
    records.WriteInt16(SVXProp::YType, static_cast<int32_t>(spectrum.YType()));
    if (color != kDefaultColor) records.WriteInt16(SVXProp::color, color);
    records.WriteRect(SVXProp::BoundingBox, frame);
    if (spectrum.HasXAxisLabel()) records.WriteString(SVXProp::XAxisLabel, spectrum.XAxisLabel());
    if (spectrum.HasYAxisLabel()) records.WriteString(SVXProp::YAxisLabel, spectrum.YAxisLabel());
    std::string values;
    values.reserve(spectrum.Points().size() * kDoubleSize);
    for (const double y : spectrum.Points()) AppendSVXDouble(values, y);
    // Written even when values is empty, because ReadPoints refuses a record without this
    // property.
    records.WriteProperty(SVXProp::SpectrumData, values);
}

std::unique_ptr<Spectrum> SpectrumRecord_ReadModel(const CSVXObject& record, bool swap, std::string& problem) {
    problem.clear();
    double spacing = 0.0, low = 0.0;
    if (!ReadDouble(record, SVXProp::XSpacing, swap, spacing, "x spacing", problem)) return nullptr;
    if (!ReadDouble(record, SVXProp::XLow, swap, low, "first x", problem)) return nullptr;
    std::vector<double> points;
    if (!ReadPoints(record, swap, points, problem)) return nullptr;
    std::string xLabel, yLabel;
    // An OSErr raised while reading a label becomes a reason like the other refusals; exceptions
    // of other types pass through.
    try {
        xLabel = ReadStringProperty(record, SVXProp::XAxisLabel, swap);
        yLabel = ReadStringProperty(record, SVXProp::YAxisLabel, swap);
    } catch (OSErr) {
        problem = "an axis label of the spectrum is damaged";
        return nullptr;
    }
    // A spectrum without a class is of the unknown class: a generic one.
    const int32_t classCode =
        record.HasProperty(SVXProp::Class) ? static_cast<int16_t>(record.GetPropertyValue(SVXProp::Class)) : 0;
    std::unique_ptr<Spectrum> spectrum = Spectrum_NewOfClass(classCode);
    spectrum->SetXSpacing(spacing);
    spectrum->SetXLow(low);
    // The narrowing cast restores the sign of a 16-bit value: 0xFFFF becomes -1. Without the
    // property the model keeps the kind it was created with.
    if (record.HasProperty(SVXProp::XType))
        spectrum->SetXType(static_cast<int16_t>(record.GetPropertyValue(SVXProp::XType)));
    if (record.HasProperty(SVXProp::YType))
        spectrum->SetYType(static_cast<int16_t>(record.GetPropertyValue(SVXProp::YType)));
    spectrum->SetPoints(std::move(points));
    spectrum->SetXAxisLabel(xLabel);
    spectrum->SetYAxisLabel(yLabel);
    return spectrum;
}
