// Ring walks: kvRingTransit lists the atoms (or bonds) of one perceived ring
// in cyclic order and keeps a cursor (previous, current, next) on it;
// kvRingTransit_WithAngles adds the bond, vector and direction of every step.
#pragma once

#include "core/kvPoint.h"
#include "core/kvAngle.h"

#include <cstdint>
#include <vector>

class kvMolecule;

// Lays out ring `ring` of the molecule's ring perception into out. Direction
// 0 starts at the lowest atom index and steps to its lower-index ring
// neighbour; 1 (clockwise) and 2 (counter-clockwise) start at the lowest atom
// (smallest y, then lowest index). Mode 1 turns the atom order into the bonds
// from member i to member i+1 (cyclically). The molecule must be perceived.
// Throws std::runtime_error for a ring index out of range or a ring whose
// atoms do not close into one cycle.
void kvRingOrder(kvMolecule& molecule, int32_t ring, std::vector<int16_t>& out, int32_t mode,
                 int32_t direction);

class kvRingTransit {
public:
    // Stores the molecule (not owned) and calls Setup(ring, mode, direction).
    kvRingTransit(kvMolecule* molecule, int32_t ring, int32_t mode, int32_t direction);
    virtual ~kvRingTransit();
    kvRingTransit(const kvRingTransit&) = default;
    kvRingTransit& operator=(const kvRingTransit&) = default;

    // Perceives the molecule if needed, lays out the members and moves to
    // member 0.
    virtual void Setup(int32_t ring, int32_t mode, int32_t direction);
    // Walks the other way round from the current member.
    virtual void Reverse();
    // Rotates the members so that atom comes first (and is current).
    virtual void StartAt(int16_t atom);
    // Writes the walk to the core log; the cursor ends where it was.
    virtual void Dump();

    // Makes the member current; throws std::runtime_error "kvRT/MT/Bad ring"
    // when it is not a member.
    void MoveTo(int16_t atom);
    void Advance();
    void Retreat();

    int16_t PrevAtom() const { return prevAtom; }
    int16_t CurAtom() const { return curAtom; }
    int16_t NextAtom() const { return nextAtom; }
    // The position of a member; 0 for an atom outside the ring.
    int32_t PositionOf(int16_t atom) const;
    // Forward steps from member a to member b (0 .. size-1).
    int32_t StepsBetween(int16_t a, int16_t b) const;

    kvMolecule* Molecule() const { return molecule; }
    int32_t Ring() const { return ring; }
    int32_t Position() const { return position; }
    int32_t Direction() const { return direction; }
    int32_t Size() const { return size; }
    int32_t Mode() const { return mode; }
    const std::vector<int16_t>& Members() const { return members; }

protected:
    kvMolecule* molecule;
    int16_t prevAtom = -1;
    int16_t curAtom = -1;
    int16_t nextAtom = -1;
    int32_t ring = -1;
    int32_t position = 0;
    int32_t direction = 0;
    int32_t size = 0;
    std::vector<int16_t> members;
    int32_t mode = 0;
};

// An atom walk that also keeps, for step i (member i to member i+1), the bond,
// the bond vector and the vector's direction.
class kvRingTransit_WithAngles : public kvRingTransit {
public:
    kvRingTransit_WithAngles(kvMolecule* molecule, int32_t ring, int32_t direction);
    ~kvRingTransit_WithAngles() override;
    kvRingTransit_WithAngles(const kvRingTransit_WithAngles&) = default;
    kvRingTransit_WithAngles& operator=(const kvRingTransit_WithAngles&) = default;

    void Setup(int32_t ring, int32_t mode, int32_t direction) override;
    void Reverse() override;
    void StartAt(int16_t atom) override;
    void Dump() override;

    int16_t PrevBond() const { return stepBonds[PrevIndex()]; }
    int16_t NextBond() const { return stepBonds[position]; }
    // Direction from the current atom back to the previous one.
    kvAngle PrevAngle() const { return stepAngles[PrevIndex()].Added(kvPi); }
    kvAngle NextAngle() const { return stepAngles[position]; }

    const std::vector<int16_t>& StepBonds() const { return stepBonds; }
    const std::vector<kvAngle>& StepAngles() const { return stepAngles; }
    const std::vector<kvPoint3>& StepVectors() const { return stepVectors; }

protected:
    std::vector<int16_t> stepBonds;
    std::vector<kvAngle> stepAngles;
    std::vector<kvPoint3> stepVectors;

private:
    int32_t PrevIndex() const { return (position + size - 1) % size; }
    void RotateStepsLeft(int32_t places);
};
