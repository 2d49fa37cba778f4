// kvRing and kvRingInfo: the rings of a perceived molecule. A smallest set of
// smallest rings per fragment (the fundamental rings), the alternative rings
// of equal size (extended rings), ring blocks, spiro and bridgehead atoms,
// bridged and necklace rings and fusion bonds.
#pragma once

#include "core/kvObject.h"
#include "core/kvSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class kvCTab;
class kvPerception;

// One ring: its atoms and bonds. The size of a ring is its atom count.
class kvRing : public kvObject {
public:
    kvRing() = default;
    kvRing(const kvSet& ringAtoms, const kvSet& ringBonds) : atoms(ringAtoms), bonds(ringBonds) {}

    int Size() const { return atoms.Count(); }

    kvSet atoms;
    kvSet bonds;
    bool aromatic = false;
};

class kvRingInfo : public kvObject {
public:
    kvRingInfo(int atomCount, int bondCount, kvCTab* ctab);
    ~kvRingInfo() override;
    kvRingInfo(const kvRingInfo&) = delete;
    kvRingInfo& operator=(const kvRingInfo&) = delete;

    // The whole ring perception over the fragments of the perception result.
    void Perceive(kvPerception* perception);
    void Clear();

    // --- Accessors (ring indices are positions in the ring list) ------------
    int NumRings() const { return static_cast<int>(rings.size()); }
    kvRing& Ring(int i) { return *rings[i]; }
    const kvRing& Ring(int i) const { return *rings[i]; }
    int RingSize(int i) const { return rings[i]->Size(); }
    const kvSet& RingAtomsOf(int i) const { return rings[i]->atoms; }
    const kvSet& RingBonds(int i) const { return rings[i]->bonds; }
    const kvSet& RingAtoms() const { return ringAtoms; }
    const kvSet& AllRingBonds() const { return ringBonds; }
    const kvSet& FundRings() const { return fundRings; }
    const kvSet& ExtendedRings() const { return extendedRings; }
    const kvSet& AllRings() const { return allRings; }
    const kvSet& NecklaceRings() const { return necklaceRings; }
    const kvSet& BridgedRings() const { return bridgedRings; }
    const kvSet& SpiroAtoms() const { return spiroAtoms; }
    const kvSet& BridgeheadAtoms() const { return bridgeheadAtoms; }
    kvSet AtomsOfRings(const kvSet& ringSet) const;
    kvSet BondsOfRings(const kvSet& ringSet) const;
    static int FirstRing(const kvSet& ringSet);
    kvSet FusionBonds() const { return fusionBonds; }
    kvSet FusionAtoms() const;
    int NumBlocks() const { return static_cast<int>(blocks.size()); }
    const kvSet& BlockRings(int b) const { return blocks[b]; }
    int BlockOfRing(int i) const { return blockOfRing[i]; }
    kvSet RingsOfAtom(int16_t atom, bool all) const;
    kvSet RingsOfAtoms(const kvSet& atomSet, bool all) const;
    kvSet RingsOfBond(int16_t bond, bool all) const;
    kvSet RingsOfBonds(const kvSet& bondSet, bool all) const;
    kvSet RingsOfSize(int n, bool all) const;
    kvSet RingsWithinBonds(const kvSet& bondSet, bool all) const;
    bool AtomsShareRing(int16_t a, int16_t b) const;
    bool BondsShareRing(int16_t a, int16_t b) const;
    kvSet NeighbourRings(int i, bool byBonds, bool sameBlock);
    int FirstRingOfFragment(int f) const { return firstRingOfFragment[f]; }
    int LastRingOfFragment(int f) const { return lastRingOfFragment[f]; }

    // Writes the ring report to the core log.
    void Dump() const;

    // --- Used while rings are found (by the path search too) ----------------
    // Appends a ring; extended marks it as an extended ring.
    int AddRing(std::unique_ptr<kvRing> ring, bool extended = false);
    void MarkExtended(int i) { extendedRings.Add(static_cast<int16_t>(i)); }
    int NumAtoms() const { return m_atomCount; }
    int NumBonds() const { return m_bondCount; }

    // How many times this process's basis eliminations have looked at an
    // atom's row for a bond (every thread's): lets a test see that the work
    // follows the rows that hold the bond, not every row of the ring system.
    static uint64_t BasisRowVisitsSoFar();

private:
    void FindRings(int mode);
    void PruneChains(kvSet& atoms, kvSet& bonds) const;
    void BasisRings(const kvSet& atoms, const kvSet& bonds);
    void Minimise(const kvSet& fragmentRings);
    bool Combine(const std::vector<int16_t>& members, size_t first, kvSet& sum, kvSet& used);
    void MakeBlocks();
    void FindNecklaces();
    void RemoveRing(int i);
    void FindBridges();
    void SortRings(int first, int last, int mode);
    bool RingComesFirst(int i, int a, int mode) const;
    void SwapRings(int a, int i);
    kvSet AtomsOfBondSet(const kvSet& bonds) const;

    std::vector<kvSet> candidates;
    std::vector<std::unique_ptr<kvRing>> rings;
    std::vector<kvSet> blocks;
    std::vector<int32_t> blockOfRing;
    kvSet bridgedRings;
    kvSet fusionBonds;
    kvSet bridgeheadAtoms;
    kvSet necklaceRings;
    kvSet spiroAtoms;
    kvSet ringAtoms;
    kvSet ringBonds;
    kvSet extendedRings;
    std::vector<int16_t> firstRingOfFragment;
    std::vector<int16_t> lastRingOfFragment;
    kvSet fundRings;
    kvSet allRings;
    std::vector<kvSet> neighbourRingCache;
    kvCTab* m_ctab = nullptr;
    kvPerception* m_perception = nullptr;
    int m_atomCount = 0;
    int m_bondCount = 0;
};
