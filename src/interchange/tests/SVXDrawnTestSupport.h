// Helpers of the tests of single interchange objects: reading one object of a
// kind from bytes or XML, its attributes as text, and copies of an object made
// by a trip through either form.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "interchange/tests/SVXTestSupport.h"

namespace svxtest {

// The first child of that tag, as its class.
template <typename T>
const T& FirstOf(const SVXObject& parent, uint16_t tag)
{
    SVXChildRange range = parent.FindChildrenByTag(tag);
    if (range.empty())
        throw std::runtime_error("no child of tag " + std::to_string(tag));
    return dynamic_cast<const T&>(*range.begin()->second);
}

// A document holding one object of that tag with these properties.
inline std::unique_ptr<SVXDocument> ReadOne(uint16_t tag, const std::string& properties, uint32_t id = 7)
{
    return ReadBinary(Bytes().header().object(0x8000, 0).object(tag, id).raw(properties).end().end());
}

// A document holding one XML element.
inline std::unique_ptr<SVXMLParser> ParseOne(const std::string& element)
{
    return ParseXML("<SVXML>" + element + "</SVXML>");
}

// The attributes an object writes, with no newline text.
inline std::string AttributesOf(const SVXObject& object)
{
    NewlineScope scope("");
    std::ostringstream out;
    object.WriteXMLAttributes(out);
    return out.str();
}

inline std::unique_ptr<SVXObject> InDocument(const SVXObject& object)
{
    auto document = std::make_unique<SVXDocument>(0);
    document->AddChild(object.Clone());
    return document;
}

// The object after writing it as binary and reading it back.
template <typename T>
std::unique_ptr<T> BinaryCopy(const T& object)
{
    std::unique_ptr<SVXDocument> document = RoundTripBinary(*InDocument(object));
    const T& read = FirstOf<T>(*document, object.GetTag());
    return std::unique_ptr<T>(dynamic_cast<T*>(read.Clone().release()));
}

// The object after writing it as SVXML and reading it back.
template <typename T>
std::unique_ptr<T> XMLCopy(const T& object)
{
    std::unique_ptr<SVXMLParser> parser = ParseXML(ToXML(*InDocument(object)));
    const T& read = FirstOf<T>(*parser->Document(), object.GetTag());
    return std::unique_ptr<T>(dynamic_cast<T*>(read.Clone().release()));
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace svxtest
