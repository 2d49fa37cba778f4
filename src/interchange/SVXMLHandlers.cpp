/*
 * Fills the font and colour tables, styled texts and represent lists from SVXML elements that are
 * not objects themselves. SVXMLCreateTopHandler chooses a handler by element name, and the table
 * handlers push a further handler for each font or colour inside them. Those entries, like
 * represent, are complete once the constructor has read the attributes, whereas a styled text
 * gathers characters until its element ends. Results go to the parser's current object, which must
 * be a document for the two tables. A text's font is looked up when its element ends, so the font
 * table needs to be read by then.
 */
#include "interchange/SVXMLHandlers.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "interchange/SVXDocument.h"
#include "interchange/SVXFontTable.h"
#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace {

// The value of a named attribute, or none.
const char* Attribute(const char** attributes, const char* name)
{
    // The array alternates names and values and ends with a null name, hence the step of two. A
    // null array counts as empty.
    for (const char** a = attributes; a && a[0]; a += 2) {
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    }
    return nullptr;
}

int32_t IntAttribute(const char** attributes, const char* name, int32_t fallback)
{
    const char* value = Attribute(attributes, name);
    // The fallback covers only a missing attribute; one that is present but holds no number gives
    // 0.
    return value ? SVXAtoi(value) : fallback;
}

uint16_t Component(const char** attributes, const char* name)
{
    const char* value = Attribute(attributes, name);
    // Scales a fraction from 0 to 1 to the 16-bit range, truncating: "1" gives 65535 and "0.5"
    // gives 32767. A missing component is 0.
    return value ? static_cast<uint16_t>(SVXTruncate(SVXAtof(value) * 65535)) : 0;
}

}  // namespace

SVXMLStringHandler::SVXMLStringHandler(SVXMLParser& parser, const char** attributes)
    : SVXMLElementHandler(parser)
{
    SVXStyleRun run;
    run.font = static_cast<uint16_t>(IntAttribute(attributes, "font", 0xFFFF));
    const char* size = Attribute(attributes, "size");
    // The size is kept in twentieths, so "10.5" becomes 210; 0 stands for no size given.
    run.size = size ? static_cast<uint16_t>(SVXTruncate(SVXAtof(size) * 20)) : 0;
    run.face = static_cast<uint16_t>(IntAttribute(attributes, "face", 0));
    run.color = static_cast<uint16_t>(IntAttribute(attributes, "color", 3));
    // 0xFFFF marks a missing font. Without a font no run is stored, and any size, face or colour
    // given is dropped with it.
    if (run.font != 0xFFFF)
        string_.runs.push_back(run);
}

void SVXMLStringHandler::CharacterData(const char* text, int length)
{
    // Pieces are joined as they come and converted only in EndElement, because a piece may end
    // inside a multi-byte character or the "|x|" prefix.
    string_.str.append(text, static_cast<size_t>(length));
}

void SVXMLStringHandler::EndElement(const char*)
{
    SVXObject* object = parser_.CurrentObject();
    if (!object)
        return;  // an "s" root has nothing to receive its text
    // Only text with a font needs a document; run-less text is passed on without one.
    if (!string_.runs.empty()) {
        SVXDocument* document = parser_.Document();
        if (!document)
            throw std::runtime_error("font not found in font table");
        document->fontTable.FindFont(string_.runs.front().font);
    }
    // Run-less texts are UTF-8 in the file as well, and convert the same way.
    string_.str = SVXReadTextValue(string_.str);
    object->AppendStyledText(string_);
}

namespace {

SVXDocument& CurrentDocument(SVXMLParser& parser, const char* message)
{
    // The cast gives null both for a missing current object and for one of another type, so either
    // case throws the caller's message.
    auto* document = dynamic_cast<SVXDocument*>(parser.CurrentObject());
    if (!document)
        throw std::runtime_error(message);
    return *document;
}

}  // namespace

SVXMLColorTableHandler::SVXMLColorTableHandler(SVXMLParser& parser)
    : SVXMLElementHandler(parser),
      document_(&CurrentDocument(parser, "colortable not contained in a document"))
{
    // Leaves exactly two entries before the "color" children are read: later ones from an earlier
    // state are dropped, and missing ones are added with default values.
    document_->colorTable.colors.resize(2);
}

void SVXMLColorTableHandler::StartChild(const char* name, const char** attributes)
{
    // Only "color" is handled here; other names go to the base class.
    if (std::strcmp(name, "color") == 0)
        parser_.PushHandler(std::make_unique<SVXMLColorHandler>(parser_, *document_, attributes));
    else
        SVXMLElementHandler::StartChild(name, attributes);
}

SVXMLColorHandler::SVXMLColorHandler(SVXMLParser& parser, SVXDocument& document, const char** attributes)
    : SVXMLElementHandler(parser)
{
    SVXColor color;
    color.red = Component(attributes, "r");
    color.green = Component(attributes, "g");
    color.blue = Component(attributes, "b");
    // The colour is added at once, so the table follows the order of the elements in the file.
    document.colorTable.AddColor(color);
}

SVXMLFontTableHandler::SVXMLFontTableHandler(SVXMLParser& parser)
    : SVXMLElementHandler(parser),
      document_(&CurrentDocument(parser, "fonttable not contained in a document"))
{
}

void SVXMLFontTableHandler::StartChild(const char* name, const char** attributes)
{
    if (std::strcmp(name, "font") == 0)
        parser_.PushHandler(std::make_unique<SVXMLFontHandler>(parser_, *document_, attributes));
    else
        SVXMLElementHandler::StartChild(name, attributes);
}

SVXMLFontHandler::SVXMLFontHandler(SVXMLParser& parser, SVXDocument& document, const char** attributes)
    : SVXMLElementHandler(parser)
{
    SVXFontTableEntry entry;
    entry.fontID = static_cast<uint16_t>(IntAttribute(attributes, "id", 0));
    const char* charset = Attribute(attributes, "charset");
    entry.charSet = charset ? SVXCharSetFromName(charset) : 0;
    const char* name = Attribute(attributes, "name");
    // The name may be in the "|x|" form as well, so it is decoded like any text value; without the
    // attribute the entry keeps its default name.
    if (name)
        entry.name = SVXReadTextValue(name);
    document.fontTable.AddFont(entry);
}

SVXMLPropRepHandler::SVXMLPropRepHandler(SVXMLParser& parser, const char** attributes)
    : SVXMLElementHandler(parser)
{
    auto* object = dynamic_cast<SVXGraphicObject*>(parser.CurrentObject());
    // Unlike the tables, a represent element under anything but a drawn object is ignored instead
    // of raising an error.
    if (!object)
        return;
    SVXRepresent entry;
    const char* attribute = Attribute(attributes, "attribute");
    entry.propertyTag = attribute ? SVXAttributeNameToTag(attribute) : 0;
    entry.objectID = IntAttribute(attributes, "object", 0);
    // MutableRepresents sets up the object's out-of-line extras, so it is called only once there
    // is an entry to store.
    object->MutableRepresents().push_back(entry);
}

std::unique_ptr<SVXMLElementHandler> SVXMLCreateTopHandler(SVXMLParser& parser, const char* name,
                                                           const char** attributes)
{
    // The constructors run during this call, so a font or colour table met outside a document
    // throws from here.
    if (std::strcmp(name, "s") == 0)
        return std::make_unique<SVXMLStringHandler>(parser, attributes);
    if (std::strcmp(name, "fonttable") == 0)
        return std::make_unique<SVXMLFontTableHandler>(parser);
    if (std::strcmp(name, "colortable") == 0)
        return std::make_unique<SVXMLColorTableHandler>(parser);
    if (std::strcmp(name, "represent") == 0)
        return std::make_unique<SVXMLPropRepHandler>(parser, attributes);
    return nullptr;
}
