// The Edit menu's clipboard commands as a user drives them in a document window of the program's
// frame: a bond dragged with the bond tool, Select All, Copy and Paste sent to the frame as the
// menu sends them (the pasted bond lands 10 pixels right and down of the copied one, selected,
// and goes again with one Undo), Cut, a molfile pasted from another program's clipboard format,
// text pasted as a caption, an empty clipboard, and a molfile opened with File > Open.
#include <gtest/gtest.h>

#include <set>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/DelocalisedBonds.h"
#include "clipboard/Clipboard.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "clipboard/ExportMetafile.h"
#include "clipboard/ExportRaster.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/ScrapFormats.h"
#include "clipboard/portable/ScrapData.h"
#include "docio/DocumentWriting.h"
#include "docio/tests/portable/OlderBytes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "editing/tools/GraphicTool.h"
#include "editing/undo/UndoReplay.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXToMolfile.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/FontManager.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/portable/MetafileRecords.h"
#include "framework/portable/Stream.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVArrow.h"
#include "graphics/SVOleClientItem.h"
#include "graphics/SVPictDesc.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/MenuState.h"
#include "shell/SelectionMover.h"
#include "shell/TextNotationCommands.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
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

// The bytes of a registered format on the clipboard, as another program reads them.
std::string ClipboardBytesOf(const char* name) {
    std::string bytes;
    if (!OpenClipboard(nullptr)) return bytes;
    if (HANDLE block = GetClipboardData(RegisterClipboardFormatA(name))) {
        if (const char* data = static_cast<const char*>(GlobalLock(block))) bytes.assign(data, GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return bytes;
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
    // The clipboard's plain text, empty when none is there.
    static std::string ClipboardText() {
        if (!OpenClipboard(nullptr)) return {};
        HANDLE block = GetClipboardData(CF_TEXT);
        const std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "";
        if (block) GlobalUnlock(block);
        CloseClipboard();
        return text;
    }
    static bool OnClipboard(const char* name) {
        return IsClipboardFormatAvailable(RegisterClipboardFormatA(name)) != 0;
    }
    // A new window with a bond drawn, all of it copied: the interchange bytes on the clipboard.
    static std::string CopiedBond(Document*& drawn) {
        drawn = DrawnDocument();
        if (!drawn) return {};
        Menu(kMenuSelectAll);
        Menu(kMenuCopy);
        return ClipboardBytes("Skelvane Interchange Format");
    }
    // The ethanol molfile in the line layout of that program's clipboard: a length byte before
    // each line, a space after it.
    static std::string EthanolLayout() {
        std::string layout;
        const std::string text(kEthanol);
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find("\r\n", at);
            layout += static_cast<char>(end - at + 1) + text.substr(at, end - at) + " ";
            at = end + 2;
        }
        return layout;
    }
    // A new window with a bond drawn and all of it selected: the selection, none without one.
    static SvLassoedOnly* DrawnAndSelected(Document*& drawn) {
        drawn = DrawnDocument();
        if (!drawn) return nullptr;
        Menu(kMenuSelectAll);
        return Document_Selection(drawn);
    }
    // A picture of the given comments alone put on the clipboard, as another program gives back
    // a picture it was handed.
    static void PutPictureOfComments(VwPort* port, const std::vector<std::string>& comments) {
        VwPict* picture = Picture_Open(new VwPict, port, Rect{0, 0, 100, 100}, 1.0, 1.0);
        for (const std::string& comment : comments)
            EXPECT_EQ(Picture_AddComment(port, static_cast<int32_t>(comment.size()), comment.data()), noErr);
        Picture_Close(port);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        EXPECT_EQ(Clipboard_PutPicture(picture), noErr);
        CloseClipboard();
        Picture_Dispose(picture);
    }
    // A new window in front and a Paste into it as the menu sends it; none without a window.
    static Document* PasteIntoNewWindow() {
        Document* document = NewWindow();
        if (document) Menu(kMenuPaste);
        return document;
    }
    // What a pasted copy of the drawn bond brings: the bond and its two atoms, without an alert.
    void ExpectTheBond(Document* document, const char* how) {
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << how;
        EXPECT_EQ(Count(document, SVObjectKind::Atom), 2u) << how;
    }
    // A key held with Ctrl, through the program's accelerator table to the frame as the main loop
    // passes it, after the menus were brought up to date; false when the table has no command.
    static bool CtrlKey(Document* document, WORD key) {
        Menus_Update(document);
        BYTE saved[256] = {};
        GetKeyboardState(saved);
        BYTE held[256];
        std::copy(std::begin(saved), std::end(saved), std::begin(held));
        held[VK_CONTROL] = 0x80;
        SetKeyboardState(held);
        HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
        MSG msg{document->Port()->window, WM_KEYDOWN, key, 1, 0, {}};
        const bool translated = table && TranslateAcceleratorA(Frame(), table, &msg);
        SetKeyboardState(saved);
        Pump();
        document->CommitPendingUndo();
        return translated;
    }
    // A click on the paper at client pixels (x, y) of the document's window.
    static void Click(Document* document, int x, int y) {
        docwin::Drag(document->Port()->window, POINT{x, y}, POINT{x, y});
        Pump();
    }
    static std::string ClipboardBytes(const char* name) { return ClipboardBytesOf(name); }
    // The text of the Undo item of the frame's menu bar, brought up to date.
    static std::string UndoItem(Document* document) {
        Menus_Update(document);
        char text[128] = {};
        GetMenuStringA(GetMenu(Frame()), static_cast<UINT>(kMenuUndo), text, sizeof text, MF_BYCOMMAND);
        return text;
    }
    // The pixels the window shows, and the number of them that differ from a fresh redraw of the
    // same document, which is saved as the named PNG.
    static size_t DifferFromFreshRedraw(Document* document, const char* name) {
        UpdateWindow(document->Port()->window);
        Pump();
        const WindowPixels shown = Window_CapturePixels(document->Port()->window);
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        Pump();
        const WindowPixels fresh = Window_CapturePixels(document->Port()->window);
        EXPECT_TRUE(Window_SavePng(fresh, SKELVANE_CLIPBOARD_SHOTS, name));
        if (shown.pixels.size() != fresh.pixels.size()) return SIZE_MAX;
        size_t differing = 0;
        for (size_t i = 0; i < shown.pixels.size(); ++i)
            differing += (shown.pixels[i] & 0xFFFFFF) != (fresh.pixels[i] & 0xFFFFFF);
        return differing;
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

// Each further paste of the same copy lands 10 pixels beyond the last, never on a copy already
// there (the second paste covered the first: three structures, two to be seen).
TEST_F(ClipboardWindowTest, RepeatedPastesLandBesideEachOther) {
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    Menu(kMenuPaste);
    Menu(kMenuPaste);
    ASSERT_EQ(Count(drawn, SVObjectKind::Atom), 6u);
    std::set<std::pair<int, int>> places;
    const SVViewTransform& view = *drawn->CurrentDrawing()->View();
    for (SVObject* object : drawn->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
        const DPoint p = static_cast<SVAtom*>(object)->position;
        places.insert({View_DocToPixelX(view, p.x), View_DocToPixelY(view, p.y)});
    }
    EXPECT_EQ(places.size(), 6u) << "every atom of the three structures in a place of its own";
    Show(drawn);
    const WindowPixels shot = Window_CapturePixels(drawn->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_CLIPBOARD_SHOTS, "paste-twice"));
}

// Select All takes the selection tool and selects every object; on an empty drawing it leaves
// the window alone and only has the frame taken again. Undo, Redo and ids the Edit menu's
// handler does not know answer 0 there.
TEST_F(ClipboardWindowTest, SelectAllTakesTheSelectionToolAndLeavesAnEmptyWindowAlone) {
    Document* empty = NewWindow();
    ASSERT_NE(empty, nullptr);
    HWND window = empty->Port()->window;
    UpdateWindow(window);
    SVDrawing* drawing = empty->CurrentDrawing();
    drawing->SelectionFrameStale() = false;
    Menu(kMenuSelectAll);
    EXPECT_EQ(ToolState().type, TypeToolLasso);
    EXPECT_EQ(ToolState().subtype, ToolState().selectionSubtype) << "variant -1: the selection tool last used";
    EXPECT_TRUE(drawing->SelectionFrameStale()) << "the frame is taken again";
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "nothing of the window is painted again";
    EXPECT_FALSE(empty->IsModified());
    for (int32_t command : {48, 49, 55, 1000})
        EXPECT_EQ(Document_EditCommand(empty, command), 0) << command;
    docwin::CloseDocuments();

    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    Document_SetTool(drawn, TypeToolBond, 1);
    Menu(kMenuSelectAll);
    EXPECT_EQ(ToolState().type, TypeToolLasso);
    EXPECT_EQ(ToolState().subtype, ToolState().selectionSubtype) << "variant -1: the selection tool last used";
    for (SVObject* object : drawn->CurrentDrawing()->Objects())
        EXPECT_FALSE(object->SelectedParts().IsEmpty()) << "every object is selected";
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
    PutOnClipboard({{RegisterClipboardFormatA("MDLCT"), EthanolLayout()}});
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
    const std::string text = ClipboardText();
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

// An unpaired electron put on a carbon of a dragged bond with the Radical tool: Copy As SMILES
// writes that carbon as the radical it is, [CH2] (RDKit reads one unpaired electron there), as the
// molfile does, not as a plain methyl.
TEST_F(ClipboardWindowTest, CopyAsSmilesKeepsARadicalDrawnOnACarbon) {
    Analysis_Install(); // the writer learns from the analysis which atom a symbol belongs to
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    const std::vector<SVObject*> atoms = drawn->CurrentDrawing()->KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 2u);
    // The Radical tool of the symbols palette, clicked on the first carbon.
    Document_SetTool(drawn, TypeToolArrow, 63);
    const POINT on = docwin::ClientPoint(drawn, static_cast<SVAtom*>(atoms[0])->position);
    Click(drawn, on.x, on.y);
    drawn->CommitPendingUndo();
    ASSERT_EQ(Count(drawn, SVObjectKind::Graphic), 1u) << "the radical dot is drawn";
    Menu(kMenuSelectAll);
    Menu(kMenuCopyAsSmiles);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const std::string text = ClipboardText();
    EXPECT_EQ(text.substr(0, text.find_first_of("\r\n")), "[CH2]C") << text;
    std::string molfile;
    {
        VwOutStreamString stream(molfile);
        ASSERT_EQ(Document_ExportByType(TypeCode_Make("mMOL"), Document_AllObjects(drawn), stream, 0, 0), noErr);
    }
    EXPECT_NE(molfile.find("M  RAD  1   1   2"), std::string::npos) << "the molfile has it too: " << molfile;
}

// The bond types of the molfile the document's writer makes of the whole drawing (the writer asks
// the drawing's own selection which bonds its ring circles stand for), in the order written; the
// molfile is kept under the shots folder by the name given, for RDKit to read.
std::vector<int> ExportedBondTypes(Document* document, const char* keepAs = nullptr) {
    std::vector<int> types;
    SvAllObjects all(document->CurrentDrawing(), true);
    std::string bytes;
    VwOutStreamString stream(bytes);
    if (Document_WriteSVXStream(&all, &stream, nullptr) != 0) return types;
    SVXMemorySource source(bytes.data(), bytes.size());
    std::unique_ptr<SVXDocument> tree = SVXReadDocument(source, false);
    if (!tree) return types;
    const std::string molfile = Molfile_Text(Molfile_FromSVX(*tree));
    if (keepAs) std::ofstream(std::string(SKELVANE_CLIPBOARD_SHOTS) + "/" + keepAs, std::ios::binary) << molfile;
    std::istringstream lines(molfile);
    std::string line;
    int atoms = 0, bonds = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n == 3) {
            atoms = std::atoi(line.substr(0, 3).c_str());
            bonds = std::atoi(line.substr(3, 3).c_str());
        } else if (n > 3 + atoms && n <= 3 + atoms + bonds && line.size() >= 9) {
            types.push_back(std::atoi(line.substr(6, 3).c_str()));
        }
    }
    return types;
}

// A ring atom and its substituent of a circled ring, taken with the marquee and dragged away, then
// put back with Undo: the written ring is aromatic again, from the drawing's own bond scan (which
// the drag had filled while the atom was away), and the window shows what a fresh redraw shows.
TEST_F(ClipboardWindowTest, UndoOfAMovedAtomOfACircledRingWritesTheRingAromaticAgain) {
    Analysis_Install(); // the writer learns from the analysis which bonds a circle stands for
    SelectionMover_Install(); // a press on the selection drags it
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    PutOnClipboard({{CF_TEXT, "Clc1ccccc1"}});
    Menu(kMenuPasteSmiles);
    Show(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Count(document, SVObjectKind::Graphic), 1u) << "the aromatic ring is drawn with a circle";
    auto aromatic = [](const std::vector<int>& types) { return std::count(types.begin(), types.end(), 4); };
    const std::vector<int> pasted = ExportedBondTypes(document);
    ASSERT_EQ(pasted.size(), 7u);
    ASSERT_EQ(aromatic(pasted), 6) << "the circled ring is written aromatic";
    std::map<SVBond*, int32_t> orders;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
        orders[static_cast<SVBond*>(object)] = static_cast<SVBond*>(object)->order;

    // The substituent (one bond) and the ring atom that carries it.
    SVAtom *chlorine = nullptr, *carbon = nullptr;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
        auto* atom = static_cast<SVAtom*>(object);
        if (atom->bonds.size() == 1) chlorine = atom;
    }
    ASSERT_NE(chlorine, nullptr);
    carbon = chlorine->bonds[0]->OtherAtom(chlorine);
    const DPoint carbonAt = carbon->position, chlorineAt = chlorine->position;
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    const Point origin = Port_GetOrigin(document->Port());
    auto client = [&](const DPoint& p) {
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    };
    const POINT c = client(carbonAt), cl = client(chlorineAt);
    // The marquee from beyond the chlorine, on the paper, to just beyond the ring atom.
    const int sx = cl.x >= c.x ? 1 : -1, sy = cl.y >= c.y ? 1 : -1;
    const POINT from{cl.x + sx * 14, cl.y + sy * 14}, to{c.x - sx * 6, c.y - sy * 6};
    Document_SetTool(document, TypeToolLasso, 1);
    Click(document, c.x + 200, c.y + 200); // on the paper: the pasted structure is no longer selected
    ASSERT_TRUE(document->SelectedObjects().empty());
    docwin::Drag(document->Port()->window, from, to);
    Pump();
    EXPECT_EQ(document->SelectedObjects().size(), 3u) << "the two atoms and their bond";
    ASSERT_FALSE(carbon->SelectedParts().IsEmpty());
    ASSERT_FALSE(chlorine->SelectedParts().IsEmpty());
    const size_t depth = document->UndoDepth();
    docwin::Drag(document->Port()->window, c, POINT{c.x + 50, c.y - 30});
    Pump();
    document->CommitPendingUndo();
    ASSERT_NE(carbon->position.x, carbonAt.x) << "the ring atom was dragged";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the drag is one undo step";
    ExportedBondTypes(document, "circled-ring-moved.mol"); // written while the atom is away

    Menu(kMenuUndo);
    EXPECT_EQ(carbon->position.x, carbonAt.x);
    EXPECT_EQ(carbon->position.y, carbonAt.y);
    EXPECT_EQ(chlorine->position.x, chlorineAt.x);
    EXPECT_EQ(document->UndoDepth(), depth);
    for (const auto& [bond, order] : orders) EXPECT_EQ(bond->order, order) << "no bond order changed";
    EXPECT_EQ(ExportedBondTypes(document, "circled-ring-move-undone.mol"), pasted) << "after Undo the ring is written as it was pasted";
    EXPECT_EQ(DifferFromFreshRedraw(document, "circled-ring-move-undone"), 0u);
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

    EXPECT_TRUE(Clipboard_CanPaste());
    Document* other = PasteIntoNewWindow();
    ASSERT_NE(other, nullptr);
    ExpectTheBond(other, "the comments inside the picture bring the bond back");
}

TEST_F(ClipboardWindowTest, MetafileExportCarriesTheHeaderAndTheInterchangeComments) {
    Document* drawn = nullptr;
    SvLassoedOnly* selection = DrawnAndSelected(drawn);
    ASSERT_NE(selection, nullptr);
    const double scale = drawn->CurrentDrawing()->View()->scale;

    std::string placeable;
    {
        VwOutStreamString stream(placeable);
        ASSERT_EQ(Export_WriteMetafile(*selection, stream, true, 0, false), noErr);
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
        ASSERT_EQ(Export_WriteMetafile(*selection, stream, false, 0, false), noErr);
    }
    ASSERT_GT(bare.size(), 18u);
    EXPECT_EQ(bare.substr(0, 4), std::string("\x01\x00\x09\x00", 4)) << "the preview form has no placeable header";
    {
        VwOutStreamString stream(enhanced);
        ASSERT_EQ(Export_WriteMetafile(*selection, stream, true, 0, true), noErr);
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
    ASSERT_EQ(Export_RenderBitmap(*selection, direct, scale), noErr);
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
            ASSERT_EQ(Document_ExportByType(TypeCode_FromText(c.code), selection, stream, c.fitted, c.resolution), noErr);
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

// A paste source of one format, standing in for a dropped data object or for the program's own
// data object on the OLE clipboard.
class OneFormatContext : public VwPasteContext {
public:
    OneFormatContext(const char* type, std::string bytes) : type_(TypeCode_FromText(type)), bytes_(std::move(bytes)) {}
    bool HasFormat(TypeCode type) override { return type == type_; }
    std::string GetData(TypeCode type) override { return type == type_ ? bytes_ : std::string(); }
    bool IsCurrentClipboard() override { return current; }
    OSErr SetAsClipboard() override {
        ++placed;
        return noErr;
    }
    bool current = true;
    int placed = 0;

protected:
    void Dispose() override {} // lives on the test's stack

private:
    TypeCode type_;
    std::string bytes_;
};

TEST_F(ClipboardWindowTest, TypeCodesFindTheirNamesAndOnlyTheOutermostOpenEmptiesTheClipboard) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    VwClipboard& clipboard = VwClipboard::Instance();
    struct Named {
        const char* code;
        const char* name;
    };
    for (const Named& n : {Named{"SLN ", "SLNSTRING"}, Named{"swsD", "MDLSK"}, Named{"swsC", "MDLCT"},
                           Named{"styl", "Skelvane Text Styles"}, Named{"SVIF", "Skelvane Interchange Format"},
                           Named{"STRU", "Skelvane Structure Data"}, Named{"NATV", "Native"}, Named{"F1GD", "DARC-F1"}})
        EXPECT_EQ(clipboard.FormatOf(TypeCode_FromText(n.code)), RegisterClipboardFormatA(n.name)) << n.code;
    EXPECT_EQ(clipboard.FormatOf(TypeCode_Make("TEXT")), UINT(CF_TEXT));
    EXPECT_EQ(clipboard.FormatOf(TypeCode_Make("QQQQ")), 0u) << "no resource: no format";
    EXPECT_EQ(clipboard.FormatOf(TypeCode_Make("QQQQ")), 0u) << "looked up again, and still none";
    EXPECT_EQ(Clipboard_PutData("x", TypeCode_Make("QQQQ")), -102);

    EXPECT_EQ(Clipboard_Close(), noErr) << "a close without an open does nothing";
    EXPECT_EQ(clipboard.OpenCount(), 0);
    PutOnClipboard({{CF_TEXT, "earlier"}});
    ASSERT_EQ(Clipboard_Open(), noErr);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "the outermost open empties the clipboard";
    EXPECT_EQ(Clipboard_PutData("interchange", TypeCode_Make("SVIF")), noErr);
    ASSERT_EQ(Clipboard_Open(), noErr);
    EXPECT_EQ(Clipboard_PutData("text", TypeCode_Make("TEXT")), noErr);
    EXPECT_EQ(Clipboard_Close(), noErr);
    EXPECT_EQ(GetOpenClipboardWindow(), document->Port()->window) << "the inner close keeps the clipboard open";
    EXPECT_EQ(Clipboard_Close(), noErr);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(OnClipboard("Skelvane Interchange Format")) << "the nested open erased nothing";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Clipboard_GetData(TypeCode_Make("SVIF")), "interchange");

    PutOnClipboard({{CF_TEXT, std::string("abc\0def", 7)}});
    EXPECT_EQ(Clipboard_GetData(TypeCode_Make("TEXT")), "abc") << "text ends at its first zero byte";

    // A drop's data object answers in front of the clipboard while it is pushed.
    OneFormatContext dropped("swsC", "dropped");
    EXPECT_EQ(clipboard.PushPasteContext(&dropped), noErr);
    EXPECT_TRUE(Clipboard_HasFormat(TypeCode_Make("swsC")));
    EXPECT_FALSE(Clipboard_HasFormat(TypeCode_Make("TEXT")));
    EXPECT_EQ(Clipboard_GetData(TypeCode_Make("swsC")), "dropped");
    EXPECT_EQ(clipboard.PopPasteContext(), noErr);
    EXPECT_EQ(dropped.RefCount(), 1) << "the pop released what the push retained";
    EXPECT_EQ(Clipboard_GetData(TypeCode_Make("TEXT")), "abc");
    EXPECT_EQ(clipboard.PopPasteContext(), noErr) << "an empty stack pops nothing";

    // The program's own data object is read directly while it is the OLE clipboard's.
    OneFormatContext own("swsC", "own");
    EXPECT_EQ(clipboard.SetOleClipboardObject(nullptr), paramErr);
    EXPECT_EQ(clipboard.SetOleClipboardObject(&own), noErr);
    EXPECT_EQ(own.placed, 1) << "placed on the OLE clipboard";
    EXPECT_FALSE(clipboard.IsCurrentClipboard());
    EXPECT_EQ(Clipboard_GetData(TypeCode_Make("swsC")), "own");
    own.current = false; // another program took the clipboard over
    EXPECT_EQ(Clipboard_GetData(TypeCode_Make("TEXT")), "abc");
    own.current = true;
    ASSERT_EQ(Clipboard_Open(), noErr);
    EXPECT_TRUE(clipboard.IsCurrentClipboard()) << "the outermost open takes the clipboard over";
    EXPECT_EQ(own.RefCount(), 1);
    EXPECT_EQ(Clipboard_Close(), noErr);
}

// The journey of a user: a bond drawn, Ctrl+A and Ctrl+C, and Ctrl+V in a second document, with
// every format another program finds on the clipboard in between.
TEST_F(ClipboardWindowTest, CtrlCPutsEveryFormatAndCtrlVInAnotherDocumentIsOnePasteStep) {
    docwin::InstalledMenus menus; // for the Undo item's text
    ASSERT_TRUE(menus.installed);
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(CtrlKey(drawn, 'A'));
    ASSERT_TRUE(CtrlKey(drawn, 'C'));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    for (const char* name : {"Skelvane Interchange Format", "Skelvane Structure Data", "MDLSK", "MDLCT", "DARC-F1"})
        EXPECT_TRUE(OnClipboard(name)) << name;
    const std::string older = ClipboardBytes("Skelvane Structure Data");
    EXPECT_EQ(older.substr(0, 4), std::string("VLKS")) << "the older native format";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "text only for a single caption or label";
    const std::string layout = ClipboardBytes("MDLCT");
    ASSERT_FALSE(layout.empty());
    EXPECT_NE(Molfile_FromClipboardLayout(layout).find("M  END"), std::string::npos) << "a whole molfile";

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    const size_t depth = other->UndoDepth();
    ASSERT_TRUE(CtrlKey(other, 'V'));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 1u);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u);
    EXPECT_EQ(Count(drawn, SVObjectKind::Bond), 1u) << "the source keeps its bond";
    EXPECT_EQ(other->UndoDepth(), depth + 1);
    EXPECT_NE(UndoItem(other).find("Paste"), std::string::npos) << "[" << UndoItem(other) << "]";
    EXPECT_EQ(SelectedChemistry(other), 3) << "what was pasted is selected";
    Click(other, 40, 440);
    EXPECT_EQ(SelectedChemistry(other), 0) << "a click on empty paper clears the selection";
    EXPECT_EQ(DifferFromFreshRedraw(other, "ctrl-v-pasted"), 0u) << "the window shows what a fresh redraw shows";

    Menu(kMenuUndo);
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 0u) << "one Undo takes the whole paste away";
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 0u);

    // With its preference off the sketch stays off the clipboard; the molfile still goes.
    Prefs_App().putIsisSketchOnClipboard = 0;
    Show(drawn);
    DocWindow_Select(drawn->Port());
    ASSERT_TRUE(CtrlKey(drawn, 'A'));
    ASSERT_TRUE(CtrlKey(drawn, 'C'));
    EXPECT_FALSE(OnClipboard("MDLSK"));
    EXPECT_TRUE(OnClipboard("MDLCT"));
    EXPECT_TRUE(OnClipboard("Skelvane Interchange Format"));

    // The older native data alone, as another copy of the program of an older version leaves it,
    // pastes as the bond it was made from.
    PutOnClipboard({{RegisterClipboardFormatA("Skelvane Structure Data"), older}});
    Show(other);
    DocWindow_Select(other->Port());
    ASSERT_TRUE(CtrlKey(other, 'V'));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 1u) << "pasted from the older native data";
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u);
}

TEST_F(ClipboardWindowTest, ACaptionCopiesAsTextAndAPictureObjectAsThePictureAndInterchangeData) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* page = document->CurrentDrawing();
    SVText* caption = Drawing_CreateText(page, nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetText("Scheme 1");
    caption->SetPositionNoUndo(DPoint{1500, 1500});
    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "a single caption goes as text too";
    EXPECT_EQ(ClipboardBytes("Skelvane Interchange Format").empty(), false);
    const std::string text = ClipboardText();
    EXPECT_EQ(text, "Scheme 1");
    Menu(kMenuClear);

    // A picture object of a recorded rectangle, alone in the selection.
    VwPort* port = document->Port();
    VwPict* picture = Picture_Open(new VwPict, port, Rect{0, 0, 40, 60}, 1.0, 1.0);
    RECT box{5, 5, 55, 35};
    FillRect(picture->recordingContext, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Picture_Close(port);
    ASSERT_NE(Drawing_PlacePicture(page, picture, 0), nullptr);
    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_TRUE(OnClipboard("Skelvane Interchange Format"));
    for (const char* name : {"MDLCT", "MDLSK", "DARC-F1"}) EXPECT_FALSE(OnClipboard(name)) << name;
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    Menu(kMenuPaste);
    EXPECT_EQ(Count(other, SVObjectKind::PictureLike), 1u) << "the interchange data brings the picture object";
}

TEST_F(ClipboardWindowTest, PasteTakesTheFirstFormatThatInsertsOrSaysTheClipboardIsEmpty) {
    Document* drawn = nullptr;
    const std::string interchange = CopiedBond(drawn);
    ASSERT_FALSE(interchange.empty());
    const std::string ethanol = EthanolLayout();
    const UINT svif = RegisterClipboardFormatA("Skelvane Interchange Format"), mdlct = RegisterClipboardFormatA("MDLCT");

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    PutOnClipboard({{mdlct, ethanol}, {svif, interchange}});
    Menu(kMenuPaste);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u) << "the interchange data wins over the molfile";
    Menu(kMenuUndo);

    PutOnClipboard({{svif, "VjSV0100 not an interchange stream"}, {mdlct, ethanol}});
    Menu(kMenuPaste);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 3u) << "a damaged interchange block gives way to the molfile";
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 2u);
    Menu(kMenuUndo);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 0u);

    const size_t alerts = recorder.Count(UiEvent::kAlert);
    PutOnClipboard({});
    const size_t depth = other->UndoDepth();
    EXPECT_FALSE(Clipboard_CanPaste());
    EXPECT_FALSE(Document_Paste(other->CurrentDrawing(), 1, nullptr));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts) << "a paste of mode 1 says nothing";
    EXPECT_FALSE(Document_Paste(other->CurrentDrawing(), 4, nullptr));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    std::string said;
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) said = e.text;
    EXPECT_EQ(said, "Sorry, Clipboard is empty or does not contain proper data for Skelvane.");
    EXPECT_EQ(other->UndoDepth(), depth) << "no undo step remains";
    EXPECT_EQ(other->PendingUndo(), nullptr);
}

// Pasted interchange data beside its stored place while that is in view, else in the middle of
// the view; centred on a drop point; where it was stored in a hidden window.
TEST_F(ClipboardWindowTest, PastedInterchangeDataLandsBesideInTheMiddleOnTheDropPointOrAsStored) {
    Document* drawn = DrawnDocument();
    ASSERT_NE(drawn, nullptr);
    // Far outside the view of a window of 600 x 500 pixels.
    for (SVObject* atom : drawn->CurrentDrawing()->KindList(SVObjectKind::Atom))
        static_cast<SVAtom*>(atom)->position = DPoint{static_cast<SVAtom*>(atom)->position.y + 40000,
                                                      static_cast<SVAtom*>(atom)->position.x + 40000};
    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    const SVAtom* source = static_cast<SVAtom*>(drawn->CurrentDrawing()->KindList(SVObjectKind::Atom)[0]);
    const DPoint stored = source->position;

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    Menu(kMenuPaste);
    ASSERT_EQ(Count(other, SVObjectKind::Atom), 2u);
    const SVViewTransform& view = *other->CurrentDrawing()->View();
    auto pixelCentre = [&](Document* document) {
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
            const DPoint p = static_cast<SVAtom*>(object)->position;
            left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        return POINT{View_DocToPixelX(view, (left + right) / 2), View_DocToPixelY(view, (top + bottom) / 2)};
    };
    const Rect area = other->GetDrawingAreaInWindow();
    const POINT centre = pixelCentre(other);
    EXPECT_NEAR(centre.x, (area.left + area.right) / 2, 3) << "out of view: into the middle of the view";
    EXPECT_NEAR(centre.y, (area.top + area.bottom) / 2, 3);
    Menu(kMenuUndo);

    const DPoint drop{2000, 3000};
    ASSERT_TRUE(Document_Paste(other->CurrentDrawing(), 4, &drop));
    double sumX = 0, sumY = 0;
    for (SVObject* object : other->CurrentDrawing()->KindList(SVObjectKind::Atom))
        sumX += static_cast<SVAtom*>(object)->position.x, sumY += static_cast<SVAtom*>(object)->position.y;
    EXPECT_NEAR(sumX / 2, drop.x, 1.0) << "centred on the drop point";
    EXPECT_NEAR(sumY / 2, drop.y, 1.0);

    Document* hidden = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(hidden, nullptr, kWindowInvisible, 0), noErr);
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(Document_Paste(hidden->CurrentDrawing(), 1, nullptr));
    bool asStored = false;
    for (SVObject* object : hidden->CurrentDrawing()->KindList(SVObjectKind::Atom))
        asStored |= std::abs(static_cast<SVAtom*>(object)->position.x - stored.x) < 0.01 &&
                    std::abs(static_cast<SVAtom*>(object)->position.y - stored.y) < 0.01;
    EXPECT_TRUE(asStored) << "a hidden window keeps the stored place";
}

// A picture of another program that holds only the sketch comments (the interchange and native
// data left out) still brings the structure back.
TEST_F(ClipboardWindowTest, APictureWithOnlyTheSketchCommentsPastesTheStructure) {
    Document* drawn = nullptr;
    SvLassoedOnly* selection = DrawnAndSelected(drawn);
    ASSERT_NE(selection, nullptr);
    std::string sketch;
    {
        VwOutStreamString stream(sketch);
        ASSERT_EQ(Document_ExportByType(TypeCode_Make("mSKC"), selection, stream, 0, 0), noErr);
    }
    ASSERT_FALSE(sketch.empty());
    std::vector<std::string> comments;
    auto keep = [](void* into, int16_t, const std::string& comment) {
        static_cast<std::vector<std::string>*>(into)->push_back(comment);
        return noErr;
    };
    ASSERT_EQ(Comments_Write(std::string("MDLSK\0", 7), sketch, 100, keep, &comments), noErr);
    PutPictureOfComments(drawn->Port(), comments);
    ASSERT_FALSE(OnClipboard("MDLSK"));

    Document* other = PasteIntoNewWindow();
    ASSERT_NE(other, nullptr);
    ExpectTheBond(other, "the sketch comments carry the bond");
    EXPECT_EQ(Count(other, SVObjectKind::PictureLike), 0u) << "the structure, not the picture";
}

// Another program's text with its style runs beside it pastes as a caption of those fonts, faces
// and sizes.
TEST_F(ClipboardWindowTest, TextWithStyleRunsPastesAsACaptionOfThoseStyles) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    if (Font_FamilyNumbers().size() < 4) Font_Init();
    // Two families of different names, each the first of its name.
    std::vector<int16_t> families;
    std::vector<std::string> names;
    for (int16_t number : Font_FamilyNumbers()) {
        std::string name;
        Font_GetFontName(name, number);
        if (number == kFontSystem || number == kFontInterface || Font_GetFontNumber(name, -1) != number) continue;
        if (!names.empty() && names[0] == name) continue;
        families.push_back(number), names.push_back(name);
        if (families.size() == 2) break;
    }
    ASSERT_EQ(families.size(), 2u) << "the display's font families";
    const std::string first = names[0], second = names[1];

    const std::string text = "Scheme 2";
    // The block of the text engine: a header, two entries of 266 bytes, the text and a style byte
    // for each character (the first six in entry 0, the rest in entry 1).
    std::string block(20 + 2 * 266, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) block[at + i] = static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        block[at] = static_cast<char>(v & 0xFF);
        block[at + 1] = static_cast<char>(v >> 8);
    };
    const size_t textAt = block.size(), capacity = 2 * text.size() + 6;
    put32(0, 1), put32(4, uint32_t(textAt)), put32(8, uint32_t(textAt + capacity)), put32(12, uint32_t(text.size())),
        put32(16, 2);
    struct Entry {
        const std::string& font;
        uint8_t face;
        uint16_t size;
    };
    const Entry entries[2] = {{first, 1, 480}, {second, 2, 200}};
    for (size_t i = 0; i < 2; ++i) {
        const size_t at = 20 + 266 * i;
        block[at] = static_cast<char>(entries[i].font.size());
        block.replace(at + 1, entries[i].font.size(), entries[i].font);
        block[at + 256] = static_cast<char>(entries[i].face);
        put16(at + 258, entries[i].size);
    }
    std::string body = text;
    body.resize(capacity, '\0');
    block += body;
    block += std::string(6, '\0') + std::string(text.size() - 6, '\1');
    PutOnClipboard({{CF_TEXT, text}, {RegisterClipboardFormatA("Skelvane Text Styles"), block}});

    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_EQ(Count(document, SVObjectKind::Text), 1u);
    const auto* caption = static_cast<SVText*>(document->CurrentDrawing()->KindList(SVObjectKind::Text)[0]);
    EXPECT_EQ(caption->Characters(), text);
    const std::vector<TextStyleRun>& runs = caption->StyleRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].font, families[0]);
    EXPECT_EQ(runs[0].face, 1) << "bold";
    EXPECT_EQ(runs[0].size, 480);
    EXPECT_EQ(runs[1].start, 6);
    EXPECT_EQ(runs[1].font, families[1]);
    EXPECT_EQ(runs[1].face, 2) << "italic";
    EXPECT_EQ(runs[1].size, 200);
    Click(document, 40, 440);
    EXPECT_EQ(DifferFromFreshRedraw(document, "styled-caption-pasted"), 0u);
}

// Selects everything, copies it and compares the molfile text decoded from the clipboard's line
// layout with the fixture data/<name>.mdlct, and what RDKit reads from that fixture with what it
// reads from the source SMILES (data/mdlct_rdkit.txt, made by tools/refs/export_rdkit.py).
// SKELVANE_UPDATE_CLIPBOARD_REFS=1 writes the fixture instead of comparing.
void ExpectCopiedMolfileFixture(const char* name, const char* smiles) {
    const std::string dir = SKELVANE_CLIPBOARD_TEST_DATA;
    std::map<std::string, std::vector<std::string>> answers;
    {
        std::ifstream in(dir + "/mdlct_rdkit.txt", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> columns;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
            if (columns.size() == 3) answers[columns[0]] = {columns[1], columns[2]};
        }
    }
    SendMessageA(App_FramePort()->window, WM_COMMAND, kMenuSelectAll, 0);
    SendMessageA(App_FramePort()->window, WM_COMMAND, kMenuCopy, 0);
    docwin::Pump();
    std::string molfile = Molfile_FromClipboardLayout(ClipboardBytesOf("MDLCT"));
    for (char& ch : molfile)
        if (ch == '\r') ch = '\n';
    // The header's program line holds the date.
    const size_t body = molfile.find('\n', molfile.find('\n') + 1);
    ASSERT_NE(body, std::string::npos);
    const std::string path = dir + "/" + name + ".mdlct";
    if (std::getenv("SKELVANE_UPDATE_CLIPBOARD_REFS") != nullptr) {
        std::ofstream(path, std::ios::binary) << molfile;
        std::ofstream(dir + "/" + name + ".mdlct.input", std::ios::binary) << smiles;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream stored;
    stored << in.rdbuf();
    const std::string kept = stored.str();
    EXPECT_EQ(molfile.substr(body), kept.substr(std::min(kept.size(), kept.find('\n', kept.find('\n') + 1))))
        << "the fixture the stored answer was made from";
    const auto found = answers.find(name);
    ASSERT_NE(found, answers.end()) << "no stored answer";
    EXPECT_EQ(found->second[1], found->second[0]) << "RDKit reads the copied molfile as the source";
}

// Molfile text of structures pasted as SMILES and copied again reads in RDKit as the source.
TEST_F(ClipboardWindowTest, CopiedMolfileTextReadsInRDKitAsTheSourceStructure) {
    struct Case {
        const char* name;
        const char* smiles;
    };
    // As at the program's start: the analysis tells the writer which bonds a ring's circle stands for.
    Analysis_Install();
    for (const Case& c : {Case{"ethanol", "CCO"}, Case{"isobutylamine", "CC(C)CN"}, Case{"acetic_acid", "CC(=O)O"},
                          Case{"phenol", "Oc1ccccc1"}}) {
        SCOPED_TRACE(c.name);
        Document* document = NewWindow();
        ASSERT_NE(document, nullptr);
        PutOnClipboard({{CF_TEXT, c.smiles}});
        Menu(kMenuPasteSmiles);
        ASSERT_GT(Count(document, SVObjectKind::Atom), 0u);
        ExpectCopiedMolfileFixture(c.name, c.smiles);
        docwin::CloseDocuments();
    }
}

// The bond lines of a molfile (atom numbers and bond type), the part a move must keep.
std::vector<std::string> MolfileBondLines(const std::string& molfile) {
    std::vector<std::string> lines, bonds;
    std::string text = molfile;
    for (char& ch : text)
        if (ch == '\r') ch = '\n';
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() < 4) return bonds;
    const int atoms = std::atoi(lines[3].substr(0, 3).c_str()), count = std::atoi(lines[3].substr(3, 3).c_str());
    for (int i = 0; i < count && 4 + atoms + i < static_cast<int>(lines.size()); ++i)
        bonds.push_back(lines[4 + atoms + i].substr(0, 9));
    return bonds;
}

// A pasted structure whose aromatic rings come with circles, taken whole by a double click on a
// ring bond with the marquee tool and dragged: the circles go with their rings, so the rings stay
// aromatic in the document and in the molfile written from it, in one undoable move.
TEST_F(ClipboardWindowTest, ADoubleClickedStructureDragsItsRingCirclesAlong) {
    Analysis_Install();
    SelectionMover_Install(); // as the program starts: dragging moves the selection
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    const char* smiles = "Nc1ccc(cc1Cl)C(=O)NCC[N+](C)(C)Cc1ccc(O)c(C(=O)O)c1";
    PutOnClipboard({{CF_TEXT, smiles}});
    Menu(kMenuPasteSmiles);
    ASSERT_EQ(Count(document, SVObjectKind::Graphic), 2u) << "both aromatic rings come with circles";
    SVDrawing* drawing = document->CurrentDrawing();
    const auto delocalised = [&] {
        SvSetSelection all(drawing, false, SVObjectSet(drawing->Objects().begin(), drawing->Objects().end()));
        SVObjectSet bonds;
        Selection_ComputeDelocalisedBonds(all, bonds, nullptr);
        return bonds.size();
    };
    ASSERT_EQ(delocalised(), 12u);
    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    const std::vector<std::string> bondsBefore = MolfileBondLines(Molfile_FromClipboardLayout(ClipboardBytes("MDLCT")));
    ASSERT_FALSE(bondsBefore.empty());
    std::vector<SVArrow*> circles;
    for (SVObject* object : drawing->KindList(SVObjectKind::Graphic)) circles.push_back(static_cast<SVArrow*>(object));
    std::sort(circles.begin(), circles.end(), [](SVArrow* a, SVArrow* b) { return a->second.x < b->second.x; });
    const DPoint centre = circles[0]->second;
    SVBond* ringBond = nullptr;
    double nearest = 1e300;
    for (SVObject* object : drawing->KindList(SVObjectKind::Bond)) {
        auto* bond = static_cast<SVBond*>(object);
        const DPoint mid{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                         (bond->atom1->position.x + bond->atom2->position.x) / 2};
        const double d = std::hypot(mid.x - centre.x, mid.y - centre.y);
        if (d < nearest) nearest = d, ringBond = bond;
    }
    ASSERT_NE(ringBond, nullptr);
    const DPoint mid{(ringBond->atom1->position.y + ringBond->atom2->position.y) / 2,
                     (ringBond->atom1->position.x + ringBond->atom2->position.x) / 2};
    HWND window = document->Port()->window;
    POINT at{};
    // The circle's rim on the way from its centre to the bond: at 100 % the two lie so close that a
    // press meant for the bond finds the circle.
    const double radius = std::hypot(circles[0]->first.x - centre.x, circles[0]->first.y - centre.y);
    const DPoint rim{centre.y + (mid.y - centre.y) * radius / nearest, centre.x + (mid.x - centre.x) * radius / nearest};
    struct Press {
        double scale;
        DPoint where;
        const char* what;
    };
    for (const Press& press : {Press{15.0, rim, "the circle at 100 %"}, Press{10.0, mid, "the bond at 150 %"}}) {
        SCOPED_TRACE(press.what);
        docwin::Show(document, press.scale);
        Document_SetTool(document, TypeToolLasso, 1); // marquee
        Click(document, 30, 470);
        ASSERT_TRUE(document->SelectedObjects().empty());
        at = docwin::ClientPoint(document, press.where);
        // A press, its release and a second press and release at the same place in time.
        POINT screen = at;
        ClientToScreen(window, &screen);
        ScriptedEventSource script(5000, 10);
        script.SetCursorPos(screen);
        script.SetMessageTime(5000);
        script.Post(WM_LBUTTONUP, window, screen, 5050);
        script.Post(WM_LBUTTONDOWN, window, screen, 5200);
        script.Post(WM_LBUTTONUP, window, screen, 5250);
        Event_SetSource(&script);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Event_SetSource(nullptr);
        Pump();
        const std::set<SVObject*> selected = document->SelectedObjects();
        for (SVObject* object : drawing->Objects()) {
            if (object->Kind() == SVObjectKind::Atom || object->Kind() == SVObjectKind::Bond)
                EXPECT_TRUE(selected.count(object)) << "the double click takes the whole structure";
        }
        for (SVArrow* circle : circles) EXPECT_TRUE(selected.count(circle)) << "and the circles inside its rings";
    }

    std::vector<DPoint> centres, atomsBefore;
    for (SVArrow* circle : circles) centres.push_back(circle->second);
    for (SVObject* object : drawing->KindList(SVObjectKind::Atom)) atomsBefore.push_back(static_cast<SVAtom*>(object)->position);
    const size_t depth = document->UndoDepth();
    docwin::Drag(window, at, POINT{at.x + 80, at.y + 60});
    Pump();
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the drag is one undo step";
    const DPoint moved{static_cast<SVAtom*>(drawing->KindList(SVObjectKind::Atom)[0])->position.y - atomsBefore[0].y,
                       static_cast<SVAtom*>(drawing->KindList(SVObjectKind::Atom)[0])->position.x - atomsBefore[0].x};
    EXPECT_NEAR(moved.x, 80 * 10.0, 10.0);
    EXPECT_GT(moved.y, 0.0) << "down, as far as the window lets the selection go";
    for (size_t i = 0; i < circles.size(); ++i) {
        EXPECT_NEAR(circles[i]->second.x - centres[i].x, moved.x, 1e-6) << "circle " << i << " moves with its ring";
        EXPECT_NEAR(circles[i]->second.y - centres[i].y, moved.y, 1e-6) << "circle " << i << " moves with its ring";
    }
    EXPECT_EQ(delocalised(), 12u) << "both rings stay aromatic";
    EXPECT_EQ(DifferFromFreshRedraw(document, "structure-with-circles-dragged"), 0u);

    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    EXPECT_EQ(MolfileBondLines(Molfile_FromClipboardLayout(ClipboardBytes("MDLCT"))), bondsBefore)
        << "the molfile keeps the aromatic bonds";
    ExpectCopiedMolfileFixture("circled_rings_dragged", smiles);

    Menu(kMenuUndo);
    for (size_t i = 0; i < circles.size(); ++i) {
        EXPECT_NEAR(circles[i]->second.x, centres[i].x, 1e-6) << "Undo puts circle " << i << " back";
        EXPECT_NEAR(circles[i]->second.y, centres[i].y, 1e-6);
    }
    EXPECT_EQ(delocalised(), 12u);
    EXPECT_EQ(DifferFromFreshRedraw(document, "structure-with-circles-drag-undone"), 0u);
}

// Another program's embedded object whose native bytes hold the interchange data pastes as the
// structure; the OLE server's document made from a scrap holds it in a hidden window.
TEST_F(ClipboardWindowTest, EmbeddedNativeDataAndADocumentMadeFromAScrapBringTheStructure) {
    Document* drawn = nullptr;
    const std::string interchange = CopiedBond(drawn);
    ASSERT_FALSE(interchange.empty());

    PutOnClipboard({{RegisterClipboardFormatA("Native"), "another program's header " + std::string("SVIF", 5) + interchange}});
    EXPECT_TRUE(Clipboard_CanPaste());
    Document* other = PasteIntoNewWindow();
    ASSERT_NE(other, nullptr);
    ExpectTheBond(other, "the interchange data found inside the native bytes");
    PutOnClipboard({{RegisterClipboardFormatA("Native"), std::string(64, 'n')}});
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    Menu(kMenuPaste);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u) << "native bytes without the program's data insert nothing";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);

    SvSVXScrapData scrap;
    scrap.SetData(interchange);
    Document* made = nullptr;
    ASSERT_EQ(Document_NewFromScrap(drawn, made, scrap), noErr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Port()->windowKind, kWindowInvisible);
    EXPECT_EQ(Count(made, SVObjectKind::Bond), 1u);
    EXPECT_EQ(made->UndoDepth(), 0u) << "made with undo suspended";
    EXPECT_EQ(made->CurrentDrawing()->Setting(SVXProp::BondLength).doubleValue,
              drawn->CurrentDrawing()->Setting(SVXProp::BondLength).doubleValue);
    SvSVXScrapData empty;
    Document* none = nullptr;
    EXPECT_EQ(Document_NewFromScrap(drawn, none, empty), memFullErr) << "nothing to insert";
    EXPECT_EQ(none, nullptr);
}

// A picture of another program without the program's comments comes in as the object that offers
// it, embedded at (40, 40), or as a picture object where no object can be made (as under Wine,
// whose OLE makes no static object of a metafile picture here).
TEST_F(ClipboardWindowTest, AForeignPictureComesInAsAnEmbeddedObjectOrAPictureObject) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    HDC recording = CreateMetaFileA(nullptr);
    SetWindowExtEx(recording, 200, 100, nullptr);
    RECT box{10, 10, 190, 90};
    FillRect(recording, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HMETAFILE metafile = CloseMetaFile(recording);
    ASSERT_NE(metafile, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    *static_cast<METAFILEPICT*>(GlobalLock(block)) = METAFILEPICT{MM_ANISOTROPIC, 5292, 2646, metafile};
    GlobalUnlock(block);
    SetClipboardData(CF_METAFILEPICT, block);
    CloseClipboard();

    EXPECT_TRUE(Clipboard_CanPaste());
    const size_t depth = document->UndoDepth();
    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const auto& placed = document->CurrentDrawing()->KindList(SVObjectKind::PictureLike);
    ASSERT_EQ(placed.size(), 1u);
    if (const auto* item = dynamic_cast<const SVOleClientItem*>(placed[0])) {
        EXPECT_EQ(item->Frame().left, 40);
        EXPECT_EQ(item->Frame().top, 40);
    } else {
        EXPECT_NE(dynamic_cast<const SVPictDesc*>(placed[0]), nullptr);
    }
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT)) << "the clipboard keeps what the other program put";
    Menu(kMenuUndo);
    EXPECT_TRUE(document->CurrentDrawing()->KindList(SVObjectKind::PictureLike).empty());
}

// A picture whose only comments are the older native data's (its parts and the source title, as
// an earlier version put them) pastes the structure.
TEST_F(ClipboardWindowTest, APictureWithOnlyTheOlderNativeCommentsPastesTheStructure) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    older_test::Stream older = older_test::SmallStream('I');
    older.texts.resize(1); // the label alone
    older.graphics.clear();
    older.atoms.resize(5000 / 6, older_test::Atom{100, 100}); // enough to take three parts
    older.atoms[1] = older_test::Atom{100, 460};
    NativeComments native;
    native.data = older.Build();
    native.data.replace(0, 4, "VLKS"); // the tag as the program's clipboard data carries it
    native.title = "Ethanol.skc";
    ASSERT_GT(native.data.size(), 4096u);
    std::vector<std::string> comments;
    ASSERT_EQ(native.Comments(comments), noErr);
    ASSERT_EQ(comments.size(), 3u) << "a first part, a continuation and the title";

    PutPictureOfComments(document->Port(), comments);

    Menu(kMenuPaste);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(document, SVObjectKind::Atom), older.atoms.size()) << "every part joined in order";
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u);
    EXPECT_EQ(Count(document, SVObjectKind::PictureLike), 0u) << "the structure, not the picture";
}

// The order of each list is the contract between copy and paste; the notations the data object
// offers end with one zero byte.
TEST_F(ClipboardWindowTest, ListsHoldTheirFormatsInPreferenceOrderAndNotationsEndWithAZeroByte) {
    auto codes = [](const ScrapList& list) {
        std::string out;
        for (SvScrapData* scrap : list.Members()) out += TypeCode_ToText(scrap->TypeCode()) + ",";
        return out;
    };
    EXPECT_EQ(codes(*ScrapList_SVX()), "SVIF,");
    EXPECT_EQ(codes(*ScrapList_Native()), "SVIF,STRU,");
    EXPECT_EQ(codes(*ScrapList_Structure()), "SVIF,STRU,swsD,swsC,F1GD,");
    EXPECT_EQ(codes(*ScrapList_Copy(false)), "SVIF,STRU,swsD,swsC,F1GD,");
    EXPECT_EQ(codes(*ScrapList_Copy(true)), "SVIF,STRU,swsD,swsC,F1GD,TEXT,");
    EXPECT_EQ(codes(*ScrapList_Paste()), "SVIF,STRU,NATV,PICT,swsD,F1GD,swsC,TEXT,");
    EXPECT_EQ(codes(*ScrapList_DataObject(false)), "STRU,swsD,F1GD,swsC,SMIL,SLN ,");
    EXPECT_EQ(codes(*ScrapList_DataObject(true)), "TEXT,STRU,swsD,F1GD,swsC,SMIL,SLN ,");

    Document* drawn = nullptr;
    SvLassoedOnly* selection = DrawnAndSelected(drawn);
    ASSERT_NE(selection, nullptr);
    const std::unique_ptr<ScrapList> offered = ScrapList_DataObject(false);
    for (SvScrapData* scrap : offered->Members()) {
        const std::string code = TypeCode_ToText(scrap->TypeCode());
        if (code != "SMIL" && code != "SLN ") continue;
        EXPECT_EQ(scrap->Produce(*selection), noErr) << code;
        const std::string& data = static_cast<SvStringScrapData*>(scrap)->Data();
        ASSERT_GE(data.size(), 3u) << code;
        EXPECT_EQ(data.back(), '\0') << code;
        EXPECT_EQ(data.find('\0'), data.size() - 1) << code << ": one zero byte, at the end";
        EXPECT_FALSE(scrap->Insert(drawn->CurrentDrawing(), 1)) << code << " is offered, never taken";
    }
}

} // namespace
