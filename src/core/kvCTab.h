// kvCTab: the connection table of one molecule. Ordered neighbour lists, atom
// and bond sets for set algebra, bond-order sums, valences, hydrogen counts
// and dative bonds, checked (and optionally repaired) while it is built; it
// owns the molecule's perception result once the molecule has been perceived.
#pragma once

#include "core/kvErr.h"
#include "core/kvPerceptionEngine.h"
#include "core/kvSet.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class kvMolecule;
class kvPerception;

// The neighbours of one atom: parallel arrays of neighbour atoms and the bonds
// that reach them. Four entries live inline; a fuller list moves to one heap
// block and grows by half (capacities 4, 6, 9, 13, 19, ...).
class kvNeighbourList {
public:
    kvNeighbourList() = default;
    kvNeighbourList(const kvNeighbourList& other);
    kvNeighbourList& operator=(const kvNeighbourList& other);

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    bool OnHeap() const { return m_heap != nullptr; }
    int16_t Atom(int j) const { return Atoms()[j]; }
    int16_t Bond(int j) const { return Bonds()[j]; }

    // Makes room for one more entry; true when the storage moved to a new
    // heap block.
    bool EnsureCapacity();
    void Append(int16_t atom, int16_t bond);
    void Swap(int p, int q);

private:
    const int16_t* Atoms() const { return m_heap ? m_heap.get() : m_inlineAtoms; }
    const int16_t* Bonds() const { return m_heap ? m_heap.get() + m_capacity : m_inlineBonds; }
    int16_t* Atoms() { return m_heap ? m_heap.get() : m_inlineAtoms; }
    int16_t* Bonds() { return m_heap ? m_heap.get() + m_capacity : m_inlineBonds; }

    int32_t m_count = 0;
    int32_t m_capacity = 4;
    int16_t m_inlineAtoms[4] = {};
    int16_t m_inlineBonds[4] = {};
    // Atoms in the first half, bonds in the second; null while inline.
    std::unique_ptr<int16_t[]> m_heap;
};

// One single bond read as a dative bond, in the order it was chosen.
struct kvBondLink {
    int16_t m_donor = -1;
    int16_t m_acceptor = -1;
    int32_t m_bond = -1;
};

class kvCTab {
public:
    // Builds the table of the molecule. Fatal errors go to fatalErr, the first
    // collected warning to warnErr. With repair, undefined atoms and unknown
    // element codes are mended and *changed (when given) is set.
    kvCTab(kvMolecule* molecule, kvErrDisposition fatalErr, kvErrDisposition warnErr, bool repair = false,
           uint8_t* changed = nullptr);
    virtual ~kvCTab();
    kvCTab(const kvCTab&) = delete;
    kvCTab& operator=(const kvCTab&) = delete;
    // How many tables this process has built so far (every thread's): lets a
    // test see that an algorithm builds a table once, not once per atom.
    static uint64_t BuildsSoFar();

    // --- State ------------------------------------------------------------
    bool IsBad() const { return m_bad; }
    bool IsPerceived() const { return m_perception != nullptr; }
    // True while a perception of this table runs; the owner must not delete
    // the table then.
    bool IsBusy() const { return m_busy; }
    // While busy (on another thread), sleeps up to 10 x 200 ms; returns the
    // busy flag.
    bool WaitWhileBusy();
    bool Perceive(kvErrDisposition err);
    kvPerception* GetPerception(bool ask = true);

    // --- Atoms and bonds --------------------------------------------------
    kvMolecule* GetMolecule() const { return m_molecule; }
    int NumAtoms() const { return m_numAtoms; }
    int NumBonds() const { return m_numBonds; }
    int NumNeighbours(int16_t a) const { return m_neighbours[a].Count(); }
    int16_t NeighbourAtom(int16_t a, int j) const { return m_neighbours[a].Atom(j); }
    int16_t NeighbourBond(int16_t a, int j) const { return m_neighbours[a].Bond(j); }
    const kvNeighbourList& Neighbours(int16_t a) const { return m_neighbours[a]; }
    bool ListsOnHeap() const { return m_listsOnHeap; }
    int16_t BondBetween(int16_t a, int16_t b) const;
    int16_t BondAtom1(int16_t bond) const;
    int16_t BondAtom2(int16_t bond) const;
    void BondAtoms(int16_t bond, int16_t& atom1, int16_t& atom2) const;
    int16_t OtherAtom(int16_t bond, int16_t a) const;
    // The per-atom and per-bond sets take space that grows as the square of the molecule, so they
    // are made on their first use; a table that only lists neighbours stays linear.
    const kvSet& NeighbourAtomSet(int16_t a) const {
        Sets();
        return m_neighbourAtomSets.At(a);
    }
    const kvSet& HeavyNeighbourSet(int16_t a) const {
        Sets();
        return m_heavyNeighbourSets.At(a);
    }
    const kvSet& AtomBondSet(int16_t a) const {
        Sets();
        return m_atomBondSets.At(a);
    }
    const kvSet& BondAtomSet(int16_t bond) const {
        Sets();
        return m_bondAtomSets.At(bond);
    }
    const kvSet& BondNeighbourSet(int16_t bond) const {
        Sets();
        return m_bondNeighbourSets.At(bond);
    }
    const kvSet& HydrogenAtoms() const { return m_hydrogenAtoms; }
    const kvSet& HydrogenBonds() const { return m_hydrogenBonds; }
    const kvSet& AbnormalValenceAtoms() const { return m_abnormalValenceAtoms; }
    const kvSet& AcceptorAtoms() const { return m_acceptorAtoms; }
    const kvSet& DonorCandidates() const { return m_donorCandidates; }
    const kvSet& DativeBonds() const { return m_dativeBonds; }
    const kvSet& ImportedHConsistentAtoms() const { return m_importedHConsistentAtoms; }
    const kvSet& DelocAtoms() const { return m_delocAtoms; }
    // Atoms of delocalised systems that have no Kekule form; their bond-order
    // sums follow the older per-bond rule.
    const kvSet& NoKekuleFormAtoms() const { return m_noKekuleAtoms; }
    // The bond that Kekule form makes double at a; -1 when it gives a none or
    // a lies outside a solved system.
    int16_t KekuleDoubleBond(int16_t a) const {
        return a >= 0 && size_t(a) < m_kekuleBond.size() ? m_kekuleBond[size_t(a)] : int16_t(-1);
    }
    const std::vector<kvBondLink>& DativeLinks() const { return m_dativeLinks; }
    int LinkStereo() const { return m_linkStereo; }

    // --- Valence and hydrogens ---------------------------------------------
    int BondOrderSum(int16_t a) const { return m_bondOrderSums[a]; }
    int Valence(int16_t a, bool effective) const;
    bool IsStandardValence(int16_t a, bool effective) const;
    int NumImplicitHydrogens(int16_t a) const { return m_hydrogens[a].implicitH; }
    int NumExplicitHydrogens(int16_t a) const { return m_hydrogens[a].explicitH; }
    int TotalHydrogens(int16_t a) const { return NumExplicitHydrogens(a) + NumImplicitHydrogens(a); }
    int Degree(int16_t a) const { return NumImplicitHydrogens(a) + NumNeighbours(a); }
    int HydrogenCount(int16_t a) const;
    int DativeAcceptorCount(int16_t a) const { return m_dativeCounts[a] & 0xFF; }
    int DativeDonorCount(int16_t a) const { return (m_dativeCounts[a] >> 8) & 0xFF; }

    // --- Set queries (new sets; NA- or NB-sized) -----------------------------
    kvSet NeighbourAtomsOf(const kvSet& atoms) const;
    kvSet BondsOfAtoms(const kvSet& atoms) const;
    kvSet AtomsOfBonds(const kvSet& bonds) const;
    kvSet BondNeighboursOf(const kvSet& bonds) const;
    kvSet BondsOfAtomSet(const kvSet& atoms) const;
    kvSet AtomsAdjacentToBond(int16_t bond) const;
    kvSet AtomsAdjacentToBonds(const kvSet& bonds) const;
    kvSet SecondShellBonds(const kvSet& bonds) const;
    kvSet AtomsWithin(int16_t a, int n) const;
    kvSet GrowAtomSet(int16_t a, const kvSet& exclusion, int n) const;
    kvSet AtomSphere(int16_t a, int n, const kvSet& exclusion) const;
    kvSet GrowAtomSetByBonds(int16_t a, const kvSet& atomExclusion, const kvSet& bondExclusion, int n) const;
    kvSet BondsWithin(int16_t bond, int n) const;
    kvSet GrowBondSet(int16_t bond, const kvSet& exclusion, int n) const;
    kvSet GrowBondSetByAtoms(int16_t bond, const kvSet& atomExclusion, const kvSet& bondExclusion,
                             int n) const;
    kvSet AtomsConnectedByBonds(int16_t a, const kvSet& bonds) const;
    kvSet FragmentOfAtom(int16_t a, const kvSet* exclusion = nullptr) const;
    kvSet CumulatedAtoms() const;
    bool IsAtomSetDisconnected(const kvSet& atoms) const;
    bool IsBondSetDisconnected(const kvSet& bonds) const;
    bool BondsLeaveAtomSet(const kvSet& atoms, const kvSet& bonds) const;
    // The bonds that lie on some ring (every bond but the bridges), found by
    // one depth-first walk over the neighbour lists without listing rings.
    kvSet CyclicBonds() const;

private:
    struct Valences {
        int32_t effective = 0;
        int32_t computed = 0;
        bool computedIsStandard = false;
        bool effectiveIsStandard = false;
    };
    // Explicit hydrogen neighbours and implicit hydrogens, each in a field
    // wide enough for any count an input file can supply.
    struct Hydrogens {
        int32_t explicitH = 0;
        int32_t implicitH = 0;
    };
    struct ValenceOutcome {
        bool normal = false;
        bool importedHConsistent = false;
        bool donorCandidate = false;
        bool exceeded = false;
    };
    struct Diagnostics;

    bool Build(kvErrDisposition fatalErr, Diagnostics& diag);
    bool CheckAtoms(kvErrDisposition fatalErr, Diagnostics& diag);
    bool CheckAtomType(int16_t i, kvErrDisposition fatalErr);
    bool ConnectBonds(kvErrDisposition fatalErr, Diagnostics& diag);
    void SortNeighbourLists();
    void ClassifyAtoms();
    void NormaliseAtomType(int16_t i);
    void RecomputeAtom(int16_t a);
    void ComputeBondOrderSum(int16_t a);
    int ComputeValence(int16_t a, int extra, ValenceOutcome& out) const;
    void StoreValence(int16_t a);
    void ComputeHydrogens(int16_t a);
    void AssignDativeBonds();
    // The distinct neighbours of a that are members of atoms, in ascending order.
    std::vector<int16_t> NeighboursIn(int16_t a, const kvSet& atoms) const;
    void AssignKekuleForms();
    void SolveKekuleSystem(const kvSet& bonds);
    int KekuleRole(int16_t a) const;
    void MakeDative(int16_t donor, int16_t acceptor, int16_t bond);
    void EnsureNeighbourCapacity(int16_t a);
    void Sets() const {
        if (!m_setsBuilt.load(std::memory_order_acquire)) BuildSets();
    }
    void BuildSets() const;
    void SetChanged();
    bool PerceiveNow(kvErrDisposition err);

    kvMolecule* m_molecule = nullptr;
    int32_t m_numAtoms = 0;
    int32_t m_numBonds = 0;
    bool m_repair = false;
    uint8_t* m_changedFlag = nullptr;
    bool m_bad = true;
    std::vector<kvNeighbourList> m_neighbours;
    // The atoms of each bond as the lists took it (-1 for the second end of a bond to itself,
    // both -1 for a bond the build did not reach).
    std::vector<std::array<int16_t, 2>> m_bondEnds;
    bool m_listsOnHeap = false;
    // Made from the neighbour lists by BuildSets on first use (the lists are complete by then).
    mutable kvSetArray m_neighbourAtomSets;
    mutable kvSetArray m_heavyNeighbourSets;
    mutable kvSetArray m_atomBondSets;
    mutable kvSetArray m_bondAtomSets;
    mutable kvSetArray m_bondNeighbourSets;
    mutable std::atomic<bool> m_setsBuilt{false};
    mutable std::mutex m_setsMutex;
    std::unique_ptr<kvPerception, kvPerceptionDeleter> m_perception;
    std::vector<uint8_t> m_bondOrderSums;
    std::vector<Valences> m_valences;
    std::vector<Hydrogens> m_hydrogens;
    kvSet m_hydrogenAtoms;
    kvSet m_hydrogenBonds;
    kvSet m_abnormalValenceAtoms;
    kvSet m_acceptorAtoms;
    kvSet m_donorCandidates;
    kvSet m_dativeBonds;
    std::vector<uint32_t> m_dativeCounts;
    int32_t m_linkStereo = 0;
    std::vector<kvBondLink> m_dativeLinks;
    kvSet m_importedHConsistentAtoms;
    kvSet m_delocAtoms;
    // Per atom: 1 when the Kekule form of its delocalised system gives it a
    // double bond, 0 when it gives none, -1 outside a solved system.
    std::vector<int8_t> m_kekuleDouble;
    // Per atom: the bond of that form that is double there, or -1.
    std::vector<int16_t> m_kekuleBond;
    kvSet m_noKekuleAtoms;
    std::atomic<bool> m_busy{false};
    // The thread running the perception while busy: a second request from
    // that same thread is a re-entry and fails at once.
    std::thread::id m_busyThread;
    // Set by the destructor when the table dies under its own running
    // perception, so that the unwinding Perceive touches nothing of it.
    bool* m_deletedFlag = nullptr;
};
