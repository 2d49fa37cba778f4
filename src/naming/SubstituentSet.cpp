// Several substituents on one parent.
#include "naming/SubstituentSet.h"

#include <algorithm>

#include "naming/GroupPerception.h"
#include "naming/LocantServices.h"
#include "naming/PrefixOrder.h"
#include "naming/RetainedSubstituentNames.h"
#include "naming/StereoDescriptors.h"
#include "naming/SubstituentLocants.h"

namespace tavlex {
namespace {

// Joins a set of sibling substituents to their common parent and stores the combined name in the
// parent's item. AttachSubstituentSet drives a SetJoin: Entries collects the prefixes, a step
// chosen by the parent's kind adjusts the tag and the count of substitutable positions, and
// Locants renumbers if the numbering is still open. Compose then adds the parent's name and
// ParentLocant puts the parent's own locant in front. The steps share parentTag and the position
// counts through ComponentAssembly, so their order matters. A failure is reported through Fail and
// ends in a return value of 0.
constexpr size_t kMaxEntry = 240;
// Put in front of a prefix whose atom is not bonded to the parent atom, so its text differs from
// that of the same prefix bonded directly.
constexpr char kIndirect = char(239);
// Leading mark on names that Compose and ParentLocant write without brackets. Several can pile up,
// since both may add one, so a reader has to strip them in a loop.
constexpr char kCompound = char(0xFC);

bool InRange(int c, int lo, int hi) { return c >= lo && c <= hi; }
bool Has(std::string_view t, char c) { return t.find(c) != std::string_view::npos; }

// T is deduced from both arguments and has to agree, which is why callers wrap a std::string in
// std::string_view before searching the text tables.
template <typename T, size_t N> bool In(const T& v, const T (&list)[N]) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Group classes that lose the "GROUP" tag in GroupTag before any other test could keep it.
constexpr int kTagClearing[] = {55, 57, 59, 61, 63, 71, 73, 80, 82, 102, 108, 114, 157, 158, 159, 160, 165};
// Consulted only for a group with a nonzero endAtom1; there, these classes alone keep the tag.
constexpr int kKeepWithEnd[] = {56, 58, 60, 62, 64, 72, 74, 81, 83};
// Compared with the first byte of the group's name, not with its class, unlike the two lists
// above.
constexpr int kKeepCodes[] = {12, 15, 17, 19, 20, 31, 42, 44, 46, 47, 48, 49};
// Matched against the whole GroupName text, mark byte included. Some literals are split after \xFC
// because a following a to f would otherwise be read as part of the hex escape; keep the split
// when adding entries.
constexpr std::string_view kKeepEntries[] = {
    "carboxylic acid?carbamoyl", "carbothioic acid?\xFCthiocarbamoyl", "carboselenoic acid?\xFCselenocarbamoyl",
    "carbotelluroic acid?\xFCtellurocarbamoyl", "sulfonic acid?sulfamoyl", "thiosulfonic acid?\xFCthiosulfamoyl",
    "sulfinic acid?sulfinamoyl", "selenonic acid?\xFC" "aminoselenonyl", "telluronic acid?\xFC" "aminotelluronyl",
    "amine!amino", "%amino", "%\xFCsilanyl",
    // The phosphoryl part of a phosphonic ester prefix, renamed without its
    // code byte: its alkoxy parts all sit on the phosphorus; what a
    // carbamoyloxy or thiocarbamoylsulfanyl prefix carries sits on its nitrogen.
    "phosphoryl", "thiophosphoryl", "%$-carbamoyloxy", "%$-thiocarbamoylsulfanyl",
    // What the nitrogen of a sulfamoyloxy prefix carries sits on it alike.
    "sulfamic acid%sulfamoyloxy",
    // What the phosphorus of a phosphine oxide or sulfide, or the arsenic of
    // an arsine oxide, carries sits on it.
    "%\xFCphosphoryl", "%\xFCphosphorothioyl", "%\xFC" "arsoryl",
    // What the phosphorus or sulfur of an ylide carries sits on it alike.
    "%\xFC$l%5&-phosphanylidene", "%\xFC$l%4&-sulfanylidene",
    // What the sulfur of a sulfoximide or sulfilimide carries sits on it.
    "%\xFCoxo-$l%6&-sulfanylideneamino", "%\xFC$l%4&-sulfanylideneamino", "%\xFCoxo-$l%6&-sulfanylidene",
    "%\xFC$l%5&-phosphanylideneamino",
};
// For a "GROUP" parent and a prefix block without hyphens, a name listed here is joined directly,
// and one not listed gets a hyphen: "dimethyl" and "amino" give "dimethylamino" behind the mark
// byte.
constexpr std::string_view kGroupNamesWithHyphen[] = {
    "amino", "amide", "\xFC" "carbamoyloxy", "\xFCthiocarbamoyloxy", "\xFC" "carbamoylsulfanyl",
    "\xFCselenocarbamoyloxy", "\xFC" "carbamoylselanyl", "\xFCtellurocarbamoyloxy", "\xFC" "carbamoyltellanyl",
    "\xFCthiocarbamoylsulfanyl", "\xFCsulfamoyloxy", "\xFCsulfamoylsulfanyl", "\xFCsulfinamoyloxy",
    "\xFCsulfinamoylsulfanyl", "carbamoyl", "\xFCthiocarbamoyl", "\xFCselenocarbamoyl", "\xFCtellurocarbamoyl",
    "sulfamoyl", "\xFCthiosulfamoyl", "sulfinamoyl", "\xFC" "aminoselenonyl", "\xFC" "aminotelluronyl",
    "\xFCsilanyl", "\xFCgermanyl", "\xFC" "arsanyl", "\xFCphosphanyl", "\xFC" "bismuthanyl", "\xFCstannanyl",
    "\xFCplumbanyl", "stibanyl", "arsinoyl", "\xFCiodanyl", "\xFC" "chloranyl", "\xFC" "bromanyl", "\xFC" "boranyl",
};
// Whole prefix blocks that Compose encloses in brackets and separates from the parent name with
// "<" instead of joining directly.
constexpr std::string_view kItalicPairs[] = {"di<#SEC<butyl", "di<#SEC<butylidene", "di<#TERT<butyl",
                                             "di<#O<tolyl",   "di<#M<tolyl",        "di<#P<tolyl"};
constexpr std::string_view kOxoEntries[] = {"1-oxo", "1-thioxo", "1-imioxo", "1-imioXo", "1-selenoxo",
                                            "1-telluroxo"};

// The hydrogen positions an atom of the ring adds to or takes from the two
// of a ring carbon.
int HeteroatomCorrection(int atom) {
    const EngineState& s = Engine();
    const int e = s.AtomElement[size_t(atom)];
    const int code = s.AtomChargeValence[size_t(atom)];
    // Codes outside 3 to 7 count as no stated valence. An element 16 atom then gives -2, with
    // valence 4 it gives 0, and with valence 6 it gives 2.
    const int valence = code >= 3 && code <= 7 ? code : 0;
    switch (e) {
    case 5:
    case 7:
        return -1;
    case 8:
    case 80:
        return -2;
    case 15:
    case 33:
    case 51:
    case 83:
        return valence == 5 ? 1 : -1;
    case 16:
    case 34:
    case 52:
        return valence == 6 ? 2 : valence >= 3 ? 0 : -2;
    default:
        return 0;
    }
}

// A retained acyl of acetic acid whose one prefix stands without locant
// ("phenylacetyl") cited at 1: "1-phenylacetyl" reads as a phenyl on the
// acetyl's carbonyl carbon, so the prefix is enclosed ("1-(phenylacetyl)";
// IUPAC 2013, P-16.5.1: enclosing marks for compound prefixes).
bool AcetylReadAsOwn(std::string_view name, std::string_view locant) {
    while (!name.empty() && uint8_t(name[0]) == 0xFC)
        name.remove_prefix(1);
    return locant == "1" && name.size() > 6 && name.ends_with("acetyl") &&
           name.find_first_of("-()[]") == std::string_view::npos;
}

// Working state for one parent. The arrays prefixes, attachments and siblings run in parallel over
// the first m entries, so reordering one means reordering all three. The strings n and d are
// copies, which leaves the parent's own name unchanged until the join has succeeded. The object is
// built by aggregate initialization, so the order of the first six members must match the call.
struct SetJoin {
    ComponentAssembly& a;
    int parent;
    AssemblyItem& p;
    NameTreeNode* k;
    std::string n;
    std::string d;
    PrefixTexts prefixes{};
    PrefixAtoms attachments{};
    PrefixAtoms siblings{};
    int m = 0;
    bool open = false;
    bool fused = false;
    bool hydrazide = false;
    bool retained = false;

    // Ring, Chain and Group return null unless the node has their kind, so testing the result
    // doubles as the type check and at most one of them is non-null.
    const RingParent* Ring() const { return k && k->kind == kRingSystemNode ? static_cast<RingParent*>(k->record) : nullptr; }
    ChainCandidate* Chain() const { return k && k->kind == kChainNode ? static_cast<ChainCandidate*>(k->record) : nullptr; }
    const GroupRecord* Group() const { return k && k->kind == kGroupNode ? static_cast<GroupRecord*>(k->record) : nullptr; }

    // Needs m and the attachments filled in first, because a ring with ambiguous 0 is tested for
    // symmetry at the first two attachment atoms.
    void NumberingOpen() {
        open = false;
        if (const RingParent* r = Ring()) {
            if (r->ambiguous == 1)
                open = true;
            else if (r->ambiguous == 0 && m >= 2)
                open = AttachmentPairIsSymmetric(*static_cast<RingParent*>(k->record), attachments[0], attachments[1]);
        } else if (const GroupRecord* g = Group()) {
            // These markers and multiplicities overlap with the cases for which GroupLocants::Run
            // chooses labels by the order of the prefixes.
            open = Has("367PS", char(g->marker)) || g->multiplicity >= 253 || Engine().SymmetricGroupFlags[3];
        } else {
            open = NodeNumberingOpen(k);
        }
    }

    bool Entries(const std::vector<int>& set) {
        for (size_t r = 0; r < set.size(); ++r) {
            // Children are taken from the back: the set {4, 6, 9} fills siblings with 9, 6, 4.
            const int child = set[set.size() - 1 - r];
            siblings[size_t(r)] = uint8_t(child);
            attachments[size_t(r)] = a.items[size_t(child)].locantValue;
        }
        m = int(set.size());
        NumberingOpen();
        // On a root numbered one way only, a substituent on a group's
        // nitrogen is cited with the locant of its group ("N^4"): the
        // groups' locants are collected first, or N and N' would read alike.
        if (!open && k == Engine().NameTreeRoot)
            CollectChildLocants(k->nextSibling, a.parentLocants);
        for (int e = 0; e < m; ++e) {
            AssemblyItem& c = a.items[siblings[size_t(e)]];
            const NameTreeNode* cNode = a.NodeOf(siblings[size_t(e)]);
            std::string entry;
            bool opened = false;
            // Only a child not yet assembled gets its locant and stereo block here. One built by
            // AttachSubstituentSet has been through ParentLocant, which handles its locant, so a
            // second one must not be added.
            if (!c.assembled) {
                std::string ez, rs;
                if (cNode) {
                    EZDescriptorPrefix(*cNode, ez);
                    RSDescriptorPrefix(*cNode, rs);
                }
                std::string block = ez + rs;
                // A configuration cited before a prefix encloses the prefix with it
                // ("1-((S)-oxiranyl)"): without, "1-(S)-oxiranyl" reads as a locant of the parent.
                if (!block.empty()) {
                    block = "(" + block;
                    opened = true;
                }
                std::string locant(AtomLocant(c.locantValue, c.locantStyle, Engine().RingParentList).View());
                // With an open numbering the locant may still change, so marking waits until
                // Locants has assigned the final one.
                if (!open && cNode) MarkHeteroatomLocant(*cNode, a.parentLocants, locant, false, true);
                entry = locant + "-" + block;
            }
            if (entry.size() + c.name.size() > kMaxEntry) {
                Fail(kEntryTooLong);
                return false;
            }
            entry += c.name;
            if (opened) entry = InBrackets(entry) + ")";
            prefixes[size_t(e)] = entry;
            c.label.clear();
            // One fused-class ring among the children is enough to set the flag, which is used
            // only when an oxo prefix is converted to an acyl name.
            if (const RingParent* r = cNode && cNode->kind == kRingSystemNode
                                          ? static_cast<const RingParent*>(cNode->record)
                                          : nullptr)
                fused = fused || r->ringClass == 9 || InRange(r->ringClass, 11, 13);
        }
        return true;
    }

    int BondToParent() const { return k ? BondOrderOf(Bond(k->parentAtom, k->childAtom)) : 0; }

    // Counts the hydrogens that substituents could replace. Up to ten prefixes, this is done only
    // for ring class 0 and a name without a hyphen; above ten those two tests are dropped.
    void RingPositions(const RingParent& r) {
        if (d.size() < 2 || r.assemblyFlag) return;
        if (!((m <= 10 && r.ringClass == 0 && !Has(n, '-')) || m > 10)) return;
        a.substitutablePositions = 2 * int(r.atomList.Size());
        if (a.substitutablePositions <= 0) return;
        a.parentBondOrder = uint8_t(BondToParent());
        // Each double bond costs two positions, each triple bond four, and the bond to the parent
        // its order. Six ring carbons with three double bonds and a single bond outwards give 12 -
        // 1 - 6 = 5.
        a.substitutablePositions -= a.parentBondOrder + 2 * r.doubleBonds + 4 * r.tripleBonds;
        for (size_t i = 0; i < r.atomList.Size(); ++i)
            a.substitutablePositions += HeteroatomCorrection(r.atomList[i]);
    }

    // With a single prefix, prefixes[1] is still the empty default and differs from the first, so
    // the mode becomes 3. With two or more, equal leading prefixes on unassembled children that
    // are not rings leave it unchanged.
    void JoinModeRule() {
        for (int e = 0; e < m; ++e) {
            const int child = siblings[size_t(e)];
            const NameTreeNode* cNode = a.NodeOf(child);
            if ((cNode && cNode->kind == kRingSystemNode) || prefixes[0] != prefixes[1] ||
                a.items[size_t(child)].assembled)
                p.joinMode = 3;
        }
    }

    // Starts from the "GROUP" tag and removes it unless a rule keeps it. Compose and ParentLocant
    // read the tag as permission to omit the hyphen or the brackets.
    void GroupTag(const GroupRecord& g) {
        const std::string_view entry = GroupName(g);
        const int code = g.groupClass;
        a.parentTag = "GROUP";
        if (Has(entry, ':') || In(code, kTagClearing)) a.parentTag.clear();
        if (InRange(code, 161, 164)) {
            bool same = m >= 3;
            // Child names are compared instead of the prefixes, because those already begin with
            // locants and would differ on different atoms.
            for (int e = 1; e < m; ++e)
                same = same && a.items[siblings[size_t(e)]].name == a.items[siblings[0]].name;
            a.parentTag = same ? "GROUP" : "";
        }
        if (a.parentTag != "GROUP") return;
        if (g.endAtom1) {
            if (In(code, kKeepWithEnd))
                JoinModeRule();
            else
                a.parentTag.clear();
            return;
        }
        const int lead = g.name.Empty() ? 0 : g.name[0];
        // The amino part of an acylamino group reached from its nitrogen is
        // renamed while the tree is built, without a code byte: what its
        // nitrogen carries sits on it as on any amine's ("acetyl-methyl-amino").
        const bool amino = EntryIs(g, "amine!amino");
        if (In(lead, kKeepCodes) || In(entry, kKeepEntries) || amino) {
            JoinModeRule();
            // Has to follow JoinModeRule, whose mode 3 it overrides.
            if (p.locantStyle == 1) p.joinMode = 5;
        } else {
            a.parentTag.clear();
        }
    }

    void ChainAcyl(ChainCandidate& chain) {
        if (d.size() >= 2 && (!Has(n, '-') || m > 10)) {
            const int carbons = int(chain.atoms.Size());
            a.parentBondOrder = uint8_t(BondToParent());
            // A saturated chain has 2n + 2 hydrogens, less the bond to the parent: one carbon with
            // a single bond has 3 positions, two have 5, and a double bond between the two brings
            // that down to 3.
            a.substitutablePositions = carbons == 1 ? 4 - a.parentBondOrder : 2 * carbons - a.parentBondOrder + 2;
            for (size_t b = 0; b < chain.bondCodes.Size(); ++b) {
                const int order = BondOrderOf(chain.bondCodes[b]);
                a.substitutablePositions -= order == 2 ? 2 : order == 3 ? 4 : 0;
            }
        }
        if (d.size() < 2 || chain.score == 13) return;
        for (int e = 0; e < m && e < kMaxPrefixes; ++e) {
            std::string& entry = prefixes[size_t(e)];
            std::string_view core = entry;
            if (!core.empty() && core.back() == ')') core.remove_suffix(1);
            // Splits a substituted imino prefix into the plain "1-imioxo" and a separate prefix
            // for what it carries. "1-(methyl-imioxo)" loses its closing bracket, the ending, the
            // hyphen, the leading "1-" and the opening bracket, which leaves "methyl" as the new
            // last entry.
            if (entry != "1-imioxo" && entry != "1-imioXo" && entry.size() > 8 &&
                (core.ends_with("imioxo") || core.ends_with("imioXo"))) {
                if (core.ends_with("imioXo")) p.joinMode = 4;
                std::string rest(core.substr(0, core.size() - 6));
                if (!rest.empty() && rest.back() == '-') rest.pop_back();
                rest.erase(0, std::min<size_t>(2, rest.size()));
                if (!rest.empty() && rest[0] == '(') rest.erase(0, 1);
                entry = "1-imioxo";
                if (m < kMaxPrefixes) prefixes[size_t(m++)] = rest;
            }
            if (!In(std::string_view(entry), kOxoEntries)) continue;
            if (entry == "1-imioXo") {
                entry = "1-imioxo";
                p.joinMode = 4;
            }
            // Only the first oxo entry is converted, since the loop returns afterwards. The tag
            // still holds the start of the parent's name here, so an oxo on methyl is looked up as
            // "1-oxo-methyl".
            std::string acyl = entry + "-" + a.parentTag;
            const bool replaced = ApplyRetainedSubstituentName(acyl);
            ConvertOxoPrefixToAcyl({prefixes, attachments, a.parentTag, n, m}, e, fused, replaced, acyl);
            return;
        }
    }

    // Renumbers an open parent: the provisional locants are stripped and the prefixes ordered,
    // then new locants are assigned and put back in front of the same entries.
    void Locants() {
        EngineState& s = Engine();
        const PrefixParent info{a.substitutablePositions, a.parentBondOrder};
        OrderPrefixList(prefixes, attachments, siblings, m, a.parentTag, info, kStripLocants);
        for (int e = 0; e < m; ++e) {
            const NameTreeNode* cNode = a.NodeOf(siblings[size_t(e)]);
            // Inserted before the assignment, which compares prefix texts: a prefix on a
            // heteroatom then does not count as equal to the same prefix bonded directly.
            if (cNode && !Bond(cNode->parentAtom, cNode->childAtom)) prefixes[size_t(e)].insert(0, 1, kIndirect);
        }
        LocantList locants{};
        uint8_t openFlag = open ? 1 : 0;
        AssignSubstituentLocants({*k, openFlag, prefixes, a.parentTag, m, p.stackIndex, locants, attachments});
        open = openFlag != 0;
        // Copies the chain's current numbering to the child nodes and items. CollectChildLocants
        // below reads node positions, so running it first would collect the old ones.
        if (ChainCandidate* chain = Chain())
            for (int e = 0; e < m; ++e) {
                NameTreeNode* cNode = a.NodeOf(siblings[size_t(e)]);
                if (!cNode) continue;
                for (size_t i = 0; i < chain->atoms.Size(); ++i)
                    if (chain->atoms[i] == cNode->parentAtom && i < s.PrincipalAtoms.Size()) {
                        cNode->position = s.PrincipalAtoms[i];
                        a.items[siblings[size_t(e)]].locantValue = cNode->position;
                    }
            }
        CollectChildLocants(s.NameTreeRoot ? s.NameTreeRoot->nextSibling : nullptr, a.parentLocants);
        for (int e = 0; e < m; ++e) {
            std::string& locant = locants[size_t(e)];
            const int child = siblings[size_t(e)];
            // The numbering state left by the assignment is passed as the qualifier, so the form
            // with primes is available only if the numbering is still open.
            if (const NameTreeNode* cNode = a.NodeOf(child))
                MarkHeteroatomLocant(*cNode, a.parentLocants, locant, open, true);
            const bool methane = a.parentTag == "methane" || a.parentTag == "\xE4methane";
            if (s.AssemblyFlags[2] && methane && locant == "1" && a.items[size_t(child)].assembled) locant.clear();
            if (s.AssemblyFlags[2] && s.ChainFlagC && e == 1 && !locant.empty()) locant.insert(1, "'");
            if (locant.size() + prefixes[size_t(e)].size() > kMaxEntry) {
                Fail(kEntryTooLong); // cut short, the prefix would name another group
                return;
            }
            prefixes[size_t(e)] = locant + prefixes[size_t(e)];
        }
        if (s.AssemblyFlags[3]) {
            int primed = 0;
            for (int e = 0; e < m; ++e)
                primed += prefixes[size_t(e)].starts_with(">'");
            // With exactly two primed entries the marks change places: ">-methyl" becomes
            // ">'-methyl" and ">'-phenyl" becomes ">-phenyl".
            if (primed == 2)
                for (int e = 0; e < m; ++e) {
                    std::string& t = prefixes[size_t(e)];
                    if (t.empty() || t[0] != '>') continue;
                    if (t.size() > 1 && t[1] == '-')
                        t.insert(1, "'");
                    else if (t.size() > 1)
                        t.erase(1, 1);
                }
        }
    }

    // Tells which joins need no brackets or hyphen by default. Compose counts a hydrazide among
    // them and ParentLocant does not, so a hydrazide still gets brackets behind its parent's
    // locant.
    bool Exceptional(bool single, bool withHydrazide) const {
        return (single && (n == "methyl" || n == "methylene" || n == "vinylidene")) || a.parentTag == "CARBONYL" ||
               a.parentTag == "GROUP" || a.parentTag == "ExPERT" || (withHydrazide && hydrazide);
    }

    // Every "/" without a prime gets one and every primed one loses it: N
    // and N' change places.
    static std::string SwapNitrogenLocants(const std::string& b) {
        std::string out;
        for (size_t i = 0; i < b.size(); ++i) {
            out += b[i];
            if (b[i] != '/') continue;
            if (i + 1 < b.size() && b[i + 1] == '\'')
                ++i;
            else
                out += '\'';
        }
        return out;
    }

    bool Compose(std::string& b, bool single) {
        EngineState& s = Engine();
        if (Group() && n.starts_with("$-")) n.erase(0, 2); // the mark of the part cited before it
        if (n == "hydrazono" || (n == "hydrazide" && single && attachments[2] != 0)) {
            for (size_t i = b.find('/'); i != std::string::npos; i = b.find('/', i)) {
                // The search starts two characters on, past the prime: in "/'-methyl" it finds the
                // hyphen after it, and erasing up to there leaves "methyl".
                const size_t dash = b.find('-', i + 2);
                if (dash == std::string::npos) break;
                b.erase(i, dash - i + 1);
            }
            if (n == "hydrazide") hydrazide = true;
        }
        const bool swap = ((n == "hydrazine" || n == "diazene >-oxide") && s.SymmetricGroupFlags[0]) ||
                          (n == "formamidine" && s.SymmetricGroupFlags[2]);
        // Only a block that opens with the primed locant is exchanged, so that the unprimed one is
        // cited first.
        if (swap && b.starts_with("/'")) {
            b = SwapNitrogenLocants(b);
            s.SymmetricGroupFlags[0] = 0;
        }
        // The unprimed oxide locant holds only if the first prefix sits on the group atom bonded
        // to the oxygen. Otherwise, or if the group has no oxygen, the oxide is cited with a
        // prime.
        if (n == "diazene >-oxide" && !single) {
            const GroupRecord* g = Group();
            bool onOxide = false;
            int oxygen = 0;
            for (int i = 0; g && i < g->atomCount; ++i)
                if (s.AtomElement[g->atoms[size_t(i)]] == 8) oxygen = g->atoms[size_t(i)];
            for (int i = 0; g && i < g->atomCount; ++i)
                onOxide = onOxide || (oxygen && g->atoms[size_t(i)] != oxygen && Bond(g->atoms[size_t(i)], oxygen) &&
                                      g->atoms[size_t(i)] == attachments[0]);
            if (!onOxide) n = "diazene >'-oxide";
        }
        const bool exceptional = Exceptional(single, true);
        if (exceptional && a.parentTag == "CARBONYL" && !hydrazide) {
            // already the acyl name
        } else if (!exceptional || Has(b, '-')) {
            b = n == "amide" ? "(" + b + "-" + n + ")" : b + "-" + n;
        } else {
            if (!n.empty() && n[0] == 'a' && !b.empty() && b.back() == 'e') b.pop_back();
            if (a.parentTag != "GROUP") {
                b = a.parentTag == "ExPERT" && Has(n, '-') ? b + "-" + n : kCompound + b + n;
            } else if (!In(std::string_view(n), kGroupNamesWithHyphen)) {
                b = kCompound + b + "-" + n;
            } else if (In(std::string_view(b), kItalicPairs)) {
                // The leading "?" tells ParentLocant that the brackets are already there. It is
                // added only if the label has at least two characters, the same condition under
                // which ParentLocant goes on to handle it.
                b = (d.size() >= 2 ? "?(" : "(") + b + "<" + n + ")";
            } else {
                b = kCompound + b + n;
            }
        }
        if (b.size() > kMaxNameText) {
            Fail(kEntryTooLong);
            return false;
        }
        return true;
    }

    // A fully substituted ring cited without its locants is enclosed where
    // a locant stands before it (IUPAC 2013, P-16.5.1: enclosing marks for
    // compound prefixes): "3-pentafluorophenyl" reads as a pentafluoro
    // with one locant; "3-(pentafluorophenyl)".
    bool RingLocantsOmitted(const std::string& l) const {
        // Asking for a leading digit leaves out the "ACETIC" marker and locants such as ">".
        return !l.empty() && l[0] >= '0' && l[0] <= '9' && a.parentTag == "ExPERT" && Ring();
    }

    bool ParentLocant(std::string& b, bool single) {
        if (d.size() < 2) return true;
        // Retained names are substituted before the brackets are chosen, because a replaced name
        // follows a different rule from a composed one.
        const bool replaced = ApplyRetainedSubstituentName(b);
        const std::string l = ParentLocantText(a, parent);
        // The longest addition below is a hyphen and two brackets, so the result stays within 254
        // characters.
        if (b.size() + l.size() > 251) {
            Fail(kEntryTooLong);
            return false;
        }
        // "ACETIC" is a marker and not a locant: the name is then written without one.
        const bool none = l == "ACETIC";
        const bool exceptional = Exceptional(single, false);
        if (replaced) {
            if (!none) b = AcetylReadAsOwn(b, l) ? l + "-(" + b + ")" : l + "-" + b;
        } else if (!exceptional || Has(b, '-') || RingLocantsOmitted(l)) {
            // "4-chloro-phenyl" with parent locant "2" becomes "2-(4-chloro-phenyl)"; the brackets
            // keep the inner locant from being read as one of the outer parent.
            b = none ? "(" + b + ")" : l + "-(" + b + ")";
        } else if (!none) {
            if (b == "benzoyl" || (!b.empty() && b[0] == '?')) {
                if (!b.empty() && b[0] == '?') b.erase(0, 1);
                b = l + "-" + b;
            } else {
                b = l + "-" + kCompound + b;
            }
        } else if (b != "benzoyl") {
            b = kCompound + b;
        }
        return true;
    }
};

} // namespace

// All members of the set must share one parent, since only the first is asked for it. Returns the
// parent's index, or 0 for an empty set or a failure, so index 0 cannot stand for a real parent.
int AttachSubstituentSet(ComponentAssembly& a, const std::vector<int>& set) {
    if (set.empty()) return 0;
    const int parent = a.ParentOf(set[0]);
    if (!parent) {
        Fail(kTreeInternalError);
        return 0;
    }
    AssemblyItem& p = a.items[size_t(parent)];
    SetJoin j{a, parent, p, a.NodeOf(parent), p.name, p.label};
    if (!j.k || !j.Entries(set)) {
        if (!j.k) Fail(kTreeInternalError);
        return 0;
    }
    // Set before the steps for ring, group and chain, which read or replace it; only the first 16
    // characters of the name are kept.
    a.parentTag = j.n.substr(0, 16);
    if (const RingParent* r = j.Ring()) j.RingPositions(*r);
    if (const GroupRecord* g = j.Group()) j.GroupTag(*g);
    if (ChainCandidate* c = j.Chain()) j.ChainAcyl(*c);
    if (j.open && j.m > 1) j.Locants();
    // The steps above return nothing, so their failures are picked up here through the shared
    // flag.
    if (Engine().ErrorFlag) return 0;
    if (j.m > 1) {
        const EngineState& s = Engine();
        if (s.AssemblyFlags[1] && j.d.size() == 2 && (j.n == "methyl" || j.n == "methylene"))
            a.parentTag = ("A" + a.parentTag).substr(0, 17);
        // Only the tag is altered ("ethane" becomes "ethanZ"); the name to be written comes from
        // j.n and stays intact.
        if (s.EthaneLocantsOmittable && !j.d.empty() && j.d[0] >= 'B' &&
            (a.parentTag == "ethane" || a.parentTag == "ethene" || a.parentTag == "ethyne"))
            a.parentTag.back() = 'Z';
        OrderPrefixList(j.prefixes, j.attachments, j.siblings, j.m, a.parentTag,
                        {a.substitutablePositions, a.parentBondOrder}, kMergePrefixes);
        if (Engine().ErrorFlag) return 0;
    }
    std::string b = j.k ? DescriptorBlock(*j.k) : "";
    for (int e = 0; e < j.m; ++e) {
        const std::string& entry = j.prefixes[size_t(e)];
        if (entry.size() > 253 || b.size() + entry.size() + 1 > kMaxNameText) {
            Fail(kEntryTooLong);
            return 0;
        }
        b += (e ? "-" : "") + entry;
    }
    // An oxo prefix on a one-carbon parent left the acyl name as the first
    // prefix and no count: that prefix is the whole name ("benzoyl").
    if (j.m == 0 && a.parentTag == "CARBONYL") b += j.prefixes[0];
    // Taken only now because the steps above can change m: splitting an imino prefix, for one,
    // adds an entry.
    const bool single = j.m == 1;
    if (!j.Compose(b, single) || !j.ParentLocant(b, single)) return 0;
    // Written only after both steps have succeeded. The assembled flag set with it makes Entries
    // take this name as it stands when the parent is itself a child in a later set.
    p.name = b;
    p.assembled = 1;
    return parent;
}

} // namespace tavlex
