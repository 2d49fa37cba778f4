// Documents of the older formats opened through the File menu as a user does it: a drawing
// saved by File > Save As in the older native document (.skm) opens again by File > Open with its
// structures, texts and colours; a file holding the older structure data opens as the drawing it
// holds, the structure data this program writes of a selection among them; a molfile whose title
// has letters beyond ASCII opens as its structure; a damaged one opens nothing and says why. The
// window's pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "docio/tests/portable/OlderBytes.h"
#include "docio/OlderFormatWriting.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/selection/SelectionKinds.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "framework/ColorTable.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"

namespace {

using docio_window::ChosenPath;
using docio_window::kMenuOpen;
using docio_window::kMenuSaveAs;
using docio_window::kBond;
using docio_window::Exists;


RGBColor ColorOf(Document& document, int16_t index) {
    RGBColor color;
    Palette_GetEntry(document.Port()->palette, index, color);
    return color;
}

// The drawing as text: the atoms from the first one with their labels and colours, the bonds,
// the captions and the graphics, in the order of their lists.
std::string DrawingText(Document& document) {
    const SVDrawing& drawing = *document.CurrentDrawing();
    std::ostringstream out;
    const auto& atoms = drawing.KindList(SVObjectKind::Atom);
    if (atoms.empty()) return {};
    const DPoint origin = static_cast<const SVAtom*>(atoms.front())->position;
    const auto rgb = [&](int16_t index) {
        const RGBColor c = ColorOf(document, index);
        return std::to_string(c.red) + '/' + std::to_string(c.green) + '/' + std::to_string(c.blue);
    };
    for (const SVObject* object : atoms) {
        const auto* atom = static_cast<const SVAtom*>(object);
        out << "atom " << atom->position.y - origin.y << ',' << atom->position.x - origin.x << ' '
            << rgb(atom->GetColor());
        if (atom->Label()) out << " \"" << atom->Label()->Text() << '"';
        out << '\n';
    }
    for (const SVObject* object : drawing.KindList(SVObjectKind::Bond)) {
        const auto* bond = static_cast<const SVBond*>(object);
        out << "bond " << int(bond->order) << ' ' << rgb(bond->GetColor()) << '\n';
    }
    for (SVObject* object : drawing.KindList(SVObjectKind::Text))
        if (auto* text = dynamic_cast<SVText*>(object)) {
            out << "text \"" << text->Characters() << "\" " << text->Position().y - origin.y << ','
                << text->Position().x - origin.x;
            for (const TextStyleRun& run : text->StyleRuns()) out << " [" << run.start << ' ' << int(run.face) << ']';
            out << '\n';
        }
    for (SVObject* object : drawing.KindList(SVObjectKind::Graphic)) {
        const auto* graphic = static_cast<const SVArrow*>(object);
        out << "graphic " << graphic->code << ' ' << graphic->first.y - origin.y << ',' << graphic->first.x - origin.x
            << ' ' << rgb(graphic->GetColor()) << '\n';
    }
    return out.str();
}

class OlderFormatOpenWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // The frame stays for the other suites of this program.
    static void TearDownTestSuite() {}
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
    }
    void TearDown() override {
        docio_window::CloseUnasked();
        dialogs_.reset();
        AnalysisWindowTest::TearDown();
    }
    static void Menu(WPARAM command) { docio_window::FrameCommand(command); }
    std::string Written(const std::string& name) { return written_.Path(name); }
    std::string WrittenFile(const std::string& name, const std::string& bytes) {
        const std::string path = written_.Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The first palette entry after the four fixed ones that is neither black nor white.
    int16_t SomeColour() {
        const int32_t count = Palette_GetCount(document->Port()->palette);
        for (int16_t i = 4; i < count; ++i) {
            const RGBColor c = ColorOf(*document, i);
            if (!(c == RGBColor{0, 0, 0}) && !(c == RGBColor{65535, 65535, 65535})) return i;
        }
        return 3;
    }
    // Phenol drawn as a ring of six with alternating double bonds and an OH, its oxygen and bond
    // in a colour, a caption under it and a coloured arrow beside it.
    void DrawPhenol() {
        SVDrawing* drawing = document->CurrentDrawing();
        const int16_t colour = SomeColour();
        std::vector<SVAtom*> ring;
        for (int i = 0; i < 6; ++i) {
            const double a = i * 3.14159265358979 / 3.0;
            ring.push_back(drawing->CreateAtom(
                DPoint{3000 + std::round(kBond * std::sin(a)), 2500 + std::round(kBond * std::cos(a))},
                ring.empty() ? nullptr : ring[0]->Parent(), -1));
        }
        for (int i = 0; i < 6; ++i) drawing->CreateBond(ring[i], ring[(i + 1) % 6], int8_t(i % 2 ? 1 : 2), 1, -1, -1, -1);
        SVAtom* oxygen = drawing->CreateAtom(DPoint{3000, 2500 + 2 * kBond}, ring[0]->Parent(), -1);
        if (SVAtomLabel* label = oxygen->CreateLabel(nullptr)) label->SetText("OH");
        oxygen->SetColor(colour);
        SVBond* bond = drawing->CreateBond(ring[0], oxygen, 1, 1, -1, -1, -1);
        bond->SetColor(colour);
        SVText* caption = Drawing_CreateText(drawing, nullptr, -1);
        ASSERT_TRUE(caption);
        caption->SetText("Phenol");
        caption->SetPositionNoUndo(DPoint{3900, 2500});
        SVArrow* arrow = Drawing_CreateGraphic(drawing, 2, -1);
        ASSERT_TRUE(arrow);
        arrow->SetPoints(DPoint{3000, 4400}, DPoint{3000, 3600});
        arrow->SetColor(colour);
        for (SVObject* object : drawing->Objects()) object->MarkChanged();
        document->CommitPendingUndo();
        Repaint();
        document->UnselectAllQuietly();
        document->SetModified();
    }
    void Shot(Document* shown, const std::string& name) {
        EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*shown), SKELVANE_DOCIO_SHOTS, name));
    }

    docio_window::WrittenFiles written_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
};

TEST_F(OlderFormatOpenWindowTest, DrawingSavedInTheOlderFormatOpensAgainWithItsColours) {
    DrawPhenol();
    const std::string drawn = DrawingText(*document);
    ASSERT_NE(drawn.find("\"OH\""), std::string::npos);
    Shot(document, "older-format-drawn");
    ChosenPath() = Written("phenol.skm");
    Menu(kMenuSaveAs);
    ASSERT_TRUE(Exists(ChosenPath())) << "Save As wrote the file";
    EXPECT_EQ(docio_window::FileText(ChosenPath()).substr(0, 2), "VY") << "the older native document";

    // The older document does not keep everything the drawing holds, so the drawing stays
    // unsaved: the user closes it without saving again.
    EXPECT_TRUE(document->IsModified());
    recorder.answers.push_back(IDNO);
    Document* opened = docio_window::CloseAndOpenAgain();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(DrawingText(*opened), drawn);
    EXPECT_EQ(opened->UndoDepth(), 0u) << "opening posts nothing to undo";
    EXPECT_FALSE(opened->IsModified());
    Shot(opened, "older-format-reopened");
}

TEST_F(OlderFormatOpenWindowTest, FileOfStructureDataOpensAsItsDrawing) {
    using namespace older_test;
    Stream s = SmallStream('I');
    s.labelSize = 200;
    s.texts[0].runs[0].size = 200;
    s.texts[1].runs[0].size = 240;
    s.atoms = {{1000, 1000}, {1000, 1420}, {1250, 1630}, {750, 1630}};
    s.bonds = {{0, 1}, {1, 2, 2, 0}, {1, 3}};
    s.labels = {{0, 7, "HO"}, {3, 7, "CH3"}};
    Text methyl;
    methyl.atom = 3;
    methyl.runs = {{0, 3, 0, 200, 4}};
    methyl.v = 750, methyl.h = 1630;
    s.texts[0].v = 1000, s.texts[0].h = 1000;
    s.texts.push_back(methyl);
    s.texts[1].characters = "Acetic acid?";
    s.texts[1].v = 1600, s.texts[1].h = 1100;
    s.graphics = {{2, 1000, 2400, 1000, 1900}};
    s.colors = {{0, 0, 0}, {65535, 0, 0}};
    s.atomColors = {{3, 3}, {4, -1}};
    s.graphicColors = {{4, -1}};
    s.frame[0] = 40, s.frame[1] = 50, s.frame[2] = 120, s.frame[3] = 180;
    ChosenPath() = WrittenFile("structure-data.skm", s.Build());

    docio_window::CloseUnasked();
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const SVDrawing& drawing = *opened->CurrentDrawing();
    ASSERT_EQ(drawing.KindList(SVObjectKind::Atom).size(), 4u);
    ASSERT_EQ(drawing.KindList(SVObjectKind::Bond).size(), 3u);
    const auto* methylAtom = static_cast<const SVAtom*>(drawing.KindList(SVObjectKind::Atom)[3]);
    ASSERT_TRUE(methylAtom->Label());
    EXPECT_EQ(methylAtom->Label()->Text(), "CH3");
    EXPECT_EQ(ColorOf(*opened, methylAtom->GetColor()), (RGBColor{65535, 0, 0})) << "the stream's red";
    EXPECT_EQ(ColorOf(*opened, drawing.KindList(SVObjectKind::Atom)[0]->GetColor()), (RGBColor{0, 0, 0}));
    EXPECT_NE(DrawingText(*opened).find("text \"Acetic acid?\""), std::string::npos);
    EXPECT_EQ(opened->UndoDepth(), 0u);
    EXPECT_FALSE(opened->IsModified());
    Shot(opened, "older-structure-data-opened");
}

TEST_F(OlderFormatOpenWindowTest, StructureDataWrittenOfASelectionOpensAsDrawn) {
    DrawPhenol();
    SVDrawing* drawing = document->CurrentDrawing();
    // The oxygen's label is placed as a typed one is (an atom of node type 1 writes no label).
    static_cast<SVAtom*>(drawing->KindList(SVObjectKind::Atom)[6])->nodeType = NodeType::LabelLeft;
    const std::string drawn = DrawingText(*document);
    SvSetSelection all(drawing, 0, drawing->CountObjects());
    std::string bytes;
    ASSERT_EQ(OlderFormat_WriteSelectionToString(all, bytes), noErr);
    // The window's palette has the default white and black: version 'G'.
    EXPECT_EQ(bytes.substr(0, 10), std::string("VLKS\0\0GRTS", 10));
    ChosenPath() = WrittenFile("phenol-data.skm", bytes);

    docio_window::CloseUnasked();
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(DrawingText(*opened), drawn);
    EXPECT_FALSE(opened->IsModified());
    Shot(opened, "older-structure-data-written-opened");
}

TEST_F(OlderFormatOpenWindowTest, MolfileWithATitleBeyondASCIIOpens) {
    const std::string molfile = "Caf\xE9\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                                "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "    1.5000    0.8660    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "  1  2  1  0\n  2  3  1  0\nM  END\n";
    ChosenPath() = WrittenFile("cafe.mol", molfile);
    docio_window::CloseUnasked();
    recorder.events.clear();
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 3u);
    EXPECT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 2u);
    Shot(opened, "molfile-cafe-opened");
}

TEST_F(OlderFormatOpenWindowTest, DamagedOlderDocumentOpensNothingAndSaysWhy) {
    DrawPhenol();
    ChosenPath() = Written("damaged.skm");
    Menu(kMenuSaveAs);
    std::string bytes = docio_window::FileText(ChosenPath());
    ASSERT_GT(bytes.size(), 80u);
    ASSERT_EQ(bytes.substr(0, 2), "VY");
    // After the version, the template-grid word and the seven atoms (count, positions, node
    // types, groups, label lengths and "OH") the bond count: the first bond gets a first atom
    // that is not there.
    const size_t atoms = 7;
    const size_t bondCount = 2 + 2 + 2 + atoms * 4 + atoms + atoms * 2 + atoms + 2;
    bytes[bondCount + 2] = 0x7F;
    std::ofstream(ChosenPath(), std::ios::binary | std::ios::trunc) << bytes;

    recorder.events.clear();
    docio_window::CloseUnasked();
    Menu(kMenuOpen);
    EXPECT_EQ(Document_First(), nullptr) << "nothing opened";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    ASSERT_FALSE(recorder.events.empty());
    bool told = false;
    for (const UiEvent& event : recorder.events) told = told || event.text.find("damaged") != std::string::npos;
    EXPECT_TRUE(told) << "the alert says the file is damaged";
}

} // namespace
