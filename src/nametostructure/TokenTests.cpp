// The token type tests.
#include "nametostructure/TokenTests.h"

#include <cctype>

#include "core/kvAtom.h"
#include "core/kvText.h"
#include "nametostructure/TokenCodes.h"

namespace {

// Answers yes-or-no questions about a parsed word. Most tests compare type and subtype codes
// through small helpers that refuse a null pointer before they read the node, so a caller can pass
// the neighbour of a list's end as it is. The metal tests also read the first atom of the
// fragment, and the substituent test walks the suffix list. The functions change no node and share
// no state, so they can be called in whatever order suits.
bool TypeIs(const nomToken* n, int type) { return n && n->type == type; }
// Leaves the type out on purpose of the test: a word of another type with the same subtype passes
// too. RootWith is the stricter form.
bool SubtypeIs(const nomToken* n, int subtype) { return n && n->subtype == subtype; }
bool RootWith(const nomToken* n, int subtype) { return TypeIs(n, kTypeRoot) && n->subtype == subtype; }

// The upper bound of the range from 56 is the caller's: IsMetal passes 81, IsMetalAtom 83, so 82
// passes only in the second. Number 50 falls in the gap between 49 and 56.
bool InMetalRanges(int z, int sixthPeriodEnd) {
    return z == 12 || z == 13 || (z >= 20 && z <= 31) || (z >= 38 && z <= 49) || (z >= 56 && z <= sixthPeriodEnd) ||
           z >= 88;
}

// Reads n unchecked, so callers test the node first. An empty fragment gives null.
const kvAtom* FirstAtom(const nomToken* n) {
    return n->fragment.GetNA() > 0 ? n->fragment.GetAtom(0) : nullptr;
}

} // namespace

// Only the first character of text is compared, so "ab" matches a word named "a".
bool IsOneLetter(const nomToken* n, const char* text) {
    return n && text && n->name.size() == 1 && n->name[0] == text[0];
}
bool IsInfix(const nomToken* n) { return TypeIs(n, kTypeInfix); }
bool IsParentOrInfix(const nomToken* n) { return IsRootLike(n) || IsInfix(n); }
bool IsMultiplier(const nomToken* n) { return TypeIs(n, kTypePrefix); }
bool IsChainableMultiplier(const nomToken* n) { return TypeIs(n, kTypePrefix) && n->subtype == kSubChainable; }
bool IsLocant(const nomToken* n) { return TypeIs(n, kTypeUnknown) || TypeIs(n, kTypeOrdinal); }
// The length is an exclusive limit: with 3, "12" passes and "123" does not.
bool IsNumberLocant(const nomToken* n, size_t length) {
    return IsLocant(n) && !n->name.empty() && n->name.size() < length && kvIsIntegerText(n->name.c_str());
}
// The cast is needed because isdigit is undefined for negative char values.
bool IsDigitLocant(const nomToken* n) {
    return IsLocant(n) && !n->name.empty() && std::isdigit(static_cast<unsigned char>(n->name[0]));
}
bool IsRadicalWord(const nomToken* n) { return TypeIs(n, kTypeRadical); }
bool IsCounterion(const nomToken* n) { return TypeIs(n, kTypeCounterion) || SubtypeIs(n, kSubCounterion); }
bool IsAcyclicChainRoot(const nomToken* n) {
    return RootWith(n, kSubAlkane) || RootWith(n, kSubAltHet) || RootWith(n, kSubBranchedAlk);
}
bool IsCyclo(const nomToken* n) { return TypeIs(n, kTypeCyclo); }
bool IsSpiro(const nomToken* n) { return TypeIs(n, kTypeSpiro); }
bool IsIcAcidWord(const nomToken* n) { return TypeIs(n, kTypeAcid) && n->subtype == kSubIc; }
bool IsOusAcidWord(const nomToken* n) { return TypeIs(n, kTypeAcid) && n->subtype == kSubOus; }
bool IsLoverAcid(const nomToken* n) { return TypeIs(n, kTypeLoverAcid); }
bool IsDeriverAcid(const nomToken* n) { return TypeIs(n, kTypeDeriverAcid); }
bool IsDiacidParent(const nomToken* n) { return IsRootLike(n) && n->subtype == kSubDiacid; }
// The subtype is read only once the left side has passed, so the left side is what must refuse a
// null node.
bool IsTrivialParent(const nomToken* n) { return IsParentOrInfix(n) && n->subtype == kSubTrivial; }
bool IsOline(const nomToken* n) { return SubtypeIs(n, kSubOline); }
bool IsCarbeth(const nomToken* n) { return TypeIs(n, kTypeCarbeth); }
bool IsAnhydride(const nomToken* n) { return SubtypeIs(n, kSubAnhydride); }
bool IsImide(const nomToken* n) { return TypeIs(n, kTypeImide); }
bool IsRingMultiplier(const nomToken* n) { return TypeIs(n, kTypePrefix) && n->subtype == kSubRingMult; }
bool IsYlSuffix(const nomToken* n) {
    return (TypeIs(n, kTypeSuffix) && n->subtype == kSubYl) || (TypeIs(n, kTypeYlene) && n->subtype == kSubYlene);
}
bool IsImine(const nomToken* n) { return TypeIs(n, kTypeImine); }
bool IsAzo(const nomToken* n) { return TypeIs(n, kTypeAzo); }
bool IsChargeGiver(const nomToken* n) { return TypeIs(n, kTypeChargeGiver); }
bool IsEnderAminoAcid(const nomToken* n) { return TypeIs(n, kTypeEnderAminoAcid); }
bool IsHydroH(const nomToken* n) { return TypeIs(n, kTypeHydroH); }
bool IsHydroLocant(const nomToken* n) { return TypeIs(n, kTypeHydroLocant); }
bool IsHydroRoot(const nomToken* n) { return RootWith(n, kSubHydroRoot); }
bool IsLambda(const nomToken* n) { return TypeIs(n, kTypeLambda); }
bool IsOpFuser(const nomToken* n) { return TypeIs(n, kTypeOpFuser); }
bool IsAcene(const nomToken* n) { return TypeIs(n, kTypeAcene); }
bool IsMethanoMaker(const nomToken* n) { return TypeIs(n, kTypeMethanoMaker); }
bool IsMethanoBridge(const nomToken* n) { return SubtypeIs(n, kSubMethanoBridge) || SubtypeIs(n, kSubMetheno); }
bool IsCyanic(const nomToken* n) { return TypeIs(n, kTypeCyanic); }
bool IsEnderCyanic(const nomToken* n) { return TypeIs(n, kTypeEnderCyanic); }
bool IsDoubleBondableOrCarbonyl(const nomToken* n) {
    return SubtypeIs(n, kSubDoubleBondable) || SubtypeIs(n, kSubCarbonyl);
}
bool IsDeoxy(const nomToken* n) { return TypeIs(n, kTypeDeoxy); }
bool IsNucleotide(const nomToken* n) { return TypeIs(n, kTypeNucleotide); }
bool IsNaturalSkeleton(const nomToken& n) { return n.subtype == kSubSteroid || n.subtype == kSubNatural; }
bool IsNatDeriver(const nomToken* n) { return TypeIs(n, kTypeNatDeriver); }
bool IsOximeOrAzineRoot(const nomToken* n) { return RootWith(n, kSubOxime) || RootWith(n, kSubAzine); }
bool IsGlycol(const nomToken* n) { return TypeIs(n, kTypeGlycol); }
bool IsEster(const nomToken* n) { return TypeIs(n, kTypeEster); }
bool IsNProtectRoot(const nomToken* n) { return RootWith(n, kSubNProtect); }
// Counts entries in freeValences: a root with two passes whatever its subtype, a root with one
// needs the bridge subtype.
bool IsBridgeRoot(const nomToken* n) {
    return TypeIs(n, kTypeRoot) && (n->subtype == kSubBridge || n->freeValences.size() >= 2);
}
bool IsNonmetalRoot(const nomToken* n) { return RootWith(n, kSubNonmetal); }
bool IsMetalOrNonmetalRoot(const nomToken* n) { return IsMetal(n) || IsNonmetalRoot(n); }

bool IsMetal(const nomToken* n) {
    if (!TypeIs(n, kTypeRoot)) return false;
    if (n->subtype == kSubMetal) return true;
    const int atoms = n->fragment.GetNA();
    const kvAtom* first = FirstAtom(n);
    // A lone atom with a positive charge passes whatever its element.
    if (atoms == 1 && first && first->GetCharge() > 0) return true;
    // The verdict here is final, with no second try by element number. A first atom of element 26
    // with charge 2 gives 24, inside 20 to 31, and passes.
    if (atoms > 1 && n->sites.empty() && first) return InMetalRanges(first->GetType() - first->GetCharge(), 81);
    // Left for the bare element number are single atoms without positive charge. Empty fragments
    // and those with sites also get here, and are refused there.
    return IsMetalAtom(n);
}

bool IsMetalAtom(const nomToken* n) {
    if (!TypeIs(n, kTypeRoot)) return false;
    if (n->subtype == kSubMetal) return true;
    const kvAtom* first = FirstAtom(n);
    if (!first || !n->sites.empty()) return false;
    // Tin counts with lead: left out, "tetramethyltin" bonded one methyl to a stannane.
    return InMetalRanges(first->GetType(), 83) || first->GetType() == 50;
}

bool IsGreekLocant(const nomToken* n) {
    if (!IsLocant(n)) return false;
    // Whole names are compared and case counts: "a" and "alpha" pass, "4a" and "A" do not.
    for (const char* greek : {"a", "b", "g", "d", "e", "alpha", "beta", "gamma", "delta", "epsilon"})
        if (n->name == greek) return true;
    return false;
}

// A word is a substituent if it has a free valence of its own, or if a yl ending still waits in
// its suffix list. Unlike IsYlSuffix, the walk does not accept the ylene form.
bool IsSubstituent(const LigandNode* n) {
    if (!n) return false;
    if (!n->freeValences.empty()) return true;
    for (const LigandNode* s = n->suffixes; s; s = s->next)
        if (s->type == kTypeSuffix && s->subtype == kSubYl) return true;
    return false;
}

bool IsNotSubstituent(const LigandNode* n) { return !IsSubstituent(n); }
