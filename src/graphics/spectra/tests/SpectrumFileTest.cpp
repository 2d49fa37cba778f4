// The spectrum file front: which reader a content gets, and its errors.
#include <gtest/gtest.h>

#include <string>

#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumFile.h"
#include "graphics/spectra/tests/SpcFixture.h"

namespace {

const char kInfrared[] =
    "##TITLE=front\n##DATA TYPE=INFRARED SPECTRUM\n##XFACTOR=1\n##YFACTOR=1\n##FIRSTX=0\n##LASTX=2\n"
    "##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n0 1 2 3\n##END=\n";

TEST(SpectrumFile, TitleNearTheStartChoosesJcampDx) {
    // A valid SPC file whose first 200 bytes also hold the title marker.
    std::vector<uint8_t> bytes = NewerSpc(4, 1, 4, 0, 3);
    // The title lands at byte 100, behind the binary start of the SPC header. The 137 characters
    // end at byte 237, well inside the 552-byte file, so the copy does not overrun the vector.
    const std::string text = kInfrared;
    std::copy(text.begin(), text.end(), bytes.begin() + 100);
    SpectrumFile file;
    ASSERT_TRUE(file.Open(bytes.data(), bytes.size()));
    // Read as JCAMP-DX: the text's one infrared block.
    EXPECT_EQ(file.GetCount(), 1);
    const std::unique_ptr<Spectrum> spectrum = file.GetSpectrum(0);
    ASSERT_TRUE(spectrum);
    // The points decide the test: the SPC content also holds one spectrum, but one of four points.
    EXPECT_EQ(spectrum->Points(), (std::vector<double>{1, 2, 3}));
}

TEST(SpectrumFile, TitleAfterTwoHundredBytesIsReadAsSpc) {
    std::vector<uint8_t> bytes = NewerSpc(4, 1, 200, 0, 199);
    const std::string text = kInfrared;
    // From byte 201 on, the marker lies outside the range that is searched. The text still ends
    // inside the 512-byte SPC header, so the subfile data after it stays intact.
    std::copy(text.begin(), text.end(), bytes.begin() + 201);
    SpectrumFile file;
    ASSERT_TRUE(file.Open(bytes.data(), bytes.size()));
    EXPECT_EQ(file.GetCount(), 1);
    EXPECT_TRUE(file.GetSpectrum(0));
}

TEST(SpectrumFile, ErrorsOfTheFrontAndOfItsReaders) {
    SpectrumFile file;
    // Before the first Open, the calls answer with zero, an error text and null.
    EXPECT_EQ(file.GetCount(), 0);
    EXPECT_EQ(file.GetErrorText(), "No spectrum file is open.");
    EXPECT_FALSE(file.GetSpectrum(0));

    // These bytes hold no title marker and are fewer than the 512 of a newer SPC header.
    const std::vector<uint8_t> small(255, 'K');
    EXPECT_FALSE(file.Open(small.data(), small.size()));
    EXPECT_EQ(file.GetErrorText(), "The data is not a recognizable spectrum data format.");

    // The title marker near the start hands this text to the JCAMP-DX reader, and that reader's
    // own error is passed through.
    const std::string notJcamp = "##ORIGIN=x\n##TITLE=y\n##END=\n";
    EXPECT_FALSE(file.Open(reinterpret_cast<const uint8_t*>(notJcamp.data()), notJcamp.size()));
    EXPECT_EQ(file.GetErrorText(), "Spectrum does not appear to be a valid .jdx file");

    // The same object is opened again after two failures. An x unit that cannot be interpreted
    // does not stop Open, and shows up when the spectrum is asked for.
    const std::vector<uint8_t> spc = NewerSpc(7, 2, 4, 0, 3);
    ASSERT_TRUE(file.Open(spc.data(), spc.size()));
    EXPECT_FALSE(file.GetSpectrum(0));
    EXPECT_EQ(file.GetErrorText(), "Can't interpret x-axis type of a Galactic 4B-style spectrum.");
}

}  // namespace
