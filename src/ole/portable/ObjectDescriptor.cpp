#include "ole/portable/ObjectDescriptor.h"

namespace {

constexpr size_t kSizeAt = 24;  // after the length (4), the class (16) and the aspect (4)
constexpr size_t kPointAt = 32;
constexpr size_t kLeast = 40;

int32_t Int32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(value);
}

} // namespace

bool ObjectDescriptor_Read(const std::string& bytes, ObjectDescriptorPlace& out) {
    if (bytes.size() < kLeast) return false;
    const uint32_t length = static_cast<uint32_t>(Int32At(bytes, 0));
    if (length < kLeast || length > bytes.size()) return false;
    out.cx = Int32At(bytes, kSizeAt);
    out.cy = Int32At(bytes, kSizeAt + 4);
    out.x = Int32At(bytes, kPointAt);
    out.y = Int32At(bytes, kPointAt + 4);
    return true;
}
