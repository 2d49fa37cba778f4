/*
 * Builds and clones query bonds; one made from a plain kvBond starts without a topology condition,
 * and Clone gives null if allocating the object fails.
 */
#include "core/kvQueryBond.h"

#include <new>

kvQueryBond::kvQueryBond() = default;

kvQueryBond::kvQueryBond(int16_t atom1, int16_t atom2, int order) : kvBond(atom1, atom2, order) {}

kvQueryBond::kvQueryBond(const kvBond& common) : kvBond(common) {}

kvQueryBond::kvQueryBond(const kvQueryBond& other)
    : kvBond(other), m_qOrders(other.m_qOrders), m_qBondTopology(other.m_qBondTopology) {}

std::unique_ptr<kvBond> kvQueryBond::Clone() const {
    return std::unique_ptr<kvBond>(new (std::nothrow) kvQueryBond(*this));
}
