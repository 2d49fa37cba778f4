// The naming engine's one process-wide state record, the heap records hung off
// it, their list and stack services, and the reset and release that bracket a
// naming call. Every step of the engine reads and writes this record directly.
#pragma once

#include <array>
#include <cstdint>

#include "naming/NamingTypes.h"
#include "naming/PatternTypes.h"

namespace tavlex {

constexpr int kMaxAtoms = 125;  // atoms of the working structure
constexpr int kMaxChain = 44;   // atoms of a chain, ring system, path or assembly
constexpr int kMaxRings = 32;   // entries of the ring and ring-system tables
constexpr int kStackSlots = 64; // slots of the name-node stack
constexpr int kNumberings = 17; // numbering blocks of a ring parent

// One byte per atom; cell k belongs to atom k (1..125), cell 0 is unused.
using AtomBytes = std::array<uint8_t, kMaxAtoms + 1>;

// Charge-or-valence codes of an atom.
enum ChargeValenceCode : uint8_t {
    kNeutral = 0,
    kPlusOne = 1,
    kMinusOne = 2,
    // 3..7: neutral atom of that explicit valence
    kPlusTwo = 8,
    kPlusThree = 9,
    kPlusFour = 10,
    kMinusTwo = 11,
    kMinusThree = 12,
    kMinusFour = 13,
    kMinusFiveOrLower = 14,
};

struct SetPair {
    AtomSet first;
    AtomSet second;
};

struct AtomSetNode {
    AtomSet set;
    AtomSetNode* next = nullptr;
};

// Rings, atoms, carbons, then the counts of O, S, Se, Te, N, P, As, Sb, Bi,
// Si, Ge, Sn, Pb, B and Hg.
struct RingSystemKey {
    std::array<uint8_t, 18> bytes{};
};

struct RingSystemDescriptor {
    RingSystemKey key;
    uint8_t system = 0; // 1-based index into RingSystems
    RingSystemDescriptor* next = nullptr;
};

// 44 locant pairs, one per position.
using NumberingTable = std::array<LocantPair, kMaxChain>;

// One named ring system (or ring assembly).
struct RingParent {
    uint8_t system = 0;
    uint8_t alternatives = 0; // more than one numbering table is live
    uint8_t ambiguous = 0;    // two numberings remain
    uint8_t mancude = 0;
    AtomSet atoms;
    AtomSet junctionAtoms; // the second atom set
    uint8_t assemblyFlag = 0;
    uint8_t assemblyPosition = 0; // for an assembly record: its member count
    uint8_t attachmentAtom = 0;
    uint8_t chargedAtom = 0;
    uint8_t singleBonds = 0;
    uint8_t doubleBonds = 0;
    uint8_t tripleBonds = 0;
    uint8_t ringClass = 0;
    AtomText atomList;
    // numberings[0] is the main numbering (block 1), numberings[1..16] the
    // alternatives (blocks 2..17).
    std::array<NumberingTable, kNumberings> numberings{};
    NamePart name;
    NamePart secondName;
    // A fused system's name texts as its dictionary entry or classification
    // gave them: naming the system again starts from them.
    NamePart givenName;
    NamePart givenSecondName;
    AtomSet givenAtoms; // the first atom set as the entry gave it
    RingParent* next = nullptr;
};

struct GroupRecord {
    uint8_t groupClass = 0;
    uint8_t order = 0;
    uint8_t multiplicity = 0;
    uint8_t atomCount = 0;
    std::array<uint8_t, 11> atoms{};
    uint8_t parentAtom = 0;
    uint8_t parentAtomCopy = 0;
    uint8_t attachmentCount = 0;
    uint8_t endAtom1 = 0;
    uint8_t endAtom2 = 0;
    std::array<uint8_t, 7> attachments{};
    uint8_t marker = 0;
    ShortText<68> name;
    GroupRecord* next = nullptr;
};

struct ChainCandidate {
    AtomText atoms;       // from one end to the other
    AtomText bondCodes;   // between consecutive chain atoms
    AtomText substituted; // a flag per position
    uint8_t numberingTie = 0;
    uint8_t score = 0;
    ChainCandidate* next = nullptr;
};

enum NameNodeKind : uint8_t { kRingSystemNode = 0, kGroupNode = 1, kChainNode = 2 };

// A node of the name tree: a ring system, a characteristic group or a chain,
// placed on its parent node.
struct NameTreeNode {
    uint8_t position = 0;   // chain locant on a chain parent, else the parent's atom (0 for the root)
    uint8_t parentAtom = 0; // the parent's atom bonded to this node (0 for the root)
    uint8_t parentKind = 0; // kind of the parent node (the root: its own kind)
    uint8_t bondOrder = 0;  // order of the bond to the parent; link codes on a functional parent
    uint8_t childAtom = 0;  // this node's atom bonded to the parent
    uint8_t kind = kRingSystemNode;
    void* record = nullptr; // RingParent, GroupRecord or ChainCandidate; a chain node owns its chain
    ShortText<24> label;    // "A" for the root, then "B", ...; children of X are XA, XB, ...
    NameTreeNode* firstChild = nullptr;
    NameTreeNode* nextSibling = nullptr;
};

struct NodeStack {
    uint8_t count = 0;
    std::array<NameTreeNode*, kStackSlots + 1> slots{}; // slot 0 unused, top at count
};

struct EngineState {
    // Structure
    uint8_t AtomCount = 0;
    AtomBytes AtomElement{};
    AtomBytes AtomChargeValence{};
    AtomBytes AtomChargeRead{};
    uint8_t ChargedAtom = 0;
    uint8_t* BondMatrix = nullptr; // 125 x 125 cells; see Bond()
    uint8_t InputAtomCount = 0;
    AtomBytes InputAtomNumber{};
    AtomBytes HydrogenTally{};
    uint8_t TwoComponents = 0;
    AtomBytes CentreDescriptor{};
    AtomBytes DoubleBondDescriptor{};
    // Pseudo-asymmetric centres (r, s) the drawing configures: no name cites them.
    uint8_t DrawnPseudoCentres = 0;
    AtomBytes SavedElement{};
    AtomBytes SavedChargeValence{};
    std::array<std::array<uint8_t, 7>, kMaxAtoms + 1> SavedNeighbours{};

    // Rings
    AtomSet RingAtoms;
    std::array<SetPair*, kMaxRings + 1> Rings{}; // 1-based
    uint8_t RingCount = 0;
    std::array<SetPair*, kMaxRings + 1> RingSystems{}; // 1-based
    uint8_t RingSystemCount = 0;
    std::array<SetPair*, kMaxRings + 1> AssemblySets{}; // 1-based
    uint8_t AssemblySetCount = 0;
    RingSystemDescriptor* RingSystemList = nullptr;
    RingSystemDescriptor* RingSystemListHead = nullptr;

    // Naming lists and tree
    RingParent* RingParentList = nullptr;
    RingParent* FusedParentList = nullptr;
    RingParent* AuxParentList = nullptr;
    GroupRecord* GroupList = nullptr;
    ChainCandidate* ChainCandidateList = nullptr;
    NameTreeNode* NameTreeRoot = nullptr;
    NodeStack NameNodeStack;
    // Outputs of the name tree: the letter of the last top-level tree, and
    // the flags that let locants of short chain parents be left out.
    uint8_t LastComponentLetter = 'A';
    uint8_t EthaneLocantsOmittable = 0;
    uint8_t SingleGroupChainParent = 0;
    uint8_t PropeneLocantsOmittable = 0;
    // The last substituent chain compared had more than one substituted position.
    uint8_t MultipleSubstitutionLocants = 0;
    NameTreeNode* CurrentNode = nullptr;
    std::array<GroupRecord*, kMaxChain + 1> NameParts{}; // 1-based, ends at the first empty entry
    std::array<uint8_t, kMaxChain + 1> HeteroLocants{};  // 1-based
    uint8_t HeteroLocantCount = 0;
    ShortText<1> LocantSeparator;
    uint8_t FusedResultKind = 11;

    // Dictionary and outputs
    DictionaryBytes DictionaryFile;
    RingSystemKey DictionaryKey;
    int32_t DictionaryRecord = 0;
    NameString NameText;
    NameString NameSuffix;
    NameString SecondName;
    NameString SecondNameSuffix;
    NameString FirstNote;
    NameString SecondNote;
    uint8_t SecondNameWanted = 0;
    // The finished name of the first of two components (and its second name),
    // held while the second is named; emptied at the start of a naming call.
    NameString FirstComponentName;
    NameString FirstSecondComponentName;
    // Italic N codes of a name render as the silicon symbol (component state).
    uint8_t SiliconNames = 0;
    // Mode of ring-assembly naming; the naming call sets 2.
    uint8_t AssemblyMode = 0;

    // Failure and call flags
    uint8_t ErrorFlag = 0;
    int32_t ErrorCode = 0;
    uint8_t ComponentPass = 0;
    std::array<uint8_t, 2> PairFlags{}; // cation, anion
    uint8_t ChargeSign = 0;
    uint8_t ChargeSign2 = 0;
    uint8_t StereoBondSeen = 0;
    std::array<uint8_t, 10> NoteFlags{}; // [9]: more numbering candidates than the table keeps
    std::array<uint8_t, 10> MessageFlags{};
    uint8_t FirstPartFlag = 0;
    uint8_t SkipNaming = 0;
    int32_t NotationChargeHint = 0;
    uint8_t ChainFlagA = 1;
    uint8_t ChainFlagB = 0;
    uint8_t ChainFlagC = 0;
    uint8_t SecondPassFlag = 0;
    uint8_t GroupFlag = 0;
    uint8_t AssemblyState = 0;
    std::array<uint8_t, 5> AssemblyFlags{};
    std::array<int32_t, 2> AssemblyCounters{};
    AtomSet UsedAtoms;
    AtomSet UsedAtoms2;

    // Fields of the later perception and naming steps
    uint8_t ParentKind = 0;
    AtomText PrincipalAtoms;
    RingParent* ParentRing = nullptr;
    uint8_t PrincipalChainFlag = 0;
    uint8_t NamePartFlag = 0;
    uint8_t HeteroFusionPending = 0;
    uint8_t TricycleFusionPending = 0;
    std::array<uint8_t, 4> SymmetricGroupFlags{};
    uint8_t GroupPass = 0;
    uint8_t IgnoreCharges = 0;
    int32_t DictionaryPosition = 0;
    int32_t DictionaryEntryStart = 0;
    PatternWork Pattern;
    TargetGraph Target;
    // Work sets of the group matcher and of the principal-group step, in atom
    // numbers (the element sets in element numbers).
    AtomSet ConsumedAtoms;
    AtomSet PatternElements;
    AtomSet PresentElements;
    AtomSet NGroupAtoms;
    AtomSet HydroxyAtoms;
    // Ring atoms of the other ring systems, not bonded (far) and bonded (near)
    // to the ring system in hand, for the ring matcher.
    AtomSet FarRingAtoms;
    AtomSet NearRingAtoms;
    // The class of the group that carries an acid anion's charge, before it
    // became class 203 (0 none), and whether it has attachments.
    uint8_t AnionCarrierClass = 0;
    uint8_t AnionCarrierAttached = 0;
    uint8_t ReplacementNamed = 0;
    std::array<RingParent*, 17> ComponentRecords{}; // 1-based
    std::array<AtomText, 2> AssemblyAtomList;
    std::array<std::array<LocantPair, kMaxChain>, 2> AssemblyNumbering{};
    std::array<uint8_t, 16> AssemblyPrevLink{};
    std::array<uint8_t, 16> AssemblyNextLink{};
    std::array<uint8_t, 16> AssemblyMemberPosition{};
    std::array<uint8_t, 16> AssemblyMemberDoubleBonds{};
    AtomSet AssemblySaturatedSet;
    AtomSet AssemblyAddedHydrogenSet;

    // Name tables (written by LoadNameTables), 1-based
    std::array<ShortText<7>, 20> ReplacementPrefix;
    std::array<uint8_t, 20> ReplacementElement{};
    std::array<ShortText<7>, 9> AssemblyMultiplier;
    std::array<ShortText<15>, 45> NumeralPrefix;
    std::array<ShortText<4>, 5> AlkaneStem;
};

// The process-wide state.
EngineState& Engine();

// Bond code between atoms i and j (1..125); 0 when either lies outside
// 1..125 or no matrix is allocated.
uint8_t Bond(int i, int j);
// Stores the code at (i, j) and (j, i); ignored outside 1..125.
void SetBond(int i, int j, uint8_t code);
// The bond order a code counts as: 1, 2, 3 (marked codes 7 and 8 as 1 and 2).
int BondOrderOf(uint8_t code);
// Allocates a cleared bond matrix, or clears the one there is.
void AllocateBondMatrix();

// Records a failure: ErrorFlag 1 and the code, unless a code is already set.
void Fail(int32_t code);
// Records a failure whose code replaces any earlier one.
void FailOverriding(int32_t code);

// List services: each appends a heap copy of the record (its next link cleared).
RingParent* AppendRingParent(RingParent*& list, const RingParent& record);
ChainCandidate* AppendChainCandidate(ChainCandidate*& list, const ChainCandidate& record);
GroupRecord* AppendGroup(GroupRecord*& list, const GroupRecord& record);
AtomSetNode* AppendAtomSet(AtomSetNode*& list, const AtomSet& set);
SetPair* NewSetPair();
// Frees every record of the list except keep, which stays as the whole list
// when it was in it (the list is empty otherwise).
void FreeChainCandidatesExcept(ChainCandidate*& list, ChainCandidate* keep);
// Frees a whole list of atom-set nodes.
void FreeAtomSetList(AtomSetNode*& list);

// Stack services. PushNode refuses a node once the 64 slots are used.
bool PushNode(NodeStack& stack, NameTreeNode* node);
NameTreeNode* PopNode(NodeStack& stack);
// Pushes every node of the tree once: for each top-level node, the node and
// then its child list; a child list pushes its later siblings (each with its
// subtree) first, then its first child, then that child's children. False
// when the stack could not take every node.
bool PushTree(NameTreeNode* root, NodeStack& stack);

void ResetCallState();
void ReleaseCallState();

// The message text of a failure code; nullptr for a code without a message (211
// among them), which the error text then reports as unknown.
const char* ErrorMessageText(int32_t code);

} // namespace tavlex
