// Times the parts of a bond's geometry whose cost grows with their input: the pull of a bond end
// off a label's pixel mask (every set pixel is looked at), the cutting of a long dashed or hashed
// line into its pieces, and the cutting of a long wave at the gap of a crossing bond.
// Usage: drawing_bond_bench [mask side in pixels, default 256]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchReport.h"
#include "drawing/portable/BondPieces.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// A square mask of the side, every other pixel set, over a label box at one unit a pixel.
struct Mask {
    explicit Mask(int32_t side)
        : rowBytes((side + 7) / 8), bytes(static_cast<size_t>(rowBytes) * side, 0xAA) {
        mask = LabelMask{bytes.data(), bytes.size(), side, DRect{0, 0, double(side), double(side)}};
    }
    int32_t rowBytes;
    std::vector<uint8_t> bytes;
    LabelMask mask;
};

std::vector<BondPiece> Line(double length, bool dashed, bool hashed) {
    const DPoint p1{0, 0}, p2{0, length};
    const LineCorners corners = Bond_PlainCorners(p1, p2, Bond_Perp(p1, p2, 10), Bond_Perp(p2, p1, 10));
    LineStyle style;
    style.dashed = dashed;
    style.hashed = hashed;
    style.lineWidth = 10;
    style.hashSpacing = 30;
    style.widthA = style.widthB = 10;
    std::vector<BondPiece> out;
    Bond_BuildLinePieces(p1, p2, corners, style, out);
    return out;
}

BondPiece Wave(int32_t anchors) {
    BondPiece piece;
    piece.curve = 1;
    piece.width = 30;
    for (int32_t i = 0; i < anchors; ++i) {
        const double x = 30.0 * i, y = i % 2 ? 15 : 0;
        piece.outline.insert(piece.outline.end(), {DPoint{y, x - 8}, DPoint{y, x}, DPoint{y, x + 8}});
    }
    return piece;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int32_t side = argc > 1 ? std::max(8, std::atoi(argv[1])) : 256;
    const Mask mask(side);
    constexpr int kClips = 200;
    double reach = 0;
    const double clip = Bench_Millis([&] {
        for (int i = 0; i < kClips; ++i) {
            const DPoint P{side / 2.0, side / 2.0}, Q{side / 2.0 + 1000, side / 2.0 + 700 + i};
            reach += Bond_ClipAtMask(P, Q, mask.mask, 1.0, 2, 10).x;
        }
    });
    size_t dashes = 0, hashes = 0;
    const double dashed = Bench_Millis([&] { dashes = Line(200000, true, false).size(); });
    const double hashed = Bench_Millis([&] { hashes = Line(200000, false, true).size(); });
    const BondPiece wave = Wave(20000);
    const DPoint band[4] = {{-100, 299980}, {-100, 300020}, {100, 300020}, {100, 299980}};
    std::vector<BondPiece> parts;
    const double cut = Bench_Millis([&] { Bond_SubtractBand(wave, band, parts); });
    std::fprintf(
        stderr,
        "mask %d x %d: %d clips %.3f ms (sum %.1f); dashes %zu in %.3f ms, hash marks %zu in %.3f ms; "
        "wave of %zu points cut into %zu pieces in %.3f ms\n",
        side, side, kClips, clip, reach, dashes, dashed, hashes, hashed, wave.outline.size(), parts.size(),
        cut);
    Bench_Line("drawing.bond.clip_at_mask", static_cast<long long>(side) * side * kClips, clip);
    Bench_Line("drawing.bond.dashed_line", static_cast<long long>(dashes), dashed);
    Bench_Line("drawing.bond.hashed_line", static_cast<long long>(hashes), hashed);
    Bench_Line("drawing.bond.wave_crossing_cut", static_cast<long long>(wave.outline.size()), cut);
    return 0;
}
