/*
 * Builds and copies the atom together with its bond set; Clone answers a null pointer when the
 * memory for the new object cannot be had.
 */
#include "core/kvDelocAtom.h"

#include <new>

kvDelocAtom::kvDelocAtom() : kvAtom(kvType_DelocDummy, 0.0, 0.0) {}

kvDelocAtom::kvDelocAtom(const kvSet& bonds, int charge, double x, double y)
    : kvAtom(kvType_DelocDummy, x, y), m_bsBonds(bonds) {
    m_charge = charge;
}

kvDelocAtom::kvDelocAtom(const kvDelocAtom& other) : kvAtom(other), m_bsBonds(other.m_bsBonds) {}

std::unique_ptr<kvAtom> kvDelocAtom::Clone() const {
    return std::unique_ptr<kvAtom>(new (std::nothrow) kvDelocAtom(*this));
}
