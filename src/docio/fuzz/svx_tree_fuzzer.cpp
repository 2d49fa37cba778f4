// libFuzzer target of the document-side stream reader: any input either reads into a property
// tree or fails with a status; what reads is walked to the bottom.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "docio/portable/CSVXObject.h"

namespace {

size_t Walk(const CSVXObject& object) {
    size_t count = 1;
    for (const auto& property : object.GetProperties()) count += property.second->Bytes().size();
    for (const auto& child : object.GetChildren()) count += Walk(*child.second);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::unique_ptr<CSVXObject> tree;
    if (ReadInterchangeTreeFromBytes(data, static_cast<uint32_t>(size), tree) != 0) return 0;
    volatile size_t sink = Walk(*tree);
    (void)sink;
    return 0;
}
