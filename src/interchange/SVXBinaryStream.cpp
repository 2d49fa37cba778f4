/*
 * Reads and writes the tagged binary form of the object tree. After a header check, the factory
 * makes the root, and ReadContent then takes records until a zero tag, handling properties in
 * place and recursing for child objects. Write produces the same nesting. Format errors travel as
 * exceptions up to SVXReadDocument, which rethrows them or returns null.
 */
#include "interchange/SVXBinaryStream.h"

#include <cstring>
#include <stdexcept>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXObjectFactory.h"
#include "interchange/SVXStandardObjects.h"

namespace {

// Set in the tag of an object, clear in the tag of a property.
constexpr uint16_t kObjectBit = 0x8000;

[[noreturn]] void ThrowFormatError()
{
    throw std::runtime_error("SVX data format error");
}

}  // namespace


void SVXObject::ReadPropertyRecord(SVXDataSource& source, uint16_t tag)
{
    size_t length = source.GetUINT16();
    // 0xFFFF is an escape: the real length follows in 32 bits. A property of 70000 bytes needs
    // this form.
    if (length == 0xFFFF)
        length = source.GetUINT32();
    if (length > kSVXMaxPropertyLength)
        ThrowFormatError();
    // A length the data cannot hold fails here, before anything is allocated.
    source.Require(length);
    ReadBinaryProperty(source, tag, length);
}

void SVXObject::ReadContent(SVXDataSource& source, SVXObjectFactory& factory, int depth)
{
    for (;;) {
        uint16_t tag = source.GetUINT16();
        if (tag == 0)
            return;
        if ((tag & kObjectBit) == 0) {
            ReadPropertyRecord(source, tag);
            continue;
        }
        // Each level of nesting is a recursive call, so the limit keeps deeply nested input from
        // using up the stack.
        if (depth >= kMaxReadDepth)
            ThrowFormatError();
        uint32_t id = source.GetUINT32();
        std::unique_ptr<SVXObject> child = factory.CreateReadObject(tag, id);
        child->ReadContent(source, factory, depth + 1);
        // Runs when the child's content is complete but before the parent receives it. If reading
        // throws, the unique_ptr frees the partial child.
        child->FinishReading();
        AddChild(std::move(child));
    }
}

void SVXObject::Write(SVXDataSink& sink) const
{
    sink.PutTag(tag_);
    sink.PutUINT32(id_);
    WriteBinaryProperties(sink);
    for (const auto& [tag, child] : ChildRange())
        child->Write(sink);
    // The zero tag that ends the loop in ReadContent; without it the next sibling would be read as
    // a child.
    sink.PutTag(0);
}

std::unique_ptr<SVXObject> SVXObjectFactory::ReadObject(SVXDataSource& source)
{
    uint16_t tag = source.GetUINT16();
    std::unique_ptr<SVXObject> root;
    if (tag & kObjectBit) {
        uint32_t id = source.GetUINT32();
        root = CreateReadObject(tag, id);
    } else {
        // Data may start with a property instead of an object. A root with ID 0 is then supplied,
        // and the property is read here because its tag has already been consumed.
        root = CreateReadObject(0x8000, 0);
        root->ReadPropertyRecord(source, tag);
    }
    root->ReadContent(source, *this);
    return root;
}

std::unique_ptr<SVXDocument> SVXReadDocument(SVXDataSource& source, bool rethrow, size_t maxObjects)
{
    try {
        SVXObjectFactory factory;
        factory.SetReadObjectLimit(maxObjects);
        SVXRegisterStandardObjects(factory);
        char header[kSVXHeaderSize];
        source.GetBytes(header, sizeof header);
        if (std::memcmp(header, kSVXMagic, sizeof kSVXMagic) != 0)
            throw std::runtime_error("Not a SVX file");
        std::unique_ptr<SVXObject> root = factory.ReadObject(source);
        if (auto* document = dynamic_cast<SVXDocument*>(root.get())) {
            // Ownership moves to the typed pointer, so root must let go first or the document
            // would be deleted twice.
            root.release();
            return std::unique_ptr<SVXDocument>(document);
        }
        // A root of another type gives null even when rethrow is set, as nothing was thrown.
        return nullptr;
    } catch (const std::exception&) {
        if (rethrow)
            throw;
        return nullptr;
    }
}
