// Molfile reading, atom typing, hydrogen counts and the nitro normalisation.
#include "NmrTestSupport.h"

#include "nmr/NmrAtomCodes.h"

#include <cstdio>
#include <cstring>
#include <sstream>

using namespace nmrtest;

namespace {

// Builds small molfiles as text and checks what the reader and the typing step make of them. Tests
// that look at raw atoms and bonds call NMR_ReadMolfile on an NmrMolecule. Tests that need codes,
// hydrogen counts or estimates go through Type, whose result carries the status, the molecule and
// the graph. The fixture loads the elements once for the suite and clears the pending message
// before every test, because that message outlives the call that set it. The last test takes its
// molecules from a data file and compares whole lists of hydrogen counts with stored answers.
class NmrInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadElements(); }
    // Some tests compare NMR_PendingMessage with an exact text, so a message left by an earlier
    // test must not survive into them.
    void SetUp() override { NMR_ClearMessage(); }
};

const std::vector<MolAtom> kEthanol = {{"C", 0, 0}, {"C", 1.3, 0.75}, {"O", 2.6, 0}};
// Bond ends are numbered from 1, as in the molfile, while the atoms of a read molecule are indexed
// from 0. Other tests search the written text for these two bonds, so their order and numbers
// matter there too.
const std::vector<MolBond> kEthanolBonds = {{1, 2, 1}, {2, 3, 1}};

TEST_F(NmrInput, LineFeedAndCarriageReturnFilesReadAlike) {
    NmrMolecule lf, cr, crlf;
    ASSERT_EQ(NMR_ReadMolfile(lf, Molfile(kEthanol, kEthanolBonds, "\n")), kNmrOk);
    ASSERT_EQ(NMR_ReadMolfile(cr, Molfile(kEthanol, kEthanolBonds, "\r")), kNmrOk);
    ASSERT_EQ(NMR_ReadMolfile(crlf, Molfile(kEthanol, kEthanolBonds, "\r\n")), kNmrOk);
    for (const NmrMolecule* m : {&lf, &cr, &crlf}) {
        ASSERT_EQ(m->AtomCount(), 3);
        ASSERT_EQ(m->BondCount(), 2);
        EXPECT_STREQ(m->atoms[2].label, "O");
        EXPECT_FLOAT_EQ(m->atoms[1].x, 1.3f);
        EXPECT_EQ(m->bonds[1].atom1, 1); // 0-based, lower index first
        EXPECT_EQ(m->bonds[1].atom2, 2);
    }
}

// The counts line gives three columns to each number, so 100 atoms and 120 bonds run together as
// "100120". A reader that split at blanks would see one number.
TEST_F(NmrInput, CountsWithoutBlankAreTwoThreeDigitFields) {
    std::vector<MolAtom> atoms(100, MolAtom{"C"});
    std::vector<MolBond> bonds;
    for (int i = 1; i < 100; ++i)
        bonds.push_back({i, i + 1, 1});
    // The chain gives 99 bonds and these add 21 to reach 120. They join atoms 50 apart (1-51 up to
    // 21-71), so none repeats a chain bond.
    for (int i = 1; i <= 21; ++i)
        bonds.push_back({i, i + 50, 1});
    ASSERT_EQ(bonds.size(), 120u);
    std::string text = Molfile(atoms, bonds);
    // Makes sure the helper really wrote the counts without a blank; otherwise the test would pass
    // without touching the case it is for.
    ASSERT_NE(text.find("100120"), std::string::npos);
    NmrMolecule m;
    ASSERT_EQ(NMR_ReadMolfile(m, text), kNmrOk);
    EXPECT_EQ(m.AtomCount(), 100);
    EXPECT_EQ(m.BondCount(), 120);
}

TEST_F(NmrInput, LabelsOfEightCharactersPassAndNineFail) {
    NmrMolecule m;
    ASSERT_EQ(NMR_ReadMolfile(m, Molfile({{"Abcdefgh"}}, {})), kNmrOk);
    EXPECT_STREQ(m.atoms[0].label, "Abcdefgh");
    EXPECT_EQ(NMR_ReadMolfile(m, Molfile({{"Abcdefghi"}}, {})), kNmrLabelTooLong);
    // The same molecule held one atom after the successful read above, so a failed read must also
    // drop the earlier content.
    EXPECT_EQ(m.AtomCount(), 0);
    EXPECT_EQ(NMR_ErrorString(kNmrLabelTooLong, kNmrNucleusH1),
              "Only 8 characters are allowed for atom labels");
    char buffer[80];
    // The text has 45 characters; the returned length of 46 counts the terminating null as well.
    EXPECT_EQ(NMR_ErrorText(kNmrLabelTooLong, buffer, sizeof buffer, kNmrNucleusH1), 46);
    EXPECT_STREQ(buffer, "Only 8 characters are allowed for atom labels");
    // kNmrMessageSet has no fixed text of its own, and nothing is pending here, so the length is 0
    // and not the 1 of a lone terminator.
    EXPECT_EQ(NMR_ErrorText(kNmrMessageSet, buffer, sizeof buffer, kNmrNucleusH1), 0);
}

// The fourth value of an atom is its mass difference, the fifth its charge code. A code other than
// 0 means a charge of 4 minus the code: 3 gives +1, 5 gives -1, and 4, the radical code, gives 0.
// Mass differences count from the common isotope, so carbon gives 12 + 1 = 13 and 12 - 1 = 11,
// while hydrogen with +1 is relabelled D.
TEST_F(NmrInput, MassDifferencesAndChargeCodes) {
    NmrMolecule m;
    ASSERT_EQ(NMR_ReadMolfile(m, Molfile({{"H", 0, 0, 1},
                                          {"C", 0, 0, 1},
                                          {"C", 0, 0, 0, 3},
                                          {"C", 0, 0, 0, 5},
                                          {"C", 0, 0, 0, 4},
                                          {"C", 0, 0, -1}},
                                         {})),
              kNmrOk);
    EXPECT_STREQ(m.atoms[0].label, "D");
    EXPECT_EQ(m.atoms[1].isotope, 13);
    EXPECT_EQ(m.atoms[2].charge, 1);
    EXPECT_EQ(m.atoms[3].charge, -1);
    EXPECT_EQ(m.atoms[4].charge, 0);
    EXPECT_EQ(m.atoms[5].isotope, 11);
}

// Charges written only in "M  CHG" lines, as most writers do: the first such
// line replaces the charges of the atom block, and a pair naming no atom is
// an error of the file.
TEST_F(NmrInput, ChargeLinesReplaceTheAtomBlockCharges) {
    std::string text = Molfile({{"C"}, {"N"}, {"O"}, {"O", 0, 0, 0, 3}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
    // Two lines on purpose: only the first may wipe the atom block charges. If the second did so
    // too, the nitrogen would lose the +1 checked below.
    text.insert(text.find("M  END"), "M  CHG  1   2   1\nM  CHG  1   4  -1\n");
    NmrMolecule m;
    ASSERT_EQ(NMR_ReadMolfile(m, text), kNmrOk);
    EXPECT_EQ(m.atoms[0].charge, 0);
    EXPECT_EQ(m.atoms[1].charge, 1);
    EXPECT_EQ(m.atoms[2].charge, 0);
    EXPECT_EQ(m.atoms[3].charge, -1); // the atom block said +1

    Typed nitro = Type(text);
    ASSERT_EQ(nitro.status, kNmrOk);
    EXPECT_EQ(nitro.graph.atoms[1].code, kNmrCodeN);
    EXPECT_EQ(nitro.graph.atoms[3].hydrogens, 0); // no invented OH

    // Ethanol has three atoms, so atom 5 is beyond the end and atom 0 is below the first. The
    // third line announces two pairs, but the charge of the second is no number.
    for (const char* bad : {"M  CHG  1   5   1\n", "M  CHG  1   0   1\n", "M  CHG  2   1   1   x\n"}) {
        std::string broken = Molfile(kEthanol, kEthanolBonds);
        broken.insert(broken.find("M  END"), bad);
        EXPECT_EQ(NMR_ReadMolfile(m, broken), kNmrMolfileError) << bad;
    }
}

TEST_F(NmrInput, AliasReplacesLabel) {
    std::string text = Molfile(kEthanol, kEthanolBonds);
    // An alias takes two lines: the atom's number, counted from 1, then the text that replaces its
    // label.
    text.insert(text.find("M  END"), "A    3\nOH\n");
    NmrMolecule m;
    ASSERT_EQ(NMR_ReadMolfile(m, text), kNmrOk);
    EXPECT_STREQ(m.atoms[2].label, "OH");
}

TEST_F(NmrInput, MalformedMolfilesGiveTheirStatus) {
    const std::string good = Molfile(kEthanol, kEthanolBonds);
    std::string noAtoms = Molfile({}, {});
    std::string bondToZero = good;
    // Overwrites the three fields of three columns in place, so the line keeps its width and only
    // the atom number is wrong.
    bondToZero.replace(bondToZero.find("  1  2  1"), 9, "  0  2  1");
    std::string bondBeyond = good;
    bondBeyond.replace(bondBeyond.find("  2  3  1"), 9, "  2  4  1");
    std::string wideShort = good;
    // Seven fields shrink to five characters, too few even for two full atom numbers, so reading
    // fixed columns must not run past the end of the line.
    wideShort.replace(wideShort.find("  2  3  1  0  0  0  0"), 21, "12345");
    std::string longAlias = good;
    // The alias has nine characters, one over the limit, and gives the label status rather than
    // the general file error.
    longAlias.insert(longAlias.find("M  END"), "A    3\nCH2CH2OH9\n");
    std::string aliasAtom = good;
    aliasAtom.insert(aliasAtom.find("M  END"), "A    7\nOH\n");
    const struct {
        const char* name;
        std::string text;
        int16_t status;
    } cases[] = {
        {"short text", "abc", kNmrNoMolecule},
        {"header only", "one\ntwo\nthree\nfour and more", kNmrNoMolecule},
        {"no atoms", noAtoms, kNmrNoMolecule},
        {"atom block cut", good.substr(0, good.find("  1  2  1")), kNmrMolfileError},
        {"bond block cut", good.substr(0, good.find("  2  3  1")), kNmrMolfileError},
        {"bond to atom 0", bondToZero, kNmrMolfileError},
        {"bond beyond the atoms", bondBeyond, kNmrMolfileError},
        {"wide bond numbers on a short line", wideShort, kNmrMolfileError},
        {"alias of 9 characters", longAlias, kNmrLabelTooLong},
        {"alias of a missing atom", aliasAtom, kNmrMolfileError},
    };
    for (const auto& c : cases) {
        NmrMolecule m;
        EXPECT_EQ(NMR_ReadMolfile(m, c.text), c.status) << c.name;
        // Whatever the status, a failed read leaves no half-filled molecule behind.
        EXPECT_TRUE(m.atoms.empty() && m.bonds.empty()) << c.name;
    }
}

// Two-letter symbols win over a hydrogen count, so Hg and He are elements and not H with a rest. A
// number counts only after H, which makes Cl2 unknown, and CH6 is refused as well. A charge may
// stand before or after the symbol, and Np means the positive nitrogen code.
TEST_F(NmrInput, LabelCodes) {
    const struct {
        const char* label;
        int16_t code;
        int16_t hydrogens;
    } cases[] = {
        {"C", kNmrCodeC, 0},
        {"CH3", kNmrCodeC, 3},
        {"NH2+", kNmrCodeNPlus, 2},
        {"OH", kNmrCodeO, 1},
        {"H", kNmrCodeH, 1},
        {"Hg", 87, 0},
        {"He", 3, 0},
        {"Cl", kNmrCodeCl, 0},
        {"R", kNmrCodeAny, 0},
        {"D", kNmrCodeD, 0},
        {"O-", kNmrCodeOMinus, 0},
        {"+C", kNmrCodeCPlus, 0},
        {"Np", kNmrCodeNPlus, 0},
        {"Lr", kNmrCodeLast, 0},
        {"CH6", kNmrCodeUnknown, 1},
        {"Xy", kNmrCodeUnknown, 0},
        {"Cl2", kNmrCodeUnknown, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a call that leaves the count unset fails even
        // where 0 is the answer.
        int16_t hydrogens = -1;
        EXPECT_EQ(NMR_AtomCodeFromLabel(c.label, &hydrogens), c.code) << c.label;
        EXPECT_EQ(hydrogens, c.hydrogens) << c.label;
    }
    EXPECT_STREQ(NMR_AtomCodeName(100), "Np");
    EXPECT_STREQ(NMR_AtomCodeName(kNmrCodeS), "S");
    EXPECT_STREQ(NMR_AtomCodeName(111), "?");
    // A charged code leads back to the atomic number of its element.
    EXPECT_EQ(NMR_AtomicNumber(kNmrCodeOMinus), 8);
    EXPECT_EQ(NMR_AtomicNumber(kNmrCodeAny), 106);
    EXPECT_EQ(NMR_AtomicNumber(kNmrCodeBr), 35);
}

TEST_F(NmrInput, ChargedAtomsAndAtomLists) {
    // Plain S has a code of its own; it is the charge that leaves this atom without one. The
    // message still names the bare label.
    Typed sulfur = Type(Molfile({{"C"}, {"S", 1, 0, 0, 3}}, {{1, 2, 1}}));
    EXPECT_EQ(sulfur.status, kNmrMessageSet);
    EXPECT_EQ(NMR_PendingMessage(), "Unknown atom label 'S' encountered in molecule!");

    Typed list = Type(Molfile({{"C"}, {"L"}}, {{1, 2, 1}}));
    EXPECT_EQ(list.status, kNmrAtomList);
    EXPECT_EQ(NMR_ErrorString(kNmrAtomList, kNmrNucleusH1),
              "Ravlen cannot calculate shifts for structures containing atom lists");

    // The charge may come from the atom block or from the label. The "O+" atom has no charge code,
    // yet its molecule entry ends up with charge 1.
    Typed charged = Type(Molfile({{"C", 0, 0, 0, 3}, {"N", 1, 0, 0, 5}, {"O+"}}, {{1, 2, 1}}));
    ASSERT_EQ(charged.status, kNmrOk);
    EXPECT_EQ(charged.graph.atoms[0].code, kNmrCodeCPlus);
    EXPECT_EQ(charged.graph.atoms[1].code, kNmrCodeNMinus);
    EXPECT_EQ(charged.graph.atoms[2].code, kNmrCodeOPlus);
    EXPECT_EQ(charged.molecule.atoms[2].charge, 1);
}

TEST_F(NmrInput, HydrogenCountsAndEstimates) {
    // Methyl with its three hydrogens drawn, bonded to an OH drawn as a label.
    Typed methanol = Type(Molfile({{"C"}, {"H", 1, 0}, {"H", 0, 1}, {"H", -1, 0}, {"OH", 0, -1}},
                                  {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}));
    ASSERT_EQ(methanol.status, kNmrOk);
    // The three drawn hydrogens are folded into the carbon's count, so five molfile atoms become
    // two graph atoms and the C-H bonds vanish from bondCount. molfileIndex and graphIndex
    // translate between the two numberings: the OH is 4 in the file and 1 in the graph.
    ASSERT_EQ(methanol.graph.AtomCount(), 2);
    EXPECT_EQ(methanol.graph.atoms[0].hydrogens, 3);
    EXPECT_EQ(methanol.graph.atoms[1].hydrogens, 1);
    EXPECT_EQ(methanol.graph.atoms[1].molfileIndex, 4);
    EXPECT_EQ(methanol.graph.graphIndex[4], 1);
    // For protons both the CH3 and the OH get an estimate, since both carry hydrogens.
    EXPECT_EQ(methanol.graph.estimates.size(), 2u);
    EXPECT_EQ(methanol.graph.bondCount, 1);

    Typed carbon = Type(Molfile({{"C"}, {"OH"}}, {{1, 2, 1}}), kNmrNucleusC13);
    ASSERT_EQ(carbon.status, kNmrOk);
    ASSERT_EQ(carbon.graph.estimates.size(), 1u);
    // For carbon only the carbon gets an estimate. Its sum is still kNmrNoValue, because typing
    // sets up the entry but calculates no shift.
    EXPECT_EQ(carbon.graph.estimates[0].atom, 0);
    EXPECT_EQ(carbon.graph.estimates[0].sum, kNmrNoValue);

    Typed pyridine = Type(Molfile(Polygon({"N", "C", "C", "C", "C", "C"}), RingBonds({4, 4, 4, 4, 4, 4})));
    ASSERT_EQ(pyridine.status, kNmrOk);
    EXPECT_EQ(pyridine.graph.atoms[0].hydrogens, 0);
    EXPECT_EQ(pyridine.graph.atoms[1].hydrogens, 1);
    // The ring nitrogen carries no hydrogen, so it has no proton estimate, and -1 marks that.
    EXPECT_EQ(pyridine.graph.atoms[0].estimate, -1);

    // The fusion carbon of naphthalene has three aromatic bonds.
    std::vector<MolAtom> atoms = Polygon({"C", "C", "C", "C", "C", "C", "C", "C", "C", "C"});
    std::vector<MolBond> bonds = RingBonds({4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    // The bond across the ring of ten splits it into two rings of six. Atoms 1 and 6 become the
    // fusion carbons; the others keep two aromatic bonds and one hydrogen.
    bonds.push_back({1, 6, 4});
    Typed naphthalene = Type(Molfile(atoms, bonds));
    ASSERT_EQ(naphthalene.status, kNmrOk);
    EXPECT_EQ(naphthalene.graph.atoms[0].hydrogens, 0);
    EXPECT_EQ(naphthalene.graph.atoms[1].hydrogens, 1);
}

TEST_F(NmrInput, RefusedValencesAndNeighbourCounts) {
    Typed oxygen = Type(Molfile({{"C"}, {"O"}, {"C"}, {"C"}}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}));
    EXPECT_EQ(oxygen.status, kNmrMessageSet);
    EXPECT_EQ(NMR_PendingMessage(), "Found valence of O is not supported!");

    // One sulfur with seven neighbours. This is refused with the file status, not with a pending
    // message as for the oxygen above.
    std::vector<MolAtom> atoms(8, MolAtom{"C"});
    atoms[0].label = "S";
    std::vector<MolBond> bonds;
    for (int i = 2; i <= 8; ++i)
        bonds.push_back({1, i, 1});
    EXPECT_EQ(Type(Molfile(atoms, bonds)).status, kNmrMolfileError);
}

// The N-O single bond between N+ and O- becomes a double bond and both charges go. The new order
// must appear on both ends: orders[2] is the nitrogen's third neighbour, orders[0] the oxygen's
// only one.
TEST_F(NmrInput, ChargeSeparatedNitroBecomesNeutral) {
    Typed nitro = Type(Molfile({{"C"}, {"N", 1, 0, 0, 3}, {"O", 2, 1}, {"O", 2, -1, 0, 5}},
                               {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}));
    ASSERT_EQ(nitro.status, kNmrOk);
    const NmrGraph& g = nitro.graph;
    EXPECT_EQ(g.atoms[1].code, kNmrCodeN);
    EXPECT_EQ(g.atoms[3].code, kNmrCodeO);
    EXPECT_EQ(g.atoms[1].orders[2], 2);
    EXPECT_EQ(g.atoms[3].orders[0], 2);
    EXPECT_EQ(g.atoms[0].hydrogens, 3);

    // An N-oxide keeps its charges.
    Typed oxide = Type(Molfile({{"C"}, {"N", 1, 0, 0, 3}, {"O", 2, 1, 0, 5}, {"C", 2, -1}, {"C", 1, -1}},
                               {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}}));
    ASSERT_EQ(oxide.status, kNmrOk);
    EXPECT_EQ(oxide.graph.atoms[1].code, kNmrCodeNPlus);
    EXPECT_EQ(oxide.graph.atoms[2].code, kNmrCodeOMinus);
}

// Splits a file into lines of tab-separated fields, passing over empty lines and lines starting
// with '#'. Two tabs in a row give an empty field, but a tab at the very end adds none.
std::vector<std::vector<std::string>> TabLines(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(ReadFile(path));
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

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Hydrogen counts of small molecules against RDKit's (tools/refs/nmr_hcount_rdkit.py).
TEST_F(NmrInput, HydrogenCountsAgreeWithRDKit) {
    const std::string data = SKELVANE_NMR_TEST_DATA;
    const auto fixtures = TabLines(data + "/hcount_fixtures.txt");
    const auto answers = TabLines(data + "/hcount_rdkit.txt");
    ASSERT_EQ(fixtures.size(), answers.size());
    // Two empty files would agree in size and skip the loop, so a minimum keeps the test from
    // passing on nothing.
    ASSERT_GE(fixtures.size(), 10u);
    for (size_t f = 0; f < fixtures.size(); ++f) {
        const std::string& name = fixtures[f][0];
        // Rows are paired by position; comparing the names stops the test if the two files have
        // slipped against each other.
        ASSERT_EQ(answers[f][0], name);
        std::vector<MolAtom> atoms;
        for (const std::string& token : Words(fixtures[f][1])) {
            // The running index serves as x, which keeps the atoms apart.
            MolAtom atom{token, double(atoms.size()), 0};
            // Turns a charge suffix into an atom block code: "N+1" becomes label N with code 3,
            // "O-1" label O with code 5. The length check keeps at least one character for the
            // label.
            if (token.size() > 2 && (token.ends_with("+1") || token.ends_with("-1"))) {
                atom.label = token.substr(0, token.size() - 2);
                atom.chargeCode = token.ends_with("+1") ? 3 : 5;
            }
            atoms.push_back(atom);
        }
        std::vector<MolBond> bonds;
        for (const std::string& token : Words(fixtures[f][2])) {
            int a = 0, b = 0, order = 0;
            // A bond reads "1-2:1", meaning atoms 1 and 2 with order 1. Anything short of three
            // numbers ends the test.
            ASSERT_EQ(std::sscanf(token.c_str(), "%d-%d:%d", &a, &b, &order), 3) << name;
            bonds.push_back({a, b, order});
        }
        Typed t = Type(Molfile(atoms, bonds));
        ASSERT_EQ(t.status, kNmrOk) << name;
        std::vector<int> ours;
        for (const NmrGraphAtom& atom : t.graph.atoms)
            ours.push_back(atom.hydrogens);
        std::vector<int> theirs;
        for (const std::string& n : Words(answers[f][1]))
            theirs.push_back(std::stoi(n));
        // Compares length and order as well as values, so the graph must keep the atoms in the
        // order of the fixture.
        EXPECT_EQ(ours, theirs) << name;
    }
}

} // namespace
