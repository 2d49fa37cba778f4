// Fuzz target of the answer reader of the request interface: any bytes as the
// estimation library's answer, read into entries and records.
#include "propinterface/PropertyRecords.h"
#include "propinterface/PropertyRequests.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    std::vector<propinterface::AnswerEntry> entries;
    if (!propinterface::ParseAnswer(answer, entries)) return 0;
    propinterface::RequestData request;
    for (const propinterface::AnswerEntry& e : entries) {
        request.Results.Add({e.Kind, e.Property, e.Method, 0, e.Value, e.Error, request.Keep(e.Texts[0]),
                             request.Keep(e.Texts[1]), request.Keep(e.Texts[2]), nullptr});
        request.Pairs.Add({e.Property, e.Method});
    }
    return 0;
}
