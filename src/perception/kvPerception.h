// kvPerception: the perception result of one connection table. Atom and bond
// classes as sets, fragments, rings, delocalised systems and aromaticity,
// computed once by kvPerceiveMolecule and read by every later algorithm.
#pragma once

#include "core/kvErr.h"
#include "core/kvSet.h"
#include "perception/kvRingInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class kvCTab;
class kvDelocAtom;
class kvMolecule;

class kvPerception {
public:
    explicit kvPerception(kvCTab* ctab);
    ~kvPerception();
    kvPerception(const kvPerception&) = delete;
    kvPerception& operator=(const kvPerception&) = delete;

    // The perception steps; throws kvErr2 on a fatal error.
    void Run();

    // --- Accessors ------------------------------------------------------
    kvRingInfo& GetRingInfo() { return ringInfo; }
    const kvRingInfo& GetRingInfo() const { return ringInfo; }
    int16_t NumFragments() const { return numFragments; }
    const kvSet& Fragment(int i) const { return fragmentAtoms.At(i); }
    const kvSet& FragmentBonds(int i) const { return fragmentBonds.At(i); }
    int FragmentOfAtom(int16_t a) const;
    kvSet FragmentAtomsOfAtom(int16_t a) const;
    bool IsRingAtom(int16_t a) const { return atomInRing[a] != 0; }
    bool IsRingBond(int16_t b) const { return bondInRing[b] != 0; }
    bool IsDelocalisedAtom(int16_t a) const { return atomDelocalised[a] != 0; }
    bool IsDelocalisedBond(int16_t b) const { return bondDelocalised[b] != 0; }
    kvSet TerminalAtoms() const { return atomsDegree1Plus - atomsDegree2Plus; }
    kvSet Degree2Atoms() const { return atomsDegree2Plus - atomsDegree3Plus; }
    kvSet Degree3Atoms() const { return atomsDegree3Plus - atomsDegree4Plus; }
    kvSet AtomsOfType(int type, bool intoSuperatoms) const;
    kvSet AtomsOfTypes(const kvSet& types, bool intoSuperatoms) const;
    kvSet SecondPeriodAtoms();
    int TotalHydrogens(int16_t a) const;
    const std::vector<std::unique_ptr<kvDelocAtom>>& DelocSystems() const { return delocSystems; }
    kvMolecule* GetMolecule() const { return molecule; }
    kvCTab* GetCTab() const { return ctab; }

    // The atoms of a shortest path from a to b, both included, in path
    // order; empty when b is a itself or lies in another fragment. The path
    // set (optional) is sized to the atom count and receives the same atoms.
    std::vector<int16_t> ShortestPath(int16_t a, int16_t b, kvSet* pathSet = nullptr) const;

    // --- Aromaticity ----------------------------------------------------
    void PerceiveAromaticity();
    void PerceiveAromaticBlock(int block);

    // --- Classification sets, atom sets sized to the atom count, bond sets
    // to the bond count ---------------------------------------------------
    kvSet singleBondAtoms;
    kvSet doubleBondAtoms;
    kvSet tripleBondAtoms;
    kvSet multipleBondAtoms;
    kvSet aromaticAtoms;
    kvSet atomsDegree1Plus;
    kvSet atomsDegree2Plus;
    kvSet atomsDegree3Plus;
    kvSet atomsDegree4Plus;
    kvSet cationAtoms;
    kvSet neutralAtoms;
    kvSet anionAtoms;
    kvSet radical1Atoms;
    kvSet radical23Atoms;
    kvSet isotopeAtoms;
    kvSet isolatedAtoms;
    kvSet cumulatedAtoms;
    kvSet carbonAtoms;
    kvSet heteroAtoms;
    kvSet nitrogenAtoms;
    kvSet oxygenAtoms;
    kvSet hydrogenAtoms;
    kvSet boronAtoms;
    kvSet metalAtoms;
    kvSet pseudoAtoms;
    kvSet singleBonds;
    kvSet doubleBonds;
    kvSet tripleBonds;
    kvSet multipleBonds;
    kvSet aromaticBonds;
    kvSet antiaromaticBonds;
    kvSet dativeBonds;
    kvSet delocalisedBonds;
    kvSet queryAromaticBonds;
    kvSet aromaticCandidateRings;

    kvRingInfo ringInfo;
    int16_t numFragments = 0;
    kvSetArray fragmentAtoms;
    kvSetArray fragmentBonds;
    kvSet secondPeriodAtoms;
    std::vector<std::unique_ptr<kvDelocAtom>> delocSystems;
    std::vector<uint8_t> atomInRing;
    std::vector<uint8_t> bondInRing;
    std::vector<uint8_t> atomDelocalised;
    std::vector<uint8_t> bondDelocalised;
    kvMolecule* molecule = nullptr;
    kvCTab* ctab = nullptr;
    int32_t atomCount = 0;
    int32_t bondCount = 0;

private:
    void ResetFlags();
    void ClassifyBonds();
    void ClassifyAtoms();
    void CountNeighbours();
    void FindFragments();
    void MarkRings();
    bool PerceiveDelocalisedSystems(kvErrDisposition err);
    void MarkDelocalisation();
};

// The perception engine: a new result for the table, or null after the
// failure ("Perception error" over its cause) was delivered by err. The
// caller owns the result.
kvPerception* kvPerceiveMolecule(kvCTab* ctab, kvErrDisposition err);
