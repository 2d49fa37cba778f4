// A document drawn, saved, closed and opened again the way a user does it: a bond dragged with
// the bond tool in a document window of the program's frame, then the File menu's Save (the
// Save dialog answered with a path), Close and Open (the Open dialog answered with the same
// path), each sent to the frame as the menu sends it. A template document saved gets its grid's
// picture cache beside it. The reopened window shows the same bond
// at the same place in the same colour (one the window's palette did not hold before), at the
// magnification it was saved at, and its document is bound to the file and unmodified. A drawn
// structure saved under a name ending in ".eps" becomes Encapsulated PostScript. File > Save As
// writes every type the Save dialog lists, and the files of the types File > Open lists open
// again; a reaction file and a molfile of another program go round the same way, and the Save
// dialog's Options choose the line end of a text file. The windows' pixels are saved under the
// build folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "clipboard/DocumentComment.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportByType.h"
#include "clipboard/ExportRaster.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/portable/ExportOptionsValues.h"
#include "core/kvIsotopes.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/BitMap.h"
#include "framework/ColorTable.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/portable/FileDialogFilters.h"
#include "framework/portable/FileDialogNames.h"
#include "framework/portable/MetafileRecords.h"
#include "framework/tests/FileDialogScript.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/templates/TemplateCache.h"
#include "palettes/templates/TemplateGrid.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/RecentFiles.h"
#include "shell/SaveAs.h"
#include "shell/tests/MenuShot.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

constexpr WPARAM kMenuOpen = 17, kMenuClose = 19, kMenuSave = 21, kMenuSaveAs = 22;

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

int16_t ReadIsotopes(bool* force, std::string* text) {
    *text = ReadWhole(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return text->empty() ? -43 : 0;
}

uint32_t Little(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// A press at from that moves in steps to to (a drag), or a click when from is to, through the
// document window's procedure.
void MouseIn(Document* document, POINT from, POINT to) {
    HWND window = document->Port()->window;
    std::vector<POINT> path;
    const int steps = from.x == to.x && from.y == to.y ? 0 : 12;
    for (int i = 0; i <= steps; ++i) {
        POINT p{from.x + (to.x - from.x) * i / (steps ? steps : 1), from.y + (to.y - from.y) * i / (steps ? steps : 1)};
        ClientToScreen(window, &p);
        path.push_back(p);
    }
    if (steps) path.insert(path.begin() + 1, path.back()); // far enough at once that the press is a drag
    ScriptedEventSource script(5000, 10);
    Event_SetSource(&script);
    script.ScriptDrag(path, window);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    Event_SetSource(nullptr);
    document->CommitPendingUndo(); // as the main loop does after every message
}

std::string& ChosenPath() {
    static std::string path;
    return path;
}

OSErr AnswerSaveDialog(const std::string&, const std::string&, VwFileSpec& spec, bool& readOnly) {
    spec.SetPath(ChosenPath());
    readOnly = false;
    return spec.SetTypeFromExtension();
}

OSErr AnswerOpenDialog(const std::string&, bool, VwFileSpec& chosen, bool& readOnly) {
    chosen.SetPath(ChosenPath());
    readOnly = false;
    return chosen.SetTypeFromExtension();
}

constexpr RGBColor kBrown{0x9000, 0x4800, 0x1000};

// Points along the segment between two client points with a pixel of about the colour nearby.
int ColouredAlong(const WindowPixels& shot, POINT a, POINT b, const RGBColor& colour) {
    auto matches = [](uint32_t channel, uint16_t wanted) {
        const int d = static_cast<int>(channel & 0xFF) - (wanted >> 8);
        return d > -0x30 && d < 0x30;
    };
    int hits = 0;
    for (int i = 4; i <= 16; ++i) {
        const int x = a.x + (b.x - a.x) * i / 20, y = a.y + (b.y - a.y) * i / 20;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const uint32_t p = shot.pixels[static_cast<size_t>(y + dy) * shot.width + x + dx];
                found = matches(p >> 16, colour.red) && matches(p >> 8, colour.green) && matches(p, colour.blue);
            }
        hits += found ? 1 : 0;
    }
    return hits;
}

class SaveOpenWindowTest : public ::testing::Test {
protected:
    // The frame goes with the suite; the suites after it run without one, as before it.
    static void TearDownTestSuite() {
        if (App_FramePort() && App_FramePort()->window) DestroyWindow(App_FramePort()->window);
        Pump();
        App_SetFramePort(nullptr);
    }
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1);
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        ChosenPath() = std::string(folder) + "save-open-window.svx";
        DeleteFileA(ChosenPath().c_str());
        SaveAs_Services() = SaveAsServices{};
        SaveAs_Services().saveDialog = AnswerSaveDialog;
        previousOpenDialog_ = DocWindow_OpenDialog();
        DocWindow_OpenDialog() = AnswerOpenDialog;
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        while (Document* d = Document_First()) {
            d->ClearModified();
            DocWindow_Close(d);
        }
        SaveAs_Services() = SaveAsServices{};
        DocWindow_OpenDialog() = previousOpenDialog_;
        DocumentWriter_Services() = DocumentWriterServices{};
        Selection_Services().analysis = nullptr;
        Docio_WriterHost().warning = nullptr;
        Docio_WriterHost().isDelocalised = nullptr;
        Prefs_App().checkStructure = 0;
        RecentFiles_ResetForTests();
        Ui_SetRecorder(nullptr);
        DeleteFileA(ChosenPath().c_str());
        Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        Pump();
    }
    static void Show(Document* document) { docwin::Show(document); }
    // Drags the bond tool from one client point to another.
    static void DragBond(HWND window, POINT from, POINT to) { docwin::Drag(window, from, to); }
    static SVBond* OnlyBond(Document* document) {
        const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
        return bonds.size() == 1 ? static_cast<SVBond*>(bonds[0]) : nullptr;
    }
    static RGBColor ColourOf(Document* document, int16_t index) {
        RGBColor colour;
        return Palette_GetEntry(document->Port()->palette, index, colour);
    }

    // Makes the document a template of rows × columns cells of the given size, a drawing a cell,
    // as the template reader leaves it; the pane shows two rows.
    static void MakeGrid(Document* document, int16_t rows, int16_t columns, int16_t width, int16_t height) {
        document->Template() = {static_cast<int16_t>(2 * height + 5), rows, columns, width, height};
        for (int i = 1; i < rows * columns; ++i) {
            auto cell = std::make_unique<SVDrawing>(document, nullptr);
            cell->SetExtent(document->CurrentDrawing()->Extent());
            document->Drawings().push_back(std::move(cell));
        }
    }
    // A chain of atoms in a drawing.
    static void Chain(SVDrawing* drawing, int atoms) {
        SVAtom* previous = nullptr;
        for (int i = 0; i < atoms; ++i) {
            SVAtom* atom = drawing->CreateAtom(DPoint{2000.0 + 300 * (i % 2), 2000.0 + 500 * i}, nullptr, -1);
            if (previous) drawing->CreateBond(previous, atom, 1, 1, -1, -1, -1);
            previous = atom;
        }
    }

    // A new document window with one bond dragged in it.
    static Document* DrawnDocument(POINT& from, POINT& to) {
        Document* drawn = nullptr;
        if (DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0) != noErr || !drawn) return nullptr;
        DocWindow_Select(drawn->Port());
        Show(drawn);
        const Rect page = Document_DrawingAreaRect(*drawn);
        const Point origin = Port_GetOrigin(drawn->Port());
        from = POINT{page.left - origin.h + 80, page.top - origin.v + 80};
        to = POINT{from.x + 120, from.y + 60};
        DragBond(drawn->Port()->window, from, to);
        drawn->CommitPendingUndo();
        return drawn;
    }

    UiRecorder recorder;
    OpenDialogFunction previousOpenDialog_ = nullptr;
};

TEST_F(SaveOpenWindowTest, DrawnBondIsSavedClosedAndOpenedAgainAtItsPlace) {
    Document* drawn = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0), noErr);
    ASSERT_NE(drawn, nullptr);
    DocWindow_Select(drawn->Port());
    Show(drawn);
    HWND window = drawn->Port()->window;
    const Rect page = Document_DrawingAreaRect(*drawn);
    const Point origin = Port_GetOrigin(drawn->Port());
    const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
    const POINT to{from.x + 120, from.y + 60};
    DragBond(window, from, to);
    drawn->CommitPendingUndo();
    SVBond* bond = OnlyBond(drawn);
    ASSERT_NE(bond, nullptr);
    const DPoint start = bond->atom1->position, end = bond->atom2->position;
    ASSERT_TRUE(drawn->IsModified());
    // A colour of the user's own, added to the window's palette, for the bond.
    VwPalette* palette = drawn->Port()->palette;
    ASSERT_NE(palette, nullptr);
    const int32_t custom = Palette_GetCount(palette);
    ASSERT_LT(custom, 20);
    Palette_Resize(palette, custom + 1);
    Palette_SetEntry(palette, custom, kBrown);
    bond->SetColor(static_cast<int16_t>(custom));

    // Zoomed in to 200 % when saved; drawing marks the document changed, so that closing it
    // would ask to save it.
    drawn->CurrentDrawing()->SetScale(7.5);
    Menu(kMenuSave);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Save wrote the file";
    EXPECT_FALSE(drawn->IsModified());
    ASSERT_TRUE(Document_HasFileSpec(drawn));
    EXPECT_EQ(drawn->FileSpec()->GetFullPath(), ChosenPath());

    Menu(kMenuClose);
    EXPECT_EQ(Document_First(), nullptr) << "Close of a saved document asks nothing and closes it";

    Menu(kMenuOpen);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsModified());
    ASSERT_TRUE(Document_HasFileSpec(opened));
    EXPECT_EQ(opened->FileSpec()->GetFullPath(), ChosenPath());
    EXPECT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 2u);
    const SVBond* reopened = OnlyBond(opened);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ColourOf(opened, reopened->GetColor()), kBrown) << "entry " << reopened->GetColor();
    constexpr double kTolerance = 1.0 / 3276.8;
    EXPECT_NEAR(reopened->atom1->position.x, start.x, kTolerance);
    EXPECT_NEAR(reopened->atom1->position.y, start.y, kTolerance);
    EXPECT_NEAR(reopened->atom2->position.x, end.x, kTolerance);
    EXPECT_NEAR(reopened->atom2->position.y, end.y, kTolerance);

    EXPECT_DOUBLE_EQ(opened->CurrentDrawing()->View()->scale, 7.5) << "opened at the magnification it was saved at";

    // The reopened window shows the bond where it was drawn.
    DocWindow_Select(opened->Port());
    Show(opened);
    const Point reopenedOrigin = Port_GetOrigin(opened->Port());
    const SVViewTransform& view = *opened->CurrentDrawing()->View();
    const POINT a{View_DocToPixelX(view, reopened->atom1->position.x) - reopenedOrigin.h,
                  View_DocToPixelY(view, reopened->atom1->position.y) - reopenedOrigin.v};
    const POINT b{View_DocToPixelX(view, reopened->atom2->position.x) - reopenedOrigin.h,
                  View_DocToPixelY(view, reopened->atom2->position.y) - reopenedOrigin.v};
    EXPECT_EQ(b.x - a.x, to.x - from.x);
    EXPECT_EQ(b.y - a.y, to.y - from.y);
    const WindowPixels shot = Window_CapturePixels(opened->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_CLIPBOARD_SHOTS, "bond-reopened"));
    EXPECT_GE(ColouredAlong(shot, a, b, kBrown), 12) << "the reopened bond is drawn in its colour";
}

// The user in "Possible Error in Drawing": notes the message, saves the dialog's pixels once,
// and clicks the item.
struct ProblemAnswer {
    int shown = 0;
    std::string message;
    int click = 1;
    std::string shot;
    void operator()(HWND dialog) {
        ++shown;
        char text[512] = {};
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        message = text;
        if (!shot.empty()) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            Window_SaveShot(dialog, SKELVANE_CLIPBOARD_SHOTS, shot);
            shot.clear();
        }
        PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(click), 0);
    }
};

std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
        fclose(file);
    }
    return bytes;
}

// The saves the writer has recorded as in progress (the values of their registry key).
uint32_t SavesInProgress() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Prefs_KeyPath("Saves in Progress").c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD values = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return values;
}

// A replacement of the target that notes how many saves were recorded while it ran.
uint32_t gRecordedDuringReplace = 0;
OSErr ReplaceNotingRecords(const std::string& written, const std::string& target) {
    gRecordedDuringReplace = SavesInProgress();
    return MoveFileExA(written.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? noErr : OSErr(-1);
}

// File > Save As a native file: the document is bound to it, titled with its name, unmodified,
// without undo history, and keeps the file open for reading, so that no other program removes it
// meanwhile. The next change opens it for writing; Save then writes over it and opens it for
// reading again.
TEST_F(SaveOpenWindowTest, SavedAsNativeTheDocumentKeepsItsFileOpenForReading) {
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    ASSERT_GT(drawn->UndoDepth(), 0u);
    HWND window = drawn->Port()->window;
    Menu(kMenuSaveAs);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const std::string written = FileBytes(ChosenPath());
    ASSERT_FALSE(written.empty()) << "Save As wrote the file";
    ASSERT_TRUE(Document_HasFileSpec(drawn));
    const VwFileSpec& file = *drawn->FileSpec();
    EXPECT_EQ(file.GetFullPath(), ChosenPath());
    EXPECT_EQ(file.GetTypeCode(), TypeCode_Make("SKLS"));
    EXPECT_TRUE(file.IsOpen()) << "the saved file stays open";
    EXPECT_FALSE(file.HasWriteAccess()) << "for reading";
    EXPECT_FALSE(drawn->IsModified());
    EXPECT_EQ(drawn->UndoDepth(), 0u);
    EXPECT_FALSE(drawn->CanUndo());
    EXPECT_EQ(Document_GetStorageState(drawn), kStorageFile);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(std::string(title), "save-open-window.svx");
    EXPECT_FALSE(DeleteFileA(ChosenPath().c_str())) << "another program cannot delete the open file";
    EXPECT_EQ(FileBytes(ChosenPath()), written) << "but can read it";
    Show(drawn);
    Window_SaveShot(window, SKELVANE_CLIPBOARD_SHOTS, "saved-as-native");

    // A second bond: the change opens the file for writing first.
    DragBond(window, POINT{from.x, from.y + 120}, POINT{to.x, to.y + 120});
    drawn->CommitPendingUndo();
    ASSERT_EQ(drawn->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 2u);
    EXPECT_TRUE(drawn->IsModified());
    EXPECT_TRUE(drawn->FileSpec()->IsOpen() && drawn->FileSpec()->HasWriteAccess());

    // While the save runs it is recorded (so that a start after a kill finds its temporary file);
    // once done, not.
    DocumentWriter_Services().replaceFile = ReplaceNotingRecords;
    gRecordedDuringReplace = 0;
    const uint32_t recordedBefore = SavesInProgress();
    Menu(kMenuSave);
    DocumentWriter_Services().replaceFile = nullptr;
    EXPECT_EQ(gRecordedDuringReplace, recordedBefore + 1) << "the save in progress was recorded";
    EXPECT_EQ(SavesInProgress(), recordedBefore) << "and its record went with it";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_GT(FileBytes(ChosenPath()).size(), written.size()) << "Save wrote over the open file";
    EXPECT_TRUE(drawn->FileSpec()->IsOpen());
    EXPECT_FALSE(drawn->FileSpec()->HasWriteAccess());
    EXPECT_FALSE(drawn->IsModified());
    EXPECT_EQ(drawn->UndoDepth(), 0u);
    const std::string folder = ChosenPath().substr(0, ChosenPath().rfind('\\') + 1);
    EXPECT_EQ(GetFileAttributesA((folder + "SV_Temp.0").c_str()), INVALID_FILE_ATTRIBUTES);
}

// File > Save of a file made read-only after the document opened it for a change: refused before
// anything is written, with the reason; the file keeps its bytes and the document its changes.
// Once the file may be written again, Save writes it.
TEST_F(SaveOpenWindowTest, SaveOverAFileMadeReadOnlyMeanwhileIsRefusedAndSaysWhy) {
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    HWND window = drawn->Port()->window;
    Menu(kMenuSaveAs);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const std::string written = FileBytes(ChosenPath());
    ASSERT_FALSE(written.empty());
    DragBond(window, POINT{from.x, from.y + 120}, POINT{to.x, to.y + 120});
    drawn->CommitPendingUndo();
    ASSERT_TRUE(drawn->IsModified());
    ASSERT_TRUE(SetFileAttributesA(ChosenPath().c_str(), FILE_ATTRIBUTE_READONLY));

    Menu(kMenuSave);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    std::string alert;
    for (const UiEvent& event : recorder.events)
        if (event.kind == UiEvent::kAlert) alert = event.text;
    EXPECT_EQ(alert,
              "The document was not saved because that file is read only:\r\n" + ChosenPath());
    EXPECT_EQ(FileBytes(ChosenPath()), written) << "the file as it was, byte for byte";
    EXPECT_TRUE(Document_IsOpen(drawn));
    EXPECT_TRUE(drawn->IsModified());
    EXPECT_EQ(drawn->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 2u);
    EXPECT_NE(GetFileAttributesA(ChosenPath().c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "and still read-only";

    ASSERT_TRUE(SetFileAttributesA(ChosenPath().c_str(), FILE_ATTRIBUTE_NORMAL));
    Menu(kMenuSave);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_GT(FileBytes(ChosenPath()).size(), written.size());
    EXPECT_FALSE(drawn->IsModified());
}

// File > Save As "….wmf": a Windows metafile with the placeable header; the picture holds the
// whole document, so the document is bound to it and unmodified, and the file is not kept open.
TEST_F(SaveOpenWindowTest, SavedAsAMetafileTheDocumentIsBoundToIt) {
    ChosenPath() = ChosenPath().substr(0, ChosenPath().size() - 4) + ".wmf";
    DeleteFileA(ChosenPath().c_str());
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    Menu(kMenuSaveAs);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const std::string written = FileBytes(ChosenPath());
    ASSERT_GT(written.size(), 40u) << "Save As wrote the file";
    EXPECT_EQ(written.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
    ASSERT_TRUE(Document_HasFileSpec(drawn));
    EXPECT_EQ(drawn->FileSpec()->GetFullPath(), ChosenPath());
    EXPECT_EQ(drawn->FileType(), TypeCode_Make("WMFL"));
    EXPECT_FALSE(drawn->IsModified());
    EXPECT_FALSE(drawn->FileSpec()->IsOpen());
}

// File > Save As "….skm": after the data-loss warning, the older native document; the document is
// bound to it with its type and stays modified, as the older format may lose data.
TEST_F(SaveOpenWindowTest, SavedAsTheOlderFormatTheDocumentIsBoundAndStaysModified) {
    ChosenPath() = ChosenPath().substr(0, ChosenPath().size() - 4) + ".skm";
    DeleteFileA(ChosenPath().c_str());
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    Menu(kMenuSaveAs);
    EXPECT_TRUE(recorder.modalScripts.empty()) << "the data-loss warning was shown and answered";
    const std::string written = FileBytes(ChosenPath());
    ASSERT_GT(written.size(), 4u) << "Save As wrote the file";
    EXPECT_EQ(written.substr(0, 4), std::string("VY\0\0", 4)) << "the plain version, no template grid";
    EXPECT_EQ(written.substr(4, 2), std::string("\0\x02", 2)) << "the two atoms of the bond";
    ASSERT_TRUE(Document_HasFileSpec(drawn));
    EXPECT_EQ(drawn->FileType(), TypeCode_Make("SK35"));
    EXPECT_TRUE(drawn->IsModified());
}

constexpr int kProblemIgnore = 1, kProblemStop = 2;

// With "Check Structure" on, File > Save shows the drawing's problems first (a lone bond is one)
// in "Possible Error in Drawing"; Stop there writes nothing, leaves the document as it was and
// selects the bond; Ignore saves it.
TEST_F(SaveOpenWindowTest, SaveStoppedInTheStructureWarningsWritesNothing) {
    Analysis_Install();
    Prefs_App().checkStructure = 1;
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    SVBond* bond = OnlyBond(drawn);
    ASSERT_NE(bond, nullptr);
    const std::string title = drawn->GetTitle();
    const std::string kLoneBond = "This isolated bond is probably not intended to have chemical significance.";

    ProblemAnswer stop;
    stop.click = kProblemStop;
    stop.shot = "possible-error-284";
    recorder.modalScripts.push_back(std::ref(stop));
    Menu(kMenuSave);
    EXPECT_EQ(stop.shown, 1);
    EXPECT_EQ(stop.message, kLoneBond);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "a stopped save is no error";
    EXPECT_EQ(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
    EXPECT_TRUE(drawn->IsModified());
    EXPECT_FALSE(Document_HasFileSpec(drawn));
    EXPECT_EQ(drawn->GetTitle(), title);
    EXPECT_TRUE(bond->SelectedParts().all) << "Stop selects the bond";

    ProblemAnswer ignore;
    ignore.click = kProblemIgnore;
    recorder.modalScripts.push_back(std::ref(ignore));
    Menu(kMenuSave);
    EXPECT_EQ(ignore.shown, 1);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Ignore saves";
    EXPECT_FALSE(drawn->IsModified());
    ASSERT_TRUE(Document_HasFileSpec(drawn));
    const std::string saved = FileBytes(ChosenPath());

    // The Save of a document that has its file: a change, then Stop keeps the saved file.
    // (Colour 3 is the foreground every bond has at first: the change must be another.)
    ASSERT_NE(bond->colorIndex, 4);
    bond->SetColor(4);
    bond->MarkChanged(); // as the colour command does: the bond is drawn and written anew
    drawn->SetModified();
    ProblemAnswer again;
    again.click = kProblemStop;
    recorder.modalScripts.push_back(std::ref(again));
    Menu(kMenuSave);
    EXPECT_EQ(again.shown, 1);
    EXPECT_EQ(FileBytes(ChosenPath()), saved) << "the saved file is untouched";
    EXPECT_TRUE(drawn->IsModified());

    // Without "Check Structure" nothing is asked.
    Prefs_App().checkStructure = 0;
    ProblemAnswer unasked;
    recorder.modalScripts.push_back(std::ref(unasked));
    Menu(kMenuSave);
    EXPECT_EQ(unasked.shown, 0);
    recorder.modalScripts.clear();
    EXPECT_NE(FileBytes(ChosenPath()), saved);
    EXPECT_FALSE(drawn->IsModified());
}

// The user in the comment prompt: notes what it shows, saves its pixels once, types a comment
// and clicks OK, or clicks Cancel.
struct CommentAnswer {
    std::string typed;
    bool cancel = false;
    bool keep = false; // OK on the text as shown
    int shown = 0;
    std::string title, prompt, initial;
    void operator()(HWND dialog) {
        ++shown;
        char text[256] = {};
        GetWindowTextA(dialog, text, sizeof text);
        title = text;
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        prompt = text;
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        initial = text;
        if (!cancel && !keep) SetDlgItemTextA(dialog, 3, typed.c_str());
        if (shown == 1) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            Window_SaveShot(dialog, SKELVANE_CLIPBOARD_SHOTS, "comment-prompt");
        }
        PostMessageA(dialog, WM_COMMAND, cancel ? 2 : 1, 0);
    }
};

// With "Prompt For Comment" on, File > Save of a new document asks for its comment first; the
// comment typed there is saved and is the document's comment again after Close and Open.
// Cancel in the prompt writes nothing.
TEST_F(SaveOpenWindowTest, CommentTypedBeforeSavingComesBackWithTheFile) {
    Export_InstallServices();
    SaveAs_Services().saveDialog = AnswerSaveDialog;
    Prefs_App().promptForComment = 1;
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);

    CommentAnswer cancelled;
    cancelled.cancel = true;
    recorder.modalScripts.push_back(std::ref(cancelled));
    Menu(kMenuSave);
    EXPECT_EQ(cancelled.shown, 1);
    EXPECT_EQ(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
    EXPECT_TRUE(drawn->IsModified());
    EXPECT_EQ(drawn->GetComment(), "");

    CommentAnswer answer;
    answer.typed = "Recrystallised from ethanol, mp 121 C";
    recorder.modalScripts.push_back(std::ref(answer));
    Menu(kMenuSave);
    ASSERT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.title, "Set Document Comment");
    EXPECT_EQ(answer.prompt, "Comment:");
    EXPECT_EQ(answer.initial, "");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Save wrote the file";
    EXPECT_FALSE(drawn->IsModified());
    EXPECT_NE(FileBytes(ChosenPath()).find(answer.typed), std::string::npos);

    Menu(kMenuClose);
    ASSERT_EQ(Document_First(), nullptr);
    Prefs_App().promptForComment = 0;
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetComment(), answer.typed);
    EXPECT_NE(OnlyBond(opened), nullptr);

    // A comment of two lines (as another program may store it) is offered as it is and kept
    // when the user only clicks OK.
    opened->SetComment("line one\rline two");
    CommentAnswer kept;
    kept.keep = true;
    recorder.modalScripts.push_back(std::ref(kept));
    ASSERT_EQ(Document_EditComment(opened), noErr);
    EXPECT_EQ(kept.shown, 1);
    EXPECT_EQ(opened->GetComment(), "line one\rline two");
}

std::string MenuItemText(HMENU menu, UINT id) {
    char text[256] = {};
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// The File menu's items from its first separator below "List Nicknames" to Exit: the separator
// ("-") and the recent files between them.
std::vector<std::string> TailOfFileMenu(HMENU menu) {
    std::vector<std::string> tail;
    const int count = GetMenuItemCount(menu);
    int from = 0;
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, static_cast<UINT>(i)) == 30) from = i + 1;
    for (int i = from; i < count; ++i) {
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        tail.push_back(GetMenuItemID(menu, static_cast<UINT>(i)) == 0 ? std::string("-") : std::string(text));
    }
    return tail;
}

// Two documents saved one after the other are listed in the File menu, the last one first, and
// kept in the preferences; choosing an item opens its file; an item whose file was deleted
// meanwhile reports it and leaves the menu.
TEST_F(SaveOpenWindowTest, SavedFilesAreListedInTheFileMenuAndOpenFromThere) {
    // The frame of these tests has no menu bar: the program's menus for this test alone.
    struct ProgramMenus {
        ProgramMenus() { installed = Menus_Install(); }
        ~ProgramMenus() {
            RecentFiles_ResetForTests();
            Menus_Uninstall();
        }
        bool installed = false;
    } menus;
    ASSERT_TRUE(menus.installed);
    RecentFiles_ResetForTests();
    RecentFiles_PolicyKey() = "Software\\SkelvaneTests\\NoPolicies";
    const std::string first = ChosenPath(), second = first.substr(0, first.size() - 4) + "-second.svx";
    DeleteFileA(second.c_str());
    POINT from{}, to{};
    for (const std::string& path : {first, second}) {
        ChosenPath() = path;
        ASSERT_NE(DrawnDocument(from, to), nullptr);
        Menu(kMenuSave);
        ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
        Menu(kMenuClose);
    }
    ASSERT_EQ(Document_First(), nullptr);
    ASSERT_NE(Menus_Get(kMenuFile), nullptr);
    HMENU file = Menus_Get(kMenuFile)->handle;
    ASSERT_EQ(RecentFiles_Count(), 2u);
    EXPECT_EQ(TailOfFileMenu(file), (std::vector<std::string>{"-", "&1 save-open-window-second.svx",
                                                              "&2 save-open-window.svx", "-", "E&xit Skelvane Quellon\bAlt+F4"}));
    EXPECT_EQ(Prefs_GetString("File1", "", kRecentFilesSection), second);
    EXPECT_EQ(Prefs_GetString("File2", "", kRecentFilesSection), first);
    EXPECT_EQ(Prefs_GetString("File3", "x", kRecentFilesSection), "");

    Menus_Update(nullptr);
    EXPECT_EQ(GetMenuState(file, RecentFiles_ItemId(1), MF_BYCOMMAND) & MF_GRAYED, 0u) << "enabled without a document";
    menufix::LastShot() = menufix::PopupShot{};
    menufix::LastShot().name = "recent-files";
    SetTimer(nullptr, 0, 50, menufix::ShootPopupTimer);
    TrackPopupMenu(file, TPM_LEFTBUTTON, 40, 60, 0, Frame(), nullptr);
    EXPECT_TRUE(menufix::LastShot().taken);

    // The older file, chosen from the menu, opens and moves to the head of the list.
    Menu(RecentFiles_ItemId(1));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << recorder.events.back().text;
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->FileSpec()->GetFullPath(), first);
    EXPECT_NE(OnlyBond(opened), nullptr);
    EXPECT_EQ(RecentFiles_PathAt(0), first);
    EXPECT_EQ(MenuItemText(file, RecentFiles_ItemId(0)), "&1 save-open-window.svx");
    Menu(kMenuClose);

    // The other one was deleted: choosing it says so and takes exactly its item away.
    ASSERT_TRUE(DeleteFileA(second.c_str()));
    Menu(RecentFiles_ItemId(1));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(Document_First(), nullptr);
    EXPECT_EQ(RecentFiles_Count(), 1u);
    EXPECT_EQ(TailOfFileMenu(file), (std::vector<std::string>{"-", "&1 save-open-window.svx", "-",
                                                              "E&xit Skelvane Quellon\bAlt+F4"}));
    EXPECT_EQ(Prefs_GetString("File2", "x", kRecentFilesSection), "");
    RecentFiles_ResetForTests();
    EXPECT_EQ(TailOfFileMenu(file), (std::vector<std::string>{"-", "E&xit Skelvane Quellon\bAlt+F4"}));
    ChosenPath() = first;
    DeleteFileA(second.c_str());
}


// An untitled document window at 100 % (unless none is asked for), the text layer and the element
// table as the program has them, and a chosen path with the given name; everything as before
// afterwards.
struct ExportSession {
    explicit ExportSession(const char* name, bool withDocument = true) : savedPath(ChosenPath()) {
        kvCore_Init(); // the periodic table, as the program's start-up loads it
        Text_InstallServices();
        Export_InstallServices();
        TemplateCache_InstallWriterServices(); // a template document's picture cache beside it
        PictureScrap_Install(); // pictures carry their comments, as the clipboard commands set up
        kvIsotopeTableHost host;
        host.readIfNewer = ReadIsotopes;
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
        Prefs_App().putPostScriptHeader = 1;
        // The picture options as a fresh start-up has them.
        Prefs_App().tiffResolution = 300;
        Prefs_App().tiffColors = 1;
        Prefs_App().tiffCompression = 2;
        ChosenPath() = savedPath.substr(0, savedPath.rfind('\\') + 1) + name;
        DeleteFileA(ChosenPath().c_str());
        if (!withDocument || DocWindow_NewDocument(document, nullptr, kWindowDocument, 0) != noErr) return;
        DocWindow_Select(document->Port());
    }
    ~ExportSession() {
        if (document) Document_EndTextEditing(document);
        Prefs_App() = savedPreferences;
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        DeleteFileA(ChosenPath().c_str());
        ChosenPath() = savedPath;
    }
    std::string savedPath;
    const AppPreferences savedPreferences = Prefs_App();
    Document* document = nullptr;
};

// The structure drawn in the window (C-C=O: two bonds dragged, the second clicked once more to
// make it double, "O" typed on its far atom with the text tool) and saved with a name ending in
// ".eps": the file holds the binary header, the structuring comments, the bonds as filled
// outlines and the label shown in its font, then a Windows metafile preview carrying the
// structure. The window's pixels and the PostScript text go under the build folder.
TEST_F(SaveOpenWindowTest, ADrawnStructureSavedAsEpsHoldsItsBondsAndItsLabel) {
    ExportSession session("eps-export-window.eps");
    Document* document = session.document;
    HWND window = document->Port()->window;
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const auto At = [&](int x, int y) { return POINT{page.left - origin.h + x, page.top - origin.v + y}; };
    const auto ClientOf = [&](const DPoint& p) {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    };
    const auto Mouse = [&](POINT from, POINT to) { MouseIn(document, from, to); };
    const auto Type = [&](const std::string& keys) {
        for (char c : keys) SendMessageA(window, WM_CHAR, static_cast<uint8_t>(c), 1);
        document->CommitPendingUndo();
    };
    const auto Bonds = [&] {
        std::vector<SVBond*> out;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Bond)) out.push_back(static_cast<SVBond*>(o));
        return out;
    };
    // The user draws C-C=O: two bonds, the second clicked once more to make it double, and the
    // label typed on its far atom.
    Document_SetTool(document, TypeToolBond, 1);
    const POINT a = At(120, 200), b = At(220, 150), c = At(320, 200);
    Mouse(a, b);
    Mouse(b, c);
    ASSERT_EQ(Bonds().size(), 2u);
    // The far atom is the rightmost one; its only bond is the second.
    SVAtom* oxygen = nullptr;
    for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
        auto* atom = static_cast<SVAtom*>(o);
        if (!oxygen || atom->position.x > oxygen->position.x) oxygen = atom;
    }
    ASSERT_NE(oxygen, nullptr);
    ASSERT_EQ(oxygen->bonds.size(), 1u);
    SVBond* second = oxygen->bonds[0];
    const DPoint middle{(second->atom1->position.y + second->atom2->position.y) / 2,
                        (second->atom1->position.x + second->atom2->position.x) / 2};
    Mouse(ClientOf(middle), ClientOf(middle));
    ASSERT_EQ(second->order, 2) << "a click on a bond with the bond tool makes it double";
    Document_SetTool(document, TypeToolText, 0);
    Mouse(ClientOf(oxygen->position), ClientOf(oxygen->position));
    ASSERT_NE(document->ActiveText(), nullptr);
    Type("O");
    Type("\x1b"); // Escape ends the edit
    Document_EndTextEditing(document);
    ASSERT_TRUE(SVAtom::HasLabelText(oxygen));
    Show(document);
    ASSERT_TRUE(Window_SaveShot(window, SKELVANE_CLIPBOARD_SHOTS, "eps-export-structure"));

    // File > Save of the untitled document: the Save dialog takes the ".eps" name; the warning
    // that the format keeps less than the document is answered with OK.
    std::string warning;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[512] = {};
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            GetWindowTextA(child, text, sizeof text);
            if (std::string(text).find("eps-export-window.eps") != std::string::npos) warning = text;
        }
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    Menu(kMenuSave);
    EXPECT_FALSE(warning.empty()) << "the data-loss warning names the file";
    EXPECT_TRUE(recorder.modalScripts.empty());
    const std::string file = ReadWhole(ChosenPath());
    ASSERT_GE(file.size(), 32u) << "Save wrote the file";
    EXPECT_EQ(file.substr(0, 4), "\xC5\xD0\xD3\xC6") << "the binary form";
    ASSERT_EQ(Little(file, 4), 32u);
    const uint32_t textLength = Little(file, 8), previewLength = Little(file, 16);
    ASSERT_EQ(Little(file, 12), 32 + textLength) << "the preview follows the PostScript text";
    ASSERT_GT(previewLength, 18u);
    ASSERT_EQ(file.size(), 32 + textLength + previewLength);
    const std::string preview = file.substr(32 + textLength);
    EXPECT_EQ(preview.substr(0, 4), std::string("\x01\x00\x09\x00", 4)) << "a Windows metafile, no placeable header";
    bool interchange = false;
    EXPECT_EQ(Metafile_ForEachComment(reinterpret_cast<const uint8_t*>(preview.data()), preview.size(),
                                      [&](int32_t count, const uint8_t* bytes) {
                                          interchange |= count > 5 && std::memcmp(bytes, "SVIF", 5) == 0;
                                      }),
              noErr);
    EXPECT_TRUE(interchange) << "the preview carries the structure";
    const std::string ps = file.substr(32, textLength);
    {
        std::ofstream keep(std::string(SKELVANE_CLIPBOARD_SHOTS) + "/eps-export-structure.eps", std::ios::binary);
        keep << ps;
    }
    EXPECT_EQ(ps.rfind("%!PS-Adobe-2.0 EPSF-1.2\r\n%%Creator: Skelvane Quellon(tm) 7.0\r\n", 0), 0u) << ps.substr(0, 200);
    EXPECT_NE(ps.find("%%Title: eps-export-window.eps\r\n"), std::string::npos) << "the window shows the file's name";
    EXPECT_NE(ps.find("%%BoundingBox: "), std::string::npos);
    EXPECT_NE(ps.find("%%DocumentSuppliedProcSets: skeldict30 24 13"), std::string::npos);
    const size_t body = ps.find("%%EndProlog");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(Occurrences(ps.substr(body), "cp\r\nf"), 3u) << "the single bond and both lines of the double one";
    EXPECT_NE(ps.find("(O)show", body), std::string::npos) << "the label in its font: " << ps.substr(body);
    EXPECT_NE(ps.find(" tx", body), std::string::npos) << "a font selected for the label";
    EXPECT_NE(ps.rfind("%%Trailer\r\nshowpage"), std::string::npos);
    EXPECT_EQ(GetFileAttributesA((ChosenPath().substr(0, ChosenPath().rfind('\\') + 1) + "SV_Temp.0").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(document->IsModified()) << "a picture export keeps the document modified";
    EXPECT_FALSE(Document_HasFileSpec(document)) << "and binds nothing";
}

// A PNG file read back with the library, as red, green, blue and alpha.
struct DecodedPng {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const {
        if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) return nullptr;
        return rgba.data() + (size_t(y) * width + size_t(x)) * 4;
    }
    bool Dark(int x, int y) const {
        const uint8_t* p = At(x, y);
        return p && p[3] == 255 && p[0] < 0x60 && p[1] < 0x60 && p[2] < 0x60;
    }
    bool Clear(int x, int y) const {
        const uint8_t* p = At(x, y);
        return p && p[3] == 0;
    }
};

bool DecodePng(const std::string& file, DecodedPng& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    return true;
}

// Two bonds dragged in the window and File > Save with a name ending in ".png": the file is an
// interlaced palette PNG of the drawing's frame at the bitmap resolution (here the screen's);
// read back, its pixels are dark along both bonds (grey on their smooth edges) and transparent
// on the ground between them.
TEST_F(SaveOpenWindowTest, ADrawnStructureSavedAsPngShowsItsBondsOnATransparentGround) {
    ExportSession session("png-export-window.png");
    Document* document = session.document;
    ASSERT_NE(document, nullptr);
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const auto At = [&](int x, int y) { return POINT{page.left - origin.h + x, page.top - origin.v + y}; };
    Document_SetTool(document, TypeToolBond, 1);
    const POINT a = At(120, 200), b = At(220, 150), c = At(320, 200);
    MouseIn(document, a, b);
    MouseIn(document, b, c);
    SVDrawing* drawing = document->CurrentDrawing();
    ASSERT_EQ(drawing->KindList(SVObjectKind::Bond).size(), 2u);
    Show(document);
    ASSERT_DOUBLE_EQ(drawing->View()->scale, Export_ScreenScale()) << "the window shows screen pixels";
    const Rect frame = Export_PictureBounds(*Drawing_AllObjects(drawing, false), *drawing);
    const int16_t savedResolution = Prefs_App().bitmapResolution;
    Prefs_App().bitmapResolution = static_cast<int16_t>(std::lround(1440 / Export_ScreenScale()));

    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    Menu(kMenuSave);
    Prefs_App().bitmapResolution = savedResolution;
    EXPECT_TRUE(recorder.modalScripts.empty()) << "the data-loss warning was shown and answered";
    const std::string file = ReadWhole(ChosenPath());
    ASSERT_GE(file.size(), 33u) << "Save wrote the file";
    {
        std::ofstream keep(std::string(SKELVANE_CLIPBOARD_SHOTS) + "/png-export-structure.png", std::ios::binary);
        keep << file;
    }
    EXPECT_EQ(file.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(file[25], 3) << "a palette image";
    EXPECT_EQ(file[28], 1) << "interlaced";
    DecodedPng png;
    ASSERT_TRUE(DecodePng(file, png));
    EXPECT_EQ(png.width, uint32_t(frame.right - frame.left));
    EXPECT_EQ(png.height, uint32_t(frame.bottom - frame.top));
    // A client point of the window in the picture.
    const auto Image = [&](POINT p) { return POINT{p.x + origin.h - frame.left, p.y + origin.v - frame.top}; };
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}}) {
        const POINT p = Image(from), q = Image(to);
        int hits = 0;
        for (int i = 2; i <= 18; ++i) {
            const int x = p.x + (q.x - p.x) * i / 20, y = p.y + (q.y - p.y) * i / 20;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) found = png.Dark(x + dx, y + dy);
            hits += found ? 1 : 0;
        }
        EXPECT_EQ(hits, 17) << "dark all along the bond from " << p.x << "," << p.y;
    }
    EXPECT_TRUE(png.Clear(0, 0)) << "the top-left colour is transparent";
    const POINT between = Image(POINT{b.x, c.y});
    EXPECT_TRUE(png.Clear(between.x, between.y - 2)) << "the ground under the peak";
    // The picture is drawn smoothly: the ink of a pixel is how dark its grey is.
    double ink = 0;
    size_t clear = 0, greys = 0;
    for (uint32_t y = 0; y < png.height; ++y)
        for (uint32_t x = 0; x < png.width; ++x) {
            const uint8_t* p = png.At(int(x), int(y));
            clear += png.Clear(int(x), int(y)) ? 1 : 0;
            if (p[3] != 255) continue;
            greys += p[0] == p[1] && p[1] == p[2] ? 1 : 0;
            ink += (255 - p[0]) / 255.0;
        }
    EXPECT_GE(ink, 200) << "lines a pixel wide over the 200 columns of the two bonds";
    EXPECT_GT(clear, size_t(png.width) * png.height / 2);
    EXPECT_EQ(greys + clear, size_t(png.width) * png.height)
        << "black and its grey edges on a transparent ground, nothing else";
    EXPECT_EQ(GetFileAttributesA((ChosenPath().substr(0, ChosenPath().rfind('\\') + 1) + "SV_Temp.0").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(document->IsModified()) << "a picture export keeps the document modified";
    EXPECT_FALSE(Document_HasFileSpec(document)) << "and binds nothing";
}

} // namespace

namespace {

// The template cache's picture drawn 1 : 1 into an 8-bit offscreen port and read back as pixels
// (black or not), and the same as a picture to look at.
struct CachePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> black;
    bool At(int x, int y) const { return black[size_t(y) * size_t(width) + size_t(x)] != 0; }
    int BlackIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(x, y) ? 1 : 0;
        return n;
    }
};

// The set (black) pixels of a 1-bit offscreen port of the rectangle.
int InkOf(VwPort* port, const Rect& rect) {
    VwBitMap bits;
    BitMap_SetBounds(bits, rect);
    BitMap_ComputeRowBytes(bits);
    std::vector<uint8_t> bytes(size_t(bits.imageSize));
    bits.baseAddress = bytes.data();
    if (BitMap_CopyFromPort(port, bits) != noErr) return -1;
    int n = 0;
    for (uint8_t b : bytes)
        for (; b; b &= uint8_t(b - 1)) ++n;
    return n;
}

CachePixels DrawCachePicture(VwPict* picture, const std::string& shot) {
    CachePixels out;
    const Rect frame = picture->frame;
    VwPort* port = BitMap_NewPort(nullptr, 8, frame);
    if (!port) return out;
    Picture_Draw(picture, port, frame);
    VwPixels pixels;
    std::vector<RGBColor> colours;
    if (BitMap_ReadPixels(port, pixels, colours) == noErr && !pixels.bytes.empty()) {
        out.width = frame.right - frame.left;
        out.height = frame.bottom - frame.top;
        WindowPixels image;
        image.width = out.width;
        image.height = out.height;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const RGBColor& c = colours[pixels.bytes[size_t(y) * size_t(pixels.rowBytes) + size_t(x)]];
                const bool dark = (c.red >> 8) + (c.green >> 8) + (c.blue >> 8) < 3 * 0x80;
                out.black.push_back(dark ? 1 : 0);
                image.pixels.push_back(dark ? 0 : 0xFFFFFF);
            }
        Window_SavePng(image, SKELVANE_CLIPBOARD_SHOTS, shot);
    }
    BitMap_DisposePort(port);
    return out;
}

} // namespace

// File > Save As "….skp" on a template document of 2 x 2 cells, a bond dragged in the first and a
// chain in the last: beside the template the cache holds its cell size and the picture of the
// grid, cell drawings and grid lines in black, the empty cells white. Saving again over the
// files keeps one cache of the same name and leaves no temporary file.
TEST_F(SaveOpenWindowTest, ASavedTemplateHasThePictureOfItsGridBesideIt) {
    ChosenPath() = ChosenPath().substr(0, ChosenPath().size() - 4) + ".skp";
    const std::string cachePath = ChosenPath().substr(0, ChosenPath().size() - 4) + ".skr";
    DeleteFileA(ChosenPath().c_str());
    DeleteFileA(cachePath.c_str());
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    // The grid as the template reader leaves it: rows, columns and cell size, a drawing a cell.
    constexpr int16_t kCellWidth = 80, kCellHeight = 60;
    MakeGrid(drawn, 2, 2, kCellWidth, kCellHeight);
    SVDrawing* last = drawn->Drawings()[3].get();
    Chain(last, 4);
    ASSERT_TRUE(Document_IsTemplate(drawn));
    // A cell's picture is one cell large, white for an empty drawing; the drawing keeps its scale.
    const double scale = last->View()->scale;
    for (int i : {1, 3}) {
        TemplateCellPicture cell;
        ASSERT_EQ(TemplateGrid_MakeCellPicture(drawn->Drawings()[size_t(i)].get(), drawn->Port(), cell), noErr);
        EXPECT_EQ(cell.rect.right - cell.rect.left, kCellWidth);
        EXPECT_EQ(cell.rect.bottom - cell.rect.top, kCellHeight);
        const int ink = InkOf(cell.port.get(), cell.rect);
        if (i == 1) EXPECT_EQ(ink, 0) << "an empty cell";
        else EXPECT_GT(ink, 10) << "the chain";
    }
    EXPECT_EQ(last->View()->scale, scale);

    Menu(kMenuSaveAs);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_FALSE(FileBytes(ChosenPath()).empty()) << "the template was written";
    EXPECT_EQ(drawn->FileType(), TypeCode_Make("SKLT"));
    const std::string cache = FileBytes(cachePath);
    ASSERT_GE(cache.size(), 30u) << "the cache lies beside the template";
    EXPECT_EQ(cache.substr(0, 4), "SKLR");
    auto word = [&](size_t at) { return int(int16_t(uint8_t(cache[at]) | uint8_t(cache[at + 1]) << 8)); };
    EXPECT_EQ(word(4), 0) << "version";
    EXPECT_EQ(word(6), kCellHeight);
    EXPECT_EQ(word(8), kCellWidth);
    EXPECT_EQ((std::vector<int>{word(10), word(12), word(14), word(16)}),
              (std::vector<int>{0, 0, 2 * kCellHeight, 2 * kCellWidth}))
        << "the frame of the whole grid";
    EXPECT_EQ(Little(cache, 26), cache.size() - 30) << "the picture's bits follow";

    VwFileSpec templateFile, cacheFile;
    templateFile.SetPath(ChosenPath());
    ASSERT_EQ(TemplateCache_Open(templateFile, cacheFile, false), noErr);
    VwPict* picture = new VwPict;
    TemplateCacheHeader header;
    ASSERT_EQ(TemplateCache_ReadHeader(cacheFile, picture, header), noErr);
    cacheFile.Close();
    const CachePixels pixels = DrawCachePicture(picture, "template-cache");
    Picture_Dispose(picture);
    ASSERT_EQ(pixels.width, 2 * kCellWidth);
    ASSERT_EQ(pixels.height, 2 * kCellHeight);
    for (int x : {3, kCellWidth / 2, kCellWidth + 3, 2 * kCellWidth - 3}) {
        EXPECT_TRUE(pixels.At(x, kCellHeight - 1)) << "the line under the first row at " << x;
        EXPECT_TRUE(pixels.At(x, 2 * kCellHeight - 1)) << "the line under the second row at " << x;
    }
    for (int y : {3, kCellHeight + 3}) EXPECT_TRUE(pixels.At(kCellWidth - 1, y)) << "the line between columns";
    EXPECT_GT(pixels.BlackIn(2, 2, kCellWidth - 2, kCellHeight - 2), 3) << "the bond in the first cell";
    EXPECT_EQ(pixels.BlackIn(kCellWidth + 2, 2, 2 * kCellWidth - 2, kCellHeight - 2), 0) << "an empty cell";
    EXPECT_EQ(pixels.BlackIn(2, kCellHeight + 2, kCellWidth - 2, 2 * kCellHeight - 2), 0) << "an empty cell";
    EXPECT_GT(pixels.BlackIn(kCellWidth + 2, kCellHeight + 2, 2 * kCellWidth - 2, 2 * kCellHeight - 2), 3)
        << "the chain in the last cell";

    // Saved again: written beside a temporary file, then given the template's cache name.
    DragBond(drawn->Port()->window, POINT{from.x, from.y + 160}, POINT{to.x, to.y + 160});
    drawn->CommitPendingUndo();
    ASSERT_EQ(drawn->Drawings()[0]->KindList(SVObjectKind::Bond).size(), 2u);
    Menu(kMenuSave);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const std::string again = FileBytes(cachePath);
    EXPECT_EQ(again.substr(0, 4), "SKLR");
    EXPECT_NE(again, cache) << "the new picture";
    const std::string folder = ChosenPath().substr(0, ChosenPath().rfind('\\') + 1);
    for (const char* left : {"SV_Temp.0", "SV_Temp.skr"})
        EXPECT_EQ(GetFileAttributesA((folder + left).c_str()), INVALID_FILE_ATTRIBUTES) << left;
    drawn->FileSpec()->Close();
    DeleteFileA(cachePath.c_str());
}

// A template of 2 rows and 3 columns of 80 × 60 cells, a different chain in every cell, written
// as a document file and as its XML form and opened again with File > Open: the grid keeps its
// rows, columns, cell size and pane height, and page k fills cell k. Saved from there with
// File > Save As as a template, its picture cache beside it holds the cell size and a grid with
// every cell drawn.
TEST_F(SaveOpenWindowTest, ATemplateWrittenAsADocumentOpensAsTheSameGrid) {
    constexpr int16_t kCellWidth = 80, kCellHeight = 60, kPane = 2 * kCellHeight + 5;
    const std::string base = ChosenPath().substr(0, ChosenPath().size() - 4) + "-grid";
    const std::string templatePath = base + ".skp", cachePath = base + ".skr";
    for (const char* extension : {".svx", ".svxml"}) {
        SCOPED_TRACE(extension);
        const std::string path = base + extension;
        for (const std::string& old : {path, templatePath, cachePath}) DeleteFileA(old.c_str());
        POINT from{}, to{};
        Document* drawn = DrawnDocument(from, to);
        ASSERT_NE(drawn, nullptr);
        MakeGrid(drawn, 2, 3, kCellWidth, kCellHeight);
        for (int i = 1; i < 6; ++i) Chain(drawn->Drawings()[size_t(i)].get(), i + 2); // cell i: i + 2 atoms
        VwFileSpec spec;
        spec.SetPath(path);
        const TypeCode type = TypeCode_Make(std::string(extension) == ".svx" ? "SKLS" : "SvxM");
        ASSERT_EQ(Doc_WriteFile(drawn, Drawing_AllObjects(drawn->CurrentDrawing(), false), type, spec, false, 0, 0),
                  noErr);
        Menu(kMenuClose);
        ASSERT_EQ(Document_First(), nullptr);

        ChosenPath() = path;
        Menu(kMenuOpen);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        Document* opened = Document_First();
        ASSERT_NE(opened, nullptr);
        const Document::TemplateGrid& grid = opened->Template();
        EXPECT_EQ((std::vector<int>{grid.paneHeight, grid.rows, grid.columns, grid.cellWidth, grid.cellHeight}),
                  (std::vector<int>{kPane, 2, 3, kCellWidth, kCellHeight}));
        ASSERT_EQ(opened->Drawings().size(), 6u);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(opened->Drawings()[i]->KindList(SVObjectKind::Atom).size(), i + 2) << "cell " << i;
        EXPECT_TRUE(Document_IsTemplate(opened));

        ChosenPath() = templatePath;
        Menu(kMenuSaveAs);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        EXPECT_EQ(opened->FileType(), TypeCode_Make("SKLT"));
        const std::string cache = FileBytes(cachePath);
        ASSERT_GE(cache.size(), 30u) << "the cache lies beside the template";
        auto word = [&](size_t at) { return int(int16_t(uint8_t(cache[at]) | uint8_t(cache[at + 1]) << 8)); };
        EXPECT_EQ((std::vector<int>{word(6), word(8), word(10), word(12), word(14), word(16)}),
                  (std::vector<int>{kCellHeight, kCellWidth, 0, 0, 2 * kCellHeight, 3 * kCellWidth}))
            << "cell height, width and the frame of the grid";
        VwFileSpec templateFile, cacheFile;
        templateFile.SetPath(templatePath);
        ASSERT_EQ(TemplateCache_Open(templateFile, cacheFile, false), noErr);
        VwPict* picture = new VwPict;
        TemplateCacheHeader header;
        ASSERT_EQ(TemplateCache_ReadHeader(cacheFile, picture, header), noErr);
        cacheFile.Close();
        const CachePixels pixels = DrawCachePicture(picture, std::string("template-grid") + (extension + 1));
        Picture_Dispose(picture);
        ASSERT_EQ(pixels.width, 3 * kCellWidth);
        for (int i = 0; i < 6; ++i) {
            const int left = (i % 3) * kCellWidth, top = (i / 3) * kCellHeight;
            EXPECT_GT(pixels.BlackIn(left + 2, top + 2, left + kCellWidth - 2, top + kCellHeight - 2), 3)
                << "the chain of cell " << i;
        }
        Menu(kMenuClose);
        for (const std::string& done : {path, templatePath, cachePath}) DeleteFileA(done.c_str());
        ChosenPath() = base.substr(0, base.size() - 5) + ".svx";
    }
}

namespace {

// The user in the system's Save dialog: picks the filter of the name given with the arrow keys,
// takes the steps given (a click on Options...), types the path without an extension (the filter
// gives it) and clicks Save. The script ends with the dialog, before the program shows anything
// of its own.
struct SaveDialogUser {
    std::string filter;
    std::string typed;
    std::vector<dialog_user::DialogScript::Step> afterFilter;
};
SaveDialogUser& TheSaveDialogUser() {
    static SaveDialogUser user;
    return user;
}

OSErr UserInSaveDialog(const std::string& prompt, const std::string& proposedName, VwFileSpec& spec, bool& readOnly) {
    using namespace dialog_user;
    const SaveDialogUser& user = TheSaveDialogUser();
    std::vector<DialogScript::Step> steps{[&](HWND d) { return PickFilter(d, user.filter), true; }, Wait(3)};
    for (const DialogScript::Step& step : user.afterFilter) steps.push_back(step);
    steps.insert(steps.end(), {[&](HWND d) { return TypeName(d, user.typed), true; }, Wait(3),
                               [](HWND d) { return Click(Control(d, IDOK)), true; }});
    DialogScript script(std::move(steps));
    readOnly = false;
    // The system's dialog moves the current folder to the chosen one; the tests' data paths are
    // relative to the one they started in.
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    const OSErr status = FileDialog_SaveAs(prompt, proposedName, spec, &readOnly, Shell_FileDialogSetup(true));
    SetCurrentDirectoryA(folder);
    return status;
}

// The same choice answered at once, without the system's dialog: the typed path and the filter's
// rules give the file and its type as the dialog's own code does.
OSErr ChoiceOfSaveDialog(const std::string&, const std::string&, VwFileSpec& spec, bool& readOnly) {
    const SaveDialogUser& user = TheSaveDialogUser();
    const FileFilterList list = FileDialog_BuildFilter(true, false, spec.GetTypeCode(), spec.GetFormatNumber());
    int32_t index = 0;
    for (const FileFilterEntry& entry : list.entries)
        if (entry.name == user.filter) index = entry.index;
    if (index == 0) return paramErr;
    const std::string path = user.typed + FileDialog_FilterExtension(list, index);
    TypeCode type = 0;
    int32_t format = 0;
    FileDialog_ApplyChoice(list, true, index, path, type, format);
    spec.SetPath(path);
    spec.SetTypeCode(type);
    spec.SetFormatNumber(format);
    readOnly = false;
    return noErr;
}

// Small pictures of windows side by side, each with a caption, saved as one PNG.
class ContactSheet {
public:
    static constexpr int kTileWidth = 240, kTileHeight = 170, kColumns = 5, kCaption = 16;
    // The part of the window's client area around the point, at full size.
    void Add(HWND window, const std::string& caption, POINT centre) {
        const WindowPixels shot = Window_CapturePixels(window);
        if (shot.pixels.empty()) return;
        tiles_.push_back(Tile{shot, caption, centre});
    }
    bool Save(const std::string& name) const {
        if (tiles_.empty()) return false;
        const int rows = (static_cast<int>(tiles_.size()) + kColumns - 1) / kColumns;
        const int width = kColumns * kTileWidth, height = rows * (kTileHeight + kCaption);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
        for (size_t i = 0; i < tiles_.size(); ++i) {
            const Tile& tile = tiles_[i];
            const int left = static_cast<int>(i % kColumns) * kTileWidth;
            const int top = static_cast<int>(i / kColumns) * (kTileHeight + kCaption);
            BITMAPINFO from = info;
            from.bmiHeader.biWidth = tile.shot.width;
            from.bmiHeader.biHeight = -tile.shot.height;
            const int shownWidth = std::min(tile.shot.width, kTileWidth - 4);
            const int shownHeight = std::min(tile.shot.height, kTileHeight);
            const int x = std::clamp<int>(tile.centre.x - shownWidth / 2, 0, tile.shot.width - shownWidth);
            const int y = std::clamp<int>(tile.centre.y - shownHeight / 2, 0, tile.shot.height - shownHeight);
            // Rows of a top-down picture counted from its bottom, as the call takes them.
            StretchDIBits(dc, left + 2, top + kCaption, shownWidth, shownHeight, x, tile.shot.height - y - shownHeight,
                          shownWidth, shownHeight, tile.shot.pixels.data(), &from, DIB_RGB_COLORS, SRCCOPY);
            TextOutA(dc, left + 4, top, tile.caption.c_str(), static_cast<int>(tile.caption.size()));
        }
        GdiFlush();
        WindowPixels sheet;
        sheet.width = width;
        sheet.height = height;
        const auto* px = static_cast<const uint32_t*>(bits);
        sheet.pixels.assign(px, px + static_cast<size_t>(width) * height);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return Window_SavePng(sheet, SKELVANE_CLIPBOARD_SHOTS, name);
    }

private:
    struct Tile {
        WindowPixels shot;
        std::string caption;
        POINT centre;
    };
    std::vector<Tile> tiles_;
};

// The text of the last alert recorded, empty when there was none.
std::string LastAlert(const UiRecorder& recorder) {
    const auto alert = std::find_if(recorder.events.rbegin(), recorder.events.rend(),
                                    [](const UiEvent& e) { return e.kind == UiEvent::kAlert; });
    return alert == recorder.events.rend() ? std::string() : alert->text;
}

// The label texts of the current drawing's atoms, in order.
std::vector<std::string> LabelsOf(Document* document) {
    std::vector<std::string> labels;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Atom))
        if (auto* label = dynamic_cast<SVText*>(static_cast<SVAtom*>(object)->LabelObject()))
            labels.push_back(label->Characters());
    std::sort(labels.begin(), labels.end());
    return labels;
}

// The middle of the current drawing's atoms in the window's client area.
POINT AtomsCentre(Document* document) {
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    const Point origin = Port_GetOrigin(document->Port());
    const auto& atoms = document->CurrentDrawing()->KindList(SVObjectKind::Atom);
    long x = 0, y = 0;
    for (SVObject* object : atoms) {
        const DPoint& p = static_cast<SVAtom*>(object)->position;
        x += View_DocToPixelX(view, p.x) - origin.h;
        y += View_DocToPixelY(view, p.y) - origin.v;
    }
    const long n = atoms.empty() ? 1 : static_cast<long>(atoms.size());
    return POINT{x / n, y / n};
}

size_t CountOf(Document* document, SVObjectKind kind) {
    return document->CurrentDrawing()->KindList(kind).size();
}

void CloseEveryDocument() {
    while (Document* d = Document_First()) {
        d->ClearModified();
        DocWindow_Close(d);
    }
}

// What a File > Save As of the drawn bond in one of the Save dialog's types gives: the first bytes
// of the file, whether the document is then bound to the file (a document format), whether it is
// unmodified (the format keeps everything) and whether File > Open reads the file back.
struct SavedType {
    const char* type;
    const char* begins; // with \0 bytes: the first `length` bytes
    size_t length;
    bool bound, unmodified, opens;
};

const SavedType kSavedTypes[] = {
    {"SKLS", "VjSV0100", 8, true, true, true},
    {"SvxM", "<?xml ", 6, true, true, true},
    {"SK35", "VY\0\0", 4, true, false, true},
    {"sKLS", "VjSV0100", 8, false, true, true}, // a style sheet: the document stays untitled
    {"SvCt", "save-as-", 8, true, false, true}, // titled with the file written
    {"SKF1", "SKELVANE 4.5", 12, true, false, true},
    {"SKFQ", "SKELVANE 4.5", 12, true, false, true},
    {"GIFf", "GIF8", 4, false, false, false},
    {"BMP ", "BM", 2, false, false, false},
    {"mSKC", "\x01\x03\x00\x04", 4, true, false, true},
    {"mTGF", "\r\n$Version: 4", 13, true, false, true},
    {"mMOL", "save-as-", 8, true, false, true},
    {"msiM", "! Polygen", 9, true, false, true},
    {"PNGf", "\x89PNG", 4, false, false, false},
    {"EPST", "%!PS-Adobe", 10, false, false, false},
    {"EPSP", "\xC5\xD0\xD3\xC6", 4, false, false, false},
    {"cSmd", ">STRT ", 6, true, false, true},
    {"TIFF", "II*", 3, false, false, false},
    {"WMFL", "\xD7\xCD\xC6\x9A", 4, true, true, true},
};

const char kEthanol[] =
    "ethanol\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0  0  0  0\n  2  3  1  0  0  0  0\nM  END\n";
const char kAcetaldehyde[] =
    "acetaldehyde\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0  0  0  0\n  2  3  2  0  0  0  0\nM  END\n";

// Ethanol to acetaldehyde as another program writes the reaction file.
std::string EthanolToAcetaldehyde() {
    return std::string("$RXN\n\n  oxidation\n\n  1  1\n$MOL\n") + kEthanol + "$MOL\n" + kAcetaldehyde;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

const SavedType* SavedTypeOf(TypeCode type) {
    for (const SavedType& row : kSavedTypes)
        if (TypeCode_FromText(row.type) == type) return &row;
    return nullptr;
}

} // namespace

// File > Save As of a drawn bond in every type the Save dialog lists, the type picked by its
// filter: each file is written (with the data-loss warning first for the types that do not keep
// everything) and left without a temporary file beside it; the document is bound and unmodified
// as its type says; and every file of a type that File > Open lists opens again as the bond. The
// reopened windows are put side by side in one picture under the build folder.
TEST_F(SaveOpenWindowTest, EveryTypeOfTheSaveDialogIsWrittenAndTheReadableOnesOpenAgain) {
    ExportSession session("save-as-every.svx", false);
    SaveAs_Services().saveDialog = ChoiceOfSaveDialog;
    const std::string folder = ChosenPath().substr(0, ChosenPath().rfind('\\') + 1);
    const FileFilterList saveList = FileDialog_BuildFilter(true, false, TypeCode_Make("SKLS"), 1);
    const FileFilterList openList = FileDialog_BuildFilter(false, false, 0, 0);
    ContactSheet sheet;
    size_t saved = 0;
    std::set<std::string> warnings;
    // The warning's preference as the settings layer keeps it; the framework's own afterwards.
    struct WarningPreference {
        WarningPreference() {
            Prefs_App().warnAboutDataLoss = 1;
            Alert_SetOptionalWarningPreference({[] { return Prefs_App().warnAboutDataLoss != 0; },
                                                [](bool on) { Prefs_App().warnAboutDataLoss = on ? 1 : 0; }});
        }
        ~WarningPreference() { Alert_SetOptionalWarningPreference({}); }
    } preference;
    for (const FileFilterEntry& entry : saveList.entries) {
        if (entry.type == 0) continue;                     // All Files
        if (entry.type == TypeCode_Make("mRXN")) continue; // a bond is no reaction: the next test
        const std::string extension = FileDialog_FilterExtension(saveList, entry.index);
        SCOPED_TRACE(entry.name);
        const SavedType* expected = SavedTypeOf(entry.type);
        ASSERT_NE(expected, nullptr) << "a type the table does not know";
        const std::string base = folder + "save-as-" + std::to_string(entry.index);
        TheSaveDialogUser() = SaveDialogUser{entry.name, base, {}};
        ChosenPath() = base + extension;
        DeleteFileA(ChosenPath().c_str());

        POINT from{}, to{};
        Document* drawn = DrawnDocument(from, to);
        ASSERT_NE(drawn, nullptr);
        const std::string title = drawn->GetTitle();
        // The data-loss warning, until the user has seen both of its texts and switches it off
        // with its check box.
        int warned = 0;
        const bool warningsOn = warnings.size() < 2;
        recorder.modalScripts.push_back([&](HWND dialog) {
            ++warned;
            char text[512] = {};
            GetDlgItemTextA(dialog, 4, text, sizeof text);
            const std::string shown = text;
            EXPECT_EQ(shown.rfind("\"" + ChosenPath().substr(ChosenPath().rfind('\\') + 1) + "\"", 0), 0u) << shown;
            warnings.insert(shown.substr(shown.find("\" ") + 2));
            if (warnings.size() == 2) CheckDlgButton(dialog, 3, BST_UNCHECKED);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        const size_t alerts = recorder.Count(UiEvent::kAlert);
        Menu(kMenuSaveAs);
        recorder.modalScripts.clear();
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts) << LastAlert(recorder);
        EXPECT_EQ(warned, warningsOn && !FileType_IsLossless(entry.type) ? 1 : 0) << "the data-loss warning";
        const std::string file = FileBytes(ChosenPath());
        ASSERT_GT(file.size(), 16u) << "Save As wrote the file";
        ++saved;
        EXPECT_EQ(file.substr(0, expected->length), std::string(expected->begins, expected->length));
        if (entry.type == TypeCode_Make("TIFF")) {
            // The header names the directory, which starts with the picture's width.
            const uint32_t directory = Little(file, 4);
            ASSERT_LT(size_t(directory) + 4, file.size());
            EXPECT_GE(uint8_t(file[directory]), 8) << "entries";
            EXPECT_EQ(uint16_t(uint8_t(file[directory + 2]) | uint8_t(file[directory + 3]) << 8), 256) << "ImageWidth";
        }
        EXPECT_EQ(GetFileAttributesA((folder + "SV_Temp.0").c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(Document_HasFileSpec(drawn), expected->bound);
        if (expected->bound) {
            EXPECT_EQ(drawn->FileSpec()->GetFullPath(), ChosenPath());
            EXPECT_EQ(drawn->FileType(), entry.type);
        } else {
            EXPECT_EQ(drawn->GetTitle(), title);
        }
        EXPECT_EQ(drawn->IsModified(), !expected->unmodified);
        CloseEveryDocument();

        const bool listed = std::any_of(openList.entries.begin(), openList.entries.end(), [&](const FileFilterEntry& e) {
            return e.type != 0 && (";" + e.pattern + ";").find(";*" + extension + ";") != std::string::npos;
        });
        EXPECT_EQ(listed, expected->opens) << "File > Open lists the type";
        if (expected->opens) {
            Menu(kMenuOpen);
            EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts) << LastAlert(recorder);
            Document* opened = Document_First();
            ASSERT_NE(opened, nullptr) << "File > Open read it";
            EXPECT_EQ(CountOf(opened, SVObjectKind::Atom), 2u);
            EXPECT_EQ(CountOf(opened, SVObjectKind::Bond), 1u);
            Show(opened);
            sheet.Add(opened->Port()->window, entry.name, AtomsCentre(opened));
            CloseEveryDocument();
        }
        DeleteFileA(ChosenPath().c_str());
    }
    EXPECT_EQ(saved, std::size(kSavedTypes));
    EXPECT_EQ(warnings, (std::set<std::string>{"cannot be reopened by Skelvane Quellon. Continue saving anyway?",
                                               "is not a native Skelvane Quellon file. Some aspects of your drawing might "
                                               "not be saved accurately. Continue saving anyway?"}));
    EXPECT_EQ(Prefs_App().warnAboutDataLoss, 0) << "switched off in the warning";
    EXPECT_TRUE(sheet.Save("save-as-every-type-reopened"));
}

// A drawn document saved with File > Save As as one molfile and then as another: each file's
// first line names that file, not the document's earlier file or its untitled name; and the
// document, bound to the last file, has that file's name as its title.
TEST_F(SaveOpenWindowTest, AMolfileSavedAsAnotherNamesTheFileItIsInItsFirstLine) {
    ExportSession session("first-named.mol", false);
    const std::string folder = ChosenPath().substr(0, ChosenPath().rfind('\\') + 1);
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    const std::string untitled = drawn->GetTitle();
    for (const char* name : {"first-named.mol", "second-named.mol"}) {
        SCOPED_TRACE(name);
        ChosenPath() = folder + name;
        DeleteFileA(ChosenPath().c_str());
        const size_t alerts = recorder.Count(UiEvent::kAlert);
        // The data-loss warning of a format that does not keep everything: go on.
        recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
        Menu(kMenuSaveAs);
        recorder.modalScripts.clear();
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts) << LastAlert(recorder);
        const std::string file = FileBytes(ChosenPath());
        ASSERT_FALSE(file.empty()) << "Save As wrote the file";
        EXPECT_EQ(file.substr(0, file.find_first_of("\r\n")), name) << "the molfile's name line";
        EXPECT_EQ(drawn->GetTitle(), name);
        EXPECT_NE(file.find("M  END"), std::string::npos);
        DeleteFileA(ChosenPath().c_str());
    }
    EXPECT_NE(untitled, "second-named.mol");
}

// A drawing saved as a molfile stays modified; undoing the drawing after that save leaves an empty
// page that differs from the molfile, so the title keeps its "*" (before, the drawing's undo
// brought back the clean state of the new document).
TEST_F(SaveOpenWindowTest, UndoPastASaveAsMolfileKeepsTheDocumentModified) {
    ExportSession session("undone.mol", false);
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    Menu(kMenuSaveAs);
    recorder.modalScripts.clear();
    ASSERT_FALSE(FileBytes(ChosenPath()).empty()) << "Save As wrote the file";
    ASSERT_EQ(drawn->GetTitle(), "undone.mol");
    ASSERT_TRUE(drawn->IsModified());

    constexpr WPARAM kMenuUndo = 48, kMenuRedo = 49;
    Menu(kMenuUndo);
    EXPECT_TRUE(drawn->CurrentDrawing()->KindList(SVObjectKind::Bond).empty()) << "the bond is undone";
    EXPECT_TRUE(drawn->IsModified()) << "the empty page is not the molfile's";
    char caption[256] = {};
    GetWindowTextA(drawn->Port()->window, caption, sizeof caption);
    EXPECT_NE(std::string(caption).find('*'), std::string::npos) << caption;
    Menu(kMenuRedo);
    drawn->CommitPendingUndo();
    EXPECT_EQ(drawn->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 1u);
    EXPECT_TRUE(drawn->IsModified()) << "a molfile does not keep the whole document";
    DeleteFileA(ChosenPath().c_str());
}

// A reaction opened from a reaction file and saved with File > Save As under the reaction-file
// filter opens again with the same reactant, arrow and product; a lone bond saved under that filter
// is told that there is no reaction, and nothing is written.
TEST_F(SaveOpenWindowTest, AReactionSavedAsAReactionFileOpensAgain) {
    ExportSession session("save-as-reaction.rxn", false);
    const std::string source = ChosenPath(), again = source.substr(0, source.size() - 4) + "-again.rxn";
    DeleteFileA(again.c_str());
    SaveAs_Services().saveDialog = ChoiceOfSaveDialog;
    const auto pickReactionFile = [](const std::string& path) {
        TheSaveDialogUser() = SaveDialogUser{"ISIS Reaction (*.rxn)", path.substr(0, path.size() - 4), {}};
    };
    const auto answerWarning = [this] {
        recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    };

    WriteText(source, EthanolToAcetaldehyde());
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    const size_t atoms = CountOf(opened, SVObjectKind::Atom), bonds = CountOf(opened, SVObjectKind::Bond),
                 arrows = CountOf(opened, SVObjectKind::Graphic);
    EXPECT_EQ(atoms, 6u);
    EXPECT_EQ(bonds, 4u);
    EXPECT_GE(arrows, 1u);
    EXPECT_EQ(LabelsOf(opened), (std::vector<std::string>{"O", "OH"}));

    ChosenPath() = again;
    pickReactionFile(again);
    answerWarning();
    Menu(kMenuSaveAs);
    recorder.modalScripts.clear();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlert(recorder);
    const std::string written = FileBytes(again);
    EXPECT_EQ(written.rfind("$RXN", 0), 0u) << written;
    CloseEveryDocument();
    Menu(kMenuOpen);
    Document* reopened = Document_First();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(CountOf(reopened, SVObjectKind::Atom), atoms);
    EXPECT_EQ(CountOf(reopened, SVObjectKind::Bond), bonds);
    EXPECT_EQ(CountOf(reopened, SVObjectKind::Graphic), arrows);
    EXPECT_EQ(LabelsOf(reopened), (std::vector<std::string>{"O", "OH"}));
    Show(reopened);
    Window_SaveShot(reopened->Port()->window, SKELVANE_CLIPBOARD_SHOTS, "reaction-file-reopened");
    CloseEveryDocument();

    // A lone bond is no reaction.
    ChosenPath() = source.substr(0, source.rfind('\\') + 1) + "save-as-lone.rxn";
    DeleteFileA(ChosenPath().c_str());
    pickReactionFile(ChosenPath());
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    answerWarning();
    Menu(kMenuSaveAs);
    recorder.modalScripts.clear();
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(LastAlert(recorder), "No Reaction center was found. Please make sure at least one straight arrow is present.");
    EXPECT_EQ(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
    EXPECT_FALSE(Document_HasFileSpec(drawn));
    EXPECT_TRUE(drawn->IsModified());
    for (const std::string& path : {source, again, ChosenPath()}) DeleteFileA(path.c_str());
}

// In the Save dialog the user picks the molfile filter, clicks Options... and chooses line feeds
// in "Text File Options": the molfile saved then ends its lines with line feeds alone, and opens
// again as the bond. The next text file is written the same way until the option changes.
TEST_F(SaveOpenWindowTest, TheSaveDialogsOptionsGiveTheLineEndOfTheTextFileSaved) {
    ExportSession session("save-as-options.mol", false);
    SaveAs_Services().saveDialog = UserInSaveDialog;
    Prefs_App().textFileEol = 2;
    ExportOptions_SetEOL(2);
    const std::string path = ChosenPath();
    int optionsShown = 0;
    TheSaveDialogUser() = SaveDialogUser{
        "MDL Molfile (*.mol)", path.substr(0, path.size() - 4),
        {[](HWND d) { return dialog_user::Click(dialog_user::TemplateButton(d, kFileDialogOptionsButton)), true; },
         dialog_user::Wait(3)}};
    // The pixels are kept and written later: while the Save dialog is up the current folder is
    // the one it shows.
    WindowPixels optionsShot;
    recorder.modalScripts.push_back([&optionsShown, &optionsShot](HWND dialog) {
        ++optionsShown;
        CheckRadioButton(dialog, 4, 6, 5); // "&Line Feed (Mac OS X and UNIX default)"
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        optionsShot = Window_CapturePixels(dialog);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    int warned = 0;
    recorder.modalScripts.push_back([&warned](HWND dialog) {
        ++warned;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    Menu(kMenuSaveAs);
    recorder.modalScripts.clear();
    EXPECT_EQ(optionsShown, 1) << "Options... opened the text options";
    EXPECT_TRUE(Window_SavePng(optionsShot, SKELVANE_CLIPBOARD_SHOTS, "save-dialog-text-options"));
    EXPECT_EQ(warned, 1) << "the data-loss warning";
    EXPECT_EQ(Prefs_App().textFileEol, 1);
    const std::string file = FileBytes(path);
    ASSERT_FALSE(file.empty()) << "Save As wrote the molfile";
    EXPECT_EQ(file.find('\r'), std::string::npos) << "no carriage return";
    EXPECT_GE(Occurrences(file, "\n"), 7u) << "header, counts, two atoms, one bond, end";
    EXPECT_NE(file.find("M  END\n"), std::string::npos);
    CloseEveryDocument();
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(CountOf(opened, SVObjectKind::Atom), 2u);
    EXPECT_EQ(CountOf(opened, SVObjectKind::Bond), 1u);
    Prefs_App().textFileEol = 2;
    ExportOptions_SetEOL(2);
    DeleteFileA(path.c_str());
}

// A molfile of another program opened, changed and saved with File > Save: the program asks how
// (Original, SVX, Cancel); SVX writes a native file of the same name beside it, leaves the molfile
// as it was, and the document is then that native file, which the next Save writes over without
// asking and which opens again with the change. With that native file already there, Save on the
// molfile asks whether to replace it, and Cancel touches nothing.
TEST_F(SaveOpenWindowTest, AnOpenedMolfileSavedAsSvxBecomesTheNativeFileBesideIt) {
    ExportSession session("save-molfile.mol", false);
    const std::string molfile = ChosenPath(), native = molfile.substr(0, molfile.size() - 4) + ".svx";
    DeleteFileA(native.c_str());
    WriteText(molfile, kEthanol);
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->FileType(), TypeCode_Make("mMOL"));
    const auto drawBond = [&](int down) {
        Document_SetTool(opened, TypeToolBond, 1);
        const Rect page = Document_DrawingAreaRect(*opened);
        const Point origin = Port_GetOrigin(opened->Port());
        const POINT from{page.left - origin.h + 60, page.top - origin.v + 60 + down};
        DragBond(opened->Port()->window, from, POINT{from.x + 100, from.y + 40});
        opened->CommitPendingUndo();
    };
    drawBond(0);
    ASSERT_EQ(CountOf(opened, SVObjectKind::Bond), 3u);
    ASSERT_TRUE(opened->IsModified());

    std::string question;
    recorder.modalScripts.push_back([&question](HWND dialog) {
        char text[512] = {};
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        question = text;
        PostMessageA(dialog, WM_COMMAND, 3, 0); // "&SVX"
    });
    Menu(kMenuSave);
    EXPECT_TRUE(recorder.modalScripts.empty()) << "the question was asked";
    EXPECT_EQ(question, "\"save-molfile.mol\" is not a Skelvane Quellon SVX file.  Saving your changes in the original "
                        "format will result in the loss of objects and/or attributes that are not supported by that "
                        "format.");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlert(recorder);
    EXPECT_EQ(FileBytes(molfile), kEthanol) << "the molfile is as it was";
    const std::string first = FileBytes(native);
    EXPECT_EQ(first.rfind("VjSV0100", 0), 0u) << "the native file beside it";
    ASSERT_TRUE(Document_HasFileSpec(opened));
    EXPECT_EQ(opened->FileSpec()->GetFullPath(), native);
    EXPECT_EQ(opened->FileType(), TypeCode_Make("SKLS"));
    EXPECT_FALSE(opened->IsModified());

    // Changed again, Save writes over the native file and asks nothing.
    drawBond(120);
    recorder.modalScripts.push_back([&question](HWND) { question = "asked again"; });
    Menu(kMenuSave);
    recorder.modalScripts.clear();
    EXPECT_NE(question, "asked again");
    EXPECT_NE(FileBytes(native), first);
    EXPECT_FALSE(opened->IsModified());
    CloseEveryDocument();
    ChosenPath() = native;
    Menu(kMenuOpen);
    Document* reopened = Document_First();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(CountOf(reopened, SVObjectKind::Bond), 4u);
    EXPECT_EQ(LabelsOf(reopened), std::vector<std::string>{"OH"});
    Show(reopened);
    Window_SaveShot(reopened->Port()->window, SKELVANE_CLIPBOARD_SHOTS, "molfile-saved-as-svx-reopened");
    CloseEveryDocument();

    // The native file is there now: replacing it is asked, and Cancel leaves both files.
    const std::string kept = FileBytes(native);
    ChosenPath() = molfile;
    Menu(kMenuOpen);
    opened = Document_First();
    ASSERT_NE(opened, nullptr);
    drawBond(0);
    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, 3, 0); });
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    recorder.answers.push_back(2); // Cancel
    Menu(kMenuSave);
    recorder.modalScripts.clear();
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    EXPECT_EQ(LastAlert(recorder).rfind("\"save-molfile.svx\" already exists.\r\nDo you want to replace it?", 0), 0u)
        << LastAlert(recorder); // its buttons follow: Replace, Cancel
    EXPECT_EQ(FileBytes(native), kept);
    EXPECT_EQ(FileBytes(molfile), kEthanol);
    EXPECT_EQ(opened->FileType(), TypeCode_Make("mMOL"));
    EXPECT_TRUE(opened->IsModified());
    DeleteFileA(native.c_str());
}
