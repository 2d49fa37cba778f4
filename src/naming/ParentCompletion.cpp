// Completion of the chosen parent: the principal groups attached and listed,
// a subordinate group at a chain end turned into oxo-type and simple prefixes
// (or the chain shortened by that carbon), and the chain numbered by lowest
// locants (IUPAC rule C-15.11: principal groups, multiple bonds, double
// bonds, triple bonds, then substituents).
#include <algorithm>
#include <string>
#include <vector>

#include "naming/GroupPerception.h"
#include "naming/ParentSelection.h"
#include "naming/PathServices.h"
#include "naming/RingClassification.h"
#include "naming/StructureChecks.h"

namespace tavlex {

namespace {

// Fixes up the shared Engine() state once a parent has been selected. CompleteParent first checks
// whether the principal group is itself the parent, then takes a ring or chain route, and finally
// reworks the groups by class. Attaching must come first, since it settles each parentAtom and
// fills NameParts from index 1; substituent flags, chain-end splitting and numbering build on
// that. Chain work is done on a copy of the first candidate and written back at the end. Bonds
// moved onto the parent are marked in the bond table with codes above 3, which later steps count.
uint8_t ElementOf(int atom) {
    return atom >= 1 && atom <= kMaxAtoms ? Engine().AtomElement[size_t(atom)] : uint8_t(0);
}

bool IsChalcogen(uint8_t e) {
    return e == 8 || e == 16 || e == 34 || e == 52;
}

// Caps the count at the 11 slots of the atom array, so loops bounded by it cannot index past the
// end.
int AtomCountOf(const GroupRecord& g) {
    return std::min<int>(g.atomCount, 11);
}

int AttachmentCountOf(const GroupRecord& g) {
    return std::min<int>(g.attachmentCount, 7);
}

bool HasAtom(const GroupRecord& g, int atom) {
    for (int i = 0; i < AtomCountOf(g); ++i)
        if (g.atoms[size_t(i)] == atom) return true;
    return false;
}

bool IsAttachment(const GroupRecord& g, int atom) {
    for (int i = 0; i < AttachmentCountOf(g); ++i)
        if (g.attachments[size_t(i)] == atom) return true;
    return false;
}

bool InList(const AtomText& list, int atom) {
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i] == atom) return true;
    return false;
}

bool InRange(int c, int lo, int hi) {
    return c >= lo && c <= hi;
}

// Classes that may be attached just once: AttachPrincipalGroups fails with 228 when such a group
// would be the second one.
bool MultipleSuffixClass(int c) {
    return InRange(c, 19, 25) || c == 148 || InRange(c, 166, 169) || c == 184 || c == 186 || c == 188 ||
           c == 190 || InRange(c, 195, 197);
}

// Classes SplitChainEndGroup will act on. A group it has turned into an oxo-type prefix gets class
// 0, which lies outside these ranges, so it is not picked up again.
bool ChainEndClass(int c) {
    return InRange(c, 1, 11) || InRange(c, 123, 127) || InRange(c, 144, 148) || InRange(c, 166, 169) ||
           c == 172 || c == 173 || InRange(c, 175, 178);
}

// Groups of these classes pass CountsOnParent without the test on their nitrogen.
bool ParentFormingClass(int c) {
    return c == 184 || c == 186 || c == 188 || c == 190 || InRange(c, 195, 197);
}

// The principal groups are the leading records of the list, as many as the first record's
// multiplicity says. A multiplicity of 0 counts as 1, and a shorter list gives fewer. The pointers
// refer to the list records themselves and do not outlive a rebuild of the list.
std::vector<GroupRecord*> PrincipalGroups() {
    const EngineState& s = Engine();
    std::vector<GroupRecord*> out;
    if (!s.GroupList) return out;
    const int m = std::max<int>(1, s.GroupList->multiplicity);
    for (GroupRecord* g = s.GroupList; g && int(out.size()) < m; g = g->next)
        out.push_back(g);
    return out;
}

// First subordinate group, or null when the list is empty or ends with the principal ones.
GroupRecord* AfterPrincipal() {
    const std::vector<GroupRecord*> p = PrincipalGroups();
    return p.empty() ? nullptr : p.back()->next;
}

// Replaces the text but keeps the first byte of the stored name, which is a code and not part of
// the text. An empty name gets a code of 0.
void SetName(GroupRecord& g, std::string_view name) {
    const uint8_t code = g.name.Empty() ? uint8_t(0) : g.name[0];
    g.name.Clear();
    g.name.Push(code);
    g.name.Append(name);
}

bool IsWholeGroupName(std::string_view name) {
    // Compares the complete text, with both alternatives and their separator, so a name that
    // merely contains one of these does not match. The literals are split where a following letter
    // could be read as part of the hex escape.
    return name == "carbodiimide%\xFC"
                   "iminomethyleneamino" ||
           name == "silanediamine%diaminosilanyl" ||
           name == "cyanamide%\xFC"
                   "cyanoamino";
}

// NameParts is filled from index 1 without gaps, so the first null entry ends the count. The bound
// is tested before the entry is read.
int NamePartsCount() {
    const EngineState& s = Engine();
    int n = 0;
    while (n < kMaxChain && s.NameParts[size_t(n + 1)])
        ++n;
    return n;
}

// Each moved bond adds three bytes to NameText: the old atom, the attachment and the former order.
// Readers must step through in threes.
void LogMovedBond(int a, int b, int order) {
    NameString& log = Engine().NameText;
    log.Push(uint8_t(a));
    log.Push(uint8_t(b));
    log.Push(uint8_t(order));
}

// Bonds from the group's nitrogens to its attachments move to newParent
// (codes 5 and 6 for single and double); the attachments are returned.
AtomSet RelinkNitrogenAttachments(GroupRecord& g, int newParent) {
    AtomSet out;
    bool nitrogen = false;
    for (int i = 0; i < AtomCountOf(g); ++i)
        nitrogen = nitrogen || ElementOf(g.atoms[size_t(i)]) == 7;
    // Without a nitrogen nothing is moved and the result is empty, so callers can use the returned
    // set as the list of attachments to drop.
    if (!nitrogen) return out;
    for (int k = 0; k < AttachmentCountOf(g); ++k)
        out.Add(g.attachments[size_t(k)]);
    for (int i = 0; i < AtomCountOf(g); ++i) {
        const int n = g.atoms[size_t(i)];
        if (ElementOf(n) != 7) continue;
        for (int k = 0; k < AttachmentCountOf(g); ++k) {
            const int r = g.attachments[size_t(k)];
            const int order = BondOrderOf(Bond(n, r));
            if (order == 1 || order == 2) {
                SetBond(newParent, r, uint8_t(order == 1 ? 5 : 6));
                LogMovedBond(n, r, order);
            }
            if (Bond(n, r)) SetBond(n, r, 0);
        }
    }
    return out;
}

// Keeps the group's atoms that are neither in drop nor the parent atom.
void KeepAtomsExcept(GroupRecord& g, const AtomSet& drop) {
    // Building in a zero-filled array clears the slots beyond the new count, which would otherwise
    // still hold former atoms.
    std::array<uint8_t, 11> kept{};
    int n = 0;
    for (int i = 0; i < AtomCountOf(g); ++i) {
        const int a = g.atoms[size_t(i)];
        if (!drop.Has(a) && a != g.parentAtom) kept[size_t(n++)] = uint8_t(a);
    }
    g.atoms = kept;
    g.atomCount = uint8_t(n);
}

// Tests whether the group touches the parent through its parent atom or one of its attachments. A
// touching atom counts at once with passNitrogen; otherwise it needs a group without parent atom,
// a singly bonded group nitrogen, a parent-forming class or a whole-group name.
bool CountsOnParent(const GroupRecord& g, const AtomText& parentAtoms, bool passNitrogen) {
    AtomSet set;
    set.Add(g.parentAtom);
    for (int k = 0; k < AttachmentCountOf(g); ++k)
        set.Add(g.attachments[size_t(k)]);
    for (size_t i = 0; i < parentAtoms.Size(); ++i) {
        const int a = parentAtoms[i];
        if (!set.Has(a)) continue;
        if (passNitrogen || g.parentAtom == 0 || GroupNitrogenSinglyBonded(a, g) ||
            ParentFormingClass(g.groupClass) || IsWholeGroupName(GroupName(g)))
            return true;
    }
    return false;
}

// The result is true for exactly one group on the parent, not for one or more: with two, the
// groups are to be attached as suffixes instead of one becoming the parent.
bool CountGroupsOnParent(const AtomText& parentAtoms) {
    int n = 0;
    for (const GroupRecord* g : PrincipalGroups())
        n += CountsOnParent(*g, parentAtoms, false);
    return n == 1;
}

// Searches the whole list, not just the principal groups, and stops at the first that counts. If
// none does, NameParts[1] stays as it was, which is why the caller tests it for null.
void MakeGroupParent(const AtomText& parentAtoms) {
    EngineState& s = Engine();
    for (GroupRecord* g = s.GroupList; g; g = g->next) {
        if (!CountsOnParent(*g, parentAtoms, g->marker == 'F')) continue;
        g->marker = 'Y';
        if (GroupName(*g) == "imine!imino") SetName(*g, "amine!amino");
        s.NameParts[1] = g;
        return;
    }
}

// Applies where the first attachment is a chalcogen outside the ring atoms. The second attachment
// is then dropped unless it is one of the group's own atoms.
void DropForeignSecondAttachment() {
    const EngineState& s = Engine();
    for (GroupRecord* g : PrincipalGroups()) {
        if (g->attachmentCount != 2) continue;
        const int first = g->attachments[0];
        if (!IsChalcogen(ElementOf(first)) || s.RingAtoms.Has(first)) continue;
        if (!HasAtom(*g, g->attachments[1])) g->attachmentCount = 1;
    }
}

// Principal groups onto parent atoms, listed in NameParts; false on failure.
bool AttachPrincipalGroups(const AtomText& parentAtoms, int mode, int& kind, int& attachedOut) {
    EngineState& s = Engine();
    int attached = 0;
    for (GroupRecord* g : PrincipalGroups()) {
        // A multi group may sit on the parent through its parent atom or through an attachment;
        // other groups can match by parent atom alone.
        const bool multi = g->marker == 'M' && g->groupClass != 194;
        std::vector<int> set{g->parentAtom};
        if (multi)
            for (int k = 0; k < AttachmentCountOf(*g); ++k)
                set.push_back(g->attachments[size_t(k)]);
        int a = 0;
        // Goes through the parent's atoms in their own order, so when several candidates lie on
        // the parent the earliest position wins.
        for (size_t i = 0; i < parentAtoms.Size() && !a; ++i) {
            const int p = parentAtoms[i];
            if (std::find(set.begin(), set.end(), p) == set.end()) continue;
            if (multi && g->groupClass == 193 && !GroupNitrogenSinglyBonded(p, *g)) continue;
            a = p;
        }
        if (!a) {
            // A chain group that is not on this chain gets its saved parent atom back.
            if (mode == 2) g->parentAtom = g->parentAtomCopy;
            continue;
        }
        ++attached;
        if (attached > 1 && MultipleSuffixClass(g->groupClass)) {
            Fail(228);
            return false;
        }
        // For a group that is not multi this empties the set, since a is its parent atom, and the
        // rebuilding below is skipped. For a multi group the atoms left over are the links that
        // did not win; they become substituents.
        std::erase(set, a);
        g->parentAtom = uint8_t(a);
        if (!set.empty()) {
            for (int x : set) {
                // Code 4 is a temporary mark for a link still to be moved. The loop over j below
                // turns it into 5 or 6 according to the bond that the group's leading atom had.
                SetBond(a, x, 4);
                AtomSet drop;
                drop.Add(x);
                const uint8_t keepParent = g->parentAtom;
                // KeepAtomsExcept also removes the parent atom. Setting it to 0 for the call
                // leaves a in the list, and the value is restored afterwards.
                g->parentAtom = 0;
                KeepAtomsExcept(*g, drop);
                g->parentAtom = keepParent;
                for (size_t i = 0; i < s.PrincipalAtoms.Size(); ++i)
                    if (s.PrincipalAtoms[i] == x) {
                        // The atom x now hangs on the group as a substituent, so it no longer
                        // counts among the principal atoms.
                        s.PrincipalAtoms.Erase(i);
                        break;
                    }
            }
            g->attachmentCount = 0;
            int first = 0;
            for (int i = 0; i < AtomCountOf(*g); ++i) {
                const int b = g->atoms[size_t(i)];
                // The first nitrogen or silicon goes to slot 0. The others follow in ascending
                // order together with the losing links, with duplicates removed and the array
                // limit of 11 respected.
                if (!first && (ElementOf(b) == 7 || ElementOf(b) == 14))
                    first = b;
                else
                    set.push_back(b);
            }
            std::sort(set.begin(), set.end());
            set.erase(std::unique(set.begin(), set.end()), set.end());
            g->atomCount = 0;
            if (first) g->atoms[g->atomCount++] = uint8_t(first);
            for (int b : set)
                if (g->atomCount < 11) g->atoms[g->atomCount++] = uint8_t(b);
            for (int j = 1; j <= s.AtomCount; ++j) {
                if (Bond(a, j) != 4 || !first) continue;
                const int order = BondOrderOf(Bond(first, j));
                if (order == 1 || order == 2) {
                    // If first was singly bonded to j, the bond from a to j becomes 5, the log
                    // receives first, j and 1, and the old bond is cleared; a double bond gives 6
                    // and 2.
                    SetBond(a, j, uint8_t(order == 1 ? 5 : 6));
                    LogMovedBond(first, j, order);
                }
                SetBond(first, j, 0);
            }
        }
        s.NameParts[size_t(attached)] = g;
        if (CheckOniumGroup(*g)) return false;
    }
    if (mode == 0) {
        kind = attached >= 2 ? kRingByGroups : kRingWithGroup;
    } else {
        kind = attached >= 2 ? kChainByGroups : kChainWithGroup;
        // With no subordinate group behind the principal ones the reported count is 0, which makes
        // the caller skip chain-end splitting. The kind was already taken from the true count.
        if (!AfterPrincipal()) attached = 0;
    }
    attachedOut = attached;
    return true;
}

// Requires one substituent flag for each atom. Bond codes are read again from the bond table in
// the new direction instead of being turned round.
void ReverseChain(ChainCandidate& c) {
    AtomText atoms, flags;
    for (size_t i = c.atoms.Size(); i > 0; --i) {
        atoms.Push(c.atoms[i - 1]);
        flags.Push(c.substituted[i - 1]);
    }
    c.atoms = atoms;
    c.substituted = flags;
    c.bondCodes.Clear();
    for (size_t i = 0; i + 1 < c.atoms.Size(); ++i)
        c.bondCodes.Push(Bond(c.atoms[i], c.atoms[i + 1]));
}

// After this call PrincipalAtoms holds the locants 1 to n of the chain, no longer atom numbers.
void ChainLocantList(const ChainCandidate& c) {
    AtomText& out = Engine().PrincipalAtoms;
    out.Clear();
    for (size_t i = 0; i < c.atoms.Size(); ++i)
        out.Push(uint8_t(i + 1));
}

// A new prefix group for what is left of a split chain-end group.
bool NameSplitRemainder(GroupRecord& fresh, const GroupRecord& g, uint8_t xElement) {
    const int c = g.groupClass;
    // The element is reported only when the remainder is a single atom. An oxygen that brings its
    // attachment along gives two atoms and so 0, which passes over the hydroxy branch and reaches
    // the oxy one.
    auto remainingElement = [&]() -> int { return fresh.atomCount == 1 ? ElementOf(fresh.atoms[0]) : 0; };
    const int e = remainingElement();
    std::string name;
    if (InRange(c, 144, 148)) {
        name = "%amino";
    } else if (InRange(c, 166, 169)) {
        name = "%hydrazino";
    } else if (c == 175) {
        name = fresh.attachmentCount ? "%oxy" : "%hydroxy";
    } else if (InRange(c, 1, 11) && IsChalcogen(uint8_t(e))) {
        name = e == 8 ? "%hydroxy" : e == 16 ? "%mercapto" : e == 34 ? "%selanyl" : "%tellanyl";
    } else if (c == 2 || c == 5) {
        name = fresh.attachmentCount ? "%peroxy" : "%hydroperoxy";
    } else if (c == 1 || c == 8 || (c == 3 && xElement == 16)) {
        // Class 3 has one oxygen and one sulfur to share out. If the sulfur became the oxo-type
        // atom the oxygen is left as oxy; if the oxygen did, the sulfur is left as sulfanyl.
        name = "%oxy";
    } else if (c == 4 || c == 9 || (c == 3 && xElement == 8)) {
        name = "%sulfanyl";
    } else if (c == 10) {
        name = "%selanyl";
    } else if (c == 11) {
        name = "%tellanyl";
    } else if (InRange(c, 123, 127) && (e == 9 || e == 17 || e == 35 || e == 53)) {
        name = e == 9 ? "%fluoro" : e == 17 ? "%chloro" : e == 35 ? "%bromo" : "%iodo";
    } else {
        const std::string_view whole = GroupName(g);
        // The remaining classes are named from the text behind the hash mark by taking off an acyl
        // tail: azidocarbonyl becomes azido.
        const size_t hash = whole.find('#');
        if (hash == std::string_view::npos) return false;
        const std::string_view part = whole.substr(hash + 1);
        static constexpr const char* kStems[6] = {
            "azido", "isocyanato", "isothiocyanato", "isoselenocyanato", "isotellurocyanato", "isocyano"};
        static constexpr const char* kTails[5] = {"carbonyl", "thiocarbonyl", "selenocarbonyl",
                                                  "tellurocarbonyl", "carbonimidoyl"};
        for (const char* stem : kStems)
            for (const char* tail : kTails)
                if (part == std::string(stem) + tail) name = std::string("%") + stem;
        // Names the pseudohalide table does not cover would leave an empty
        // prefix: the group is reported as unidentified instead.
        if (name.empty()) return false;
    }
    // Copied first so that SetName finds and keeps the leading code byte of the original group.
    fresh.name = g.name;
    SetName(fresh, name);
    return true;
}

// The chain-end group on the end atom: oxo-type prefix on the end carbon and
// a new group for the rest, or the end carbon leaves the chain.
bool SplitChainEndGroup(ChainCandidate& chain, int whichEnd, bool force, std::vector<GroupRecord>& added) {
    // Works on the front for whichEnd 1 and on the back otherwise. True also covers the cases with
    // nothing to do; false follows a failure to name the remainder. New groups go into added, not
    // into the list.
    EngineState& s = Engine();
    if (chain.atoms.Empty()) return true;
    const int end = whichEnd == 1 ? chain.atoms[0] : chain.atoms[chain.atoms.Size() - 1];
    GroupRecord* g = AfterPrincipal();
    // The end atom must be one of the group's own atoms. If it is merely an attachment, the group
    // lies beyond the chain and does not end it.
    for (; g; g = g->next)
        if (ChainEndClass(g->groupClass) && HasAtom(*g, end) && !IsAttachment(*g, end)) break;
    if (!g) return true;
    const int c = g->groupClass;
    if (InRange(c, 8, 11) && g->attachmentCount)
        for (int i = 0; i < AtomCountOf(*g) && !force; ++i) {
            // An imidic nitrogen that carries an attachment forces the split; the group is then
            // divided at the end carbon instead of shortening the chain.
            const int n = g->atoms[size_t(i)];
            if (ElementOf(n) != 7 || IsAttachment(*g, n)) continue;
            for (int k = 0; k < AttachmentCountOf(*g); ++k)
                if (Bond(n, g->attachments[size_t(k)])) force = true;
        }
    if (c == 127 && g->attachmentCount) force = true;
    if ((c == 172 || c == 173) && chain.atoms.Size() == 2) force = true;
    if (c == 175) force = true;
    // Comes last so that it overrides the tests above. AcidBesideAmide looks for a group that
    // still has class 144, and a split would set that class to 0.
    if (s.NameParts[1] && s.NameParts[1]->groupClass == 1 && c == 144) force = false;

    int x = 0;
    // Seeks the atom that can become an oxo-type prefix: a doubly bonded nitrogen or chalcogen, or
    // a triply bonded nitrogen when forced. A larger group that is not forced skips the search and
    // so shortens the chain.
    if (g->atomCount == 2 || force)
        for (int i = 0; i < AtomCountOf(*g) && !x; ++i) {
            const int a = g->atoms[size_t(i)];
            const uint8_t e = ElementOf(a);
            const int order = BondOrderOf(Bond(end, a));
            if (order == 2 && (e == 7 || e == 8 || e == 16 || e == 34 || e == 52)) x = a;
            if (force && order == 3 && e == 7) x = a;
        }
    if (!x) {
        // The end carbon belongs to the group: the chain is shortened.
        if (chain.atoms.Size() < 2) return true;
        if (whichEnd == 1) {
            chain.atoms.Erase(0);
            chain.bondCodes.Erase(0);
            chain.substituted.Erase(0);
            // The removed carbon is now a substituent on the new end atom, whose flag must say so
            // for the numbering by substituents.
            chain.substituted.At(0) = 1;
        } else {
            chain.atoms.PopBack();
            chain.bondCodes.PopBack();
            chain.substituted.PopBack();
            chain.substituted.At(chain.substituted.Size() - 1) = 1;
        }
        return true;
    }
    const uint8_t xElement = ElementOf(x);
    // Two-atom groups leave nothing behind, and a triple bond takes the nitrilo names, so neither
    // needs a second record.
    if (g->atomCount > 2 && BondOrderOf(Bond(end, x)) == 2) {
        GroupRecord fresh;
        if (InRange(c, 8, 11)) {
            // In classes 8 to 11 the remainder is the last chalcogen that is neither x nor an
            // attachment, together with the first attachment bonded to it.
            int last = 0;
            for (int i = 0; i < AtomCountOf(*g); ++i) {
                const int a = g->atoms[size_t(i)];
                if (a != end && a != x && !IsAttachment(*g, a) && IsChalcogen(ElementOf(a))) last = a;
            }
            if (last) fresh.atoms[fresh.atomCount++] = uint8_t(last);
            for (int k = 0; k < AttachmentCountOf(*g) && last; ++k)
                if (Bond(last, g->attachments[size_t(k)])) {
                    fresh.atoms[fresh.atomCount++] = g->attachments[size_t(k)];
                    fresh.attachments[0] = g->attachments[size_t(k)];
                    fresh.attachmentCount = 1;
                    break;
                }
        } else {
            for (int i = 0; i < AtomCountOf(*g); ++i) {
                const int a = g->atoms[size_t(i)];
                if (a == end || a == x) continue;
                // The attachment of a class 127 group stays with the nitrogen that turns into the
                // imino prefix, so the new group must not list it too.
                if (c == 127 && g->attachmentCount && a == g->attachments[0]) continue;
                fresh.atoms[fresh.atomCount++] = uint8_t(a);
            }
            if (c != 127) {
                fresh.attachments = g->attachments;
                fresh.attachmentCount = g->attachmentCount;
            }
        }
        fresh.parentAtom = uint8_t(end);
        fresh.parentAtomCopy = uint8_t(end);
        fresh.multiplicity = 1;
        if (InRange(c, 166, 169)) {
            fresh.groupClass = uint8_t(c);
            fresh.order = g->order;
            fresh.endAtom1 = g->endAtom1;
            fresh.endAtom2 = g->endAtom2;
        }
        if (!NameSplitRemainder(fresh, *g, xElement)) {
            Fail(270);
            return false;
        }
        added.push_back(fresh);
    }
    // The group itself becomes the oxo-type prefix on the end carbon.
    const int firstAttachment = g->attachmentCount ? g->attachments[0] : 0;
    // Found before the atom array is cleared, because the class 173 name needs this oxygen in slot
    // 1.
    int oxygen = 0;
    for (int i = 0; i < AtomCountOf(*g); ++i)
        if (ElementOf(g->atoms[size_t(i)]) == 8 && g->atoms[size_t(i)] != x) oxygen = g->atoms[size_t(i)];
    const bool withAttachment = (InRange(c, 8, 11) || c == 127) && g->attachmentCount;
    g->atoms.fill(0);
    g->atoms[0] = uint8_t(x);
    g->atomCount = 1;
    if (withAttachment) g->atoms[g->atomCount++] = uint8_t(firstAttachment);
    if (c == 172) {
        SetName(*g, "%nitrilo");
    } else if (c == 173) {
        SetName(*g, "%oxynitrilo");
        if (oxygen) {
            g->atoms[1] = uint8_t(oxygen);
            g->atomCount = 2;
        }
    } else {
        SetName(*g, xElement == 7    ? "%imino"
                    : xElement == 8  ? "%oxo"
                    : xElement == 16 ? "%thioxo"
                    : xElement == 34 ? "%selenoxo"
                                     : "%telluroxo");
    }
    // The former parent atom is kept in the copy, while the prefix itself now sits on the end
    // carbon.
    g->parentAtomCopy = g->parentAtom;
    g->parentAtom = uint8_t(end);
    g->order = 0;
    g->groupClass = 0;
    g->endAtom1 = 0;
    g->endAtom2 = 0;
    return true;
}

// Mode 3 text: 44 less the number of moved amine links at each position.
AtomText AmineLinkText(const ChainCandidate& c, bool reverse) {
    const EngineState& s = Engine();
    AtomText out;
    const size_t n = c.atoms.Size();
    for (size_t r = 0; r < n; ++r) {
        const int atom = c.atoms[reverse ? n - 1 - r : r];
        int links = 0;
        // Codes above 3 are the moved links written by the relinking steps. Two links give 42 and
        // none gives 44, so a position with more links has the smaller value; the cap keeps the
        // subtraction from going below 0.
        for (int j = 1; j <= s.AtomCount; ++j)
            links += Bond(atom, j) > 3;
        out.Push(uint8_t(44 - std::min(links, 44)));
    }
    return out;
}

bool BenzeneLike(const RingParent* r) {
    return r && r->atomList.Size() == 6 && !r->assemblyFlag && r->doubleBonds == 3 && r->singleBonds == 3 &&
           r->ringClass == kCarbocycle;
}

bool RingHasSingleNitrogen(const RingParent& r, int& nitrogen) {
    // Cleared before the early exit, so the output is defined in every case, but it identifies the
    // sole ring nitrogen only when the function returns true.
    nitrogen = 0;
    if (r.doubleBonds == 0 || r.tripleBonds) return false;
    int carbons = 0, nitrogens = 0;
    for (size_t i = 0; i < r.atomList.Size(); ++i) {
        const uint8_t e = ElementOf(r.atomList[i]);
        carbons += e == 6;
        if (e == 7) {
            ++nitrogens;
            nitrogen = r.atomList[i];
        }
    }
    // With one nitrogen and the remaining atoms carbon, a six-membered ring must show five
    // carbons; any other element breaks the sum.
    return int(r.atomList.Size()) == carbons + 1 && nitrogens == 1;
}

// Cuts a methyl off the middle of a three-atom chain and records this in AssemblyFlags[1]. It acts
// only when the middle atom alone is flagged as substituted and the branch is a single carbon with
// no further neighbours outside the chain.
void DetachIsoMethyl(const ChainCandidate& chain) {
    EngineState& s = Engine();
    if (chain.atoms.Size() != 3 || chain.substituted.Size() != 3 || chain.substituted[0] != 0 ||
        chain.substituted[1] != 1 || chain.substituted[2] != 0)
        return;
    const int middle = chain.atoms[1];
    int outside = 0, count = 0;
    for (int j = 1; j <= s.AtomCount; ++j) {
        if (!Bond(middle, j) || InList(chain.atoms, j) || s.RingAtoms.Has(j)) continue;
        ++count;
        // Neighbours of any bond order are counted, but only a single bond sets outside, so a
        // doubly bonded branch ends in the return below.
        if (BondOrderOf(Bond(middle, j)) == 1) outside = j;
    }
    if (count != 1 || !outside || ElementOf(outside) != 6) return;
    for (int j = 1; j <= s.AtomCount; ++j)
        if (j != middle && Bond(outside, j) && !InList(chain.atoms, j)) return;
    s.AssemblyFlags[1] = 1;
    SetBond(middle, outside, 0);
}

bool CodesAre(const ChainCandidate& c, std::initializer_list<int> codes) {
    if (c.bondCodes.Size() != codes.size()) return false;
    size_t i = 0;
    for (int code : codes)
        if (c.bondCodes[i++] != code) return false;
    return true;
}

// Whether the principal group's retained acid name applies.
bool RetainedAcidParent(int kind, const ChainCandidate* chain, int n) {
    // Reads NameParts[1] without a test, so at least one group must be listed. It is not a pure
    // query: for one group on a chain with codes 1 and 1 it may also detach the middle methyl.
    const EngineState& s = Engine();
    const int c = s.NameParts[1]->groupClass;
    const RingParent* ring = s.ParentRing;
    const bool ringParent = kind == kRingWithGroup || kind == kRingByGroups;
    if ((n == 1 || n == 2) && InRange(c, 144, 147)) {
        if (ringParent) {
            if (BenzeneLike(ring)) return true;
            int nitrogen = 0;
            if (ring && ring->ringClass == kSmallHeteroMonocycle && n == 1 &&
                RingHasSingleNitrogen(*ring, nitrogen)) {
                AtomText path;
                // The distance from the ring nitrogen to the atom bearing the group decides: path
                // sizes of 3 and 4 qualify, while closer or more distant positions do not.
                ShortestPath(nitrogen, s.NameParts[1]->parentAtom, path);
                return path.Size() == 3 || path.Size() == 4;
            }
            return false;
        }
        if (!chain) return false;
        // The list length fixes the chain length: one code means two atoms, three codes four
        // atoms. The pair 1 and 2 is given in both directions because the chain has not been
        // normalised to one of them.
        if (CodesAre(*chain, {1}) || CodesAre(*chain, {1, 2}) || CodesAre(*chain, {2, 1}) ||
            CodesAre(*chain, {1, 1, 1}))
            return true;
        if (CodesAre(*chain, {1, 1})) {
            if (n == 1) DetachIsoMethyl(*chain);
            return true;
        }
        return false;
    }
    if (n == 1 && c == 149)
        return (kind == kRingWithGroup && BenzeneLike(ring)) ||
               (kind == kChainWithGroup && chain && chain->atoms.Size() == 1);
    return false;
}

// Spreads several class 193 groups that share one carbon over new carbons when more than one has
// attachments. The group with the most attachments keeps the original carbon, and the others
// follow in falling order.
void AmineCarbons(ChainCandidate& chain) {
    EngineState& s = Engine();
    const std::vector<GroupRecord*> groups = PrincipalGroups();
    const int c = chain.atoms[0];
    int withAttachments = 0, w = 0;
    for (const GroupRecord* g : groups)
        if (g->attachmentCount) {
            ++withAttachments;
            w = std::max<int>(w, g->attachmentCount);
        }
    if (withAttachments > 1) {
        for (GroupRecord* g : groups)
            if (g->attachmentCount == w) {
                // Class 0 serves as a mark for groups already placed; the last loop sets all of
                // them back to 193.
                g->groupClass = 0;
                break;
            }
        // With attachment counts 2, 1 and 0 the first group stays, the second gets one new carbon
        // and the third another, so the chain grows to three atoms.
        for (int count = w; count >= 0; --count)
            for (GroupRecord* g : groups) {
                if (g->groupClass == 0 || g->attachmentCount != count) continue;
                if (s.AtomCount >= kMaxAtoms) {
                    Fail(212);
                    return;
                }
                if (chain.atoms.Size() >= size_t(kMaxChain)) {
                    Fail(226);
                    return;
                }
                // The new atom takes the next free number. The limits are tested beforehand
                // because the per-atom arrays are indexed with it.
                const int fresh = ++s.AtomCount;
                s.AtomElement[size_t(fresh)] = 6;
                s.AtomChargeValence[size_t(fresh)] = 0;
                int neighbours = 0;
                const int last = chain.atoms[chain.atoms.Size() - 1];
                for (int j = 1; j < fresh; ++j)
                    neighbours += Bond(last, j) != 0;
                if (neighbours >= 2) s.ChainFlagC = 1;
                chain.atoms.Push(uint8_t(fresh));
                chain.bondCodes.Push(1);
                for (int i = 0; i < AtomCountOf(*g); ++i) {
                    const int a = g->atoms[size_t(i)];
                    // Each bond from the old carbon to this group goes to the new one with its
                    // code unchanged; the parent atom, attachments and atom list are then
                    // renumbered to match.
                    if (const uint8_t code = Bond(c, a)) {
                        SetBond(fresh, a, code);
                        SetBond(c, a, 0);
                    }
                }
                if (g->parentAtom == c) g->parentAtom = uint8_t(fresh);
                for (int i = 0; i < AttachmentCountOf(*g); ++i)
                    if (g->attachments[size_t(i)] == c) g->attachments[size_t(i)] = uint8_t(fresh);
                for (int i = 0; i < AtomCountOf(*g); ++i)
                    if (g->atoms[size_t(i)] == c) g->atoms[size_t(i)] = uint8_t(fresh);
                g->groupClass = 0;
            }
    }
    for (GroupRecord* g : groups)
        g->groupClass = 193;
}

void ChainParentWithGroups(int& k) {
    EngineState& s = Engine();
    if (!s.ChainCandidateList) return;
    // A copy, so that an early return leaves the candidate's atoms, codes and flags in the list
    // untouched, although bonds and groups may already have changed.
    ChainCandidate chain = *s.ChainCandidateList;
    const std::vector<GroupRecord*> groups = PrincipalGroups();
    const int firstClass = s.GroupList ? s.GroupList->groupClass : 0;
    if (firstClass == 193 && chain.atoms.Size() == 1) {
        s.AssemblyFlags[3] = 1;
        AmineCarbons(chain);
        if (s.ErrorFlag) return;
    }
    if (firstClass == 193 && chain.atoms.Size() >= 2 && chain.atoms.Size() <= size_t(kMaxChain)) {
        int atoms = 0;
        for (const GroupRecord* g : groups)
            atoms += g->atomCount;
        if (atoms == 5) s.AssemblyFlags[4] = 1;
    }
    int attached = 0;
    if (!AttachPrincipalGroups(chain.atoms, 2, k, attached)) {
        s.ErrorFlag = 1;
        return;
    }
    // Substituent flags against the listed groups.
    const int n = NamePartsCount();
    // Attaching has moved bonds and parent atoms, so the flags of the selected candidate no longer
    // hold and are worked out again from the bond table.
    chain.substituted.Clear();
    for (size_t i = 0; i < chain.atoms.Size(); ++i) {
        uint8_t flag = 0;
        for (int b = 1; b <= s.AtomCount && !flag; ++b) {
            if (!Bond(chain.atoms[i], b) || InList(chain.atoms, b)) continue;
            bool groupAtom = false;
            // A neighbour that belongs to a listed group is part of the suffix and does not make
            // the position substituted, unless it is an attachment of that group.
            for (int p = 1; p <= n; ++p)
                groupAtom = groupAtom || (HasAtom(*s.NameParts[size_t(p)], b) &&
                                          !IsAttachment(*s.NameParts[size_t(p)], b));
            if (!groupAtom) flag = 1;
        }
        chain.substituted.Push(flag);
    }
    AtomSet principalAtoms;
    for (int p = 1; p <= n; ++p)
        principalAtoms.Add(s.NameParts[size_t(p)]->parentAtom);
    // Subordinate groups ending the chain.
    if (chain.atoms.Size() >= 2 && attached >= 1 && AfterPrincipal()) {
        // On a two-atom chain whose other end carries a chain-end class, shortening would leave a
        // single carbon, so the split is forced.
        const bool force =
            chain.atoms.Size() == 2 && attached == 1 && ChainEndClass(s.NameParts[1]->groupClass);
        std::vector<GroupRecord> added;
        // An end is examined only if it is substituted and bears no principal group, so a carbon
        // holding the suffix cannot leave the chain here.
        if (!principalAtoms.Has(chain.atoms[0]) && chain.substituted[0] == 1 &&
            !SplitChainEndGroup(chain, 1, force, added))
            return;
        // Taken anew because the first call may have shortened the chain.
        const size_t last = chain.atoms.Size() - 1;
        if (!principalAtoms.Has(chain.atoms[last]) && chain.substituted[last] == 1 &&
            !SplitChainEndGroup(chain, 0, force, added))
            return;
        // Added after both ends are done, so the search at the second end sees only the groups
        // that were there before.
        for (const GroupRecord& g : added)
            AppendGroup(s.GroupList, g);
    }
    // Class 191: the chain runs from the first to the last principal group.
    if (n && s.NameParts[1]->groupClass == 191 && k == kChainByGroups && chain.atoms.Size() >= 2) {
        // The chain size serves as "none found" for from. With six atoms and principal groups at
        // indices 1 and 4, the cut keeps four atoms and three bond codes, and both new ends are
        // flagged because the removed carbons are now substituents.
        size_t from = chain.atoms.Size(), to = 0;
        for (size_t i = 0; i < chain.atoms.Size(); ++i)
            if (principalAtoms.Has(chain.atoms[i])) {
                from = std::min(from, i);
                to = i;
            }
        if (from < chain.atoms.Size()) {
            if (from == to) {
                if (from != 0) chain.substituted.At(0) = 1;
            } else {
                ChainCandidate cut;
                for (size_t i = from; i <= to; ++i) {
                    cut.atoms.Push(chain.atoms[i]);
                    cut.substituted.Push(chain.substituted[i]);
                    if (i < to) cut.bondCodes.Push(chain.bondCodes[i]);
                }
                if (from > 0) cut.substituted.At(0) = 1;
                if (to + 1 < chain.atoms.Size()) cut.substituted.At(cut.substituted.Size() - 1) = 1;
                cut.score = chain.score;
                chain.atoms = cut.atoms;
                chain.bondCodes = cut.bondCodes;
                chain.substituted = cut.substituted;
            }
        }
    }
    if (chain.atoms.Size() == 1) {
        s.PrincipalAtoms.Clear();
        s.PrincipalAtoms.Push(1);
        chain.numberingTie = 1;
        chain.score = 1;
    } else {
        AtomSet multiple, doubles, triples;
        multiple.Add(2);
        multiple.Add(3);
        doubles.Add(2);
        triples.Add(3);
        chain.numberingTie = 0;
        chain.score = 0;
        // Each call returns 1 on a tie and 0 once it has fixed a direction, so the next criterion
        // is tried only while the earlier ones tie. The order of the calls is therefore the order
        // of precedence.
        if (NumberChain(chain, 0, principalAtoms) && NumberChain(chain, 1, multiple) &&
            NumberChain(chain, 1, doubles) && NumberChain(chain, 1, triples) &&
            NumberChain(chain, 2, AtomSet{})) {
            int onChain = 0;
            for (size_t i = 0; i < chain.atoms.Size(); ++i)
                onChain += principalAtoms.Has(chain.atoms[i]);
            // Reached only when both directions are equal in every criterion. Exactly two
            // principal atoms then set the score, and the moved amine links settle the direction
            // if the lead group is of class 193.
            if (onChain == 2) chain.score = 1;
            chain.numberingTie = 1;
            NumberChain(chain, 3, AtomSet{});
        }
        if (s.AssemblyFlags[3]) chain.score = 1;
    }
    // The whole record is overwritten by the copy, and the link to the following candidates is put
    // back explicitly.
    ChainCandidate* next = s.ChainCandidateList->next;
    *s.ChainCandidateList = chain;
    s.ChainCandidateList->next = next;
}

// The same numbering without the step for principal groups and without the amine step. A full tie
// is recorded, and a one-atom chain just receives the locant 1.
void ChainParentWithoutGroups() {
    EngineState& s = Engine();
    if (!s.ChainCandidateList) return;
    ChainCandidate chain = *s.ChainCandidateList;
    chain.numberingTie = 0;
    chain.score = 0;
    if (chain.atoms.Size() >= 2) {
        AtomSet multiple, doubles, triples;
        multiple.Add(2);
        multiple.Add(3);
        doubles.Add(2);
        triples.Add(3);
        if (NumberChain(chain, 1, multiple) && NumberChain(chain, 1, doubles) &&
            NumberChain(chain, 1, triples) && NumberChain(chain, 2, AtomSet{}))
            chain.numberingTie = 1;
    } else {
        s.PrincipalAtoms.Clear();
        s.PrincipalAtoms.Push(1);
    }
    ChainCandidate* next = s.ChainCandidateList->next;
    *s.ChainCandidateList = chain;
    s.ChainCandidateList->next = next;
}

// Class 1 beside a single class-144 group on the same benzene ring or short
// chain: the amide's nitrogen is counted with the chain.
void AcidBesideAmide(int k) {
    EngineState& s = Engine();
    ChainCandidate* chain = s.ChainCandidateList;
    AtomSet candidates;
    const RingParent* ring = s.ParentRing;
    if (k == kRingWithGroup && BenzeneLike(ring)) {
        for (size_t i = 0; i < ring->atomList.Size(); ++i)
            candidates.Add(ring->atomList[i]);
    } else if (k == kChainWithGroup && chain &&
               (chain->atoms.Size() == 1 || CodesAre(*chain, {1}) || CodesAre(*chain, {1, 1}))) {
        // On a chain just the two end atoms can bear the amide; a one-atom chain adds the same
        // atom twice.
        candidates.Add(chain->atoms[0]);
        candidates.Add(chain->atoms[chain->atoms.Size() - 1]);
    } else {
        return;
    }
    GroupRecord* amide = nullptr;
    int found = 0;
    for (GroupRecord* g = s.GroupList; g; g = g->next)
        if (g->groupClass == 144 && candidates.Has(g->parentAtom)) {
            amide = g;
            ++found;
        }
    // The merge needs exactly one amide at these positions. The keptApart flag, set outside this
    // function, suppresses it.
    if (found != 1 || AmicAcidGroups().keptApart) return;
    AmicAcidGroups().formed = true;
    GroupRecord& g = *amide;
    s.AssemblyState = 2;
    int h = 0;
    // Takes the first group atom singly bonded to the carbon; a doubly bonded oxygen is passed
    // over.
    for (int i = 0; i < AtomCountOf(g) && !h; ++i)
        if (BondOrderOf(Bond(g.atoms[size_t(i)], g.parentAtom)) == 1) h = g.atoms[size_t(i)];
    if (!h) return;
    if (k == kRingWithGroup) {
        if (g.attachmentCount) RelinkNitrogenAttachments(g, g.parentAtom);
        SetBond(g.parentAtom, h, 0);
        AtomText path;
        ShortestPath(g.parentAtom, s.NameParts[1]->parentAtom, path);
        // On a ring the state becomes the size of the path between the two bearing atoms,
        // replacing the 2 set above. For paths shorter than 4 the ring name is replaced by the
        // number of the atom that bore the amide.
        s.AssemblyState = uint8_t(path.Size());
        if (path.Size() < 4) {
            s.ParentRing->name.Clear();
            s.ParentRing->name.Push(g.parentAtom);
        }
    } else {
        const bool atEnd = chain->atoms[chain->atoms.Size() - 1] == g.parentAtom;
        if (atEnd) {
            // The nitrogen becomes the last chain member, so atoms, codes, flags and locants all
            // grow by one: locants 1 and 2 are followed by 3.
            chain->atoms.Push(uint8_t(h));
            chain->bondCodes.Push(1);
            chain->substituted.Push(g.attachmentCount ? 1 : 0);
            s.PrincipalAtoms.Push(uint8_t(s.PrincipalAtoms.Back() + 1));
        } else {
            chain->atoms.Insert(0, uint8_t(h));
            chain->bondCodes.Insert(0, 1);
            chain->substituted.Insert(0, g.attachmentCount ? 1 : 0);
            s.PrincipalAtoms.Insert(0, uint8_t(s.PrincipalAtoms[0] + 1));
        }
        if (g.attachmentCount) RelinkNitrogenAttachments(g, h);
    }
    for (int i = 0; i < AtomCountOf(g); ++i) {
        const int a = g.atoms[size_t(i)];
        if (IsAttachment(g, a)) continue;
        const int order = BondOrderOf(Bond(h, a));
        if (order == 1 || order == 2) SetBond(h, a, 0);
    }
    // The amide group leaves the list; its own atoms become hydrogens.
    for (int i = 0; i < AtomCountOf(g); ++i) {
        // Done after the relinking, which recognises nitrogen by its element. Attachments keep
        // their element because they remain part of the structure.
        const int a = g.atoms[size_t(i)];
        if (!IsAttachment(g, a)) s.AtomElement[size_t(a)] = 1;
    }
    GroupRecord* rebuilt = nullptr;
    GroupRecord* newFirst = nullptr;
    for (GroupRecord* r = s.GroupList; r; r = r->next) {
        if (r == amide) continue;
        // The list is rebuilt from copies without the amide, so earlier record pointers become
        // stale once the old list is freed. The copy of the lead group is noted on the way and put
        // into NameParts[1], the one entry in use here.
        GroupRecord* copy = AppendGroup(rebuilt, *r);
        if (r == s.NameParts[1]) newFirst = copy;
    }
    FreeGroupList(s.GroupList);
    s.GroupList = rebuilt;
    s.NameParts[1] = newFirst;
}

} // namespace

// Applies one numbering criterion. The set means atoms in mode 0 and bond codes in mode 1, and is
// unused in modes 2 and 3. A result of 1 means a tie or nothing to compare; 0 means the direction
// is settled, with the chain already turned if necessary.
int NumberChain(ChainCandidate& chain, int mode, const AtomSet& set) {
    const EngineState& s = Engine();
    const size_t n = chain.atoms.Size();
    AtomText forward, reverse;
    if (mode == 3) {
        if (!s.NameParts[1] || s.NameParts[1]->groupClass != 193) {
            ChainLocantList(chain);
            return 1;
        }
        forward = AmineLinkText(chain, false);
        reverse = AmineLinkText(chain, true);
    } else {
        for (size_t p = 0; p < n; ++p) {
            // The index q mirrors p, so one pass collects both directions: position p + 1 is the
            // locant of atom p read forwards and of atom q read backwards.
            const size_t q = n - 1 - p;
            switch (mode) {
            case 0:
                if (set.Has(chain.atoms[p])) forward.Push(uint8_t(p + 1));
                if (set.Has(chain.atoms[q])) reverse.Push(uint8_t(p + 1));
                break;
            case 1:
                // A bond is cited by the lower of its two locants, and the test keeps p + 1 and q
                // - 1 inside the chain. With four atoms and the double bond between the last two,
                // forward gets 3 and reverse gets 1.
                if (p + 1 < n) {
                    if (set.Has(Bond(chain.atoms[p], chain.atoms[p + 1]))) forward.Push(uint8_t(p + 1));
                    if (set.Has(Bond(chain.atoms[q], chain.atoms[q - 1]))) reverse.Push(uint8_t(p + 1));
                }
                break;
            default:
                if (p < chain.substituted.Size() && chain.substituted[p]) forward.Push(uint8_t(p + 1));
                if (q < chain.substituted.Size() && chain.substituted[q]) reverse.Push(uint8_t(p + 1));
                break;
            }
        }
    }
    // The flags only showed that substituents exist. They are replaced by one locant per bond, so
    // a second position with two substituents gives 2 twice and not once.
    if (mode == 2 && !forward.Empty()) {
        // Every substituting bond of a flagged position gives one locant.
        auto texts = [&](bool backwards) {
            AtomText out;
            for (size_t r = 0; r < n; ++r) {
                const size_t p = backwards ? n - 1 - r : r;
                if (p >= chain.substituted.Size() || !chain.substituted[p]) continue;
                for (int j = 1; j <= s.AtomCount; ++j)
                    if (Bond(chain.atoms[p], j) && !InList(chain.atoms, j)) out.Push(uint8_t(r + 1));
            }
            return out;
        };
        forward = texts(false);
        reverse = texts(true);
    }
    // Written before the outcome is known, which is harmless: the locants run from 1 to n in
    // either direction.
    ChainLocantList(chain);
    if (forward.Empty()) return 1;
    const int order = CompareTexts(forward, reverse);
    if (order == 0) return 1;
    // A positive comparison favours the reverse reading. After turning, the chain is stored in its
    // final direction and later criteria are not consulted.
    if (order > 0) ReverseChain(chain);
    return 0;
}

// Entry point. It expects ParentKind, the group list and the ring or chain candidate to be set,
// and returns early whenever a case is settled or has failed. The kind is held in k and stored
// back, since attaching several groups can change it.
void CompleteParent() {
    EngineState& s = Engine();
    int k = s.ParentKind;
    GroupRecord* first = s.GroupList;
    const std::vector<GroupRecord*> groups = PrincipalGroups();
    AtomText parentAtoms;
    if ((k == kRingWithGroup || k == kRingByGroups) && s.ParentRing) parentAtoms = s.ParentRing->atomList;
    if ((k == kChainWithGroup || k == kChainByGroups) && s.ChainCandidateList)
        parentAtoms = s.ChainCandidateList->atoms;

    // The principal group may itself be the parent.
    if (k < 4 && first && (first->marker == 'F' || first->marker == 'M' || first->parentAtom == 0)) {
        // A group marked M becomes the parent only when exactly one group counts on these atoms;
        // marker F or a missing parent atom decides by itself.
        if (CountGroupsOnParent(parentAtoms) || first->parentAtom == 0 || first->marker == 'F') {
            s.ParentKind = kGroupAsParent;
            MakeGroupParent(parentAtoms);
            if (first->groupClass == 154 || first->groupClass == 155) DropForeignSecondAttachment();
            if (s.NameParts[1] && CheckOniumGroup(*s.NameParts[1])) s.ErrorFlag = 1;
            s.NoteFlags[1] = s.NoteFlags[2] = 0;
            return;
        }
        // Such a name has no suffix form that could be attached to a ring or chain, so the naming
        // fails.
        if (IsWholeGroupName(GroupName(*first))) {
            Fail(228);
            return;
        }
    }
    // Heteroatom oxides on a ring.
    if (s.GroupFlag && k == kRingWithoutGroup && s.ParentRing) {
        if (InList(s.ParentRing->atomList, s.ChargedAtom) && s.ChargedAtom) {
            s.GroupFlag = 0;
        } else {
            // Counts ring atoms that bear a principal group, not the groups: two groups on the
            // same ring atom count once. A nonzero count changes the kind, so the attaching step
            // below is taken as well.
            int n = 0;
            for (size_t i = 0; i < s.ParentRing->atomList.Size(); ++i)
                for (const GroupRecord* g : groups)
                    if (g->parentAtom == s.ParentRing->atomList[i]) {
                        ++n;
                        break;
                    }
            if (n == 1) k = kRingWithGroup;
            if (n >= 2 && n <= kMaxChain) k = kRingByGroups;
            if (n) parentAtoms = s.ParentRing->atomList;
        }
    }
    if (k == kRingWithGroup || k == kRingByGroups) {
        int attached = 0;
        if (!AttachPrincipalGroups(parentAtoms, 0, k, attached)) {
            s.ErrorFlag = 1;
            s.ParentKind = uint8_t(k);
            return;
        }
        s.NoteFlags[1] = s.NoteFlags[2] = 0;
    } else if (k == kChainWithGroup || k == kChainByGroups) {
        ChainParentWithGroups(k);
        if (s.ErrorFlag) {
            s.ParentKind = uint8_t(k);
            return;
        }
    } else if (k == kChainWithoutGroup) {
        ChainParentWithoutGroups();
    } else if (k == kRingWithoutGroup) {
        s.NoteFlags[1] = s.NoteFlags[2] = 0;
    }
    s.ParentKind = uint8_t(k);
    // Parents without groups are finished here; what follows needs at least one entry in
    // NameParts.
    if (k == kChainWithoutGroup || k == kRingWithoutGroup) return;
    const int n = NamePartsCount();
    if (n == 0) return;
    GroupRecord& lead = *s.NameParts[1];
    // A lone group of class 194 becomes the parent as an amine, although it was first attached to
    // the ring or chain.
    if (n == 1 && lead.groupClass == 194) {
        s.ParentKind = kGroupAsParent;
        SetName(lead, "amine!amino");
        s.NoteFlags[1] = s.NoteFlags[2] = 0;
        return;
    }
    if (InRange(lead.groupClass, 8, 11)) {
        for (int p = 1; p <= n; ++p) {
            GroupRecord& g = *s.NameParts[size_t(p)];
            // The attachments are saved before the group is reduced. Those on nitrogen move to the
            // parent atom; one bonded to a chalcogen of the group can then be put back as its
            // single attachment.
            std::vector<int> former;
            for (int i = 0; i < AttachmentCountOf(g); ++i)
                former.push_back(g.attachments[size_t(i)]);
            const AtomSet drop = RelinkNitrogenAttachments(g, g.parentAtom);
            AtomSet all = drop;
            for (int a : former)
                all.Add(a);
            KeepAtomsExcept(g, all);
            g.attachmentCount = 0;
            std::sort(former.begin(), former.end());
            bool found = false;
            for (int i = 0; i < AtomCountOf(g) && !found; ++i) {
                const int chalcogen = g.atoms[size_t(i)];
                if (!IsChalcogen(ElementOf(chalcogen))) continue;
                while (!former.empty()) {
                    const int r = former.front();
                    former.erase(former.begin());
                    if (Bond(chalcogen, r)) {
                        if (g.atomCount < 11) g.atoms[g.atomCount++] = uint8_t(r);
                        g.attachments[0] = uint8_t(r);
                        g.attachmentCount = 1;
                        found = true;
                        break;
                    }
                }
            }
            if (found && n > 1) s.ChainFlagA = 0;
        }
    }
    if (lead.groupClass == 148) {
        if (s.ChainCandidateList && CodesAre(*s.ChainCandidateList, {1, 1}))
            DetachIsoMethyl(*s.ChainCandidateList);
        RelinkNitrogenAttachments(lead, lead.parentAtom);
        s.ChainFlagB = 1;
    }
    // The nitrogen substituents are moved to the parent atom for each listed group; the flag
    // change applies only with several groups, at least one of them with attachments.
    if (lead.groupClass == 127) {
        bool any = false;
        for (int p = 1; p <= n; ++p) {
            any = any || s.NameParts[size_t(p)]->attachmentCount;
            RelinkNitrogenAttachments(*s.NameParts[size_t(p)], s.NameParts[size_t(p)]->parentAtom);
        }
        if (n > 1 && any) s.ChainFlagA = 0;
    }
    const bool chainParent = k == kChainWithGroup || k == kChainByGroups;
    // The chain is passed only when it is the parent, so a leftover candidate cannot influence the
    // answer for a ring.
    if (RetainedAcidParent(k, chainParent ? s.ChainCandidateList : nullptr, n)) s.AssemblyState = 1;
    if (s.AssemblyState == 1) {
        for (int p = 1; p <= n; ++p) {
            GroupRecord& g = *s.NameParts[size_t(p)];
            // Only groups of order 3 are reduced: their nitrogen attachments now hang on the
            // parent atom, so they are removed from the group and its order is cleared.
            if (g.order != 3) continue;
            const AtomSet drop = RelinkNitrogenAttachments(g, g.parentAtom);
            AtomSet all = drop;
            for (int i = 0; i < AttachmentCountOf(g); ++i)
                all.Add(g.attachments[size_t(i)]);
            KeepAtomsExcept(g, all);
            g.order = 0;
            g.attachmentCount = 0;
        }
        // A retained name already covers the parent, so the combination of acid and amide below is
        // not tried.
        return;
    }
    if (n == 1 && lead.groupClass == 1) AcidBesideAmide(k);
}

// One instance is created on first use and shared by all callers, so a flag set through this
// reference persists until it is changed again.
AmicAcidGrouping& AmicAcidGroups() {
    static AmicAcidGrouping flags;
    return flags;
}

} // namespace tavlex
