// A document window of the program's frame with one bond drawn by a scripted drag, and the
// mouse and menu input of the context menu and Repeat tests. Not part of the program.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/RepeatCommands.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace ctxwin {

using docwin::IsDark;

class ContextWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        Export_InstallServices();
        Clipboard_InstallCommands();
        Text_InstallServices();
        SelectionMover_Install();
        RepeatCommands_Install();
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        docwin::Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        docwin::Pump();
    }
    static void Show(Document* document) { docwin::Show(document); }
    static void Drag(HWND window, POINT from, POINT to) {
        docwin::Drag(window, from, to);
        docwin::Pump();
    }
    // A right press at a client point of the document window, the pointer there.
    static void RightClick(Document* document, POINT at) {
        HWND window = document->Port()->window;
        POINT screen = at;
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        docwin::Pump();
    }
    static POINT Client(Document* document, const DPoint& p) { return docwin::ClientPoint(document, p); }
    static Document* NewWindow() { return docwin::NewWindow(); }
    // A new document window with one bond dragged in it, nothing selected.
    static Document* OneBond() {
        Document* drawn = NewWindow();
        if (!drawn) return nullptr;
        const Rect page = Document_DrawingAreaRect(*drawn);
        const Point origin = Port_GetOrigin(drawn->Port());
        const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
        Drag(drawn->Port()->window, from, POINT{from.x + 120, from.y + 60});
        drawn->CommitPendingUndo();
        drawn->UnselectAllQuietly();
        return drawn;
    }
    static SVBond* FirstBond(Document* document) {
        const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
        return bonds.empty() ? nullptr : static_cast<SVBond*>(bonds[0]);
    }
    static size_t Count(Document* document, SVObjectKind kind) {
        return document->CurrentDrawing()->KindList(kind).size();
    }
    static double Scale(Document* document) { return document->CurrentDrawing()->View()->scale; }
    static POINT Middle(Document* document, const SVBond* bond) {
        return Client(document, DPoint{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                                       (bond->atom1->position.x + bond->atom2->position.x) / 2});
    }

    UiRecorder recorder;
};

} // namespace ctxwin
