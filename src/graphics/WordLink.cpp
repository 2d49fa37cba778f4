/*
 * Finds the documents embedded together in one Word document, jumps between their markers and
 * keeps a history of those jumps in that document's variables. Operations that start from a
 * document go through WordLink_AttachFor, which yields the one shared component or nothing, and
 * then walk the embedded objects by index, passing over those that are not this program's.
 * WordLink_UpdateAll works instead on the component it is handed. A history entry is an identifier
 * and a sequence under one number, and two counts give the entries held and those gone back over.
 * Failures found by CheckWordCall leave as WordLinkError.
 */
#include "graphics/WordLink.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "graphics/SVCrossReference.h"
#include "graphics/Sequences.h"
#include "graphics/portable/SequenceText.h"
#include "ole/OleRef.h"

namespace {

constexpr const char* kWordApplication = "Microsoft Word";
// These names are the keys under which the history lies in the Word document, so a history stored
// under one name is not found under another.
constexpr const char* kIdentifierCount = "Skelvane Identifier Count";
constexpr const char* kBackCount = "Skelvane Back Count";
constexpr const char* kIdentifierEntry = "Skelvane Identifier";
constexpr const char* kSequenceEntry = "Skelvane Sequence";
// The history is cut to this many entries: a count read from a document written elsewhere may
// be anything, and every entry ahead of the place is deleted one call at a time.
constexpr int32_t kMostEntries = 1000;

struct LinkState {
    IWordLink* link = nullptr; // kept to the end of the run
    // Set with a null link, this means that making the component failed and is not attempted
    // again.
    bool tried = false;
};

LinkState& State() {
    static LinkState state;
    return state;
}

// Only failure codes throw. S_FALSE and other success codes pass, which is why WordLink_AttachFor
// also compares its result with S_OK.
void CheckWordCall(HRESULT result) {
    if (FAILED(result)) throw WordLinkError(result);
}

std::string Variable(IWordLink& link, const std::string& name) {
    char* value = nullptr;
    CheckWordCall(link.GetVariable(name.c_str(), &value));
    std::string text = value ? value : "";
    CoTaskMemFree(value);
    return text;
}

std::string Entry(const char* name, int32_t i) {
    return Sequence_FormatNumbered(name, i);
}

// The history's place: n entries, b of them gone back over (0 <= b <= n <= kMostEntries).
void ReadPlace(IWordLink& link, int32_t& n, int32_t& b) {
    // The entry count is clamped first because it is the upper bound of the back count: stored
    // counts of 5000 and 1200 become n = 1000 and b = 1000, so n - b cannot be negative.
    n = std::clamp(WordLink_GetCount(link, kIdentifierCount), 0, kMostEntries);
    b = std::clamp(WordLink_GetCount(link, kBackCount), 0, n);
}

std::string Narrow(const BSTR wide) {
    if (!wide) return "";
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // With a length of -1 the size n includes the terminating zero, which the resize below cuts
    // off again. A failed conversion gives n = 0 and ends as an empty string.
    std::string text(static_cast<size_t>(std::max(n, 1)), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), n, nullptr, nullptr);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// The program's document that the component's object at the index is; none for anything else.
Document* DocumentAt(IWordLink& link, LONG index) {
    OleRef<IDispatch> object;
    CheckWordCall(link.GetObject(index, object.Out()));
    const WordLinkHost& host = WordLink_Host();
    return object && host.documentOf ? host.documentOf(object.Get()) : nullptr;
}

} // namespace

WordLinkHost& WordLink_Host() {
    static WordLinkHost host;
    return host;
}

IWordLink* WordLink_Instance() {
    LinkState& state = State();
    if (!state.tried) {
        // Set before the attempt, so a failure is remembered too, including one caused by COM not
        // yet being initialised on this thread.
        state.tried = true;
        OleRef<IUnknown> made;
        if (SUCCEEDED(CoCreateInstance(CLSID_WordLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.OutVoid())) &&
            made) {
            void* link = nullptr;
            if (SUCCEEDED(made->QueryInterface(IID_IWordLink, &link))) state.link = static_cast<IWordLink*>(link);
        }
    }
    return state.link;
}

void WordLink_SetInstance(IWordLink* link) {
    LinkState& state = State();
    // The new reference is taken before the old one is released, so passing the component already
    // held cannot destroy it in between.
    if (link) link->AddRef();
    if (state.link) state.link->Release();
    state.link = link;
    state.tried = link != nullptr;
}

// The pointer returned is the shared one without an added reference, so callers must not release
// it. A failing Attach throws, hence WordLink_IsAvailable can throw as well as answer false.
IWordLink* WordLink_AttachFor(Document* document) {
    const WordLinkHost& host = WordLink_Host();
    std::string application, name;
    if (!document || !host.servedNames || !host.servedNames(*document, application, name)) return nullptr;
    if (application != kWordApplication) return nullptr;
    IWordLink* link = WordLink_Instance();
    if (!link) return nullptr;
    const HRESULT attached = link->Attach(application.c_str(), name.c_str(), 0);
    CheckWordCall(attached);
    return attached == S_OK ? link : nullptr;
}

bool WordLink_IsAvailable(Document* document) {
    return WordLink_AttachFor(document) != nullptr;
}

std::vector<Document*> WordLink_CollectDocuments(Document* document) {
    std::vector<Document*> documents;
    IWordLink* link = WordLink_AttachFor(document);
    if (!link) return documents;
    LONG count = 0;
    CheckWordCall(link->GetObjectCount(&count));
    // Objects that are not this program's are left out, so a position in the result need not be
    // the component's index.
    for (LONG i = 0; i < count; ++i)
        if (Document* found = DocumentAt(*link, i)) documents.push_back(found);
    return documents;
}

// Digits followed by other text still count ("12x" reads as 12), and negative numbers are returned
// unchanged; ReadPlace does the limiting for the history.
int32_t WordLink_GetCount(IWordLink& link, const std::string& name) {
    const std::string value = Variable(link, name);
    if (value.empty()) return 0;
    const long n = std::strtol(value.c_str(), nullptr, 10); // leading white space skipped; 0 when unreadable
    return static_cast<int32_t>(std::clamp<long>(n, INT32_MIN, INT32_MAX));
}

void WordLink_SetCount(IWordLink& link, const std::string& name, int32_t n) {
    CheckWordCall(link.SetVariable(name.c_str(), Sequence_FormatNumbered("", n).c_str()));
}

void WordLink_GoToReference(SVCrossReference& reference) {
    SVDrawing* drawing = reference.GetDrawing();
    IWordLink* link = WordLink_AttachFor(drawing ? drawing->GetDocument() : nullptr);
    if (!link) return;
    int32_t n = 0, b = 0;
    ReadPlace(*link, n, b);
    // The new entry goes to the present place. With n = 5 and b = 2, d is 3: entries 3 and 4 are
    // deleted, the jump is stored as entry 3, and the counts become 4 and 0.
    const int32_t d = n - b;
    for (int32_t i = d; i < n; ++i) {
        CheckWordCall(link->DeleteVariable(Entry(kIdentifierEntry, i).c_str()));
        CheckWordCall(link->DeleteVariable(Entry(kSequenceEntry, i).c_str()));
    }
    CheckWordCall(link->SetVariable(Entry(kIdentifierEntry, d).c_str(), reference.CrossReferenceIdentifier().c_str()));
    CheckWordCall(link->SetVariable(Entry(kSequenceEntry, d).c_str(), reference.CrossReferenceSequence().c_str()));
    WordLink_SetCount(*link, kBackCount, 0);
    WordLink_SetCount(*link, kIdentifierCount, d + 1);
    // The jump is already recorded here, so it stays in the history even when no marker is found.
    WordLink_GoToMarker(drawing, reference.CrossReferenceSequence());
}

void WordLink_GoBack(SVDrawing* drawing) {
    IWordLink* link = WordLink_AttachFor(drawing ? drawing->GetDocument() : nullptr);
    if (!link) return;
    int32_t n = 0, b = 0;
    ReadPlace(*link, n, b);
    if (n == b) return; // at the start of the history
    // The entry of the latest jump not yet gone back over: n = 4 and b = 0 give entry 3, and the
    // next step back, with b = 1, gives entry 2.
    const int32_t k = n - b - 1;
    // Read before the count changes, so a failing read leaves the place in the history as it was.
    const std::string identifier = Variable(*link, Entry(kIdentifierEntry, k));
    WordLink_SetCount(*link, kBackCount, b + 1);
    WordLink_GoToMarker(drawing, identifier);
}

void WordLink_GoForward(SVDrawing* drawing) {
    IWordLink* link = WordLink_AttachFor(drawing ? drawing->GetDocument() : nullptr);
    if (!link) return;
    int32_t n = 0, b = 0;
    ReadPlace(*link, n, b);
    if (b == 0) return; // at the end of the history
    // The entry that the last step back used: n = 4 and b = 1 give entry 3 again, this time for
    // its sequence.
    const int32_t k = n - b;
    const std::string sequence = Variable(*link, Entry(kSequenceEntry, k));
    WordLink_SetCount(*link, kBackCount, b - 1);
    WordLink_GoToMarker(drawing, sequence);
}

bool WordLink_GoToMarker(SVDrawing* drawing, const std::string& key) {
    IWordLink* link = WordLink_AttachFor(drawing ? drawing->GetDocument() : nullptr);
    if (!link) return false;
    LONG count = 0;
    CheckWordCall(link->GetObjectCount(&count));
    for (LONG i = 0; i < count; ++i) {
        Document* document = DocumentAt(*link, i);
        SVText* marker = document ? Sequences_FindMarker(document, key) : nullptr;
        if (!marker) continue;
        document->SetLinkActivation(true);
        const HRESULT activated = link->ActivateObject(i);
        // The flag is cleared before the result is checked, because CheckWordCall throws on
        // failure and would leave it set.
        if (Document_IsOpen(document)) document->SetLinkActivation(false);
        CheckWordCall(activated);
        document->UnselectAllQuietly();
        marker->SetSelected(true);
        return true;
    }
    return false;
}

void WordLink_UpdateAll(IUnknown* object) {
    if (!object) return;
    OleRef<IWordLink> link;
    if (FAILED(object->QueryInterface(IID_IWordLink, link.OutVoid())) || !link) return;
    LONG count = 0;
    CheckWordCall(link->GetObjectCount(&count));
    std::vector<Document*> documents;
    // The style lists run parallel to documents, not to the component's indexes: if the second of
    // three objects is foreign, the third one's style is at position 1.
    std::vector<std::string> fonts;
    std::vector<double> sizes;
    std::vector<int32_t> faces;
    for (LONG i = 0; i < count; ++i) {
        Document* document = DocumentAt(*link.Get(), i);
        if (!document) continue; // left out of all four lists together
        BSTR font = nullptr;
        double size = 0;
        LONG face = 0, unused = 0;
        const HRESULT styled = link->GetObjectStyle(i, &font, &size, &face, &unused);
        // The font name is copied and its BSTR freed before the result is checked, so a throw does
        // not leak it.
        const std::string name = Narrow(font);
        SysFreeString(font);
        CheckWordCall(styled);
        documents.push_back(document);
        fonts.push_back(name);
        sizes.push_back(size);
        faces.push_back(face);
    }
    // Starts empty on each update, so no numbering carries over from an earlier run. The style
    // lists are passed by address and must outlive the call.
    std::map<std::string, int32_t> counters;
    Sequences_Renumber(documents, 0, documents.size(), counters, SequenceStyles{&fonts, &sizes, &faces});
}
