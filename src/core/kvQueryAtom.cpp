/*
 * Builds, copies and clones query atoms. Copying always ends in Assign, which copies the base part
 * and then the query conditions one by one, so a condition added to the class needs a line there
 * too.
 */
#include "core/kvQueryAtom.h"

#include <new>

kvQueryAtom::kvQueryAtom() = default;

kvQueryAtom::kvQueryAtom(int type, double x, double y) : kvAtom(type, x, y) {}

kvQueryAtom::kvQueryAtom(const kvAtom& common) : kvAtom(common) {}

kvQueryAtom::kvQueryAtom(const kvQueryAtom& other) : kvAtom() {
    Assign(other);
}

void kvQueryAtom::Assign(const kvQueryAtom& other) {
    kvAtom::Assign(other);
    m_qTypes = other.m_qTypes;
    m_qCharges = other.m_qCharges;
    m_qHCountRange = other.m_qHCountRange;
    m_qSubCountRange = other.m_qSubCountRange;
    m_qUnsaturation = other.m_qUnsaturation;
    m_qSubCountMode = other.m_qSubCountMode;
    m_qNumRingBonds = other.m_qNumRingBonds;
}

std::unique_ptr<kvAtom> kvQueryAtom::Clone() const {
    // Allocation failure of the object itself gives null.
    return std::unique_ptr<kvAtom>(new (std::nothrow) kvQueryAtom(*this));
}
