// libFuzzer target of the embedded objects of a stream: any input either reads into a property
// tree or fails with a status; every embedded-object record's OLE block is sound, damaged or
// absent, and only a block with a sound header is called sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "docio/portable/CSVXObject.h"
#include "docio/portable/OleRecord.h"
#include "interchange/SVXTags.h"

namespace {

void CheckBlocks(const CSVXObject& object) {
    if (object.Tag() == SVXObj::EmbeddedObject) {
        std::vector<uint8_t> bytes;
        const OleBlock kind = OleRecord_Block(object, bytes);
        if (kind == OleBlock::None && !bytes.empty()) std::abort();
        if ((kind == OleBlock::Sound) != OleStorage_HeaderIsSound(bytes.data(), bytes.size())) std::abort();
    }
    for (const auto& child : object.GetChildren())
        CheckBlocks(*child.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    // The bytes alone, as an OLE block would hold them.
    volatile bool sound = OleStorage_HeaderIsSound(data, size);
    (void)sound;
    std::unique_ptr<CSVXObject> tree;
    if (ReadInterchangeTreeFromBytes(data, static_cast<uint32_t>(size), tree) != 0) return 0;
    CheckBlocks(*tree);
    return 0;
}
