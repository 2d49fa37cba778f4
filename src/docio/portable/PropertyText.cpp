// String payloads of interchange properties.
#include "docio/portable/PropertyText.h"

#include <cstdlib>

#include "core/kvIsotopes.h"
#include "docio/portable/CSVXObject.h"

namespace {

uint16_t Count16(const uint8_t* bytes, bool swap) {
    return swap ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1]) : static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

constexpr uint32_t kRunSize = 10;

} // namespace

std::string ReadStringProperty(const CSVXObject& object, uint16_t tag, bool swap) {
    const CSVXProperty* property = object.FindProperty(tag);
    if (!property) return {};
    const CSVXValues<uint8_t> bytes = property->Bytes();
    if (bytes.size() < 2) throw eofErr;
    const uint16_t count = Count16(bytes.data(), swap);
    if (count & 0xE000) return std::string(bytes.begin(), bytes.end());
    const uint64_t textStart = 2 + uint64_t{count} * kRunSize;
    if (textStart > bytes.size()) throw eofErr;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(textStart), bytes.end());
}

std::string ReadRunPrefixedText(const uint8_t* bytes, uint32_t length, bool swap) {
    if (length < 3) return std::string(reinterpret_cast<const char*>(bytes), length);
    const uint16_t count = Count16(bytes, swap);
    uint32_t offset = 2;
    for (uint32_t skipped = 0; skipped < count && length - offset >= kRunSize; ++skipped) offset += kRunSize;
    return std::string(reinterpret_cast<const char*>(bytes) + offset, length - offset);
}

std::string ElementListLabelText(const uint8_t* bytes, uint32_t length) {
    if (length < 2) return {};
    const auto k = static_cast<int16_t>(Count16(bytes, false));
    const uint32_t listed = static_cast<uint32_t>(std::abs(static_cast<int32_t>(k)));
    if (listed == 0) return {};
    std::string text = k < 0 ? "NOT [" : "[";
    for (uint32_t i = 0; i < listed && 2 + 2 * i + 1 < length; ++i) {
        if (i > 0) text += ", ";
        text += Elements_GetByNumber(Count16(bytes + 2 + 2 * i, false)).Symbol();
    }
    return text + "]";
}
