// New spectrum objects in a drawing, and the spectra of a drawing stacked one above the other.
#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/ToolboxShims.h"
#include "graphics/spectra/win/SVSpectrum.h"

namespace {

constexpr int32_t kInteractive = 4;
constexpr double kMaxGap = 1000.0;

} // namespace

SVSpectrum* Drawing_CreateSpectrum(SVDrawing* drawing, int32_t requestedID) {
    return Drawing_NewPictLike<SVSpectrum>(drawing, requestedID);
}

// Takes over the spectrum. Where null comes back, for a missing document, spectrum or current
// drawing, the spectrum is destroyed with the parameter, so the caller can't try again with it.
SVSpectrum* Document_InsertSpectrum(Document* document, std::unique_ptr<Spectrum> spectrum, int32_t mode) {
    if (!document || !spectrum) return nullptr;
    SVDrawing* drawing = document->CurrentDrawing();
    if (!drawing) {
        if (mode == kInteractive) Sound_SysBeep(5);
        return nullptr;
    }
    SVSpectrum* object = Drawing_CreateSpectrum(drawing, 0);
    object->SetSpectrum(std::move(spectrum));
    object->SetFrame(object->Frame());
    object->Invalidate();
    object->SetSelected(true);
    object->InvalidateView();
    return object;
}

void Drawing_StackSpectra(SVDrawing& drawing) {
    std::vector<SVSpectrum*> spectra;
    for (SVObject* object : drawing.KindList(SVObjectKind::PictureLike))
        if (auto* spectrum = dynamic_cast<SVSpectrum*>(object)) spectra.push_back(spectrum);
    // Also keeps n, the divisor below, from being zero.
    if (spectra.empty()) return;
    const DRect extent = drawing.Extent();
    double heights = 0.0;
    for (const SVSpectrum* s : spectra) heights += s->Frame().bottom - s->Frame().top;
    const double n = static_cast<double>(spectra.size());
    // The free height gives one gap per spectrum, half of it above the first. An extent 1000 high
    // with two spectra of 300 gives (1000 - 600) / 2 = 200, so they start at 100 and 600 and end
    // 100 short of the bottom. Spectra higher together than the extent get gap 0 and run past its
    // bottom.
    const double gap = std::clamp((extent.bottom - extent.top - heights) / n, 0.0, kMaxGap);
    const double middle = (extent.left + extent.right) / 2;
    double y = extent.top + gap / 2;
    for (SVSpectrum* s : spectra) {
        const DRect f = s->Frame();
        const double h = f.bottom - f.top, w = f.right - f.left;
        // A lone spectrum keeps its horizontal place; two or more are centred on the extent's
        // middle.
        const double left = spectra.size() > 1 ? middle - w / 2 : f.left;
        s->SetFrame(DRect{y, left, y + h, left + w});
        s->Invalidate();
        y += h + gap;
    }
}
