// Searches over the word list of a parsed name: parents of prefixes, locant
// words before a word and whether they name atoms of a parent, the next word
// of a kind. A missing node is a valid argument: a search from none gives none.
#pragma once

#include "nametostructure/NameTokens.h"

class nomTree;

LigandNode* PrevBeforeSeparator(LigandNode* n, char ch);
LigandNode* NextWithSeparator(LigandNode* n, char ch);
LigandNode* FindBackByType(LigandNode* n, int type);
LigandNode* FindBackByTypeAndSubtype(LigandNode* n, int type, int subtype);
LigandNode* FindByType(LigandNode* n, int type);
LigandNode* FindByTypeAndSubtype(LigandNode* n, int type, int subtype);
LigandNode* PreviousCation(LigandNode* n);
LigandNode* NextAnion(LigandNode* n);
LigandNode* PreviousParent(LigandNode* n);
LigandNode* PreviousParentOrPermult(LigandNode* n);
LigandNode* NextParent(LigandNode* n, bool sameWord);
LigandNode* NextAcidWord(LigandNode* n);
LigandNode* NextPart2AcidOrParent(LigandNode* n);
LigandNode* NextAminoAcidSuffix(LigandNode* n);
LigandNode* NodeBeforeLocants(LigandNode* n, bool sameWord);
LigandNode* NodeAfterLocants(LigandNode* n, bool sameWord);
LigandNode* LocantAfter(LigandNode* n, LigandNode* parent);
int LocantCountBefore(const LigandNode* n);
int LocantCountAfter(const LigandNode* n);
bool IsIteAcidWord(const LigandNode* n);

// The locant word before n (or before the replacement run n starts) that
// names an atom of the parent with at least `need` free hydrogens.
LigandNode* LocantBefore(LigandNode* n, LigandNode* parent, int need, bool lambdaAware);
// Whether LocantBefore can be applied k times in a row from n.
bool HasLocantChain(int k, LigandNode* n, LigandNode* parent);
// The earliest of the parent's count locants before n when all name atoms of it.
LigandNode* FirstOfCountLocants(LigandNode* n, LigandNode* parent);
// The first locant word of the run that gives the substituent's positions on
// the parent.
LigandNode* LocantsForSubstituent(LigandNode* substituent, LigandNode* parent, int need);
// The node that starts the part after a prefix group.
LigandNode* SkipPrefixGroup(LigandNode* n);
// The parent that the prefixes from n belong to.
LigandNode* ParentOfPrefixes(LigandNode* n);
// The first parent whose prefixes (substituent or hydro) are applied, from
// the list head: past metals counted more than once, back to a root counted
// once; none when that is the head and no parent follows it.
LigandNode* FirstPrefixParent(LigandNode* head);
// The ligands and the valences they take, named before the metal word.
void CountLigandValences(nomTree& tree, LigandNode* metal, int& ligands, int& valences);

// A hydrocarbon group of one free valence bonding through a carbon outside
// rings, its other bonds outside rings single (methyl, isopropyl, benzyl).
bool IsSaturatedHydrocarbonGroup(LigandNode* node);
// The far end of a straight alkyl group (the last atom of ethyl, propyl ...)
// that a group written before it without a locant goes on
// (2-hydroxyethyl, 2-phenylethyl): the last of its first `atoms` atoms when
// these are carbons in an acyclic chain, the last with a hydrogen; -1
// otherwise.
int16_t StraightChainEnd(LigandNode* chain, int16_t atoms);
