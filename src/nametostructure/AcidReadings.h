// Acid words read in the acid transform beside the whole-phrase acids of the
// lexicon: -ic words written without the word acid, the ester groups that
// locants place on the acid groups of a polybasic acid, and the locant that
// gives an ester's alkyl group its own position.
#pragma once

class LigandNode;
class nomTree;

// An -ic or -ous word the lexicon does not know alone, before an ester word
// (acetic ethyl ester, 4-chlorobenzoic methyl ester), read as the acid that
// "X-ic acid" names; true when one was.
bool ReadIcWordsAsAcids(nomTree& tree);

// Ester groups with locants before a polybasic acid anion (1-ethyl
// succinate, 1,5-dimethyl citrate), or after the acid before its ester word
// (butanedioic acid 1-ethyl 4-methyl ester), each bonded to the acid oxygen
// the locant names; "Could not identify locant" (verbose, code 2) when the locants of
// counted groups name none. True when groups were placed. An acid word of
// several parts is converted first, and `acid` then names the node in its
// place.
bool PlaceLocantedEsterGroups(nomTree& tree, LigandNode*& acid);

// A locant directly before an alkyl group of an ester or salt that names
// no acid group of the acid (2-propyl acetate): the group is bonded by the
// atom it names. True when the group was so read.
bool ReadGroupPosition(nomTree& tree, LigandNode* group);
