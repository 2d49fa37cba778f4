// The SMILES corpus against RDKit's stored answers: every corpus SMILES is
// read (atom, bond and charge counts as RDKit counts them) and written again
// as SMILES and as SLN; the written texts must be the ones RDKit was asked
// about, and RDKit must have found them the same molecule as the source.
//
// Regenerating the answers (manual): run the corpus test with
// SKELVANE_SMILES_DUMP=<file> set, which writes our results there, then
// /usr/bin/python3 tools/refs/smiles_rdkit.py <file>.
#include "formats/tests/SmilesTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

using smiles_test::SmilesTest;

struct Reading {
    int32_t atoms = 0;
    int32_t bonds = 0;
    int32_t charge = 0;
    std::string written;
    std::string sln;
};

std::vector<std::string> CorpusLines() {
    std::ifstream in(smiles_test::DataPath("smiles_corpus.txt"));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

struct Answer {
    int32_t atoms = 0, bonds = 0, charge = 0;
    std::string written;
    bool same = false;
    std::string sln;
    bool slnSame = false;
};

// A text label is written in SLN as a query atom, which no reader turns back
// into the labelled carbon.
bool HasLabelQuery(const std::string& sln) {
    return sln.find("Any[is=C&not=C]") != std::string::npos;
}

// source -> RDKit's counts, the written text it was given, and its verdict.
std::map<std::string, Answer> StoredAnswers() {
    std::map<std::string, Answer> answers;
    std::ifstream in(smiles_test::DataPath("smiles_rdkit.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line);
        if (f.size() != 8) continue;
        answers[f[0]] = Answer{std::atoi(f[1].c_str()), std::atoi(f[2].c_str()),
                               std::atoi(f[3].c_str()), f[4],
                               f[5] == "same",          f[6],
                               f[7] == "same"};
    }
    return answers;
}

class SmilesCorpus : public SmilesTest {
protected:
    static Reading ReadAndWrite(const std::string& smiles) {
        Reading r;
        const LinearConnTab tab = Read(smiles);
        r.atoms = tab.AtomCount();
        r.bonds = tab.BondCount();
        for (const LinearConnAtom& atom : tab.atoms)
            r.charge += atom.charge;
        r.written = RoundTrip(smiles);
        r.sln = RoundTrip(smiles, true);
        return r;
    }
};

TEST_F(SmilesCorpus, AgreesWithRDKit) {
    const std::vector<std::string> corpus = CorpusLines();
    ASSERT_GE(corpus.size(), 150u);
    const std::map<std::string, Answer> answers = StoredAnswers();
    const char* dump = std::getenv("SKELVANE_SMILES_DUMP");
    std::ofstream out;
    if (dump) out.open(dump, std::ios::binary);
    for (const std::string& smiles : corpus) {
        Reading r;
        try {
            r = ReadAndWrite(smiles);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "SMILES \"" << smiles << "\": " << e.what();
            continue;
        }
        if (out.is_open())
            out << smiles << '\t' << r.atoms << '\t' << r.bonds << '\t' << r.charge << '\t' << r.written
                << '\t' << r.sln << '\n';
        const auto answer = answers.find(smiles);
        if (answer == answers.end()) {
            ADD_FAILURE() << "SMILES \"" << smiles << "\" has no stored answer; regenerate the answers";
            continue;
        }
        const Answer& a = answer->second;
        EXPECT_EQ(r.atoms, a.atoms) << "atoms of \"" << smiles << "\"";
        EXPECT_EQ(r.bonds, a.bonds) << "bonds of \"" << smiles << "\"";
        EXPECT_EQ(r.charge, a.charge) << "charge of \"" << smiles << "\"";
        EXPECT_EQ(r.written, a.written)
            << "written form of \"" << smiles << "\" changed; regenerate the answers";
        EXPECT_TRUE(a.same) << "RDKit reads \"" << a.written << "\" as another molecule than \"" << smiles
                            << "\"";
        EXPECT_EQ(r.sln, a.sln) << "SLN of \"" << smiles << "\" changed; regenerate the answers";
        EXPECT_TRUE(a.slnSame || HasLabelQuery(a.sln))
            << "RDKit reads the SLN \"" << a.sln << "\" as another molecule than \"" << smiles << "\"";
    }
}

} // namespace
