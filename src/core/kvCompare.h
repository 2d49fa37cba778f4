// Member-by-member comparison of atoms, bonds and molecules for diagnostics:
// which member differs first, and a one-line report of the difference.
#pragma once

#include <cstdint>
#include <string>

// Options (m_flags) of a comparison.
enum kvCompareOption : uint32_t {
    kvCmp_Coords = 0x1,
    kvCmp_ImportedHs = 0x2,
    kvCmp_MappedAtom = 0x4,
    kvCmp_StateFlags = 0x8, // DontNormalize, MstHasAStereo, MstHasBStereo, Validated, Normalized
    kvCmp_BasicOnly = 0x100,
    kvCmp_NoGStereo = 0x400,
    kvCmp_NoRxnCenter = 0x800,
};

// The input and output of a comparison.
struct kvCompareContext {
    uint32_t m_flags = 0;
    uint32_t m_atomFlagMask = 0; // bits of m_atomflags not compared
    uint32_t m_bondFlagMask = 0; // bits of m_bondflags not compared
    uint32_t m_molFlagMask = 0;  // bits of m_molflags not compared
    double m_coordScale = 1.0;   // coordinate tolerance unit
    std::string m_report;        // the first difference
};

// kvAtom::Compare, kvBond::Compare and kvMolecule::Compare take the other
// object and a context. They answer 0 when no compared member differs; else
// the signed difference of the first differing member (this object's value
// minus the other's for numbers, -1 or 1 for texts, sets and coordinates),
// with its report in ctx.m_report. Superatom fragments and links,
// delocalised-system bonds, variable attachments and reaction components
// are not compared yet: those atoms and reactions compare by their common
// atom or molecule members.
