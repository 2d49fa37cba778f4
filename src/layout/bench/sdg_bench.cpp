// Benchmark of whole-molecule layouts from scratch through the entry point, over the structures
// of layout_corpus.smi beside this file (chains, fused, bridged and spiro rings, macrocycles,
// cages, salts, drug-like molecules with configurations). For each class: the wall time of its
// layouts, the non-bonded atom pairs closer than 0.3 of the molecule's mean bond length, the
// pairs of bonds without a shared atom that cross, and the failures; tools/bench-peers.py takes
// the same measures of RDKit's layouts of the same SMILES. Each structure's figures go to
// stderr, and every laid-out coordinate to layout_coordinates.txt in $SKELVANE_BENCH_WORK (when
// set), so that two builds can be compared atom by atom. Then large molecules against a 1000 ms
// budget.
#include "BenchReport.h"
#include "core/kvBond.h"
#include "core/kvIsotopes.h"
#include "core/kvMolecule.h"
#include "core/kvTimer.h"
#include "formats/SmilesConnTab.h"
#include "formats/tests/CorpusMolecule.h"
#include "interchange/SVXDocument.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "layout/sdgException.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "perception/kvPerceptionInstall.h"

// Every allocation of the program is counted, so that a profiling run can say how many the timed
// layouts make (the program is single-threaded). The address sanitizer keeps its own allocation
// functions.
namespace {
long long g_allocations = 0;
}

#if !defined(__SANITIZE_ADDRESS__)

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

struct Entry {
    std::string smiles, cls, name;
};

struct Quality {
    int molecules = 0, closePairs = 0, crowded = 0, crossings = 0, crossed = 0, failures = 0;
    double ms = 0.0, worstMs = 0.0;
};

int16_t ReadTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_SOURCE_DIR "/data/isotopes/Isotopes Table.txt", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

std::vector<Entry> ReadCorpus() {
    std::ifstream in(SKELVANE_BENCH_DIR "/layout_corpus.smi");
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Entry e;
        std::getline(fields, e.smiles, '\t');
        std::getline(fields, e.cls, '\t');
        std::getline(fields, e.name, '\t');
        entries.push_back(e);
    }
    return entries;
}

double Dist(const kvPoint2& a, const kvPoint2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Cross(const kvPoint2& p1, const kvPoint2& p2, const kvPoint2& q1, const kvPoint2& q2) {
    auto side = [](const kvPoint2& a, const kvPoint2& b, const kvPoint2& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const double d1 = side(q1, q2, p1), d2 = side(q1, q2, p2), d3 = side(p1, p2, q1), d4 = side(p1, p2, q2);
    return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9)) &&
           ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
}

// Close non-bonded pairs (below 0.3 of the mean bond length) and crossing bond pairs.
void Measure(kvMolecule& m, int& close, int& crossings) {
    close = crossings = 0;
    const int16_t na = m.GetNA(), nb = m.GetNB();
    if (nb == 0) return;
    std::vector<std::vector<bool>> bonded(size_t(na), std::vector<bool>(size_t(na), false));
    double total = 0.0;
    for (int16_t b = 0; b < nb; ++b) {
        const kvBond* bond = m.GetBond(b);
        total += Dist(m.AtomPos(bond->GetAtom1()), m.AtomPos(bond->GetAtom2()));
        bonded[size_t(bond->GetAtom1())][size_t(bond->GetAtom2())] = true;
        bonded[size_t(bond->GetAtom2())][size_t(bond->GetAtom1())] = true;
    }
    const double limit = 0.3 * total / nb;
    for (int16_t a = 0; a < na; ++a)
        for (int16_t b = int16_t(a + 1); b < na; ++b)
            if (!bonded[size_t(a)][size_t(b)] && Dist(m.AtomPos(a), m.AtomPos(b)) < limit) ++close;
    for (int16_t x = 0; x < nb; ++x)
        for (int16_t y = int16_t(x + 1); y < nb; ++y) {
            const kvBond* p = m.GetBond(x);
            const kvBond* q = m.GetBond(y);
            if (Cross(m.AtomPos(p->GetAtom1()), m.AtomPos(p->GetAtom2()), m.AtomPos(q->GetAtom1()),
                      m.AtomPos(q->GetAtom2())))
                ++crossings;
        }
}

void PrintClass(const std::string& name, const Quality& q) {
    Bench_Line("layout." + name, q.molecules, q.ms);
    std::printf("# layout.%s quality: %d molecules, %d atom pairs closer than 0.3 bond lengths in %d of them, "
                "%d bond crossings in %d, %d failures, worst %.1f ms\n",
                name.c_str(), q.molecules, q.closePairs, q.crowded, q.crossings, q.crossed, q.failures, q.worstMs);
}

void Add(Quality& into, const Quality& one) {
    into.molecules += one.molecules;
    into.closePairs += one.closePairs;
    into.crowded += one.crowded;
    into.crossings += one.crossings;
    into.crossed += one.crossed;
    into.failures += one.failures;
    into.ms += one.ms;
    into.worstMs = std::max(into.worstMs, one.worstMs);
}

// Large molecules against a budget of 1000 ms: the wall time of the run.
void LargeMoleculesAgainstABudget() {
    for (int units : {50, 150, 400}) {
        std::string smiles;
        for (int i = 0; i < units; ++i)
            smiles += i % 5 == 4 ? "c1ccc(cc1)" : "CC(C)";
        smiles += "C";
        LinearConnTab table;
        table.ReadSMILESText(smiles);
        std::unique_ptr<kvMolecule> m = corpus_test::MoleculeOf(*table.MakeSVXDocument());
        kvCallbackTimer budget(1000);
        sdgException error;
        bool ok = false;
        const double ms = Bench_Millis(
            [&] { ok = SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, &budget, &error); });
        std::printf("# %d atoms against 1000 ms: %.1f ms, %s\n", int(m->GetNA()), ms,
                    ok ? "ok" : error.Message().c_str());
    }
}

} // namespace

int main() {
    kvPerception_Install();
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "cannot read the element table\n");
        return 1;
    }
    const std::vector<Entry> corpus = ReadCorpus();
    if (corpus.empty()) {
        std::fprintf(stderr, "no structures in layout_corpus.smi\n");
        return 1;
    }
    std::vector<std::string> order;
    std::map<std::string, Quality> classes;
    double endToEndMs = 0.0;
    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    std::FILE* coordinates = work ? std::fopen((std::string(work) + "/layout_coordinates.txt").c_str(), "w") : nullptr;
    // For profiling: SKELVANE_LAYOUT_CLASSES ("bridged,cage", or names) keeps those alone and
    // SKELVANE_LAYOUT_REPEAT lays each structure out that many times more before its timed run,
    // leaving out the end-to-end runs and the large molecules, and counts the timed layouts' allocations.
    const char* only = std::getenv("SKELVANE_LAYOUT_CLASSES");
    const char* repeatText = std::getenv("SKELVANE_LAYOUT_REPEAT");
    const int repeat = repeatText ? std::max(0, std::atoi(repeatText)) : 0;
    // The peer lays out the molecules of a class one after another, read and perceived beforehand
    // (rings, aromaticity, stereo come from its SMILES reader): so are ours, and the layouts run back
    // to back, each timed on its own. The end-to-end time follows the table.
    struct Item {
        const Entry* entry = nullptr;
        std::unique_ptr<kvMolecule> molecule, fresh;
        bool ok = false;
        double ms = 0.0;
        std::string message;
    };
    std::vector<Item> items;
    long long timedAllocations = 0;
    for (const Entry& e : corpus) {
        const std::string listed = only ? "," + std::string(only) + "," : std::string();
        if (only && listed.find("," + e.cls + ",") == std::string::npos &&
            listed.find("," + e.name + ",") == std::string::npos)
            continue;
        LinearConnTab table;
        table.ReadSMILESText(e.smiles);
        Item item;
        item.entry = &e;
        item.molecule = corpus_test::MoleculeOf(*table.MakeSVXDocument());
        item.fresh = item.molecule->Clone();
        item.molecule->Perceive(kvErr_Discard);
        item.molecule->PerceiveStereo(kvErr_Discard);
        items.push_back(std::move(item));
    }
    for (Item& item : items) {
        kvMolecule* m = item.molecule.get();
        for (int r = 0; r < repeat; ++r) {
            std::unique_ptr<kvMolecule> again = m->Clone();
            again->Perceive(kvErr_Discard);
            again->PerceiveStereo(kvErr_Discard);
            SDG_Run(again.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr);
        }
        // Without a timer of the caller's the run takes its own budget of 5000 ms.
        sdgException error;
        const long long allocationsBefore = g_allocations;
        item.ms = Bench_Millis([&] { item.ok = SDG_Run(m, kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &error); });
        timedAllocations += g_allocations - allocationsBefore;
        if (!item.ok) item.message = error.Message();
    }
    if (!repeatText)
        for (Item& item : items)
            endToEndMs += Bench_Millis(
                [&] { SDG_Run(item.fresh.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr); });
    for (const Item& item : items) {
        const Entry& e = *item.entry;
        kvMolecule* m = item.molecule.get();
        Quality one;
        one.molecules = 1;
        Measure(*m, one.closePairs, one.crossings);
        one.crowded = one.closePairs > 0;
        one.crossed = one.crossings > 0;
        one.failures = item.ok ? 0 : 1;
        one.ms = one.worstMs = item.ms;
        std::fprintf(stderr, "%-12s %-32s %4d atoms %9.3f ms %3d close %3d crossings %s\n", e.cls.c_str(),
                     e.name.c_str(), int(m->GetNA()), item.ms, one.closePairs, one.crossings,
                     item.ok ? "ok" : item.message.c_str());
        if (coordinates) {
            std::fprintf(coordinates, "%s %s\n", e.cls.c_str(), e.name.c_str());
            for (int16_t a = 0; a < m->GetNA(); ++a)
                std::fprintf(coordinates, "%.17g %.17g\n", m->AtomPos(a).x, m->AtomPos(a).y);
        }
        if (!classes.count(e.cls)) order.push_back(e.cls);
        Add(classes[e.cls], one);
    }
    if (coordinates) std::fclose(coordinates);
    Quality all;
    for (const std::string& cls : order) {
        PrintClass(cls, classes[cls]);
        Add(all, classes[cls]);
    }
    PrintClass("all", all);
    std::printf("# layout.all end to end, from molecules not yet perceived: %.3f ms\n", endToEndMs);
    std::printf("# slowest layout %.1f ms against the default budget of 5000 ms\n", all.worstMs);
    if (repeatText)
        std::printf("# allocations in the timed layouts: %lld\n", timedAllocations);
    else
        LargeMoleculesAgainstABudget();
    return 0;
}
