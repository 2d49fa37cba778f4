// A picture from another program in a document window of the program's frame, as a user handles
// it: a metafile on the clipboard, Edit > Paste: the picture lies centred on the paste point,
// selected and drawn; a drag moves it, Edit > Undo takes the move and then the paste back; saved
// with File > Save As (SVX, SVXML and the older native document), closed and opened with
// File > Open, it comes back where it was with its metafile and its pixels. The window's pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/CopyPaste.h"
#include "docio/PastePlacement.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "framework/Picture.h"
#include "graphics/SVPictDesc.h"
#include "settings/Preferences.h"
#include "shell/SelectionMover.h"

namespace {

using docio_window::ChosenPath;
using docio_window::kMenuUndo;
using docio_window::kMenuRedo;
using docio_window::kMenuPaste;
using docio_window::kMenuSaveAs;
using docio_window::Exists;

constexpr int32_t kUndoPaste = 212;
constexpr int kWidth = 120, kHeight = 80; // the picture's size in pixels at 96 per inch

// A black frame with a caption and a dark grey disc in it, as another program puts a drawing on
// the clipboard: a metafile-picture block in hundredths of a millimetre.
void PutMetafileOnClipboard() {
    HDC dc = CreateMetaFileW(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kWidth, kHeight, nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, kWidth, kHeight);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 8, 8, kWidth - 8, kHeight - 8);
    SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    Ellipse(dc, 30, 15, 90, 65);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 12, 10, "Fig. 1", 6);
    HMETAFILE metafile = CloseMetaFile(dc);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* record = static_cast<METAFILEPICT*>(GlobalLock(block));
    record->mm = MM_ANISOTROPIC;
    record->xExt = kWidth * 2540 / 96;
    record->yExt = kHeight * 2540 / 96;
    record->hMF = metafile;
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, block);
    CloseClipboard();
}

SVPictDesc* OnlyPicture(Document* document) {
    const auto& pictures = document->CurrentDrawing()->KindList(SVObjectKind::PictureLike);
    return pictures.size() == 1 ? dynamic_cast<SVPictDesc*>(pictures[0]) : nullptr;
}

// The pixels of the shot inside the picture's frame, row by row.
std::vector<uint32_t> PixelsOf(const WindowPixels& shot, Document& document, const DRect& frame) {
    const Rect r = document.CurrentDrawing()->View()->DocRectToPixels(frame);
    const Point origin = Port_GetOrigin(document.Port());
    std::vector<uint32_t> pixels;
    for (int y = r.top - origin.v; y < r.bottom - origin.v; ++y)
        for (int x = r.left - origin.h; x < r.right - origin.h; ++x)
            pixels.push_back(x >= 0 && y >= 0 && x < shot.width && y < shot.height
                                 ? shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF
                                 : 0xFF000000u);
    return pixels;
}

class PictureWindowTest : public analysiswin::AnalysisWindowTest {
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
    // The window's pixel at a document point.
    uint32_t PixelAt(const WindowPixels& shot, const DPoint& p) const {
        const POINT c = ClientOf(p);
        return shot.pixels[static_cast<size_t>(c.y) * shot.width + c.x] & 0xFFFFFF;
    }

    docio_window::WrittenFiles written_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
};

TEST_F(PictureWindowTest, PastedPictureIsPlacedMovedUndoneAndKeptThroughSaveAndOpen) {
    const double scale = document->CurrentDrawing()->View()->scale;
    const DPoint centre = Document_GetPasteCenter(*document);
    PutMetafileOnClipboard();
    EXPECT_TRUE(Clipboard_CanPaste());
    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    SVPictDesc* picture = OnlyPicture(document);
    ASSERT_NE(picture, nullptr) << "the clipboard's picture became a picture object";
    const DRect pasted = picture->Frame();
    // 120 x 80 pixels at the screen's 96 per inch are 1800 x 1200 twips, centred on the paste point.
    EXPECT_NEAR(pasted.right - pasted.left, kWidth * 1440.0 / Screen_PixelsPerInch(), 1.0);
    EXPECT_NEAR(pasted.bottom - pasted.top, kHeight * 1440.0 / Screen_PixelsPerInch(), 1.0);
    EXPECT_NEAR((pasted.left + pasted.right) / 2, centre.x, scale);
    EXPECT_NEAR((pasted.top + pasted.bottom) / 2, centre.y, scale);
    EXPECT_FALSE(picture->SelectedParts().IsEmpty()) << "the pasted picture is selected";
    EXPECT_EQ(document->UndoCode(), kUndoPaste);

    Repaint();
    const WindowPixels shown = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shown, SKELVANE_DOCIO_SHOTS, "picture-pasted"));
    EXPECT_EQ(PixelAt(shown, DPoint{pasted.top + 2 * scale, (pasted.left + pasted.right) / 2}), 0u)
        << "the frame's black edge is drawn";
    EXPECT_EQ(PixelAt(shown, DPoint{pasted.top + 68 * scale, pasted.left + 20 * scale}), 0xFFFFFFu)
        << "inside the edge the picture is white";

    // A drag from inside the picture moves it by the drag's pixels.
    const DPoint grip{pasted.top + 20 * scale, pasted.left + 20 * scale};
    const POINT from = ClientOf(grip);
    Mouse(from, POINT{from.x + 60, from.y + 30});
    const DRect moved = picture->Frame();
    EXPECT_NEAR(moved.left - pasted.left, 60 * scale, scale);
    EXPECT_NEAR(moved.top - pasted.top, 30 * scale, scale);
    EXPECT_NEAR(moved.right - moved.left, pasted.right - pasted.left, 1e-6) << "moving keeps the size";
    Shot("picture-moved");

    Menu(kMenuUndo);
    EXPECT_EQ(picture->Frame(), pasted) << "undo takes the move back";
    Menu(kMenuUndo);
    EXPECT_TRUE(document->CurrentDrawing()->KindList(SVObjectKind::PictureLike).empty()) << "and then the paste";
    Menu(kMenuRedo);
    Menu(kMenuRedo);
    picture = OnlyPicture(document);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Frame(), moved);
    const std::string bits = Picture_GetBits(picture->Picture());
    ASSERT_FALSE(bits.empty());
    const std::vector<uint32_t> drawn = PixelsOf(docio_window::RedrawnPixels(*document), *document, moved);
    ASSERT_EQ(drawn.size(), size_t(kWidth * kHeight)) << "the picture is drawn 1 : 1";

    for (const char* name : {"picture.svx", "picture.svxml", "picture.skm"}) {
        SCOPED_TRACE(name);
        DocWindow_Select(Document_First()->Port());
        ChosenPath() = written_.Path(name);
        Menu(kMenuSaveAs);
        ASSERT_TRUE(Exists(ChosenPath()));
        // The older document keeps less than the drawing holds: the drawing stays unsaved, and
        // the user closes it without saving again.
        if (Document_First()->IsModified()) recorder.answers.push_back(IDNO);
        Document* opened = docio_window::CloseAndOpenAgain();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        SVPictDesc* reopened = OnlyPicture(opened);
        ASSERT_NE(reopened, nullptr);
        const DRect f = reopened->Frame();
        EXPECT_NEAR(f.top, moved.top, 0.5);
        EXPECT_NEAR(f.left, moved.left, 0.5);
        EXPECT_NEAR(f.bottom, moved.bottom, 0.5);
        EXPECT_NEAR(f.right, moved.right, 0.5);
        EXPECT_TRUE(Picture_GetBits(reopened->Picture()) == bits) << "the same metafile";
        EXPECT_EQ(opened->UndoDepth(), 0u);
        document = opened;
        window = opened->Port()->window;
        const WindowPixels reopenedShot = docio_window::RedrawnPixels(*document);
        ASSERT_TRUE(Window_SavePng(reopenedShot, SKELVANE_DOCIO_SHOTS, std::string("picture-reopened-") + (name + 8)));
        EXPECT_TRUE(PixelsOf(reopenedShot, *document, f) == drawn) << "the same pixels";
    }
}

} // namespace
