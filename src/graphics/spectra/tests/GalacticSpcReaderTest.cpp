// The Galactic SPC reader on files scripted from the published layout: the format test, classes,
// axes, value forms, subfiles, and data that is shorter than its header says.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/spectra/GalacticSpcReader.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/tests/SpcFixture.h"

namespace {

// Each call uses a new reader, so no error text is left from an earlier file. The result is null
// when the spectrum is refused; tests that dereference it directly rely on success.
std::unique_ptr<Spectrum> Read(const std::vector<uint8_t>& bytes, int32_t index, std::string* error = nullptr) {
    GalacticSpcReader reader;
    reader.Open(bytes.data(), bytes.size());
    std::unique_ptr<Spectrum> spectrum = reader.GetSpectrum(index);
    if (error) *error = reader.GetErrorText();
    return spectrum;
}

// The cases lie on both sides of each limit: for 'K' the word 14 passes and 15 fails, 256 bytes
// are enough and 255 are not, and a version letter outside the known ones fails whatever follows.
TEST(GalacticSpcReader, FormatTest) {
    struct Case {
        uint8_t version;
        uint16_t word;
        size_t length;
        bool accepted;
    };
    const Case cases[] = {
        {'K', 14, 512, true}, {'K', 15, 512, false}, {'L', 3, 300, true},       {'M', 14, 256, true},
        {'M', 0xFFFF, 256, false}, {'K', 4, 255, false}, {'N', 4, 512, false},
    };
    for (const Case& c : cases) {
        SpcBytes spc(c.length);
        spc.U8(1, c.version).U16(2, c.word);
        EXPECT_EQ(GalacticSpcReader::IsGalacticSpc(spc.Bytes().data(), c.length), c.accepted)
            << c.version << " " << c.word << " " << c.length;
    }
}

// From 4000 down to 400 in 1801 points is 3600 over 1800 steps, so the spacing is 2. The spectrum
// starts at the low end, so the value stored first, 0, has to come out last.
TEST(GalacticSpcReader, DescendingAxisGivesPositiveSpacingAndReversedValues) {
    const std::vector<uint8_t> bytes = NewerSpc(4, 1, 1801, 4000.0, 400.0);
    const std::unique_ptr<Spectrum> ir = Read(bytes, 0);
    ASSERT_TRUE(ir);
    EXPECT_EQ(ir->SpectrumClass(), 2);
    EXPECT_DOUBLE_EQ(ir->XSpacing(), 2.0);
    EXPECT_DOUBLE_EQ(ir->XLow(), 400.0);
    ASSERT_EQ(ir->PointCount(), 1801);
    EXPECT_EQ(ir->Points().front(), 1800.0);
    EXPECT_EQ(ir->Points().back(), 0.0);
}

TEST(GalacticSpcReader, ValueFormsGiveTheStoredIntegers) {
    // 16-bit with exponent 16, 32-bit with exponent 32, and floats.
    EXPECT_EQ(Read(NewerSpc(1, 0, 3, 0, 2, 1, 0x01, 16), 0)->Points(), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Read(NewerSpc(1, 0, 3, 0, 2, 1, 0x00, 32), 0)->Points(), (std::vector<double>{0, 1, 2}));
    // The exponent scales the integers by 2 to the power of exponent minus width: 31 - 32 gives
    // one half, so 0, 1, 2 become 0, 0.5, 1. The two cases above have equal exponent and width,
    // hence factor 1.
    EXPECT_EQ(Read(NewerSpc(1, 0, 3, 0, 2, 1, 0x00, 31), 0)->Points(), (std::vector<double>{0, 0.5, 1}));
    // NewerSpc serves only to find the buffer size; the header fields and both floats are written
    // by hand. The values have exact binary forms, so they can be compared for equality.
    SpcBytes floats(NewerSpc(1, 0, 2, 0, 1, 1, 0x00, 0x80).size());
    floats.U8(1, 'K').U8(2, 1).U8(3, 0x80).U32(4, 2).F64(16, 1.0).U32(24, 1).F32(544, 2.5f).F32(548, -1.25f);
    EXPECT_EQ(Read(floats.Bytes(), 0)->Points(), (std::vector<double>{2.5, -1.25}));
}

// The experiment and the x unit decide together: x unit 2 gives a general spectrum with experiment
// 0 but is refused with experiment 7. With experiment 0 the x unit alone can still choose the
// class, as 4 does.
TEST(GalacticSpcReader, ClassAndKindsFromExperimentAndXUnits) {
    struct Case {
        uint8_t experiment, xUnits;
        int32_t classCode, xType;
        uint32_t yType;
        const char* error;
    };
    const Case cases[] = {
        {10, 1, 6, 3, 0, nullptr},  {9, 0, 5, 4, 0, nullptr},   {4, 0, 2, 1, 1, nullptr},
        {7, 13, 2, 1, 1, nullptr},  {8, 10, 6, 5, 0, nullptr},  {0, 4, 6, 6, 0, nullptr},
        {0, 2, 0, 0, 0, nullptr},   {3, 9, 0, 0, 0, nullptr},
        {7, 2, 0, 0, 0, "Can't interpret x-axis type of a Galactic 4B-style spectrum."},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::unique_ptr<Spectrum> spectrum = Read(NewerSpc(c.experiment, c.xUnits, 4, 0, 3), 0, &error);
        if (c.error) {
            EXPECT_FALSE(spectrum);
            EXPECT_EQ(error, c.error);
            continue;
        }
        // Cast to int because a uint8_t would be printed as a character.
        ASSERT_TRUE(spectrum) << int(c.experiment) << " " << error;
        EXPECT_EQ(spectrum->SpectrumClass(), c.classCode) << int(c.experiment);
        EXPECT_EQ(spectrum->XType(), c.xType) << int(c.experiment);
        EXPECT_EQ(spectrum->YType(), c.yType) << int(c.experiment);
    }
}

TEST(GalacticSpcReader, RefusedFiles) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> big = NewerSpc(1, 0, 4, 0, 3);
    big[4] = 0xFF, big[5] = 0xFF, big[6] = 0xFF, big[7] = 0xFF;  // 4294967295 points announced
    std::vector<uint8_t> shortened = NewerSpc(1, 0, 100, 0, 99);
    // A single missing byte must be noticed, not only a missing value.
    shortened.resize(shortened.size() - 1);
    std::vector<uint8_t> headerOnly = NewerSpc(1, 0, 4, 0, 3);
    headerOnly.resize(300);
    // In the flags 0x81 and 0x41 the low bit is that of the 16-bit form; the higher bit is what
    // gets the file refused. One point is refused like none, since a spacing needs two.
    const Case cases[] = {
        {NewerSpc(1, 0, 4, 0, 3, 1, 0x81), "Spectra with unevenly spaced x-axis points are not supported."},
        {NewerSpc(9, 0, 4, 0, 3, 1, 0x41), "Galactic 'stick'-style mass spectra are not supported."},
        {big, "The spectrum's point count is out of range."},
        {shortened, "The spectrum data is shorter than its header says."},
        {NewerSpc(1, 0, 1, 0, 3), "The spectrum's point count is out of range."},
        {NewerSpc(1, 0, 0, 0, 3), "The spectrum's point count is out of range."},
        {NewerSpc(1, 0, 4, 0, HUGE_VAL), "The spectrum's x range is not a number."},
        {headerOnly, "The spectrum data is shorter than its header says."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(c.bytes, 0, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The subfiles begin with 0, 100 and 200, so a reader that returned the first one each time would
// fail at k = 1.
TEST(GalacticSpcReader, EachSubfileIsReadAtItsOwnOffset) {
    const std::vector<uint8_t> bytes = NewerSpc(1, 0, 4, 0, 3, 3);
    GalacticSpcReader reader;
    reader.Open(bytes.data(), bytes.size());
    ASSERT_EQ(reader.GetCount(), 3);
    for (int32_t k = 0; k < 3; ++k) {
        const std::unique_ptr<Spectrum> spectrum = reader.GetSpectrum(k);
        ASSERT_TRUE(spectrum) << k;
        EXPECT_EQ(spectrum->Points().front(), 100.0 * k) << k;
    }
    EXPECT_FALSE(reader.GetSpectrum(3));
    EXPECT_EQ(reader.GetErrorText(), "Can't find spectrum 3");
    // A file announcing more subfiles than it holds.
    std::vector<uint8_t> truncated = bytes;
    // Raises the announced count from 3 to 4. Index 3 now passes the count check and must fail on
    // the missing data instead, with a different message than before.
    truncated[24] = 4;
    reader.Open(truncated.data(), truncated.size());
    EXPECT_FALSE(reader.GetSpectrum(3));
    EXPECT_EQ(reader.GetErrorText(), "The spectrum data is shorter than its header says.");
}

TEST(GalacticSpcReader, BigEndianNewerFormIsNotRead) {
    SpcBytes spc(512);
    spc.U8(1, 'L');
    GalacticSpcReader reader;
    reader.Open(spc.Bytes().data(), spc.Bytes().size());
    EXPECT_EQ(reader.GetCount(), 0);
    // Checked before GetSpectrum is called, so the message has to be there from opening the file.
    EXPECT_EQ(reader.GetErrorText(), "Unrecognized Galactic format L");
    EXPECT_FALSE(reader.GetSpectrum(0));
}

// An older-header file of three points: 32-bit values as two 16-bit words, the high word first.
std::vector<uint8_t> OlderSpc(uint8_t xUnits, uint8_t flags) {
    SpcBytes spc(256);
    // The point count is stored as a float, and 2.6 has to be read as 3. The x range of 10 to 30
    // then gives a spacing of 10.
    spc.U8(0, flags).U8(1, 'M').U16(2, 4).F32(4, 2.6f).F32(8, 10.0f).F32(12, 30.0f).U8(16, xUnits).U8(225, 32);
    if (flags & 0x01) return spc.U16(256, 7).U16(258, 0xFFFF).U16(260, 9).Bytes();
    // The word pairs join to 0x00010002, which is 65538, then 0xFFFFFFFE, which is -2, and 5. With
    // the low word first the first value would be 131073.
    return spc.U16(256, 0x0001).U16(258, 0x0002).U16(260, 0xFFFF).U16(262, 0xFFFE).U16(264, 0).U16(266, 5).Bytes();
}

TEST(GalacticSpcReader, OlderHeaderForm) {
    GalacticSpcReader reader;
    const std::vector<uint8_t> words = OlderSpc(1, 0x00);
    reader.Open(words.data(), words.size());
    EXPECT_EQ(reader.GetCount(), 1);
    const std::unique_ptr<Spectrum> ir = reader.GetSpectrum(0);
    ASSERT_TRUE(ir);
    EXPECT_EQ(ir->SpectrumClass(), 2);
    EXPECT_DOUBLE_EQ(ir->XSpacing(), 10.0);
    EXPECT_EQ(ir->Points(), (std::vector<double>{65538, -2, 5}));

    const std::vector<uint8_t> shorts = OlderSpc(8, 0x01);
    const std::unique_ptr<Spectrum> nmr = Read(shorts, 0);
    ASSERT_TRUE(nmr);
    EXPECT_EQ(nmr->XType(), 3);
    // Exponent 32 on 16-bit values gives a factor of 2 to the 16th, 65536, and 0xFFFF is read as
    // -1.
    EXPECT_EQ(nmr->Points(), (std::vector<double>{7 * 65536.0, -65536.0, 9 * 65536.0}));

    std::string error;
    // The 9 is an x unit here, not the experiment 9 that the newer form accepts.
    EXPECT_FALSE(Read(OlderSpc(9, 0), 0, &error));
    EXPECT_EQ(error, "Mass spectra are not yet supported.");
    EXPECT_FALSE(Read(OlderSpc(2, 0), 0, &error));
    EXPECT_EQ(error, "Can't interpret 4D-style x-axis type.");
}

}  // namespace
