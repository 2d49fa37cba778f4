// libFuzzer target of the spectrum records of a stream: any input either reads into a property
// tree or fails with a status; every spectrum record in it gives a whole model or is refused with
// a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "docio/portable/CSVXObject.h"
#include "docio/portable/SpectrumRecord.h"
#include "graphics/spectra/Spectrum.h"
#include "interchange/SVXTags.h"

namespace {

void CheckSpectra(const CSVXObject& object) {
    if (object.Tag() == SVXObj::Spectrum) {
        for (const bool swap : {false, true}) {
            std::string problem;
            const std::unique_ptr<Spectrum> model = SpectrumRecord_ReadModel(object, swap, problem);
            if (model ? !problem.empty() : problem.empty()) std::abort();
            if (!model) continue;
            if (!std::isfinite(model->XSpacing()) || !std::isfinite(model->XLow())) std::abort();
            for (const double y : model->Points())
                if (!std::isfinite(y)) std::abort();
            for (const PeakRange& range : model->PeakRanges())
                if (range.low > range.high && model->XSpacing() >= 0) std::abort();
        }
    }
    for (const auto& child : object.GetChildren()) CheckSpectra(*child.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::unique_ptr<CSVXObject> tree;
    if (ReadInterchangeTreeFromBytes(data, static_cast<uint32_t>(size), tree) != 0) return 0;
    CheckSpectra(*tree);
    return 0;
}
