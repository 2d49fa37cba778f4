// How the JCAMP-DX reader grows with its input: the wall time and the peak
// memory (BenchPeak.h) of opening a file as the program does (the spectrum file
// front: the blocks, their count and the first five spectra), at 10^3 to 10^6
// blocks of a linked file, and at 10^3 to 10^6 points of one spectrum.
// Usage: jcamp_growth_bench [largest n, default 1000000]
#include <cmath>
#include <cstdlib>
#include <string>

#include "BenchPeak.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumFile.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// A linked file of n infrared spectra of four points each (about 150 bytes a block).
std::string LinkedBlocks(long long blocks)
{
    std::string text = "##TITLE=linked spectra\n##JCAMP-DX=5.01\n##DATA TYPE=LINK\n##BLOCKS=" + std::to_string(blocks) + "\n";
    for (long long i = 0; i < blocks; ++i)
        text += "##TITLE=spectrum " + std::to_string(i) +
                "\n##DATA TYPE=INFRARED SPECTRUM\n##XFACTOR=1\n##YFACTOR=1\n##FIRSTX=4000\n##LASTX=400\n"
                "##NPOINTS=4\n##XYDATA=(X++(Y..Y))\n4000 1 2 3 4\n##END=\n";
    return text + "##END=\n";
}

// One spectrum of n points, ten ordinates a line.
std::string Points(long long points)
{
    std::string text = "##TITLE=bench\n##JCAMP-DX=4.24\n##DATA TYPE=INFRARED SPECTRUM\n##XFACTOR=1\n##YFACTOR=1\n"
                       "##FIRSTX=0\n##LASTX=" + std::to_string(points - 1) + "\n##NPOINTS=" + std::to_string(points) +
                       "\n##XYDATA=(X++(Y..Y))\n";
    for (long long i = 0; i < points; i += 10) {
        text += std::to_string(i);
        for (long long k = i; k < i + 10 && k < points; ++k)
            text += ' ' + std::to_string(static_cast<int>(1000 * std::sin(k / 50.0)));
        text += '\n';
    }
    return text + "##END=\n";
}

bool OpenAsTheProgramDoes(const std::string& text, long long expected)
{
    SpectrumFile file;
    if (!file.Open(reinterpret_cast<const uint8_t*>(text.data()), text.size())) return false;
    const int32_t count = file.GetCount();
    for (int32_t i = 0; i < count && i < 5; ++i)
        if (!file.GetSpectrum(i)) return false;
    return count == expected;
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    const long long largest = argc > 1 ? std::atoll(argv[1]) : 1000000;
    for (long long n = 1000; n <= largest; n *= 10)
        Bench_LineWithPeak("jcamp.read.blocks", n, Bench_InChild([&] { return LinkedBlocks(n); },
                                                                  [&](const std::string& text) { return OpenAsTheProgramDoes(text, n); }));
    for (long long n = 1000; n <= largest && n <= kSpectrumMaxPoints; n *= 10)
        Bench_LineWithPeak("jcamp.read.points", n, Bench_InChild([&] { return Points(n); },
                                                                  [&](const std::string& text) { return OpenAsTheProgramDoes(text, 1); }));
    return 0;
}
