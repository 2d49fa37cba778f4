// Memory that reading an interchange document takes, per object and against the size of its
// binary form, for both readers: a fragment of bare nodes (8 bytes each in the binary form) and
// a drawn chain (nodes with a position and a drawing order, a bond between neighbours). The heap
// in use is measured with glibc's mallinfo2 while the read document is alive.
// Usage: read_memory_bench [nodes, default 100000]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "BenchReport.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXMLParser.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"

namespace {

std::unique_ptr<SVXDocument> Chain(int nodes, bool drawn)
{
    auto document = std::make_unique<SVXDocument>(0);
    SVXObject* page = document->AddChild(std::make_unique<SVXPage>(1));
    SVXObject* fragment = page->AddChild(std::make_unique<SVXFragment>(2));
    uint32_t id = 3;
    SVXNode* previous = nullptr;
    for (int i = 0; i < nodes; ++i) {
        auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(id++)));
        if (!drawn) continue;
        node->SetPosition((i % 1000) * 65536, (i / 1000) * 65536);
        node->SetZ(static_cast<uint16_t>(i));
        if (previous) {
            auto* bond = static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(id++)));
            bond->Connect(previous, node);
        }
        previous = node;
    }
    return document;
}

std::string Binary(const SVXDocument& document)
{
    std::ostringstream out;
    out.write("VjSV0100\x04\x03\x02\x01", 12);
    out.write(std::string(16, '\0').data(), 16);
    SVXostream sink(out);
    document.Write(sink);
    return out.str();
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// Reads the bytes with the reader, and reports the heap the read document holds (with the XML
// parser that owns it).
template <typename Read>
void Measure(const char* name, int objects, size_t binaryBytes, size_t inputBytes, Read read)
{
    const size_t before = HeapInUse();
    std::shared_ptr<void> document;
    const double ms = Bench_Millis([&] { document = read(); });
    if (!document) std::abort();
    const size_t held = HeapInUse() - before;
    std::fprintf(stderr, "%s: %d objects, %zu input bytes (binary form %zu): %zu heap bytes, %.1f per object, %.1f x the binary form\n",
                 name, objects, inputBytes, binaryBytes, held, double(held) / objects, double(held) / binaryBytes);
    Bench_Line(name, objects, ms);
}

void Case(const char* label, int nodes, bool drawn)
{
    std::string binary, xml;
    int objects = 0;
    {
        auto document = Chain(nodes, drawn);
        binary = Binary(*document);
        std::ostringstream out;
        document->WriteXML(out);
        xml = out.str();
        objects = drawn ? 2 * nodes - 1 : nodes;
    }
    Measure((std::string("svx.read.memory.") + label).c_str(), objects, binary.size(), binary.size(), [&] {
        SVXMemorySource source(binary.data(), binary.size());
        return std::shared_ptr<void>(SVXReadDocument(source, true));
    });
    Measure((std::string("svxml.read.memory.") + label).c_str(), objects, binary.size(), xml.size(), [&] {
        // The parser owns the document it read; it is kept with it.
        // Fed in pieces, as a reader of a file does: given the whole text at once, expat keeps a
        // copy of it for as long as the parser lives.
        auto parser = std::make_shared<SVXMLParser>();
        constexpr size_t kPiece = 65536;
        for (size_t at = 0; at < xml.size(); at += kPiece) {
            const size_t piece = std::min(kPiece, xml.size() - at);
            if (!parser->Parse(xml.data() + at, piece, at + piece == xml.size())) return std::shared_ptr<void>();
        }
        if (!parser->Document()) return std::shared_ptr<void>();
        return std::shared_ptr<void>(parser);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 100000;
    Case("bare", nodes, false);
    Case("drawn", nodes, true);
    return 0;
}
