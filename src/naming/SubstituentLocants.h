// Locants of substituents whose first atom is not bonded to the parent's
// skeleton atom: the italic N locants and their superscript forms.
#pragma once

#include <string>

#include "naming/AcylNames.h"
#include "naming/ComponentAssembly.h"

namespace tavlex {

// The prefix list of one parent as the locant assignment sees it.
struct LocantAssignment {
    const NameTreeNode& parent;
    uint8_t& openFlag; // the parent's numbering is still undecided
    PrefixTexts& prefixes;
    std::string& parentTag; // may become "GROUP"
    int count;
    int parentIndex; // the parent's place in the node stack, 0 for none
    LocantList& locants; // entry i receives the locant of prefix i
    PrefixAtoms& attachments; // consumed: an entry with its final locant is 0
};

// The locant of every prefix in front of its parent: for a ring or chain
// parent from the numbering with the lowest locants, for a group parent its
// fixed position labels ("1", "2", "3", "/", "/'", "/''", the silicon
// locant).
void AssignSubstituentLocants(LocantAssignment a);
// The ring and chain branch: the lowest-locant numbering.
void AssignLowestLocants(LocantAssignment a);
// A parent chain whose numbering every other rule leaves open is numbered
// from the end that gives Z double bonds, then R centres, the lower locants
// ("(2Z,4E)-hexa-2,4-diene"); the prefixes may still turn it round.
void NumberForZDoubleBonds();
// True when the ring, attached at the two atoms, reads the same from either
// (the descriptor's alternative-numberings flag is set then).
bool AttachmentPairIsSymmetric(RingParent& ring, int first, int second);

// The locants of the node and its later siblings, in locant order.
void CollectChildLocants(const NameTreeNode* node, LocantList& out);

// Rewrites the child's locant as ">" (N), "?" with primes on an N-group
// parent, ">" with primes, or ">" + "%" + parent locant + "&" (superscript)
// when the child hangs on a heteroatom reached through that parent locant.
void MarkHeteroatomLocant(const NameTreeNode& child, const LocantList& parentLocants, std::string& locant,
                          bool qualifier, bool withPrimes);

} // namespace tavlex
