/*
 * Reads and writes the text properties of sequence marks and cross references in binary and XML.
 * Both classes send binary values through SVXReadBareText and SVXWriteBareText, which accept plain
 * or styled values but write the styled form. SVXCrossReference finds its texts through two
 * parallel arrays, one of tags and one of member pointers. Other tags go to SVXGraphicObject,
 * whose properties are written first.
 */
#include "interchange/SVXSequence.h"

#include <algorithm>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXString.h"
#include "interchange/SVXTags.h"

namespace {

// The four texts of a cross reference, in writing order.
std::string SVXCrossReference::*const kReferenceTexts[] = {
    &SVXCrossReference::CrossReferenceContainer,
    &SVXCrossReference::CrossReferenceDocument,
    &SVXCrossReference::CrossReferenceIdentifier,
    &SVXCrossReference::CrossReferenceSequence,
};
// Index i here belongs to index i of kReferenceTexts; a new text needs an entry at the same place
// in both.
const uint16_t kReferenceTags[] = {
    SVXProp::CrossReferenceContainer,
    SVXProp::CrossReferenceDocument,
    SVXProp::CrossReferenceIdentifier,
    SVXProp::CrossReferenceSequence,
};

// Returns a null member pointer for a foreign tag, which the callers test before they use it.
std::string SVXCrossReference::* ReferenceText(uint16_t tag)
{
    for (size_t i = 0; i < std::size(kReferenceTags); ++i) {
        if (kReferenceTags[i] == tag)
            return kReferenceTexts[i];
    }
    return nullptr;
}

}  // namespace

std::string SVXReadBareText(SVXDataSource& source, size_t length)
{
    std::string text = source.GetString(length);
    // A styled string starts with its little-endian run count, so a zero second byte means a count
    // below 256. A one-byte value is too short for a count and stays as it is.
    if (text.size() >= 2 && text[1] == 0) {
        size_t runs = static_cast<unsigned char>(text[0]);
        // Two count bytes and 10 bytes a run: with one run, 12 bytes go and the rest is the text.
        // A count larger than the value can hold leaves an empty text.
        text.erase(0, std::min(text.size(), 2 + 10 * runs));
    }
    return text;
}

// "A1" goes out as two zero count bytes and then the text, so SVXReadBareText drops exactly those
// two. An empty text writes no record.
void SVXWriteBareText(SVXDataSink& sink, uint16_t tag, const std::string& text)
{
    // Long texts take the 32-bit length form.
    if (!text.empty())
        sink.Put(tag, SVXString(text));
}

SVXSequence::SVXSequence(uint32_t id) : SVXGraphicObject(SVXObj::Sequence, id) {}

std::unique_ptr<SVXObject> SVXSequence::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXSequence(*this));
}

void SVXSequence::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    if (tag == SVXProp::SequenceIdentifier)
        SequenceIdentifier = SVXReadBareText(source, length);
    else
        SVXGraphicObject::ReadBinaryProperty(source, tag, length);
}

void SVXSequence::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    SVXWriteBareText(sink, SVXProp::SequenceIdentifier, SequenceIdentifier);
}

void SVXSequence::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    if (!SequenceIdentifier.empty())
        SVXWriteTextAttribute(out, SVXProp::SequenceIdentifier, SequenceIdentifier);
}

void SVXSequence::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    if (tag == SVXProp::SequenceIdentifier)
        SequenceIdentifier = SVXReadTextValue(text);
    else
        SVXGraphicObject::ReadXMLAttribute(tag, text);
}

SVXCrossReference::SVXCrossReference(uint32_t id) : SVXGraphicObject(SVXObj::CrossReference, id) {}

std::unique_ptr<SVXObject> SVXCrossReference::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXCrossReference(*this));
}

void SVXCrossReference::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    if (auto member = ReferenceText(tag))
        this->*member = SVXReadBareText(source, length);
    else
        SVXGraphicObject::ReadBinaryProperty(source, tag, length);
}

void SVXCrossReference::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    for (size_t i = 0; i < std::size(kReferenceTags); ++i)
        SVXWriteBareText(sink, kReferenceTags[i], this->*kReferenceTexts[i]);
}

void SVXCrossReference::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    for (size_t i = 0; i < std::size(kReferenceTags); ++i) {
        const std::string& text = this->*kReferenceTexts[i];
        if (!text.empty())
            SVXWriteTextAttribute(out, kReferenceTags[i], text);
    }
}

void SVXCrossReference::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    if (auto member = ReferenceText(tag))
        this->*member = SVXReadTextValue(text);
    else
        SVXGraphicObject::ReadXMLAttribute(tag, text);
}
