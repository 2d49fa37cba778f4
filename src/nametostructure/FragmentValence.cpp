// Read-only questions about a node's fragment: atom and bond properties,
// searches for atoms of a kind, the hydrogen and valence reckoning that
// decides where something may still attach, and the element tables behind it.
#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"
#include "perception/kvPerception.h"

namespace {

// The index is the atomic number, and the empty entry keeps hydrogen at 1. SymbolNumber and the
// tables below depend on this order, and the list must reach as far as kLastElement.
const char* const kSymbols[] = {"",   "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg",
                                "Al", "Si", "P",  "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn",
                                "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr",
                                "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb",
                                "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd",
                                "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir",
                                "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
                                "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr"};
constexpr int kLastElement = 103;

// The comparison is case-sensitive, and 0 means the symbol is unknown.
int SymbolNumber(const std::string& symbol) {
    for (int n = 1; n <= kLastElement; ++n)
        if (symbol == kSymbols[n]) return n;
    return 0;
}

using ElementTable = std::array<int, kLastElement + 1>;

struct Row {
    int value;
    const char* symbols; // blank-separated; "A-B" is a range
};

// Elements named in no row keep the fallback, and a later row overwrites an earlier one. Entry 0
// is set to 0 even when the fallback is not.
ElementTable MakeTable(int fallback, std::initializer_list<Row> rows) {
    ElementTable table;
    table.fill(fallback);
    table[0] = 0;
    for (const Row& row : rows) {
        std::istringstream words(row.symbols);
        std::string word;
        while (words >> word) {
            const size_t dash = word.find('-');
            const int first = SymbolNumber(word.substr(0, dash));
            const int last = dash == std::string::npos ? first : SymbolNumber(word.substr(dash + 1));
            // A range runs over atomic numbers, so "La-Lu" fills 57 to 71. A misspelled first
            // symbol gives 0 and the loop does nothing, so such a typing error in a table passes
            // without a sign.
            for (int n = first; n >= 1 && n <= last; ++n)
                table[n] = row.value;
        }
    }
    return table;
}

// The value -1 does not mean no hydrogens: it tells FreeHydrogens to ask the connection table
// instead. The other rows give a fixed number, such as 3 for aluminium. The table is built on the
// first call and then shared.
const ElementTable& HydrideValences() {
    static const ElementTable table = MakeTable(
        0, {{-1, "H He B C N O F Ne Si P S Cl Ar Ge As Se Br Kr Sn Sb Te I Xe Pb Bi Po At Rn"},
            {1, "Li Na K Rb Ag Cs Au Fr"},
            {2, "Be Mg Ca Cu Zn Sr Cd Ba Hg Ra"},
            {3, "Al Sc Fe Co Ni Ga Y In La Nd Pm Sm Eu Gd Dy Ho Er Tm Yb Lu Tl Ac Am Bk Cf Es Fm Md No Lr"},
            {4, "Ti Zr Rh Pd Ce Pr Tb Hf Ir Pt Th Cm"},
            {5, "V Nb Ta Pa"},
            {6, "Cr Mo W U Np Pu"},
            {7, "Mn Tc Re"},
            {8, "Ru Os"}});
    return table;
}

const ElementTable& CationCharges() {
    static const ElementTable table = MakeTable(0, {{1, "H Li Na K Rb Ag Cs Tl Fr"},
                                                    {2, "Be Mg Ca Mn Co Ni Cu Zn Sr Pd Cd Ba Hg Pb Ra"},
                                                    {3, "Al Sc Cr Fe Ga Y Rh In Sb La-Lu Au Bi Ac Am-Lr"},
                                                    {4, "Ti Ge Zr Ru Sn Hf Os Ir Pt Po Th Pu"},
                                                    {5, "V Nb Ta Pa Np"},
                                                    {6, "Mo W U"},
                                                    {7, "Tc Re"}});
    return table;
}

// This table has the fallback 2, unlike the others, so an element in no row, such as sulfur,
// answers 2.
const ElementTable& LowerAcidStates() {
    static const ElementTable table = MakeTable(2, {{1, "H Li F Na Cl K Br Rb I Cs At Fr"},
                                                    {3, "B Al Ga In Tl"},
                                                    {5, "N P As Sb Bi"},
                                                    {0, "He Ne Ar Kr Xe Rn"}});
    return table;
}

const ElementTable& HighestStates() {
    static const ElementTable table = MakeTable(
        0,
        {{1, "H Li F Na K Rb Cs Fr"},
         {2, "Be O Mg Ca Cu Zn Sr Ag Cd Ba Hg Pb Ra"},
         {3,
          "B N Al Sc Fe Co Ni Ga Y In La Nd Pm Sm Eu Gd Dy Ho Er Tm Yb Lu Au Tl Ac Am Bk Cf Es Fm Md No Lr"},
         {4, "C Si Ti Ge Zr Rh Pd Sn Ce Pr Tb Hf Ir Pt Po Th Cm"},
         {5, "P V As Nb Sb I Ta Bi Pa"},
         {6, "S Cr Se Mo Te W U Np Pu"},
         {7, "Cl Mn Br Tc Re At"},
         {8, "Ru Os"}});
    return table;
}

// The higher of a metal's two states, with the lower one in OusStates: iron has 3 and 2, copper 2
// and 1, tin 4 and 2. Both tables list the same elements, and 0 means there is no such pair.
const ElementTable& IcStates() {
    static const ElementTable table =
        MakeTable(0, {{2, "Cu Ag Hg"}, {3, "V Cr Mn Fe Co Ni Au Tl"}, {4, "Ti Rh Pd Sn Ce Pt Pb"}});
    return table;
}

const ElementTable& OusStates() {
    static const ElementTable table =
        MakeTable(0, {{1, "Cu Ag Au Hg Tl"}, {2, "Ti V Cr Mn Fe Co Ni Pd Sn Pt Pb"}, {3, "Rh Ce"}});
    return table;
}

// Pseudo-elements such as the locant cap 231 lie past the table and get the outside value.
int Lookup(const ElementTable& table, int element, int outside) {
    return element >= 0 && element <= kLastElement ? table[static_cast<size_t>(element)] : outside;
}

bool IsHeavyHalogenOrChalcogenGroup(int e) {
    return (e >= 15 && e <= 17) || (e >= 33 && e <= 35) || (e >= 51 && e <= 53);
}

bool IsChalcogen(int e) {
    return e == 8 || e == 16 || e == 34 || e == 52;
}

} // namespace

// --- Element tables -------------------------------------------------------

int LigandNode::MetalHydrideValence(int element) {
    // The outside value is -1 here, so pseudo-elements are also left to the connection table by
    // FreeHydrogens; the other lookups answer 0 for them.
    return Lookup(HydrideValences(), element, -1);
}
int LigandNode::DefaultCationCharge(int element) {
    return Lookup(CationCharges(), element, 0);
}
int LigandNode::LowerAcidState(int16_t atom) const {
    return Lookup(LowerAcidStates(), AtomElement(atom), 0);
}
int LigandNode::HighestOxidationState(int16_t atom) const {
    return Lookup(HighestStates(), AtomElement(atom), 0);
}
int LigandNode::IcState(int16_t atom) const {
    return Lookup(IcStates(), AtomElement(atom), 0);
}
int LigandNode::OusState(int16_t atom) const {
    return Lookup(OusStates(), AtomElement(atom), 0);
}

// The index is an element number less the charge, as CountSaturableAromaticAtoms passes it, so a
// nitrogen cation (7 - 1 = 6) is treated like carbon.
int LigandNode::ValenceExpansion(int index) {
    switch (index) {
    case 5:
    case 6:
    case 14:
    case 32:
        return 3;
    case 7:
    case 16:
    case 34:
    case 52:
        return 2;
    case 15:
    case 17:
    case 33:
    case 35:
    case 51:
    case 53:
        return 4;
    default:
        return 0;
    }
}

// --- Atom and bond properties ---------------------------------------------

namespace {
kvCTab* TableOf(kvMolecule& fragment) {
    // The result may be null when no table can be made, so callers test it before use.
    return fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
}
} // namespace

int LigandNode::AtomCharge(int16_t atom) const {
    // The index is not checked here or in the other plain atom and bond getters, so the caller
    // must pass a valid one.
    return fragment.GetAtom(atom)->GetCharge();
}
int LigandNode::AtomValence(int16_t atom) const {
    // In the form the fragment reader leaves, 0 means no explicit valence and any other value is
    // the total valence plus one.
    return fragment.GetAtom(atom)->GetValence();
}

int LigandNode::StereoParity(int16_t atom) const {
    return fragment.GetAtom(atom)->GetExtSter();
}

bool LigandNode::HasStereoParity(int16_t atom) const {
    const int code = StereoParity(atom);
    return code == 1 || code == 2;
}

int LigandNode::NeighbourCount(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return 0;
    const kvCTab* table = TableOf(fragment);
    return table ? table->NumNeighbours(atom) : 0;
}

int LigandNode::BondOrder(int16_t bond) const {
    return fragment.GetBond(bond)->GetOrder();
}

int LigandNode::BondOrderSum(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return 0;
    const kvCTab* table = TableOf(fragment);
    return table ? table->BondOrderSum(atom) : 0;
}

int LigandNode::CountBondsOfOrder(int16_t atom, int order) {
    if (!fragment.IsValidAtomIndex(atom)) return 0;
    const kvCTab* table = TableOf(fragment);
    if (!table) return 0;
    int n = 0;
    for (int j = 0; j < table->NumNeighbours(atom); ++j)
        if (BondOrder(table->NeighbourBond(atom, j)) == order) ++n;
    return n;
}

int LigandNode::RingCount() {
    // Bonds minus atoms plus one for each connected piece: the number of
    // smallest rings, without the whole perception that would find them.
    const kvCTab* table = TableOf(fragment);
    if (!table) return 0;
    kvSet seen(fragment.GetNA());
    int pieces = 0;
    for (int16_t i = 0; i < fragment.GetNA(); ++i) {
        if (seen.Contains(i)) continue;
        ++pieces;
        seen.Union(table->FragmentOfAtom(i));
    }
    // Benzene gives 6 - 6 + 1 = 1, naphthalene 11 - 10 + 1 = 2, and two separate benzene rings 12
    // - 12 + 2 = 2.
    return fragment.GetNB() - fragment.GetNA() + pieces;
}

bool LigandNode::IsRingAtom(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return false;
    kvPerception* perception = fragment.Perceive(kvErr_Discard);
    return perception && perception->IsRingAtom(atom);
}

bool LigandNode::IsMonocycle() {
    kvPerception* perception = fragment.Perceive(kvErr_Discard);
    if (!perception) return false;
    const kvRingInfo& rings = perception->GetRingInfo();
    if (rings.FundRings().Count() != 1) return false;
    const int ring = rings.FundRings().FirstMember();
    // The single ring must hold all atoms: cyclohexane passes, methylcyclohexane has a ring of 6
    // but 7 atoms and does not.
    return rings.RingSize(ring) == fragment.GetNA();
}

int LigandNode::BondOrderBetweenLocants(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty()) return 0;
    const int16_t a = FindLocant(first, false, true);
    const int16_t b = FindLocant(second, false, true);
    if (a < 0 || b < 0) return 0;
    const kvCTab* table = TableOf(fragment);
    // A missing table, an unknown locant and two atoms without a bond all end in 0.
    const int16_t bond = table ? table->BondBetween(a, b) : -1;
    return bond < 0 ? 0 : BondOrder(bond);
}

int16_t LigandNode::AtomAtLocantToken(LigandNode* node, const LigandNode* locant, bool siteFlag) {
    if (!node || !locant) return -1;
    return node->FindLocant(locant->name, siteFlag, false);
}

int LigandNode::HighestNumericLocant() const {
    // Without a locant "1" the fragment counts as not numbered. The search goes down from the atom
    // count and looks up plain numbers, so naphthalene with its ten atoms tries 10 and 9, finds 8,
    // and never looks at "4a" or "8a".
    if (!locants.count("1")) return 0;
    for (int n = AtomCount(); n >= 1; --n)
        if (locants.count(std::to_string(n))) return n;
    return 0;
}

int16_t LigandNode::FirstSite() const {
    // With no site the answer is atom 0, not -1, so a caller that must tell the two apart has to
    // test sites.empty() first.
    return sites.empty() ? 0 : sites.begin()->first;
}
int16_t LigandNode::FirstFreeValenceAtom() const {
    return freeValences.empty() ? 0 : freeValences.begin()->first;
}
int LigandNode::FirstFreeValenceOrder() const {
    // A missing free valence counts as a single bond.
    return freeValences.empty() ? 1 : freeValences.begin()->second;
}

// --- Searches -------------------------------------------------------------

int16_t LigandNode::FindElement(int element) const {
    // A negative element is changed to 0 because NextAtomOfElement reads a negative one as any
    // heteroatom.
    return NextAtomOfElement(element < 0 ? 0 : element, -1);
}

int16_t LigandNode::FindElementWithCharge(int element, int charge, int start) const {
    for (int i = start + 1; i < AtomCount(); ++i)
        if (AtomElement(static_cast<int16_t>(i)) == element && AtomCharge(static_cast<int16_t>(i)) == charge)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t LigandNode::NextAtomOfElement(int element, int start) const {
    // The start itself is left out, so passing the last answer back in gives the next match, and
    // -1 begins at atom 0.
    for (int i = start + 1; i < AtomCount(); ++i) {
        const int e = AtomElement(static_cast<int16_t>(i));
        if (element < 0 ? (e != 6 && e != 1) : e == element) return static_cast<int16_t>(i);
    }
    return -1;
}

namespace {
// The one neighbour of a terminal atom and the bond to it; false otherwise.
bool TerminalNeighbour(const kvCTab* table, int16_t atom, int16_t& neighbour, int16_t& bond) {
    // A null table is accepted and counts as no match. On false the two outputs are not set.
    if (!table || table->NumNeighbours(atom) != 1) return false;
    neighbour = table->NeighbourAtom(atom, 0);
    bond = table->NeighbourBond(atom, 0);
    return true;
}
} // namespace

int16_t LigandNode::NextTerminalAtom(int element, int start) {
    const kvCTab* table = TableOf(fragment);
    for (int i = start + 1; i < AtomCount(); ++i) {
        const auto a = static_cast<int16_t>(i);
        int16_t n = -1, b = -1;
        // A charged atom is passed over: the O- of an acetate is not found here, while the OH of
        // acetic acid is.
        if (AtomElement(a) == element && AtomCharge(a) == 0 && TerminalNeighbour(table, a, n, b) &&
            BondOrder(b) == 1)
            return a;
    }
    return -1;
}

int LigandNode::CountTerminalAtoms(int element) {
    const kvCTab* table = TableOf(fragment);
    int count = 0;
    for (int16_t a = 0; a < AtomCount(); ++a) {
        int16_t n = -1, b = -1;
        // The charge is not tested, so this count includes terminal ions that NextTerminalAtom
        // passes over.
        if (AtomElement(a) == element && TerminalNeighbour(table, a, n, b) && BondOrder(b) == 1) ++count;
    }
    return count;
}

int16_t LigandNode::NextCarbonylAtom(int element, int start) {
    const kvCTab* table = TableOf(fragment);
    for (int i = start + 1; i < AtomCount(); ++i) {
        const auto a = static_cast<int16_t>(i);
        int16_t n = -1, b = -1;
        if (AtomElement(a) == element && TerminalNeighbour(table, a, n, b) && AtomElement(n) == 6 &&
            table->NumNeighbours(n) <= 4 && BondOrder(b) == 2)
            return a;
    }
    return -1;
}

int16_t LigandNode::NeighbourByBond(int16_t atom, int element, int order, int maxNeighbours,
                                    int16_t exclude) {
    if (!fragment.IsValidAtomIndex(atom)) return -1;
    const kvCTab* table = TableOf(fragment);
    if (!table) return -1;
    for (int j = 0; j < table->NumNeighbours(atom); ++j) {
        const int16_t n = table->NeighbourAtom(atom, j);
        if (n == exclude) continue;
        // Element 0 matches anything. The neighbour limit counts the starting atom as well, so 1
        // asks for a terminal neighbour.
        if (element != 0 && AtomElement(n) != element) continue;
        if (BondOrder(table->NeighbourBond(atom, j)) != order) continue;
        if (table->NumNeighbours(n) > maxNeighbours) continue;
        return n;
    }
    return -1;
}

kvSet LigandNode::AcidCentres() {
    kvSet centres(AtomCount());
    const kvCTab* table = TableOf(fragment);
    if (!table) return centres;
    // A terminal atom marked as a site makes its one neighbour a centre, even if no hydroxyl
    // pattern is found there. Several sites on one centre add it once.
    for (const auto& [atom, n] : sites) {
        if (fragment.IsValidAtomIndex(atom) && table->NumNeighbours(atom) == 1)
            centres.Add(table->NeighbourAtom(atom, 0));
    }
    for (int16_t i = 0; i < AtomCount(); ++i) {
        const int16_t hydroxy = NeighbourByBond(i, 8, 1, 1);
        if (hydroxy < 0 || AtomCharge(hydroxy) != 0) continue;
        // The second pass wants a neutral terminal singly bonded oxygen beside a doubly bonded
        // terminal one. In acetic acid, CC(=O)O, atom 1 has O 3 and O 2 and becomes a centre. At a
        // carbon the double bond may also go to sulfur, selenium or tellurium.
        bool doubled = NeighbourByBond(i, 8, 2, 1) >= 0;
        if (!doubled && AtomElement(i) == 6)
            doubled = NeighbourByBond(i, 16, 2, 1) >= 0 || NeighbourByBond(i, 34, 2, 1) >= 0 ||
                      NeighbourByBond(i, 52, 2, 1) >= 0;
        if (doubled) centres.Add(i);
    }
    return centres;
}

int16_t LigandNode::AcidCentreNeighbour(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return -1;
    const kvSet centres = AcidCentres();
    const kvCTab* table = TableOf(fragment);
    if (!table) return -1;
    // The first neighbour in table order that is a centre wins. The whole set is worked out anew
    // on each call.
    for (int j = 0; j < table->NumNeighbours(atom); ++j)
        if (centres.Contains(table->NeighbourAtom(atom, j))) return table->NeighbourAtom(atom, j);
    return -1;
}

kvSet LigandNode::AcidHydroxyls() {
    kvSet taken(AtomCount());
    const kvCTab* table = TableOf(fragment);
    if (!table) return taken;
    for (int16_t c = 0; c < AtomCount(); ++c) {
        // For this subtype the site atom itself is the answer, and no acid pattern around it is
        // asked for.
        if (subtype == kSubCyanic && IsSite(c)) {
            taken.Add(c);
            continue;
        }
        int singles = 0, doubles = 0;
        for (int j = 0; j < table->NumNeighbours(c); ++j) {
            const int16_t f = table->NeighbourAtom(c, j);
            const int order = BondOrder(table->NeighbourBond(c, j));
            const int e = AtomElement(f);
            // Doubly bonded nitrogen counts on the double side, so an imidic acid C(=N)O qualifies
            // like a carboxylic one.
            if (!(IsChalcogen(e) || (e == 7 && order == 2))) continue;
            if (order == 1 && table->NumNeighbours(f) == 1) ++singles;
            if (order == 2) ++doubles;
        }
        const bool plainCentre = AtomElement(c) == 6 || (AtomElement(c) == 7 && table->NumNeighbours(c) <= 2);
        // A carbon, or a nitrogen with at most two neighbours, needs a double bond before its
        // hydroxyls count as acid. Other centres do not: ethanol gives nothing, while each OH of
        // boric acid, B(O)(O)O, is taken.
        if (singles == 0 || (doubles == 0 && plainCentre)) continue;
        for (int j = 0; j < table->NumNeighbours(c); ++j) {
            const int16_t f = table->NeighbourAtom(c, j);
            if (!IsChalcogen(AtomElement(f)) || BondOrder(table->NeighbourBond(c, j)) != 1) continue;
            // A site has already used up its hydrogen in the count of FreeHydrogens, which then
            // gives 0, so sites must be tested separately.
            if (FreeHydrogens(f, false) == 1 || IsSite(f)) taken.Add(f);
        }
    }
    return taken;
}

int16_t LigandNode::FindUnsaturationSite(int need, int start) {
    const kvCTab* table = TableOf(fragment);
    if (!table) return static_cast<int16_t>(start);
    kvPerception* perception = fragment.Perceive(kvErr_Discard);
    const kvSet* bridgeheads = perception ? &perception->GetRingInfo().BridgeheadAtoms() : nullptr;
    // The order sum equals the neighbour count just when each bond counts as one, so this tells
    // atoms that have no multiple bond.
    auto onlySingles = [&](int16_t a) { return table->BondOrderSum(a) == table->NumNeighbours(a); };
    // There are four rounds, from strict to loose. The first pass keeps both atoms off bridgeheads
    // and the second allows them; within each, atoms already holding a multiple bond are tried
    // last. A double bond thus goes to a bridgehead only if there is no other place.
    for (int pass = 0; pass < 2; ++pass) {
        for (int strict = 1; strict >= 0; --strict) {
            // The start is included here, unlike in the Next searches. The partner may have a
            // lower number than the atom returned.
            for (int i = start < 0 ? 0 : start; i < AtomCount(); ++i) {
                const auto c = static_cast<int16_t>(i);
                if (pass == 0 && bridgeheads && bridgeheads->Contains(c)) continue;
                if (strict && !onlySingles(c)) continue;
                if (FreeHydrogens(c, false) < need) continue;
                for (int j = 0; j < table->NumNeighbours(c); ++j) {
                    const int16_t n = table->NeighbourAtom(c, j);
                    if (pass == 0 && bridgeheads && bridgeheads->Contains(n)) continue;
                    if (strict && !onlySingles(n)) continue;
                    if (BondOrder(table->NeighbourBond(c, j)) == 1 && FreeHydrogens(n, false) >= need)
                        return c;
                }
            }
        }
    }
    // Nothing found gives back the start, which looks the same as finding that atom.
    return static_cast<int16_t>(start);
}

int LigandNode::CountSaturableAromaticAtoms(bool any) {
    int count = 0;
    for (int16_t i = 0; i < AtomCount(); ++i) {
        if (CountBondsOfOrder(i, 6) == 0 || AtomValence(i) != 0) continue;
        // The limit is the expansion plus one: 4 for a neutral carbon, 3 for a neutral nitrogen
        // and 4 again for a nitrogen cation. Atoms with an explicit valence were passed over above
        // in either mode.
        if (any || ValenceExpansion(AtomElement(i) - AtomCharge(i)) + 1 >= BondOrderSum(i)) ++count;
    }
    return count;
}

// --- Hydrogen and valence reckoning ---------------------------------------

// An aromatic carbon or nitrogen given indicated hydrogen keeps its ring
// bonds pending until the final build makes them single; its hydrogens are
// counted as they will be then, so that two groups can take them
// (9,9-dimethyl-9H-fluorene, 2,2-dimethyl-2H-chromene).
static int HydrogensOnceSaturated(LigandNode& n, const kvCTab& table, int16_t atom) {
    // The answer -1 means this reckoning does not apply; FreeHydrogens takes the larger of it and
    // the table's own count, so -1 never wins.
    if ((n.AtomElement(atom) != 6 && n.AtomElement(atom) != 7) || n.AtomValence(atom) == 0) return -1;
    int bonds = 0, pending = 0;
    for (int j = 0; j < table.NumNeighbours(atom); ++j) {
        const int order = n.BondOrder(table.NeighbourBond(atom, j));
        if (order == 6)
            ++pending;
        else
            bonds += order;
    }
    // Each pending aromatic bond is counted as one. For C9 of 9H-fluorene, with a stored valence
    // of 5 and two ring bonds, this gives 5 - 1 - 0 - 2 = 2.
    return pending ? n.AtomValence(atom) - 1 - bonds - pending : -1;
}

int LigandNode::FreeHydrogens(int16_t atom, bool ignoreMarks) {
    if (!fragment.IsValidAtomIndex(atom)) return 0;
    const int element = AtomElement(atom);
    const int charge = AtomCharge(atom);
    const int hydride = MetalHydrideValence(element);
    int n = 0;
    // Elements with a fixed hydride valence lose one hydrogen for each positive charge: Al gives
    // 3, Na+ gives 0. A charge above the valence falls through to the connection table.
    if (hydride >= 0 && hydride - charge >= 0) {
        n = hydride - charge;
    } else {
        const kvCTab* table = TableOf(fragment);
        n = table ? std::max(table->TotalHydrogens(atom), HydrogensOnceSaturated(*this, *table, atom)) : 0;
    }
    if (!ignoreMarks) {
        // Each site takes one hydrogen but stops at 0, while a free valence takes its full bond
        // order and may push the count below 0. The negative value is needed in the step after
        // this block.
        const auto siteRange = sites.equal_range(atom);
        for (auto it = siteRange.first; it != siteRange.second && n > 0; ++it)
            --n;
        const auto valenceRange = freeValences.equal_range(atom);
        for (auto it = valenceRange.first; it != valenceRange.second; ++it)
            n -= it->second;
    }
    if (n >= 0) return n;
    // One bond too many lifts such an atom to its next valence, two higher. A sulfur with two
    // single bonds and a single free valence has n = -1 and answers 1: as S(IV) it has 4 - 2 - 1 =
    // 1 left.
    if (IsHeavyHalogenOrChalcogenGroup(element) && n >= -1) return n + 2;
    return 0;
}

int LigandNode::TotalFreeHydrogens() {
    int total = 0;
    for (int16_t i = 0; i < AtomCount(); ++i)
        total += FreeHydrogens(i, false);
    return total;
}

bool LigandNode::CanTakeBonds(int need, int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return false;
    const int free = FreeHydrogens(atom, false);
    const int siteCount = static_cast<int>(sites.count(atom));
    // FreeHydrogens has already taken the sites off, so they are added back: a site is a place
    // where a bond may go.
    if (free + siteCount >= need) return true;
    const int e = AtomElement(atom);
    const int sum = BondOrderSum(atom);
    if (need == 2) {
        // Two bonds can also come from a higher valence: phosphorus and its kin go from 3 to 5,
        // sulfur from 4 to 6 and the heavy halogens from 5 to 7. A sulfide sulfur with sum 2 can
        // therefore take a doubly bonded oxygen without having any hydrogen.
        return ((e == 15 || e == 33 || e == 51) && sum <= 3) ||
               ((e == 16 || e == 34 || e == 52) && sum <= 4) || ((e == 17 || e == 35 || e == 53) && sum <= 5);
    }
    // The last chance is an atom one bond short whose bonds are all aromatic, which can give up
    // its ring double bond. A pyridine nitrogen with no hydrogen passes for need 1; an atom with a
    // free valence already on it does not.
    if (IsFreeValenceAtom(atom) || need != free + siteCount + 1 || NeighbourCount(atom) <= 1) return false;
    if (!(e == 6 || e == 7 || e == 15 || e == 33)) return false;
    return CountBondsOfOrder(atom, 6) == NeighbourCount(atom);
}

int LigandNode::NeighboursLessSites(int16_t atom, bool neighboursOnly) {
    if (!fragment.IsValidAtomIndex(atom)) return 0;
    int n = NeighbourCount(atom);
    // Each free valence counts once here, whatever its bond order.
    if (!neighboursOnly) n -= static_cast<int>(sites.count(atom) + freeValences.count(atom));
    return n < 0 ? 0 : n;
}

int16_t LigandNode::FindAtomWithHydrogens(int need, int start, int end) {
    const int count = AtomCount();
    if (count == 0) return 0;
    // The end is exclusive; a negative one, or one past the last atom, means the whole fragment.
    const int bound = end >= 0 && end < count ? end : count;
    const int from = start < 0 ? 0 : start;
    // In a charged fragment a charged atom that can take the bonds goes before lower-numbered
    // neutral ones.
    if (NetCharge() != 0) {
        for (int i = from; i < bound; ++i)
            if (AtomCharge(static_cast<int16_t>(i)) != 0 && CanTakeBonds(need, static_cast<int16_t>(i)))
                return static_cast<int16_t>(i);
    }
    for (int i = from; i < bound; ++i)
        if (CanTakeBonds(need, static_cast<int16_t>(i))) return static_cast<int16_t>(i);
    if (!sites.empty() && FirstSite() >= from) return FirstSite();
    // The fallbacks run in this order: a site, then a single bond in the same range, then the
    // range widened to all atoms. Each repeat lowers the need or widens the range, so the
    // recursion ends. The final answer 0 is atom 0 and does not signal failure.
    if (need > 1 && TotalFreeHydrogens() > 0 && from < bound) return FindAtomWithHydrogens(1, start, end);
    if (bound >= count) return 0;
    return FindAtomWithHydrogens(need, start, count);
}

// The atom of a free valence or a suffix given without a locant: the first
// that can take it, passing over an aromatic atom that has no hydrogen in
// the ring as written and could take the bond only by giving up a ring
// double bond (a pyridine-type nitrogen, a fusion carbon), so that pyridinyl
// is pyridin-2-yl and pyrrolyl keeps the 1-yl of its NH. A charged fragment
// keeps the ordinary search, which looks at its charged atoms first.
int16_t LigandNode::FindRingValenceAtom(int need, int end) {
    const int count = AtomCount();
    const int bound = end >= 0 && end < count ? end : count;
    if (NetCharge() == 0) {
        for (int16_t i = 0; i < bound; ++i) {
            if (!CanTakeBonds(need, i)) continue;
            // CanTakeBonds also accepts an atom that would give up a ring double bond, so the
            // plain hydrogens are tested again. In "n1ccccc1" the nitrogen passes the first test,
            // fails this one and has aromatic bonds; carbon 1 has a hydrogen and is returned.
            const bool hydrogens = FreeHydrogens(i, false) + static_cast<int>(sites.count(i)) >= need;
            if (hydrogens || CountBondsOfOrder(i, 6) == 0) return i;
        }
    }
    // If no atom passes, the ordinary search may still choose one of those passed over.
    return FindAtomWithHydrogens(need, 0, end);
}

bool LigandNode::IsWithinValence() {
    const kvCTab* table = TableOf(fragment);
    if (!table) return true;
    for (int16_t i = 0; i < AtomCount(); ++i) {
        int limit = 0;
        // The limit is the first sum that is too high, chosen by element number less charge.
        // Neutral nitrogen (7) may reach 3, while its cation (6) may reach 4 like carbon. Elements
        // without a case keep 0 and are not checked.
        switch (AtomElement(i) - AtomCharge(i)) {
        case 5:
        case 7:
            limit = 4;
            break;
        case 6:
        case 14:
        case 32:
        case 50:
            limit = 5;
            break;
        case 8:
            limit = 3;
            break;
        case 9:
            limit = 2;
            break;
        case 15:
        case 33:
        case 51:
        case 83:
            limit = 6;
            break;
        case 16:
        case 34:
        case 52:
            limit = 7;
            break;
        case 17:
        case 35:
        case 53:
            limit = 8;
            break;
        default:
            break;
        }
        // Just bonds present in the fragment are summed; implied hydrogens are not.
        if (limit && table->BondOrderSum(i) >= limit) return false;
    }
    return true;
}

void LigandNode::RefuseOverfilledAtoms() {
    const kvCTab* table = TableOf(fragment);
    if (!table) return;
    for (int16_t i = 0; i < AtomCount(); ++i) {
        const int z = AtomElement(i) - AtomCharge(i);
        // This is a coarser test than IsWithinValence: boron to fluorine, by number less charge,
        // may reach 4. A nitro group written N(=O)=O on a carbon sums to 5 and is refused, while
        // the form with N+ and O- sums to 4 and passes.
        if (z < 5 || z > 9 || table->BondOrderSum(i) <= 4) continue;
        throw ChemNameException(0, "Too many bonds to a " + kvPeriodicTable::Instance().SymbolOf(AtomElement(i)) +
                                       " atom");
    }
}

// A main-group atom whose bonds and hydrogens, with its charge, have the other parity from the
// element's own valences (a sulfur of three bonds, a carbon of three without a charge) holds an
// unpaired electron (a lone atom, an element named as such, is left alone). Unless the name asks
// for a radical, such an atom is a group word read with one of its bonds left unused, and the
// name is refused rather than converted to another compound.
void LigandNode::RefuseUnpairedValences() {
    const kvCTab* table = TableOf(fragment);
    if (!table) return;
    for (int16_t i = 0; i < AtomCount(); ++i) {
        const int z = AtomElement(i);
        // The ranges are boron to fluorine, silicon to chlorine, germanium to bromine and tin to
        // iodine. Other elements are not judged.
        const bool mainGroup = (z >= 5 && z <= 9) || (z >= 14 && z <= 17) || (z >= 32 && z <= 35) ||
                               (z >= 50 && z <= 53);
        if (!mainGroup || fragment.GetAtom(i)->GetRadical() != 0 || table->NumNeighbours(i) == 0) continue;
        bool kekule = true; // aromatic bonds left as such give no count to judge by
        for (int j = 0; j < table->NumNeighbours(i); ++j) {
            const kvBond* bond = fragment.GetBond(table->NeighbourBond(i, j));
            kekule = kekule && bond && bond->GetOrder() >= 1 && bond->GetOrder() <= 3;
        }
        if (!kekule) continue;
        const int valence = table->BondOrderSum(i) + table->NumImplicitHydrogens(i);
        // Paired electrons make the sum of element number, valence and charge even. A sulfide
        // gives 16 + 2 + 0 = 18 and ammonium 7 + 4 + 1 = 12, both accepted; a sulfur with three
        // bonds gives 19 and is refused, and a carbon with three gives 9, or 10 once it has a
        // charge of +1.
        if ((z + valence + AtomCharge(i)) % 2 == 0) continue;
        throw ChemNameException(0, "A " + kvPeriodicTable::Instance().SymbolOf(z) +
                                       " atom is left with an unpaired bond");
    }
}
