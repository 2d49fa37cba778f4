// A spectrum imported from a JCAMP-DX file into a new document, with a band assigned to two
// atoms, saved by File > Save, closed and opened again by File > Open in a document window of the
// program's frame: the spectrum is drawn where it was and keeps its assignment. The window's
// pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "clipboard/ExportByType.h"
#include "docio/SpectrumImport.h"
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
#include "graphics/SVObjectTag.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/SaveAs.h"

namespace {


using docio_window::ChosenPath;
using docio_window::FileText;
using docio_window::kMenuSave;

SVSpectrum* OnlySpectrum(Document* document) {
    const auto& list = document->CurrentDrawing()->KindList(SVObjectKind::PictureLike);
    return list.size() == 1 ? dynamic_cast<SVSpectrum*>(list[0]) : nullptr;
}

std::string AssignmentOf(const SVObject* object) {
    for (SVObject* attached : object->Attached())
        if (const SVObjectTag* tag = SVObjectTag::Of(attached); tag && tag->TagKind() == kAssignmentTagKind)
            return tag->StringValue();
    return {};
}

class SpectrumSaveOpenWindowTest : public docio_window::SaveOpenWindowTest {
protected:
    void SetUp() override {
        SaveOpenWindowTest::SetUp();
        jdx_ = files.Path("two-bands-save.jdx");
        svx_ = files.Path("two-bands-save.svx");
        std::ofstream(jdx_, std::ios::binary) << FileText(std::string(SKELVANE_DOCIO_TEST_DATA) + "/two-bands.jdx");
    }
    static void Menu(WPARAM command) { docio_window::FrameCommand(command); }
    // Dark pixels of the window inside the spectrum's frame.
    static int TraceInk(Document* document, SVSpectrum& spectrum, const std::string& shotName) {
        const WindowPixels shot = docio_window::RedrawnPixels(*document);
        EXPECT_TRUE(Window_SavePng(shot, SKELVANE_DOCIO_SHOTS, shotName));
        return docio_window::InkIn(shot, *document, spectrum.Frame());
    }

    std::string jdx_, svx_;
};

TEST_F(SpectrumSaveOpenWindowTest, SpectrumAndItsAssignmentComeBackAfterSaveCloseAndOpen) {
    Document* drawn = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0), noErr);
    ASSERT_NE(drawn, nullptr);
    DocWindow_Select(drawn->Port());
    ASSERT_EQ(ImportSpectra(drawn->CurrentDrawing(), FileText(jdx_)), noErr);
    SVSpectrum* spectrum = OnlySpectrum(drawn);
    ASSERT_NE(spectrum, nullptr);
    SVDrawing& drawing = *drawn->CurrentDrawing();
    // Propane, whose first two atoms take the band (a structure that the save's check passes).
    SVAtom* a = drawing.CreateAtom(DPoint{4400, 600}, nullptr, -1);
    SVAtom* b = drawing.CreateAtom(DPoint{4550, 860}, a->Parent(), -1);
    SVAtom* c = drawing.CreateAtom(DPoint{4400, 1120}, a->Parent(), -1);
    drawing.CreateBond(a, b, 1, 1, -1, -1, 0);
    drawing.CreateBond(b, c, 1, 1, -1, -1, 0);
    spectrum->SelectPart(0);
    const std::string value = spectrum->SelectedRangesText();
    spectrum->UnselectPart(0);
    ASSERT_FALSE(value.empty());
    for (SVObject* object : std::vector<SVObject*>{spectrum, a, b})
        object->AttachTag(kAssignmentTagKind, SVObjectTag::MakeStringTag(&drawing, kAssignmentTagKind, value), true);
    drawn->SetModified();
    const DRect frame = spectrum->Frame();
    const std::vector<double> points = spectrum->GetSpectrum()->Points();
    const int drawnInk = TraceInk(drawn, *spectrum, "spectrum-before-save");
    EXPECT_GT(drawnInk, 200) << "axes and trace drawn";

    ChosenPath() = svx_;
    Menu(kMenuSave);
    ASSERT_NE(GetFileAttributesA(svx_.c_str()), INVALID_FILE_ATTRIBUTES) << "Save wrote the file";
    Document* opened = docio_window::CloseAndOpenAgain();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    SVSpectrum* reopened = OnlySpectrum(opened);
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(reopened->GetSpectrum());
    EXPECT_EQ(reopened->GetSpectrum()->Points(), points);
    EXPECT_NEAR(reopened->Frame().top, frame.top, 1.0 / 3276.8);
    EXPECT_NEAR(reopened->Frame().right, frame.right, 1.0 / 3276.8);
    EXPECT_EQ(AssignmentOf(reopened), value);
    const auto& atoms = opened->CurrentDrawing()->KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_EQ(AssignmentOf(atoms[0]), value);
    EXPECT_EQ(AssignmentOf(atoms[1]), value);
    EXPECT_EQ(AssignmentOf(atoms[2]), "");
    // The frame comes back within 1/3276.8 twip, so a pixel of an edge may round the other way.
    EXPECT_NEAR(TraceInk(opened, *reopened, "spectrum-reopened"), drawnInk, drawnInk / 100) << "drawn as before";
}

} // namespace
