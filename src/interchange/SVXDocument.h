// SVXDocument: the root of an interchange tree, with the document-wide
// settings and the colour and font tables the tree refers to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "interchange/SVXColorTable.h"
#include "interchange/SVXDrawingSettings.h"
#include "interchange/SVXFontTable.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXString.h"

class SVXDocument : public SVXObject {
public:
    static constexpr size_t kPrintInfoSize = 120;

    explicit SVXDocument(uint32_t id = 0);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "SVXML"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    bool HasXMLContent() const override;
    void WriteXMLContent(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    SVXString creationProgram, name, comment;
    std::optional<SVXRect> bounds;
    std::optional<SVXPoint> windowPosition, windowSize;  // whole pixels
    std::optional<bool> windowIsZoomed;
    std::optional<int16_t> magnification;
    SVXDrawingSettings settings;
    std::optional<SVXRect> printMargins;
    std::optional<SVXPoint> fixInPlaceExtent;
    std::optional<std::string> printInfo;  // exactly kPrintInfoSize bytes
    SVXColorTable colorTable;
    SVXFontTable fontTable;

protected:
    SVXDocument(const SVXDocument&) = default;

private:
    void ReadColorTable(SVXDataSource& source, size_t length);
    void ReadFontTable(SVXDataSource& source, size_t length);
    void WriteColorTable(SVXDataSink& sink) const;
    void WriteFontTable(SVXDataSink& sink) const;
};
