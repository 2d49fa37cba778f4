// Convert Name to Structure the way a user runs it: Shift+Ctrl+N through the program's
// accelerator table and the frame's window procedure, the name typed into the prompt, the
// structure checked in the document and in the window's pixels (screenshots under the build
// folder, analysis-shots); the structures drawn for the names of the converter's reference
// answers (tools/refs/name_structures_opsin.py) agree with them; from the paper's context menu the structure lands at the click; a
// selected caption as the name; a name the converter rejects; a missing lexicon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/NameToStructureCommand.h"
#include "analysis/StructureToNameLibrary.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "docio/DocumentWriting.h"
#include "document/AtomGeometry.h"
#include "framework/portable/Stream.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/AppFrame.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "analysis/ChemicalAnalysis.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "shell/ContextMenus.h"
#include "shell/MenuState.h"
#include "text/SVText.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

// The staged items folder of this build, which holds the compiled lexicon.
std::string StagedItemsFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    folder = folder.substr(0, folder.find_last_of('\\')); // bin
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    return folder + "stage\\Skelvane\\Skelvane Items";
}

// What the prompt showed, and the name typed into it (none: Cancel).
struct Prompt {
    std::string name;
    bool cancel = false;
    std::string title, prompt, initial;
    bool shown = false;
    const char* shot = nullptr; // the dialog's pixels saved under this name, once typed into
    void operator()(HWND dialog) {
        shown = true;
        char text[256] = {};
        GetWindowTextA(dialog, text, sizeof text);
        title = text;
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        prompt = text;
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        initial = text;
        if (!cancel) SetDlgItemTextA(dialog, 3, name.c_str());
        if (shot) {
            UpdateWindow(dialog);
            Pump();
            Window_SaveShot(dialog, SKELVANE_ANALYSIS_SHOTS, shot);
        }
        PostMessageA(dialog, WM_COMMAND, cancel ? 2 : 1, 0);
    }
};

// A reference answer: the name, the heavy atoms as "element:hydrogens:neighbours" and the number
// of double bonds.
struct ReferenceStructure {
    std::string name;
    std::vector<std::string> atoms;
    int doubles = 0;
};
std::vector<ReferenceStructure> ReferenceStructures() {
    std::vector<ReferenceStructure> out;
    std::ifstream in(SKELVANE_NAME_STRUCTURES_OPSIN);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string smiles, atoms, doubles;
        ReferenceStructure r;
        std::getline(fields, r.name, '\t');
        std::getline(fields, smiles, '\t');
        std::getline(fields, atoms, '\t');
        std::getline(fields, doubles, '\t');
        std::istringstream list(atoms.substr(atoms.find('=') + 1));
        for (std::string atom; std::getline(list, atom, ',');) r.atoms.push_back(atom);
        r.doubles = std::stoi(doubles.substr(doubles.find('=') + 1));
        out.push_back(r);
    }
    return out;
}
// The element of a drawn atom: carbon when bare, else its label without the hydrogens.
std::string ElementOf(const SVAtom* atom) {
    if (!SVAtom::HasLabelText(atom)) return "C";
    const std::string text = atom->Label()->Text();
    std::string element;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'H' && (i + 1 == text.size() || !std::islower(static_cast<unsigned char>(text[i + 1])))) {
            while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
            continue;
        }
        element += text[i];
    }
    return element;
}
// The Hill formula of a reference's atoms, as the analysis writes it.
std::string HillFormula(const std::vector<std::string>& atoms) {
    std::map<std::string, int> counts;
    for (const std::string& atom : atoms) {
        const size_t first = atom.find(':'), second = atom.find(':', first + 1);
        ++counts[atom.substr(0, first)];
        counts["H"] += std::stoi(atom.substr(first + 1, second - first - 1));
    }
    std::string formula;
    auto put = [&](const std::string& element) {
        const int n = counts[element];
        if (n > 0) formula += element + (n > 1 ? std::to_string(n) : "");
        counts.erase(element);
    };
    put("C");
    put("H");
    for (const auto& [element, n] : counts)
        if (n > 0) formula += element + (n > 1 ? std::to_string(n) : "");
    return formula;
}

// The context menu's choice: Convert Name to Structure from the paper's popup, with what the
// popup offered and where the click was.
struct PopupChoice {
    int16_t shown = 0;
    bool offered = false;
    DPoint click{};
};
PopupChoice& Choice() {
    static PopupChoice choice;
    return choice;
}
uint16_t ChooseConvertName(Menu* popup, Point) {
    Choice().shown = popup ? popup->menuId : 0;
    Choice().offered = Menu_IsItemEnabled(popup, kCmdConvertNameToStructure);
    Mouse_GetDocPoint(Choice().click);
    return Choice().offered ? kCmdConvertNameToStructure : 0;
}

class NameToStructureWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        savedItems = Prefs_App().itemsPath;
        Prefs_App().itemsPath = StagedItemsFolder();
        AnalysisWindowTest::SetUp();
    }
    void TearDown() override {
        ContextMenu_Tracker() = nullptr;
        StructureToName_SetSearchFoldersForTests(nullptr);
        AnalysisWindowTest::TearDown();
        Prefs_App().itemsPath = savedItems;
        NameToStructure_Release();
    }
    bool ControlShiftN() { return Shortcut('N', {VK_CONTROL, VK_SHIFT}); }
    // Shift+Ctrl+N with the name typed into the prompt.
    bool Convert(const std::string& name) {
        Prompt prompt;
        prompt.name = name;
        recorder.modalScripts.push_back(std::ref(prompt));
        return ControlShiftN() && prompt.shown;
    }
    std::vector<SVText*> Captions() const {
        std::vector<SVText*> out;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Text))
            if (auto* t = dynamic_cast<SVText*>(o); t && !t->IsLabel()) out.push_back(t);
        return out;
    }
    std::string LastAlertText() const {
        for (auto it = recorder.events.rbegin(); it != recorder.events.rend(); ++it)
            if (it->kind == UiEvent::kAlert) return it->text;
        return {};
    }
    static bool Selected(const SVObject* o) { return !o->SelectedParts().IsEmpty(); }
    bool MenuItemEnabled(UINT id) {
        Menus_Invalidate();
        Menus_Update(document);
        const UINT state = GetMenuState(GetMenu(App_FramePort()->window), id, MF_BYCOMMAND);
        return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    }

    std::string savedItems;
};

TEST_F(NameToStructureWindowTest, TypingBenzeneAddsARingCentredInTheWindowWithItsCaption) {
    ASSERT_TRUE(MenuItemEnabled(kCmdConvertNameToStructure)) << "lexicon in " << StagedItemsFolder();
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(420.0));
    Prompt prompt;
    prompt.name = "benzene";
    prompt.shot = "name-prompt";
    recorder.modalScripts.push_back(std::ref(prompt));
    ASSERT_TRUE(ControlShiftN());
    ASSERT_TRUE(prompt.shown);
    EXPECT_EQ(prompt.title, "Insert Structure");
    EXPECT_EQ(prompt.prompt, "Insert Structure whose name is:");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);

    const auto atoms = Atoms();
    const auto bonds = Bonds();
    ASSERT_EQ(atoms.size(), 6u);
    ASSERT_EQ(bonds.size(), 6u);
    DPoint centre{};
    double bottom = -1e9;
    for (SVAtom* a : atoms) {
        EXPECT_TRUE(Selected(a));
        EXPECT_FALSE(SVAtom::HasLabelText(a)) << "ring carbons are drawn bare";
        centre = DPoint{centre.y + a->position.y / 6, centre.x + a->position.x / 6};
        bottom = std::max(bottom, a->position.y);
    }
    for (SVBond* b : bonds)
        EXPECT_NEAR(std::hypot(b->atom1->position.x - b->atom2->position.x, b->atom1->position.y - b->atom2->position.y),
                    420.0, 1.0) << "scaled to the document's bond length";
    // Centred in the visible drawing area.
    const Rect area = document->GetDrawingAreaInWindow();
    const POINT c = ClientOf(centre);
    EXPECT_NEAR(c.x, (area.left + area.right) / 2 - origin.h, 2);
    EXPECT_NEAR(c.y, (area.top + area.bottom) / 2 - origin.v, 2);
    // The typed name as a selected caption below the ring.
    const std::vector<SVText*> captions = Captions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0]->Characters(), "benzene");
    EXPECT_TRUE(Selected(captions[0]));
    EXPECT_GT(captions[0]->Position().y, bottom);
    EXPECT_NEAR(captions[0]->Position().x, centre.x, 300);
    EXPECT_EQ(NameToStructure_LastName(), "benzene");

    Repaint();
    const WindowPixels shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "name-benzene"));
    // Ink where the ring is drawn: the middle of every bond.
    for (SVBond* b : bonds)
        EXPECT_GT(InkAtMiddle(shot, b), 0) << "bond drawn";

    // The next prompt starts with the last name; Cancel adds nothing.
    Prompt cancel;
    cancel.cancel = true;
    recorder.modalScripts.push_back(std::ref(cancel));
    ASSERT_TRUE(ControlShiftN());
    EXPECT_EQ(cancel.initial, "benzene");
    EXPECT_EQ(Atoms().size(), 6u);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "Cancel shows nothing";
}

TEST_F(NameToStructureWindowTest, TypedNamesGiveTheReferenceStructures) {
    const std::vector<ReferenceStructure> references = ReferenceStructures();
    ASSERT_GE(references.size(), 10u) << SKELVANE_NAME_STRUCTURES_OPSIN;
    SVDrawing* drawing = document->CurrentDrawing();
    for (const ReferenceStructure& reference : references) {
        SCOPED_TRACE(reference.name);
        const size_t before = drawing->Objects().size();
        Prompt prompt;
        prompt.name = reference.name;
        recorder.modalScripts.push_back(std::ref(prompt));
        ASSERT_TRUE(ControlShiftN());
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        ASSERT_GT(drawing->Objects().size(), before);
        // The new structure: the selected atoms and bonds.
        SVObjectSet structure;
        std::vector<std::string> atoms;
        int doubles = 0;
        for (SVAtom* a : Atoms())
            if (Selected(a)) {
                structure.insert(a);
                atoms.push_back(ElementOf(a) + ":" + std::to_string(a->bonds.size()));
            }
        for (SVBond* b : Bonds())
            if (Selected(b)) {
                structure.insert(b);
                doubles += b->order == 2;
            }
        std::vector<std::string> expected;
        for (const std::string& atom : reference.atoms)
            expected.push_back(atom.substr(0, atom.find(':')) + atom.substr(atom.rfind(':')));
        std::sort(atoms.begin(), atoms.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(atoms, expected) << "elements and heavy neighbours";
        EXPECT_EQ(doubles, reference.doubles);
        SvSetSelection drawn(drawing, true, structure);
        auto* analysis = dynamic_cast<ChemicalAnalysis*>(drawn.Analysis());
        ASSERT_NE(analysis, nullptr);
        std::string formula, faces;
        analysis->GetFormula(formula, faces);
        EXPECT_EQ(formula, HillFormula(reference.atoms)) << "the hydrogens drawn and implied";
        document->UnselectAllQuietly();
    }
}

TEST_F(NameToStructureWindowTest, FromThePapersPopupTheStructureGoesWhereTheUserClicked) {
    ContextMenus_Install();
    Choice() = PopupChoice{};
    ContextMenu_Tracker() = ChooseConvertName;
    Document_SetTool(document, TypeToolLasso, 1); // the lasso keeps the selection after the popup
    Prompt prompt;
    prompt.name = "benzene";
    recorder.modalScripts.push_back(std::ref(prompt));
    const POINT click = At(150, 120);
    const size_t steps = document->UndoDepth();
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
    SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(click.x, click.y));
    Pump();
    ContextMenu_Tracker() = nullptr;
    document->CommitPendingUndo();
    EXPECT_EQ(Choice().shown, 76) << "the paper's popup";
    ASSERT_TRUE(Choice().offered);
    ASSERT_TRUE(prompt.shown);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_EQ(Atoms().size(), 6u);
    ASSERT_EQ(Captions().size(), 1u);

    // The ring with its caption, still selected, is centred on the click.
    SvSelection* selection = Drawing_UserSelection(document->CurrentDrawing(), true);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Members().size(), 14u) << "six atoms, six bonds, their fragment and the caption";
    const DRect bounds = selection->Bounds();
    EXPECT_NEAR((bounds.left + bounds.right) / 2, Choice().click.x, 1e-6);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2, Choice().click.y, 1e-6);
    const POINT centre = ClientOf(DPoint{(bounds.top + bounds.bottom) / 2, (bounds.left + bounds.right) / 2});
    EXPECT_NEAR(centre.x, click.x, 1);
    EXPECT_NEAR(centre.y, click.y, 1);
    EXPECT_GT(Captions()[0]->Position().y, Atoms()[0]->position.y) << "the caption moved along, below the ring";
    for (SVBond* b : Bonds())
        EXPECT_NEAR(Length(b), document->CurrentDrawing()->Setting(SVSettingId::BondLength).doubleValue, 1.0);
    EXPECT_EQ(UndoItemText().find("Move"), std::string::npos) << "the insertion is not named a move";

    Repaint();
    const WindowPixels shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "name-benzene-at-click"));
    for (SVBond* b : Bonds())
        EXPECT_GT(InkAtMiddle(shot, b), 0) << "bond drawn at the click";

    // One undo step takes it all away.
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    document->Undo();
    EXPECT_TRUE(document->CurrentDrawing()->Objects().empty());

    // The keys, after the popup, centre in the window again.
    Prompt again;
    again.name = "benzene";
    recorder.modalScripts.push_back(std::ref(again));
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT}));
    ASSERT_EQ(Atoms().size(), 6u);
    DPoint ring{};
    for (SVAtom* a : Atoms()) ring = DPoint{ring.y + a->position.y / 6, ring.x + a->position.x / 6};
    const Rect area = document->GetDrawingAreaInWindow();
    EXPECT_NEAR(ClientOf(ring).x, (area.left + area.right) / 2 - origin.h, 2);
}

TEST_F(NameToStructureWindowTest, ARejectedNameIsReportedAndAddsNothing) {
    Prompt prompt;
    prompt.name = "florbicane";
    recorder.modalScripts.push_back(std::ref(prompt));
    ASSERT_TRUE(ControlShiftN());
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    // The converter says which word it could not read, and where.
    EXPECT_EQ(LastAlertText(), "Could not read 'florbic' at character 1");
    EXPECT_TRUE(document->CurrentDrawing()->Objects().empty());
}

// The converter's remark (a stereo term it could not apply) goes below the typed name as a second
// caption in the same style; a name taken from a selected caption gets neither.
TEST_F(NameToStructureWindowTest, AConverterRemarkIsASecondCaptionOnlyForATypedName) {
    const std::string name = "(-)-benzene";
    const std::string remark = "Caution: Stereochemical terms discarded: -";
    Prompt prompt;
    prompt.name = name;
    recorder.modalScripts.push_back(std::ref(prompt));
    ASSERT_TRUE(ControlShiftN());
    ASSERT_TRUE(prompt.shown);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "a remark is no error";
    ASSERT_EQ(Atoms().size(), 6u);
    std::vector<SVText*> captions = Captions();
    ASSERT_EQ(captions.size(), 2u);
    std::sort(captions.begin(), captions.end(),
              [](const SVText* a, const SVText* b) { return a->Position().y < b->Position().y; });
    EXPECT_EQ(captions[0]->Characters(), name);
    EXPECT_EQ(captions[1]->Characters(), remark);
    DRect first;
    captions[0]->GetBounds(first);
    const double labelSize = document->CurrentDrawing()->Setting(SVSettingId::LabelSize).doubleValue;
    EXPECT_NEAR(captions[1]->Position().y - captions[0]->Position().y, first.bottom - first.top + labelSize, 1.0)
        << "below the name by its height and the label size";
    EXPECT_NEAR(captions[1]->Position().x, captions[0]->Position().x, 1.0) << "both centred on the structure";
    for (SVText* caption : captions) EXPECT_TRUE(Selected(caption));
    Repaint();
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_ANALYSIS_SHOTS, "name-remark"));

    // The same name from a selected caption: the structure only.
    for (SVAtom* atom : Atoms()) atom->Delete();
    for (SVText* caption : Captions()) caption->Delete();
    ASSERT_TRUE(document->CurrentDrawing()->Objects().empty());
    SVText* source = Drawing_AddResultCaption(document->CurrentDrawing(), name, {}, DPoint{2000, 2000});
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(document->SelectedObjects(), std::set<SVObject*>{source});
    ASSERT_TRUE(ControlShiftN());
    EXPECT_EQ(Atoms().size(), 6u);
    ASSERT_EQ(Captions().size(), 1u) << "no name and no remark added";
    EXPECT_EQ(Captions()[0], source);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

TEST_F(NameToStructureWindowTest, ASelectedCaptionIsConvertedWithoutPromptOrCaption) {
    SVText* caption = Drawing_AddResultCaption(document->CurrentDrawing(), "ethanol", {}, DPoint{2000, 2000});
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(Selected(caption));
    Prompt never;
    never.cancel = true;
    recorder.modalScripts.push_back(std::ref(never));
    ASSERT_TRUE(ControlShiftN());
    EXPECT_FALSE(never.shown) << "no prompt for a selected name";
    recorder.modalScripts.clear();
    EXPECT_EQ(Atoms().size(), 3u);
    EXPECT_EQ(Captions().size(), 1u) << "only the caption that was there";
    EXPECT_FALSE(Selected(caption)) << "the source caption is no longer selected";
    EXPECT_EQ(NameToStructure_LastName(), "ethanol");
    int labelled = 0;
    for (SVAtom* a : Atoms())
        if (SVAtom::HasLabelText(a)) {
            ++labelled;
            EXPECT_EQ(a->Label()->Text(), "OH");
        }
    EXPECT_EQ(labelled, 1);
}

TEST_F(NameToStructureWindowTest, WithoutTheLexiconTheItemIsDisabledAndNothingIsAdded) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    Prefs_App().itemsPath = std::string(temp) + "no-lexicon-here";
    CreateDirectoryA(Prefs_App().itemsPath.c_str(), nullptr);
    EXPECT_FALSE(NameToStructure_LexiconAvailable());
    EXPECT_FALSE(MenuItemEnabled(kCmdConvertNameToStructure));
    EXPECT_EQ(Cmd_NameToStructure(document->CurrentDrawing(), "benzene", true), noErr);
    EXPECT_TRUE(document->CurrentDrawing()->Objects().empty());
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// A structure from a name lays out its labels by their bonds, as a typed label is: paracetamol's
// amide NH, between two bonds that rise from the N, writes its H below the N, and neither bond
// runs through the H. Before, the labels of a converted name kept the plain left-to-right layout
// and the ring's bond left the NH across its H.
TEST_F(NameToStructureWindowTest, AConvertedAmideWritesItsHydrogenClearOfItsBonds) {
    ASSERT_TRUE(Convert("paracetamol"));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    SVAtom* nitrogen = nullptr;
    for (SVAtom* a : Atoms())
        if (SVAtom::HasLabelText(a) && a->Label()->Text() == "NH") nitrogen = a;
    ASSERT_NE(nitrogen, nullptr);
    ASSERT_EQ(nitrogen->bonds.size(), 2u);
    auto* label = dynamic_cast<SVText*>(nitrogen->LabelObject());
    ASSERT_NE(label, nullptr);
    const DRect h = label->CharBox(1);
    const DPoint centre{(h.top + h.bottom) / 2, (h.left + h.right) / 2};
    const double reach = std::min(h.bottom - h.top, h.right - h.left) / 2;
    for (const SVBond* bond : nitrogen->bonds) {
        const DPoint a = nitrogen->position, b = bond->OtherAtom(nitrogen)->position;
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t = std::clamp(((centre.x - a.x) * dx + (centre.y - a.y) * dy) / length2, 0.0, 1.0);
        const double distance = std::hypot(a.x + t * dx - centre.x, a.y + t * dy - centre.y);
        EXPECT_GT(distance, reach) << "a bond of the N runs through its H";
    }
    EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u) << "the window shows what a fresh redraw shows";
    Window_SavePng(Window_CapturePixels(window), SKELVANE_ANALYSIS_SHOTS, "name-paracetamol");
}

// Names converted one after another stand side by side, each with its caption, on free paper;
// the window shows each new caption whole as soon as it is placed.
TEST_F(NameToStructureWindowTest, EachConvertedNameLandsBesideTheLastAndIsDrawnWhole) {
    SVDrawing* drawing = document->CurrentDrawing();
    std::vector<DRect> placed;
    for (const char* name : {"3,6-dimethyloctane", "ethanol", "ethanol"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Convert(name));
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
        const analysiswin::RedrawDifference unlike = analysiswin::UnlikeRedraw(document, window);
        EXPECT_EQ(unlike.pixels, 0u) << "the window shows the new caption whole: " << unlike;
        SvSelection* selection = Drawing_UserSelection(drawing, true);
        ASSERT_NE(selection, nullptr);
        const DRect bounds = selection->Bounds();
        for (const DRect& before : placed) {
            EXPECT_FALSE(DRect_Overlap(bounds, before)) << "the new structure and caption lie on free paper";
            EXPECT_GT(bounds.left, before.left) << "beside the last, to its right";
        }
        placed.push_back(bounds);
    }
    Shot("name-beside-last");
}

// However many names are converted, each structure with its caption lands wholly on the page and
// in sight: when the row beside the others is full, the next goes to free paper in another row,
// and the window shows it as a fresh redraw does.
TEST_F(NameToStructureWindowTest, ConvertedStructuresStayOnThePageInSightWhenTheRowIsFull) {
    SVDrawing* drawing = document->CurrentDrawing();
    const DRect page = document->DrawingArea();
    const DRect shown = drawing->View()->PixelRectToDoc(document->GetDrawingAreaInWindow());
    std::vector<DRect> placed;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Convert("caffeine"));
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
        SvSelection* selection = Drawing_UserSelection(drawing, true);
        ASSERT_NE(selection, nullptr);
        const DRect b = selection->Bounds();
        for (const DRect& limit : {page, shown}) {
            EXPECT_GE(b.left, limit.left);
            EXPECT_LE(b.right, limit.right);
            EXPECT_GE(b.top, limit.top);
            EXPECT_LE(b.bottom, limit.bottom);
        }
        if (i == 1) EXPECT_FALSE(DRect_Overlap(b, placed[0])) << "the second lies on free paper";
        placed.push_back(b);
        EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u);
    }
    Shot("name-caffeine-in-sight");
}

// An amine from a name has its label in formula style (the count lowered) like a typed label, so
// its hashed wedge is drawn up to the label and not under a caption-sized text.
TEST_F(NameToStructureWindowTest, AnAmineLabelIsInFormulaStyleAndItsWedgeStaysInSight) {
    ASSERT_TRUE(Convert("(S)-1-phenylethanamine"));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    SVAtom* nitrogen = nullptr;
    for (SVAtom* a : Atoms())
        if (SVAtom::HasLabelText(a)) nitrogen = a;
    ASSERT_NE(nitrogen, nullptr);
    EXPECT_EQ(nitrogen->Label()->Text(), "NH2");
    auto* label = dynamic_cast<SVText*>(nitrogen->Label());
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->StyleRuns().empty());
    for (const TextStyleRun& run : label->StyleRuns()) {
        EXPECT_EQ(run.face & 0x60, 0x60) << "formula style: the 2 is lowered";
        EXPECT_EQ(run.size, document->CurrentDrawing()->Setting(SVSettingId::LabelSize).doubleValue);
    }
    ASSERT_EQ(nitrogen->bonds.size(), 1u);
    SVBond* wedge = nitrogen->bonds[0];
    document->UnselectAllQuietly();
    Repaint();
    const WindowPixels shot = Window_CapturePixels(window);
    Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "name-amine-wedge");
    EXPECT_GT(InkAtMiddle(shot, wedge), 0) << "the wedge to the NH2 is drawn, display type " << int(wedge->displayType);
}

// Convert Structure to Name with the converted structure and its caption selected: the caption is
// a name, not a label, so nothing is warned about and no warning goes into the saved file.
TEST_F(NameToStructureWindowTest, NamingAConvertedStructureWithItsCaptionWarnsOfNothing) {
    NamingSearchFolders folders;
    folders.programFolder = std::string(SKELVANE_TAVLEX_STAGE) + "\\";
    folders.itemsFolder = "stage\\no-such-folder\\";
    StructureToName_SetSearchFoldersForTests(&folders);
    for (const char* name : {"3,6-dimethyloctane", "2-methylpropan-2-ol", "benzene"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Convert(name));
        ASSERT_EQ(Captions().size(), 1u);
        ASSERT_TRUE(Selected(Captions()[0])) << "structure and caption selected";
        int dialogs = 0;
        for (int i = 0; i < 4; ++i)
            recorder.modalScripts.push_back([&dialogs](HWND dialog) {
                ++dialogs;
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
        recorder.modalScripts.clear();
        EXPECT_EQ(dialogs, 0) << "no warnings walk";
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
        EXPECT_EQ(Captions().size(), 2u) << "the name given back as a second caption";
        if (std::string(name) == "3,6-dimethyloctane") Shot("name-and-name-back");
        std::string bytes;
        VwOutStreamString stream(bytes);
        ASSERT_EQ(Document_WriteSVXStream(Drawing_AllObjects(document->CurrentDrawing(), false), &stream, nullptr), 0);
        EXPECT_EQ(bytes.find("interpret this label"), std::string::npos);
        EXPECT_EQ(bytes.find("unassignable charges"), std::string::npos);
        for (SVText* caption : Captions()) EXPECT_EQ(Docio_WriterHost().warning(*caption), "") << caption->Characters();
        while (!document->CurrentDrawing()->Objects().empty() && document->CanUndo()) document->Undo();
    }
}

// Methanol as Name to Structure draws it (a bare carbon bonded to a labelled OH) is no "isolated
// bond": the check is for a lone line between two bare carbons. Before, the labelled oxygen kept
// the bare atom's node type and the check took it for a bare carbon.
TEST_F(NameToStructureWindowTest, MethanolIsNoIsolatedBond) {
    for (const char* name : {"methanol", "methylamine", "chloromethane"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Convert(name));
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
        SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), true);
        all->ForgetCaches();
        auto* analysis = dynamic_cast<ChemicalAnalysis*>(all->Analysis());
        ASSERT_NE(analysis, nullptr);
        for (const AnalysisProblem& problem : analysis->Problems())
            EXPECT_NE(problem.kind, AnalysisKind::IsolatedBond) << problem.text;
        while (!document->CurrentDrawing()->Objects().empty() && document->CanUndo()) document->Undo();
    }
}

} // namespace
