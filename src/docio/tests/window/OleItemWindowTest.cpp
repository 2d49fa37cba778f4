// An embedded item in a document window of the program's frame, as a user handles it: an item
// made from a drawing program's picture data (a static object: no embedding program is at hand) lies at
// the paste point and is drawn through its object; a drag moves it and Edit > Undo takes the move
// back; saved with File > Save As, closed and opened with File > Open, it comes back where it
// was, holding its storage and drawn as its saved picture. The window's pixels are saved under
// the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/CopyPaste.h"
#include "docio/PastePlacement.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "graphics/SVOleClientItem.h"
#include "graphics/tests/OleTestObjects.h"
#include "settings/Preferences.h"
#include "shell/SelectionMover.h"

namespace {

using docio_window::ChosenPath;
using docio_window::kMenuUndo;
using docio_window::kMenuRedo;
using docio_window::kMenuCopy;
using docio_window::kMenuPaste;
using docio_window::kMenuSaveAs;


SVOleClientItem* OnlyItem(Document* document) {
    const auto& items = document->CurrentDrawing()->KindList(SVObjectKind::PictureLike);
    return items.size() == 1 ? dynamic_cast<SVOleClientItem*>(items[0]) : nullptr;
}

class OleItemWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    static void TearDownTestSuite() {}
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        Clipboard_InstallCommands();
        SelectionMover_Install(); // as the program starts: dragging moves the selection
        Prefs_App().promptForComment = 0;
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
    }
    void TearDown() override {
        docio_window::CloseUnasked();
        dialogs_.reset();
        AnalysisWindowTest::TearDown();
    }
    static void Menu(WPARAM command) { docio_window::FrameCommand(command); }
    uint32_t PixelAt(const WindowPixels& shot, const DPoint& p) const {
        const POINT c = ClientOf(p);
        return shot.pixels[static_cast<size_t>(c.y) * shot.width + c.x] & 0xFFFFFF;
    }
    // The frame's black edge, the white inside and the black square in the middle, where the
    // item's frame lies.
    void ExpectPictureAt(const WindowPixels& shot, const DRect& f, const char* when) const {
        const double s = document->CurrentDrawing()->View()->scale;
        EXPECT_EQ(PixelAt(shot, DPoint{f.top + 2 * s, f.left + 40 * s}), 0u) << when << ": the edge";
        EXPECT_EQ(PixelAt(shot, DPoint{f.top + 12 * s, f.left + 20 * s}), 0xFFFFFFu)
            << when << ": the inside";
        EXPECT_EQ(PixelAt(shot, DPoint{f.top + 32 * s, f.left + 48 * s}), 0u) << when << ": the square";
    }

    docio_window::WrittenFiles written_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
};

TEST_F(OleItemWindowTest, ItemIsDrawnMovedUndoneAndKeptThroughSaveAndOpen) {
    const double scale = document->CurrentDrawing()->View()->scale;
    // The data a drawing program hands over (this system's clipboard serves no metafile picture
    // to a data object, so the data object is handed over directly).
    oletest::PictureData data;
    SVOleClientItem* item = Drawing_CreateOleClientItem(document->CurrentDrawing(), -1);
    ASSERT_EQ(item->CreateFromData(&data, OLERENDER_FORMAT, CF_METAFILEPICT, nullptr), 1);
    EXPECT_EQ(item->Type(), SVOleClientItem::Static);
    item->CentreAtPastePoint();
    Document_SetTool(document, TypeToolLasso, 1); // as the object's insertion leaves it
    document->CommitPendingUndo();
    const DRect placed = item->Frame();
    const DPoint centre = Document_GetPasteCenter(*document);
    EXPECT_NEAR((placed.left + placed.right) / 2, centre.x, scale);
    EXPECT_NEAR(placed.right - placed.left, oletest::kWidth * scale, 1.0);

    Repaint();
    const WindowPixels shown = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shown, SKELVANE_DOCIO_SHOTS, "ole-item"));
    ExpectPictureAt(shown, placed, "placed");

    // A press on the item's white inside selects it; dragging moves it by the drag's pixels.
    const POINT from = ClientOf(DPoint{placed.top + 12 * scale, placed.left + 20 * scale});
    Mouse(from, POINT{from.x + 60, from.y + 30});
    const DRect moved = item->Frame();
    EXPECT_NEAR(moved.left - placed.left, 60 * scale, scale);
    EXPECT_NEAR(moved.top - placed.top, 30 * scale, scale);
    Repaint();
    ExpectPictureAt(Window_CapturePixels(window), moved, "moved");
    Shot("ole-item-moved");

    Menu(kMenuUndo);
    EXPECT_EQ(item->Frame(), placed) << "undo takes the move back";
    Menu(kMenuRedo);
    EXPECT_EQ(item->Frame(), moved);
    std::vector<uint8_t> storage;
    item->SaveToBytes(storage);

    // Copied and pasted, the selected item gives a second item holding the same storage.
    Menu(kMenuCopy);
    Menu(kMenuPaste);
    const auto& items = document->CurrentDrawing()->KindList(SVObjectKind::PictureLike);
    ASSERT_EQ(items.size(), 2u);
    auto* pasted = dynamic_cast<SVOleClientItem*>(items[1]);
    ASSERT_NE(pasted, nullptr);
    std::vector<uint8_t> copied;
    pasted->SaveToBytes(copied);
    EXPECT_EQ(copied, storage);
    Menu(kMenuUndo);
    ASSERT_EQ(OnlyItem(document), item) << "undo takes the paste back";

    DocWindow_Select(Document_First()->Port());
    ChosenPath() = written_.Path("ole-item.svx");
    Menu(kMenuSaveAs);
    Document* opened = docio_window::CloseAndOpenAgain();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    document = opened;
    window = opened->Port()->window;
    SVOleClientItem* reopened = OnlyItem(opened);
    ASSERT_NE(reopened, nullptr);
    EXPECT_NEAR(reopened->Frame().left, moved.left, 0.5);
    EXPECT_NEAR(reopened->Frame().top, moved.top, 0.5);
    EXPECT_NEAR(reopened->Frame().right, moved.right, 0.5);
    EXPECT_EQ(reopened->Object(), nullptr) << "opening loads no object";
    std::vector<uint8_t> kept;
    reopened->SaveToBytes(kept);
    EXPECT_EQ(kept, storage) << "the storage comes back byte for byte";
    const WindowPixels again = docio_window::RedrawnPixels(*opened);
    ASSERT_TRUE(Window_SavePng(again, SKELVANE_DOCIO_SHOTS, "ole-item-reopened"));
    ExpectPictureAt(again, reopened->Frame(), "reopened");
}

// An object of a class served by the test: a double click runs its primary verb, which shows it in
// a window of its own, and the item is drawn hatched over the object until that window closes.
TEST_F(OleItemWindowTest, ItemOpenInItsProgramsWindowIsDrawnHatched) {
    oletest::TinyClassScope tiny;
    ASSERT_TRUE(tiny.Registered());
    SVOleClientItem* item = Drawing_CreateOleClientItem(document->CurrentDrawing(), -1);
    ASSERT_EQ(item->CreateNew(oletest::kTinyClass, OLERENDER_NONE, 0, nullptr), 1);
    item->CentreAtPastePoint();
    const DRect f = item->Frame();
    const double s = document->CurrentDrawing()->View()->scale;
    // Along a row 10 pixels below the top, lines 5 pixels apart cross the blue object.
    const auto inkAlongRow = [&](const WindowPixels& shot) {
        int black = 0, blue = 0;
        for (int x = 8; x < 60; ++x) {
            const uint32_t c = PixelAt(shot, DPoint{f.top + 10 * s, f.left + x * s});
            black += c == 0;
            blue += c == 0x0000FF;
        }
        return std::make_pair(black, blue);
    };
    Repaint();
    const auto closed = inkAlongRow(Window_CapturePixels(window));
    EXPECT_EQ(closed.first, 0) << "a loaded object is drawn plain";
    EXPECT_EQ(closed.second, 52);

    // The user double-clicks the item with the selection tool: its program shows it.
    Document_SetTool(document, TypeToolLasso, 1);
    const POINT inside = ClientOf(DPoint{f.top + 12 * s, f.left + 20 * s});
    POINT screen = inside;
    ClientToScreen(window, &screen);
    ScriptedEventSource clicks;
    clicks.SetCursorPos(screen);
    clicks.Post(WM_LBUTTONUP, window, screen);
    clicks.Post(WM_LBUTTONDOWN, window, screen);
    clicks.Post(WM_LBUTTONUP, window, screen);
    {
        ScopedEventSource scope(clicks);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    }
    analysiswin::Pump();
    EXPECT_EQ(item->State(), 2) << "open in its program's window";
    Repaint();
    const WindowPixels open = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(open, SKELVANE_DOCIO_SHOTS, "ole-item-open"));
    const auto hatched = inkAlongRow(open);
    EXPECT_GE(hatched.first, 52 / 5) << "a hatch line every 5 pixels";
    EXPECT_GT(hatched.second, 30);

    oletest::Tiny().sink->OnClose();
    Repaint();
    EXPECT_EQ(inkAlongRow(Window_CapturePixels(window)).first, 0) << "closing takes the hatching away";
}

} // namespace
