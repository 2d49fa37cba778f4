// The fields of an interchange text record.
#include "docio/portable/TextRecordFields.h"

#include <algorithm>
#include <cctype>

#include "interchange/SVXTags.h"

namespace {

// Five 16-bit words in the order ReadRuns takes them: start, font, face, size, colour.
constexpr uint32_t kRunBytes = 10;
constexpr uint16_t kUseDefault = 0x8000;
constexpr double kSizeUnit = 0.05; // the payload's sizes are in 1/20 point

class PayloadReader {
public:
    // A cursor over the payload: U16 moves it on and raises eofErr rather than read past the end,
    // while Rest copies what is left without moving it.
    PayloadReader(CSVXValues<uint8_t> bytes, bool swap) : bytes_(bytes), swap_(swap) {}
    uint16_t U16() {
        if (at_ + 2 > bytes_.size()) throw static_cast<OSErr>(eofErr);
        const uint16_t a = bytes_[at_], b = bytes_[at_ + 1];
        at_ += 2;
        // The bytes 01 02 give 0x0201 unswapped and 0x0102 swapped.
        return swap_ ? static_cast<uint16_t>((a << 8) | b) : static_cast<uint16_t>((b << 8) | a);
    }
    std::string Rest() const { return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.end()); }
    size_t Left() const { return bytes_.size() - at_; }

private:
    CSVXValues<uint8_t> bytes_;
    bool swap_;
    size_t at_ = 0;
};

SVXTextRun DefaultRun(const SVXTextDefaults& defaults) {
    return SVXTextRun{0, defaults.font, defaults.size, defaults.face, 3};
}

// Leaves the cursor at the first character, which is where Rest takes over. A count of zero or
// less is not an error: the text gets the one default run and fileRuns stays false.
void ReadRuns(PayloadReader& payload, const SVXTextDefaults& defaults, double twipsPerPixel, SVXTextFields& fields) {
    const auto count = static_cast<int16_t>(payload.U16());
    if (count < 1) {
        fields.runs.push_back(DefaultRun(defaults));
        return;
    }
    // Tests the whole run table at once: three runs need 30 bytes. After this the reads in the
    // loop cannot run out.
    if (payload.Left() < static_cast<size_t>(count) * kRunBytes) throw static_cast<OSErr>(eofErr);
    fields.fileRuns = true;
    for (int16_t i = 0; i < count; ++i) {
        SVXTextRun run;
        run.start = static_cast<int16_t>(payload.U16());
        const auto font = static_cast<int16_t>(payload.U16());
        const uint16_t face = payload.U16();
        const uint16_t size = payload.U16();
        const auto color = static_cast<int16_t>(payload.U16());
        run.font = font < 0 ? defaults.font : font;
        const double points = (size & kUseDefault) ? static_cast<double>(static_cast<int32_t>(defaults.size)) : size;
        // A stored size of 240 at 20 twips per pixel gives 240 * 20 * 0.05 = 240.
        run.size = points * twipsPerPixel * kSizeUnit;
        run.face = (face & kUseDefault) ? defaults.face : static_cast<uint8_t>(face);
        run.color = color == -1 ? 3 : color;
        // Characters ahead of the first stored run would have no style, so a default run from 0
        // covers them: a first run at 5 gives runs at 0 and 5.
        if (i == 0 && run.start > 0) fields.runs.push_back(DefaultRun(defaults));
        fields.runs.push_back(run);
    }
}

// A small property's value with the sign of its width.
int32_t Signed(const CSVXObject& record, uint16_t tag) {
    // The property must be present, since FindProperty's result is used unchecked; the callers
    // test HasProperty first. One byte 0xFF gives -1, as do two bytes 0xFFFF.
    const uint32_t value = record.GetPropertyValue(tag);
    switch (record.FindProperty(tag)->Length()) {
    case 1:
        return static_cast<int8_t>(value);
    case 2:
        return static_cast<int16_t>(value);
    default:
        return static_cast<int32_t>(value);
    }
}

bool IsBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r') return false;
    return true;
}

} // namespace

int32_t TextRecord_AlignmentCode(int32_t value) {
    static const int32_t codes[] = {15, 7, 8, 9, 13, 14};
    return value >= 0 && value < 6 ? codes[value] : 15;
}

// Adds one half and shifts, in 64 bits so that angles near the top of the range do not overflow.
// Halves go up: 45.5 becomes 46 and -45.5 becomes -45.
int32_t TextRecord_RoundRotation(int32_t fixed) {
    return static_cast<int32_t>((static_cast<int64_t>(fixed) + 0x8000) >> 16);
}

SVXTextFields TextRecord_Read(const CSVXObject& record, const SVXTextDefaults& defaults, double twipsPerPixel,
                              bool swap) {
    const CSVXProperty* text = record.FindProperty(SVXProp::Text);
    if (!text) throw static_cast<OSErr>(paramErr);
    SVXTextFields fields;
    // An empty Text ends the reading here: hasText stays false and the record's other properties
    // are not looked at.
    if (text->Bytes().empty()) return fields;
    fields.hasText = true;
    PayloadReader payload(text->Bytes(), swap);
    ReadRuns(payload, defaults, twipsPerPixel, fields);
    fields.characters = payload.Rest();
    // Judged before the trimming below, on the characters as stored.
    fields.blank = IsBlank(fields.characters);
    while (!fields.characters.empty() && std::isspace(static_cast<unsigned char>(fields.characters.back())))
        fields.characters.pop_back();

    if (record.HasProperty(SVXProp::RotationAngle))
        fields.rotation = TextRecord_RoundRotation(Signed(record, SVXProp::RotationAngle));
    // The plain value counts as the text's own only when neither the caption nor the label form is
    // present; line height follows the same rule.
    if (record.HasProperty(SVXProp::Justification) && !record.HasProperty(SVXProp::CaptionJustification) &&
        !record.HasProperty(SVXProp::LabelJustification)) {
        fields.ownJustification = true;
        fields.justification = Signed(record, SVXProp::Justification);
    }
    if (record.HasProperty(SVXProp::WordWrapWidth))
        fields.wordWrapWidth = Signed(record, SVXProp::WordWrapWidth) * 20.0;
    if (record.HasProperty(SVXProp::LineHeight) && !record.HasProperty(SVXProp::CaptionLineHeight) &&
        !record.HasProperty(SVXProp::LabelLineHeight)) {
        fields.ownLineHeight = true;
        fields.lineHeight = Signed(record, SVXProp::LineHeight);
    }
    if (record.HasProperty(SVXProp::LabelAlignment))
        fields.alignment = TextRecord_AlignmentCode(Signed(record, SVXProp::LabelAlignment));
    if (const auto* starts = record.FindPropertyAs<CSVXTextLineStarts>(SVXProp::LineStarts)) {
        const CSVXValues<int16_t> values = starts->Values();
        if (!values.empty()) {
            // The first value is the count, held to the entries that really follow: 5, 0, 12, 30
            // announces five but yields the three starts 0, 12, 30. A negative count yields none.
            const size_t count = std::min<size_t>(values[0] < 0 ? 0 : static_cast<size_t>(values[0]), values.size() - 1);
            fields.lineStarts.assign(values.begin() + 1, values.begin() + 1 + static_cast<std::ptrdiff_t>(count));
        }
    }
    return fields;
}
