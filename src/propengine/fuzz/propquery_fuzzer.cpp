// libFuzzer target of the property library's exported functions: any text
// gives one of their statuses, leaves the working molecule empty and no slot
// open, and writes nothing past the caller's 20000-byte buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "propengine/AnswerTexts.h"
#include "propengine/RequestFlow.h"
#include "propengine/Tesmadin.h"

using namespace propengine;

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

bool OneOf(int status, std::initializer_list<int> allowed)
{
    for (int s : allowed)
        if (status == s) return true;
    return false;
}

struct Buffer {
    std::vector<char> bytes = std::vector<char>(kAnswerBufferSize + 16, '\x55');
    char* pointer = bytes.data();
    bool GuardIntact() const
    {
        for (size_t i = kAnswerBufferSize; i < bytes.size(); ++i)
            if (bytes[i] != '\x55') return false;
        return true;
    }
};

void CheckIdle()
{
    Check(WorkingMolecule && WorkingMolecule->AllocatedAtoms == 0 && WorkingMolecule->MoleculeCount == 0);
    Check(FoundRecords && FoundRecords->Sets.Count() == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Check(Vorel_DLLInit("C:/fuzz/Tesmadin.dll") == 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first two bytes choose the property and the method; the rest is the text.
    const unsigned char property = size > 0 ? data[0] % 13 : 1;
    const unsigned char method = size > 1 ? data[1] % 19 : 2;
    const size_t skip = size > 2 ? 2 : size;
    const std::string text(reinterpret_cast<const char*>(data) + skip, size - skip);

    double value = 0, error = 0;
    const int calculated = Vorel_QP_CalculateProperty(text.c_str(), property, method, &value, &error);
    Check(OneOf(calculated, {0, 1, 2, 6, 7, 8, 9}));
    if (calculated != 0) Check(value == 0 && error == 0);
    CheckIdle();

    Buffer records, report;
    Check(OneOf(Vorel_QP_QueryRequest_Full_FromMolecule(text.c_str(), &records.pointer, &report.pointer), {0, 1, 7, 9}));
    Check(records.GuardIntact() && report.GuardIntact());
    CheckIdle();

    Buffer full;
    Check(OneOf(Vorel_QP_GenerateFullReport_FromMolecule(text.c_str(), &full.pointer), {0, 1, 7, 8, 9}));
    Check(full.GuardIntact());
    CheckIdle();
    return 0;
}
