// Transit_CFS: a ring walk that knows, per ring atom, on which side of the
// ring the atom's free sector lies (side 0: from the previous ring neighbour
// counter-clockwise to the next one; side 1: from the next to the previous).
// The layout reads the free sectors of rings kept as drawn with it.
#pragma once

#include "perception/kvRingWalk.h"

#include <cstdint>
#include <vector>

// Bits of the ring-sector derivation.
constexpr uint32_t kSectorsForceOutside = 0x1;
constexpr uint32_t kSectorsRepairCrossings = 0x2;

class Transit_CFS : public kvRingTransit_WithAngles {
public:
    Transit_CFS(kvMolecule* molecule, int32_t ring, int32_t direction);
    ~Transit_CFS() override;
    Transit_CFS(const Transit_CFS&) = default;
    Transit_CFS& operator=(const Transit_CFS&) = default;

    // Reverses the order of the side bytes only; the walk stays as it is.
    void Reverse() override;
    // Rotates the walk and the side bytes together.
    void StartAt(int16_t atom) override;

    kvAngleArc CurrentSector() const;
    void ToggleSide() { m_side[size_t(position)] ^= 1; }
    uint8_t Side() const { return m_side[size_t(position)]; }

private:
    std::vector<uint8_t> m_side;
};
