// Group prefixes by attachment atom: which record the reached atom belongs
// to, the dispatch to the family rules, the one-atom prefix routines and the
// rules for groups reached through a heteroatom.
#include "naming/GroupPrefixes.h"

#include <algorithm>

#include "naming/NameTree.h"

namespace tavlex {

using namespace prefix;

namespace prefix {

// The stored count is cut to the capacity of the atom array, so loops built on it stay in bounds
// whatever the record says.
int AtomCount(const GroupRecord& g) {
    return std::min<int>(g.atomCount, int(g.atoms.size()));
}

int AttachmentCount(const GroupRecord& g) {
    return std::min<int>(g.attachmentCount, int(g.attachments.size()));
}

// Returns a copy, so a caller may rewrite the record's atoms while it walks the result.
std::vector<int> AtomsOf(const GroupRecord& g) {
    return std::vector<int>(g.atoms.begin(), g.atoms.begin() + AtomCount(g));
}

// Atom 0 stands for no atom and is never held, so the result of a failed search can be passed in
// directly.
bool Holds(const GroupRecord& g, int atom) {
    const std::vector<int> atoms = AtomsOf(g);
    return atom && std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// Replaces the whole list: unused slots become 0, and atoms beyond the array's capacity are
// dropped without an error.
void SetAtoms(GroupRecord& g, const std::vector<int>& atoms) {
    g.atoms.fill(0);
    g.atomCount = 0;
    for (int a : atoms)
        if (g.atomCount < g.atoms.size()) g.atoms[g.atomCount++] = uint8_t(a);
}

// Counts bonded atoms, not bond orders: a double bond counts once, and marked bond codes count
// like plain ones.
int Neighbours(int atom) {
    int n = 0;
    for (int j = 1; j <= Engine().AtomCount; ++j)
        n += Bond(atom, j) != 0;
    return n;
}

int LinkOrder(int a, int b) {
    switch (const uint8_t v = Bond(a, b)) {
    case 5:
    case 7: return 1;
    case 6:
    case 8: return 2;
    // Code 0 (no bond), code 4 and codes above 8 all give order 0.
    default: return v <= 3 ? v : 0;
    }
}

void SetName(GroupRecord& g, const std::string& name) {
    // A name that is too long is not truncated: the failure is reported and the record keeps its
    // previous name.
    if (name.size() > g.name.kMax) {
        Fail(kEntryTooLong);
        return;
    }
    g.name.Assign(name);
}

void Append(const GroupRecord& g) {
    AppendGroup(Engine().GroupList, g);
}

GroupRecord ResetPrefixRecord() {
    GroupRecord a;
    a.parentAtom = 255;
    return a;
}

void ClearCodes(GroupRecord& g) {
    g.groupClass = 0;
    g.order = 0;
    g.endAtom1 = 0;
    g.endAtom2 = 0;
}

// Both sets change together, so the atom is not left counted as group and chain at once.
void MoveToChains(PrefixContext& c, int atom) {
    c.b.groupAtoms.Remove(atom);
    c.b.chainCarbons.Add(atom);
}

std::string AmineOrImine(const PrefixContext& c) {
    return LinkOrder(c.p, c.parent) == 2 ? "imine!imino" : "amine!amino";
}

std::string HydrazinoOrHydrazono(const PrefixContext& c) {
    return LinkOrder(c.p, c.parent) == 2 ? ":hydrazono" : ":hydrazino";
}

} // namespace prefix

// Names the record from its first atom alone. Oxygen and sulfur depend on the neighbour count:
// oxygen with one neighbour is hydroxy, with two oxy. Any other count, or an element not listed,
// stores an empty name over the old one.
void SingleAtomPrefix(GroupRecord& r, int parentAtom) {
    const int x = r.atoms[0];
    const int n = Neighbours(x);
    std::string name;
    switch (Elem(x)) {
    case 7: name = Bond(x, parentAtom) == 2 ? "%imino" : "%amino"; break;
    case 8: name = n == 1 ? "%hydroxy" : n == 2 ? "%oxy" : ""; break;
    case 9: name = "%fluoro"; break;
    case 16: name = n == 1 ? "%mercapto" : n == 2 ? "%sulfanyl" : ""; break;
    case 17: name = "%chloro"; break;
    case 34: name = "%selanyl"; break;
    case 35: name = "%bromo"; break;
    case 52: name = "%tellanyl"; break;
    case 53: name = "%iodo"; break;
    default: break;
    }
    r.name.Assign(name);
    r.atomCount = 1;
}

// Reduces the record to its nitrogen part. One nitrogen leaves P alone with its codes cleared; two
// leave a hydrazine pair that keeps its class and end atoms. With none, or more than two, the
// record is unchanged.
void NitrogenPartPrefix(PrefixContext& c) {
    std::vector<int> nitrogens;
    for (int a : AtomsOf(c.r))
        if (Elem(a) == 7) nitrogens.push_back(a);
    if (nitrogens.size() == 1) {
        SetAtoms(c.r, {c.p});
        ClearCodes(c.r);
        SetName(c.r, AmineOrImine(c));
    } else if (nitrogens.size() == 2) {
        const int other = nitrogens[0] == c.p ? nitrogens[1] : nitrogens[0];
        // P goes first, so the atom through which the group is reached leads the list.
        SetAtoms(c.r, {c.p, other});
        SetName(c.r, HydrazinoOrHydrazono(c));
    }
}

// Joins two independent halves: y, the chalcogen, chooses the stem and p, the attachment, the
// ending. Sulfur as y and oxygen as p give "%thiophosphoryloxy"; a p that is not a chalcogen adds
// no ending.
std::string PhosphorylPrefix(int y, int p) {
    std::string name;
    switch (Elem(y)) {
    case 8: name = "%phosphoryl"; break;
    case 16: name = "%thiophosphoryl"; break;
    case 34: name = "%selenophosphoryl"; break;
    case 52: name = "%tellurophosphoryl"; break;
    default: break;
    }
    switch (Elem(p)) {
    case 8: name += "oxy"; break;
    case 16: name += "sulfanyl"; break;
    case 34: name += "selanyl"; break;
    case 52: name += "tellanyl"; break;
    default: break;
    }
    return name;
}

// The codes 93 to 115 each occur in exactly one row, so the order of the rows does not matter. A
// class outside that range leaves r untouched.
void PhosphorusLigandPrefix(const GroupRecord& record, GroupRecord& r) {
    struct Row {
        std::initializer_list<int> codes;
        const char* name;
    };
    static const Row kRows[] = {
        {{93, 104, 110}, "%fluoro"},   {{94, 105, 111}, "%chloro"},     {{95, 106, 112}, "%bromo"},
        {{96, 107, 113}, "%iodo"},     {{97}, "%cyanato"},              {{98}, "%thiocyanato"},
        {{99}, "%azido"},              {{100}, "%isocyanato"},          {{101}, "%isothiocyanato"},
        {{102, 108, 114}, "%hydrazino"}, {{103, 109, 115}, "%amino"},
    };
    for (const Row& row : kRows) {
        if (!OneOf(record.groupClass, row.codes)) continue;
        SetName(r, row.name);
        // Only the hydrazino classes are handed on to the new record; for the other ligands r
        // keeps the class it came with.
        if (OneOf(record.groupClass, {102, 108, 114})) r.groupClass = record.groupClass;
        return;
    }
}

// Looks for the chalcogen among the record's atoms and makes it the only atom of r. If there are
// several, the last one decides both name and atom. The attachment count changes the name for
// oxygen and sulfur only.
void ImidicChalcogenPrefix(const GroupRecord& record, GroupRecord& r) {
    const bool monovalent = AttachmentCount(record) <= 1;
    for (int x : AtomsOf(record)) {
        switch (Elem(x)) {
        case 8: SetName(r, monovalent ? "%hydroxy" : "%oxy"); break;
        case 16: SetName(r, monovalent ? "%mercapto" : std::string("%\xFC") + "sulfanyl"); break;
        case 34: SetName(r, std::string("%\xFC") + "selanyl"); break;
        case 52: SetName(r, std::string("%\xFC") + "tellanyl"); break;
        // This continue belongs to the loop, so an atom that is not a chalcogen also skips the
        // assignment to atoms[0] below.
        default: continue;
        }
        r.atoms[0] = uint8_t(x);
    }
    r.atomCount = 1;
}

// Splits off what remains of the group without its C=N pair. P may be either end of that double
// bond; the other end is found from it.
void CarbonimidoylLigandPrefix(PrefixContext& c, GroupRecord& r) {
    const std::vector<int> atoms = AtomsOf(c.r);
    auto doubleTo = [&](int x) { return LastAtom(c.r, [&](int a) { return Bond(a, x) == 2; }); };
    int carbon = 0, nitrogen = 0;
    if (Elem(c.p) == 6) {
        carbon = c.p;
        nitrogen = doubleTo(carbon);
    } else if (Elem(c.p) == 7) {
        nitrogen = c.p;
        carbon = doubleTo(nitrogen);
    }
    // The ligand atom singly bonded to the carbon is found separately so that it can head the new
    // list; the rest follow in record order.
    const int first =
        LastAtom(c.r, [&](int a) { return a != carbon && a != nitrogen && Bond(a, carbon) == 1; });
    std::vector<int> ligand;
    if (first) ligand.push_back(first);
    for (int a : atoms)
        if (a != carbon && a != nitrogen && a != first) ligand.push_back(a);
    SetAtoms(r, ligand);
    // A single ligand atom is named by its element, a longer ligand by the group's own name entry.
    // SetAtoms leaves names alone, so that entry is still intact here. An empty result keeps the
    // name r already has.
    const std::string name = ligand.size() == 1 ? HalogenPrefix(ligand[0]) : CarbonimidoylLigandName(c.r);
    if (!name.empty()) SetName(r, name);
}

std::string HalogenPrefix(int atom) {
    switch (Elem(atom)) {
    case 9: return "%fluoro";
    case 17: return "%chloro";
    case 35: return "%bromo";
    case 53: return "%iodo";
    default: return "";
    }
}

std::string CarbonimidoylLigandName(const GroupRecord& record) {
    const std::string entry = record.name.Str();
    const size_t hash = entry.find('#');
    // Guards substr, which throws when its start lies past the end. An entry ending one character
    // after the '#' passes, but yields an empty text that matches no row.
    if (hash == std::string::npos || hash + 2 > entry.size()) return "";
    // Skips the '#' and the character after it. The limit of 30 is exactly the length of the
    // longest key, "isotellurocyanatocarbonimidoyl", so a longer key would need a larger limit.
    const std::string text = entry.substr(hash + 2, 30);
    static const std::pair<const char*, const char*> kLigands[] = {
        {"azidocarbonimidoyl", "%azido"},
        {"isocyanatocarbonimidoyl", "%isocyanato"},
        {"isothiocyanatocarbonimidoyl", "%isothiocyanato"},
        {"isoselenocyanatocarbonimidoyl", "%isoselenocyanato"},
        {"isotellurocyanatocarbonimidoyl", "%isotellurocyanato"},
        {"isocyanocarbonimidoyl", "%isocyano"},
    };
    for (const auto& [from, to] : kLigands)
        if (text == from) return to;
    return "";
}

// Only groups with exactly two attachments are tested: the shift is refused when the nitrogen
// already has a double bond to an atom other than the carbon, because it would then carry two.
bool CanShiftImineBond(int attachmentCount, int carbon, int nitrogen) {
    if (attachmentCount != 2) return true;
    for (int j = 1; j <= Engine().AtomCount; ++j)
        if (j != carbon && Bond(nitrogen, j) == 2) return false;
    return true;
}

// The first argument works both ways: it enters as the neighbour to skip and leaves as the
// neighbour found, or 0 if that is not a chalcogen. Only the lowest-numbered other neighbour is
// examined. For an oxygen bonded to carbon 3 and oxygen 7, entering with 3 returns true and leaves
// 7. With no other neighbour it returns false and the argument is unchanged.
bool NextNeighbourChalcogen(int& excluded, int atom) {
    for (int i = 1; i <= Engine().AtomCount; ++i) {
        if (!Bond(i, atom) || i == excluded) continue;
        excluded = IsChalcogen(i) ? i : 0;
        return true;
    }
    return false;
}

namespace {

const char* ChalcogenLink(int atom) {
    switch (Elem(atom)) {
    case 8: return "%oxy";
    // The literal is split after the byte because a hex escape takes in every hex digit that
    // follows; in names such as "disulfanyl" the leading d would be swallowed.
    case 16: return "%\xFC" "sulfanyl";
    case 34: return "%\xFC" "selanyl";
    case 52: return "%\xFC" "tellanyl";
    default: return "";
    }
}

// A chalcogen-ended group: an acyl part (A) and its link to the outer atom.
void NameChalcogenEnded(PrefixContext& c, GroupRecord& a, int farCarbon, int e) {
    const int outer = c.r.parentAtom;
    int g = farCarbon;
    // Without a further neighbour the outer chalcogen is terminal and joins the acyl part: C=O
    // with a final oxygen becomes "%carboxy", and one oxygen with one sulfur, in either position,
    // gives the thiocarboxy name.
    if (!NextNeighbourChalcogen(g, outer)) {
        std::vector<int> atoms = AtomsOf(a);
        atoms.push_back(outer);
        SetAtoms(a, atoms);
        const int o = Elem(outer);
        if (e == 8 && o == 8) SetName(a, "%carboxy");
        else if ((e == 8 && o == 16) || (e == 16 && o == 8)) SetName(a, std::string("%\xFC") + "thiocarboxy");
        else if (e == 16 && o == 16) SetName(a, std::string("%\xFC") + "dithiocarboxy");
        return;
    }
    // The outer atom leads on to something else, so the acyl part is named alone and the outer
    // atom gets a record of its own.
    if (e == 8) SetName(a, "%carbonyl");
    if (e == 16) SetName(a, std::string("%\xFC") + "thiocarbonyl");
    GroupRecord b;
    // A chalcogen directly beyond the outer atom is taken into the same link record, so O followed
    // by O is one "%peroxy" and not two links.
    if (g && IsChalcogen(g)) {
        SetAtoms(b, {outer, g});
        const int o = Elem(outer), h = Elem(g);
        if (o == 8 && h == 8) SetName(b, "%peroxy");
        if (o == 8 && h == 16) SetName(b, std::string("%\xFC") + "sulfanyloxy");
        if (o == 16 && h == 8) SetName(b, std::string("%\xFC") + "oxysulfanyl");
        if (o == 16 && h == 16) SetName(b, std::string("%\xFC") + "disulfanyl");
    } else {
        SetAtoms(b, {outer});
        SetName(b, ChalcogenLink(outer));
    }
    // The link is appended here, before the caller appends the acyl part, so it comes first of the
    // two in GroupList.
    Append(b);
}

// A group whose open end is not a chalcogen: the attachment carbon's part.
void NameCarbonEnded(PrefixContext& c, GroupRecord& a) {
    EngineState& s = Engine();
    const int x = a.atoms[0];
    a.atomCount = 1;
    if (Elem(x) == 7) {
        a.groupClass = c.r.groupClass;
        if (c.r.groupClass == 148)
            SetName(a, c.keptImine ? "amine!amino" : "%imioXo");
        else
            SetName(a, "%imioxo");
        // With a second attachment the nitrogen becomes an end atom. If the outer atom lies in a
        // ring, the nitrogen's first single-bonded neighbour is rebonded to that ring atom with
        // code 5, which LinkOrder still reads as single. movedBonds keeps the former pair and its
        // order 1.
        if (AttachmentCount(c.r) >= 2 && !c.keptImine) {
            a.endAtom1 = uint8_t(x);
            const int outer = c.r.parentAtom;
            if (s.RingAtoms.Has(outer)) {
                for (int k = 1; k <= s.AtomCount; ++k) {
                    if (Bond(x, k) != 1) continue;
                    SetBond(outer, k, 5);
                    SetBond(x, k, 0);
                    c.b.movedBonds.push_back({uint8_t(x), uint8_t(k), 1});
                    break;
                }
            }
        }
        return;
    }
    switch (Elem(x)) {
    case 8: SetName(a, "%oxo"); break;
    case 16: SetName(a, "%thioxo"); break;
    case 34: SetName(a, "%selenoxo"); break;
    case 52: SetName(a, "%telluroxo"); break;
    default: break;
    }
}

} // namespace

// Splits the group at P: r is cut down to P and the hetero atoms bonded to it, while the far part
// goes into the new record a. With atoms C2, O3 (double bonded to C2) and O4 as P, and a carbon as
// outer atom, C2 moves to the chains, O3 becomes "%oxo" and r keeps O4.
void NameHeteroAttachedPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    const bool chalcogenEnded = IsChalcogen(r.parentAtom);
    GroupRecord a = ResetPrefixRecord();
    std::vector<int> given, kept;
    int farCarbon = 0, e = 0;
    for (int x : AtomsOf(r)) {
        const uint8_t v = Bond(x, c.p);
        const bool carbon = Elem(x) == 6;
        if (v >= 1 && v <= 3) {
            if (!carbon) kept.push_back(x);
            else if (chalcogenEnded) farCarbon = x, given.push_back(x);
            else MoveToChains(c, x);
        } else if (v || x == c.p) {
            continue;
        } else if (chalcogenEnded) {
            given.push_back(x);
            if (!carbon) e = Elem(x);
        } else if (!carbon) {
            // With an outer atom that is not a chalcogen, only one far hetero atom is named, so a
            // later one replaces an earlier one.
            if (given.empty()) given.push_back(x);
            else given[0] = x;
        } else {
            MoveToChains(c, x);
        }
    }
    // P is added last, behind the hetero atoms bonded to it.
    kept.push_back(c.p);
    SetAtoms(r, kept);
    const int code = r.groupClass;
    if (OneOf(code, {1, 3, 4, 6, 7, 8, 9, 10, 11})) SetName(r, ChalcogenLink(c.p));
    if (code == 2 || code == 5) SetName(r, "%peroxy");
    if (InRange(code, 144, 148)) {
        r.endAtom1 = r.endAtom2 = 0;
        SetName(r, AmineOrImine(c));
    }
    if (InRange(code, 166, 169)) {
        SetName(r, HydrazinoOrHydrazono(c));
        // Makes P the first end atom when it was recorded as the second.
        if (r.endAtom2 == c.p) std::swap(r.endAtom1, r.endAtom2);
    }
    SetAtoms(a, given);
    if (!chalcogenEnded && !given.empty()) NameCarbonEnded(c, a);
    if (chalcogenEnded) NameChalcogenEnded(c, a, farCarbon, e);
    // The class may be cleared only now, because NameCarbonEnded reads it from this same record.
    // Classes 166 to 169 keep theirs.
    if (!InRange(code, 166, 169)) r.groupClass = 0;
    if (a.atomCount) Append(a);
}

// Merges the ring's atom set with its atom list and removes 0, which is not an atom number.
AtomSet RingParentAtoms(const RingParent& ring) {
    AtomSet atoms = ring.atoms;
    for (size_t i = 0; i < ring.atomList.Size(); ++i)
        atoms.Add(ring.atomList[i]);
    atoms.Remove(0);
    return atoms;
}

// Returns the list's own node, not a copy; the first match in list order wins, and nullptr means
// no ring holds the atom.
RingParent* RingSystemOfAtom(int atom, RingParent* list) {
    for (RingParent* r = list; r; r = r->next)
        if (RingParentAtoms(*r).Has(atom)) return r;
    return nullptr;
}

GroupRecord* GroupRecordOfAtom(int atom, GroupRecord* list) {
    for (GroupRecord* g = list; g; g = g->next)
        if (Holds(*g, atom)) return g;
    return nullptr;
}

namespace {

// Many classes qualify only with order 2 to 4, others with any order, and two by their atom count.
// Class 144 with order 1 is refused and with order 2 accepted, while class 148 is accepted either
// way.
bool IsCandidate(const GroupRecord& g) {
    const int code = g.groupClass;
    const bool familyForm = (InRange(code, 1, 26) || InRange(code, 42, 122) || InRange(code, 144, 147) ||
                             InRange(code, 149, 155) || InRange(code, 157, 171)) &&
                            InRange(g.order, 2, 4);
    const bool always = InRange(code, 23, 25) || InRange(code, 55, 64) || InRange(code, 71, 74) ||
                        InRange(code, 80, 83) ||
                        OneOf(code, {88, 90, 102, 103, 108, 109, 114, 115, 122, 127, 148, 184, 186, 188, 190,
                                     197}) ||
                        InRange(code, 156, 165);
    return familyForm || always || (code == 175 && AtomCount(g) > 2) || (code == 179 && AtomCount(g) > 1);
}

// An amidine-type group reached through the atom of its C=N bond: the double
// bond moves to the other nitrogen when it can.
void ShiftAmidineImine(PrefixContext& c) {
    const int carbon = LastAtom(c.r, [&](int a) { return Elem(a) == 6 && Bond(a, c.p) == 2; });
    const int nitrogen = LastAtom(c.r, [&](int a) { return Elem(a) == 7 && a != c.p; });
    // P has no double bond to a carbon of the group, so there is nothing to shift.
    if (!carbon) return;
    if (nitrogen && AttachmentCount(c.r) < 3 && CanShiftImineBond(AttachmentCount(c.r), carbon, nitrogen)) {
        // For N3=C2-N4 reached through N3 this gives N3-C2=N4, and later steps see P as singly
        // bonded.
        SetBond(carbon, c.p, 1);
        SetBond(carbon, nitrogen, 2);
        return;
    }
    // The double bond stays at P, and NameCarbonEnded must then neither name the other nitrogen as
    // the imine of class 148 nor make it an end atom.
    c.keptImine = true;
}

} // namespace

// Takes the first candidate record that holds the atom and edits it in place, since the context
// refers to the list's own record. Without such a record nothing happens.
void NameGroupPrefixAtAtom(TreeBuilder& b, int atom, int parentAtom) {
    GroupRecord* r = Engine().GroupList;
    while (r && !(IsCandidate(*r) && Holds(*r, atom)))
        r = r->next;
    if (!r) return;
    PrefixContext c{*r, atom, parentAtom, b};
    const int code = r->groupClass;
    // Must run before the dispatch, because the naming rules read the bonds it changes.
    if (code == 148 || code == 156) ShiftAmidineImine(c);
    const bool heteroFamily = InRange(code, 1, 7) || InRange(code, 144, 148) || InRange(code, 166, 169);
    if (heteroFamily) {
        // Reached through a carbon, a group of these classes is left as it is, and the family
        // rules are not tried either.
        if (Elem(atom) != 6) NameHeteroAttachedPrefix(c);
        return;
    }
    if (InRange(code, 8, 11) && IsChalcogen(atom)) {
        NameHeteroAttachedPrefix(c);
        return;
    }
    // The nitrogen rules are tried only when the oxoacid rules do not claim the class.
    if (!OxoacidPrefix(c)) NitrogenGroupPrefix(c);
}

} // namespace tavlex
