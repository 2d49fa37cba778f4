/*
 * Keeps a copy of the structure as read and rebuilds the engine's working structure from it for
 * either component. Separate must run first, since Load, Atoms and NameSecond work from the copy
 * and the set first_. Load overwrites the engine state but not the copy, so it can be called again
 * for the other component.
 */
#include "naming/ComponentPair.h"

#include <cstring>

#include "naming/MolfileReader.h"
#include "naming/StructureChecks.h"

namespace tavlex {

namespace {

constexpr int32_t kTwoComponentsTooComplex = 267;
constexpr size_t kMatrixCells = size_t(kMaxAtoms) * kMaxAtoms;

bool IsChargeCode(uint8_t code) {
    return code == 1 || code == 2 || (code >= 8 && code <= 14);
}

} // namespace

void ComponentPair::Separate() {
    const EngineState& s = Engine();
    atomCount_ = s.AtomCount;
    element_ = s.AtomElement;
    chargeValence_ = s.AtomChargeValence;
    chargeRead_ = s.AtomChargeRead;
    centre_ = s.CentreDescriptor;
    doubleBond_ = s.DoubleBondDescriptor;
    bonds_.assign(kMatrixCells, 0);
    if (s.BondMatrix) std::memcpy(bonds_.data(), s.BondMatrix, kMatrixCells);
    AtomSet all;
    for (int k = 1; k <= atomCount_; ++k)
        all.Add(k);
    first_.Clear();
    if (atomCount_) MarkComponent(1, all, first_);
}

AtomSet ComponentPair::Atoms(int component) const {
    AtomSet set;
    for (int k = 1; k <= atomCount_; ++k)
        if (first_.Has(k) == (component == 0)) set.Add(k);
    return set;
}

void ComponentPair::NameSecond(int component) {
    // Component 1 is already second; for component 0 the set is replaced by its complement, which
    // swaps the two.
    if (component == 0) first_ = Atoms(1);
}

bool ComponentPair::Load(int component) const {
    EngineState& s = Engine();
    s.AtomCount = atomCount_;
    s.InputAtomCount = atomCount_;
    s.AtomElement = element_;
    s.AtomChargeValence = chargeValence_;
    s.AtomChargeRead = chargeRead_;
    s.CentreDescriptor = centre_;
    s.DoubleBondDescriptor = doubleBond_;
    AllocateBondMatrix();
    std::memcpy(s.BondMatrix, bonds_.data(), kMatrixCells);
    AtomSet other;
    bool charged = false;
    for (int k = 1; k <= atomCount_; ++k) {
        if (first_.Has(k) != (component == 0))
            other.Add(k);
        else
            charged = charged || IsChargeCode(chargeValence_[size_t(k)]);
    }
    // The other component leaves together with the hydrogens. The charge was looked up before,
    // while the atom numbers still matched the stored arrays.
    RemoveHydrogens(other);
    s.ChargedAtom = charged ? 255 : 0;
    if (s.AtomCount == 0) {
        Fail(kTwoComponentsTooComplex);
        return false;
    }
    return true;
}

} // namespace tavlex
