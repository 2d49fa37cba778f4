/*
 * Keeps, for spiro atoms whose rings are not all in one glob, the CFS_V and VTmpl values that each
 * glob gave them. CollectSpiros picks the atoms of a glob and Add records the owner's current
 * values; LoadGlob later writes a chosen glob's values back into the owner's arrays.
 */
#include "layout/CSpiroList.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "layout/SDG.h"
#include "perception/kvRingInfo.h"

// The result points into m_packets, so do not hold it across a call to Add, which can grow that
// container.
SpiroPacket* CSpiroList::Find(int16_t atom) {
    for (SpiroPacket& packet : m_packets) {
        if (packet.centralAtom == atom) return &packet;
    }
    return nullptr;
}

// The three lists share one index and must grow together. The owner's values have to be set before
// this call.
void CSpiroList::Add(int16_t atom, int32_t glob) {
    SpiroPacket* packet = Find(atom);
    if (!packet) {
        m_packets.push_back(SpiroPacket());
        packet = &m_packets.back();
        packet->centralAtom = atom;
    }
    packet->globs.push_back(glob);
    packet->cfsV.push_back(m_owner->CFS_V[size_t(atom)]);
    packet->vTmpl.push_back(m_owner->VTmpl[size_t(atom)]);
}

// Does nothing for an atom that is not spiro or has no entry for this glob. With duplicate entries
// the first wins.
void CSpiroList::LoadGlob(int16_t atom, int32_t glob) {
    if (!m_owner->m_rings->SpiroAtoms().Contains(atom)) return;
    SpiroPacket* packet = Find(atom);
    if (!packet) return;
    for (size_t i = 0; i < packet->globs.size(); ++i) {
        if (packet->globs[i] != glob) continue;
        m_owner->CFS_V[size_t(atom)] = packet->cfsV[i];
        m_owner->VTmpl[size_t(atom)] = packet->vTmpl[i];
        m_owner->CFS_V_defined[size_t(atom)] = 1;
        return;
    }
}

void CSpiroList::Dump() const {
    kvLog << " -------  Spiro summary  --------\n";
    for (size_t p = 0; p < m_packets.size(); ++p) {
        const SpiroPacket& packet = m_packets[p];
        for (size_t i = 0; i < packet.globs.size(); ++i) {
            kvLog.Printf(" Packet #%d, Central atom =%3d, glob =%3d:  CFS = (%3d..%3d)\n", int(p),
                         int(packet.centralAtom), int(packet.globs[i]),
                         kvRadToDegRounded(packet.cfsV[i].start.Value()),
                         kvRadToDegRounded(packet.cfsV[i].end.Value()));
        }
    }
}

void SDG::CollectSpiros(const kvSet& globAtoms, int globIndex) {
    const kvSet spiros = m_rings->SpiroAtoms() & globAtoms;
    for (int16_t d = spiros.FirstMember(); d >= 0; d = spiros.NextMember(d)) {
        const kvSet ringAtoms = m_rings->AtomsOfRings(m_rings->RingsOfAtom(d, false));
        // With two five-membered rings sharing d, the rings have 9 atoms; a glob holding one ring
        // has only 5 of them, so d is recorded.
        if (globAtoms.ContainsAll(ringAtoms)) continue;
        const kvSet ringNeighbours = m_ctab->NeighbourAtomSet(d) & globAtoms & m_rings->RingAtoms();
        if (!ringNeighbours.IsEmpty()) m_spiros.Add(d, globIndex);
    }
}
