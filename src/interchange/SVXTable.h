// Layout objects of the interchange format: SVXTable (a drawn table whose
// cells are its child pages), SVXSplitter (a splitter line of a page and the
// page definition of the region it opens) and SVXTemplateGrid (the grid of a
// template document).
#pragma once

#include <cstdint>
#include <string>

#include "interchange/SVXGraphicObject.h"

class SVXTable : public SVXGraphicObject {
public:
    explicit SVXTable(uint32_t id);

    const char* XMLElementName() const override { return "table"; }
    std::unique_ptr<SVXObject> Clone() const override;

protected:
    SVXTable(const SVXTable&) = default;
};

class SVXSplitter : public SVXObject {
public:
    explicit SVXSplitter(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "splitter"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    SVXPoint position;           // p, always written
    uint8_t PageDefinition = 0;  // page definition table

protected:
    SVXSplitter(const SVXSplitter&) = default;
};

class SVXTemplateGrid : public SVXObject {
public:
    explicit SVXTemplateGrid(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "templategrid"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    int32_t PaneHeight = 0;  // raw 32-bit value in both forms
    int16_t NumRows = 0;
    int16_t NumColumns = 0;
    SVXPoint extent;         // one cell, 16.16 points

protected:
    SVXTemplateGrid(const SVXTemplateGrid&) = default;
};
