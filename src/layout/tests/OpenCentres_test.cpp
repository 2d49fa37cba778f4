// Open centres after a layout: the layout itself may draw a quaternary carbon as an upright
// cross; the program's layout of structure records moves it off, so that no Fischer reading
// gives it R or S, and keeps the crosses a drawing had.
#include "layout/OpenCentres.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/StructRecords.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "layout/sdgException.h"
#include "perception/kvCIPLabeler.h"
#include "perception/tests/kvTestSmiles.h"

namespace {

// The centre's descriptor code: 2 (R) and 3 (S) are configured, 1 is none.
int CentreCode(kvMolecule& molecule, int16_t centre) {
    kvCIPLabeler labeler(&molecule, false, false);
    return labeler.AtomCode(centre);
}

// Bromochlorofluoromethanol, its centre atom 1: the layout's own answer is an upright cross.
TEST(OpenCentres, TheLayoutsCrossIsMovedOffAndReadsAsOpen) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("OC(F)(Cl)Br");
    ASSERT_TRUE(SDG_Run(m.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    ASSERT_TRUE(Layout_StandsAsCross(*m, 1)) << "the layout's coordinates are its own";
    const int before = CentreCode(*m, 1);
    EXPECT_TRUE(before == 2 || before == 3) << "a cross reads as a Fischer projection";
    const kvPoint2 at = m->AtomPos(1);

    EXPECT_EQ(Layout_UncrossOpenCentres(*m, nullptr), 1);
    EXPECT_FALSE(Layout_StandsAsCross(*m, 1));
    EXPECT_EQ(CentreCode(*m, 1), 1) << "no descriptor for an open centre";
    EXPECT_NEAR(std::hypot(m->AtomPos(1).x - at.x, m->AtomPos(1).y - at.y), 0.08 * std::sqrt(2.0), 1e-9)
        << "a little along a diagonal";
    for (int16_t a : {0, 2, 3, 4}) EXPECT_FALSE(Layout_StandsAsCross(*m, a)) << a;
    EXPECT_EQ(Layout_UncrossOpenCentres(*m, nullptr), 0) << "nothing left to move";
}

// A kept cross (a Fischer projection the drawing had) and a cross with a wedge stay as they are.
TEST(OpenCentres, KeptAndWedgedCrossesStay) {
    for (const bool wedged : {false, true}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("OC(F)(Cl)Br");
        const kvPoint2 cross[] = {{0, -1}, {0, 0}, {-1, 0}, {0, 1}, {1, 0}};
        for (int16_t a = 0; a < 5; ++a) m->SetAtomPos(a, cross[a]);
        if (wedged) m->GetBond(0)->SetGStereo(1, 1);
        EXPECT_EQ(Layout_StandsAsCross(*m, 1), !wedged);
        EXPECT_EQ(Layout_CrossedCentres(*m), (std::vector<bool>{false, !wedged, false, false, false}));
        EXPECT_EQ(Layout_UncrossOpenCentres(*m, [](int16_t a) { return a == 1; }), 0) << wedged;
        EXPECT_EQ(m->AtomPos(1).x, 0.0);
        EXPECT_EQ(Layout_UncrossOpenCentres(*m, nullptr), wedged ? 0 : 1);
    }
}

// What the program's commands lay out (Clean Structure, structures read without coordinates):
// the records come back without a cross at the open centre.
TEST(OpenCentres, StructureRecordsComeBackWithoutACross) {
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    StructRecords records;
    const struct {
        const char* symbol;
        int16_t element;
    } atoms[] = {{"O", 8}, {"C", 6}, {"F", 9}, {"Cl", 17}, {"Br", 35}};
    for (const auto& atom : atoms) records.atoms.push_back(AtomRecord{atom.symbol, atom.element, 0.0, 0.0, {}, 0, 0, 0, 0});
    for (int16_t i = 0; i < 4; ++i) {
        const int16_t other = i == 0 ? 0 : int16_t(i + 1);
        records.bonds.push_back(BondRecord{1, other, 1, 1});
        records.atoms[1].bonds.push_back(i);
        records.atoms[size_t(other)].bonds.push_back(i);
    }
    const SDG_RunFunction previous = StructRecords_SetLayout(nullptr);
    SDG_InstallForStructRecords();
    sdgException error;
    ASSERT_TRUE(StructRecords_CleanUp(records, kDeNovo, nullptr, nullptr, 300, 120, nullptr, nullptr, &error))
        << error.Message();
    StructRecords_SetLayout(previous);
    kvMolecule molecule;
    StructRecords_ToMolecule(records, molecule, nullptr);
    EXPECT_FALSE(Layout_StandsAsCross(molecule, 1));
    EXPECT_EQ(CentreCode(molecule, 1), 1);
}

} // namespace
