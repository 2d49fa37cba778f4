// Locant resolution on a node's fragment and the edits that keep the
// locant names, sites, free valences and stereo terms in step with the atoms.
#include <cctype>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "core/kvText.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// Whether the last locant resolution consumed a Greek or letter suffix; one
// flag for the converter, which converts one name at a time.
bool g_greekFlag = false;

bool EndsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// The element of a locant's letter part ("n" nitrogen, "se" selenium).
int ElementOfText(std::string text) {
    // The result 0 stands for "no element" to the callers. The second character must be a
    // lower-case letter, so "se" is looked up as "Se", while "n1" and "n'" give 0.
    if (text.empty() || text.size() > 2) return 0;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (text.size() == 2 && !std::islower(static_cast<unsigned char>(text[1]))) return 0;
    return kvPeriodicTable::Instance().NumberOf(text);
}

// May be null, and an edit of the fragment drops the table: copy what is needed from it before
// changing atoms or bonds, and fetch it again afterwards.
kvCTab* TableOf(kvMolecule& fragment) {
    return fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
}

// Re-keys the entries of a multimap for an atom removed from the fragment.
void RemoveFromCounts(nomToken::AtomCounts& counts, int16_t atom) {
    // Map keys cannot be changed in place, so the entries are rebuilt. With atom 3 removed, an
    // entry for 3 is dropped, one for 5 moves to 4 and one for 2 stays; several entries on one
    // atom survive as several.
    nomToken::AtomCounts kept;
    for (const auto& [key, n] : counts) {
        if (key == atom) continue;
        kept.emplace(static_cast<int16_t>(key > atom ? key - 1 : key), n);
    }
    counts.swap(kept);
}

} // namespace

// Speaks for the latest FindLocant call, which clears the flag on entry, so read it before
// resolving another locant.
bool LigandNode::GreekFlag() {
    return g_greekFlag;
}

// Tries ever looser readings of the text in turn and returns the first atom that fits, or -1.
// force accepts a named atom as it is; siteFlag also accepts one that is a site without a free
// hydrogen. An atom returned without force is not sure to have a free hydrogen, since the last
// fallback is the named atom itself.
int16_t LigandNode::FindLocant(const std::string& text, bool siteFlag, bool force) {
    g_greekFlag = false;
    if (text.empty()) return -1;
    // A name that points at no valid atom is handled as if the fragment did not have it.
    const auto named = locants.find(text);
    const bool isName = named != locants.end() && fragment.IsValidAtomIndex(named->second);
    const int16_t nameAtom = isName ? named->second : -1;
    auto hasFreeHydrogen = [this](int16_t a) { return FreeHydrogens(a, false) > 0; };

    // Direct.
    if (isName && (force || hasFreeHydrogen(nameAtom) || (siteFlag && IsSite(nameAtom)))) return nameAtom;

    const bool digitFirst = std::isdigit(static_cast<unsigned char>(text[0])) != 0;
    const bool shortText = text.size() < 4;
    if (shortText && !digitFirst) {
        // An element locant, with digits ("N1": the nitrogen at or beside 1).
        std::string elementPart = text;
        std::string digitPart;
        // A text that is itself a locant name is not split: a named "n1" stays whole, gives no
        // element below and goes on to the later readings.
        if (!isName) {
            for (size_t i = 0; i < text.size() && i < 4; ++i) {
                if (std::isdigit(static_cast<unsigned char>(text[i]))) {
                    elementPart = text.substr(0, i);
                    digitPart = text.substr(i);
                    break;
                }
            }
        }
        // N', N'' ... that the fragment does not name: its second, third ... nitrogen, in the
        // order of its atoms (N,N'-dimethylpiperazine, N,N'-diphenylguanidine).
        if (!isName && text.size() >= 2 && text[0] == 'n' && text.find_first_not_of('\'', 1) == std::string::npos) {
            // For "n'" primes is 1: the first nitrogen is passed with seen at 0 and the second
            // matches at 1. If that nitrogen is full and force is off, the answer is -1, not a
            // later nitrogen.
            const size_t primes = text.size() - 1;
            size_t seen = 0;
            for (int16_t i = 0; i < AtomCount(); ++i)
                if (AtomElement(i) == 7 && seen++ == primes) return force || hasFreeHydrogen(i) ? i : int16_t(-1);
            return -1;
        }
        const int element = ElementOfText(elementPart);
        // Where the group names its nitrogens N, N' ... apart (hydrazino), N is the one
        // so named even when it is full: another nitrogen would be another compound.
        if (isName && element == 7 && locants.count(text + "'"))
            throw ChemNameException(0, "Too many groups on nitrogen 'N" + text.substr(1) + "'");
        bool scan = element > 0;
        if (!isName && element == 0 && !digitPart.empty()) return -1;
        if (!isName && element > 0 && !digitPart.empty()) {
            scan = false;
            // Forced, because the numbered atom serves here as a starting point and may well be
            // full, like the ring carbon that carries an amino group.
            const int16_t base = FindLocant(digitPart, false, true);
            if (base < 0) return -1;
            if (AtomElement(base) == element) return base;
            const kvCTab* table = TableOf(fragment);
            if (!table) return -1;
            // Neighbours outside rings come first, ring atoms in the second pass. For "n2" on a
            // pyridine with an amino group at 2, the amino nitrogen is found before the ring
            // nitrogen, which is a neighbour of atom 2 as well.
            for (int pass = 0; pass < 2; ++pass) {
                for (int j = 0; j < table->NumNeighbours(base); ++j) {
                    const int16_t n = table->NeighbourAtom(base, j);
                    if (pass == 0 && IsRingAtom(n)) continue;
                    if (AtomElement(n) == element) return n;
                }
            }
            return -1;
        }
        if (scan) {
            // An element locant without digits: the one atom of that element
            // that can take the group (a carbon only when it is the only one).
            int16_t carbon = -1;
            int carbons = 0;
            // A neutral carbon with a free hydrogen qualifies in both passes; the set keeps it
            // from counting twice, which would make a lone carbon look ambiguous.
            kvSet counted(AtomCount());
            for (int pass = 0; pass < 2; ++pass) {
                for (int16_t i = 0; i < AtomCount(); ++i) {
                    if (AtomElement(i) != element) continue;
                    bool qualifies = false;
                    if (pass == 0) {
                        // The order matters: ShiftToSiblingChalcogen is asked only for an atom
                        // that has neither a free hydrogen nor a site.
                        qualifies = hasFreeHydrogen(i) || IsSite(i) || ShiftToSiblingChalcogen(i);
                    } else if (AtomCharge(i) == 0) {
                        qualifies = true;
                        // An oxygen must be terminal and on an uncharged neighbour. In a nitro
                        // group drawn with N+ and O-, the O- fails on its own charge and the
                        // doubly bonded oxygen on that of the nitrogen.
                        if (element == 8) {
                            const kvCTab* table = TableOf(fragment);
                            qualifies = table && table->NumNeighbours(i) == 1 &&
                                        AtomCharge(table->NeighbourAtom(i, 0)) == 0;
                        }
                    }
                    if (!qualifies) continue;
                    // For elements other than carbon the first match in atom order wins; carbons
                    // are gathered to the end so that they can be counted.
                    if (element != 6) return i;
                    if (!counted.Contains(i)) {
                        counted.Add(i);
                        ++carbons;
                        carbon = i;
                    }
                }
            }
            // With no carbon or several, the search does not fail here but goes on to the readings
            // below.
            if (carbons == 1) return carbon;
        }
    }

    // A chalcogen site beside the named atom.
    if (!sites.empty() && isName) {
        // Reached when the named atom could not be taken directly. For an acid whose carbon holds
        // the locant and whose oxygen is the site, the oxygen is returned in place of the full
        // carbon.
        if (const kvCTab* table = TableOf(fragment)) {
            for (int j = 0; j < table->NumNeighbours(nameAtom); ++j) {
                const int16_t n = table->NeighbourAtom(nameAtom, j);
                const int e = AtomElement(n);
                if (IsSite(n) && (e == 8 || e == 16 || e == 34 || e == 52)) return n;
            }
        }
    }

    if (shortText && std::isalpha(static_cast<unsigned char>(text[0]))) {
        // An element site: the first site of that element.
        if (!sites.empty()) {
            std::string elementPart = text;
            for (size_t i = 0; i < text.size(); ++i)
                if (std::isdigit(static_cast<unsigned char>(text[i]))) {
                    elementPart = text.substr(0, i);
                    break;
                }
            const int element = ElementOfText(elementPart);
            for (const auto& [atom, n] : sites)
                if (element > 0 && fragment.IsValidAtomIndex(atom) && AtomElement(atom) == element)
                    return atom;
        }
        // Short texts that begin with a letter end here, with -1 if the fragment does not name
        // them.
        return nameAtom;
    }

    if (digitFirst) {
        // Greek and letter suffixes ("5alpha", "17b", "4a" of a fusion atom).
        std::string stripped;
        // The length tests leave at least one character of the number: "5alpha" gives "5", "17b"
        // gives "17". A single a or b is cut only when the whole text is no name, so a fusion atom
        // named "4a" keeps its own entry.
        if (text.size() > 5 && EndsWith(text, "alpha"))
            stripped = text.substr(0, text.size() - 5);
        else if (text.size() > 4 && EndsWith(text, "beta"))
            stripped = text.substr(0, text.size() - 4);
        else if (text.size() > 1 && (text.back() == 'a' || text.back() == 'b') && !isName)
            stripped = text.substr(0, text.size() - 1);
        const auto base = stripped.empty() ? locants.end() : locants.find(stripped);
        if (base != locants.end() && fragment.IsValidAtomIndex(base->second)) {
            const int16_t a = base->second;
            const int sum = BondOrderSum(a);
            const int neighbours = NeighbourCount(a);
            // A fusion atom with three neighbours passes when its bond orders add up to 4. Such an
            // atom is accepted below even without a free hydrogen or force.
            const bool fusion = subtype != kSubSteroid && RingCountOfAtom(a) > 1 &&
                                CountBondsOfOrder(a, 6) >= 1 && sum - 1 == neighbours;
            // A sum equal to the neighbour count means single bonds throughout, as on a saturated
            // ring atom, where a substituent can stand on either face. Steroids skip this test.
            const bool shape = (IsRingAtom(a) && sum == neighbours) || fusion || subtype == kSubSteroid;
            if (shape && (force || fusion || hasFreeHydrogen(a) || (siteFlag && IsSite(a)))) {
                g_greekFlag = true;
                return a;
            }
        }
        // The atom that kept the name when its hydrogen went ("2hydro").
        if (isName && !hasFreeHydrogen(nameAtom) && (text.size() < 5 || !EndsWith(text, "hydro"))) {
            // A full "2" is looked up once more as "2hydro". The test for that ending stops the
            // recursion after one step.
            const int16_t alias = FindLocant(text + "hydro", false, false);
            if (alias >= 0) return alias;
        }
    }
    return nameAtom;
}

// Finds the atom that follows a locant: first by the next number, then by the next atom index, and
// last by a step back to a lower neighbour. Each candidate is bonded to the atom found for the
// text; -1 means there is none.
int16_t LigandNode::FindNextLocant(const std::string& text) {
    const int16_t a = FindLocant(text, false, false);
    if (a < 0) return -1;
    // Splits off the primes so that the number can be raised: "3'" becomes "3" and "'", and the
    // name looked up is "4'".
    const size_t primes = text.find_last_not_of('\'');
    const std::string number = text.substr(0, primes + 1);
    const std::string primeSuffix = text.substr(primes + 1);
    const kvCTab* table = TableOf(fragment);
    if (!table) return -1;
    if (kvIsIntegerText(number.c_str())) {
        const long n = kvParseLong(number.c_str());
        if (FindLocant(std::to_string(n + 1), false, false) >= 0) {
            const auto next = locants.find(std::to_string(n + 1) + primeSuffix);
            if (next != locants.end() && fragment.IsValidAtomIndex(next->second) &&
                table->BondBetween(a, next->second) >= 0)
                return next->second;
        }
    }
    if (fragment.IsValidAtomIndex(a + 1) && table->BondBetween(a, static_cast<int16_t>(a + 1)) >= 0)
        return static_cast<int16_t>(a + 1);
    // Closes a ring: in a six-membered ring of atoms 0 to 5, atom 5 has the neighbours 4 and 0,
    // and the lowest of them, 0, comes next.
    if (table->NumNeighbours(a) >= 2) {
        int16_t lowest = table->NeighbourAtom(a, 0);
        for (int j = 1; j < table->NumNeighbours(a); ++j)
            lowest = std::min(lowest, table->NeighbourAtom(a, j));
        if (lowest < a) return lowest;
    }
    return -1;
}

// Names that are not plain integers are passed over; -1 means the atom has no numeric locant.
int LigandNode::NumericLocantOf(int16_t atom) const {
    for (const auto& [name, a] : locants)
        if (a == atom && kvIsIntegerText(name.c_str())) return static_cast<int>(kvParseLong(name.c_str()));
    return -1;
}

// With gone set, the atom has already left the fragment and only the records are brought into
// line; otherwise it is removed here first. Either way later atoms move down by one, so indices a
// caller still holds must be adjusted.
void LigandNode::RemoveAtom(int16_t atom, bool gone) {
    if (!gone) {
        if (!fragment.IsValidAtomIndex(atom)) return;
        const kvCTab* table = TableOf(fragment);
        std::vector<std::pair<int16_t, int16_t>> neighbours; // atom, bond
        if (table)
            for (int j = 0; j < table->NumNeighbours(atom); ++j)
                neighbours.emplace_back(table->NeighbourAtom(atom, j), table->NeighbourBond(atom, j));
        std::vector<int16_t> flipped;
        for (const auto& [n, bond] : neighbours) {
            const int count = table->NumNeighbours(n);
            // The removed neighbour's place counts as last from now on, and an odd number of
            // places passed inverts the parity. Of four neighbours, the first passes three and the
            // third passes one, so both flip; the second passes two and the fourth none. Of three,
            // only the middle one flips.
            const bool nextToLast = count >= 2 && table->NeighbourAtom(n, count - 2) == atom;
            const bool firstOfFour = count == 4 && table->NeighbourAtom(n, 0) == atom;
            if (HasStereoParity(n) && (nextToLast || firstOfFour)) flipped.push_back(n);
        }
        // Edits drop the connection table: flip after reading it.
        for (int16_t n : flipped)
            InvertStereoParity(n);
        // The bond indices were read before any edit, so they are used up before Compact runs.
        for (const auto& [n, bond] : neighbours)
            fragment.RemoveBond(bond);
        fragment.RemoveAtom(atom);
        fragment.Compact();
        fragment.DiscardPerception();
    }
    // For a diacid parent, value follows the atom numbering: with value 5, removing atom 2 makes
    // it 4.
    if (IsDiacidParent(this) && atom < value) --value;
    // Several names may point at the removed atom, so the loop runs to the end and erases each of
    // them.
    for (auto it = locants.begin(); it != locants.end();) {
        if (it->second == atom) {
            it = locants.erase(it);
        } else {
            if (it->second > atom) --it->second;
            ++it;
        }
    }
    RemoveFromCounts(sites, atom);
    RemoveFromCounts(freeValences, atom);
    for (StereoObj& term : stereoTerms) {
        // A term whose atom is removed stays in the list with that end at -1; an end already at -1
        // is left as it is.
        for (int16_t* end : {&term.atom, &term.atom2}) {
            if (*end == atom)
                *end = -1;
            else if (*end > atom)
                --*end;
        }
    }
}

// Gives the neighbours of atom to target, then deletes atom. Its locant names, sites and free
// valences are dropped, not passed on, and target itself moves down by one if it was numbered
// after atom.
void LigandNode::MergeAtomInto(int16_t target, int16_t atom) {
    if (!fragment.IsValidAtomIndex(target) || !fragment.IsValidAtomIndex(atom) || target == atom) return;
    const kvCTab* table = TableOf(fragment);
    if (!table) return;
    std::vector<std::pair<int16_t, int>> neighbours;
    for (int j = 0; j < table->NumNeighbours(atom); ++j)
        neighbours.emplace_back(table->NeighbourAtom(atom, j), BondOrder(table->NeighbourBond(atom, j)));
    // The bonds are made before the removal, while the collected indices still hold. The bond
    // between the two atoms is skipped, as it would join target to itself.
    for (const auto& [n, order] : neighbours)
        if (n != target) AddBond(n, target, order);
    RemoveAtom(atom, false);
}

// Invalid indices and a bond from an atom to itself are ignored without an error, so callers that
// need one must check first.
void LigandNode::AddBond(int16_t a, int16_t b, int order) {
    if (!fragment.IsValidAtomIndex(a) || !fragment.IsValidAtomIndex(b) || a == b) return;
    // A marked centre with three neighbours counts its fourth place, the
    // free valence a bond fills, last (as a removed neighbour's place is
    // counted, see RemoveAtom); the new neighbour stands by its number
    // among the others: each of them numbered after it is one move.
    const int16_t centre = std::max(a, b), partner = std::min(a, b);
    // Must be worked out before the bond is added, which drops the table and changes the
    // neighbours. For centre 7 with neighbours 2, 4 and 5, partner 3 has two numbered after it and
    // the parity stays; partner 1 has three and it flips.
    bool moved = false;
    if (order == 1 && HasStereoParity(centre) && NeighbourCount(centre) == 3)
        if (const kvCTab* table = TableOf(fragment))
            for (int j = 0; j < table->NumNeighbours(centre); ++j)
                moved ^= table->NeighbourAtom(centre, j) > partner;
    fragment.AddBond(kvBond_New(a, b, order));
    if (moved) InvertStereoParity(centre);
    fragment.DiscardPerception();
    auto relax = [this](int16_t atom) {
        const int valence = AtomValence(atom);
        // A set valence of 4 is cleared once the bond orders reach 4, since 3 < 4; at a sum of 3
        // it is kept.
        if (valence != 0 && valence - 1 < BondOrderSum(atom)) {
            fragment.GetAtom(atom)->SetValence(0);
            fragment.DiscardPerception();
        }
    };
    relax(a);
    // When b has a set valence, the function ends here and the charge of atom 0 is not touched.
    if (AtomValence(b) != 0) {
        relax(b);
        return;
    }
    if (value > 0 && (a == 0 || b == 0)) {
        kvAtom* metal = fragment.GetAtom(0);
        if (metal->GetCharge() > 0 || IsMetalAtom(this)) {
            // Each bond to the metal at index 0 takes its order off the charge: 2 becomes 1 with a
            // single bond and 0 with a double one. For a node that IsMetalAtom accepts, the charge
            // may go below zero.
            metal->SetCharge(metal->GetCharge() - order);
            fragment.DiscardPerception();
        }
    }
}

void LigandNode::RemoveBond(int16_t a, int16_t b) {
    // Unresolved locants may be passed in as -1: they leave table null and bond at -1, and so end
    // in the exception.
    const kvCTab* table =
        fragment.IsValidAtomIndex(a) && fragment.IsValidAtomIndex(b) ? TableOf(fragment) : nullptr;
    const int16_t bond = table ? table->BondBetween(a, b) : -1;
    if (bond < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant ");
    fragment.RemoveBond(bond);
    fragment.Compact();
    fragment.DiscardPerception();
}

void LigandNode::BondLocants(const std::string& a, const std::string& b, int order) {
    // Both locants are resolved before the edit, so a failure on either leaves the bonds
    // unchanged.
    const int16_t first = FindLocant(a, false, false);
    if (first < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + a + "'");
    const int16_t second = FindLocant(b, false, false);
    if (second < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + b + "'");
    AddBond(first, second, order);
}

void LigandNode::UnbondLocants(const std::string& a, const std::string& b) {
    // Forced, so a named atom is taken as it stands, even when full, and not exchanged for a site
    // beside it or a "hydro" alias.
    const int16_t first = FindLocant(a, true, true);
    const int16_t second = FindLocant(b, true, true);
    RemoveBond(first, second);
}

void LigandNode::RemoveBondAtLocants(const std::string& a, const std::string& b) {
    // Not forced, unlike UnbondLocants: a full named atom may resolve to a neighbouring chalcogen
    // site, and the bond is then sought from there.
    const int16_t first = FindLocant(a, false, false);
    const int16_t second = FindLocant(b, false, false);
    RemoveBond(first, second);
}

void LigandNode::AddGreekStereo(const std::string& text, int16_t atom1, int16_t atom2) {
    // Relies on the flag left by the last FindLocant, so call this straight after resolving the
    // locant the text belongs to.
    if (!g_greekFlag || text.empty() || (text.back() != 'a' && text.back() != 'b')) return;
    std::string word = text;
    // Writes out the short form: "5a" becomes "5alpha" and "17b" becomes "17beta". The shortest
    // full form, such as "5beta", already has five characters and is left alone.
    if (word.size() < 5) word += word.back() == 'a' ? "lpha" : "eta";
    // The kind is read from the text as a descriptor word ("3beta" ends in
    // an a, too).
    StereoObj term(word, StereoObj(word, false).kind, "");
    term.atom = atom1;
    term.atom2 = atom2;
    stereoTerms.push_back(term);
}
