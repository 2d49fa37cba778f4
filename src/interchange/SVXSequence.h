// SVXSequence (a numbered sequence mark, identified by a text) and
// SVXCrossReference (a reference to such a mark by container, document,
// identifier and sequence texts): drawn interchange objects whose content
// is text in the document's code page.
#pragma once

#include <cstdint>
#include <string>

#include "interchange/SVXGraphicObject.h"

class SVXSequence : public SVXGraphicObject {
public:
    explicit SVXSequence(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "sequence"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    std::string SequenceIdentifier;

protected:
    SVXSequence(const SVXSequence&) = default;
};

class SVXCrossReference : public SVXGraphicObject {
public:
    explicit SVXCrossReference(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "crossreference"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    std::string CrossReferenceContainer;
    std::string CrossReferenceDocument;
    std::string CrossReferenceIdentifier;
    std::string CrossReferenceSequence;

protected:
    SVXCrossReference(const SVXCrossReference&) = default;
};

// A text property's bytes: a value whose second byte is 0 is a styled string,
// and its count and style runs are dropped; any other value is the text.
std::string SVXReadBareText(SVXDataSource& source, size_t length);
// Writes a non-empty text as a styled string without runs.
void SVXWriteBareText(SVXDataSink& sink, uint16_t tag, const std::string& text);
