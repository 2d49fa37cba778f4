// The document record: a new document, the list of open documents, counting objects through
// table cells, settings with their ranges, change listeners and the automatic save of the idle
// step.
#include <gtest/gtest.h>

#include "core/host/host.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/tests/DocumentFixture.h"
#include "document/tests/ObjectStandIns.h"
#include "framework/FileSpec.h"

using docfix::MoveWithUndo;
using standin::Box;
using standin::Make;

namespace {

class DocumentTest : public ::testing::Test {
protected:
    // As a member it is in place before a test body makes its documents and stays until they are
    // gone, so they start from the factory values that the expected numbers rely on.
    docfix::FactorySettingsScope factory;
};

TEST_F(DocumentTest, NewDocumentHasOneCleanDrawing) {
    Document doc;
    EXPECT_EQ(doc.Drawings().size(), 1u);
    EXPECT_EQ(doc.CurrentDrawingIndex(), 0);
    EXPECT_NE(doc.CurrentDrawing(), nullptr);
    EXPECT_EQ(doc.GetTitle(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.Setting(SVSettingId::ChainAngle).intValue, 120) << "factory settings are taken";
    EXPECT_EQ(doc.Setting(9999).doubleValue, 0.0) << "an absent id reads as all zero";
}

TEST_F(DocumentTest, SerialNumbersAreConsecutive) {
    Document a, b, c;
    // Compared with its neighbour because the numbers run on from documents made by earlier tests.
    EXPECT_EQ(b.SerialNumber(), a.SerialNumber() + 1);
    EXPECT_EQ(c.SerialNumber(), b.SerialNumber() + 1);
}

TEST_F(DocumentTest, OpenListIsNewestFirstAndForgetsUnlinked) {
    auto older = std::make_unique<Document>();
    auto newer = std::make_unique<Document>();
    Document_Link(older.get());
    Document_Link(newer.get());
    EXPECT_EQ(Document_First(), newer.get());
    EXPECT_EQ(newer->Next(), older.get());
    EXPECT_TRUE(Document_IsOpen(older.get()));

    Document_Unlink(newer.get());
    EXPECT_FALSE(Document_IsOpen(newer.get()));
    EXPECT_EQ(Document_First(), older.get());

    Document* gone = older.get();
    // From here on the pointer kept in gone is only an address to look up in the list; it must not
    // be dereferenced.
    older.reset(); // a document destroyed while still linked leaves the list too
    EXPECT_FALSE(Document_IsOpen(gone));
    EXPECT_EQ(Document_First(), nullptr);
    EXPECT_FALSE(Document_IsOpen(nullptr));
}

TEST_F(DocumentTest, ObjectsInTableCellsCount) {
    Document doc;
    Document::TemplateGrid& grid = doc.Template();
    grid.columns = 2;
    grid.cellWidth = 100;
    grid.cellHeight = 50;
    // Panes count from 0 along the rows: with 2 columns, pane 3 is row 3 / 2 = 1, column 3 % 2 =
    // 1, hence top 50 and left 100. Bottom and right are inclusive, 50 + 50 - 1 = 99 and 100 + 100
    // - 1 = 199.
    Rect pane = doc.TemplatePane(3);
    EXPECT_EQ(pane.top, 50);
    EXPECT_EQ(pane.left, 100);
    EXPECT_EQ(pane.bottom, 99);
    EXPECT_EQ(pane.right, 199);

    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    // The table sits in the second drawing while the first stays empty, so the count and IsEmpty
    // must look past the current drawing and into cells.
    auto* table = Make<standin::Table>(doc.Drawings()[1].get(), -1, 2);
    Make<Box>(table->Cell(1), -1);
    Make<Box>(table->Cell(1), -1);
    EXPECT_EQ(doc.CountObjects(), 3) << "the table and the two objects of its cell";
    EXPECT_FALSE(doc.IsEmpty()) << "objects of another drawing's cells make the document non-empty";
    // Cells are collected whether or not they hold anything: cell 0 is empty and still listed.
    ASSERT_EQ(doc.CollectCellDrawings().size(), 2u);
    EXPECT_EQ(doc.CollectCellDrawings()[1], table->Cell(1));
}

// The new-selection set holds objects of one drawing: an object of another drawing replaces
// what it held, one of the same drawing joins it.
TEST_F(DocumentTest, NewSelectionKeepsToTheDrawingOfItsLatestObject) {
    Document doc;
    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    SVDrawing* a = doc.Drawings()[0].get();
    SVDrawing* b = doc.Drawings()[1].get();
    Box* a1 = Make<Box>(a, -1);
    Box* a2 = Make<Box>(a, -1);
    Box* b1 = Make<Box>(b, -1);
    doc.ClearNewSelection(); // made objects join the set as they are made
    doc.AddToNewSelection(nullptr);
    EXPECT_TRUE(doc.NewSelection().empty()) << "no object adds nothing";
    doc.AddToNewSelection(a1);
    doc.AddToNewSelection(a2);
    // Added a second time to show that a repeat within the same drawing neither doubles the object
    // nor drops a2.
    doc.AddToNewSelection(a1);
    EXPECT_EQ(doc.NewSelection(), (std::set<SVObject*>{a1, a2}));
    doc.AddToNewSelection(b1);
    EXPECT_EQ(doc.NewSelection(), std::set<SVObject*>{b1}) << "only drawing B's object is left";
    doc.ClearNewSelection();
    EXPECT_TRUE(doc.NewSelection().empty());
}

// Several limits depend on other settings, here the factory ones: line width 15, bold width 60 and
// bond length 450. So a line width of 100 is stored as 60, a bold width of 5 as 15, and a margin
// width of 1000 as 450 - 1 = 449.
TEST_F(DocumentTest, CheckedSettingsAreClamped) {
    struct Case {
        int32_t id;
        double value;
        double stored;
        const char* name;
    } cases[] = {
        {SVSettingId::ChainAngle, 200.0, 179.0, "chain angle above 179"},
        {SVSettingId::ChainAngle, 0.0, 1.0, "chain angle below 1"},
        {SVSettingId::LineWidth, 100.0, 60.0, "line width above the bold width"},
        {SVSettingId::BoldWidth, 5.0, 15.0, "bold width below the line width"},
        {SVSettingId::BondSpacing, 3.0, 1.0, "bond spacing above 1"},
        {SVSettingId::MarginWidth, 1000.0, 449.0, "margin width above bond length - 1"},
        {SVSettingId::HashSpacing, 0.5, 1.0, "hash spacing below 1"},
        {SVSettingId::BondLength, 20000.0, 14399.0, "bond length above 14399"},
        {SVSettingId::LabelSize, 99999.0, 99999.0, "other ids are not clamped"},
    };
    for (const Case& c : cases) {
        // A new document for each row, since a value stored by one row would shift the limits of
        // the next.
        Document doc;
        // True although the value was clamped: the result tells that the setting changed, and the
        // stored value differs from the earlier one in each row.
        EXPECT_TRUE(doc.SetSettingChecked(c.id, SVSettingValue::FromDouble(c.value))) << c.name;
        EXPECT_DOUBLE_EQ(doc.Setting(c.id).doubleValue, c.stored) << c.name;
    }
}

TEST_F(DocumentTest, CheckedSettingIsOneUndoableStep) {
    Document doc;
    doc.PostColorTableUndo();
    EXPECT_FALSE(doc.CanUndo()) << "without a window palette there are no colours to record";
    EXPECT_FALSE(doc.SetSettingChecked(SVSettingId::ChainAngle, SVSettingValue::FromInt(120)));
    EXPECT_FALSE(doc.CanUndo()) << "an unchanged value posts nothing";
    EXPECT_FALSE(doc.IsModified());

    // The margins change on both sides of the setting: 100 is what the record must save with the
    // step, 500 what undoing must save in turn so that Redo can bring it back.
    doc.Page().margins[0] = 100.0;
    ASSERT_TRUE(doc.SetSettingChecked(SVSettingId::ChainAngle, SVSettingValue::FromInt(90)));
    doc.Page().margins[0] = 500.0;
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "the step is committed at once";
    ASSERT_EQ(doc.UndoDepth(), 1u);
    EXPECT_EQ(doc.UndoCode(), UndoCode::SettingsChange);

    doc.Undo();
    EXPECT_EQ(doc.Setting(SVSettingId::ChainAngle).intValue, 120);
    EXPECT_EQ(doc.Page().margins[0], 100.0) << "the print margins come back with the settings";
    EXPECT_FALSE(doc.IsModified());
    doc.Redo();
    EXPECT_EQ(doc.Setting(SVSettingId::ChainAngle).intValue, 90);
    EXPECT_EQ(doc.Page().margins[0], 500.0);
}

TEST_F(DocumentTest, CheckedSettingKeepsTheStepInProgress) {
    Document doc;
    Box* box = Make<Box>(doc.CurrentDrawing(), -1);
    doc.CommitPendingUndo();
    MoveWithUndo(box, DPoint{5, 5});
    ASSERT_NE(doc.PendingUndo(), nullptr);
    // The move is still uncommitted here. It has to be closed as its own step before the settings
    // change is recorded, or the two would merge or the move be lost.
    doc.SetSettingChecked(SVSettingId::ChainAngle, SVSettingValue::FromInt(90));
    EXPECT_EQ(doc.UndoDepth(), 2u) << "the move and the settings change";
    // The first undo takes back the setting, the second the move from 5 to 0.
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(docfix::PositionOf(box).x, 0.0) << "the move is still undoable";
}

TEST_F(DocumentTest, ChangeListenersRunOncePerChange) {
    Document doc;
    int calls = 0;
    int32_t first = doc.AddChangeListener([&](Document&) { ++calls; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(doc.AddChangeListener([](Document&) {}), 2);
    doc.NotifyChangeListeners();
    EXPECT_EQ(calls, 0) << "nothing changed since construction";

    // Sets the time one second ahead, in the 100-nanosecond units of Windows file times, so that
    // the change is dated later than the construction of the document. Two notifications then
    // follow one change, and only the first may call the listener.
    host::SetFakeClock(0, 0, host::FileTimeNow() + 10000000ull);
    doc.SetModified();
    doc.NotifyChangeListeners();
    doc.NotifyChangeListeners();
    EXPECT_EQ(calls, 1);
    doc.RemoveChangeListener(first);
    // The clock moves on so that the next SetModified counts as a new change; otherwise the
    // missing call would not show that the removal worked.
    host::AdvanceFakeClock(1000);
    doc.SetModified();
    doc.NotifyChangeListeners();
    EXPECT_EQ(calls, 1) << "a removed listener is not called";
    host::UseRealClock();
}

// The automatic save of the idle step keeps the undo history and leaves untitled documents.
class AutoSaveTest : public DocumentTest {
protected:
    void SetUp() override {
        host::SetFakeClock(0, 0, 130000000000000000ull);
        AutoSavePrefs& prefs = Document_AutoSavePrefs();
        prefs.enabled = true;
        prefs.periodMinutes = 5;
        // It clears the undo history as a real save does, so the history can survive only if the
        // idle step keeps it aside around this call.
        prefs.save = [this](Document& d) {
            ++saves;
            d.ClearUndo(); // as the save command does
            d.ClearModified();
            return OSErr(0);
        };
    }
    void TearDown() override {
        // The save function holds a pointer to this fixture, so it must be gone from the global
        // preferences before the fixture is.
        Document_AutoSavePrefs() = AutoSavePrefs{};
        host::UseRealClock();
    }

    // A modified document with one step to undo and one to redo.
    void Edit(Document& doc, VwPort* port, bool titled) {
        // The port decides whether the document counts as shown; the test of hidden documents
        // passes null.
        doc.SetPort(port);
        if (titled) {
            auto spec = std::make_unique<VwFileSpec>();
            spec->SetPath("C:\\work\\a.skl");
            doc.SetFileSpec(std::move(spec));
        }
        box = Make<Box>(doc.CurrentDrawing(), -1);
        MoveWithUndo(box, DPoint{1, 1});
        doc.CommitPendingUndo();
        MoveWithUndo(box, DPoint{2, 2});
        doc.CommitPendingUndo();
        // Of two moves the second is undone, leaving the box at 1 with a redo to 2, so both
        // histories have something to lose.
        doc.Undo();
        doc.SetModified();
    }

    int saves = 0;
    Box* box = nullptr;
};

TEST_F(AutoSaveTest, SavesTitledDocumentAndKeepsHistory) {
    docfix::ShownWindow window;
    ASSERT_TRUE(window.Ok());
    Document doc;
    Edit(doc, window.Port(), true);
    // Noted before the save, because the save function empties both and the later checks need the
    // earlier depths.
    size_t undo = doc.UndoDepth(), redo = doc.RedoDepth();
    ASSERT_GT(redo, 0u);

    host::AdvanceFakeClock(4 * 60 * 1000);
    doc.Idle();
    EXPECT_EQ(saves, 0) << "the period has not passed";
    // Four and two minutes make six, past the period of five; the first idle step must not have
    // restarted the count.
    host::AdvanceFakeClock(2 * 60 * 1000);
    doc.Idle();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(doc.UndoDepth(), undo) << "undo history survives the automatic save";
    EXPECT_EQ(doc.RedoDepth(), redo) << "redo history survives the automatic save";
    doc.Redo();
    EXPECT_EQ(docfix::PositionOf(box).x, 2.0);
    doc.SetPort(nullptr);
}

// Each document fails exactly one condition: the first has no file, the second no changes, the
// third no window. A save of any of them would raise the shared counter.
TEST_F(AutoSaveTest, LeavesUntitledUnmodifiedAndHiddenDocuments) {
    docfix::ShownWindow window;
    ASSERT_TRUE(window.Ok());
    Document untitled;
    Edit(untitled, window.Port(), false);
    Document clean;
    Edit(clean, window.Port(), true);
    clean.ClearModified();
    Document hidden;
    Edit(hidden, nullptr, true);

    // An hour is far beyond the five-minute period, so the time cannot be what holds the saves
    // back.
    host::AdvanceFakeClock(60 * 60 * 1000);
    untitled.Idle();
    clean.Idle();
    hidden.Idle();
    EXPECT_EQ(saves, 0);
    EXPECT_GT(untitled.UndoDepth(), 0u);
    untitled.SetPort(nullptr);
    clean.SetPort(nullptr);
}

} // namespace
