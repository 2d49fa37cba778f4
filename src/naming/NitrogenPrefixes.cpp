// Prefixes of the groups built on carbon-nitrogen and nitrogen-nitrogen
// bonds by the atom through which they are reached: imidic acids,
// carbonimidoyl halides, amides reached through nitrogen, formamidine,
// isoureas, ureas, guanidine, formyl hydrazides, oximes and diazene oxides.
#include <string>

#include "naming/GroupPrefixes.h"
#include "naming/NameTree.h"

namespace tavlex {

using namespace prefix;

namespace {

// Names are built by joining this at run time with a separate literal. In a single literal the hex
// escape would also swallow following letters that are hex digits, as the "ca" of
// "carbamimidoyloxy" is.
const std::string kC = "%\xFC";

// Atom numbers start at 1, so the default exception of 0 leaves no atom out.
int LastOfElement(const GroupRecord& r, int element, int except = 0) {
    return LastAtom(r, [&](int a) { return a != except && Elem(a) == element; });
}

int LastChalcogen(const GroupRecord& r) {
    return LastAtom(r, [](int a) { return IsChalcogen(a); });
}

// "%hydroxy"-type name of a chalcogen by its element; linking when bridging.
std::string ChalcogenPrefix(int atom, bool linking) {
    // The cases are the atomic numbers of oxygen, sulfur, selenium and tellurium. The last two
    // have one form for both uses, and other elements give an empty name.
    switch (Elem(atom)) {
    case 8: return linking ? "%oxy" : "%hydroxy";
    case 16: return linking ? kC + "sulfanyl" : "%mercapto";
    case 34: return kC + "selanyl";
    case 52: return kC + "tellanyl";
    default: return "";
    }
}

// Splits the group around the atom it is reached through. That atom alone stays in r, as a methyl
// or an amino, while the ligand and, on the carbon route, the imine nitrogen become records of
// their own.
void ImidicPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    const bool viaCarbon = Elem(c.p) == 6;
    if (!viaCarbon && Elem(c.p) != 7) return;
    const int n = viaCarbon ? LastAtom(r, [&](int a) { return Elem(a) == 7 && Bond(a, c.p) == 2; }) : 0;
    // An imine nitrogen with no neighbour but the carbon needs no record of its own, so the group
    // stays whole under its present name.
    if (viaCarbon && Neighbours(n) == 1) return;
    GroupRecord a = ResetPrefixRecord();
    // Copied while a is still blank; the next step fills a.
    GroupRecord b = a;
    if (r.groupClass == 127) CarbonimidoylLigandPrefix(c, a);
    else ImidicChalcogenPrefix(r, a);
    if (viaCarbon) {
        b.atomCount = 1;
        b.atoms[0] = uint8_t(n);
        SetName(b, "imine!imino");
        Append(b);
        SetName(r, "%methyl");
    } else {
        // From the nitrogen, the double-bonded carbon belongs neither to the amino nor to the
        // ligand record, so it is handed to the chains. This has to happen while r still lists the
        // whole group.
        for (int x : AtomsOf(r))
            if (x != a.atoms[0] && x != c.p && Bond(x, c.p) == 2) MoveToChains(c, x);
        SetName(r, "amine!amino");
    }
    if (a.atomCount) Append(a);
    SetAtoms(r, {c.p});
    ClearCodes(r);
}

constexpr int kSulfonylaminoClass = 149;
constexpr int kSulfonamideClass = 146;

// Reached through nitrogen, the group becomes an amino or imino holding that nitrogen, plus an
// acyl record with all the other atoms. Reached through any other atom it keeps its atoms, and
// only the sulfonylamino class is renamed.
void AcylAmidePrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    if (Elem(c.p) != 7) {
        // A sulfonylamino group reached from its sulfur is the sulfamoyl
        // group of the parent it hangs on, its nitrogen's groups cited on it
        // ("4-methylsulfamoyl-benzoic acid").
        if (r.groupClass == kSulfonylaminoClass && Elem(c.p) == 16) {
            // The new class lies outside the ranges NitrogenGroupPrefix handles, so a later call
            // with this record returns false and leaves it alone.
            r.groupClass = kSulfonamideClass;
            SetName(r, "%sulfamoyl");
        }
        return;
    }
    static const char* const kNames[] = {"#\xFC" "sulfonyl", "#\xFC" "sulfonothioyl", "#\xFC" "sulfinyl",
                                         "#\xFC" "selenonyl", "#\xFC" "telluronyl", "%formyl",
                                         "%\xFC" "thioformyl"};
    GroupRecord a = ResetPrefixRecord();
    // The table runs parallel to classes 149 to 155, the only ones dispatched here: 154 gives
    // index 5, "%formyl". The class must be read before it is zeroed below.
    SetName(a, kNames[r.groupClass - 149]);
    std::vector<int> rest;
    for (int x : AtomsOf(r))
        if (x != c.p) rest.push_back(x);
    SetAtoms(a, rest);
    SetName(r, AmineOrImine(c));
    SetAtoms(r, {c.p});
    r.groupClass = 0;
    r.order = 0;
    Append(a);
}

// Shares the atoms between two records: the single-bonded nitrogen goes to amine, the
// double-bonded nitrogen with the carbon to imidoyl. The caller decides which of the two is the
// group's own record.
void SplitFormamidine(PrefixContext& c, GroupRecord& amine, GroupRecord& imidoyl, int nam, int nim, int carbon) {
    SetName(amine, "amine!amino");
    SetAtoms(amine, {nam});
    ClearCodes(amine);
    SetAtoms(imidoyl, {nim, carbon});
    if (!c.keptImine) {
        imidoyl.groupClass = 156;
        SetName(imidoyl, "%formimidoyl");
        imidoyl.endAtom1 = uint8_t(nim);
        imidoyl.endAtom2 = 0;
    } else {
        SetName(imidoyl, "%methyleneamino");
        ClearCodes(imidoyl);
    }
}

void FormamidinePrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    // With this entry and a link that is not single, the record stays whole; the swap only makes
    // sure that endAtom1 is not the atom of attachment.
    if (r.name == "formamidine%formimidoylimino" && LinkOrder(c.p, c.parent) != 1) {
        if (r.endAtom1 == c.p) std::swap(r.endAtom1, r.endAtom2);
        return;
    }
    const int carbon = LastOfElement(r, 6);
    const int nam = LastAtom(r, [&](int a) { return Bond(a, carbon) == 1; });
    const int nim = LastAtom(r, [&](int a) { return Bond(a, carbon) == 2; });
    GroupRecord a = ResetPrefixRecord();
    // The group's own record must keep the part that contains the attachment atom. It takes the
    // amine part only when reached through the single-bonded nitrogen, and the imidoyl part
    // otherwise.
    if (nam != c.p) SplitFormamidine(c, a, r, nam, nim, carbon);
    else SplitFormamidine(c, r, a, nam, nim, carbon);
    Append(a);
}

// Indexed by class minus 161 in UreaPrefix, so class 162 gives "thio" and class 161 adds nothing.
const char* const kChalcogenSuffix[] = {"", "thio", "seleno", "telluro"};

// Oxygen shares index 0 with every element not listed, so 0 does not prove that the atom is an
// oxygen.
int ChalcogenIndex(int atom) {
    switch (Elem(atom)) {
    case 16: return 1;
    case 34: return 2;
    case 52: return 3;
    default: return 0;
    }
}

// The first two nitrogens (list order, P left out) with their neighbour counts.
void EndNitrogens(const GroupRecord& r, int except, int& e1, int& e2) {
    // Outputs stay 0 when the record has fewer than two such nitrogens. Only the atoms are
    // returned; callers look up the neighbour counts themselves.
    e1 = e2 = 0;
    for (int a : AtomsOf(r)) {
        if (Elem(a) != 7 || a == except) continue;
        if (!e1) e1 = a;
        else if (!e2) e2 = a;
    }
}

bool BondedToAttachment(const GroupRecord& r, int atom) {
    for (int k = 0; k < AttachmentCount(r); ++k)
        if (Bond(atom, r.attachments[size_t(k)])) return true;
    return false;
}

// Handles a nitrogen link that is not single. If the other nitrogen is bonded to an attachment,
// the group splits into two imino records and a chalcogen record; otherwise one carbonimidoylimino
// name covers it all.
void IsoureaImino(PrefixContext& c) {
    GroupRecord& r = c.r;
    const int att = AttachmentCount(r);
    // Kept because the loop may zero groupClass, while the name table still needs the class as its
    // index.
    const int code = r.groupClass;
    bool iminoSplit = false;
    int k = 0;
    for (int m : AtomsOf(r)) {
        if (Elem(m) != 7 || m == c.p) continue;
        if (BondedToAttachment(r, m)) {
            GroupRecord a = ResetPrefixRecord();
            SetName(a, "%imino");
            SetAtoms(a, {m});
            Append(a);
            GroupRecord b;
            const int x = LastChalcogen(r);
            SetAtoms(b, {x});
            SetName(b, ChalcogenPrefix(x, att >= 3));
            Append(b);
            // Finds the group's carbon, provided it is not itself listed as an attachment; it is
            // passed to the chains once the loop is over.
            k = LastAtom(r, [&](int a2) {
                if (Elem(a2) != 6) return false;
                for (int t = 0; t < att; ++t)
                    if (r.attachments[size_t(t)] == a2) return false;
                return true;
            });
            iminoSplit = true;
        } else {
            static const char* const kForms[][2] = {
                {"hydroxycarbonimidoylimino", "oxycarbonimidoylimino"},
                {"mercaptocarbonimidoylimino", "sulfanylcarbonimidoylimino"},
                {"selanylcarbonimidoylimino", "selanylcarbonimidoylimino"},
                {"tellanylcarbonimidoylimino", "tellanylcarbonimidoylimino"},
            };
            // The row is the class minus 157 and the column depends on the attachments: class 158
            // with one gives the mercapto form, with two the sulfanyl form.
            SetName(r, kC + kForms[code - 157][att < 2 ? 0 : 1]);
            r.groupClass = 0;
        }
    }
    // The record is cut down only after the loop, because the tests and searches inside it read
    // r's full atom list.
    if (iminoSplit) {
        SetName(r, "%imino");
        SetAtoms(r, {c.p});
        r.groupClass = 0;
        if (k) MoveToChains(c, k);
    }
}

// Three routes: a singly linked nitrogen gives an isoureido name, another nitrogen link goes to
// IsoureaImino, and the rest take a carbamimidoyl name chosen by the linking chalcogen.
void IsoureaPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    r.marker = 0;
    const int code = r.groupClass;
    if (Elem(c.p) == 7 && LinkOrder(c.p, c.parent) == 1) {
        static const char* const kNames[] = {"%isoureido", "%\xFC" "isothioureido", "%\xFC" "isoselenoureido",
                                             "%\xFC" "isotelluroureido"};
        SetName(r, kNames[code - 157]);
        // The order is fixed: attachment nitrogen, chalcogen, other nitrogen, carbon.
        SetAtoms(r, {c.p, LastChalcogen(r), LastOfElement(r, 7, c.p), LastOfElement(r, 6)});
        return;
    }
    if (Elem(c.p) == 7) {
        IsoureaImino(c);
        return;
    }
    static const char* const kLinks[] = {"carbamimidoyloxy", "carbamimidoylsulfanyl", "carbamimidoylselanyl",
                                         "carbamimidoyltellanyl"};
    SetName(r, kC + kLinks[ChalcogenIndex(c.p)]);
    if (AttachmentCount(r) < 3) {
        r.groupClass = 0;
        return;
    }
    int e1 = 0, e2 = 0;
    EndNitrogens(r, 0, e1, e2);
    const int m = Neighbours(e1), u = Neighbours(e2);
    r.endAtom1 = uint8_t(e1);
    r.endAtom2 = uint8_t(e2);
    // Unequal counts always end with marker 115 and the nitrogen with more neighbours in endAtom1:
    // counts 1 and 2 are swapped, 2 and 1 stay. Equal counts above 1 give marker 83 and clear the
    // class; with 1 and 1 the marker stays 0.
    if (m < u) {
        std::swap(r.endAtom1, r.endAtom2);
        r.marker = 115;
    } else if (m == u && m > 1) {
        r.marker = 83;
        r.groupClass = 0;
    } else if (u < m) {
        r.marker = 115;
    }
}

// A single link gives a ureido name chosen by the chalcogen found, with the atoms reordered. Any
// other link gives a carbamoylimino name chosen by the class, and the atoms stay as they are.
void UreaPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    if (LinkOrder(c.p, c.parent) == 1) {
        r.marker = 0;
        const int x = LastChalcogen(r);
        static const char* const kNames[] = {"%ureido", "%\xFC" "thioureido", "%\xFC" "selenoureido",
                                             "%\xFC" "telluroureido"};
        SetName(r, kNames[ChalcogenIndex(x)]);
        SetAtoms(r, {c.p, x, LastOfElement(r, 7, c.p), LastOfElement(r, 6)});
        return;
    }
    SetName(r, kC + kChalcogenSuffix[r.groupClass - 161] + "carbamoylimino");
    r.groupClass = 0;
}

void GuanidinePrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    r.marker = 0;
    const bool single = LinkOrder(c.p, c.parent) == 1;
    SetName(r, single ? "%guanidino" : kC + "carbamimidoylimino");
    int e1 = 0, e2 = 0;
    EndNitrogens(r, c.p, e1, e2);
    int i = Neighbours(e1), u = Neighbours(e2);
    // Puts the nitrogen with more neighbours first, since the atom order set below follows e1 and
    // e2.
    if (i < u) {
        std::swap(e1, e2);
        std::swap(i, u);
    } else if (i == u && i > 1) {
        r.marker = 80;
    }
    const int carbon = LastOfElement(r, 6);
    std::vector<int> atoms = AtomsOf(r);
    // Pads the list to four entries so that the indexed writes below stay inside it.
    atoms.resize(std::max<size_t>(atoms.size(), 4));
    if (single) {
        atoms[0] = c.p, atoms[1] = e1, atoms[2] = e2;
    } else {
        // Here the attachment nitrogen comes third, after the two end nitrogens, and marker 83
        // replaces the 80 set above for equal counts.
        atoms[0] = e1, atoms[1] = e2, atoms[2] = c.p;
        if (i == u && i > 1) r.marker = 83;
        if (AttachmentCount(r) <= 2) r.groupClass = 0;
    }
    atoms[3] = carbon;
    SetAtoms(r, atoms);
    r.endAtom1 = r.endAtom2 = 0;
    // Bonded through its imino nitrogen, with amino groups that carry
    // nothing: "guanidino" would name the other tautomer.
    if (single && carbon && Bond(c.p, carbon) == 2 && Neighbours(e1) == 1 && Neighbours(e2) == 1) {
        SetName(r, "%diaminomethyleneamino");
        r.groupClass = 0;
    }
}

// Separates the acyl part, which is every atom that is not nitrogen, from the nitrogens, which
// stay in r as hydrazino or hydrazono.
void FormohydrazidePrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    GroupRecord a = ResetPrefixRecord();
    SetName(a, r.groupClass == 170 ? "%formyl" : kC + "thioformyl");
    std::vector<int> rest, nitrogens;
    for (int x : AtomsOf(r))
        (Elem(x) == 7 ? nitrogens : rest).push_back(x);
    SetAtoms(a, rest);
    SetName(r, HydrazinoOrHydrazono(c));
    // Makes the attachment nitrogen endAtom1 if it was recorded as the second end.
    if (r.endAtom2 == c.p) std::swap(r.endAtom1, r.endAtom2);
    SetAtoms(r, nitrogens);
    Append(a);
}

// From nitrogen, r keeps that nitrogen and the other atom gets its own record. From carbon, r
// becomes a methyl and the nitrogen and oxygen share one record. From any other element only
// classes 175 and 179 change: their carbon goes to the chains.
void OximePrefix(PrefixContext& c) {
    EngineState& s = Engine();
    GroupRecord& r = c.r;
    const int code = r.groupClass;
    const int pe = Elem(c.p);
    if (pe != 6 && pe != 7) {
        if (code != 175 && code != 179) return;
        std::vector<int> rest;
        for (int x : AtomsOf(r)) {
            if (Elem(x) == 6) MoveToChains(c, x);
            else rest.push_back(x);
        }
        SetAtoms(r, rest);
        ClearCodes(r);
        return;
    }
    GroupRecord a = ResetPrefixRecord();
    // One past the last atom number, so it can't be a real parent atom.
    const bool freeEnd = r.parentAtom == s.AtomCount + 1;
    if (pe == 7) {
        const int x = LastAtom(r, [&](int t) { return t != c.p; });
        SetAtoms(a, {x});
        const bool linked = code == 179 ? AttachmentCount(r) > 0 : !freeEnd;
        if (Elem(x) == 8) SetName(a, linked ? "%oxy" : "%hydroxy");
        else if (Elem(x) == 16) SetName(a, freeEnd ? "%mercapto" : kC + "sulfanyl");
        else SetName(a, ChalcogenPrefix(x, true));
        SetName(r, code == 179 ? "imine!imino" : "amine!amino");
    } else {
        std::vector<int> atoms;
        for (int x : AtomsOf(r))
            if (Elem(x) == 7 || Elem(x) == 8) atoms.push_back(x);
        SetAtoms(a, atoms);
        SetName(a, AttachmentCount(r) ? "%oxyimino" : "%hydroxyimino");
        SetName(r, "%methyl");
    }
    SetAtoms(r, {c.p});
    ClearCodes(r);
    Append(a);
}

void DiazeneOxidePrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    if (Elem(c.parent) == 6 && AttachmentCount(r) && AtomCount(r) != 4) return;
    GroupRecord a = ResetPrefixRecord();
    SetName(a, "%oxy");
    a.atomCount = 1;
    // Both oxygen records start as the same one-atom "%oxy" with no atom entered, and each is
    // appended only once an oxygen has filled it.
    GroupRecord b = a;
    std::vector<int> oxygens, nitrogens;
    for (int x : AtomsOf(r)) {
        if (Elem(x) == 8) oxygens.push_back(x);
        if (Elem(x) == 7) nitrogens.push_back(x);
    }
    if (!oxygens.empty()) a.atoms[0] = uint8_t(oxygens[0]);
    if (oxygens.size() > 1) b.atoms[0] = uint8_t(oxygens[1]);
    if (a.atoms[0]) Append(a);
    // Has to count the atoms before SetAtoms reduces r to its nitrogens. Three atoms mean a single
    // oxygen record and class 13; otherwise a second oxygen is appended too.
    if (AtomCount(r) == 3) r.groupClass = 13;
    else if (b.atoms[0]) Append(b);
    SetName(r, "%diazenyl");
    SetAtoms(r, nitrogens);
    r.endAtom1 = r.endAtom2 = 0;
    for (int n : nitrogens)
        (Bond(n, c.parent) ? r.endAtom1 : r.endAtom2) = uint8_t(n);
    if (r.groupClass != 13) r.endAtom1 = r.endAtom2 = 0;
}

} // namespace

// True means that the class belongs to one of these handlers, even if the handler left the record
// unchanged. The ranges also keep the handlers' table indices in bounds, so widening one means
// extending its name table.
bool NitrogenGroupPrefix(PrefixContext& c) {
    const int code = c.r.groupClass;
    if (InRange(code, 8, 11) || code == 127) ImidicPrefix(c);
    else if (InRange(code, 149, 155)) AcylAmidePrefix(c);
    else if (code == 156) FormamidinePrefix(c);
    else if (InRange(code, 157, 160)) IsoureaPrefix(c);
    else if (InRange(code, 161, 164)) UreaPrefix(c);
    else if (code == 165) GuanidinePrefix(c);
    else if (code == 170 || code == 171) FormohydrazidePrefix(c);
    else if (OneOf(code, {175, 179, 184, 186, 188, 190})) OximePrefix(c);
    else if (code == 197) DiazeneOxidePrefix(c);
    else return false;
    return true;
}

} // namespace tavlex
