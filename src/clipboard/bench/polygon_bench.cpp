// Times the polygon difference and the widened outline on regular polygons of growing size (the
// difference compares every edge with every other, so its cost grows with the square).
// Usage: polygon_bench [vertices, default 2000]
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "BenchReport.h"
#include "clipboard/portable/PointList.h"
#include "perception/kvPerceptionInstall.h"

namespace {

PointList Regular(int n, double radius, double cy, double cx, double turn) {
    std::vector<DPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = turn + 2 * 3.14159265358979323846 * i / n;
        points.push_back({cy + radius * std::sin(a), cx + radius * std::cos(a)});
    }
    return PointList(points);
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    const PointList a = Regular(n, 100, 0, 0, 0);
    const PointList b = Regular(n, 100, 0, 120, 0.001);
    size_t pieces = 0;
    const double subtract = Bench_Millis([&] { pieces = a.Subtract(b).size(); });
    size_t sides = 0;
    const double widen = Bench_Millis([&] { sides = a.WidenOutline(3).size(); });
    std::fprintf(stderr, "%d vertices: subtract %.3f ms (%zu pieces), widen %.3f ms (%zu lines)\n", n, subtract, pieces,
                 widen, sides);
    Bench_Line("clipboard.polygon.subtract", n, subtract);
    Bench_Line("clipboard.polygon.widen", n, widen);
    return 0;
}
