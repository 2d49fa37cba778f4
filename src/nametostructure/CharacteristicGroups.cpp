// Characteristic groups that a suffix bonds twice to one atom of its parent
// (the hydroxy and oxo oxygens of an oic acid; the oxo oxygen and the free
// valence of an acyl group): the carrying atom is chosen, the group's atoms
// are absorbed and bonded to it.
#include <vector>

#include "core/kvAtom.h"
#include "core/kvSet.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"

namespace {

// The group's attachment atom for a bond order (the last entry wins), -1 when none.
int16_t AttachmentAtom(const LigandNode& g, int order) {
    int16_t atom = -1;
    for (const auto& [at, o] : g.freeValences)
        if (o == order) atom = at;
    return atom;
}

// Atom indices held across the removal of an atom keep naming their atoms.
void LowerAbove(std::vector<int16_t>& atoms, int16_t removed) {
    for (int16_t& atom : atoms)
        if (atom > removed) --atom;
}

void LowerAbove(kvSet& atoms, int16_t removed) {
    atoms.Remove(removed);
    atoms.Shift(removed + 1, 1);
}

} // namespace

bool LigandNode::BridgeAcidCentres(LigandNode& b, kvSet& centres) {
    if (centres.IsEmpty()) centres = AcidCentres();
    // The first two centres that still carry a hydroxy oxygen, and those oxygens.
    std::vector<int16_t> ends, oxygens;
    for (int16_t x = centres.FirstMember(); x >= 0 && ends.size() < 2; x = centres.NextMember(x)) {
        if (!fragment.IsValidAtomIndex(x)) break;
        const int16_t oxygen = NeighbourByBond(x, 8, 1, 1);
        if (oxygen < 0) continue;
        ends.push_back(x);
        oxygens.push_back(oxygen);
    }
    if (ends.size() < 2) return false;
    for (size_t k = 0; k < oxygens.size(); ++k) {
        const int16_t oxygen = oxygens[k];
        RemoveAtom(oxygen);
        LowerAbove(ends, oxygen);
        LowerAbove(oxygens, oxygen);
        LowerAbove(centres, oxygen);
    }
    const auto offset = static_cast<int16_t>(AtomCount());
    kvMolecule incoming(b.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    AddBond(ends[0], offset, 1);
    AddBond(ends[1], offset, 1);
    MergeStereoDescriptors(b, offset);
    MergeLocantNames(b, offset);
    if (b.sites.size() > 1) AddFreeValence(offset, 1);
    fragment.DiscardPerception();
    return true;
}

// A group that is itself the free end (sulfonyl) after a substituent with
// one free valence goes in between: bonded where the substituent was free,
// and free at its own atom (phenylsulfonyl, benzylsulfonyl).
bool LigandNode::TakesOverFreeValence(const LigandNode& g) {
    return g.subtype == kSubMakeFree && AttachmentAtom(g, 1) >= 0 && freeValences.size() == 1 &&
           freeValences.begin()->second == 1 && FreeHydrogens(freeValences.begin()->first, true) > 0;
}

int16_t LigandNode::CharacteristicGroupAtom(const LigandNode& g, const std::string& locant) {
    if (!locant.empty()) return FindLocant(locant, false, false);
    if (TakesOverFreeValence(g)) return freeValences.begin()->first;
    const int na = AtomCount();
    if (na > 0 && FreeHydrogens(0, false) > 0 && IsRingAtom(0) && subtype != kSubSteroid) return 0;
    for (int16_t a = 0; a < na; ++a)
        if (AtomElement(a) == 6 && FreeHydrogens(a, true) > 2) return a;
    const int16_t able = FindAtomWithHydrogens(3, 0, g.atomOffset);
    if (able >= 0 && FreeHydrogens(able, false) > 2) return able;
    for (int16_t a = 0; a < na; ++a)
        if (AtomElement(a) == 6 && IsRingAtom(a) && FreeHydrogens(a, true) > 0) return a;
    return -1;
}

int16_t LigandNode::LactoneClosingAtom(const LigandNode& g, const std::string& locant) {
    if (!locant.empty()) return FindLocant(locant, false, false);
    const auto omega = locants.find("omega");
    if (omega == locants.end()) {
        const int highest = HighestNumericLocant();
        return highest > 0 ? FindLocant(std::to_string(highest), false, false) : int16_t(-1);
    }
    // An existing hydroxy group closes the ring, else the chain end.
    const int16_t single = AttachmentAtom(g, 1);
    const int element = single >= 0 ? g.AtomElement(single) : 8;
    const int16_t terminal = NextTerminalAtom(element, -1);
    const int16_t carrier = terminal >= 0 ? NeighbourByBond(terminal, 0, 1, 99) : int16_t(-1);
    return carrier >= 0 ? carrier : omega->second;
}

int16_t LigandNode::AttachCharacteristicGroup(LigandNode& g, const std::string& locant, const std::string& second) {
    // A lactone's one locant names the atom its ring oxygen closes on, and
    // the acid carbon is found as for an acid; of two, the first names the
    // acid carbon.
    const bool lactone = g.subtype == kSubLactone;
    const std::string carrier = lactone && second.empty() ? std::string() : locant;
    const std::string closes = second.empty() ? locant : second;
    int16_t r = CharacteristicGroupAtom(g, carrier);
    if (r < 0 || !fragment.IsValidAtomIndex(r)) return -1;
    const int16_t single = AttachmentAtom(g, 1), twice = AttachmentAtom(g, 2), thrice = AttachmentAtom(g, 3);
    int16_t closing = -1, ringOxygen = -1;
    if (lactone) {
        closing = LactoneClosingAtom(g, closes);
        if (closing < 0 || closing == r || g.sites.empty())
            throw ChemNameExceptionVerbose(2, "Could not identify locant");
        // The closing atom's own hydroxy group gives way to the ring oxygen.
        const int element = single >= 0 ? g.AtomElement(single) : 8;
        const int16_t hydroxy = NeighbourByBond(closing, element, 1, 1);
        if (hydroxy >= 0) {
            RemoveAtom(hydroxy);
            if (r > hydroxy) --r;
            if (closing > hydroxy) --closing;
        }
        if (FreeHydrogens(closing, false) < 1) return -1;
        ringOxygen = g.sites.begin()->first;
        g.sites.clear();
    }
    // A named atom without the hydrogens for the group's bonds is refused
    // rather than given more bonds than its valence (a ring atom needs one,
    // for the carbon that carries the group).
    const int need = IsRingAtom(r) ? 1
                                   : (single >= 0 || g.subtype == kSubMakeFree) + 2 * (twice >= 0) + 3 * (thrice >= 0);
    const bool between = locant.empty() && TakesOverFreeValence(g);
    if (!between && FreeHydrogens(r, false) < need) return -1;
    if (!(subtype == kSubCounterion && FreeHydrogens(r, true) >= 3)) {
        sites.erase(r);
        freeValences.erase(r);
        if ((subtype == kSubYlene || subtype == kSubBridge) && freeValences.size() < 2) subtype = kSubRoot;
    }
    const bool ownFreeAtom = g.subtype == kSubMakeFree && single >= 0;
    if (IsRingAtom(r) && !ownFreeAtom) {
        // A ring atom carries the group on a carbon of its own.
        const int16_t carbon = fragment.AddAtom(kvAtom::Create(6, 0, 0));
        AddBond(r, carbon, 1);
        r = carbon;
    }
    const int offset = AtomCount();
    kvMolecule incoming(g.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    MergeSites(g, offset);
    MergeLocantNames(g, offset);
    MergeStereoDescriptors(g, offset);
    DropTildeLocant();
    if (thrice >= 0 && twice < 0 && single < 0) {
        AddBond(r, static_cast<int16_t>(offset + thrice), 3);
    } else {
        if (twice >= 0) AddBond(r, static_cast<int16_t>(offset + twice), 2);
        if (ownFreeAtom) {
            // A group that is itself the free end (sulfonyl): bonded to r and free at its atom.
            AddBond(r, static_cast<int16_t>(offset + single), 1);
            AddFreeValence(static_cast<int16_t>(offset + single), 1);
        } else if (g.subtype == kSubMakeFree)
            AddFreeValence(r, 1); // an acyl group (oyl): bonded where its oxo carbon is
        else if (single >= 0)
            AddBond(r, static_cast<int16_t>(offset + single), 1);
    }
    if (lactone) AddBond(closing, static_cast<int16_t>(offset + ringOxygen), 1);
    fragment.DiscardPerception();
    return r;
}

void LigandNode::ReduceAcidCentre(int16_t a) {
    if (!fragment.IsValidAtomIndex(a)) return;
    if (AtomElement(a) == 7 && AtomCharge(a) == 1) {
        int16_t oxygen = NeighbourByBond(a, 8, 1, 1);
        if (oxygen >= 0 && AtomCharge(oxygen) != -1) {
            const int16_t other = NeighbourByBond(a, 8, 1, 1, oxygen);
            if (other >= 0) oxygen = other;
        }
        if (oxygen < 0) return;
        RemoveAtom(oxygen);
        if (oxygen < a) --a;
        SetAtomCharge(a, 0);
        return;
    }
    const int16_t oxo = NeighbourByBond(a, 8, 2, 1);
    if (oxo < 0) return;
    RemoveAtom(oxo);
    if (oxo < a) --a;
    if (AtomValence(a) == 6) SetAtomValence(a, 0);
}

bool LigandNode::AdjustOxo(const nomToken& term, kvSet& centres) {
    if (term.count != 1) return false;
    if (centres.IsEmpty()) centres = AcidCentres();
    int16_t x = -1;
    for (int16_t i = 0; i < AtomCount() && x < 0; ++i)
        if (centres.Contains(i)) x = i;
    if (x < 0 || AtomElement(x) == 6) return false;
    if (term.subtype == kSubPeracid) {
        const int16_t oxygen = fragment.AddAtom(kvAtom::Create(8, 0, 0));
        AddBond(x, oxygen, 2);
        fragment.DiscardPerception();
        return true;
    }
    if (term.subtype != kSubHypoacid) return false;
    const int16_t oxo = NeighbourByBond(x, 8, 2, 1);
    if (oxo < 0) return false;
    RemoveAtom(oxo);
    centres = AcidCentres();
    return true;
}
