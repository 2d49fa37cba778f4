// The JCAMP-DX reader: records, blocks, the spectrum count, XYDATA and NTUPLES spectra, and failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/LargestAllocation.h"
#include "graphics/spectra/JcampDxReader.h"
#include "graphics/spectra/Spectrum.h"

namespace {

// The pointer borrows the string's own storage, so the string must outlive each use of it, and the
// length has to be passed separately. Passing a temporary string would leave the pointer dangling.
const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// An infrared block of five transmittance points from 4000 down to 3000 per 1/CM.
std::string InfraredBlock(const std::string& title) {
    // The header implies a spacing of (3000 - 4000) / 4 = -250, so the second table line starts at
    // 3500, the x of the third point. YFACTOR halves the stored ordinates: 10 to 50 stand for 5 to
    // 25. Tests replace the exact text of the NPOINTS and FIRSTX records, so those must keep this
    // spelling.
    return "##TITLE=" + title +
           "\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=INFRARED SPECTRUM\r\n##XUNITS=1/CM\r\n##YUNITS=TRANSMITTANCE\r\n"
           "##XFACTOR=1\r\n##YFACTOR=0.5\r\n##FIRSTX=4000\r\n##LASTX=3000\r\n##NPOINTS=5\r\n"
           "##XYDATA=(X++(Y..Y))\r\n4000 10 20 30\r\n3500 40 50\r\n##END=\r\n";
}

// Page 1 is in difference form: @ is 0, J adds 1, % adds 0 and J adds 1, which gives 0, 1, 1, 2.
// Page 2 holds plain numbers. FIRST 0, LAST 300 and four points put the x values 100 apart.
const char kNtuples[] =
    "##TITLE= NMR pages\n##JCAMP-DX= 5.00\n##DATA TYPE= NMR SPECTRUM\n##DATA CLASS=NTUPLES\n"
    "##NTUPLES= NMR SPECTRUM\n##VAR_NAME= FREQUENCY, SPECTRUM/REAL, SPECTRUM/IMAG\n"
    "##SYMBOL= X, R, I\n##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT\n##VAR_FORM= AFFN, ASDF, ASDF\n"
    "##VAR_DIM= 4, 4, 4\n##UNITS= HZ, ARBITRARY UNITS, ARBITRARY UNITS\n##FIRST= 0, 0, 0\n"
    "##LAST= 300, 0, 0\n##MIN= 0, 0, 0\n##MAX= 300, 9, 9\n##FACTOR= 1, 1, 1\n##XUNITS=HZ\n"
    "##PAGE= N=1\n##DATA TABLE= (X++(R..R)), XYDATA\n0 @J%J\n"
    "##PAGE= N=2\n##DATA TABLE= (X++(I..I)), XYDATA\n0 5 6 7 8\n"
    "##END NTUPLES= NMR SPECTRUM\n##END=\n";

TEST(JcampDxReader, FirstRecordMustBeTitle) {
    // The title is present but comes second, so it is the order of the records that is refused
    // here, not a missing title.
    const std::string text = "##JCAMP-DX=4.24\n##TITLE=late\n##END=\n";
    JcampDxReader reader;
    EXPECT_FALSE(reader.Open(Bytes(text), text.size()));
    EXPECT_EQ(reader.GetErrorText(), "Spectrum does not appear to be a valid .jdx file");
}

TEST(JcampDxReader, RecordValuesKeepSpacesAndDropHashes) {
    // Three details of record parsing meet here: a single # inside a value, a space after the
    // equals sign, and a value that runs over two lines. The line break before the next ## does
    // not belong to the value.
    const std::string text = "##TITLE=Sample #5\n##DATA TYPE= INFRARED SPECTRUM\n##ORIGIN=two\nlines\n##END=\n";
    JcampDxReader reader;
    ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
    ASSERT_EQ(reader.Blocks().size(), 1u);
    const JcampLabelTable& block = reader.Blocks()[0];
    EXPECT_EQ(block.Find("TITLE"), "Sample 5");
    // The label is looked up without the space it has in the file, whereas the space at the front
    // of the value is kept.
    EXPECT_EQ(block.Find("DATATYPE"), " INFRARED SPECTRUM");
    EXPECT_EQ(block.Find("ORIGIN"), "two\nlines");
    // The equality test sees the space; the value is no infrared block.
    EXPECT_EQ(reader.GetCount(), 0);
}

TEST(JcampDxReader, InfraredBlockBecomesAnAscendingSpectrum) {
    const std::string text = InfraredBlock("A");
    JcampDxReader reader;
    ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
    ASSERT_EQ(reader.GetCount(), 1);
    const std::unique_ptr<Spectrum> spectrum = reader.GetSpectrum(0);
    ASSERT_TRUE(spectrum);
    // Class 2 is infrared. X type 1 stands for wavenumbers and y type 2 for transmittance, chosen
    // from the 1/CM and TRANSMITTANCE records.
    EXPECT_EQ(spectrum->SpectrumClass(), 2);
    EXPECT_EQ(spectrum->XType(), 1);
    EXPECT_EQ(spectrum->YType(), 2u);
    // The block runs down from 4000, so the reader reverses it: the low end becomes 3000, the
    // spacing changes sign to 250, and the scaled ordinates 5, 10, 15, 20, 25 come out back to
    // front.
    EXPECT_DOUBLE_EQ(spectrum->XLow(), 3000.0);
    EXPECT_DOUBLE_EQ(spectrum->XSpacing(), 250.0);
    EXPECT_EQ(spectrum->Points(), (std::vector<double>{25, 20, 15, 10, 5}));
}

TEST(JcampDxReader, NestedBlocksAreCountedAndMissingIndexesFail) {
    const std::string text = "##TITLE=link\n##BLOCKS=2\n" + InfraredBlock("one") + InfraredBlock("two") + "##END=\n";
    JcampDxReader reader;
    ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
    // The enclosing link block is kept as a block of its own beside the two inner ones, but it
    // holds no spectrum. That is why there are three blocks and a count of two.
    EXPECT_EQ(reader.Blocks().size(), 3u);
    EXPECT_EQ(reader.GetCount(), 2);
    EXPECT_TRUE(reader.GetSpectrum(1));
    // Valid indexes are 0 and 1 here. A request past them returns null and leaves an error text
    // that names the index asked for.
    EXPECT_FALSE(reader.GetSpectrum(5));
    EXPECT_EQ(reader.GetErrorText(), "Can't find spectrum 5");
}

TEST(JcampDxReader, NtuplesPagesBecomeTwoNmrSpectra) {
    const std::string text = kNtuples;
    JcampDxReader reader;
    ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
    // A page is stored under a label that includes its number, and lookup ignores case. The DATA
    // TABLE record that follows becomes the page's value without its hashes, and 11 is the length
    // of the prefix "DATA TABLE=".
    EXPECT_EQ(reader.Blocks()[0].Find("page=n=2").substr(0, 11), "DATA TABLE=");
    ASSERT_EQ(reader.GetCount(), 2);
    const std::unique_ptr<Spectrum> real = reader.GetSpectrum(0);
    const std::unique_ptr<Spectrum> imaginary = reader.GetSpectrum(1);
    ASSERT_TRUE(real && imaginary);
    // Class 6 is NMR and x type 3 is Hz. The spacing is (300 - 0) / (4 - 1) = 100.
    EXPECT_EQ(real->SpectrumClass(), 6);
    EXPECT_EQ(real->XType(), 3);
    EXPECT_DOUBLE_EQ(real->XSpacing(), 100.0);
    EXPECT_EQ(real->Points(), (std::vector<double>{0, 1, 1, 2}));
    EXPECT_EQ(imaginary->Points(), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_FALSE(reader.GetSpectrum(2));
}

TEST(JcampDxReader, UnusablePointCountsAndAxesAreRefused) {
    // Zero and one point give no spacing, -5 is negative, 99999999999 does not fit in 32 bits, and
    // 4194305 is one more than the reader holds. Open still succeeds for each of them, and the
    // refusal comes from GetSpectrum.
    for (const char* count : {"0", "1", "-5", "99999999999", "4194305"}) {
        std::string text = InfraredBlock("A");
        // The 9 is the length of "NPOINTS=5". Should the block's text change so that the search
        // finds nothing, replace throws std::out_of_range, so the test cannot pass on an unaltered
        // block.
        text.replace(text.find("NPOINTS=5"), 9, std::string("NPOINTS=") + count);
        JcampDxReader reader;
        ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
        EXPECT_FALSE(reader.GetSpectrum(0)) << count;
        EXPECT_EQ(reader.GetErrorText(), "Can't find spectrum 0");
    }
    std::string text = InfraredBlock("A");
    // With an infinite first x no finite spacing can be worked out, although the point count is
    // still good.
    text.replace(text.find("FIRSTX=4000"), 11, "FIRSTX=inf");
    JcampDxReader reader;
    ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
    EXPECT_FALSE(reader.GetSpectrum(0));
}

TEST(JcampDxReader, TextWithoutOuterEndCountsTheClosedBlocks) {
    // The link block and the last block have no ##END= record. Open accepts the text all the same,
    // but the unfinished infrared block adds nothing to the count, which leaves the one that was
    // closed.
    const std::string text = "##TITLE=link\n" + InfraredBlock("one") + "##TITLE=open\n##DATA TYPE=INFRARED SPECTRUM\n";
    JcampDxReader reader;
    ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
    EXPECT_EQ(reader.GetCount(), 1);
}

}  // namespace

// A point count past what the reader holds (4,194,304 points) in a file of a
// few lines finds no spectrum and allocates nothing for the count.
TEST(JcampDxReader, HugePointCountsInTinyFiles) {
    // The counts are the largest 32-bit signed value, one past the limit, a number too long even
    // for 64 bits, and a negative one.
    for (const char* count : {"2147483647", "4194305", "99999999999999999999", "-5"}) {
        const std::string text = "##TITLE=huge\n##DATA TYPE=INFRARED SPECTRUM\n##XFACTOR=1\n##YFACTOR=1\n"
                                 "##FIRSTX=0\n##LASTX=1\n##NPOINTS=" + std::string(count) +
                                 "\n##XYDATA=(X++(Y..Y))\n0 1 2\n##END=\n";
        // An ASSERT inside the lambda returns from the lambda alone. Starting at true makes the
        // check after it fail too if Open goes wrong and GetSpectrum is not reached.
        bool found = true;
        std::string error;
        const size_t largest = LargestAllocationDuring([&] {
            JcampDxReader reader;
            ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
            found = reader.GetSpectrum(0) != nullptr;
            // The text is copied out because the reader is destroyed when the lambda returns.
            error = reader.GetErrorText();
        });
        EXPECT_FALSE(found) << count;
        EXPECT_EQ(error, "Can't find spectrum 0") << count;
        // The bound is 64 KiB. Room for 4,194,305 doubles alone would be more than 32 MiB, so a
        // buffer sized from the claimed count cannot slip under it.
        EXPECT_LE(largest, size_t(1) << 16) << count;
    }
}

// A count within what the reader holds, in a file whose table holds only a few
// ordinates: the spectrum is those points, each at the x the header gives it,
// and the read asks for nothing in proportion to the count. A table that holds
// its count reads as ever.
TEST(JcampDxReader, ClaimedPointsTheTableDoesNotHold) {
    // Points are listed in ascending x, the order in which the reader hands them out, which for a
    // falling axis is the reverse of the table.
    struct Case {
        const char* firstX;
        const char* lastX;
        const char* count;
        const char* data;
        std::vector<double> points;
        double xLow;
        double spacing;
    };
    // Spacing comes from the header's count and not from the number of points found. In the second
    // case (3000 - 4000) / 4 = -250 puts the three ordinates at 4000, 3750 and 3500, whereas
    // dividing by the two gaps between them would wrongly give -500.
    const Case cases[] = {
        {"0", "4194303", "4194304", "0 1 2 3", {1, 2, 3}, 0, 1},
        // Descending: the held points are the highest x; made ascending they end at FIRSTX.
        {"4000", "3000", "5", "4000 10 20 30", {30, 20, 10}, 3500, 250},
        {"4000", "3000", "5", "4000 10 20 30 40 50", {50, 40, 30, 20, 10}, 3000, 250},
        {"0", "1", "2", "0 ASU", {1, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("##TITLE=short\n##DATA TYPE=INFRARED SPECTRUM\n##XFACTOR=1\n##YFACTOR=1\n") +
                                 "##FIRSTX=" + c.firstX + "\n##LASTX=" + c.lastX + "\n##NPOINTS=" + c.count +
                                 "\n##XYDATA=(X++(Y..Y))\n" + c.data + "\n##END=\n";
        // Declared outside the lambda, the spectrum is examined after its reader is gone, so it
        // must not depend on the reader's storage.
        std::unique_ptr<Spectrum> spectrum;
        const size_t largest = LargestAllocationDuring([&] {
            JcampDxReader reader;
            ASSERT_TRUE(reader.Open(Bytes(text), text.size()));
            spectrum = reader.GetSpectrum(0);
        });
        ASSERT_TRUE(spectrum) << c.data;
        EXPECT_EQ(spectrum->Points(), c.points) << c.data;
        EXPECT_DOUBLE_EQ(spectrum->XLow(), c.xLow) << c.data;
        EXPECT_DOUBLE_EQ(spectrum->XSpacing(), c.spacing) << c.data;
        // Here the count is acceptable, so the bound shows that storage follows what the table
        // holds: 4,194,304 doubles would take 32 MiB.
        EXPECT_LE(largest, size_t(1) << 16) << c.data;
    }
    // One ordinate makes no axis.
    const std::string one = "##TITLE=one\n##DATA TYPE=INFRARED SPECTRUM\n##XFACTOR=1\n##YFACTOR=1\n##FIRSTX=0\n"
                            "##LASTX=1\n##NPOINTS=4194304\n##XYDATA=(X++(Y..Y))\n0 7\n##END=\n";
    JcampDxReader reader;
    ASSERT_TRUE(reader.Open(Bytes(one), one.size()));
    // The claimed count passes the limit, but a single decoded value is left, and the result is
    // the same error as for a bad count.
    EXPECT_FALSE(reader.GetSpectrum(0));
    EXPECT_EQ(reader.GetErrorText(), "Can't find spectrum 0");
}
