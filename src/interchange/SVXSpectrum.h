// SVXSpectrum: an evenly spaced series of y values with its x spacing, first
// x, axis kinds, labels and class; in XML the values are the element's
// content, written compactly as integers against YLow and YScale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/SVXEnumTable.h"
#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXString.h"

class SVXSpectrum : public SVXGraphicObject {
public:
    explicit SVXSpectrum(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    void FinishReading() override;
    const char* XMLElementName() const override { return "spectrum"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    bool HasXMLContent() const override { return true; }
    void WriteXMLContent(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;
    void ReadXMLCharacterData(const std::string& text) override;

    double XSpacing = 0;
    double XLow = 0;
    int32_t XType = 0;   // x type table
    int32_t YType = 0;   // y type table
    int32_t Class = 0;   // class table
    SVXString XAxisLabel;
    SVXString YAxisLabel;
    double YLow = 0;     // the XML content holds (y - YLow) / YScale
    double YScale = 0;   // 0 or 1: the XML content holds plain doubles
    std::vector<double> values;  // absolute y values

protected:
    SVXSpectrum(const SVXSpectrum&) = default;

private:
    // Appends the numbers of a text, scaled back to absolute values.
    void ParseValues(const std::string& text);

    // Character data not parsed yet (a number may be cut between pieces).
    std::string pending_;
};

const SVXEnumTable& SVXSpectrumXTypeTable();
const SVXEnumTable& SVXSpectrumYTypeTable();
const SVXEnumTable& SVXSpectrumClassTable();
