// The stereo rules: R/S, E/Z, cis/trans (rings and double bonds), all-cis or
// all-trans, meso and alpha/beta, each setting the externally supplied
// configuration marks that the CIP labeler reads; and the final application
// of a parent's own terms.
#include "nametostructure/StereoRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvWedges.h"

namespace {

enum Kind { kR = 2, kS = 3, kE = 6, kZ = 7, kCis = 8, kTrans = 9, kCisTrans = 10, kAllCis = 11 };

// Primes tried after a locant before the search gives up.
constexpr int kMostPrimes = 8;

bool Defer(const StereoObj& term, LigandNode& node, int16_t atom) {
    StereoObj copy = term;
    copy.atom = atom;
    node.stereoTerms.push_back(copy);
    return true;
}

bool Deferring(LigandNode& node, bool final) { return !final && node.HasOpenConnection(); }

// The atom of the term's locant that the test accepts; the locant is tried
// again with one more prime each time the atom found is refused.
template <typename Accept> int16_t LocateByLocant(const StereoObj& term, LigandNode& node, Accept accept) {
    std::string text = term.locant;
    for (int primes = 0; primes <= kMostPrimes; ++primes, text += '\'') {
        const int16_t atom = node.FindLocant(text, false, false);
        if (atom < 0) return -1;
        if (accept(atom)) return atom;
    }
    return -1;
}

bool ClaimedByTerm(const LigandNode& node, int16_t atom) {
    for (const StereoObj& t : node.stereoTerms)
        if (t.atom == atom) return true;
    return false;
}

// A ring-fusion centre with three neighbours gets an explicit hydrogen as
// its fourth.
void AddHydrogenIfNeeded(LigandNode& node, int16_t atom) {
    if (node.NeighbourCount(atom) != 3 || node.RingCountOfAtom(atom) <= 1) return;
    const int16_t h = node.fragment.AddAtom(kvAtom::Create(1, node.AtomX(atom), node.AtomY(atom)));
    if (h < 0) return;
    node.fragment.DiscardPerception();
    node.AddBond(atom, h, 1);
}

int16_t OtherEnd(const kvBond* bond, int16_t atom) {
    return bond->GetAtom1() == atom ? bond->GetAtom2() : bond->GetAtom1();
}

int16_t FirstBondOfOrder(LigandNode& node, int16_t atom, int order) {
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        const kvBond* bond = node.fragment.GetBond(b);
        if ((bond->GetAtom1() == atom || bond->GetAtom2() == atom) && bond->GetOrder() == order) return b;
    }
    return -1;
}

bool BondClaimed(const LigandNode& node, int16_t bond) {
    const kvBond* b = node.fragment.GetBond(bond);
    return ClaimedByTerm(node, b->GetAtom1()) || ClaimedByTerm(node, b->GetAtom2());
}

// The first unmarked, unclaimed bond whose label is one of the two.
int16_t ScanBonds(LigandNode& node, kvCIPLabeler& labeler, int label1, int label2, bool unmarkedOnly) {
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        const int code = labeler.BondCode(b);
        if (code != label1 && code != label2) continue;
        if (unmarkedOnly && node.BondHasStereoMark(b)) continue;
        if (!BondClaimed(node, b)) return b;
    }
    return -1;
}

bool OpenCentre(LigandNode& node, kvCIPLabeler& labeler, int16_t atom) {
    const int code = labeler.AtomCode(atom);
    return !node.HasStereoParity(atom) && (code == 6 || code == 7);
}

// The centre an unlocanted R or S names among the open ones (in the labeler's
// order): the one of lowest unprimed locant, which belongs to the group's own
// parent rather than to a group already joined to it, whose locants took
// primes (the ring C2 of the dioxanyl, 2', in
// "(S)-2-acetoxy-2-(2-phenyl-[1,3]dioxan-4-yl)-ethyl"); the first open centre
// when none has an unprimed locant.
int16_t OwnCentre(const LigandNode& node, const std::vector<int16_t>& open) {
    int16_t best = -1;
    int bestLocant = 0;
    for (const auto& [text, a] : node.locants) {
        if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) continue;
        const int k = std::stoi(text);
        if (std::find(open.begin(), open.end(), a) != open.end() && (best < 0 || k < bestLocant)) {
            best = a;
            bestLocant = k;
        }
    }
    return best >= 0 || open.empty() ? best : open.front();
}

bool ApplyRS(StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, bool final) {
    const bool r = term.kind == kR;
    int16_t atom = term.atom;
    if (atom < 0 && !term.locant.empty())
        atom = LocateByLocant(term, node, [&](int16_t a) {
            const int code = labeler.AtomCode(a);
            return code != 1 && code != 0 && !IsAxisEndCarbon(node, a);
        });
    if (atom < 0 && term.locant.empty()) {
        kvSet candidates(node.AtomCount());
        candidates.Fill();
        std::vector<int16_t> open;
        for (int16_t a = labeler.TopUnspecifiedCentre(candidates); a >= 0; a = labeler.TopUnspecifiedCentre(candidates)) {
            const bool phosphorus = node.AtomElement(a) == 15 && node.CountBondsOfOrder(a, 2) > 0;
            if (!node.HasStereoParity(a) && !phosphorus && !IsAxisEndCarbon(node, a) && !ClaimedByTerm(node, a))
                open.push_back(a);
            candidates.Remove(a);
        }
        atom = OwnCentre(node, open);
    }
    if (atom >= 0 && IsAxisEndCarbon(node, atom)) return false;
    if (atom < 0) {
        if (!Deferring(node, final) || node.FirstFreeValenceOrder() != 1) return false;
        const int16_t connection = node.FirstFreeValenceAtom();
        return connection >= 0 && labeler.HydrogensDiffer(connection) && Defer(term, node, connection);
    }
    if (Deferring(node, final)) return Defer(term, node, atom);
    switch (labeler.AtomCode(atom)) {
    case 2:
    case 4:
        if (!r) node.InvertStereoParity(atom);
        return true;
    case 3:
    case 5:
        if (r) node.InvertStereoParity(atom);
        return true;
    case 6:
        AddHydrogenIfNeeded(node, atom);
        node.SetStereoParity(atom, r ? 1 : 2);
        return true;
    case 7:
        AddHydrogenIfNeeded(node, atom);
        node.SetStereoParity(atom, r ? 2 : 1);
        return true;
    default:
        return false;
    }
}

// Sets the mark of a bond so that its label becomes E (e true) or Z.
bool MarkBondEZ(LigandNode& node, kvCIPLabeler& labeler, int16_t bond, bool e) {
    switch (labeler.BondCode(bond)) {
    case 2:
        if (!e) node.InvertBondStereoMark(bond);
        return true;
    case 3:
        if (e) node.InvertBondStereoMark(bond);
        return true;
    case 4:
        node.SetBondStereoMark(bond, e ? 1 : 2);
        return true;
    case 5:
        node.SetBondStereoMark(bond, e ? 2 : 1);
        return true;
    default:
        return false;
    }
}

bool InSmallRing(LigandNode& node, int16_t bond) {
    const kvPerception* perception = node.fragment.Perceive(kvErr_Discard);
    if (!perception) return false;
    const kvRingInfo& rings = perception->GetRingInfo();
    for (int r = 0; r < rings.NumRings(); ++r)
        if (rings.RingSize(r) < 8 && rings.RingBonds(r).Contains(bond)) return true;
    return false;
}

bool DeferToConnection(const StereoObj& term, LigandNode& node, bool final) {
    if (!Deferring(node, final) || node.FirstFreeValenceOrder() != 2) return false;
    return Defer(term, node, node.FirstFreeValenceAtom());
}

bool ApplyEZ(StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, bool final) {
    int16_t bond = -1;
    if (term.atom >= 0) {
        bond = FirstBondOfOrder(node, term.atom, 2);
    } else if (!term.locant.empty()) {
        auto labelled = [&](int16_t a) {
            for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
                const kvBond* k = node.fragment.GetBond(b);
                const int code = labeler.BondCode(b);
                if ((k->GetAtom1() == a || k->GetAtom2() == a) && code != 1 && code != 0) {
                    bond = b;
                    return true;
                }
            }
            return false;
        };
        LocateByLocant(term, node, labelled);
    } else {
        // A double bond of a ring of fewer than eight atoms has one configuration only; the
        // term is the bond's outside it ((E)-cyclohex-1-ene-1-carbaldehyde oxime).
        for (int16_t b = 0; b < node.fragment.GetNB() && bond < 0; ++b) {
            const int code = labeler.BondCode(b);
            if ((code == 4 || code == 5) && !node.BondHasStereoMark(b) && !BondClaimed(node, b) &&
                !InSmallRing(node, b))
                bond = b;
        }
    }
    if (bond < 0) return DeferToConnection(term, node, final);
    if (Deferring(node, final)) return Defer(term, node, node.fragment.GetBond(bond)->GetAtom1());
    return MarkBondEZ(node, labeler, bond, term.kind == kE);
}

// --- cis and trans ------------------------------------------------------

struct RingPair {
    int16_t first = -1;
    int16_t second = -1;
    bool twoSetOnly = false; // the ring had two set atoms and no open one
};

// The ring and its two centres that a cis or trans term speaks of; false
// when no ring qualifies, with `done` set when a ring pair is already
// defined (the rule then ends with nothing to change).
// A ring atom with one group and one hydrogen whose label waits on the
// rest of the ring (the 1 and 4 of a 1,4-disubstituted cyclohexane): it is
// configured relative to the other one.
bool UndecidedRingCentre(LigandNode& node, int code, int16_t atom) {
    return code == 0 && !node.HasStereoParity(atom) && node.NeighbourCount(atom) == 3 &&
           node.RingCountOfAtom(atom) == 1 && node.FreeHydrogens(atom, true) == 1;
}

bool FindRingPair(const StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, RingPair& pair, bool& done) {
    done = false;
    const kvPerception* perception = node.fragment.Perceive(kvErr_Discard);
    if (!perception) return false;
    const kvRingInfo& rings = perception->GetRingInfo();
    const int count = rings.NumRings();
    for (int r = 0; r < count; ++r) {
        const kvSet& atoms = rings.RingAtomsOf(r);
        std::vector<int16_t> open, set;
        for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
            const int code = labeler.AtomCode(a);
            if (OpenCentre(node, labeler, a) || UndecidedRingCentre(node, code, a))
                open.push_back(a);
            else if ((node.HasStereoParity(a) && (code == 6 || code == 7 || code == 0)) || code == 2 || code == 3)
                set.push_back(a);
        }
        if (open.empty() && set.size() == 2 && node.RingCountOfAtom(set[0]) == 1 &&
            node.RingCountOfAtom(set[1]) == 1 &&
            (node.NeighbourCount(set[0]) == 4 || node.NeighbourCount(set[1]) == 4)) {
            done = true;
            return false;
        }
        if (open.empty() && r + 1 < count) continue;
        const bool takes = open.size() >= 2 || (open.size() == 1 && !set.empty()) || set.size() == 2;
        if (!takes || (term.kind == kCisTrans && !set.empty())) continue;
        if (!set.empty() && open.size() < 2) {
            pair.first = set[0];
            pair.second = open.empty() ? set[1] : open[0];
            pair.twoSetOnly = open.empty();
        } else {
            pair.first = open[0];
            pair.second = open[1];
            const int rings0 = node.RingCountOfAtom(open[0]);
            for (size_t k = 1; k < open.size(); ++k) {
                if (node.RingCountOfAtom(open[k]) == rings0) {
                    pair.second = open[k];
                    break;
                }
            }
        }
        return true;
    }
    return false;
}

// The drawn code (1 up, 2 down) of the first wedge at the atom, 0 when none.
int WedgeAt(LigandNode& node, int16_t atom) {
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        const kvBond* bond = node.fragment.GetBond(b);
        const int g = bond->GetGStereo();
        if (bond->GetAtom1() == atom && (g == 1 || g == 2)) return g;
    }
    return 0;
}

bool ApplyDoubleBondCisTrans(StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, bool final);

bool ApplyRingCisTrans(StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, const RingPair& pair,
                       bool final) {
    node.AssignBondOrders();
    for (int16_t centre : {pair.first, pair.second}) {
        if (node.HasStereoParity(centre)) continue;
        AddHydrogenIfNeeded(node, centre);
        node.SetStereoParity(centre, term.kind == kCisTrans ? 3 : 1);
    }
    if (term.kind == kCisTrans) return true;
    LayoutFragment(&node.fragment, nullptr, nullptr, 1.4);
    node.CompleteWedges();
    const int w1 = WedgeAt(node, pair.first), w2 = WedgeAt(node, pair.second);
    const bool wrong = (term.kind == kCis && w1 != w2) || (term.kind == kTrans && w1 == w2);
    if (wrong && pair.twoSetOnly) return ApplyDoubleBondCisTrans(term, node, labeler, final);
    if (wrong) node.InvertStereoParity(pair.second);
    return true;
}

// The bond from the locant's atom to the atom of the next locant, with a
// label that allows a configuration; primes are appended while refused.
int16_t BondAtLocant(const StereoObj& term, LigandNode& node, kvCIPLabeler& labeler) {
    std::string text = term.locant;
    for (int primes = 0; primes <= kMostPrimes; ++primes, text += '\'') {
        const int16_t a = node.FindLocant(text, false, false);
        if (a < 0) return -1;
        const int16_t b = node.FindNextLocant(text);
        if (b < 0) return -1;
        const int16_t bond = node.fragment.FindBond(a, b);
        if (bond < 0) return -1;
        const int code = labeler.BondCode(bond);
        if (code != 1 && code != 0) return bond;
    }
    return -1;
}

bool ApplyDoubleBondCisTrans(StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, bool final) {
    int16_t bond = -1;
    if (term.atom >= 0)
        bond = FirstBondOfOrder(node, term.atom, 2);
    else if (!term.locant.empty())
        bond = BondAtLocant(term, node, labeler);
    else {
        bond = ScanBonds(node, labeler, 4, 5, true);
        if (bond < 0) bond = ScanBonds(node, labeler, 2, 3, false);
    }
    if (bond < 0) return DeferToConnection(term, node, final);
    const kvBond* k = node.fragment.GetBond(bond);
    const int16_t a1 = k->GetAtom1(), a2 = k->GetAtom2();
    if (Deferring(node, final)) {
        const int16_t connection = node.FirstFreeValenceAtom();
        if (node.NeighbourCount(a1) >= 3 || node.NeighbourCount(a2) >= 3 || a1 == connection || a2 == connection)
            return Defer(term, node, a1);
    }
    if (term.kind == kCisTrans) {
        node.SetBondStereoMark(bond, 3);
        node.fragment.GetBond(bond)->SetGStereo(3, a1);
        return true;
    }
    const bool cis = term.kind == kCis;
    if (node.NeighbourCount(a1) == 2 && node.NeighbourCount(a2) == 2) {
        node.SetBondStereoMark(bond, cis ? 1 : 2);
        return true;
    }
    const int relation = labeler.BondReferencePair(bond);
    if (relation == 1 || relation == 2) {
        node.SetBondStereoMark(bond, cis ? relation : 3 - relation);
        return true;
    }
    StereoObj ez(term.word, cis ? kZ : kE, "");
    ez.atom = a1;
    return ApplyEZ(ez, node, labeler, true);
}

// The two fusion atoms of a fused pair of rings (trans-decahydronaphthalene, cis-octahydro-
// 1H-indene): two bonded atoms, each in two rings with three ring neighbours and one hydrogen,
// whose configuration is only relative to each other. False unless the structure has one such
// pair.
bool FindFusionPair(LigandNode& node, kvCIPLabeler& labeler, RingPair& pair) {
    std::vector<int16_t> fusion;
    for (int16_t a = 0; a < node.AtomCount(); ++a) {
        if (labeler.AtomCode(a) != 0 || node.HasStereoParity(a) || node.NeighbourCount(a) != 3 ||
            node.RingCountOfAtom(a) != 2 || node.FreeHydrogens(a, true) != 1)
            continue;
        const kvCTab* table = node.fragment.GetCTab(kvErr_Discard);
        if (!table) return false;
        bool allInRings = true;
        for (int j = 0; j < table->NumNeighbours(a); ++j)
            allInRings = allInRings && node.IsRingAtom(table->NeighbourAtom(a, j));
        if (allInRings) fusion.push_back(a);
    }
    if (fusion.size() != 2 || node.fragment.FindBond(fusion[0], fusion[1]) < 0) return false;
    pair.first = fusion[0];
    pair.second = fusion[1];
    return true;
}

bool ApplyCisTrans(StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, bool final) {
    RingPair pair;
    bool done = false;
    if (term.atom < 0 && term.locant.empty() && FindRingPair(term, node, labeler, pair, done))
        return ApplyRingCisTrans(term, node, labeler, pair, final);
    if (done) return true;
    if (term.atom < 0 && term.locant.empty() && term.kind != kCisTrans && FindFusionPair(node, labeler, pair))
        return ApplyRingCisTrans(term, node, labeler, pair, final);
    return ApplyDoubleBondCisTrans(term, node, labeler, final);
}

bool ApplyAllCisTrans(const StereoObj& term, LigandNode& node, kvCIPLabeler& labeler, bool final) {
    bool any = false;
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        const int code = labeler.BondCode(b);
        if (code != 2 && code != 3 && code != 4 && code != 5) continue;
        StereoObj each(term.word, term.kind == kAllCis ? kCis : kTrans, "");
        each.atom = node.fragment.GetBond(b)->GetAtom1();
        any = ApplyDoubleBondCisTrans(each, node, labeler, final) || any;
    }
    return any;
}

bool ApplyMeso(LigandNode& node, kvCIPLabeler& labeler) {
    std::vector<int16_t> open, defined;
    for (int16_t a = 0; a < node.AtomCount(); ++a) {
        const int code = labeler.AtomCode(a);
        if (OpenCentre(node, labeler, a))
            open.push_back(a);
        else if (code == 2 || code == 3)
            defined.push_back(a);
    }
    auto apply = [&](int16_t atom, int kind) {
        StereoObj t("", kind, "");
        t.atom = atom;
        return ApplyRS(t, node, labeler, true);
    };
    if (open.empty() && defined.size() == 2 && labeler.AtomCode(defined[0]) != labeler.AtomCode(defined[1])) {
        for (int16_t a : defined)
            apply(a, labeler.AtomCode(a));
        return true;
    }
    if (open.size() == 1 && defined.size() == 1) {
        apply(open[0], labeler.AtomCode(defined[0]) == kS ? kR : kS);
        return true;
    }
    if (open.size() == 2 && defined.empty()) {
        apply(open[0], kR);
        apply(open[1], kS);
        return true;
    }
    return false;
}

// The neighbour of the centre joined by a bond outside every ring.
int16_t ExocyclicNeighbour(LigandNode& node, int16_t centre) {
    const kvPerception* perception = node.fragment.Perceive(kvErr_Discard);
    if (!perception) return -1;
    const kvSet& ringBonds = perception->GetRingInfo().AllRingBonds();
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        const kvBond* bond = node.fragment.GetBond(b);
        if ((bond->GetAtom1() == centre || bond->GetAtom2() == centre) && !ringBonds.Contains(b))
            return OtherEnd(bond, centre);
    }
    return -1;
}

// A side-chain centre of a steroid (C20, C24) is alpha or beta in the
// Fischer projection of its chain, the end towards the rings at the top:
// the substituent on the left is alpha, on the right beta. -1 when the chain
// atoms are missing or the centre has no single substituent besides them.
int SideChainMark(LigandNode& node, int16_t centre, bool beta) {
    const bool twenty = centre == node.FindLocant("20", false, false);
    const int16_t top = node.FindLocant(twenty ? "17" : "23", false, false);
    int16_t bottom = node.FindLocant(twenty ? "22" : "25", false, false);
    if (twenty && (bottom < 0 || node.fragment.FindBond(centre, bottom) < 0))
        bottom = node.FindLocant("21", false, false);
    if (top < 0 || bottom < 0 || node.NeighbourCount(centre) != 3 || node.fragment.FindBond(centre, top) < 0 ||
        node.fragment.FindBond(centre, bottom) < 0)
        return -1;
    int16_t substituent = -1;
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        const kvBond* bond = node.fragment.GetBond(b);
        if (bond->GetAtom1() != centre && bond->GetAtom2() != centre) continue;
        const int16_t other = OtherEnd(bond, centre);
        if (other != top && other != bottom) substituent = other;
    }
    if (substituent < 0) return -1;
    const int alpha = FischerMark(substituent, bottom, top);
    return beta ? 3 - alpha : alpha;
}

bool ApplyAlphaBeta(StereoObj& term, LigandNode& node, kvCIPLabeler& labeler) {
    const bool beta = term.kind == 15;
    int16_t centre = term.atom;
    if (centre < 0) {
        if (term.locant.empty()) return false;
        centre = LocateByLocant(term, node, [&](int16_t a) { return labeler.AtomCode(a) != 1; });
        if (centre < 0) return false;
    }
    if (!node.HasStereoParity(centre)) node.SetStereoParity(centre, 1);
    int16_t outside = term.atom2;
    if (outside < 0) {
        if (node.NeighbourCount(centre) == 3 && node.RingCountOfAtom(centre) > 1) {
            AddHydrogenIfNeeded(node, centre);
            outside = static_cast<int16_t>(node.AtomCount() - 1);
        } else {
            outside = ExocyclicNeighbour(node, centre);
        }
        if (outside < 0) return false;
    }
    if (!node.IsRingAtom(centre) &&
        (centre == node.FindLocant("20", false, false) || centre == node.FindLocant("24", false, false))) {
        const int mark = SideChainMark(node, centre, beta);
        node.SetStereoParity(centre, mark < 0 ? 2 : mark);
        return true;
    }
    // Up and down are read in the drawing the finished structure gets: a
    // ring system with orientation anchors (a steroid) is turned to its
    // standard view first, or a layout that shows the rings from below would
    // swap alpha and beta.
    LayoutFragment(&node.fragment, nullptr, nullptr, 1.4);
    node.OrientByAnchors();
    node.CompleteWedges();
    const int16_t bond = node.fragment.FindBond(centre, outside);
    if (bond < 0) return false;
    kvBond* k = node.fragment.GetBond(bond);
    const int drawn = k->GetAtom1() == centre ? k->GetGStereo() : 0;
    if (drawn == 1 || drawn == 2) {
        const bool drawnBeta = drawn == 1;
        if (drawnBeta != beta) {
            node.InvertStereoParity(centre);
            node.fragment.GetBond(bond)->SetGStereo(beta ? 1 : 2, centre);
        }
        return true;
    }
    if (node.NeighbourCount(centre) != 4) return false;
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        kvBond* other = node.fragment.GetBond(b);
        if (b == bond || other->GetAtom1() != centre) continue;
        const int g = other->GetGStereo();
        if ((g == 2 && beta) || (g == 1 && !beta)) return true;
        if ((g == 1 && beta) || (g == 2 && !beta)) {
            if (term.atom2 < 0) return true;
            node.InvertStereoParity(centre);
            other->SetGStereo(beta ? 2 : 1, centre);
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

bool Dispatch(StereoObj& term, LigandNode* node, kvCIPLabeler& labeler, bool final) {
    switch (term.kind) {
    case 2:
    case 3:
        return ApplyRS(term, *node, labeler, final);
    case 6:
    case 7:
        return ApplyEZ(term, *node, labeler, final);
    case 8:
    case 9:
    case 10:
        return ApplyCisTrans(term, *node, labeler, final);
    case 11:
    case 12:
        return ApplyAllCisTrans(term, *node, labeler, final);
    case 13:
        return ApplyMeso(*node, labeler);
    case 14:
    case 15:
        return ApplyAlphaBeta(term, *node, labeler);
    default:
        return false;
    }
}

} // namespace

int FischerMark(int16_t left, int16_t bottom, int16_t top) {
    const int16_t order[3] = {left, bottom, top};
    int inversions = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            inversions += order[i] > order[j];
    return inversions % 2 == 0 ? 1 : 2;
}

bool ApplyStereoTerm(StereoObj& term, LigandNode* node, kvCIPLabeler& labeler, bool final) {
    if (!node) return false;
    // A rule that gives up leaves the fragment as it found it (a mark it set
    // or a hydrogen it added would otherwise stay behind a discarded term).
    const kvMolecule before = node->fragment;
    const size_t terms = node->stereoTerms.size();
    if (Dispatch(term, node, labeler, final)) return true;
    node->fragment = before;
    node->stereoTerms.resize(terms, term);
    return false;
}

// --- Marks of a node's bonds and the open-connection test ---------------

bool LigandNode::BondHasStereoMark(int16_t bond) const {
    const int mark = GetBondStereoMark(bond);
    return mark == 1 || mark == 2;
}

int LigandNode::GetBondStereoMark(int16_t bond) const {
    return fragment.IsValidBondIndex(bond) ? fragment.GetBond(bond)->GetExtSter() : 0;
}

void LigandNode::SetBondStereoMark(int16_t bond, int mark) {
    if (!fragment.IsValidBondIndex(bond)) return;
    fragment.GetBond(bond)->SetExtSter(mark);
    fragment.DiscardPerception();
}

void LigandNode::InvertBondStereoMark(int16_t bond) {
    if (BondHasStereoMark(bond)) SetBondStereoMark(bond, GetBondStereoMark(bond) == 1 ? 2 : 1);
}

bool IsAxisEndCarbon(LigandNode& node, int16_t atom) {
    return node.AtomElement(atom) == 6 && (node.CountBondsOfOrder(atom, 2) > 0 || node.CountBondsOfOrder(atom, 6) > 0);
}

bool LigandNode::HasOpenConnection() const {
    if (!freeValences.empty()) return true;
    for (const LigandNode* list : {prefixes, suffixes})
        for (const LigandNode* s = list; s; s = s->next)
            if (s->type == kTypeSuffix && s->subtype == kSubYl) return true;
    return false;
}

void LigandNode::CompleteWedges() {
    for (int16_t a = 0; a < AtomCount(); ++a)
        if (HasStereoParity(a)) kvSetWedgesForParity(&fragment, a, StereoParity(a), true, kvErr_Discard);
}

void nomTree::ApplyStereoTerms() {
    LigandNode* parent = ParentOfPrefixes(root);
    if (!parent || parent->stereoTerms.empty()) return;
    // The labels are read from the fragment as it is now: a copy keeps them
    // valid while the rules change the fragment itself.
    kvMolecule labelled(parent->fragment);
    kvCIPLabeler labeler(&labelled, true, true);
    const std::vector<StereoObj> terms = parent->stereoTerms;
    for (StereoObj term : terms)
        if (!ApplyStereoTerm(term, parent, labeler, true)) stereoTerms.push_back(term);
}
