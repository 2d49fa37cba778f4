// libFuzzer target of the SMILES reader: any line either reads or fails with
// ffSMILESError; what reads becomes an interchange tree, is flattened back and
// written as SMILES and as SLN (the writer too raises ffSMILESError, for a
// structure that would need more than 99 rings open at once).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "formats/SmilesConnTab.h"
#include "formats/fuzz/FuzzSetup.h"
#include "interchange/SVXDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    formats_fuzz::LoadElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LinearConnTab read;
    try {
        read.ReadSMILES(in);
    } catch (const ffSMILESError&) {
        return 0;
    }
    std::unique_ptr<SVXDocument> document = read.MakeSVXDocument();
    try {
        LinearConnTab smiles;
        smiles.FromSVXDocument(*document);
        smiles.WriteSMILES();
        LinearConnTab sln;
        sln.FromSVXDocument(*document);
        sln.WriteSLN();
    } catch (const ffSMILESError&) {
        return 0;
    }
    return 0;
}
