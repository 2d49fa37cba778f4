// The engine state, its heap records and the call bracket.
#include "naming/EngineState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tavlex {

// The state is built on the first call and lives until the program ends, so a naming call meets
// whatever the last one left until ResetCallState and ReleaseCallState clear it.
EngineState& Engine() {
    static EngineState state;
    return state;
}

namespace {

bool InMatrix(int i) {
    return i >= 1 && i <= kMaxAtoms;
}

// Row by row from atom 1: (1, 1) is cell 0, (2, 3) is 125 + 2 = 127 and (125, 125) is 15624, the
// last. Atom 0 would wrap to a huge index, so callers test InMatrix first.
size_t Cell(int i, int j) {
    return size_t(i - 1) * kMaxAtoms + size_t(j - 1);
}

// Walks to the end, so records keep the order in which they were appended. The list owns the copy;
// later edits must go through the returned pointer, as the caller's record stays separate.
template <typename Record> Record* AppendCopy(Record*& list, const Record& record) {
    Record* copy = new Record(record);
    // The source may itself sit in a list. Without this its followers would hang on both lists and
    // be freed twice.
    copy->next = nullptr;
    if (!list) {
        list = copy;
    } else {
        Record* last = list;
        while (last->next)
            last = last->next;
        last->next = copy;
    }
    return copy;
}

// The link is read before its record is deleted. The caller's head ends null, so freeing the same
// list again does nothing.
template <typename Record> void FreeList(Record*& list) {
    while (list) {
        Record* next = list->next;
        delete list;
        list = next;
    }
}

// Slots are 1-based and only those up to count are visited, so the count must cover each filled
// slot. The cap keeps a count above 32 inside the table.
void FreeSetPairs(std::array<SetPair*, kMaxRings + 1>& table, uint8_t count) {
    for (int k = 1; k <= std::min<int>(count, kMaxRings); ++k) {
        delete table[k];
        table[k] = nullptr;
    }
}

// Frees every node of the tree and, for each chain node, the chain record it
// owns; returns the chain records freed so.
std::vector<ChainCandidate*> FreeNameTree(NameTreeNode* root) {
    std::vector<ChainCandidate*> freedChains;
    std::vector<NameTreeNode*> work;
    for (NameTreeNode* n = root; n; n = n->nextSibling)
        work.push_back(n);
    // A work list replaces recursion. A node's children are queued before the node is deleted,
    // since its links are the only way to reach them.
    while (!work.empty()) {
        NameTreeNode* node = work.back();
        work.pop_back();
        for (NameTreeNode* c = node->firstChild; c; c = c->nextSibling)
            work.push_back(c);
        // The kind is tested first because record is untyped and only chains are deleted here.
        // Ring and group records belong to their own lists, which ReleaseCallState has already
        // freed, so they must not be touched.
        if (node->kind == kChainNode && node->record) {
            auto* chain = static_cast<ChainCandidate*>(node->record);
            // Two nodes may point to the same chain; the search lets only the first of them delete
            // it.
            if (std::find(freedChains.begin(), freedChains.end(), chain) == freedChains.end()) {
                freedChains.push_back(chain);
                delete chain;
            }
        }
        delete node;
    }
    return freedChains;
}

} // namespace

uint8_t Bond(int i, int j) {
    const EngineState& s = Engine();
    if (!s.BondMatrix || !InMatrix(i) || !InMatrix(j)) return 0;
    return s.BondMatrix[Cell(i, j)];
}

void SetBond(int i, int j, uint8_t code) {
    EngineState& s = Engine();
    if (!s.BondMatrix || !InMatrix(i) || !InMatrix(j)) return;
    // Both halves are written so that Bond(i, j) and Bond(j, i) agree; a direct write to the
    // matrix must do the same.
    s.BondMatrix[Cell(i, j)] = code;
    s.BondMatrix[Cell(j, i)] = code;
}

int BondOrderOf(uint8_t code) {
    switch (code) {
    case 1:
    case 7:
        return 1;
    case 2:
    case 8:
        return 2;
    case 3:
        return 3;
    // Codes 4 to 6 and those above 8 also land here, so a result of 0 does not prove that two
    // atoms are unbonded.
    default:
        return 0;
    }
}

namespace {

// The room of the bond matrix, kept from call to call: a fresh matrix for
// each call cost more than clearing the last one.
uint8_t* BondMatrixRoom() {
    // The room holds 15625 bytes, uninitialised at first, and is owned here until the program
    // ends. BondMatrix only borrows it and must never be deleted.
    static const std::unique_ptr<uint8_t[]> room(new uint8_t[size_t(kMaxAtoms) * kMaxAtoms]);
    return room.get();
}

} // namespace

void AllocateBondMatrix() {
    EngineState& s = Engine();
    if (!s.BondMatrix) s.BondMatrix = BondMatrixRoom();
    // Cleared on each call, since the room still holds the bonds of the previous structure.
    std::memset(s.BondMatrix, 0, size_t(kMaxAtoms) * kMaxAtoms);
}

void Fail(int32_t code) {
    EngineState& s = Engine();
    s.ErrorFlag = 1;
    // The first failure wins, as later ones may only follow from it: Fail(263) then Fail(274)
    // leaves 263, while FailOverriding(274) would leave 274. Neither stops the caller, which has
    // to return by itself.
    if (s.ErrorCode == 0) s.ErrorCode = code;
}

void FailOverriding(int32_t code) {
    EngineState& s = Engine();
    s.ErrorFlag = 1;
    s.ErrorCode = code;
}

RingParent* AppendRingParent(RingParent*& list, const RingParent& record) {
    return AppendCopy(list, record);
}

ChainCandidate* AppendChainCandidate(ChainCandidate*& list, const ChainCandidate& record) {
    return AppendCopy(list, record);
}

GroupRecord* AppendGroup(GroupRecord*& list, const GroupRecord& record) {
    return AppendCopy(list, record);
}

AtomSetNode* AppendAtomSet(AtomSetNode*& list, const AtomSet& set) {
    AtomSetNode node;
    node.set = set;
    return AppendCopy(list, node);
}

// The caller owns the pair. Once it is stored in one of the three 1-based tables and counted
// there, ReleaseCallState frees it.
SetPair* NewSetPair() {
    return new SetPair();
}

void FreeChainCandidatesExcept(ChainCandidate*& list, ChainCandidate* keep) {
    bool kept = false;
    while (list) {
        ChainCandidate* next = list->next;
        if (list == keep)
            kept = true;
        else
            delete list;
        list = next;
    }
    // A keep that was not in the list is left untouched and the list stays empty. A null keep
    // frees everything.
    if (kept) {
        // Its old follower has just been deleted, so the link must go.
        keep->next = nullptr;
        list = keep;
    }
}

void FreeAtomSetList(AtomSetNode*& list) {
    FreeList(list);
}

bool PushNode(NodeStack& stack, NameTreeNode* node) {
    // The count is also the index of the top, so the first node goes to slot 1 and the 64th to the
    // last slot. A refused push leaves the stack as it was; the stack never owns its nodes.
    if (stack.count >= kStackSlots) return false;
    stack.slots[++stack.count] = node;
    return true;
}

NameTreeNode* PopNode(NodeStack& stack) {
    // Null marks the empty stack, so a loop can pop until it gets null, provided no null node was
    // pushed.
    if (stack.count == 0) return nullptr;
    return stack.slots[stack.count--];
}

namespace {

// Recursion runs along siblings as well as down the levels, so its depth grows with both.
bool PushChildList(NameTreeNode* child, NodeStack& stack) {
    if (!child) return true;
    bool ok = PushChildList(child->nextSibling, stack);
    ok = PushNode(stack, child) && ok;
    return PushChildList(child->firstChild, stack) && ok;
}

} // namespace

// For a root R with children X and Y, where X has a child Z, the pushes are R, Y, X, Z and the
// pops Z, X, Y, R. Each node is thus popped after everything beneath it, and of two siblings below
// the top level the earlier comes off first.
bool PushTree(NameTreeNode* root, NodeStack& stack) {
    bool ok = true;
    for (NameTreeNode* node = root; node; node = node->nextSibling) {
        // The push stands before ok so that it still runs after a failure, while one refusal keeps
        // the result false to the end.
        ok = PushNode(stack, node) && ok;
        ok = PushChildList(node->firstChild, stack) && ok;
    }
    return ok;
}

// Pointers are only set to null here, nothing is freed, so the records of an earlier call must
// have gone through ReleaseCallState first. The atom tables and FirstComponentName are not
// touched.
void ResetCallState() {
    EngineState& s = Engine();
    s.ErrorFlag = 0;
    s.ErrorCode = 0;
    // On a nonzero pass these four keep their values, carrying charge and atom bookkeeping over
    // from the pass before.
    if (s.ComponentPass == 0) {
        s.PairFlags.fill(0);
        s.ChargeSign2 = 255;
        s.ChargedAtom = 0;
        s.UsedAtoms.Clear();
    }
    s.NoteFlags.fill(0);
    s.FirstPartFlag = 0;
    s.SkipNaming = 0;
    s.NotationChargeHint = 0;
    s.ChainFlagA = 1;
    s.ChainFlagB = 0;
    s.ChainFlagC = 0;
    s.SecondPassFlag = 0;
    s.AssemblyState = 0;
    s.AssemblyFlags.fill(0);
    s.AssemblyCounters.fill(0);
    s.UsedAtoms2.Clear();

    s.NameText.Clear();
    s.SecondName.Clear();
    s.NameSuffix.Clear();
    s.SecondNameSuffix.Clear();
    s.SecondNameWanted = 0;
    s.SiliconNames = 0;

    // Until AllocateBondMatrix runs again, Bond returns 0 and SetBond does nothing.
    s.BondMatrix = nullptr;
    s.RingSystemList = nullptr;
    s.RingSystemListHead = nullptr;
    s.GroupList = nullptr;
    s.ChainCandidateList = nullptr;
    s.AuxParentList = nullptr;
    s.RingParentList = nullptr;
    s.FusedParentList = nullptr;
    s.NameTreeRoot = nullptr;
    s.Rings.fill(nullptr);
    s.RingSystems.fill(nullptr);
    s.AssemblySets.fill(nullptr);
    // The counts drop together with the tables, because FreeSetPairs relies on them to find the
    // filled slots.
    s.RingSystemCount = 0;
    s.RingCount = 0;
    s.AssemblySetCount = 0;
    // The count alone empties the stack; slots above it are not read by PopNode.
    s.NameNodeStack.count = 0;
    s.LastComponentLetter = 'A';
    s.EthaneLocantsOmittable = 0;
    s.SingleGroupChainParent = 0;
    s.PropeneLocantsOmittable = 0;
    s.MultipleSubstitutionLocants = 0;
}

void ReleaseCallState() {
    EngineState& s = Engine();
    s.BondMatrix = nullptr; // its room is kept for the next call
    FreeSetPairs(s.RingSystems, s.RingSystemCount);
    FreeSetPairs(s.Rings, s.RingCount);
    FreeSetPairs(s.AssemblySets, s.AssemblySetCount);
    // The list is freed from its head, so that records before the one RingSystemList points to go
    // too. RingSystemList serves as the head only when none was set.
    if (!s.RingSystemListHead) s.RingSystemListHead = s.RingSystemList;
    FreeList(s.RingSystemListHead);
    s.RingSystemList = nullptr;
    FreeList(s.AuxParentList);
    FreeList(s.RingParentList);
    FreeList(s.FusedParentList);
    FreeList(s.GroupList);
    // These fields borrow ring and group records from the lists just freed, so they are cleared
    // and not deleted.
    s.ParentRing = nullptr;
    s.ComponentRecords.fill(nullptr);
    s.NameParts.fill(nullptr);

    // A chain node may own a record of the candidate list: the list is taken
    // apart before the tree is freed, and each record is freed once.
    std::vector<ChainCandidate*> chains;
    for (ChainCandidate* c = s.ChainCandidateList; c; c = c->next)
        chains.push_back(c);
    s.ChainCandidateList = nullptr;
    const std::vector<ChainCandidate*> freed = FreeNameTree(s.NameTreeRoot);
    s.NameTreeRoot = nullptr;
    s.CurrentNode = nullptr;
    // The slots still point to deleted nodes; a zero count keeps PopNode from handing them out.
    s.NameNodeStack.count = 0;
    // With candidates c1, c2 and c3 and a tree that holds c2, the tree frees c2 and this loop c1
    // and c3.
    for (ChainCandidate* c : chains)
        if (std::find(freed.begin(), freed.end(), c) == freed.end()) delete c;
}

// The text is static and must not be freed by the caller. The limits of 125 and 44 are typed into
// the texts, so a change to kMaxAtoms or kMaxChain has to be repeated there.
const char* ErrorMessageText(int32_t code) {
    struct Message {
        int32_t code;
        const char* text;
    };
    // The host reads the three digits of "ERR-nnn", so codes and texts are an
    // interface. Rows of codes that no step raises are kept.
    static constexpr Message kMessages[] = {
        {210, "Atom(s) out of organic component range"},
        {212, "Too many atoms: currently up to 125 atoms allowed"},
        {213, "Isotope(s) in structure"},
        {214, "Charge(s) too complex"},
        {215, "Radical(s) in structure"},
        {216, "Ring analysis error (not all rings and sub-rings located)."},
        {217, "More than two components within a structure. Not supported at present"},
        {218,
         "Only valid periodic table atoms allowed. Please avoid shortcuts, atom lists, etc. when inputting"},
        {219, "Only full structures can be named. Avoid sub-structure/query characteristics when inputting"},
        {220, "Triple bond(s) in a ring system with partial hydrogenation are too complex for this current "
              "version"},
        {221, "Only full structures can be named. No sub-structures can be submitted"},
        {223, "Too many substituents on a single ring: currently up to 44 allowed"},
        {224, "Too many atoms in a ring system: currently up to 44 allowed"},
        {225, "Too many atoms in a ring assembly: currently up to 44 allowed"},
        {226, "Too many atoms in a chain: currently up to 44 allowed"},
        {227, "Descriptor for a partially hydrogenated ring assembly too long (due to multiple primes)"},
        {228, "Certain functional suffix groups on parent skeletons are not supported when multiple (e.g. "
              "hydrazines)"},
        {229, "Length of the name (or one of its components) exceeds the current limit of 255 characters"},
        {240, "Combinations of fused and spiro elements in a single ring system are sometimes complex for "
              "current version"},
        {250, "Ring system is a good candidate for our next ring dictionary update. Please advise us."},
        {260, "Branching ring assembly: currently only linear assemblies allowed"},
        {261, "Ring assembly contains too many rings: currently up to 8 allowed"},
        {262, "Ring assembly of complex combination of fused and spiro systems. Current version limitation"},
        {263, "Valency rules have been broken while entering structure. Please reconsider and enter again"},
        {264, "Cumulative double bonds in a ring system. Too complex for this current version"},
        {265, "Senior ring system cannot be selected (implemented only up to IUPAC C.14.11.k1)"},
        {266, "This current version is limited to organic structures"},
        {267, "This two component structure is too complex for this version"},
        {268,
         "Hydro prefixes and indicated hydrogen of a partly hydrogenated ring cannot be placed. Too complex "
         "for this current version"},
        {270, "Structure contains unidentified functional group"},
        {274, "Atom(s) not fully assignable to nomenclature terms"},
        {285, "Too many candidates for stem name: currently up to 32 allowed"},
        {287, "Too many substituents on a ring or a chain: currently up to 44 allowed"},
        {290, "A complex problem has arisen with this structure. (Please inform " TAVLEX_HELP_DESK ")"},
        {291, "Too many levels on \"name tree\" (substituents on substituents on substituents, etc): currently "
              "up to 24 allowed"},
        {292, "Charges not balanced in this two component structure"},
        {309, "The naming dictionary is damaged"},
        {310, "I cannot find/open your dictionary file TVLRD**.QXW."},
        {311,
         "You have specified unknown input structure format. Currently only MOLFILE and MIRTEX supported"},
        {312, "You have specified MIRTEX as input format, but it is not a valid MIRTEX structure"},
        {314, "You have specified MOLFILE as input format, but it is not a valid MOLFILE structure"},
        {315, "Pointer to the input structure is NIL"},
        {316, "Pointer to the structure format string is NIL"},
        {330, "Pointer to the HTML file name is NIL"},
        {331, "Tavlex cannot write name(s) into your HTML file"},
        {332, "Both chemical name pointers for the HTML conversion are NIL"},
        {333, "Tavlex cannot recognise current stereo chemistry: please re-check the topology of your bonds"},
        {334, "The stereo handling routine delivered incorrect data"},
        {999, "Error in your input MIRTEX/MOLFILE structure"},
    };
    // The codes are unique, so the order of the rows does not affect the result. Code 0, meaning
    // no failure, has no row and gives nullptr.
    for (const Message& m : kMessages)
        if (m.code == code) return m.text;
    return nullptr;
}

} // namespace tavlex
