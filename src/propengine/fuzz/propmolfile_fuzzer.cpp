// libFuzzer target of the property engine's molfile reader: any input either
// reads, is refused (false) or fails a field conversion (EConvertError); what
// reads is split, completed with hydrogens and weighed, and the model must stay
// consistent throughout. A first molecule of fewer than 100 atoms then goes
// through ring and aromaticity perception, the nitro rule, the predicates and
// the group counters, which must leave the bonds symmetric.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "propengine/EngineErrors.h"
#include "propengine/LibraryState.h"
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

void Perceive(CDrawAction& m)
{
    if (m.LastAtom(1) - m.FirstAtom(1) + 1 >= 100) return;
    uint8_t overflow = 0;
    PerceiveAromaticity = 1;
    m.Analyza_najmensich_cyklov(1, overflow, 1);
    PerceiveAromaticity = 0;
    if (overflow != 0) return;
    Check(m.RingCount <= 40);
    // A pair bonded twice is refused by the reader, so no ring has two atoms.
    for (int r = 1; r <= m.RingCount; ++r) Check(m.RingSizes[r] >= 3 && m.RingSizes[r] <= 100);
    m.MarkNitroBonds(1);
    using Counter = int32_t (CBaseFunc::*)(uint8_t);
    static const Counter counters[] = {
        &CBaseFunc::C_TOTAL, &CBaseFunc::H_TOTAL, &CBaseFunc::F_ALIPHATIC, &CBaseFunc::Cl_AROMATIC,
        &CBaseFunc::OH_ALCOHOLS, &CBaseFunc::OH_PHENOLS, &CBaseFunc::O_NONRING, &CBaseFunc::O_ATTACHED_TO_BENZENE,
        &CBaseFunc::O_RING, &CBaseFunc::O_RING_FURAN, &CBaseFunc::CHO_ALIPHATIC, &CBaseFunc::CHO_AROMATIC,
        &CBaseFunc::CO_ALIPHATIC, &CBaseFunc::CO_AROMATIC, &CBaseFunc::COO_ALIPHATIC, &CBaseFunc::COO_AROMATIC,
        &CBaseFunc::COOH_ALIPHATIC, &CBaseFunc::COOH_AROMATIC, &CBaseFunc::NH2_ALIPHATIC, &CBaseFunc::NH_AROMATIC,
        &CBaseFunc::NITROGEN_ALIPHATIC, &CBaseFunc::NITROGEN_AROMATIC, &CBaseFunc::CN_ALIPHATIC,
        &CBaseFunc::CN_AROMATIC, &CBaseFunc::NO2_ALIPHATIC, &CBaseFunc::NO2_AROMATIC, &CBaseFunc::S_NONRING,
        &CBaseFunc::S_ATTACHED_TO_BENZENE, &CBaseFunc::S_RING, &CBaseFunc::SH_ALIPHATIC, &CBaseFunc::SH_AROMATIC};
    for (Counter counter : counters) Check((m.*counter)(1) >= 0);
    m.FIRST_ORDER_CONNECTIVITY_TERM(1);
    for (int32_t a = m.FirstAtom(1); a <= m.LastAtom(1); ++a) {
        std::string code;
        m.Okolie_atomu(1, a, code);
        Check(code.size() <= 18);
        m.Assign_Code_of_Atom(a, code);
        Check(code.size() == 3);
        m.Atom_is_in_pyridine(1, a);
        // Every bond code is the same seen from both atoms, except the nitro
        // rule's code 6, which it sets on the oxygen's first slot.
        const AtomRecord& atom = m.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount; ++k) {
            if (atom.BondTypes[k] == 6) continue;
            const AtomRecord& other = m.Atom(atom.Neighbours[k]);
            bool same = false;
            for (int j = 1; j <= other.NeighbourCount; ++j)
                same = same || (other.Neighbours[j] == a && (other.BondTypes[j] == atom.BondTypes[k] || other.BondTypes[j] == 6));
            Check(same);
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
    Perceive(molecule);
    return 0;
}
