// Times building an interchange tree from an atom table and reading a large
// fragment (whose bonds are connected to their nodes after reading) in both
// forms. Usage: structure_bench [atoms, default 100000]
#include "interchange/bench/BenchTiming.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/kvPeriodicTable.h"
#include "interchange/SVXAtomTable.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXMLParser.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Makes a zigzag chain of n atoms and n - 1 bonds. Atoms are numbered from 1, and bond i - 1 joins
// atom i to the one before it, so each bond names atoms already in the table.
ParsedAtomTable Chain(int atoms)
{
    ParsedAtomTable table;
    for (int i = 1; i <= atoms; ++i) {
        ParsedAtomRecord atom;
        atom.number = i;
        atom.x = i * 1.5;
        atom.y = (i % 2) * 0.8;
        // Every seventh atom is nitrogen and every fiftieth carries a label, so the build also
        // meets a second element and labelled atoms. Atom 350 is both.
        atom.symbol = i % 7 == 0 ? "N" : "C";
        atom.label = i % 50 == 0 ? "OH" : "";
        table.atoms.push_back(atom);
        if (i > 1) {
            ParsedBondRecord bond;
            bond.number = i - 1;
            bond.begin = i - 1;
            bond.end = i;
            bond.order = 1;
            table.bonds.push_back(bond);
        }
    }
    return table;
}

// The atom table's objects moved into one fragment.
std::unique_ptr<SVXDocument> FragmentDocument(const ParsedAtomTable& table)
{
    auto document = std::make_unique<SVXDocument>(0);
    SVXObject* page = document->AddChild(std::make_unique<SVXPage>(1));
    // Here the nodes and bonds sit one level deeper than the page, inside a fragment.
    SVXObject* fragment = page->AddChild(std::make_unique<SVXFragment>(1));
    // Atom number n gets ID n + 1: the nodes take 2 up to atoms + 1, in table order.
    uint32_t id = 2;
    // Nodes get nothing but their IDs; symbols, labels and coordinates of the table are not
    // carried over.
    for (size_t i = 0; i < table.atoms.size(); ++i)
        fragment->AddChild(std::make_unique<SVXNode>(id + static_cast<uint32_t>(i)));
    for (const ParsedBondRecord& record : table.bonds) {
        // Bond IDs start above the node IDs. With 100000 atoms the last node is 100001 and bond 1
        // gets 2 + 100000 + 1 = 100003.
        auto bond = std::make_unique<SVXBond>(id + static_cast<uint32_t>(table.atoms.size() + record.number));
        // The ends are stored as object IDs, not atom numbers: bond 1 joins atoms 1 and 2, which
        // are objects 2 and 3. The same offset as for the nodes has to be used, or the reader
        // could not match the ends.
        bond->B = static_cast<int32_t>(id + record.begin - 1);
        bond->E = static_cast<int32_t>(id + record.end - 1);
        fragment->AddChild(std::move(bond));
    }
    return document;
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    int atoms = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The element table is loaded before the clock starts, so the build time does not include it.
    kvPeriodicTable::Instance().LoadBuiltIn();
    ParsedAtomTable table = Chain(atoms);

    // The built tree is dropped within the call, so the time covers freeing it as well.
    double build = Seconds([&] {
        if (!SVXBuildFromAtomTable(table))
            std::abort();
    });

    auto document = FragmentDocument(table);
    std::string binary, xml;
    {
        // Both forms are prepared outside the timed calls. The block releases the streams, with
        // their own copies of the text, before reading begins.
        std::ostringstream out;
        out.write("VjSV0100\x04\x03\x02\x01", 12);
        out.write(std::string(16, '\0').data(), 16);
        SVXostream sink(out);
        document->Write(sink);
        binary = out.str();
        std::ostringstream text;
        document->WriteXML(text);
        xml = text.str();
    }
    double readBinary = Seconds([&] {
        SVXMemorySource source(binary.data(), binary.size());
        if (!SVXReadDocument(source, true))
            std::abort();
    });
    double readXML = Seconds([&] {
        SVXMLParser parser;
        if (!parser.Parse(xml.data(), xml.size(), true) || !parser.Document())
            std::abort();
    });
    std::fprintf(stderr, "binary %zu bytes, XML %zu bytes\n", binary.size(), xml.size());
    // All three results are reported against the atom count, so the two readers and the build can
    // be compared directly.
    Bench_Line("svx.from_atom_table", atoms, build * 1e3);
    Bench_Line("svx.read.fragment", atoms, readBinary * 1e3);
    Bench_Line("svxml.read.fragment", atoms, readXML * 1e3);
    return 0;
}
