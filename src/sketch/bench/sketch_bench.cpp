// Sketch benchmark: building a sketch from an interchange tree, writing it in
// the little-endian and the text encoding, and reading and converting it back
// grow with the drawing; this prints their times for side-chain combs and for
// drawings with many R-group definitions to lay out (not a test). No peer
// program here reads or writes this format, so there is no ratio to give.
// Argument: the path of "Isotopes Table.txt" (default: the one in the source tree).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchReport.h"
#include "core/kvIsotopes.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"
#include "interchange/bench/BenchTiming.h"
#include "sketch/SketchBuilder.h"
#include "sketch/SketchToSVXConverter.h"
#include "perception/kvPerceptionInstall.h"

namespace {

std::string g_tablePath = SKELVANE_SOURCE_DIR "/data/isotopes/Isotopes Table.txt";

int16_t ReadTable(bool* force, std::string* text)
{
    std::ifstream in(g_tablePath, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// A backbone of n atoms, each with a two-atom side chain.
std::string Comb(int n)
{
    std::string s = "C";
    for (int i = 0; i < n; ++i) s += i % 5 == 0 ? "C(C[NH3+])" : "C(CO)";
    return s;
}

// A chain of n atoms on a line, every tenth an element list of six elements
// (an R-group definition of its own).
std::unique_ptr<SVXDocument> ListChain(int n)
{
    auto document = std::make_unique<SVXDocument>(0);
    uint32_t id = 1;
    auto* page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(++id)));
    auto* fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(++id)));
    SVXNode* last = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(++id)));
        node->SetPosition(i * 20 * 65536, (i % 2) * 10 * 65536);
        if (i % 10 == 5) {
            node->NodeType = 2;
            node->MutableDetails().ElementList = {9, 17, 35, 53, 7, 8};
            node->AddChild(std::make_unique<SVXText>(++id, "X"));
        }
        if (last) static_cast<SVXBond*>(fragment->AddChild(std::make_unique<SVXBond>(++id)))->Connect(last, node);
        last = node;
    }
    return document;
}

void Run(const std::string& shape, long long atoms, const SVXDocument& tree)
{
    std::unique_ptr<MDLSketchFile> built;
    const double build = Seconds([&] { built = std::make_unique<MDLSketchFile>(tree); });
    std::string binary, text;
    const double writeBinary = Seconds([&] { binary = WriteSketchStream(*built, SketchEncoding::BinaryLittleEndian); });
    const double writeText = Seconds([&] { text = WriteSketchStream(*built, SketchEncoding::Text); });
    std::unique_ptr<SVXDocument> back;
    const double readBinary = Seconds([&] {
        MDLSketchFile read(binary);
        back = ConvertSketchToSVX(read);
    });
    const double readText = Seconds([&] {
        MDLSketchFile read(text);
        back = ConvertSketchToSVX(read);
    });
    Bench_Line("sketch.build." + shape, atoms, build * 1e3);
    Bench_Line("sketch.write_le." + shape, atoms, writeBinary * 1e3);
    Bench_Line("sketch.write_text." + shape, atoms, writeText * 1e3);
    Bench_Line("sketch.read_le." + shape, atoms, readBinary * 1e3);
    Bench_Line("sketch.read_text." + shape, atoms, readText * 1e3);
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    if (argc > 1) g_tablePath = argv[1];
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "cannot read the element table\n");
        return 1;
    }
    for (int n : {1000, 3000, 10000}) {
        LinearConnTab table;
        table.ReadSMILESText(Comb(n / 3));
        std::unique_ptr<SVXDocument> tree = table.MakeSVXDocument();
        Run("comb" + std::to_string(table.AtomCount()), table.AtomCount(), *tree);
    }
    for (int n : {100, 300, 1000})
        Run("rgroups" + std::to_string(n), n, *ListChain(n));
    return 0;
}
