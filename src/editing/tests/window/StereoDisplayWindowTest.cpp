// Show Stereochemistry (Object menu) through the program's frame: with nothing selected it
// toggles the document's settings; with a selection it assigns the descriptors of the selected
// atoms and bonds and switches their display; the descriptor texts.
#include <gtest/gtest.h>

#include <vector>

#define SKELVANE_ANALYSIS_SHOTS SKELVANE_EDITING_SHOTS
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "document/SVSettings.h"
#include "editing/commands/LabelCommands.h"
#include "editing/commands/StereoDisplay.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

TEST(StereoDescriptorText, TablesOfTheCodes) {
    const char* atoms[] = {"", "", "(R)", "(S)", "(r)", "(s)", "", ""};
    for (int code = 0; code < 8; ++code) EXPECT_EQ(Stereo_AtomDescriptorText(code), atoms[code]) << code;
    EXPECT_EQ(Stereo_AtomDescriptorText(-1), "");
    const char* bonds[] = {"", "", "(E)", "(Z)", ""};
    for (int code = 0; code < 5; ++code) EXPECT_EQ(Stereo_BondDescriptorText(code), bonds[code]) << code;
}

class StereoDisplayWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        LabelCommands_Install();
    }
    // 2-butene drawn as a zigzag (trans) or with both methyls on one side (cis).
    SVBond* DrawButene(double x, bool trans) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> a;
        const DPoint points[] = {{3000, x}, {2760, x + 360}, {3000, x + 720}, trans ? DPoint{2760, x + 1080} : DPoint{3360, x + 900}};
        for (const DPoint& p : points) a.push_back(drawing->CreateAtom(p, nullptr, -1));
        if (!trans) a[0]->position = DPoint{3240, x + 0};
        drawing->CreateBond(a[0], a[1], 1, 1, -1, -1, -1);
        SVBond* middle = drawing->CreateBond(a[1], a[2], 2, 2, -1, -1, -1);
        drawing->CreateBond(a[2], a[3], 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        for (SVAtom* atom : a) atoms.push_back(atom);
        return middle;
    }
    void SelectAllObjects() {
        document->UnselectAllQuietly();
        for (SVAtom* a : Atoms()) a->SetSelected(true);
        for (SVBond* b : Bonds()) b->SetSelected(true);
    }
    void Command() {
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdShowStereochemistry, 0);
        Pump();
        document->CommitPendingUndo();
    }
    int32_t DocumentShows() const { return document->Setting(SVSettingId::ShowAtomStereo).intValue; }
    std::vector<SVAtom*> atoms;
};

TEST_F(StereoDisplayWindowTest, NothingSelectedTogglesTheDocumentsSettings) {
    DrawButene(2000, true);
    document->UnselectAllQuietly();
    const int32_t before = DocumentShows();
    Command();
    EXPECT_NE(DocumentShows(), before);
    EXPECT_EQ(document->Setting(SVSettingId::ShowBondStereo).intValue, DocumentShows());
    Command();
    EXPECT_EQ(DocumentShows(), before);
}

TEST_F(StereoDisplayWindowTest, SelectedDoubleBondsGetTheirDescriptorsAndShowThem) {
    SVBond* trans = DrawButene(2000, true);
    SVBond* cis = DrawButene(4000, false);
    SelectAllObjects();
    Command();
    EXPECT_EQ(trans->stereoDescriptor, 2) << "E";
    EXPECT_EQ(cis->stereoDescriptor, 3) << "Z";
    EXPECT_EQ(Stereo_BondDescriptorText(trans->stereoDescriptor), "(E)");
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, 1);
    EXPECT_EQ(atoms[0]->GetSetting(SVSettingId::ShowAtomStereo).intValue, 1);
    EXPECT_EQ(atoms[0]->stereoDescriptor, 1) << "no stereocentre";
    EXPECT_EQ(DocumentShows(), 1) << "the whole drawing was selected";
    Command();
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, 0) << "shown: the command hides";
}

TEST_F(StereoDisplayWindowTest, APartialSelectionLeavesTheDocumentsSettings) {
    SVBond* trans = DrawButene(2000, true);
    DrawButene(4000, false);
    document->UnselectAllQuietly();
    trans->SetSelected(true);
    for (SVAtom* a : {trans->atom1, trans->atom2}) a->SetSelected(true);
    const int32_t before = DocumentShows();
    Command();
    EXPECT_EQ(DocumentShows(), before);
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, 1);
    document->Undo();
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, before) << "undo takes the display back";
}

} // namespace
