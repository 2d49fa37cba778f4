/*
 * Manages the lifetime of the atom records and of the ring perception sets. NewAtom extends the
 * run of records after AllocatedAtoms and DelAtom shortens it from the same end, while Atom gives
 * checked access and throws on an empty entry. Neither NewAtom nor DelAtom adjusts MoleculeEnds,
 * so their callers must keep the molecule bounds in step.
 */
#include "propengine/Molecule.h"

#include <stdexcept>
#include <string>

namespace propengine {

CMolecule::CMolecule() : Atoms(kMaxAtoms + 1) {}

AtomRecord& CMolecule::Atom(int32_t i)
{
    if (i < 1 || i > kMaxAtoms || !Atoms[i]) throw std::out_of_range("no atom " + std::to_string(i));
    return *Atoms[i];
}

const AtomRecord& CMolecule::Atom(int32_t i) const
{
    if (i < 1 || i > kMaxAtoms || !Atoms[i]) throw std::out_of_range("no atom " + std::to_string(i));
    return *Atoms[i];
}

CBaseUnit::CBaseUnit() { CreatePhysChem(); }

CBaseUnit::~CBaseUnit()
{
    DelAtom(AllocatedAtoms);
    MoleculeCount = 0;
    DestroyPhysChem();
}

bool CBaseUnit::CreatePhysChem()
{
    // Sets that already exist keep their contents, so a repeated call changes nothing; the extra
    // element makes index count usable.
    auto allocate = [](std::unique_ptr<ByteSet[]>& sets, int count) {
        if (!sets) sets = std::make_unique<ByteSet[]>(count + 1);
    };
    allocate(AtomRingBonds, 100);
    allocate(FundamentalCycles, 40);
    allocate(SystemRings, 20);
    allocate(Rings, 40);
    allocate(RingSystems, 40);
    allocate(Cycles, 255);
    return true;
}

void CBaseUnit::DestroyPhysChem()
{
    AtomRingBonds.reset();
    FundamentalCycles.reset();
    SystemRings.reset();
    Rings.reset();
    RingSystems.reset();
    Cycles.reset();
}

bool CBaseUnit::NewAtom(int32_t n)
{
    if (n <= 0) return true;
    // Subtracting keeps a huge n from overflowing a sum: with 1998 atoms allocated, 2 more fit and
    // 3 are refused.
    if (n > kMaxAtoms - AllocatedAtoms) return false;
    // Allocate first, so that a failed allocation leaves the model as it was.
    std::vector<std::unique_ptr<AtomRecord>> fresh;
    for (int32_t i = AllocatedAtoms + 1; i <= AllocatedAtoms + n; ++i)
        if (!Atoms[i]) fresh.push_back(std::make_unique<AtomRecord>());
    size_t next = 0;
    for (int32_t i = AllocatedAtoms + 1; i <= AllocatedAtoms + n; ++i) {
        if (Atoms[i])
            *Atoms[i] = AtomRecord{};
        else
            Atoms[i] = std::move(fresh[next++]);
    }
    AllocatedAtoms += n;
    return true;
}

void CBaseUnit::DelAtom(int32_t n)
{
    // An n above AllocatedAtoms simply empties the table.
    for (int32_t k = 0; k < n && AllocatedAtoms >= 1; ++k) {
        Atoms[AllocatedAtoms].reset();
        --AllocatedAtoms;
    }
}

void CBaseUnit::DelAllAtoms()
{
    DelAtom(AllocatedAtoms);
    // The old MoleculeCount bounds this loop, so it is zeroed only afterwards.
    for (int32_t k = 1; k <= MoleculeCount; ++k) MoleculeEnds[k] = 0;
    MoleculeCount = 0;
}

} // namespace propengine
