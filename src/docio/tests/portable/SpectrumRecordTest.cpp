// The spectrum record: a model written and read back whole, the property forms the reader takes,
// and the damaged records it refuses with their reasons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "docio/portable/SpectrumRecord.h"
#include "docio/tests/portable/TreeBytes.h"
#include "graphics/spectra/Spectrum.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;

namespace {

// Reversal works on one double at a time. Reversing several joined values at once would also turn
// their order round, so big-endian lists are put together from single calls.
std::string DoubleBytes(double value, bool big = false) {
    std::string bytes;
    AppendSVXDouble(bytes, value);
    return big ? std::string(bytes.rbegin(), bytes.rend()) : bytes;
}

std::string DoublesBytes(const std::vector<double>& values) {
    std::string bytes;
    for (double v : values) bytes += DoubleBytes(v);
    return bytes;
}

// A stream of one page holding one spectrum record with the given properties.
std::string StreamOf(const std::string& properties, bool big = false) {
    // The properties are inserted as they are, so the caller must have built them in the same byte
    // order as the records around them.
    Bytes b(big);
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Spectrum, 2).raw(properties);
    return b.end().end().end().str();
}

// The swap flag is passed separately from the stream because the doubles are decoded from the raw
// property bytes, which the tree keeps in stream order. The tree ends with this function, so the
// model returned must not depend on it.
std::unique_ptr<Spectrum> ModelOf(const std::string& stream, std::string& problem, bool swap = false) {
    OSErr status = 0;
    auto tree = docio_test::ReadTree(stream, &status);
    EXPECT_EQ(status, 0);
    // An ASSERT cannot be used in a function that returns a value, hence the EXPECT above and this
    // explicit return. The problem text is left untouched in that case.
    if (!tree) return nullptr;
    const CSVXObject& page = *tree->ChildrenOfTag(SVXObj::Page).begin()->second;
    return SpectrumRecord_ReadModel(*page.ChildrenOfTag(SVXObj::Spectrum).begin()->second, swap, problem);
}

std::string Written(const Spectrum& spectrum, const DRect& frame, int16_t color) {
    std::string bytes;
    SvOutStorageString storage(bytes, false);
    SVXRecordWriter writer(storage);
    writer.WriteHeader();
    writer.BeginObject(SVXObj::Document, 0);
    writer.BeginObject(SVXObj::Page, 1);
    writer.BeginObject(SVXObj::Spectrum, 2);
    SpectrumRecord_Write(writer, spectrum, frame, color);
    // The three ends close spectrum, page and document, 2 bytes each. The test of the property
    // order counts back over the last two.
    writer.EndObject();
    writer.EndObject();
    writer.EndObject();
    return bytes;
}

std::unique_ptr<Spectrum> TwoBandInfrared() {
    std::unique_ptr<Spectrum> s = Spectrum_NewOfClass(2);
    s->SetXSpacing(3.857421875);
    s->SetXLow(450.0);
    s->SetXType(1);
    s->SetYType(3);
    // A flat line at 98.5 with two dips far below it. The first falls from 30 at index 40 to 20 at
    // index 50 and rises to 29; the second runs from 48 at index 130 to 49.9 at index 149. The gap
    // between them keeps them two separate ranges.
    std::vector<double> points(200, 98.5);
    for (int i = 40; i < 60; ++i) points[static_cast<size_t>(i)] = 20.0 + std::abs(i - 50);
    for (int i = 130; i < 150; ++i) points[static_cast<size_t>(i)] = 35.0 + 0.1 * i;
    s->SetPoints(points);
    s->SetYAxisLabel("%T");
    return s;
}

TEST(SpectrumRecord, AModelWrittenReadsBackWhole) {
    const std::unique_ptr<Spectrum> drawn = TwoBandInfrared();
    // Makes sure there are ranges to compare; with none, the loop at the end would pass without
    // checking anything.
    ASSERT_EQ(drawn->PeakRanges().size(), 2u);
    std::string problem;
    const std::unique_ptr<Spectrum> read = ModelOf(Written(*drawn, DRect{100, 200, 3100, 4700}, 5), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->SpectrumClass(), 2);
    EXPECT_EQ(read->XSpacing(), drawn->XSpacing());
    EXPECT_EQ(read->XLow(), drawn->XLow());
    EXPECT_EQ(read->XType(), 1);
    EXPECT_EQ(read->YType(), 3u);
    // Compared exactly, without a tolerance. Values such as 35.0 + 0.1 * 131 have no short binary
    // form, so the doubles must travel bit for bit.
    EXPECT_EQ(read->Points(), drawn->Points());
    // A label that was never set has to stay absent and not come back as an empty one.
    EXPECT_FALSE(read->HasXAxisLabel());
    EXPECT_EQ(read->YAxisLabel(), "%T");
    ASSERT_EQ(read->PeakRanges().size(), drawn->PeakRanges().size());
    for (size_t i = 0; i < read->PeakRanges().size(); ++i) {
        EXPECT_EQ(read->PeakRanges()[i].low, drawn->PeakRanges()[i].low) << i;
        EXPECT_EQ(read->PeakRanges()[i].high, drawn->PeakRanges()[i].high) << i;
    }
}

// The record's properties in their order; a generic spectrum writes no Class, the default colour
// none, a spectrum without points its value property with length 0.
TEST(SpectrumRecord, PropertiesAreWrittenInTheRecordOrder) {
    std::unique_ptr<Spectrum> empty = Spectrum_NewOfClass(0);
    empty->SetXSpacing(0.5);
    // The frame 0, 0, 20, 40 is stored at 3276.8 per unit as 0, 0, 65536, 131072. Colour 3 leaves
    // no property behind, whereas colour 4 further down does.
    const std::string bytes = Written(*empty, DRect{0, 0, 20, 40}, 3);
    const std::string expected = Bytes()
                                     .prop(SVXProp::XSpacing, DoubleBytes(0.5))
                                     .prop(SVXProp::XLow, DoubleBytes(0.0))
                                     .prop16(SVXProp::XType, 0)
                                     .prop16(SVXProp::YType, 0)
                                     .prop(SVXProp::BoundingBox, Bytes().u32(0).u32(0).u32(65536).u32(131072).str())
                                     .prop(SVXProp::SpectrumData, "")
                                     .end()
                                     .str();
    // Counting from the end finds the spectrum's properties without knowing the length of the
    // header and of the records that open before them.
    const size_t body = bytes.size() - expected.size() - 4; // page and document ends
    EXPECT_EQ(bytes.substr(body, expected.size()), expected);

    const std::string coloured = Written(*TwoBandInfrared(), DRect{0, 0, 20, 40}, 4);
    // Searching for two neighbouring properties as one string proves their order and that nothing
    // stands between them: Class directly before XSpacing, and below, YType directly before color.
    EXPECT_NE(coloured.find(Bytes().prop16(SVXProp::Class, 2).prop(SVXProp::XSpacing, DoubleBytes(3.857421875)).str()),
              std::string::npos);
    EXPECT_NE(coloured.find(Bytes().prop16(SVXProp::YType, 3).prop16(SVXProp::color, 4).str()), std::string::npos);
}

TEST(SpectrumRecord, ValuesAreWholeDoublesInTheStreamsByteOrder) {
    std::string problem;
    // 801 bytes: 100 doubles, the last byte ignored.
    const std::string values = DoublesBytes(std::vector<double>(100, 2.5)) + "x";
    auto model = ModelOf(StreamOf(Bytes().prop(SVXProp::XSpacing, DoubleBytes(1.0))
                                      .prop(SVXProp::XLow, DoubleBytes(10.0))
                                      .prop(SVXProp::SpectrumData, values).str()),
                         problem);
    ASSERT_TRUE(model) << problem;
    EXPECT_EQ(model->PointCount(), 100);
    EXPECT_EQ(model->SpectrumClass(), 0) << "no Class: a generic spectrum";

    // A swapped stream holds its doubles reversed.
    Bytes big(true);
    // The builder swaps tags, lengths and 16-bit values itself, but the doubles are ready-made
    // bytes and must be reversed beforehand. A negative spacing is accepted.
    big.prop16(SVXProp::Class, 6).prop(SVXProp::XSpacing, DoubleBytes(-0.25, true)).prop(SVXProp::XLow, DoubleBytes(8.0, true));
    big.prop(SVXProp::SpectrumData, DoubleBytes(1.5, true) + DoubleBytes(3.0, true));
    model = ModelOf(StreamOf(big.str(), true), problem, true);
    ASSERT_TRUE(model) << problem;
    EXPECT_EQ(model->SpectrumClass(), 6);
    EXPECT_EQ(model->XSpacing(), -0.25);
    EXPECT_EQ(model->XLow(), 8.0);
    EXPECT_EQ(model->Points(), (std::vector<double>{1.5, 3.0}));
}

TEST(SpectrumRecord, DamagedRecordsAreRefusedWithTheirReason) {
    // Three valid pieces that together form the smallest complete record. Each case drops or
    // spoils one piece, or adds a bad label, so there is a single reason to report.
    const std::string spacing = Bytes().prop(SVXProp::XSpacing, DoubleBytes(1.0)).str();
    const std::string low = Bytes().prop(SVXProp::XLow, DoubleBytes(0.0)).str();
    const std::string data = Bytes().prop(SVXProp::SpectrumData, DoublesBytes({1, 2, 3})).str();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The labels fail for different causes: one byte is too short to hold a 16-bit count, and a
    // count of 3 has no run data after it. Labels are optional, so leaving them out is no error,
    // unlike spacing, first x and values.
    const struct {
        const char* name;
        std::string properties;
        const char* problem;
    } cases[] = {
        {"no spacing", low + data, "the spectrum has no x spacing"},
        {"spacing of 4 bytes", Bytes().prop32(SVXProp::XSpacing, 1).str() + low + data,
         "the spectrum's x spacing is not a double"},
        {"no first x", spacing + data, "the spectrum has no first x"},
        {"first x not a number", spacing + Bytes().prop(SVXProp::XLow, DoubleBytes(nan)).str() + data,
         "the spectrum's first x is not a finite number"},
        {"no values", spacing + low, "the spectrum has no y values"},
        {"an infinite value", spacing + low + Bytes().prop(SVXProp::SpectrumData, DoublesBytes({1, inf})).str(),
         "a y value of the spectrum is not a finite number"},
        {"a label cut short", spacing + low + data + Bytes().prop(SVXProp::XAxisLabel, "\x01").str(),
         "an axis label of the spectrum is damaged"},
        {"a label's runs beyond it", spacing + low + data + Bytes().prop(SVXProp::YAxisLabel, Bytes().u16(3).str()).str(),
         "an axis label of the spectrum is damaged"},
    };
    for (const auto& c : cases) {
        std::string problem;
        // The stream around each record is sound, and ModelOf expects its tree to read with status
        // 0. The refusal therefore comes from the spectrum reader, which returns null and fills in
        // the reason.
        EXPECT_FALSE(ModelOf(StreamOf(c.properties), problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

} // namespace
