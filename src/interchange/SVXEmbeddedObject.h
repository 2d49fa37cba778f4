// SVXEmbeddedObject: a picture or embedded document on the page, held as up
// to three blocks of raw bytes (Macintosh picture, Windows metafile, OLE object).
#pragma once

#include <cstdint>
#include <string>

#include "interchange/SVXGraphicObject.h"

class SVXEmbeddedObject : public SVXGraphicObject {
public:
    explicit SVXEmbeddedObject(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "embeddedobject"; }
    // The blocks as hexadecimal texts.
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    std::string MacPICT;
    std::string WindowsMetafile;
    std::string OLEObject;

protected:
    SVXEmbeddedObject(const SVXEmbeddedObject&) = default;
};
