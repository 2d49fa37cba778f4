/*
 * Turns a cache header and picture data into bytes and back. Both directions rely on one fixed
 * layout, so a change in TemplateCache_Format needs the same change in the offsets of
 * TemplateCache_Parse and in kTemplateCacheHeaderSize. Numbers are taken apart and put together
 * byte by byte, whatever the machine's own byte order.
 */
#include "palettes/templates/portable/TemplateCacheFormat.h"

#include <cstring>

namespace {

constexpr char kMark[4] = {'S', 'K', 'L', 'R'};

void PutShort(std::string& out, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

int16_t GetShort(const uint8_t* at) {
    return static_cast<int16_t>(at[0] | at[1] << 8);
}

int32_t GetLong(const uint8_t* at) {
    return static_cast<int32_t>(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

} // namespace

std::string TemplateCache_FileName(const std::string& templateName) {
    const size_t dot = templateName.rfind('.');
    return (dot == std::string::npos ? templateName : templateName.substr(0, dot)) + ".skr";
}

std::string TemplateCache_Format(const TemplateCacheHeader& header, const std::string& picture) {
    std::string out(kMark, sizeof kMark);
    PutShort(out, 0);
    PutShort(out, header.cellHeight);
    PutShort(out, header.cellWidth);
    // The header adds up to 4 + 2 + 2 + 2 + 8 + 8 + 4 = 30 bytes.
    for (int copy = 0; copy < 2; ++copy)
        for (int16_t side : header.frame) PutShort(out, side);
    const auto length = static_cast<uint32_t>(picture.size());
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((length >> shift) & 0xFF);
    return out + picture;
}

OSErr TemplateCache_Parse(const uint8_t* bytes, size_t size, TemplateCacheHeader& header, std::string* picture) {
    // The mark, the version and the two cell sizes: what every reader takes first.
    if (!bytes || size < 10) return eofErr;
    if (std::memcmp(bytes, kMark, sizeof kMark) != 0 || GetShort(bytes + 4) != 0) return paramErr;
    // 18 bytes reach to the end of the first frame; the second copy is not read.
    if (size < 18) return eofErr;
    header.cellHeight = GetShort(bytes + 6);
    header.cellWidth = GetShort(bytes + 8);
    for (int i = 0; i < 4; ++i) header.frame[i] = GetShort(bytes + 10 + 2 * i);
    if (!picture) return noErr;
    if (size < kTemplateCacheHeaderSize) return paramErr;
    const int32_t length = GetLong(bytes + 26);
    // At least 30 bytes are present here, so the subtraction cannot wrap; bytes after the picture
    // are accepted.
    if (length < 0 || size_t(length) > size - kTemplateCacheHeaderSize) return paramErr;
    picture->assign(reinterpret_cast<const char*>(bytes) + kTemplateCacheHeaderSize, size_t(length));
    return noErr;
}
