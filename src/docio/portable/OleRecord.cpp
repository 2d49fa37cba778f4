#include "docio/portable/OleRecord.h"

#include <cstring>

#include "docio/portable/CSVXObject.h"
#include "interchange/SVXTags.h"

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;

uint16_t Le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

} // namespace

bool OleStorage_HeaderIsSound(const uint8_t* bytes, size_t size) {
    if (!bytes || size < kHeaderSize || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return false;
    const uint16_t major = Le16(bytes + 0x1A), order = Le16(bytes + 0x1C);
    const uint16_t sectorShift = Le16(bytes + 0x1E), miniShift = Le16(bytes + 0x20);
    if (order != 0xFFFE || miniShift != 6) return false;
    if (!(major == 3 && sectorShift == 9) && !(major == 4 && sectorShift == 12)) return false;
    const size_t sector = size_t{1} << sectorShift;
    return size >= sector + sector; // the header's sector and one more
}

OleBlock OleRecord_Block(const CSVXObject& record, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const CSVXProperty* block = record.FindProperty(SVXProp::OLEObject);
    if (!block) return OleBlock::None;
    bytes = block->Bytes().ToVector();
    return OleStorage_HeaderIsSound(bytes.data(), bytes.size()) ? OleBlock::Sound : OleBlock::Damaged;
}
