// Embedded items without a window: a static item made from picture data, its frame from the
// object's extent, its storage saved to bytes and loaded again, damaged bytes refused with an
// error, scaling and deletion with undo; and an object of a tiny class served by the test, which
// gets the advise connection and host names, runs its verbs and reports its window to the item.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "document/tests/StructureStandIns.h"
#include "editing/undo/UndoReplay.h"
#include "drawing/portable/PostScriptSink.h"
#include "framework/Picture.h"
#include "framework/portable/Stream.h"
#include "graphics/SVOleClientItem.h"
#include "graphics/tests/OleTestObjects.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "settings/Preferences.h"
#include "clipboard/ExportTIFF.h"
#include "docio/PastePlacement.h"
#include "graphics/PictureServices.h"

namespace {

// The colour at a pixel of the picture drawn at its frame's size on white.
COLORREF PixelOfPicture(const VwPict* picture, int x, int y) {
    const int w = picture->frame.right - picture->frame.left, h = picture->frame.bottom - picture->frame.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, w, h, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    PlayMetaFile(dc, picture->metafile);
    SetMapMode(dc, MM_TEXT);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return c;
}

class OleClientItemTest : public standin::StructureTest {
protected:
    OleClientItemTest() {
        // The paste centre and the band rendering of the layers above, as the program installs them.
        Picture_Services().pasteCenter = Document_GetPasteCenter;
        Picture_Services().renderRows = Picture_RenderRows;
        Ole_EnsureInitialized();
        Selections_Install();
        Editing_InstallUndo();
        page()->View()->scale = 15;
        page()->SetExtent(DRect{0, 0, 14400, 14400});
    }
    SVOleClientItem* StaticItem() {
        SVOleClientItem* item = Drawing_CreateOleClientItem(page(), -1);
        oletest::PictureData data;
        EXPECT_EQ(item->CreateFromData(&data, OLERENDER_FORMAT, CF_METAFILEPICT, nullptr), 1);
        doc.CommitPendingUndo();
        return item;
    }
};

TEST_F(OleClientItemTest, PictureDataMakesAStaticItemFramedByItsExtentAndDrawnAsItsPicture) {
    SVOleClientItem* item = StaticItem();
    ASSERT_NE(item->Object(), nullptr);
    EXPECT_EQ(item->State(), 1);
    EXPECT_EQ(item->Type(), SVOleClientItem::Static) << "no object can be embedded from a bare picture";
    // 96 x 64 pixels are 2540 x 1693 hundredths of a millimetre: 1440 x 960 twips at 15 per pixel.
    EXPECT_EQ(item->Frame(), (DRect{0, 0, 960, 1440}));

    const VwPict* picture = item->Presentation();
    ASSERT_TRUE(picture && picture->metafile) << "the object renders to a metafile";
    EXPECT_EQ(picture->frame, (Rect{0, 0, 64, 96})) << "at the item's pixel size";
    EXPECT_EQ(PixelOfPicture(picture, 2, 2), RGB(0, 0, 0)) << "the frame's edge";
    EXPECT_EQ(PixelOfPicture(picture, 20, 30), RGB(255, 255, 255)) << "the white inside";
    EXPECT_EQ(PixelOfPicture(picture, 48, 32), RGB(0, 0, 0)) << "the square in the middle";
}

TEST_F(OleClientItemTest, FrameFollowsTheExtentAtTheItemsScalesInsideTheDrawing) {
    const struct {
        const char* name;
        double scaleH, scaleV;
        DRect extent;
        DRect frame;
    } cases[] = {
        {"natural size", 1, 1, {0, 0, 14400, 14400}, {0, 0, 960, 1440}},
        {"twice as wide", 2, 1, {0, 0, 14400, 14400}, {0, 0, 960, 2880}},
        // 2880 wide in an extent of 1440: centred (shifted by 240 down, 720 left) then halved.
        {"wider than the drawing", 2, 1, {0, 0, 1440, 1440}, {120, -360, 600, 1080}},
    };
    SVOleClientItem* item = StaticItem();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page()->SetExtent(c.extent);
        item->SetFrame(DRect{0, 0, 10, 10});
        item->SetScale(c.scaleH, c.scaleV);
        item->UpdateFrame();
        EXPECT_EQ(item->Frame(), c.frame);
    }
}

TEST_F(OleClientItemTest, StorageBytesLoadIntoAnEqualObjectAndDamagedBytesAreRefused) {
    SVOleClientItem* item = StaticItem();
    std::vector<uint8_t> bytes;
    item->SaveToBytes(bytes);
    ASSERT_GE(bytes.size(), 512u);

    SVOleClientItem* loaded = Drawing_CreateOleClientItem(page(), -1);
    EXPECT_EQ(loaded->LoadFromBytes(bytes), 1);
    EXPECT_EQ(loaded->Type(), SVOleClientItem::Static);
    loaded->SetFrame(item->Frame());
    ASSERT_TRUE(loaded->Presentation());
    EXPECT_EQ(Picture_GetBits(loaded->Presentation()), Picture_GetBits(item->Presentation()))
        << "the same picture";
    std::vector<uint8_t> again;
    loaded->SaveToBytes(again);
    EXPECT_EQ(again, bytes) << "an unchanged object saves the storage it was loaded from";

    std::vector<uint8_t> noStreams = bytes;
    for (size_t i = 512; i < noStreams.size(); ++i)
        noStreams[i] = 0xFF;
    std::vector<uint8_t> badHeader = bytes;
    badHeader[0x1E] = 30; // a sector shift no compound file has
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a compound file", std::vector<uint8_t>(600, 'x')},
        {"header only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 512)},
        {"header sector size", badHeader},
        {"sectors overwritten", noStreams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SVOleClientItem* damaged = Drawing_CreateOleClientItem(page(), -1);
        EXPECT_THROW(damaged->LoadFromBytes(c.bytes), SVExceptionOleClientItem);
        EXPECT_EQ(damaged->Object(), nullptr);
        std::vector<uint8_t> kept;
        damaged->SaveToBytes(kept);
        EXPECT_EQ(kept, c.bytes) << "what could not be loaded is written back as it came";
    }
}

TEST_F(OleClientItemTest, ScalingKeepsTheScaleUntilUndoneAndDeletionUndoesToTheSameObject) {
    SVOleClientItem* item = StaticItem();
    IOleObject* object = item->Object();
    VwTransform twice;
    Transform_Scale(Transform_SetIdentity(twice), 2);
    item->Transform(twice);
    EXPECT_DOUBLE_EQ(item->HorizontalScale(), 2);
    EXPECT_DOUBLE_EQ(item->VerticalScale(), 2);
    item->UpdateFrame();
    EXPECT_DOUBLE_EQ(item->Frame().right - item->Frame().left, 2880)
        << "the next extent update keeps the size";
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_DOUBLE_EQ(item->HorizontalScale(), 1) << "undo gives the old scale back with the old frame";
    item->UpdateFrame();
    EXPECT_DOUBLE_EQ(item->Frame().right - item->Frame().left, 1440);

    item->Delete();
    doc.CommitPendingUndo();
    EXPECT_TRUE(page()->KindList(SVObjectKind::PictureLike).empty());
    doc.Undo();
    ASSERT_EQ(page()->KindList(SVObjectKind::PictureLike).size(), 1u);
    EXPECT_EQ(page()->KindList(SVObjectKind::PictureLike)[0], item);
    EXPECT_EQ(item->Object(), object) << "the same object, not loaded again";
    EXPECT_EQ(item->Open(5), -128) << "a double click with another tool leaves the object alone";
}

TEST_F(OleClientItemTest, ServedObjectIsAdvisedShownInItsWindowAndClosed) {
    oletest::TinyClassScope tiny;
    ASSERT_TRUE(tiny.Registered());
    SVOleClientItem* item = Drawing_CreateOleClientItem(page(), -1);
    ASSERT_EQ(item->CreateNew(oletest::kTinyClass, OLERENDER_NONE, 0, nullptr), 1);
    EXPECT_EQ(item->Type(), SVOleClientItem::Embedded);
    EXPECT_TRUE(oletest::Tiny().sink) << "the item follows the object's notifications";
    EXPECT_EQ(oletest::Tiny().container, L"Skelvane Quellon");
    EXPECT_EQ(item->Frame(), (DRect{0, 0, 1440, 2880})) << "two inches by one";

    // A double click with the selection tool runs the primary verb; the object shows its window
    // (twice: the state changes once) and the item is drawn hatched until the window closes.
    EXPECT_EQ(item->Open(6), 0);
    EXPECT_EQ(oletest::Tiny().lastVerb, OLEIVERB_PRIMARY);
    EXPECT_EQ(item->State(), 2);
    oletest::Tiny().site->OnShowWindow(TRUE);
    EXPECT_EQ(item->State(), 2);
    oletest::Tiny().sink->OnClose();
    EXPECT_EQ(item->State(), 1);
    EXPECT_FALSE(item->SelectedParts().IsEmpty()) << "closing selects the item";

    // The object's own saving goes into the item's storage and marks the document; so does a
    // change of its view, after which the item shows a fresh picture of it.
    doc.ClearModified();
    EXPECT_EQ(oletest::Tiny().site->SaveObject(), S_OK);
    EXPECT_TRUE(doc.IsModified());
    const VwPict* before = item->Presentation();
    ASSERT_TRUE(before);
    doc.ClearModified();
    oletest::Tiny().sink->OnViewChange(DVASPECT_CONTENT, -1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(PixelOfPicture(item->Presentation(), 10, 10), oletest::kTinyColour);

    // A save that fails is no success: the bytes are not given out, and the next save that
    // works gives them.
    item->DoVerb(OLEIVERB_PRIMARY); // the user changes the object
    std::vector<uint8_t> bytes;
    oletest::Tiny().saveResult = STG_E_MEDIUMFULL;
    try {
        item->SaveToBytes(bytes);
        ADD_FAILURE() << "a failed save reported success";
    } catch (const SVExceptionOleClientItem& e) {
        EXPECT_EQ(e.Result(), STG_E_MEDIUMFULL);
    }
    oletest::Tiny().saveResult = S_OK;
    EXPECT_TRUE(bytes.empty());

    // A saved object is loaded again by its class from the storage's bytes.
    item->SaveToBytes(bytes);
    oletest::Tiny().loaded = false;
    SVOleClientItem* loaded = Drawing_CreateOleClientItem(page(), -1);
    EXPECT_EQ(loaded->LoadFromBytes(bytes), 1);
    EXPECT_TRUE(oletest::Tiny().loaded);
    loaded->UpdateClassID();
    EXPECT_TRUE(IsEqualCLSID(loaded->ClassID(), oletest::kTinyClass));
}

// Creations that give no object a container can use answer 0 and leave the item empty: an
// object without a view, a class nobody serves, a file that does not exist.
TEST_F(OleClientItemTest, CreationsWithoutAUsableObjectAnswerZeroAndLeaveTheItemEmpty) {
    oletest::TinyClassScope tiny(false);
    ASSERT_TRUE(tiny.Registered());
    const CLSID unserved = {0x5c1d2e3f, 0x4a5b, 0x4c6d, {0x8e, 0x9f, 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x60}};
    const struct {
        const char* name;
        std::function<int32_t(SVOleClientItem&)> create;
    } cases[] = {
        {"no view",
         [](SVOleClientItem& i) { return i.CreateNew(oletest::kTinyClass, OLERENDER_NONE, 0, nullptr); }},
        {"class not served",
         [&](SVOleClientItem& i) { return i.CreateNew(unserved, OLERENDER_DRAW, 0, nullptr); }},
        {"no such file",
         [](SVOleClientItem& i) {
             return i.CreateFromFile("C:\\no such folder\\figure.xyz", GUID_NULL, OLERENDER_DRAW, 0, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SVOleClientItem* item = Drawing_CreateOleClientItem(page(), -1);
        EXPECT_EQ(c.create(*item), 0);
        EXPECT_EQ(item->Object(), nullptr);
        EXPECT_EQ(item->State(), 0);
        EXPECT_EQ(item->Presentation(), nullptr) << "nothing to show or save";
    }
}

// In EPS the item is the bitmap image of its object, drawn through the object's view.
TEST_F(OleClientItemTest, PostScriptImageIsDrawnByTheObject) {
    oletest::TinyClassScope tiny;
    ASSERT_TRUE(tiny.Registered());
    SVOleClientItem* item = Drawing_CreateOleClientItem(page(), -1);
    ASSERT_EQ(item->CreateNew(oletest::kTinyClass, OLERENDER_NONE, 0, nullptr), 1);
    const int8_t colors = Prefs_App().epsColors;
    const int16_t resolution = Prefs_App().epsResolution;
    Prefs_App().epsColors = 3; // RGB
    Prefs_App().epsResolution = 72;
    std::string text;
    VwOutStreamString stream(text);
    PostScriptStreamSink sink(stream, false);
    item->DrawToPostScript(&sink);
    sink.FlushLine();
    Prefs_App().epsColors = colors;
    Prefs_App().epsResolution = resolution;
    EXPECT_NE(text.find("2880 1440 scale"), std::string::npos) << "the frame's size in document units";
    EXPECT_NE(text.find("colorimage"), std::string::npos);
    EXPECT_NE(text.find("0000ff0000ff0000ff"), std::string::npos) << "rows of the object's blue";
}

} // namespace
