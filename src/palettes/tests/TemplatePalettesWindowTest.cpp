// The template palettes as a user meets them: the Rings template of the items folder is listed in
// Other ToolBars; choosing it there shows its palette, drawn from a picture cache that the first
// showing builds beside the template; a click on the benzene cell makes the template tool current,
// and clicks and a drag on the paper draw benzene, which Undo takes away again. Input goes through
// the window procedures; the palette's and the document's pixels are saved under the build folder.
#include "palettes/tests/PaletteWindowSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/DocumentBinding.h"
#include "analysis/ChemicalAnalysis.h"
#include "clipboard/ExportByType.h"
#include "document/SVAtom.h"
#include "text/SVText.h"
#include "editing/commands/StereoDisplay.h"
#include "editing/tools/TemplateTool.h"
#include "framework/FileSpec.h"
#include "palettes/templates/GridToolBar.h"
#include "app/CommandRegistry.h"
#include "palettes/templates/TemplateCache.h"
#include "palettes/templates/TemplatePane.h"
#include "palettes/templates/TemplateRows.h"
#include "palettes/templates/TemplateWindowState.h"
#include "palettes/templates/portable/TemplateCellFit.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/templates/TemplatesList.h"
#include "palettes/toolbars/MainToolBar.h"

namespace {

using docwin::Pump;

constexpr int32_t kBenzeneCell = 5; // the fifth of the Rings, second row first column
constexpr int32_t kCyclohexaneCell = 4;

std::string TempFolder() {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "template-palettes\\";
}

class TemplatePalettesWindowTest : public palwin::PaletteWindowTest {
protected:
    void SetUp() override {
        PaletteWindowTest::SetUp();
        docwin::StartDrawingTest(recorder);
        TemplateGrid_InstallReaderHost();
        Export_InstallServices();
        CreateDirectoryA(TempFolder().c_str(), nullptr);
        std::ifstream in(std::string(SKELVANE_TEMPLATES_FOLDER) + "Rings.skp", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        std::ofstream(TempFolder() + "Rings.skp", std::ios::binary) << bytes;
        DeleteFileA(CachePath().c_str());
        file.SetPath(TempFolder() + "Rings.skp");
        ASSERT_EQ(file.SetTypeFromExtension(), noErr);
        collection = Palettes_ForWindow(App_FramePort()->window);
        ASSERT_NE(collection, nullptr);
        collection->RebuildTemplatePalettes(Menus_Get(kMenuOtherToolBars), {TemplateSource{&file, nullptr}});
        Template_SetCurrent(nullptr, -1);
        document = docwin::NewWindow();
        window = document->Port()->window;
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
    }
    void TearDown() override {
        if (collection) collection->RebuildTemplatePalettes(Menus_Get(kMenuOtherToolBars), {});
        Template_SetCurrent(nullptr, -1);
        PaletteWindowTest::TearDown();
        docwin::EndDrawingTest();
        DeleteFileA((TempFolder() + "Rings.skp").c_str());
        DeleteFileA(CachePath().c_str());
    }
    static std::string CachePath() { return TempFolder() + "Rings.skr"; }
    GridToolBar* Palette() {
        const auto list = collection->ListTemplatePalettes();
        return list.empty() ? nullptr : list.front();
    }
    // The Other ToolBars item of the palette, chosen as from the menu.
    uint16_t MenuCommandOf(const std::string& text) {
        Menu* menu = Menus_Get(kMenuOtherToolBars);
        for (int32_t position = 1; position <= Menu_CountItems(menu); ++position) {
            const uint16_t id = Menu_GetItemCommand(menu, position);
            if (id && Menu_GetItemText(menu, id) == text) return id;
        }
        return 0;
    }
    // A press and release on a cell, as the mouse sends them to the grid item's window.
    void ClickCell(GridToolBar& palette, int32_t cell) {
        const int32_t columns = (palette.GridFrame().right + palette.CellWidth() - 1) / palette.CellWidth();
        const int x = ((cell - 1) % columns) * palette.CellWidth() + palette.CellWidth() / 2;
        const int y = ((cell - 1) / columns) * palette.CellHeight() + palette.CellHeight() / 2;
        HWND item = palette.ItemWindow(kGridItem);
        SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump();
    }
    POINT At(int x, int y) const { return POINT{page.left - origin.h + x, page.top - origin.v + y}; }
    POINT ClientOf(const DPoint& p) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // A press at from running to to (a click when they are the same), as the main loop sees it.
    void Mouse(POINT from, POINT to) {
        std::vector<POINT> path;
        const int steps = from.x == to.x && from.y == to.y ? 0 : 12;
        for (int i = 0; i <= steps; ++i) {
            POINT p{from.x + (to.x - from.x) * i / std::max(steps, 1), from.y + (to.y - from.y) * i / std::max(steps, 1)};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        if (steps) path.insert(path.begin() + 1, path.back());
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
        Pump();
    }
    size_t Count(SVObjectKind kind) const { return document->CurrentDrawing()->KindList(kind).size(); }
    size_t DoubleBonds() const {
        size_t n = 0;
        for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
            n += static_cast<SVBond*>(object)->order == 2 ? 1 : 0;
        return n;
    }
    // The window as it is, and as a fresh redraw of the same document paints it.
    void ExpectRepaintMatches(const char* name) {
        const int32_t type = ToolState().type, subtype = ToolState().subtype;
        Document_SetTool(document, TypeToolLasso, 1);
        Mouse(At(580, 480), At(580, 480)); // empty paper: no selection outline
        Document_SetTool(document, type, subtype);
        UpdateWindow(window);
        Pump();
        const WindowPixels live = Window_CapturePixels(window);
        document->DropOffscreenPort();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        Pump();
        const WindowPixels fresh = Window_CapturePixels(window);
        Window_SavePng(fresh, SKELVANE_PALETTES_SHOTS, name);
        EXPECT_TRUE(live.pixels == fresh.pixels) << name;
    }

    VwFileSpec file;
    ToolBarCollection* collection = nullptr;
    HWND window = nullptr;
    Rect page{};
    Point origin{};
};

// The whole way: the menu lists the palette, showing it builds the cache once (and a second
// palette of the file only reads it), a cell chooses the template tool, clicks and a drag on the
// paper draw benzene, and Undo takes each away.
TEST_F(TemplatePalettesWindowTest, ChoosingBenzeneFromTheRingsPaletteDrawsItAndUndoTakesItAway) {
    const uint16_t command = MenuCommandOf("Rings");
    ASSERT_NE(command, 0);
    EXPECT_TRUE(Menu_IsSeparator(Menus_Get(kMenuOtherToolBars), Menu_FindItemByCommand(Menus_Get(kMenuOtherToolBars), command) - 1));
    EXPECT_EQ(GetFileAttributesA(CachePath().c_str()), INVALID_FILE_ATTRIBUTES);
    palwin::Command(command);
    GridToolBar* palette = Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->IsActive());
    EXPECT_NE(GetFileAttributesA(CachePath().c_str()), INVALID_FILE_ATTRIBUTES) << "the cache is built on first show";
    EXPECT_EQ(palette->CellWidth(), 60);
    EXPECT_EQ(palette->CellHeight(), 60);
    EXPECT_EQ(palette->GridFrame().right, 240);
    EXPECT_EQ(palette->GridFrame().bottom, 120);
    // Showing the palette did not open the template: no document of the file exists yet.
    EXPECT_EQ(Document_FindByFileSpec(file), nullptr);
    EXPECT_EQ(Document_First(), document);
    {
        // The cache now exists: another palette of the file reads it and builds nothing.
        FILETIME before{}, after{};
        HANDLE h = CreateFileA(CachePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        GetFileTime(h, nullptr, nullptr, &before);
        CloseHandle(h);
        GridToolBarFromFile second(collection, file);
        EXPECT_EQ(second.CellWidth(), 60);
        EXPECT_TRUE(second.CacheLoaded());
        h = CreateFileA(CachePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        GetFileTime(h, nullptr, nullptr, &after);
        CloseHandle(h);
        EXPECT_EQ(CompareFileTime(&before, &after), 0);
    }
    const WindowPixels grid = palwin::Shot(*palette, "template-palette-rings.png");
    // Black ink in every cell: each shows its ring.
    RECT item{};
    GetWindowRect(palette->ItemWindow(kGridItem), &item);
    POINT corner{item.left, item.top};
    ScreenToClient(palette->Window(), &corner);
    for (int32_t cell = 1; cell <= 8; ++cell) {
        const int left = corner.x + ((cell - 1) % 4) * 60, top = corner.y + ((cell - 1) / 4) * 60;
        int ink = 0;
        for (int y = top + 2; y < top + 56; ++y)
            for (int x = left + 2; x < left + 56; ++x) ink += palwin::PixelAt(grid, x, y) == 0 ? 1 : 0;
        EXPECT_GT(ink, 30) << "cell " << cell;
    }

    // Before a cell is chosen the tool has nothing to draw.
    Document_SetTool(document, TypeToolTemplate, 0);
    recorder.events.clear();
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_NE(recorder.events.back().text.find("choose a template using the Template tool"), std::string::npos)
        << recorder.events.back().text;
    EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0);

    Document_SetTool(document, TypeToolBond, 1);
    ClickCell(*palette, kBenzeneCell);
    EXPECT_EQ(ToolState().type, TypeToolTemplate);
    EXPECT_EQ(palette->ChosenCell(), kBenzeneCell);
    EXPECT_EQ(Template_CurrentCell(), kBenzeneCell - 1);
    ASSERT_NE(Template_CurrentDocument(), nullptr);
    EXPECT_EQ(Template_CurrentDocument()->Port()->window != nullptr && IsWindowVisible(Template_CurrentDocument()->Port()->window), false);
    palwin::Shot(*palette, "template-palette-benzene-chosen.png");

    // A click on the paper centres benzene on it at the document's bond length.
    ASSERT_NE(Template_CurrentDrawing(), nullptr);
    ASSERT_EQ(Template_CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 6u);
    recorder.events.clear();
    Mouse(At(150, 150), At(150, 150));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(SVObjectKind::Atom), 6u);
    EXPECT_EQ(Count(SVObjectKind::Bond), 6u);
    EXPECT_EQ(DoubleBonds(), 3u);
    const double length = document->Setting(SVSettingId::BondLength).doubleValue;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond)) {
        auto* bond = static_cast<SVBond*>(object);
        EXPECT_NEAR(std::hypot(bond->atom1->position.x - bond->atom2->position.x,
                               bond->atom1->position.y - bond->atom2->position.y),
                    length, length * 0.01);
    }
    const size_t depth = document->UndoDepth();
    ExpectRepaintMatches("template-benzene-click.png");

    // A drag from empty paper lays the template's attachment segment along the drag.
    Mouse(At(400, 150), At(400, 230));
    EXPECT_EQ(Count(SVObjectKind::Atom), 12u);
    EXPECT_EQ(Count(SVObjectKind::Bond), 12u);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    ExpectRepaintMatches("template-benzene-drag.png");

    // Undo takes the dragged ring away, then the clicked one.
    document->Undo();
    Pump();
    EXPECT_EQ(Count(SVObjectKind::Atom), 6u);
    document->Undo();
    Pump();
    EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0);
    ExpectRepaintMatches("template-benzene-undone.png");
}

// A cache whose cell size the grid cannot hold (here 0, which would divide by zero) is refused
// and built again from the template, once.
TEST_F(TemplatePalettesWindowTest, ACacheWithADamagedCellSizeIsBuiltAgain) {
    TemplateCacheHeader header;
    header.cellHeight = 60;
    header.cellWidth = 0;
    const int16_t frame[4] = {0, 0, 120, 240};
    std::copy(frame, frame + 4, header.frame);
    std::ofstream(CachePath(), std::ios::binary) << TemplateCache_Format(header, std::string(64, '\0'));
    palwin::Command(MenuCommandOf("Rings"));
    GridToolBar* palette = Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->CellWidth(), 60);
    EXPECT_EQ(palette->CellHeight(), 60);
    VwFileSpec cache;
    ASSERT_EQ(TemplateCache_Open(file, cache, false), noErr);
    TemplateCacheHeader rebuilt;
    EXPECT_EQ(TemplateCache_ReadHeader(cache, nullptr, rebuilt), noErr);
    cache.Close();
    EXPECT_EQ(rebuilt.cellWidth, 60) << "the cache beside the template was written afresh";
}

// Benzene clicked on a bond of cyclohexane fuses onto it (tetralin's ten atoms and eleven
// bonds); the same template laid exactly over what is there makes nothing and says so.
TEST_F(TemplatePalettesWindowTest, BenzeneOnACyclohexaneBondFusesAndACoincidingCopyIsRefused) {
    palwin::Command(MenuCommandOf("Rings"));
    GridToolBar* palette = Palette();
    ASSERT_NE(palette, nullptr);
    ClickCell(*palette, kCyclohexaneCell);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Count(SVObjectKind::Atom), 6u);
    ClickCell(*palette, kBenzeneCell);
    SVBond* bond = nullptr;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond)) {
        auto* b = static_cast<SVBond*>(object);
        if (!bond || b->atom1->position.x + b->atom2->position.x > bond->atom1->position.x + bond->atom2->position.x)
            bond = b;
    }
    const DPoint middle{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                        (bond->atom1->position.x + bond->atom2->position.x) / 2};
    recorder.events.clear();
    Mouse(ClientOf(middle), ClientOf(middle));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Count(SVObjectKind::Atom), 10u);
    EXPECT_EQ(Count(SVObjectKind::Bond), 11u);
    EXPECT_EQ(DoubleBonds(), 3u);
    ExpectRepaintMatches("template-fused-on-bond.png");

    // The template once more, exactly where the benzene ring now lies.
    SVDrawing* drawing = document->CurrentDrawing();
    const size_t before = static_cast<size_t>(drawing->CountObjects());
    VwTransform identity;
    Transform_SetIdentity(identity);
    Document* scratch = docwin::NewWindow();
    SVDrawing* copy = scratch->CurrentDrawing();
    for (SVObject* object : drawing->KindList(SVObjectKind::Atom))
        copy->CreateAtom(static_cast<SVAtom*>(object)->position, nullptr, -1);
    DocWindow_Select(document->Port());
    EXPECT_EQ(Template_Insert(drawing, copy, identity, false), 601);
    EXPECT_EQ(static_cast<size_t>(drawing->CountObjects()), before);
    scratch->ClearModified();
    DocWindow_Close(scratch);
}

} // namespace

namespace {

// The template documents that travel in the items folder open as grids of 2 rows and 4 columns of
// 60-pixel cells, and every cell holds the structure it is meant to: its formula, as the
// program's analysis gives it, against the formula of the compound (the attachment carbon of a
// functional group counted as a methyl group).
TEST_F(TemplatePalettesWindowTest, TheShippedTemplatesHoldTheirStructures) {
    const struct {
        const char* file;
        int16_t cellHeight;
        bool sameScale;
        std::vector<std::string> formulas;
    } templates[] = {
        {"Rings.skp", 60, false, {"C3H6", "C4H8", "C5H10", "C6H12", "C6H6", "C7H14", "C8H16", "C10H8"}},
        {"Functional Groups.skp", 60, false, {"C2H4O2", "C3H6O2", "C2H5NO", "C2H4O", "C3H6O", "C2H3N", "CH5NO2S", "CH4O"}},
        {"Amino Acids.skp", 80, true,
         {"C2H5NO2", "C3H7NO2", "C3H7NO3", "C3H7NO2S", "C5H11NO2", "C4H9NO3", "C6H13NO2", "C5H11NO2S"}},
    };
    Analysis_Install();
    // "file<TAB>cell<TAB>descriptors" as tools/refs/templates_rdkit.py writes them.
    std::map<std::string, std::string> references;
    std::ifstream table(std::string(SKELVANE_PALETTES_TEST_DATA) + "/templates_rdkit.txt");
    for (std::string line; std::getline(table, line);)
        if (const size_t tab = line.rfind('\t'); tab != std::string::npos) references[line.substr(0, tab)] = line.substr(tab + 1);
    ASSERT_EQ(references.size(), 8u) << "the reference answers";
    for (const auto& t : templates) {
        VwFileSpec spec;
        spec.SetPath(std::string(SKELVANE_TEMPLATES_FOLDER) + t.file);
        ASSERT_EQ(spec.SetTypeFromExtension(), noErr);
        Document* opened = nullptr;
        ASSERT_EQ(DocWindow_OpenFile(opened, spec, 2, TypeCode_Make("SKLS")), noErr) << t.file;
        ASSERT_NE(opened, nullptr);
        const Document::TemplateGrid grid = opened->Template();
        EXPECT_EQ(grid.rows, 2) << t.file;
        EXPECT_EQ(grid.columns, 4) << t.file;
        EXPECT_EQ(grid.cellWidth, 60) << t.file;
        EXPECT_EQ(grid.cellHeight, t.cellHeight) << t.file;
        EXPECT_EQ(grid.paneHeight, 2 * t.cellHeight + 5) << t.file;
        ASSERT_EQ(opened->Drawings().size(), t.formulas.size()) << t.file;
        // Every amino acid is drawn in its palette at the scale that fits it into its cell: the
        // backbone is the same in every one, so none may be reduced below the others, or its
        // labels shrink past reading.
        std::vector<double> scales;
        for (const auto& cell : opened->Drawings()) {
            SvSelection* all = Drawing_AllObjects(cell.get(), false);
            ASSERT_NE(all, nullptr);
            all->RecomputeMembers();
            const DRect b = all->Bounds();
            scales.push_back(TemplateCell_Scale(b.right - b.left, b.bottom - b.top, grid.cellWidth, grid.cellHeight, 0.0));
        }
        const double smallest = *std::min_element(scales.begin(), scales.end());
        for (size_t i = 0; i < scales.size() && t.sameScale; ++i)
            EXPECT_LE(scales[i], smallest * 1.1) << t.file << " cell " << i + 1 << " is drawn smaller than the others";
        for (size_t i = 0; i < t.formulas.size(); ++i) {
            std::string formula, faces;
            ChemicalAnalysis* analysis = Analysis_OfDrawing(opened->Drawings()[i].get());
            ASSERT_NE(analysis, nullptr);
            analysis->GetFormula(formula, faces);
            EXPECT_EQ(formula, t.formulas[i]) << t.file << " cell " << i + 1;
            // Every label is written in the label face, as a typed label is: its counts are
            // subscripts, and a label on the left of its atom reads towards it (H2N-). In the
            // plain face the amino acids showed "NH2" with a full-size 2 and the bond at the H.
            for (SVObject* o : opened->Drawings()[i]->KindList(SVObjectKind::Atom)) {
                auto* atom = static_cast<SVAtom*>(o);
                auto* label = SVAtom::HasLabelText(atom) ? dynamic_cast<SVText*>(atom->LabelObject()) : nullptr;
                if (!label) continue;
                for (const TextStyleRun& run : label->StyleRuns())
                    EXPECT_EQ(run.face & 0x60, 0x60) << t.file << " cell " << i + 1 << " label " << label->Text();
                if (label->Text() != "NH2" || atom->bonds.size() != 1) continue;
                const SVAtom* other = atom->bonds[0]->OtherAtom(atom);
                if (!other || other->position.x < atom->position.x) continue;
                const auto centre = [&](int c) { const DRect r = label->CharBox(c); return (r.left + r.right) / 2; };
                EXPECT_LT(centre(1), centre(0)) << t.file << " cell " << i + 1 << ": H2N, the N on its atom";
            }
            // The configuration the cell's wedges give, as the program's own descriptors read
            // it, against RDKit's reading of the same cell (L-amino acids: S, cysteine R).
            const auto reference = references.find(std::string(t.file) + "\t" + std::to_string(i + 1));
            if (reference == references.end()) continue;
            SVDrawing* cell = opened->Drawings()[i].get();
            const SVObjectSet objects(cell->Objects().begin(), cell->Objects().end());
            Stereo_AssignDescriptors(objects);
            std::string descriptors;
            for (SVObject* o : cell->KindList(SVObjectKind::Atom)) {
                const std::string text = Stereo_AtomDescriptorText(static_cast<SVAtom*>(o)->stereoDescriptor);
                if (text.size() == 3) descriptors += (descriptors.empty() ? "" : ",") + text.substr(1, 1);
            }
            EXPECT_EQ(descriptors.empty() ? "-" : descriptors, reference->second) << t.file << " cell " << i + 1;
        }
        opened->ClearModified();
        DocWindow_Close(opened);
    }
}

} // namespace

namespace {

// The Edit menu's row and column commands on the Rings template opened in a window: Add Row
// Before on the second cell inserts four empty cells in front and moves the current cell down a
// row; Delete Column of the last column moves to its left neighbour; Undo and Redo bring back the
// very drawings; and a deletion that would leave no cells is refused with a beep.
TEST_F(TemplatePalettesWindowTest, RowsAndColumnsOfATemplateDocumentWithUndoAndRedo) {
    TemplateRows_Install();
    VwFileSpec spec;
    spec.SetPath(std::string(SKELVANE_TEMPLATES_FOLDER) + "Rings.skp");
    ASSERT_EQ(spec.SetTypeFromExtension(), noErr);
    Document* grid = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(grid, spec, 0, TypeCode_Make("SKLS")), noErr);
    ASSERT_NE(grid, nullptr);
    TemplateGrid_SelectCell(grid, 1);
    const std::vector<SVDrawing*> before = [&] {
        std::vector<SVDrawing*> cells;
        for (const auto& d : grid->Drawings()) cells.push_back(d.get());
        return cells;
    }();
    SVDrawing* second = before[1];
    const auto cells = [&] {
        std::vector<SVDrawing*> now;
        for (const auto& d : grid->Drawings()) now.push_back(d.get());
        return now;
    };
    const auto run = [&](uint16_t command) {
        ASSERT_EQ(CommandHandler_Dispatch(command, grid), noErr);
        grid->CommitPendingUndo();
        Pump();
    };

    run(kCmdAddRowBefore);
    EXPECT_EQ(grid->Template().rows, 3);
    ASSERT_EQ(grid->Drawings().size(), 12u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->Drawings()[size_t(i)]->CountObjects(), 0) << "new cell " << i;
    EXPECT_EQ(grid->CurrentDrawingIndex(), 5);
    EXPECT_EQ(grid->CurrentDrawing(), second) << "the current cell moved down with its row";
    const std::vector<SVDrawing*> added = cells();

    grid->Undo();
    Pump();
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(grid->Template().rows, 2);
    EXPECT_EQ(grid->CurrentDrawingIndex(), 1);
    grid->Redo();
    grid->CommitPendingUndo();
    Pump();
    EXPECT_EQ(cells(), added) << "redo brings back the same cell drawings";
    grid->Undo();
    Pump();

    // Delete Column of the last column: the current cell goes to its left neighbour.
    TemplateGrid_SelectCell(grid, 3);
    run(kCmdDeleteColumn);
    EXPECT_EQ(grid->Template().columns, 3);
    ASSERT_EQ(grid->Drawings().size(), 6u);
    EXPECT_EQ(grid->CurrentDrawing(), before[2]);
    EXPECT_EQ(grid->Drawings()[3].get(), before[4]) << "the second row starts where it did";
    grid->Undo();
    Pump();
    EXPECT_EQ(cells(), before);

    // A grid of one row: Delete Row is refused, and nothing is recorded.
    run(kCmdDeleteRow);
    ASSERT_EQ(grid->Template().rows, 1);
    const size_t depth = grid->UndoDepth();
    recorder.events.clear();
    run(kCmdDeleteRow);
    EXPECT_EQ(grid->Template().rows, 1);
    EXPECT_EQ(grid->Drawings().size(), 4u);
    EXPECT_EQ(grid->UndoDepth(), depth);
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 1u);
    Window_SavePng(Window_CapturePixels(grid->Port()->window), SKELVANE_PALETTES_SHOTS, "template-grid-one-row.png");

    grid->ClearModified();
    DocWindow_Close(grid);
}

} // namespace

namespace {

// Where a template attaches: the anchor is the leftmost bonded atom; an anchor with one bond
// points at its neighbour; a lone anchor (or a template of no atoms) points straight down by the
// template's bond length rather than at the template's origin; a template of captions alone
// cannot be fitted to an atom (665); and a click on an atom with one bond turns the template
// away from that bond.
TEST_F(TemplatePalettesWindowTest, AttachmentPointsAndClicksOnAtoms) {
    Document* scratch = docwin::NewWindow();
    SVDrawing* t = scratch->CurrentDrawing();
    const double length = t->Setting(SVSettingId::BondLength).doubleValue;
    SVAtom* lone = t->CreateAtom(DPoint{500, 100}, nullptr, -1);
    DPoint a, b;
    ASSERT_TRUE(Template_AttachmentPoints(t, a, b));
    EXPECT_EQ(Template_AnchorAtom(t), lone);
    EXPECT_DOUBLE_EQ(a.x, 100);
    EXPECT_DOUBLE_EQ(b.x, 100);
    EXPECT_DOUBLE_EQ(b.y, 500 + length) << "a lone anchor points down, not at (0, 0)";
    SVAtom* p = t->CreateAtom(DPoint{400, 300}, nullptr, -1);
    SVAtom* q = t->CreateAtom(DPoint{700, 600}, nullptr, -1);
    t->CreateBond(p, q, 1, 1, -1, -1, -1);
    EXPECT_EQ(Template_AnchorAtom(t), lone) << "the first atom stays unless a later bonded one lies further left";
    {
        SVUndoSuspender quiet(scratch);
        lone->Delete();
    }
    ASSERT_TRUE(Template_AttachmentPoints(t, a, b));
    EXPECT_EQ(Template_AnchorAtom(t), p);
    EXPECT_DOUBLE_EQ(b.x, 600);
    EXPECT_DOUBLE_EQ(b.y, 700);

    // The template p-q clicked on the end of a horizontal bond continues away from the bond.
    DocWindow_Select(document->Port());
    Template_SetCurrent(scratch, 0);
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* left = drawing->CreateAtom(DPoint{3000, 2000}, nullptr, -1);
    SVAtom* right = drawing->CreateAtom(DPoint{3000, 2000 + length}, nullptr, -1);
    drawing->CreateBond(left, right, 1, 1, -1, -1, -1);
    recorder.events.clear();
    Tool_ClickTemplate(drawing, right->position, false);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_EQ(drawing->KindList(SVObjectKind::Atom).size(), 3u) << "the anchor joined the clicked atom";
    int straightOn = 0;
    for (SVObject* object : drawing->KindList(SVObjectKind::Atom)) {
        const DPoint& at = static_cast<SVAtom*>(object)->position;
        straightOn += std::fabs(at.x - (2000 + 2 * length)) < length * 0.01 && std::fabs(at.y - 3000) < length * 0.01;
    }
    EXPECT_EQ(straightOn, 1) << "the template's second atom lies straight on, away from the bond";

    // Captions alone: nothing to fit to an atom.
    t->DeleteAllObjects();
    SVText* caption = Drawing_CreateText(t, nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetText("note");
    recorder.events.clear();
    Tool_ClickTemplate(drawing, left->position, false);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_NE(recorder.events.back().text.find("contains no bonds"), std::string::npos);
    scratch->ClearModified();
    DocWindow_Close(scratch);
}

} // namespace

namespace {

// Rebuilding the template palettes: the same sources keep the very palettes under new command
// ids; a cell chosen in one palette clears the choice of the others; no sources leave Other
// ToolBars with its fixed items alone and destroy the palettes.
TEST_F(TemplatePalettesWindowTest, RebuildingReusesPalettesAndNoSourcesLeaveTheFixedItems) {
    Menu* menu = Menus_Get(kMenuOtherToolBars);
    GridToolBar* first = Palette();
    ASSERT_NE(first, nullptr);
    const int32_t command = first->ToggleCommand();
    const int32_t items = Menu_CountItems(menu);
    collection->RebuildTemplatePalettes(menu, {TemplateSource{&file, nullptr}});
    EXPECT_EQ(Palette(), first);
    EXPECT_NE(first->ToggleCommand(), 0);
    EXPECT_EQ(Menu_CountItems(menu), items);
    EXPECT_EQ(Menu_GetItemText(menu, static_cast<uint16_t>(first->ToggleCommand())), "Rings");
    EXPECT_TRUE(CommandHandler_IsRegistered(static_cast<uint16_t>(first->ToggleCommand())));
    EXPECT_TRUE(first->ToggleCommand() == command || !CommandHandler_IsRegistered(static_cast<uint16_t>(command)));
    // With a second source, choosing a cell in one palette clears the other's choice.
    VwFileSpec groups;
    groups.SetPath(std::string(SKELVANE_TEMPLATES_FOLDER) + "Functional Groups.skp");
    ASSERT_EQ(groups.SetTypeFromExtension(), noErr);
    collection->RebuildTemplatePalettes(menu, {TemplateSource{&file, nullptr}, TemplateSource{&groups, nullptr}});
    const auto both = collection->ListTemplatePalettes();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], first);
    both[1]->Show(true);
    first->Show(true);
    ClickCell(*first, 2);
    EXPECT_EQ(first->ChosenCell(), 2);
    ClickCell(*both[1], 1);
    EXPECT_EQ(both[1]->ChosenCell(), 1);
    EXPECT_EQ(first->ChosenCell(), -1);
    EXPECT_EQ(Template_CurrentCell(), 0);
    EXPECT_EQ(ToolState().type, TypeToolTemplate);
    collection->RebuildTemplatePalettes(menu, {TemplateSource{&file, nullptr}});
    collection->RebuildTemplatePalettes(menu, {});
    EXPECT_TRUE(collection->ListTemplatePalettes().empty());
    EXPECT_EQ(Menu_CountItems(menu), items - 2) << "the separator and the palette's item went";
    for (int32_t position = 1; position <= Menu_CountItems(menu); ++position)
        EXPECT_FALSE(Menu_IsSeparator(menu, position));
}

} // namespace

namespace {

// An open template document has a palette of its own, drawn from the document's cells: choosing a
// cell takes the template from that document, and an edit of a cell shows in the palette.
TEST_F(TemplatePalettesWindowTest, AnOpenTemplateDocumentsPaletteDrawsFromTheDocument) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, file, 0, TypeCode_Make("SKLS")), noErr);
    ASSERT_NE(opened, nullptr);
    Menu* menu = Menus_Get(kMenuOtherToolBars);
    collection->RebuildTemplatePalettes(menu, {TemplateSource{opened->FileSpec(), opened}, TemplateSource{&file, nullptr}});
    const auto list = collection->ListTemplatePalettes();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[0]->TemplateDocument(), opened);
    EXPECT_EQ(list[1]->TemplateDocument(), nullptr);
    list[0]->Show(true);
    ASSERT_NE(list[0]->GridPicture(), nullptr);
    EXPECT_EQ(list[0]->GridFrame().right, 240);
    ClickCell(*list[0], kBenzeneCell);
    EXPECT_EQ(Template_CurrentDocument(), opened);
    EXPECT_EQ(Template_CurrentCell(), kBenzeneCell - 1);
    opened->Drawings()[7]->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    opened->SetModified();
    list[0]->OnIdle();
    EXPECT_NE(list[0]->GridPicture(), nullptr);
    opened->ClearModified();
    DocWindow_Close(opened);
    EXPECT_EQ(list[0]->TemplateDocument(), nullptr) << "a closed document is not reached";
    EXPECT_EQ(Template_CurrentDocument(), nullptr);
}

} // namespace

namespace {

std::vector<TemplateSource> gListSources;
int gMenuUpdates = 0;

// The Templates item of the main palette as a user works it: the held press brings the menus up
// to date and pops up the list of template palettes (the open document's, a separator, the
// files'); sliding onto Rings and letting go shows the Rings palette beside the list, whose
// benzene cell then chooses the template tool. With no template anywhere the list says so.
TEST_F(TemplatePalettesWindowTest, TheTemplatesItemListsThePalettesAndShowsTheOneChosen) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, file, 0, TypeCode_Make("SKLS")), noErr);
    ASSERT_NE(opened, nullptr);
    VwFileSpec groups;
    groups.SetPath(std::string(SKELVANE_TEMPLATES_FOLDER) + "Functional Groups.skp");
    ASSERT_EQ(groups.SetTypeFromExtension(), noErr);
    gListSources = {TemplateSource{opened->FileSpec(), opened}, TemplateSource{&file, nullptr},
                    TemplateSource{&groups, nullptr}};
    gMenuUpdates = 0;
    const TemplatesListMenuUpdate installed = TemplatesList_MenuUpdate();
    TemplatesList_MenuUpdate() = [] {
        ++gMenuUpdates;
        Palettes_ForWindow(App_FramePort()->window)->RebuildTemplatePalettes(Menus_Get(kMenuOtherToolBars), gListSources);
    };
    MainToolBar* main = collection->Main();
    ASSERT_NE(main, nullptr);
    main->Show(true);
    Pump();
    Document_SetTool(document, TypeToolLasso, 1);
    Template_SetToolMessage(kMsgNoTemplateDocuments);

    ScriptedEventSource script(5000, 10);
    // Whatever happens, the next test finds the real input, the shell's menu update and no pop-up.
    struct Restore {
        TemplatesListMenuUpdate update;
        MainToolBar* main;
        ~Restore() {
            Event_SetSource(nullptr);
            TemplatesList_MenuUpdate() = update;
            main->ResetTracking();
            ReleaseCapture();
        }
    } restore{installed, main};
    script.SetKeyDown(VK_LBUTTON, true);
    Event_SetSource(&script);
    HWND owner = main->ItemWindow(kMainTemplatesItem);
    RECT ownerRect{};
    GetClientRect(owner, &ownerRect);
    // The pointer itself stands on the item, so that the moves the system makes up agree.
    POINT pointer{ownerRect.right / 2, ownerRect.bottom / 2};
    ClientToScreen(owner, &pointer);
    SetCursorPos(pointer.x, pointer.y);
    script.SetCursorPos(pointer);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ownerRect.right / 2, ownerRect.bottom / 2));
    Pump();
    EXPECT_EQ(gMenuUpdates, 1) << "the press brings the menus up to date";
    auto* list = dynamic_cast<GridToolBarFromScratch*>(main->GetSubDialog(kMainTemplatesItem));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsActive()) << "the list pops up while the button is held";
    EXPECT_EQ(Template_ToolMessage(), kMsgChooseTemplate);
    const auto palettes = collection->ListTemplatePalettes();
    ASSERT_EQ(palettes.size(), 3u);
    ASSERT_EQ(list->Entries().size(), 4u);
    EXPECT_EQ(list->Entries()[0], "  " + opened->GetTitle() + "  ");
    EXPECT_EQ(list->Entries()[1], "") << "a separator between the document's palette and the files'";
    EXPECT_EQ(list->Entries()[2], "  Rings  ");
    EXPECT_EQ(list->Entries()[3], "  Functional Groups  ");
    EXPECT_EQ(list->Listed()[1], nullptr);
    EXPECT_EQ(list->Listed()[2], palettes[1]);
    EXPECT_EQ(list->Columns(), 1);
    EXPECT_EQ(list->Rows(), 4);
    EXPECT_EQ(list->GridFrame().bottom, 4 * list->CellHeight());
    RECT listRect{};
    GetWindowRect(list->Window(), &listRect);
    GetWindowRect(owner, &ownerRect);
    EXPECT_GE(listRect.left, ownerRect.right - 1) << "it opens right of the item";

    // The list as drawn live and as a fresh paint agree; the separator is a line, each entry has
    // its text and its pointer.
    const WindowPixels live = Window_CapturePixels(list->Window());
    Window_SavePng(live, SKELVANE_PALETTES_SHOTS, "templates-list-live");
    const WindowPixels fresh = palwin::Shot(*list, "templates-list-open");
    EXPECT_TRUE(live.pixels == fresh.pixels);
    RECT grid{};
    GetWindowRect(list->ItemWindow(kGridItem), &grid);
    POINT corner{grid.left, grid.top};
    ScreenToClient(list->Window(), &corner);
    const int32_t rowHeight = list->CellHeight(), width = list->CellWidth();
    const auto inkIn = [&](int32_t entry, int left, int right) {
        int ink = 0;
        for (int y = corner.y + (entry - 1) * rowHeight; y < corner.y + entry * rowHeight; ++y)
            for (int x = corner.x + left; x < corner.x + right; ++x) ink += palwin::PixelAt(fresh, x, y) == 0 ? 1 : 0;
        return ink;
    };
    EXPECT_GE(inkIn(2, 0, width), width - 2) << "the separator is one line across";
    for (int32_t entry : {1, 3, 4}) {
        EXPECT_GT(inkIn(entry, 0, width - 12), 20) << "text of entry " << entry;
        EXPECT_GT(inkIn(entry, width - 11, width - 5), 4) << "pointer of entry " << entry;
    }

    // Slide onto Rings and let go: its palette shows beside the list, and the list closes.
    RECT rings{grid.left + width / 2, grid.top + 2 * rowHeight + rowHeight / 2, 0, 0};
    POINT at{rings.left, rings.top};
    SetCursorPos(at.x, at.y);
    script.SetCursorPos(at);
    ScreenToClient(owner, &at);
    SendMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Pump();
    script.SetKeyDown(VK_LBUTTON, false);
    SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
    Event_SetSource(nullptr);
    GridToolBar* ringsPalette = palettes[1];
    ASSERT_TRUE(ringsPalette->IsActive()) << "the chosen template set shows";
    EXPECT_FALSE(palettes[2]->IsActive());
    EXPECT_FALSE(list->IsActive()) << "the list closes after the choice";
    RECT shown{};
    GetWindowRect(ringsPalette->FrameWindow() ? ringsPalette->FrameWindow() : ringsPalette->Window(), &shown);
    EXPECT_TRUE(shown.left >= listRect.right - 2 || shown.right <= listRect.left + 2) << "beside the list";
    EXPECT_NEAR(shown.top, grid.top + 2 * rowHeight, 2) << "level with the Rings entry";
    EXPECT_EQ(ToolState().type, TypeToolLasso) << "choosing the set chooses no template yet";
    {
        const WindowPixels before = Window_CapturePixels(ringsPalette->Window());
        const WindowPixels again = palwin::Shot(*ringsPalette, "templates-list-rings-shown");
        EXPECT_TRUE(before.pixels == again.pixels);
    }
    ClickCell(*ringsPalette, kBenzeneCell);
    EXPECT_EQ(ToolState().type, TypeToolTemplate);
    EXPECT_EQ(Template_CurrentCell(), kBenzeneCell - 1);

    // The next press lists the same palettes and marks the set whose cell is chosen.
    script.SetKeyDown(VK_LBUTTON, true);
    Event_SetSource(&script);
    SetCursorPos(pointer.x, pointer.y);
    script.SetCursorPos(pointer);
    GetClientRect(owner, &ownerRect);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ownerRect.right / 2, ownerRect.bottom / 2));
    Pump();
    list = dynamic_cast<GridToolBarFromScratch*>(main->GetSubDialog(kMainTemplatesItem));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->ChosenCell(), 1);
    ASSERT_NE(list->Listed()[list->ChosenCell() - 1], nullptr);
    EXPECT_EQ(list->Listed()[list->ChosenCell() - 1]->ChosenCell(), kBenzeneCell) << "the set of the chosen cell is marked";
    main->ResetTracking();
    ReleaseCapture();
    Event_SetSource(nullptr);

    // Nothing to list: the one entry says so and the tool's message follows.
    gListSources.clear();
    script.SetKeyDown(VK_LBUTTON, true);
    Event_SetSource(&script);
    SetCursorPos(pointer.x, pointer.y);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ownerRect.right / 2, ownerRect.bottom / 2));
    Pump();
    list = dynamic_cast<GridToolBarFromScratch*>(main->GetSubDialog(kMainTemplatesItem));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Entries().size(), 1u);
    EXPECT_EQ(list->Entries()[0], "No template documents in your Skelvane Items folder");
    EXPECT_EQ(Template_ToolMessage(), kMsgNoTemplateDocuments);
    const WindowPixels empty = palwin::Shot(*list, "templates-list-empty");
    EXPECT_GT(empty.width, 0);
    Template_SetCurrent(nullptr, -1);
    if (Document_IsOpen(opened)) {
        opened->ClearModified();
        DocWindow_Close(opened);
    }
}

} // namespace
