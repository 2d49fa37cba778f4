// Times reading and writing a large interchange document in both forms.
// Usage: interchange_bench [texts, default 20000]
#include "interchange/bench/BenchTiming.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLParser.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Builds one page of short captions in two style runs. The document has ID 0, the page 1 and text
// i has i + 2, so the IDs do not collide.
std::unique_ptr<SVXDocument> BigDocument(int texts)
{
    auto document = std::make_unique<SVXDocument>(0);
    // Font ID 3 has to match the font field of the style runs set below.
    document->fontTable.AddFont({3, 1252, "Arial"});
    SVXObject* page = document->AddChild(std::make_unique<SVXPage>(1));
    for (int i = 0; i < texts; ++i) {
        auto text = std::make_unique<SVXText>(static_cast<uint32_t>(i + 2), "CH3 caf\xE9 label");
        // The factor 65536 turns whole points into 16.16: text 1234 lands at x 234, y 34. The wrap
        // keeps x at 999 or less, within int32 however many texts are asked for.
        text->SetPosition((i % 1000) * 65536, (i % 100) * 65536);
        // Offset 0 starts a 10 point run (200 / 20) for the letters; offset 2, the digit, starts
        // one at 7.5 points that runs to the end.
        text->Text.runs = {{0, 3, 0, 200, 3}, {2, 3, 32, 150, 3}};
        page->AddChild(std::move(text));
    }
    return document;
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    // An argument that is not a number gives 0, and so an empty page.
    int texts = argc > 1 ? std::atoi(argv[1]) : 20000;
    auto document = BigDocument(texts);

    std::string binary, xml;
    double writeBinary = Seconds([&] {
        std::ostringstream out;
        out.write("VjSV0100\x04\x03\x02\x01", 12);
        // The length is explicit because these zeros would end a C string at once.
        out.write(std::string(16, '\0').data(), 16);
        SVXostream sink(out);
        document->Write(sink);
        binary = out.str();
    });
    double readBinary = Seconds([&] {
        SVXMemorySource source(binary.data(), binary.size());
        // The document read is a temporary, so freeing its tree counts in the time.
        if (!SVXReadDocument(source, true))
            std::abort();
    });
    double writeXML = Seconds([&] {
        std::ostringstream out;
        document->WriteXML(out);
        xml = out.str();
    });
    double readXML = Seconds([&] {
        SVXMLParser parser;
        if (!parser.Parse(xml.data(), xml.size(), true) || !parser.Document())
            std::abort();
    });
    std::fprintf(stderr, "%d texts: binary %zu bytes, XML %zu bytes\n", texts, binary.size(), xml.size());
    // The middle argument is the byte size of the form, not the number of texts.
    Bench_Line("svx.write.texts", static_cast<long long>(binary.size()), writeBinary * 1e3);
    Bench_Line("svx.read.texts", static_cast<long long>(binary.size()), readBinary * 1e3);
    Bench_Line("svxml.write.texts", static_cast<long long>(xml.size()), writeXML * 1e3);
    Bench_Line("svxml.read.texts", static_cast<long long>(xml.size()), readXML * 1e3);
    return 0;
}
