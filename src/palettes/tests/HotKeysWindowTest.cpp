// Hot keys in a document window of the program's frame: with the pointer over an atom of a drawn
// bond, "o" labels it OH and "n" NH2 (one undo step each), Return opens the label, a digit over
// the bond changes its order and "C" centres a double bond, Delete removes a bond or takes a
// label away, "." makes an attachment point, a key bound to a tool switches tools, and the
// hot-key file is read again when it changes. The window's pixels are saved under the build folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/DrawPreferences.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "palettes/hotkeys/HotKeys.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

using docwin::Pump;

// What the atom properties command and the atom numbering were run on.
struct Target {
    CommandId command = 0;
    std::vector<SVObject*> atoms;
    int calls = 0;
};
Target& LastTarget() {
    static Target target;
    return target;
}
void NoteAtoms(SvSelection* selection, CommandId id) {
    LastTarget().command = id;
    LastTarget().atoms.assign(selection->SelectedAtoms().begin(), selection->SelectedAtoms().end());
    ++LastTarget().calls;
}
OSErr PropertiesCommand(SvSelection* selection, CommandId id) {
    NoteAtoms(selection, id);
    return noErr;
}
void NumberAtoms(SvSelection& selection) { NoteAtoms(&selection, 0); }

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The items folder of these tests, with the shipped hot-key file copied in.
std::string ItemsFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "skelvane-hotkeys-test\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string HotKeyPath() { return ItemsFolder() + "VH Skelvane HotKeys.txt"; }

// Writes the hot-key file with a modification time later than any before.
void WriteHotKeys(const std::string& text) {
    static uint64_t stamp = 0x01D0000000000000ull;
    {
        std::ofstream out(HotKeyPath(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    HANDLE file = CreateFileA(HotKeyPath().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    stamp += 10000000ull * 60;
    FILETIME time{static_cast<DWORD>(stamp), static_cast<DWORD>(stamp >> 32)};
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

class HotKeysWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        kvCore_Init();
        ASSERT_EQ(docwin::LoadElementTable(), 0);
        Analysis_Install();
        Text_InstallServices();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1);
        Prefs_App().checkStructure = 0;
        Prefs_App().itemsPath = ItemsFolder();
        WriteHotKeys(ReadFile(SKELVANE_HOTKEYS_FILE));
        HotKeys_Table() = HotKeyTable{};
        HotKeys_Install();
        document = NewWindow();
        ASSERT_NE(document, nullptr);
        window = document->Port()->window;
        drawing = document->CurrentDrawing();
        // A bond from a carbon at the left to one at the right, as the bond tool leaves it.
        left = drawing->CreateAtom(DocAt(150, 150), nullptr, -1);
        right = drawing->CreateAtom(DocAt(210, 180), nullptr, -1);
        bond = drawing->CreateBond(left, right, 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        Repaint();
    }
    void TearDown() override {
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Pump();
    }
    static Document* NewWindow() {
        Document* made = nullptr;
        if (DocWindow_NewDocument(made, nullptr, kWindowDocument, 0) != noErr || !made) return nullptr;
        DocWindow_Select(made->Port());
        made->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(made);
        DocWindow_LayoutScrollBars(made, 600, 500);
        return made;
    }
    void Repaint() {
        document->DropOffscreenPort();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        Pump();
    }
    // A document point of a client point measured from the page's top left corner.
    DPoint DocAt(int x, int y) const {
        const Rect page = Document_DrawingAreaRect(*document);
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return DPoint{View_PixelToDocY(view, page.top + y), View_PixelToDocX(view, page.left + x)};
    }
    // A key typed in the document window as the keyboard sends it: Delete as a key press, every
    // other character as a typed character. The edit is committed as the main loop commits it
    // after the message.
    void Key(int32_t key) {
        if (key == 127)
            SendMessageA(window, WM_KEYDOWN, VK_DELETE, 1);
        else
            SendMessageA(window, WM_CHAR, static_cast<WPARAM>(key), 1);
        document->CommitPendingUndo();
        Pump();
    }
    // The pointer rests over the object (as the hover leaves it), then the key is typed. The
    // screen's pointer goes there too, so that a mouse move the system sends agrees.
    void TypeOver(SVObject* object, int32_t key) {
        DRect box{};
        object->GetBounds(box);
        POINT p = docwin::ClientPoint(document, DPoint{(box.top + box.bottom) / 2, (box.left + box.right) / 2});
        ClientToScreen(window, &p);
        SetCursorPos(p.x, p.y);
        document->SetHoverObject(object);
        Key(key);
    }
    static std::string LabelOf(const SVAtom* atom) { return SVAtom::HasLabelText(atom) ? atom->Label()->Text() : ""; }
    size_t Beeps() const { return recorder.Count(UiEvent::kBeep); }
    size_t Alerts() const { return recorder.Count(UiEvent::kAlert); }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    SVDrawing* drawing = nullptr;
    SVAtom* left = nullptr;
    SVAtom* right = nullptr;
    SVBond* bond = nullptr;
};

TEST_F(HotKeysWindowTest, OverAChainEndOGivesOHAndNGivesNH2EachOneUndoStep) {
    const size_t depth = document->UndoDepth();
    TypeOver(right, 'o');
    EXPECT_EQ(LabelOf(right), "OH");
    EXPECT_EQ(Alerts(), 0u);
    EXPECT_NE(right->nodeType, NodeType::Vertex);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(Beeps(), 0u);
    Repaint();
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_PALETTES_SHOTS, "hotkey-o-over-atom"));

    TypeOver(left, 'N');
    EXPECT_EQ(LabelOf(left), "NH2");
    EXPECT_EQ(document->UndoDepth(), depth + 2);
    document->Undo();
    EXPECT_EQ(LabelOf(left), "");
    EXPECT_EQ(left->nodeType, NodeType::Vertex);
    document->Undo();
    EXPECT_EQ(LabelOf(right), "") << "undo takes the OH label away again";
}

// At 400 % the letters of the labels that "n", "o" and "l" give are large enough to measure: the
// ink of the atom's own symbol (the "N" of NH2 drawn H2N left of its bond, the "O" between two
// bonds, the "C" of Cl right of its bond) is centred on its atom within half a pixel, with labels
// placed automatically (as the program starts).
TEST_F(HotKeysWindowTest, TheInkOfALabelsAtomSymbolIsCentredOnItsAtom) {
    struct Restore {
        bool saved = Prefs_App().automaticAtomLabels;
        ~Restore() { Prefs_App().automaticAtomLabels = saved; }
    } restore;
    Prefs_App().automaticAtomLabels = true;
    drawing->SetScale(15.0 / 4);
    DocWindow_PageChanged(document);
    // A chain going right and down, its ends and its middle labelled; its bonds are steep enough
    // to stay out of the letters' rows.
    SVAtom* first = drawing->CreateAtom(DocAt(120, 120), nullptr, -1);
    SVAtom* middle = drawing->CreateAtom(DocAt(220, 300), nullptr, -1);
    SVAtom* last = drawing->CreateAtom(DocAt(320, 120), nullptr, -1);
    drawing->CreateBond(first, middle, 1, 1, -1, -1, -1);
    drawing->CreateBond(middle, last, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    struct Case {
        SVAtom* atom;
        int32_t key;
        const char* label;
        char symbol;
    };
    const Case cases[] = {{first, 'n', "NH2", 'N'}, {middle, 'o', "O", 'O'}, {last, 'l', "Cl", 'C'}};
    for (const Case& c : cases) TypeOver(c.atom, c.key);
    // The pointer leaves the last label, which then loses its highlight.
    document->SetHoverObject(nullptr);
    POINT away{560, 440};
    ClientToScreen(window, &away);
    SetCursorPos(away.x, away.y);
    Repaint();
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_PALETTES_SHOTS, "hotkey-labels-400"));
    const SVViewTransform& view = *drawing->View();
    const Point origin = Port_GetOrigin(document->Port());
    auto pixelX = [&](double x) {
        const int32_t h = View_DocToPixelX(view, x);
        return h + (x - View_PixelToDocX(view, h)) / view.scale - origin.h;
    };
    for (const Case& c : cases) {
        ASSERT_EQ(LabelOf(c.atom), c.label);
        SVAtomLabel* text = c.atom->Label();
        const size_t at = text->Text().find(c.symbol);
        ASSERT_NE(at, std::string::npos) << c.label;
        const DRect box = text->CharBox(static_cast<int32_t>(at));
        const POINT topLeft = docwin::ClientPoint(document, DPoint{box.top, box.left});
        const POINT bottomRight = docwin::ClientPoint(document, DPoint{box.bottom, box.right});
        int inkLeft = INT32_MAX, inkRight = INT32_MIN;
        for (int y = topLeft.y; y < bottomRight.y; ++y)
            for (int x = topLeft.x; x < bottomRight.x; ++x)
                if (docwin::IsDark(shot, x, y, 0)) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        ASSERT_LE(inkLeft, inkRight) << c.label << ": the symbol is drawn";
        const double centre = (inkLeft + inkRight + 1) / 2.0;
        EXPECT_NEAR(centre, pixelX(c.atom->position.x), 0.5) << c.label << " ink " << inkLeft << ".." << inkRight;
    }
}

// A neutral nitrogen cannot take a fourth bond and a hydrogen as well: "n" over a carbon with four
// bonds gives "N" alone, the label as shown after a fresh redraw too, and no hydrogen counted.
TEST_F(HotKeysWindowTest, NOverAnAtomWithFourBondsGetsNoHydrogen) {
    const int ends[][2] = {{270, 150}, {210, 240}, {150, 210}};
    for (const auto& at : ends) drawing->CreateBond(right, drawing->CreateAtom(DocAt(at[0], at[1]), nullptr, -1), 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    const size_t depth = document->UndoDepth();
    TypeOver(right, 'n');
    EXPECT_EQ(LabelOf(right), "N");
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    Repaint();
    EXPECT_EQ(LabelOf(right), "N") << "the redraw reads the label again and adds nothing";
    TypeOver(right, 'n');
    EXPECT_EQ(LabelOf(right), "N") << "typed again: still no hydrogen";
    document->Undo();
    document->Undo();
    EXPECT_EQ(LabelOf(right), "");
}

// With the shipped file, Shift+D over an atom makes it deuterium and leaves the tool alone, while
// d still switches to the hashed wedge (as a capital without a line of its own would).
TEST_F(HotKeysWindowTest, ShiftDOverAnAtomMakesDeuteriumAndDKeepsItsTool) {
    const size_t depth = document->UndoDepth();
    TypeOver(right, 'D');
    EXPECT_EQ(LabelOf(right), "D") << "one bond: no hydrogens";
    EXPECT_EQ(ToolState().type, TypeToolBond);
    EXPECT_EQ(ToolState().subtype, 1);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(Beeps(), 0u);
    Repaint();
    EXPECT_EQ(LabelOf(right), "D");
    TypeOver(left, 'd');
    EXPECT_EQ(LabelOf(left), "");
    EXPECT_EQ(ToolState().type, 3);
    EXPECT_EQ(ToolState().subtype, 4) << "the hashed wedge";
}

// The same rule when the bonds come after the label: N typed on a chain end (NH2), then three
// clicks on it with the bond tool, each drawing a new bond from it, with labels placed
// automatically (as the program starts). The label loses a hydrogen with each bond and never
// gains one back: four bonds leave "N", as a fresh redraw shows too.
TEST_F(HotKeysWindowTest, BondsDrawnFromANitrogenLabelNeverGiveItAHydrogenPastItsOctet) {
    struct Restore {
        bool saved = Prefs_App().automaticAtomLabels;
        ~Restore() { Prefs_App().automaticAtomLabels = saved; }
    } restore;
    Prefs_App().automaticAtomLabels = true;
    TypeOver(left, 'N');
    TypeOver(right, 'o');
    ASSERT_EQ(LabelOf(left), "NH2");
    ASSERT_EQ(LabelOf(right), "OH");
    std::vector<std::string> labels;
    for (int click = 0; click < 3; ++click) {
        const POINT at = docwin::ClientPoint(document, left->position); // on the N itself
        docwin::Drag(window, at, at);
        document->CommitPendingUndo();
        Pump();
        labels.push_back(LabelOf(left));
    }
    EXPECT_EQ(left->bonds.size(), 4u) << "each click drew one bond from the nitrogen";
    EXPECT_EQ(labels[1], "N") << "three bonds";
    EXPECT_EQ(labels[2], "N") << "four bonds: no hydrogen is added to reach a valence of five";
    Repaint();
    EXPECT_EQ(LabelOf(left), "N") << "the redraw reads the label again and adds nothing";
    EXPECT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_PALETTES_SHOTS, "hotkey-n-then-three-bonds"));
}

TEST_F(HotKeysWindowTest, AKeyTypedWithThePointerOverNothingChangesNoAtom) {
    // The pointer moves onto the chain end, the user types "o", then moves to empty paper.
    const auto moveTo = [&](POINT p) {
        POINT screen = p;
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        Pump();
    };
    moveTo(docwin::ClientPoint(document, right->position));
    ASSERT_EQ(document->HoverObject(), right);
    Key('o');
    ASSERT_EQ(LabelOf(right), "OH");
    const size_t depth = document->UndoDepth();
    moveTo(docwin::ClientPoint(document, DocAt(420, 380)));
    EXPECT_EQ(document->HoverObject(), nullptr);
    Key('n');
    EXPECT_EQ(LabelOf(right), "OH") << "the atom the pointer left keeps its label";
    EXPECT_EQ(LabelOf(left), "");
    EXPECT_EQ(document->UndoDepth(), depth) << "nothing changed";
    EXPECT_EQ(Beeps(), 1u) << "nothing under the pointer, nothing selected";
    Key(127);
    EXPECT_TRUE(drawing->Contains(bond)) << "Delete over nothing deletes nothing";
    EXPECT_EQ(LabelOf(right), "OH");

    // With atoms selected the key still goes to the selection.
    left->SetSelected(true);
    Key('s');
    EXPECT_EQ(LabelOf(left), "SH");
    EXPECT_EQ(LabelOf(right), "OH");
}

TEST_F(HotKeysWindowTest, TypingTheSameElementAgainCountsItsHydrogensDown) {
    // Nitrogen's valence of five is never reached by hydrogens (no R-NH4): the count starts again
    // from three.
    const char* expected[] = {"NH2", "NH", "N", "NH2"};
    for (const char* label : expected) {
        TypeOver(right, 'n');
        EXPECT_EQ(LabelOf(right), label);
    }
    TypeOver(right, 'l');
    EXPECT_EQ(LabelOf(right), "Cl") << "another element starts afresh";
    TypeOver(right, 'l');
    EXPECT_EQ(LabelOf(right), "Cl") << "a halogen over itself stays bare";

    // A bare atom: NH3 counted down, then NH3 again (never NH5).
    SVAtom* lone = drawing->CreateAtom(DocAt(320, 320), nullptr, -1);
    document->CommitPendingUndo();
    for (const char* label : {"NH3", "NH2", "NH", "N", "NH3", "NH2"}) {
        TypeOver(lone, 'n');
        EXPECT_EQ(LabelOf(lone), label) << "a bare atom";
    }
}

// The hydrogens of a typed element count what the drawing's chemistry sees: in a ring drawn
// with a circle the nitrogen takes none (a pyridine), with a plus drawn beside it one (a
// pyridinium); in the same ring drawn without the circle it takes one.
TEST_F(HotKeysWindowTest, ARingCircleAndAPlusBesideTheAtomCountInItsHydrogens) {
    const auto ring = [this](int cx, int cy) {
        const DPoint c = DocAt(cx, cy);
        std::vector<SVAtom*> atoms;
        for (int i = 0; i < 6; ++i) {
            const double a = 3.14159265358979323846 * (2 * i + 1) / 6;
            atoms.push_back(drawing->CreateAtom(DPoint{c.y + 450 * std::sin(a), c.x + 450 * std::cos(a)}, nullptr, -1));
        }
        for (int i = 0; i < 6; ++i) drawing->CreateBond(atoms[i], atoms[(i + 1) % 6], 1, 1, -1, -1, -1);
        return atoms;
    };
    const std::vector<SVAtom*> circled = ring(150, 300);
    const std::vector<SVAtom*> plain = ring(330, 300);
    const DPoint centre = DocAt(150, 300);
    SVArrow* circle = Drawing_CreateGraphic(drawing, 46, -1);
    ASSERT_NE(circle, nullptr);
    circle->SetPoints(DPoint{centre.y, centre.x + 240}, centre);
    document->CommitPendingUndo();
    Repaint();

    TypeOver(circled[0], 'n');
    EXPECT_EQ(LabelOf(circled[0]), "N") << "two bonds standing for the circle use three valences";
    TypeOver(plain[0], 'n');
    EXPECT_EQ(LabelOf(plain[0]), "NH");

    // A plus beside the circled ring's opposite atom.
    const DPoint at = circled[3]->position;
    SVArrow* plus = Drawing_CreateGraphic(drawing, 77, -1);
    ASSERT_NE(plus, nullptr);
    plus->SetPoints(DPoint{at.y, at.x - 200}, DPoint{at.y, at.x - 290});
    document->CommitPendingUndo();
    Repaint();
    TypeOver(circled[3], 'n');
    EXPECT_EQ(LabelOf(circled[3]), "NH") << "the plus raises the nitrogen's valence to four";
    EXPECT_EQ(Alerts(), 0u);

    document->SetHoverObject(nullptr);
    const analysiswin::RedrawDifference unlike = analysiswin::UnlikeRedraw(document, window);
    EXPECT_EQ(unlike.pixels, 0u) << unlike;
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_PALETTES_SHOTS, "hotkey-n-in-circled-ring"));
}

TEST_F(HotKeysWindowTest, DigitsOverTheBondSetItsOrderAndCCentresTheDoubleBond) {
    struct Case {
        int32_t key;
        int order;
        int display;
    } const cases[] = {{'2', 2, 0}, {'c', 2, 10}, {'3', 3, 0}, {'1', 1, 1}};
    for (const Case& c : cases) {
        TypeOver(bond, c.key);
        EXPECT_EQ(bond->order, c.order) << char(c.key);
        EXPECT_EQ(bond->displayType, c.display) << char(c.key);
    }
    EXPECT_EQ(Beeps(), 0u);
    TypeOver(bond, 'q');
    EXPECT_EQ(Beeps(), 1u) << "a key without a meaning for a bond beeps";
    const size_t depth = document->UndoDepth();
    TypeOver(bond, '2');
    document->Undo();
    EXPECT_EQ(bond->order, 1);
    EXPECT_EQ(document->UndoDepth(), depth);
}

TEST_F(HotKeysWindowTest, DeleteRemovesABondButOnlyTakesALabelOffFirst) {
    TypeOver(right, 'o');
    ASSERT_EQ(LabelOf(right), "OH");
    TypeOver(right, 127);
    EXPECT_TRUE(drawing->Contains(right)) << "a labelled atom loses its label first";
    EXPECT_EQ(LabelOf(right), "");
    EXPECT_EQ(right->nodeType, NodeType::Vertex);

    TypeOver(bond, 127);
    EXPECT_FALSE(drawing->Contains(bond));
    EXPECT_EQ(document->LastHoverObject(), nullptr) << "the deleted object is no longer remembered";
    document->Undo();
    EXPECT_TRUE(drawing->Contains(bond)) << "undo brings the bond back";
}

TEST_F(HotKeysWindowTest, ALoneAtomLosingItsLabelGoesAway) {
    SVAtom* lone = drawing->CreateAtom(DocAt(300, 300), nullptr, -1);
    document->CommitPendingUndo();
    TypeOver(lone, 'o');
    ASSERT_EQ(LabelOf(lone), "OH2");
    TypeOver(lone, ' ');
    EXPECT_FALSE(drawing->Contains(lone)) << "a plain atom without bonds is deleted";
}

TEST_F(HotKeysWindowTest, ReturnOpensTheAtomsLabelForEditing) {
    TypeOver(right, 13);
    ASSERT_NE(document->ActiveText(), nullptr);
    EXPECT_EQ(document->ActiveText()->OwnerAtom(), right);
    Document_EndTextEditing(document);
}

TEST_F(HotKeysWindowTest, APeriodMakesTheHoveredAtomAnAttachmentPoint) {
    Drawing_Preferences().showAttachmentRankIndicators = 1;
    TypeOver(right, '.');
    EXPECT_EQ(right->nodeType, NodeType::ConnectionPoint);
    Repaint();
    EXPECT_EQ(right->connectionNumber, 1) << "the fragment's only attachment point is drawn as number 1";
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_PALETTES_SHOTS, "hotkey-period-attachment-point"));
    Drawing_Preferences().showAttachmentRankIndicators = 0;
    // An attachment point takes no hover of the bond tool: with the pointer resting on it the
    // next key finds nothing under the pointer.
    TypeOver(right, 'o');
    EXPECT_EQ(LabelOf(right), "") << "an attachment point takes no label";
}

TEST_F(HotKeysWindowTest, KeysBoundToToolsSwitchToolsAndUnknownToolsBeep) {
    WriteHotKeys("6 TOOL_CYCLOHEXANE\ng TOOL_NOSUCHTOOL\n+ FREE_SITE+\n");
    document->SetHoverObject(nullptr);
    document->SetLastHoverObject(nullptr);
    Key('6');
    EXPECT_EQ(ToolState().type, TypeToolRing) << "a tool key works over nothing";
    EXPECT_EQ(ToolState().subtype, 6);
    EXPECT_EQ(Beeps(), 0u);
    Key('g');
    EXPECT_EQ(Beeps(), 1u);
    Key('o');
    EXPECT_EQ(Beeps(), 2u) << "nothing under the pointer, nothing selected";
    TypeOver(left, '+');
    EXPECT_EQ(left->substituentMode, 1);
    EXPECT_EQ(left->substituentCount, 1);
    TypeOver(left, '+');
    EXPECT_EQ(left->substituentCount, 2);
}

TEST_F(HotKeysWindowTest, AChangedFileTakesEffectAtTheNextKeyAndAMissingOneIsReported) {
    TypeOver(right, 'o');
    EXPECT_EQ(LabelOf(right), "OH");
    WriteHotKeys("o S\n");
    TypeOver(left, 'o');
    EXPECT_EQ(LabelOf(left), "SH");
    std::remove(HotKeyPath().c_str());
    TypeOver(left, 'o');
    ASSERT_EQ(Alerts(), 1u);
    const auto alert = std::find_if(recorder.events.rbegin(), recorder.events.rend(),
                                    [](const UiEvent& e) { return e.kind == UiEvent::kAlert; });
    EXPECT_NE(alert->text.find("HotKeys.txt\" doesn't exist"), std::string::npos) << alert->text;
    EXPECT_EQ(LabelOf(left), "SH") << "nothing changes without the file";
}

TEST_F(HotKeysWindowTest, WithAtomsSelectedTheKeyLabelsEverySelectedAtom) {
    left->SetSelected(true);
    right->SetSelected(true);
    document->SetLastHoverObject(nullptr);
    Key('o');
    EXPECT_EQ(LabelOf(left), "OH");
    EXPECT_EQ(LabelOf(right), "OH");
    Key('/');
    EXPECT_EQ(Alerts(), 0u) << "no atom properties command yet: a beep, no error";
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(HotKeysWindowTest, PropertiesAndNumbersGoToTheHoveredAtomAloneOrToTheSelection) {
    LastTarget() = Target{};
    OSErrCommandHandlerWhichobjCmd atomProperties(352, PropertiesCommand);
    HotKeys_Services().numberAtoms = NumberAtoms;
    TypeOver(right, '/');
    EXPECT_EQ(LastTarget().command, 352);
    EXPECT_EQ(LastTarget().atoms, std::vector<SVObject*>{right}) << "nothing selected: the hovered atom only";
    EXPECT_EQ(document->LastHoverObject(), right);
    TypeOver(left, '\'');
    EXPECT_EQ(LastTarget().atoms, std::vector<SVObject*>{left});
    EXPECT_EQ(LastTarget().calls, 2);

    left->SetSelected(true);
    right->SetSelected(true);
    TypeOver(left, '?');
    EXPECT_EQ(LastTarget().atoms.size(), 2u) << "a selection with atoms: the selection, whatever is hovered";
    HotKeys_Services().numberAtoms = nullptr;
    CommandHandler_Unregister(352);
}

TEST_F(HotKeysWindowTest, AnIsotopeValueShowsItsMassNumberRaisedAndTakesHydrogens) {
    WriteHotKeys("i <sup>13</sup>C\n");
    TypeOver(right, 'i');
    ASSERT_EQ(LabelOf(right), "13CH3");
    const std::vector<SVLabelRun> runs = right->Label()->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].face & 0x60, 0x40) << "the mass number is superscript";
    EXPECT_EQ(runs[1].start, 2);
    EXPECT_EQ(runs[1].face & 0x60, 0x60) << "the rest in formula style";
    TypeOver(right, 'I');
    EXPECT_EQ(right->Label()->Runs().size(), 2u) << "typing over a label starts again from one run";
}

} // namespace

// Acetone as a user makes it: "2" typed over the C-O bond, then "o" over its end. The window
// shows the double bond as two lines across its middle, as a fresh redraw does.
TEST_F(HotKeysWindowTest, ACarbonylLabelledByTypingIsDrawnWithBothLines) {
    SVAtom* centre = drawing->CreateAtom(DocAt(200, 260), nullptr, -1);
    SVAtom* oxygen = drawing->CreateAtom(DocAt(200, 200), nullptr, -1);
    drawing->CreateBond(centre, drawing->CreateAtom(DocAt(148, 290), nullptr, -1), 1, 1, -1, -1, -1);
    drawing->CreateBond(centre, drawing->CreateAtom(DocAt(252, 290), nullptr, -1), 1, 1, -1, -1, -1);
    SVBond* carbonyl = drawing->CreateBond(centre, oxygen, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    TypeOver(carbonyl, '2');
    TypeOver(oxygen, 'o');
    ASSERT_EQ(LabelOf(oxygen), "O");
    ASSERT_EQ(carbonyl->order, 2);
    // The pointer leaves for empty paper (the hover highlight would cover the label), and the
    // idle steps of the main loop run.
    document->SetHoverObject(nullptr);
    for (int i = 0; i < 5; ++i) {
        App_IdleStep();
        Pump();
    }
    // The dark runs of the row through the bond's middle, within 12 pixels either side.
    const auto runsAcross = [&](const WindowPixels& shot) {
        const POINT m = docwin::ClientPoint(document, DPoint{(centre->position.y + oxygen->position.y) / 2,
                                                             (centre->position.x + oxygen->position.x) / 2});
        int runs = 0;
        bool dark = false;
        for (int x = m.x - 12; x <= m.x + 12; ++x) {
            const bool d = (shot.pixels[size_t(m.y) * size_t(shot.width) + size_t(x)] & 0xFF) < 0x80;
            runs += d && !dark;
            dark = d;
        }
        return runs;
    };
    const WindowPixels shown = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shown, SKELVANE_PALETTES_SHOTS, "hotkey-carbonyl"));
    EXPECT_EQ(runsAcross(shown), 2) << "the window shows both lines of C=O";
    Repaint();
    const WindowPixels redrawn = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(redrawn, SKELVANE_PALETTES_SHOTS, "hotkey-carbonyl-redrawn"));
    EXPECT_EQ(runsAcross(redrawn), 2) << "a fresh redraw shows both lines";
}

// "/" with a selection that holds neither atoms nor bonds (an arrow) says there is no selection.
TEST_F(HotKeysWindowTest, PropertiesKeyWithoutSelectedAtomsOrBondsSaysThereIsNoSelection) {
    OSErrCommandHandlerWhichobjCmd atomProperties(352, PropertiesCommand);
    OSErrCommandHandlerWhichobjCmd bondProperties(353, PropertiesCommand);
    SVArrow* arrow = Drawing_CreateGraphic(drawing, 1);
    ASSERT_NE(arrow, nullptr);
    arrow->SetPoints(DocAt(300, 300), DocAt(300, 400));
    arrow->SetSelected(true);
    document->CommitPendingUndo();
    LastTarget() = Target{};
    const size_t alerts = Alerts();
    TypeOver(bond, '/');
    ASSERT_EQ(Alerts(), alerts + 1);
    std::string said;
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) said = e.text;
    EXPECT_EQ(said, "There's no selection.");
    EXPECT_EQ(LastTarget().calls, 0) << "no properties command ran";
    CommandHandler_Unregister(352);
    CommandHandler_Unregister(353);
}
