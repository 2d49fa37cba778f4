// Characteristic-group perception over the dictionary's group section.
#include "naming/GroupPerception.h"

#include <algorithm>
#include <string>
#include <vector>

#include "naming/NameAssembly.h"
#include "naming/NameMarks.h"
#include "naming/NameSuffixes.h"
#include "naming/NamingDictionary.h"
#include "naming/NodeTexts.h"
#include "naming/PathServices.h"

namespace tavlex {

namespace {

constexpr int32_t kUnidentifiedGroup = 270;
// Compared with GroupName, which leaves out the leading code byte, so this text has none either.
constexpr std::string_view kDiazeneOxide = "diazene >-oxide!azoxy";
constexpr int32_t kChargesTooComplex = 214;
constexpr int32_t kDamagedDictionary = 309;

bool IsChalcogen(uint8_t e) {
    return e == 8 || e == 16 || e == 34 || e == 52;
}

bool InList(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool InRanges(int value, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& r : ranges)
        if (value >= r.first && value <= r.second) return true;
    return false;
}

bool HasAtom(const GroupRecord& g, int atom) {
    for (int k = 0; k < g.atomCount; ++k)
        if (g.atoms[size_t(k)] == atom) return true;
    return false;
}

bool IsAttachment(const GroupRecord& g, int atom) {
    for (int k = 0; k < g.attachmentCount; ++k)
        if (g.attachments[size_t(k)] == atom) return true;
    return false;
}

// An atom that finds the array full is dropped without a signal, so a long pattern gives a
// truncated record rather than an overrun. Atom numbers are stored in one byte.
void PushAtom(GroupRecord& g, int atom) {
    if (g.atomCount < g.atoms.size()) g.atoms[g.atomCount++] = uint8_t(atom);
}

void PushAttachment(GroupRecord& g, int atom) {
    if (g.attachmentCount < g.attachments.size()) g.attachments[g.attachmentCount++] = uint8_t(atom);
}

bool BondedToAttachment(const GroupRecord& g, int atom) {
    for (int k = 0; k < g.attachmentCount; ++k)
        if (Bond(atom, g.attachments[size_t(k)])) return true;
    return false;
}

// Returns the atoms that are not attachments, in record order. It is a separate vector, so callers
// may rewrite the record's lists while they walk it.
std::vector<int> FreeAtoms(const GroupRecord& g) {
    std::vector<int> out;
    for (int k = 0; k < g.atomCount; ++k)
        if (!IsAttachment(g, g.atoms[size_t(k)])) out.push_back(g.atoms[size_t(k)]);
    return out;
}

uint8_t ElementOf(int atom) {
    return Engine().AtomElement[size_t(atom)];
}

// Rebuilds the target graph over all atoms with charges cleared; consumed
// atoms (ring atoms among them) are no longer matched.
void PrepareTarget() {
    // Charges and elements are changed only in the Target copy. AtomChargeValence and AtomElement
    // keep the real values, which the class completion and the charge steps read later. The graph
    // is rebuilt over all atoms each time, so the blocking of consumed atoms has to be applied
    // again after every rebuild.
    EngineState& s = Engine();
    AtomSet all;
    for (int a = 1; a <= s.AtomCount; ++a)
        all.Add(a);
    BuildTargetGraph(all);
    for (int t = 1; t <= s.Target.count; ++t) {
        s.Target.charge[size_t(t)] = 0;
        if (s.ConsumedAtoms.Has(s.Target.atom[size_t(t)]) || s.RingAtoms.Has(s.Target.atom[size_t(t)]))
            s.Target.element[size_t(t)] = 170;
    }
}

bool IsAcidSetClass(int c) {
    return InRanges(c, {{55, 64}, {71, 74}, {80, 83}}) ||
           InList(c, {88, 90, 102, 103, 108, 109, 114, 115, 122});
}

// Acid-type groups bound through chalcogens and nitrogen: the chalcogens
// bonded to attachments are the end atoms, the attachment on the nitrogen is
// the parent atom, and the atoms are listed nitrogen first, end atoms last.
void CompleteAcidGroup(GroupRecord& g) {
    const int c = g.groupClass;
    // Taken before the parent atom and both lists are rewritten. The tests below rely on the
    // record as it was matched.
    const std::vector<int> free = FreeAtoms(g);
    std::vector<int> ends;
    // The first two matching chalcogens in record order become the end atoms. A third stays among
    // the ordinary atoms.
    for (int a : free)
        if (IsChalcogen(ElementOf(a)) && BondedToAttachment(g, a) && ends.size() < 2) ends.push_back(a);
    g.endAtom1 = uint8_t(ends.size() > 0 ? ends[0] : 0);
    g.endAtom2 = uint8_t(ends.size() > 1 ? ends[1] : 0);
    // The first attachment found on a free nitrogen wins. Without one the matched parent atom
    // stays, and only the order of the lists changes.
    int nitrogenAttachment = 0;
    for (int a : free)
        if (ElementOf(a) == 7)
            for (int k = 0; k < g.attachmentCount && !nitrogenAttachment; ++k)
                if (Bond(a, g.attachments[size_t(k)])) nitrogenAttachment = g.attachments[size_t(k)];
    // The matched parent atom that gives way to the nitrogen's attachment
    // stays an attachment: on a nitrogen that carries two groups it is the
    // second group, which the name would lose otherwise.
    const GroupRecord old = g;
    std::vector<int> others;
    if (nitrogenAttachment) {
        if (g.parentAtom && g.parentAtom != nitrogenAttachment) others.push_back(g.parentAtom);
        g.parentAtom = uint8_t(nitrogenAttachment);
    }
    // The new parent leaves the atom list here, which keeps the form BuildGroupRecord gives: the
    // parent atom stands in parentAtom alone, not in atoms or attachments.
    for (int k = 0; k < old.atomCount; ++k) {
        const int a = old.atoms[size_t(k)];
        if (a != g.parentAtom && a != g.endAtom1 && a != g.endAtom2) others.push_back(a);
    }
    if (InList(c, {55, 57, 59, 61, 63, 71, 73, 80, 82, 102, 108, 114})) {
        // Classes 71 to 82 of this list are built on sulfur. For the others, 0 means that the
        // centre may be carbon or phosphorus.
        const uint8_t centre = c >= 71 && c <= 82 ? 16 : 0;
        auto singlyOnCentre = [&](int n) {
            for (int b : free)
                if ((centre ? ElementOf(b) == centre : ElementOf(b) == 6 || ElementOf(b) == 15) &&
                    BondOrderOf(Bond(n, b)) == 1)
                    return true;
            return false;
        };
        // Two stable partitions give three blocks: free nitrogens singly bonded to the centre, the
        // other free nitrogens, then the rest. With all atoms free, carbon 4, imino nitrogen 5 and
        // amino nitrogen 6 go from 4, 5, 6 to 6, 4, 5 in the first partition and to 6, 5, 4 in the
        // second.
        std::stable_partition(others.begin(), others.end(), [&](int a) {
            return ElementOf(a) == 7 && IsFreeAtom(old, a) && singlyOnCentre(a);
        });
        auto firstRest = std::find_if(others.begin(), others.end(), [&](int a) {
            return !(ElementOf(a) == 7 && IsFreeAtom(old, a) && singlyOnCentre(a));
        });
        std::stable_partition(firstRest, others.end(),
                              [&](int a) { return ElementOf(a) == 7 && IsFreeAtom(old, a); });
    }
    // Both lists are refilled from the ordered atoms, so attachments follow the new order too. A
    // displaced parent atom was no attachment in the old record, hence the extra test for it.
    g.atomCount = 0;
    g.attachmentCount = 0;
    for (int a : others) {
        PushAtom(g, a);
        if (IsAttachment(old, a) || a == old.parentAtom) PushAttachment(g, a);
    }
    if (g.endAtom1) PushAtom(g, g.endAtom1);
    if (g.endAtom2) PushAtom(g, g.endAtom2);
}

// Class-specific completion of a record just built.
// True when what the two nitrogens of a diazene group carry is alike by constitution.
bool AlikeDiazeneSides(const GroupRecord& g) {
    // The two nitrogens are expected in endAtom1 and endAtom2, so OrderEndAtoms has to run before
    // this. A record with only one of them counts as unlike.
    if (!g.endAtom1 || !g.endAtom2) return false;
    AtomSet core, ends;
    core.Add(g.endAtom1);
    core.Add(g.endAtom2);
    // Oxygens on either nitrogen join the core. Otherwise the oxide oxygen would count as a second
    // substituent on its nitrogen and every azoxy group would fail the test below.
    for (int b = 1; b <= Engine().AtomCount; ++b)
        if (ElementOf(b) == 8 && (Bond(g.endAtom1, b) || Bond(g.endAtom2, b))) core.Add(b);
    std::vector<int> sides[2];
    for (int b = 1; b <= Engine().AtomCount; ++b)
        for (int end = 0; end < 2; ++end)
            if (Bond(end ? g.endAtom2 : g.endAtom1, b) && !core.Has(b)) {
                sides[end].push_back(b);
                ends.Add(b);
            }
    // Each nitrogen must carry exactly one atom outside the core. Two phenyl groups pass this test
    // and are then compared by the classes of their bonding carbons; a nitrogen with only hydrogen
    // has an empty side and fails.
    if (sides[0].size() != 1 || sides[1].size() != 1) return false;
    const std::vector<uint64_t> classes = ConstitutionalClasses(core, ends);
    return classes[size_t(sides[0][0])] == classes[size_t(sides[1][0])];
}

// Sets the order, the end atoms and, for some classes, a new class or name. It has no return
// value: a group it cannot accept is reported through ErrorFlag, which ScanGroupSection reads
// after each record and turns into failure 270.
void CompleteByClass(GroupRecord& g) {
    EngineState& s = Engine();
    const int c = g.groupClass;
    // This comes before the test for missing attachments: the parent atom becomes an ordinary
    // attachment, so a class 174 group that has only a parent still gets its order below.
    if (c == 174 && g.parentAtom) {
        PushAttachment(g, g.parentAtom);
        PushAtom(g, g.parentAtom);
        g.parentAtom = 0;
    }
    // Groups without attachments need no end atoms or order, apart from the five classes listed.
    // The nitrogens of classes 8 to 11 are still recorded, since this return skips the same step
    // further down.
    if (g.attachmentCount == 0 && !InList(c, {184, 186, 188, 190, 197})) {
        if (InRanges(c, {{8, 11}}))
            for (int a : FreeAtoms(g))
                if (ElementOf(a) == 7) s.NGroupAtoms.Add(a);
        return;
    }
    if ((c >= 1 && c <= 122) || c == 174) {
        if (InRanges(c, {{8, 11}}))
            for (int a : FreeAtoms(g))
                if (ElementOf(a) == 7) s.NGroupAtoms.Add(a);
        // These classes take order 2 only with a second attachment or with an oxygen or sulfur
        // between the group and its attachment. Otherwise the order stays as the record was
        // created.
        if (c >= 23 && c <= 25) {
            for (int a : FreeAtoms(g))
                if ((ElementOf(a) == 8 || ElementOf(a) == 16) && BondedToAttachment(g, a)) {
                    g.endAtom1 = uint8_t(a);
                    break;
                }
            if (g.attachmentCount > 1 || g.endAtom1) g.order = 2;
            return;
        }
        if (IsAcidSetClass(c)) CompleteAcidGroup(g);
        g.order = 2;
        // Neither class is in the acid set, so CompleteAcidGroup has not run and this nitrogen
        // overwrites no end atom chosen there.
        if (c == 39 || c == 40)
            for (int a : FreeAtoms(g))
                if (ElementOf(a) == 7) {
                    g.endAtom1 = uint8_t(a);
                    break;
                }
        return;
    }
    // attachments[0] exists here, because the return above has taken the groups without
    // attachments of these classes.
    if (c >= 134 && c <= 143) {
        for (int a : FreeAtoms(g))
            if (Bond(a, g.attachments[0])) {
                g.endAtom1 = uint8_t(a);
                break;
            }
    } else if ((c >= 144 && c <= 147) || (c >= 149 && c <= 155)) {
        g.order = 3;
    } else if (InList(c, {148, 156, 195, 196})) {
        // The end atoms must be known before the bond between them can be tested. A double bond
        // makes the group a diazene and moves it to class 197. The local c keeps the matched
        // class, so the class 197 branch below does not run for such a record.
        OrderEndAtoms(g);
        if (g.endAtom1 && g.endAtom2 && BondOrderOf(Bond(g.endAtom1, g.endAtom2)) == 2) {
            g.groupClass = 197;
            // An azoxy group keeps its diazene oxide name and its oxygen. Its
            // name cites no locants on the nitrogens, so that only a group whose
            // two sides are alike is named; another is left unidentified.
            if (GroupName(g) == kDiazeneOxide) {
                if (!AlikeDiazeneSides(g)) Engine().ErrorFlag = 1;
                g.endAtom1 = g.endAtom2 = 0;
                return;
            }
            g.name.Assign(std::string(1, char(NameCode(g))));
            // The literal is split after \xFC because a hex escape takes every hex digit that
            // follows, and the "a" of "azo" or the "d" of "diazenyl" would become part of it.
            g.name.Append(g.attachmentCount ? "diazene!\xFC"
                                              "azo"
                                            : "diazene!\xFC"
                                              "diazenyl");
            g.endAtom1 = g.endAtom2 = 0;
        }
    } else if (c >= 166 && c <= 171) {
        // The nitrogen singly bonded to a free carbon of the group becomes endAtom1, the other
        // nitrogen endAtom2, whichever comes first in the record. If the first nitrogen has no
        // such bond, it goes to endAtom2 and the second one can still take endAtom1.
        g.order = 4;
        for (int a : FreeAtoms(g))
            if (ElementOf(a) == 7) {
                for (int b : FreeAtoms(g))
                    if (ElementOf(b) == 6 && BondOrderOf(Bond(a, b)) == 1 && !g.endAtom1)
                        g.endAtom1 = uint8_t(a);
                if (a != g.endAtom1) g.endAtom2 = uint8_t(a);
            }
    } else if (InList(c, {175, 179, 184, 186, 188, 190})) {
        // A group without a parent atom gets a number one past the last atom. It is not an atom
        // index: code that reads an atom property through parentAtom must first check it against
        // AtomCount, as NormaliseZwitterions and NameOniumGroup do.
        if (!g.parentAtom) g.parentAtom = uint8_t(s.AtomCount + 1);
        for (int a : FreeAtoms(g)) {
            if (ElementOf(a) == 7 && !g.endAtom1) g.endAtom1 = uint8_t(a);
            if (IsChalcogen(ElementOf(a)) && !g.endAtom2) g.endAtom2 = uint8_t(a);
        }
        if (c == 175 || c == 179) {
            g.order = 5;
            g.endAtom1 = 0;
        }
    } else if (c == 197) {
        // The real charges are still in place during the scan. An oxide drawn as N+ and O-
        // therefore passes, while a neutral nitrogen singly bonded to a neutral oxygen, as in
        // N=N-OH, is left unidentified.
        const std::vector<int> free = FreeAtoms(g);
        if (free.size() >= 3)
            for (int a : free)
                for (int b : free)
                    if (ElementOf(a) == 7 && ElementOf(b) == 8 && s.AtomChargeValence[size_t(a)] == 0 &&
                        s.AtomChargeValence[size_t(b)] == 0 && BondOrderOf(Bond(a, b)) == 1)
                        s.ErrorFlag = 1;
        if (free.size() == 3) OrderEndAtoms(g);
    }
}

} // namespace

std::string_view GroupName(const GroupRecord& record) {
    std::string_view v = record.name.View();
    return v.empty() ? v : v.substr(1);
}

// Drops the first byte only when it is a code below 32. The cast is needed where char is signed: a
// leading mark such as 0xFC would be negative, pass the test and be cut off.
std::string_view EntryText(const GroupRecord& record) {
    std::string_view v = record.name.View();
    return !v.empty() && static_cast<unsigned char>(v[0]) < 32 ? v.substr(1) : v;
}

// The parent atom is normally kept out of the atom list, so it is not a free atom by this test.
bool IsFreeAtom(const GroupRecord& record, int atom) {
    return HasAtom(record, atom) && !IsAttachment(record, atom);
}

// Deletes every record and leaves the caller's pointer null, so freeing the same list variable
// again does nothing.
void FreeGroupList(GroupRecord*& list) {
    while (list) {
        GroupRecord* next = list->next;
        delete list;
        list = next;
    }
}

// Reads the match left in the engine's Pattern, so it has to run before the next
// MatchGroupPattern. Each pattern atom leads through image to an index in the target graph, and
// from there to the atom number.
GroupRecord BuildGroupRecord(uint8_t groupClass, std::string_view name) {
    const EngineState& s = Engine();
    const PatternWork& w = s.Pattern;
    GroupRecord g;
    g.groupClass = groupClass;
    g.name.Assign(name);
    for (int p = 1; p <= w.atomCount; ++p) {
        const int img = w.image[size_t(p)];
        if (!img) continue;
        const int atom = s.Target.atom[size_t(img)];
        const PatternAtom& pa = w.atoms[size_t(p)];
        // Kinds 0 and 1 are the group's own atoms and kinds 6 to 15 its surroundings; other kinds
        // add nothing. The first surrounding atom with element code 10 becomes the parent atom and
        // stays out of both lists. Every other one is stored as an attachment and also as an atom.
        if (pa.kind <= 1) {
            PushAtom(g, atom);
        } else if (pa.kind >= 6 && pa.kind <= 15) {
            if (pa.element == 10 && !g.parentAtom) {
                g.parentAtom = uint8_t(atom);
            } else {
                PushAttachment(g, atom);
                PushAtom(g, atom);
            }
        }
    }
    g.multiplicity = 1;
    // Copied before the completion, so it keeps the matched parent atom even when CompleteByClass
    // clears, replaces or fills in parentAtom.
    g.parentAtomCopy = g.parentAtom;
    CompleteByClass(g);
    return g;
}

void OrderEndAtoms(GroupRecord& g) {
    EngineState& s = Engine();
    g.endAtom1 = g.endAtom2 = 0;
    // The first two free nitrogens in record order are taken; more are ignored.
    for (int a : FreeAtoms(g)) {
        if (ElementOf(a) != 7) continue;
        if (!g.endAtom1)
            g.endAtom1 = uint8_t(a);
        else if (!g.endAtom2)
            g.endAtom2 = uint8_t(a);
    }
    if (g.groupClass == 148 || g.groupClass == 156) {
        if (g.endAtom1) s.NGroupAtoms.Add(g.endAtom1);
        if (g.endAtom2) s.NGroupAtoms.Add(g.endAtom2);
    }
    // Counts the parent atom and the attachments bonded to one nitrogen. An end atom of 0 counts
    // as 0.
    auto count = [&](int end) {
        int n = end && g.parentAtom && Bond(end, g.parentAtom) ? 1 : 0;
        for (int k = 0; k < g.attachmentCount && end; ++k)
            n += Bond(end, g.attachments[size_t(k)]) ? 1 : 0;
        return n;
    };
    const int c1 = count(g.endAtom1), c2 = count(g.endAtom2);
    // The nitrogen that carries more comes first: counts of 0 and 1 swap the two, equal counts
    // leave them in record order.
    if (c2 > c1) std::swap(g.endAtom1, g.endAtom2);
    // An amidine's amino nitrogen is N and its imino nitrogen N', whatever
    // each carries (IUPAC 2013, P-66.4.1.1): "N'-phenyl-acetamidine" has the
    // phenyl on the C=N nitrogen. The drawn tautomer fixes them, so no
    // alphabetical choice is left.
    if (g.groupClass == 148 && g.endAtom1 && g.endAtom2) {
        // The bond orders overrule the count. With a phenyl only on the C=N nitrogen the count has
        // put that nitrogen first; here it goes back to endAtom2, the N' position.
        for (int a : FreeAtoms(g))
            if (ElementOf(a) == 6 && Bond(a, g.endAtom1) && Bond(a, g.endAtom2) &&
                BondOrderOf(Bond(a, g.endAtom1)) == 2 && BondOrderOf(Bond(a, g.endAtom2)) == 1)
                std::swap(g.endAtom1, g.endAtom2);
        return;
    }
    // With equal counts the order of the two nitrogens is only that of the record, and a flag for
    // the class notes this. Class 183 needs something on both nitrogens, while class 156 and the
    // classes without a branch of their own set their flag even when both carry nothing.
    if (c1 == c2 && g.endAtom2) {
        const bool nonZero = c1 != 0;
        if (g.groupClass == 148) {
            if (nonZero) s.SymmetricGroupFlags[1] = 1;
        } else if (g.groupClass == 183) {
            if (nonZero) s.SymmetricGroupFlags[3] = 1;
        } else if (g.groupClass == 156) {
            s.SymmetricGroupFlags[2] = 1;
        } else {
            s.SymmetricGroupFlags[0] = 1;
        }
    }
}

// Gives a stable order by class, then by order, then by place in the source list. The source list
// is not changed and still has to be freed by its owner. Orders run from 0 to 5 here, so a class
// completion that sets a higher one would lose its group.
void CollectGroupsByClass(const GroupRecord* from, GroupRecord*& to, int firstClass, int lastClass) {
    for (int c = firstClass; c <= lastClass; ++c)
        for (int order = 0; order <= 5; ++order)
            for (const GroupRecord* g = from; g; g = g->next)
                if (g->groupClass == c && g->order == order) AppendGroup(to, *g);
}

void CollectUnrankedGroups(const GroupRecord* from, GroupRecord*& to) {
    for (const GroupRecord* g = from; g; g = g->next)
        if (g->groupClass == 0 || g->groupClass == 198) AppendGroup(to, *g);
}

// The first record of a class gets the number of records of that class, and those directly after
// it get 1. Classes 5, 5, 7 give multiplicities 2, 1, 1.
void CountEqualClasses(GroupRecord* list) {
    for (GroupRecord* g = list; g; g = g->next) {
        int n = 0;
        for (GroupRecord* h = g; h; h = h->next)
            n += h->groupClass == g->groupClass;
        g->multiplicity = uint8_t(n);
        // Only the first of a class carries the count: skip its class-mates.
        GroupRecord* h = g;
        while (h->next && h->next->groupClass == g->groupClass) {
            h = h->next;
            h->multiplicity = 1;
        }
        g = h;
    }
}

// Groups whose names already cover an internal charge pair lose those charges, so that
// CountCharges sees only what makes the molecule an ion. Without this a neutral nitro compound,
// with N+ and O-, would be refused as too complex.
void NormaliseZwitterions(GroupRecord* list) {
    EngineState& s = Engine();
    static constexpr std::string_view kNames[] = {
        "%nitro",
        "%azido",
        "%#ACI-nitro",
        "%\xFCnitrooxy",
        "%\xFCnitrosulfanyl",
        "%\xFCnitroselanyl",
        "%\xFCnitrotellanyl",
        "%\xFC"
        "diazo",
        "%isocyano",
    };
    for (GroupRecord* g = list; g; g = g->next) {
        // A view into the record's own text, valid only until the name is assigned anew below.
        const std::string_view name = GroupName(*g);
        const int c = g->groupClass;
        const bool listed = std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames) ||
                            InList(c, {99, 138, 143, 173, 183, 197}) || (c >= 123 && c <= 133);
        if (!listed) continue;
        std::vector<int> pos, neg;
        for (int k = 0; k < g->atomCount; ++k) {
            const int a = g->atoms[size_t(k)];
            if (s.AtomChargeValence[size_t(a)] == kPlusOne) pos.push_back(a);
            if (s.AtomChargeValence[size_t(a)] == kMinusOne) neg.push_back(a);
        }
        if (pos.size() == 1 && neg.size() == 1) {
            s.AtomChargeValence[size_t(pos[0])] = 0;
            s.AtomChargeValence[size_t(neg[0])] = 0;
            // The negative atom's element is changed in the engine's AtomElement itself, not in
            // the target copy, so ElementOf gives 150 for it from here on.
            if (name == "%isocyano" || c == 143) s.AtomElement[size_t(neg[0])] = 150;
        } else if (c == 183 && neg.size() == 1 && pos.empty() && g->parentAtom &&
                   g->parentAtom <= s.AtomCount && s.AtomChargeValence[g->parentAtom] == kPlusOne &&
                   ElementOf(g->parentAtom) != 6) {
            // The positive partner is the parent atom, which is not in the atom list, so pos is
            // empty. The charge-separated bond is redrawn as a double bond and the group becomes
            // an oxo group: P+ bonded to O- turns into P=O. Carbon parents are left out.
            g->groupClass = 179;
            g->name.Assign(std::string(1, char(NameCode(*g))) + "one%oxo");
            SetBond(g->parentAtom, g->atoms[0], 2);
            s.AtomChargeValence[g->parentAtom] = 0;
            s.AtomChargeValence[size_t(neg[0])] = 0;
        } else if (c == 197 && pos.size() == 2 && neg.size() == 2) {
            for (int a : pos)
                s.AtomChargeValence[size_t(a)] = 0;
            for (int a : neg)
                s.AtomChargeValence[size_t(a)] = 0;
        }
    }
}

namespace {

// The charge counts of step 3; false (214) beyond the rules. Two charged
// nitrogens outside rings and no negative atom are an ammonium ion with an
// ammonio group: the last is the onium centre, the other `ammonio`.
bool CountCharges(bool& negative, int& ammonio) {
    EngineState& s = Engine();
    int pos = 0, neg = 0, last = 0, first = 0;
    for (int a = 1; a <= s.AtomCount; ++a) {
        const uint8_t code = s.AtomChargeValence[size_t(a)];
        if (code >= 8 && code <= 14) return false;
        if (code == kPlusOne) {
            ++pos;
            if (!first) first = a;
            last = a;
            if (ElementOf(a) == 6) return false;
        } else if (code == kMinusOne) {
            ++neg;
            last = a;
            if (!IsChalcogen(ElementOf(a))) return false;
        }
    }
    // Two positive charges pass only as two acyclic nitrogens with nothing negative. Otherwise one
    // positive charge, or one or two negative ones, may remain: 1 and 0 pass, 0 and 2 pass, 1 and
    // 1 or 0 and 3 do not.
    ammonio = 0;
    const auto acyclicNitrogen = [&](int a) { return ElementOf(a) == 7 && !s.RingAtoms.Has(a); };
    if (pos == 2 && !neg && acyclicNitrogen(first) && acyclicNitrogen(last))
        ammonio = first;
    else if (pos > 1 || neg > 2 || (pos && neg))
        return false;
    // When no charge is left, last is 0, and the caller then skips the naming of ions altogether.
    s.ChargedAtom = uint8_t(last);
    negative = neg > 0;
    return true;
}

// The amine group of the second charged nitrogen of an ammonium ion becomes
// its ammonio prefix ("trimethyl-[2-(trimethyl-ammonio)-ethyl]-ammonium";
// IUPAC 2013, P-73.6: the cationic prefix of an ammonium centre that is not
// the parent); false when no amine group holds it.
bool NameAmmonioPrefix(GroupRecord* found, int ammonio) {
    // Runs after NameOniumCentre has moved the groups of the other nitrogen out of this list.
    // Class 0 puts the group among the unranked ones, so it no longer competes as an amine.
    constexpr uint8_t kAmineClass = 193;
    for (GroupRecord* g = found; g; g = g->next) {
        if (!HasAtom(*g, ammonio)) continue;
        if (g->groupClass != kAmineClass || GroupName(*g) != "amine!amino") return false;
        g->groupClass = 0;
        g->name.Assign(std::string(1, char(NameCode(*g))) + "%ammonio");
        return true;
    }
    return false;
}

bool IsAcidCarrierClass(int c) {
    return InList(c, {1, 3, 4, 6, 7, 12, 27, 29, 30, 31, 33, 35, 36, 38, 42, 45, 183, 185, 187, 189}) ||
           InRanges(c, {{15, 22}, {47, 54}});
}

// Anions of acids; the carrier is moved to `front`. False (214) when the
// charge is carried otherwise; oxalic acid ends the step at once (done).
bool NameAcidAnions(GroupRecord*& found, GroupRecord*& front, bool& done) {
    EngineState& s = Engine();
    GroupRecord* carrier = nullptr;
    int carrierCharges = 0;
    for (GroupRecord* g = found; g; g = g->next) {
        const int c = g->groupClass;
        // Most carrier classes count only without attachments; classes 23 to 25 count with or
        // without them.
        if (!((IsAcidCarrierClass(c) && g->attachmentCount == 0) || (c >= 23 && c <= 25))) continue;
        int j = 0;
        for (int k = 0; k < g->atomCount; ++k) {
            const int a = g->atoms[size_t(k)];
            if (!IsAttachment(*g, a) && s.AtomChargeValence[size_t(a)] == kMinusOne &&
                IsChalcogen(ElementOf(a)))
                ++j;
        }
        if (j == 0) continue;
        if (!carrier) {
            carrier = g;
            carrierCharges = j;
            continue;
        }
        // Only one group may carry the charge. The exception is a molecule of six atoms with two
        // class 1 groups, C2O4 without its hydrogens: its name is written at once and SkipNaming
        // is set.
        int acids = 0;
        for (GroupRecord* h = found; h; h = h->next)
            acids += h->groupClass == 1;
        if (carrier->groupClass == 1 && s.AtomCount == 6 && acids == 2) {
            s.NameText.Assign(s.TwoComponents ? "oxalate" : "oxalic acid");
            s.SkipNaming = 1;
            done = true;
            return true;
        }
        return false;
    }
    if (!carrier) return false;
    const int c = carrier->groupClass;
    const bool hydrogenClass = c == 42 || c == 45 || (c >= 47 && c <= 54);
    if (carrierCharges == 1) {
        s.PairFlags[0] = 1;
        if (hydrogenClass) {
            // The code byte and the text are copied first, because GroupName is a view into the
            // name about to be replaced.
            const std::string code(1, char(NameCode(*carrier)));
            const std::string rest(GroupName(*carrier));
            carrier->name.Assign(code + (s.TwoComponents == 1 ? "hydrogen " : "z") + rest);
        }
    } else if (carrierCharges == 2 && hydrogenClass) {
        s.PairFlags[0] = 1;
    }
    if (s.TwoComponents && (InRanges(c, {{23, 38}, {47, 54}, {183, 189}}) || c == 42 || c == 45)) {
        const std::string name(carrier->name.View());
        size_t cut = name.find_first_of("!%", 1);
        if (cut == std::string::npos) cut = name.size();
        std::string stem = name.substr(0, cut);
        // Seven characters are the length of "ic acid": a code byte with "sulfonic acid" shrinks
        // to the code with "sulfon" and ends as "sulfonate". A stem of eight characters or fewer
        // keeps only its code byte, which also stops the subtraction from going below zero.
        // Classes 183 to 189 keep the whole stem, so "ol" becomes "olate".
        if (!(c >= 183 && c <= 189))
            stem = stem.size() > 8 ? stem.substr(0, stem.size() - 7) : stem.substr(0, 1);
        carrier->name.Assign(stem + "ate%");
        if (InRanges(c, {{27, 38}, {47, 54}}) || c == 42 || c == 45) s.ChargeSign = 2;
    }
    // The class and the attachment state are saved before class 203 replaces the former. 203 lies
    // outside the ranges the caller collects, so the carrier reaches the final list only through
    // front.
    s.AnionCarrierClass = carrier->groupClass;
    s.AnionCarrierAttached = carrier->attachmentCount > 0;
    carrier->groupClass = 203;
    // Move the carrier to the front list.
    for (GroupRecord** link = &found; *link; link = &(*link)->next)
        if (*link == carrier) {
            *link = carrier->next;
            break;
        }
    // The record is out of the found list by now. Clearing its link keeps the rest of that list
    // from being reached through it.
    carrier->next = nullptr;
    AppendGroup(front, *carrier);
    delete carrier;
    s.ChargedAtom = 0;
    return true;
}

struct OniumName {
    uint8_t code;
    const char* upToThree;
    const char* aboveThree;
};

// NameOniumGroup takes the first three rows by index for sulfur, selenium and tellurium, so they
// must stay in this order at the top. All rows are also searched by code. The literals are split
// where the next character is a hex digit, which the escape before it would take in.
constexpr OniumName kOniumNames[] = {
    {1, "\xFCsulfonium\xFC!",
     "\xFC\xE0\x1F"
     "4\x22-sulfanium\xFC!"},
    {2, "\xFCselenonium\xFC!",
     "\xFC\xE0\x1F"
     "4\x22-selanium\xFC!"},
    {3, "\xFCtelluronium\xFC!",
     "\xFC\xE0\x1F"
     "4\x22-tellanium\xFC!"},
    {12, "\xFCphosphonium\xFC!", "\xFCphosphonium\xFC!"},
    {15,
     "\xFC"
     "arsonium\xFC!",
     "\xFC"
     "arsonium\xFC!"},
    {17, "\xFCstibonium\xFC!", "\xFCstibonium\xFC!"},
};

// True when atom n of g is doubly bonded to another atom of g.
bool ImineNitrogenOf(const GroupRecord& g, int n) {
    for (int k = 0; k < g.atomCount; ++k)
        if (BondOrderOf(Bond(n, g.atoms[size_t(k)])) == 2) return true;
    return false;
}

// The onium name of a group holding the charged atom; false when the table
// gives none: the group's neutral name would drop the charge.
bool NameOniumGroup(GroupRecord& g, int charged) {
    EngineState& s = Engine();
    // Adds the hydrogens of the charged atom to its bond values towards the parent atom and the
    // attachments. The sum decides between the plain onium name and the form with a bonding
    // number. A parent number above AtomCount is only a filler and is left out.
    int e = s.HydrogenTally[size_t(charged)];
    if (g.parentAtom && g.parentAtom <= s.AtomCount) e += Bond(charged, g.parentAtom);
    for (int k = 0; k < g.attachmentCount; ++k)
        e += Bond(charged, g.attachments[size_t(k)]);
    const uint8_t code = NameCode(g);
    const std::string codeText(1, char(code));
    const std::string rest(GroupName(g));
    const int c = g.groupClass;
    const uint8_t element = ElementOf(charged);
    if (element == 17 || element == 35 || element == 53) {
        const char* stem = element == 17 ? "chlor" : element == 35 ? "brom" : "iod";
        // A record that carries its own onium form (the halonium ions) gives
        // up its code with it.
        const std::string lead = code >= 149 && code <= 179 ? std::string(1, '\0') : codeText;
        // A sum of 2 gives "iodonium" for iodine, 3 puts the number 3 before "iodanium", and a
        // higher sum puts 5 there.
        if (e <= 2)
            g.name.Assign(lead + "\xFC" + stem + "onium\xFC!");
        else
            g.name.Assign(lead + "\xFC\xE0\x1F" + (e == 3 ? "3" : "5") + "\x22-" + stem + "anium\xFC!");
    } else if (rest == "%$-oxy") {
        g.name.Assign(codeText + "oxonium\xFC!");
    } else if (rest == "%isocyano" || c == 143) {
        g.name.Assign(codeText + "ammonium\xFC!");
        MakeSingleAtomGroup(g);
    } else if (InList(c, {172, 193, 194})) {
        g.name.Assign(codeText + "ammonium\xFC!");
        if (c == 172) MakeSingleAtomGroup(g);
    } else if (InList(c, {175, 179, 183})) {
        g.name.Assign(codeText + "oxonium\xFC!");
        if (c == 175) MakeSingleAtomGroup(g);
    } else if (InList(c, {176, 177, 178, 180, 181, 182, 185, 187, 189})) {
        // Chalcogen onium centres take the S, Se and Te rows of the table.
        const int row = InList(c, {176, 180, 185}) ? 0 : InList(c, {177, 181, 187}) ? 1 : 2;
        // These three classes add 2 before the choice of name: a sum of 1 becomes 3 and still
        // gives "sulfonium", while 2 becomes 4 and takes the "sulfanium" form.
        if (c >= 176 && c <= 178) {
            MakeSingleAtomGroup(g);
            e += 2;
        }
        const OniumName& o = kOniumNames[row];
        g.name.Assign(codeText + (e <= 3 ? o.upToThree : o.aboveThree));
    } else if (c == 195 || c == 196 || c == 197) {
        g.name.Assign(codeText + (c == 197 ? "diazenium%" : "hydrazinium%"));
        // Class 201 is above the minimum of 200 set at the end and so survives it. The charged
        // nitrogen becomes endAtom1 whatever order OrderEndAtoms had chosen.
        g.groupClass = 201;
        g.endAtom1 = uint8_t(charged);
        g.endAtom2 = 0;
        for (int a : FreeAtoms(g))
            if (a != charged) g.endAtom2 = uint8_t(a);
    } else if (c == 165 && rest == "guanidine%guanidino" && !g.attachmentCount && !g.parentAtom &&
               ImineNitrogenOf(g, charged)) {
        // The guanidinium ion, charged on its imino nitrogen ("guanidinium;
        // chloride"; IUPAC 2013, P-73.1.1.2). Its substituted ions
        // ("N,N'-dimethyl-guanidinium") stay refused: the name-to-structure
        // converter does not read them back yet.
        g.name.Assign(codeText + "guanidinium%guanidinio");
        // The return skips the raise to 200 below, so a guanidinium ion keeps its class.
        g.groupClass = 165;
        return true;
    } else if (code >= 149 && code <= 161) {
        // Records with these codes bring their own onium text, so the name is used without its
        // code byte.
        g.name.Assign(code == 159 ? std::string("sulfonium\xFC!sulfoniumylidyne") : rest);
    } else if (code >= 171 && code <= 179) {
        g.name.Assign(rest);
        if (code == 171) g.groupClass = 202;
        if (code == 172) g.groupClass = 197;
        if (code >= 173) g.groupClass = 195;
    } else if (code == 19 && e > 2) {
        g.name.Assign(codeText + "\xFC"
                                 "bismuthonium\xFC!");
    } else if (InList(code, {19, 20, 42, 44, 46})) {
        const std::string base = rest.size() > 1 ? rest.substr(1) : std::string();
        g.name.Assign(codeText + base + "ium\xFC!");
    } else {
        bool named = false;
        for (const OniumName& o : kOniumNames)
            if (o.code == code) {
                g.name.Assign(codeText + (e <= 3 ? o.upToThree : o.aboveThree));
                named = true;
            }
        if (!named) return false;
    }
    // At 200 or above the group is outside every range that CollectGroupsByClass is asked for; it
    // stays in the final list because it has been moved to front.
    g.groupClass = std::max<uint8_t>(g.groupClass, 200);
    return true;
}

bool NameOniumCentre(GroupRecord*& found, GroupRecord*& front) {
    EngineState& s = Engine();
    const int charged = s.ChargedAtom;
    // A charge on a ring atom belongs to no characteristic group. ChargedAtom goes back to 255,
    // the value this step started from, and the groups stay where they are.
    if (s.RingAtoms.Has(charged)) {
        s.ChargedAtom = 255;
        return true;
    }
    bool any = false;
    // Several records may hold the charged atom, and each one is renamed and moved. After a
    // removal link stays in place and already points at the next record. If a name fails midway,
    // some records are in front and the rest in found, so the caller frees both lists.
    for (GroupRecord** link = &found; *link;) {
        GroupRecord* g = *link;
        if (!HasAtom(*g, charged)) {
            link = &g->next;
            continue;
        }
        any = true;
        // A charged guanidine, amidine or urea has no onium form here:
        // refused rather than named as the neutral compound.
        if (!NameOniumGroup(*g, charged)) return false;
        *link = g->next;
        g->next = nullptr;
        AppendGroup(front, *g);
        delete g;
    }
    return any;
}

// Reads every record of the group section; false on a damaged dictionary or
// an unidentified group.
bool ScanGroupSection(GroupRecord*& found) {
    EngineState& s = Engine();
    int32_t start = 0, end = 0;
    if (!ReadGroupSectionBounds(start, end)) {
        Fail(kDamagedDictionary);
        return false;
    }
    s.DictionaryEntryStart = start;
    s.DictionaryRecord = end;
    s.DictionaryPosition = start;
    const bool ringAtoms = !s.RingAtoms.Empty();
    NamePart text;
    while (s.DictionaryPosition < end) {
        if (!ReadPatternRecord(text, s.DictionaryPosition, end)) return false;
        // Only the group's own atoms are compared, because PresentElements lists the elements
        // outside rings while the surroundings may be ring atoms. A record with an element the
        // molecule lacks is skipped before any matching.
        s.PatternElements.Clear();
        for (int p = 1; p <= s.Pattern.atomCount; ++p)
            if (s.Pattern.atoms[size_t(p)].kind <= 1)
                s.PatternElements.Add(s.Pattern.atoms[size_t(p)].element);
        if (!s.PatternElements.IsSubsetOf(s.PresentElements)) continue;
        // A group record holds its flag, its class and a name of at least
        // the mark that starts it.
        if (text.Size() < 3) {
            Fail(kDamagedDictionary);
            return false;
        }
        const uint8_t groupClass = text[1];
        const std::string_view name = text.View().substr(2);
        const bool unmultiplied = IsUnmultipliedAcidName(name.substr(1));
        // These names are left out when setAside is set. When one is matched in a run that allows
        // them, the matched flag below tells the caller so.
        if (unmultiplied && UnmultipliedAcids().setAside) continue;
        bool matched = false;
        for (int pass = ringAtoms ? 0 : 1; pass <= 1; ++pass) {
            s.GroupPass = uint8_t(pass);
            for (;;) {
                // The pattern is matched again until it fails, giving one record for each
                // occurrence in the molecule.
                const int consumedBefore = s.ConsumedAtoms.Count();
                if (!MatchGroupPattern(s.Target.count)) break;
                matched = true;
                AppendGroup(found, BuildGroupRecord(groupClass, name));
                // ErrorFlag comes from the class completion. It is cleared here so that it does
                // not spoil a later run. The record is already in found, which the caller frees.
                if (s.ErrorFlag) {
                    s.ErrorFlag = 0;
                    Fail(kUnidentifiedGroup);
                    return false;
                }
                // A pattern that consumes nothing would match for ever.
                if (s.ConsumedAtoms.Count() == consumedBefore) break;
            }
        }
        // Atoms consumed by this record are blocked before the next one is read, so an earlier
        // dictionary entry takes precedence over a later one that would fit the same atoms.
        if (matched) PrepareTarget();
        if (matched && unmultiplied) UnmultipliedAcids().matched = true;
    }
    return true;
}

void FreeBoth(GroupRecord*& a, GroupRecord*& b) {
    FreeGroupList(a);
    FreeGroupList(b);
}

} // namespace

UnmultipliedAcidRecords& UnmultipliedAcids() {
    // One shared object for the whole program. The scan reads setAside and sets matched but clears
    // neither, so both keep their values from one run to the next.
    static UnmultipliedAcidRecords flags;
    return flags;
}

bool IsUnmultipliedAcidName(std::string_view name) {
    std::string suffix(name.substr(0, name.find_first_of(kGroupSeparators)));
    // A name that begins with a separator has no suffix part, only a prefix, and so is never an
    // unmultiplied acid.
    if (suffix.empty()) return false;
    ChainSuffixForm(suffix);
    return MultipliedFormNotFormed(suffix);
}

bool PerceiveCharacteristicGroups() {
    EngineState& s = Engine();
    s.SymmetricGroupFlags.fill(0);
    s.GroupFlag = 0;
    s.PrincipalChainFlag = 0;
    FreeGroupList(s.GroupList);
    s.ConsumedAtoms.Clear();
    s.PresentElements.Clear();
    s.NGroupAtoms.Clear();
    s.AnionCarrierClass = 0;
    s.AnionCarrierAttached = 0;
    PrepareTarget();
    bool acyclic = false;
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (s.RingAtoms.Has(a)) continue;
        acyclic = true;
        s.PresentElements.Add(ElementOf(a));
        if (ElementOf(a) != 6) s.GroupFlag = 1;
    }
    // GroupFlag serves as a scratch flag in the loop above; its value is saved here before it is
    // reset.
    const bool hetero = s.GroupFlag != 0;
    s.GroupFlag = 0;

    GroupRecord* found = nullptr;
    GroupRecord* front = nullptr;
    // Without a hetero atom outside the rings the dictionary is not read. The charge step and the
    // final choice still run, on empty lists.
    if (acyclic && hetero) {
        // Ring atoms count as consumed from the start, so the scan's check for progress sees only
        // newly taken atoms.
        s.ConsumedAtoms = s.RingAtoms;
        if (!ScanGroupSection(found)) {
            FreeGroupList(found);
            return false;
        }
    }

    // The value 255 asks for the charges to be sorted out. The order matters: internal pairs are
    // cleared first, the remaining charges are counted, and only then is the ion named by its
    // sign.
    if (s.ChargedAtom == 255) {
        NormaliseZwitterions(found);
        bool negative = false;
        int ammonio = 0;
        if (!CountCharges(negative, ammonio)) {
            FreeGroupList(found);
            Fail(kChargesTooComplex);
            return false;
        }
        if (negative) {
            bool done = false;
            if (!NameAcidAnions(found, front, done)) {
                FreeBoth(found, front);
                Fail(kChargesTooComplex);
                return false;
            }
            // The name is already complete in NameText, so the choice of a principal group is
            // skipped.
            if (done) {
                FreeBoth(found, front);
                return true;
            }
        } else if (s.ChargedAtom &&
                   (!NameOniumCentre(found, front) || (ammonio && !NameAmmonioPrefix(found, ammonio)))) {
            FreeBoth(found, front);
            Fail(kChargesTooComplex);
            return false;
        }
    }

    // On a parent atom other than carbon this group loses its rank: class 0 sends it to the
    // unranked groups at the end of the list.
    for (GroupRecord* g = found; g; g = g->next)
        if (GroupName(*g) == "one@\xFC"
                             "aminooxy" &&
            g->parentAtom && g->parentAtom <= s.AtomCount && ElementOf(g->parentAtom) != 6)
            g->groupClass = 0;

    // ordered takes over the records of front, so the charged group leads the list ahead of every
    // ranked class. front must not be freed after this.
    GroupRecord* ordered = front;
    CollectGroupsByClass(found, ordered, 1, 122);
    CollectGroupsByClass(found, ordered, 123, 197);
    CollectUnrankedGroups(found, ordered);
    // The ranked and unranked groups have been appended to ordered, so the scan's own list can go.
    // ordered is handed to ChoosePrincipalGroup and is not freed here.
    FreeGroupList(found);
    return ChoosePrincipalGroup(ordered);
}

} // namespace tavlex
