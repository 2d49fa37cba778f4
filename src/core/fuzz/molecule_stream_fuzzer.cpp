// libFuzzer target of the core's binary molecule streams: any bytes either
// read as an atom, a bond or a molecule (the first byte picks which), or fail
// with std::runtime_error or a failed stream; what reads is written again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCore.h"
#include "core/kvMolecule.h"
#include "core/kvStreamRecords.h"

namespace {

template <class T, class Read> void ReadAndWrite(const std::string& bytes, Read read)
{
    std::stringstream in(bytes);
    std::unique_ptr<T> object;
    try {
        read(in, object);
    } catch (const std::runtime_error&) {
        return;
    }
    if (!in || !object) return;
    std::stringstream out;
    try {
        if constexpr (std::is_same_v<T, kvMolecule>)
            kvWriteMolecule(out, *object);
        else if constexpr (std::is_same_v<T, kvAtom>)
            kvWriteAtom(out, *object);
        else
            kvWriteBond(out, *object);
    } catch (const std::runtime_error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvCore_Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        ReadAndWrite<kvMolecule>(bytes, [](std::istream& in, std::unique_ptr<kvMolecule>& m) { kvReadMolecule(in, m); });
        break;
    case 1:
        ReadAndWrite<kvAtom>(bytes, [](std::istream& in, std::unique_ptr<kvAtom>& a) { kvReadAtom(in, a); });
        break;
    default:
        ReadAndWrite<kvBond>(bytes, [](std::istream& in, std::unique_ptr<kvBond>& b) { kvReadBond(in, b); });
        break;
    }
    return 0;
}
