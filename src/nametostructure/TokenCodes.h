// Token type and token subtype codes of name words and lexicon entries, and
// the two code-name tables "Token Types" and "Token Subtypes" that name them.
#pragma once

#include <string>

#include "core/kvCodeNamesMap.h"

// Token types (what a word does in a name).
enum nomTokenType : int {
    kTypeUnknown = 1, kTypeStopword, kTypeRoot, kTypeSuffix, kTypeInfix, kTypePrefix, kTypeOrdinal,
    kTypeReplacement, kTypeNotHandled, kTypeCyclo, kTypeRoman, kTypeTert, kTypePermult, kTypeCounterion,
    kTypeCarbeth, kTypeGlycol, kTypeAcid, kTypeOin, kTypeGlycerin, kTypeHeterocyc, kTypePart2Acid,
    kTypeDeriverAcid, kTypeDeriverDiacid, kTypeLoverAcid, kTypeEster, kTypeThio, kTypePeracid, kTypeImide,
    kTypeYlene, kTypeToluene, kTypeToluidide, kTypeImine, kTypeAzo, kTypeChargeGiver, kTypeSalt,
    kTypeOrganometallicAnion, kTypeAminoAcid, kTypeEnderAminoAcid, kTypeReqineAminoAcid, kTypeAminoDiacid,
    kTypeSpiro, kTypeHydroH, kTypeHydroLocant, kTypeOpFuser, kTypeBenzo, kTypeAcene, kTypeSugar,
    kTypeEnderSugar, kTypeAnnulene, kTypeCrown, kTypeMethanoMaker, kTypeCyanic, kTypeEnderCyanic,
    kTypeBasic, kTypeTailDeriverDiacid, kTypePyranose, kTypeStructSugarEnder, kTypeMultSugar, kTypeDeoxy,
    kTypeNucleotide, kTypePseudoSugar, kTypeNatDeriver, kTypeRadical, kTypeInnerSalt, kTypeIsotope,
    kTypeLambda,
    kTypeNotThisVersion = 97, kTypeBuildable = 98, kTypeTypo = 99,
};

// Token subtypes (a finer class within a type), 1 to 127 without gaps.
enum nomTokenSubtype : int {
    kSubUnknown = 1, kSubRoot, kSubAlkane, kSubSuffix, kSubInfix, kSubPrefix, kSubOrdinal, kSubReplacement,
    kSubNotHandled, kSubCyclo, kSubTert, kSubAcid, kSubHeterocyc, kSubBondChange, kSubIgnore, kSubYl,
    kSubCounterion, kSubChainable, kSubKis, kSubIso, kSubSec, kSubNeo, kSubAne, kSubIne, kSubInine,
    kSubInane, kSubAltHet, kSubMakeFree, kSubNitrile, kSubIc, kSubOus, kSubIte, kSubLactone, kSubEsterWith,
    kSubOxime, kSubTrivial, kSubDiacid, kSubPolyacid, kSubToEnd, kSubPercent, kSubOline, kSubPeracid,
    kSubHypoacid, kSubAnhydride, kSubYlene, kSubBridge, kSubClosed, kSubLoverAcidDeriver,
    kSubDoubleBondable, kSubToluene, kSubCumene, kSubCymene, kSubAnisidine, kSubThioanisidine,
    kSubPhenetidine, kSubXylidine, kSubKetone, kSubEther, kSubOfEther, kSubOxide, kSubIonable,
    kSubPermult, kSubRingMult, kSubGlycol, kSubDiazo, kSubMetal, kSubNonmetal, kSubSaltOf,
    kSubNamedCharge, kSubHydrochloride, kSubAminoAcid, kSubNProtect, kSubHydroRoot, kSubPhosphor,
    kSubBenzo, kSubAcene, kSubAphene, kSubQuinone, kSubPentose, kSubHexose, kSubOside, kSubMethanoBridge,
    kSubMetheno, kSubCyanic, kSubHeteroLover, kSubChloroform, kSubAmide, kSubIng, kSubAte, kSubOlSuffix,
    kSubReqCarbon, kSubAzine, kSubCarbonyl, kSubOse, kSubDialdo, kSubUlose, kSubItol, kSubOn, kSubUron,
    kSubAr, kSubNucleotide, kSubSteroid, kSubMacromolecule, kSubMixture, kSubBulkSolid, kSubColor,
    kSubInorgComplex, kSubIsotope, kSubPolymer, kSubPicoline, kSubHemi, kSubGrade, kSubTolarsanil,
    kSubDisugar, kSubCoumar, kSubFullerene, kSubSetValence, kSubNatural, kSubNatHomo, kSubNatNor,
    kSubNatSeco, kSubNatAbeo, kSubNatArrow, kSubPhenyl, kSubBranchedAlk, kSubDeutero, kSubTritio,
};

// The table titled "Token Types" (69 entries) and the one titled "Token
// Subtypes" (127 entries), built on first use.
const kvCodeNamesMap<long>& TokenTypeNames();
const kvCodeNamesMap<long>& TokenSubtypeNames();

// The code a table gives a name: the first entry in code order whose first
// max(2, min(length of name, length of entry)) characters agree, case
// sensitively; 1 (unknown) when none does.
int TokenTypeCode(const std::string& name);
int TokenSubtypeCode(const std::string& name);
