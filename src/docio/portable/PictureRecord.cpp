#include "docio/portable/PictureRecord.h"

#include <cstdint>

#include "docio/portable/CSVXObject.h"
#include "framework/portable/MetafileRecords.h"
#include "interchange/SVXTags.h"

namespace {

constexpr size_t kSizeField = 6; // the header's size in 16-bit words

uint32_t Long(const std::string& bits, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bits[at + i])) << (8 * i);
    return v;
}

} // namespace

bool Metafile_IsWhole(const std::string& bits) {
    if (bits.size() < kMetaHeaderBytes) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bits.data());
    if (Metafile_ForEachComment(data, bits.size(), [](int32_t, const uint8_t*) {}) != noErr) return false;
    return static_cast<uint64_t>(Long(bits, kSizeField)) * 2 == bits.size();
}

bool PictureRecord_Metafile(const CSVXObject& record, std::string& bits) {
    bits.clear();
    const CSVXProperty* metafile = record.FindProperty(SVXProp::WindowsMetafile);
    if (!metafile) return false;
    bits.assign(metafile->Bytes().begin(), metafile->Bytes().end());
    if (Metafile_IsWhole(bits)) return true;
    bits.clear();
    return false;
}
