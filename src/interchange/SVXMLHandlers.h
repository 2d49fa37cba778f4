// The handlers of SVXML's non-object elements: styled text runs ("s"), the
// colour and font tables, "represent" entries, and skipped elements.
#pragma once

#include <memory>

#include "interchange/SVXMLParser.h"
#include "interchange/SVXString.h"

class SVXDocument;

// Skips an element and everything inside it.
class SVXMLUnknownHandler : public SVXMLElementHandler {
public:
    using SVXMLElementHandler::SVXMLElementHandler;
};

class SVXMLStringHandler : public SVXMLElementHandler {
public:
    SVXMLStringHandler(SVXMLParser& parser, const char** attributes);
    void EndElement(const char* name) override;
    void CharacterData(const char* text, int length) override;

private:
    SVXString string_;
};

class SVXMLColorTableHandler : public SVXMLElementHandler {
public:
    explicit SVXMLColorTableHandler(SVXMLParser& parser);
    void StartChild(const char* name, const char** attributes) override;

private:
    SVXDocument* document_;
};

class SVXMLColorHandler : public SVXMLElementHandler {
public:
    SVXMLColorHandler(SVXMLParser& parser, SVXDocument& document, const char** attributes);
};

class SVXMLFontTableHandler : public SVXMLElementHandler {
public:
    explicit SVXMLFontTableHandler(SVXMLParser& parser);
    void StartChild(const char* name, const char** attributes) override;

private:
    SVXDocument* document_;
};

class SVXMLFontHandler : public SVXMLElementHandler {
public:
    SVXMLFontHandler(SVXMLParser& parser, SVXDocument& document, const char** attributes);
};

class SVXMLPropRepHandler : public SVXMLElementHandler {
public:
    SVXMLPropRepHandler(SVXMLParser& parser, const char** attributes);
};

// The handler for a special element met outside any handler ("s",
// "fonttable", "colortable", "represent"), or none for other names.
std::unique_ptr<SVXMLElementHandler> SVXMLCreateTopHandler(SVXMLParser& parser, const char* name,
                                                           const char** attributes);
