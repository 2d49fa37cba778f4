// The named tests over a node's token type and subtype (and, for the metal,
// Greek-locant and substituent tests, its fragment and child lists). Each
// takes a node that may be missing and is false for it, except where noted.
#pragma once

#include "nametostructure/NameTokens.h"

bool IsOneLetter(const nomToken* node, const char* text);
bool IsInfix(const nomToken* node);
bool IsParentOrInfix(const nomToken* node);
bool IsMultiplier(const nomToken* node);
bool IsChainableMultiplier(const nomToken* node);
bool IsLocant(const nomToken* node);
// A locant word whose text is a whole number shorter than `length` characters
// (the ring sizes and bridge lengths of generated skeletons).
bool IsNumberLocant(const nomToken* node, size_t length);
// A locant word whose text begins with a digit (3, 4a, 2').
bool IsDigitLocant(const nomToken* node);
bool IsRadicalWord(const nomToken* node);
bool IsCounterion(const nomToken* node);
bool IsAcyclicChainRoot(const nomToken* node);
bool IsCyclo(const nomToken* node);
bool IsSpiro(const nomToken* node);
bool IsIcAcidWord(const nomToken* node);
bool IsOusAcidWord(const nomToken* node);
bool IsLoverAcid(const nomToken* node);
bool IsDeriverAcid(const nomToken* node);
bool IsDiacidParent(const nomToken* node);
bool IsTrivialParent(const nomToken* node);
bool IsOline(const nomToken* node);
bool IsCarbeth(const nomToken* node);
bool IsAnhydride(const nomToken* node);
bool IsImide(const nomToken* node);
bool IsRingMultiplier(const nomToken* node);
bool IsYlSuffix(const nomToken* node);
bool IsImine(const nomToken* node);
bool IsAzo(const nomToken* node);
bool IsChargeGiver(const nomToken* node);
bool IsEnderAminoAcid(const nomToken* node);
bool IsHydroH(const nomToken* node);
bool IsHydroLocant(const nomToken* node);
bool IsHydroRoot(const nomToken* node);
bool IsLambda(const nomToken* node);
bool IsOpFuser(const nomToken* node);
bool IsAcene(const nomToken* node);
bool IsMethanoMaker(const nomToken* node);
bool IsMethanoBridge(const nomToken* node);
bool IsCyanic(const nomToken* node);
bool IsEnderCyanic(const nomToken* node);
bool IsDoubleBondableOrCarbonyl(const nomToken* node);
bool IsDeoxy(const nomToken* node);
bool IsNucleotide(const nomToken* node);
// Takes a present node only.
bool IsNaturalSkeleton(const nomToken& node);
bool IsNatDeriver(const nomToken* node);
bool IsOximeOrAzineRoot(const nomToken* node);
bool IsGlycol(const nomToken* node);
bool IsEster(const nomToken* node);
bool IsNProtectRoot(const nomToken* node);
bool IsBridgeRoot(const nomToken* node);
bool IsNonmetalRoot(const nomToken* node);
bool IsMetalOrNonmetalRoot(const nomToken* node);
// A root that is a metal by its electron count (element number minus charge)
// or by its subtype; IsMetalAtom uses the bare element number of atom 0.
bool IsMetal(const nomToken* node);
bool IsMetalAtom(const nomToken* node);
bool IsGreekLocant(const nomToken* node);
bool IsSubstituent(const LigandNode* node);
// True for a missing node.
bool IsNotSubstituent(const LigandNode* node);
