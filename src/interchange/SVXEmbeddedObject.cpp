/*
 * Three byte strings are kept in step with their property tags through one table, which both the
 * binary and the XML form walk. Reading looks the tag up and fills the matching string, or passes
 * the tag on to the base class. Writing lets the base class go first, then puts out the non-empty
 * strings in table order.
 */
#include "interchange/SVXEmbeddedObject.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace {

// Pairs a tag with a pointer to member, so a further block needs a new row and no change to the
// four read and write methods.
struct Block {
    uint16_t tag;
    std::string SVXEmbeddedObject::*member;
};

// In writing order.
const Block kBlocks[] = {
    {SVXProp::MacPICT, &SVXEmbeddedObject::MacPICT},
    {SVXProp::WindowsMetafile, &SVXEmbeddedObject::WindowsMetafile},
    {SVXProp::OLEObject, &SVXEmbeddedObject::OLEObject},
};

const Block* FindBlock(uint16_t tag)
{
    for (const Block& block : kBlocks) {
        if (block.tag == tag)
            return &block;
    }
    return nullptr;
}

}  // namespace

SVXEmbeddedObject::SVXEmbeddedObject(uint32_t id) : SVXGraphicObject(SVXObj::EmbeddedObject, id) {}

// The copy constructor is protected, out of reach of std::make_unique, hence the plain new.
std::unique_ptr<SVXObject> SVXEmbeddedObject::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXEmbeddedObject(*this));
}

void SVXEmbeddedObject::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    // Assignment replaces the bytes, so if a tag comes twice the last one wins.
    if (const Block* block = FindBlock(tag))
        this->*block->member = source.GetString(length);
    else
        SVXGraphicObject::ReadBinaryProperty(source, tag, length);
}

void SVXEmbeddedObject::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    for (const Block& block : kBlocks) {
        // An empty block is left out; a reader then keeps the member's initial empty string, which
        // is the same state.
        if (!(this->*block.member).empty())
            sink.PutRaw(block.tag, this->*block.member);
    }
}

void SVXEmbeddedObject::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    for (const Block& block : kBlocks) {
        if (!(this->*block.member).empty())
            SVXWriteAttribute(out, SVXTagToAttributeName(block.tag), SVXBytesToHex(this->*block.member));
    }
}

void SVXEmbeddedObject::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    if (const Block* block = FindBlock(tag))
        this->*block->member = SVXHexToBytes(text);
    else
        SVXGraphicObject::ReadXMLAttribute(tag, text);
}
