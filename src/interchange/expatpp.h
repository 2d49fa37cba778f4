// expatpp: owns one expat parser and turns its C callbacks into virtual
// operations. An exception raised by an operation stops the parse and is
// raised again from Parse, so no exception passes through expat's C code.
#pragma once

#include <expat.h>

#include <cstddef>
#include <exception>
#include <string>

class expatpp {
public:
    explicit expatpp(bool createParser = true);
    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;
    virtual ~expatpp();

    virtual void StartElement(const XML_Char* /*name*/, const XML_Char** /*attributes*/) {}
    virtual void EndElement(const XML_Char* /*name*/) {}
    virtual void CharacterData(const XML_Char* /*text*/, int /*length*/) {}
    virtual void ProcessingInstruction(const XML_Char* /*target*/, const XML_Char* /*data*/) {}
    virtual void DefaultHandler(const XML_Char* /*text*/, int /*length*/) {}
    virtual int NotStandalone() { return 0; }
    virtual void UnparsedEntityDecl(const XML_Char* /*entityName*/, const XML_Char* /*base*/,
                                    const XML_Char* /*systemID*/, const XML_Char* /*publicID*/,
                                    const XML_Char* /*notationName*/) {}
    virtual void NotationDecl(const XML_Char* /*notationName*/, const XML_Char* /*base*/,
                              const XML_Char* /*systemID*/, const XML_Char* /*publicID*/) {}
    virtual void StartNamespace(const XML_Char* /*prefix*/, const XML_Char* /*uri*/) {}
    virtual void EndNamespace(const XML_Char* /*prefix*/) {}

    // Feeds text. False on malformed XML (see ErrorText, ErrorLine); an
    // exception of an operation is raised again here.
    bool Parse(const char* data, size_t length, bool isFinal);
    std::string ErrorText() const;
    unsigned long ErrorLine() const;
    XML_Parser Parser() const { return parser_; }

private:
    template <typename F>
    static void Guard(void* user, F&& call);

    static void OnStartElement(void* user, const XML_Char* name, const XML_Char** attributes);
    static void OnEndElement(void* user, const XML_Char* name);
    static void OnCharacterData(void* user, const XML_Char* text, int length);
    static void OnProcessingInstruction(void* user, const XML_Char* target, const XML_Char* data);
    static void OnDefault(void* user, const XML_Char* text, int length);
    static int OnNotStandalone(void* user);
    static void OnUnparsedEntityDecl(void* user, const XML_Char* entityName, const XML_Char* base,
                                     const XML_Char* systemID, const XML_Char* publicID,
                                     const XML_Char* notationName);
    static void OnNotationDecl(void* user, const XML_Char* notationName, const XML_Char* base,
                               const XML_Char* systemID, const XML_Char* publicID);
    static void OnStartNamespace(void* user, const XML_Char* prefix, const XML_Char* uri);
    static void OnEndNamespace(void* user, const XML_Char* prefix);

    XML_Parser parser_ = nullptr;
    std::exception_ptr pending_;
};
