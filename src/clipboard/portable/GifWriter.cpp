// The GIF file of a rendered picture: header, screen descriptor, global colour table, the
// transparency extension when there is a transparent index, one image and its pixels coded with
// the variable-length LZW of the format, in sub-blocks of at most 255 bytes.
#include "clipboard/portable/ExportBitmap.h"

#include <memory>
#include <string>

#include "framework/portable/Stream.h"

namespace {

constexpr int kMaxCodeSize = 12;
constexpr int kEntries = 4096;

void PutShort(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The smallest depth from 2 to 8 whose table holds the colours used.
int ColourDepth(int32_t colours) {
    int n = 2;
    while (n < 8 && (1 << n) < colours) ++n;
    return n;
}

// The string table: every entry is its parent's string plus one pixel; the entries below one
// string are a chain of siblings. Entries are numbered from 1, 0 meaning none.
struct Dictionary {
    uint16_t next[kEntries];
    uint16_t child[kEntries];
    uint16_t root[256];
    uint8_t suffix[kEntries];
};

// The coded bits gathered, low bits first, into sub-blocks written as they fill.
class CodeStream {
public:
    explicit CodeStream(VwStream& out) : out_(out) {}
    OSErr Emit(uint32_t code, int size, bool last = false) {
        bits_ |= code << pending_;
        pending_ += size;
        while (status_ == noErr && (pending_ > 7 || (last && pending_ > 0))) {
            block_[fill_++] = static_cast<uint8_t>(bits_ & 0xFF);
            bits_ >>= 8;
            pending_ = pending_ > 8 ? pending_ - 8 : 0;
            if (fill_ == 255) WriteBlock();
        }
        return status_;
    }
    // The last partial sub-block and the terminator.
    OSErr Finish() {
        if (status_ == noErr && fill_ > 0) WriteBlock();
        if (status_ == noErr) {
            const uint8_t terminator = 0;
            status_ = out_.Write(&terminator, 1);
        }
        return status_;
    }

private:
    void WriteBlock() {
        const uint8_t length = static_cast<uint8_t>(fill_);
        status_ = out_.Write(&length, 1);
        if (status_ == noErr) status_ = out_.Write(block_, static_cast<uint32_t>(fill_));
        fill_ = 0;
    }

    VwStream& out_;
    uint32_t bits_ = 0;
    int pending_ = 0;
    uint8_t block_[255] = {};
    int fill_ = 0;
    OSErr status_ = noErr;
};

OSErr WriteHeader(const ExportBitmap& bitmap, int depth, VwStream& out) {
    std::string head = bitmap.transparentIndex < 0 ? "GIF87a" : "GIF89a";
    PutShort(head, static_cast<uint32_t>(bitmap.width));
    PutShort(head, static_cast<uint32_t>(bitmap.height));
    head += static_cast<char>((depth - 1) | 0xF0);
    head += '\0';
    head += '\0';
    for (int i = 0; i < (1 << depth); ++i) {
        head += static_cast<char>(bitmap.palette[static_cast<size_t>(i)].red);
        head += static_cast<char>(bitmap.palette[static_cast<size_t>(i)].green);
        head += static_cast<char>(bitmap.palette[static_cast<size_t>(i)].blue);
    }
    if (bitmap.transparentIndex >= 0) {
        head += std::string("\x21\xF9\x04\x01\x00\x00", 6);
        head += static_cast<char>(bitmap.transparentIndex & 0xFF);
        head += '\0';
    }
    head += '\x2C';
    PutShort(head, 0);
    PutShort(head, 0);
    PutShort(head, static_cast<uint32_t>(bitmap.width));
    PutShort(head, static_cast<uint32_t>(bitmap.height));
    head += '\0';
    head += static_cast<char>(depth);
    return out.Write(head.data(), static_cast<uint32_t>(head.size()));
}

OSErr WritePixels(const ExportBitmap& bitmap, int depth, Dictionary& table, VwStream& out) {
    const uint32_t clear = 1u << depth, end = clear + 1;
    CodeStream codes(out);
    int codeSize = depth + 1;
    uint32_t limit = clear - 1, nextEntry = 1;
    const auto reset = [&] {
        for (uint32_t i = 0; i < clear; ++i) table.root[i] = 0;
        codeSize = depth + 1;
        limit = clear - 1;
        nextEntry = 1;
    };
    reset();
    if (OSErr status = codes.Emit(clear, codeSize)) return status;
    const uint8_t* pixels = bitmap.pixels.data();
    uint32_t current = pixels[0];
    uint16_t* position = &table.root[current];
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(bitmap.rowBytes);
        for (int32_t x = y == 0 ? 1 : 0; x < bitmap.width; ++x) {
            const uint8_t pixel = row[x];
            uint16_t* slot = position;
            while (*slot != 0 && table.suffix[*slot] != pixel) slot = &table.next[*slot];
            if (*slot != 0) {
                current = end + *slot;
                position = &table.child[*slot];
                continue;
            }
            if (OSErr status = codes.Emit(current, codeSize)) return status;
            bool cleared = false;
            if (nextEntry == limit) {
                if (codeSize == kMaxCodeSize) {
                    if (OSErr status = codes.Emit(clear, kMaxCodeSize)) return status;
                    reset();
                    cleared = true;
                } else {
                    limit = end + 2 * limit;
                    ++codeSize;
                }
            }
            if (!cleared) {
                const uint16_t entry = static_cast<uint16_t>(nextEntry++);
                *slot = entry;
                table.child[entry] = table.next[entry] = 0;
                table.suffix[entry] = pixel;
            }
            current = pixel;
            position = &table.root[pixel];
        }
    }
    if (OSErr status = codes.Emit(current, codeSize)) return status;
    // A reader adds an entry for that last code too, and widens its codes when that entry
    // reaches the limit: the end code is read at the wider size, so it is written at it.
    if (nextEntry == limit && codeSize < kMaxCodeSize) ++codeSize;
    if (OSErr status = codes.Emit(end, codeSize, true)) return status;
    return codes.Finish();
}

} // namespace

OSErr Export_WriteGIF(const ExportBitmap& bitmap, VwStream& out) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > 0xFFFF || bitmap.height > 0xFFFF ||
        bitmap.rowBytes < bitmap.width || bitmap.pixels.size() < size_t(bitmap.rowBytes) * size_t(bitmap.height))
        return paramErr;
    const int depth = ColourDepth(bitmap.colourCount);
    // Pixel values beyond the colour table would be codes of the dictionary.
    for (int32_t y = 0; y < bitmap.height; ++y)
        for (int32_t x = 0; x < bitmap.width; ++x)
            if (bitmap.pixels[size_t(y) * size_t(bitmap.rowBytes) + size_t(x)] >= (1u << depth)) return paramErr;
    if (OSErr status = WriteHeader(bitmap, depth, out)) return status;
    auto table = std::make_unique<Dictionary>();
    if (OSErr status = WritePixels(bitmap, depth, *table, out)) return status;
    table.reset(); // freed before the trailer
    const uint8_t trailer = 0x3B;
    return out.Write(&trailer, 1);
}
