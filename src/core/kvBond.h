// kvBond: an edge of the core molecule. Names its two atoms by their 16-bit
// index in the molecule and holds order, drawn stereo code and flags.
#pragma once

#include "core/kvAtom.h"
#include "core/kvBlockCache.h"
#include "core/kvFlags.h"
#include "core/kvObject.h"

#include <cstdint>
#include <memory>

struct kvValidationContext;
struct kvCompareContext;

// Bond order codes.
enum kvBondOrder : int {
    kvBond_Any = 0, // query bonds only
    kvBond_Single = 1,
    kvBond_Double = 2,
    kvBond_Triple = 3,
    kvBond_Quadruple = 4,
    kvBond_Dative = 5,
    kvBond_Delocalised = 6,
    kvBond_Flex = 7, // query bonds: the orders listed in m_qOrders
};

// Graphical stereo codes (m_gstereo). Wedge codes have a direction and start
// at the bond's first atom.
enum kvGStereoCode : int {
    kvGStereo_None = 0,
    kvGStereo_Up = 1,   // wedge
    kvGStereo_Down = 2, // hash
    kvGStereo_Either = 3,
    kvGStereo_RectHash = 4,
    kvGStereo_RectSolid = 5,
    kvGStereo_HollowWedge = 6,
    kvGStereo_LineDash = 7,
    kvGStereo_SchematicDash = 8,
    kvGStereo_WavyCut = 9,
};

// Bit numbers and fields of a bond's flag word m_bondflags.
namespace kvBondFlag {
constexpr int MstRing = 0;
constexpr int Highlighted = 1;
constexpr int MstSterShift = 2; // 4-bit field
constexpr uint32_t MstSterMask = 0xF;
constexpr int MstDeloc = 6;
constexpr int Colored = 7;
constexpr int Alkyl_12 = 8;
constexpr int Alkyl_21 = 9;
constexpr int Aliph_12 = 10;
constexpr int Aliph_21 = 11;
constexpr int ExtSterShift = 12; // 3-bit field
constexpr uint32_t ExtSterMask = 0x7;
} // namespace kvBondFlag

class kvBond : public kvObject {
public:
    KV_BLOCK_CACHED_CLASS

    kvBond();
    kvBond(int16_t atom1, int16_t atom2, int order);
    kvBond(const kvBond& other);
    kvBond& operator=(const kvBond&) = delete; // copy through Assign
    ~kvBond() override = default;

    void Reset();
    void Assign(const kvBond& other);

    virtual std::unique_ptr<kvBond> Clone() const;
    virtual int ObjectType() const { return kvObjType_Bond; }
    // 0 when no compared member differs, else the first difference, reported
    // in ctx (kvCompare.h).
    virtual int Compare(const kvBond& other, kvCompareContext& ctx) const;
    virtual bool IsQuery() const { return false; }
    // Validation (index: the bond's number, -1 alone); CheckCommon holds the
    // checks shared by plain and query bonds.
    virtual bool Validate(kvValidationContext& ctx, int16_t index);
    bool CheckCommon(kvValidationContext& ctx, int16_t index);

    int16_t GetAtom1() const { return static_cast<int16_t>(m_iatm1); }
    int16_t GetAtom2() const { return static_cast<int16_t>(m_iatm2); }
    void SetAtom1(int16_t atom) { m_iatm1 = atom; }
    void SetAtom2(int16_t atom) { m_iatm2 = atom; }
    int GetOrder() const { return m_order; }
    void SetOrder(int order) { m_order = order; }
    int GetGStereo() const { return m_gstereo; }
    // Stores the code. A wedge code drawn from the second atom swaps the ends so
    // that the wedge starts at fromAtom; fromAtom -1 or the first atom keeps
    // them. A wedge code from an atom that is neither end is refused: nothing is
    // stored and the answer is false.
    bool SetGStereo(int code, int16_t fromAtom = -1);
    int GetRxnCtrStatus() const { return rxnCtrStatus; }
    void SetRxnCtrStatus(int status) { rxnCtrStatus = status; }
    kvFlags& GetFlags() { return m_bondflags; }
    const kvFlags& GetFlags() const { return m_bondflags; }
    int GetMstSter() const;
    void SetMstSter(int code);
    int GetExtSter() const;
    void SetExtSter(int code);
    bool IsHighlighted() const { return m_bondflags.TestBit(kvBondFlag::Highlighted); }
    void SetHighlighted(bool on) { m_bondflags.SetBit(kvBondFlag::Highlighted, on); }
    bool IsColored() const { return m_bondflags.TestBit(kvBondFlag::Colored); }
    void SetColored(bool on) { m_bondflags.SetBit(kvBondFlag::Colored, on); }

    static bool IsWedgeCode(int code);

    // The fields, in declared order.
    int32_t m_iatm1 = -1;
    int32_t m_iatm2 = -1;
    int32_t m_order = 0;
    int32_t m_gstereo = 0;
    int32_t rxnCtrStatus = 0;
    kvFlags m_bondflags{kvStereo_NotPerceived << kvBondFlag::MstSterShift};
};

// A new plain bond; a new default bond. Null when memory runs out.
std::unique_ptr<kvBond> kvBond_New(int16_t atom1, int16_t atom2, int order);
std::unique_ptr<kvBond> kvBond_NewEmpty();
