// Globs: adding, finding and loading them, their trace, the design of rings
// kept as drawn and the free sectors of frozen parts.
#include "layout/GlobOrganizer.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "layout/SDG.h"
#include "layout/SDGTrace.h"
#include "layout/Transit_CFS.h"
#include "perception/kvRingInfo.h"

#include <algorithm>

void GlobOrganizer::Reset() {
    m_globs.clear();
    m_allAtoms = kvSet(m_owner->m_numAtoms);
    m_allBonds = kvSet(m_owner->m_numBonds);
}

// Takes a snapshot, so the template positions and free sectors of all these atoms must be final
// before the call.
void GlobOrganizer::AddGlob(const kvSet& atoms, const kvSet& bonds) {
    m_globs.push_back(Glob());
    Glob& glob = m_globs.back();
    glob.atoms = atoms;
    glob.bonds = bonds;
    const size_t count = size_t(atoms.Count());
    glob.cfsV.reserve(count);
    glob.vTmpl.reserve(count);
    // The increasing atom order fixes which entry belongs to which atom, and LoadGlob walks the
    // set in the same order to read them back.
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
        glob.cfsV.push_back(m_owner->CFS_V[size_t(a)]);
        glob.vTmpl.push_back(m_owner->VTmpl[size_t(a)]);
    }
    m_allAtoms |= atoms;
    m_allBonds |= bonds;
    // Runs after the push, so Count() - 1 is the index of the new glob.
    m_owner->CollectSpiros(atoms, Count() - 1);
    // Marks no glob as loaded, so the next LoadGlob copies its values even if the same glob was
    // loaded before.
    m_loaded = -1;
}

int32_t GlobOrganizer::FindGlob(int16_t bond) const {
    for (size_t g = 0; g < m_globs.size(); ++g)
        if (m_globs[g].bonds.Contains(bond)) return int32_t(g);
    return -1;
}

// A bond in no glob gives an empty set and leaves the per-atom arrays and the loaded index
// untouched. Otherwise the reference points into the glob list and does not outlast a change to
// that list.
const kvSet& GlobOrganizer::LoadGlob(int16_t bond) {
    const int32_t g = FindGlob(bond);
    if (g < 0) {
        static const kvSet none;
        return none;
    }
    // Asking again for the loaded glob copies nothing, so changes made to the arrays since then
    // are kept.
    if (g != m_loaded) {
        const Glob& glob = m_globs[size_t(g)];
        size_t k = 0;
        for (int16_t a = glob.atoms.FirstMember(); a >= 0; a = glob.atoms.NextMember(a), ++k) {
            m_owner->CFS_V[size_t(a)] = glob.cfsV[k];
            m_owner->VTmpl[size_t(a)] = glob.vTmpl[k];
            m_owner->CFS_V_defined[size_t(a)] = 1;
        }
        // Comes after the plain copy, so that the values recorded for a spiro atom under this glob
        // have the last word.
        const kvSet spiros = glob.atoms & m_owner->m_rings->SpiroAtoms();
        for (int16_t a = spiros.FirstMember(); a >= 0; a = spiros.NextMember(a))
            m_owner->m_spiros.LoadGlob(a, g);
        m_loaded = g;
    }
    return m_globs[size_t(g)].bonds;
}

void GlobOrganizer::Dump() const {
    kvLog << "------  Globs  ------\n";
    m_allBonds.Dump("all glob bds", 40);
    for (size_t g = 0; g < m_globs.size(); ++g) {
        const Glob& glob = m_globs[g];
        kvLog.Printf("#%2d: bds=", int(g));
        kvLog << glob.bonds.ToText();
        kvLog << "  Atoms:";
        for (int16_t a = glob.atoms.FirstMember(); a >= 0; a = glob.atoms.NextMember(a))
            kvLog.Printf("%7d   ", int(a));
        kvLog << "\n    CFS:";
        for (const kvAngleArc& arc : glob.cfsV)
            kvLog.Printf("  %3d..%3d", kvRadToDegRounded(arc.start.Value()),
                         kvRadToDegRounded(arc.end.Value()));
        kvLog << "\n    V X:";
        for (const kvPoint2& p : glob.vTmpl)
            kvLog.Printf("%10.2lf", p.x);
        kvLog << "\n    V Y:";
        for (const kvPoint2& p : glob.vTmpl)
            kvLog.Printf("%10.2lf", p.y);
        // Each pair hashes the sum of the arc's two ends and the sum of x and y, so swapping the
        // two values of a sum does not show.
        kvLog << "\n   Hash:";
        for (size_t k = 0; k < glob.vTmpl.size(); ++k)
            kvLog.Printf("%4X/%4X  ",
                         unsigned(SDG_TraceHash(glob.cfsV[k].start.Value() + glob.cfsV[k].end.Value())),
                         unsigned(SDG_TraceHash(glob.vTmpl[k].x + glob.vTmpl[k].y)));
        kvLog << "\n";
    }
}

// Keeps the drawn positions as templates and merges the sectors of the rings that share an atom.
// The merge builds on sectors already marked as defined, so a caller wanting a fresh result has to
// clear those marks first.
void SDG::RD_DesignTough(const kvSet& rings) {
    CopyToTemplates(m_rings->AtomsOfRings(rings));
    std::vector<int16_t> order;
    std::vector<kvAngleArc> ranges(static_cast<size_t>(m_numAtoms));
    kvSet S, T, crossed;
    for (int16_t r = rings.FirstMember(); r >= 0; r = rings.NextMember(r)) {
        RD_RingSectorsFromDrawing(kSectorsRepairCrossings, r, 2, order, ranges, S, T, crossed);
        // ranges is reused from ring to ring, so only the atoms in this ring's order are read from
        // it.
        for (int16_t a : order) {
            const kvAngleArc& range = ranges[size_t(a)];
            kvAngleArc& cfs = CFS_V[size_t(a)];
            if (!CFS_V_defined[size_t(a)] || cfs.IsFullTurn()) {
                cfs = range;
            } else if (!cfs.IsReverseOf(range)) {
                kvAngleArc meet;
                // Two rings at one atom leave only what is free for both: 0..240 and 120..300
                // degrees narrow to 120..240. Without an overlap the earlier sector stays.
                if (kvAngleArc::Intersect(cfs, range, meet)) cfs = meet;
            } else if (range.Span(true) > cfs.Span(true)) {
                cfs = range;
            }
            CFS_V_defined[size_t(a)] = 1;
        }
    }
}

// Where a ring atom carries a frozen substituent outside the rings, the sector from the ring
// design is replaced by a gap between directions that are really taken.
void SDG::FrozenSubstituentCfs(const kvSet& atoms, int16_t ring) {
    const kvSet& ringAtoms = m_rings->RingAtomsOf(ring);
    const kvSet substituents = (m_ctab->NeighbourAtomsOf(ringAtoms) & atoms) - m_rings->RingAtoms();
    if (substituents.IsEmpty()) return;
    for (int16_t i = ringAtoms.FirstMember(); i >= 0; i = ringAtoms.NextMember(i)) {
        const kvSet& neighbours = m_ctab->NeighbourAtomSet(i);
        if (!neighbours.Intersects(substituents)) continue;
        // The fan of frozen neighbours, ascending by direction, and the
        // directions of the others (when the drawing can be trusted).
        std::vector<std::pair<double, int16_t>> fan;
        std::vector<double> others;
        for (int16_t n = neighbours.FirstMember(); n >= 0; n = neighbours.NextMember(n)) {
            if (atoms.Contains(n))
                fan.push_back({Direction(i, n), n});
            else if (!m_ignoreCoords_F)
                others.push_back(Direction(i, n));
        }
        std::sort(fan.begin(), fan.end());
        double best = -1.0;
        kvAngleArc winner;
        for (size_t j = 0; j < fan.size(); ++j) {
            const auto& lo = fan[j];
            // The modulo pairs the last direction with the first, so the gap across direction zero
            // is tried too.
            const auto& hi = fan[(j + 1) % fan.size()];
            // A gap with no substituent on either edge, such as the one between two ring bonds, is
            // passed over.
            if (!substituents.Contains(lo.second) && !substituents.Contains(hi.second)) continue;
            const kvAngleArc gap(lo.first, hi.first);
            int inside = 0;
            for (double d : others)
                if (gap.Contains(d)) ++inside;
            // The gap holding the most unfrozen neighbours wins, and width decides between equals:
            // one neighbour inside a span of 1 scores 101, an empty gap of span 5 only 5. With
            // ignored coordinates others is empty, so width alone decides.
            const double score = 100.0 * inside + gap.Span(true);
            if (score > best) {
                best = score;
                winner = gap;
            }
        }
        if (best < 0.0) continue;
        CFS_V[size_t(i)] = winner;
        if (SDG_Tracing()) kvLog.Printf("Frozen substits affected CFS of atom %d\n", int(i));
    }
}

void SDG::FrozenGlobCfs(const kvSet& atoms, const kvSet& bonds) {
    // Holds the atoms that still need a sector. Ring atoms leave it once their ring is done, so
    // the last loop does not overwrite them.
    kvSet atomCopy(atoms);
    if (bonds.Intersects(m_rings->AllRingBonds())) {
        // RD_DesignTough would otherwise merge the new ring sectors with those left over from an
        // earlier glob.
        for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
            CFS_V_defined[size_t(a)] = 0;
        const kvSet& fund = m_rings->FundRings();
        for (int16_t r = fund.FirstMember(); r >= 0; r = fund.NextMember(r)) {
            if (!m_rings->RingBonds(r).Intersects(bonds)) continue;
            // The ring design has to run first, because the substituent step replaces some of its
            // sectors.
            RD_DesignTough(kvSet::Singleton(r));
            FrozenSubstituentCfs(atomCopy, r);
            atomCopy.Subtract(m_rings->RingAtomsOf(r));
        }
    }
    std::vector<kvAngleArc> gaps;
    for (int16_t a = atomCopy.FirstMember(); a >= 0; a = atomCopy.NextMember(a)) {
        // The whole glob is passed, not atomCopy, so that ring atoms already taken out still count
        // as neighbours. An atom with no gap gets the arc 0..0 and is marked as defined all the
        // same.
        CFS_V[size_t(a)] = AngularGaps(a, &atoms, gaps) > 0 ? gaps[0] : kvAngleArc(0.0, 0.0);
        CFS_V_defined[size_t(a)] = 1;
    }
}

// Splits the frozen bonds not yet in a glob into connected groups, one glob each. If bonds 3 and 4
// share an atom and 9 lies apart, the globs are {3, 4} and {9}.
void SDG::MakeFrozenGlobs() {
    kvSet remaining = m_bsFrozen_F - m_globs.AllGlobBonds();
    while (!remaining.IsEmpty()) {
        // Everything except the remaining bonds is excluded, so growth cannot pass through
        // unfrozen bonds or those of finished globs.
        kvSet exclusion(m_numBonds);
        exclusion.Fill(m_numBonds);
        exclusion.Subtract(remaining);
        const kvSet bonds = m_ctab->GrowBondSet(remaining.FirstMember(), exclusion, kMaxLayers) & remaining;
        const kvSet atoms = m_ctab->AtomsOfBonds(bonds);
        // Positions and sectors are both filled in before AddGlob, which copies them.
        CopyToTemplates(atoms);
        FrozenGlobCfs(atoms, bonds);
        m_globs.AddGlob(atoms, bonds);
        remaining.Subtract(bonds);
    }
}
