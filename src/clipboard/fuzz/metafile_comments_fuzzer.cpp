// libFuzzer target of the picture comments of a pasted metafile: any bytes walked as metafile
// records, behind a placeable header when they open with one; every comment reported lies inside
// the bytes, and the comments of the older native data taken from them stay in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "clipboard/portable/ScrapData.h"
#include "framework/portable/MetafileRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Rect frame;
    int32_t units = 0;
    const size_t skip = Placeable_ReadHeader(data, size, frame, units) == 1 ? kPlaceableHeaderBytes : 0;
    NativeComments native;
    Metafile_ForEachComment(data + skip, size - skip, [&](int32_t count, const uint8_t* bytes) {
        if (count <= 0 || bytes < data + skip || bytes + count > data + size) std::abort();
        native.Take(count, bytes);
    });
    return 0;
}
