// libFuzzer target of the text structure readers: the first byte picks
// ChemNote, connection-table text or SMD, the rest is the file. Any input
// either reads or fails with ffTextError; what reads becomes an interchange tree.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "formats/fuzz/FuzzSetup.h"
#include "formats/ffTextStructure.h"
#include "interchange/SVXAtomTable.h"
#include "interchange/SVXDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    formats_fuzz::LoadElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        ffTextStructure structure(in, mode);
        std::unique_ptr<SVXDocument> document = SVXBuildFromAtomTable(structure.AtomTable());
    } catch (const ffTextError&) {
        return 0;
    }
    return 0;
}
