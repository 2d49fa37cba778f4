// Joining nodes without the plain substituent bond: a separate component
// (ions of a salt), a prefix bonded at the receiver's free valence (a
// counter-ion word on its group), a group that takes the place of a terminal
// atom (an oxime's =N-OH for a carbonyl oxygen); and the site and free
// valence bookkeeping these joins rest on.
#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

const kvCTab* TableOf(kvMolecule& m) {
    return m.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
}

// Erasing through the iterator removes a single entry, so an atom entered more than once keeps the
// others. An atom without an entry changes nothing.
void EraseOne(nomToken::AtomCounts& counts, int16_t atom) {
    const auto found = counts.find(atom);
    if (found != counts.end()) counts.erase(found);
}

void DemoteSites(nomToken::AtomCounts& sites) {
    for (auto& [atom, count] : sites)
        if (count == 2) count = 1;
}

// Metals of the transition, lanthanide and heavier main-group rows, drawn
// as ions with no implied hydrogens.
bool IsHeavyMetalCount(int electrons) {
    return (electrons >= 20 && electrons <= 33) || (electrons >= 38 && electrons <= 51) ||
           (electrons >= 56 && electrons <= 83);
}

// The result in atom counts only when this returns true: an omega atom without hydrogen is still
// written to it before false comes back.
bool IsOmegaWithHydrogen(LigandNode& n, int16_t& atom) {
    const auto omega = n.locants.find("omega");
    if (n.type != kTypeRoot || n.subtype != kSubAlkane || omega == n.locants.end()) return false;
    atom = omega->second;
    return n.FreeHydrogens(atom, false) > 0;
}

} // namespace

// No bond is made here, so n stays a separate piece of the same fragment. The site demotion and
// the metal valence are written to n itself, before its fragment is copied.
void LigandNode::AddComponent(LigandNode& n) {
    DemoteSites(n.sites);
    // The test takes electrons, not the atomic number: Fe2+ gives 26 - 2 = 24 and passes, Ca2+
    // gives 20 - 2 = 18 and does not. It looks at atom 0 alone, and only while that atom has no
    // neighbours.
    if (n.AtomCount() > 0 && n.NeighbourCount(0) == 0 && IsHeavyMetalCount(n.AtomElement(0) - n.AtomCharge(0)))
        n.SetAtomValence(0, 1);
    const int offset = AtomCount();
    kvMolecule incoming(n.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    MergeStereoDescriptors(n, offset);
    MergeSites(n, offset);
    MergeFreeValences(n, offset);
    MergeLocantNames(n, offset);
}

// Bonds n through its first free valence, or its last with useLast, whose order d becomes the bond
// order. The receiving atom is the one the locant names, else the first free valence here, else an
// atom with hydrogens to give up.
void LigandNode::AttachPrefix(LigandNode& n, const std::string& locant, bool useLast) {
    if (n.freeValences.empty()) throw ChemNameExceptionVerbose(2, "Could not identify locant");
    const auto point = useLast ? std::prev(n.freeValences.end()) : n.freeValences.begin();
    const int16_t c = point->first;
    const int d = point->second;
    int16_t t = -1;
    if (!locant.empty()) {
        t = FindLocant(locant, false, false);
        if (t < 0) t = FindLocant(locant, true, true);
        if (t < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
        // A named atom that holds a free valence spends its own entry. Any other named atom, and
        // any on an oxime or azine root, spends the first entry instead.
        if (IsFreeValenceAtom(t) && !IsOximeOrAzineRoot(this))
            EraseOne(freeValences, t);
        else if (!freeValences.empty())
            freeValences.erase(freeValences.begin());
    } else if (!freeValences.empty()) {
        t = freeValences.begin()->first;
        freeValences.erase(freeValences.begin());
    } else {
        t = FindAtomWithHydrogens(d, 0, n.atomOffset);
        DropTildeLocant();
        if (IsSite(t)) EraseOne(sites, t);
    }
    // Checked before any atoms are added, as the hydrogen search above can end without a usable
    // atom.
    if (!fragment.IsValidAtomIndex(t)) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");

    DropNitrogenLocants(n);
    // Must be read before AddMolecule, since n's atom i becomes offset + i: with 6 atoms here and
    // c = 0, the bonding atom g is 6.
    const int offset = AtomCount();
    kvMolecule incoming(n.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    const auto g = static_cast<int16_t>(offset + c);
    AddBond(t, g, d);
    AddGreekStereo(locant, t, g);
    MergeStereoDescriptors(n, offset);
    MergeLocantNames(n, offset);
    MergeSites(n, offset);
    MergeFreeValences(n, offset);
    // The valence just used comes over with n's others, so it can be struck out only after the
    // merge.
    EraseOne(freeValences, g);
}

// The group takes over the bond position of atom on its first neighbour. Failure is reported by
// exception, never by the return value.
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
    const int offset = AtomCount();
    kvMolecule incoming(n.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    MergeStereoDescriptors(n, offset);
    AddBond(neighbour, static_cast<int16_t>(offset + c), u);
    // Two single valences both go to the same neighbour, closing a ring through it; a first
    // valence of order 2 makes one double bond instead.
    if (u == 1 && n.freeValences.size() > 1)
        AddBond(neighbour, static_cast<int16_t>(offset + std::next(first)->first), 1);
    MergeLocantNames(n, offset);
    MergeSites(n, offset);
    if (keepValences)
        for (auto it = std::next(n.freeValences.begin()); it != n.freeValences.end(); ++it)
            freeValences.emplace(static_cast<int16_t>(offset + it->first), it->second);
    // Removed last, because offset and the indices built from it count this atom as still present.
    RemoveAtom(atom);
    DropTildeLocant();
    return true;
}

// A negative atom asks for a default: omega with hydrogen, then the only atom, then the first atom
// with hydrogen, and atom 0 when none has any.
void LigandNode::AddSite(int16_t atom) {
    if (atom < 0) {
        if (!IsOmegaWithHydrogen(*this, atom)) {
            if (AtomCount() == 1) {
                atom = 0;
            } else {
                // The failed omega test may have left an index here, which would end the search
                // below before it began.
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
            atom = FindAtomWithHydrogens(1, 0, -1);
            // The chosen atom gives up one site entry, so the same position is not offered both as
            // a site and as a free valence.
            EraseOne(sites, atom);
        }
    }
    AddFreeValence(atom, 1);
    DropTildeLocant();
}

// The first site turns into a valence of order 1 whatever its stored count.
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
    // Names of the removed atom pass to its first neighbour, so "2" still finds a place; names
    // beginning with o, n or s, such as "omega", are not moved.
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
    // Comes after the neighbours are recorded, as their indices belong to the numbering with this
    // atom still in place.
    RemoveAtom(atom);
}

// Works on hydrogens or named atoms rather than free valences: none is spent here, and n's sites
// and free valences are not carried over.
void LigandNode::JoinAtLocants(LigandNode& n, int order, const std::string& locant, const std::string& other) {
    // An empty text picks an atom by hydrogens enough for the bond order; otherwise the lookup
    // with both flags set runs only after the plain one fails.
    auto locate = [order](LigandNode& node, const std::string& text) -> int16_t {
        if (text.empty()) return node.FindAtomWithHydrogens(order, 0, node.atomOffset);
        const int16_t atom = node.FindLocant(text, false, false);
        return atom >= 0 ? atom : node.FindLocant(text, true, true);
    };
    const int16_t there = locate(n, other);
    const int16_t here = locate(*this, locant);
    if (!n.fragment.IsValidAtomIndex(there) || !fragment.IsValidAtomIndex(here))
        throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
    const int offset = AtomCount();
    kvMolecule incoming(n.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    AddBond(here, static_cast<int16_t>(offset + there), order);
    MergeStereoDescriptors(n, offset);
    MergeLocantNames(n, offset);
}
