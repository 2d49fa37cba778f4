// Stereo perception of a molecule that holds a delocalised pseudo-atom, whose
// type code has no periodic-table entry.
#include "core/kvMolecule.h"
#include "perception/kvStereo.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

TEST(SymmetryPseudoAtoms, StereoOfAMoleculeWithADelocalisedSystem) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1=CC=CC=C1C=CC");
    for (int16_t i = 0; i < m->GetNA(); ++i)
        m->SetAtomPos(i, {double(i), double(i % 2)});
    kvSet ring(m->GetNB());
    ring.AddRange(0, 5);
    ASSERT_GE(m->AddDelocAtom(ring, 0, kvErr_Discard), 0);
    ASSERT_NE(m->PerceiveStereo(kvErr_Throw), nullptr);
}
