// Chains: runs of acyclic atoms drawn as zig-zags. ChainOrganizer holds the
// chains of the current fragment; each Chain lists its atoms from end to end
// and, per interior atom, the side (turn) on which the chain goes on. The
// assembly asks for the chain packet of an atom to place its chain
// neighbours on the right sides.
#pragma once

#include "core/kvSet.h"

#include <cstdint>
#include <vector>

class SDG;

// What the assembly needs of one chain atom.
struct ChainPacket {
    int16_t clockwise = -1;
    int16_t counterClockwise = -1;
    int32_t turn = 0;
    int32_t turnOrig = 0;
    int32_t chain = -1;
    int32_t position = -1;
};

class Chain {
public:
    static constexpr int32_t kLeft = -1;
    static constexpr int32_t kRight = 1;

    Chain(const SDG* sdg, bool absolute);

    int Count() const { return int(atoms.size()); }
    const kvSet& AtomSet() const { return atomSet; }
    void NegateTurn(int k) { turns[size_t(k)] = -turns[size_t(k)]; }
    int16_t CoreAtomCount() const { return int16_t(atoms.size() < 2 ? 0 : atoms.size() - 2); }

    // Appends core atoms taken from free while the chain can grow; at a
    // branch the longest continuation wins. Beyond kMaxBranchDepth nested
    // branches only the first candidate is followed, so that a heavily
    // branched input cannot exhaust the stack.
    static constexpr int kMaxBranchDepth = 64;
    void Extend(kvSet free, int depth = 0);
    // Fills the end entries; core is the set of chain core atoms.
    void SetEnds(const kvSet& core);
    // One end (the start when atStart); startRank carries the start's rank.
    void ChooseEnd(bool atStart, int& startRank);
    void SetShortTurns();
    void SetDrawnTurns();
    void FlipTurns();
    int32_t StereoTurn(int16_t bond, int32_t neighbourTurn) const;
    // Turn of prev - cur - next in the starting drawing: -1, +1, or 0.
    int32_t GeometricTurn(int16_t prev, int16_t cur, int16_t next) const;
    int32_t DrawnTurn(int k) const;

    std::vector<int16_t> atoms;
    std::vector<int32_t> turns;
    std::vector<int32_t> drawnTurns;
    bool mf_isAbsolute = false;
    kvSet atomSet;
    int32_t turnSum = 0;

private:
    void Append(int16_t atom);
    int32_t DecideTurn(int n) const;
    void KeepAbsoluteCandidates(std::vector<int16_t>& candidates) const;
    int16_t PreferredCandidate() const;
    // cur's neighbour order rotated to start at from.
    std::vector<int16_t> RotatedOrder(int16_t cur, int16_t from) const;
    void ChooseAbsoluteEnd(const std::vector<int16_t>& candidates, int endPos, int corePos, int nbrPos,
                           bool atStart);
    void ChooseRelativeEnd(const std::vector<int16_t>& candidates, int endPos, int corePos, int nbrPos,
                           bool atStart, int& startRank);
    void FlipTurnsExcept(int k);

    const SDG* m_sdg;
};

class ChainOrganizer {
public:
    explicit ChainOrganizer(SDG* sdg);
    virtual ~ChainOrganizer() = default;

    // No chains and empty sets (at the start of every fragment).
    void Reset();
    bool IsChainAtom(int16_t atom) const { return mas_chainCoreAtoms.Contains(atom); }
    const kvSet& ChainCoreAtoms() const { return mas_chainCoreAtoms; }
    const kvSet& ChainEndAtoms() const { return m_chainEndAtoms; }
    const kvSet& TerminalCoreAtoms() const { return mas_terminalCoreAtoms; }
    int Count() const { return int(m_chains.size()); }
    const Chain& At(int i) const { return m_chains[size_t(i)]; }
    // The chain index of an interior core atom, -1 otherwise.
    int ChainOf(int16_t atom) const;

    // Builds the chains through the core atoms (each core atom in one chain).
    void BuildChains(const kvSet& core, bool absolute);
    // False when the atom is not in a chain.
    bool GetPacket(int16_t atom, ChainPacket& packet) const;
    // After the atoms were mirrored: negates the turns of their chain entries.
    void MirrorTurns(const kvSet& atoms);
    void Dump() const;

private:
    void Append(const Chain& chain);

    SDG* m_sdg;
    kvSet mas_chainCoreAtoms;
    kvSet m_chainEndAtoms;
    kvSet mas_terminalCoreAtoms;
    std::vector<Chain> m_chains;
    std::vector<int16_t> m_chainIndex;
};
