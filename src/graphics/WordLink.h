// The word-processor link: the in-process component through which the program's documents,
// embedded as objects in one word-processor document, find each other (sequences numbered through
// all of them, cross-references between them) and keep a history of jumps in the word-processor
// document's variables. The component is not part of the program; without it, or when a document
// is not served to the word processor, the link is not usable and the commands act on the
// document alone.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <cstdint>
#include <string>
#include <vector>
#include "framework/CommandIds.h"

class Document;
class SVCrossReference;
class SVDrawing;

// The component's dual interface; each call answers a COM result code.
struct IWordLink : public IDispatch {
    // Attaches to the open word-processor document of the container names; S_OK when usable.
    virtual HRESULT STDMETHODCALLTYPE Attach(const char* application, const char* document, LONG reserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetObjectCount(LONG* count) = 0;
    // The automation object of the embedded object at the index (from 0).
    virtual HRESULT STDMETHODCALLTYPE GetObject(LONG index, IDispatch** object) = 0;
    // Brings the embedded object at the index into view and activates it.
    virtual HRESULT STDMETHODCALLTYPE ActivateObject(LONG index) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVariable(const char* name, const char* value) = 0;
    // The variable's value in a buffer the component allocates with CoTaskMemAlloc (empty or
    // none when the variable does not exist); the caller frees it.
    virtual HRESULT STDMETHODCALLTYPE GetVariable(const char* name, char** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteVariable(const char* name) = 0;
    // The character style of the text around the embedded object at the index.
    virtual HRESULT STDMETHODCALLTYPE GetObjectStyle(LONG index, BSTR* font, double* size, LONG* face,
                                                     LONG* reserved) = 0;
};

// {6A4D3C21-7B58-4E9A-9C3B-5D2E1F0A7B61}
inline constexpr IID IID_IWordLink = {0x6a4d3c21, 0x7b58, 0x4e9a, {0x9c, 0x3b, 0x5d, 0x2e, 0x1f, 0x0a, 0x7b, 0x61}};
// {6A4D3C22-7B58-4E9A-9C3B-5D2E1F0A7B61}
inline constexpr CLSID CLSID_WordLink = {0x6a4d3c22, 0x7b58, 0x4e9a, {0x9c, 0x3b, 0x5d, 0x2e, 0x1f, 0x0a, 0x7b, 0x61}};

// A failing call of the component: its result. Thrown out of the link's operations; the command
// or automation call that used the link stops there.
class WordLinkError {
public:
    explicit WordLinkError(HRESULT result) : result_(result) {}
    HRESULT Result() const { return result_; }

private:
    HRESULT result_;
};

// What the link needs of the layers above: the container names a served document received and
// whether its served object has a client site, and which of this program's documents an
// automation object of the component is (none for anything else). The shell and the automation
// layer install them; until then no document is served and none is recognised.
struct WordLinkHost {
    bool (*servedNames)(Document& document, std::string& application, std::string& name) = nullptr;
    Document* (*documentOf)(IDispatch* object) = nullptr;
};
WordLinkHost& WordLink_Host();

// The process's component, made on first use and kept to the end; none when it cannot be made.
IWordLink* WordLink_Instance();
// Tests put a component of their own in its place (none: back to the system's, made anew).
void WordLink_SetInstance(IWordLink* link);

// The component attached for the document when the link is usable for it, else none.
IWordLink* WordLink_AttachFor(Document* document);
bool WordLink_IsAvailable(Document* document);
// The program's documents embedded in the same word-processor document, in its order.
std::vector<Document*> WordLink_CollectDocuments(Document* document);

// A count of the jump history ("Skelvane Identifier Count", "Skelvane Back Count"): 0 when the
// variable is missing or unreadable.
int32_t WordLink_GetCount(IWordLink& link, const std::string& name);
void WordLink_SetCount(IWordLink& link, const std::string& name, int32_t n);

// Jumps from the cross-reference to its sequence, recording the jump after the present place of
// the history (the entries ahead of it are dropped).
void WordLink_GoToReference(SVCrossReference& reference);
// Back to the cross-reference of the last jump, and forward to the sequence of the next one.
void WordLink_GoBack(SVDrawing* drawing);
void WordLink_GoForward(SVDrawing* drawing);
// Selects the marker with the key in whichever linked document holds it, activating that
// document; whether one was found.
bool WordLink_GoToMarker(SVDrawing* drawing, const std::string& key);
// Renumbers every document of the component's word-processor document, cross-references in the
// style of the text around their documents.
void WordLink_UpdateAll(IUnknown* object);

