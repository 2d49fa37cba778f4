// Times the spectrum readers and the model's peak finding on large spectra, whose cost grows with
// the number of points: a JCAMP-DX table in difference and duplicate form, a Galactic SPC file of
// 16-bit values, and the peaks of a smooth and of a stick spectrum.
// Usage: spectra_bench [points, default 262144]
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "graphics/spectra/GalacticSpcReader.h"
#include "graphics/spectra/JcampDxReader.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumIR.h"
#include "graphics/spectra/SpectrumMS.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// A sine wave of whole numbers within -1000 to 1000, starting at 0. Neighbouring values differ by
// up to about 20, more than a one-digit difference can hold.
int32_t Ordinate(int32_t i) { return static_cast<int32_t>(1000 * std::sin(i / 50.0)); }

// Difference tokens of one digit ('J'..'R', 'j'..'r', '%'), with repeats folded into duplicates.
std::string DifferenceText(int32_t points) {
    std::string text = "##TITLE=bench\n##DATA TYPE=INFRARED SPECTRUM\n##XFACTOR=1\n##YFACTOR=1\n##FIRSTX=4000\n"
                       "##LASTX=400\n##NPOINTS=" + std::to_string(points) + "\n##XYDATA=(X++(Y..Y))\n";
    // The first row opens at x 0 with the ordinate 0 written as '@', which agrees with Ordinate(0)
    // and with the starting value of previous.
    std::string line = "0 @";
    int32_t previous = 0;
    for (int32_t i = 1; i < points; ++i) {
        const int32_t y = Ordinate(i);
        int32_t d = y - previous;
        previous = y;
        if (d > 9) d = 9, previous = Ordinate(i - 1) + 9;
        if (d < -9) d = -9, previous = Ordinate(i - 1) - 9;
        // The limits above keep d within one digit, so the letter stays in its range: 3 gives 'L',
        // -3 gives 'l', 9 gives 'R' and 0 gives '%'.
        line += d == 0 ? '%' : static_cast<char>(d > 0 ? 'J' + d - 1 : 'j' - d - 1);
        // A row ends once it passes 70 characters, so the first holds its start value and 68
        // differences. The last point writes out whatever is pending; with a single point the loop
        // would not run and no row would be written, but main asks for at least two.
        if (line.size() > 70 || i == points - 1) {
            text += line + "\n";
            line = std::to_string(i) + " " + std::to_string(previous);  // the check value
        }
    }
    return text + "##END=\n";
}

std::vector<uint8_t> SpcFile(int32_t points) {
    // The ordinates start at byte 544 and take two bytes each, so 262144 points make 524832 bytes.
    // Bytes not set below stay zero.
    std::vector<uint8_t> bytes(544 + 2 * static_cast<size_t>(points), 0);
    bytes[0] = 0x01, bytes[1] = 'K', bytes[2] = 4, bytes[3] = 16, bytes[24] = 1;
    // The point count is stored low byte first: 262144 becomes 0, 0, 4, 0.
    for (int b = 0; b < 4; ++b) bytes[4 + b] = static_cast<uint8_t>(points >> (8 * b));
    const double first = 4000.0, last = 400.0;
    std::memcpy(bytes.data() + 8, &first, 8);
    std::memcpy(bytes.data() + 16, &last, 8);
    for (int32_t i = 0; i < points; ++i) {
        // Negative ordinates wrap to their two's complement form, so -1 is stored as FF FF. The
        // wave's range fits in 16 signed bits.
        const uint16_t v = static_cast<uint16_t>(Ordinate(i));
        bytes[544 + 2 * i] = v & 0xFF, bytes[545 + 2 * i] = v >> 8;
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    // An unreadable or negative argument ends up as 2 points, and a large one is cut to the
    // maximum.
    const int32_t points = std::max(2, std::min(argc > 1 ? std::atoi(argv[1]) : 262144, kSpectrumMaxPoints));
    const std::string text = DifferenceText(points);
    std::unique_ptr<Spectrum> spectrum;
    // The text is built before the clock starts, while making and destroying the reader count
    // towards the time.
    Bench_Line("JCAMP-DX difference table, read", points, Bench_Millis([&] {
                   JcampDxReader reader;
                   reader.Open(reinterpret_cast<const uint8_t*>(text.data()), text.size());
                   spectrum = reader.GetSpectrum(0);
               }));
    // A table read only in part would give a misleading time, so the run fails unless every point
    // came back.
    if (!spectrum || spectrum->PointCount() != points) return 1;
    const std::vector<uint8_t> spc = SpcFile(points);
    Bench_Line("Galactic SPC 16-bit values, read", points, Bench_Millis([&] {
                   GalacticSpcReader reader;
                   reader.Open(spc.data(), spc.size());
                   // The assignment also frees the spectrum of the previous reading, within the
                   // measured time.
                   spectrum = reader.GetSpectrum(0);
               }));
    if (!spectrum) return 1;
    std::vector<double> smooth(static_cast<size_t>(points));
    for (int32_t i = 0; i < points; ++i) smooth[static_cast<size_t>(i)] = Ordinate(i);
    SpectrumIR ir;
    ir.SetXSpacing(1.0);
    Bench_Line("infrared peaks (smoothing and region scan)", points, Bench_Millis([&] { ir.SetPoints(smooth); }));
    std::vector<double> sticks(static_cast<size_t>(points), 0.0);
    // Sticks stand at 5, 55, 105 and so on with heights from 6 to 956, never zero: 955 gives 956
    // and 1005 gives 6 again. At least six points are needed for the first one.
    for (int32_t i = 5; i < points; i += 50) sticks[static_cast<size_t>(i)] = i % 1000 + 1;
    SpectrumMS ms;
    ms.SetXSpacing(1.0);
    Bench_Line("mass spectrum stick peaks", points, Bench_Millis([&] { ms.SetPoints(sticks); }));
    return ms.PeakRanges().empty() ? 1 : 0;
}
