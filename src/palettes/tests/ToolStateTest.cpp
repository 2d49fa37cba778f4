// The current tool: its start state, the cursors of each tool, setting it by code and from a
// palette, the selection toggle with the automatic lasso, and the tables that name tools.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVDrawing.h"
#include "document/tests/DocumentFixture.h"
#include "document/tests/ObjectStandIns.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/ToolState.h"

using standin::Box;
using standin::Make;

namespace {

// File-level because the hooks installed below are lambdas without captures, so they can reach
// only variables of static lifetime. The fixture constructor resets all three, so no test inherits
// values from the one before.
int gMenuInvalidations = 0;
bool gAutomaticLasso = false;
Document* gFront = nullptr;

// A caption: remembers the text tool and counts the starts of its editing.
class Caption : public Box {
public:
    explicit Caption(SVDrawing* drawing) : Box(drawing, DPoint{}, 10.0, SVObjectKind::Text) {}
    // Writes to the tool record as the objects see it. The control-tab test then reads 10 back
    // through ToolState(), so the two accessors have to agree.
    void NoteToolKind() override {
        Objects_ToolState().type = 10;
        Objects_ToolState().variant = 0;
    }
    void Activate() override { ++editing; }
    int editing = 0;
};

class ToolStateTest : public ::testing::Test {
protected:
    // The counter is cleared and the hooks are installed after the reset, so a test starts from
    // exactly zero invalidations and may compare absolute counts.
    ToolStateTest() {
        Selections_Install();
        ToolState_Reset();
        gMenuInvalidations = 0;
        gAutomaticLasso = false;
        gFront = nullptr;
        ToolServices& services = Tool_Services();
        services.invalidateMenus = [] { ++gMenuInvalidations; };
        services.automaticLasso = [] { return gAutomaticLasso; };
        services.frontDocument = [] { return gFront; };
    }
    // Assigning a default ToolServices also drops the hooks a single test added, such as
    // paletteItemHit. The second reset keeps the last tool of one test from becoming the start
    // state of the next.
    ~ToolStateTest() override {
        Tool_Services() = ToolServices{};
        ToolState_Reset();
    }
    SVDrawing* Page() { return doc.Drawings()[0].get(); }

    // Declared before the document, so it is constructed first and destroyed last: the document
    // lives entirely within this scope.
    docfix::FactorySettingsScope factory;
    Document doc;
};

TEST_F(ToolStateTest, StartsAsTheSolidBond) {
    const ToolStateRecord& tool = ToolState();
    EXPECT_EQ(tool.type, 3);
    EXPECT_EQ(tool.subtype, 1);
    EXPECT_EQ(tool.lastType, 3);
    EXPECT_EQ(tool.lastSubtype, 1);
    EXPECT_EQ(tool.selectionSubtype, 0);
    EXPECT_EQ(tool.cursorId, 2);
}

TEST_F(ToolStateTest, CursorsOfEachTool) {
    // Bond targets follow the subtype, 199 plus it: 1, 2 and 10 give 200, 201 and 209. Subtype 15
    // and the 0xF000 values, negative as int16_t, fall back to 200. Each ring target is its cursor
    // plus 14, as in 262 and 276.
    struct Case {
        int32_t type;
        int32_t subtype;
        int16_t cursor, target, ringSize;
        uint8_t unsaturated;
    } cases[] = {
        {7, 12, 262, 276, 6, 1}, // benzene
        {7, 11, 261, 275, 5, 1}, // cyclopentadiene
        {7, 9, 265, 279, 9, 0},  // chair cyclohexane
        {7, 3, 259, 273, 3, 0},
        {3, 1, 2, 200, 0, 0},
        {3, 2, 2, 201, 0, 0},
        {3, 10, 2, 209, 0, 0},
        {3, int16_t(0xF000), 2, 200, 0, 0},
        {3, int16_t(0xF210), 2, 200, 0, 0},
        {3, 15, 2, 200, 0, 0},
        {4, 0, 302, 0, 0, 0},
        {5, 0, 301, 0, 0, 0},
        {6, 1, 300, 0, 0, 0},
        {10, 0, 304, 0, 0, 0},
        {8, 0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Goes through another tool first, because a request for the current tool does nothing.
        // Every row is thus a real change from the same starting point, not from the row above it.
        Document_SetTool(&doc, 13, 0);
        Document_SetTool(&doc, c.type, c.subtype);
        const ToolStateRecord& tool = ToolState();
        EXPECT_EQ(tool.cursorId, c.cursor) << c.type << "/" << c.subtype;
        EXPECT_EQ(tool.targetCursorId, c.target) << c.type << "/" << c.subtype;
        // The ring fields are compared for ring tools only; the zeros in the other rows are filler
        // and claim nothing.
        if (c.type == 7) {
            EXPECT_EQ(tool.ringSize, c.ringSize) << c.subtype;
            EXPECT_EQ(tool.ringUnsaturated, c.unsaturated) << c.subtype;
        }
    }
}

TEST_F(ToolStateTest, SelectionToolRemembersItsSubtype) {
    Document_SetTool(&doc, 6, 1);
    Document_SetTool(&doc, 3, 1);
    // A subtype of -1 asks for the remembered one. The 1 stored by the first call survives the
    // bond tool in between, while the explicit 0 below replaces it.
    Document_SetTool(&doc, 6, -1);
    EXPECT_EQ(ToolState().type, 6);
    EXPECT_EQ(ToolState().subtype, 1) << "the marquee again";
    Document_SetTool(&doc, 6, 0);
    EXPECT_EQ(ToolState().selectionSubtype, 0) << "the lasso is remembered now";
    EXPECT_EQ(Objects_ToolState().type, 6) << "the objects see the current tool";
}

TEST_F(ToolStateTest, SettingTheCurrentToolAgainDoesNothing) {
    Document_SetTool(&doc, 7, 6);
    const int before = gMenuInvalidations;
    // Created and selected after the first tool change, since a real change to a drawing tool
    // would already have cleared the selection. The count is likewise taken after that change, so
    // only the repeated call is measured.
    Box* box = Make<Box>(Page(), -1);
    box->SetSelected(true);
    Document_SetTool(&doc, 7, 6);
    EXPECT_EQ(gMenuInvalidations, before) << "no menu invalidation";
    EXPECT_FALSE(box->SelectedParts().IsEmpty()) << "no unselection";
    Document_SetTool(nullptr, 5, 0);
    EXPECT_EQ(ToolState().type, 7) << "without a document nothing happens";
}

TEST_F(ToolStateTest, ControlTabPutsASingleCaptionIntoEditing) {
    Document_SetTool(&doc, 6, 0);
    auto* caption = Make<Caption>(Page(), -1);
    caption->SetSelected(true);
    // The start state has lastType 3, so the 10 expected below can come only from the caption's
    // NoteToolKind.
    Document_ToggleSelectionTool(&doc);
    EXPECT_EQ(ToolState().type, 10) << "the caption sets the last tool to text";
    EXPECT_EQ(ToolState().lastType, 10);
    EXPECT_EQ(caption->editing, 1);
}

TEST_F(ToolStateTest, ToggleKeepsTheSelectionForTheAutomaticLasso) {
    docfix::ShownWindow window;
    ASSERT_TRUE(window.Ok());
    doc.SetPort(window.Port());
    Document_Link(&doc);
    gAutomaticLasso = true;
    Document_SetTool(&doc, 6, 0);
    Box* box = Make<Box>(Page(), -1);
    box->SetSelected(true);
    // This change empties the selection but parks the box in NewSelection, from which the toggle
    // restores it.
    Document_SetTool(&doc, 3, 1);
    EXPECT_TRUE(box->SelectedParts().IsEmpty()) << "a drawing tool unselects";
    EXPECT_EQ(doc.NewSelection().count(box), 1u) << "and keeps the objects for the lasso";
    Document_ToggleSelectionTool(&doc);
    EXPECT_EQ(ToolState().type, 6);
    EXPECT_FALSE(box->SelectedParts().IsEmpty()) << "the automatic lasso selects them again";
    // Undone before the local window goes out of scope, because the document is a fixture member
    // and outlives it.
    Document_Unlink(&doc);
    doc.SetPort(nullptr);
}

TEST_F(ToolStateTest, PaletteChoiceWithoutADocument) {
    // The front-document hook returns null here, yet the choice takes effect, unlike
    // Document_SetTool with a null document.
    Tools_ChooseFromPalette(0, -106);
    EXPECT_EQ(ToolState().type, 0);
    EXPECT_EQ(ToolState().lastType, 0) << "a sub-palette opener is the last tool";
    EXPECT_EQ(ToolState().lastSubtype, -106);
    EXPECT_EQ(ToolState().cursorId, 2);
    EXPECT_EQ(gMenuInvalidations, 1);
    Tools_ChooseFromPalette(6, 1);
    EXPECT_EQ(ToolState().selectionSubtype, 1);
    EXPECT_EQ(ToolState().lastType, 0) << "the selection tool is not a drawing tool";
}

TEST_F(ToolStateTest, PaletteEchoOfATool) {
    // Static so that the lambda can use it without a capture, and assigned separately so that a
    // repeated run of the test also starts from 0.
    static int16_t hit;
    hit = 0;
    Tool_Services().paletteItemHit = [](int16_t item) {
        hit = item;
        return true;
    };
    Document_SetTool(&doc, 3, int16_t(0xF000));
    EXPECT_EQ(hit, 1070) << "Multiple Bonds";
    hit = 0;
    Document_SetTool(&doc, 3, int16_t(0xF200));
    EXPECT_EQ(hit, 0) << "a sub-palette tool has no main item";
}

TEST_F(ToolStateTest, ChangingTheToolEndsEditingAndSwitchesTheMapDisplay) {
    static int curveEnds, textEnds;
    static std::vector<bool> mapDisplay;
    curveEnds = textEnds = 0;
    mapDisplay.clear();
    ToolServices& services = Tool_Services();
    services.endCurveEditing = [](Document*) { ++curveEnds; };
    services.endTextEditing = [](Document*) { ++textEnds; };
    // Logs each call in order, so the expected list also proves that the change to tool 10 made no
    // call: 12 adds true and leaving it for 5 adds false.
    services.showReactionMap = [](Document*, bool on) { mapDisplay.push_back(on); };
    Document_SetTool(&doc, 10, 0);
    EXPECT_EQ(curveEnds, 1);
    EXPECT_EQ(textEnds, 0) << "the text tool keeps text editing";
    Document_SetTool(&doc, 12, 0);
    EXPECT_EQ(textEnds, 1);
    Document_SetTool(&doc, 5, 0);
    EXPECT_EQ(mapDisplay, (std::vector<bool>{true, false})) << "on into the map tool, off out of it";
    EXPECT_EQ(curveEnds, 3);
}

TEST_F(ToolStateTest, ToolNames) {
    const ToolNameRow* multi = Tools_FindHotKeyName("TOOL_MULTIBOND");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->type, 3);
    EXPECT_EQ(multi->subtype, int16_t(0xF000));
    EXPECT_EQ(Tools_FindHotKeyName("tool_multibond"), nullptr) << "case-sensitive";
    EXPECT_EQ(Tools_FindHotKeyName("TOOL_MULTI"), nullptr) << "whole names only";
    EXPECT_EQ(Tools_FindHotKeyName(nullptr), nullptr);
    int rows = 0;
    // The table has no count of its own here; a row with a null name ends it.
    for (const ToolNameRow* row = ToolHotKeyNames; row->name; ++row) ++rows;
    EXPECT_EQ(rows, 34);
    // Fatal on mismatch, because the loop below indexes the table up to this count. Items run
    // without gaps from 1066, so the last is 1066 + 33 = 1099, the one found for tool 7, subtype
    // 12.
    ASSERT_EQ(MainToolBarToolCount, 34);
    for (int32_t i = 0; i < MainToolBarToolCount; ++i) EXPECT_EQ(MainToolBarTools[i].item, 1066 + i);
    EXPECT_EQ(Tools_FindMainItem(7, 12)->item, 1099);
}

} // namespace
