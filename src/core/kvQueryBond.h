// kvQueryBond: a bond with a list of allowed orders (for the flex order) and a
// ring/chain condition.
#pragma once

#include "core/kvBond.h"
#include "core/kvSet.h"

#include <cstdint>

enum kvBondTopology : int {
    // Also means "no condition": kvQueryBondText prints nothing for it.
    kvTopology_Any = 0,
    kvTopology_Ring = 1,
    kvTopology_Chain = 2,
};

class kvQueryBond : public kvBond {
public:
    kvQueryBond();
    kvQueryBond(int16_t atom1, int16_t atom2, int order);
    explicit kvQueryBond(const kvBond& common);
    kvQueryBond(const kvQueryBond& other);
    ~kvQueryBond() override = default;

    std::unique_ptr<kvBond> Clone() const override;
    int ObjectType() const override { return kvObjType_QueryBond; }
    int Compare(const kvBond& other, kvCompareContext& ctx) const override;
    bool IsQuery() const override { return true; }
    bool Validate(kvValidationContext& ctx, int16_t index) override;

    const kvSet& GetOrders() const { return m_qOrders; }
    kvSet& GetOrders() { return m_qOrders; }
    void SetOrders(const kvSet& orders) { m_qOrders = orders; }
    int GetTopology() const { return m_qBondTopology; }
    void SetTopology(int topology) { m_qBondTopology = topology; }

    // kvQueryBondText reads this list only while the bond's order is kvBond_Flex; under another
    // order it stays stored but unprinted.
    kvSet m_qOrders;
    int32_t m_qBondTopology = kvTopology_Any;
};
