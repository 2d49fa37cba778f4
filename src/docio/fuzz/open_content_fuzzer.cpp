// libFuzzer target of the readers that recognise documents by their content: the interchange
// test of a file's start, data embedded in a picture, the data fork of an AppleSingle file and
// SVXML converted into a binary stream, whose result is read into a property tree; and the shape
// tests of connection-table text, DARC-F1 files and SMILES files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "docio/portable/CSVXObject.h"
#include "docio/portable/ContentSniffing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    volatile bool interchange = IsInterchangeContent(bytes);
    std::string embedded;
    bool isInterchange = false;
    FindEmbeddedDocument(bytes, embedded, isInterchange);
    (void)interchange;
    bool query = false;
    volatile bool shaped = IsConnectionTableText(bytes) || IsDarcF1File(bytes, query);
    (void)shaped;
    const std::string smiles = SmilesOfText(bytes);
    if (smiles.size() > size) __builtin_trap();

    VwInStreamPtr stream(data, static_cast<uint32_t>(size));
    uint32_t offset = 0;
    if (AppleSingle_DataForkOffset(stream, offset) == 0 && offset > size) __builtin_trap();

    VwInStreamPtr xml(data, static_cast<uint32_t>(size));
    std::string binary, message;
    if (SVXMLToBinary(xml, binary, message) == 0) {
        std::unique_ptr<CSVXObject> tree;
        ReadInterchangeTreeFromBytes(binary.data(), static_cast<uint32_t>(binary.size()), tree);
    }
    return 0;
}
