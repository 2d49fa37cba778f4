// CIP descriptors of molecules built from stereo names against the names'
// own descriptors (cip_opsin.txt, made by tools/refs/cip_opsin.py). A name
// does not say which atom a locant is, so the multisets of R, S, r, s, E, Z
// are compared. Lines "#! key name - ours=X ref=Y reason" list the known
// disagreements: every difference must be listed, and every listed one must
// still occur.
#include "perception/kvCIPLabeler.h"

#include "core/kvMolecule.h"
#include "perception/tests/kvCIPFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

std::string AtomLabel(int code) {
    static const char* const labels[] = {"", "", "R", "S", "r", "s", "", ""};
    return code >= 0 && code <= 7 ? labels[code] : "?";
}

// Code 6, a double bond in a ring of fewer than 7 atoms, is shown "(Z)" but
// is implied by the ring: names never write it, so it is left out here.
std::string BondLabel(int code) {
    return code == 2 ? "E" : code == 3 ? "Z" : "";
}

std::string Joined(std::vector<std::string> labels) {
    std::sort(labels.begin(), labels.end());
    std::string out;
    for (const std::string& label : labels)
        out += (out.empty() ? "" : ",") + label;
    return out.empty() ? "-" : out;
}

std::string OurDescriptors(const kvCIPLabeler& labeler, const kvMolecule& mol) {
    std::vector<std::string> labels;
    for (int16_t a = 0; a < mol.GetNA(); ++a)
        if (!AtomLabel(labeler.AtomCode(a)).empty()) labels.push_back(AtomLabel(labeler.AtomCode(a)));
    for (int16_t b = 0; b < mol.GetNB(); ++b)
        if (!BondLabel(labeler.BondCode(b)).empty()) labels.push_back(BondLabel(labeler.BondCode(b)));
    return Joined(labels);
}

TEST(CIPNames, DescriptorsMatchTheNamesOrAreKnownDisagreements) {
    kvtest::CIPReferenceFile file = kvtest::ReadCIPReferences("cip_opsin.txt");
    ASSERT_GE(file.refs.size(), 40u);
    std::set<std::string> seen;
    for (kvtest::CIPReference& ref : file.refs) {
        kvCIPLabeler labeler(ref.mol.get(), false, false);
        EXPECT_FALSE(labeler.TimedOut()) << ref.name;
        const std::string& descriptors = ref.fields["descriptors"];
        const std::string want = descriptors.empty() ? "-" : descriptors;
        const std::string got = OurDescriptors(labeler, *ref.mol);
        if (got == want) continue;
        const std::string key = ref.name + " name - ours=" + got + " ref=" + want;
        seen.insert(key);
        EXPECT_TRUE(file.known.count(key)) << "unlisted disagreement: " << key << " (" << ref.fields["name"] << ")";
    }
    for (const std::string& key : file.known)
        EXPECT_TRUE(seen.count(key)) << "listed disagreement no longer occurs: " << key;
}

} // namespace
