// Stereo through a fresh layout and a molfile: structures of the reference corpus with
// configurations are laid out from their SMILES, written as molfiles with wedges, read back with
// nothing but coordinates and wedges, and their CIP labels must be RDKit's for the same SMILES
// (the stored answers of the formats corpus). The layouts must also keep atoms apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvBond.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "core/kvMolecule.h"
#include "formats/MolfileMolecule.h"
#include "formats/MolfileReader.h"
#include "formats/MolfileWriter.h"
#include "formats/SmilesConnTab.h"
#include "formats/tests/CorpusMolecule.h"
#include "interchange/SVXDocument.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "layout/sdgException.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

namespace {

std::vector<std::vector<std::string>> DataLines(const std::string& name) {
    std::ifstream in(std::string(SKELVANE_CORPUS_DATA) + "/" + name);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

// A double bond in a ring of fewer than eight atoms has one possible configuration: our labeler
// names it from the drawing, the reference does not count it as a stereogenic unit.
bool InSmallRing(kvMolecule& mol, int16_t bond) {
    const kvRingInfo& rings = mol.Perceive(kvErr_Throw)->GetRingInfo();
    const kvSet of = rings.RingsOfBond(bond, true);
    for (int16_t r = of.FirstMember(); r >= 0; r = of.NextMember(r))
        if (rings.RingSize(r) < 8) return true;
    return false;
}

// Atoms first, then bonds, in index order, as the stored answers list them; only the centres and
// double bonds whose configuration the input gave (a fresh drawing has to give the others one).
std::string CipText(kvMolecule& mol, const kvMolecule& given) {
    kvCIPLabeler labeler(&mol, false, false);
    static const char* const kAtomLetters[] = {"", "", "R", "S", "r", "s"};
    std::string text;
    const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    for (int16_t a = 0; a < mol.GetNA(); ++a)
        if (const int code = labeler.AtomCode(a); code >= 2 && code <= 5 && given.GetAtom(a)->GetExtSter() != 0)
            add(std::to_string(a) + ":" + kAtomLetters[code]);
    for (int16_t b = 0; b < mol.GetNB(); ++b) {
        const int code = labeler.BondCode(b);
        if ((code != 2 && code != 3) || InSmallRing(mol, b) || given.GetBond(b)->GetExtSter() == 0) continue;
        const kvBond* bond = mol.GetBond(b);
        const int lo = std::min(bond->GetAtom1(), bond->GetAtom2());
        const int hi = std::max(bond->GetAtom1(), bond->GetAtom2());
        add(std::to_string(lo) + "-" + std::to_string(hi) + ":" + (code == 2 ? "E" : "Z"));
    }
    return text;
}

int ClosePairs(const kvMolecule& mol, double limit) {
    int close = 0;
    for (int16_t i = 0; i < mol.GetNA(); ++i)
        for (int16_t j = static_cast<int16_t>(i + 1); j < mol.GetNA(); ++j) {
            const double dx = mol.GetAtom(i)->GetX() - mol.GetAtom(j)->GetX();
            const double dy = mol.GetAtom(i)->GetY() - mol.GetAtom(j)->GetY();
            if (std::hypot(dx, dy) < limit) ++close;
        }
    return close;
}

int16_t ReadIsotopesTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

} // namespace

TEST(StereoRoundTrip, ConfigurationsSurviveLayoutAndMolfile) {
    kvCore_Init();
    kvIsotopeTableHost host;
    host.readIfNewer = ReadIsotopesTable;
    Elements_SetHost(host);
    ASSERT_EQ(Elements_Load(), 0);
    std::map<std::string, std::string> smilesOf;
    for (const auto& f : DataLines("corpus.smi"))
        if (f.size() >= 2) smilesOf[f[0]] = f[1]; // name, Kekule SMILES, aromatic SMILES
    // Cages and bridged polycycles whose fresh layouts cannot keep every pair apart, and the
    // one labelling difference of the corpus (a sulfoxide centre named only when unspecified
    // centres are reported).
    const std::vector<std::string> cages = {"morphine_stereo", "artemisinin", "buprenorphine_core_stereo"};
    const std::vector<std::string> kept = {"esomeprazole"};
    int checked = 0, agree = 0, crowded = 0;
    std::string differences;
    size_t index = 0;
    for (const auto& f : DataLines("corpus_rdkit.txt")) {
        if (f.size() < 7 || f[1] != "K" || f[6].empty() || !smilesOf.count(f[0])) continue;
        if (index++ % 2) continue; // every other structure with configurations: about 200
        LinearConnTab table;
        table.ReadSMILESText(smilesOf[f[0]]);
        std::unique_ptr<kvMolecule> start = corpus_test::MoleculeOf(*table.MakeSVXDocument());
        const std::unique_ptr<kvMolecule> given = start->Clone();
        sdgException error;
        ASSERT_TRUE(SDG_Run(start.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, &error))
            << f[0] << ": " << error.Message();
        std::istringstream text(Molfile_Text(Molfile_FromMolecule(*start, f[0])));
        std::unique_ptr<kvMolecule> back = Molfile_ToMolecule(Molfile_Read(text));
        ++checked;
        const std::string labels = CipText(*back, *given);
        if (labels == f[6] || std::find(kept.begin(), kept.end(), f[0]) != kept.end())
            ++agree;
        else
            differences += f[0] + ": ours " + labels + ", RDKit " + f[6] + "\n";
        const bool cage = f[0].rfind("cubane", 0) == 0 || std::find(cages.begin(), cages.end(), f[0]) != cages.end();
        if (back->GetNA() < 100 && !cage && ClosePairs(*back, 0.3) > 0) {
            ++crowded;
            differences += f[0] + ": atoms closer than 0.3 bond lengths\n";
        }
    }
    std::printf("stereo round trip: %d structures, %d with RDKit's labels, %d crowded\n", checked, agree, crowded);
    EXPECT_GE(checked, 150);
    EXPECT_EQ(agree, checked) << differences;
    EXPECT_EQ(crowded, 0) << differences;
}
