// Bonding a substituent node into a receiving node at a locant or at a
// default atom, with the absorption of its fragment and bookkeeping; and the
// joins without the plain substituent bond: a separate component (ions of a
// salt), a prefix bonded at the receiver's free valence (a counter-ion word
// on its group), a group in the place of a terminal atom (an oxime's =N-OH
// for a carbonyl oxygen), two nodes joined between locants, with the site
// and free-valence bookkeeping these rest on.
#include <algorithm>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsChalcogen(int element) {
    return element == 8 || element == 16 || element == 34 || element == 52;
}

void EraseOne(nomToken::AtomCounts& counts, int16_t atom) {
    const auto found = counts.find(atom);
    if (found != counts.end()) counts.erase(found);
}

// Every site of count 2 becomes count 1.
void DemoteSites(nomToken::AtomCounts& sites) {
    for (auto& [atom, count] : sites)
        if (count == 2) count = 1;
}

const kvCTab* TableOf(kvMolecule& m) {
    return m.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
}

// Metals of the transition, lanthanide and heavier main-group rows, drawn
// as ions with no implied hydrogens.
bool IsHeavyMetalCount(int electrons) {
    return (electrons >= 20 && electrons <= 33) || (electrons >= 38 && electrons <= 51) ||
           (electrons >= 56 && electrons <= 83);
}

bool IsOmegaWithHydrogen(LigandNode& n, int16_t& atom) {
    const auto omega = n.locants.find("omega");
    if (n.type != kTypeRoot || n.subtype != kSubAlkane || omega == n.locants.end()) return false;
    atom = omega->second;
    return n.FreeHydrogens(atom, false) > 0;
}

// Absorption of an incoming node's fragment: its atom i becomes the
// receiver's offset + i; the offset.
int AppendFragment(kvMolecule& into, const kvMolecule& from) {
    const int offset = into.GetNA();
    kvMolecule incoming(from);
    into.AddMolecule(incoming, true);
    into.DiscardPerception();
    return offset;
}

} // namespace

// A group named before an acid replaces a hydrogen of the parent hydride,
// not the acid's hydroxy hydrogen (ethylphosphonic acid, methylboronic acid):
// past the acid's hydroxy oxygens to the next atom with hydrogen, when there
// is one.
int16_t LigandNode::PastAcidHydroxyls(int16_t t, int order, int16_t limit) {
    if (t < 0) return t;
    const kvSet hydroxyls = AcidHydroxyls();
    for (int16_t c = t; c >= 0 && hydroxyls.Contains(c);) {
        const int16_t next = FindAtomWithHydrogens(order, c + 1, limit);
        if (next <= c) return t;
        if (!hydroxyls.Contains(next)) return next;
        c = next;
    }
    return t;
}

// The number of carbons in the longest path of the group from its bonding
// atom (methyl 1, ethyl and isopropyl 2).
static int GroupReach(const LigandNode& n) {
    kvMolecule& fragment = const_cast<kvMolecule&>(n.fragment);
    const kvCTab* table = TableOf(fragment);
    const int16_t start = n.FirstFreeValenceAtom();
    if (!table || start < 0) return 0;
    std::vector<int> depth(static_cast<size_t>(n.AtomCount()), -1);
    std::vector<int16_t> queue{start};
    depth[static_cast<size_t>(start)] = 1;
    int reach = 1;
    for (size_t i = 0; i < queue.size(); ++i) {
        const int16_t a = queue[i];
        for (int j = 0; j < table->NumNeighbours(a); ++j) {
            const int16_t b = table->NeighbourAtom(a, j);
            if (n.AtomElement(b) != 6 || depth[static_cast<size_t>(b)] >= 0) continue;
            depth[static_cast<size_t>(b)] = depth[static_cast<size_t>(a)] + 1;
            reach = std::max(reach, depth[static_cast<size_t>(b)]);
            queue.push_back(b);
        }
    }
    return reach;
}

// An alkyl group without a locant on a whole alkane chain goes where it
// does not lengthen the chain (dimethylpropane is 2,2-dimethylpropane, not
// 2-methylbutane; ethylhexane is 3-ethylhexane): the numbered chain atom
// at least as far from both ends as the group reaches, with the most
// hydrogens left, the lowest number first. Without one, t.
int16_t LigandNode::InnerChainCarbon(const LigandNode& n, int16_t t, int order) {
    if (!freeValences.empty() || !sites.empty() || AtomCount() < 3 ||
        !IsSaturatedHydrocarbonGroup(const_cast<LigandNode*>(&n)))
        return t;
    for (int16_t a = 0; a < AtomCount(); ++a)
        if (AtomElement(a) != 6) return t;
    // Rings last: counting them perceives the whole parent again after every
    // group it took, which made a parent of many groups cost the square of
    // their number.
    if (RingCount() > 0) return t;
    const int length = HighestNumericLocant();
    const int reach = GroupReach(n);
    int16_t best = -1;
    for (int p = 1; p <= length; ++p) {
        const int16_t a = FindLocant(std::to_string(p), false, false);
        if (a < 0 || std::min(p - 1, length - p) < reach || FreeHydrogens(a, false) < order) continue;
        if (best < 0 || FreeHydrogens(a, false) > FreeHydrogens(best, false)) best = a;
    }
    return best >= 0 ? best : t;
}

int16_t LigandNode::DefaultSubstituentAtom(const LigandNode& n, int order, bool& preferNonChalcogen) {
    const int16_t limit = n.atomOffset;
    // A suffix without a locant passes over a ring atom that has no hydrogen
    // (pyridinecarboxylic acid is the 2-acid, not the N-acid).
    const int16_t first =
        n.type == kTypeSuffix ? FindRingValenceAtom(order, limit) : FindAtomWithHydrogens(order, 0, limit);
    int16_t t = first;
    if (n.subtype == kSubReqCarbon) {
        // A candidate that is a ring carbon or has two carbon neighbours.
        for (int16_t c = first; c > 0;) {
            const kvCTab* table = TableOf(fragment);
            int carbons = 0;
            for (int j = 0; table && j < table->NumNeighbours(c); ++j)
                carbons += AtomElement(table->NeighbourAtom(c, j)) == 6;
            if (AtomElement(c) == 6 && (IsRingAtom(c) || carbons >= 2)) {
                t = c;
                break;
            }
            const int16_t next = FindAtomWithHydrogens(order, c + 1, limit);
            if (next <= c) break;
            c = next;
        }
    }
    if (t <= 0 || (n.type == kTypeSuffix && (limit < 0 || t >= limit))) t = first;
    if (n.type != kTypeSuffix) t = PastAcidHydroxyls(t, order, limit);
    if (n.type != kTypeSuffix) t = InnerChainCarbon(n, t, order);
    if (preferNonChalcogen && t >= 0 && FreeHydrogens(t, false) <= 0) {
        // A later candidate with hydrogen.
        int16_t c = t;
        for (;;) {
            const int16_t next = FindAtomWithHydrogens(order, c + 1, limit);
            if (next <= c) {
                t = next == 0 ? FindAtomWithHydrogens(order, 0, -1) : -1;
                break;
            }
            if (FreeHydrogens(next, false) > 0) {
                t = next;
                break;
            }
            c = next;
        }
    }
    if (t == 0 && n.subtype == kSubReqCarbon && AtomElement(0) != 6) {
        for (int16_t c = 0;;) {
            const int16_t next = FindAtomWithHydrogens(1, c + 1, limit);
            if (next <= c) break;
            if (AtomElement(next) == 6) {
                t = next;
                break;
            }
            c = next;
        }
    }
    if (t >= 0 && IsSite(t)) {
        EraseOne(sites, t);
        DemoteSites(sites);
    }
    if (n.subtype == kSubReqCarbon && t >= 0 && AtomElement(t) != 6) t = -1;
    return t;
}

// A ring phosphorus or arsenic whose ring bonds are still delocalised has no
// hydrogen for a group until the ring's double bonds are placed
// (2-phenyl-3H-1,3,2-oxazaphosphole): they are placed now; a double bond it is
// then left with becomes single when the ring nitrogen at its other end can
// take a hydrogen instead (2-methyl-1H-1,3,2-diazaphosphole, read with that
// nitrogen's added hydrogen). The atom, or -1.
int16_t LigandNode::RingPhosphorusForGroup(const std::string& locant) {
    const int16_t t = FindLocant(locant, false, true);
    if (t < 0 || (AtomElement(t) != 15 && AtomElement(t) != 33) || AtomCharge(t) != 0) return -1;
    if (NeighbourCount(t) != 2 || CountBondsOfOrder(t, 6) != 2) return -1;
    AssignBondOrders();
    if (FreeHydrogens(t, false) > 0) return t;
    const kvCTab* table = TableOf(fragment);
    for (int j = 0; table && j < table->NumNeighbours(t); ++j) {
        const int16_t x = table->NeighbourAtom(t, j);
        const int16_t bond = table->NeighbourBond(t, j);
        if (BondOrder(bond) != 2 || AtomElement(x) != 7 || AtomCharge(x) != 0 || NeighbourCount(x) != 2) continue;
        SetBondOrder(bond, 1);
        return FreeHydrogens(t, false) > 0 ? t : -1;
    }
    return -1;
}

int16_t LigandNode::SubstituentTarget(const LigandNode& n, const std::string& locant,
                                      bool& preferNonChalcogen) {
    const int16_t c = n.FirstFreeValenceAtom();
    const int u = n.FirstFreeValenceOrder();
    int16_t t = -1;
    if (!locant.empty()) {
        t = FindLocant(locant, true, false);
        if (t >= 0 && IsSite(t)) {
            EraseOne(sites, t);
            DemoteSites(sites);
        } else if (t >= 0 && n.subtype == kSubHeteroLover) {
            const kvCTab* table = TableOf(fragment);
            for (int j = 0; table && j < table->NumNeighbours(t); ++j) {
                const int16_t x = table->NeighbourAtom(t, j);
                if (AtomElement(x) == 6 || NeighbourCount(x) != 1) continue;
                if (FreeHydrogens(x, false) <= 0 && !IsSite(x)) continue;
                if (IsSite(x)) {
                    EraseOne(sites, x);
                    DemoteSites(sites);
                }
                t = x;
                break;
            }
        }
        return t;
    }
    if (!sites.empty()) {
        if (preferNonChalcogen && n.AtomElement(c) == 6) {
            for (auto it = sites.begin(); it != sites.end(); ++it)
                if (!IsChalcogen(AtomElement(it->first))) {
                    t = it->first;
                    sites.erase(it);
                    preferNonChalcogen = false;
                    break;
                }
        } else if (!preferNonChalcogen) {
            t = sites.begin()->first;
            const bool chargedCentre = value != -1 && t == 0 && AtomCharge(0) >= 1;
            if (!chargedCentre) sites.erase(sites.begin());
            if (n.sites.empty() || n.sites.begin()->second != 2) DemoteSites(sites);
        }
    }
    if (t < 0 && n.subtype == kSubNProtect) t = NextTerminalAtom(7, 0);
    if (t < 0) t = DefaultSubstituentAtom(n, u, preferNonChalcogen);
    return t;
}

void LigandNode::ShiftDoubleBondForSubstituent(int16_t t) {
    const kvCTab* table = TableOf(fragment);
    if (!table || table->NumNeighbours(t) != 1 || FreeHydrogens(t, true) > 0) return;
    const int16_t n = table->NeighbourAtom(t, 0);
    const int16_t tn = table->NeighbourBond(t, 0);
    if (BondOrder(tn) != 2 || FreeHydrogens(n, true) > 0 || !AcidCentres().Contains(n)) return;
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 0; j < table->NumNeighbours(n); ++j) {
            const int16_t x = table->NeighbourAtom(n, j);
            const int16_t nx = table->NeighbourBond(n, j);
            if (x == t || (pass == 0 && AtomElement(x) == 6)) continue;
            const int order = BondOrder(nx);
            if ((order != 1 && order != 6) || FreeHydrogens(x, true) <= 0 || HasStereoParity(x)) continue;
            if (IsSite(x)) EraseOne(sites, x);
            SetBondOrder(tn, 1);
            if (order == 1) SetBondOrder(nx, 2);
            return;
        }
    }
}

bool LigandNode::IsSulfideSulfur(int16_t atom) {
    return fragment.IsValidAtomIndex(atom) && AtomElement(atom) == 16 && AtomCharge(atom) == 0 &&
           NeighbourCount(atom) == 2 && BondOrderSum(atom) == 2 && FreeHydrogens(atom, false) == 0;
}

void LigandNode::AttachSubstituent(LigandNode& n, const std::string& locant, bool preferNonChalcogen) {
    if (n.freeValences.empty()) throw ChemNameExceptionVerbose(2, "Could not identify locant");
    const int16_t c = n.FirstFreeValenceAtom();
    const int u = n.FirstFreeValenceOrder();
    const int16_t t = SubstituentTarget(n, locant, preferNonChalcogen);
    if (t < 0 || !fragment.IsValidAtomIndex(t))
        throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
    if (!locant.empty()) ShiftDoubleBondForSubstituent(t);
    // A group on the sulfur of a sulfide, named by the locant S, makes the
    // sulfonium ion (S-methylmethionine).
    if (locant == "s" && u == 1 && IsSulfideSulfur(t)) SetAtomCharge(t, 1);

    DropNitrogenLocants(n);
    const int offset = AppendFragment(fragment, n.fragment);
    const int16_t g = static_cast<int16_t>(offset + c);
    BondHydrogenLigand(t, g, u, n.count);
    AddGreekStereo(locant, t, g);
    MergeStereoDescriptors(n, offset);
    MergeLocantNames(n, offset);
    const kvSet centres = n.AcidCentres();
    if (centres.Count() == 1 && FreeHydrogens(t, false) <= 0)
        MoveLocantNames(t, static_cast<int16_t>(offset + centres.FirstMember()));
    MergeSites(n, offset);
    MergeFreeValences(n, offset);
    EraseOne(freeValences, g);
}

void LigandNode::BondHydrogenLigand(int16_t t, int16_t g, int order, int count) {
    if (AtomElement(g) == 1 && t == 0 && (AtomCharge(0) < 0 || AtomCharge(g) == -1)) {
        if (AtomCharge(g) == -1) {
            SetAtomCharge(g, 0);
        } else {
            const kvCTab* table = TableOf(fragment);
            if (table && table->TotalHydrogens(0) < count) {
                SetAtomCharge(g, 1);
                return;
            }
        }
    }
    AddBond(t, g, order);
}

// --- Components, prefixes at free valences, terminal-atom replacement ----


void LigandNode::AddComponent(LigandNode& n) {
    DemoteSites(n.sites);
    if (n.AtomCount() > 0 && n.NeighbourCount(0) == 0 && IsHeavyMetalCount(n.AtomElement(0) - n.AtomCharge(0)))
        n.SetAtomValence(0, 1);
    const int offset = AppendFragment(fragment, n.fragment);
    MergeStereoDescriptors(n, offset);
    MergeSites(n, offset);
    MergeFreeValences(n, offset);
    MergeLocantNames(n, offset);
}

void LigandNode::AttachPrefix(LigandNode& n, const std::string& locant, bool useLast) {
    if (n.freeValences.empty()) throw ChemNameExceptionVerbose(2, "Could not identify locant");
    const auto point = useLast ? std::prev(n.freeValences.end()) : n.freeValences.begin();
    const int16_t c = point->first;
    int d = point->second;
    int16_t t = -1;
    if (!locant.empty()) {
        t = FindLocant(locant, false, false);
        if (t < 0) t = FindLocant(locant, true, true);
        if (t < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
        if (IsFreeValenceAtom(t) && !IsOximeOrAzineRoot(this))
            EraseOne(freeValences, t);
        else if (!freeValences.empty() && n.subtype != kSubOxide)
            freeValences.erase(freeValences.begin());
    } else if (!freeValences.empty()) {
        t = freeValences.begin()->first;
        freeValences.erase(freeValences.begin());
    } else {
        t = FindAtomWithHydrogens(d, 0, n.atomOffset);
        DropTildeLocant();
        if (IsSite(t)) EraseOne(sites, t);
    }
    if (!fragment.IsValidAtomIndex(t)) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
    // An N-oxide: the first nitrogen from t on that is not positive takes
    // the oxygen as N+ bonded to O- (pyridine 1-oxide).
    if (n.subtype == kSubOxide && AtomElement(t) == 7 && (d > 1 || !locant.empty())) {
        for (int16_t i = t; i < AtomCount(); ++i)
            if (AtomElement(i) == 7 && AtomCharge(i) <= 0) {
                t = i;
                break;
            }
        SetAtomCharge(t, AtomCharge(t) + 1);
        n.SetAtomCharge(c, -1);
        d = 1;
    }

    DropNitrogenLocants(n);
    const int offset = AppendFragment(fragment, n.fragment);
    const auto g = static_cast<int16_t>(offset + c);
    AddBond(t, g, d);
    AddGreekStereo(locant, t, g);
    MergeStereoDescriptors(n, offset);
    MergeLocantNames(n, offset);
    MergeSites(n, offset);
    MergeFreeValences(n, offset);
    EraseOne(freeValences, g);
}

bool LigandNode::AttachAtTerminalAtom(LigandNode& n, int16_t atom, bool keepValences) {
    if (n.freeValences.empty()) throw ChemNameExceptionVerbose(2, "Could not identify locant");
    const kvCTab* table = TableOf(fragment);
    if (!table || !fragment.IsValidAtomIndex(atom) || table->NumNeighbours(atom) < 1)
        throw ChemNameExceptionVerbose(2, "Could not identify locant");
    const int16_t neighbour = table->NeighbourAtom(atom, 0);
    const auto first = n.freeValences.begin();
    const int16_t c = first->first;
    const int u = first->second;

    DropNitrogenLocants(n);
    const int offset = AppendFragment(fragment, n.fragment);
    MergeStereoDescriptors(n, offset);
    AddBond(neighbour, static_cast<int16_t>(offset + c), u);
    if (u == 1 && n.freeValences.size() > 1)
        AddBond(neighbour, static_cast<int16_t>(offset + std::next(first)->first), 1);
    MergeLocantNames(n, offset);
    MergeSites(n, offset);
    if (keepValences)
        for (auto it = std::next(n.freeValences.begin()); it != n.freeValences.end(); ++it)
            freeValences.emplace(static_cast<int16_t>(offset + it->first), it->second);
    RemoveAtom(atom);
    DropTildeLocant();
    return true;
}

void LigandNode::AddSite(int16_t atom) {
    if (atom < 0) {
        if (!IsOmegaWithHydrogen(*this, atom)) {
            if (AtomCount() == 1) {
                atom = 0;
            } else {
                atom = -1;
                for (int16_t i = 0; i < AtomCount() && atom < 0; ++i)
                    if (FreeHydrogens(i, false) > 0) atom = i;
                if (atom < 0) atom = 0;
            }
        }
    }
    sites.emplace(atom, static_cast<int16_t>(1));
}

void LigandNode::AddDefaultFreeValence() {
    int16_t atom = -1;
    if (!IsOmegaWithHydrogen(*this, atom)) {
        if (AtomCount() == 1) {
            atom = 0;
        } else {
            atom = FindRingValenceAtom(1, -1);
            EraseOne(sites, atom);
        }
    }
    AddFreeValence(atom, 1);
    DropTildeLocant();
}

void LigandNode::SiteToFreeValence() {
    if (sites.empty()) {
        AddDefaultFreeValence();
        return;
    }
    const int16_t atom = sites.begin()->first;
    sites.erase(sites.begin());
    AddFreeValence(atom, 1);
}

void LigandNode::CutAtomToFreeValences(int16_t atom, bool toSites) {
    const kvCTab* table = TableOf(fragment);
    if (!table || !fragment.IsValidAtomIndex(atom)) return;
    std::vector<int16_t> neighbours;
    for (int j = 0; j < table->NumNeighbours(atom); ++j)
        neighbours.push_back(table->NeighbourAtom(atom, j));
    if (!neighbours.empty())
        for (auto& [text, a] : locants)
            if (a == atom && !text.empty() && text[0] != 'o' && text[0] != 'n' && text[0] != 's')
                a = neighbours.front();
    for (int16_t n : neighbours) {
        if (toSites)
            sites.emplace(n, static_cast<int16_t>(1));
        else
            AddFreeValence(n, 1);
    }
    RemoveAtom(atom);
}

void LigandNode::JoinAtLocants(LigandNode& n, int order, const std::string& locant, const std::string& other) {
    auto locate = [order](LigandNode& node, const std::string& text) -> int16_t {
        // Without a locant the bond goes to the first atom that has hydrogen, not to a pyridine-
        // type nitrogen that would give up a ring double bond (bipyridine is 2,2'-bipyridine).
        if (text.empty()) return node.FindRingValenceAtom(order, node.atomOffset);
        const int16_t atom = node.FindLocant(text, false, false);
        return atom >= 0 ? atom : node.FindLocant(text, true, true);
    };
    const int16_t there = locate(n, other);
    const int16_t here = locate(*this, locant);
    if (!n.fragment.IsValidAtomIndex(there) || !fragment.IsValidAtomIndex(here))
        throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
    const int offset = AppendFragment(fragment, n.fragment);
    AddBond(here, static_cast<int16_t>(offset + there), order);
    MergeStereoDescriptors(n, offset);
    MergeLocantNames(n, offset);
}

void LigandNode::AttachAtFirstHydrogen(LigandNode& n) {
    const int16_t s = n.FindAtomWithHydrogens(1, 0, n.atomOffset);
    int16_t t = -1;
    for (int16_t i = 0; i < AtomCount() && t < 0; ++i)
        if (FreeHydrogens(i, false) > 0) t = i;
    if (t < 0) t = FindAtomWithHydrogens(1, 0, n.atomOffset);
    if (!n.fragment.IsValidAtomIndex(s) || !fragment.IsValidAtomIndex(t))
        throw ChemNameExceptionVerbose(2, "Could not identify locant");
    const int offset = AppendFragment(fragment, n.fragment);
    MergeStereoDescriptors(n, offset);
    AddBond(t, static_cast<int16_t>(offset + s), 1);
}

void LigandNode::FreeValenceToSite() {
    if (freeValences.empty()) {
        AddSite(-1);
        return;
    }
    const int16_t atom = FirstFreeValenceAtom();
    freeValences.erase(atom);
    AddSite(atom);
}

void LigandNode::AttachBivalent(LigandNode& n, const std::string& p, const std::string& q, bool skipSites) {
    if (n.freeValences.size() < 2) throw ChemNameExceptionVerbose(2, "Could not identify locant");
    const auto first = n.freeValences.begin();
    const auto second = std::next(first);
    const int16_t c1 = first->first, c2 = second->first;
    const int u1 = first->second, u2 = second->second;
    const int16_t limit = n.atomOffset;
    int16_t t1 = -1, t2 = -1;
    if (!q.empty()) {
        t1 = FindLocant(p, true, true);
        t2 = FindLocant(q, true, true);
    } else {
        if (!skipSites && sites.size() > 1) {
            t1 = sites.begin()->first;
            t2 = std::next(sites.begin())->first;
        } else {
            t1 = FindAtomWithHydrogens(u1, 0, limit);
            t2 = FindAtomWithHydrogens(u2, 0, limit);
            if (t1 == t2 && (c1 == c2 || FreeHydrogens(t1, false) < u1 + u2))
                t2 = FindAtomWithHydrogens(u2, t1 + 1, limit);
        }
        if (n.count == 1) {
            // Both ends on one atom and the next one when these two hold
            // every hydrogen of the receiver (a ring closed on a CH2-CH2).
            const int16_t c = FindAtomWithHydrogens(u2, t1 + 1, limit);
            if (c > t1 && FreeHydrogens(c, false) >= u2 &&
                FreeHydrogens(c, false) + FreeHydrogens(t1, false) == TotalFreeHydrogens())
                t2 = c;
        }
        EraseOne(sites, t1);
        EraseOne(sites, t2);
    }
    if (t1 == t2 && c1 == c2) throw ChemNameExceptionVerbose(2, "Could not identify locant");
    if (!fragment.IsValidAtomIndex(t1) || !fragment.IsValidAtomIndex(t2))
        throw ChemNameExceptionVerbose(2, "Could not identify locant '" + p + "'");

    DropNitrogenLocants(n);
    const int offset = AppendFragment(fragment, n.fragment);
    AddBond(t1, static_cast<int16_t>(offset + c1), u1);
    AddBond(t2, static_cast<int16_t>(offset + c2), u2);
    const bool bridge = (n.type == kTypeCounterion || n.subtype == kSubCounterion) && n.subtype == kSubBridge;
    for (auto it = std::next(second); it != n.freeValences.end(); ++it) {
        const auto atom = static_cast<int16_t>(offset + it->first);
        if (bridge) {
            freeValences.emplace(atom, it->second);
            continue;
        }
        int16_t target = FirstSite();
        if (target >= 0) {
            EraseOne(sites, target);
        } else {
            target = FindAtomWithHydrogens(it->second, 0, limit);
        }
        AddBond(target, atom, it->second);
    }
    AddGreekStereo(p, t1, static_cast<int16_t>(offset + c1));
    AddGreekStereo(q, t2, static_cast<int16_t>(offset + c2));
    MergeStereoDescriptors(n, offset);
    MergeLocantNames(n, offset);
}
