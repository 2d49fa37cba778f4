// libFuzzer target of the template picture cache's reader: any bytes as the cache beside a
// template file. A read must never run past the bytes, and a picture it accepts lies inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "palettes/templates/portable/TemplateCacheFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TemplateCacheHeader header;
    (void)TemplateCache_Parse(data, size, header, nullptr);
    std::string picture;
    if (TemplateCache_Parse(data, size, header, &picture) == 0) {
        if (picture.size() + kTemplateCacheHeaderSize > size) std::abort();
        // What is read is written again to the same bytes.
        if (TemplateCache_Format(header, picture).compare(0, 18, reinterpret_cast<const char*>(data), 18) != 0)
            std::abort();
    }
    return 0;
}
