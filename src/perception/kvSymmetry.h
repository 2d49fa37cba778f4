// kvSymmetry: symmetry classes of the atoms of a molecule (or of a subset)
// by iterative refinement, their atom and bond orbits, and the stereo
// candidates that symmetry shows to be false.
#pragma once

#include "core/kvSet.h"

#include <cstdint>
#include <utility>
#include <vector>

// Turns the atoms of a molecule into symmetry classes, and the finished classes into orbits: sets
// of atoms, and then of bonds, that can take each other's place. The results stay in the object's
// fields, and the accessors read them from there once Run is through. FindOrbits works from the
// classes and calls FindBondOrbits, which also needs the neighbour graph. An orbit has two or more
// members, so an atom or bond without a partner appears in no orbit and is known by its index
// alone.
class kvCTab;
class kvMolecule;
class kvPerception;
class kvRingInfo;
class kvStereoCandidates;

// Neighbour table of the refinement: per considered atom its entries
// (neighbour atom, code); entries of one cis/trans bond carry its index.
struct kvSymmetryGraph {
    struct Entry {
        int16_t atom;
        int16_t code;
        // The search for bond orbits skips entries with an index here, so that a cis/trans entry
        // is not taken for a bond between the two atoms.
        int16_t ctBond; // the double bond of a cis/trans entry, else -1
    };
    // Indexed by the atom's number in the molecule, not by its position in atomList.
    std::vector<std::vector<Entry>> entries; // per atom
    int16_t removedBond = -1;
};

class kvSymmetry {
public:
    // Option bits.
    static constexpr uint32_t NoElement = 1, NoCharge = 2, NoRadical = 4, NoIsotope = 8, NoCentreTests = 16,
                              NoBondOrders = 32, NoDoubleBondTests = 64, RawBondOrders = 128,
                              QueryMolecule = 256;

    kvSymmetry(kvMolecule* molecule, uint32_t options, const kvSet* atomSubset = nullptr,
               const kvSet* bondSubset = nullptr, const std::vector<int32_t>* labels = nullptr,
               int32_t extra = 0);

    // Runs the computation once; false when it failed.
    bool Run(bool flag);

    kvSet UniqueAtoms() const;
    kvSet UniqueBonds() const;
    // The result includes a itself; it is empty when a is out of range or has no equivalent.
    kvSet AtomOrbit(int16_t a) const;
    kvSet BondOrbit(int16_t b) const;
    // Sets of two or more only; single atoms are not counted.
    int NumAtomOrbits() const { return mvas_Orbits.Count(); }
    int NumBondOrbits() const { return mvbs_Orbits.Count(); }
    int NumClasses() const { return numClasses; }
    // No range check is made here or in the two index accessors that follow.
    int ClassOf(int16_t a) const { return classOfAtom[size_t(a)]; }
    // Values below NumAtomOrbits() are positions in mvas_Orbits, higher ones number the single
    // atoms. With 3 orbits the first single atom gets 3. A masked hydrogen keeps its negative
    // start value.
    int32_t OrbitIndexOf(int16_t a) const { return atomOrbit[size_t(a)]; }
    // Positions in mvbs_Orbits come first here too, followed by one number for each single bond.
    int32_t BondOrbitIndexOf(int16_t b) const { return bondOrbit[size_t(b)]; }
    const std::vector<int16_t>& ConsideredAtoms() const { return atomList; }
    void Dump() const;

    bool done = false;
    uint32_t options = 0;
    // Union of the sets in mvas_Orbits. It has to be empty before FindOrbits, which passes over
    // atoms it finds here.
    kvSet AllEquivalentAtoms;
    kvSet AllEquivalentBonds;
    // Orbits of considered atoms come first, those of left-out hydrogens after them.
    kvSetArray mvas_Orbits;
    kvSetArray mvbs_Orbits;
    kvSet FalseStereoDoubleBonds;
    kvSet FalseTetrahedralStereoAtoms;
    kvSet userAtoms, userBonds;
    kvSet atoms;
    kvSet bonds;
    kvSet aromaticBonds;
    // Left-out hydrogens that are the only one on a whole orbit of parent atoms. They count
    // neither as equivalent nor as unique.
    kvSet maskedHydrogens;
    kvSet maskedHydrogenBonds;
    std::vector<int16_t> atomList;
    std::vector<int16_t> bondList;
    std::vector<int16_t> orderedAtoms, savedOrderedAtoms;
    kvSet realDoubleBonds;
    kvSet eitherDoubleBonds;
    kvSet Unmasked_U_DoubleBonds;
    kvSet candidateCentres;
    kvSet testCentres;
    const std::vector<int32_t>* labels = nullptr;
    int32_t extra = 0;
    std::vector<int16_t> classOfAtom, savedClassOfAtom;
    int32_t numClasses = 0, savedNumClasses = 0;
    // A negative value means that no number has been given yet; the numbering of single atoms and
    // bonds tests for it.
    std::vector<int32_t> atomOrbit, bondOrbit;
    std::vector<int32_t> ringKey;
    bool sameBonds = false;
    bool ringTieBreak = true;
    kvMolecule* molecule = nullptr;
    kvCTab* ctab = nullptr;
    kvPerception* perception = nullptr;
    const kvRingInfo* ringInfo = nullptr;
    const kvStereoCandidates* stereo = nullptr;
    int32_t atomCount = 0, bondCount = 0;
    kvSymmetryGraph graph;

private:
    // Buffers of the refinement, kept from one call to the next.
    std::vector<int32_t> refineKeyData;
    std::vector<uint32_t> refineKeyStart, refineKeyLength;
    std::vector<std::pair<int32_t, int32_t>> refinePairs;
    std::vector<uint8_t> refineTouched;
    std::vector<int16_t> refineSplit;
    // Declared mutable so that const methods can write to them.
    mutable std::vector<std::pair<int32_t, int32_t>> compareX, compareY;

    struct CentreOrder {
        int16_t atoms[4];
        int duplicates;
    };
    struct EndInfo {
        bool equivalent;
        int substituents;
        bool equalPair;
    };

    void Compute(bool flag);
    void Prepare();
    void FindStereoCandidates();
    void AssignInitialClasses();
    void ApplyLabels();
    void BuildGraph();
    int BondCode(int16_t b) const;
    bool RefineBySums();
    bool SplitTies();
    int CompareAtoms(int16_t x, int16_t y) const;
    int RingKeyOf(int16_t a);
    void Refine(kvSet centres, bool keepParities, bool sumsOnly);
    bool ApplyParities(kvSet& centres, std::vector<int16_t>& applied);
    void ResetCentre(int16_t c);
    CentreOrder EvaluateCentre(int16_t c) const;
    void SetEntryCode(int16_t from, int16_t to, int16_t code);
    void AddCisTransEdges();
    void SetCisTransCodes(int16_t bond, int p);
    void Substituents(int16_t end, int16_t far, int16_t out[2]) const;
    EndInfo EvaluateEnd(int16_t end, int16_t far, const std::vector<int16_t>& classes) const;
    bool BondEndEquivalent(int16_t bond, const std::vector<int16_t>& classes, bool* mirror) const;
    bool TestEitherDoubleBonds(kvSet& R);
    void PairUp(const kvSet& set, int16_t excluded, const kvSet& R, std::vector<int32_t>& partners) const;
    void SplitByPartners(const std::vector<int32_t>& partners);
    void TestCentre(int16_t c);
    void TestDoubleBonds(const std::vector<int32_t>& partners);
    void SaveState();
    void RestoreState();
    void SplitClassAt(size_t position);
    void FindOrbits();
    // Reads atomOrbit for both ends of a bond, so the atoms must have their numbers first.
    void FindBondOrbits(const std::vector<kvSet>& hydrogenOrbits);
    int RingValue(const kvSet& ringBonds) const;
};
