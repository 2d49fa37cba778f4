// libFuzzer target of the binary reader: any input either reads or fails with
// an exception; what reads is written again in both forms.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SVXMemorySource source(data, size);
    std::unique_ptr<SVXDocument> document;
    try {
        document = SVXReadDocument(source, true);
    } catch (const std::exception&) {
        return 0;
    }
    if (document) {
        std::ostringstream binary, xml;
        SVXostream sink(binary);
        document->Write(sink);
        document->WriteXML(xml);
    }
    return 0;
}
