// Times writing the records of a large structure (nodes with positions and elements, bonds with
// their ends and kinds) through the stream writer's record primitives into a byte string.
// Usage: write_bench [nodes, default 50000]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "docio/portable/BondTypeToInterchange.h"
#include "docio/portable/SVXRecordWriter.h"
#include "interchange/SVXTags.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Fragments of 20 nodes in a chain, as the document writer writes them.
size_t WriteStructure(int nodes) {
    std::string bytes;
    SvOutStorageString storage(bytes, false);
    SVXRecordWriter w(storage);
    w.WriteHeader();
    w.BeginObject(SVXObj::Page, 1);
    uint32_t id = 2;
    for (int done = 0; done < nodes;) {
        w.BeginObject(SVXObj::Fragment, id++);
        w.WriteRect(SVXProp::BoundingBox, DRect{0, 0, 600, 6000});
        const uint32_t first = id;
        for (int i = 0; i < 20 && done < nodes; ++i, ++done) {
            w.BeginObject(SVXObj::Node, id++);
            w.WriteInt16(SVXProp::Z, done);
            w.WritePosition(SVXProp::p, DPoint{i * 300.0, done * 20.0});
            if (i % 3) w.WriteInt16(SVXProp::Element, 6 + i % 3);
            w.WriteInt8(SVXProp::AS, 0);
            w.EndObject();
        }
        const uint32_t last = id;
        for (uint32_t n = first; n + 1 < last; ++n) {
            const SVXBondKind k = BondTypeToInterchange(1 + n % 2, 1, false);
            w.BeginObject(SVXObj::Bond, id++);
            if (k.order != 1) w.WriteInt16(SVXProp::Order, k.order);
            w.WriteInt32(SVXProp::B, static_cast<int32_t>(n));
            w.WriteInt32(SVXProp::E, static_cast<int32_t>(n + 1));
            w.WriteInt8(SVXProp::BS, 0);
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    for (int nodes : {argc > 1 ? std::atoi(argv[1]) / 10 : 5000, argc > 1 ? std::atoi(argv[1]) : 50000}) {
        size_t size = 0;
        const double ms = Bench_Millis([&] { size = WriteStructure(nodes); });
        std::fprintf(stderr, "%d nodes: %zu bytes written in %.3f ms\n", nodes, size, ms);
        Bench_Line(nodes < 10000 ? "docio.write.small" : "docio.write.large", static_cast<long long>(size), ms);
    }
    return 0;
}
