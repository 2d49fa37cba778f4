// Convert Structure to Name the way a user runs it: a structure drawn in a document window of
// the program's frame, selected with the marquee, then Alt+Shift+Ctrl+N through the program's
// accelerator table. With a stand-in library whose answers the test sets, the caption, its
// styles, the atom numbers, the error messages and the undo step are checked; with the build's
// own library a drawn benzene ring is named. Screenshots go under the build folder
// (analysis-shots).
#include "analysis/StructureToName.h"
#include "analysis/StructureToNameLibrary.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "document/selection/DrawingSelections.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "text/SVText.h"

#include <sstream>

namespace {
using SetAnswer = void (*)(const char*, const char*, const char*, const char*);
using LastMolfile = const char* (*)(int*);

class StructureToNameWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // The second search folder is given a name that should not exist, so the library can only come
    // from the folder passed in. That folder comes without a trailing backslash, which is added
    // here.
    void UseLibraryIn(const char* folder) {
        NamingSearchFolders folders;
        folders.programFolder = std::string(folder) + "\\";
        folders.itemsFolder = "stage\\no-such-folder\\";
        StructureToName_SetSearchFoldersForTests(&folders);
    }
    // The test's folders are withdrawn before the base class takes its own set-up down, so they do
    // not carry over into the next test.
    void TearDown() override {
        StructureToName_SetSearchFoldersForTests(nullptr);
        AnalysisWindowTest::TearDown();
    }
    // Loads the stand-in and sets what it answers.
    void StubAnswers(const char* name, const char* second, const char* numbers, const char* message) {
        // An ASSERT in a helper leaves only the helper: after a failure here the test body still
        // runs on, with no answer set.
        UseLibraryIn(SKELVANE_TAVLEX_STUB);
        ASSERT_EQ(StructureToName_LoadLibrary(), 0);
        HMODULE stub = GetModuleHandleA("tavlex.dll");
        ASSERT_NE(stub, nullptr);
        auto set = reinterpret_cast<SetAnswer>(reinterpret_cast<void*>(GetProcAddress(stub, "TavlexStub_SetAnswer")));
        ASSERT_NE(set, nullptr) << "the stand-in is loaded";
        set(name, second, numbers, message);
    }
    std::string StubMolfile() {
        auto last = reinterpret_cast<LastMolfile>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("tavlex.dll"), "TavlexStub_LastMolfile")));
        return last ? last(nullptr) : std::string();
    }
    // Texts that belong to an atom are left out, so only free-standing ones count. The order is
    // the drawing's own; a test with two captions tells them apart by pointer.
    std::vector<SVText*> Captions() const {
        std::vector<SVText*> texts;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Text))
            if (auto* text = dynamic_cast<SVText*>(o); text && !text->OwnerAtom()) texts.push_back(text);
        return texts;
    }
    // A chain of four carbons drawn with the chain tool's clicks is too fiddly here: it is
    // drawn by the document's own calls, from left to right, and selected with the marquee.
    std::vector<SVAtom*> DrawChainAndSelectIt() {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> chain;
        // DPoint takes y first, then x. The atoms get x = 2000, 2433, 2866 and 3299 with y going
        // 3000, 3250, 3000, 3250, so an atom's index in the chain is also its rank from the left.
        // The numbering check relies on that.
        for (int i = 0; i < 4; ++i)
            chain.push_back(drawing->CreateAtom(DPoint{3000.0 + (i % 2) * 250, 2000.0 + 433 * i}, nullptr, -1));
        for (int i = 0; i < 3; ++i) drawing->CreateBond(chain[size_t(i)], chain[size_t(i) + 1], 1, 1, -1, -1, -1);
        // Closes the drawing as an undo step of its own. Without it the naming could not be
        // counted, or undone, separately from the chain.
        document->CommitPendingUndo();
        Document_SetTool(document, TypeToolLasso, 1);
        // The drag has to enclose the whole chain; anyone moving the atoms must keep them inside
        // this rectangle.
        Mouse(At(20, 20), At(560, 460));
        return chain;
    }
};

// The x coordinates of the molfile's atoms, in molfile order.
std::vector<double> MolfileXs(const std::string& molfile) {
    // Three header lines are skipped, then the counts line is read, whose first three columns hold
    // the number of atoms. Each atom line has its x in the first ten columns. A molfile cut short
    // gives fewer values, so callers check the size before indexing; a counts line without a
    // number throws.
    std::istringstream in(molfile);
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(in, line);
    std::getline(in, line);
    const int atoms = std::stoi(line.substr(0, 3));
    std::vector<double> xs;
    for (int i = 0; i < atoms && std::getline(in, line); ++i) xs.push_back(std::stod(line.substr(0, 10)));
    return xs;
}

TEST_F(StructureToNameWindowTest, TheNameBecomesAStyledCaptionBelowAndTheAtomsGetTheLibrarysNumbers) {
    // The marks are taken out of the shown text and become styles: # to ! is italic, % to &
    // superscript, and $ puts the next letter in font 7. In the numbers, underscores separate the
    // entries and a dash leaves its atom without one.
    StubAnswers("#N!-methyl1%2&$a", "", "1_2_-_3", "");
    const std::vector<SVAtom*> chain = DrawChainAndSelectIt();
    const size_t steps = document->UndoDepth();
    double lowest = 0, left = 1e9, right = -1e9;
    for (SVAtom* atom : chain) {
        // y grows downwards, so the largest y belongs to the lowest atom, here 3250.
        lowest = std::max(lowest, atom->position.y);
        left = std::min(left, atom->position.x);
        right = std::max(right, atom->position.x);
    }

    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const std::vector<SVText*> captions = Captions();
    ASSERT_EQ(captions.size(), 1u);
    SVText* caption = captions[0];
    EXPECT_EQ(caption->Text(), "N-methyl12a");
    DRect box;
    caption->GetBounds(box);
    EXPECT_GT(box.top, lowest) << "the caption is under the structure";
    // The chain's middle is (2000 + 3299) / 2 = 2649.5; the tolerance is in document units.
    EXPECT_NEAR((box.left + box.right) / 2, (left + right) / 2, 200) << "and centred on it";
    // Italic N, superscript 2, the a in font 7.
    auto runAt = [&](int32_t position) { return caption->StyleRuns()[Runs_IndexAt(caption->StyleRuns(), position)]; };
    // Positions count in the text without marks: N is 0, the hyphen 1, the digits 8 and 9, the a
    // 10. Each style is also checked on a neighbouring character, so a run that is too long fails
    // as well.
    EXPECT_TRUE(runAt(0).face & 2);
    EXPECT_FALSE(runAt(1).face & 2);
    EXPECT_TRUE(runAt(9).face & 64);
    EXPECT_FALSE(runAt(8).face & 64);
    EXPECT_EQ(runAt(10).font, 7);
    EXPECT_NE(runAt(9).font, 7);

    // Molfile atoms 1, 2 and 4 get 1, 2 and 3; atom 3 none. The molfile's order is read from the
    // x coordinates the stand-in was sent.
    const std::vector<double> xs = MolfileXs(StubMolfile());
    ASSERT_EQ(xs.size(), 4u);
    const char* expected[4] = {"1", "2", "", "3"};
    for (size_t n = 0; n < 4; ++n) {
        // The rank is the number of atoms further left. If the first molfile atom were the
        // rightmost, three x values would be smaller and it would be chain[3]. Only the order is
        // compared, so the molfile's scale does not matter, but the x values must differ.
        const size_t rank = size_t(std::count_if(xs.begin(), xs.end(), [&](double x) { return x < xs[n]; }));
        EXPECT_EQ(chain[rank]->numberText, expected[n]) << "molfile atom " << n + 1;
    }
    Repaint();
    WindowPixels shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "name-caption"));

    // Caption and atom numbers have to share a single step, or the one Undo below would leave one
    // of them behind.
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    document->Undo();
    EXPECT_TRUE(Captions().empty()) << "one undo takes the caption";
    for (SVAtom* atom : chain) EXPECT_EQ(atom->numberText, "") << "and the numbers";
}

// The structure selected without the caption it already has (a marquee round its atoms only):
// the new name goes below that caption, not over it, and one undo takes only the new one.
TEST_F(StructureToNameWindowTest, ANameGoesBelowTheCaptionTheStructureAlreadyHas) {
    StubAnswers("quercetin", "", "", "");
    const std::vector<SVAtom*> chain = DrawChainAndSelectIt();
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    ASSERT_EQ(Captions().size(), 1u);
    SVText* first = Captions()[0];
    DRect firstBox;
    first->GetBounds(firstBox);

    double lowest = 0;
    for (SVAtom* atom : chain) lowest = std::max(lowest, atom->position.y);
    Mouse(At(5, 5), At(5, 5)); // nothing selected
    // Again y first: the corner is level with the lowest atom and at x = 3500, right of the last
    // atom at 3299. The marquee ends six pixels below that, enough to enclose the atom without
    // taking the caption.
    const POINT corner = ClientOf(DPoint{lowest, 3500.0});
    Mouse(At(20, 20), POINT{corner.x, corner.y + 6});
    // Guards the test's premise: with the old caption selected too, this would be a different
    // case.
    ASSERT_EQ(first->SelectedPartCount(), 0) << "only the structure is selected";

    StubAnswers("2-(3,4-Dihydroxyphenyl)-3,5,7-trihydroxy-4#H!-chromen-4-one", "", "", "");
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    const std::vector<SVText*> captions = Captions();
    ASSERT_EQ(captions.size(), 2u);
    SVText* second = captions[0] == first ? captions[1] : captions[0];
    DRect box;
    second->GetBounds(box);
    EXPECT_GE(box.top, firstBox.bottom) << "the new name is below the old caption, clear of it";
    EXPECT_NEAR((box.left + box.right) / 2, (firstBox.left + firstBox.right) / 2, 200) << "both centred";
    first->GetBounds(box);
    EXPECT_EQ(box.top, firstBox.top) << "the old caption stays where it was";
    const analysiswin::RedrawDifference unlike = analysiswin::UnlikeRedraw(document, window);
    EXPECT_EQ(unlike.pixels, 0u) << "the window shows the moved name as a fresh redraw does: " << unlike;
    Shot("name-below-caption");

    DRect placed;
    second->GetBounds(placed);
    document->Undo();
    ASSERT_EQ(Captions().size(), 1u) << "one undo takes the new name";
    EXPECT_EQ(Captions()[0], first);
    document->Redo();
    ASSERT_EQ(Captions().size(), 2u);
    // The caption brought back is found as the one that is not the first, so the test does not
    // require redo to restore the same object.
    for (SVText* caption : Captions()) {
        if (caption == first) continue;
        caption->GetBounds(box);
        EXPECT_NEAR(box.top, placed.top, 1) << "redo puts the name back below the old caption";
    }
}

TEST_F(StructureToNameWindowTest, LibraryErrorsAreShownAndAddNothing) {
    // For ERR-250 the program shows its own wording and ignores the library's; for the other two
    // it shows what follows the equals sign.
    const struct {
        const char* name;
        const char* message;
        const char* shown;
    } cases[] = {
        {"", "ERR-250 = whatever the library says", "Ring system(s) too complex"},
        {"", "ERR-219 = Unsupported bonding", "Unsupported bonding"}, // no ring marker, no curve
        {"", "ERR-301 = Valence problem", "Valence problem"},
    };
    DrawChainAndSelectIt();
    for (const auto& c : cases) {
        StubAnswers(c.name, "", "", c.message);
        // Alerts add up over the cases, so both counts are taken afresh for each one.
        const size_t steps = document->UndoDepth(), alerts = recorder.Count(UiEvent::kAlert);
        ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1) << c.message;
        EXPECT_EQ(LastAlertText(), c.shown);
        EXPECT_TRUE(Captions().empty()) << c.message;
        EXPECT_EQ(document->UndoDepth(), steps) << c.message;
    }
}

TEST_F(StructureToNameWindowTest, AReadOnlyDocumentIsStillNamedForTheExport) {
    StubAnswers("", "butane", "", "");
    DrawChainAndSelectIt();
    // Set only after the chain is drawn and selected, since those steps edit the document.
    Document_SetReadOnly(document, true);
    SvAllObjects all(document->CurrentDrawing(), false);
    std::string text;
    EXPECT_EQ(Export_StructureName(all, text), noErr);
    EXPECT_EQ(text, "butane") << "the second name when the first is empty";
    Document_SetReadOnly(document, false);
}

TEST_F(StructureToNameWindowTest, TheFirstNamingOfARunShowsTheEngineNoticeForTwoSeconds) {
    StubAnswers("butane", "", "", "");
    DrawChainAndSelectIt();
    // An earlier test in the same process may already have used up the notice, so it is made due
    // again. For the same reason the count is compared with its value before.
    StructureToName_ForgetNoticeForTests();
    const int before = StructureToName_LastNoticeForTests().count;
    DWORD start = GetTickCount();
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    const DWORD firstTook = GetTickCount() - start;
    // GetTickCount moves in steps of some 10 to 16 ms, so the bound lies a little below 2000.
    EXPECT_GE(firstTook, 1900u) << "the notice stays two seconds";
    const NamingNoticeSeen notice = StructureToName_LastNoticeForTests();
    ASSERT_EQ(notice.count, before + 1);
    EXPECT_NE(notice.text.find("version 2.2"), std::string::npos) << notice.text;
    // The expected size is a client area of 650 by 145 plus a dialog frame on either side.
    EXPECT_EQ(notice.width, 650 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(notice.height, 145 + 2 * GetSystemMetrics(SM_CYDLGFRAME));
    EXPECT_FALSE(notice.windowLeftOpen) << "closed afterwards";
    ASSERT_EQ(Captions().size(), 1u);

    // The structure selected again (the caption became the selection).
    document->UnselectAllQuietly();
    for (SVAtom* atom : Atoms()) atom->SetSelected(true);
    for (SVBond* bond : Bonds()) bond->SetSelected(true);
    start = GetTickCount();
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    EXPECT_LT(GetTickCount() - start, 1500u) << "once a run";
    EXPECT_EQ(StructureToName_LastNoticeForTests().count, notice.count);
    // Naming the same structure again adds a second caption and does not replace the first.
    EXPECT_EQ(Captions().size(), 2u);
}

TEST_F(StructureToNameWindowTest, StopAtTheDrawingsProblemsNamesNothing) {
    StubAnswers("pentane", "", "", "");
    // A carbon with five bonds: the warnings come up before the library is asked.
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* centre = drawing->CreateAtom(DPoint{3000, 3000}, nullptr, -1);
    for (int i = 0; i < 5; ++i) {
        // The arms stand 1.2566 radians (72 degrees) apart on a circle of radius 420, so no two of
        // them coincide.
        SVAtom* arm = drawing->CreateAtom(DPoint{3000 + 420 * std::sin(i * 1.2566), 3000 + 420 * std::cos(i * 1.2566)},
                                          nullptr, -1);
        drawing->CreateBond(centre, arm, 1, 1, -1, -1, -1);
    }
    document->CommitPendingUndo();
    Document_SetTool(document, TypeToolLasso, 1);
    Mouse(At(20, 20), At(560, 460));
    int calls = 0;
    auto last = reinterpret_cast<LastMolfile>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("tavlex.dll"), "TavlexStub_LastMolfile")));
    ASSERT_NE(last, nullptr);
    last(&calls);
    int dialogs = 0;
    recorder.modalScripts.push_back([&dialogs](HWND dialog) {
        ++dialogs;
        // Posted and not sent, so the script returns before the dialog handles the button and
        // closes.
        PostMessageA(dialog, WM_COMMAND, 2, 0); // Stop
    });
    const size_t steps = document->UndoDepth();
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    // The script holds a reference to a local variable and must not outlive this test; left in
    // place, it could also answer a later dialog.
    recorder.modalScripts.clear();
    EXPECT_EQ(dialogs, 1) << "the problem is shown";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "Stop is not an error";
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(document->UndoDepth(), steps);
    int callsAfter = 0;
    last(&callsAfter);
    EXPECT_EQ(callsAfter, calls) << "the library was not asked";
}

TEST_F(StructureToNameWindowTest, AboutTavlexShowsTheEnginesVersion) {
    StubAnswers("", "", "", "");
    std::string shown;
    recorder.modalScripts.push_back([&shown](HWND dialog) {
        char text[300] = {};
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        shown = text;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    // SendMessage returns only when the command has been handled, the modal dialog included, so
    // the text is filled in by the time it is checked.
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdAboutNamingEngine, 0);
    analysiswin::Pump();
    recorder.modalScripts.clear();
    EXPECT_NE(shown.find("Tavlex naming engine, version 2.2"), std::string::npos) << shown;
}

TEST_F(StructureToNameWindowTest, TheBuildsLibraryNamesADrawnBenzeneRing) {
    UseLibraryIn(SKELVANE_TAVLEX_STAGE);
    DrawBentRingAndSelectIt();
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << (recorder.events.empty() ? "" : LastAlertText());
    ASSERT_EQ(Captions().size(), 1u);
    EXPECT_EQ(Captions()[0]->Text(), "Benzene");
    Repaint();
    WindowPixels shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "name-benzene"));
}

} // namespace
