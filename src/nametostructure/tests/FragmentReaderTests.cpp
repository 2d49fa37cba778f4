// The linear fragment reader: atoms and bonds, ring closures and their text
// positions, bracket atoms, stereo marks, open locants and the error texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "nametostructure/FragmentReader.h"

namespace {

// Exercises the reader that turns a fragment text into a molecule, together with the helpers that
// cap open bonds and parse numbers. Tables of texts go through Read, which calls ReadFragment and
// gathers the molecule, the error text and the two position arrays into one Reading. The arrays
// start out filled with marker values, 99 and -7, so an entry the reader did not write stands out.
// Read copies the message before deleting the error object, which belongs to the caller. A refused
// text shows as a null molecule with its message in the error string.
struct Reading {
    std::unique_ptr<MolWithLocants> molecule;
    std::string error;
    std::vector<int16_t> positionAtoms;
    std::vector<int32_t> atomPositions;
};

Reading Read(const std::string& text, uint32_t options = 0) {
    Reading r;
    r.positionAtoms.assign(text.size() + 1, 99);
    r.atomPositions.assign(text.size() + 8, -7);
    kvErr* error = nullptr;
    r.molecule = ReadFragment(text.c_str(), options, r.atomPositions.data(), r.positionAtoms.data(), &error);
    if (error) r.error = error->Text();
    delete error;
    return r;
}

// Lists the orders by bond index, so a comparison also fixes the sequence in which the reader
// creates bonds. A ring bond is added when its second locant is read and therefore comes last.
std::vector<int> BondOrders(const kvMolecule& m) {
    std::vector<int> orders;
    for (int16_t b = 0; b < m.GetNB(); ++b)
        orders.push_back(m.GetBond(b)->GetOrder());
    return orders;
}

} // namespace

TEST(FragmentReader, AtomsBondsAndRings) {
    // Each row gives the atom count and the order of each bond. Order 6 is the aromatic code: the
    // closed ring c1ccccc1 gets six of them, while the open chain ccc gets plain 1, 1. In C1CC=1
    // the symbol before the closing digit sets the ring bond, giving 1, 1, 2. Inside brackets the
    // digits 12 form one locant, so [C12]CCC[C12] has four chain bonds and one closing bond.
    struct Case {
        const char* text;
        int atoms;
        std::vector<int> orders;
    } cases[] = {
        {"c1ccccc1", 6, {6, 6, 6, 6, 6, 6}},
        {"ccc", 3, {1, 1}},
        {"C1CC1", 3, {1, 1, 1}},
        {"C=1CC1", 3, {1, 1, 1}},
        {"C1CC=1", 3, {1, 1, 2}},
        {"C%12CC%12", 3, {1, 1, 1}},
        {"[C12]CCC[C12]", 5, {1, 1, 1, 1, 1}},
        {"C(=O)O", 3, {2, 1}},
        {"C(C)(C)C", 4, {1, 1, 1}},
        {"C=[N]", 2, {2}},
        {"C=(O)", 2, {1}},
        {"C.C", 2, {}},
        {"ClCBr", 3, {1, 1}},
        {"[se]1cccc1", 5, {6, 6, 6, 6, 6}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        const Reading r = Read(c.text);
        ASSERT_TRUE(r.molecule) << c.text << ": " << r.error;
        EXPECT_EQ(r.molecule->GetNA(), c.atoms) << c.text;
        EXPECT_EQ(BondOrders(*r.molecule), c.orders) << c.text;
        EXPECT_FALSE(r.molecule->HasLocants()) << c.text;
    }
    // Each neighbour hangs from atom 0, because the reader returns to the branching atom after a
    // closing parenthesis. The new atom is stored first in the bond and the earlier one second, so
    // GetAtom2 is 0 for all three bonds.
    const Reading branched = Read("C(C)(C)C");
    for (int16_t b = 0; b < 3; ++b)
        EXPECT_EQ(branched.molecule->GetBond(b)->GetAtom2(), 0) << b;
    EXPECT_EQ(Read("[se]1cccc1").molecule->GetAtom(0)->GetType(), 34);
    EXPECT_EQ(Read("ClCBr").molecule->GetAtom(2)->GetType(), 35);
}

TEST(FragmentReader, TextPositionsOfAtomsAndRingBonds) {
    // The two arrays are inverse maps. Atoms 0, 1 and 2 sit at characters 0, 2 and 3, and
    // characters 1 and 4, the ring digits, map to -1 because no atom starts there.
    const Reading r = Read("C1CC1");
    ASSERT_TRUE(r.molecule);
    EXPECT_EQ((std::vector<int32_t>(r.atomPositions.begin(), r.atomPositions.begin() + 3)),
              (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ((std::vector<int16_t>(r.positionAtoms.begin(), r.positionAtoms.begin() + 5)),
              (std::vector<int16_t>{0, -1, 1, 2, -1}));

    // The reader's own record of the closing bond: the two locant positions.
    MolWithLocants m;
    SmilesReader reader(&m, "C1CC1", 0, nullptr, nullptr);
    reader.Read();
    ASSERT_EQ(reader.RingBondPositions().size(), 1u);
    // Bonds 0 and 1 are the chain, so the closing bond has index 2. Its pair holds the characters
    // of the opening and closing digits, 1 and 4.
    EXPECT_EQ(reader.RingBondPositions().begin()->first, 2);
    EXPECT_EQ(reader.RingBondPositions().begin()->second, std::make_pair(1, 4));

    // Positions inside a branch count from the start of the whole text.
    const Reading branch = Read("CC(=O)N");
    EXPECT_EQ(branch.positionAtoms[4], 2);
    EXPECT_EQ(branch.positionAtoms[6], 3);
}

TEST(FragmentReader, OpenLocants) {
    // In lenient mode an unpaired locant becomes an extra atom of type kFragmentLocantCap instead
    // of an error. For CC1 the cap is atom 2, joined to the last carbon by bond 1.
    const Reading lenient = Read("CC1", kFragmentLenient);
    ASSERT_TRUE(lenient.molecule) << lenient.error;
    ASSERT_EQ(lenient.molecule->GetNA(), 3);
    EXPECT_EQ(lenient.molecule->GetAtom(2)->GetType(), kFragmentLocantCap);
    EXPECT_EQ(lenient.molecule->FindBond(1, 2), 1);
    EXPECT_FALSE(lenient.molecule->HasLocants());

    struct Case {
        const char* text;
        const char* error;
    } strict[] = {
        {"CC1", "Unpaired ring closure locant: '1'"},
        {"C1CC%01", "Unpaired ring closure locant: '01'"},
    };
    for (const Case& c : strict) {
        const Reading r = Read(c.text);
        EXPECT_FALSE(r.molecule) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    // Locants are matched as written, so 1 and 01 do not pair. Three carbons plus one cap for each
    // open locant make five atoms.
    EXPECT_EQ(Read("C1CC%01", kFragmentLenient).molecule->GetNA(), 5);
}

TEST(FragmentReader, BracketAtoms) {
    // Mass 0 means no isotope was written. The valence field holds the valence plus one, with 0
    // for unset: [CH2] gives 2 + 1 = 3 and [NH4+] gives 4 + 1 = 5. The four hydrogens of [13CH4]
    // are carbon's default, so its field stays 0.
    struct Case {
        const char* text;
        int type, mass, charge, valence;
    } cases[] = {
        {"[13CH4]", 6, 13, 0, 0}, {"[CH2]", 6, 0, 0, 3},
        {"[NH4+]", 7, 0, 1, 5},   {"[O-2]", 8, 0, -2, 0},
        {"[N++]", 7, 0, 2, 0},    {"C+", 6, 0, 1, 0},
        {"[2H]", 1, 2, 0, 0},     {"[*]", kFragmentAnyAtom, 0, 0, 0},
        {"[Na+]", 11, 0, 1, 0},   {"[Fe+3]", 26, 0, 3, 0},
    };
    for (const Case& c : cases) {
        const Reading r = Read(c.text);
        ASSERT_TRUE(r.molecule) << c.text << ": " << r.error;
        ASSERT_GE(r.molecule->GetNA(), 1) << c.text;
        const kvAtom* a = r.molecule->GetAtom(0);
        EXPECT_EQ(a->GetType(), c.type) << c.text;
        EXPECT_EQ(a->GetMass(), c.mass) << c.text;
        EXPECT_EQ(a->GetCharge(), c.charge) << c.text;
        EXPECT_EQ(a->GetValence(), c.valence) << c.text;
    }
    // A bonded bracket carbon with the default valence loses the field.
    EXPECT_EQ(Read("C[CH2]C").molecule->GetAtom(1)->GetValence(), 0);
}

TEST(FragmentReader, StereoMarks) {
    // Code 2 stands for references on opposite sides of the double bond and code 1 for the same
    // side. A mark between two double bonds serves both: the middle slash of C/C=C/C=C/C helps to
    // set each of them, giving 2, 2.
    struct Case {
        const char* text;
        std::vector<int> bondCodes; // per double bond, in bond order
    } cases[] = {
        {"F/C=C/F", {2}},      {"F/C=C\\F", {1}}, {"C/C=C/C=C/C", {2, 2}},
        {"F/C(/Cl)=C/F", {2}}, {"F\\C=C/F", {1}},
    };
    for (const Case& c : cases) {
        const Reading r = Read(c.text);
        ASSERT_TRUE(r.molecule) << c.text << ": " << r.error;
        std::vector<int> codes;
        for (int16_t b = 0; b < r.molecule->GetNB(); ++b)
            if (r.molecule->GetBond(b)->GetOrder() == 2)
                codes.push_back(r.molecule->GetBond(b)->GetExtSter());
        EXPECT_EQ(codes, c.bondCodes) << c.text;
        for (int16_t b = 0; b < r.molecule->GetNB(); ++b)
            EXPECT_NE(r.molecule->GetBond(b)->GetOrder(), 4) << c.text;
    }
    const int left = Read("[C@H](F)(Cl)Br").molecule->GetAtom(0)->GetExtSter();
    const int right = Read("[C@@H](F)(Cl)Br").molecule->GetAtom(0)->GetExtSter();
    // The test leaves open which mark gets which code. Since left is 1 or 2 and the sum is 3,
    // right must be the other one.
    EXPECT_TRUE(left == 1 || left == 2) << left;
    EXPECT_EQ(left + right, 3);
    // A stereo carbon keeps no valence field; a ring closure counts at the
    // place of its locant.
    EXPECT_EQ(Read("[C@H](F)(Cl)Br").molecule->GetAtom(0)->GetValence(), 0);
    // Swapping @ and @@ must swap codes 1 and 2, hence the subtraction from 3. Two unset centres
    // would fail, as 0 is not 3 - 0.
    EXPECT_EQ(Read("F[C@H]1CCCO1").molecule->GetAtom(1)->GetExtSter(),
              3 - Read("F[C@@H]1CCCO1").molecule->GetAtom(1)->GetExtSter());
}

TEST(FragmentReader, Errors) {
    // Messages are compared word for word, so a change of wording in the reader must be repeated
    // here. Three mistakes share the misplaced locant message: C11 would bond an atom to itself,
    // C1C1 would bond two atoms already joined, and 1CC1 has no atom before its first locant.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {")", "Missing opening parenthesis"},
        {"C(C", "Missing closing parenthesis in: \"(C\""},
        {"[C", "Unmatched '['"},
        {"[C[C]]", "Unmatched '['"},
        {"C]", "Unmatched ']'"},
        {"Xx", "Unrecognized element: \"X\""},
        {"[Xyz]", "Unrecognized element: Xyz]"},
        {"=C", "Misplaced bond order: =C"},
        {"[C/C]", "Unexpected \"/\""},
        {"C@", "Unexpected \"@\""},
        {"+", "Unexpected charge -- must follow an atom"},
        {"C?", "Unexpected character: \"?\""},
        {"F/C=C", "Extraneous db stereo mark"},
        {"F/C(\\Cl)=C/F", "Conflicting double bond stereochemistry"},
        {"C11", "Misplaced ring closure locant: 1"},
        {"C1C1", "Misplaced ring closure locant: 1"},
        {"1CC1", "Misplaced ring closure locant: 1"},
        {"[C+200]", "Charge out of range: +200"},
        {"[CH999]", "Hydrogen count out of range: 999"},
    };
    for (const Case& c : cases) {
        const Reading r = Read(c.text);
        EXPECT_FALSE(r.molecule) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    // Deep branch nesting is refused, not recursed into without end.
    std::string deep = "C";
    for (int i = 0; i < 5000; ++i)
        deep += "(C";
    // Closing all 5000 branches keeps the parentheses balanced, so depth is the only reason left
    // to refuse the text.
    deep += std::string(5000, ')');
    EXPECT_EQ(Read(deep).error, "Branches nested too deeply");
    // So is a text of more atoms than a fragment may have; one fewer reads.
    EXPECT_EQ(Read(std::string(SmilesReader::kMaxAtoms + 1, 'C')).error, "Too many atoms");
    EXPECT_EQ(Read(std::string(SmilesReader::kMaxAtoms, 'C')).molecule->GetNA(), SmilesReader::kMaxAtoms);
}

TEST(FragmentReader, ErrorDispositions) {
    // The last argument decides how a failure is reported: Discard just returns null, Throw raises
    // kvErr2. A good text returns its molecule under Throw as well. Null is accepted for both
    // position arrays when the caller does not want them.
    EXPECT_FALSE(ReadFragment(")", 0, nullptr, nullptr, kvErr_Discard));
    EXPECT_THROW(ReadFragment(")", 0, nullptr, nullptr, kvErr_Throw), kvErr2);
    EXPECT_TRUE(ReadFragment("CC", 0, nullptr, nullptr, kvErr_Throw));
}

TEST(FragmentReader, BracketDanglingBonds) {
    // The text is edited in place. With option 1 an open bond at either end gets an any-atom cap,
    // so a lone - becomes [*]-[*], and with option 0 #N stays as it is. A leading / is a stereo
    // mark and is not capped.
    struct Case {
        const char* text;
        uint32_t options;
        const char* result;
    } cases[] = {
        {"=O", 1, "[*]=O"},      {"CCC-", 1, "CCC-[*]"}, {"/C", 1, "/C"},     {"", 1, ""},
        {"-C-", 1, "[*]-C-[*]"}, {"#N", 0, "#N"},        {"-", 1, "[*]-[*]"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        BracketDanglingBonds(text, c.options);
        EXPECT_EQ(text, c.result) << c.text;
    }
    // The cap is what makes such a text readable: a leading bond symbol is otherwise refused as a
    // misplaced bond order. Once capped, the any-atom is atom 0 and the double bond survives.
    std::string capped = "=O";
    BracketDanglingBonds(capped, 1);
    const Reading r = Read(capped);
    ASSERT_TRUE(r.molecule) << r.error;
    EXPECT_EQ(r.molecule->GetAtom(0)->GetType(), kFragmentAnyAtom);
    EXPECT_EQ(r.molecule->GetBond(0)->GetOrder(), 2);
}

TEST(FragmentReader, FragmentNumbers) {
    // On success the cursor moves past all the digits, leading zeros included: 007 gives 7 and
    // moves 3. Without a digit neither the cursor nor the value changes, which the preset -5
    // shows.
    struct Case {
        const char* text;
        bool read;
        long value;
        size_t moved;
    } cases[] = {{"12x", true, 12, 2}, {"x", false, -5, 0}, {"007", true, 7, 3}, {"", false, -5, 0}};
    for (const Case& c : cases) {
        const char* cursor = c.text;
        long value = -5;
        EXPECT_EQ(ReadFragmentNumber(cursor, value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(size_t(cursor - c.text), c.moved) << c.text;
    }
}
