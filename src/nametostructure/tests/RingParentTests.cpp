// Ring parents built from parts of a name: von Baeyer and spiro descriptors
// over a chain, heteroatom prefixes before a ring stem or any parent, and
// whole names against the structures a reference converter gives
// (tools/refs/ring_names_opsin.py, ring_names.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/ShippedLexicon.h"

// Defined beside the stereo-name comparison.
void CheckAgainstReference(const std::string& list, int least,
                           const std::function<void(kvMolecule&, const std::vector<std::string>&)>& alsoCheck = {},
                           bool largeRings = false);

namespace {

std::unique_ptr<kvMolecule> Convert(const std::string& name, std::string& message) {
    message.clear();
    return ShippedLexicon().ConvertName(name, message, true, true, true);
}

// Heavy atoms as element:hydrogens[charge]:neighbour elements, sorted: tells
// ring isomers apart that the element:hydrogens:neighbours form does not.
std::string Neighbours(kvMolecule& m) {
    const kvCTab* table = m.GetCTab();
    const auto symbol = [&](int16_t a) { return kvPeriodicTable::Instance().SymbolOf(m.GetAtom(a)->GetType()); };
    std::vector<std::string> atoms;
    for (int16_t i = 0; i < m.GetNA(); ++i) {
        if (m.GetAtom(i)->GetType() == 1) continue;
        std::vector<std::string> next;
        for (int j = 0; j < table->NumNeighbours(i); ++j)
            if (m.GetAtom(table->NeighbourAtom(i, j))->GetType() != 1) next.push_back(symbol(table->NeighbourAtom(i, j)));
        std::sort(next.begin(), next.end());
        std::string atom = symbol(i) + ":" + std::to_string(table->TotalHydrogens(i));
        if (const int q = m.GetAtom(i)->GetCharge()) atom += (q > 0 ? "+" : "") + std::to_string(q);
        atom += ":";
        for (const std::string& n : next)
            atom += n;
        atoms.push_back(atom);
    }
    std::sort(atoms.begin(), atoms.end());
    std::string text = "next=";
    for (size_t i = 0; i < atoms.size(); ++i)
        text += (i ? "," : "") + atoms[i];
    return text;
}

} // namespace

// The names of a list with stored reference answers in the ring-name form
// convert, agree in atoms and stereo labels, and in each atom's neighbours.
void CheckNeighboursAgainstReference(const std::string& list, int least) {
    // Each name is converted once: its neighbours are checked with its atoms and stereo labels.
    int compared = 0;
    CheckAgainstReference(list, least, [&](kvMolecule& molecule, const std::vector<std::string>& fields) {
        if (fields.size() < 5) return;
        EXPECT_EQ(Neighbours(molecule), fields[4]) << fields[0] << " (" << fields[1] << ")";
        ++compared;
    });
    EXPECT_GE(compared, least) << list;
}

TEST(RingNames, AgreeWithTheReferenceConverter) { CheckNeighboursAgainstReference("ring_names", 195); }

namespace {

struct Refusal {
    const char* name;
    const char* message; // a part of the message
};

void ExpectRefused(std::initializer_list<Refusal> cases) {
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(Convert(c.name, message)) << c.name;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
}

} // namespace

// Descriptors whose numbers do not fit the parent chain are refused with
// the text of the descriptor and the parent as written.
TEST(RingNames, ContradictoryDescriptorsAreRefused) {
    ExpectRefused({
        {"bicyclo[2.2.2]heptane", "Contradictory multicyclic definition: 'bicyclo[2.2.2]heptane'"},
        {"spiro[4.4]decane", "Contradictory spirocyclic definition: 'spiro[4.4]decane'"},
        {"tricyclo[2.2.1.0(0,6)]heptane", "Contradictory multicyclic definition: 'tricyclo[2.2.1.0(0,6)]heptane'"},
        {"thieno[2',9':4,5]thieno[3,2-b]pyridine", "Contradictory pericyclic definition: 'thieno[9']thieno'"},
        {"benzo[4',5']imidazo[2',1':2,9]thiazolo[4,5-b]pyridine",
         "Contradictory pericyclic definition: 'benzo[4',5']imidazo[9]thiazolo'"},
        {"benzo[1,2-b:4,9-b']dithiophene", "Contradictory pericyclic definition: 'benzo[1,2-b:4,9-b']dithiophene'"},
        // The second component's heteroatom prefixes take its multiplier in.
        {"benzo[1,2-b:4,5-b']dioxathiine", "Contradictory pericyclic definition: 'benzo[1,2-b:4,5-b']di"},
    });
}

// Added hydrogen names atoms of the ring before it, which must be aromatic;
// the suffix's locants must name atoms too.
TEST(RingNames, AddedHydrogenNeedsAromaticAtomsOfItsRing) {
    ExpectRefused({
        {"quinolin-2(9H)-one", "Could not identify locant '9'"},
        {"quinolin-9(1H)-one", "Could not identify locant '9'"},
        {"cyclohexan-1(2H)-one", "Could not locate aromatic atom"},
    });
}

// Ring stems and ring-count words read only in their own place: a stem with
// no heteroatom prefix falls back to its other reading, and bi before a ring
// substituent multiplies it.
TEST(RingNames, PartsOutsideTheirPatternKeepOtherReadings) {
    for (const char* name : {"bicyclohexyl", "hexane", "cyclohexanol", "2-methylpropane", "pyridine"}) {
        std::string message;
        EXPECT_TRUE(Convert(name, message)) << name << ": " << message;
    }
    std::string message;
    EXPECT_FALSE(Convert("ole", message));
    EXPECT_FALSE(Convert("azin", message));
    EXPECT_FALSE(Convert("bicyclo", message));
}

// A thio operator needs an oxygen where its locant points (or anywhere in a
// parent named systematically); without one the name is refused, and the
// lambda term stays a term of its own ring.
TEST(RingNames, ThioOperatorsAndLambdaTermsOnlyWhereTheyFit) {
    for (const char* name : {"2-thiopyridine", "thiobenzene", "5-thiouracil", "thio", "2,4,6-trithiouracil",
                             "1lambda6-benzene", "1λ9-thiolane", "1λ5-thiolane"}) {
        std::string message;
        EXPECT_FALSE(Convert(name, message)) << name;
    }
    std::string message;
    auto bare = Convert("thiolane-1,1-dione", message);
    ASSERT_TRUE(bare) << message;
    auto lambda = Convert("1λ6-thiolane-1,1-dione", message);
    ASSERT_TRUE(lambda) << message;
    EXPECT_EQ(Neighbours(*bare), Neighbours(*lambda));
}

// A quinone ending with no ring word before it is put on a benzene ring.
TEST(RingNames, QuinoneWithoutRingWordTakesBenzene) {
    std::string message;
    auto bare = Convert("1,4-quinone", message);
    ASSERT_TRUE(bare) << message;
    auto benzo = Convert("1,4-benzoquinone", message);
    ASSERT_TRUE(benzo) << message;
    EXPECT_EQ(Neighbours(*bare), Neighbours(*benzo));
    EXPECT_EQ(Neighbours(*bare), "next=C:0:CCO,C:0:CCO,C:1:CC,C:1:CC,C:1:CC,C:1:CC,O:0:C,O:0:C");
}

// A six-membered stem after its heteroatom prefixes: one "az" before "ine"
// is the lexicon's special azine (pyridine); after "ox" with a prefix of four
// hydrogens before it the stem is re-read; two nitrogens make it a
// heterocycle whose prefixes are placed later.
TEST(RingNames, SixMemberedStems) {
    nomConverter& lexicon = ShippedLexicon();
    const auto tree = [&](std::initializer_list<const char*> words) {
        nomTree t(&lexicon);
        for (const char* w : words)
            t.Append(new LigandNode(*lexicon.FindExact(w)));
        t.BuildHeteromonocycles();
        return t;
    };
    nomTree azine = tree({"az", "ine"});
    ASSERT_EQ(azine.Size(), 1);
    EXPECT_EQ(azine.root->name, "azine");
    EXPECT_EQ(azine.root->AtomElement(0), 7);
    EXPECT_EQ(azine.root->AtomCount(), 6);

    nomTree reread = tree({"sila", "ox", "ine"});
    ASSERT_EQ(reread.Size(), 3);
    EXPECT_NE(reread.Last()->type, kTypeHeterocyc);

    nomTree diazine = tree({"az", "az", "ine"});
    ASSERT_EQ(diazine.Size(), 3);
    EXPECT_EQ(diazine.Last()->type, kTypeRoot);
    EXPECT_EQ(diazine.Last()->subtype, kSubHeterocyc);
}

// Acyl chains without locants go on the glycerol oxygens in turn (the
// reference converter puts them on carbons).
TEST(RingNames, GlyceridesWithoutLocantsAreEsters) {
    std::string message;
    auto bare = Convert("tripalmitoylglycerol", message);
    ASSERT_TRUE(bare) << message;
    auto placed = Convert("1,2,3-tripalmitoylglycerol", message);
    ASSERT_TRUE(placed) << message;
    EXPECT_EQ(Neighbours(*bare), Neighbours(*placed));
    EXPECT_NE(Neighbours(*bare).find("O:0:CC,O:0:CC,O:0:CC"), std::string::npos) << Neighbours(*bare);
}

// Acyl words the lexicon gives whole (oleoyl) and different acyl words, each
// at its own locant, are esters of the glycerol oxygens too: no glycerol
// oxygen keeps its hydrogen, and no acyl lands on a carbon.
TEST(RingNames, GlyceridesOfWholeAndMixedAcylWords) {
    for (const char* name : {"1,2,3-trioleoylglycerol", "1-palmitoyl-2-oleoyl-3-stearoylglycerol",
                             "1,3-dioleoyl-2-palmitoylglycerol"}) {
        std::string message;
        auto glyceride = Convert(name, message);
        ASSERT_TRUE(glyceride) << name << ": " << message;
        const std::string described = Neighbours(*glyceride);
        EXPECT_EQ(described.find("O:1:"), std::string::npos) << name << ": " << described;
        size_t esters = 0;
        for (size_t at = described.find("O:0:CC"); at != std::string::npos; at = described.find("O:0:CC", at + 1))
            ++esters;
        EXPECT_EQ(esters, 3u) << name << ": " << described;
    }
}

// Steroid terms: 5alpha (or 5a) becomes a descriptor of the skeleton written
// in front of its text; nor removes the atom at its locant, seco the bond
// between its two locants, abeo moves a bond.
TEST(RingNames, SteroidTerms) {
    nomConverter& lexicon = ShippedLexicon();
    for (const char* written : {"5alpha", "5a"}) {
        nomTree tree(&lexicon);
        tree.Append(new LigandNode(written, kTypeUnknown, kSubUnknown, "x,x"));
        tree.Append(new LigandNode(*lexicon.FindExact("androstane")));
        tree.ApplyNaturalSkeletonTerms();
        ASSERT_EQ(tree.Size(), 1) << written;
        EXPECT_EQ(tree.root->name, "5alpha-androstane");
        ASSERT_EQ(tree.root->stereoTerms.size(), 1u);
        EXPECT_EQ(tree.root->stereoTerms[0].kind, 14);
        EXPECT_EQ(tree.root->stereoTerms[0].locant, "5");
    }
    std::string message;
    auto nor = Convert("19-norandrostane", message);
    ASSERT_TRUE(nor) << message;
    auto estrane = Convert("estrane", message);
    ASSERT_TRUE(estrane) << message;
    EXPECT_EQ(Neighbours(*nor), Neighbours(*estrane));
    auto seco = Convert("9,10-secoandrostane", message);
    ASSERT_TRUE(seco) << message;
    int heavy = 0, bonds = 0;
    for (int16_t i = 0; i < seco->GetNA(); ++i)
        heavy += seco->GetAtom(i)->GetType() != 1;
    for (int16_t b = 0; b < seco->GetNB(); ++b)
        bonds += seco->GetAtom(seco->GetBond(b)->GetAtom1())->GetType() != 1 &&
                 seco->GetAtom(seco->GetBond(b)->GetAtom2())->GetType() != 1;
    EXPECT_EQ(heavy, 19);
    EXPECT_EQ(bonds, 21); // one ring bond fewer than androstane's 22
    EXPECT_FALSE(Convert("21-norandrostane", message));
    // abeo: the bond 5-4 becomes 5-3, so C4 is left as a third methyl group
    // on a five-membered ring A.
    auto abeo = Convert("5(4->3)abeo-androstane", message);
    ASSERT_TRUE(abeo) << message;
    const std::string described = Neighbours(*abeo);
    size_t methyls = 0;
    for (size_t at = described.find("C:3:C"); at != std::string::npos; at = described.find("C:3:C", at + 1))
        ++methyls;
    EXPECT_EQ(methyls, 3u) << described;
}

// cyclo bonds the atoms of its two locants when both carry hydrogen (one
// ring bond more, C3 and C5 each with one hydrogen fewer); at a quaternary
// atom it is refused, and as a plain word it is still the ring prefix.
TEST(RingNames, CycloTermClosesASkeletonRing) {
    std::string message;
    auto cyclo = Convert("3,5-cyclo-5alpha-androstane", message);
    ASSERT_TRUE(cyclo) << message;
    int bonds = 0;
    for (int16_t b = 0; b < cyclo->GetNB(); ++b)
        bonds += cyclo->GetAtom(cyclo->GetBond(b)->GetAtom1())->GetType() != 1 &&
                 cyclo->GetAtom(cyclo->GetBond(b)->GetAtom2())->GetType() != 1;
    EXPECT_EQ(bonds, 23); // androstane's 22 ring and methyl bonds and C3-C5
    const std::string described = Neighbours(*cyclo);
    EXPECT_NE(described.find("C:0:CCCC"), std::string::npos) << described; // C5 quaternary
    EXPECT_FALSE(Convert("5,10-cyclo-androstane", message)) << "C10 has no hydrogen";
    auto ring = Convert("cyclohexane", message);
    ASSERT_TRUE(ring) << message;
}

// A ring letter before homo or nor names the steroid ring: D-homo inserts
// C17a between C17 and C13 (ring D six-membered), A-nor removes C4 and bonds
// C3 to C5.
TEST(RingNames, RingLettersBeforeHomoAndNor) {
    nomConverter& lexicon = ShippedLexicon();
    const auto bonded = [](LigandNode& p, int16_t a, int16_t b) {
        return a >= 0 && b >= 0 && p.fragment.GetCTab()->BondBetween(a, b) >= 0;
    };
    // The letter, the operator and androstane, with the skeleton terms applied.
    const auto applied = [&](const char* letter, const char* term) {
        nomTree tree(&lexicon);
        tree.Append(new LigandNode(letter, kTypeUnknown, kSubUnknown, "x,x"));
        tree.Append(new LigandNode(*lexicon.FindExact(term)));
        tree.Append(new LigandNode(*lexicon.FindExact("androstane")));
        tree.ApplyNaturalSkeletonTerms();
        return tree;
    };
    nomTree homo = applied("d", "homo");
    ASSERT_EQ(homo.Size(), 1);
    LigandNode& d = *homo.root;
    EXPECT_EQ(d.name, "D-homo-androstane");
    const int16_t added = d.FindLocant("17a", false, true), c17 = d.FindLocant("17", false, true),
                  c13 = d.FindLocant("13", false, true);
    EXPECT_TRUE(bonded(d, added, c17));
    EXPECT_TRUE(bonded(d, added, c13));
    EXPECT_FALSE(bonded(d, c17, c13));

    nomTree nor = applied("a", "nor");
    ASSERT_EQ(nor.Size(), 1);
    LigandNode& a = *nor.root;
    EXPECT_EQ(a.name, "A-nor-androstane");
    EXPECT_LT(a.FindLocant("4", false, true), 0);
    EXPECT_TRUE(bonded(a, a.FindLocant("3", false, true), a.FindLocant("5", false, true)));

    std::string message;
    for (const char* name : {"D-homo-5alpha-androstane", "B-nor-5alpha-androstane"})
        EXPECT_TRUE(Convert(name, message)) << name << ": " << message;
}
