// Test fixtures: small drawn molecules (atoms with coordinates, bonds with
// drawing codes) for the stereo, symmetry and wedge tests. Not part of the
// program.
#pragma once

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"

#include <memory>
#include <sstream>
#include <string>

namespace kvtest {

inline void LoadPeriodicTable() {
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
}

struct Drawing {
    std::unique_ptr<kvMolecule> mol = std::make_unique<kvMolecule>();

    Drawing() { LoadPeriodicTable(); }
    Drawing(Drawing&&) = default;

    int16_t Atom(int type, double x, double y, double z = 0.0) {
        auto atom = kvAtom::Create(type, x, y);
        atom->SetZ(z);
        if (z != 0.0) mol->SetHasZCoords(true);
        return mol->AddAtom(std::move(atom));
    }
    // A bond from a to b; a wedge code is drawn with its narrow end at a.
    int16_t Bond(int16_t a, int16_t b, int order = 1, int gstereo = 0) {
        auto bond = kvBond_New(a, b, order);
        bond->SetGStereo(gstereo);
        return mol->AddBond(std::move(bond));
    }
    kvMolecule* operator->() { return mol.get(); }
};

// Collects the lines kvLogger writes while it lives.
class LoggerCapture {
public:
    LoggerCapture() { kvLogger.AddStream(m_out); }
    ~LoggerCapture() { kvLogger.RemoveStream(m_out); }
    std::string Text() const { return m_out.str(); }

private:
    std::ostringstream m_out;
};

} // namespace kvtest
