// libFuzzer target of the molfile and reaction file readers: any input either
// reads or fails with ffTextError (or the plain std::runtime_error raised for
// an unknown S-group code); what reads is turned into an interchange tree.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "formats/MolfileReader.h"
#include "formats/MolfileToSVX.h"
#include "formats/fuzz/FuzzSetup.h"
#include "formats/ffTextError.h"
#include "interchange/SVXDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    formats_fuzz::LoadElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::unique_ptr<SVXDocument> document;
    try {
        if (text.compare(0, 4, "$RXN") == 0)
            document = Rxnfile_MakeSVXDocument(Rxnfile_Read(in));
        else
            document = Molfile_MakeSVXDocument(Molfile_Read(in));
    } catch (const ffTextError&) {
        return 0;
    } catch (const std::runtime_error& e) {
        if (typeid(e) != typeid(std::runtime_error)) throw;
        return 0;
    }
    return 0;
}
