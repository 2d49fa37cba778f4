// How the readers of outside text and structures grow with their input: the
// wall time and the peak memory of each, at 10^3 to 10^6 atoms (or characters),
// every case in a child process of its own (BenchPeak.h):
//   smiles.read     a SMILES chain of n atoms with a branch and a ring every
//                   ten atoms, read and made into an interchange document;
//                   10^7 atoms are refused by the reader's limit;
//   svxml.attribute an interchange XML document whose comment attribute holds
//                   n characters, among them some that no one code page has;
//   svx.read.bare   the binary form of a fragment of n bare nodes (8 bytes an
//                   atom), read into an interchange document;
//   svx.read.drawn  the binary form of a drawn chain of n atoms (a position
//                   and a drawing order, a bond to the next atom).
// Usage: reader_growth_bench [largest n, default 1000000]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchPeak.h"
#include "core/kvIsotopes.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXMLParser.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "perception/kvPerceptionInstall.h"

namespace {

const std::string kTablePath = SKELVANE_SOURCE_DIR "/data/isotopes/Isotopes Table.txt";

int16_t ReadTable(bool* force, std::string* text)
{
    std::ifstream in(kTablePath, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// Ten atoms a repeat: a chain with a carbonyl branch and a cyclopropyl ring
// (n a multiple of ten).
std::string Chain(long long atoms)
{
    std::string s;
    s.reserve(size_t(atoms) * 2);
    for (long long i = 0; i < atoms; i += 10)
        s += "CC(=O)NC1CC1COC";
    return s;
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

std::string ChainBinary(long long atoms, bool drawn)
{
    SVXDocument document(0);
    SVXObject* page = document.AddChild(std::make_unique<SVXPage>(1));
    SVXObject* fragment = page->AddChild(std::make_unique<SVXFragment>(2));
    uint32_t id = 3;
    SVXNode* previous = nullptr;
    for (long long i = 0; i < atoms; ++i) {
        auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(id++)));
        if (!drawn) continue;
        node->SetPosition(int32_t(i % 1000) * 65536, int32_t(i / 1000) * 65536);
        node->SetZ(static_cast<uint16_t>(i));
        if (previous)
            static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(id++)))->Connect(previous, node);
        previous = node;
    }
    return Binary(document);
}

// The comment mixes é and 漢 among plain letters: no code page holds both, so
// the reader tries every candidate code page before it keeps the best.
std::string CommentXML(long long characters)
{
    SVXDocument document(0);
    document.comment = SVXString("@@");
    document.AddChild(std::make_unique<SVXPage>(1));
    std::ostringstream out;
    document.WriteXML(out);
    std::string comment;
    comment.reserve(size_t(characters) + size_t(characters) / 4);
    for (long long i = 0; i < characters; ++i)
        comment += i % 16 == 7 ? "\xC3\xA9" : i % 16 == 15 ? "\xE6\xBC\xA2" : std::string(1, char('a' + i % 26));
    std::string xml = out.str();
    xml.replace(xml.find("@@"), 2, comment);
    return xml;
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    const long long largest = argc > 1 ? std::atoll(argv[1]) : 1000000;
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "cannot read the element table\n");
        return 1;
    }
    for (long long n = 1000; n <= largest * 10; n *= 10) {
        Bench_LineWithPeak("smiles.read", n, Bench_InChild([&] { return Chain(n); }, [&](const std::string& text) {
            LinearConnTab table;
            try {
                table.ReadSMILESText(text);
            } catch (const ffSMILESError& error) {
                std::fprintf(stderr, "%lld atoms: %s\n", n, error.what());
                return n > kSmilesMaxAtoms;
            }
            return table.MakeSVXDocument() != nullptr && table.AtomCount() == n;
        }));
    }
    for (long long n = 1000; n <= largest * 10; n *= 10) {
        Bench_LineWithPeak("svxml.attribute", n, Bench_InChild([&] { return CommentXML(n); }, [&](const std::string& xml) {
            SVXMLParser parser;
            if (!parser.Parse(xml.data(), xml.size(), true) || !parser.Document()) return false;
            return parser.Document()->comment.str.size() >= size_t(n);
        }));
    }
    for (bool drawn : {false, true}) {
        for (long long n = 1000; n <= largest; n *= 10) {
            Bench_LineWithPeak(drawn ? "svx.read.drawn" : "svx.read.bare", n,
                               Bench_InChild([&] { return ChainBinary(n, drawn); }, [&](const std::string& binary) {
                                   SVXMemorySource source(binary.data(), binary.size());
                                   return SVXReadDocument(source, true) != nullptr;
                               }));
        }
    }
    return 0;
}
