// Wedge placement, and the stereo readings of reference wedge drawings.
#include "perception/kvWedges.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "perception/kvStereo.h"
#include "perception/tests/kvStereoFixtures.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// A line-notation molecule with the given positions for its first atoms
// (the rest stay at the origin offset by their index).
std::unique_ptr<kvMolecule> Placed(const char* smiles, std::initializer_list<kvPoint2> xy) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
    int16_t i = 0;
    for (const kvPoint2& p : xy)
        m->SetAtomPos(i++, p);
    // Atoms without a given position get distinct points on a falling diagonal, for instance atom
    // 6 at (11, -3), so that no two of them coincide.
    for (; i < m->GetNA(); ++i)
        m->SetAtomPos(i, {5.0 + i, 3.0 - i});
    return m;
}

std::vector<int32_t> Codes(const kvMolecule& m, std::initializer_list<std::pair<int16_t, int>> set) {
    // Holds one entry per atom, as kvPlaceWedges is handed it; atoms that are not named keep 0,
    // meaning no configuration asked for.
    std::vector<int32_t> codes(size_t(m.GetNA()), 0);
    for (const auto& [atom, code] : set)
        codes[size_t(atom)] = code;
    return codes;
}

int Perceived(kvMolecule& m, int16_t atom) {
    // A result kept from before the last wedge change would answer for the old drawing, so it is
    // dropped first. The value -1 stands for no result at all, as distinct from code 0.
    m.DiscardPerception();
    kvStereoResult* r = m.PerceiveStereo();
    return r ? r->AtomStereo(atom) : -1;
}

// Lists bonds in rising index order, so the tests can compare it with an exact vector.
std::vector<int16_t> WedgedBonds(const kvMolecule& m) {
    std::vector<int16_t> out;
    for (int16_t b = 0; b < m.GetNB(); ++b)
        if (m.GetBond(b)->GetGStereo() != 0) out.push_back(b);
    return out;
}

// The centre's bonds are 0 to the methyl, 1 to the ethyl and 3 to the ring, and the end methyl has
// to be chosen. Both codes must land on that same bond, so the code may change only the wedge's
// direction, not its place.
TEST(PlaceWedges, LowestScoredBondCarriesTheWedge) {
    // Centre 1 with methyl 0, ethyl 2-3 and cyclohexyl 4-9.
    for (int code : {1, 2}) {
        auto m = Placed("CC(CC)C1CCCCC1", {{-1, 0},
                                           {0, 0},
                                           {0.5, 0.87},
                                           {1.5, 0.87},
                                           {0.5, -0.87},
                                           {1.5, -0.87},
                                           {2, -1.73},
                                           {1.5, -2.6},
                                           {0.5, -2.6},
                                           {0, -1.73}});
        // Stereo is perceived before the wedges are placed, an order that the other kvPlaceWedges
        // tests here keep as well.
        m->PerceiveStereo();
        const std::vector<int32_t> codes = Codes(*m, {{1, code}});
        kvPlaceWedges(m.get(), nullptr, 2, &codes);
        EXPECT_EQ(WedgedBonds(*m), std::vector<int16_t>{0}) << "code " << code;
        // The text creates bond 0 from atom 0 to atom 1, so placing the wedge also has to turn the
        // bond round to start at the centre.
        EXPECT_EQ(m->GetBond(0)->GetAtom1(), 1) << "narrow end at the centre";
        EXPECT_EQ(Perceived(*m, 1), code) << "code " << code;
    }
}

TEST(PlaceWedges, AdjacentCentresAvoidTheSharedBond) {
    // Centres 1 and 3, joined by bond 2.
    auto m = Placed("CC(Cl)C(Br)C", {{-1, 0.5}, {0, 0}, {0, -1}, {1, 0.5}, {1, 1.5}, {2, 0}});
    m->PerceiveStereo();
    // The two centres ask for different codes, so a mix-up between them would show in the final
    // readings.
    const std::vector<int32_t> codes = Codes(*m, {{1, 1}, {3, 2}});
    kvPlaceWedges(m.get(), nullptr, 2, &codes);
    const int16_t shared = m->GetCTab()->BondBetween(1, 3);
    // A wedge on the shared bond could affect the reading at both of its ends. Each centre
    // therefore gets a wedge on a bond of its own, two in total.
    EXPECT_EQ(m->GetBond(shared)->GetGStereo(), 0);
    EXPECT_EQ(WedgedBonds(*m).size(), 2u);
    EXPECT_EQ(Perceived(*m, 1), 1);
    EXPECT_EQ(Perceived(*m, 3), 2);
}

TEST(PlaceWedges, KeepsOrReplacesDrawnWedges) {
    auto drawn = [] {
        auto m = Placed("CC(CC)Cl", {{-1, 0}, {0, 0}, {0.5, 0.87}, {1.5, 0.87}, {0.5, -0.87}});
        m->GetBond(1)->SetGStereo(kvGStereo_Up, 1); // towards the ethyl
        return m;
    };
    auto keep = drawn();
    // The code is read from the drawing, so the test does not depend on which of the two this
    // wedge happens to show.
    const int shown = Perceived(*keep, 1);
    // The 3 - shown used further down swaps 1 and 2 and has no meaning for other codes, so the
    // drawn centre must have a defined one.
    ASSERT_TRUE(kvStereo_IsTetrahedralType(shown));
    const std::vector<int32_t> codes = Codes(*keep, {{1, shown}});
    kvPlaceWedges(keep.get(), nullptr, 2 | kvWedgeOption::KeepMatchingWedges, &codes);
    EXPECT_EQ(WedgedBonds(*keep), std::vector<int16_t>{1}) << "matching wedge kept";

    // Asked for the other code, the drawn wedge is not kept; its bond, now
    // the cheapest, carries the new wedge.
    auto replace = drawn();
    replace->PerceiveStereo();
    const std::vector<int32_t> other = Codes(*replace, {{1, 3 - shown}});
    kvPlaceWedges(replace.get(), nullptr, 2 | kvWedgeOption::KeepMatchingWedges, &other);
    // Only the bond is the same as before. The reading below proves that the wedge on it now shows
    // the opposite configuration.
    EXPECT_EQ(WedgedBonds(*replace), std::vector<int16_t>{1});
    EXPECT_EQ(Perceived(*replace, 1), 3 - shown);
}

TEST(SetWedgesForParity, RepairsOnceAndRespectsConsistentForeignWedges) {
    // Two wedges from the centre that both show the wrong configuration.
    kvtest::Drawing d;
    // The four neighbours lie on the axes around the centre, which is atom 0. Bonds 0 and 2 point
    // in opposite directions and are both Up, so they agree with each other on code 2 while code 1
    // is asked for.
    const int16_t c = d.Atom(6, 0, 0);
    const int16_t f = d.Atom(9, 1, 0), cl = d.Atom(17, 0, 1), br = d.Atom(35, -1, 0), i = d.Atom(53, 0, -1);
    d.Bond(c, f, 1, kvGStereo_Up);
    d.Bond(c, cl);
    d.Bond(c, br, 1, kvGStereo_Up);
    d.Bond(c, i);
    ASSERT_EQ(Perceived(*d.mol, c), 2);
    // Starts as null so that the check after the call proves a warning was stored.
    kvErr* err = nullptr;
    kvSetWedgesForParity(d.mol.get(), c, 1, false, &err);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Code(), 2055);
    EXPECT_EQ(err->Text(), "Repaired wedge/hash environment of bond 0 to stereoatom 0");
    // Both wedges had to change, yet only the first, bond 0, is named and no second warning is
    // chained behind it.
    EXPECT_EQ(err->GetCause(), nullptr) << "one warning per call";
    // The stored warning belongs to the caller, who has to delete it.
    delete err;
    EXPECT_EQ(Perceived(*d.mol, c), 1);

    // A foreign wedge (narrow end at the neighbour) that already shows the code.
    kvtest::Drawing g;
    const int16_t gc = g.Atom(6, 0, 0);
    const int16_t gf = g.Atom(9, 1, 0);
    // The fluorine is given as the bond's first atom, which puts the narrow end there and leaves
    // the centre at the wide end.
    g.Bond(gf, gc, 1, kvGStereo_Up);
    g.Bond(gc, g.Atom(17, 0, 1));
    g.Bond(gc, g.Atom(35, -1, 0));
    g.Bond(gc, g.Atom(53, 0, -1));
    const int code = Perceived(*g.mol, gc);
    ASSERT_TRUE(kvStereo_IsTetrahedralType(code));
    kvSetWedgesForParity(g.mol.get(), gc, code, false, kvErr_Throw);
    // The wedge must stay on its bond with the fluorine still first: a code that is already shown
    // is no reason to redraw it from the centre.
    EXPECT_EQ(WedgedBonds(*g.mol), std::vector<int16_t>{0});
    EXPECT_EQ(g->GetBond(0)->GetAtom1(), gf);
}

TEST(FlipCentreWedge, OneWedgeFlipsTwoDoNot) {
    kvtest::Drawing d;
    const int16_t c = d.Atom(6, 0, 0);
    d.Bond(c, d.Atom(9, 1, 0), 1, kvGStereo_Up);
    d.Bond(c, d.Atom(17, 0, 1));
    d.Bond(c, d.Atom(35, -1, 0));
    d.Bond(c, d.Atom(53, 0, -1));
    ASSERT_EQ(Perceived(*d.mol, c), 2);
    // Turning the only wedge from Up to Down mirrors the centre, so code 2 becomes 1.
    EXPECT_TRUE(kvFlipCentreWedge(d.mol.get(), c));
    EXPECT_EQ(Perceived(*d.mol, c), 1);

    // A second wedge at the centre makes the call refuse. Bond 0 is then expected to be Down, not
    // Up, because the first, successful call had already flipped it.
    d->GetBond(2)->SetGStereo(kvGStereo_Up, c);
    EXPECT_FALSE(kvFlipCentreWedge(d.mol.get(), c));
    EXPECT_EQ(d->GetBond(0)->GetGStereo(), kvGStereo_Down) << "nothing changed";
}

// --- Reference drawings -----------------------------------------------------------------

struct ReferenceDrawing {
    std::string name;
    std::unique_ptr<kvMolecule> mol;
    // Maps an atom index to its expected code, and the next map does the same for bond indices. An
    // entry that is missing means that no stereo is expected there.
    std::map<int, int> centres;
    std::map<int, int> doubleBonds;
};

std::map<std::string, std::string> Fields(const std::string& line, std::string& name) {
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::getline(in, name, '\t');
    for (std::string field; std::getline(in, field, '\t');) {
        // The field is split at its first '='. Without one, find gives npos and npos + 1 wraps to
        // 0, so the whole field becomes both key and value.
        const size_t eq = field.find('=');
        out[field.substr(0, eq)] = field.substr(eq + 1);
    }
    return out;
}

// Splits twice: "0:1;3:2" with ';' gives {0,1} and {3,2}. All values come back as doubles, so
// callers cast indices and codes themselves. Empty text gives no records.
std::vector<std::vector<double>> Records(const std::string& text, char sep) {
    std::vector<std::vector<double>> out;
    std::istringstream in(text);
    for (std::string rec; std::getline(in, rec, sep);) {
        std::vector<double> values;
        std::istringstream r(rec);
        for (std::string v; std::getline(r, v, ':');)
            values.push_back(std::stod(v));
        out.push_back(values);
    }
    return out;
}

std::vector<ReferenceDrawing> ReadReferenceDrawings() {
    std::vector<ReferenceDrawing> out;
    // A file that cannot be opened gives an empty list and no error; the size check in the first
    // test below is what notices it.
    std::ifstream in(SKELVANE_PERCEPTION_TEST_DATA "/stereo_rdkit.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        ReferenceDrawing ref;
        auto fields = Fields(line, ref.name);
        kvtest::Drawing d;
        // Atoms go in before bonds, since bond records refer to them by index. An atom record is
        // element, x, y; a bond record is two atoms, order and wedge. A key missing from the line
        // reads as empty text and adds nothing.
        for (const auto& a : Records(fields["atoms"], ';'))
            d.Atom(int(a[0]), a[1], a[2]);
        for (const auto& b : Records(fields["bonds"], ';'))
            d.Bond(int16_t(b[0]), int16_t(b[1]), int(b[2]), int(b[3]));
        for (const auto& c : Records(fields["centres"], ','))
            ref.centres[int(c[0])] = int(c[1]);
        for (const auto& c : Records(fields["double"], ','))
            ref.doubleBonds[int(c[0])] = int(c[1]);
        ref.mol = std::move(d.mol);
        out.push_back(std::move(ref));
    }
    return out;
}

int DefinedOrZero(int code) {
    // The reference lists just the defined configurations, so every other code counts as none
    // before the comparison.
    return kvStereo_IsTetrahedralType(code) ? code : 0;
}

TEST(ReferenceDrawings, ParitiesAndDoubleBondsMatch) {
    std::vector<ReferenceDrawing> refs = ReadReferenceDrawings();
    ASSERT_GE(refs.size(), 25u);
    for (ReferenceDrawing& ref : refs) {
        kvStereoResult* r = ref.mol->PerceiveStereo();
        ASSERT_NE(r, nullptr) << ref.name;
        // Walks all atoms, not only the listed ones, so a centre found where the reference has
        // none fails too.
        for (int16_t a = 0; a < ref.mol->GetNA(); ++a) {
            const auto it = ref.centres.find(a);
            EXPECT_EQ(DefinedOrZero(r->AtomStereo(a)), it == ref.centres.end() ? 0 : it->second)
                << ref.name << " atom " << a;
        }
        for (int16_t b = 0; b < ref.mol->GetNB(); ++b) {
            const auto it = ref.doubleBonds.find(b);
            EXPECT_EQ(DefinedOrZero(r->BondStereo(b)), it == ref.doubleBonds.end() ? 0 : it->second)
                << ref.name << " bond " << b;
        }
    }
}

// Clearing the wedges and placing them again for the perceived codes
// reproduces every centre.
TEST(ReferenceDrawings, PlacedWedgesRoundTrip) {
    for (ReferenceDrawing& ref : ReadReferenceDrawings()) {
        // A drawing without centres has no wedge to place again.
        if (ref.centres.empty()) continue;
        kvMolecule& m = *ref.mol;
        // The codes come from the reference data and not from perception, so a misread drawing
        // cannot confirm itself.
        std::vector<int32_t> codes(size_t(m.GetNA()), 0);
        for (const auto& [atom, parity] : ref.centres)
            codes[size_t(atom)] = parity;
        for (int16_t b = 0; b < m.GetNB(); ++b)
            m.GetBond(b)->SetGStereo(0);
        // The wedges have just been cleared, so perception starts afresh on the bare drawing
        // before new ones are placed.
        m.DiscardPerception();
        m.PerceiveStereo();
        kvPlaceWedges(&m, nullptr, 2, &codes);
        // Drops the result taken from the bare drawing; the codes below then have to come from the
        // newly placed wedges.
        m.DiscardPerception();
        kvStereoResult* r = m.PerceiveStereo();
        ASSERT_NE(r, nullptr) << ref.name;
        for (const auto& [atom, parity] : ref.centres)
            EXPECT_EQ(r->AtomStereo(int16_t(atom)), parity) << ref.name << " atom " << atom;
    }
}

} // namespace
