// Choosing the reader of a spectrum file by its content.
#include "graphics/spectra/SpectrumFile.h"

#include <algorithm>
#include <string_view>

#include "graphics/spectra/Spectrum.h"

namespace {
// Picks one of two readers from the content and forwards later calls to it. Open drops both
// readers first, so at most one exists at a time. A reader is kept even when its own Open returns
// false, which leaves its error text available.
constexpr size_t kTitleWindow = 200;
constexpr const char* kNotOpen = "No spectrum file is open.";
}  // namespace

bool SpectrumFile::Open(const uint8_t* data, size_t length) {
    data_ = data;
    length_ = data ? length : 0;
    spcReader_.reset();
    jcampReader_.reset();
    errorText_.clear();
    const std::string_view start(reinterpret_cast<const char*>(data_), std::min(length_, kTitleWindow));
    // This test comes first, so data with the title mark in its first 200 bytes never reaches the
    // SPC check.
    if (start.find("##TITLE") != std::string_view::npos) {
        jcampReader_ = std::make_unique<JcampDxReader>();
        return jcampReader_->Open(data_, length_);
    }
    if (GalacticSpcReader::IsGalacticSpc(data_, length_)) {
        spcReader_ = std::make_unique<GalacticSpcReader>();
        return spcReader_->Open(data_, length_);
    }
    errorText_ = "The data is not a recognizable spectrum data format.";
    return false;
}

int32_t SpectrumFile::GetCount() {
    if (spcReader_) return spcReader_->GetCount();
    if (jcampReader_) return jcampReader_->GetCount();
    errorText_ = kNotOpen;
    return 0;
}

std::unique_ptr<Spectrum> SpectrumFile::GetSpectrum(int32_t index) {
    if (spcReader_) return spcReader_->GetSpectrum(index);
    if (jcampReader_) return jcampReader_->GetSpectrum(index);
    errorText_ = kNotOpen;
    return nullptr;
}

std::string SpectrumFile::GetErrorText() const {
    // The own text is set only while no reader exists, and Open clears it, so it can't hide a
    // reader's error.
    if (!errorText_.empty()) return errorText_;
    if (spcReader_) return spcReader_->GetErrorText();
    if (jcampReader_) return jcampReader_->GetErrorText();
    return {};
}
