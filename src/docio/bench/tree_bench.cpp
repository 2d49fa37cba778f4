// Times reading a large interchange stream into the document-side property tree, beside the
// interchange library's own reader on the same bytes, and reports the heap each read holds per
// object and against the size of the stream (glibc's mallinfo2, while the read tree is alive);
// then the time and peak memory of the tree read alone at 10^3 to 10^6 nodes, each in a child
// process of its own (BenchPeak.h).
// Usage: tree_bench [nodes, default 50000] [largest growth case, default 1000000]
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchPeak.h"
#include "BenchReport.h"
#include "docio/portable/CSVXObject.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXTags.h"
#include "perception/kvPerceptionInstall.h"

namespace {

struct Writer {
    std::string s;
    void u16(unsigned v) { s.push_back(char(v & 0xFF)), s.push_back(char((v >> 8) & 0xFF)); }
    void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void object(unsigned tag, uint32_t id) { u16(tag), u32(id); }
    void prop32(unsigned tag, uint32_t v) { u16(tag), u16(4), u32(v); }
};

// Fragments of 20 nodes in a chain, each node with a position and an element.
std::string BigStream(int nodes) {
    Writer w;
    w.s = std::string("VjSV0100\x04\x03\x02\x01", 12) + std::string(16, '\0');
    w.object(SVXObj::Document, 0);
    w.object(SVXObj::Page, 1);
    uint32_t id = 2;
    for (int done = 0; done < nodes;) {
        w.object(SVXObj::Fragment, id++);
        const uint32_t first = id;
        for (int i = 0; i < 20 && done < nodes; ++i, ++done) {
            w.object(SVXObj::Node, id++);
            w.u16(SVXProp::p), w.u16(8), w.u32(i << 16), w.u32(done << 8);
            w.prop32(SVXProp::Element, 6 + i % 3);
            w.u16(0);
        }
        const uint32_t last = id;
        for (uint32_t n = first; n + 1 < last; ++n) {
            w.object(SVXObj::Bond, id++);
            w.prop32(SVXProp::B, n), w.prop32(SVXProp::E, n + 1);
            w.u16(0);
        }
        w.u16(0);
    }
    w.u16(0), w.u16(0);
    return w.s;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void ReportHeap(const char* name, size_t held, size_t objects, size_t bytes) {
    std::fprintf(stderr, "%s: %zu heap bytes, %.1f per object, %.1f x the stream\n", name, held,
                 double(held) / double(objects), double(held) / double(bytes));
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::string bytes = BigStream(nodes);
    // Nodes, bonds (19 to a fragment of 20 nodes) and the fragments, with the page.
    const size_t objects = size_t(nodes) + size_t(nodes) * 19 / 20 + size_t(nodes + 19) / 20 + 1;
    std::unique_ptr<CSVXObject> tree;
    size_t before = HeapInUse();
    const double ours = Bench_Millis([&] {
        if (ReadInterchangeTreeFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), tree) != 0) std::abort();
    });
    const size_t treeHeap = HeapInUse() - before;
    tree.reset();
    std::unique_ptr<SVXDocument> document;
    before = HeapInUse();
    const double library = Bench_Millis([&] {
        SVXMemorySource source(bytes.data(), bytes.size());
        document = SVXReadDocument(source, true);
        if (!document) std::abort();
    });
    const size_t libraryHeap = HeapInUse() - before;
    document.reset();
    std::fprintf(stderr, "%d nodes: %zu bytes; tree %.3f ms, interchange library %.3f ms (ratio %.2f)\n", nodes,
                 bytes.size(), ours, library, ours / library);
    ReportHeap("docio.tree.memory", treeHeap, objects, bytes.size());
    ReportHeap("docio.tree.library-memory", libraryHeap, objects, bytes.size());
    Bench_Line("docio.tree.read", static_cast<long long>(bytes.size()), ours);
    Bench_Line("docio.tree.library-read", static_cast<long long>(bytes.size()), library);
    const long long largest = argc > 2 ? std::atoll(argv[2]) : 1000000;
    for (long long n = 1000; n <= largest; n *= 10)
        Bench_LineWithPeak("docio.tree.read.nodes", n, Bench_InChild([&] { return BigStream(static_cast<int>(n)); },
                                                                      [](const std::string& stream) {
                                                                          std::unique_ptr<CSVXObject> read;
                                                                          return ReadInterchangeTreeFromBytes(
                                                                                     stream.data(),
                                                                                     static_cast<uint32_t>(stream.size()),
                                                                                     read) == 0;
                                                                      }));
    return 0;
}
