// libFuzzer target of the picture records of a stream: any input either reads into a property
// tree or fails with a status; every embedded-object record in it gives a whole metafile or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "docio/portable/CSVXObject.h"
#include "docio/portable/PictureRecord.h"
#include "interchange/SVXTags.h"

namespace {

void CheckPictures(const CSVXObject& object) {
    if (object.Tag() == SVXObj::EmbeddedObject) {
        std::string bits;
        const bool whole = PictureRecord_Metafile(object, bits);
        if (whole != !bits.empty() || (whole && !Metafile_IsWhole(bits))) std::abort();
    }
    for (const auto& child : object.GetChildren()) CheckPictures(*child.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::unique_ptr<CSVXObject> tree;
    if (ReadInterchangeTreeFromBytes(data, static_cast<uint32_t>(size), tree) != 0) return 0;
    CheckPictures(*tree);
    // The bits alone, as a metafile property would hold them.
    volatile bool whole = Metafile_IsWhole(std::string(reinterpret_cast<const char*>(data), size));
    (void)whole;
    return 0;
}
