// kvCoordinateSource: an abstract provider of atom positions, and
// kvCoordinateSource_Mol, the one that reads and writes a kvMolecule's atoms.
#pragma once

#include "core/kvPoint.h"

#include <cstdint>

class kvMolecule;

class kvCoordinateSource {
public:
    virtual ~kvCoordinateSource() = default;
    virtual kvPoint2 AtomPoint(int16_t atom) const = 0;
    virtual kvPoint3 AtomPosition3(int16_t atom) const = 0;
    virtual void SetAtomPoint(int16_t atom, const kvPoint2& p) = 0;
    virtual void SetAtomPosition3(int16_t atom, const kvPoint3& p) = 0;
    // The molecule whose atoms are meant; its connection table gives the neighbours.
    virtual kvMolecule* GetMolecule() const = 0;
};

class kvCoordinateSource_Mol : public kvCoordinateSource {
public:
    // Mode 0.
    explicit kvCoordinateSource_Mol(kvMolecule& molecule) : m_molecule(&molecule) {}
    // Mode 1 (read by the structure layout; none of the operations here looks at it).
    kvCoordinateSource_Mol(kvMolecule& molecule, bool layoutMode)
        : m_molecule(&molecule), m_mode(layoutMode ? 1 : 0) {}

    kvPoint2 AtomPoint(int16_t atom) const override;
    kvPoint3 AtomPosition3(int16_t atom) const override;
    void SetAtomPoint(int16_t atom, const kvPoint2& p) override;
    void SetAtomPosition3(int16_t atom, const kvPoint3& p) override;
    kvMolecule* GetMolecule() const override { return m_molecule; }
    int32_t Mode() const { return m_mode; }

private:
    kvMolecule* m_molecule; // not owned
    int32_t m_mode = 0;
};
