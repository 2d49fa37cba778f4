// Copy As SMILES and Paste Special Name as Structure as a user runs them, checked against what
// RDKit and OPSIN make of the same structures (tools/refs/text_notation_rdkit.py stores their
// answers in tests/data/text_notation_rdkit.txt; this test compares against the stored files).
#include "shell/tests/window/ContextWindowFixture.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/NameToStructureCommand.h"
#include "clipboard/Clipboard.h"
#include "shell/ContextMenus.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/TextNotationCommands.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::ContextWindowTest;

constexpr WPARAM kMenuCopyAsSmiles = 320, kMenuPasteName = 337;
const std::string kData = SKELVANE_SHELL_TEST_DATA;

// Lines "key <TAB> field <TAB> field ..." of a stored file; '#' lines are comments.
std::map<std::string, std::vector<std::string>> ReadTable(const std::string& path) {
    std::map<std::string, std::vector<std::string>> table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() >= 2) table[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
    }
    return table;
}

// The staged items folder of this build, which holds the compiled name lexicon.
std::string StagedItemsFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    folder = folder.substr(0, folder.find_last_of('\\'));
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    return folder + "stage\\Skelvane\\Skelvane Items";
}

void PutText(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

std::string ClipboardText() {
    return VwClipboard::Instance().GetData(TypeCode_Make("TEXT"));
}

class TextNotationWindowTest : public ContextWindowTest {
protected:
    void SetUp() override {
        savedItems_ = Prefs_App().itemsPath;
        Prefs_App().itemsPath = StagedItemsFolder();
        ContextWindowTest::SetUp();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        ContextMenus_Install();
        TextNotationCommands_Register();
        Analysis_Install(); // as the program starts: Paste Name converts through it
    }
    void TearDown() override {
        ContextMenu_Tracker() = nullptr;
        ContextWindowTest::TearDown();
        Menus_Uninstall();
        Prefs_App().itemsPath = savedItems_;
        NameToStructure_Release();
    }
    std::string Alerts() const {
        std::string texts;
        for (const UiEvent& e : recorder.events)
            if (e.kind == UiEvent::kAlert) texts += e.text + "\n";
        return texts;
    }
    std::string savedItems_;
};

// Toluene drawn atom by atom: a Kekule ring of six with a methyl on it.
void DrawToluene(Document* document) {
    SVDrawing* page = document->CurrentDrawing();
    const Rect area = Document_DrawingAreaRect(*document);
    const DPoint centre{View_PixelToDocY(*page->View(), area.top + 200), View_PixelToDocX(*page->View(), area.left + 200)};
    SVUndoSuspender off(document);
    const double r = 300;
    SVAtom* ring[6];
    for (int i = 0; i < 6; ++i) {
        const double angle = i * 3.14159265358979 / 3;
        ring[i] = page->CreateAtom(DPoint{centre.y - r * std::cos(angle), centre.x + r * std::sin(angle)}, nullptr, -1);
    }
    for (int i = 0; i < 6; ++i)
        page->CreateBond(ring[i], ring[(i + 1) % 6], static_cast<int8_t>(i % 2 ? 1 : 2), 1, -1, -1, -1);
    SVAtom* methyl = page->CreateAtom(DPoint{centre.y - 2 * r, centre.x}, nullptr, -1);
    page->CreateBond(ring[0], methyl, 1, 1, -1, -1, -1);
}

TEST_F(TextNotationWindowTest, CopiedSmilesAndPastedNamesAgreeWithTheReferenceTools) {
    std::map<std::string, std::string> outputs;

    // Copy As SMILES from the popup of one atom of a drawn toluene.
    Document* drawn = NewWindow();
    ASSERT_NE(drawn, nullptr);
    DrawToluene(drawn);
    drawn->CommitPendingUndo();
    Show(drawn);
    ContextMenu_Tracker() = [](::Menu*, Point) -> uint16_t { return kMenuCopyAsSmiles; };
    const SVAtom* methyl = static_cast<SVAtom*>(drawn->CurrentDrawing()->KindList(SVObjectKind::Atom).back());
    RightClick(drawn, Client(drawn, methyl->position));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << Alerts();
    outputs["toluene"] = ClipboardText();

    // Paste Special Name as Structure, then Copy As SMILES of what it made.
    Document* pasted = NewWindow();
    ASSERT_NE(pasted, nullptr);
    PutText("2-methylpropan-1-ol");
    const size_t depth = pasted->UndoDepth();
    Menu(kMenuPasteName);
    pasted->CommitPendingUndo();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << Alerts();
    EXPECT_EQ(Count(pasted, SVObjectKind::Atom), 5u) << "four carbons and the oxygen";
    EXPECT_EQ(pasted->UndoDepth(), depth + 1) << "one Paste step";
    Menu(kMenuSelectAll);
    Menu(kMenuCopyAsSmiles);
    outputs["2-methylpropan-1-ol"] = ClipboardText();

    const std::string stored = kData + "/text_notation.txt";
    if (std::getenv("SKELVANE_UPDATE_SHELL_REFS")) {
        std::ofstream out(stored, std::ios::binary);
        out << "# key <TAB> SMILES the program copied (TextNotationWindowTest)\n";
        for (const auto& [key, smiles] : outputs)
            out << key << '\t' << smiles << '\n';
    }
    const auto copied = ReadTable(stored);
    const auto reference = ReadTable(kData + "/text_notation_rdkit.txt");
    for (const auto& [key, smiles] : outputs) {
        ASSERT_TRUE(copied.count(key)) << key;
        EXPECT_EQ(smiles, copied.at(key).at(0)) << key << ": the output the reference answers were made for";
        ASSERT_TRUE(reference.count(key)) << key;
        ASSERT_EQ(reference.at(key).size(), 2u) << key;
        EXPECT_EQ(reference.at(key)[0], reference.at(key)[1])
            << key << ": RDKit's canonical form of the copy and of the reference structure";
    }
}

} // namespace
