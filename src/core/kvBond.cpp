// Plain bonds: construction, copying, flag fields and the directed wedge codes.
#include "core/kvBond.h"

#include <new>
#include <utility>

kvBond::kvBond() = default;

kvBond::kvBond(int16_t atom1, int16_t atom2, int order) : m_iatm1(atom1), m_iatm2(atom2), m_order(order) {}

// The base object starts fresh and is not copied from other; Assign takes over just the six bond
// fields.
kvBond::kvBond(const kvBond& other) : kvObject() {
    Assign(other);
}

// Brings the bond back to the state of a default-constructed one. The flag word is cleared first
// and the not-perceived code written after it, since clearing would wipe that code.
void kvBond::Reset() {
    m_iatm1 = m_iatm2 = -1;
    m_order = 0;
    m_gstereo = 0;
    rxnCtrStatus = 0;
    m_bondflags = 0;
    SetMstSter(kvStereo_NotPerceived);
    SetExtSter(0);
}

void kvBond::Assign(const kvBond& other) {
    m_iatm1 = other.m_iatm1;
    m_iatm2 = other.m_iatm2;
    m_order = other.m_order;
    m_gstereo = other.m_gstereo;
    m_bondflags = other.m_bondflags;
    rxnCtrStatus = other.rxnCtrStatus;
}

// Answers null when memory runs out, so callers test the pointer.
std::unique_ptr<kvBond> kvBond::Clone() const {
    return std::unique_ptr<kvBond>(new (std::nothrow) kvBond(*this));
}

bool kvBond::IsWedgeCode(int code) {
    return code == kvGStereo_Up || code == kvGStereo_Down || code == kvGStereo_HollowWedge;
}

// The check comes before any store, so a refused call leaves the bond as it was. For a bond 3-7,
// an up wedge from atom 7 makes it 7-3, while the same code from atom 5 is refused.
bool kvBond::SetGStereo(int code, int16_t fromAtom) {
    const bool directed = IsWedgeCode(code) && fromAtom != -1 && fromAtom != GetAtom1();
    if (directed && fromAtom != GetAtom2()) return false;
    m_gstereo = code;
    if (directed) std::swap(m_iatm1, m_iatm2);
    return true;
}

int kvBond::GetMstSter() const {
    return static_cast<int>(m_bondflags.GetField(kvBondFlag::MstSterShift, kvBondFlag::MstSterMask));
}

// Codes are cut to the four bits of the field, so that a larger one cannot spill into neighbouring
// flags: 17 is stored as 1.
void kvBond::SetMstSter(int code) {
    m_bondflags.SetField(kvBondFlag::MstSterShift, static_cast<uint32_t>(code) & kvBondFlag::MstSterMask,
                         kvBondFlag::MstSterMask);
}

int kvBond::GetExtSter() const {
    return static_cast<int>(m_bondflags.GetField(kvBondFlag::ExtSterShift, kvBondFlag::ExtSterMask));
}

// Here three bits are kept: 9 is stored as 1.
void kvBond::SetExtSter(int code) {
    m_bondflags.SetField(kvBondFlag::ExtSterShift, static_cast<uint32_t>(code) & kvBondFlag::ExtSterMask,
                         kvBondFlag::ExtSterMask);
}

std::unique_ptr<kvBond> kvBond_New(int16_t atom1, int16_t atom2, int order) {
    return std::unique_ptr<kvBond>(new (std::nothrow) kvBond(atom1, atom2, order));
}

std::unique_ptr<kvBond> kvBond_NewEmpty() {
    return std::unique_ptr<kvBond>(new (std::nothrow) kvBond());
}
