// CIP labels of drawn fixtures against the stored reference labels
// (cip_rdkit.txt, made by tools/refs/cip_rdkit.py). Lines "#! name atom|bond
// index ours=X ref=Y reason" list the known disagreements: every difference
// must be listed, and every listed one must still occur.
#include "perception/kvCIPLabeler.h"

#include "core/kvMolecule.h"
#include "perception/tests/kvCIPFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Codes 0, 1, 6 and 7 give an empty label, so an atom with one of them agrees with an atom the
// reference leaves out. A code outside 0 to 7 becomes "?" instead of reading past the table.
std::string AtomLabel(int code) {
    static const char* const labels[] = {"", "", "R", "S", "r", "s", "", ""};
    return code >= 0 && code <= 7 ? labels[code] : "?";
}

// Code 6 counts as Z here, unlike in the comparison with names, so a small-ring double bond is
// compared as Z with the entry of that bond.
std::string BondLabel(int code) {
    return code == 2 ? "E" : code == 3 || code == 6 ? "Z" : "";
}

// Keys need a visible mark on both sides: atom 3 labelled R by us and absent from the reference
// gives "atom 3 ours=R ref=-".
std::string Shown(const std::string& label) {
    return label.empty() ? "-" : label;
}

TEST(CIPReference, LabelsMatchReferenceOrAreKnownDisagreements) {
    kvtest::CIPReferenceFile file = kvtest::ReadCIPReferences();
    ASSERT_GE(file.refs.size(), 70u);
    size_t centres = 0, doubleBonds = 0;
    std::set<std::string> seen;
    for (kvtest::CIPReference& ref : file.refs) {
        kvCIPLabeler labeler(ref.mol.get(), false, false);
        EXPECT_FALSE(labeler.TimedOut()) << ref.name;
        centres += ref.atoms.size();
        doubleBonds += ref.bonds.size();
        // Walking all atoms, not just the referenced ones, also catches a label we give where the
        // reference has none.
        for (int16_t a = 0; a < ref.mol->GetNA(); ++a) {
            const auto it = ref.atoms.find(a);
            const std::string want = it == ref.atoms.end() ? "" : it->second;
            const std::string got = AtomLabel(labeler.AtomCode(a));
            if (got == want) continue;
            const std::string key = ref.name + " atom " + std::to_string(a) + " ours=" + Shown(got) +
                                    " ref=" + Shown(want);
            // Recorded whether listed or not; the closing loop looks up the listed keys here. The
            // key must equal an entry of file.known character for character.
            seen.insert(key);
            EXPECT_TRUE(file.known.count(key)) << "unlisted disagreement: " << key;
        }
        for (int16_t b = 0; b < ref.mol->GetNB(); ++b) {
            const auto it = ref.bonds.find(b);
            const std::string want = it == ref.bonds.end() ? "" : it->second;
            const std::string got = BondLabel(labeler.BondCode(b));
            if (got == want) continue;
            const std::string key = ref.name + " bond " + std::to_string(b) + " ours=" + Shown(got) +
                                    " ref=" + Shown(want);
            seen.insert(key);
            EXPECT_TRUE(file.known.count(key)) << "unlisted disagreement: " << key;
        }
    }
    for (const std::string& key : file.known)
        EXPECT_TRUE(seen.count(key)) << "listed disagreement no longer occurs: " << key;
    // These floors keep the test from passing on references with few labels, where empty would
    // agree with empty almost everywhere.
    EXPECT_GE(centres, 60u);
    EXPECT_GE(doubleBonds, 20u);
}

// Reporting unspecified centres adds would-be codes but changes no
// descriptor of a drawn centre or double bond.
TEST(CIPReference, ReportingUnspecifiedKeepsDrawnDescriptors) {
    kvtest::CIPReferenceFile file = kvtest::ReadCIPReferences();
    for (kvtest::CIPReference& ref : file.refs) {
        kvCIPLabeler plain(ref.mol.get(), false, false);
        kvCIPLabeler reported(ref.mol.get(), true, false);
        for (int16_t a = 0; a < ref.mol->GetNA(); ++a) {
            const int code = plain.AtomCode(a);
            // Codes 2 to 5 are R, S, r and s. Other codes are skipped because the second labeler
            // may put a would-be code in their place.
            if (code >= 2 && code <= 5) {
                EXPECT_EQ(reported.AtomCode(a), code) << ref.name << " atom " << a;
            }
        }
        for (int16_t b = 0; b < ref.mol->GetNB(); ++b) {
            const int code = plain.BondCode(b);
            // Takes in code 6, the small-ring Z, besides 2 and 3.
            if (code >= 2) {
                EXPECT_EQ(reported.BondCode(b), code) << ref.name << " bond " << b;
            }
        }
    }
}

} // namespace
