/*
 * Turns the parser's element and text callbacks into a tree of SVXObjects. While a handler is open
 * it receives every event; otherwise a name with a known tag opens an object, and the innermost
 * open object takes children, text and the closing call. The first object becomes the root, which
 * the parser owns, so the stack of open objects holds only borrowed pointers into that tree.
 */
#include "interchange/SVXMLParser.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "interchange/SVXDocument.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXMLHandlers.h"
#include "interchange/SVXStandardObjects.h"
#include "interchange/SVXTags.h"

void SVXMLElementHandler::StartChild(const char*, const char**)
{
    // One handler per child element keeps the stack in step with EndElement, which pops one for
    // each end tag.
    parser_.PushHandler(std::make_unique<SVXMLUnknownHandler>(parser_));
}

SVXMLParser::SVXMLParser() : expatpp(true)
{
    SVXRegisterStandardObjects(factory_);
}

SVXMLParser::~SVXMLParser()
{
    // Handlers first: they may refer to objects of the tree.
    handlers_.clear();
}

void SVXMLParser::PushHandler(std::unique_ptr<SVXMLElementHandler> handler)
{
    handlers_.push_back(std::move(handler));
}

void SVXMLParser::StartElement(const XML_Char* name, const XML_Char** attributes)
{
    if (!handlers_.empty()) {
        handlers_.back()->StartChild(name, attributes);
        return;
    }
    // Asked before the tag lookup, so a name taken here never becomes an object.
    if (std::unique_ptr<SVXMLElementHandler> handler = SVXMLCreateTopHandler(*this, name, attributes)) {
        PushHandler(std::move(handler));
        return;
    }
    uint16_t tag = SVXElementNameToTag(name);
    if (tag == 0 || tag == SVXObj::UnknownElement) {
        PushHandler(std::make_unique<SVXMLUnknownHandler>(*this));
        return;
    }
    StartObject(tag, attributes);
}

void SVXMLParser::StartObject(uint16_t tag, const XML_Char** attributes)
{
    // With 255 objects open another may still start; with 256 open the next one throws.
    if (objects_.size() >= kMaxObjectDepth)
        throw std::runtime_error("SVXML objects nested too deeply");
    uint32_t id = 0;
    // Collected first because the object needs its id at creation. The map then hands the values
    // over in ascending tag order, and try_emplace keeps the first of two names that share a tag.
    std::map<uint16_t, std::string> values;
    for (const XML_Char** a = attributes; a && a[0]; a += 2) {
        if (std::strcmp(a[0], "id") == 0) {
            id = static_cast<uint32_t>(SVXAtoi(a[1]));
            continue;
        }
        // Names without a table tag: the writer's fallback names map back to
        // their tag; any other name is dropped (tag 0 would end the object).
        uint16_t propertyTag = SVXAttributeNameToTag(a[0]);
        if (propertyTag == 0)
            propertyTag = SVXFallbackNameToTag(a[0]);
        if (propertyTag != 0)
            values.try_emplace(propertyTag, a[1]);
    }
    std::unique_ptr<SVXObject> object = factory_.CreateReadObject(tag, id);
    for (const auto& [propertyTag, text] : values)
        object->ReadXMLAttribute(propertyTag, text);
    SVXObject* raw = object.get();
    if (objects_.empty()) {
        if (root_)
            throw std::runtime_error("SVXML text holds more than one root object");
        root_ = std::move(object);
        // Stays null when the root is of another class.
        document_ = dynamic_cast<SVXDocument*>(raw);
    } else {
        objects_.back()->AddChild(std::move(object));
    }
    objects_.push_back(raw);
}

void SVXMLParser::EndElement(const XML_Char* name)
{
    if (!handlers_.empty()) {
        handlers_.back()->EndElement(name);
        handlers_.pop_back();
        return;
    }
    if (objects_.empty())
        return;
    // Runs after the children have finished, since inner elements end first.
    objects_.back()->FinishReading();
    objects_.pop_back();
}

void SVXMLParser::CharacterData(const XML_Char* text, int length)
{
    if (!handlers_.empty()) {
        handlers_.back()->CharacterData(text, length);
        return;
    }
    if (SVXObject* object = CurrentObject())
        object->ReadXMLCharacterData(std::string(text, static_cast<size_t>(length)));
}
