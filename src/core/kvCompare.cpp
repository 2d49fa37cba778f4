/*
 * Compares atoms, bonds, molecules and reactions member by member and stops at the first
 * difference, whose value is returned and whose text is left in the context's report. The small
 * helpers compare one member each and return 0 when it is the same, so callers chain them with ||
 * and the order of the chain decides which difference is reported. The object classes check the
 * object type first, then their own members, and hand over to the shared atom, bond or molecule
 * comparison last. The context carries the flags, the masks of ignored bits and the coordinate
 * scale through all these calls, including the descent into superatom fragments.
 */
#include "core/kvCompare.h"

#include "core/kvDelocAtom.h"
#include "core/kvFlagTexts.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvQueryText.h"
#include "core/kvReaction.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"

#include <cmath>
#include <cstdio>

namespace {
const char* ClassName(int objectType) {
    switch (objectType) {
    case kvObjType_Atom:
        return "kvAtom";
    case kvObjType_QueryAtom:
        return "kvQueryAtom";
    case kvObjType_Superatom:
        return "kvSuperatom";
    case kvObjType_DelocAtom:
        return "kvDelocAtom";
    case kvObjType_Bond:
        return "kvBond";
    case kvObjType_QueryBond:
        return "kvQueryBond";
    case kvObjType_Molecule:
        return "kvMolecule";
    case kvObjType_Reaction:
        return "kvReaction";
    case kvObjType_VarAttachAtom:
        return "kvVarAttachAtom";
    default:
        return "kvObject";
    }
}

std::string DoubleText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Passes value through, so a helper can record the text and return the difference in one
// statement. The text replaces any earlier report.
int Report(kvCompareContext& ctx, const std::string& member, const std::string& a, const std::string& b,
           int value) {
    ctx.m_report = member + ": <" + a + "> vs. <" + b + ">";
    return value;
}

// The standard fixes just the sign of a string comparison, so this reduces it to -1, 0 or 1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Each step returns the member's difference (0: same).
int Int(kvCompareContext& ctx, const char* member, int a, int b) {
    return a == b ? 0 : Report(ctx, member, std::to_string(a), std::to_string(b), a - b);
}

int Text(kvCompareContext& ctx, const char* member, const std::string& a, const std::string& b) {
    return a == b ? 0 : Report(ctx, member, a, b, Sign(a.compare(b)));
}

int Set(kvCompareContext& ctx, const char* member, const kvSet& a, const kvSet& b) {
    const int value = a.CompareMembers(b);
    return value == 0 ? 0 : Report(ctx, member, a.ToText(true), b.ToText(true), value);
}

int FlagWords(kvCompareContext& ctx, const char* member, uint32_t a, uint32_t b,
              std::string (*text)(uint32_t)) {
    // Subtracting in 64 bits avoids unsigned wrap-around. Two different words are less than 2^32
    // apart, so narrowing to int cannot turn their difference into 0.
    return a == b ? 0 : Report(ctx, member, text(a), text(b), int(int64_t(a) - int64_t(b)));
}

int ObjectTypes(kvCompareContext& ctx, int a, int b) {
    if (a == b) return 0;
    const std::string na = ClassName(a), nb = ClassName(b);
    return Report(ctx, "object type", na, nb, Sign(na.compare(nb)));
}

int Coord(kvCompareContext& ctx, const char* axis, double p, double q) {
    // The tolerance is a thousandth of the scale. With scale 1.5, a gap of 0.001 gives about
    // 0.00067 and counts as the same, while 0.002 gives about 0.00133 and is reported. Testing
    // equality first also settles equal values when the scale is 0, where the division would give
    // NaN.
    if (p == q || std::fabs(p - q) / ctx.m_coordScale < 0.001) return 0;
    return Report(ctx, "[avgBndLen=" + DoubleText(ctx.m_coordScale) + "]/" + axis, DoubleText(p),
                  DoubleText(q), p > q ? 1 : -1);
}

int RangeMembers(kvCompareContext& ctx, const char* low, const char* high, const kvRange& a,
                 const kvRange& b) {
    if (int d = Int(ctx, low, a.low, b.low)) return d;
    return Int(ctx, high, a.high, b.high);
}

// Shared last step of the atom classes: identity members first, then flags, then the members that
// are compared on request.
int AtomMembers(const kvAtom& a, const kvAtom& b, kvCompareContext& ctx) {
    int d = 0;
    if ((d = Int(ctx, "m_type", a.GetType(), b.GetType())) ||
        (d = Int(ctx, "m_charge", a.GetCharge(), b.GetCharge())) ||
        (d = Int(ctx, "m_radical", a.GetRadical(), b.GetRadical())) ||
        (d = Int(ctx, "m_mass", a.GetMass(), b.GetMass())) ||
        (d = Int(ctx, "m_valence", a.GetValence(), b.GetValence())) ||
        (d = Text(ctx, "m_label", a.GetLabel(), b.GetLabel())))
        return d;
    // Basic mode ends here, so the flags for mapped atoms, imported hydrogens and coordinates have
    // no effect together with it.
    if (ctx.m_flags & kvCmp_BasicOnly) return 0;
    // Bits set in the mask are ignored on both sides: with mask 0x4 the words 0x5 and 0x1 compare
    // equal.
    const uint32_t keep = ~ctx.m_atomFlagMask;
    if ((d = FlagWords(ctx, "m_atomflags", a.GetFlags().Word() & keep, b.GetFlags().Word() & keep,
                       kvAtomFlagsText)))
        return d;
    if ((ctx.m_flags & kvCmp_MappedAtom) &&
        (d = Int(ctx, "m_mappedAtom", a.GetMappedAtom(), b.GetMappedAtom())))
        return d;
    if ((ctx.m_flags & kvCmp_ImportedHs) &&
        (d = Int(ctx, "m_nImportedHs", a.GetNumImportedHs(), b.GetNumImportedHs())))
        return d;
    if (!(ctx.m_flags & kvCmp_Coords)) return 0;
    if ((d = Coord(ctx, "m_x", a.GetX(), b.GetX())) || (d = Coord(ctx, "m_y", a.GetY(), b.GetY()))) return d;
    return Coord(ctx, "m_z", a.GetZ(), b.GetZ());
}

// Query members come before the plain ones, so an atom differing in both is reported by its query
// difference.
int QueryAtomMembers(const kvQueryAtom& a, const kvQueryAtom& b, kvCompareContext& ctx) {
    int d = 0;
    if ((d = Set(ctx, "m_qTypes", a.GetTypes(), b.GetTypes())) ||
        (d = Set(ctx, "m_qCharges", a.GetCharges(), b.GetCharges())) ||
        (d = RangeMembers(ctx, "m_qHCountRange.low", "m_qHCountRange.high", a.GetHCountRange(),
                          b.GetHCountRange())) ||
        (d = RangeMembers(ctx, "m_qSubCountRange.low", "m_qSubCountRange.high", a.GetSubCountRange(),
                          b.GetSubCountRange())) ||
        (d = Int(ctx, "m_qUnsaturation", a.GetUnsaturation(), b.GetUnsaturation())) ||
        (d = RangeMembers(ctx, "m_qNumRingBonds.low", "m_qNumRingBonds.high", a.GetRingBondRange(),
                          b.GetRingBondRange())))
        return d;
    return AtomMembers(a, b, ctx);
}

int RxnCenter(kvCompareContext& ctx, int a, int b) {
    // The report shows the mark names, while the returned value is the difference of the numbers.
    return a == b ? 0 : Report(ctx, "rxnCtrStatus", kvRxnCenterMarkName(a), kvRxnCenterMarkName(b), a - b);
}

int BondMembers(const kvBond& a, const kvBond& b, kvCompareContext& ctx) {
    int d = 0;
    // The ends are compared as stored, so a bond from 1 to 2 differs from one from 2 to 1.
    if ((d = Int(ctx, "m_iatm1", a.GetAtom1(), b.GetAtom1())) ||
        (d = Int(ctx, "m_iatm2", a.GetAtom2(), b.GetAtom2())) ||
        (d = Int(ctx, "m_order", a.GetOrder(), b.GetOrder())))
        return d;
    // Tested before the basic-mode exit, so this member counts in basic mode too unless its own
    // flag turns it off.
    if (!(ctx.m_flags & kvCmp_NoGStereo) && (d = Int(ctx, "m_gstereo", a.GetGStereo(), b.GetGStereo())))
        return d;
    if (ctx.m_flags & kvCmp_BasicOnly) return 0;
    const uint32_t keep = ~ctx.m_bondFlagMask;
    if ((d = FlagWords(ctx, "m_bondflags", a.GetFlags().Word() & keep, b.GetFlags().Word() & keep,
                       kvBondFlagsText)))
        return d;
    if (ctx.m_flags & kvCmp_NoRxnCenter) return 0;
    return RxnCenter(ctx, a.GetRxnCtrStatus(), b.GetRxnCtrStatus());
}

// Collects the bits to leave out of the molecule flag comparison. The groups add up: basic mode
// without kvCmp_StateFlags ignores 0xC30 | 0x2238 = 0x2E38, besides the caller's mask.
uint32_t IgnoredMolFlags(const kvCompareContext& ctx) {
    uint32_t ignored = ctx.m_molFlagMask;
    if (ctx.m_flags & kvCmp_BasicOnly) ignored |= 0xC30;
    // This test is inverted: these bits are ignored unless the caller asks for them.
    if (!(ctx.m_flags & kvCmp_StateFlags)) ignored |= 0x2238;
    if (ctx.m_flags & kvCmp_NoRxnCenter) ignored |= 0xC00;
    return ignored;
}

double MemberScale(const kvMolecule& mol) {
    if (mol.GetNB() == 0) return 0.0001;
    const double mean = mol.MeanBondLength();
    return mean < 0.01 ? mean * 10 : mean;
}
} // namespace

int kvAtom::Compare(const kvAtom& other, kvCompareContext& ctx) const {
    if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    return AtomMembers(*this, other, ctx);
}

int kvQueryAtom::Compare(const kvAtom& other, kvCompareContext& ctx) const {
    // Only another query atom has query members to compare with.
    if (!(ctx.m_flags & kvCmp_BasicOnly) || other.ObjectType() != kvObjType_QueryAtom)
        if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    // In basic mode two query atoms come here without a type check; in the other cases a type
    // mismatch has already returned.
    return QueryAtomMembers(*this, static_cast<const kvQueryAtom&>(other), ctx);
}

int kvDelocAtom::Compare(const kvAtom& other, kvCompareContext& ctx) const {
    if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    // The type check above must stay first, since it is what makes this cast valid.
    const auto& b = static_cast<const kvDelocAtom&>(other);
    if (int d = Set(ctx, "m_bsBonds", m_bsBonds, b.m_bsBonds)) return d;
    return AtomMembers(*this, other, ctx);
}

int kvVarAttachAtom::Compare(const kvAtom& other, kvCompareContext& ctx) const {
    if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    const auto& b = static_cast<const kvVarAttachAtom&>(other);
    if (int d = Set(ctx, "m_asAtoms", m_asAtoms, b.m_asAtoms)) return d;
    return AtomMembers(*this, other, ctx);
}

int kvSuperatom::Compare(const kvAtom& other, kvCompareContext& ctx) const {
    if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    const auto& b = static_cast<const kvSuperatom&>(other);
    // A difference inside the contracted fragments ends the comparison with its report.
    if (int d = m_fragment.Compare(b.m_fragment, ctx)) return d;
    int d = 0;
    if ((d = Int(ctx, "m_aExternalAnchorAtom", m_aExternalAnchorAtom, b.m_aExternalAnchorAtom)) ||
        (d = Int(ctx, "NumLinks()", NumLinks(), b.NumLinks())))
        return d;
    // The link counts are equal by now, so the index fits both lists. Links are matched by
    // position; the same links in another order count as a difference.
    for (int i = 0; i < NumLinks(); ++i) {
        const kvSuperatomLink& p = m_links[size_t(i)];
        const kvSuperatomLink& q = b.m_links[size_t(i)];
        if ((d = Int(ctx, "aExternalConnectingAtom", p.aExternalConnectingAtom, q.aExternalConnectingAtom)) ||
            (d = Int(ctx, "aInternalConnectingAtom", p.aInternalConnectingAtom, q.aInternalConnectingAtom)) ||
            (d = Int(ctx, "aInternalAnchorAtom", p.aInternalAnchorAtom, q.aInternalAnchorAtom)))
            return d;
    }
    return AtomMembers(*this, other, ctx);
}

int kvBond::Compare(const kvBond& other, kvCompareContext& ctx) const {
    if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    return BondMembers(*this, other, ctx);
}

int kvQueryBond::Compare(const kvBond& other, kvCompareContext& ctx) const {
    if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    const auto& q = static_cast<const kvQueryBond&>(other);
    int d = 0;
    // The query members are compared before the plain bond members, as for query atoms.
    if ((d = Set(ctx, "m_qOrders", m_qOrders, q.m_qOrders)) ||
        (d = Int(ctx, "m_qBondTopology", m_qBondTopology, q.m_qBondTopology)))
        return d;
    return BondMembers(*this, other, ctx);
}

int kvMolecule::Compare(const kvMolecule& other, kvCompareContext& ctx) const {
    const kvMolecule& a = *this;
    const kvMolecule& b = other;
    int d = 0;
    const uint32_t keep = ~IgnoredMolFlags(ctx);
    // The stereo flags are compared only once both molecules have had their stereo
    // perceived; the stereo result is a cache, so building it changes no compared member.
    if ((keep >> kvMolFlag::MstHasAStereo & 1) && (keep >> kvMolFlag::MstHasBStereo & 1)) {
        for (const kvMolecule* m : {&a, &b})
            if (!m->HasStereoResult()) const_cast<kvMolecule*>(m)->PerceiveStereo(kvErr_Discard);
    }
    // The counts must match before the loops below, which use one index for both molecules.
    if ((d = ObjectTypes(ctx, a.ObjectType(), b.ObjectType())) ||
        (d = Text(ctx, "m_name", a.GetName(), b.GetName())) ||
        (d = FlagWords(ctx, "m_molflags", a.Flags().Word() & keep, b.Flags().Word() & keep,
                       kvMolFlagsText)) ||
        (d = Int(ctx, "GetNA()", a.GetNA(), b.GetNA())) || (d = Int(ctx, "GetNB()", a.GetNB(), b.GetNB())))
        return d;
    // The members get a copy because a superatom's fragment comes back through this method and
    // sets a scale of its own; in a shared context that would replace the scale for the atoms
    // still to be compared.
    kvCompareContext member = ctx;
    if (ctx.m_flags & kvCmp_Coords) member.m_coordScale = MemberScale(a);
    // Runs from the last atom to the first, so with several differing atoms the highest index is
    // reported.
    for (int i = a.GetNA() - 1; i >= 0; --i) {
        const kvAtom* pa = a.GetAtom(int16_t(i));
        const kvAtom* pb = b.GetAtom(int16_t(i));
        // Two empty slots are equal; one empty slot against a filled one is reported as a
        // difference of 1 or -1.
        d = pa && pb ? pa->Compare(*pb, member) : Int(member, "slot", pa != nullptr, pb != nullptr);
        // The comma expression stores the report in the caller's context and then returns d.
        // Prefixes nest: a charge difference inside a superatom reads "atom 4: atom 0: m_charge:
        // <1> vs. <0>".
        if (d) return ctx.m_report = "atom " + std::to_string(i) + ": " + member.m_report, d;
    }
    for (int i = a.GetNB() - 1; i >= 0; --i) {
        const kvBond* pa = a.GetBond(int16_t(i));
        const kvBond* pb = b.GetBond(int16_t(i));
        d = pa && pb ? pa->Compare(*pb, member) : Int(member, "slot", pa != nullptr, pb != nullptr);
        if (d) return ctx.m_report = "bond " + std::to_string(i) + ": " + member.m_report, d;
    }
    return 0;
}

int kvReaction::Compare(const kvMolecule& other, kvCompareContext& ctx) const {
    if (int d = ObjectTypes(ctx, ObjectType(), other.ObjectType())) return d;
    const auto& b = static_cast<const kvReaction&>(other);
    int d = 0;
    // Both sizes are settled first, so the loops below can index the two reactions alike.
    if ((d = Int(ctx, "NComponents()", NComponents(), b.NComponents())) ||
        (d = Int(ctx, "m_involvedAs.size()", int(m_involvedAs.size()), int(b.m_involvedAs.size()))))
        return d;
    for (int i = int(m_involvedAs.size()) - 1; i >= 0; --i) {
        const std::string member = "m_involvedAs [" + std::to_string(i) + "]";
        if ((d = Int(ctx, member.c_str(), m_involvedAs[size_t(i)], b.m_involvedAs[size_t(i)]))) return d;
    }
    for (int j = NComponents() - 1; j >= 0; --j) {
        const std::string member = "m_frags [" + std::to_string(j) + "]";
        if ((d = Set(ctx, member.c_str(), m_frags.At(j), b.m_frags.At(j)))) return d;
    }
    // The qualified name selects the base comparison; a plain Compare would call this method
    // again.
    return kvMolecule::Compare(other, ctx);
}
