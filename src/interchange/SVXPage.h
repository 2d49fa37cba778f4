// SVXPage: a page of an interchange document, the container of one drawing's
// objects, with its size, printed-page layout, header and footer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "interchange/SVXEnumTable.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXString.h"

class SVXPage : public SVXObject {
public:
    explicit SVXPage(uint32_t id);

    void SetBoundingBox(const SVXRect& rect) { Bounds = rect; }
    void SetBackgroundColor(int32_t index) { BackgroundColor = index; }
    void SetBoundsInParent(const SVXRect& rect) { BoundsInParent = rect; }

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "page"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    std::optional<SVXRect> Bounds;
    std::optional<int32_t> BackgroundColor;
    std::optional<int32_t> Width, Height, HeaderPosition, FooterPosition, PageOverlap;
    SVXString Header, Footer;
    std::optional<bool> PrintTrimMarks;
    int32_t DrawingSpace = 0;               // 0 pages, other poster
    std::optional<int16_t> HeightPages, WidthPages;
    std::vector<int32_t> SplitterPositions; // 16.16 points
    uint8_t PageDefinition = 0;             // page definition table
    std::optional<SVXRect> BoundsInParent;

protected:
    SVXPage(const SVXPage&) = default;
};

// Undefined, Center, TL4, ... UserDefined; default Undefined.
const SVXEnumTable& SVXPageDefinitionTable();
