// The name tree of a component: the parent as root, its principal groups as
// siblings, and every substituent (ring system, characteristic group or
// acyclic chain) as a child of the node it hangs on. While the tree is built
// the group records are renamed for the side from which they are reached,
// and substituent chains are chosen and numbered.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <string_view>

#include "naming/EngineState.h"

namespace tavlex {

// The work sets and counters of one tree build, shared by the expansion, the
// chain choice and the group prefix rules.
struct TreeBuilder {
    AtomSet groupAtoms;        // atoms of group records (attachments left out)
    AtomSet attachmentSeen;    // atoms the prefix rules must look at; 0 marks a collected end atom
    AtomSet specialGroupAtoms; // group atoms that are also named through chains
    AtomSet principalAtoms;    // atoms of the principal groups
    AtomSet chainCarbons;      // carbons that belong to chains
    AtomSet selectedAtoms;     // functional-parent atoms expanded one at a time
    AtomSet hashNeighbours;    // neighbours of groups whose entry starts with "#"
    AtomSet visited;           // atoms already placed in a node
    // Bonds the build moved onto marked bonds: the former bond (atom, atom,
    // order 1 or 2), restored when the tree is complete.
    std::vector<std::array<uint8_t, 3>> movedBonds;
    int nodeCount = 0;
    bool metNewNeighbour = false;
    bool hashGroup = false;
};

constexpr int kMaxTreeNodes = 64;
constexpr int32_t kEntryTooLong = 229;
constexpr int32_t kTooManyMarkedBonds = 228;
constexpr int32_t kUnplacedAtom = 274;
// The host knows 285 by its text about stem-name candidates; the code is
// part of the interface and is kept for the 65th node of a tree.
constexpr int32_t kTooManyTreeNodes = 285;
constexpr int32_t kTreeInternalError = 290;
constexpr int32_t kTreeTooDeep = 291;
constexpr size_t kMaxLabel = 24;

// True for the diesters of carbonic acid and of its peroxy and chalcogen
// analogues (classes 42 to 54, trithiocarbonic acid among them), each of
// whose alcohol parts is cited as an ester of its own.
bool IsCarbonicDiesterClass(int groupClass);
// True for the diesters of selenic, sulfuric, thiosulfuric, sulfurous and
// thiosulfurous acid (classes 37, 65, 66, 75, 77), cited alike.
bool IsOxoacidDiesterClass(int groupClass);

// Builds the tree of the working component after parent selection and chain
// completion: NameTreeRoot, NameNodeStack (naming order, tree "A" on top),
// LastComponentLetter and the locant-omission flags. Fails with 228, 274,
// 285, 290 or 291.
void BuildNameTree();

// A heap copy of the template's placement fields, appended to the list.
NameTreeNode* AppendNameTreeNode(NameTreeNode*& list, const NameTreeNode& tmpl, int& counter);
// Labels the nodes of the list: label with its last character raised by one
// per node; a label ending in "@" gives X + "A", X + "B", ...
void LabelChildNodes(std::string_view label, NameTreeNode* list);
// Frees a sibling list with the subtrees and the chain records they own.
void FreeNodeList(NameTreeNode*& list);
// Descending bubble sort of keys, items moved along; equal keys keep order.
void SortDescendingPaired(int* keys, uint8_t* items, int n);
// Regroups the stack so that the nodes of top-level tree "A" are on top and
// each tree keeps its inner order; letter becomes the last tree's letter.
void GroupStackByTree(NodeStack& stack, uint8_t& letter);
// True when atom has a marked bond (5 or 6) to an atom outside visited.
bool HasMarkedBondOutside(const AtomSet& visited, int atom);
// Moves the bonds from a formamide's nitrogen to its attachments onto the
// carbon (marked codes 5 and 6).
void RehangFormamideBonds(TreeBuilder& b, GroupRecord& record);
// Splits silicon groups and cyanamides into one-atom prefix records.
void SplitSiliconAndCyanamideGroups(const TreeBuilder& b, GroupRecord* list);

// Makes one child node for every neighbour of atom not yet visited.
void ExpandNodeAtAtom(TreeBuilder& b, int parentKind, int index, NameTreeNode*& children, int atom);
RingParent* RingSystemOfAtom(int atom, RingParent* list);
// The atoms of a named ring system: its atom list (and, for an assembly,
// its atom set).
AtomSet RingParentAtoms(const RingParent& ring);
GroupRecord* GroupRecordOfAtom(int atom, GroupRecord* list);

// The substituent chain through startAtom, hung on parentAtom (owned by the
// caller). hashMode lets the attachment lie inside the chain.
ChainCandidate* SelectSubstituentChain(TreeBuilder& b, int startAtom, bool hashMode, int parentAtom);
// The chain numbered from its other end: atoms, flags and bonds reversed.
ChainCandidate ReverseChain(const ChainCandidate& c);

// Renames the group record holding atom for the attachment from parentAtom
// and appends the prefix records split off from it.
void NameGroupPrefixAtAtom(TreeBuilder& b, int atom, int parentAtom);

} // namespace tavlex
