// The word-processor link with a fake component in place of the outside one: documents served to
// "Microsoft Word" number their sequences through each other, Insert Sequence Number asks which of
// several identifiers to continue, cross-references jump to their sequences and the jump history
// lives in the word-processor document's variables (back, forward, entries ahead dropped, counts
// from elsewhere kept in bounds); without Word the commands act on the document alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/tests/DocumentFixture.h"
#include "framework/TestSeams.h"
#include "graphics/SVCrossReference.h"
#include "graphics/SVSequence.h"
#include "graphics/SequenceCommands.h"
#include "graphics/Sequences.h"
#include "graphics/WordLink.h"

namespace {

// Automation objects of the fake's embedded objects: each stands for a document, or for an
// object of another program (no document).
class FakeObject final : public IDispatch {
public:
    explicit FakeObject(Document* document) : document(document) {}
    // Answers only the two base interfaces. IID_IWordLink gets E_NOINTERFACE and a null pointer,
    // which makes this object usable as one that is no link at the end of the UpdateAll test.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IDispatch) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // The counts are constants, since the unique_ptr in FakeWordLink::objects, or the test's
    // stack, owns the object. Release must not delete, or the object would be destroyed a second
    // time by that owner.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    // Null for an object of another program. DocumentOf hands this out as it is, and the collected
    // list has no entry for such an object.
    Document* document;
};

// The word-processor document: its embedded objects in order, its variables, the object last
// activated, and the names it was attached with.
class FakeWordLink final : public IWordLink {
public:
    // Answers IID_IWordLink besides the two base interfaces, which is the difference from
    // FakeObject. No count is taken, because the fixture holds the link as a plain member.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IWordLink) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Attach(const char* application, const char* document, LONG) override {
        // Joins both names so that a test can compare them in one string, such as "Microsoft Word
        // / Report.doc".
        attached = std::string(application) + " / " + document;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetObjectCount(LONG* count) override {
        *count = static_cast<LONG>(objects.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetObject(LONG index, IDispatch** object) override {
        // Indexes run from 0 to the object count less one. Objects of other programs take up an
        // index too, so an index here is not a position in the list of collected documents.
        if (index < 0 || index >= static_cast<LONG>(objects.size())) return E_INVALIDARG;
        *object = objects[static_cast<size_t>(index)].get();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ActivateObject(LONG index) override {
        activated = index;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetVariable(const char* name, const char* value) override {
        variables[name] = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVariable(const char* name, char** value) override {
        const auto found = variables.find(name);
        // An unset variable reads as an empty string with S_OK, so code under test cannot tell it
        // from one set to "". The jump history therefore has to treat empty counts as a valid
        // start.
        const std::string text = found == variables.end() ? "" : found->second;
        *value = static_cast<char*>(CoTaskMemAlloc(text.size() + 1));
        // The extra byte carries the terminating zero. The block comes from the COM task allocator
        // because, by COM convention, the caller frees a returned string.
        memcpy(*value, text.c_str(), text.size() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteVariable(const char* name) override {
        // Counts calls, not variables removed: a name that was never set still adds one. The
        // bounds test relies on this, as it expects up to 2000 deletions while the map holds two
        // variables.
        ++deletions;
        variables.erase(name);
        return S_OK;
    }
    // Reports the same style for every index. The italic face is what
    // UpdateAllRenumbersEveryDocumentInTheStyleAroundIt looks for on the cross-reference
    // afterwards.
    HRESULT STDMETHODCALLTYPE GetObjectStyle(LONG, BSTR* font, double* size, LONG* face, LONG*) override {
        *font = SysAllocString(L"Arial");
        *size = 14;
        *face = 2; // italic
        return S_OK;
    }

    std::vector<std::unique_ptr<FakeObject>> objects;
    std::map<std::string, std::string> variables;
    std::string attached;
    // No object has been activated while this is -1, since real indexes start at 0.
    LONG activated = -1;
    int deletions = 0;
};

// The application each test document was served to, as the served object would have it.
std::map<const Document*, std::string>& Served() {
    // Kept outside the fixture because ServedNames is a plain function that receives nothing but
    // the document. The keys are addresses, so TearDown has to clear the map before a later
    // document can be allocated at an old address.
    static std::map<const Document*, std::string> served;
    return served;
}

// Returns false for a document with no entry, which stands for one that is not served at all. The
// document name is the same for every served document; only the application varies.
bool ServedNames(Document& document, std::string& application, std::string& name) {
    const auto found = Served().find(&document);
    if (found == Served().end()) return false;
    application = found->second;
    name = "Report.doc";
    return true;
}

Document* DocumentOf(IDispatch* object) {
    // The cast holds because Embedded, which fills the link's object list, puts nothing but
    // FakeObjects there.
    return static_cast<FakeObject*>(object)->document;
}

class WordLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WordLink_Host returns a reference to state that outlives the test, so the old value is
        // copied before the next line overwrites it.
        savedHost_ = WordLink_Host();
        WordLink_Host() = WordLinkHost{ServedNames, DocumentOf};
        WordLink_SetInstance(&link);
        Ui_SetRecorder(&recorder);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the recorder and the link are taken
        // out of use while they still exist.
        Ui_SetRecorder(nullptr);
        WordLink_SetInstance(nullptr);
        WordLink_Host() = savedHost_;
        Served().clear();
    }
    // A document embedded in the word-processor document (after an object of another program
    // when asked), served to the application.
    Document* Embedded(const std::string& application = "Microsoft Word", bool afterForeign = false) {
        documents_.push_back(std::make_unique<Document>());
        Document* document = documents_.back().get();
        document->SuspendUndo();
        // The foreign object goes in first and takes an index of its own. With one document
        // already at 0, it gets 1 and the new document gets 2.
        if (afterForeign) link.objects.push_back(std::make_unique<FakeObject>(nullptr));
        link.objects.push_back(std::make_unique<FakeObject>(document));
        Served()[document] = application;
        return document;
    }
    static SVSequence* Sequence(Document* document, const std::string& text, const std::string& key) {
        SVSequence* sequence = Drawing_CreateSequence(document->CurrentDrawing(), -1);
        // The number in the text may be out of step with the count. "Compound 9" and "Compound 7"
        // are used that way, so that a renumbering shows as a changed text.
        sequence->SetText(text);
        sequence->SetSequenceIdentifier(key);
        return sequence;
    }
    static SVCrossReference* Reference(Document* document, const std::string& key, const std::string& sequenceKey) {
        SVCrossReference* reference = Drawing_CreateCrossReference(document->CurrentDrawing(), -1);
        reference->SetText("?");
        reference->SetCrossReferenceIdentifier(key);
        reference->SetCrossReferenceSequence(sequenceKey);
        return reference;
    }
    static std::vector<std::string> Texts(Document* document) {
        std::vector<std::string> texts;
        for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Sequence))
            texts.push_back(static_cast<SVSequence*>(object)->Characters());
        return texts;
    }
    std::string Var(const std::string& name) const {
        const auto found = link.variables.find(name);
        return found == link.variables.end() ? "<none>" : found->second;
    }

    docfix::FactorySettingsScope factory;
    FakeWordLink link;
    UiRecorder recorder;
    // Owns the documents, while the FakeObjects and Served() hold bare pointers to them. Members
    // are destroyed in reverse order, so the documents go before the recorder, the link and the
    // factory settings.
    std::vector<std::unique_ptr<Document>> documents_;

private:
    WordLinkHost savedHost_;
};

TEST_F(WordLinkTest, DocumentsOfWordAreCollectedInItsOrderOthersAreLeftOut) {
    Document* first = Embedded();
    Document* second = Embedded("Microsoft Word", true);
    Document* elsewhere = Embedded("Other Writer");
    EXPECT_TRUE(WordLink_IsAvailable(first));
    EXPECT_EQ(link.attached, "Microsoft Word / Report.doc");
    // The result follows the object order whichever document asks. It takes in elsewhere too: the
    // application a document was served to decides whether the link is available to it, not
    // whether it is listed for others.
    EXPECT_EQ(WordLink_CollectDocuments(second), (std::vector<Document*>{first, second, elsewhere}))
        << "the foreign object is skipped";
    EXPECT_FALSE(WordLink_IsAvailable(elsewhere)) << "served to another application";
    Document alone;
    EXPECT_TRUE(WordLink_CollectDocuments(&alone).empty()) << "not served at all";
    // Both changes reach state outside the test, the instance and the host in place. TearDown
    // resets the one and restores the saved copy of the other.
    WordLink_SetInstance(nullptr);
    WordLink_Host().servedNames = nullptr;
    EXPECT_FALSE(WordLink_IsAvailable(first)) << "no component";
}

// Numbers run through the documents in object order. The insertion into second follows Compound 1
// and 2 of first and its own Compound 3, giving 4, and third's Compound 9 becomes 5 because it
// comes next.
TEST_F(WordLinkTest, InsertSequenceNumberCountsOnThroughTheEarlierDocumentsAndAsksBetweenIdentifiers) {
    Document* first = Embedded();
    Sequence(first, "Compound 1", "a");
    Sequence(first, "Compound 2", "b");
    Document* second = Embedded();
    Sequence(second, "Compound 3", "c");
    SVSequence* later = nullptr;
    Document* third = Embedded();
    later = Sequence(third, "Compound 9", "d");

    // Only Compound numbered before: Compound 4 without asking; the later document follows on.
    SVSequence* made = Sequences_InsertSequenceNumber(second->CurrentDrawing(), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Characters(), "Compound 4");
    EXPECT_TRUE(made->StyleRuns().front().face & 0x01) << "bold";
    EXPECT_EQ(later->Characters(), "Compound 5") << "every linked document renumbered";
    EXPECT_TRUE(recorder.modalScripts.empty());

    // With Reagent 1 as well, the dialog offers Compound 5 and Reagent 2; the user takes Reagent.
    Sequence(second, "Reagent 1", "r");
    std::vector<std::string> offered;
    std::string caption;
    // The script captures by reference, so offered and caption are filled while the insertion call
    // is still running and are checked once it has returned.
    recorder.modalScripts.push_back([&](HWND dialog) {
        char title[64] = {};
        GetWindowTextA(dialog, title, sizeof title);
        caption = title;
        HWND list = GetDlgItem(dialog, 3066);
        const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            offered.push_back(text);
        }
        // List lines count from 0, so 1 picks "Reagent 2".
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        // Posted, not sent, so that the script returns first and the dialog handles its OK button
        // (1) from the message queue. Cancel further down is 2.
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    made = Sequences_InsertSequenceNumber(second->CurrentDrawing(), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(caption, "Select one sequence number");
    EXPECT_EQ(offered, (std::vector<std::string>{"Compound 5", "Reagent 2"}));
    EXPECT_EQ(made->Characters(), "Reagent 2");

    // Cancel inserts nothing and changes no number.
    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, 2, 0); });
    const size_t count = Texts(second).size();
    EXPECT_EQ(Sequences_InsertSequenceNumber(second->CurrentDrawing(), nullptr), nullptr);
    // Checks the document as well as the null result: a sequence that was created and then left
    // behind after Cancel would raise this count.
    EXPECT_EQ(Texts(second).size(), count);
    EXPECT_EQ(later->Characters(), "Compound 5");

    // A document not served to Word numbers alone.
    Document* elsewhere = Embedded("Other Writer");
    made = Sequences_InsertSequenceNumber(elsewhere->CurrentDrawing(), nullptr);
    ASSERT_NE(made, nullptr);
    // This document has no sequence to continue and does not take up Compound from the linked
    // ones, so nothing stands before the space.
    EXPECT_EQ(made->Characters(), " 1");
}

// Insert Cross Reference: the dialog lists the linked documents and, for the one chosen, its
// sequences sorted; OK waits for a sequence and gives its key and text to a new cross-reference.
TEST_F(WordLinkTest, InsertCrossReferenceAsksForASequenceOfALinkedDocument) {
    Document* first = Embedded();
    Document* second = Embedded("Microsoft Word", true);
    Sequence(second, "Compound 2", "k2");
    Sequence(second, "Compound 1", "k1");
    // Each flag and number starts at a value the checks below reject, for example
    // markersAfterSwitch at -1 where 0 is expected. A script that stops early or never runs cannot
    // pass.
    bool okAtStart = true, okWithDocument = true, okWithMarker = false, okAfterSwitch = true;
    LRESULT documents = 0, markers = 0, markersAfterSwitch = -1;
    recorder.modalScripts.push_back([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, 3061), marks = GetDlgItem(dialog, 3062);
        // LB_SETCURSEL does not notify the parent window, so the selection change a user's click
        // would cause is sent to the dialog by hand. Without it the second list and the OK button
        // would not follow.
        const auto choose = [&](HWND box, int id, WPARAM line) {
            SendMessageA(box, LB_SETCURSEL, line, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        };
        documents = SendMessageA(list, LB_GETCOUNT, 0, 0);
        okAtStart = IsWindowEnabled(GetDlgItem(dialog, 1));
        choose(list, 3061, 1);
        markers = SendMessageA(marks, LB_GETCOUNT, 0, 0);
        okWithDocument = IsWindowEnabled(GetDlgItem(dialog, 1));
        choose(marks, 3062, 0);
        okWithMarker = IsWindowEnabled(GetDlgItem(dialog, 1));
        // First has no sequences, so going back to it has to empty the second list and disable OK,
        // even though a sequence was chosen a moment ago.
        choose(list, 3061, 0);
        markersAfterSwitch = SendMessageA(marks, LB_GETCOUNT, 0, 0);
        okAfterSwitch = IsWindowEnabled(GetDlgItem(dialog, 1));
        choose(list, 3061, 1);
        choose(marks, 3062, 0);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    SVCrossReference* made = Sequences_InsertCrossReference(first->CurrentDrawing(), nullptr);
    ASSERT_TRUE(recorder.modalScripts.empty()) << "the dialog ran";
    EXPECT_EQ(documents, 2) << "the two documents, not the other program's object";
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(markers, 2);
    EXPECT_FALSE(okWithDocument) << "OK waits for a sequence";
    EXPECT_TRUE(okWithMarker);
    EXPECT_EQ(markersAfterSwitch, 0) << "another document empties the list";
    EXPECT_FALSE(okAfterSwitch);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->CrossReferenceSequence(), "k1") << "the sorted list's first line, Compound 1";
    EXPECT_EQ(made->Characters(), "Compound 1");
    EXPECT_EQ(made->StyleRuns().front().face & 0x06, 0x06) << "italic and underlined";
    EXPECT_FALSE(made->CrossReferenceIdentifier().empty());
    EXPECT_EQ(made->GetDrawing(), first->CurrentDrawing());

    // Cancel has to yield null even though the dialog had documents to offer.
    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, 2, 0); });
    EXPECT_EQ(Sequences_InsertCrossReference(first->CurrentDrawing(), nullptr), nullptr) << "Cancel";
    Document* elsewhere = Embedded("Other Writer");
    EXPECT_EQ(Sequences_InsertCrossReference(elsewhere->CurrentDrawing(), nullptr), nullptr) << "no link: no dialog";
    EXPECT_TRUE(recorder.modalScripts.empty());
}

TEST_F(WordLinkTest, JumpsKeepTheirHistoryInTheVariablesBackForwardAndDropTheEntriesAhead) {
    Document* first = Embedded();
    Document* second = Embedded("Microsoft Word", true); // object index 2
    SVSequence* target = Sequence(second, "Compound 1", "seq-1");
    SVSequence* other = Sequence(second, "Compound 2", "seq-2");
    SVCrossReference* toFirst = Reference(first, "ref-1", "seq-1");
    SVCrossReference* toSecond = Reference(first, "ref-2", "seq-2");
    SVCrossReference* toAgain = Reference(first, "ref-3", "seq-1");

    // The three jumps append entries 0, 1 and 2, each holding the cross-reference left and the
    // sequence reached: ref-1 to seq-1, ref-2 to seq-2, ref-3 to seq-1.
    toFirst->GoToReference();
    EXPECT_EQ(link.activated, 2) << "the document holding the sequence is activated";
    EXPECT_FALSE(target->SelectedParts().IsEmpty()) << "and the sequence selected";
    toSecond->GoToReference();
    EXPECT_FALSE(other->SelectedParts().IsEmpty());
    EXPECT_TRUE(target->SelectedParts().IsEmpty()) << "alone";
    toAgain->GoToReference();
    // Counts are stored as text with a leading space. The first is the number of entries n, the
    // second the number of steps gone back b, and n - b is the current position.
    EXPECT_EQ(Var("Skelvane Identifier Count"), " 3");
    EXPECT_EQ(Var("Skelvane Back Count"), " 0");
    // Entries are numbered from 0, so number 1 belongs to the second jump.
    EXPECT_EQ(Var("Skelvane Identifier 1"), "ref-2");
    EXPECT_EQ(Var("Skelvane Sequence 1"), "seq-2");

    // Back twice: to the cross-references the jumps 2 and 1 were made from.
    WordLink_GoBack(first->CurrentDrawing());
    // With n 3 and b 0, Back takes entry n - 1 - b = 2, whose cross-reference is ref-3, and b
    // becomes 1. The next Back takes entry 1, ref-2, and b becomes 2.
    EXPECT_FALSE(toAgain->SelectedParts().IsEmpty());
    EXPECT_EQ(link.activated, 0);
    WordLink_GoBack(first->CurrentDrawing());
    EXPECT_FALSE(toSecond->SelectedParts().IsEmpty());
    EXPECT_EQ(Var("Skelvane Back Count"), " 2");
    // Forward: to the sequence jump 1 went to.
    WordLink_GoForward(first->CurrentDrawing());
    // Forward takes entry n - b = 3 - 2 = 1 and selects its sequence, seq-2, where Back would
    // select a cross-reference.
    EXPECT_FALSE(other->SelectedParts().IsEmpty());
    EXPECT_EQ(Var("Skelvane Back Count"), " 1");
    // Returns b from 1 to 2, the state that the jump below starts from.
    WordLink_GoBack(first->CurrentDrawing());

    // A jump from here (n 3, b 2) drops the two entries ahead and writes at position 1.
    toFirst->GoToReference();
    // Dropping two of three entries leaves one, and the new jump makes it 2. Entry 1 is written
    // again with the new pair, while entry 2 has to vanish from the variables.
    EXPECT_EQ(Var("Skelvane Identifier Count"), " 2");
    EXPECT_EQ(Var("Skelvane Back Count"), " 0");
    EXPECT_EQ(Var("Skelvane Identifier 1"), "ref-1");
    EXPECT_EQ(Var("Skelvane Sequence 1"), "seq-1");
    EXPECT_EQ(Var("Skelvane Identifier 2"), "<none>");
    EXPECT_EQ(Var("Skelvane Sequence 2"), "<none>");

    // At the end of the history Forward does nothing; at its start Back does nothing.
    const auto before = link.variables;
    // With b at 0 no entry lies ahead. Comparing the whole map also catches a count that is
    // rewritten in another form.
    WordLink_GoForward(first->CurrentDrawing());
    EXPECT_EQ(link.variables, before);
    // Setting b equal to n, both 2, puts the position at 0, before the first entry, without going
    // through the Back calls.
    link.variables["Skelvane Back Count"] = " 2";
    const auto atStart = link.variables;
    WordLink_GoBack(first->CurrentDrawing());
    EXPECT_EQ(link.variables, atStart);
}

TEST_F(WordLinkTest, CountsFromElsewhereAreKeptInBounds) {
    Document* first = Embedded();
    Sequence(first, "Compound 1", "seq-1");
    SVCrossReference* reference = Reference(first, "ref-1", "seq-1");
    // n and b are the texts placed in the variables, null meaning unset; count and deletions are
    // expected after one jump. Unreadable text counts as 0. Back 9 with count 2 is cut to 2, so
    // both entries go (4 deletions) and 1 remains. Back -5 is raised to 0, so nothing goes and the
    // count becomes 3.
    const struct {
        const char* name;
        const char* n;
        const char* b;
        const char* count;
        int deletions;
    } cases[] = {
        {"missing", nullptr, nullptr, " 1", 0},
        {"unreadable", "many", " x", " 1", 0},
        {"back beyond the count", " 2", " 9", " 1", 4},
        {"negative back", " 2", " -5", " 3", 0},
        {"a huge count", " 2000000000", " 2000000000", " 1", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one link, so variables and deletions left by the case before would
        // otherwise enter the next result.
        link.variables.clear();
        link.deletions = 0;
        if (c.n) link.variables["Skelvane Identifier Count"] = c.n;
        if (c.b) link.variables["Skelvane Back Count"] = c.b;
        reference->GoToReference();
        EXPECT_EQ(Var("Skelvane Identifier Count"), c.count);
        EXPECT_EQ(Var("Skelvane Back Count"), " 0");
        // For the huge count, 2000 deletions mean 1000 entries dropped, so the work of a jump
        // stays bounded whatever number the variable holds.
        EXPECT_EQ(link.deletions, c.deletions) << "two entries deleted for each one ahead";
    }
}

TEST_F(WordLinkTest, UpdateAllRenumbersEveryDocumentInTheStyleAroundIt) {
    Document* first = Embedded();
    Sequence(first, "Compound 7", "a");
    Document* second = Embedded("Microsoft Word", true);
    SVCrossReference* reference = Reference(second, "ref", "a");
    Sequence(second, "Compound 1", "b");
    // Takes the link itself instead of a drawing. First's Compound 7 becomes 1 and second's
    // Compound 1 follows as 2, across the foreign object between them.
    WordLink_UpdateAll(&link);
    EXPECT_EQ(Texts(first), std::vector<std::string>{"Compound 1"});
    EXPECT_EQ(Texts(second), std::vector<std::string>{"Compound 2"});
    // The cross-reference names key "a", a sequence in the other document, and takes its text
    // after renumbering, not the former "Compound 7".
    EXPECT_EQ(reference->Characters(), "Compound 1");
    ASSERT_FALSE(reference->StyleRuns().empty());
    // The value 2 is the italic face that the fake's GetObjectStyle reports; the mask leaves any
    // higher bits out of the comparison.
    EXPECT_EQ(reference->StyleRuns().front().face & 0xFF, 2) << "the face of the text around it";
    FakeObject notALink(nullptr);
    WordLink_UpdateAll(&notALink); // an object that is no link: nothing happens
    EXPECT_EQ(Texts(first), std::vector<std::string>{"Compound 1"});
}

} // namespace
