// kvDelocAtom: the dummy atom (type 230) that stands for a delocalised system,
// given as the set of its bonds; the atom's charge is the system's charge.
#pragma once

#include "core/kvAtom.h"
#include "core/kvSet.h"

class kvDelocAtom : public kvAtom {
public:
    kvDelocAtom();
    kvDelocAtom(const kvSet& bonds, int charge, double x, double y);
    kvDelocAtom(const kvDelocAtom& other);
    ~kvDelocAtom() override = default;

    std::unique_ptr<kvAtom> Clone() const override;
    bool IsDeloc() const override { return true; }
    int ObjectType() const override { return kvObjType_DelocAtom; }
    bool Validate(kvValidationContext& ctx, int16_t index) override;
    int Compare(const kvAtom& other, kvCompareContext& ctx) const override;

    const kvSet& GetBonds() const { return m_bsBonds; }
    kvSet& GetBonds() { return m_bsBonds; }

    kvSet m_bsBonds;
};
