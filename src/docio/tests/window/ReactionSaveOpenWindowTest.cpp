// Documents saved and opened again through the File menu of the program's frame, as a user does
// it: a drawn reaction whose atoms were mapped by Structure > Map Reaction Atoms keeps its atom
// pairs through File > Save As (SVX and SVXML), Close and File > Open; and a spectrum file opened by
// File > Open is saved by File > Save after the question whether to keep its format or write an
// SVX file beside it. The window's pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/BracketAnalysis.h"
#include "docio/ReactionMap.h"
#include "analysis/ReactionMapping.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/DocumentWriter.h"
#include "docio/portable/CSVXProperty.h"
#include "docio/portable/CSVXObject.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "text/SVAltGroup.h"
#include "framework/FileSpec.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "graphics/portable/GraphicTypes.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/SaveAs.h"
#include "text/SVText.h"

namespace {

using analysiswin::Pump;


using docio_window::ChosenPath;
using docio_window::FileText;
using docio_window::TempPath;
using docio_window::kMenuOpen;
using docio_window::kMenuSave;
using docio_window::kMenuSaveAs;
using docio_window::kBond;
using docio_window::Exists;

// The map's pairs as the positions of their two atoms, by number; the IDs of a reopened document
// are its own.
std::string PairsByPosition(const SVDrawing& drawing) {
    std::ostringstream out;
    for (int32_t k = 1; k <= ReactionMap_PairCount(drawing); ++k) {
        SVAtom* first = ReactionMap_AtomWithNumber(drawing, k);
        SVAtom* partner = first ? ReactionMap_PartnerOf(*first) : nullptr;
        if (!first || !partner) continue;
        out << k << ": " << first->position.y << ',' << first->position.x << " -> " << partner->position.y << ','
            << partner->position.x << '\n';
    }
    return out.str();
}

class DocumentSaveOpenWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // The frame stays for the other suites of this program.
    static void TearDownTestSuite() {}
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        savedDisplay_ = Prefs_App().displayReactionMapping;
        savedAutomatic_ = Prefs_App().automaticReactionMapping;
        Prefs_App().displayReactionMapping = 0;
        Prefs_App().automaticReactionMapping = 0;
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
    }
    void TearDown() override {
        docio_window::CloseUnasked();
        dialogs_.reset();
        Prefs_App().displayReactionMapping = savedDisplay_;
        Prefs_App().automaticReactionMapping = savedAutomatic_;
        for (const std::string& path : written_) DeleteFileA(path.c_str());
        AnalysisWindowTest::TearDown();
    }
    static void Menu(WPARAM command) { docio_window::FrameCommand(command); }
    std::string Written(const std::string& name) {
        const std::string path = TempPath(name);
        DeleteFileA(path.c_str());
        written_.push_back(path);
        return path;
    }
    std::vector<SVAtom*> Chain(double y, double x, const std::vector<int8_t>& orders) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> atoms;
        for (size_t i = 0; i <= orders.size(); ++i)
            atoms.push_back(drawing->CreateAtom(DPoint{y + (i % 2) * kBond / 2, x + kBond * double(i)}, nullptr, -1));
        for (size_t i = 0; i < orders.size(); ++i)
            drawing->CreateBond(atoms[i], atoms[i + 1], orders[i], orders[i], -1, -1, -1);
        return atoms;
    }
    // Propene, a straight reaction arrow and propane, mapped by the menu command.
    void DrawMappedReaction() {
        Chain(3000, 1500, {1, 2});
        Chain(3000, 4500, {1, 1});
        int32_t code = 0;
        while (code < 128 && !(GraphicType_Flags(code) & GraphicFlag::StraightArrow)) ++code;
        SVArrow* arrow = Drawing_CreateGraphic(document->CurrentDrawing(), code);
        ASSERT_TRUE(arrow);
        arrow->SetPoints(DPoint{3100, 4100}, DPoint{3100, 2600}); // head, tail
        arrow->BuildGeometry();
        document->CommitPendingUndo();
        document->UnselectAllQuietly();
        for (SVObject* o : document->CurrentDrawing()->Objects()) o->SetSelected(true);
        Menu(kCmdMapReactionAtoms);
        document->CommitPendingUndo();
        document->UnselectAllQuietly();
        document->SetModified();
    }
    void Shot(Document* shown, const std::string& name) {
        EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*shown), SKELVANE_DOCIO_SHOTS, name));
    }

    std::vector<std::string> written_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
    uint8_t savedDisplay_ = 0, savedAutomatic_ = 0;
};

TEST_F(DocumentSaveOpenWindowTest, MappedReactionKeepsItsAtomPairsThroughSaveCloseAndOpen) {
    DrawMappedReaction();
    const std::string pairs = PairsByPosition(*document->CurrentDrawing());
    ASSERT_EQ(ReactionMap_PairCount(*document->CurrentDrawing()), 3) << "the command mapped propene onto propane";
    for (const char* name : {"mapped-reaction.svx", "mapped-reaction.svxml"}) {
        SCOPED_TRACE(name);
        Document* drawn = Document_First();
        ASSERT_NE(drawn, nullptr);
        DocWindow_Select(drawn->Port());
        ChosenPath() = Written(name);
        Menu(kMenuSaveAs);
        ASSERT_TRUE(Exists(ChosenPath())) << "Save wrote the file";
        Document* opened = docio_window::CloseAndOpenAgain();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        EXPECT_EQ(PairsByPosition(*opened->CurrentDrawing()), pairs);
        EXPECT_EQ(opened->UndoDepth(), 0u) << "opening posts nothing to undo";
        document = opened;
    }
    Prefs_App().displayReactionMapping = 1;
    Shot(document, "reaction-map-reopened");
}

// The Save of a document read from a spectrum file asks (dialog 305, shown over the frame) whether
// to write the original format or an SVX file; SVX writes the file beside the spectrum file and
// binds the document to it, and the spectrum opens again from it.
TEST_F(DocumentSaveOpenWindowTest, SaveOfAnOpenedSpectrumFileAsksAndWritesSVXBesideIt) {
    const std::string jdx = Written("opened-bands.jdx");
    const std::string svx = Written("opened-bands.svx");
    std::ofstream(jdx, std::ios::binary) << FileText(std::string(SKELVANE_DOCIO_TEST_DATA) + "/two-bands.jdx");
    docwin::CloseDocuments();
    ChosenPath() = jdx;
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::PictureLike).size(), 1u);
    opened->SetModified();

    bool visible = false, originalEnabled = true;
    recorder.modalScripts.push_back([&](HWND dialog) {
        visible = IsWindowVisible(dialog) != 0;
        originalEnabled = IsWindowEnabled(GetDlgItem(dialog, kItemSaveOriginal)) != 0;
        PostMessageA(dialog, WM_COMMAND, kItemSaveSvx, 0);
    });
    Menu(kMenuSave);
    EXPECT_TRUE(recorder.modalScripts.empty()) << "the question was asked";
    EXPECT_TRUE(visible);
    EXPECT_FALSE(originalEnabled) << "no spectrum file writer: only SVX";
    ASSERT_TRUE(Exists(svx));
    EXPECT_EQ(FileText(svx).substr(0, 8), "VjSV0100");
    EXPECT_EQ(opened->FileSpec()->GetFileName(), "opened-bands.svx");
    EXPECT_FALSE(opened->IsModified());

    ChosenPath() = svx;
    Document* reopened = docio_window::CloseAndOpenAgain();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->CurrentDrawing()->KindList(SVObjectKind::PictureLike).size(), 1u);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// A named alternative group with its two alternatives and a structure whose atom is labelled with
// the group's title keeps title, boxes, alternatives and the label's binding through File > Save
// As (SVX and SVXML), Close and File > Open.
TEST_F(DocumentSaveOpenWindowTest, AlternativeGroupKeepsItsAlternativesThroughSaveCloseAndOpen) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVAltGroup* group = Drawing_CreateAltGroupAt(drawing, DPoint{1500, 1500}, -1);
    ASSERT_TRUE(group);
    group->SetText("R1");
    group->ContentBox() = DRect{1500, 1500, 3300, 3300};
    group->FitFrame();
    for (double y : {1900.0, 2700.0}) Chain(y, 1800, {1})[0]->nodeType = NodeType::ConnectionPoint;
    std::vector<SVAtom*> user = Chain(2400, 4500, {1, 1});
    auto* label = dynamic_cast<SVText*>(user[2]->CreateLabel(nullptr));
    ASSERT_TRUE(label);
    label->SetText("R1");
    user[2]->nodeType = NodeType::LabelAuto;
    AltGroup_BindAllLabels(drawing);
    ASSERT_EQ(user[2]->altGroup, group);
    document->CommitPendingUndo();
    document->UnselectAllQuietly();
    document->SetModified();
    const DRect title = group->TitleBox(), content = group->ContentBox();
    Shot(document, "alternative-group-drawn");

    for (const char* name : {"alternative-group.svx", "alternative-group.svxml"}) {
        SCOPED_TRACE(name);
        // SVXML keeps lengths to 1/100 point.
        const double tolerance = std::string(name).find("svxml") != std::string::npos ? 0.21 : 0.01;
        Document* drawn = Document_First();
        ASSERT_NE(drawn, nullptr);
        DocWindow_Select(drawn->Port());
        ChosenPath() = Written(name);
        Menu(kMenuSaveAs);
        ASSERT_TRUE(Exists(ChosenPath())) << "Save wrote the file";
        Document* opened = docio_window::CloseAndOpenAgain();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        EXPECT_EQ(opened->UndoDepth(), 0u) << "opening posts nothing to undo";
        SVAltGroup* reopened = nullptr;
        SVAtom* bound = nullptr;
        for (SVObject* object : opened->CurrentDrawing()->Objects()) {
            if (auto* g = dynamic_cast<SVAltGroup*>(object)) reopened = g;
            if (object->Kind() == SVObjectKind::Atom && static_cast<SVAtom*>(object)->altGroup) bound = static_cast<SVAtom*>(object);
        }
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->Characters(), "R1");
        EXPECT_NEAR(reopened->TitleBox().top, title.top, tolerance);
        EXPECT_NEAR(reopened->TitleBox().right, title.right, tolerance);
        EXPECT_NEAR(reopened->ContentBox().bottom, content.bottom, tolerance);
        EXPECT_NEAR(reopened->ContentBox().right, content.right, tolerance);
        const AltGroupMembers members(reopened);
        EXPECT_EQ(members.status, 0);
        EXPECT_EQ(members.fragments.size(), 2u);
        ASSERT_NE(bound, nullptr) << "the R1 label is bound to the group again";
        EXPECT_EQ(bound->altGroup, reopened);
        document = opened;
    }
    Shot(document, "alternative-group-reopened");
}

// A methyl drawn in brackets with the bracket tool and marked as a group repeated three times is
// saved with its bracketed group (the enclosed atom, the usage and count, both brackets and the
// bond crossing them) and opens again with brackets, usage and count.
TEST_F(DocumentSaveOpenWindowTest, BracketedGroupIsSavedWithWhatItEncloses) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* outer = drawing->CreateAtom(DPoint{3250, 1970}, nullptr, -1);
    SVAtom* silicon = drawing->CreateAtom(DPoint{3000, 2400}, nullptr, -1);
    SVAtom* methyl = drawing->CreateAtom(DPoint{3250, 2830}, nullptr, -1);
    drawing->CreateBond(outer, silicon, 1, 1, -1, -1, -1);
    SVBond* crossing = drawing->CreateBond(silicon, methyl, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    Document_SetTool(document, TypeToolArrow, 39); // square brackets, drawn as a pair and split
    const POINT m = ClientOf(methyl->position);
    Mouse(POINT{m.x - 14, m.y - 20}, POINT{m.x + 14, m.y + 20});
    ASSERT_EQ(Graphics().size(), 2u);
    for (SVArrow* bracket : Graphics()) bracket->SetBracketUsage(16);
    SVArrow* right = Graphics()[0]->first.x > Graphics()[1]->first.x ? Graphics()[0] : Graphics()[1];
    right->AttachTag("bracketusage", SVObjectTag::MakeStringTag(drawing, "bracketusage", "3"), true);
    document->CommitPendingUndo();
    document->UnselectAllQuietly();
    document->SetModified();

    DocWindow_Select(document->Port());
    ChosenPath() = Written("bracketed-group.svx");
    Menu(kMenuSaveAs);
    ASSERT_TRUE(Exists(ChosenPath()));
    const std::string saved = FileText(ChosenPath());
    std::unique_ptr<CSVXObject> tree;
    ASSERT_EQ(ReadInterchangeTreeFromBytes(saved.data(), static_cast<uint32_t>(saved.size()), tree), 0);
    const CSVXObject* page = tree->ChildrenOfTag(SVXObj::Page).begin()->second.get();
    const auto groups = page->ChildrenOfTag(SVXObj::BracketedGroup);
    ASSERT_EQ(std::distance(groups.begin(), groups.end()), 1);
    const CSVXObject& group = *groups.begin()->second;
    const CSVXProperty* enclosed = group.FindProperty(SVXProp::BracketedObjectIDs);
    ASSERT_TRUE(enclosed);
    EXPECT_EQ(enclosed->Length(), 4) << "one atom enclosed";
    const CSVXValues<uint8_t> b = enclosed->Bytes();
    const uint32_t id = b.size() == 4 ? b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24 : enclosed->PayloadWord();
    EXPECT_EQ(id, static_cast<uint32_t>(methyl->ID()));
    EXPECT_EQ(group.GetPropertyValue(SVXProp::BracketUsage), 16u);
    EXPECT_TRUE(group.HasProperty(SVXProp::RepeatCount));
    std::set<int32_t> graphics, bonds, inner;
    for (const auto& attachment : group.ChildrenOfTag(SVXObj::BracketAttachment)) {
        graphics.insert(static_cast<int32_t>(attachment.second->GetPropertyValue(SVXProp::GraphicID)));
        for (const auto& bond : attachment.second->ChildrenOfTag(SVXObj::CrossingBond)) {
            bonds.insert(static_cast<int32_t>(bond.second->GetPropertyValue(SVXProp::BondID)));
            inner.insert(static_cast<int32_t>(bond.second->GetPropertyValue(SVXProp::InnerAtomID)));
        }
    }
    EXPECT_EQ(graphics, (std::set<int32_t>{Graphics()[0]->ID(), Graphics()[1]->ID()}));
    EXPECT_EQ(bonds, std::set<int32_t>{crossing->ID()});
    EXPECT_EQ(inner, std::set<int32_t>{methyl->ID()});

    Document* opened = docio_window::CloseAndOpenAgain();
    ASSERT_NE(opened, nullptr);
    document = opened;
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_EQ(Graphics().size(), 2u);
    std::string count;
    for (SVArrow* bracket : Graphics()) {
        EXPECT_EQ(bracket->bracketUsage, 16);
        if (const SVObjectTag* tag = SVObjectTag::Of(bracket->FindTag("bracketusage"))) count = tag->StringValue();
    }
    EXPECT_EQ(count, "3");
    BracketAnalysis* analysis = Selection_BracketAnalysis(*Drawing_AllObjects(opened->CurrentDrawing(), false));
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->Groups().size(), 1u);
}

} // namespace
