// Ring assemblies: identical ring systems joined directly by single bonds.
#include <algorithm>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/NameMarks.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

// Groups matching ring systems that are bonded to each other and turns each group into one parent
// record. FindRingAssemblies runs first: it stores the atoms and system numbers of each group in
// AssemblySets and moves the members' records from RingParentList to AuxParentList.
// BuildAssemblyParents then reads both, appends a merged record to RingParentList and notes chain
// positions and link atoms in the members. All of this lives in Engine(), apart from the flags of
// UnlikeMembers, which tell whether unlike members were joined or are to be kept apart.
constexpr int kMaxAssemblyMembers = 8;

// An unused or out-of-range system number gives a static empty set, so callers can test atoms
// without a null check and the reference outlives the call.
const AtomSet& SystemAtoms(int system) {
    static const AtomSet kEmpty;
    const EngineState& s = Engine();
    return system >= 1 && system <= kMaxRings && s.RingSystems[size_t(system)]
               ? s.RingSystems[size_t(system)]->first
               : kEmpty;
}

// Bonds between the atoms of the set and the atoms of other.
int BondsBetween(const AtomSet& set, const AtomSet& other, int* lastInSet = nullptr) {
    int n = 0;
    for (int a = 1; a <= kMaxAtoms; ++a) {
        if (!set.Has(a)) continue;
        // Atoms of the set itself are skipped, which lets callers pass an other that contains the
        // set, such as all atoms of the assembly, and still count only the bonds leading out.
        for (int b = 1; b <= kMaxAtoms; ++b)
            if (other.Has(b) && !set.Has(b) && Bond(a, b)) {
                ++n;
                // Ends as the highest-numbered atom of the set with such a bond; without a bond
                // the caller's value stays.
                if (lastInSet) *lastInSet = a;
            }
    }
    return n;
}

// Counts bonds, not neighbours: in a chain of three the ends have 1 and the middle member 2, while
// a member bonded to three others has 3 and makes the assembly branched.
bool IsBranchedAssembly(const AtomSet& systems) {
    AtomSet all;
    for (int l = 1; l <= kMaxRings; ++l)
        if (systems.Has(l))
            for (int a = 1; a <= kMaxAtoms; ++a)
                if (SystemAtoms(l).Has(a)) all.Add(a);
    for (int l = 1; l <= kMaxRings; ++l)
        if (systems.Has(l) && BondsBetween(SystemAtoms(l), all) > 2) return true;
    return false;
}

// The link pointer stays where it is after a removal, because the next record has moved into that
// place. The removed records are deleted, so pointers to them held by a caller are no longer
// valid.
void MoveSystemParents(RingParent*& list, int systemNumber, RingParent*& target) {
    RingParent** link = &list;
    while (*link) {
        RingParent* r = *link;
        if (r->system == systemNumber) {
            AppendRingParent(target, *r);
            *link = r->next;
            delete r;
        } else {
            link = &r->next;
        }
    }
}

} // namespace

// The highest sum of bond orders that one atom has within the record. An atom of benzene gives 1 +
// 2 = 3, one with two double bonds in the ring 4, which tells apart six-membered rings with equal
// bond counts.
int MaxInternalBondSum(const RingParent& record) {
    int best = 0;
    for (size_t i = 0; i < record.atomList.Size(); ++i) {
        int sum = 0;
        for (size_t k = 0; k < record.atomList.Size(); ++k)
            if (k != i) sum += Bond(record.atomList[i], record.atomList[k]);
        best = std::max(best, sum);
    }
    return best;
}

bool SameRingSystem(const RingParent& r, const RingParent& e) {
    if (!(r.name == e.name) || r.atomList.Size() != e.atomList.Size() || r.ringClass != e.ringClass)
        return false;
    // Only a ring with three double bonds is kept from matching one with another count here.
    // Cyclohexane and cyclohexene, with 0 and 1, still pass as the same system and are left to
    // HydrogenatedUnlike.
    if (r.ringClass == kCarbocycle && r.atomList.Size() == 6 && r.tripleBonds == 0) {
        if (r.doubleBonds == 3) {
            if (e.doubleBonds != 3 || e.tripleBonds != 0 || MaxInternalBondSum(e) != MaxInternalBondSum(r))
                return false;
        } else if (e.doubleBonds == 3) {
            return false;
        }
    }

    // Records that differ in chargedAtom match only in the classes named here; a carbocycle, for
    // one, does not.
    if (r.chargedAtom != e.chargedAtom)
        return r.ringClass == kSmallHeteroMonocycle || (r.ringClass == kDictionaryFused && r.name[0] != 251);
    return true;
}

namespace {

// Identical systems whose assembly name may not be formed when their
// hydrogenation differs: carbocycles other than benzene, von Baeyer and
// spiro systems with multiple bonds (named "bicyclohexyl-1-ene" unless a
// triple bond or a hetero bridged member leaves the assembly unnamed) and
// heteromonocycles with unlike double bonds (a pyridine beside a
// piperidine).
bool HydrogenatedUnlike(const RingParent& r, const RingParent& e) {
    const auto unsaturated = [](const RingParent& p) {
        return p.tripleBonds != 0 || (p.doubleBonds != 0 && !(p.atomList.Size() == 6 && p.doubleBonds == 3));
    };
    // One unsaturated member is enough, so two equal cyclohexenes count as unlike as well.
    if (r.ringClass == kCarbocycle) return unsaturated(r) || unsaturated(e);
    // Bridged and spiro members filed beside other systems carry no bond
    // counts yet: their bonds are counted here.
    const auto multipleBonds = [](const RingParent& p) {
        BondCounts counts{};
        CountBondOrders(AtomSetOf(p.atomList), counts);
        return counts[2] + counts[3] > 0;
    };
    // A range test: it relies on the bridged and spiro classes lying together between these two
    // enumerators.
    if (r.ringClass >= kBridgedBicycle && r.ringClass <= kHeteroDispiro) return multipleBonds(r) || multipleBonds(e);
    const bool hetero = r.ringClass == kSmallHeteroMonocycle || r.ringClass == kLargeHeteroMonocycle;
    // Pyridine with 3 double bonds and piperidine with 0 differ; classes not handled above, such
    // as kDictionaryFused, give false.
    return hetero && r.doubleBonds != e.doubleBonds;
}

// Identical systems join as one assembly; unlike members only until the
// call is named again with them apart, each the substituent of the other.
bool JoinsAsAssembly(const RingParent& r, const RingParent& e) {
    // Not a pure test: the first unlike pair sets joined, which then stays set, and with keptApart
    // set such pairs are refused without touching it.
    if (!SameRingSystem(r, e)) return false;
    if (!HydrogenatedUnlike(r, e)) return true;
    UnlikeAssemblyMembers& unlike = UnlikeMembers();
    unlike.joined = unlike.joined || !unlike.keptApart;
    return !unlike.keptApart;
}

} // namespace

UnlikeAssemblyMembers& UnlikeMembers() {
    static UnlikeAssemblyMembers flags;
    return flags;
}

// Returns 1 on success, also when there are fewer than two records, and 0 with ErrorCode set.
uint8_t FindRingAssemblies() {
    EngineState& s = Engine();
    // Reset before the early return, so that BuildAssemblyParents finds no sets from an earlier
    // run.
    s.AssemblySetCount = 0;
    if (!s.RingParentList || !s.RingParentList->next) return 1;
    RingParent* r = s.RingParentList;
    while (r) {
        AtomSet atoms = SystemAtoms(r->system);
        AtomSet systems;
        systems.Add(r->system);
        int count = 1;
        std::vector<int> candidates;
        for (const RingParent* e = r->next; e; e = e->next)
            if (JoinsAsAssembly(*r, *e)) candidates.push_back(e->system);
        std::vector<bool> joined(candidates.size(), false);
        // A candidate may be bonded only to one that joins later. For a chain A-B-C with the
        // candidates in the order C, B, the first pass joins B and the second C. A pass that joins
        // nothing changes nothing, so as many passes as candidates are enough.
        for (size_t pass = 0; pass < candidates.size(); ++pass)
            for (size_t c = 0; c < candidates.size(); ++c) {
                // Several records can carry one system number; the system is counted once.
                if (joined[c] || systems.Has(candidates[c])) continue;
                const AtomSet& other = SystemAtoms(candidates[c]);
                if (BondsBetween(atoms, other) == 0) continue;
                joined[c] = true;
                ++count;
                for (int a = 1; a <= kMaxAtoms; ++a)
                    if (other.Has(a)) atoms.Add(a);
                systems.Add(candidates[c]);
            }
        if (count < 2) {
            r = r->next;
            continue;
        }
        if (count > kMaxAssemblyMembers) {
            s.ErrorCode = 261;
            return 0;
        }
        if (IsBranchedAssembly(systems)) {
            s.ErrorCode = 260;
            return 0;
        }
        if (s.AssemblySetCount >= kMaxRings) {
            s.ErrorCode = 261;
            return 0;
        }
        // Slots count from 1, as the loop in BuildAssemblyParents expects.
        const int slot = ++s.AssemblySetCount;
        s.AssemblySets[size_t(slot)] = NewSetPair();
        s.AssemblySets[size_t(slot)]->first = atoms;
        s.AssemblySets[size_t(slot)]->second = systems;
        if (atoms.Count() > kMaxChain) {
            s.ErrorCode = 225;
            return 0;
        }
        for (int l = 1; l <= s.RingSystemCount; ++l)
            if (systems.Has(l)) MoveSystemParents(s.RingParentList, l, s.AuxParentList);
        // The move has deleted the record r points to, so the search starts again at the head of
        // the list. It ends because each restart follows the removal of records.
        r = s.RingParentList;
    }
    return 1;
}

void BuildAssemblyParents() {
    EngineState& s = Engine();
    for (int v = 1; v <= s.AssemblySetCount; ++v) {
        const SetPair* set = s.AssemblySets[size_t(v)];
        if (!set) continue;
        RingParent scratch;
        // The number of the set, not of a ring system: ring system numbers are kept in the
        // members' own records.
        scratch.system = uint8_t(v);
        scratch.assemblyFlag = 1;
        std::vector<RingParent*> members; // ascending system number
        for (int j = 1; j <= s.RingSystemCount; ++j) {
            if (!set->second.Has(j)) continue;
            // Counts the member systems here and serves as the chain length n below.
            ++scratch.assemblyPosition;
            for (RingParent* m = s.AuxParentList; m; m = m->next) {
                if (m->system != j) continue;
                members.push_back(m);
                // Overwritten by each member in turn. Name and class agree, as SameRingSystem
                // compared them; for secondName and mancude the member with the highest system
                // number decides.
                scratch.ringClass = m->ringClass;
                scratch.name = m->name;
                scratch.secondName = m->secondName;
                scratch.mancude = m->mancude;
                for (int a = 0; a < 256; ++a) {
                    if (m->atoms.Has(a)) scratch.atoms.Add(a);
                    if (m->junctionAtoms.Has(a)) scratch.junctionAtoms.Add(a);
                }
                // Sums over the members, without the bonds that link them: two benzene rings give
                // 6 double bonds.
                scratch.singleBonds = uint8_t(scratch.singleBonds + m->singleBonds);
                scratch.doubleBonds = uint8_t(scratch.doubleBonds + m->doubleBonds);
                scratch.tripleBonds = uint8_t(scratch.tripleBonds + m->tripleBonds);
                for (size_t i = 0; i < m->atomList.Size(); ++i)
                    scratch.atomList.Push(m->atomList[i]);
            }
        }
        AppendRingParent(s.RingParentList, scratch);

        const int n = scratch.assemblyPosition;
        RingParent* first = nullptr;
        RingParent* second = nullptr;
        for (RingParent* m : members) {
            int atom = 0;
            const int bonds = BondsBetween(SystemAtoms(m->system), set->first, &atom);
            m->assemblyFlag = 1;
            m->assemblyPosition = uint8_t(n);
            // In the members both fields hold link atoms from here on. An end has one link and
            // keeps the same atom in both; for inner members the walk below replaces these values.
            m->chargedAtom = uint8_t(atom);
            m->attachmentAtom = uint8_t(atom);
            // Members with one outward bond are the ends of the chain; the others keep position n
            // until the walk numbers them.
            if (bonds != 1) continue;
            m->assemblyFlag = 0;
            if (!first) {
                first = m;
                m->assemblyPosition = 1;
            } else if (!second) {
                second = m;
                m->assemblyPosition = uint8_t(n);
            }
        }
        // Two members are complete already, and without two ends there is no place to start the
        // walk.
        if (n <= 2 || !first || !second) continue;
        // The first walk sets position and chargedAtom, the atom facing the first end; the second
        // sets attachmentAtom, the atom facing the other end. In a chain of four the inner members
        // get 2 and 3, between the ends at 1 and 4.
        for (int way = 0; way < 2; ++way) {
            const RingParent* start = way == 0 ? first : second;
            AtomSet reached = SystemAtoms(start->system);
            std::vector<RingParent*> remaining;
            for (RingParent* m : members)
                if (m != first && m != second) remaining.push_back(m);
            int position = 2;
            while (!remaining.empty()) {
                RingParent* found = nullptr;
                int foundAtom = 0;
                for (RingParent* m : remaining) {
                    const AtomSet& own = SystemAtoms(m->system);
                    for (int a = 1; a <= kMaxAtoms && !found; ++a) {
                        if (!reached.Has(a)) continue;
                        for (int b = 1; b <= kMaxAtoms; ++b)
                            if (own.Has(b) && Bond(a, b)) {
                                found = m;
                                foundAtom = b;
                                break;
                            }
                    }
                    if (found) break;
                }
                // Without this exit the loop would not end when no remaining member is bonded to
                // the atoms reached.
                if (!found) break;
                if (way == 0) {
                    found->chargedAtom = uint8_t(foundAtom);
                    found->assemblyPosition = uint8_t(position++);
                } else {
                    found->attachmentAtom = uint8_t(foundAtom);
                }
                const AtomSet& own = SystemAtoms(found->system);
                for (int a = 1; a <= kMaxAtoms; ++a)
                    if (own.Has(a)) reached.Add(a);
                std::erase(remaining, found);
            }
        }
    }
}

} // namespace tavlex
