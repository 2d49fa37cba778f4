// Rings are handled whole: a ring that is only partly to be placed is either
// redrawn whole (coordinates ignored) or kept as drawn.
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

void SDG::AdjustRedrawSets() {
    kvSet wAtoms(m_numAtoms), wBonds(m_numBonds), pAtoms(m_numAtoms), pBonds(m_numBonds);
    const kvSet& rings = m_rings->AllRings();
    for (int16_t r = rings.FirstMember(); r >= 0; r = rings.NextMember(r)) {
        const kvSet& bonds = m_rings->RingBonds(r);
        if (m_bondsToPlace_W.ContainsAll(bonds)) {
            wAtoms |= m_rings->RingAtomsOf(r);
            wBonds |= bonds;
        } else if (m_bondsToPlace_W.Intersects(bonds)) {
            pAtoms |= m_rings->RingAtomsOf(r);
            pBonds |= bonds;
        }
    }
    const bool ignore = ModeHas(kIgnoreCoordinates);
    if (ignore) m_atomsToPlace_W |= m_ctab->AtomsOfBonds(wBonds);
    if (pBonds.IsEmpty()) return;
    if (ignore) {
        if (SDG_Tracing()) {
            (pAtoms - m_atomsToPlace_W).Dump("Ring atoms added for redrawing", 40);
            (pBonds - m_bondsToPlace_W).Dump("Ring bonds added for redrawing", 40);
        }
        m_bondsToPlace_W |= pBonds;
        m_atomsToPlace_W |= pAtoms;
        return;
    }
    const kvSet dropped = pBonds - wBonds;
    if (SDG_Tracing()) {
        // Ring atoms that stay because they carry a non-ring atom to place.
        const kvSet& ringAtoms = m_rings->RingAtoms();
        const kvSet chainAtoms = m_atomsToPlace_W - ringAtoms;
        const kvSet anchors = m_ctab->NeighbourAtomsOf(chainAtoms) & ringAtoms;
        (((m_atomsToPlace_W & pAtoms) - wAtoms) - anchors).Dump("Ring atoms excluded from redrawing", 40);
        (dropped & m_bondsToPlace_W).Dump("Ring bonds excluded from redrawing", 40);
    }
    m_bondsToPlace_W.Subtract(dropped);
}
