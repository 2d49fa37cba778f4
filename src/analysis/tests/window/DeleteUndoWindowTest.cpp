// Delete and Undo as a user gives them: a page of acetone and formyl chloride labelled by typing
// over their atoms, an ammonium with a drawn plus, a methyl in brackets, a caption typed with the
// text tool, a circle and an arrow. Select All and Delete, or a marquee round one object and
// Delete, then Ctrl+Z: every object comes back as it was, atom by atom (labels with their
// hydrogens, node types, charges, bonds and their label ends), the formula is the one before,
// and the page draws as it did. Screenshots under the build folder (analysis-shots).
#include <gtest/gtest.h>

#include <sstream>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/CopyPaste.h"
#include "document/AtomGeometry.h"
#include "palettes/hotkeys/HotKeys.h"
#include "document/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "text/TextEditing.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

// The staged items folder of this build, which holds the shipped hot-key file.
std::string StagedItems() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    folder = folder.substr(0, folder.find_last_of('\\'));
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    return folder + "stage\\Skelvane\\Skelvane Items\\";
}

std::string Runs(const std::vector<TextStyleRun>& runs) {
    std::ostringstream out;
    for (const TextStyleRun& r : runs) out << " [" << r.start << " f" << r.font << " s" << r.size << " x" << int(r.face) << "]";
    return out.str();
}

// The lines of the page description that differ: "- " what was before, "+ " what is now.
std::string Changes(const std::vector<std::string>& now, const std::vector<std::string>& before) {
    std::string out;
    for (const std::string& line : before)
        if (std::find(now.begin(), now.end(), line) == now.end()) out += "- " + line + "\n";
    for (const std::string& line : now)
        if (std::find(before.begin(), before.end(), line) == before.end()) out += "+ " + line + "\n";
    return out;
}

class DeleteUndoWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        savedItems = Prefs_App().itemsPath;
        Prefs_App().itemsPath = StagedItems();
        AnalysisWindowTest::SetUp();
        // The side a new bond turns to alternates through the run; the charge drawn on the
        // ammonium's label goes where a new bond would not, so every test starts on one side.
        Chain_Side() = 1;
        HotKeys_Table() = HotKeyTable{};
        HotKeys_Install();
        Clipboard_InstallCommands(); // Edit > Clear, which the Delete key gives
        document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(420.0));
    }
    void TearDown() override {
        AnalysisWindowTest::TearDown();
        Prefs_App().itemsPath = savedItems;
    }

    // A chain of single bonds between the points (document units); the bonds listed as pairs of
    // indices become double.
    std::vector<SVAtom*> Skeleton(const std::vector<DPoint>& points, std::vector<std::pair<int, int>> doubles) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> atoms;
        for (const DPoint& p : points) atoms.push_back(drawing->CreateAtom(p, nullptr, -1));
        for (size_t i = 1; i < atoms.size(); ++i) drawing->CreateBond(atoms[0], atoms[i], 1, 1, -1, -1, -1);
        for (auto [a, b] : doubles)
            if (SVBond* bond = atoms[size_t(a)]->FindBondTo(atoms[size_t(b)], -1, -1)) bond->SetTypeAndOrder(0, 2);
        document->CommitPendingUndo();
        Repaint();
        return atoms;
    }
    // The pointer moves onto the atom with the bond tool and the key is typed, as a user labels
    // an atom.
    void TypeOver(SVAtom* atom, char key) {
        Document_SetTool(document, TypeToolBond, 1);
        const POINT p = ClientOf(atom->position);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        SendMessageA(window, WM_CHAR, static_cast<WPARAM>(key), 1);
        document->CommitPendingUndo();
        Pump();
    }
    // A key pressed in the document window after the menus were brought up to date, as the main
    // loop does before it waits.
    void Key(WPARAM key) {
        Menus_Update(document);
        SendMessageA(window, WM_KEYDOWN, key, 1);
        document->CommitPendingUndo();
        Pump();
    }
    // A caption typed with the text tool at the client point.
    SVText* TypeCaption(POINT at, const std::string& text) {
        Document_SetTool(document, TypeToolText, 0);
        Mouse(at, at);
        SVText* edited = document->ActiveText();
        for (char c : text) SendMessageA(window, WM_CHAR, static_cast<WPARAM>(c), 1);
        Document_EndTextEditing(document);
        document->CommitPendingUndo();
        Repaint();
        return edited;
    }

    // The page, object by object in ID order: what each atom, bond, graphic and caption holds.
    std::vector<std::string> Page() const {
        std::map<int32_t, std::string> out;
        SVDrawing* drawing = document->CurrentDrawing();
        for (SVObject* o : drawing->KindList(SVObjectKind::Atom)) {
            auto* a = static_cast<SVAtom*>(o);
            std::ostringstream s;
            s << "atom (" << a->position.y << "," << a->position.x << ") type " << a->nodeType << " charge "
              << int(a->charge) << " H " << a->hydrogenMode << " bonds";
            std::vector<int32_t> bonds;
            for (SVBond* b : a->bonds) bonds.push_back(b->ID());
            std::sort(bonds.begin(), bonds.end());
            for (int32_t id : bonds) s << " " << id;
            if (auto* label = dynamic_cast<SVText*>(a->Label()))
                s << " label \"" << label->Characters() << "\"" << Runs(label->StyleRuns());
            out[o->ID()] = s.str();
        }
        for (SVObject* o : drawing->KindList(SVObjectKind::Bond)) {
            auto* b = static_cast<SVBond*>(o);
            std::ostringstream s;
            s << "bond " << b->atom1->ID() << "-" << b->atom2->ID() << " order " << int(b->order) << " display "
              << int(b->displayType) << " ends " << int(b->labelIndex1) << "," << int(b->labelIndex2);
            out[o->ID()] = s.str();
        }
        for (SVArrow* g : Graphics()) {
            std::ostringstream s;
            s << "graphic " << g->code << " (" << g->first.y << "," << g->first.x << ")-(" << g->second.y << ","
              << g->second.x << ") usage " << g->bracketUsage;
            out[g->ID()] = s.str();
        }
        for (SVObject* o : drawing->KindList(SVObjectKind::Text))
            if (auto* t = dynamic_cast<SVText*>(o); t && !t->IsLabel()) {
                std::ostringstream s;
                s << "caption \"" << t->Characters() << "\" at (" << t->Position().y << "," << t->Position().x << ")"
                  << Runs(t->StyleRuns());
                out[o->ID()] = s.str();
            }
        std::vector<std::string> page;
        for (const auto& [id, text] : out) page.push_back(std::to_string(id) + " " + text);
        return page;
    }
    std::string Formula() {
        SelectAll();
        auto* analysis = dynamic_cast<ChemicalAnalysis*>(Document_Selection(document)->Analysis());
        std::string text, faces;
        if (analysis) analysis->GetFormula(text, faces);
        ClickEmptyPaper();
        return text;
    }
    // A click with the selection tool on empty paper takes the selection away.
    void ClickEmptyPaper() {
        Document_SetTool(document, TypeToolLasso, 1);
        Mouse(At(10, 10), At(10, 10));
    }
    // The page drawn afresh with nothing selected.
    WindowPixels Picture() {
        ClickEmptyPaper();
        Repaint();
        return Window_CapturePixels(window);
    }
    static size_t Differing(const WindowPixels& a, const WindowPixels& b) {
        if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
        size_t n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
        return n;
    }

    // The whole page: what each object is, by name.
    struct Figure {
        SVAtom* acetoneO = nullptr;
        SVAtom* formylO = nullptr;
        SVAtom* chlorine = nullptr;
        SVAtom* nitrogen = nullptr;
        SVArrow* plus = nullptr;
        SVAtom* methyl = nullptr;
        std::vector<SVArrow*> brackets;
        SVText* caption = nullptr;
        SVArrow* circle = nullptr;
        SVArrow* arrow = nullptr;
    };
    Figure DrawFigure() {
        Figure f;
        // Acetone, its carbonyl atom labelled by typing "o" over it.
        const std::vector<SVAtom*> acetone = Skeleton({{1400, 1700}, {1160, 1280}, {1160, 2120}, {1880, 1700}}, {{0, 3}});
        f.acetoneO = acetone[3];
        TypeOver(f.acetoneO, 'o');
        // Formyl chloride: "o" over the double-bonded atom, "l" over the other.
        const std::vector<SVAtom*> formyl = Skeleton({{1400, 3400}, {1880, 3400}, {1160, 3820}}, {{0, 1}});
        f.formylO = formyl[1];
        f.chlorine = formyl[2];
        TypeOver(f.formylO, 'o');
        TypeOver(f.chlorine, 'l');
        // Ethylammonium: NH3 with a plus drawn on the label.
        f.nitrogen = DrawLabelledChain({{3250, 1300}, {3000, 1730}, {3250, 2160}}, "NH3").back();
        Document_SetTool(document, TypeToolArrow, 77);
        const POINT on = ClientOf(DRect_Centre(f.nitrogen->Label()->CharBox(0)));
        Mouse(on, on);
        f.plus = Graphics().back();
        // Me-Si-Me, one methyl in square brackets.
        std::vector<SVAtom*> silane = DrawLabelledChain({{3250, 3100}, {3000, 3530}}, "Si");
        f.methyl = document->CurrentDrawing()->CreateAtom(DPoint{3250, 3960}, nullptr, -1);
        document->CurrentDrawing()->CreateBond(silane.back(), f.methyl, 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        Document_SetTool(document, TypeToolArrow, 39);
        const POINT m = ClientOf(f.methyl->position);
        Mouse(POINT{m.x - 14, m.y - 20}, POINT{m.x + 14, m.y + 20});
        for (SVArrow* g : Graphics())
            if (g != f.plus) f.brackets.push_back(g);
        // A caption, a circle and an arrow on empty paper.
        f.caption = TypeCaption(At(80, 330), "Figure 1");
        Document_SetTool(document, TypeToolArrow, 46);
        Mouse(At(420, 330), At(450, 330));
        f.circle = Graphics().back();
        Document_SetTool(document, TypeToolArrow, 1);
        Mouse(At(260, 400), At(360, 400));
        f.arrow = Graphics().back();
        Repaint();
        return f;
    }

    std::string savedItems;
};

TEST_F(DeleteUndoWindowTest, SelectAllDeleteAndUndoBringBackEveryObjectAsItWas) {
    const Figure f = DrawFigure();
    ASSERT_EQ(f.acetoneO->Label() ? f.acetoneO->Label()->Text() : "", "O");
    ASSERT_EQ(f.formylO->Label() ? f.formylO->Label()->Text() : "", "O");
    ASSERT_EQ(f.chlorine->Label() ? f.chlorine->Label()->Text() : "", "Cl");
    ASSERT_EQ(f.brackets.size(), 2u);
    ASSERT_NE(f.caption, nullptr);
    ASSERT_EQ(Graphics().size(), 5u);
    const std::string formula = Formula();
    EXPECT_NE(formula.find("Cl"), std::string::npos) << formula;
    const std::vector<std::string> before = Page();
    const WindowPixels drawn = Picture();
    Shot("delete-undo-before");

    ASSERT_TRUE(Shortcut('A', {VK_CONTROL}));
    Key(VK_DELETE);
    EXPECT_TRUE(Atoms().empty()) << "Select All and Delete empty the page";
    EXPECT_TRUE(Graphics().empty());
    EXPECT_EQ(UndoItemText(), "Undo Delete");

    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_EQ(Changes(Page(), before), "") << "Undo Delete restores exactly what was deleted";
    EXPECT_EQ(Formula(), formula);
    EXPECT_EQ(Differing(Picture(), drawn), 0u) << "the page draws as it did before the deletion";
    Shot("delete-undo-after");

    // Redo deletes again, and the next undo brings the same page back.
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL, VK_SHIFT}));
    EXPECT_TRUE(Atoms().empty());
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_EQ(Changes(Page(), before), "") << "after Redo and Undo again";
    EXPECT_EQ(Formula(), formula);
}

TEST_F(DeleteUndoWindowTest, EachObjectDeletedAloneComesBackWithUndo) {
    const Figure f = DrawFigure();
    const std::vector<std::string> before = Page();
    const std::string formula = Formula();
    const WindowPixels drawn = Picture();
    struct Case {
        const char* name;
        SVObject* object;
    } const cases[] = {
        {"acetone oxygen", f.acetoneO}, {"formyl oxygen", f.formylO}, {"chlorine", f.chlorine},
        {"plus", f.plus},               {"bracket", f.brackets.at(0)}, {"caption", f.caption},
        {"circle", f.circle},           {"arrow", f.arrow},
        {"ammonium nitrogen", f.nitrogen}, {"ammonium bond", f.nitrogen->bonds.at(0)},
    };
    for (const Case& c : cases) {
        // A marquee round the object alone selects it (a labelled atom without its bonds: the
        // Delete key then takes its label away). It is dragged from the box's top right corner,
        // which no object of the figure touches: at the top left the ammonium's bond runs into
        // the nitrogen's box, and a press there drags the structure instead.
        DRect box{};
        c.object->GetBounds(box);
        const POINT a = ClientOf(DPoint{box.top, box.left}), b = ClientOf(DPoint{box.bottom, box.right});
        ClickEmptyPaper();
        Mouse(POINT{b.x + 4, a.y - 4}, POINT{a.x - 4, b.y + 4});
        ASSERT_FALSE(Document_Selection(document)->Members().empty()) << c.name;
        // The press is over: a capture left behind would keep Ctrl+Z from reaching Undo.
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        Key(VK_DELETE);
        EXPECT_NE(Page(), before) << c.name << ": Delete changed the page";
        ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
        EXPECT_EQ(Changes(Page(), before), "") << c.name << ": Undo restores it exactly";
        EXPECT_EQ(Differing(Picture(), drawn), 0u) << c.name << ": the page draws as before";
    }
    EXPECT_EQ(Formula(), formula);
}

} // namespace
