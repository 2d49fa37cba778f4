// kvQueryAtom: an atom with query conditions (element list, charges, hydrogen,
// substitution and ring-bond counts, unsaturation).
#pragma once

#include "core/kvAtom.h"
#include "core/kvSet.h"

#include <cstdint>

// A low/high pair; unset while low is -487.
struct kvRange {
    // Marks an absent condition, so -487 can't serve as a real lower bound.
    static constexpr int32_t kUnset = -487;
    int32_t low = kUnset;
    int32_t high = kUnset;

    // Only low is tested: low 2 with high -487 counts as set, low -487 with high 5 doesn't.
    bool IsSet() const { return low != kUnset; }
    void Reset() { low = high = kUnset; }
    bool operator==(const kvRange&) const = default;
};

// How m_qSubCountRange is meant.
enum kvSubCountMode : int {
    // Adds no mode to the text: SubCountPiece then prints the bare range.
    kvSubCount_Undefined = 0,
    kvSubCount_Exact = 1,
    kvSubCount_FreeSites = 2,
    kvSubCount_UpTo = 3,
};

// Unsaturation conditions.
enum kvUnsaturation : int {
    kvUnsat_None = 0,
    kvUnsat_Saturated = 1,
    kvUnsat_NotAromatic = 2,
    kvUnsat_Unsaturated = 3,
    kvUnsat_Aromatic = 4,
};

class kvQueryAtom : public kvAtom {
public:
    // Capacity given to m_qTypes when a query atom is built.
    static constexpr int kElementListSize = 219;

    kvQueryAtom();
    kvQueryAtom(int type, double x, double y);
    explicit kvQueryAtom(const kvAtom& common);
    kvQueryAtom(const kvQueryAtom& other);
    ~kvQueryAtom() override = default;

    // Declaring this overload hides the base class's functions of the same name, so the using
    // declaration after it brings them back.
    void Assign(const kvQueryAtom& other);
    using kvAtom::Assign;

    std::unique_ptr<kvAtom> Clone() const override;
    bool IsQuery() const override { return true; }
    int ObjectType() const override { return kvObjType_QueryAtom; }
    int Compare(const kvAtom& other, kvCompareContext& ctx) const override;
    bool Validate(kvValidationContext& ctx, int16_t index) override;

    const kvSet& GetTypes() const { return m_qTypes; }
    // Gives direct access to the stored set, so edits through it take effect without SetTypes.
    kvSet& GetTypes() { return m_qTypes; }
    void SetTypes(const kvSet& types) { m_qTypes = types; }
    const kvSet& GetCharges() const { return m_qCharges; }
    kvSet& GetCharges() { return m_qCharges; }
    void SetCharges(const kvSet& charges) { m_qCharges = charges; }
    const kvRange& GetHCountRange() const { return m_qHCountRange; }
    void SetHCountRange(const kvRange& range) { m_qHCountRange = range; }
    const kvRange& GetSubCountRange() const { return m_qSubCountRange; }
    void SetSubCountRange(const kvRange& range) { m_qSubCountRange = range; }
    const kvRange& GetRingBondRange() const { return m_qNumRingBonds; }
    void SetRingBondRange(const kvRange& range) { m_qNumRingBonds = range; }
    int GetSubCountMode() const { return m_qSubCountMode; }
    // Stored unchecked; kvSubstModeName gives "?" for a mode outside 0 to 3.
    void SetSubCountMode(int mode) { m_qSubCountMode = mode; }
    int GetUnsaturation() const { return m_qUnsaturation; }
    void SetUnsaturation(int value) { m_qUnsaturation = value; }

    // Added fields, in declared order. For the ring-bond range, low == high
    // with 0, 2, 3, 4 reads as any ring, simple ring, fusion, spiro.
    int32_t m_qSubCountMode = kvSubCount_Undefined;
    // A single count of 1 has no ring meaning, and RingBondPiece prints it as "(?1?)".
    kvRange m_qNumRingBonds;
    // kvQueryAtomText prints this list only while the atom's type is kvType_ElementList.
    kvSet m_qTypes{kElementListSize};
    kvSet m_qCharges;
    // Starts unset, so a new query atom shows no hydrogen condition.
    kvRange m_qHCountRange;
    kvRange m_qSubCountRange;
    int32_t m_qUnsaturation = kvUnsat_None;
};
