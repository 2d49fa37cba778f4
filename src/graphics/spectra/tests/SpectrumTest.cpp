// The spectrum model: axis words, smoothing, the peak rules of each class, ordering and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumGeneric.h"
#include "graphics/spectra/SpectrumIR.h"
#include "graphics/spectra/SpectrumMS.h"
#include "graphics/spectra/SpectrumNMR.h"

namespace {

// 200 points at 100 with two dips down to 10 (indexes 40-69 and 120-149).
std::vector<double> TwoDips() {
    // The levels 100 and 10 lie far apart, so the dips survive smoothing. The same curve serves
    // both as transmittance, where the dips are peaks, and as absorbance, where the high stretches
    // are.
    std::vector<double> points(200, 100.0);
    for (int i = 40; i < 70; ++i) points[i] = 10.0;
    for (int i = 120; i < 150; ++i) points[i] = 10.0;
    return points;
}

TEST(SpectrumModel, EmptySpectrumOfEveryClassHasNoRangesAndNoWidth) {
    // The codes are 0 generic, 2 infrared, 5 mass and 6 NMR.
    for (int32_t classCode : {0, 2, 5, 6}) {
        auto spectrum = Spectrum_NewOfClass(classCode);
        spectrum->SetXLow(12.0);
        spectrum->SetXSpacing(3.0);
        spectrum->SetPoints({});
        EXPECT_EQ(spectrum->SpectrumClass(), classCode);
        EXPECT_TRUE(spectrum->PeakRanges().empty()) << classCode;
        // The usual low + (count - 1) * spacing would give 12 - 3 = 9 for zero points, an upper
        // end below the lower one. An empty spectrum must therefore be handled separately.
        EXPECT_EQ(spectrum->XHigh(), spectrum->XLow()) << classCode;
    }
}

TEST(SpectrumModel, SmoothingMatchesStoredMeans) {
    // The macro must expand to a string literal with the data directory, which the build has to
    // define.
    std::ifstream in(std::string(SKELVANE_SPECTRA_TEST_DATA) + "/smoothing_reference.txt");
    ASSERT_TRUE(in) << "smoothing_reference.txt";
    std::vector<double> values, means;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int index = 0;
        double value = 0.0, mean = 0.0;
        fields >> index >> value >> mean;
        values.push_back(value);
        means.push_back(mean);
    }
    // An exact row count catches a truncated data file, which would otherwise make the comparison
    // below shorter without any failure.
    ASSERT_EQ(values.size(), 40u);
    const std::vector<double> smoothed = Spectrum_Smooth(values);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(smoothed[i], means[i], 1e-12) << "index " << i;
}

TEST(SpectrumModel, ShortSeriesIsAveragedOverEveryPointAtEachIndex) {
    // The sum is 20 over five points, so the mean is 4 everywhere. The smoothing window must be
    // clipped at both ends of the series and divided by the points really used.
    const std::vector<double> smoothed = Spectrum_Smooth({1, 2, 3, 4, 10});
    for (double v : smoothed) EXPECT_DOUBLE_EQ(v, 4.0);
}

TEST(SpectrumModel, InfraredTransmittanceFindsTheTwoDips) {
    SpectrumIR ir;
    ir.SetXLow(0.0);
    ir.SetXSpacing(1.0);
    // Y type 3 is percent transmittance, for which a peak is a dip in the curve.
    ir.SetYType(3);
    ir.SetPoints(TwoDips());
    ASSERT_EQ(ir.PeakRanges().size(), 2u);
    // Smoothing blurs the edges, so each range is merely required to enclose a point near the
    // middle of its dip: 55 for indexes 40 to 69, 135 for 120 to 149.
    EXPECT_LT(ir.PeakRanges()[0].low, 55.0);
    EXPECT_GT(ir.PeakRanges()[0].high, 55.0);
    EXPECT_LT(ir.PeakRanges()[1].low, 135.0);
    EXPECT_GT(ir.PeakRanges()[1].high, 135.0);
}

TEST(SpectrumModel, InfraredAbsorbanceFindsWhereTheCurveRises) {
    SpectrumIR ir;
    ir.SetXSpacing(1.0);
    // With absorbance the rule turns round. A range that is still open at the last point is closed
    // there, at index 199, and one that is high from the start begins at index 0.
    ir.SetYType(1);
    ir.SetPoints(TwoDips());
    // Above the threshold from the start, between the dips and to the end.
    ASSERT_EQ(ir.PeakRanges().size(), 3u);
    EXPECT_EQ(ir.PeakRanges()[0].low, 0.0);
    EXPECT_EQ(ir.PeakRanges()[2].high, 199.0);
}

TEST(SpectrumModel, MassSpectrumOnABaselineGivesOneRangePerStick) {
    // The zeros give the points a shared baseline value, from which the sticks stand out.
    std::vector<double> points(40, 0.0);
    points[10] = 50.0;
    points[24] = 5.0;  // a stick of two points, climbing to its top at 25
    points[25] = 80.0;
    SpectrumMS ms;
    ms.SetXLow(100.0);
    ms.SetXSpacing(2.0);
    ms.SetPoints(points);
    ASSERT_EQ(ms.PeakRanges().size(), 2u);
    // A range ends at the x of the stick's top and begins one and a half spacings before it. Index
    // 10 lies at 100 + 10 * 2 = 120, so the range starts at 117. For the second stick the top at
    // index 25 gives 150 and 147, and the lower point at 24 opens no range of its own.
    EXPECT_DOUBLE_EQ(ms.PeakRanges()[0].low, 117.0);
    EXPECT_DOUBLE_EQ(ms.PeakRanges()[0].high, 120.0);
    EXPECT_DOUBLE_EQ(ms.PeakRanges()[1].low, 147.0);
    EXPECT_DOUBLE_EQ(ms.PeakRanges()[1].high, 150.0);
}

TEST(SpectrumModel, NmrRegionStartsAfterAndEndsBeforeItsThresholdCrossings) {
    // One broad peak without a shared baseline value; the smoothed curve first exceeds 2 % of its
    // range at index 33 and first falls below it again at 68 (computed from the definition).
    std::vector<double> points(100);
    // The small slope of 0.001 per index keeps the flat parts from repeating one value, which
    // would count as a shared baseline.
    for (int i = 0; i < 100; ++i) points[i] = 100 * std::exp(-std::pow((i - 50) / 5.0, 2)) + 0.001 * i;
    SpectrumNMR nmr;
    nmr.SetXLow(1.0);
    nmr.SetXSpacing(0.5);
    nmr.SetPoints(points);
    ASSERT_EQ(nmr.PeakRanges().size(), 1u);
    // The range leaves out both crossing points: it starts at index 34, one after 33, and ends at
    // 67, one before 68. That is 18 to 34.5 in x.
    EXPECT_DOUBLE_EQ(nmr.PeakRanges()[0].low, 1.0 + 34 * 0.5);
    EXPECT_DOUBLE_EQ(nmr.PeakRanges()[0].high, 1.0 + 67 * 0.5);
}

TEST(SpectrumModel, NegativeSpacingKeepsRangesOrderedAndMakeAscendingReverses) {
    SpectrumIR ir;
    ir.SetXLow(4000.0);
    ir.SetXSpacing(-2.0);
    ir.SetYType(3);
    std::vector<double> points = TwoDips();
    // A value found nowhere else marks the first point, so its arrival at the back proves that the
    // points were reversed along with the axis.
    points[0] = 55.0;
    ir.SetPoints(points);
    ASSERT_EQ(ir.PeakRanges().size(), 2u);
    for (const PeakRange& range : ir.PeakRanges()) EXPECT_LE(range.low, range.high);
    ir.MakeAscending();
    // With a negative spacing XLow holds the x of the first point, which is the highest. Reversing
    // moves it to the other end, 4000 - 398 = 3602.
    EXPECT_DOUBLE_EQ(ir.XLow(), 4000.0 - 199 * 2.0);
    EXPECT_DOUBLE_EQ(ir.XSpacing(), 2.0);
    EXPECT_EQ(ir.Points().back(), 55.0);
}

TEST(SpectrumModel, UnitWordsOfEachClass) {
    struct Case {
        int32_t classCode, xType, yType;
        const char* x;
        const char* y;
    };
    // The same code can give different words by class: x type 5 is "PPM" for NMR but "ppm" for
    // mass spectra. X type 6 and y type 4 give an empty name, while a code that the class does not
    // know gives "Unknown".
    const Case cases[] = {
        {2, 1, 1, "Wavenumbers", "Absorbance"}, {2, 2, 3, "Microns", "% Transmittance"},
        {2, 6, 4, "", ""},                      {2, 3, 2, "Unknown", "Transmittance"},
        {6, 3, 5, "Hz", "Arbitrary Units"},     {6, 5, 0, "PPM", "Unknown"},
        {5, 4, 5, "m/e", "Arbitrary Units"},    {5, 5, 4, "ppm", ""},
        {0, 6, 5, "", "Arbitrary Units"},       {0, 1, 1, "Unknown", "Unknown"},
    };
    for (const Case& c : cases) {
        auto spectrum = Spectrum_NewOfClass(c.classCode);
        spectrum->SetXType(c.xType);
        spectrum->SetYType(c.yType);
        EXPECT_EQ(spectrum->XUnitName(), c.x) << c.classCode << " x " << c.xType;
        EXPECT_EQ(spectrum->YUnitName(), c.y) << c.classCode << " y " << c.yType;
    }
}

TEST(SpectrumModel, NmrInPartsPerMillionRunsDownAndLabelsWinOverWords) {
    SpectrumNMR nmr;
    nmr.SetXType(5);
    EXPECT_EQ(nmr.XUnitName(), "PPM");
    EXPECT_FALSE(nmr.IsXAxisAscending());
    nmr.SetXAxisLabel("delta");
    EXPECT_EQ(nmr.XUnitName(), "delta");
    // The label is still set here, so the axis direction follows the x type and not the text
    // shown.
    nmr.SetXType(3);
    EXPECT_TRUE(nmr.IsXAxisAscending());
}

TEST(SpectrumModel, CloneKeepsClassAndDataButNotLabels) {
    SpectrumIR ir;
    ir.SetXSpacing(1.0);
    ir.SetYType(3);
    ir.SetXAxisLabel("cm-1");
    ir.SetPoints(TwoDips());
    const std::unique_ptr<Spectrum> copy = ir.Clone();
    EXPECT_EQ(copy->SpectrumClass(), 2);
    EXPECT_EQ(copy->Points(), ir.Points());
    // Two ranges also show that the y type was carried over, since the same points read as
    // absorbance give three.
    EXPECT_EQ(copy->PeakRanges().size(), 2u);
    EXPECT_FALSE(copy->HasXAxisLabel());
    // Assigning a spectrum to itself must not empty the points before they are copied.
    copy->Assign(*copy);
    EXPECT_EQ(copy->PointCount(), 200);
}

TEST(SpectrumModel, InfraredYScaleOnlyWithinItsBounds) {
    SpectrumIR ir;
    // Both bounds are inclusive: -500 and 1000 still have a scale, and -500.5 does not.
    ir.SetPoints({-500.0, 1000.0});
    EXPECT_TRUE(ir.HasYScale());
    ir.SetPoints({-500.5, 10.0});
    EXPECT_FALSE(ir.HasYScale());
}

}  // namespace
