// Edits of one node's fragment and of its bookkeeping: atom and bond fields,
// charge conversions of free valences, locant-name edits and the merging of
// another node's bookkeeping after its atoms were appended.
#include <algorithm>
#include <cctype>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvText.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// May return null, since table errors are discarded, so the callers below test the result. The
// edits discard perception, so a table is fetched anew after an edit instead of being kept across
// it.
kvCTab* TableOf(kvMolecule& fragment) {
    return fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
}

// Empty text counts as not numeric, so an empty name never reaches the number parsing in
// ShiftNumericLocants.
bool IsAllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The two arrays run in parallel: index k is the same letter in short and long form. The loops
// over them stop at five, so a new entry needs both arrays and those bounds changed together.
const char* const kGreekLetters[] = {"a", "b", "g", "d", "e"};
const char* const kGreekNames[] = {"alpha", "beta", "gamma", "delta", "epsilon"};

} // namespace

// --- Atom and bond edits --------------------------------------------------

void LigandNode::SetAtomCharge(int16_t atom, int charge) {
    if (!fragment.IsValidAtomIndex(atom)) return;
    kvAtom* a = fragment.GetAtom(atom);
    // A site entry goes as soon as the old or the new charge is non-zero; only setting 0 on a
    // neutral atom keeps it. Code that must keep the site writes the charge on the atom directly,
    // as LowerFirstSiteCharge does.
    if ((a->GetCharge() != 0 || charge != 0) && IsSite(atom)) sites.erase(sites.find(atom));
    a->SetCharge(charge);
    // Whatever was perceived from the old charge no longer holds, so each edit here ends by
    // discarding it; the next query perceives again.
    fragment.DiscardPerception();
}

void LigandNode::SetAtomElement(int16_t atom, int element) {
    if (!fragment.IsValidAtomIndex(atom)) return;
    fragment.GetAtom(atom)->SetType(element);
    fragment.DiscardPerception();
}

void LigandNode::SetAtomValence(int16_t atom, int valence) {
    if (!fragment.IsValidAtomIndex(atom)) return;
    fragment.GetAtom(atom)->SetValence(valence);
    fragment.DiscardPerception();
}

void LigandNode::SetStereoParity(int16_t atom, int code) {
    if (!fragment.IsValidAtomIndex(atom)) return;
    fragment.GetAtom(atom)->SetExtSter(code);
    fragment.DiscardPerception();
}

void LigandNode::InvertStereoParity(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom) || !HasStereoParity(atom)) return;
    // Swaps 1 and 2. An atom without a parity has already been left alone, so inverting never
    // creates a stereocentre.
    SetStereoParity(atom, StereoParity(atom) == 1 ? 2 : 1);
}

void LigandNode::InvertAllParities() {
    for (int16_t i = 0; i < AtomCount(); ++i)
        InvertStereoParity(i);
}

void LigandNode::SetBondOrder(int16_t bond, int order) {
    if (!fragment.IsValidBondIndex(bond)) return;
    fragment.GetBond(bond)->SetOrder(order);
    fragment.DiscardPerception();
}

// Turns the atoms from start on into an alternating chain, two per step. With five atoms, start 0,
// first 14 and second 8 the elements become 14, 8, 14, 8, 14. A second of 0 repeats first, though
// those atoms still get secondValence.
void LigandNode::AlternateElements(int start, int first, int second, int firstValence, int secondValence) {
    int k = start < 0 ? 0 : start;
    for (; k + 1 < AtomCount(); k += 2) {
        SetAtomElement(static_cast<int16_t>(k), first);
        SetAtomValence(static_cast<int16_t>(k), firstValence);
        SetAtomElement(static_cast<int16_t>(k + 1), second ? second : first);
        SetAtomValence(static_cast<int16_t>(k + 1), secondValence);
    }
    // An odd number of atoms leaves one over after the pairs; it takes the first element, so the
    // chain ends as it began.
    if (k < AtomCount()) {
        SetAtomElement(static_cast<int16_t>(k), first);
        SetAtomValence(static_cast<int16_t>(k), firstValence);
    }
}

// Expresses a wanted valence as a charge: the valence minus the bond orders already used. A value
// of 3 on an atom whose bonds sum to 2 gives charge +1.
void LigandNode::ApplyValenceOverride(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return;
    const int sum = BondOrderSum(atom);
    if (value >= 0) {
        SetAtomCharge(atom, value - sum);
        // The override is used up here, so a second call falls back to the element's default
        // cation charge.
        value = -1;
    } else {
        SetAtomCharge(atom, DefaultCationCharge(AtomElement(atom)) - sum);
    }
}

// --- Valence and charge conversions ---------------------------------------

bool LigandNode::FreeValenceToCation() {
    // False means there was nothing to convert, so a caller can repeat the call until the free
    // valences run out.
    if (freeValences.empty()) return false;
    const auto first = freeValences.begin();
    const int16_t atom = first->first;
    const int order = first->second;
    // The entry is erased before the charge is set, and its atom and order were copied first
    // because erasing invalidates the iterator. An entry with an invalid atom is dropped too and
    // still returns true.
    freeValences.erase(first);
    if (fragment.IsValidAtomIndex(atom)) SetAtomCharge(atom, AtomCharge(atom) + order);
    return true;
}

bool LigandNode::FreeValenceToAnion() {
    if (freeValences.empty()) return false;
    const auto first = freeValences.begin();
    const int16_t atom = first->first;
    const int order = first->second;
    freeValences.erase(first);
    // The mirror of FreeValenceToCation: a free valence of order 2 on a neutral atom leaves charge
    // -2 instead of +2.
    if (fragment.IsValidAtomIndex(atom)) SetAtomCharge(atom, AtomCharge(atom) - order);
    return true;
}

bool LigandNode::LowerFirstSiteCharge() {
    if (sites.empty()) return false;
    const int16_t atom = FirstSite();
    if (fragment.IsValidAtomIndex(atom)) {
        // Written on the atom itself, because SetAtomCharge would remove the site entry. The site
        // stays, so a repeated call lowers the same atom again.
        fragment.GetAtom(atom)->SetCharge(AtomCharge(atom) - 1);
        fragment.DiscardPerception();
    }
    return true;
}

void LigandNode::SplitFreeValences() {
    // The copy is needed because AddFreeValence refills the container being walked. An entry of
    // order 3 becomes three calls of order 1 on the same atom; an entry of order 0 vanishes.
    const AtomCounts old = freeValences;
    freeValences.clear();
    for (const auto& [atom, order] : old)
        for (int k = 0; k < order; ++k)
            AddFreeValence(atom, 1);
}

// Moves the open position between two terminal chalcogens on one centre. The given atom must have
// exactly one neighbour, which is taken as the centre; false means no suitable sibling was found
// and nothing changed.
bool LigandNode::ShiftToSiblingChalcogen(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return false;
    const kvCTab* table = TableOf(fragment);
    if (!table || table->NumNeighbours(atom) != 1) return false;
    const int16_t centre = table->NeighbourAtom(atom, 0);
    const int16_t centreBond = table->NeighbourBond(atom, 0);
    int16_t sibling = -1, siblingBond = -1;
    // Lighter elements win: a sibling oxygen is taken before sulfur, selenium or tellurium,
    // whatever the neighbour order. The sibling must be terminal, singly bonded and have a free
    // hydrogen to give up.
    for (int element : {8, 16, 34, 52}) {
        for (int j = 0; j < table->NumNeighbours(centre) && sibling < 0; ++j) {
            const int16_t s = table->NeighbourAtom(centre, j);
            if (s == atom || AtomElement(s) != element || table->NumNeighbours(s) != 1) continue;
            if (BondOrder(table->NeighbourBond(centre, j)) != 1) continue;
            if (FreeHydrogens(s, false) <= 0) continue;
            sibling = s;
            siblingBond = table->NeighbourBond(centre, j);
        }
        if (sibling >= 0) break;
    }
    if (sibling < 0) return false;
    // Without a free valence on the atom the tautomer is switched: in S=C-OH with the sulfur
    // given, sulfur becomes the singly bonded site, oxygen takes the double bond and loses its
    // site entry.
    if (!IsFreeValenceAtom(atom)) {
        SetBondOrder(centreBond, 1);
        sites.emplace(atom, 1);
        if (BondOrder(siblingBond) != 6) SetBondOrder(siblingBond, 2);
        const auto site = sites.find(sibling);
        if (site != sites.end()) sites.erase(site);
    } else {
        // Here the bonds stay as they are and only the free valence moves to the sibling, with its
        // order. The order is copied before the erase invalidates the entry.
        const auto entry = freeValences.find(atom);
        const int16_t order = entry->second;
        freeValences.erase(entry);
        freeValences.emplace(sibling, order);
    }
    return true;
}

void LigandNode::RemoveExplicitHydrogens() {
    // Runs downwards so that a removal cannot make the loop skip an atom not yet visited. The
    // table is fetched on each pass because the edits below discard perception.
    for (int16_t h = static_cast<int16_t>(AtomCount() - 1); h >= 0; --h) {
        const kvCTab* table = TableOf(fragment);
        // Hydrogens with a set mass are kept, since folding them into the implicit count would
        // lose the isotope.
        if (!table || AtomElement(h) != 1 || fragment.GetAtom(h)->GetMass() != 0 ||
            table->NumNeighbours(h) != 1)
            continue;
        const int16_t x = table->NeighbourAtom(h, 0);
        // A centre bonded to nothing but hydrogens keeps them, so the explicit hydrogens of
        // methane stay.
        bool heavyNeighbour = false;
        for (int j = 0; j < table->NumNeighbours(x); ++j)
            if (AtomElement(table->NeighbourAtom(x, j)) != 1) heavyNeighbour = true;
        if (!heavyNeighbour) continue;
        const int e = AtomElement(x);
        const bool allowed = e == 5 || e == 6 || e == 7 || e == 8 || e == 9 || e == 14 || e == 15 ||
                             e == 16 || e == 17 || e == 32 || e == 33 || e == 34 || e == 35 || e == 51 ||
                             e == 52 || e == 53 || (e == 50 && table->NumNeighbours(x) >= 5);
        // Atoms in more than one ring, such as ring fusion atoms, keep their explicit hydrogen.
        if (!allowed || RingCountOfAtom(x) > 1) continue;
        // The count still includes the hydrogen about to go: three neighbours now means two
        // afterwards, too few to carry a parity.
        if (table->NumNeighbours(x) <= 3) SetStereoParity(x, 0);
        RemoveAtom(h, false);
    }
    for (int16_t i = 0; i < AtomCount(); ++i)
        if (NeighbourCount(i) < 3 && HasStereoParity(i)) SetStereoParity(i, 0);
}

// --- Locant-name edits ----------------------------------------------------

void LigandNode::DropGreekLocants() {
    for (int k = 0; k < 5; ++k) {
        locants.erase(kGreekLetters[k]);
        locants.erase(kGreekNames[k]);
    }
}

// Gives up to five atoms the names a to e and alpha to epsilon, beginning at start. If start has a
// numeric locant the walk follows the numbering, otherwise the atom index. The suffix is used only
// in the first case, bound only in the second.
void LigandNode::NameGreekLocants(int start, int bound, const std::string& suffix) {
    if (!fragment.IsValidAtomIndex(start)) return;
    const int n = NumericLocantOf(static_cast<int16_t>(start));
    if (n >= 0) {
        int16_t atom = static_cast<int16_t>(start);
        for (int k = 0; k < 5; ++k) {
            SetLocant(kGreekLetters[k], atom);
            SetLocant(kGreekNames[k], atom);
            if (!suffix.empty()) {
                SetLocant(kGreekLetters[k] + suffix, atom);
                SetLocant(kGreekNames[k] + suffix, atom);
            }
            // From locant 2 the names go to the atoms numbered 2, 3, 4, 5 and 6. A gap in the
            // numbers ends the walk, and the names set so far stay.
            const auto next = locants.find(std::to_string(n + 1 + k));
            if (next == locants.end()) break;
            atom = next->second;
        }
        return;
    }
    // The bound is inclusive: start 2 and bound 4 name atoms 2, 3 and 4 as a, b and g. The limit
    // of start + 5 keeps k inside the Greek arrays.
    const int end = std::min({start + 5, bound + 1, AtomCount()});
    for (int i = start, k = 0; i < end; ++i, ++k) {
        SetLocant(kGreekLetters[k], static_cast<int16_t>(i));
        SetLocant(kGreekNames[k], static_cast<int16_t>(i));
    }
}

// Replaces all locants, not just the numeric ones. With offset 2, atom 0 is named "3"; bound is
// the last atom index that gets a name.
void LigandNode::NumberAtoms(int start, int bound, int offset) {
    locants.clear();
    for (int k = start < 0 ? 0 : start; k < AtomCount() && k <= bound; ++k)
        SetLocant(std::to_string(k + offset + 1), static_cast<int16_t>(k));
}

void LigandNode::NameChainEnd(int16_t atom) {
    // A negative atom means the last one. In a node without atoms this gives -1 again, and the
    // next check returns.
    if (atom < 0) atom = static_cast<int16_t>(AtomCount() - 1);
    if (atom < 0) return;
    SetLocant("w", atom);
    SetLocant("omega", atom);
}

void LigandNode::DropChainEndNames() {
    locants.erase("w");
    locants.erase("omega");
}

void LigandNode::DropOrthoLocants() {
    std::string name = "o";
    // Erases o, o', o'' and so on, stopping at the first name that is absent.
    while (locants.erase(name))
        name += '\'';
}

void LigandNode::PrimeAllLocants() {
    // Built in a second map so that a name just primed is not met and primed again. Distinct names
    // stay distinct with a prime added, so none is lost.
    std::map<std::string, int16_t> primed;
    for (const auto& [name, atom] : locants)
        primed.emplace(name + "'", atom);
    locants.swap(primed);
}

void LigandNode::ShiftNumericLocants(int offset, int threshold) {
    // A separate map keeps a moved name from being moved again: with offset 2, "3" becomes "5"
    // while the old "5" becomes "7".
    std::map<std::string, int16_t> shifted;
    for (const auto& [name, atom] : locants) {
        // Names such as "3a" are not all digits and keep their text. The length limit of eight
        // digits keeps the parsed number well within range.
        if (IsAllDigits(name) && name.size() < 9) {
            const long n = kvParseLong(name.c_str());
            if (n >= threshold) {
                // Assignment here and emplace below mean that a shifted number wins over an
                // unshifted name it collides with, in whichever order they come.
                shifted[std::to_string(n + offset)] = atom;
                continue;
            }
        }
        shifted.emplace(name, atom);
    }
    locants.swap(shifted);
}

void LigandNode::MoveLocantNames(int16_t from, int16_t to) {
    // The names are collected first, because the "hydro" names added below also point to from and
    // would be picked up by a loop over the live map.
    std::vector<std::string> names;
    for (const auto& [name, atom] : locants)
        if (atom == from) names.push_back(name);
    for (const std::string& name : names) {
        // The name goes to the new atom while the old one stays reachable: "2" now means to, and
        // "2hydro" means from.
        locants[name] = to;
        locants[name + "hydro"] = from;
    }
}

// --- Merging another node's bookkeeping -----------------------------------

void LigandNode::MergeLocantNames(const LigandNode& other, int offset) {
    // Existing names keep their atoms; only the incoming ones give way. If both nodes have "2",
    // the other node's becomes "2'". The offset is the index at which the other node's atoms begin
    // here.
    for (const auto& [name, atom] : other.locants) {
        std::string free = name;
        // A name keeps gaining primes until it is free; the number of names
        // bounds the loop.
        while (locants.count(free))
            free += '\'';
        locants.emplace(free, static_cast<int16_t>(atom + offset));
    }
}

void LigandNode::MergeSites(const LigandNode& other, int offset) {
    for (const auto& [atom, n] : other.sites)
        sites.emplace(static_cast<int16_t>(atom + offset), n);
}

void LigandNode::MergeFreeValences(const LigandNode& other, int offset) {
    for (const auto& [atom, order] : other.freeValences)
        freeValences.emplace(static_cast<int16_t>(atom + offset), order);
}

void LigandNode::MergeStereoDescriptors(const LigandNode& other, int offset) {
    // Each term is copied, so the other node keeps its own indices. A negative index refers to no
    // atom and must stay negative, so it is not shifted.
    for (StereoObj term : other.stereoTerms) {
        if (term.atom >= 0) term.atom = static_cast<int16_t>(term.atom + offset);
        if (term.atom2 >= 0) term.atom2 = static_cast<int16_t>(term.atom2 + offset);
        stereoTerms.push_back(term);
    }
}

// --- Openings of terminal atoms and double bonds --------------------------

void LigandNode::OpenTerminalAtoms(int count, int element) {
    int counted = 0;
    for (int16_t i = 0; i < AtomCount() && counted < count; ++i) {
        if (AtomElement(i) != element || AtomCharge(i) != 0 || NeighbourCount(i) != 1) continue;
        const kvCTab* table = TableOf(fragment);
        if (!table || BondOrder(table->NeighbourBond(i, 0)) != 1) continue;
        // An atom that is already a site counts too, so a call ensures up to count matching sites
        // instead of adding that many new ones.
        ++counted;
        if (!IsSite(i)) sites.emplace(i, 1);
    }
}

namespace {
// The bond index must be valid; the callers check it or take it from a loop over the bonds.
bool JoinsCarbons(const LigandNode& node, int16_t bond) {
    const kvBond* b = node.fragment.GetBond(bond);
    return b->GetOrder() == 2 && node.AtomElement(b->GetAtom1()) == 6 && node.AtomElement(b->GetAtom2()) == 6;
}
} // namespace

bool LigandNode::OpenCarbonDoubleBond(int16_t bond) {
    // A given bond that is invalid or not a carbon-carbon double bond is replaced by the first one
    // that is. Without any, the node is left unchanged.
    if (!fragment.IsValidBondIndex(bond) || !JoinsCarbons(*this, bond)) {
        bond = -1;
        for (int16_t b = 0; b < fragment.GetNB() && bond < 0; ++b)
            if (JoinsCarbons(*this, b)) bond = b;
    }
    if (bond < 0) return false;
    SetBondOrder(bond, 1);
    AddFreeValence(fragment.GetBond(bond)->GetAtom1(), 1);
    AddFreeValence(fragment.GetBond(bond)->GetAtom2(), 1);
    DropTildeLocant();
    return true;
}

bool LigandNode::OpenDoubleBond(int count, int16_t bond) {
    // The result depends on how the bond was found: a given double bond leaves a free valence on
    // both ends, while the search below leaves charges.
    if (bond >= 0 && fragment.IsValidBondIndex(bond) && BondOrder(bond) == 2) {
        SetBondOrder(bond, 1);
        AddFreeValence(fragment.GetBond(bond)->GetAtom1(), 1);
        AddFreeValence(fragment.GetBond(bond)->GetAtom2(), 1);
        return true;
    }
    for (int16_t b = 0; b < fragment.GetNB(); ++b) {
        if (BondOrder(b) != 2) continue;
        SetBondOrder(b, 1);
        const int16_t first = fragment.GetBond(b)->GetAtom1();
        const int16_t second = fragment.GetBond(b)->GetAtom2();
        // Both charges are written directly, so site entries survive. With a count of 1 only the
        // first atom becomes a cation, with 2 or more both do.
        fragment.GetAtom(first)->SetCharge(AtomCharge(first) + 1);
        if (count > 1) fragment.GetAtom(second)->SetCharge(AtomCharge(second) + 1);
        fragment.DiscardPerception();
        return true;
    }
    return false;
}

// Turns S=C-OH into HS-C=O, likewise for selenium and tellurium, and moves the site from oxygen to
// the heavier atom. A centre that already has its oxo group returns true unchanged, so repeated
// calls do no harm.
bool LigandNode::PreferOxoTautomer(int16_t centre) {
    if (!fragment.IsValidAtomIndex(centre)) return false;
    if (NeighbourByBond(centre, 8, 2, 1) >= 0) return true;
    int16_t chalcogen = -1;
    for (int element : {16, 34, 52})
        if (chalcogen < 0) chalcogen = NeighbourByBond(centre, element, 2, 1);
    const int16_t oxygen = NeighbourByBond(centre, 8, 1, 1);
    if (chalcogen < 0 || oxygen < 0) return false;
    const kvCTab* table = TableOf(fragment);
    if (!table) return false;
    // Both bond indices are read before the first SetBondOrder, which discards perception.
    const int16_t oxygenBond = table->BondBetween(centre, oxygen);
    const int16_t chalcogenBond = table->BondBetween(centre, chalcogen);
    SetBondOrder(oxygenBond, 2);
    SetBondOrder(chalcogenBond, 1);
    const auto site = sites.find(oxygen);
    if (site != sites.end()) sites.erase(site);
    sites.emplace(chalcogen, 1);
    return true;
}

// Adds atom to a carbonyl carbon and returns that carbon, or -1 if none fits. An invalid carbon
// index asks for a search through NextCarbonylAtom.
int16_t LigandNode::ReduceCarbonylAndBond(int16_t atom, int16_t carbon) {
    const bool given = fragment.IsValidAtomIndex(carbon);
    if (!given) {
        const int16_t oxygen = NextCarbonylAtom(8, -1);
        if (oxygen < 0) return -1;
        const kvCTab* table = TableOf(fragment);
        if (!table) return -1;
        carbon = table->NeighbourAtom(oxygen, 0);
    }
    const int16_t oxo = NeighbourByBond(carbon, 8, 2, 99);
    if (oxo >= 0) {
        const kvCTab* table = TableOf(fragment);
        // Lowering C=O to C-O frees the valence that the new bond then takes up.
        SetBondOrder(table->BondBetween(carbon, oxo), 1);
        AddBond(atom, carbon, 1);
        return carbon;
    }
    // A carbon named by the caller may already have a singly bonded oxygen in place of the oxo
    // group; then only the bond is added.
    if (given && carbon > 0 && NeighbourByBond(carbon, 8, 1, 1) >= 0) {
        AddBond(atom, carbon, 1);
        return carbon;
    }
    return -1;
}

bool LigandNode::AcceptsAcidPartner(LigandNode& other) {
    if (subtype == kSubNucleotide) return true;
    if (NetCharge() > 0) return false;
    // The remaining tests concern nodes with a neutral nitrogen; others accept the partner here.
    if (FindElementWithCharge(7, 0, -1) < 0) return true;
    const kvSet acidic = other.AcidHydroxyls();
    const int16_t first = acidic.FirstMember();
    if (first >= 0) {
        const kvCTab* table = TableOf(other.fragment);
        const int16_t x = table && table->NumNeighbours(first) > 0 ? table->NeighbourAtom(first, 0) : -1;
        // With such a nitrogen, a partner whose first acid hydroxyl sits on sulfur is refused
        // unless it has an omega locant; one on carbon is refused if there are several acid
        // hydroxyls.
        if (x >= 0 && other.AtomElement(x) == 16 && !other.locants.count("omega")) return false;
        if (x >= 0 && other.AtomElement(x) == 6 && acidic.Count() > 1) return false;
        if (AtomCount() > 0 && AtomElement(0) == 7 && AtomCharge(0) == 0 && !IsRingAtom(0)) return false;
    }
    return true;
}

namespace {

// The chalcogen a short link text names ("O", "s", "Se"), 0 for any other.
int ChalcogenOfLinkText(const std::string& link) {
    if (link.empty() || link.size() > 3) return 0;
    std::string symbol = link;
    // Only the first letter is raised, so "se" matches "Se" but "SE" matches nothing.
    symbol[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
    static const struct {
        const char* symbol;
        int element;
    } kChalcogens[] = {{"O", 8}, {"S", 16}, {"Se", 34}, {"Te", 52}};
    for (const auto& c : kChalcogens)
        if (symbol == c.symbol) return c.element;
    return 0;
}

} // namespace

bool LigandNode::PrepareEsterLink(LigandNode& other, const std::string& link, const LigandNode* locantNode) {
    if (NetCharge() > 0) return false;
    const bool shortText = !link.empty() && link.size() <= 3;
    const int named = ChalcogenOfLinkText(link);
    // Short text naming a chalcogen decides the element, and other short text means oxygen. Empty
    // or longer text takes the element of the partner's only site, or oxygen if it has none or
    // several.
    int element = named;
    if (!shortText) element = other.sites.size() == 1 ? other.AtomElement(other.sites.begin()->first) : 8;
    if (shortText && !named) element = 8;
    // In a thio acid written as S=C-OH the site is on oxygen; switching the tautomer puts it on
    // sulfur, where the search below can find it.
    if (element != 8)
        for (int16_t a = 0; a < other.AtomCount(); ++a)
            other.PreferOxoTautomer(a);
    int16_t linkAtom = -1;
    for (const auto& [atom, n] : other.sites)
        if (other.AtomElement(atom) == element) {
            linkAtom = atom;
            break;
        }
    if (linkAtom < 0) return false;
    const kvCTab* table = TableOf(fragment);
    if (!table) return false;
    auto terminal = [&](int16_t a) {
        return AtomElement(a) == element && AtomCharge(a) == 0 && table->NumNeighbours(a) == 1 &&
               BondOrder(table->NeighbourBond(a, 0)) == 1;
    };
    // The atoms to cut are chosen first and cut at the end, so that a
    // refusal leaves this node as it was.
    std::vector<int16_t> cuts;
    auto taken = [&](int16_t a) { return std::find(cuts.begin(), cuts.end(), a) != cuts.end(); };
    // The number of positions to open on this node, at least one. Locants are served first, and
    // the rest is filled from the acid hydroxyls.
    int open = std::max(other.count, 1);
    for (const LigandNode* l = locantNode; l && IsLocant(l) && open > 0; l = l->next) {
        int16_t a = FindLocant(l->name, false, false);
        // A locant may name the atom that carries the group; then its singly bonded neighbour of
        // the wanted element is cut instead.
        if (a >= 0 && AtomElement(a) != element) a = NeighbourByBond(a, element, 1, 1);
        // Two locants leading to the same atom end the walk, so no atom is cut twice.
        if (a < 0 || taken(a)) break;
        cuts.push_back(a);
        --open;
    }
    if (open > 0) {
        int terminals = 0;
        for (int16_t a = 0; a < AtomCount(); ++a)
            terminals += terminal(a) && !taken(a);
        if (terminals < open) return false;
        // Short text that is no chalcogen may be a locant of this node; that atom then gets a free
        // valence and no further atoms are cut.
        const int16_t locantAtom = shortText && !named ? FindLocant(link, false, false) : -1;
        if (locantAtom >= 0) {
            AddFreeValence(locantAtom, 1);
        } else {
            const kvSet acidic = AcidHydroxyls();
            for (int16_t a = acidic.FirstMember(); a >= 0 && open > 0; a = acidic.NextMember(a))
                if (terminal(a) && !taken(a)) {
                    cuts.push_back(a);
                    --open;
                }
            if (open > 0) return false;
        }
    }
    // Highest index first, so that cutting one atom does not shift those still waiting: 2, 7, 5
    // are cut as 7, 5, 2.
    std::sort(cuts.rbegin(), cuts.rend());
    for (const int16_t a : cuts)
        CutAtomToFreeValences(a, true);
    // The link atom changes from a site to a free valence, the position through which the partner
    // will be attached.
    other.sites.erase(other.sites.find(linkAtom));
    other.AddFreeValence(linkAtom, 1);
    for (auto& [atom, n] : other.sites)
        if (n == 2) n = 1;
    return true;
}

void LigandNode::DropNitrogenLocants(LigandNode& other) {
    static const char* const kNames[] = {"n", "n'", "n''", "n'''"};
    bool drop = false;
    const auto otherN = other.locants.find("n");
    if (otherN != other.locants.end() && other.fragment.IsValidAtomIndex(otherN->second) &&
        locants.count("n")) {
        const int16_t a = otherN->second;
        if (other.AtomCharge(a) == 0 && (other.FreeHydrogens(a, false) > 0 || !other.IsSite(a))) {
            drop = true;
            for (const char* name : kNames) {
                // A single own nitrogen that still has a free hydrogen or is a site cancels the
                // drop, because its locant can still be needed.
                const auto it = locants.find(name);
                if (it == locants.end() || !fragment.IsValidAtomIndex(it->second)) continue;
                if (FreeHydrogens(it->second, false) > 0 || IsSite(it->second)) drop = false;
            }
        }
    }
    // A nitrogen group without carbon (amino) hands its nitrogen locants on once it takes a
    // group; one whose locants name two nitrogens (hydrazino) keeps them for its other groups
    // (N',N'-dimethyl).
    const auto n = locants.find("n"), primed = locants.find("n'");
    const bool twoNitrogens = n != locants.end() && primed != locants.end() && n->second != primed->second;
    if (!drop) drop = FindElement(6) < 0 && AtomCount() > 0 && AtomElement(0) == 7 && !twoNitrogens;
    if (drop)
        for (const char* name : kNames)
            locants.erase(name);
}
