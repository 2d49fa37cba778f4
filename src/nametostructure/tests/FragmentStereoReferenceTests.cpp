// The stereo marks of fragment texts against RDKit's reading of the same
// texts (tools/refs/fragment_stereo_rdkit.py stores its labels): the CIP
// labels of the molecule the reader builds must be RDKit's E/Z and R/S.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/kvBond.h"
#include "nametostructure/FragmentReader.h"
#include "perception/kvCIPLabeler.h"

namespace {

// Compares the stereo labels of molecules built by the reader with stored RDKit labels for the
// same texts. Labels asks the CIP labeler for each atom and bond and writes two strings, returning
// the R/S one and filling the E/Z one through its reference argument. The test splits each data
// line at its tabs into text, atom labels and bond labels, and expects both strings to match
// exactly.
std::string Labels(kvMolecule& m, std::string& ez) {
    kvCIPLabeler* labeler = m.GetCIPLabeler();
    std::string cip;
    for (int16_t a = 0; a < m.GetNA(); ++a) {
        const int code = labeler->AtomCode(a);
        if (code == 2 || code == 3)
            cip += (cip.empty() ? "" : ",") + std::to_string(a) + (code == 2 ? ":R" : ":S");
    }
    std::vector<std::string> bonds;
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        const int code = labeler->BondCode(b);
        if (code != 2 && code != 3) continue;
        // The smaller atom index goes first, so the label does not depend on the direction in
        // which the bond is stored.
        const int x = std::min(m.GetBond(b)->GetAtom1(), m.GetBond(b)->GetAtom2());
        const int y = std::max(m.GetBond(b)->GetAtom1(), m.GetBond(b)->GetAtom2());
        bonds.push_back(std::to_string(x) + "-" + std::to_string(y) + (code == 2 ? ":E" : ":Z"));
    }
    // This sorts as text, not by number: 10-11 comes before 2-3. The stored labels must follow the
    // same order.
    std::sort(bonds.begin(), bonds.end());
    ez.clear();
    for (const std::string& b : bonds)
        ez += (ez.empty() ? "" : ",") + b;
    return cip;
}

} // namespace

TEST(FragmentStereoReference, LabelsAgreeWithRDKit) {
    std::ifstream in(SKELVANE_NTS_TEST_DATA "/fragment_stereo_rdkit.txt");
    ASSERT_TRUE(in);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        ASSERT_NE(tab2, std::string::npos) << line;
        const std::string text = line.substr(0, tab1);
        const std::string cip = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string ez = line.substr(tab2 + 1);
        kvErr* error = nullptr;
        auto m = ReadFragment(text.c_str(), 0, nullptr, nullptr, &error);
        ASSERT_TRUE(m) << text << ": " << (error ? error->Text() : "");
        std::string ours;
        // Labels has to run first, because it fills the string compared on the next line.
        EXPECT_EQ("cip=" + Labels(*m, ours), cip) << text;
        EXPECT_EQ("ez=" + ours, ez) << text;
        ++checked;
    }
    EXPECT_GE(checked, 15);
}
