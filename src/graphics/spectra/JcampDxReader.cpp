// Reading JCAMP-DX records into blocks, and spectra from the blocks.
#include "graphics/spectra/JcampDxReader.h"

#include <cmath>
#include <string_view>

#include "graphics/spectra/JcampOrdinates.h"
#include "graphics/spectra/JcampText.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumIR.h"
#include "graphics/spectra/SpectrumNMR.h"

namespace {

constexpr const char* kNotJcamp = "Spectrum does not appear to be a valid .jdx file";

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// A point count that a spacing can be formed from and that the reader will hold.
bool IsUsableCount(int64_t n) { return n >= 2 && n <= kSpectrumMaxPoints; }

// The evenly spaced axis from the first and last x of n points; false when it is not finite.
bool SetAxis(Spectrum& spectrum, double first, double last, int64_t n) {
    // n points span n - 1 intervals, and the callers have refused n below 2. A falling axis gives
    // a negative spacing, left for MakeAscending in DecodeInto once the points are in. An infinite
    // or NaN last also shows up in the spacing.
    const double spacing = (last - first) / static_cast<double>(n - 1);
    if (!std::isfinite(first) || !std::isfinite(spacing)) return false;
    spectrum.SetXSpacing(spacing);
    spectrum.SetXLow(first);
    return true;
}

bool DecodeInto(Spectrum& spectrum, const JcampLabelTable& block, int64_t n, bool pageMode, int32_t page) {
    std::vector<double> values;
    if (!DecodeOrdinates(block, values, static_cast<int32_t>(n), pageMode, page)) return false;
    // A table that ends before its count gives the points it holds, each at the x the header's
    // axis puts it; fewer than two are no spectrum.
    if (values.size() < 2) return false;
    spectrum.SetPoints(std::move(values));
    spectrum.MakeAscending();
    return true;
}

}  // namespace

// A type such as 13C NMR SPECTRUM counts because NMR SPECTRUM may stand anywhere in it; the other
// names must match the whole field apart from case.
bool JcampDx_IsSpectrumBlock(const JcampLabelTable& block) {
    const std::string& title = block.Find("TITLE");
    const std::string& type = block.Find("DATATYPE");
    return JcampText_EqualsNoCase(title, "INFRARED SPECTRUM") || JcampText_EqualsNoCase(type, "INFRARED SPECTRUM") ||
           JcampText_ContainsNoCase(type, "NMR SPECTRUM") || JcampText_EqualsNoCase(type, "NMR FID") ||
           JcampText_EqualsNoCase(type, "MASS SPECTRUM") || JcampText_EqualsNoCase(type, "UV/VIS SPECTRUM") ||
           JcampText_EqualsNoCase(title, "1D WINNMR") || JcampText_EqualsNoCase(type, "1D WINNMR");
}

// Advances position_ past one ##label=value record. Text before the next ## is skipped, and an
// empty label ends the reading just as the end of the data does.
bool JcampDxReader::ReadRecordText(std::string& label, std::string& value) {
    const std::string_view text(data_, length_);
    const size_t marks = text.find("##", position_);
    if (marks == std::string_view::npos) {
        position_ = length_;
        return false;
    }
    position_ = marks + 2;
    // Without an equals sign find gives npos, and min makes the label run to the end of the data.
    const size_t equals = std::min(text.find('=', position_), length_);
    label.assign(text.substr(position_, equals - position_));
    if (label.empty()) return false;
    position_ = std::min(equals + 1, length_);
    value.clear();
    while (position_ < length_) {
        const char c = text[position_];
        if (c == '#') {
            // A single # inside a line is dropped from the value; two begin the next record.
            if (position_ + 1 < length_ && text[position_ + 1] == '#') break;
            ++position_;
        } else if (IsLineBreak(c)) {
            if (++position_ >= length_) break;
            // Takes the second half of a CR LF pair, so the pair adds one newline; two equal
            // breaks in a row merge the same way.
            if (IsLineBreak(text[position_])) ++position_;
            // The break before a line starting with # is not added: "##NPOINTS=5", a line end and
            // "##END=" give the value "5".
            if (position_ < length_ && text[position_] == '#') break;
            value.push_back('\n');
        } else {
            value.push_back(c);
            ++position_;
        }
    }
    return true;
}

// Joins a PAGE record with the one after it, so that pages with different values get different
// labels. "##PAGE=N=1" followed by "##NPOINTS=5" gives the label "PAGE=N=1" and the value
// "NPOINTS=5"; with no record after it the value stays empty.
bool JcampDxReader::ReadNextRecord(std::string& label, std::string& value) {
    if (!ReadRecordText(label, value)) return false;
    if (label != "PAGE") return true;
    label = "PAGE=" + value;
    std::string nextLabel, nextValue;
    value.clear();
    if (ReadRecordText(nextLabel, nextValue)) value = nextLabel + "=" + nextValue;
    return true;
}

// Sorts records into an outer block and blocks nested one level inside it, up to the outer END. A
// TITLE at depth 2 opens nothing and is added like an ordinary record.
bool JcampDxReader::Open(const uint8_t* data, size_t length) {
    data_ = reinterpret_cast<const char*>(data);
    length_ = data ? length : 0;
    position_ = 0;
    JcampLabelTable outer, inner;
    JcampLabelTable* current = nullptr;
    int depth = 0;
    std::string label, value;
    while (ReadNextRecord(label, value)) {
        if (label == "TITLE" && depth < 2) {
            current = depth == 0 ? &outer : &inner;
            current->Clear();
            ++depth;
        }
        if (!current) {
            errorText_ = kNotJcamp;
            return false;
        }
        current->Add(label, value);
        if (label != "END") continue;
        // Stores a copy, so inner can be cleared and filled again for the next nested block.
        blocks_.push_back(*current);
        if (depth == 1) {
            valid_ = true;
            // Nested blocks close first, so with any present this is the first nested one, not the
            // outer. It is set after the last push_back, which could move the elements.
            firstBlock_ = &blocks_.front();
            break;
        }
        current = &outer;
        depth = 1;
    }
    return true;
}

bool JcampDxReader::IsNtuples() const {
    // valid_ is tested first because firstBlock_ is set along with it.
    return valid_ && JcampText_EqualsNoCase(firstBlock_->Find("data class"), "ntuples");
}

int32_t JcampDxReader::GetCount() const {
    if (IsNtuples()) return 2;
    int32_t count = 0;
    for (const JcampLabelTable& block : blocks_) count += JcampDx_IsSpectrumBlock(block) ? 1 : 0;
    return count;
}

std::unique_ptr<Spectrum> JcampDxReader::GetSpectrum(int32_t index) {
    std::unique_ptr<Spectrum> spectrum;
    if (IsNtuples()) {
        if (index >= 0 && index < 2) spectrum = BuildFromPage(*firstBlock_, index + 1);
    } else {
        int32_t seen = 0;
        for (const JcampLabelTable& block : blocks_) {
            if (!JcampDx_IsSpectrumBlock(block)) continue;
            // Compares before counting, so index 0 takes the first spectrum block and a negative
            // index matches none.
            if (seen++ == index) {
                spectrum = BuildFromXyData(block);
                break;
            }
        }
    }
    // A block that is found but cannot be built reports the same text as an index out of range.
    if (!spectrum) errorText_ = "Can't find spectrum " + std::to_string(index);
    return spectrum;
}

std::unique_ptr<Spectrum> JcampDxReader::BuildFromXyData(const JcampLabelTable& block) const {
    for (const char* name : {"FIRSTX", "LASTX", "NPOINTS", "XYDATA", "XFACTOR", "YFACTOR"})
        if (block.Find(name).empty()) return nullptr;
    const int64_t n = JcampText_Integer(block.Find("NPOINTS"));
    if (!IsUsableCount(n)) return nullptr;
    // An XYDATA block becomes a SpectrumIR whatever its data type; units other than those below
    // leave the types as constructed.
    auto spectrum = std::make_unique<SpectrumIR>();
    if (!SetAxis(*spectrum, JcampText_Decimal(block.Find("FIRSTX")), JcampText_Decimal(block.Find("LASTX")), n))
        return nullptr;
    if (JcampText_EqualsNoCase(block.Find("XUNITS"), "1/CM")) spectrum->SetXType(1);
    const std::string& yUnits = block.Find("YUNITS");
    if (JcampText_EqualsNoCase(yUnits, "ABSORBANCE")) spectrum->SetYType(1);
    if (JcampText_EqualsNoCase(yUnits, "TRANSMITTANCE")) spectrum->SetYType(2);
    if (!DecodeInto(*spectrum, block, n, false, 0)) return nullptr;
    return spectrum;
}

std::unique_ptr<Spectrum> JcampDxReader::BuildFromPage(const JcampLabelTable& block, int32_t page) const {
    for (const char* name : {"VAR_NAME", "VAR_FORM", "SYMBOL", "FIRST", "LAST", "MIN", "MAX"})
        if (block.Find(name).empty()) return nullptr;
    // The place of X in SYMBOL also indexes VAR_DIM, FIRST and LAST. For "X, R, I" it is 0;
    // reaching 4 means that none of the first four items is X.
    int32_t column = 0;
    while (column < 4 && JcampText_Trim(JcampText_ListItem(block.Find("SYMBOL"), column)) != "X") ++column;
    if (column == 4) return nullptr;
    const int64_t n = JcampText_Integer(JcampText_ListItem(block.Find("VAR_DIM"), column));
    if (!IsUsableCount(n)) return nullptr;
    auto spectrum = std::make_unique<SpectrumNMR>();
    if (!SetAxis(*spectrum, JcampText_Decimal(JcampText_ListItem(block.Find("FIRST"), column)),
                 JcampText_Decimal(JcampText_ListItem(block.Find("LAST"), column)), n))
        return nullptr;
    if (JcampText_EqualsNoCase(block.Find("XUNITS"), "HZ")) spectrum->SetXType(3);
    // Pages count from 1 here but from 0 in the decoder.
    if (!DecodeInto(*spectrum, block, n, true, page - 1)) return nullptr;
    return spectrum;
}
