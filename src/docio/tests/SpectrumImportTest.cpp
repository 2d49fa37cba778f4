// Spectrum files imported into a drawing: at most five spectra of a file become selected
// spectrum objects stacked one above the other, without undo; a file without spectra and one
// no reader takes report their errors and add nothing; a file opened by its name goes the same
// way when no other import is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/SpectrumImport.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/FileSpec.h"
#include "graphics/spectra/tests/SpcFixture.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "app/Messages.h"

namespace {

// Five values, 90 40 90 20 90, listed from 4000 down to 3000. Reversed into ascending x they read
// 90 20 90 40 90; the two orders differ, so a test can tell that the reversal took place.
std::string InfraredBlock(const std::string& title) {
    return "##TITLE=" + title +
           "\n##JCAMP-DX=4.24\n##DATA TYPE=INFRARED SPECTRUM\n##XUNITS=1/CM\n##YUNITS=TRANSMITTANCE\n"
           "##XFACTOR=1\n##YFACTOR=1\n##FIRSTX=4000\n##LASTX=3000\n##NPOINTS=5\n"
           "##XYDATA=(X++(Y..Y))\n4000 90 40 90\n3500 20 90\n##END=\n";
}

// Wraps n infrared blocks in a link block that states their number and is closed by an END of its
// own. Blocks(2) holds "sample 0" and "sample 1".
std::string Blocks(int n) {
    std::string text = "##TITLE=link\n##BLOCKS=" + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) text += InfraredBlock("sample " + std::to_string(i));
    return text + "##END=\n";
}

class SpectrumImport : public ::testing::Test {
protected:
    void SetUp() override {
        savedHost_ = Docio_ReaderHost();
        // With no import installed, a file opened by name has to be taken by the program's own
        // spectrum reading.
        Docio_ReaderHost().importStream = nullptr;
    }
    void TearDown() override {
        for (const auto& path : paths_) std::remove(path.c_str());
        Docio_ReaderHost() = savedHost_;
    }
    SVDrawing& Drawing() { return *document_->CurrentDrawing(); }
    // An object of this kind that is not a spectrum comes out as a null entry instead of being
    // dropped, so the size still counts it and a test has to check an entry before using it.
    std::vector<SVSpectrum*> Spectra() {
        std::vector<SVSpectrum*> out;
        for (SVObject* o : Drawing().KindList(SVObjectKind::PictureLike)) out.push_back(dynamic_cast<SVSpectrum*>(o));
        return out;
    }
    VwFileSpec File(const std::string& name, const std::string& bytes) {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        // The temporary stream closes the file at the end of the statement, so the bytes are on
        // disk before the file is opened for reading.
        std::ofstream(path, std::ios::binary) << bytes;
        paths_.push_back(path);
        VwFileSpec spec;
        spec.SetPath(path);
        return spec;
    }

    // Undo is not suspended in this document, so an import that recorded a step would show it.
    std::unique_ptr<Document> document_ = std::make_unique<Document>();

private:
    SVXReaderHost savedHost_;
    std::vector<std::string> paths_;
};

TEST_F(SpectrumImport, SevenSpectraGiveFiveSelectedObjectsStackedWithoutUndo) {
    // Seven blocks are two more than an import takes; the rest are passed over and the status is
    // still 0.
    ASSERT_EQ(ImportSpectra(&Drawing(), Blocks(7)), 0);
    const std::vector<SVSpectrum*> spectra = Spectra();
    ASSERT_EQ(spectra.size(), 5u);
    for (size_t i = 0; i < spectra.size(); ++i) {
        ASSERT_NE(spectra[i], nullptr);
        ASSERT_NE(spectra[i]->GetSpectrum(), nullptr);
        EXPECT_EQ(spectra[i]->GetSpectrum()->Points(), (std::vector<double>{90, 20, 90, 40, 90})) << "ascending x";
        EXPECT_TRUE(spectra[i]->SelectedParts().all) << i;
        if (i > 0) {
            // Frames may touch but not overlap: each one's top is at or past the bottom of the one
            // before it in the list.
            EXPECT_GE(spectra[i]->Frame().top, spectra[i - 1]->Frame().bottom) << "one above the other";
        }
        // Left plus right is twice the centre, so equal sums mean equal centres whatever the
        // widths are.
        EXPECT_DOUBLE_EQ(spectra[i]->Frame().left + spectra[i]->Frame().right,
                         Drawing().Extent().left + Drawing().Extent().right) << "centred";
    }
    EXPECT_FALSE(document_->CanUndo());
    EXPECT_EQ(document_->PendingUndo(), nullptr);
}

// A null message marks the row whose status stands alone. The rows with 741 leave their
// explanation in the stored message, which is compared in full. The 300 blanks make the first and
// last inputs long, so that their errors don't come from shortness, as the error of "short junk"
// does.
TEST_F(SpectrumImport, FilesWithoutSpectraReportAndAddNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        OSErr status;
        const char* message;
    } cases[] = {
        {"no spectrum block", "##TITLE=empty\n##JCAMP-DX=4.24\n##DATA TYPE=LINK\n##END=\n" + std::string(300, ' '), 528,
         nullptr},
        {"no title, too short for the binary reader", "short junk", 741,
         "The data is not a recognizable spectrum data format."},
        {"first record not the title", "##JCAMP-DX=4.24\n##TITLE=late\n##END=\n" + std::string(300, ' '), 741,
         "Spectrum does not appear to be a valid .jdx file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImportSpectra(&Drawing(), c.bytes), c.status) << c.name;
        if (c.message) {
            EXPECT_EQ(Err_GetStoredMessage(), c.message) << c.name;
        }
        EXPECT_EQ(Drawing().CountObjects(), 0) << c.name;
    }
}

TEST_F(SpectrumImport, SpectrumFilesOpenByTheirNames) {
    // 101 is the number of points, checked below; the blocks of the second file have 5 each, so
    // the count also shows which file a spectrum came from.
    const std::vector<uint8_t> spc = NewerSpc(4, 1, 101, 4000.0, 400.0);
    ASSERT_EQ(Document_OpenFile(document_.get(), File("bands.spc", std::string(spc.begin(), spc.end())), true, 0, true), 0);
    ASSERT_EQ(Document_OpenFile(document_.get(), File("bands.jdx", Blocks(2)), true, 0, true), 0);
    const std::vector<SVSpectrum*> spectra = Spectra();
    // One spectrum from the first file and two from the second: a later open adds to the drawing.
    ASSERT_EQ(spectra.size(), 3u);
    EXPECT_EQ(spectra[0]->GetSpectrum()->Points().size(), 101u);
    EXPECT_FALSE(document_->IsModified());
    EXPECT_FALSE(document_->IsUndoSuspended());
}

} // namespace
