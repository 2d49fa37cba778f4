// The principal characteristic group, the names that depend on its context,
// the check of every group's attachment and the names of whole structures.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "naming/GroupPerception.h"
#include "naming/NameMarks.h"

namespace tavlex {

namespace {

constexpr int32_t kUnidentifiedGroup = 270;
constexpr int32_t kValencyBroken = 263;

uint8_t ElementOf(int atom) {
    return atom >= 1 && atom <= kMaxAtoms ? Engine().AtomElement[size_t(atom)] : 0;
}

bool IsChalcogen(uint8_t e) {
    return e == 8 || e == 16 || e == 34 || e == 52;
}

bool IsHalogen(uint8_t e) {
    return e == 9 || e == 17 || e == 35 || e == 53;
}

bool InList(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool OnCarbon(const GroupRecord& g) {
    return ElementOf(g.parentAtom) == 6;
}

std::string CodeText(const GroupRecord& g) {
    return std::string(1, char(NameCode(g)));
}

bool IsOxoName(std::string_view n) {
    return n == "one%oxo" || n == "thione%thioxo" || n == "selone%selenoxo" ||
           n == "one@\xFC"
                "aminooxy" ||
           n == "tellone%telluroxo";
}

const char* OxideName(uint8_t element) {
    switch (element) {
    case 16:
        return "sulfide%thioxo";
    case 34:
        return "selenide%selenoxo";
    case 52:
        return "telluride%telluroxo";
    default:
        return "oxide%oxo";
    }
}

void GiveOxideName(GroupRecord& g) {
    g.groupClass = 198;
    g.name.Assign(CodeText(g) + OxideName(ElementOf(g.atoms[0])));
}

// The list re-collected from firstClass (then classes 0 and 198) and recounted;
// the old list is freed.
void Recollect(GroupRecord*& list, int firstClass) {
    GroupRecord* fresh = nullptr;
    // Groups ahead of the sorted ones (classes 199 and above) keep their place.
    for (const GroupRecord* g = list; g; g = g->next)
        if (g->groupClass >= 199) AppendGroup(fresh, *g);
    CollectGroupsByClass(list, fresh, firstClass, 197);
    CollectUnrankedGroups(list, fresh);
    FreeGroupList(list);
    list = fresh;
    CountEqualClasses(list);
}

// Oxo-type principal groups on atoms other than carbon become oxides.
void NameOxides(GroupRecord*& list) {
    GroupRecord* p = list;
    const std::string pName(GroupName(*p));
    if (p->multiplicity <= 1) {
        if (OnCarbon(*p)) return;
        GiveOxideName(*p);
        for (GroupRecord* g = p->next; g; g = g->next)
            if (g->groupClass >= 179 && g->groupClass <= 182 && !OnCarbon(*g)) g->groupClass = 0;
        Recollect(list, 123);
        return;
    }
    const int pClass = p->groupClass;
    int oxides = 0, stayed = 0;
    for (GroupRecord* g = list; g; g = g->next)
        if (g->groupClass == pClass && GroupName(*g) == pName) {
            if (OnCarbon(*g)) {
                ++stayed;
            } else {
                GiveOxideName(*g);
                ++oxides;
            }
        }
    if (oxides == 0) return;
    for (GroupRecord* g = list; g; g = g->next)
        if (g->groupClass > pClass && g->groupClass <= 182 && !OnCarbon(*g)) g->groupClass = 0;
    Recollect(list, 123);
    for (GroupRecord* g = list; g; g = g->next) {
        const std::string_view n = GroupName(*g);
        if (n == pName || n == "one@\xFC"
                               "aminooxy")
            g->multiplicity = uint8_t(stayed);
        else if (g->groupClass == 198)
            g->multiplicity = uint8_t(oxides);
    }
}

// Carbodiimides and cyanamides named as such.
bool RenameSpecialClass(GroupRecord*& list, std::string_view name, int newClass) {
    bool applied = false;
    for (GroupRecord* g = list; g; g = g->next)
        if (GroupName(*g) == name) {
            g->groupClass = uint8_t(newClass);
            g->multiplicity = 1;
            applied = true;
        }
    if (applied) Recollect(list, newClass);
    return applied;
}

bool BondedOutside(const GroupRecord& g, int atom) {
    if (g.parentAtom && Bond(atom, g.parentAtom)) return true;
    for (int k = 0; k < g.attachmentCount; ++k)
        if (Bond(atom, g.attachments[size_t(k)])) return true;
    return false;
}

std::vector<int> FreeAtomsOf(const GroupRecord& g, uint8_t element) {
    std::vector<int> out;
    for (int k = 0; k < g.atomCount; ++k) {
        const int a = g.atoms[size_t(k)];
        if (IsFreeAtom(g, a) && ElementOf(a) == element) out.push_back(a);
    }
    return out;
}

void GiveSiliconName(GroupRecord& g, const char* name) {
    g.name.Assign(std::string(1, '\0') + name);
    g.groupClass = 183;
    g.multiplicity = 1;
    g.marker = 0;
}

// Takes atom x out of group g as a substituent of its own on silicon si.
GroupRecord SplitOffChalcogen(GroupRecord& g, int x, int si, bool sulfur) {
    GroupRecord split;
    split.atoms[0] = uint8_t(x);
    split.atomCount = 1;
    split.parentAtom = split.parentAtomCopy = uint8_t(si);
    split.multiplicity = 1;
    split.name.Assign(std::string(1, '\0') + (sulfur ? "%\xFCsulfanyl" : "%oxy"));
    GroupRecord kept = g;
    kept.atomCount = 0;
    kept.attachmentCount = 0;
    for (int k = 0; k < g.atomCount; ++k) {
        const int a = g.atoms[size_t(k)];
        const bool attachment = !IsFreeAtom(g, a);
        if (a == x) continue;
        if (attachment && Bond(a, x)) {
            split.attachments[split.attachmentCount++] = uint8_t(a);
            continue;
        }
        kept.atoms[kept.atomCount++] = uint8_t(a);
        if (attachment) kept.attachments[kept.attachmentCount++] = uint8_t(a);
    }
    g = kept;
    SetBond(si, x, 10);
    return split;
}

// Silanols and silanethiols: silicon groups (name code 31) with free oxygen
// (sulfur) atoms. True when a group was renamed.
bool NameSiliconChalcogens(GroupRecord*& list, bool sulfur) {
    const uint8_t element = sulfur ? 16 : 8;
    const char* const diol = sulfur ? "silanedithiol%dimercaptosilanyl" : "silanediol%dihydroxysilanyl";
    const char* const ol = sulfur ? "silanethiol%mercaptosilanyl" : "silanol%hydroxysilanyl";
    bool applied = false, split = false, anyTwo = false;
    std::vector<GroupRecord> added;
    std::vector<GroupRecord*> renamed;
    for (GroupRecord* g = list; g; g = g->next) {
        if (NameCode(*g) != 31) continue;
        const std::vector<int> free = FreeAtomsOf(*g, element);
        if (free.size() != 2) continue;
        anyTwo = true;
        const bool b0 = BondedOutside(*g, free[0]), b1 = BondedOutside(*g, free[1]);
        const std::vector<int> si = FreeAtomsOf(*g, 14);
        if (!b0 && !b1) {
            GiveSiliconName(*g, diol);
            renamed.push_back(g);
            applied = true;
        } else if (b0 != b1 && !si.empty()) {
            added.push_back(SplitOffChalcogen(*g, b0 ? free[0] : free[1], si[0], sulfur));
            GiveSiliconName(*g, ol);
            renamed.push_back(g);
            applied = split = true;
        }
    }
    if (split || !anyTwo)
        for (GroupRecord* g = list; g; g = g->next) {
            if (NameCode(*g) != 31 || std::find(renamed.begin(), renamed.end(), g) != renamed.end()) continue;
            const std::vector<int> free = FreeAtomsOf(*g, element);
            if (free.empty()) continue;
            bool unbonded = true;
            for (int a : free)
                unbonded = unbonded && !BondedOutside(*g, a);
            if (!unbonded) continue;
            GiveSiliconName(*g, ol);
            applied = true;
        }
    for (const GroupRecord& g : added)
        AppendGroup(list, g);
    return applied;
}

// Silyl ethers named on the parent hydride silane: each ether oxygen of a
// silicon group (name code 31) becomes an oxy group on the silicon
// ("ethoxy-trimethyl-silane"). The bonds it marks are logged in marked.
void SplitSilylEtherOxygens(GroupRecord*& list, std::vector<std::array<int, 3>>& marked) {
    std::vector<GroupRecord> added;
    for (GroupRecord* g = list; g; g = g->next) {
        if (NameCode(*g) != 31) continue;
        const std::vector<int> si = FreeAtomsOf(*g, 14);
        if (si.size() != 1) continue;
        for (int x : FreeAtomsOf(*g, 8)) {
            if (!BondedOutside(*g, x) || !Bond(x, si[0])) continue;
            marked.push_back({si[0], x, Bond(si[0], x)});
            added.push_back(SplitOffChalcogen(*g, x, si[0], false));
            // The silicon hangs on the oxygen, as on a halogen of a
            // halosilane.
            if (!g->parentAtom) g->parentAtom = g->parentAtomCopy = uint8_t(x);
        }
    }
    for (const GroupRecord& g : added)
        AppendGroup(list, g);
}

bool NameSiliconAmines(GroupRecord*& list) {
    bool applied = false;
    for (GroupRecord* g = list; g; g = g->next)
        if (NameCode(*g) == 31 && !FreeAtomsOf(*g, 7).empty()) {
            GiveSiliconName(*g, "silanediamine%diaminosilanyl");
            OrderEndAtoms(*g);
            applied = true;
        }
    return applied;
}

// The silicon kinds of the special classes; the first that applies re-collects.
bool NameSiliconGroups(GroupRecord*& list, int pClass) {
    const bool zero = pClass == 0;
    int from = 0;
    if ((zero || (pClass >= 185 && pClass <= 198)) && NameSiliconChalcogens(list, false))
        from = 183;
    else if ((zero || (pClass >= 187 && pClass <= 198)) && NameSiliconChalcogens(list, true))
        from = 183;
    else if ((zero || (pClass >= 195 && pClass <= 198)) && NameSiliconAmines(list))
        from = 182;
    if (!from) return false;
    Recollect(list, from);
    if (from == 183 && list && list->multiplicity > 1) Engine().AssemblyFlags[4] = 1;
    return true;
}

bool IsFunctionalMarkClass(int c) {
    return (c >= 19 && c <= 25) || (c >= 55 && c <= 64) || (c >= 71 && c <= 74) || (c >= 80 && c <= 83) ||
           InList(c, {88, 90, 102, 103, 108, 109, 114, 115, 122}) || (c >= 93 && c <= 101) ||
           (c >= 110 && c <= 113) || c == 120 || c == 121;
}

// A sulfonylamino group, found from the nitrogen that carries it, named as
// the principal group: it is the sulfonamide of the acid on its sulfur
// ("methanesulfonic acid phenylamide"), its nitrogen's groups the amide's,
// as the sulfonamide record would have found it.
constexpr int kSulfonylaminoClass = 149;
constexpr int kSulfonamideClass = 146;

void RecastAsSulfonamide(GroupRecord& g) {
    int sulfur = 0;
    for (int k = 0; k < g.atomCount && k < int(g.atoms.size()); ++k)
        if (ElementOf(g.atoms[size_t(k)]) == 16) sulfur = g.atoms[size_t(k)];
    int acid = 0;
    for (int k = 0; k < g.attachmentCount && !acid; ++k)
        if (Bond(sulfur, g.attachments[size_t(k)])) acid = g.attachments[size_t(k)];
    if (!sulfur || !acid || !g.parentAtom) return;
    const int amideSide = g.parentAtom;
    for (int k = 0; k < g.atomCount && k < int(g.atoms.size()); ++k)
        if (g.atoms[size_t(k)] == acid) g.atoms[size_t(k)] = uint8_t(amideSide);
    for (int k = 0; k < g.attachmentCount && k < int(g.attachments.size()); ++k)
        if (g.attachments[size_t(k)] == acid) g.attachments[size_t(k)] = uint8_t(amideSide);
    g.parentAtom = g.parentAtomCopy = uint8_t(acid);
    g.groupClass = kSulfonamideClass;
    g.name.Assign(std::string(1, '\0') + "sulfonic acid?sulfamoyl");
}

// Ketones and ketoximes share a class. Beside a ketone an oxime is cited as
// its hydroxyimino prefix, an oxime ether as its alkoxyimino prefix
// ("3-methoxyimino-butan-2-one"), the ketone being the principal group
// ("3-hydroxyimino-butan-2-one"; IUPAC 2013, P-68.3.1.1.1 names oximes
// substitutively so): one suffix cannot cite both.
constexpr int kKetoneClass = 179;

bool IsOximeEntry(const GroupRecord& g) {
    const std::string_view name = GroupName(g);
    return name == "one@hydroxyimino" || name == "one@\xFC" "aminooxy";
}

void DemoteOximesBesideKetones(GroupRecord*& list) {
    if (list->groupClass != kKetoneClass) return;
    bool ketone = false, oxime = false;
    for (const GroupRecord* g = list; g; g = g->next) {
        ketone = ketone || (g->groupClass == kKetoneClass && GroupName(*g) == "one%oxo");
        oxime = oxime || (g->groupClass == kKetoneClass && IsOximeEntry(*g));
    }
    if (!ketone || !oxime) return;
    // An acyl on an oxime's oxygen is the oxime's ester part ("propan-2-one
    // O-acetyl-oxime"): the oxime stays the principal group.
    for (const GroupRecord* g = list; g; g = g->next) {
        if (g->groupClass != kKetoneClass || GroupName(*g) != "one@\xFC" "aminooxy") continue;
        for (int k = 0; k < g->atomCount && k < int(g->atoms.size()); ++k) {
            const int o = g->atoms[size_t(k)];
            if (ElementOf(o) != 8) continue;
            for (const GroupRecord* c = list; c; c = c->next)
                if (c->groupClass == kKetoneClass && GroupName(*c) == "one%oxo" && c->parentAtom &&
                    Bond(c->parentAtom, o))
                    return;
        }
    }
    for (GroupRecord* g = list; g; g = g->next)
        if (g->groupClass == kKetoneClass && IsOximeEntry(*g)) {
            // An oxime ether is cited from its carbon ("3-methoxyimino-").
            if (GroupName(*g) != "one@hydroxyimino")
                g->name.Assign(std::string(1, char(g->name.View()[0])) + "%oxyimino");
            g->groupClass = 0;
        }
    Recollect(list, 123);
}

// Acid halides of different acids or halogens share a class. The senior one
// is the principal group, the others its prefixes ("2-chlorosulfonyl-benzoyl
// chloride", "3-chlorosulfonyl-benzenesulfonyl fluoride"): IUPAC 2013,
// P-41 and P-65.5.1 rank acid halides by their acid (carboxylic before
// sulfonic before sulfinic) and, for one acid, by the halogen in the order
// fluoride, chloride, bromide, iodide. 0 for a name that is none of them.
constexpr int kAcidHalideClass = 123;

int AcidHalideRank(std::string_view name) {
    static constexpr std::string_view kAcids[] = {"carbonyl ", "sulfonyl ", "sulfinyl "};
    static constexpr std::string_view kHalides[] = {"fluoride%", "chloride%", "bromide%", "iodide%"};
    for (size_t a = 0; a < std::size(kAcids); ++a)
        for (size_t h = 0; h < std::size(kHalides); ++h)
            if (name.substr(0, kAcids[a].size() + kHalides[h].size()) == std::string(kAcids[a]) + std::string(kHalides[h]))
                return int(a * std::size(kHalides) + h + 1);
    return 0;
}

void DemoteJuniorAcidHalides(GroupRecord*& list) {
    if (list->groupClass != kAcidHalideClass) return;
    int senior = 0;
    bool mixed = false;
    for (const GroupRecord* g = list; g; g = g->next) {
        if (g->groupClass != kAcidHalideClass) continue;
        const int rank = AcidHalideRank(GroupName(*g));
        if (rank == 0) return;
        mixed = mixed || (senior && rank != senior);
        if (!senior || rank < senior) senior = rank;
    }
    if (!mixed) return;
    for (GroupRecord* g = list; g; g = g->next)
        if (g->groupClass == kAcidHalideClass && AcidHalideRank(GroupName(*g)) != senior) g->groupClass = 0;
    Recollect(list, kAcidHalideClass);
}

// Acids and amides of one class whose central element or chalcogen differs:
// the senior one is the principal group, the others its prefixes
// ("4-borono-benzenecarbotelluroic acid", "4-selenocarbamoyl-thiobenzamide"):
// IUPAC 2013, P-41 ranks carbon acids before boron acids and the
// chalcogen analogues in the order S, Se, Te. 0 for a group of no such
// class.
int ElementAnalogueRank(const GroupRecord& g) {
    const std::string_view name = GroupName(g);
    const auto starts = [&](std::string_view t) { return name.substr(0, t.size()) == t; };
    if (g.groupClass == 7) return starts("carbotelluroic") ? 1 : starts("boronic") ? 2 : 0;
    if (g.groupClass == 145)
        return starts("carbothioic") ? 1 : starts("carboselenoic") ? 2 : starts("carbotelluroic") ? 3 : 0;
    return 0;
}

void DemoteJuniorElementAnalogues(GroupRecord*& list) {
    const int groupClass = list->groupClass;
    if (groupClass != 7 && groupClass != 145) return;
    int senior = 0;
    bool mixed = false;
    for (const GroupRecord* g = list; g; g = g->next) {
        if (g->groupClass != groupClass) continue;
        const int rank = ElementAnalogueRank(*g);
        if (rank == 0) return;
        mixed = mixed || (senior && rank != senior);
        if (!senior || rank < senior) senior = rank;
    }
    if (!mixed) return;
    for (GroupRecord* g = list; g; g = g->next)
        if (g->groupClass == groupClass && ElementAnalogueRank(*g) != senior) g->groupClass = 0;
    Recollect(list, groupClass);
}

void ChoosePrincipal(GroupRecord*& list) {
    DemoteJuniorElementAnalogues(list);
    GroupRecord* p = list;
    if (p->groupClass == kSulfonylaminoClass)
        for (GroupRecord* g = list; g; g = g->next)
            if (g->groupClass == kSulfonylaminoClass) RecastAsSulfonamide(*g);
    const int pClass = p->groupClass == 201 ? 195 : p->groupClass;
    if (pClass >= 123 || pClass == 0) {
        for (GroupRecord* g = list; g; g = g->next)
            if (g->groupClass == 194) g->groupClass = 193;
        CountEqualClasses(list);
        DemoteOximesBesideKetones(list);
        DemoteJuniorAcidHalides(list);
        if (IsOxoName(GroupName(*list))) NameOxides(list);
        const int c = list->groupClass;
        const bool zero = c == 0;
        // The special classes, the first that applies only.
        const bool carbodiimide = (zero || (c >= 158 && c <= 198)) &&
                                  RenameSpecialClass(list, "carbodiimide%\xFCiminomethyleneamino", 157);
        const bool cyanamide = !carbodiimide && (zero || (c >= 166 && c <= 198)) &&
                               RenameSpecialClass(list,
                                                  "cyanamide%\xFC"
                                                  "cyanoamino",
                                                  165);
        if (!carbodiimide && !cyanamide) NameSiliconGroups(list, c);
        p = list;
        const int q = p->groupClass;
        if ((q >= 157 && q <= 165) || InList(q, {184, 186, 188, 190, 200}) || (q >= 193 && q <= 197) ||
            (q == 183 && GroupName(*p) != "ol%hydroxy"))
            MarkPrincipalGroups(p, 'M');
        return;
    }
    // Classes 1..122: the multiplicity counts the groups of P's class and order.
    int n = 0;
    for (GroupRecord* g = list; g; g = g->next)
        if (g->groupClass == p->groupClass &&
            (g->order == p->order || (p->order <= 2 && g->order <= 2 && g->order != 1 && p->order != 1)))
            ++n;
    p->multiplicity = uint8_t(n);
    if (IsFunctionalMarkClass(p->groupClass)) MarkPrincipalGroups(p, 'F');
}

bool InSet(const AtomSet& set, int atom) {
    return atom >= 1 && set.Has(atom);
}

bool IsHydroxyLike(const GroupRecord& g) {
    const std::string_view n = GroupName(g);
    const uint8_t code = NameCode(g);
    return n == "ol%hydroxy" || n == "%$-oxy" || (code >= 1 && code <= 3) || (code >= 9 && code <= 10) ||
           InList(g.groupClass, {185, 187, 189, 191, 192});
}

void GatherHydroxyAtoms(const GroupRecord* list) {
    EngineState& s = Engine();
    s.HydroxyAtoms.Clear();
    for (const GroupRecord* g = list; g; g = g->next)
        if (IsHydroxyLike(*g))
            for (int k = 0; k < g->atomCount; ++k)
                if (IsFreeAtom(*g, g->atoms[size_t(k)])) s.HydroxyAtoms.Add(g->atoms[size_t(k)]);
}

// Bonds from consumed silicon atoms to the atoms of amine and hydride groups
// are marked for the attachment check: single 9, double 8.
void MarkSiliconBonds(const GroupRecord* list) {
    EngineState& s = Engine();
    for (const GroupRecord* g = list; g; g = g->next) {
        const uint8_t code = NameCode(*g);
        if (!(g->groupClass == 193 || g->groupClass == 194 || InList(code, {12, 15, 17, 19, 20}))) continue;
        for (int k = 0; k < g->atomCount; ++k)
            for (int b = 1; b <= s.AtomCount; ++b) {
                const int a = g->atoms[size_t(k)];
                if (!s.ConsumedAtoms.Has(b) || ElementOf(b) != 14) continue;
                const uint8_t bond = Bond(a, b);
                if (bond == 1) SetBond(a, b, 9);
                if (bond == 2) SetBond(a, b, 8);
            }
    }
}

void UndoBondMarks() {
    EngineState& s = Engine();
    for (int a = 1; a <= s.AtomCount; ++a)
        for (int b = a + 1; b <= s.AtomCount; ++b) {
            const uint8_t bond = Bond(a, b);
            if (bond == 8) SetBond(a, b, 2);
            if (bond == 9 || bond == 10) SetBond(a, b, 1);
        }
}

bool BondMarkedTo(const GroupRecord& g, int x, std::initializer_list<int> marks) {
    for (int k = 0; k < g.atomCount; ++k)
        if (InList(Bond(x, g.atoms[size_t(k)]), marks)) return true;
    return false;
}

// An amidine on a nitrogen of a guanidine or a urea is its carbamimidoyl
// prefix ("N-carbamimidoyl-guanidine", biguanide; "carbamimidoyl-urea").
constexpr uint8_t kAmidineClass = 147;
constexpr uint8_t kGuanidineClass = 165;
constexpr std::string_view kAmidineName = "carboxamidine%carbamimidoyl";

bool IsUreaClass(int c);

bool CarbamimidoylOnGuanidine(const GroupRecord& amidine, const GroupRecord* list) {
    const int x = amidine.parentAtom;
    if ((amidine.groupClass != kAmidineClass && !(amidine.groupClass == 0 && GroupName(amidine) == kAmidineName)) ||
        amidine.attachmentCount || x < 1 || ElementOf(x) != 7) return false;
    for (const GroupRecord* g = list; g; g = g->next)
        if ((g->groupClass == kGuanidineClass || IsUreaClass(g->groupClass)) &&
            std::count(g->atoms.begin(), g->atoms.begin() + g->atomCount, x))
            return true;
    return false;
}

// A nitrile on a nitrogen of a guanidine, NC-N<, is its cyano prefix
// ("N-cyano-guanidine", dicyandiamide): the nitrile's carbon hangs on the
// guanidine's nitrogen, which no nitrile could take as its parent atom. The
// guanidine, senior, keeps the suffix.
constexpr uint8_t kNitrileClass = 172;

bool CyanoOnGuanidine(const GroupRecord& nitrile, const GroupRecord* list) {
    const int x = nitrile.parentAtom;
    if (nitrile.groupClass != kNitrileClass || nitrile.attachmentCount || x < 1 || ElementOf(x) != 7) return false;
    for (const GroupRecord* g = list; g; g = g->next)
        if (g->groupClass == kGuanidineClass && std::count(g->atoms.begin(), g->atoms.begin() + g->atomCount, x))
            return true;
    return false;
}

// An unsubstituted amide on a nitrogen of a urea, H2N-C(=O)-N<, is its
// carbamoyl prefix ("carbamoyl-urea", biuret; "1-carbamoyl-1-methyl-urea"),
// as the urea's acyl groups are ("acetyl-urea"), and so is one on the
// nitrogen of a carbamate cited from its nitrogen (the allophanates:
// "carbamoylcarbamoyloxy-ethane"): the carbamoyl's carbon hangs on the
// other group's nitrogen, which no amide could take as its parent atom. An
// amide with groups on its nitrogen is left refused: the urea record may
// have taken either carbonyl, and the other choice would give another name
// ("1-carbamoyl-3-phenyl-urea", "phenylcarbamoyl-urea"). A hydrazide is the
// carbamate's hydrazinocarbonyl prefix alike ("hydrazinocarbonylcarbamoyloxy-
// ethane"); on a urea's nitrogen it is left refused, as the urea record may
// have taken the hydrazide's carbonyl ("1-amino-3-carbamoyl-urea").
constexpr uint8_t kCarboxamideClass = 144;
constexpr std::string_view kCarboxamideName = "carboxylic acid?carbamoyl";
constexpr uint8_t kHydrazideClass = 166;
constexpr std::string_view kHydrazideName = "carboxylic acid:hydrazinocarbonyl";

bool IsCarbamateFromNitrogen(const GroupRecord& g);

bool CarbamoylOnUrea(const GroupRecord& amide, const GroupRecord* list) {
    const int x = amide.parentAtom;
    const bool carbamoyl = (amide.groupClass == kCarboxamideClass || amide.groupClass == 0) &&
                           GroupName(amide) == kCarboxamideName;
    const bool hydrazide = (amide.groupClass == kHydrazideClass || amide.groupClass == 0) &&
                           GroupName(amide) == kHydrazideName;
    if ((!carbamoyl && !hydrazide) || amide.attachmentCount || x < 1 || ElementOf(x) != 7) return false;
    for (const GroupRecord* g = list; g; g = g->next)
        if (((carbamoyl && IsUreaClass(g->groupClass)) || IsCarbamateFromNitrogen(*g)) &&
            std::count(g->atoms.begin(), g->atoms.begin() + g->atomCount, x))
            return true;
    return false;
}

bool HoldsAtom(const GroupRecord& g, int atom) {
    return atom && std::count(g.atoms.begin(), g.atoms.begin() + std::min<int>(g.atomCount, int(g.atoms.size())),
                              uint8_t(atom));
}

bool IsAttachmentOf(const GroupRecord& g, int atom) {
    for (int k = 0; k < g.attachmentCount && k < int(g.attachments.size()); ++k)
        if (g.attachments[size_t(k)] == atom) return true;
    return false;
}

bool IsUreaClass(int c) {
    return c >= 161 && c <= 164;
}

// A guanidine, whose nitrogens may carry a second nitrogen as the urea's do
// ("N-amino-guanidine", "N-benzylideneamino-guanidine", the guanylhydrazones,
// "N-nitro-guanidine").
bool IsGuanidine(const GroupRecord& g) {
    return g.groupClass == 165 && GroupName(g) == "guanidine%guanidino";
}

bool IsAminoOrImino(const GroupRecord& g) {
    const std::string_view n = GroupName(g);
    return n == "amine!amino" || n == "imine!imino" || n == "%dihydroxyamino";
}

bool IsSulfonyl(const GroupRecord& g) {
    return GroupName(g) == "%$-\xFCsulfonyl";
}

// An amide cited from its nitrogen as an acylamino prefix ("benzoylamino").
bool IsCarboxamide(const GroupRecord& g) {
    constexpr uint8_t kCarboxamide = 144, kThioamide = 145;
    return g.groupClass == kCarboxamide || g.groupClass == kThioamide;
}

// What the urea's nitrogen may carry: an amino, imino, acylamino, nitroso
// or nitro nitrogen, a second urea, a hydroxy oxygen, a sulfonyl sulfur.
bool LinksToUrea(const GroupRecord& g, int atom) {
    return (ElementOf(atom) == 7 && (IsAminoOrImino(g) || IsCarboxamide(g) || GroupName(g) == "%nitroso" ||
                                     GroupName(g) == "%nitro" || IsUreaClass(g.groupClass))) ||
           (ElementOf(atom) == 8 && GroupName(g) == "ol%hydroxy") ||
           (ElementOf(atom) == 16 && IsSulfonyl(g));
}

// The atom of the record single-bonded to x (0 none).
int SingleBondedAtom(const GroupRecord& g, int x) {
    for (int k = 0; k < g.atomCount && k < int(g.atoms.size()); ++k)
        if (g.atoms[size_t(k)] != x && BondOrderOf(Bond(x, g.atoms[size_t(k)])) == 1) return g.atoms[size_t(k)];
    return 0;
}

// The record other than g that holds x as one of its own atoms.
const GroupRecord* OwnerOf(int x, const GroupRecord& g, const GroupRecord* list) {
    for (const GroupRecord* o = list; o; o = o->next)
        if (o != &g && HoldsAtom(*o, x) && !IsAttachmentOf(*o, x)) return o;
    return nullptr;
}

// A carbamate cited from its nitrogen, whose nitrogen may carry a nitroso
// group beside what else it carries ("(methyl-nitroso-carbamoyloxy)-ethane",
// N-nitroso-N-methylurethane).
bool IsCarbamateFromNitrogen(const GroupRecord& g) {
    return g.groupClass == 0 && GroupName(g) == "%$-oxycarbonylamino";
}

bool IsNitroso(const GroupRecord& g) {
    return GroupName(g) == "%nitroso";
}

// x, an attachment of g, is carbon, a ring atom, or the far end of a link
// between a urea's nitrogen and what it carries, or between a carbamate's
// nitrogen and its nitroso group.
bool UreaLinkAllowed(const GroupRecord& g, int x, const GroupRecord* list) {
    const EngineState& s = Engine();
    if (x < 1 || x > s.AtomCount || s.RingAtoms.Has(x) || ElementOf(x) == 6) return true;
    const GroupRecord* o = OwnerOf(x, g, list);
    const int y = SingleBondedAtom(g, x);
    if (!o || !y) return false;
    if (IsUreaClass(g.groupClass) || IsGuanidine(g)) return ElementOf(y) == 7 && LinksToUrea(*o, x);
    if (IsCarbamateFromNitrogen(g))
        return ElementOf(y) == 7 && ElementOf(x) == 7 && (LinksToUrea(*o, x) || IsCarbamateFromNitrogen(*o));
    if (IsCarbamateFromNitrogen(*o))
        return ElementOf(x) == 7 && ElementOf(y) == 7 && (LinksToUrea(g, y) || IsCarbamateFromNitrogen(g));
    return (IsUreaClass(o->groupClass) || IsGuanidine(*o)) && ElementOf(x) == 7 && LinksToUrea(g, y);
}

// A urea whose nitrogen carries a second nitrogen, R2N-NH-C(=O)-NH2 (a
// semicarbazide or semicarbazone, and their thio analogues), or a sulfonyl
// group (a sulfonylurea): that nitrogen is an amino or imino group, the
// sulfonyl a sulfonyl prefix, cited on the urea ("1-phenylamino-thiourea",
// "isopropylideneamino-urea", "1-butyl-3-(4-methyl-benzenesulfonyl)-urea";
// IUPAC 2013, P-66.1.6.1.3 names the first as hydrazine-carboxamides, whose
// names the reference converter reads in this form too). True when every
// attachment of the record that is neither carbon nor a ring atom is the
// far end of such a link.
bool LinkedToUrea(const GroupRecord& g, const GroupRecord* list) {
    if (!UreaLinkAllowed(g, g.parentAtom, list)) return false;
    for (int k = 0; k < g.attachmentCount && k < int(g.attachments.size()); ++k)
        if (!UreaLinkAllowed(g, g.attachments[size_t(k)], list)) return false;
    return true;
}

// A carbamoyl or alkoxycarbonyl group on the oxygen of an O-acyl oxime
// (=N-O-C(=O)-NR2, =N-O-C(=O)-OR): the acyl named in the oxime's part
// ("propan-2-one O-phenylcarbamoyl-oxime").
bool AcylOnOximeOxygen(const GroupRecord& g, const GroupRecord* list) {
    constexpr uint8_t kCarboxamide = 144, kCarboxylicAcid = 1, kAldoxime = 175, kKetoxime = 179;
    const int x = g.parentAtom;
    // Once demoted (class 0) the record is told by its name.
    const bool acyl = g.groupClass == kCarboxamide || g.groupClass == kCarboxylicAcid ||
                      (g.groupClass == 0 && GroupName(g).starts_with("carboxylic acid"));
    if (!acyl || x < 1 || ElementOf(x) != 8) return false;
    for (const GroupRecord* o = list; o; o = o->next)
        if ((o->groupClass == kAldoxime || o->groupClass == kKetoxime) && GroupName(*o).ends_with("aminooxy") &&
            HoldsAtom(*o, x) && !IsAttachmentOf(*o, x))
            return true;
    return false;
}

// Such amidines and acyl groups are cited only as prefixes: they go to the
// end of the ordered list, with the other prefix-only groups.
void DemoteCarbamimidoylGroups(GroupRecord*& list) {
    std::vector<GroupRecord> moved;
    for (GroupRecord** at = &list; *at;) {
        GroupRecord* g = *at;
        if (!CarbamimidoylOnGuanidine(*g, list) && !CarbamoylOnUrea(*g, list) && !AcylOnOximeOxygen(*g, list)) {
            at = &g->next;
            continue;
        }
        *at = g->next;
        g->next = nullptr;
        moved.push_back(*g);
        moved.back().groupClass = 0;
        FreeGroupList(g);
    }
    for (const GroupRecord& g : moved)
        AppendGroup(list, g);
}

// The single bond of a triazene, R-N=N-NR'R'' (x one end, an atom of g the
// other): neither group hangs on a carbon, but each names the other as a
// prefix, the amine its diazenyl ("dimethyl-phenyldiazenyl-amine") and a
// diazene on a senior parent its amino ("4-(dimethylamino-azo)-benzoic
// acid"). IUPAC 2013 prefers the parent hydride triaz-1-ene (P-21.2.2);
// these substitutive names of amines (P-62.2) and azo prefixes
// (P-68.3) describe the same structure.
bool TriazeneBond(const GroupRecord& g, int x) {
    constexpr uint8_t kNitrosoAmineClass = 0, kAmineClass = 193, kDiazeneClass = 197;
    const EngineState& s = Engine();
    if (ElementOf(x) != 7 || s.AtomChargeValence[size_t(x)] ||
        !InList(g.groupClass, {kNitrosoAmineClass, kAmineClass, kDiazeneClass}))
        return false;
    auto doubleToNitrogen = [](int a) {
        for (int b = 1; b <= Engine().AtomCount; ++b)
            if (ElementOf(b) == 7 && BondOrderOf(Bond(a, b)) == 2) return true;
        return false;
    };
    for (int k = 0; k < g.atomCount; ++k) {
        const int a = g.atoms[size_t(k)];
        if (ElementOf(a) == 7 && !s.AtomChargeValence[size_t(a)] && BondOrderOf(Bond(a, x)) == 1 &&
            doubleToNitrogen(a) != doubleToNitrogen(x))
            return true;
    }
    return false;
}

// The bond of a nitramine, R2N-NO2 (x one end, an atom of g the other): the
// nitro group is cited on the amine's nitrogen as a urea's or a guanidine's
// is ("dimethyl-nitro-amine", "methyl-nitro-phenyl-amine"; IUPAC 2013,
// P-62.2 names them as N-nitro amines).
bool NitramineBond(const GroupRecord& g, int x) {
    constexpr uint8_t kAmineClass = 193;
    const EngineState& s = Engine();
    if (ElementOf(x) != 7) return false;
    auto neighbours = [&](int a) {
        int count = 0;
        for (int b = 1; b <= s.AtomCount; ++b)
            count += Bond(a, b) != 0;
        return count;
    };
    auto nitroNitrogen = [&](int a) {
        int oxygens = 0;
        for (int b = 1; b <= s.AtomCount; ++b)
            if (ElementOf(b) == 8 && Bond(a, b) && neighbours(b) == 1) ++oxygens;
        return oxygens == 2 && neighbours(a) == 3;
    };
    auto amineNitrogen = [&](int a) {
        if (s.AtomChargeValence[size_t(a)]) return false;
        for (int b = 1; b <= s.AtomCount; ++b)
            if (Bond(a, b) && BondOrderOf(Bond(a, b)) != 1) return false;
        return true;
    };
    const std::string_view n = GroupName(g);
    for (int k = 0; k < g.atomCount; ++k) {
        const int a = g.atoms[size_t(k)];
        if (ElementOf(a) != 7 || BondOrderOf(Bond(a, x)) != 1) continue;
        if (n == "%nitro" && nitroNitrogen(a) && amineNitrogen(x)) return true;
        if (g.groupClass == kAmineClass && n == "amine!amino" && amineNitrogen(a) && nitroNitrogen(x)) return true;
    }
    return false;
}

bool AttachmentAllowed(const GroupRecord& g, int x, bool isParent) {
    EngineState& s = Engine();
    if (x < 1 || x > s.AtomCount) return true;
    const uint8_t e = ElementOf(x);
    if (s.RingAtoms.Has(x) || e == 6) return true;
    const uint8_t code = NameCode(g);
    const std::string_view n = GroupName(g);
    if (((code >= 21 && code <= 31) || g.groupClass == 183) && IsHalogen(e))
        for (int k = 0; k < g.atomCount; ++k)
            if (ElementOf(g.atoms[size_t(k)]) == 14 && Bond(x, g.atoms[size_t(k)])) return true;
    if (isParent && e == 14 && g.atomCount == 1 && IsHalogen(ElementOf(g.atoms[0]))) return true;
    if (!s.ConsumedAtoms.Empty() && BondMarkedTo(g, x, {8, 9})) return true;
    if (BondMarkedTo(g, x, {10})) return true;
    if (TriazeneBond(g, x) || NitramineBond(g, x)) return true;
    const bool nGroupClass = (g.groupClass >= 8 && g.groupClass <= 11) || InList(g.groupClass, {148, 156});
    if (isParent && IsHydroxyLike(g) && InSet(s.NGroupAtoms, x)) return true;
    if (!isParent && nGroupClass && !s.NGroupAtoms.Empty() && InSet(s.HydroxyAtoms, x)) return true;
    if (!isParent && (n == "%$-oxy" || (code >= 1 && code <= 3) || (code >= 9 && code <= 10)) &&
        !s.HydroxyAtoms.Empty() && InSet(s.NGroupAtoms, x))
        return true;
    return false;
}

struct HydrideName {
    uint8_t groupClass;
    const char* name;
    uint8_t lambdaElement; // 0 none
    uint8_t seniorSet;     // index into kSeniorSets
};

// Elements that must not occur among the ring atoms for the hydride name.
const std::vector<uint8_t> kSeniorSets[] = {
    {7, 15},
    {7, 15, 33},
    {7, 15, 33, 51},
    {7, 15, 33, 51, 83},
    {5, 7, 15, 33, 51, 83},
    {5, 7, 14, 15, 33, 51, 83},
    {5, 7, 14, 15, 33, 51, 83, 32},
    {5, 7, 14, 15, 33, 51, 83, 32, 50},
    {5, 7, 14, 15, 33, 51, 83, 32, 50, 82},
    {5, 7, 14, 15, 33, 51, 83, 32, 50, 82, 17},
    {5, 7, 14, 15, 33, 51, 83, 32, 50, 82, 17, 35},
    {5, 7, 14, 15, 33, 51, 83, 32, 50, 82, 17, 35, 53},
};

constexpr HydrideName kHydrideNames[] = {
    {11, "diphosphane%", 15, 0},
    {12, "phosphane%", 15, 0},
    {14, "diarsane%", 33, 1},
    {15, "arsane%", 33, 1},
    {16, "distibane%", 51, 2},
    {17, "stibane%", 51, 2},
    {18, "dibismuthane%", 83, 3},
    {19, "bismuthane%", 83, 3},
    {20, "borane%", 0, 4},
    {21, "disiloxane%", 0, 5},
    {22, "disilathiane%", 0, 5},
    {23, "disilazane%", 0, 5},
    {24, "disilaphosphane%", 0, 5},
    {25, "disilarsane%", 0, 5},
    {27, "disilastibane%", 0, 5},
    {28, "disilabismuthane%", 0, 5},
    {29, "trisilane%", 0, 5},
    {30, "disilane%", 0, 5},
    {31, "silane%", 0, 5},
    {32, "digermane%", 0, 6},
    {42, "germane%", 0, 6},
    {43, "distannane%", 0, 7},
    {44, "stannane%", 0, 7},
    {45, "diplumbane%", 0, 8},
    {46, "plumbane%", 0, 8},
    {47,
     "\xE0\x1F"
     "3\x22-chlorane%",
     0, 9},
    {48,
     "\xE0\x1F"
     "3\x22-bromane%",
     0, 10},
    {49,
     "\xE0\x1F"
     "3\x22-iodane%",
     0, 11},
};

// Acid classes whose anion names the whole structure.
bool IsNamedAnionClass(int c) {
    return (c >= 27 && c <= 38) || c == 42 || c == 45 || (c >= 47 && c <= 54);
}

bool IsHydrideCode(int code) {
    return (code >= 11 && code <= 32) || (code >= 42 && code <= 49);
}

bool IsTwoCentreClass(int c) {
    return InList(c, {11, 14, 16, 18, 32, 43, 45}) || (c >= 21 && c <= 30);
}

int AttachmentCountOf(const GroupRecord& g, int atom) {
    int n = g.parentAtom && Bond(atom, g.parentAtom) ? 1 : 0;
    for (int k = 0; k < g.attachmentCount; ++k)
        n += Bond(atom, g.attachments[size_t(k)]) ? 1 : 0;
    return n;
}

// The parent-hydride names of step 4; true when P was named so.
bool NameParentHydride(GroupRecord*& list) {
    EngineState& s = Engine();
    for (GroupRecord* g = list; g; g = g->next)
        if (IsHydrideCode(NameCode(*g))) {
            g->order = 1;
            g->groupClass = NameCode(*g);
        }
    GroupRecord* fresh = nullptr;
    CollectGroupsByClass(list, fresh, 11, 49);
    CollectUnrankedGroups(list, fresh);
    FreeGroupList(list);
    list = fresh;
    CountEqualClasses(list);
    GroupRecord* p = list;
    if (!p || p->multiplicity != 1) return false;
    const HydrideName* entry = nullptr;
    for (const HydrideName& h : kHydrideNames)
        if (h.groupClass == p->groupClass) entry = &h;
    if (!entry) return false;
    for (int a = 1; a <= s.AtomCount; ++a)
        if (s.RingAtoms.Has(a)) {
            const auto& senior = kSeniorSets[entry->seniorSet];
            if (std::find(senior.begin(), senior.end(), ElementOf(a)) != senior.end()) return false;
        }
    p->name.Assign(CodeText(*p) + entry->name);
    if (entry->lambdaElement) InsertLambdaPrefix(*p, entry->lambdaElement, 2);
    s.GroupFlag = 0;
    p->marker = 'Y';
    s.PrincipalChainFlag = 1;
    for (GroupRecord* g = p->next; g; g = g->next)
        g->groupClass = 0;
    const int c = p->groupClass;
    if (!IsTwoCentreClass(c)) {
        p->groupClass = 199;
        return true;
    }
    p->groupClass = 26;
    std::vector<int> centres;
    for (int k = 0; k < p->atomCount; ++k) {
        const int a = p->atoms[size_t(k)];
        if (!IsFreeAtom(*p, a)) continue;
        if (c >= 21 && c <= 29 && InList(ElementOf(a), {7, 8, 15, 16, 33, 51, 83})) continue;
        centres.push_back(a);
    }
    if (centres.size() >= 2) {
        p->endAtom1 = uint8_t(centres[0]);
        p->endAtom2 = uint8_t(centres[1]);
        const int n1 = AttachmentCountOf(*p, p->endAtom1), n2 = AttachmentCountOf(*p, p->endAtom2);
        if (n2 > n1) std::swap(p->endAtom1, p->endAtom2);
        if (n1 == n2) p->multiplicity = c == 21 || c == 22 ? 254 : (c >= 23 && c <= 29) ? 253 : 255;
    }
    return true;
}

// The name that stands for the whole structure, from P's name and class. The
// central-element code that leads a group's name is no part of it.
void NameWholeStructure(const GroupRecord& p) {
    EngineState& s = Engine();
    const std::string_view name = GroupName(p);
    size_t stop = 0;
    while (stop < name.size() &&
           std::string_view("#%:=?^\xB2\xB3").find(name[stop]) == std::string_view::npos)
        ++stop;
    s.NameText.Assign(name.substr(0, stop));
    const char stopper = stop < name.size() ? name[stop] : 0;
    const int c = p.groupClass;
    if (c == 154 || c == 155) {
        if (stopper == '=') s.NameText.Assign("/-hydroxy-");
        if (stopper == '^') s.NameText.Assign("/-mercapto-");
        if (stopper == '\xB2') s.NameText.Assign("/-selanyl-");
        if (stopper == '\xB3') s.NameText.Assign("/-tellanyl-");
    }
    if (c >= 123 && c <= 126) {
        const std::string text = s.NameText.Str();
        size_t at = 0;
        while (at < text.size() && !(text[at] >= 9 && text[at] <= 12))
            ++at;
        static const char* const kFormyl[] = {"formyl ", "thioformyl ", "selenoformyl ", "telluroformyl "};
        s.NameText.Assign(std::string(kFormyl[c - 123]) + (at < text.size() ? text.substr(at + 1) : text));
    }
    if (c == 154 && s.NameText.Empty()) s.NameText.Append("formamide");
    if (c == 155) s.NameText.Append("thioformamide");
    if (c == 156) s.NameText.Assign("formamidine");
    if (c == 170 || c == 171) s.NameText.Append(" hydrazide");
    s.SkipNaming = 1;
}

struct LambdaEntry {
    std::string_view name;
    uint8_t element;
    uint8_t position;
};

const LambdaEntry kLambdaTable[] = {
    {"\x02%$-\xFCselanyl", 34, 6},
    {"\x01%$-\xFCsulfanyl", 16, 6},
    {"\x03%$-\xFCtellanyl", 52, 6},
    {"\x11%stibanyl", 51, 3},
    {"\x0F%\xFC"
     "arsanyl",
     33, 4},
    {"\x0C%\xFCphosphanyl", 15, 4},
    {"\x13%\xFC"
     "bismuthanyl",
     83, 4},
    {"/%\xFC"
     "chloranyl",
     17, 4},
    {"0%\xFC"
     "bromanyl",
     35, 4},
    {"1%\xFCiodanyl", 53, 4},
};

void InsertLambdaPrefixes(GroupRecord* list) {
    for (GroupRecord* g = list; g; g = g->next)
        for (const LambdaEntry& entry : kLambdaTable)
            if (g->name.View() == entry.name) {
                InsertLambdaPrefix(*g, entry.element, entry.position);
                break;
            }
}

// Amide-like groups with a chalcogen on their nitrogen: the chalcogen becomes
// a group of its own on that nitrogen, and the mark its locant N.
void SplitNitrogenChalcogens(GroupRecord*& list) {
    std::vector<GroupRecord> added;
    for (GroupRecord* g = list; g; g = g->next) {
        const int c = g->groupClass;
        if (!((c >= 144 && c <= 147) || (c >= 149 && c <= 155))) continue;
        size_t markAt = 0;
        uint8_t mark = 0;
        for (size_t k = 1; k < g->name.Size() && !mark; ++k)
            if (InList(g->name[k], {'=', '^', 0xB2, 0xB3})) {
                markAt = k;
                mark = g->name[k];
            }
        if (!mark) continue;
        g->name.At(markAt) = '?';
        g->order = 3;
        std::vector<int> free, stay, attachments;
        for (int k = 0; k < g->atomCount; ++k)
            if (IsFreeAtom(*g, g->atoms[size_t(k)])) free.push_back(g->atoms[size_t(k)]);
        int carbon = 0;
        for (int a : free)
            if (ElementOf(a) == 6 && (!g->parentAtom || Bond(a, g->parentAtom)) && !carbon) carbon = a;
        int nitrogen = 0, x = 0;
        for (int a : free) {
            const bool keeps =
                a == carbon || (carbon && BondOrderOf(Bond(a, carbon)) == 2) || ElementOf(a) == 7;
            if (ElementOf(a) == 7 && !nitrogen) nitrogen = a;
            if (keeps)
                stay.push_back(a);
            else if (!x)
                x = a;
            else
                stay.push_back(a);
        }
        if (!x) continue;
        GroupRecord split;
        split.atomCount = 1;
        split.atoms[0] = uint8_t(x);
        split.parentAtom = split.parentAtomCopy = uint8_t(nitrogen);
        split.multiplicity = 1;
        for (int k = 0; k < g->attachmentCount; ++k) {
            const int t = g->attachments[size_t(k)];
            if (Bond(t, x) && split.attachmentCount < split.attachments.size())
                split.attachments[split.attachmentCount++] = uint8_t(t);
            else
                attachments.push_back(t);
        }
        static const char* const kWith[] = {"%oxy", "%\xFCsulfanyl", "%\xFCselanyl", "%\xFCtellanyl"};
        static const char* const kWithout[] = {"%hydroxy", "%mercapto", "%\xFCselanyl", "%\xFCtellanyl"};
        const int which = mark == '=' ? 0 : mark == '^' ? 1 : mark == 0xB2 ? 2 : 3;
        split.name.Assign(std::string(1, '\0') + (split.attachmentCount ? kWith[which] : kWithout[which]));
        added.push_back(split);
        // The old group: X, the atoms that stay, then its other attachments.
        g->atomCount = 0;
        g->attachmentCount = 0;
        for (int a : std::initializer_list<int>{x})
            g->atoms[g->atomCount++] = uint8_t(a);
        for (int a : stay)
            if (g->atomCount < g->atoms.size()) g->atoms[g->atomCount++] = uint8_t(a);
        g->attachments[g->attachmentCount++] = uint8_t(x);
        for (int a : attachments) {
            if (g->atomCount < g->atoms.size()) g->atoms[g->atomCount++] = uint8_t(a);
            if (g->attachmentCount < g->attachments.size()) g->attachments[g->attachmentCount++] = uint8_t(a);
        }
    }
    for (const GroupRecord& g : added)
        AppendGroup(list, g);
}

// Amides and sulfonamides whose nitrogen carries a nitroso group, matched
// with it: the nitroso group becomes a group of its own on that nitrogen
// (cited "N-nitroso"), its nitrogen an attachment of the amide.
void SplitNitrogenNitroso(GroupRecord*& list) {
    constexpr uint8_t kCarboxamide = 144, kThioamide = 145, kSulfonamide = 146;
    std::vector<GroupRecord> added;
    for (GroupRecord* g = list; g; g = g->next) {
        if (!InList(g->groupClass, {kCarboxamide, kThioamide, kSulfonamide})) continue;
        int amideN = 0, nitrosoN = 0, nitrosoO = 0;
        for (int k = 0; k < g->atomCount && !nitrosoN; ++k) {
            const int n = g->atoms[size_t(k)];
            if (ElementOf(n) != 7 || !IsFreeAtom(*g, n)) continue;
            for (int j = 0; j < g->atomCount; ++j) {
                const int m = g->atoms[size_t(j)];
                if (m == n || ElementOf(m) != 7 || !IsFreeAtom(*g, m) || BondOrderOf(Bond(n, m)) != 1) continue;
                for (int i = 0; i < g->atomCount; ++i) {
                    const int o = g->atoms[size_t(i)];
                    if (ElementOf(o) == 8 && IsFreeAtom(*g, o) && BondOrderOf(Bond(m, o)) == 2) {
                        amideN = n;
                        nitrosoN = m;
                        nitrosoO = o;
                    }
                }
                if (nitrosoN) break;
            }
        }
        if (!nitrosoN) continue;
        GroupRecord split;
        split.atomCount = 2;
        split.atoms[0] = uint8_t(nitrosoN);
        split.atoms[1] = uint8_t(nitrosoO);
        split.parentAtom = split.parentAtomCopy = uint8_t(amideN);
        split.multiplicity = 1;
        split.name.Assign(std::string(1, '\0') + "%nitroso");
        added.push_back(split);
        // The amide keeps its own atoms and its attachments, and takes the
        // nitroso nitrogen as one more.
        std::vector<int> kept;
        for (int k = 0; k < g->atomCount; ++k)
            if (g->atoms[size_t(k)] != nitrosoN && g->atoms[size_t(k)] != nitrosoO) kept.push_back(g->atoms[size_t(k)]);
        g->atomCount = 0;
        for (int a : kept)
            if (g->atomCount < g->atoms.size()) g->atoms[g->atomCount++] = uint8_t(a);
        if (g->atomCount < g->atoms.size()) g->atoms[g->atomCount++] = uint8_t(nitrosoN);
        if (g->attachmentCount < g->attachments.size()) g->attachments[g->attachmentCount++] = uint8_t(nitrosoN);
    }
    for (const GroupRecord& g : added)
        AppendGroup(list, g);
}

// Formamide-type principal groups on an acyclic chalcogen take the atom
// beyond it as a second attachment.
void ExtendChalcogenAttachments(GroupRecord* list) {
    const EngineState& s = Engine();
    GroupRecord* p = list;
    if (!p || (p->groupClass != 154 && p->groupClass != 155)) return;
    int left = p->multiplicity;
    for (GroupRecord* g = p; g && left > 0; g = g->next) {
        if (g->groupClass != p->groupClass) continue;
        --left;
        if (g->attachmentCount != 1) continue;
        const int a = g->attachments[0];
        if (s.RingAtoms.Has(a) || !IsChalcogen(ElementOf(a))) continue;
        for (int b = 1; b <= s.AtomCount; ++b)
            if (Bond(a, b) && !std::count(g->atoms.begin(), g->atoms.begin() + g->atomCount, uint8_t(b))) {
                if (g->atomCount < g->atoms.size()) g->atoms[g->atomCount++] = uint8_t(b);
                g->attachments[g->attachmentCount++] = uint8_t(b);
                break;
            }
    }
}

} // namespace

void MarkPrincipalGroups(GroupRecord* p, uint8_t mark) {
    const EngineState& s = Engine();
    if (!p) return;
    const int pClass = p->groupClass;
    if (p->multiplicity <= 1) {
        p->marker = pClass == 200 ? 'Z' : 'Y';
        if (GroupName(*p) == "imine!imino" && s.ChargedAtom == 0)
            p->name.Assign(CodeText(*p) + "amine!amino");
        return;
    }
    bool imines = true;
    for (GroupRecord* g = p; g; g = g->next) {
        if (g->groupClass != pClass) continue;
        g->marker = mark;
        if (GroupName(*g) != "imine!imino" || g->attachmentCount ||
            (g->parentAtom && g->atomCount && BondOrderOf(Bond(g->parentAtom, g->atoms[0])) == 1))
            imines = false;
    }
    if (imines)
        for (GroupRecord* g = p; g; g = g->next)
            if (g->groupClass == pClass) g->groupClass = 194;
}

void InsertLambdaPrefix(GroupRecord& record, uint8_t element, size_t position) {
    const EngineState& s = Engine();
    for (int k = 0; k < record.atomCount; ++k) {
        const int a = record.atoms[size_t(k)];
        const uint8_t code = s.AtomChargeValence[size_t(a)];
        if (ElementOf(a) != element || code <= 2 || code > 7) continue;
        const std::string prefix = LambdaPrefix(code, true);
        for (size_t c = 0; c < prefix.size(); ++c)
            record.name.Insert(position - 1 + c, uint8_t(prefix[c]));
    }
}

void MakeSingleAtomGroup(GroupRecord& g) {
    int hetero = 0, carbon = 0;
    for (int k = 0; k < g.atomCount; ++k) {
        const int a = g.atoms[size_t(k)];
        if (ElementOf(a) == 6)
            carbon = a;
        else
            hetero = a;
    }
    if (!hetero) return;
    g.atoms[0] = uint8_t(hetero);
    g.atomCount = 1;
    g.attachmentCount = 0;
    if (carbon) g.parentAtom = uint8_t(carbon);
}

// As CheckGroupAttachment for the attachments of g other than its parent atom.
bool CheckOtherAttachments(const GroupRecord& g) {
    for (int k = 0; k < g.attachmentCount; ++k)
        if (!AttachmentAllowed(g, g.attachments[size_t(k)], false)) return true;
    return false;
}

bool CheckGroupAttachment(const GroupRecord& g) {
    if (!AttachmentAllowed(g, g.parentAtom, true)) return true;
    for (int k = 0; k < g.attachmentCount; ++k)
        if (!AttachmentAllowed(g, g.attachments[size_t(k)], false)) return true;
    if (g.groupClass == 127 && g.parentAtom)
        for (int k = 0; k < g.atomCount; ++k)
            if (BondOrderOf(Bond(g.parentAtom, g.atoms[size_t(k)])) == 2) return true;
    return false;
}

bool ChoosePrincipalGroup(GroupRecord* orderedList) {
    EngineState& s = Engine();
    GroupRecord* list = orderedList;
    FreeGroupList(s.GroupList);
    if (!list) {
        s.GroupFlag = 0;
        return true;
    }
    DemoteCarbamimidoylGroups(list);
    ChoosePrincipal(list);

    GatherHydroxyAtoms(list);
    MarkSiliconBonds(list);
    bool hydride = false;
    int32_t failure = 0;
    for (const GroupRecord* g = list; g && !failure; g = g->next) {
        if (CheckGroupAttachment(*g) && !CarbamimidoylOnGuanidine(*g, list) && !CarbamoylOnUrea(*g, list) &&
            !CyanoOnGuanidine(*g, list) && !LinkedToUrea(*g, list) &&
            !(AcylOnOximeOxygen(*g, list) && !CheckOtherAttachments(*g)))
            failure = kUnidentifiedGroup;
        else if (NameCode(*g) >= 149 && NameCode(*g) <= 179)
            failure = kValencyBroken;
        hydride = hydride || IsHydrideCode(NameCode(*g));
    }
    UndoBondMarks();
    if (failure) {
        FreeGroupList(list);
        Fail(failure);
        return false;
    }

    GroupRecord* p = list;
    s.GroupFlag = p->groupClass == 198;
    const int c = p->groupClass;
    if ((c >= 1 && c <= 197) || c == 200 || c == 202 || c == 203) {
        s.PrincipalChainFlag = 1;
        const bool whole = (((c >= 27 && c <= 54) || (c >= 134 && c <= 143) || (c >= 154 && c <= 156) ||
                             c == 170 || c == 171) &&
                            p->attachmentCount == 0) ||
                           (c >= 123 && c <= 126 && p->parentAtom == 0) ||
                           (c == 203 && IsNamedAnionClass(s.AnionCarrierClass));
        if (whole) NameWholeStructure(*p);
    } else if (hydride) {
        // The hydride names re-collect a copy; the list stays as it was when
        // they do not apply.
        GroupRecord* copy = nullptr;
        for (const GroupRecord* g = list; g; g = g->next)
            AppendGroup(copy, *g);
        std::vector<std::array<int, 3>> marked;
        SplitSilylEtherOxygens(copy, marked);
        if (NameParentHydride(copy)) {
            FreeGroupList(list);
            list = copy;
        } else {
            FreeGroupList(copy);
            for (const auto& [si, x, code] : marked)
                SetBond(si, x, uint8_t(code));
        }
    }
    InsertLambdaPrefixes(list);
    SplitNitrogenChalcogens(list);
    SplitNitrogenNitroso(list);
    ExtendChalcogenAttachments(list);
    // An anion of a group of class 23..25 with attachments keeps its class as
    // the principal group.
    if (s.PairFlags[0] && s.AnionCarrierClass >= 23 && s.AnionCarrierClass <= 25 && s.AnionCarrierAttached) {
        list->groupClass = s.AnionCarrierClass;
        list->marker = 'Y';
    }
    for (GroupRecord* g = list; g; g = g->next)
        if (g->groupClass == 0 &&
            GroupName(*g) == "one@\xFC"
                             "aminooxy" &&
            !OnCarbon(*g))
            g->groupClass = 179;
    s.GroupList = list;
    return true;
}

} // namespace tavlex
