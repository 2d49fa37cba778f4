// SVXBorder: one border line of a frame (its side, line type, width and
// colour); an interchange object with no place of its own on the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "interchange/SVXEnumTable.h"
#include "interchange/SVXObject.h"

class SVXBorder : public SVXObject {
public:
    explicit SVXBorder(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "border"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    int32_t LineType = 0;                // line type table
    int32_t LineWidth = 1;               // 16.16 points; written when hasLineWidth
    bool hasLineWidth = false;
    std::optional<uint16_t> color;       // colour-table index
    int32_t Side = 0;                    // side table

protected:
    SVXBorder(const SVXBorder&) = default;
};

// undefined, top, left, bottom, right; default undefined.
const SVXEnumTable& SVXSideTable();
