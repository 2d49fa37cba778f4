// Corpus benchmark: reading and writing SMILES and molfiles, perceiving rings and
// aromaticity, labelling CIP descriptors and laying out 2-D coordinates over the
// benchmark molecule set
// (molecules.smi beside this file: drug-like and natural-product structures),
// one case per operation over the whole set. The molfiles it writes are left in
// $SKELVANE_BENCH_WORK for the peer timing on the same input.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "core/kvIsotopes.h"
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "formats/tests/CorpusMolecule.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "formats/MolfileReader.h"
#include "formats/MolfileToSVX.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXToMolfile.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXDocument.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "layout/sdgException.h"
#include "perception/kvPerceptionInstall.h"

namespace {

int16_t ReadTable(bool* force, std::string* text)
{
    std::ifstream in(SKELVANE_SOURCE_DIR "/data/isotopes/Isotopes Table.txt", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

std::vector<std::string> ReadCorpus()
{
    std::ifstream in(SKELVANE_BENCH_DIR "/molecules.smi");
    std::vector<std::string> smiles;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        smiles.push_back(line.substr(0, line.find('\t')));
    }
    return smiles;
}

// Molecules with stated configurations are the ones CIP labelling is for.
bool HasConfigurations(const kvMolecule& mol)
{
    for (int16_t a = 0; a < mol.GetNA(); ++a)
        if (mol.GetAtom(a)->GetExtSter() != 0)
            return true;
    for (int16_t b = 0; b < mol.GetNB(); ++b)
        if (mol.GetBond(b)->GetExtSter() != 0)
            return true;
    return false;
}

std::string WorkFile(const char* name)
{
    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    return std::string(work ? work : ".") + "/" + name;
}

} // namespace

// Non-bonded atom pairs closer than 0.3 of the molecule's mean bond length, and pairs of bonds
// without a shared atom that cross; the same measure as tools/bench-peers.py takes of RDKit.
struct LayoutQuality {
    int closePairs = 0, crowded = 0, crossings = 0, crossed = 0;
};

bool Cross(const kvAtom* p1, const kvAtom* p2, const kvAtom* q1, const kvAtom* q2)
{
    auto side = [](const kvAtom* a, const kvAtom* b, const kvAtom* c) {
        return (b->GetX() - a->GetX()) * (c->GetY() - a->GetY()) - (b->GetY() - a->GetY()) * (c->GetX() - a->GetX());
    };
    const double d1 = side(q1, q2, p1), d2 = side(q1, q2, p2), d3 = side(p1, p2, q1), d4 = side(p1, p2, q2);
    const double e = 1e-9;
    return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
}

LayoutQuality QualityOf(const std::vector<std::unique_ptr<kvMolecule>>& molecules)
{
    LayoutQuality q;
    for (const auto& mol : molecules) {
        const int16_t na = mol->GetNA(), nb = mol->GetNB();
        if (nb == 0)
            continue;
        std::vector<std::vector<bool>> bonded(size_t(na), std::vector<bool>(size_t(na), false));
        double total = 0.0;
        for (int16_t b = 0; b < nb; ++b) {
            const kvBond* bond = mol->GetBond(b);
            const kvAtom* x = mol->GetAtom(bond->GetAtom1());
            const kvAtom* y = mol->GetAtom(bond->GetAtom2());
            total += std::hypot(x->GetX() - y->GetX(), x->GetY() - y->GetY());
            bonded[size_t(bond->GetAtom1())][size_t(bond->GetAtom2())] = true;
            bonded[size_t(bond->GetAtom2())][size_t(bond->GetAtom1())] = true;
        }
        const double limit = 0.3 * total / nb;
        int close = 0, cross = 0;
        for (int16_t i = 0; i < na; ++i)
            for (int16_t j = int16_t(i + 1); j < na; ++j) {
                const kvAtom* a = mol->GetAtom(i);
                const kvAtom* b = mol->GetAtom(j);
                if (!bonded[size_t(i)][size_t(j)] && std::hypot(a->GetX() - b->GetX(), a->GetY() - b->GetY()) < limit)
                    ++close;
            }
        for (int16_t x = 0; x < nb; ++x)
            for (int16_t y = int16_t(x + 1); y < nb; ++y) {
                const kvBond* p = mol->GetBond(x);
                const kvBond* r = mol->GetBond(y);
                if (Cross(mol->GetAtom(p->GetAtom1()), mol->GetAtom(p->GetAtom2()), mol->GetAtom(r->GetAtom1()),
                          mol->GetAtom(r->GetAtom2())))
                    ++cross;
            }
        q.closePairs += close;
        q.crowded += close > 0;
        q.crossings += cross;
        q.crossed += cross > 0;
    }
    return q;
}

int main()
{
    kvPerception_Install();
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "cannot read the element table\n");
        return 1;
    }
    const std::vector<std::string> corpus = ReadCorpus();
    const long long n = static_cast<long long>(corpus.size());
    if (n == 0) {
        std::fprintf(stderr, "no molecules in molecules.smi\n");
        return 1;
    }

    std::vector<LinearConnTab> tables(corpus.size());
    const double read = Bench_Millis([&] {
        for (size_t i = 0; i < corpus.size(); ++i)
            tables[i].ReadSMILESText(corpus[i]);
    });
    std::vector<std::string> written(corpus.size());
    const double write = Bench_Millis([&] {
        for (size_t i = 0; i < corpus.size(); ++i)
            written[i] = tables[i].WriteSMILES();
    });

    // Molfiles of the same molecules, through the interchange tree.
    std::vector<std::string> molfiles(corpus.size());
    for (size_t i = 0; i < corpus.size(); ++i) {
        LinearConnTab table;
        table.ReadSMILESText(corpus[i]);
        molfiles[i] = Molfile_Text(Molfile_FromSVX(*table.MakeSVXDocument()));
    }
    std::vector<MDLMolFile> models(corpus.size());
    const double readMol = Bench_Millis([&] {
        for (size_t i = 0; i < corpus.size(); ++i) {
            std::istringstream in(molfiles[i]);
            models[i] = Molfile_Read(in);
        }
    });
    const double writeMol = Bench_Millis([&] {
        for (size_t i = 0; i < corpus.size(); ++i)
            molfiles[i] = Molfile_Text(models[i]);
    });
    std::ofstream sdf(WorkFile("corpus.sdf"), std::ios::binary);
    for (const std::string& text : molfiles)
        sdf << text << "$$$$\n";

    // Core molecules of the same structures, then perception and CIP labels.
    std::vector<std::unique_ptr<kvMolecule>> molecules;
    for (const LinearConnTab& table : tables)
        molecules.push_back(corpus_test::MoleculeOf(*table.MakeSVXDocument()));
    const double perceive = Bench_Millis([&] {
        for (auto& mol : molecules)
            mol->Perceive(kvErr_Throw);
    });
    long long labelled = 0;
    const double cip = Bench_Millis([&] {
        for (auto& mol : molecules) {
            if (!HasConfigurations(*mol))
                continue;
            kvCIPLabeler labeler(mol.get(), false, false);
            ++labelled;
        }
    });

    // The labels themselves, outside the clock, for comparing two builds: one line per labelled molecule
    // (its corpus line, the atoms' codes, the bonds' codes), and how many runs the budget cut short.
    {
        std::ofstream out(WorkFile("cip_labels.txt"), std::ios::binary);
        int timedOut = 0;
        for (size_t i = 0; i < molecules.size(); ++i) {
            kvMolecule& mol = *molecules[i];
            if (!HasConfigurations(mol))
                continue;
            const kvCIPLabeler labeler(&mol, false, false);
            if (labeler.TimedOut())
                ++timedOut;
            out << i << " atoms";
            for (int16_t a = 0; a < mol.GetNA(); ++a)
                out << ' ' << labeler.AtomCode(a);
            out << " bonds";
            for (int16_t b = 0; b < mol.GetNB(); ++b)
                out << ' ' << labeler.BondCode(b);
            out << '\n';
        }
        std::printf("# corpus.cip: %lld molecules labelled, %d cut short by the budget (labels in cip_labels.txt)\n",
                    labelled, timedOut);
    }

    // Fresh 2-D layouts of molecules that have no coordinates yet. The peer lays out the molecules
    // it perceived above, so ours are perceived before the clock starts as well (that time is the
    // perception case's).
    std::vector<std::unique_ptr<kvMolecule>> unplaced;
    for (const LinearConnTab& table : tables) {
        unplaced.push_back(corpus_test::MoleculeOf(*table.MakeSVXDocument()));
        unplaced.back()->Perceive(kvErr_Discard);
        unplaced.back()->PerceiveStereo(kvErr_Discard);
    }
    int failed = 0;
    const double layout = Bench_Millis([&] {
        for (auto& mol : unplaced) {
            sdgException error;
            if (!SDG_Run(mol.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &error))
                ++failed;
        }
    });
    if (failed)
        std::fprintf(stderr, "%d layouts failed\n", failed);
    const LayoutQuality quality = QualityOf(unplaced);
    // Every laid-out coordinate, so that two builds can be compared atom by atom.
    if (std::FILE* out = std::fopen(WorkFile("corpus_layout_coordinates.txt").c_str(), "w")) {
        for (size_t i = 0; i < unplaced.size(); ++i) {
            std::fprintf(out, "molecule %zu\n", i + 1);
            for (int16_t a = 0; a < unplaced[i]->GetNA(); ++a)
                std::fprintf(out, "%.17g %.17g\n", unplaced[i]->AtomPos(a).x, unplaced[i]->AtomPos(a).y);
        }
        std::fclose(out);
    }

    Bench_Line("corpus.smiles.read", n, read);
    Bench_Line("corpus.smiles.write", n, write);
    Bench_Line("corpus.molfile.read", n, readMol);
    Bench_Line("corpus.molfile.write", n, writeMol);
    Bench_Line("corpus.perceive", n, perceive);
    Bench_Line("corpus.cip", labelled, cip);
    Bench_Line("corpus.layout", n, layout);
    std::printf("# layout quality: %lld molecules, %d atom pairs closer than 0.3 bond lengths in %d of them, "
                "%d bond crossings in %d, %d failures\n",
                n, quality.closePairs, quality.crowded, quality.crossings, quality.crossed, failed);
    return 0;
}
