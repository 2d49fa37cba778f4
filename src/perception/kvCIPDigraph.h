// The priority tree on which CIP descriptors are ranked: a tree grown from one
// atom outward through the molecule (duplicate atoms for ring closures and
// multiple bonds, hydrogen and phantom leaves), with sequence rules 1 to 5 as
// the comparison of sibling nodes and auxiliary descriptors on its nodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class kvCIPLabeler;
class kvMolecule;

// Atom descriptor codes.
constexpr int kvCIPAtom_Pending = 0;
constexpr int kvCIPAtom_None = 1;
constexpr int kvCIPAtom_R = 2;
constexpr int kvCIPAtom_S = 3;
constexpr int kvCIPAtom_PseudoR = 4; // r
constexpr int kvCIPAtom_PseudoS = 5; // s
constexpr int kvCIPAtom_WouldBeR = 6;
constexpr int kvCIPAtom_WouldBeS = 7;

// Bond descriptor codes.
constexpr int kvCIPBond_Pending = 0;
constexpr int kvCIPBond_None = 1;
constexpr int kvCIPBond_E = 2;
constexpr int kvCIPBond_Z = 3;
constexpr int kvCIPBond_FreeFirst = 4;
constexpr int kvCIPBond_FreeSecond = 5;
constexpr int kvCIPBond_RingZ = 6;

// Letters of the codes ('?' for any other value).
char kvCIP_AtomCodeLetter(int code);
char kvCIP_BondCodeLetter(int code);

// Process-wide state of a descriptor run (one run at a time).
extern int32_t kvCIP_DepthLimit;
extern int32_t kvCIP_AuxCallCount;
extern uint8_t kvCIP_Rerooting;

class hierarchicalDigraph {
public:
    using Path = std::vector<hierarchicalDigraph*>;
    using Node = std::shared_ptr<hierarchicalDigraph>;

    // Grows the node for atom and its subtree; path holds the ancestors.
    hierarchicalDigraph(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, Path& path, int stage,
                        bool firstTerminal, int16_t alternativeParent);
    // A node without branches.
    hierarchicalDigraph(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, int stage, bool firstTerminal);
    // Shares the branches of other; new sphere lists, a new id.
    hierarchicalDigraph(const hierarchicalDigraph& other);
    hierarchicalDigraph& operator=(const hierarchicalDigraph&) = delete;
    virtual ~hierarchicalDigraph();

    virtual int DuplicateRank() const { return m_dupRank; }
    virtual bool HasStereoTie() const;
    virtual bool TieThroughStereoBond() const;

    // -1, 0 or +1 (this node ranks higher) by the sequence rules up to rule.
    int Compare(const hierarchicalDigraph* other, int rule) const;
    bool RanksBelow(const hierarchicalDigraph* other) const { return Compare(other, 5) < 0; }
    double AtomValue(int16_t atom) const;
    void SortBranches();
    void SetStage(int stage);
    hierarchicalDigraph* FindBranch(int16_t atom) const;
    std::vector<int16_t> BranchAtoms() const;
    bool AllDistinct();
    bool NeedsDeeper();
    static bool HasStereoBelow(const hierarchicalDigraph* node);
    bool HasUndecidedTie() const;
    int CollectDescriptors(const hierarchicalDigraph*& out, std::vector<int>& list, bool includePseudo,
                           bool& doubleBondSeen, int depth) const;
    int Depth(int start) const;
    void DescriptorsBySphere(std::vector<std::vector<int>>& levels, const hierarchicalDigraph* start, int level,
                             int ordinal) const;
    Node Reroot(hierarchicalDigraph* from);
    int AssignAuxiliary(int stage);
    int BondDescriptorInDigraph(int16_t bond, hierarchicalDigraph* tree, bool useRule5) const;
    bool TwoHydrogensDiffer() const;
    // One line a node to the debug output (host::DebugOutput).
    void Dump(const std::string& prefix) const;

    int16_t m_atom = -1;
    double m_value = -1.0;
    int32_t m_stage = 1;
    int32_t m_dupRank = 0;
    kvMolecule* m_molecule = nullptr;
    uint32_t m_id = 0;
    kvCIPLabeler* m_labeler = nullptr;
    std::vector<Node> m_branches; // ascending priority
    std::vector<std::vector<hierarchicalDigraph*>> m_spheres;
    hierarchicalDigraph* m_parent = nullptr;
    uint8_t m_firstTerminal = 0;
    uint8_t m_truncated = 0;
    int32_t m_code = 0;

protected:
    // Fields only; for leaves.
    hierarchicalDigraph(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, double value,
                        hierarchicalDigraph* parent, int stage, int rank, bool firstTerminal);

private:
    void Grow(Path& path, int16_t alternativeParent);
    void AddBranch(int16_t neighbour, int pathPosition, bool firstTerminal, int16_t alternativeParent, Path& path);
    void AddBondDuplicates(int16_t neighbour, int16_t bond, bool back, int pathLength, double& delocSum,
                           int& delocCount);
    void AddLeaf(int16_t atom, double value, int rank, bool firstTerminal);
    // A duplicated atom carries phantoms (value 0) where a real atom has its substituents, so
    // the next sphere of the two lines up entry by entry.
    void AddDuplicatePhantoms();
    bool Ties(int i, int j) const;
    bool LikeUnlike(const hierarchicalDigraph* other, const std::vector<int>& e, const std::vector<int>& d,
                    const hierarchicalDigraph* startA, const hierarchicalDigraph* startB, bool doubleSeen,
                    int& result) const;
    int CompareRule3(const hierarchicalDigraph* x, const hierarchicalDigraph* y) const;
    int CompareRule4(const hierarchicalDigraph* other, int rule) const;
    int CompareRule5(const hierarchicalDigraph* other) const;
    int CompareCore(const hierarchicalDigraph* other, int rule) const;
};

// A node that is never expanded: hydrogens, phantoms and duplicates.
class digraphLeaf : public hierarchicalDigraph {
public:
    digraphLeaf(kvCIPLabeler* labeler, kvMolecule* molecule, int16_t atom, double value,
                hierarchicalDigraph* parent, int stage, int rank, bool firstTerminal);
    bool HasStereoTie() const override { return false; }
    void SetLeafStage(int stage) { m_stage = stage; }
};
