// The drawn configurations of a molfile as the engine's descriptor codes:
// wedged centres and double bonds by their geometry, the marks that leave a
// configuration open, rings that fix it, and hydrogens removed on reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/DrawnStereo.h"
#include "naming/MolfileReader.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

class DrawnStereoTest : public naming_test::EngineTest {};

std::string Fixture(const std::string& name) {
    return naming_test::ReadFile(std::string(SKELVANE_NAMING_TEST_DATA) + "/" + name);
}

// The bond line "a b order" of the text gets the stereo field given.
std::string WithBondStereo(std::string text, const char* bond, char stereo) {
    const size_t at = text.find(std::string("\n") + bond);
    EXPECT_NE(at, std::string::npos) << bond;
    if (at != std::string::npos) text[at + 1 + 11] = stereo;
    return text;
}

// The Fischer projection with its left (hydrogen) and right (hydroxy) arms
// exchanged.
std::string MirroredFischer() {
    std::string text = Fixture("fischer_glyceraldehyde.mol");
    const std::string left = "   -1.0000    0.0000    0.0000 H", right = "    1.0000    0.0000    0.0000 O";
    text.replace(text.find(left), left.size(), "    1.0000    0.0000    0.0000 H");
    text.replace(text.find(right), right.size(), "   -1.0000    0.0000    0.0000 O");
    return text;
}

std::string FischerWithoutHydrogen() {
    std::string text = Fixture("fischer_glyceraldehyde.mol");
    const std::string hydrogen = "0.0000 H ";
    text.replace(text.find(hydrogen), hydrogen.size(), "0.0000 C ");
    return text;
}

struct Codes {
    std::vector<int> centres, doubleBonds; // atom:code pairs, flattened
};

Codes Read(const std::string& molfile) {
    Codes codes;
    if (!ReadMolfile(molfile)) return codes;
    SetDrawnStereoCodes(molfile);
    const EngineState& s = Engine();
    for (int k = 1; k <= s.AtomCount; ++k) {
        if (s.CentreDescriptor[size_t(k)]) codes.centres.insert(codes.centres.end(), {k, s.CentreDescriptor[size_t(k)]});
        if (s.DoubleBondDescriptor[size_t(k)])
            codes.doubleBonds.insert(codes.doubleBonds.end(), {k, s.DoubleBondDescriptor[size_t(k)]});
    }
    return codes;
}

TEST_F(DrawnStereoTest, LabelsBecomeTheEngineCodes) {
    struct Case {
        const char* name;
        std::string molfile;
        std::vector<int> centres, doubleBonds;
    } cases[] = {
        // R is 2, S is 1; E is 18, Z is 10, on both atoms of the bond.
        {"R centre", Fixture("names/rbutanol.mol"), {2, 2}, {}},
        {"S centre", Fixture("names/sbutanol.mol"), {2, 1}, {}},
        {"wedge turned to a hash", WithBondStereo(Fixture("names/rbutanol.mol"), "  2  1  1", '6'), {2, 1}, {}},
        {"two centres", Fixture("names/lthreonine.mol"), {2, 2, 4, 1}, {}},
        {"E bond", Fixture("names/ebutene.mol"), {}, {2, 18, 3, 18}},
        {"Z bond", Fixture("names/zbutene.mol"), {}, {2, 10, 3, 10}},
        {"E and Z bonds", Fixture("names/ezhexadiene.mol"), {}, {2, 18, 3, 18, 4, 10, 5, 10}},
        {"eight-membered ring", Fixture("names/zcyclooctene.mol"), {}, {5, 10, 6, 10}},
        // Hydrogens drawn before the carbons are removed: the centre is the
        // file's atom 12, the engine's atom 2.
        {"explicit hydrogens", Fixture("rbutanol_h.mol"), {2, 2}, {}},
        // Drawn open: "either" on the double bond, a wavy bond at one end.
        {"either double bond", WithBondStereo(Fixture("names/ebutene.mol"), "  2  3  2", '3'), {}, {}},
        {"wavy bond at an end", WithBondStereo(Fixture("names/ebutene.mol"), "  1  2  1", '4'), {}, {}},
        {"no wedge", WithBondStereo(Fixture("names/rbutanol.mol"), "  2  1  1", '0'), {}, {}},
        // Rings that fix the configuration, and an annulene.
        {"benzene", Fixture("benzene.mol"), {}, {}},
        {"1-methylcyclohexene", Fixture("methylcyclohexene.mol"), {}, {}},
        {"cyclooctatetraene", Fixture("names/cyclooctatetraene.mol"), {}, {}},
        // The wedge from ring atom 7 has its wide end on the side-chain
        // carbinol, atom 8: only the two ring centres are configured.
        {"wide end of a wedge", Fixture("wide_end_wedge.mol"), {2, 2, 7, 1}, {}},
        // No wedge starts at the carbinol beside the configured double bond:
        // it stays open, though the core labels it from the flat drawing.
        {"unwedged centre", Fixture("unwedged_centre.mol"), {}, {2, 10, 3, 10}},
        // A phosphorus double-bonded to oxygen is a centre in an ester, not
        // in an acid, whose hydrogen may sit on either oxygen.
        {"phosphonic diester", Fixture("names/sphenylphosphonatediester.mol"), {4, 1}, {}},
        {"phosphonic monoester", Fixture("phosphonic_monoester_wedge.mol"), {}, {}},
        // Pseudo-asymmetric centres (r, s) get no code.
        {"trans-4-methylcyclohexanol", Fixture("stereo_pseudo.mol"), {}, {}},
        // A Fischer projection without wedges: aldehyde up, CH2OH down, H
        // left, OH right is D-glyceraldehyde, (R); H and OH swapped, (S). The
        // drawn hydrogen (file atom 4) is removed, the centre stays atom 1.
        {"Fischer projection", Fixture("fischer_glyceraldehyde.mol"), {1, 2}, {}},
        {"mirrored Fischer projection", MirroredFischer(), {1, 1}, {}},
        // The same cross with a methyl for the hydrogen is a skeletal drawing
        // of a quaternary centre, which states no configuration.
        {"cross without hydrogen", FischerWithoutHydrogen(), {}, {}},
    };
    for (const Case& c : cases) {
        Restart();
        const Codes codes = Read(c.molfile);
        EXPECT_EQ(codes.centres, c.centres) << c.name;
        EXPECT_EQ(codes.doubleBonds, c.doubleBonds) << c.name;
    }
}

// The drawn r and s centres are counted, for the call to refuse a name that
// cannot cite them; R and S centres are not.
TEST_F(DrawnStereoTest, PseudoAsymmetricCentresAreCounted) {
    const struct {
        const char* name;
        std::string molfile;
        int pseudo;
    } cases[] = {
        {"trans-4-methylcyclohexanol", Fixture("stereo_pseudo.mol"), 2},
        {"R centre", Fixture("names/rbutanol.mol"), 0},
        {"no wedge", WithBondStereo(Fixture("names/rbutanol.mol"), "  2  1  1", '0'), 0},
    };
    for (const auto& c : cases) {
        Restart();
        Read(c.molfile);
        EXPECT_EQ(Engine().DrawnPseudoCentres, c.pseudo) << c.name;
    }
}

// Without coordinates there is nothing to read; a text the engine took but
// the core cannot read leaves the codes alone.
TEST_F(DrawnStereoTest, UnreadableDrawingsLeaveNoCodes) {
    using naming_test::Atoms;
    const std::string flat = naming_test::MolText(Atoms({"C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}});
    EXPECT_TRUE(Read(flat).doubleBonds.empty());
    Restart();
    ASSERT_TRUE(ReadMolfile(Fixture("names/rbutanol.mol")));
    SetDrawnStereoCodes("not a molfile");
    EXPECT_EQ(Engine().CentreDescriptor[2], 0);
}

} // namespace
