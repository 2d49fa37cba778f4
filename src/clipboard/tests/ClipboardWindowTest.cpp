// The Edit menu's clipboard commands as a user drives them in a document window of the program's
// frame: a bond dragged with the bond tool, Select All, Copy and Paste sent to the frame as the
// menu sends them (the pasted bond lands 10 pixels right and down of the copied one, selected,
// and goes again with one Undo), Cut, a molfile pasted from another program's clipboard format,
// text pasted as a caption, an empty clipboard, and a molfile opened with File > Open.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "clipboard/Clipboard.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "clipboard/ExportMetafile.h"
#include "clipboard/ExportRaster.h"
#include "clipboard/portable/ScrapData.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "editing/tools/GraphicTool.h"
#include "editing/undo/UndoReplay.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/portable/MetafileRecords.h"
#include "framework/portable/Stream.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/MenuState.h"
#include "shell/TextNotationCommands.h"
#include "interchange/SVXTags.h"
#include "layout/SDG_Run.h"
#include "text/SVText.h"

namespace {

constexpr WPARAM kMenuCopyAsSmiles = 320, kMenuPasteSmiles = 336;
constexpr WPARAM kMenuOpen = 17, kMenuUndo = 48, kMenuRedo = 49, kMenuCut = 50, kMenuCopy = 51, kMenuPaste = 52,
                 kMenuClear = 53, kMenuSelectAll = 54;

using docwin::Pump;

const char kEthanol[] =
    "ethanol\r\n  test\r\n\r\n"
    "  3  2  0  0  0  0  0  0  0  0999 V2000\r\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "  1  2  1  0\r\n  2  3  1  0\r\nM  END\r\n";

std::string& ChosenPath() {
    static std::string path;
    return path;
}

OSErr AnswerOpenDialog(const std::string&, bool, VwFileSpec& chosen, bool& readOnly) {
    chosen.SetPath(ChosenPath());
    readOnly = false;
    return chosen.SetTypeFromExtension();
}

// Puts blocks on the system clipboard the way another program does.
void PutOnClipboard(const std::vector<std::pair<UINT, std::string>>& blocks) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [format, bytes] : blocks) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + 1);
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        SetClipboardData(format, block);
    }
    CloseClipboard();
}

class ClipboardWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        if (App_FramePort() && App_FramePort()->window) DestroyWindow(App_FramePort()->window);
        Pump();
        App_SetFramePort(nullptr);
    }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        Prefs_App().putSvxOnClipboard = 1;
        Prefs_App().putIsisSketchOnClipboard = 1;
        Prefs_App().putStructureOnClipboard = 1;
        Export_InstallServices();
        Editing_InstallUndo();
        Clipboard_InstallCommands();
        TextNotationCommands_Register();
        SDG_InstallForStructRecords();
        GraphicTools_Install();
        Text_InstallServices();
        previousOpenDialog_ = DocWindow_OpenDialog();
        DocWindow_OpenDialog() = AnswerOpenDialog;
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        DocWindow_OpenDialog() = previousOpenDialog_;
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        if (!ChosenPath().empty()) std::remove(ChosenPath().c_str());
        Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        Pump();
    }
    static void Show(Document* document) { docwin::Show(document); }
    static void DragBond(HWND window, POINT from, POINT to) { docwin::Drag(window, from, to); }
    static Document* NewWindow() { return docwin::NewWindow(); }
    // A new document window with one bond dragged in it.
    static Document* DrawnDocument() {
        Document* drawn = NewWindow();
        if (!drawn) return nullptr;
        const Rect page = Document_DrawingAreaRect(*drawn);
        const Point origin = Port_GetOrigin(drawn->Port());
        const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
        DragBond(drawn->Port()->window, from, POINT{from.x + 120, from.y + 60});
        drawn->CommitPendingUndo();
        return drawn;
    }
    static size_t Count(Document* document, SVObjectKind kind) {
        return document->CurrentDrawing()->KindList(kind).size();
    }
    // Selected atoms and bonds (the selection also holds the fragment they make up).
    static int SelectedChemistry(Document* document) {
        int n = 0;
        for (SVObject* object : Document_Selection(document)->Members())
            n += object->Kind() == SVObjectKind::Atom || object->Kind() == SVObjectKind::Bond ? 1 : 0;
        return n;
    }
    static bool OnClipboard(const char* name) {
        return IsClipboardFormatAvailable(RegisterClipboardFormatA(name)) != 0;
    }

    UiRecorder recorder;
    OpenDialogFunction previousOpenDialog_ = nullptr;
};

TEST_F(ClipboardWindowTest, CopiedBondPastesBesideItselfSelectedAndGoesWithOneUndo) {
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(Count(drawn, SVObjectKind::Bond), 1u);
    const SVBond* original = static_cast<SVBond*>(drawn->CurrentDrawing()->KindList(SVObjectKind::Bond)[0]);
    const DPoint start = original->atom1->position;

    Menu(kMenuSelectAll);
    EXPECT_EQ(SelectedChemistry(drawn), 3) << "Select All takes both atoms and the bond";
    Menu(kMenuCopy);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_TRUE(OnClipboard("Skelvane Interchange Format"));
    EXPECT_TRUE(OnClipboard("MDLCT")) << "the molfile goes along for other programs";
    EXPECT_TRUE(OnClipboard("MDLSK"));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "text only for a single caption or label";
    EXPECT_TRUE(Clipboard_CanPaste());

    const size_t undoDepth = drawn->UndoDepth();
    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_EQ(Count(drawn, SVObjectKind::Bond), 2u);
    EXPECT_EQ(Count(drawn, SVObjectKind::Atom), 4u);
    EXPECT_EQ(drawn->UndoDepth(), undoDepth + 1) << "the paste is one undo step";
    EXPECT_EQ(SelectedChemistry(drawn), 3) << "the pasted objects are the selection";
    const auto& bonds = drawn->CurrentDrawing()->KindList(SVObjectKind::Bond);
    const SVBond* pasted = static_cast<SVBond*>(bonds[0] == original ? bonds[1] : bonds[0]);
    const SVObjectSet& selected = Document_Selection(drawn)->Members();
    EXPECT_EQ(selected.count(const_cast<SVBond*>(pasted)), 1u);
    EXPECT_EQ(selected.count(const_cast<SVBond*>(original)), 0u);
    const SVViewTransform& view = *drawn->CurrentDrawing()->View();
    EXPECT_EQ(View_DocToPixelX(view, pasted->atom1->position.x) - View_DocToPixelX(view, start.x), 10);
    EXPECT_EQ(View_DocToPixelY(view, pasted->atom1->position.y) - View_DocToPixelY(view, start.y), 10);
    Show(drawn);
    const WindowPixels shot = Window_CapturePixels(drawn->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_CLIPBOARD_SHOTS, "paste-beside"));

    Menu(kMenuUndo);
    EXPECT_EQ(Count(drawn, SVObjectKind::Bond), 1u) << "Undo takes the pasted bond away";
    EXPECT_EQ(Count(drawn, SVObjectKind::Atom), 2u);
    Menu(kMenuRedo);
    EXPECT_EQ(Count(drawn, SVObjectKind::Bond), 2u) << "Redo brings it back";
    EXPECT_EQ(Count(drawn, SVObjectKind::Atom), 4u);
}

TEST_F(ClipboardWindowTest, CutEmptiesTheDrawingAndPasteInAnotherWindowBringsTheBond) {
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    Menu(kMenuSelectAll);
    Menu(kMenuCut);
    EXPECT_EQ(Count(drawn, SVObjectKind::Bond), 0u);
    EXPECT_EQ(Count(drawn, SVObjectKind::Atom), 0u);
    EXPECT_TRUE(OnClipboard("Skelvane Interchange Format"));

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    Menu(kMenuPaste);
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 1u);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u);
    EXPECT_EQ(Count(drawn, SVObjectKind::Bond), 0u) << "the paste goes to the front window";

    Menu(kMenuSelectAll);
    Menu(kMenuClear);
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 0u) << "Clear deletes without touching the clipboard";
    EXPECT_TRUE(OnClipboard("Skelvane Interchange Format"));
}

TEST_F(ClipboardWindowTest, MolfileOfAnotherProgramPastesAsAStructure) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    // The line layout of that program's clipboard: a length byte before each line.
    std::string layout;
    std::string text(kEthanol);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        layout += static_cast<char>(line.size() + 1);
        layout += line + " ";
        at = end + 2;
    }
    PutOnClipboard({{RegisterClipboardFormatA("MDLCT"), layout}});
    EXPECT_TRUE(Clipboard_CanPaste());
    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 3u);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 2u);
    bool oxygen = false;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
        const auto* atom = static_cast<SVAtom*>(object);
        if (atom->Label() && atom->Label()->Text() == "OH") oxygen = true;
    }
    EXPECT_TRUE(oxygen) << "the oxygen is labelled OH";
    EXPECT_EQ(SelectedChemistry(document), 5) << "the pasted structure is selected";
}

TEST_F(ClipboardWindowTest, PlainTextPastesAsACaptionAndAnEmptyClipboardSaysSo) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    PutOnClipboard({{CF_TEXT, "Scheme 1"}});
    Menu(kMenuPaste);
    ASSERT_EQ(Count(document, SVObjectKind::Text), 1u);
    EXPECT_EQ(static_cast<SVText*>(document->CurrentDrawing()->KindList(SVObjectKind::Text)[0])->Characters(),
              "Scheme 1");

    PutOnClipboard({{CF_TEXT, "   "}});
    const size_t undoDepth = document->UndoDepth();
    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "blanks are no data: the empty-clipboard message";
    EXPECT_EQ(Count(document, SVObjectKind::Text), 1u);
    EXPECT_EQ(document->UndoDepth(), undoDepth) << "no undo step remains";
}

TEST_F(ClipboardWindowTest, MolfileOpensThroughFileOpen) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    ChosenPath() = std::string(folder) + "clipboard-window-ethanol.mol";
    if (FILE* file = std::fopen(ChosenPath().c_str(), "wb")) {
        std::fputs(kEthanol, file);
        std::fclose(file);
    }
    Menu(kMenuOpen);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Count(opened, SVObjectKind::Atom), 3u);
    EXPECT_EQ(Count(opened, SVObjectKind::Bond), 2u);
    // Scaled to the document's bond length.
    const SVBond* bond = static_cast<SVBond*>(opened->CurrentDrawing()->KindList(SVObjectKind::Bond)[0]);
    const double length = std::hypot(bond->atom1->position.x - bond->atom2->position.x,
                                     bond->atom1->position.y - bond->atom2->position.y);
    EXPECT_NEAR(length, opened->CurrentDrawing()->Setting(SVXProp::BondLength).doubleValue, 1.0);
    Show(opened);
    const WindowPixels shot = Window_CapturePixels(opened->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_CLIPBOARD_SHOTS, "molfile-opened"));
}

// Copy As SMILES puts the line on the clipboard as text; Paste Special SMILES reads such a line
// back as a structure, in one undoable step.
TEST_F(ClipboardWindowTest, SmilesGoesOutAsTextAndComesBackAsAStructure) {
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    Menu(kMenuSelectAll);
    Menu(kMenuCopyAsSmiles);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(CF_TEXT);
    const std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "";
    if (block) GlobalUnlock(block);
    CloseClipboard();
    EXPECT_EQ(text.substr(0, 2), "CC") << text;
    EXPECT_TRUE(OnClipboard("SLNSTRING"));

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    PutOnClipboard({{CF_TEXT, "Oc1ccccc1"}});
    const size_t depth = other->UndoDepth();
    Menu(kMenuPasteSmiles);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 7u);
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 7u);
    EXPECT_EQ(other->UndoDepth(), depth + 1);
    EXPECT_EQ(Count(other, SVObjectKind::Graphic), 1u) << "the aromatic ring is drawn with a circle";
    Show(other);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(other->Port()->window), SKELVANE_CLIPBOARD_SHOTS, "phenol-pasted"));
    Menu(kMenuUndo);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 0u);

    PutOnClipboard({{CF_TEXT, "C1CC"}});
    Menu(kMenuPasteSmiles);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 0u) << "an unclosed ring inserts nothing";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "the reader's message is shown";
}

// The enhanced metafile on the clipboard played into a white bitmap of its own size.
WindowPixels PlayClipboardPicture() {
    WindowPixels shot;
    if (!OpenClipboard(nullptr)) return shot;
    if (HENHMETAFILE picture = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE))) {
        ENHMETAHEADER header{};
        GetEnhMetaFileHeader(picture, sizeof header, &header);
        shot.width = header.rclBounds.right - header.rclBounds.left + 21;
        shot.height = header.rclBounds.bottom - header.rclBounds.top + 21;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, shot.width, shot.height}, into{10, 10, shot.width - 11, shot.height - 11};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PlayEnhMetaFile(dc, picture, &into);
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        shot.pixels.assign(p, p + static_cast<size_t>(shot.width) * shot.height);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    CloseClipboard();
    return shot;
}

int DarkPixels(const WindowPixels& shot) {
    int n = 0;
    for (uint32_t pixel : shot.pixels)
        n += ((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF)) < 300 ? 1 : 0;
    return n;
}

TEST_F(ClipboardWindowTest, CopyPutsThePictureAndThePictureAloneComesBackAsTheBond) {
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE)) << "a word processor takes the drawing as a picture";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));

    const WindowPixels shot = PlayClipboardPicture();
    ASSERT_GT(shot.width, 100) << "the picture spans the bond's 120 pixels";
    ASSERT_GT(shot.height, 40);
    EXPECT_GT(DarkPixels(shot), 100) << "the bond's line is drawn in the picture";
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_CLIPBOARD_SHOTS, "copied-picture"));

    // Only the picture stays, as a word processor gives it back.
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto* record = static_cast<METAFILEPICT*>(GlobalLock(GetClipboardData(CF_METAFILEPICT)));
    ASSERT_NE(record, nullptr);
    METAFILEPICT copy = *record;
    copy.hMF = CopyMetaFileW(record->hMF, nullptr);
    GlobalUnlock(GetClipboardData(CF_METAFILEPICT));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof copy);
    *static_cast<METAFILEPICT*>(GlobalLock(block)) = copy;
    GlobalUnlock(block);
    SetClipboardData(CF_METAFILEPICT, block);
    CloseClipboard();
    ASSERT_FALSE(OnClipboard("Skelvane Interchange Format"));
    ASSERT_FALSE(OnClipboard("MDLCT"));

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(Clipboard_CanPaste());
    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 1u) << "the comments inside the picture bring the bond back";
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u);
}

TEST_F(ClipboardWindowTest, MetafileExportCarriesTheHeaderAndTheInterchangeComments) {
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    Menu(kMenuSelectAll);
    SvLassoedOnly* selection = Document_Selection(drawn);
    ASSERT_NE(selection, nullptr);
    const double scale = drawn->CurrentDrawing()->View()->scale;

    std::string placeable;
    {
        VwOutStreamString stream(placeable);
        StreamRedirect redirect(&stream);
        ASSERT_EQ(Export_WriteMetafile(*selection, true, 0, false), noErr);
    }
    ASSERT_GT(placeable.size(), 22u + 18u);
    auto word = [&](size_t at) {
        const auto* p = reinterpret_cast<const uint8_t*>(placeable.data()) + at;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    };
    EXPECT_EQ(word(0) | word(2) << 16, 0x9AC6CDD7u);
    EXPECT_EQ(word(14), static_cast<uint16_t>(1440.0 / scale)) << "units per inch from the view scale";
    uint16_t checksum = 0;
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= word(at);
    EXPECT_EQ(word(20), checksum);
    bool interchange = false;
    EXPECT_EQ(Metafile_ForEachComment(reinterpret_cast<const uint8_t*>(placeable.data()) + 22, placeable.size() - 22,
                                      [&](int32_t count, const uint8_t* bytes) {
                                          interchange |= count > 5 && std::memcmp(bytes, "SVIF", 5) == 0;
                                      }),
              noErr);
    EXPECT_TRUE(interchange) << "the structures travel inside the picture";

    std::string bare, enhanced;
    {
        VwOutStreamString stream(bare);
        StreamRedirect redirect(&stream);
        ASSERT_EQ(Export_WriteMetafile(*selection, false, 0, false), noErr);
    }
    ASSERT_GT(bare.size(), 18u);
    EXPECT_EQ(bare.substr(0, 4), std::string("\x01\x00\x09\x00", 4)) << "the preview form has no placeable header";
    {
        VwOutStreamString stream(enhanced);
        StreamRedirect redirect(&stream);
        ASSERT_EQ(Export_WriteMetafile(*selection, true, 0, true), noErr);
    }
    ASSERT_GT(enhanced.size(), 44u);
    EXPECT_EQ(enhanced.substr(0, 4), std::string("\x01\x00\x00\x00", 4)) << "an EMR_HEADER record first";
    EXPECT_EQ(enhanced.substr(40, 4), " EMF");

    // The system's own enumeration finds the comments in both forms.
    int wmfComments = 0, emfComments = 0;
    HMETAFILE wmf = SetMetaFileBitsEx(static_cast<UINT>(bare.size()), reinterpret_cast<const BYTE*>(bare.data()));
    ASSERT_NE(wmf, nullptr);
    EnumMetaFile(
        nullptr, wmf,
        [](HDC, HANDLETABLE*, METARECORD* record, int, LPARAM found) -> int {
            // An escape of the comment kind: its byte count, then the bytes.
            if (record->rdFunction == META_ESCAPE && record->rdParm[0] == MFCOMMENT && record->rdParm[1] >= 5 &&
                std::memcmp(&record->rdParm[2], "SVIF", 5) == 0)
                ++*reinterpret_cast<int*>(found);
            return 1;
        },
        reinterpret_cast<LPARAM>(&wmfComments));
    DeleteMetaFile(wmf);
    EXPECT_GT(wmfComments, 0) << "EnumMetaFile finds the interchange comments of the metafile";
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(enhanced.size()), reinterpret_cast<const BYTE*>(enhanced.data()));
    ASSERT_NE(emf, nullptr);
    EnumEnhMetaFile(
        nullptr, emf,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM found) -> int {
            // The enhanced form is made from the Windows metafile, which it carries whole in a
            // comment record of its own: the interchange comments are inside that.
            const auto* comment = reinterpret_cast<const EMRGDICOMMENT*>(record);
            if (record->iType != EMR_GDICOMMENT) return 1;
            const std::string data(reinterpret_cast<const char*>(comment->Data), comment->cbData);
            if (data.find(std::string("SVIF", 5)) != std::string::npos) ++*reinterpret_cast<int*>(found);
            return 1;
        },
        &emfComments, nullptr);
    EXPECT_GT(emfComments, 0) << "EnumEnhMetaFile finds the interchange comments in the enhanced metafile";

    // Played back into a bitmap of the picture's frame, the enhanced metafile inks what a direct
    // render of the selection at the same scale inks, to a pixel.
    ExportBitmap direct;
    ASSERT_EQ(Export_RenderBitmap(*selection, direct, scale, false), noErr);
    const int width = direct.width, height = direct.height;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP played = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(played, nullptr);
    HGDIOBJ previous = SelectObject(dc, played);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(PlayEnhMetaFile(dc, emf, &all));
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    const auto playedDark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
        return ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) < 3 * 128;
    };
    const auto directDark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const ExportRGB& c = direct.palette[direct.pixels[size_t(y) * size_t(direct.rowBytes) + size_t(x)]];
        return c.red + c.green + c.blue < 3 * 128;
    };
    const auto inkNear = [](auto dark, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dark(x + dx, y + dy)) return true;
        return false;
    };
    int inkedDirect = 0, inkedPlayed = 0, missing = 0, extra = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (directDark(x, y)) {
                ++inkedDirect;
                missing += inkNear(playedDark, x, y) ? 0 : 1;
            }
            if (playedDark(x, y)) {
                ++inkedPlayed;
                extra += inkNear(directDark, x, y) ? 0 : 1;
            }
        }
    SelectObject(dc, previous);
    DeleteObject(played);
    DeleteDC(dc);
    DeleteEnhMetaFile(emf);
    ASSERT_GT(inkedDirect, 20) << "the bonds are drawn";
    EXPECT_GT(inkedPlayed, inkedDirect / 2);
    EXPECT_LE(missing, inkedDirect / 50) << "ink of the direct render the playback lacks";
    EXPECT_LE(extra, inkedPlayed / 50) << "ink of the playback the direct render lacks";

    // Saving by type reaches the same writer: a placeable metafile for WMFL, an enhanced one for EMFL,
    // drawn at two document units a pixel (720 units an inch), or at the requested resolution for a
    // requested size; the window's view scale as before.
    struct ByType {
        const char* code;
        double fitted, resolution;
        uint16_t unitsPerInch;
    };
    for (const ByType& c : {ByType{"WMFL", 0, 0, 720}, ByType{"WMFL", 144, 300, 300}, ByType{"EMFL", 0, 0, 0}}) {
        SCOPED_TRACE(c.code);
        std::string out;
        {
            VwOutStreamString stream(out);
            StreamRedirect redirect(&stream);
            ASSERT_EQ(Document_ExportByType(TypeCode_FromText(c.code), selection, c.fitted, c.resolution), noErr);
        }
        EXPECT_EQ(drawn->CurrentDrawing()->View()->scale, scale);
        ASSERT_GT(out.size(), 44u);
        if (c.unitsPerInch) {
            EXPECT_EQ(out.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
            EXPECT_EQ(uint8_t(out[14]) | uint8_t(out[15]) << 8, c.unitsPerInch);
        } else {
            EXPECT_EQ(out.substr(40, 4), " EMF");
        }
    }
}

} // namespace
