// Paste placement, settings reconciliation and big-endian byte routines.
#include "docio/PastePlacement.h"

#include <cmath>

#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVDrawing.h"

namespace {

constexpr double kSettingTolerance = 0.0004;

// Only the ids present in the incoming map are compared, so an empty map agrees. The negated test
// makes a NaN difference count as disagreement; values 0.0003 apart agree, 0.0005 apart do not.
bool SettingsAgree(const Document& document, const SVSettingsMap& incoming) {
    for (const auto& [id, value] : incoming)
        if (!(std::fabs(document.Setting(id).doubleValue - value.doubleValue) < kSettingTolerance)) return false;
    return true;
}

} // namespace

// Returns a reference to the static pointer, so a caller installs the dialog by assigning through
// it; null until then.
ChangeSettingsAsk& Docio_ChangeSettingsDialog() {
    static ChangeSettingsAsk ask = nullptr;
    return ask;
}

DPoint Document_GetPasteCenter(Document& document) {
    Point pixel;
    bool dropped = false;
    if (auto drop = Docio_ReaderHost().dropPoint) dropped = drop(pixel);
    if (!dropped) {
        const Rect area = document.GetDrawingAreaInWindow();
        pixel = Point{(area.top + area.bottom) / 2, (area.left + area.right) / 2};
    }
    SVDrawing* drawing = document.CurrentDrawing();
    // Without a drawing there is no view to convert with, so the pixel position is returned
    // unscaled.
    if (!drawing) return DPoint{static_cast<double>(pixel.v), static_cast<double>(pixel.h)};
    // A rectangle of zero size carries the point through the conversion, so its top left corner is
    // the answer.
    const DRect doc = drawing->View()->PixelRectToDoc(Rect{pixel.v, pixel.h, pixel.v, pixel.h});
    return DPoint{doc.top, doc.left};
}

bool Document_ReconcileSettings(Document& document, const DocumentSettingsFields& incoming,
                                const std::string& sourceName, int mode) {
    if (mode == kReconcileNone) return true;
    SVDrawing* drawing = document.CurrentDrawing();
    // True here means nothing to reconcile, not that the settings were compared and found equal.
    if (!drawing || drawing->CountObjects() != 0 || document.StorageState() != 0) return true;
    if (SettingsAgree(document, incoming.settings)) return true;
    bool apply = mode == kReconcileApply;
    if (mode == kReconcileAsk) {
        const std::string source = sourceName.empty() ? kSourceDocumentName : sourceName;
        if (ChangeSettingsAsk ask = Docio_ChangeSettingsDialog()) apply = ask(document.GetTitle(), source);
    }
    if (apply) {
        document.PostSettingsUndo();
        // Ids missing from the incoming map keep the document's values.
        for (const auto& [id, value] : incoming.settings) document.MutableSettings()[id] = value;
        document.RedrawSelection();
    }
    // False even after the settings were applied.
    return false;
}

// Swaps in place: 0x1234 widens to 0x123412, and the cast keeps 0x3412.
uint16_t* ByteSwap16(uint16_t* value) {
    *value = static_cast<uint16_t>((*value >> 8) | (*value << 8));
    return value;
}

uint32_t* ByteSwap32(uint32_t* value) {
    const uint32_t v = *value;
    *value = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return value;
}

// Bits above the low 16 are dropped: 0x12345 is stored as 0x23, 0x45.
void Bytes_PutBigEndian16(uint8_t* buffer, uint32_t value) {
    buffer[0] = static_cast<uint8_t>(value >> 8);
    buffer[1] = static_cast<uint8_t>(value);
}

void Stream_WriteU32BE(uint8_t* buffer, uint32_t value) {
    // Shifts of 24, 16, 8 and 0 put the high byte first whatever the host's byte order; the buffer
    // must hold four bytes.
    for (int i = 0; i < 4; ++i) buffer[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
