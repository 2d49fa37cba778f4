// Stereo elements and their parities: tetrahedral centres (kvStereo_sp3) and
// double bonds (kvStereo_sp2) read from wedge drawings or 3-D coordinates,
// the wedge environment of a centre, and the two per-molecule caches
// (kvStereoCandidates, kvStereoResult) that hold the codes.
#pragma once

#include "core/kvErr.h"
#include "core/kvSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class kvCTab;
class kvMolecule;
class kvPerception;
class kvRingInfo;

// Codes 1 and 2: a defined configuration.
bool kvStereo_IsTetrahedralType(int code);

// Relation codes of two substituents across a double bond.
constexpr int kvStereo_SameSide = 13;
constexpr int kvStereo_OppositeSides = 14;

// How the bonds at a centre are drawn, read from the centre.
class kvWedgeEnvironment {
public:
    kvWedgeEnvironment(const kvMolecule* molecule, int16_t centre, int32_t value = 0);

    kvSet stereoNeighbours;
    kvSet upNeighbours;
    kvSet downNeighbours;
    kvSet narrowAtCentre;
    kvSet narrowAtNeighbour;
    kvSet wedgeShaped;
    bool hasEither = false;
    int16_t centre = -1;
    const kvMolecule* molecule = nullptr;
    const kvCTab* ctab = nullptr;
    int32_t value = 0;
};

// One stereo element: four neighbour slots and a code.
class kvStereo_Base {
public:
    kvStereo_Base() = default;
    kvStereo_Base(const kvStereo_Base& other);
    kvStereo_Base& operator=(const kvStereo_Base& other);
    virtual ~kvStereo_Base();
    virtual void SwapSlots(int i, int j) = 0;
    // Moves the atom (which must be in a slot) to the position.
    virtual void MoveAtomTo(int position, int16_t atom);

    int Parity() const { return code; }
    bool HasProblem() const { return problem; }
    const kvErr* Warning() const { return warning.get(); }
    void SetWarning(kvErr* err) { warning.reset(err); }
    int16_t Slot(int i) const { return slots[i]; }

    int16_t slots[4] = {-1, -1, -1, -1};
    bool problem = false;
    int16_t index = -1;
    int32_t code = 0;
    const kvMolecule* molecule = nullptr;
    const kvRingInfo* ringInfo = nullptr;

protected:
    std::unique_ptr<kvErr> warning;
};

// A tetrahedral centre.
class kvStereo_sp3 : public kvStereo_Base {
public:
    kvStereo_sp3() = default;
    // Perceives the centre from the drawing or the 3-D coordinates.
    kvStereo_sp3(const kvMolecule* molecule, int16_t atom, const kvRingInfo* ringInfo);
    // A centre with a given code; slots are the table's neighbours in order.
    kvStereo_sp3(const kvMolecule* molecule, int16_t atom, int code);
    kvStereo_sp3(const kvStereo_sp3& other);
    ~kvStereo_sp3() override;

    void SwapSlots(int i, int j) override;
    kvWedgeEnvironment& Wedges();
    // 1 (up) or 2 (down): what a wedge drawn from the centre to the neighbour
    // must show for the element's code. Leaves the neighbour in slot 0.
    int WedgeCodeFor(const kvMolecule* molecule, int16_t neighbour);

private:
    void Perceive();
    bool PassesElementRules(bool hasMultiple);
    void PerceiveFrom2D();
    void PerceiveFrom3D();

    std::shared_ptr<kvWedgeEnvironment> wedges;
};

// A double bond: slots 0, 1 at the first end, 2, 3 at the second.
class kvStereo_sp2 : public kvStereo_Base {
public:
    kvStereo_sp2() = default;
    kvStereo_sp2(const kvMolecule* molecule, int16_t bond, const kvRingInfo* ringInfo);
    kvStereo_sp2(const kvMolecule* molecule, int16_t bond, int code);
    kvStereo_sp2(const kvStereo_sp2& other) = default;

    void SwapSlots(int i, int j) override;
    // 13 when a (at one end) and b (at the other) lie on the same side, else 14.
    int Relation(int16_t a, int16_t b) const;

    int16_t ends[2] = {-1, -1};

private:
    int EndValue(int16_t end, int16_t opposite, int16_t* out);
};

// The neighbourhood of a double bond for geometry callers.
class kvDoubleBondFrame {
public:
    kvDoubleBondFrame(const kvMolecule* molecule, int16_t bond);
    bool IsStereoCapable() const;

    int16_t bond = -1;
    int16_t atom1 = -1, atom2 = -1;
    int16_t n1[2] = {-1, -1};
    int16_t n2[2] = {-1, -1};
    int16_t b1[2] = {-1, -1};
    int16_t b2[2] = {-1, -1};
    const kvMolecule* molecule = nullptr;
};

// The perceived stereo codes of every atom and bond, before symmetry.
class kvStereoCandidates {
public:
    explicit kvStereoCandidates(kvMolecule* molecule);

    int AtomParity(int16_t atom) const { return atomCodes[atom]; }
    int BondParity(int16_t bond) const { return bondCodes[bond]; }
    int DoubleBondRelation(int16_t bond, int16_t a, int16_t b) const;
    // True when a stereo result made from these candidates would equal one made from the other's
    // (same table, same codes and the same defined and unspecified elements; the wedge origins,
    // problems and confirmations that the result never reads may differ).
    bool GiveSameResultAs(const kvStereoCandidates& other) const;

    kvSet wedgeOriginAtoms;
    kvSet definedCentres;
    kvSet definedDoubleBonds;
    kvSet problemCentres;
    kvSet problemDoubleBonds;
    kvSet unspecifiedDoubleBonds;
    kvSet confirmedAtoms;
    kvSet confirmedBonds;
    std::vector<int32_t> atomCodes;
    std::vector<int32_t> bondCodes;
    kvMolecule* molecule = nullptr;
    kvCTab* ctab = nullptr;
    kvPerception* perception = nullptr;
    const kvRingInfo* ringInfo = nullptr;
    int32_t atomCount = 0;
    int32_t bondCount = 0;

private:
    void PerceiveCentres();
    void RereadReversedHashes(const std::vector<int16_t>& reversed);
    void PerceiveDoubleBonds();
    void ApplyExternalCodes();
};

// The stereo codes once symmetry has removed the false candidates.
class kvStereoResult {
public:
    kvStereoResult(kvMolecule* molecule, const kvStereoCandidates& candidates);

    int AtomStereo(int16_t atom) const { return atomCodes[atom]; }
    int BondStereo(int16_t bond) const { return bondCodes[bond]; }
    kvSet TransRingDoubleBonds() const;

    kvSet stereoAtoms;
    kvSet stereoBonds;
    kvSet unspecifiedAtoms;
    kvSet unspecifiedBonds;
    std::vector<int32_t> atomCodes;
    std::vector<int32_t> bondCodes;
    kvMolecule* molecule = nullptr;
    kvCTab* ctab = nullptr;
    kvPerception* perception = nullptr;
    const kvRingInfo* ringInfo = nullptr;
    int32_t atomCount = 0;
    int32_t bondCount = 0;
};
