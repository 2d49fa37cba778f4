// Helpers of the structure-class tests: one object read from its property
// records inside a document and page, and the first child of a tag.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "interchange/SVXObject.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXTestSupport.h"

namespace svxtest {

// The record of one property.
inline std::string Prop(unsigned tag, const std::string& value)
{
    return Bytes().prop(tag, value);
}

// A document holding a page holding one object with these properties and
// these children (object records), read from binary.
inline std::unique_ptr<SVXDocument> ReadInPage(uint16_t tag, uint32_t id, const std::string& properties,
                                               const std::string& children = std::string())
{
    return ReadBinary(Bytes()
                          .header()
                          .object(0x8000, 0)
                          .object(0x8001, 1)
                          .object(tag, id)
                          .raw(properties)
                          .raw(children)
                          .end()
                          .end()
                          .end());
}

// The first child of that tag, as T; fails the test when there is none.
template <typename T>
const T& First(const SVXObject& parent, uint16_t tag)
{
    SVXChildRange range = parent.FindChildrenByTag(tag);
    if (range.empty())
        throw std::runtime_error("no child of tag " + std::to_string(tag));
    return dynamic_cast<const T&>(*range.begin()->second);
}

// The first object of that tag on the document's page.
template <typename T>
const T& OnPage(const SVXDocument& document, uint16_t tag)
{
    return First<T>(First<SVXObject>(document, SVXObj::Page), tag);
}

inline std::unique_ptr<SVXMLParser> ParseInPage(const std::string& elements)
{
    return ParseXML("<SVXML><page>" + elements + "</page></SVXML>");
}

// An object's XML attributes, without the newline text between them.
inline std::string AttributesOnOneLine(const SVXObject& object)
{
    NewlineScope lf("\n");
    std::ostringstream out;
    object.WriteXMLAttributes(out);
    std::string text = out.str();
    std::string joined;
    for (char c : text) {
        if (c != '\n')
            joined += c;
    }
    return joined;
}

}  // namespace svxtest
