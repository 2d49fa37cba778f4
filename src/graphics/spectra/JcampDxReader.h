// JcampDxReader: the spectra of JCAMP-DX text held in memory. Splits the text into labelled data
// records, groups them into blocks, counts the blocks that hold a spectrum and builds a spectrum
// from a block's XYDATA table or from the pages of an NTUPLES block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/portable/SpectrumLabels.h"

class Spectrum;

class JcampDxReader {
public:
    JcampDxReader() = default;
    JcampDxReader(const JcampDxReader&) = delete;
    JcampDxReader& operator=(const JcampDxReader&) = delete;

    // The text must stay valid while the reader is used. False only when a record comes before
    // the first TITLE record.
    bool Open(const uint8_t* data, size_t length);
    int32_t GetCount() const;
    // A new spectrum for the index (from 0), or none with the error text set.
    std::unique_ptr<Spectrum> GetSpectrum(int32_t index);
    const std::string& GetErrorText() const { return errorText_; }

    // The stored blocks, in the order they ended.
    const std::vector<JcampLabelTable>& Blocks() const { return blocks_; }

private:
    bool ReadNextRecord(std::string& label, std::string& value);
    bool ReadRecordText(std::string& label, std::string& value);
    bool IsNtuples() const;
    std::unique_ptr<Spectrum> BuildFromXyData(const JcampLabelTable& block) const;
    std::unique_ptr<Spectrum> BuildFromPage(const JcampLabelTable& block, int32_t page) const;

    bool valid_ = false;
    const JcampLabelTable* firstBlock_ = nullptr;
    std::vector<JcampLabelTable> blocks_;
    const char* data_ = nullptr;
    size_t length_ = 0;
    size_t position_ = 0;
    std::string errorText_;
};

// True when a block holds a spectrum of a kind the reader knows, by its TITLE or DATA TYPE.
bool JcampDx_IsSpectrumBlock(const JcampLabelTable& block);
