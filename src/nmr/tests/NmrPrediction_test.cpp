// The prediction pipeline: substructure matching with base values and
// related substructures, the increment models, topological symmetry and the
// write-back of the estimates into the atom records.
#include "NmrPredictionSupport.h"

#include "nmr/NmrAtomCodes.h"

#include <fstream>
#include <sstream>

using namespace nmrtest;

namespace {

class NmrPrediction : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadElements(); }
    void SetUp() override { NMR_ClearMessage(); }
};

// CH3-X drawn along the x axis.
std::string MethylCompound(const std::string& x) {
    return Molfile({{"C", 0, 0}, {x, 1.5, 0}}, {{1, 2, 1}});
}

// ---- matching ----

TEST_F(NmrPrediction, RingFreeMoleculeStartsAtTheFirstRingFreeDefinition) {
    // A decoy standing before the first ring-free definition is taken for a
    // ring definition: only a molecule with rings meets it.
    const std::string decoy = "!decoy\n1 0 0\nC a999\n-\n";
    for (const bool withRing : {false, true}) {
        auto p = std::make_unique<Prediction>();
        ASSERT_EQ(NMR_ReadSubstructureText(decoy + kMethylDefinitions, p->data), kNmrOk);
        ASSERT_EQ(NMR_ReadIncrementText(kMethylIncrements, p->data), kNmrOk);
        p->data.definitions[0].ringCount = 1;
        p->data.firstRingFree = 1;
        const std::string molfile =
            withRing ? Molfile(Polygon({"C", "C", "C"}), RingBonds({1, 1, 1})) : MethylCompound("Cl");
        p->molecule.nucleus = kNmrNucleusH1;
        ASSERT_EQ(NMR_ReadMolfile(p->molecule, molfile), kNmrOk);
        p->run.data = &p->data;
        ASSERT_EQ(NMR_Predict(p->molecule, p->run), kNmrOk);
        EXPECT_EQ(p->run.Row(1).name, withRing ? "decoy" : "methyl");
    }
}

TEST_F(NmrPrediction, FirstBaseValueStaysAndTheLastMatchGivesTheColumn) {
    // "methyl" finds no row for bromine and hands the position to its related
    // substructure, which covers the same carbon again.
    const std::string defs = "methyl\n1 1 1 standard\nmethyl2\nC a23\n0 1 1\n-\n"
                             "methyl2\n1 1 0 standard\nC b99\n0 1 1\n-\n";
    const std::string incs = "methyl\n1\nCl 282\n*\nmethyl2\n2\nBr 0 245\n*\n";
    auto p = Predict(MethylCompound("Br"), defs, incs);
    ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
    ASSERT_EQ(p->run.rows.size(), 3u);
    EXPECT_EQ(p->run.Row(2).name, "methyl2");
    const NmrEstimate& e = p->EstimateOf(0);
    EXPECT_EQ(e.entries[0].id, 1);
    EXPECT_EQ(e.entries[0].value, 23);
    EXPECT_EQ(e.column, 'b');
    EXPECT_EQ(e.sum, 23 + 245);
    EXPECT_EQ(p->Notes(e), (std::vector<std::string>{"1 unknown substituent(s)", "1 Br"}));
    EXPECT_EQ(p->run.Row(1).missing, 1) << "the base row counts the substituent its table did not know";
}

TEST_F(NmrPrediction, BangDefinitionsReuseOnlyBangCoveredAtoms) {
    const std::string pair = "!pair\n2 1 0 standard\nC a100\nO b200\n1 2 1\n-\n";
    for (const bool bangCover : {true, false}) {
        const std::string cover = bangCover ? "!cover\n1 0 0\nC a100\n-\n" : "cover\n1 0 0\nC a100 3\n-\n";
        auto p = Predict(MethylCompound("O"), cover + pair, "");
        ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
        ASSERT_GE(p->run.rows.size(), 2u);
        EXPECT_EQ(p->run.rows.size(), bangCover ? 3u : 2u) << bangCover;
        EXPECT_EQ(p->Node(0).baseMatch, 1);
    }
}

// A "!"-definition that first covers its atoms takes as positions the
// neighbours that no definition has covered yet either: atoms without a base
// match do not share one (before, a ring whose substituents were still
// uncovered, a sulfonyl sulfur or an azole's nitrogen, found no position and
// was left to the last resort).
TEST_F(NmrPrediction, BangDefinitionTakesUncoveredNeighboursAsPositions) {
    const std::string defs = "!carbon\n1 1 0 standard\nC a100\n0 1 1\n-\n";
    auto p = Predict(Molfile({{"C", 0, 0}, {"C", 1.5, 0}}, {{1, 2, 1}}), defs, "carbon\n1\nC 50\n*\n");
    ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
    for (int atom : {0, 1}) {
        EXPECT_EQ(p->EstimateOf(atom).sum, 150) << atom;
        EXPECT_EQ(p->molecule.atoms[size_t(atom)].quality, 0) << atom;
    }
}

TEST_F(NmrPrediction, MatchWithoutFreePositionIsNotRecorded) {
    // Methane has no neighbour to carry a substituent.
    const std::string defs = "methane\n1 1 0 standard\nC a23 5\n0 1 1\n-\n";
    auto p = Predict(Molfile({{"C", 0, 0}}, {}), defs, "");
    ASSERT_EQ(p->status, kNmrOk);
    EXPECT_EQ(p->run.rows.size(), 1u);
    EXPECT_EQ(p->Node(0).baseMatch, 0);
    EXPECT_EQ(p->molecule.atoms[0].quality, 4);
}

TEST_F(NmrPrediction, FullMatchTableStopsWithItsStatus) {
    // More related matches than a two-atom molecule's table holds.
    std::string defs = "methyl\n1 1 120 standard\n";
    for (int k = 0; k < 120; ++k)
        defs += "r" + std::to_string(k) + "\n";
    defs += "C a23\n0 1 1\n-\n";
    for (int k = 0; k < 120; ++k)
        defs += "!r" + std::to_string(k) + "\n1 1 0 standard\nC a23\n0 1 1\n-\n";
    auto p = Predict(MethylCompound("Br"), defs, "methyl\n1\nCl 282\n*\n");
    EXPECT_EQ(p->status, kNmrSubListTooSmall);
    EXPECT_EQ(p->molecule.message, "Error: Internal array gSubList is too small");
}

TEST_F(NmrPrediction, RelatedSubstructuresNestOnlySoDeep) {
    // Each related definition leaves the bromine unidentified and names the
    // next; they stand before the first and ask for a carbon without
    // hydrogens, which the methyl is not, so that only nesting (where a
    // "!"-definition takes any hydrogen count) finds them.
    std::string defs, incs;
    for (int k = 1; k <= 12; ++k) {
        defs += "!r" + std::to_string(k) + "\n1 1 1 standard\nr" + std::to_string(k + 1) +
                "\nC a23 1\n0 1 1\n-\n";
        incs += "r" + std::to_string(k) + "\n1\nCl 282\n*\n";
    }
    defs += "r0\n1 1 1 standard\nr1\nC a23\n0 1 1\n-\n";
    incs += "r0\n1\nCl 282\n*\n";
    auto p = Predict(MethylCompound("Br"), defs, incs);
    ASSERT_EQ(p->status, kNmrOk);
    EXPECT_EQ(p->run.rows.size(), size_t(2 + kNmrMaxRelatedDepth));
}

TEST_F(NmrPrediction, RelatedSubstructureMessages) {
    const struct {
        std::string defs;
        const char* message;
    } cases[] = {
        {"methyl\n1 1 1 standard\nnowhere\nC a23\n0 1 1\n-\n",
         "Corresponding substructure could not be found: nowhere!"},
        {"methyl\n1 1 1 standard\nloose\nC a23\n0 1 1\n-\nloose\n1 0 0\nC b23\n-\n",
         "No increments available for corresponding substructure: loose!"},
    };
    for (const auto& c : cases) {
        auto p = Predict(MethylCompound("Br"), c.defs, "methyl\n1\nCl 282\n*\n");
        EXPECT_EQ(p->status, kNmrOk);
        EXPECT_EQ(NMR_PendingMessage(), c.message);
    }
}

// ---- increment models ----

TEST_F(NmrPrediction, StandardModelIncrements) {
    const std::string dichloro = "dichloro\n1 1 0 standard\nC a530 3\n0 1 1\n-\n";
    const std::string ch2cl2 =
        Molfile({{"C", 0, 0}, {"Cl", 1.5, 0}, {"Cl", -1.5, 0}}, {{1, 2, 1}, {1, 3, 1}});
    {
        auto p = Predict(ch2cl2, dichloro, "dichloro\n1\nCl 100\n*\n");
        ASSERT_EQ(p->status, kNmrOk);
        const NmrEstimate& e = p->EstimateOf(0);
        EXPECT_EQ(e.sum, 730);
        EXPECT_EQ(p->Notes(e), std::vector<std::string>{"2 Cl"});
        EXPECT_EQ(e.entries[1].value, 200);
        EXPECT_EQ(p->molecule.atoms[0].quality, 0);
    }
    {
        // A value that is not available: a missing increment and a rough class.
        auto p = Predict(MethylCompound("Br"), kMethylDefinitions, kMethylIncrements);
        ASSERT_EQ(p->status, kNmrOk);
        const NmrEstimate& e = p->EstimateOf(0);
        EXPECT_EQ(e.sum, 23);
        EXPECT_EQ(e.missing, 1);
        EXPECT_EQ(p->molecule.atoms[0].quality, 2);
        EXPECT_NE(p->molecule.atoms[0].protocol.find("?  " + std::string(6, ' ') + "1 Br"), std::string::npos)
            << p->molecule.atoms[0].protocol;
        EXPECT_NE(p->molecule.atoms[0].protocol.find("-> 1 increment(s) not found"), std::string::npos);
    }
    {
        // No row for the substituent: the pseudo-row, and the base row's missing count.
        auto p = Predict(MethylCompound("I"), kMethylDefinitions, kMethylIncrements);
        ASSERT_EQ(p->status, kNmrOk);
        const NmrEstimate& e = p->EstimateOf(0);
        EXPECT_EQ(e.sum, 23);
        EXPECT_EQ(p->Notes(e), std::vector<std::string>{"1 unknown substituent(s)"});
        EXPECT_EQ(e.entries[1].value, 10000);
        EXPECT_EQ(p->run.Row(1).missing, 1);
        EXPECT_EQ(p->molecule.atoms[0].quality, 2);
    }
}

// The rows of a table are parsed once for the data and kept: a row whose
// parse says something (a cage of more than four rings) says it on every
// prediction, and a table read again takes the place of the rows kept.
TEST_F(NmrPrediction, KeptTableRowsFollowTheirData) {
    NmrDataSet data = ReadData(kMethylDefinitions,
                               "methyl\n1\n1C-2C-3C-C-1-4C-2-C-3-C-4 999\nO 316\nCl 282\n*\n", kNmrNucleusH1);
    for (int run = 0; run < 2; ++run) {
        auto p = PredictWith(MethylCompound("O"), data);
        ASSERT_EQ(p->status, kNmrOk) << run;
        EXPECT_EQ(NMR_PendingMessage(), "Too many substituent rings found!") << run;
        EXPECT_EQ(p->EstimateOf(0).sum, 23 + 316) << run;
    }
    ASSERT_EQ(NMR_ReadIncrementText("methyl\n1\nCl 150\nO 200\n*\n", data), kNmrOk);
    auto chloro = PredictWith(MethylCompound("Cl"), data);
    ASSERT_EQ(chloro->status, kNmrOk);
    EXPECT_EQ(chloro->EstimateOf(0).sum, 23 + 150);
    auto hydroxy = PredictWith(MethylCompound("O"), data);
    EXPECT_EQ(hydroxy->EstimateOf(0).sum, 23 + 200);
    EXPECT_EQ(NMR_PendingMessage(), "");
}

// An environment that the data name rough (its training atoms scatter, or
// only it knows the atom) gives its value with the rough class; the same
// environment otherwise named is good.
TEST_F(NmrPrediction, RoughEnvironmentsGiveRoughEstimates) {
    const std::string chloromethane = Molfile({{"C", 0, 0}, {"Cl", 1.5, 0}}, {{1, 2, 1}});
    for (const auto& [name, quality] :
         std::vector<std::pair<std::string, int16_t>>{{"sphere 1 environment 1", 0},
                                                      {"sphere 1 rough env 1", 2},
                                                      {"sphere 1 rough last resort 1", 2}}) {
        auto p = Predict(chloromethane, name + "\n2 1 0\nC a251\nCl\n1 2 1\n-\n", "", kNmrNucleusC13);
        ASSERT_EQ(p->status, kNmrOk) << name;
        EXPECT_FLOAT_EQ(p->molecule.atoms[0].shift, 25.1f) << name;
        EXPECT_EQ(p->molecule.atoms[0].quality, quality) << name;
    }
}

TEST_F(NmrPrediction, EntriesBeyondFourteenAreCut) {
    NmrRun run;
    NmrEstimate e;
    e.sum = 0;
    for (int k = 0; k < 15; ++k)
        NMR_ReceiveIncrement(run, e, 10, 1, NMR_NewNote(run, "1 C", 1));
    EXPECT_EQ(e.sum, 150);
    EXPECT_EQ(e.entries[kNmrEstimateEntries - 1].id, 14);
    EXPECT_EQ(run.notes[14].text, "substituent list has been cut here");
    EXPECT_EQ(run.notes[13].text, "1 C");
    // Notes never grow past their size.
    const int16_t note = NMR_NewNote(run, std::string(50, 'x'), 1);
    NMR_AppendNote(run, note, " trans");
    EXPECT_EQ(run.notes[size_t(note)].text, std::string(50, 'x') + " tran");
}

// Ethylene increments (Pascual, Meier and Simon, Helv. Chim. Acta 49, 164
// (1966)): base 5.25 ppm; alkyl gem 0.45, cis -0.22, trans -0.28.
const char* kEthylene = "ethylene\n2 2 0 cis-trans\nC a525\nC b525\n1 2 2\n0 1 1\n-\n";
const char* kEthylene12 = "ethylene\n2 2 0 cis-trans\nC a525\nC b525 3\n1 2 2\n0 1 1\n-\n";
const char* kEthyleneIncrements = "ethylene\n3\nC 45 -22 -28\n*\n";

TEST_F(NmrPrediction, EthyleneGivesCisAndTransHydrogens) {
    const std::string propene =
        Molfile({{"C", 0, 0}, {"C", 1.3, 0.75}, {"C", 2.6, 0}}, {{1, 2, 2}, {2, 3, 1}});
    auto p = Predict(propene, kEthylene, kEthyleneIncrements);
    ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
    EXPECT_EQ(p->EstimateOf(1).sum, 570);
    const NmrEstimate& cis = p->EstimateOf(0);
    const NmrEstimate& trans = p->run.graph.estimates[size_t(p->Node(0).estimate + 1)];
    EXPECT_EQ(cis.kind, kNmrEstimateCis);
    EXPECT_EQ(cis.sum, 503);
    EXPECT_EQ(trans.kind, kNmrEstimateTrans);
    EXPECT_EQ(trans.sum, 497);
    EXPECT_EQ(p->Notes(cis), std::vector<std::string>{"1 C cis"});
    EXPECT_EQ(p->Notes(trans), std::vector<std::string>{"1 C trans"});
    // The cis hydrogen points to the methyl's side of the double bond.
    EXPECT_GT(cis.x, trans.x);
    // Placed hydrogens: the two of CH2 and the one of CH, each its own atom.
    std::vector<float> placed;
    for (const NmrAtom& atom : p->molecule.atoms)
        if (atom.number == -1) placed.push_back(atom.shift);
    EXPECT_EQ(placed.size(), 3u);
    EXPECT_EQ(p->molecule.bonds.size(), 5u);
    EXPECT_EQ(NMR_PendingMessage(), "");
}

TEST_F(NmrPrediction, UnclearDoubleBondWarns) {
    // 2-butene drawn on a straight line.
    const std::string butene =
        Molfile({{"C", 0, 0}, {"C", 1.5, 0}, {"C", 3, 0}, {"C", 4.5, 0}}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}});
    auto p = Predict(butene, kEthylene12, kEthyleneIncrements);
    ASSERT_EQ(p->status, kNmrOk);
    EXPECT_EQ(p->EstimateOf(2).kind, kNmrEstimateCis);
    EXPECT_EQ(p->EstimateOf(2).sum, 503);
    EXPECT_EQ(NMR_PendingMessage(),
              "The configuration at the double bond is not clear! The result may be wrong!");
}

TEST_F(NmrPrediction, AlphaBetaModel) {
    const std::string defs = "carbonyl\n2 2 0 alpha\nC a950\nO\n1 2 2\n0 1 1\n-\n";
    // Acetaldehyde's CH3 is a beta carrier without substituents; propanal's CH2 carries a methyl.
    const std::string acetaldehyde =
        Molfile({{"C", 0, 0}, {"O", 0, 1.2}, {"C", 1.3, -0.75}}, {{1, 2, 2}, {1, 3, 1}});
    const std::string propanal = Molfile({{"C", 0, 0}, {"O", 0, 1.2}, {"C", 1.3, -0.75}, {"C", 2.6, 0}},
                                         {{1, 2, 2}, {1, 3, 1}, {3, 4, 1}});
    const std::string chloro =
        Molfile({{"C", 0, 0}, {"O", 0, 1.2}, {"Cl", 1.3, -0.75}}, {{1, 2, 2}, {1, 3, 1}});
    {
        auto p = Predict(acetaldehyde, defs, "carbonyl\n3\nC 10 20 30\n*\n");
        EXPECT_EQ(p->status, kNmrAlphaColumns);
        EXPECT_EQ(p->molecule.message, "Error in 'increm.h1': 2 increment columns needed with 'alpha'");
    }
    {
        auto p = Predict(propanal, defs, "carbonyl\n2\nC _ 12\n*\n");
        ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
        EXPECT_EQ(p->EstimateOf(0).sum, 962);
        EXPECT_EQ(p->Notes(p->EstimateOf(0)), std::vector<std::string>{"1 beta C"});
    }
    {
        auto p = Predict(chloro, defs, "carbonyl\n2\nC _ 12\n*\n");
        ASSERT_EQ(p->status, kNmrOk);
        const NmrEstimate& e = p->EstimateOf(0);
        EXPECT_EQ(p->Notes(e), std::vector<std::string>{"1 unknown alpha substituent(s)"});
        EXPECT_EQ(e.missing, 1);
    }
}

// Carbon-13 data of the alpha-to-delta model for tests; the steric table
// holds 100 x group + 10 x row + column (open chains 0) so that each cell
// can be told apart.
std::string AlphaDeltaDefinitions(bool steric = true, bool gamma = true, bool alpha = true) {
    std::string defs = "!alkane\n1 1 0 delta\nC a-23\n0 1 1\n-\n";
    if (steric) defs += "steric corrections\n1 0 0\nHe\n-\n";
    if (gamma) defs += "gamma corrections\n1 0 0\nHe\n-\n";
    if (alpha) defs += "alpha corrections\n1 0 0\nHe\n-\n";
    return defs;
}

std::string AlphaDeltaIncrements() {
    std::string incs = "alkane\n5\nCl 310 100 -51 -5 0\nC 91 94 -25 3 1\n*\nsteric corrections\n4\n";
    for (int group = 0; group < 5; ++group)
        for (int row = 0; row < 4; ++row) {
            incs += "g" + std::to_string(group) + "r" + std::to_string(row);
            for (int column = 0; column < 4; ++column)
                incs += " " + std::to_string(group == 0 ? 0 : 100 * group + 10 * row + column);
            incs += "\n";
        }
    incs += "*\ngamma corrections\n4\ng -55 _ _ 0\n*\nalpha corrections\n1\nClCl -57\n*\n";
    return incs;
}

TEST_F(NmrPrediction, AlphaDeltaModel) {
    {
        // Ethanol's methyl: one alpha carbon, and an oxygen beta that no row knows.
        auto p = Predict(Molfile({{"C", 0, 0}, {"C", 1.5, 0}, {"O", 2.25, 1.3}}, {{1, 2, 1}, {2, 3, 1}}),
                         AlphaDeltaDefinitions(), AlphaDeltaIncrements(), kNmrNucleusC13);
        ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
        const NmrEstimate& e = p->EstimateOf(0);
        EXPECT_EQ(p->Notes(e), (std::vector<std::string>{"1 alpha C", "1 unknown beta substituent(s)"}));
        EXPECT_EQ(e.missing2, 1);
        EXPECT_EQ(p->molecule.atoms[0].quality, 1);
    }
    {
        // Methylcyclopentane's ring CH: steric group 3 (five-membered ring),
        // row 2 (one hydrogen), columns by the alpha carbons' neighbours.
        std::vector<MolAtom> atoms = Polygon({"C", "C", "C", "C", "C"});
        atoms.push_back({"C", 2.5, 0});
        std::vector<MolBond> bonds = RingBonds({1, 1, 1, 1, 1});
        bonds.push_back({1, 6, 1});
        auto p =
            Predict(Molfile(atoms, bonds), AlphaDeltaDefinitions(), AlphaDeltaIncrements(), kNmrNucleusC13);
        ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
        const NmrEstimate& e = p->EstimateOf(0);
        const std::vector<std::string> notes = p->Notes(e);
        ASSERT_EQ(notes, (std::vector<std::string>{"3 alpha C", "2 beta C", "steric corrections"}));
        EXPECT_EQ(e.entries[3].value, 320 + 2 * 321);
        EXPECT_EQ(e.sum, -23 + 3 * 91 + 2 * 94 + 320 + 2 * 321);
    }
    {
        // Dichloromethane takes its alpha correction; chloromethane (three hydrogens) none.
        auto p = Predict(Molfile({{"C", 0, 0}, {"Cl", 1.5, 0}, {"Cl", -1.5, 0}}, {{1, 2, 1}, {1, 3, 1}}),
                         AlphaDeltaDefinitions(), AlphaDeltaIncrements(), kNmrNucleusC13);
        ASSERT_EQ(p->status, kNmrOk);
        EXPECT_EQ(p->Notes(p->EstimateOf(0)),
                  (std::vector<std::string>{"2 alpha Cl", "ClCl alpha corrections"}));
        EXPECT_EQ(p->EstimateOf(0).sum, -23 + 620 - 57);
    }
}

TEST_F(NmrPrediction, AlphaDeltaModelNeedsItsCorrectionTables) {
    const std::string ethane =
        Molfile({{"C", 0, 0}, {"C", 1.5, 0}, {"C", 2.25, 1.3}}, {{1, 2, 1}, {2, 3, 1}});
    const struct {
        bool steric, gamma, alpha;
        int16_t status;
    } cases[] = {
        {false, true, true, kNmrNoSteric},
        {true, false, true, kNmrNoGamma},
        {true, true, false, kNmrNoAlpha}, // the middle carbon has two hydrogens
        {true, true, true, kNmrOk},
    };
    for (const auto& c : cases) {
        auto p = Predict(ethane, AlphaDeltaDefinitions(c.steric, c.gamma, c.alpha), AlphaDeltaIncrements(),
                         kNmrNucleusC13);
        EXPECT_EQ(p->status, c.status) << c.steric << c.gamma << c.alpha;
        if (c.status != kNmrOk) {
            EXPECT_EQ(p->molecule.message, NMR_ErrorString(c.status, kNmrNucleusC13));
        }
    }
}

TEST_F(NmrPrediction, GammaCorrectionOfADoubleBond) {
    // The methyls of 2-butene: column 0 for cis, 3 for trans arrangement.
    const struct {
        double lastY;
        int16_t correction;
    } cases[] = {{1.3, -55}, {-1.3, 0}};
    for (const auto& c : cases) {
        const std::string butene =
            Molfile({{"C", 0, 1.3}, {"C", 0.75, 0}, {"C", 2.25, 0}, {"C", 3.0, c.lastY}},
                    {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}});
        auto p = Predict(butene, AlphaDeltaDefinitions(), AlphaDeltaIncrements(), kNmrNucleusC13);
        ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
        const NmrEstimate& e = p->EstimateOf(0);
        EXPECT_EQ(e.kind, kNmrEstimateGamma);
        const std::vector<std::string> notes = p->Notes(e);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back(), "gamma corrections");
        EXPECT_EQ(e.entries[notes.size()].value, c.correction);
    }
}

TEST_F(NmrPrediction, CyclohexaneModelAxialAndEquatorial) {
    // Methylcyclohexane drawn as a chair: the ring hydrogens are axial or
    // equatorial, each with its base value and its column of the methyl row.
    const std::string defs =
        "methylcyclohexane\n6 7 0 axial\nC a150 140\nC b140 120\nC c140 120\nC d140 120\n"
        "C c140 120\nC b140 120\n0 1 1\n1 2 1\n2 3 1\n3 4 1\n4 5 1\n5 6 1\n6 1 1\n-\n";
    const std::string incs = "methylcyclohexane\n7\nC 10 21 22 31 32 41 42\nC 50 61 62 71 72 81 82\n*\n";
    const std::string molfile = ReadFile(std::string(SKELVANE_NMR_TEST_DATA) +
                                         "/../../fuzz/corpus/nmr_molfile_fuzzer/methylcyclohexane_chair.mol");
    auto p = Predict(molfile, defs, incs);
    ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
    const NmrEstimate& ch = p->EstimateOf(0);
    ASSERT_TRUE(ch.kind == kNmrEstimateAxial || ch.kind == kNmrEstimateEquatorial);
    // The methyl is equatorial exactly when the ring CH's hydrogen is axial.
    const bool equatorial = ch.kind == kNmrEstimateAxial;
    const int16_t offset = equatorial ? 0 : 40;
    EXPECT_EQ(ch.sum, (ch.kind == kNmrEstimateAxial ? 140 : 150) + 10 + offset);
    EXPECT_EQ(p->Notes(ch), std::vector<std::string>{equatorial ? "1 C eq" : "1 C ax"});
    const struct {
        int atom;
        int16_t axial, equatorial; // increments of the row in use
    } ring[] = {{1, 21, 22}, {2, 31, 32}, {3, 41, 42}, {4, 31, 32}, {5, 21, 22}};
    for (const auto& r : ring) {
        const NmrEstimate& first = p->EstimateOf(r.atom);
        const NmrEstimate& second = p->run.graph.estimates[size_t(p->Node(r.atom).estimate + 1)];
        ASSERT_EQ(first.kind, kNmrEstimateEquatorial) << r.atom;
        ASSERT_EQ(second.kind, kNmrEstimateAxial) << r.atom;
        EXPECT_EQ(first.sum, 140 + r.equatorial + offset) << r.atom;
        EXPECT_EQ(second.sum, 120 + r.axial + offset) << r.atom;
    }
    int placed = 0;
    for (const NmrAtom& atom : p->molecule.atoms)
        placed += atom.number == -1;
    EXPECT_EQ(placed, 11);
}

// ---- symmetry ----

TEST_F(NmrPrediction, ParaDisubstitutedBenzeneIsAveraged) {
    // 1,4-disubstituted benzene: ortho and meta increments of one substituent,
    // made equal by the symmetry correction (textbook values, 0.01 ppm).
    const std::string defs = "p-benzene\n6 7 0 standard\nC\nC a726\nC b726\nC 3\nC b726\nC a726\n"
                             "0 1 1\n1 2 4\n2 3 4\n3 4 4\n4 5 4\n5 6 4\n6 1 4\n-\n";
    std::vector<MolAtom> atoms = Polygon({"C", "C", "C", "C", "C", "C"});
    atoms.push_back({"Cl", 2.5, 0});
    atoms.push_back({"Cl", -2.5, 0});
    std::vector<MolBond> bonds = RingBonds({2, 1, 2, 1, 2, 1});
    bonds.push_back({1, 7, 1});
    bonds.push_back({4, 8, 1});
    auto p = Predict(Molfile(atoms, bonds), defs, "p-benzene\n2\nCl 3 -2\n*\n");
    ASSERT_EQ(p->status, kNmrOk) << NMR_PendingMessage();
    for (int i : {1, 2, 4, 5}) {
        const NmrEstimate& e = p->EstimateOf(i);
        EXPECT_EQ(e.sum, 726) << i;
        const std::vector<std::string> notes = p->Notes(e);
        ASSERT_EQ(notes.size(), 2u) << i;
        EXPECT_EQ(notes[1], "symmetry correction");
        EXPECT_FLOAT_EQ(p->molecule.atoms[size_t(i)].shift, 7.26f);
        EXPECT_NE(p->molecule.atoms[size_t(i)].protocol.find("symmetry correction"), std::string::npos);
    }
    EXPECT_EQ(p->Node(1).symmetry, p->Node(2).symmetry);
}

TEST_F(NmrPrediction, DiastereotopicMethylsStayApart) {
    // 3-methylbutan-2-ol (a stereocentre beside the isopropyl) against
    // 2-methylpropan-1-ol.
    const struct {
        std::vector<MolAtom> atoms;
        std::vector<MolBond> bonds;
        bool apart;
    } cases[] = {
        {{{"C", 0, 1}, {"C", 0, -1}, {"C", 1, 0}, {"C", 2, 0}, {"O", 2, 1}, {"C", 3, 0}},
         {{1, 3, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {4, 6, 1}},
         true},
        {{{"C", 0, 1}, {"C", 0, -1}, {"C", 1, 0}, {"C", 2, 0}, {"O", 3, 0}},
         {{1, 3, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}},
         false},
    };
    for (const auto& c : cases) {
        Typed t = Type(Molfile(c.atoms, c.bonds));
        ASSERT_EQ(t.status, kNmrOk);
        NmrRun run;
        run.graph = t.graph;
        EXPECT_EQ(NMR_TopologicalSymmetry(run), kNmrOk);
        EXPECT_EQ(run.graph.atoms[0].symmetry != run.graph.atoms[1].symmetry, c.apart);
    }
}

// The symmetry classes of a few molecules against RDKit's canonical ranks
// without tie breaking (tools/refs/nmr_symmetry_rdkit.py): the same atoms
// must share a class.
TEST_F(NmrPrediction, SymmetryClassesAgreeWithRDKit) {
    const std::string all = ReadFile(std::string(SKELVANE_NMR_TEST_DATA) + "/symmetry_rdkit.txt");
    int compared = 0;
    for (size_t at = 0; at < all.size();) {
        const size_t end = all.find("$$$$\n", at);
        if (end == std::string::npos) break;
        const std::string block = all.substr(at, end - at);
        at = end + 5;
        const size_t nameEnd = block.find('\n');
        const std::string name = block.substr(2, nameEnd - 2);
        const size_t molEnd = block.find("M  END\n") + 7;
        const std::string molfile = block.substr(nameEnd + 1, molEnd - nameEnd - 1);
        std::istringstream classes(block.substr(molEnd + 8));
        std::vector<int> reference;
        for (int c; classes >> c;)
            reference.push_back(c);
        Typed t = Type(molfile);
        ASSERT_EQ(t.status, kNmrOk) << name;
        NmrRun run;
        run.graph = t.graph;
        EXPECT_EQ(NMR_TopologicalSymmetry(run), kNmrOk) << name;
        ASSERT_EQ(reference.size(), run.graph.atoms.size()) << name;
        for (size_t i = 0; i < reference.size(); ++i)
            for (size_t j = i + 1; j < reference.size(); ++j)
                EXPECT_EQ(run.graph.atoms[i].symmetry == run.graph.atoms[j].symmetry,
                          reference[i] == reference[j])
                    << name << ": atoms " << i + 1 << " and " << j + 1;
        ++compared;
    }
    EXPECT_GE(compared, 15);
}

TEST_F(NmrPrediction, CyclohexaneBaseGivesTheChairNote) {
    const std::string defs = "cyclohexane\n6 6 0 standard\nC a144\nC a144\nC a144\nC a144\nC a144\nC a144\n"
                             "1 2 1\n2 3 1\n3 4 1\n4 5 1\n5 6 1\n6 1 1\n-\n";
    auto p =
        Predict(Molfile(Polygon({"C", "C", "C", "C", "C", "C"}), RingBonds({1, 1, 1, 1, 1, 1})), defs, "");
    EXPECT_EQ(p->status, kNmrNoteChair);
    EXPECT_EQ(p->molecule.message, "Note that you can take the stereochemistry into account by drawing a "
                                   "cyclohexane ring in chair conformation");
    EXPECT_FLOAT_EQ(p->molecule.atoms[0].shift, 1.44f);
    EXPECT_EQ(p->molecule.atoms[0].protonCount, 2);
}

// ---- write-back ----

TEST_F(NmrPrediction, EstimatesWrittenIntoTheAtoms) {
    {
        // Chloromethane with its three hydrogens drawn.
        const std::string molfile =
            Molfile({{"C", 0, 0}, {"Cl", 1.5, 0}, {"H", -0.5, 0.9}, {"H", -0.5, -0.9}, {"H", -1, 0}},
                    {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
        auto p = Predict(molfile, kMethylDefinitions, kMethylIncrements);
        ASSERT_EQ(p->status, kNmrOk);
        EXPECT_EQ(p->molecule.atoms[0].protonCount, 0);
        for (int i = 2; i < 5; ++i) {
            EXPECT_FLOAT_EQ(p->molecule.atoms[size_t(i)].shift, 3.05f);
            EXPECT_EQ(p->molecule.atoms[size_t(i)].protonCount, 1);
            EXPECT_EQ(p->molecule.atoms[size_t(i)].quality, 0);
        }
        EXPECT_EQ(p->molecule.atoms.size(), 5u);
    }
    const struct {
        std::string molfile;
        int atom;
        const char* label;
        int16_t quality, protons;
    } cases[] = {
        {MethylCompound("O"), 1, "OH", 3, 1},
        {MethylCompound("O"), 0, "C", 0, 3},
        {Molfile({{"CH3", 0, 0}, {"Cl", 1.5, 0}}, {{1, 2, 1}}), 0, "CH3", 0, 3},
        {Molfile({{"C", 0, 0}, {"N", 1.5, 0, 0, 3}, {"C", 3, 0}}, {{1, 2, 1}, {2, 3, 1}}), 1, "NH2+", 4, 2},
    };
    for (const auto& c : cases) {
        auto p = Predict(c.molfile, kMethylDefinitions, kMethylIncrements);
        ASSERT_EQ(p->status, kNmrOk) << c.label;
        const NmrAtom& atom = p->molecule.atoms[size_t(c.atom)];
        EXPECT_STREQ(atom.label, c.label);
        EXPECT_EQ(atom.quality, c.quality) << c.label;
        EXPECT_EQ(atom.protonCount, c.protons) << c.label;
    }
}

TEST_F(NmrPrediction, CarbonWithoutBaseValue) {
    auto p = Predict(Molfile(Polygon({"C", "C", "C", "C", "C", "C"}), RingBonds({2, 1, 2, 1, 2, 1})),
                     AlphaDeltaDefinitions(), AlphaDeltaIncrements(), kNmrNucleusC13);
    ASSERT_EQ(p->status, kNmrOk);
    const NmrAtom& atom = p->molecule.atoms[0];
    EXPECT_EQ(atom.quality, 4);
    EXPECT_EQ(atom.protonCount, 1);
    EXPECT_EQ(atom.protocol, std::string(9, ' ') + "?  " + std::string(6, ' ') + "no substructure found");
}

// Carbon-13 shifts of alkanes from the shipped data (Grant and Paul's
// increments) against measured shifts.
TEST_F(NmrPrediction, AlkaneShiftsAgreeWithLiterature) {
    std::ifstream in(std::string(SKELVANE_NMR_TEST_DATA) + "/c13_alkanes_literature.txt");
    ASSERT_TRUE(in) << "c13_alkanes_literature.txt";
    const NmrDataSet& data = ShippedData(kNmrNucleusC13);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // name, chain as parent atom numbers (0 = none), then atom:shift pairs.
        std::istringstream fields(line);
        std::string name, parents;
        fields >> name >> parents;
        std::vector<MolAtom> atoms;
        std::vector<MolBond> bonds;
        std::istringstream parentList(parents);
        std::string parent;
        while (std::getline(parentList, parent, ',')) {
            const int n = int(atoms.size());
            atoms.push_back({"C", 1.3 * n, (n % 2) * 0.75 + 0.3 * (n / 3)});
            if (std::stoi(parent) > 0) bonds.push_back({std::stoi(parent), n + 1, 1});
        }
        auto p = PredictWith(Molfile(atoms, bonds), data);
        ASSERT_EQ(p->status, kNmrOk) << name << ": " << p->molecule.message;
        std::string pair;
        while (fields >> pair) {
            const int atom = std::stoi(pair.substr(0, pair.find(':')));
            const double shift = std::stod(pair.substr(pair.find(':') + 1));
            EXPECT_NEAR(p->molecule.atoms[size_t(atom - 1)].shift, shift, 1.0) << name << " atom " << atom;
            ++checked;
        }
    }
    EXPECT_GE(checked, 10);
}

} // namespace
