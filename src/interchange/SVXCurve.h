// SVXCurve: a drawn curve of the interchange format, given by its control
// points in 16.16 fixed-point points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/SVXGraphicObject.h"

class SVXCurve : public SVXGraphicObject {
public:
    explicit SVXCurve(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    // Raises std::length_error "Too many points for Curve_Points" for more
    // points than the 16-bit count holds.
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "curve"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    int16_t CurveType = 0;              // curve type flags
    std::vector<SVXPoint> CurvePoints;  // in drawing order

protected:
    SVXCurve(const SVXCurve&) = default;
};
