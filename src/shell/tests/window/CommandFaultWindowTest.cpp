// A command that fails by an exception half-way (out of memory, a fault inside a library), chosen
// from a menu as a user would, and a tool whose press fails so: the program goes on, an alert
// names the command or the tool and the reason, and the document, its undo stack and its window
// are as they were before.
#include "shell/tests/window/ContextWindowFixture.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>

#include "editing/tools/MouseDown.h"
#include "app/CommandRegistry.h"
#include "shell/Menus.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::ContextWindowTest;


enum class Fault { OutOfMemory, LibraryFault, Unknown };
Fault gFault = Fault::OutOfMemory;

// Draws a second bond from the first one's end and moves the first one's atom, as a real edit
// would (with undo), then fails.
OSErr DrawThenFail(Document* document) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVBond* first = static_cast<SVBond*>(drawing->KindList(SVObjectKind::Bond)[0]);
    SVAtom* end = drawing->CreateAtom(DPoint{first->atom2->position.y + 600, first->atom2->position.x}, nullptr, -1);
    drawing->CreateBond(first->atom2, end, 1, 1, -1, -1, -1);
    first->atom1->MoveTo(DPoint{first->atom1->position.y - 300, first->atom1->position.x - 300});
    switch (gFault) {
    case Fault::OutOfMemory:
        throw std::bad_alloc();
    case Fault::LibraryFault:
        throw std::out_of_range("basic_string_view::substr");
    case Fault::Unknown:
        throw 7;
    }
    return noErr;
}

// The table tool's press in its place: draws a bond from the first one's end and moves the first
// one's atom, with undo, marks the window as a drag's feedback would, then fails.
void PressThenFail(SVDrawing& drawing, const DPoint&, bool) {
    Document* document = drawing.GetDocument();
    if (VwPort* port = document->Port()) {
        Port_GetDC(port);
        const RECT mark{20, 20, 220, 160};
        FillRect(port->dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        Port_ReleaseDC(port);
    }
    DrawThenFail(document);
}

using CommandFaultWindowTest = ContextWindowTest;

bool SamePixels(const WindowPixels& a, const WindowPixels& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST_F(CommandFaultWindowTest, AThrowingCommandIsTakenBackAndNamedInAnAlert) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);
    const DPoint a1 = bond->atom1->position, a2 = bond->atom2->position;
    const size_t depth = document->UndoDepth();
    document->ClearModified(); // as after a save: the failed command must not leave it changed
    Show(document);
    const WindowPixels before = Window_CapturePixels(document->Port()->window);

    // The command sits in a menu of its own, under the name the alert gives.
    ::Menu* menu = Menu_Create(9101, "Faults");
    ASSERT_NE(menu, nullptr);
    const uint16_t id = Menu_AllocCommandId();
    Menu_InsertItem(menu, "Draw &Something...", id, 1);
    auto* handler = new OSErrCommandHandlerDoc(id, DrawThenFail);
    handler->SetOwned(true);

    struct Case {
        Fault fault;
        const char* reason;
    };
    const Case cases[] = {
        {Fault::OutOfMemory, "out of memory"},
        {Fault::LibraryFault, "an unexpected error occurred (basic_string_view::substr)"},
        {Fault::Unknown, "an unexpected error occurred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        gFault = c.fault;
        recorder.events.clear();
        Menu(id);
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "the program goes on and says what happened";
        EXPECT_EQ(recorder.events.back().text, "\"Draw Something\" could not be completed because " +
                                                   std::string(c.reason) +
                                                   ".  The document is as it was before the command.");
        EXPECT_TRUE(Document_IsOpen(document));
        EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "the half-drawn bond is gone";
        EXPECT_EQ(Count(document, SVObjectKind::Atom), 2u);
        EXPECT_EQ(bond->atom1->position.x, a1.x) << "the moved atom is back";
        EXPECT_EQ(bond->atom1->position.y, a1.y);
        EXPECT_EQ(bond->atom2->position.x, a2.x);
        EXPECT_EQ(document->UndoDepth(), depth) << "no step of the failed command is left to undo";
        EXPECT_EQ(document->PendingUndo(), nullptr);
        EXPECT_FALSE(document->IsModified());
        // The window shows the document as it was, and as a fresh redraw of it shows it.
        docwin::Pump();
        const WindowPixels after = Window_CapturePixels(document->Port()->window);
        EXPECT_TRUE(SamePixels(after, before)) << "the window was repainted to match the document";
        if (c.fault == Fault::LibraryFault) {
            ASSERT_TRUE(Window_SavePng(after, SKELVANE_SHELL_SHOTS, "command-fault"));
        }
        Show(document);
        EXPECT_TRUE(SamePixels(Window_CapturePixels(document->Port()->window), before));
    }

    // The program goes on: the step before the command is still there to undo.
    Menu(kMenuUndo);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 0u) << "Undo takes back the bond drawn before the command";

    CommandHandler_Unregister(id);
    Menu_Destroy(menu);
    Menu_FreeCommandId(id);
}

TEST_F(CommandFaultWindowTest, AToolWhosePressThrowsIsTakenBackAndNamedInAnAlert) {
    DocWindow_InstallPressReport();
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);
    const DPoint a1 = bond->atom1->position;
    const size_t depth = document->UndoDepth();
    document->ClearModified();
    Show(document);
    const WindowPixels before = Window_CapturePixels(document->Port()->window);

    PressServices& services = Tool_PressServices();
    const auto tablePress = services.tablePress;
    services.tablePress = PressThenFail;
    Document_SetTool(document, TypeToolTable, 0);
    ASSERT_EQ(ToolState().type, TypeToolTable);
    const POINT empty =
        Client(document, DPoint{bond->atom2->position.y + 900, bond->atom2->position.x + 900});
    const Fault faults[] = {Fault::OutOfMemory, Fault::LibraryFault, Fault::Unknown};
    const char* reasons[] = {"out of memory", "an unexpected error occurred (basic_string_view::substr)",
                             "an unexpected error occurred"};
    for (size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(reasons[i]);
        gFault = faults[i];
        recorder.events.clear();
        Drag(document->Port()->window, empty, empty);
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "the program goes on and says what happened";
        const auto alert = std::find_if(recorder.events.begin(), recorder.events.end(),
                                        [](const UiEvent& e) { return e.kind == UiEvent::kAlert; });
        EXPECT_EQ(alert->text, "\"Table\" could not be completed because " + std::string(reasons[i]) +
                                   ".  The document is as it was before the command.");
        EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "the half-drawn bond is gone";
        EXPECT_EQ(Count(document, SVObjectKind::Atom), 2u);
        EXPECT_EQ(bond->atom1->position.x, a1.x) << "the moved atom is back";
        EXPECT_EQ(bond->atom1->position.y, a1.y);
        EXPECT_EQ(document->UndoDepth(), depth) << "no step of the failed press is left to undo";
        EXPECT_EQ(document->PendingUndo(), nullptr);
        EXPECT_FALSE(document->IsModified());
        docwin::Pump();
        const WindowPixels after = Window_CapturePixels(document->Port()->window);
        EXPECT_TRUE(SamePixels(after, before)) << "the feedback is gone and the window shows the document";
        if (faults[i] == Fault::LibraryFault) {
            ASSERT_TRUE(Window_SavePng(after, SKELVANE_SHELL_SHOTS, "tool-fault"));
        }
    }
    services.tablePress = tablePress;
    Document_SetTool(document, TypeToolBond, 1);

    Menu(kMenuUndo);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 0u) << "Undo takes back the bond drawn before the press";
}

} // namespace
