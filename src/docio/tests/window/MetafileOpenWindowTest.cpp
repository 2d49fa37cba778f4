// A metafile written by the program's metafile export carries the structures in its comments;
// File > Open of it gives the structures back as they were drawn. A metafile without them opens
// as a picture of its own size; one too short to be a metafile is refused with a message and
// opens nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "clipboard/ExportMetafile.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "framework/portable/Stream.h"
#include "document/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"

namespace {

using docio_window::ChosenPath;
using docio_window::TempPath;
using docio_window::kMenuOpen;
using docio_window::kBond;


// The structure as text: each bond's order and its atoms' labels and positions from the first
// atom drawn, in drawing order.
std::string StructureText(const SVDrawing& drawing) {
    std::ostringstream out;
    const SVObject* first = drawing.KindList(SVObjectKind::Atom).empty() ? nullptr
                                                                          : drawing.KindList(SVObjectKind::Atom).front();
    if (!first) return {};
    const DPoint origin = static_cast<const SVAtom*>(first)->position;
    for (const SVObject* object : drawing.Objects()) {
        if (object->Kind() != SVObjectKind::Bond) continue;
        const auto* bond = static_cast<const SVBond*>(object);
        auto end = [&](const SVAtom* atom) {
            out << atom->position.y - origin.y << ',' << atom->position.x - origin.x;
            if (atom->Label()) out << ' ' << atom->Label()->Text();
        };
        out << int(bond->order) << ": ";
        end(bond->atom1);
        out << " - ";
        end(bond->atom2);
        out << '\n';
    }
    return out.str();
}

class MetafileOpenWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        Clipboard_InstallCommands(); // as the program starts: the export writes its comments
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
    }
    void TearDown() override {
        docio_window::CloseUnasked();
        dialogs_.reset();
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
    // Ethenol: a zigzag of a double and a single bond, the last atom labelled "OH".
    void DrawEthenol() {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> atoms;
        for (int i = 0; i < 3; ++i)
            atoms.push_back(drawing->CreateAtom(DPoint{3000 + (i % 2) * kBond / 2, 2000 + kBond * i}, nullptr, -1));
        drawing->CreateBond(atoms[0], atoms[1], 2, 2, -1, -1, -1);
        drawing->CreateBond(atoms[1], atoms[2], 1, 1, -1, -1, -1);
        if (SVAtomLabel* label = atoms[2]->CreateLabel(nullptr)) label->SetText("OH");
        atoms[2]->MarkChanged();
        document->CommitPendingUndo();
        Repaint();
        document->UnselectAllQuietly();
        document->SetModified();
    }
    // Everything selected with the marquee, then the selection written as a metafile with the placeable header:
    // its bytes, empty when the export failed.
    std::string ExportedMetafile() {
        SelectAll();
        SvSelection* selection = Document_Selection(document);
        std::string bytes;
        if (!selection) return bytes;
        VwOutStreamString stream(bytes);
        if (Export_WriteMetafile(*selection, stream, true, 0, false) != noErr) bytes.clear();
        return bytes;
    }
    std::string WrittenFile(const std::string& name, const std::string& bytes) {
        const std::string path = Written(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // File > Open of the chosen path after closing every document: the document it opened.
    Document* OpenChosen() {
        docio_window::CloseUnasked();
        Menu(kMenuOpen);
        return Document_First();
    }

    std::vector<std::string> written_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
};

TEST_F(MetafileOpenWindowTest, SavedMetafileOpensAsTheStructuresItWasSavedFrom) {
    DrawEthenol();
    const std::string drawn = StructureText(*document->CurrentDrawing());
    ASSERT_NE(drawn, "");
    const std::string saved = ExportedMetafile();
    ASSERT_GT(saved.size(), 22u);
    EXPECT_EQ(saved.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4)) << "with the placeable header";
    ChosenPath() = WrittenFile("ethenol.wmf", saved);

    Document* opened = OpenChosen();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(StructureText(*opened->CurrentDrawing()), drawn) << "the same bonds, atoms and label";
    EXPECT_EQ(opened->UndoDepth(), 0u) << "opening posts nothing to undo";
    EXPECT_FALSE(opened->IsModified());
    EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*opened), SKELVANE_DOCIO_SHOTS, "metafile-opened"));
}

// A metafile with nothing but drawing (its comments stripped) opens as a picture of the size the
// file gives, unchanged and with nothing to undo; one of 32 bytes opens nothing and says why.
TEST_F(MetafileOpenWindowTest, MetafileWithoutStructuresOpensAsAPicture) {
    DrawEthenol();
    std::string saved = ExportedMetafile();
    ASSERT_GT(saved.size(), 22u);
    // Every escape record (function 0x0626, after the placeable and the metafile header) gets a
    // function number no player knows, keeping its size: the picture keeps no comment.
    int stripped = 0;
    for (size_t at = 22 + 18; at + 6 <= saved.size();) {
        const uint32_t words = uint8_t(saved[at]) | uint8_t(saved[at + 1]) << 8 | uint8_t(saved[at + 2]) << 16 |
                               uint32_t(uint8_t(saved[at + 3])) << 24;
        if (words < 3) break;
        if (uint8_t(saved[at + 4]) == 0x26 && uint8_t(saved[at + 5]) == 0x06) saved[at + 4] = 0x00, ++stripped;
        at += size_t(words) * 2;
    }
    ASSERT_GT(stripped, 0);
    const std::string plain = WrittenFile("plain-picture.wmf", saved);
    const std::string tiny = WrittenFile("tiny.wmf", saved.substr(0, 32));

    recorder.events.clear();
    ChosenPath() = plain;
    Document* opened = OpenChosen();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const auto& pictures = opened->CurrentDrawing()->KindList(SVObjectKind::PictureLike);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(opened->CurrentDrawing()->KindList(SVObjectKind::Atom).empty()) << "no structure without comments";
    // The placeable header's frame, in its units per inch, as twips.
    auto word = [&](size_t at) { return static_cast<int16_t>(uint8_t(saved[at]) | uint8_t(saved[at + 1]) << 8); };
    const double k = 1440.0 / static_cast<uint16_t>(word(14));
    DRect frame;
    pictures[0]->GetBounds(frame);
    EXPECT_NEAR(frame.right - frame.left, (word(10) - word(6)) * k, k);
    EXPECT_NEAR(frame.bottom - frame.top, (word(12) - word(8)) * k, k);
    EXPECT_EQ(opened->UndoDepth(), 0u);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*opened), SKELVANE_DOCIO_SHOTS, "metafile-picture-opened"));

    recorder.events.clear();
    ChosenPath() = tiny;
    EXPECT_EQ(OpenChosen(), nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
}

} // namespace
