// libFuzzer target of what the clipboard hands to the program as chemistry: the first byte picks
// the molfile line layout of another program's clipboard or a picture comment of the older
// native data (kept across the comments of one picture); either is taken apart without reading
// beyond its bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "clipboard/portable/ScrapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        const std::string text = Molfile_FromClipboardLayout(bytes);
        (void)Molfile_ToClipboardLayout(text, "\r\n");
        return 0;
    }
    // Comments of up to 4104 bytes, split where the next byte says.
    NativeComments comments;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length = std::min<size_t>(bytes.size() - at, 1 + static_cast<uint8_t>(bytes[at]) * 17);
        comments.Take(static_cast<int32_t>(length), reinterpret_cast<const uint8_t*>(bytes.data() + at));
        at += length;
    }
    std::vector<std::string> out;
    (void)comments.Comments(out);
    return 0;
}
