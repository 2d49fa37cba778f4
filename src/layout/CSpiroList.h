// CSpiroList: per spiro atom, the template position and free sector that each
// glob holding it gave it, so that loading a glob puts back that glob's own
// values on the atom.
#pragma once

#include "core/kvObject.h"
#include "core/kvPoint.h"
#include "core/kvAngle.h"

#include <cstdint>
#include <vector>

class SDG;

struct SpiroPacket {
    int16_t centralAtom = -1;
    // Entry i of the three lists belongs to glob globs[i].
    std::vector<int32_t> globs;
    std::vector<kvAngleArc> cfsV;
    std::vector<kvPoint2> vTmpl;
};

class CSpiroList : public kvObject {
public:
    explicit CSpiroList(SDG* owner) : m_owner(owner) {}

    void Reset() { m_packets.clear(); }
    // The first packet of the atom, or null.
    SpiroPacket* Find(int16_t atom);
    // Appends the glob with the atom's current CFS_V and VTmpl.
    void Add(int16_t atom, int32_t glob);
    // Puts the glob's recorded values back on a spiro atom; nothing when unrecorded.
    void LoadGlob(int16_t atom, int32_t glob);
    void Dump() const;

    const std::vector<SpiroPacket>& Packets() const { return m_packets; }

private:
    std::vector<SpiroPacket> m_packets;
    SDG* m_owner;
};
