// SVXText: a piece of styled text on the page (caption, atom label or
// annotation), with its layout settings and line starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interchange/SVXCompactVector.h"
#include "interchange/SVXEnumTable.h"
#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXString.h"

class SVXText : public SVXGraphicObject {
public:
    explicit SVXText(uint32_t id, const std::string& text = std::string());

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "t"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    bool HasXMLContent() const override { return true; }
    void WriteXMLContent(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void AppendStyledText(const SVXString& text) override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    SVXString Text;
    int32_t RotationAngle = 0;
    int32_t Justification = 0;     // justification table
    int32_t LineHeight = 0;        // 0 variable, 1 automatic, else 16.16 points
    int32_t WordWrapWidth = 0;     // 16.16 points, 0 none
    SVXCompactVector<uint16_t> LineStarts;
    int32_t LabelAlignment = 0;    // label alignment table

protected:
    SVXText(const SVXText&) = default;
    std::optional<SVXRect>* OwnBounds() override { return &bounds_; }

private:
    std::optional<SVXRect> bounds_;  // BoundingBox
};

// Auto, Left, Center, Right, Above, Below, Best; default Auto.
const SVXEnumTable& SVXLabelAlignmentTable();
