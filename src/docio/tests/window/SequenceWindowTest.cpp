// Edit command 59, Insert Sequence Number, chosen in the program's frame for a document window
// with a selected structure: a bold " 1" sequence appears centred below the structure, selected,
// as one undo step; Undo and Redo take it away and bring it back. The document is then saved by
// File > Save, closed and opened again by File > Open: the sequence keeps its text, key, style
// and place and is drawn where it was. The window's pixels are saved under the build folder
// (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVSequence.h"
#include "graphics/SequenceCommands.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/SaveAs.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {


using docio_window::ChosenPath;
using docio_window::kMenuSave;
using docio_window::kMenuUndo;
using docio_window::kMenuRedo;
using docio_window::kMenuCopy;
using docio_window::kMenuPaste;
using docio_window::kMenuSelectAll;

// Gives the sequence only when the drawing holds exactly one: an empty list yields null, and so do
// two or more or an object of another class. The tests therefore use null to show that Undo took
// the number away, and a non-null result also proves that no second one was made.
SVSequence* OnlySequence(Document* document) {
    const auto& list = document->CurrentDrawing()->KindList(SVObjectKind::Sequence);
    return list.size() == 1 ? dynamic_cast<SVSequence*>(list[0]) : nullptr;
}

// Adds the sequence command, a propane structure and mouse and key input to the base fixture,
// which answers the dialogs and records the alerts. A new fixture object is made for each test, so
// the alert counts and the list of written files start empty each time.
class SequenceWindowTest : public docio_window::SaveOpenWindowTest {
protected:
    // The base part runs first because it makes the frame and the menus that the commands are sent
    // through. Asking for the path deletes a file left there earlier, so a file found after Save
    // was written by that Save; it is removed again with the fixture.
    void SetUp() override {
        SaveOpenWindowTest::SetUp();
        Clipboard_InstallCommands(); // Select All
        SequenceCommands_Register();
        svx_ = files.Path("sequence-save.svx");
    }
    static void Menu(WPARAM command) { docio_window::FrameCommand(command); }
    // Propane in a new document window, drawn and shown.
    Document* Propane() {
        Document* document = nullptr;
        // EXPECT is used because the ASSERT macros need a function returning void. A failure is
        // recorded here, and the null returned next stops the calling test at its own ASSERT_NE.
        EXPECT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        if (!document) return nullptr;
        DocWindow_Select(document->Port());
        SVDrawing& drawing = *document->CurrentDrawing();
        // The first atom is given no parent; the other two take the parent of the first, so all
        // three belong to one structure. Each bond spans 150 by 260 units, about 300 long.
        SVAtom* a = drawing.CreateAtom(DPoint{1500, 1500}, nullptr, -1);
        SVAtom* b = drawing.CreateAtom(DPoint{1650, 1760}, a->Parent(), -1);
        SVAtom* c = drawing.CreateAtom(DPoint{1500, 2020}, a->Parent(), -1);
        drawing.CreateBond(a, b, 1, 1, -1, -1, 0);
        drawing.CreateBond(b, c, 1, 1, -1, -1, 0);
        // Closes the drawing of propane as a step of its own, so that a later Undo takes back the
        // inserted number and leaves the structure.
        document->CommitPendingUndo();
        // Called for its effect, not its pixels: it sets the scale, lays the window out at 600 by
        // 500 and paints it.
        docio_window::RedrawnPixels(*document);
        return document;
    }

    // A click of the current tool at the document point, through the window procedure.
    static void Click(Document& document, const DPoint& at) {
        // The document point becomes a client pixel of the window as it is laid out now. A drag
        // that starts and ends on that pixel is a press and release without movement.
        const POINT client = docwin::ClientPoint(&document, at);
        docwin::Drag(document.Port()->window, client, client);
        document.CommitPendingUndo();
    }
    static void Type(Document& document, const std::string& keys) {
        // The cast to an unsigned byte keeps a character above 127 from being sign-extended into a
        // huge WPARAM where char is signed.
        for (char c : keys)
            SendMessageA(document.Port()->window, WM_CHAR, static_cast<uint8_t>(c), 1);
        document.CommitPendingUndo();
    }

    std::string svx_;
};

TEST_F(SequenceWindowTest, InsertSequenceNumberPutsABoldNumberBelowTheSelectionAsOneUndoStep) {
    Document* document = Propane();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    // Measured before the command, because the new sequence joins the selection and would stretch
    // these bounds downwards.
    const DRect structure = Drawing_UserSelection(document->CurrentDrawing(), true)->Bounds();
    const size_t depth = document->UndoDepth();

    Menu(kCmdInsertSequenceNumber);
    document->CommitPendingUndo();
    SVSequence* sequence = OnlySequence(document);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->Characters(), " 1") << "no word-processor link: nothing to count through";
    EXPECT_EQ(sequence->SequenceIdentifier().size(), 36u);
    ASSERT_EQ(sequence->StyleRuns().size(), 1u);
    EXPECT_EQ(sequence->StyleRuns().front().face & 0x01, 0x01) << "bold";
    const double labelSize = document->CurrentDrawing()->Setting(SVSettingId::LabelSize).doubleValue;
    // The number is centred on the structure and stands two label sizes under it. For example,
    // bounds from 1500 to 2020 across give x = 1760, and a label size of 200 would put y 400 below
    // the bottom edge.
    EXPECT_DOUBLE_EQ(sequence->Position().x, (structure.left + structure.right) / 2);
    EXPECT_DOUBLE_EQ(sequence->Position().y, structure.bottom + 2 * labelSize);
    EXPECT_FALSE(sequence->SelectedParts().IsEmpty()) << "the new sequence joins the selection";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one undo step";
    EXPECT_TRUE(document->IsModified());

    const WindowPixels shot = docio_window::RedrawnPixels(*document);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_DOCIO_SHOTS, "sequence-inserted"));
    // A copy of the bounds, since the same area is examined again after Undo, when the sequence is
    // no longer in the drawing.
    DRect below;
    sequence->GetBounds(below);
    EXPECT_GT(below.top, structure.bottom) << "the number lies below the structure";
    const int drawnInk = docio_window::InkIn(shot, *document, below);
    EXPECT_GT(drawnInk, 10) << "the number is drawn below the structure";

    Menu(kMenuUndo);
    EXPECT_EQ(OnlySequence(document), nullptr);
    const WindowPixels undone = docio_window::RedrawnPixels(*document);
    ASSERT_TRUE(Window_SavePng(undone, SKELVANE_DOCIO_SHOTS, "sequence-undone"));
    EXPECT_EQ(docio_window::InkIn(undone, *document, below), 0) << "and is gone from the window";
    Menu(kMenuRedo);
    // Looked up again after Redo instead of going through the pointer taken before Undo, which
    // need not be the object now in the drawing.
    ASSERT_NE(OnlySequence(document), nullptr);
    EXPECT_EQ(OnlySequence(document)->Characters(), " 1");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

TEST_F(SequenceWindowTest, InsertedSequenceComesBackAfterSaveCloseAndOpen) {
    Document* document = Propane();
    ASSERT_NE(document, nullptr);
    Menu(kCmdInsertSequenceNumber); // nothing selected: below all objects
    document->CommitPendingUndo();
    SVSequence* sequence = OnlySequence(document);
    ASSERT_NE(sequence, nullptr);
    // Key, position, style run and bounds are copied out here because closing the document ends
    // the use of this sequence; the reopened one is compared with the copies.
    const std::string key = sequence->SequenceIdentifier();
    const DPoint at = sequence->Position();
    const TextStyleRun run = sequence->StyleRuns().front();
    DRect bounds;
    sequence->GetBounds(bounds);
    const int drawnInk = docio_window::InkIn(docio_window::RedrawnPixels(*document), *document, bounds);
    EXPECT_GT(drawnInk, 10);

    // Set before the command, as the answering Save dialog reads it. It must stay unchanged until
    // the reopening, because the Open dialog takes its path from the same string.
    ChosenPath() = svx_;
    Menu(kMenuSave);
    ASSERT_NE(GetFileAttributesA(svx_.c_str()), INVALID_FILE_ATTRIBUTES) << "Save wrote the file";
    Document* opened = docio_window::CloseAndOpenAgain();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    SVSequence* reopened = OnlySequence(opened);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Characters(), " 1");
    EXPECT_EQ(reopened->SequenceIdentifier(), key);
    // Text and key must match exactly, but a coordinate may differ by 1/3276.8, about 0.0003 of a
    // unit, after its trip through the file.
    EXPECT_NEAR(reopened->Position().y, at.y, 1.0 / 3276.8);
    EXPECT_NEAR(reopened->Position().x, at.x, 1.0 / 3276.8);
    EXPECT_EQ(reopened->StyleRuns().front().face, run.face);
    EXPECT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 3u);
    const WindowPixels shot = docio_window::RedrawnPixels(*opened);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_DOCIO_SHOTS, "sequence-reopened"));
    // The old bounds are used on the new shot, so a number drawn elsewhere would lose ink. The
    // allowance is a tenth in whole numbers plus one: 85 dark pixels allow 9 either way, 76 to 94.
    EXPECT_NEAR(docio_window::InkIn(shot, *opened, bounds), drawnInk, drawnInk / 10 + 1) << "drawn as before";
}

// The inserted number is edited in place with the text tool like a caption: the user types the
// identifier in front of it; the text stays the sequence's, with its key.
TEST_F(SequenceWindowTest, TextToolEditsTheInsertedNumberInPlace) {
    Document* document = Propane();
    ASSERT_NE(document, nullptr);
    Menu(kCmdInsertSequenceNumber);
    document->CommitPendingUndo();
    SVSequence* sequence = OnlySequence(document);
    ASSERT_NE(sequence, nullptr);
    const std::string key = sequence->SequenceIdentifier();
    docio_window::RedrawnPixels(*document);
    DRect box;
    sequence->GetBounds(box);

    Document_SetTool(document, TypeToolText, 0);
    // The middle of the number's box, with the vertical coordinate first, as DPoint is filled
    // here.
    Click(*document, DPoint{(box.top + box.bottom) / 2, (box.left + box.right) / 2});
    ASSERT_EQ(document->ActiveText(), sequence) << "the click edits the sequence, not a new caption";
    // The typed characters take the place of the old text: the result expected below is exactly
    // these ten, with nothing left of " 1".
    Type(*document, "Compound 2");
    SendMessageA(document->Port()->window, WM_CHAR, 27, 1); // Escape ends the edit
    document->CommitPendingUndo();
    EXPECT_EQ(document->ActiveText(), nullptr);
    ASSERT_EQ(OnlySequence(document), sequence);
    EXPECT_EQ(sequence->Characters(), "Compound 2");
    EXPECT_EQ(sequence->SequenceIdentifier(), key);
    EXPECT_TRUE(document->CurrentDrawing()->KindList(SVObjectKind::Text).empty());
    const WindowPixels shot = docio_window::RedrawnPixels(*document);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_DOCIO_SHOTS, "sequence-edited"));
    // Read again because the longer text has changed the box since the click.
    sequence->GetBounds(box);
    EXPECT_GT(docio_window::InkIn(shot, *document, box), 40) << "the longer text is drawn";
    Document_SetTool(document, TypeToolLasso, -1);
}

// A structure copied with its number and pasted brings a second sequence, which arrives with the
// key of the one it was copied from (the next renumbering gives it a key of its own).
TEST_F(SequenceWindowTest, CopyAndPasteOfANumberedStructureBringsASecondSequence) {
    Prefs_App().putSvxOnClipboard = 1;
    Document* document = Propane();
    ASSERT_NE(document, nullptr);
    Menu(kCmdInsertSequenceNumber);
    document->CommitPendingUndo();
    SVSequence* original = OnlySequence(document);
    ASSERT_NE(original, nullptr);
    // Selects the number along with the propane, so the copy carries both: the paste turns three
    // atoms into six and one sequence into two.
    Menu(kMenuSelectAll);
    Menu(kMenuCopy);
    Menu(kMenuPaste);
    document->CommitPendingUndo();
    const auto& sequences = document->CurrentDrawing()->KindList(SVObjectKind::Sequence);
    ASSERT_EQ(sequences.size(), 2u);
    // The pasted sequence is taken as the second in the list, after the original; the size check
    // above makes the index valid.
    auto* pasted = static_cast<SVSequence*>(sequences[1]);
    EXPECT_EQ(pasted->Characters(), " 1");
    EXPECT_EQ(pasted->SequenceIdentifier(), original->SequenceIdentifier());
    EXPECT_EQ(pasted->StyleRuns().front().face & 0x01, 0x01) << "still bold";
    EXPECT_FALSE(pasted->SelectedParts().IsEmpty()) << "the pasted objects are selected";
    EXPECT_TRUE(original->SelectedParts().IsEmpty());
    EXPECT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 6u);
    EXPECT_TRUE(document->CurrentDrawing()->KindList(SVObjectKind::Text).empty()) << "not a plain caption";
    ASSERT_TRUE(
        Window_SavePng(docio_window::RedrawnPixels(*document), SKELVANE_DOCIO_SHOTS, "sequence-pasted"));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

} // namespace
