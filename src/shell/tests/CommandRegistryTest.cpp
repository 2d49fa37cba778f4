// The command registry: registration and replacement, the dispatchers, the last command id,
// the handler variants without a document and the target selection lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/SvSelection.h"
#include "framework/Port.h"
#include "app/CommandRegistry.h"

namespace {

// A selection of no objects on a drawing, with a name to tell selections apart.
class NamedSelection : public SvSelection {
public:
    // The drawing may be null, as it is for the two empty selections of the log.
    NamedSelection(SVDrawing* drawing, std::string name) : SvSelection(drawing, false), name_(std::move(name)) {}
    bool Contains(const SVObject*) const override { return false; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// Most tests register their handlers under this one id, so a later handler in the same test
// replaces the earlier one. TearDown removes whatever is left there.
constexpr CommandId kTestId = 4200;

// What the registry told the menus, the editing layer and the selection layer.
struct ServiceLog {
    int invalidations = 0;
    std::vector<std::string> prefixes;
    int bondResets = 0;
    SVDrawing* mouseDrawing = nullptr;
    Document* front = nullptr;
    std::vector<std::pair<SVDrawing*, SvSelection*>> drawingSelections;
    std::vector<std::pair<Document*, SvSelection*>> documentSelections;
    // There are two separate objects so that a test can tell which lookup, by document or by
    // drawing, fell back on an empty selection.
    NamedSelection emptyFromDocument{nullptr, "empty 0"};
    NamedSelection emptyFromDrawing{nullptr, "empty 1"};
};
// The services installed in SetUp are lambdas without captures and reach the running test's log
// through this pointer.
ServiceLog* gLog = nullptr;

// What the last callback received.
struct CallLog {
    int calls = 0;
    Document* document = nullptr;
    SvSelection* selection = nullptr;
    CommandId id = 0;
    OSErr answer = noErr;
};
CallLog gCall;

void DocVoid(Document* d) {
    ++gCall.calls, gCall.document = d;
}
OSErr DocErr(Document* d) {
    // The comma operator evaluates from left to right and yields its last operand, so the call is
    // recorded first and the answer chosen by the test is returned.
    return ++gCall.calls, gCall.document = d, gCall.answer;
}
void DocCmdVoid(Document* d, CommandId id) {
    ++gCall.calls, gCall.document = d, gCall.id = id;
}
OSErr DocCmdErr(Document* d, CommandId id) {
    return ++gCall.calls, gCall.document = d, gCall.id = id, gCall.answer;
}
void WhichVoid(SvSelection* s) {
    ++gCall.calls, gCall.selection = s;
}
OSErr WhichErr(SvSelection* s) {
    return ++gCall.calls, gCall.selection = s, gCall.answer;
}
void WhichCmdVoid(SvSelection* s, CommandId id) {
    ++gCall.calls, gCall.selection = s, gCall.id = id;
}
void VoidVoid() {
    ++gCall.calls;
}
OSErr VoidErr() {
    return ++gCall.calls, gCall.answer;
}

// A heap handler that counts its destruction.
class CountedHandler : public OSErrCommandHandlerVoid {
public:
    // The counter is the caller's and is written in the destructor, so it must outlive the
    // handler. The handler marks itself as owned, so it has to be created with new.
    CountedHandler(CommandId id, int* destroyed)
        : OSErrCommandHandlerVoid(id, &VoidErr), destroyed_(destroyed) {
        SetOwned(true);
    }
    ~CountedHandler() override { ++*destroyed_; }

private:
    int* destroyed_;
};

class CommandRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log_;
        gCall = CallLog{};
        CommandServices& s = CommandHandler_Services();
        // Copies the whole table before any entry is replaced; TearDown puts it back.
        saved_ = s;
        s.invalidateMenus = [] { ++gLog->invalidations; };
        s.setRepeatPrefix = [](const std::string& p) { gLog->prefixes.push_back(p); };
        s.resetBondRefusals = [] { ++gLog->bondResets; };
        s.mouseDrawing = [] { return gLog->mouseDrawing; };
        s.frontDocument = [] { return gLog->front; };
        // Searches the pairs a test has set up and answers null for an unknown drawing, which
        // sends the registry on to its next choice.
        s.drawingSelection = [](SVDrawing* d) -> SvSelection* {
            for (auto& [drawing, selection] : gLog->drawingSelections)
                if (drawing == d) return selection;
            return nullptr;
        };
        s.documentSelection = [](Document* d) -> SvSelection* {
            for (auto& [document, selection] : gLog->documentSelections)
                if (document == d) return selection;
            return nullptr;
        };
        s.selectionDrawing = [](SvSelection* s) { return s->OwnDrawing(); };
        s.emptySelection = [](int which) -> SvSelection* {
            return which == 0 ? &gLog->emptyFromDocument : &gLog->emptyFromDrawing;
        };
        // The last command id is global, so each test starts from 0.
        CommandHandler_SetLastCommandId(0);
    }
    // The handler goes first, while the services still work. Documents are unlinked before the
    // fixture destroys them, so the global list keeps no dead pointer. The services are restored
    // before gLog becomes null, because the lambdas use gLog without checking it.
    void TearDown() override {
        CommandHandler_Unregister(kTestId);
        for (Document* d : linked_)
            Document_Unlink(d);
        CommandHandler_Services() = saved_;
        gLog = nullptr;
    }
    // The fixture owns the document and the global list only refers to it. A command that deletes
    // its document must not be given one of these, or it would be freed twice.
    Document* OpenDocument() {
        documents_.push_back(std::make_unique<Document>());
        Document_Link(documents_.back().get());
        linked_.push_back(documents_.back().get());
        return documents_.back().get();
    }

    ServiceLog log_;
    CommandServices saved_;
    std::vector<std::unique_ptr<Document>> documents_;
    std::vector<Document*> linked_;
};

// The id 0 means no command: the status is 0 and not even the menus are marked stale.
TEST_F(CommandRegistryTest, DispatchOfZeroTouchesNothing) {
    EXPECT_EQ(CommandHandler_Dispatch(0, nullptr), 0);
    EXPECT_EQ(CommandHandler_DispatchForObject(0, nullptr), 0);
    EXPECT_EQ(log_.invalidations, 0) << "menus stay as they are";
    EXPECT_TRUE(log_.prefixes.empty()) << "repeat prefix stays as it is";
}

// The menus are marked stale and the repeat prefix is emptied before the handler is looked up, so
// both happen even for an id that nobody handles.
TEST_F(CommandRegistryTest, UnregisteredIdAnswersMinus50AfterMarkingMenusStale) {
    EXPECT_FALSE(CommandHandler_IsRegistered(kTestId));
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, nullptr), -50);
    EXPECT_EQ(log_.invalidations, 1);
    ASSERT_EQ(log_.prefixes.size(), 1u);
    EXPECT_EQ(log_.prefixes[0], "") << "the repeat prefix is emptied";
}

TEST_F(CommandRegistryTest, ReRegisteringFreesAnOwnedHandlerAndForgetsAStaticOne) {
    int destroyed = 0;
    new CountedHandler(kTestId, &destroyed);
    EXPECT_TRUE(CommandHandler_IsRegistered(kTestId));
    {
        OSErrCommandHandlerVoid replacement(kTestId, &VoidErr);
        EXPECT_EQ(destroyed, 1) << "the owned earlier handler is freed";
        gCall.answer = 7;
        EXPECT_EQ(CommandHandler_Dispatch(kTestId, nullptr), 7) << "the last registration wins";
        // Replaces a handler on the stack, which is not owned and so must not be deleted. At the
        // end of the block third is destroyed first and leaves the map; replacement, no longer
        // registered, then goes without effect.
        OSErrCommandHandlerVoid third(kTestId, &VoidErr);
        EXPECT_EQ(CommandHandler_Dispatch(kTestId, nullptr), 7);
    }
    EXPECT_FALSE(CommandHandler_IsRegistered(kTestId)) << "a destroyed static handler leaves the map";
}

// Every command has one owner: while start-up registrations are made, a registration that takes
// an id from another handler is noted, and start-up ends with an error naming the ids. Later
// replacements (the menus' run-time items reuse their ids) are ordinary.
TEST_F(CommandRegistryTest, ReplacementsDuringStartUpAreNotedAsConflicts) {
    // Drops whatever earlier registrations were noted, so the test starts with an empty list.
    CommandHandler_EndStartUpConflicts();
    CommandHandler_NoteConflicts();
    constexpr CommandId kOther = kTestId + 1;
    (new OSErrCommandHandlerVoid(kTestId, &VoidErr))->SetOwned(true);
    (new OSErrCommandHandlerVoid(kOther, &VoidErr))->SetOwned(true);
    EXPECT_TRUE(CommandHandler_EndStartUpConflicts().empty()) << "two ids, one handler each";
    CommandHandler_NoteConflicts();
    (new OSErrCommandHandlerVoid(kTestId, &VoidErr))->SetOwned(true);
    CommandHandler_Unregister(kOther);
    (new OSErrCommandHandlerVoid(kOther, &VoidErr))->SetOwned(true); // after its handler went: no conflict
    EXPECT_EQ(CommandHandler_EndStartUpConflicts(), std::vector<CommandId>{kTestId});
    (new OSErrCommandHandlerVoid(kTestId, &VoidErr))->SetOwned(true);
    EXPECT_TRUE(CommandHandler_EndStartUpConflicts().empty()) << "after start-up nothing is noted";
    // TearDown unregisters only kTestId, so this id has to be removed here.
    CommandHandler_Unregister(kOther);
}

TEST_F(CommandRegistryTest, UnregisterFreesOwnedAndIgnoresUnknownIds) {
    int destroyed = 0;
    new CountedHandler(kTestId, &destroyed);
    CommandHandler_Unregister(kTestId);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(CommandHandler_IsRegistered(kTestId));
    // The id is unknown by now; the unchanged count shows that the handler is not freed a second
    // time.
    CommandHandler_Unregister(kTestId); // nothing happens
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CommandRegistryTest, SelectAllAndRepeatLeaveTheLastCommandId) {
    VoidCommandHandlerVoid selectAll(kCmdSelectAll, &VoidVoid);
    VoidCommandHandlerVoid repeat(kCmdRepeat, &VoidVoid);
    OSErrCommandHandlerVoid failing(kTestId, &VoidErr);
    // The value 321 is only a marker: it must survive both commands, because a repeat has to find
    // the command that ran before them.
    CommandHandler_SetLastCommandId(321);
    CommandHandler_Dispatch(kCmdSelectAll, nullptr);
    CommandHandler_Dispatch(kCmdRepeat, nullptr);
    EXPECT_EQ(CommandHandler_LastCommandId(), 321);
    gCall.answer = -1;
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, nullptr), -1);
    EXPECT_EQ(CommandHandler_LastCommandId(), kTestId) << "a failing command is still the last one";
}

// A status of 0 leaves the refused bond changes alone; any other status clears them, here the -128
// of a cancelled command.
TEST_F(CommandRegistryTest, NonZeroStatusResetsRefusedBondChanges) {
    OSErrCommandHandlerVoid handler(kTestId, &VoidErr);
    gCall.answer = 0;
    CommandHandler_Dispatch(kTestId, nullptr);
    EXPECT_EQ(log_.bondResets, 0);
    gCall.answer = -128;
    CommandHandler_Dispatch(kTestId, nullptr);
    EXPECT_EQ(log_.bondResets, 1);
}

// Every Doc form answers -50 without calling its callback when there is no document.
TEST_F(CommandRegistryTest, DocVariantsWithoutDocumentAnswerMinus50) {
    // All four are built with the same id, so only the last one stays registered. The test
    // therefore calls the handlers directly instead of going through the dispatcher.
    std::unique_ptr<CommandHandler> handlers[] = {
        std::make_unique<VoidCommandHandlerDoc>(kTestId, &DocVoid),
        std::make_unique<OSErrCommandHandlerDoc>(kTestId, &DocErr),
        std::make_unique<VoidCommandHandlerDocCmd>(kTestId, &DocCmdVoid),
        std::make_unique<OSErrCommandHandlerDocCmd>(kTestId, &DocCmdErr),
    };
    const char* names[] = {"VoidDoc", "OSErrDoc", "VoidDocCmd", "OSErrDocCmd"};
    for (size_t i = 0; i < 4; ++i) {
        gCall = CallLog{};
        CommandHandler& h = *handlers[i];
        EXPECT_EQ(h.ExecuteForDocument(nullptr), -50) << names[i];
        // Without a drawing the handler asks for the front document, which the log leaves null.
        EXPECT_EQ(h.ExecuteForDrawing(nullptr), -50) << names[i] << " with no front document";
        EXPECT_EQ(h.Execute(), -50) << names[i];
        EXPECT_EQ(gCall.calls, 0) << names[i] << ": the callback never runs without a document";
    }
}

TEST_F(CommandRegistryTest, DocVariantsReceiveTheDocumentAndTheId) {
    Document* doc = OpenDocument();
    OSErrCommandHandlerDocCmd handler(kTestId, &DocCmdErr);
    gCall.answer = 12;
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, doc), 12);
    EXPECT_EQ(gCall.document, doc);
    EXPECT_EQ(gCall.id, kTestId);
}

// A null drawing gives no document of its own, so the handler takes the one that the front
// document service names.
TEST_F(CommandRegistryTest, DrawingFormFindsTheFrontDocument) {
    Document* doc = OpenDocument();
    log_.front = doc;
    OSErrCommandHandlerDoc handler(kTestId, &DocErr);
    EXPECT_EQ(handler.ExecuteForDrawing(nullptr), 0);
    EXPECT_EQ(gCall.document, doc);
}

TEST_F(CommandRegistryTest, VoidVariantsRunWithoutADocument) {
    VoidCommandHandlerVoid quiet(kTestId, &VoidVoid);
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, nullptr), 0);
    EXPECT_EQ(gCall.calls, 1);
    // Registers over the quiet handler, so the second dispatch reaches this one. The document
    // handed to it is ignored and the callback's own status comes back.
    OSErrCommandHandlerVoid loud(kTestId, &VoidErr);
    gCall.answer = -43;
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, OpenDocument()), -43);
    EXPECT_EQ(gCall.calls, 2);
}

// A selection handler runs even without a document, since it is given an empty selection in place
// of null. Only Execute, which has no target to look one up from, answers -50.
TEST_F(CommandRegistryTest, WhichobjWithNoDocumentGetsAnEmptySelection) {
    OSErrCommandHandlerWhichobj handler(kTestId, &WhichErr);
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, nullptr), 0);
    EXPECT_EQ(gCall.selection, &log_.emptyFromDocument);
    EXPECT_EQ(handler.ExecuteForDrawing(nullptr), 0);
    EXPECT_EQ(gCall.selection, &log_.emptyFromDrawing) << "the drawing lookup has its own fallback";
    EXPECT_EQ(handler.Execute(), -50);
}

TEST_F(CommandRegistryTest, WhichobjPrefersTheDrawingUnderTheMouseForADocument) {
    Document* doc = OpenDocument();
    SVDrawing cell(doc, nullptr);
    NamedSelection docSelection(nullptr, "document"), cellSelection(&cell, "cell");
    log_.documentSelections = {{doc, &docSelection}};
    VoidCommandHandlerWhichobjCmd handler(kTestId, &WhichCmdVoid);
    CommandHandler_Dispatch(kTestId, doc);
    // The mouse drawing is still null here, so the lookup goes to the document's selection. Once a
    // drawing is set, its selection is preferred.
    EXPECT_EQ(gCall.selection, &docSelection) << "no context menu: the document's selection";
    log_.mouseDrawing = &cell;
    log_.drawingSelections = {{&cell, &cellSelection}};
    CommandHandler_Dispatch(kTestId, doc);
    EXPECT_EQ(gCall.selection, &cellSelection) << "a context menu over a table cell: the cell's selection";
    EXPECT_EQ(gCall.id, kTestId);
}

// The order of choice is the drawing passed in, then the drawing under the mouse. Both have a
// selection here, so the first call shows that the mouse does not override the argument.
TEST_F(CommandRegistryTest, WhichobjFromADrawingPrefersThatDrawing) {
    Document* doc = OpenDocument();
    SVDrawing given(doc, nullptr), underMouse(doc, nullptr);
    NamedSelection givenSelection(&given, "given"), mouseSelection(&underMouse, "mouse");
    log_.drawingSelections = {{&given, &givenSelection}, {&underMouse, &mouseSelection}};
    log_.mouseDrawing = &underMouse;
    OSErrCommandHandlerWhichobj handler(kTestId, &WhichErr);
    handler.ExecuteForDrawing(&given);
    EXPECT_EQ(gCall.selection, &givenSelection);
    handler.ExecuteForDrawing(nullptr);
    EXPECT_EQ(gCall.selection, &mouseSelection);
}

TEST_F(CommandRegistryTest, DispatchForObjectHandsOverTheCallersSelection) {
    Document* doc = OpenDocument();
    SVDrawing drawing(doc, nullptr);
    NamedSelection target(&drawing, "target");
    VoidCommandHandlerWhichobj which(kTestId, &WhichVoid);
    // No selection is listed in the log, so the handler can only have received the caller's
    // pointer itself.
    EXPECT_EQ(CommandHandler_DispatchForObject(kTestId, &target), 0);
    EXPECT_EQ(gCall.selection, &target);
    // Replaces the selection handler under the same id. The document is found from the selection
    // through its drawing.
    OSErrCommandHandlerDoc doc1(kTestId, &DocErr);
    EXPECT_EQ(CommandHandler_DispatchForObject(kTestId, &target), 0);
    EXPECT_EQ(gCall.document, doc) << "a Doc handler gets the selection's document";
}

// A command that closes its own document: the dispatcher must not touch it afterwards.
Document* gClosing = nullptr;
// The document is unlinked before it is deleted, so the global list does not hold a freed pointer
// at any moment.
OSErr CloseDocument(Document* d) {
    Document_Unlink(d);
    delete d;
    gClosing = nullptr;
    return noErr;
}

TEST_F(CommandRegistryTest, CommandThatClosesItsDocumentIsSafe) {
    // A real window gives the port a device context to fetch, so the dispatcher has something to
    // give back after the document is gone.
    HWND window = CreateWindowA("STATIC", "doc", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    auto port = std::make_unique<VwPort>();
    port->window = window;
    // Created with new and not with OpenDocument, because the command deletes it.
    Document* doc = new Document();
    doc->SetPort(port.get());
    Document_Link(doc);
    gClosing = doc;
    int notified = 0;
    doc->AddChangeListener([&](Document&) { ++notified; });
    OSErrCommandHandlerDoc handler(kTestId, &CloseDocument);
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, doc), 0);
    // The listener would count a change notice; none may be sent to a document that its own
    // command has closed.
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(Document_IsOpen(doc));
    port->window = nullptr;
    port.reset();
    DestroyWindow(window);
}

TEST_F(CommandRegistryTest, DeviceContextFetchedForTheCommandIsGivenBack) {
    HWND window = CreateWindowA("STATIC", "doc", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    VwPort port;
    port.window = window;
    Document* doc = OpenDocument();
    doc->SetPort(&port);
    // It is static so that the handler's lambda can write to it without a capture. A static keeps
    // its value between runs of the test, hence the reset below.
    static HDC seen;
    seen = nullptr;
    OSErrCommandHandlerDoc handler(kTestId, [](Document* d) -> OSErr {
        seen = d->Port()->dc;
        return noErr;
    });
    CommandHandler_Dispatch(kTestId, doc);
    EXPECT_NE(seen, nullptr) << "the handler runs with a device context";
    EXPECT_EQ(port.dc, nullptr) << "a context the dispatcher fetched is released again";
    // The document lives until the fixture is destroyed but the port is local to this function, so
    // the document must let go of it here.
    doc->SetPort(nullptr);
    port.window = nullptr;
    DestroyWindow(window);
}

// The dispatcher catches a MacError thrown by a handler and returns its code as the command's
// status, so the exception does not reach the caller.
TEST_F(CommandRegistryTest, ThrownStatusBecomesTheResult) {
    OSErrCommandHandlerVoid handler(kTestId, []() -> OSErr { throw MacError(-39); });
    EXPECT_EQ(CommandHandler_Dispatch(kTestId, nullptr), -39);
}

} // namespace
