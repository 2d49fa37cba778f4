/*
 * Feeds text to expat and passes each of its C callbacks on to a virtual method of the object that
 * owns the parser. The constructor registers the static On... functions with the object as user
 * data, and each of them goes through Guard, which finds the object again and catches what the
 * method throws. The exception waits in pending_ until XML_Parse has returned to Parse, which
 * throws it on. Callbacks therefore run inside Parse, on the caller's thread.
 */
#include "interchange/expatpp.h"

#include <climits>
#include <new>

// Expat from 2.4 on limits entity amplification; older versions must not be used.
#if XML_MAJOR_VERSION < 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION < 4)
#error "expat 2.4 or later is required"
#endif

expatpp::expatpp(bool createParser)
{
    // Without a parser parser_ stays null, which the destructor allows for.
    if (!createParser)
        return;
    parser_ = XML_ParserCreate(nullptr);
    if (!parser_)
        throw std::bad_alloc();
    // Guard casts this pointer back to expatpp*, so it must be passed as exactly that type. The
    // class cannot be copied, so the address stays right for the parser's lifetime.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser_, OnCharacterData);
    XML_SetProcessingInstructionHandler(parser_, OnProcessingInstruction);
    // The expanding form, so that entity references still reach CharacterData.
    XML_SetDefaultHandlerExpand(parser_, OnDefault);
    // An answer of 0 from this handler makes expat fail the parse, and 0 is what the base class
    // method returns.
    XML_SetNotStandaloneHandler(parser_, OnNotStandalone);
    XML_SetUnparsedEntityDeclHandler(parser_, OnUnparsedEntityDecl);
    XML_SetNotationDeclHandler(parser_, OnNotationDecl);
    XML_SetNamespaceDeclHandler(parser_, OnStartNamespace, OnEndNamespace);
    // No external entity handler: external entities are never loaded.
}

expatpp::~expatpp()
{
    if (parser_)
        XML_ParserFree(parser_);
}

template <typename F>
void expatpp::Guard(void* user, F&& call)
{
    auto* self = static_cast<expatpp*>(user);
    // Expat may still deliver a few callbacks after XML_StopParser. They are dropped here, so the
    // object sees no more events and the first exception is kept.
    if (self->pending_)
        return;
    try {
        call(self);
    } catch (...) {
        self->pending_ = std::current_exception();
        // XML_FALSE makes the stop final: the parse cannot be resumed.
        XML_StopParser(self->parser_, XML_FALSE);
    }
}

bool expatpp::Parse(const char* data, size_t length, bool isFinal)
{
    // XML_Parse takes an int length, so longer input goes in pieces of 1 GiB. An input of 2.5 GiB
    // takes three calls, and the third alone may carry the final flag.
    constexpr size_t kPiece = 1u << 30;
    // The body runs once even for length 0, so an empty final call still tells expat that the
    // document has ended.
    do {
        size_t piece = length < kPiece ? length : kPiece;
        bool last = isFinal && piece == length;
        XML_Status status = XML_Parse(parser_, data, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE);
        // This comes before the status check: a stopped parse also reports an error, and would
        // otherwise return false as if the XML were malformed.
        if (pending_) {
            std::exception_ptr error = pending_;
            // Cleared before the throw, so that a later call does not raise the same exception
            // again.
            pending_ = nullptr;
            std::rethrow_exception(error);
        }
        if (status != XML_STATUS_OK)
            return false;
        data += piece;
        length -= piece;
    } while (length > 0);
    return true;
}

std::string expatpp::ErrorText() const
{
    const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(parser_));
    // Expat returns null when there is no error, and a std::string must not be built from null.
    return text ? text : "";
}

unsigned long expatpp::ErrorLine() const
{
    return static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_));
}

void expatpp::OnStartElement(void* user, const XML_Char* name, const XML_Char** attributes)
{
    Guard(user, [&](expatpp* self) { self->StartElement(name, attributes); });
}

void expatpp::OnEndElement(void* user, const XML_Char* name)
{
    Guard(user, [&](expatpp* self) { self->EndElement(name); });
}

// The text is not null-terminated, and one stretch of text may arrive in several calls.
void expatpp::OnCharacterData(void* user, const XML_Char* text, int length)
{
    Guard(user, [&](expatpp* self) { self->CharacterData(text, length); });
}

void expatpp::OnProcessingInstruction(void* user, const XML_Char* target, const XML_Char* data)
{
    Guard(user, [&](expatpp* self) { self->ProcessingInstruction(target, data); });
}

void expatpp::OnDefault(void* user, const XML_Char* text, int length)
{
    Guard(user, [&](expatpp* self) { self->DefaultHandler(text, length); });
}

int expatpp::OnNotStandalone(void* user)
{
    // The answer stays 0 if the method throws or is skipped, so expat ends the parse in that case
    // too.
    int answer = 0;
    Guard(user, [&](expatpp* self) { answer = self->NotStandalone(); });
    return answer;
}

void expatpp::OnUnparsedEntityDecl(void* user, const XML_Char* entityName, const XML_Char* base,
                                   const XML_Char* systemID, const XML_Char* publicID,
                                   const XML_Char* notationName)
{
    Guard(user, [&](expatpp* self) {
        self->UnparsedEntityDecl(entityName, base, systemID, publicID, notationName);
    });
}

void expatpp::OnNotationDecl(void* user, const XML_Char* notationName, const XML_Char* base,
                             const XML_Char* systemID, const XML_Char* publicID)
{
    Guard(user, [&](expatpp* self) { self->NotationDecl(notationName, base, systemID, publicID); });
}

void expatpp::OnStartNamespace(void* user, const XML_Char* prefix, const XML_Char* uri)
{
    Guard(user, [&](expatpp* self) { self->StartNamespace(prefix, uri); });
}

void expatpp::OnEndNamespace(void* user, const XML_Char* prefix)
{
    Guard(user, [&](expatpp* self) { self->EndNamespace(prefix); });
}
