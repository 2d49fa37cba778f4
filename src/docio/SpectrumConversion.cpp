// Spectra from interchange: a spectrum record becomes a spectrum object holding the model the
// record describes, in the record's frame and colour, with its drawing order and tags.
#include <algorithm>

#include "docio/DocumentProperties.h"
#include "docio/DocumentReading.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/SpectrumRecord.h"
#include "document/SVDrawing.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "interchange/SVXTags.h"

namespace {

// Every refusal is counted, but only the first one's text is kept: three refused spectra leave a
// count of 3 and the problem of the first.
void NoteRefused(const std::string& problem) {
    SVXReadResult& result = Docio_LastReadResult();
    if (result.refusedSpectra++ == 0) result.spectrumProblem = problem;
}

// Puts the edges in ascending order: top 50, left 10, bottom 20, right 90 becomes top 20, left 10,
// bottom 50, right 90.
DRect NormalisedSpectrumRect(const DRect& r) {
    return DRect{std::min(r.top, r.bottom), std::min(r.left, r.right), std::max(r.top, r.bottom),
                 std::max(r.left, r.right)};
}

} // namespace

void SVXReadContext::ConvertSpectrum(const CSVXObject& record, SVDrawing& drawing) {
    std::string problem;
    std::unique_ptr<Spectrum> model = SpectrumRecord_ReadModel(record, swap_, problem);
    const auto* box = record.FindPropertyAs<CSVXRect>(SVXProp::BoundingBox);
    // The frame is looked at only once a model was read, so that this text does not replace the
    // reader's own problem.
    if (model && (!box || box->Values().size() != 4)) problem = "the spectrum has no frame";
    if (!problem.empty()) {
        NoteRefused(problem);
        return;
    }
    // The object is created after both checks, so a refused record leaves no empty spectrum in the
    // drawing.
    SVSpectrum* spectrum = Drawing_CreateSpectrum(&drawing, record.ID());
    if (!spectrum) throw static_cast<OSErr>(memFullErr);
    JoinTopContainer(spectrum);
    spectrum->SetSpectrum(std::move(model));
    // Ordered after the mapping, so the edges ascend in drawing coordinates whichever way the
    // record gave them.
    spectrum->SetFrame(NormalisedSpectrumRect(MapRect(*box)));
    if (record.HasProperty(SVXProp::color))
        spectrum->SetColor(MapColor(static_cast<int16_t>(record.GetPropertyValue(SVXProp::color))));
    if (record.HasProperty(SVXProp::Z))
        NoteDrawingOrder(spectrum, static_cast<int32_t>(record.GetPropertyValue(SVXProp::Z)));
    ConvertTags(record, spectrum, drawing);
    ApplyObjectProperties(spectrum, record);
}
