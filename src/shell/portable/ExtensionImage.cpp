/*
 * Lists the exported names of a Windows PE image straight from its bytes, without loading it. Open
 * checks the headers and sets the section fields that Map needs, so it must succeed first. Map
 * then turns each address found in the image into a file offset, for the export directory, the
 * name table and each name. Any failed read refuses the whole image and leaves the list empty.
 */
#include "shell/portable/ExtensionImage.h"

namespace {

// Includes the ending zero, so the longest accepted name has 1023 bytes.
constexpr size_t kMaxNameLength = 1024;

// Refers to the caller's bytes without owning them.
class Image {
public:
    Image(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    // Offsets are 64-bit so that sums built from 32-bit file fields do not wrap before the bounds
    // check.
    bool U16(uint64_t at, uint32_t& out) const {
        if (at + 2 > size_) return false;
        out = uint32_t{bytes_[at]} | uint32_t{bytes_[at + 1]} << 8;
        return true;
    }
    bool U32(uint64_t at, uint32_t& out) const {
        if (at + 4 > size_) return false;
        out = uint32_t{bytes_[at]} | uint32_t{bytes_[at + 1]} << 8 | uint32_t{bytes_[at + 2]} << 16 |
              uint32_t{bytes_[at + 3]} << 24;
        return true;
    }

    // Reads the headers: the section table and the export directory's address.
    bool Open(uint32_t& exportRva) {
        uint32_t magic = 0, pe = 0, signature = 0;
        // "MZ" at the start, the header's offset at 0x3C, and "PE" with two zero bytes there.
        if (!U16(0, magic) || magic != 0x5A4D || !U32(0x3C, pe) || !U32(pe, signature) || signature != 0x4550)
            return false;
        uint32_t optionalSize = 0, optionalMagic = 0;
        if (!U16(uint64_t{pe} + 6, sections_) || !U16(uint64_t{pe} + 20, optionalSize)) return false;
        const uint64_t optional = uint64_t{pe} + 24;
        if (!U16(optional, optionalMagic)) return false;
        uint64_t countAt = 0;
        // The directory count lies at 92 in the 32-bit optional header and at 108 in the 64-bit
        // one.
        if (optionalMagic == 0x10B) countAt = 92;
        else if (optionalMagic == 0x20B) countAt = 108;
        else return false;
        uint32_t directories = 0;
        if (countAt + 4 > optionalSize || !U32(optional + countAt, directories)) return false;
        // Stays 0 when the header has no export entry; ExtensionImage_ExportNames takes that as
        // success with no names.
        exportRva = 0;
        if (directories >= 1 && countAt + 12 <= optionalSize && !U32(optional + countAt + 4, exportRva)) return false;
        sectionTable_ = optional + optionalSize;
        return sectionTable_ + uint64_t{sections_} * 40 <= size_;
    }

    // The file offset of an address and how many bytes of its section follow it there.
    bool Map(uint32_t rva, uint64_t& offset, uint64_t& left) const {
        for (uint32_t i = 0; i < sections_; ++i) {
            const uint64_t at = sectionTable_ + uint64_t{i} * 40;
            uint32_t address = 0, raw = 0, pointer = 0;
            if (!U32(at + 12, address) || !U32(at + 16, raw) || !U32(at + 20, pointer)) return false;
            // The size in the file decides, since only those bytes can be read. With address
            // 0x1000, size 0x200 and file position 0x400, 0x1010 maps to 0x410 with 0x1F0 bytes
            // left.
            if (rva < address || uint64_t{rva} >= uint64_t{address} + raw) continue;
            offset = uint64_t{pointer} + (rva - address);
            const uint64_t end = uint64_t{pointer} + raw;
            if (offset >= size_) return false;
            // A section that claims to run past the end of the file is cut there.
            left = (end < size_ ? end : size_) - offset;
            return true;
        }
        return false;
    }

    bool Name(uint32_t rva, std::string& out) const {
        uint64_t at = 0, left = 0;
        if (!Map(rva, at, left)) return false;
        const uint64_t limit = left < kMaxNameLength ? left : kMaxNameLength;
        for (uint64_t i = 0; i < limit; ++i)
            if (bytes_[at + i] == 0) {
                out.assign(reinterpret_cast<const char*>(bytes_ + at), static_cast<size_t>(i));
                return true;
            }
        // No zero within the section or the limit: the name is refused, not shortened.
        return false;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    uint32_t sections_ = 0;
    uint64_t sectionTable_ = 0;
};

} // namespace

bool ExtensionImage_ExportNames(const uint8_t* bytes, size_t size, std::vector<std::string>& names) {
    names.clear();
    if (!bytes) return false;
    Image image(bytes, size);
    uint32_t exportRva = 0;
    if (!image.Open(exportRva)) return false;
    if (exportRva == 0) return true;
    uint64_t directory = 0, left = 0;
    uint32_t count = 0, table = 0;
    // The directory takes 40 bytes, with the number of names at 24 and the address of their table
    // at 32.
    if (!image.Map(exportRva, directory, left) || left < 40 || !image.U32(directory + 24, count) ||
        !image.U32(directory + 32, table))
        return false;
    // Checked before the reserve, so a damaged count cannot ask for a huge allocation.
    if (count > kExtensionImageMaxNames) return false;
    uint64_t at = 0;
    if (count > 0 && (!image.Map(table, at, left) || left < uint64_t{count} * 4)) return false;
    // Gathered apart, so that a bad name halfway leaves the caller's list empty.
    std::vector<std::string> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t rva = 0;
        std::string name;
        if (!image.U32(at + uint64_t{i} * 4, rva) || !image.Name(rva, name)) return false;
        read.push_back(std::move(name));
    }
    names = std::move(read);
    return true;
}
