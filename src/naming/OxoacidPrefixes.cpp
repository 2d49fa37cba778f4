// Prefixes of the oxoacid families by the atom through which the group is
// reached: sulfur oxoacid esters, phosphorus acids and their esters, halides
// and amides, carbonic diesters, and acids reached through an amide nitrogen.
#include <string>

#include "naming/GroupPrefixes.h"
#include "naming/NameTree.h"

namespace tavlex {

using namespace prefix;

namespace {

// Splits one group record, reached through the atom c.p, into the prefix records that together
// name it. OxoacidPrefix picks a family handler by class code. The handler either renames c.r in
// place, or narrows c.r to the part it names itself and hands fresh records for the other parts to
// Append. Handlers search c.r for ligands first and overwrite its atoms and name afterwards, so
// that order must be kept. Atom number 0 stands for "no such atom" throughout.
constexpr int32_t kUnidentifiedGroup = 270;
const std::string kC = "%\xFC";

int Phosphorus(const GroupRecord& r) {
    return LastAtom(r, [](int a) { return Elem(a) == 15; });
}

// Gives the partner at the double bond, or 0 when the group has none; callers put the result
// straight into exclusion lists and atom lists.
int DoublyBondedTo(const GroupRecord& r, int atom) {
    return LastAtom(r, [&](int a) { return Bond(a, atom) == 2; });
}

// One one-atom prefix record per atom of the group outside the excluded ones.
void AppendAtomPrefixes(PrefixContext& c, std::initializer_list<int> excluded, bool skipNitrogen = false) {
    // Reads the group's current atoms, so callers run this before SetAtoms narrows c.r; run
    // afterwards, the dropped ligands would get no prefix.
    for (int u : AtomsOf(c.r)) {
        if (OneOf(u, excluded) || (skipNitrogen && Elem(u) == 7)) continue;
        GroupRecord a = ResetPrefixRecord();
        a.atoms[0] = uint8_t(u);
        SingleAtomPrefix(a, c.parent);
        Append(a);
    }
}

// Cuts the ester between the linking atom and the acid part: r keeps the link and becomes oxy,
// sulfanyl or peroxy, while a new record takes the remaining atoms with the acyl name. A group
// atom doubly bonded to c.p means there is no such link, and the record stays unchanged.
void SulfurEsterPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    if (LastAtom(r, [&](int a) { return Bond(a, c.p) == 2; })) return;
    const int code = r.groupClass;
    const int pe = Elem(c.p);
    // Class 15 has names only for a link through oxygen or sulfur; the test stands before any
    // change to r.
    if (code == 15 && pe != 8 && pe != 16) {
        Fail(kUnidentifiedGroup);
        return;
    }
    GroupRecord a = ResetPrefixRecord();
    std::vector<int> rest;
    // Class 14 has a two-atom link: q is the group atom singly bonded to c.p, and both leave the
    // acid part. Without excluding q it would be counted in both records.
    if (code == 14) {
        const int q = LastAtom(r, [&](int x) { return Bond(x, c.p) == 1; });
        for (int x : AtomsOf(r))
            if (x != c.p && x != q) rest.push_back(x);
        SetAtoms(r, {c.p, q});
        SetName(r, "%peroxy");
    } else {
        for (int x : AtomsOf(r))
            if (x != c.p) rest.push_back(x);
        SetAtoms(r, {c.p});
        if (pe == 8) SetName(r, "%oxy");
        if (pe == 16) SetName(r, kC + "sulfanyl");
    }
    SetAtoms(a, rest);
    std::string name = "#\xFC";
    if (code <= 14) name += "sulfonyl";
    // A link through oxygen leaves the extra sulfur in the acid part, hence thiosulfonyl; a link
    // through sulfur has used it up, hence plain sulfonyl.
    if (code == 15) name += pe == 8 ? "thiosulfonyl" : "sulfonyl";
    if (code == 16) name += "sulfinyl";
    if (code == 17) name += "seleninyl";
    if (code == 18) name += "tellurinyl";
    SetName(a, name);
    r.groupClass = 0;
    r.order = 0;
    Append(a);
}

// Ligands other than the phosphorus, its doubly bonded partner and c.p get single-atom prefixes.
// With a chalcogen link the rest is one joined name: sulfur on the double bond and oxygen as link
// give phosphinothioyl plus oxy.
void PhosphonicEsterPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    if (AttachmentCount(r) < 1) return;
    const int ph = Phosphorus(r);
    const int y = DoublyBondedTo(r, ph);
    AppendAtomPrefixes(c, {y, ph, c.p});
    const bool sulfurY = Elem(y) == 16;
    if (IsChalcogen(c.p)) {
        SetAtoms(r, {y, ph, c.p});
        std::string name = sulfurY ? "%phosphinothioyl" : "%phosphinoyl";
        if (Elem(c.p) == 8) name += "oxy";
        if (Elem(c.p) == 16) name += "sulfanyl";
        SetName(r, name);
    } else {
        SetAtoms(r, {y, ph});
        // Of the classes 19 to 25 that arrive here, 19 to 22 take the phosphoryl stem and 23 to 25
        // the phosphinoyl stem.
        if (r.groupClass <= 22)
            SetName(r, sulfurY ? "%thiophosphoryl" : "%phosphoryl");
        else
            SetName(r, sulfurY ? "%phosphinothioyl" : "%phosphinoyl");
    }
    ClearCodes(r);
}

// Bridging and monovalent forms of the carbonic, sulfuric and sulfurous
// diesters; reach 0 means any attachment element.
struct DiesterRow {
    int code;
    int reach;
    const char* bridging;
    const char* monovalent; // nullptr: unchanged
};

// Zero and negative values cannot be atomic numbers, so these markers share the reach column with
// real elements such as 8 or 16.
constexpr int kAnyElement = 0;
constexpr int kViaEsterOxygen = -1; // code 43 reached through an atom bearing an oxygen of the group
constexpr int kOtherwise = -2;

// The first row matching both class and reach is used. Where the reach is an element, the name
// ends in the part next to the parent: class 45 through oxygen ends in oxy, through sulfur in
// sulfanyl.
const DiesterRow kDiesterRows[] = {
    {42, kAnyElement, "oxycarbonyloxy", nullptr},
    {43, kViaEsterOxygen, "oxycarbonylperoxy", "carboxyperoxy"},
    {43, kOtherwise, "peroxycarbonyloxy", nullptr},
    {44, kAnyElement, "peroxycarbonylperoxy", nullptr},
    {45, 8, "sulfanylcarbonyloxy", nullptr},
    {45, 16, "oxycarbonylsulfanyl", "carboxysulfanyl"},
    {46, 8, "sulfanylcarbonylperoxy", nullptr},
    {46, 16, "peroxycarbonylsulfanyl", "hydroperoxycarbonylsulfanyl"},
    {47, kAnyElement, "sulfanylcarbonylsulfanyl", nullptr},
    {48, 8, "selanylcarbonyloxy", nullptr},
    {48, 34, "oxycarbonylselanyl", "carboxyselanyl"},
    {49, 8, "tellanylcarbonyloxy", nullptr},
    {49, 52, "oxycarbonyltellanyl", "carboxytellanyl"},
    {50, kAnyElement, "oxythiocarbonyloxy", nullptr},
    // The bridge is a thiocarbonyl, as in the other rows of this family.
    {51, 8, "sulfanylthiocarbonyloxy", nullptr},
    {51, 16, "oxythiocarbonylsulfanyl", "thiocarboxysulfanyl"},
    {52, kAnyElement, "sulfanylthiocarbonylsulfanyl", nullptr},
    {53, kAnyElement, "oxyselenocarbonyloxy", nullptr},
    {54, kAnyElement, "oxytellurocarbonyloxy", nullptr},
    {65, kAnyElement, "oxysulfonyloxy", nullptr},
    {66, 8, "sulfanylsulfonyloxy", nullptr},
    {66, 16, "oxysulfonylsulfanyl", "sulfosulfanyl"},
    {75, kAnyElement, "oxysulfinyloxy", nullptr},
};

bool ReachMatches(const PrefixContext& c, int reach) {
    if (reach == kAnyElement) return true;
    // Looks for an oxygen of the group singly bonded to c.p. The two class 43 rows ask for this
    // result and its negation, so exactly one of them matches.
    const bool esterOxygen = LastAtom(c.r, [&](int a) { return Elem(a) == 8 && Bond(a, c.p) == 1; }) != 0;
    if (reach == kViaEsterOxygen) return esterOxygen;
    if (reach == kOtherwise) return !esterOxygen;
    return Elem(c.p) == reach;
}

// Two or more attachments take the bridging name; fewer take the monovalent one, or keep the
// present name where the row has nullptr.
void DiesterPrefix(PrefixContext& c) {
    for (const DiesterRow& row : kDiesterRows) {
        if (row.code != c.r.groupClass || !ReachMatches(c, row.reach)) continue;
        if (AttachmentCount(c.r) >= 2) SetName(c.r, kC + row.bridging);
        else if (row.monovalent) SetName(c.r, kC + row.monovalent);
        return;
    }
}

// The thresholds must stay ascending. Code 57 fails the first test and passes the second, giving
// thiocarboxy. Codes in the gaps, such as 66, would also get an answer, but the dispatcher does
// not send them here.
const char* AcidPrefixName(int code) {
    if (code <= 56) return "%carboxy";
    if (code <= 58) return "%thiocarboxy";
    if (code <= 60) return "%selenocarboxy";
    if (code <= 62) return "%tellurocarboxy";
    if (code <= 64) return "%dithiocarboxy";
    if (code <= 72) return "%sulfo";
    if (code <= 74) return "%thiosulfo";
    if (code <= 81) return "%sulfino";
    return "%thiosulfino";
}

// Names an acid reached through its amide nitrogen. With a nonzero order the acid part is split
// into its acyl piece and its singly bonded chalcogen; otherwise it becomes one record such as
// carboxy or sulfo.
void AcidAmidePrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    if (Elem(c.p) != 7) return;
    const int code = r.groupClass;
    int z = 0;
    if (code <= 64) {
        z = LastAtom(r, [](int a) { return Elem(a) == 6; });
    } else {
        z = LastAtom(r, [&](int a) {
            // The centre must carry a nitrogen, so that a sulfur standing in for an oxygen of the
            // acid is not mistaken for it.
            return Elem(a) == 16 && LastAtom(r, [&](int n) { return Elem(n) == 7 && Bond(a, n) == 1; });
        });
    }
    int h = 0, d1 = 0, d2 = 0;
    for (int x : AtomsOf(r)) {
        if (!IsChalcogen(x) || x == z) continue;
        if (Bond(x, z) == 1) h = x;
        // The first doubly bonded chalcogen fills d1 and the next fills d2, so a sulfonyl centre
        // with two such oxygens fills both.
        if (Bond(x, z) == 2) (d1 ? d2 : d1) = x;
    }
    GroupRecord a = ResetPrefixRecord();
    if (r.order != 0) {
        GroupRecord b = a;
        a.atoms[0] = uint8_t(h);
        SingleAtomPrefix(a, c.parent);
        static const char* const kCarbonyl[] = {"%carbonyl", "%thiocarbonyl", "%selenocarbonyl", "%tellurocarbonyl"};
        const int e = Elem(d1);
        const int k = e == 8 ? 0 : e == 16 ? 1 : e == 34 ? 2 : e == 52 ? 3 : -1;
        if (k >= 0) SetName(b, kCarbonyl[k]);
        SetAtoms(b, {z, d1});
        // Replaces the carbonyl-type name just set: a sulfonic centre whose d1 is oxygen has
        // passed through the table as carbonyl.
        if (InRange(code, 71, 74)) {
            SetAtoms(b, {z, d1, d2});
            SetName(b, "%sulfonyl");
        }
        if (InRange(code, 80, 83)) SetName(b, "%sulfinyl");
        Append(b);
    } else {
        std::vector<int> atoms = {z, h, d1};
        if (d2) atoms.push_back(d2);
        SetAtoms(a, atoms);
        SetName(a, AcidPrefixName(code));
    }
    // Without a singly bonded chalcogen the split case has nothing in a to append; the whole-acid
    // record is appended regardless of h.
    if (h || r.order == 0) Append(a);
    NitrogenPartPrefix(c);
}

struct PhosphonoRow {
    int code;
    const char* viaOxygen; // also used for any element when viaOther is nullptr
    int otherElement;
    const char* viaOther;
};

const PhosphonoRow kPhosphonoRows[] = {
    {84, "phosphonooxy", 0, nullptr},
    {85, "thiophosphonooxy", 16, "phosphonosulfanyl"},
    {86, "selenophosphonooxy", 34, "phosphonoselanyl"},
    {87, "tellurophosphonooxy", 52, "phosphonotellanyl"},
    {89, "dithiophosphonooxy", 16, "thiophosphonosulfanyl"},
    {91, "trithiophosphonooxy", 16, nullptr}, // through S: without the compound mark, below
    {92, "trithiophosphonosulfanyl", 0, nullptr},
};

// With exactly one attachment the whole group has a table name. Otherwise up to two further
// ligands get their own records and r keeps phosphorus, its double-bond partner and the link.
void PhosphonicAcidEsterPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    if (AttachmentCount(r) == 1) {
        const int pe = Elem(c.p);
        for (const PhosphonoRow& row : kPhosphonoRows) {
            if (row.code != r.groupClass) continue;
            if (row.code == 84 || row.code == 92 || pe == 8) SetName(r, kC + row.viaOxygen);
            else if (row.code == 91 && pe == 16) SetName(r, "%dithiophosphonosulfanyl");
            else if (row.viaOther && pe == row.otherElement) SetName(r, kC + row.viaOther);
            return;
        }
        return;
    }
    const int ph = Phosphorus(r);
    const int y = DoublyBondedTo(r, ph);
    GroupRecord a = ResetPrefixRecord();
    GroupRecord b = a;
    a.atoms[0] = uint8_t(LastAtom(r, [&](int x) { return !OneOf(x, {y, ph, c.p}); }));
    SingleAtomPrefix(a, c.parent);
    if (a.atoms[0]) Append(a);
    const int first = a.atoms[0];
    // Excluding the ligand found first makes the same search yield the second one, or 0 when there
    // is none.
    b.atoms[0] = uint8_t(LastAtom(r, [&](int x) { return !OneOf(x, {y, ph, c.p, first}); }));
    SingleAtomPrefix(b, c.parent);
    if (b.atoms[0]) Append(b);
    SetAtoms(r, {ph, y, c.p});
    SetName(r, PhosphorylPrefix(y, c.p));
}

void PhosphorimidicPrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    const int ph = Phosphorus(r);
    if (IsChalcogen(c.p)) {
        const int n = LastAtom(r, [](int a) { return Elem(a) == 7; });
        AppendAtomPrefixes(c, {n, ph, c.p});
        SetAtoms(r, {ph, n, c.p});
        r.endAtom1 = uint8_t(n);
        r.endAtom2 = uint8_t(ph);
        if (Elem(c.p) == 8) SetName(r, "%phosphorimidoyloxy");
        if (Elem(c.p) == 16) SetName(r, "%phosphorimidoylsulfanyl");
        return;
    }
    AppendAtomPrefixes(c, {ph, c.p});
    SetAtoms(r, {ph, c.p});
    // The literal is broken before the 5 because a hex escape takes in the hex digits that follow
    // it.
    SetName(r, std::string("%\xE0\x1F") + "5\x22-phosphanylideneamino");
    ClearCodes(r);
}

void PhosphoricHalidePrefix(PrefixContext& c) {
    GroupRecord& r = c.r;
    const int ph = Phosphorus(r);
    const int y = DoublyBondedTo(r, ph);
    GroupRecord a = ResetPrefixRecord();
    if (IsChalcogen(c.p)) {
        GroupRecord b = a;
        const int u = LastAtom(r, [&](int x) {
            if (OneOf(x, {y, ph, c.p}) || !IsChalcogen(x) || Bond(x, ph) != 1) return false;
            // Counts the candidate's bonds inside the group. One means it hangs on phosphorus
            // alone; a chalcogen also bonded to another group atom counts two and goes with the
            // other ligands.
            int inGroup = 0;
            for (int w : AtomsOf(r))
                inGroup += Bond(x, w) != 0;
            return inGroup == 1;
        });
        if (u) {
            a.atoms[0] = uint8_t(u);
            SingleAtomPrefix(a, c.parent);
            Append(a);
        }
        std::vector<int> ligand;
        for (int x : AtomsOf(r))
            if (!OneOf(x, {y, ph, c.p, u})) ligand.push_back(x);
        SetAtoms(b, ligand);
        // Receives r with its full atom list, so it must precede the SetAtoms that narrows r.
        PhosphorusLigandPrefix(r, b);
        if (b.atomCount) Append(b);
        SetAtoms(r, {ph, y, c.p});
        SetName(r, PhosphorylPrefix(y, c.p));
        r.groupClass = 0;
        r.endAtom1 = 0;
        return;
    }
    if (r.order != 0) {
        GroupRecord b = a;
        SetAtoms(b, {ph, y});
        SetName(b, Elem(y) == 16 ? "%thiophosphoryl" : "%phosphoryl");
        Append(b);
        // Nitrogen is skipped here and left to NitrogenPartPrefix below.
        AppendAtomPrefixes(c, {y, ph}, true);
    } else {
        std::vector<int> rest;
        for (int x : AtomsOf(r))
            if (Elem(x) != 7) rest.push_back(x);
        SetAtoms(a, rest);
        const int code = r.groupClass;
        if (code == 102 || code == 103) SetName(a, "%phosphono");
        if (code == 108 || code == 109) SetName(a, kC + "thiophosphono");
        if (code == 114 || code == 115) SetName(a, kC + "dithiophosphono");
        Append(a);
    }
    NitrogenPartPrefix(c);
}

void PhosphanePrefix(PrefixContext& c) {
    const int ph = Phosphorus(c.r);
    AppendAtomPrefixes(c, {ph});
    SetAtoms(c.r, {ph});
    SetName(c.r, "%phosphanyl");
    ClearCodes(c.r);
}

} // namespace

// Returns true once a family was chosen, even if its handler left the record as it was, and false
// for codes outside the families. Classes 88 and 90 are tested before the range 84 to 92 that
// contains them.
bool OxoacidPrefix(PrefixContext& c) {
    const int code = c.r.groupClass;
    if (InRange(code, 12, 18)) SulfurEsterPrefix(c);
    else if (InRange(code, 19, 25)) PhosphonicEsterPrefix(c);
    else if (InRange(code, 42, 54) || OneOf(code, {65, 66, 75})) DiesterPrefix(c);
    else if (InRange(code, 55, 64) || InRange(code, 71, 74) || InRange(code, 80, 83)) AcidAmidePrefix(c);
    else if (code == 88 || code == 90) PhosphorimidicPrefix(c);
    else if (InRange(code, 84, 92)) PhosphonicAcidEsterPrefix(c);
    else if (InRange(code, 93, 115)) PhosphoricHalidePrefix(c);
    else if (InRange(code, 116, 122)) PhosphanePrefix(c);
    else return false;
    return true;
}

} // namespace tavlex
