// libFuzzer target of the XML reader: any input either parses, is refused by
// expat, or fails with an exception; what parses is written again in both forms.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SVXMLParser parser;
    try {
        if (!parser.Parse(reinterpret_cast<const char*>(data), size, true))
            return 0;
    } catch (const std::exception&) {
        return 0;
    }
    if (SVXDocument* document = parser.Document()) {
        std::ostringstream binary, xml;
        SVXostream sink(binary);
        document->Write(sink);
        document->WriteXML(xml);
    }
    return 0;
}
