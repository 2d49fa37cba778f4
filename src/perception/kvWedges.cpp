// Wedge placement for given centre codes.
#include "perception/kvWedges.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <algorithm>

namespace {

// Carbon, the commonest substituent, counts as heavier than any real element.
int ElementWeight(const kvMolecule* m, int16_t a) {
    // The value goes into bond scores where the lowest wins, so a bond to carbon yields to one
    // leading to a hydrogen or a heteroatom.
    const int type = m->GetAtom(a)->GetType();
    return type == 6 ? 99 : type;
}

// Copies the members in ascending order into a vector, which, unlike the set, can be sorted by
// score.
std::vector<int16_t> WedgeMembers(const kvSet& set) {
    std::vector<int16_t> out;
    out.reserve(size_t(set.Count()));
    for (int16_t i = set.FirstMember(); i >= 0; i = set.NextMember(i))
        out.push_back(i);
    return out;
}

// The working state of one kvPlaceWedges call.
class kvWedgePlanner {
public:
    // Dereferences the molecule and the perception at once, so neither may be null. The pointers
    // are borrowed and must outlive the planner.
    kvWedgePlanner(kvMolecule* m, kvCTab* t, kvPerception* p, kvStereoResult* r, const kvStereoCandidates* c,
                   const std::vector<int32_t>* override, uint32_t options)
        : molecule(m), ctab(t), perception(p), rings(&p->GetRingInfo()), result(r), cache(c),
          codeOverride(override), targets(size_t(m->GetNA()), 0), neededCodes(size_t(m->GetNB()), 0),
          centres(m->GetNA()), candidates(m->GetNB()), exocyclic(m->GetNB()), upFromLower(m->GetNB()),
          downFromLower(m->GetNB()), eitherBonds(m->GetNB()), scores(size_t(m->GetNB()), 0),
          anyEndBlocks(!(options & kvWedgeOption::WideEndDoesNotBlock)),
          wideEndBlocks(options & kvWedgeOption::WideEndBlocks),
          keepUnspecified(options & kvWedgeOption::KeepUnspecified),
          markUncertain(options & kvWedgeOption::MarkUncertain),
          keepMatchingWedges(options & kvWedgeOption::KeepMatchingWedges), unspecifiedCentres(m->GetNA()),
          usedBonds(m->GetNB()), narrowEnds(m->GetNA()), wideEnds(m->GetNA()) {}

    // Sets a target code per centre, scores the bonds that could show it, clears or keeps the
    // wedges already drawn, and places new ones from the lowest score upwards. A null set means
    // all atoms.
    void Run(const kvSet* atoms) {
        if (atoms) {
            centres = *atoms;
            centres.Resize(molecule->GetNA());
        } else {
            centres.Fill(molecule->GetNA());
        }
        centres.Subtract(cache->problemCentres);
        SetTargets();
        ScoreCandidates();
        // Must come before the order is built: it removes kept bonds from the candidates and
        // lowers the scores of cleared ones.
        ReviewDrawnWedges();
        order = WedgeMembers(candidates);
        // The sort is stable, so bonds of equal score stay in ascending bond number.
        std::stable_sort(order.begin(), order.end(),
                         [&](int16_t a, int16_t b) { return scores[size_t(a)] < scores[size_t(b)]; });
        PlaceFirstPass();
        PlaceExocyclicPass();
    }

private:
    // Target 0 means that nothing is to be drawn, 1 or 2 asks for that configuration, and 3 for an
    // either bond. The override is consulted only for atoms with a perceived stereo code.
    void SetTargets() {
        for (int16_t b : kvSetMembers(centres)) {
            const int rc = result->AtomStereo(b);
            int t = 0;
            if (rc != 0) {
                t = codeOverride ? (*codeOverride)[size_t(b)] : rc;
                if (t == 3) {
                    // Noted even if the target then drops to 0, because later steps still keep
                    // wedges away from such atoms.
                    unspecifiedCentres.Add(b);
                    if (!keepUnspecified && !cache->problemCentres.Contains(b)) t = 0;
                }
            } else if (markUncertain && cache->AtomParity(b) != 0) {
                t = 3;
            }
            targets[size_t(b)] = t;
        }
    }

    // The code a neighbour will show: the override's for a centre being worked on, else the
    // perceived one.
    int ShownCode(int16_t h) const {
        if (codeOverride && centres.Contains(h)) return (*codeOverride)[size_t(h)];
        return result->AtomStereo(h);
    }

    bool IsPlainSingle(int16_t l) const {
        return molecule->GetBond(l)->GetOrder() == 1 && !perception->IsDelocalisedBond(l);
    }

    // Lower scores are better. The terms add up, so a bond between two centres is scored once from
    // each end.
    void ScoreCandidates() {
        const kvSet fusion = rings->FusionBonds();
        const kvSet plainSingles = perception->singleBonds - perception->delocalisedBonds;
        for (int16_t e : kvSetMembers(centres)) {
            const int t = targets[size_t(e)];
            // The atom stops being a centre, yet its bonds become candidates so that wedges left
            // on them are reviewed. They get no new wedge from this end.
            if (t == 0) {
                centres.Remove(e);
                for (int j = 0; j < ctab->NumNeighbours(e); ++j)
                    if (plainSingles.Contains(ctab->NeighbourBond(e, j))) candidates.Add(ctab->NeighbourBond(e, j));
                continue;
            }
            kvStereo_sp3 element(molecule, e, t);
            for (int j = ctab->NumNeighbours(e) - 1; j >= 0; --j) {
                const int16_t h = ctab->NeighbourAtom(e, j), l = ctab->NeighbourBond(e, j);
                if (!IsPlainSingle(l)) continue;
                candidates.Add(l);
                if (t == 3) {
                    eitherBonds.Add(l);
                    neededCodes[size_t(l)] = 3;
                } else {
                    // Directions are stored as seen from the lower-numbered atom, so both ends can
                    // be compared. If centre 5 needs its bond to atom 3 up, that is down from 3:
                    // the bond goes into downFromLower with needed code 2.
                    const bool up = element.WedgeCodeFor(molecule, h) == 1;
                    ((up != (h < e)) ? upFromLower : downFromLower).Add(l);
                    neededCodes[size_t(l)] = up == (h < e) ? 2 : 1;
                }
                // A wedge touching another stereo centre can be misread as belonging to it, so
                // such bonds are used late, and those to an unspecified centre later still.
                const int shown = ShownCode(h);
                if (shown == 1 || shown == 2)
                    scores[size_t(l)] += 25000;
                else if (shown == 3 && t != 3)
                    scores[size_t(l)] += 50000;
                // Ring bonds cost extra, and fusion bonds and those in three-membered rings more
                // again.
                if (rings->AllRingBonds().Contains(l)) {
                    scores[size_t(l)] += 5000;
                    if (fusion.Contains(l)) scores[size_t(l)] += 2500;
                    if (InSmallRing(l)) scores[size_t(l)] += 2500;
                }
                // A type 17 neighbour with one bond adds 17 + 100 = 117, a carbon with three bonds
                // 99 + 300 = 399, so small end groups come first.
                scores[size_t(l)] += ElementWeight(molecule, h) + 100 * ctab->NumNeighbours(h);
                if (rings->RingAtoms().Contains(e) && !rings->RingAtoms().Contains(h)) exocyclic.Add(l);
            }
        }
        // The two centres want opposite directions on these bonds, so one wedge cannot suit both.
        // The surcharge moves them towards the end of the order.
        for (int16_t l : kvSetMembers(upFromLower & downFromLower))
            scores[size_t(l)] += 100000;
    }

    bool InSmallRing(int16_t l) const {
        const kvSet r = rings->RingsOfBond(l, false);
        for (int16_t i = r.FirstMember(); i >= 0; i = r.NextMember(i))
            if (rings->FundRings().Contains(i) && rings->RingSize(i) == 3) return true;
        return false;
    }

    // Looks at drawn codes 1 and 2 only. A wedge survives if the option asks for it, the direction
    // fits and neither end is unspecified; others are cleared.
    void ReviewDrawnWedges() {
        const kvSet conflicting = upFromLower & downFromLower;
        for (int16_t b : kvSetMembers(candidates)) {
            kvBond* bond = molecule->GetBond(b);
            const int code = bond->GetGStereo();
            if (code != 1 && code != 2) continue;
            if (keepMatchingWedges && !conflicting.Contains(b)) {
                const int16_t f = bond->GetAtom1(), g = bond->GetAtom2();
                // Brings the drawn code to the view from the lower-numbered atom: code 1 drawn
                // from atom 8 to atom 2 becomes 3 - 1 = 2.
                const int seen = f < g ? code : 3 - code;
                // The needed code is 0 when no centre asked for the bond, so it cannot match a
                // drawn one. Wedges between two atoms without stereo are kept as they are.
                const bool matches = seen == neededCodes[size_t(b)] ||
                                     (result->AtomStereo(f) == 0 && result->AtomStereo(g) == 0);
                if (matches && !unspecifiedCentres.Contains(f) && !unspecifiedCentres.Contains(g)) {
                    Record(b);
                    candidates.Remove(b);
                    continue;
                }
            }
            // The bond stays a candidate, and the bonus makes it more likely that the new wedge
            // goes where the old one was.
            bond->SetGStereo(0);
            scores[size_t(b)] -= 5000;
        }
    }

    // Notes a bond as carrying its wedge (kept or just placed).
    void Record(int16_t l) {
        // Takes code and ends from the bond itself, so the wedge must be set before this is
        // called. The first atom is the narrow end.
        const kvBond* bond = molecule->GetBond(l);
        usedBonds.Add(l);
        if (kvBond::IsWedgeCode(bond->GetGStereo())) {
            narrowEnds.Add(bond->GetAtom1());
            wideEnds.Add(bond->GetAtom2());
        }
    }

    // Draws the bond with its narrow end at x, which must be one of its two atoms, or as an either
    // bond without choosing an end.
    void Place(int16_t l, int16_t x) {
        kvBond* bond = molecule->GetBond(l);
        if (eitherBonds.Contains(l)) {
            bond->SetGStereo(3);
        } else {
            const int16_t d = bond->GetAtom1(), e = bond->GetAtom2();
            const bool drawnFromFirst = d == x;
            // Converts from the lower atom's view to that of x. For a bond from 2 to 7 that is up
            // from 2, x = 2 gives code 1 and x = 7 gives code 2.
            const int code = drawnFromFirst != (upFromLower.Contains(l) == (d < e)) ? 2 : 1;
            bond->SetGStereo(code, x);
        }
        Record(l);
    }

    // Asks whether a may take the narrow end of a wedge to b. Having one already forbids it. A
    // wide end at a forbids it only if the options say so or b is unspecified; WideEndDoesNotBlock
    // overrules both.
    bool Blocked(int16_t a, int16_t b) const {
        if (narrowEnds.Contains(a)) return true;
        return anyEndBlocks && wideEnds.Contains(a) && (wideEndBlocks || unspecifiedCentres.Contains(b));
    }

    // Goes through the bonds once by score, so a centre is served by the cheapest bond still open
    // to it.
    void PlaceFirstPass() {
        for (int16_t l : order) {
            const kvBond* bond = molecule->GetBond(l);
            int16_t d = bond->GetAtom1(), e = bond->GetAtom2();
            // Puts a centre into d; a bond with no centre at either end is skipped.
            if (!centres.Contains(d)) std::swap(d, e);
            if (!centres.Contains(d)) continue;
            if (!Blocked(d, e))
                Place(l, d);
            else if (centres.Contains(e) && !Blocked(e, d))
                Place(l, e);
        }
    }

    // Gives a ring atom with a wedge on one bond out of the ring a second one on another such
    // bond, if a suitable bond is free.
    void PlaceExocyclicPass() {
        for (int16_t l = exocyclic.FirstMember(); l >= 0; l = exocyclic.NextMember(l)) {
            if (!usedBonds.Contains(l)) continue;
            const kvBond* bond = molecule->GetBond(l);
            const int16_t d =
                rings->RingAtoms().Contains(bond->GetAtom1()) ? bond->GetAtom1() : bond->GetAtom2();
            // With two or more used bonds the ring atom needs no addition.
            if ((ctab->AtomBondSet(d) & usedBonds).Count() > 1) continue;
            int16_t best = -1;
            for (int j = 0; j < ctab->NumNeighbours(d); ++j) {
                const int16_t b = ctab->NeighbourBond(d, j), w = ctab->NeighbourAtom(d, j);
                if (rings->AllRingBonds().Contains(b) || usedBonds.Contains(b) || !candidates.Contains(b))
                    continue;
                // The far atom must be free of wedges and not unspecified, or the new wedge could
                // be read as a statement about that atom.
                if (ctab->AtomBondSet(w).Intersects(usedBonds) || unspecifiedCentres.Contains(w)) continue;
                if (best < 0 || scores[size_t(b)] < scores[size_t(best)]) best = b;
            }
            if (best >= 0) Place(best, d);
            // Drops the other outward bonds of d as well, so that the same ring atom is not
            // handled twice.
            exocyclic.Subtract(ctab->AtomBondSet(d));
        }
    }

    kvMolecule* molecule;
    kvCTab* ctab;
    kvPerception* perception;
    const kvRingInfo* rings;
    kvStereoResult* result;
    const kvStereoCandidates* cache;
    const std::vector<int32_t>* codeOverride;
    // Indexed by atom number.
    std::vector<int32_t> targets;
    // Indexed by bond number and seen from the lower-numbered atom; 0 where no centre has asked
    // for a wedge.
    std::vector<int32_t> neededCodes;
    kvSet centres;
    kvSet candidates;
    kvSet exocyclic;
    // A bond in both sets has centres at its two ends that contradict each other.
    kvSet upFromLower, downFromLower;
    kvSet eitherBonds;
    std::vector<int32_t> scores;
    bool anyEndBlocks, wideEndBlocks, keepUnspecified, markUncertain, keepMatchingWedges;
    // Filled from code 3 alone; atoms marked through markUncertain are not entered here.
    kvSet unspecifiedCentres;
    // Bonds kept by the review as well as newly placed ones.
    kvSet usedBonds;
    kvSet narrowEnds, wideEnds;
    std::vector<int16_t> order;
};

} // namespace

// Changes the wedges in the molecule itself. It returns without a change or a message if the
// molecule is empty or its stereo data cannot be had.
void kvPlaceWedges(kvMolecule* molecule, const kvSet* atoms, uint32_t options,
                   const std::vector<int32_t>* codeOverride) {
    if (!molecule || molecule->IsEmpty()) return;
    // The override is indexed by atom number, so it needs an entry for every atom, even if only a
    // subset is treated.
    if (codeOverride && codeOverride->size() < size_t(molecule->GetNA())) return;
    kvStereoResult* result = molecule->PerceiveStereo(kvErr_Discard);
    const kvStereoCandidates* cache = molecule->GetStereoCandidates(kvErr_Discard);
    kvCTab* ctab = molecule->GetCTab(kvErr_Discard);
    kvPerception* perception = ctab ? ctab->GetPerception(false) : nullptr;
    if (!result || !cache || !perception) return;
    kvWedgePlanner(molecule, ctab, perception, result, cache, codeOverride, options).Run(atoms);
}

namespace {

// The bonds at a that may take a new wedge, and the one (or two) chosen.
std::vector<int16_t> ChooseWedgeBonds(kvMolecule* m, const kvCTab* ctab, int16_t a, kvSet B) {
    // The perception may be null; the ring rules are then skipped and the choice rests on the
    // scores.
    kvPerception* p = const_cast<kvCTab*>(ctab)->GetPerception(false);
    if (p) {
        const kvRingInfo& rings = p->GetRingInfo();
        const kvSet R = rings.RingsOfAtom(a, false) & rings.FundRings();
        const int first = R.FirstMember();
        const int second = first >= 0 ? R.NextMember(first) : -1;
        bool chosen = false;
        // For an atom shared by a three-membered ring and another ring, the bond to the third ring
        // atom is taken. With rings 1-2-3 and 1-2-4-5-6 and a = 1, only atom 3 remains, and the
        // bond 1-3 is chosen.
        if (R.Count() >= 2 && rings.RingSize(first) == 3) {
            const kvSet rest = rings.RingAtomsOf(first) - rings.RingAtomsOf(second);
            const int16_t f = rest.FirstMember();
            if (f >= 0 && f != a && (rings.RingsOfAtom(f, false) & rings.FundRings()).Count() == 1) {
                B = kvSet::Singleton(ctab->BondBetween(a, f));
                chosen = true;
            }
        }
        // Bonds outside rings are preferred, but ring bonds stay in if there is nothing else.
        if (!chosen && !(B - rings.AllRingBonds()).IsEmpty()) B.Subtract(rings.AllRingBonds());
    }
    int16_t best = -1, runner = -1;
    int bestScore = 0, runnerScore = 0;
    for (int16_t b = B.FirstMember(); b >= 0; b = B.NextMember(b)) {
        const int16_t w = ctab->OtherAtom(b, a);
        const bool ring = p && p->GetRingInfo().RingAtoms().Contains(w);
        const int score = ElementWeight(m, w) + 100 * ctab->NumNeighbours(w) + (ring ? 1000 : 0);
        if (best < 0 || score < bestScore) {
            // The former best moves down to second place, so runner holds the second-lowest score
            // at every step.
            runner = best;
            runnerScore = bestScore;
            best = b;
            bestScore = score;
        } else if (runner < 0 || score < runnerScore) {
            runner = b;
            runnerScore = score;
        }
    }
    std::vector<int16_t> out;
    if (best >= 0) out.push_back(best);
    // A second bond is returned only for a ring atom whose runner-up leads out of the rings. An
    // empty B gives an empty result.
    if (runner >= 0 && p && p->GetRingInfo().RingAtoms().Contains(a) &&
        !p->GetRingInfo().RingAtoms().Contains(ctab->OtherAtom(runner, a)))
        out.push_back(runner);
    return out;
}

} // namespace

// Makes the wedges at a express the given code. Wedges starting at a are corrected where needed;
// if there are none, wedges pointing at a from neighbours may suffice, and otherwise new ones are
// drawn. Codes other than 1 and 2 are ignored.
void kvSetWedgesForParity(kvMolecule* molecule, int16_t a, int code, bool force,
                          kvErrDisposition disposition) {
    if (code != 1 && code != 2) return;
    kvCTab* ctab = molecule ? molecule->GetCTab(kvErr_Discard) : nullptr;
    if (!ctab || a < 0 || a >= ctab->NumAtoms()) return;
    kvStereo_sp3 element(molecule, a, code);
    std::vector<int16_t> own, foreign;
    kvSet notForeign(molecule->GetNB());
    for (int j = 0; j < ctab->NumNeighbours(a); ++j) {
        const int16_t b = ctab->NeighbourBond(a, j);
        const kvBond* bond = molecule->GetBond(b);
        const int g = bond->GetGStereo();
        // Only a wedge with its narrow end at a belongs to a; one that merely ends here was drawn
        // from the neighbour.
        if ((g == 1 || g == 2) && bond->GetAtom1() == a)
            own.push_back(b);
        else if (g == 1 || g == 2)
            foreign.push_back(b);
        else
            notForeign.Add(b);
    }
    for (int16_t b : own)
        notForeign.Add(b);
    if (own.empty()) {
        bool consistent = true;
        for (int16_t b : foreign) {
            const kvBond* bond = molecule->GetBond(b);
            // WedgeCodeFor gives the code as seen from a, while this wedge is drawn from the other
            // end. Equal codes therefore contradict: needed 1 and drawn 1 means 2 when seen from
            // a.
            if (bond->GetGStereo() == element.WedgeCodeFor(molecule, bond->GetAtom1())) consistent = false;
        }
        // If the neighbours' wedges already agree and force is not set, own stays empty and
        // nothing is changed.
        if (foreign.empty() || !consistent || force) {
            kvSet B = notForeign;
            if (B.IsEmpty() && foreign.empty()) B = ctab->AtomBondSet(a);
            if (!B.IsEmpty()) own = ChooseWedgeBonds(molecule, ctab, a, B);
        }
    }
    bool reported = false;
    for (int16_t b : own) {
        kvBond* bond = molecule->GetBond(b);
        const int16_t x = ctab->OtherAtom(b, a);
        const int D = element.WedgeCodeFor(molecule, x);
        const int g = bond->GetGStereo();
        // A bond without a wedge is filled in silently; only the correction of an existing wedge
        // is reported.
        if (g != 1 && g != 2) {
            bond->SetGStereo(D, a);
            continue;
        }
        // Turns the drawn code to the view from a before comparing it with the needed one.
        const int seen = bond->GetAtom1() == a ? g : 3 - g;
        if (seen == D) continue;
        bond->SetGStereo(D, a);
        // Reported at most once per call, even if several wedges are turned.
        if (!reported && disposition.Code() != kvErr_Discard) {
            reported = true;
            kvErr_DeliverCode(disposition, 2055, int(b), int(a));
        }
    }
}

// Inverts the single wedge that starts at a, and returns false with no change if there is none,
// more than one, or a code it does not handle.
bool kvFlipCentreWedge(kvMolecule* molecule, int16_t a) {
    kvCTab* ctab = molecule ? molecule->GetCTab(kvErr_Discard) : nullptr;
    if (!ctab || a < 0 || a >= ctab->NumAtoms()) return false;
    const kvWedgeEnvironment env(molecule, a, 0);
    if (env.narrowAtCentre.Count() != 1) return false;
    // The set holds neighbour atoms, so the bond has to be looked up.
    kvBond* bond = molecule->GetBond(ctab->BondBetween(a, env.narrowAtCentre.FirstMember()));
    const int g = bond->GetGStereo();
    // Writes the field directly, so the bond's ends stay as they are. Codes 4, 5 and 7 are not
    // restored by a second call: 5 becomes 2, and 2 then becomes 1.
    if (g == 1 || g == 5)
        bond->m_gstereo = 2;
    else if (g == 2 || g == 4 || g == 7)
        bond->m_gstereo = 1;
    else
        return false;
    return true;
}
