// Times redrawing the whole of a document window of 200 atoms (33 six-membered rings with
// alternating double bonds and a bond, every eleventh atom labelled) into its offscreen image at
// 100 % and 400 %, aliased, smooth and smooth with smooth text. Runs under Wine: tools/wine-run
// build/windows/bin/redraw_bench.exe [repeats, default 20] [case, e.g. "100% smooth text": that case alone,
// for profiling] (built on request: cmake --build --preset windows --target redraw_bench). Each line gives
// the fastest of five sets of the repeats, in milliseconds a redraw.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/PortCairo.h"
#include "text/SVText.h"

namespace {

void BuildRings(Document* document) {
    SVDrawing* drawing = document->CurrentDrawing();
    const Rect page = Document_DrawingAreaRect(*document);
    const double bond = 30 * 15.0, pi = 3.14159265358979;
    int serial = 0;
    for (int ring = 0; ring < 33; ++ring) {
        // 48 pixels apart at 100 %: all eleven columns lie in the window's 577 visible pixels.
        const double cx = (page.left + 40 + (ring % 11) * 48) * 15.0,
                     cy = (page.top + 50 + (ring / 11) * 70) * 15.0;
        SVAtom* atoms[6];
        for (int i = 0; i < 6; ++i) {
            const double a = pi / 6 + i * pi / 3;
            atoms[i] =
                drawing->CreateAtom(DPoint{cy + bond * std::sin(a), cx + bond * std::cos(a)}, nullptr, -1);
            if (++serial % 11 == 0 && atoms[i]->CreateLabel(nullptr)) {
                atoms[i]->Label()->SetText(serial % 2 ? "OH" : "N");
                atoms[i]->nodeType = NodeType::LabelAuto;
                SVAtom::ReparseLabel(atoms[i], nullptr);
            }
        }
        for (int i = 0; i < 6; ++i)
            drawing->CreateBond(atoms[i], atoms[(i + 1) % 6], i % 2 ? 2 : 1, 1, -1, -1, -1);
    }
    const double x = (page.left + 40) * 15.0, y = (page.top + 260) * 15.0;
    drawing->CreateBond(drawing->CreateAtom(DPoint{y, x}, nullptr, -1),
                        drawing->CreateAtom(DPoint{y - 15 * 15.0, x + 26 * 15.0}, nullptr, -1), 1, 1, -1, -1,
                        -1);
    document->CommitPendingUndo();
}

double RedrawMs(Document* document, double scale, int repeats) {
    docwin::Show(document, scale); // a fresh offscreen image, made as the switches say
    const auto start = std::chrono::steady_clock::now();
    // The whole drawing area redrawn into the window's offscreen image and shown, as after an edit
    // that touches everything.
    Rect port;
    Port_GetPortRect(document->Port(), port);
    for (int i = 0; i < repeats; ++i) {
        document->RepaintArea(port);
        UpdateWindow(document->Port()->window);
    }
    GdiFlush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           repeats;
}

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string only = argc > 2 ? argv[2] : "";
    UiRecorder recorder;
    docwin::StartDrawingTest(recorder);
    Text_InstallServices();
    Document* document = docwin::NewWindow();
    if (!document) return 1;
    BuildRings(document);
    std::printf("atoms %zu\n", document->CurrentDrawing()->KindList(SVObjectKind::Atom).size());
    struct Variant {
        const char* name;
        bool smooth, text;
    };
    for (const double scale : {15.0, 3.75}) {
        for (const Variant v : {Variant{"aliased", false, false}, Variant{"smooth", true, false},
                                Variant{"smooth text", true, true}}) {
            const int percent = static_cast<int>(std::lround(1500 / scale));
            if (!only.empty() && only != std::to_string(percent) + "% " + v.name) continue;
            Port_SmoothDrawing() = v.smooth;
            Port_SmoothText() = v.text;
            RedrawMs(document, scale, 2); // a fresh offscreen image, and warm caches
            // The fastest of five sets: the machine is shared.
            double ms = RedrawMs(document, scale, repeats);
            for (int set = 1; set < 5; ++set)
                ms = std::min(ms, RedrawMs(document, scale, repeats));
            std::printf("redraw 200 atoms %d%% %s  %d  %.2f ms\n",
                        percent, v.name, repeats, ms);
        }
    }
    docwin::EndDrawingTest();
    return 0;
}
