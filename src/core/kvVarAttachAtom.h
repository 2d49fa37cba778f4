// kvVarAttachAtom: a variable-attachment point (type 233), given as the set of
// the atoms to which the attachment may go.
#pragma once

#include "core/kvAtom.h"
#include "core/kvSet.h"

class kvVarAttachAtom : public kvAtom {
public:
    kvVarAttachAtom();
    kvVarAttachAtom(const kvSet& atoms, double x, double y);
    explicit kvVarAttachAtom(const kvAtom& common);
    kvVarAttachAtom(const kvVarAttachAtom& other);
    ~kvVarAttachAtom() override = default;

    std::unique_ptr<kvAtom> Clone() const override;
    int ObjectType() const override { return kvObjType_VarAttachAtom; }
    bool Validate(kvValidationContext& ctx, int16_t index) override;
    int Compare(const kvAtom& other, kvCompareContext& ctx) const override;
    void RemapAtomRefs(const std::map<int16_t, int16_t>& map) override;
    void RenumberAtomRefs(const std::vector<int16_t>& newNumbers) override;

    const kvSet& GetAtoms() const { return m_asAtoms; }
    kvSet& GetAtoms() { return m_asAtoms; }

    kvSet m_asAtoms;
};
