// SVXMLParser: builds an interchange tree from SVXML text fed to it, with a
// stack of open objects and a stack of handlers for the non-object elements.
#pragma once

#include <memory>
#include <vector>

#include "interchange/SVXObjectFactory.h"
#include "interchange/expatpp.h"

class SVXDocument;
class SVXObject;
class SVXMLParser;

// The handler of one open non-object element.
class SVXMLElementHandler {
public:
    explicit SVXMLElementHandler(SVXMLParser& parser) : parser_(parser) {}
    virtual ~SVXMLElementHandler() = default;
    virtual void EndElement(const char* /*name*/) {}
    virtual void CharacterData(const char* /*text*/, int /*length*/) {}
    // A child element: skipped with its subtree unless a handler takes it.
    virtual void StartChild(const char* name, const char** attributes);

protected:
    SVXMLParser& parser_;
};

class SVXMLParser : public expatpp {
public:
    // Open objects nested deeper than this fail the read.
    static constexpr size_t kMaxObjectDepth = 256;

    SVXMLParser();
    ~SVXMLParser() override;

    // The document read, or none (the root element was not the document's).
    SVXDocument* Document() const { return document_; }
    SVXObject* CurrentObject() const { return objects_.empty() ? nullptr : objects_.back(); }
    void PushHandler(std::unique_ptr<SVXMLElementHandler> handler);
    // The factory of this read, for callers (and tests) that add object classes.
    SVXObjectFactory& Factory() { return factory_; }

    void StartElement(const XML_Char* name, const XML_Char** attributes) override;
    void EndElement(const XML_Char* name) override;
    void CharacterData(const XML_Char* text, int length) override;
    int NotStandalone() override { return 1; }

private:
    void StartObject(uint16_t tag, const XML_Char** attributes);

    SVXObjectFactory factory_;
    std::vector<SVXObject*> objects_;
    std::vector<std::unique_ptr<SVXMLElementHandler>> handlers_;
    std::unique_ptr<SVXObject> root_;
    SVXDocument* document_ = nullptr;
};
