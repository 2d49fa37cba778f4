// Times redrawing a document window of 200 atoms (33 six-membered rings with alternating double
// bonds, every eleventh atom labelled) from a fresh offscreen image at 100 % and 400 %, smooth and
// aliased. Runs under Wine: tools/wine-run build/windows/bin/redraw_bench.exe [repeats, default 20]
// (built on request: cmake --build --preset windows --target redraw_bench).
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
        const double cx = (page.left + 40 + (ring % 11) * 52) * 15.0, cy = (page.top + 50 + (ring / 11) * 70) * 15.0;
        SVAtom* atoms[6];
        for (int i = 0; i < 6; ++i) {
            const double a = pi / 6 + i * pi / 3;
            atoms[i] = drawing->CreateAtom(DPoint{cy + bond * std::sin(a), cx + bond * std::cos(a)}, nullptr, -1);
            if (++serial % 11 == 0 && atoms[i]->CreateLabel(nullptr)) {
                atoms[i]->Label()->SetText(serial % 2 ? "OH" : "N");
                atoms[i]->nodeType = NodeType::LabelAuto;
                SVAtom::ReparseLabel(atoms[i], nullptr);
            }
        }
        for (int i = 0; i < 6; ++i) drawing->CreateBond(atoms[i], atoms[(i + 1) % 6], i % 2 ? 2 : 1, 1, -1, -1, -1);
    }
    document->CommitPendingUndo();
}

double RedrawMs(Document* document, double scale, int repeats) {
    docwin::Show(document, scale);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
    }
    GdiFlush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / repeats;
}

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    UiRecorder recorder;
    docwin::StartDrawingTest(recorder);
    Text_InstallServices();
    Document* document = docwin::NewWindow();
    if (!document) return 1;
    BuildRings(document);
    std::printf("atoms %zu\n", document->CurrentDrawing()->KindList(SVObjectKind::Atom).size());
    for (const double scale : {15.0, 3.75}) {
        for (const bool smooth : {false, true}) {
            Port_SmoothDrawing() = smooth;
            RedrawMs(document, scale, 2); // warm the caches
            const double ms = RedrawMs(document, scale, repeats);
            std::printf("redraw 200 atoms %d%% %s  %d  %.2f ms\n", static_cast<int>(std::lround(1500 / scale)),
                        smooth ? "smooth" : "aliased", repeats, ms);
        }
    }
    docwin::EndDrawingTest();
    return 0;
}
