// libFuzzer target of the property engine's molfile reader: any input either
// reads, is refused (false) or fails a field conversion (EConvertError); what
// reads is split, completed with hydrogens and weighed, and the model must stay
// consistent throughout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "propengine/EngineErrors.h"
#include "propengine/Molecule.h"

using namespace propengine;

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void CheckConsistent(const CMolUnit& m)
{
    Check(m.MoleculeCount >= 0 && m.MoleculeCount <= kMaxMolecules);
    Check(m.MoleculeEnds[0] == 0);
    for (int k = 1; k <= m.MoleculeCount; ++k) Check(m.MoleculeEnds[k - 1] <= m.MoleculeEnds[k]);
    Check(m.MoleculeEnds[m.MoleculeCount] == m.AllocatedAtoms);
    for (int k = 1; k <= m.MoleculeCount; ++k) {
        for (int32_t a = m.FirstAtom(k); a <= m.LastAtom(k); ++a) {
            const AtomRecord& atom = m.Atom(a);
            Check(atom.NeighbourCount <= kMaxNeighbours);
            for (int i = 1; i <= atom.NeighbourCount; ++i) {
                const int32_t b = atom.Neighbours[i];
                Check(b >= m.FirstAtom(k) && b <= m.LastAtom(k));
                const AtomRecord& other = m.Atom(b);
                bool back = false;
                for (int j = 1; j <= other.NeighbourCount; ++j)
                    back = back || (other.Neighbours[j] == a && other.BondOrders[j] == atom.BondOrders[i]);
                Check(back);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CDrawAction molecule;
    molecule.DelAllAtoms();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool read = false;
    try {
        read = molecule.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text);
    } catch (const EConvertError&) {
        Check(molecule.AllocatedAtoms == 0 && molecule.MoleculeCount == 0);
        return 0;
    }
    if (!read) {
        Check(molecule.AllocatedAtoms == 0 && molecule.MoleculeCount == 0);
        return 0;
    }
    CheckConsistent(molecule);
    molecule.Rozklad();
    CheckConsistent(molecule);
    molecule.AddHydrogens_2D(1);
    CheckConsistent(molecule);
    molecule.MOL_WEIGTH(1);
    return 0;
}
