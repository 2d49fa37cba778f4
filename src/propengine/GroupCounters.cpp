// Group counters of a molecule for the group-contribution methods: halogens,
// hydroxyls, ethers, carbonyl groups, acids and esters, amines, nitriles,
// nitro groups, sulfides and thiols; and the first-order connectivity index.
#include "propengine/AtomTypes.h"
#include "propengine/Molecule.h"

#include <cmath>

namespace propengine {

namespace {
// Environment texts are read three characters at a time: bond digit, then atomic number in two
// columns, in sorted order. "1 61 82 8" is a single bond to carbon, a single bond to oxygen and a
// double bond to oxygen, as in acetic acid and its esters.
constexpr const char* kCarboxylCarbon = "1 61 82 8"; // C, O, =O
// Formic acid and its esters: hydrogen takes the place of the carbon, and "1 1" sorts ahead of the
// oxygens.
constexpr const char* kFormylCarboxylCarbon = "1 11 82 8"; // H, O, =O
constexpr const char* kAldehydeCarbon = "1 11 62 8";
// The nitrogen counterpart of the aldehyde: H, N and =O.
constexpr const char* kFormamideCarbon = "1 11 72 8";
} // namespace

// Adds one to the count and records in the marks which atoms the group covers. HenryGroupMethod
// later refuses a molecule in which an atom other than carbon or hydrogen has stayed unmarked, so
// a counter that skipped this call would make its group look unknown.
void CBaseFunc::_INC(int32_t& count, int32_t a)
{
    ++count;
    AtomRecord& atom = Atom(a);
    atom.Mark = 1;
    // A group counted at its carbon or nitrogen covers the neighbours too: an ester carbon marks
    // both of its oxygens, a nitro nitrogen its two. A group counted at an oxygen, sulfur or
    // halogen marks that atom alone.
    if (atom.AtomicNumber != 6 && atom.AtomicNumber != 7) return;
    for (int k = 1; k <= atom.NeighbourCount; ++k) Atom(atom.Neighbours[k]).Mark = 1;
}

namespace {

// The facts about a candidate atom that the counters' conditions name.
struct Candidate {
    // Holds a reference, so it sees marks set during the scan; the counters build a new one for
    // each atom and drop it at the end of the pass.
    const CBaseFunc& mol;
    uint8_t m;
    int32_t c;

    const AtomRecord& atom() const { return mol.Atom(c); }
    std::string env(int32_t x) const
    {
        std::string code;
        mol.Okolie_atomu(m, x, code);
        return code;
    }
    std::string env() const { return env(c); }
    // Neighbour in slot 1 or 2; 0 when the slot is empty.
    int32_t nb(int slot) const { return slot <= atom().NeighbourCount ? atom().Neighbours[slot] : 0; }
    // Atom number 0 stands for an empty slot and is neither aromatic nor carbon nor hydrogen, so
    // callers can pass nb(1) and nb(2) without testing them first.
    bool aromatic(int32_t x) const { return x != 0 && mol.Atom_is_aromatic(x); }
    bool isCarbon(int32_t x) const { return x != 0 && mol.Atom(x).AtomicNumber == 6; }
    bool isHydrogenAtom(int32_t x) const { return x != 0 && mol.Atom(x).AtomicNumber == 1; }
    // Has no test for 0, unlike the three above; the counters pass the scanned atom itself or an
    // entry of a neighbour list.
    bool hydroxy(int32_t x) const { return mol.Oxygen_is_in_hydroxy(x); }
    bool inRing() const { return mol.Atom_in_cycle(m, c); }
    // Carbon neighbours: how many, and how many of them aromatic.
    void carbonNeighbours(int& carbons, int& aromaticCarbons) const
    {
        carbons = aromaticCarbons = 0;
        for (int k = 1; k <= atom().NeighbourCount; ++k) {
            const int32_t x = atom().Neighbours[k];
            if (!isCarbon(x)) continue;
            ++carbons;
            if (aromatic(x)) ++aromaticCarbons;
        }
    }
    bool noAromaticCarbon() const
    {
        // Also true when there is no carbon neighbour at all, since it only asks that the aromatic
        // count be 0.
        int carbons, aromaticCarbons;
        carbonNeighbours(carbons, aromaticCarbons);
        return aromaticCarbons == 0;
    }
    bool allCarbonsAromatic() const
    {
        // True for zero carbons as well, so callers compare the environment text first to make
        // sure a carbon is there. For N-methylaniline the nitrogen has one aromatic carbon out of
        // two, so both this test and noAromaticCarbon fail, and neither NH counter takes it.
        int carbons, aromaticCarbons;
        carbonNeighbours(carbons, aromaticCarbons);
        return carbons == aromaticCarbons;
    }
    bool someCarbonAromatic() const { return !noAromaticCarbon(); }
    // The hydrogen-carbon pair of slots 1 and 2: the carbon, or 0.
    int32_t hydrogenCarbonPair() const
    {
        // Both orders are tried because the slot order depends on how the molecule was built.
        // Ethanol's oxygen yields its carbon; water, with two hydrogens, yields 0, and so does an
        // ether oxygen with two carbons.
        if (isHydrogenAtom(nb(1)) && isCarbon(nb(2))) return nb(2);
        if (isCarbon(nb(1)) && isHydrogenAtom(nb(2))) return nb(1);
        return 0;
    }
    bool esterOrAcidNeighbours() const
    {
        // Keeps the single-bonded oxygen of an ester or acid out of the ether counters; the carbon
        // counters for COO and COOH cover that oxygen. In methyl acetate the neighbour with "1 61
        // 82 8" gives true, so O_NONRING does not count the oxygen.
        for (int slot : {1, 2}) {
            if (nb(slot) == 0) continue;
            const std::string e = env(nb(slot));
            if (e == kCarboxylCarbon || e == kFormylCarboxylCarbon) return true;
        }
        return false;
    }
};

} // namespace

// Counts every atom c of m that passes the test; count(c) returns how many
// times to count it (0 to skip), and stop is set to end the scan.
#define PROPENGINE_COUNTER(NAME, BODY)                                                                                \
    int32_t CBaseFunc::NAME(uint8_t m)                                                                                  \
    {                                                                                                                  \
        int32_t count = 0;                                                                                             \
        for (int32_t c = FirstAtom(m); c <= LastAtom(m); ++c) {                                                        \
            const Candidate x{*this, m, c};                                                                            \
            const AtomRecord& atom = x.atom();                                                                         \
            (void)atom;                                                                                                \
            BODY                                                                                                       \
        }                                                                                                              \
        return count;                                                                                                  \
    }

// Counts without _INC, so the marks are left as they are. Carbon needs none, because the coverage
// test in HenryGroupMethod passes over carbon and hydrogen.
int32_t CBaseFunc::C_TOTAL(uint8_t m)
{
    int32_t count = 0;
    for (int32_t c = FirstAtom(m); c <= LastAtom(m); ++c) count += Atom(c).AtomicNumber == 6;
    return count;
}

// Finds only hydrogens that exist as atoms, so explicit hydrogens must have been added before the
// counters run.
int32_t CBaseFunc::H_TOTAL(uint8_t m)
{
    int32_t count = 0;
    for (int32_t c = FirstAtom(m); c <= LastAtom(m); ++c) count += Atom(c).AtomicNumber == 1;
    return count;
}

// The atom in slot 1 decides between the two groups, and the two tests exclude each other, so a
// halogen is counted in exactly one of them. Chlorobenzene gives Cl_AROMATIC 1 and Cl_ALIPHATIC 0;
// a halogen without a neighbour falls on the aliphatic side.
#define PROPENGINE_HALOGEN(NAME, Z, AROMATIC) \
    PROPENGINE_COUNTER(NAME, if (atom.AtomicNumber == Z && x.aromatic(x.nb(1)) == AROMATIC) _INC(count, c);)

PROPENGINE_HALOGEN(F_ALIPHATIC, 9, false)
PROPENGINE_HALOGEN(Cl_ALIPHATIC, 17, false)
PROPENGINE_HALOGEN(Br_ALIPHATIC, 35, false)
PROPENGINE_HALOGEN(I_ALIPHATIC, 53, false)
PROPENGINE_HALOGEN(F_AROMATIC, 9, true)
PROPENGINE_HALOGEN(Cl_AROMATIC, 17, true)
PROPENGINE_HALOGEN(Br_AROMATIC, 35, true)
PROPENGINE_HALOGEN(I_AROMATIC, 53, true)

PROPENGINE_COUNTER(OH_ALCOHOLS, {
    if (atom.AtomType != kTypeO3) continue;
    const int32_t carbon = x.hydrogenCarbonPair();
    if (carbon != 0 && x.env(carbon) != kCarboxylCarbon && !x.aromatic(carbon)) _INC(count, c);
})

PROPENGINE_COUNTER(OH_PHENOLS, {
    if (atom.AtomType != kTypeO3) continue;
    const int32_t carbon = x.hydrogenCarbonPair();
    if (carbon != 0 && x.aromatic(carbon)) _INC(count, c);
})

PROPENGINE_COUNTER(O_NONRING, {
    if (atom.AtomType != kTypeO3 || x.hydroxy(c)) continue;
    if (!x.esterOrAcidNeighbours() && !x.aromatic(x.nb(1)) && !x.aromatic(x.nb(2)) && !x.inRing()) _INC(count, c);
})

PROPENGINE_COUNTER(O_ATTACHED_TO_BENZENE, {
    if (atom.AtomType != kTypeO3 || x.hydroxy(c)) continue;
    if (!x.inRing() && !x.esterOrAcidNeighbours() && (x.aromatic(x.nb(1)) || x.aromatic(x.nb(2)))) _INC(count, c);
})

PROPENGINE_COUNTER(O_RING, {
    if (atom.AtomType == kTypeO3 && x.inRing()) _INC(count, c);
})

PROPENGINE_COUNTER(O_RING_FURAN, {
    if (atom.AtomType == kTypeO3 && (x.aromatic(x.nb(1)) || x.aromatic(x.nb(2))) && x.inRing()) _INC(count, c);
})

// Every aliphatic aldehyde carbon counts; a dialdehyde counts twice.
PROPENGINE_COUNTER(CHO_ALIPHATIC, {
    if (atom.AtomType != kTypeC2) continue;
    const std::string e = x.env();
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        // Counting goes by matching neighbour rather than by carbon, but either accepted
        // environment holds just one carbon or one nitrogen, so a carbon adds at most 1.
        const int32_t y = atom.Neighbours[k];
        // Acetaldehyde counts here because its methyl carbon is not aromatic; benzaldehyde fails
        // this test and is left to CHO_AROMATIC.
        if (e == kAldehydeCarbon && x.isCarbon(y) && !x.aromatic(y)) _INC(count, c);
        // A formamide carbon counts as an aldehyde, and _INC then marks its nitrogen as covered
        // along with the oxygen.
        if (e == kFormamideCarbon && Atom(y).AtomicNumber == 7) _INC(count, c);
    }
})

PROPENGINE_COUNTER(CHO_AROMATIC, {
    if (atom.AtomType != kTypeC2 || x.env() != kAldehydeCarbon) continue;
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (x.isCarbon(atom.Neighbours[k]) && x.aromatic(atom.Neighbours[k])) _INC(count, c);
})

PROPENGINE_COUNTER(CO_ALIPHATIC, {
    if (atom.AtomType != kTypeC2) continue;
    const std::string e = x.env();
    if ((e == "1 61 62 8" || e == "1 61 72 8" || e == "1 71 72 8") && x.noAromaticCarbon()) _INC(count, c);
})

PROPENGINE_COUNTER(CO_AROMATIC, {
    if (atom.AtomType == kTypeC2 && x.env() == "1 61 62 8" && x.someCarbonAromatic()) _INC(count, c);
})

PROPENGINE_COUNTER(COO_ALIPHATIC, {
    if (atom.AtomType != kTypeC2) continue;
    const std::string e = x.env();
    if ((e != kCarboxylCarbon && e != kFormylCarboxylCarbon) || !x.noAromaticCarbon()) continue;
    bool ester = true;
    for (int k = 1; k <= atom.NeighbourCount && ester; ++k) {
        // The carbon counts as an aliphatic ester unless one of its oxygens objects. Methyl
        // acetate passes: its single-bonded oxygen leads only to the carbonyl carbon and a methyl
        // carbon.
        const int32_t o = atom.Neighbours[k];
        if (Atom(o).AtomType != kTypeO3) continue;
        // A hydroxy oxygen makes the group an acid, which belongs to the COOH counters.
        if (x.hydroxy(o)) ester = false;
        const AtomRecord& oxygen = Atom(o);
        for (int j = 1; j <= oxygen.NeighbourCount && ester; ++j) {
            const int32_t y = oxygen.Neighbours[j];
            // An aromatic atom on the far side, as in phenyl acetate, moves the ester to
            // COO_AROMATIC. The test on y leaves out the way back to the carbonyl carbon.
            if (y != c && x.aromatic(y)) ester = false;
            // An oxygen that carries a hydroxy oxygen belongs to a peracid, which is not an ester
            // either.
            if (Atom(y).AtomType == kTypeO3 && x.hydroxy(y)) ester = false;
        }
    }
    if (ester) _INC(count, c);
})

PROPENGINE_COUNTER(COO_AROMATIC, {
    if (atom.AtomType != kTypeC2) continue;
    const std::string e = x.env();
    if (e != kCarboxylCarbon && e != kFormylCarboxylCarbon) continue;
    int decided = 0; // 1 counted, -1 not counted
    for (int k = 1; k <= atom.NeighbourCount && decided == 0; ++k) {
        // The first oxygen that shows an acid or an aromatic far side settles the matter and ends
        // the loop. The element is tested here, not the type, so the carbonyl oxygen is visited
        // too; its only way leads back to c, and it leaves the question open.
        const int32_t o = atom.Neighbours[k];
        if (Atom(o).AtomicNumber != 8) continue;
        const AtomRecord& oxygen = Atom(o);
        bool acid = x.hydroxy(o);
        bool aromaticSide = false;
        for (int j = 1; j <= oxygen.NeighbourCount; ++j) {
            const int32_t y = oxygen.Neighbours[j];
            if (Atom(y).AtomType == kTypeO3 && x.hydroxy(y)) acid = true;
            if (y != c && x.aromatic(y)) aromaticSide = true;
        }
        // The acid test goes first, so an acid is refused even with an aromatic ring attached, as
        // in benzoic acid. Phenyl acetate gets 1 through its oxygen. Methyl benzoate stays at 0
        // and is then counted because the carbonyl carbon itself has an aromatic neighbour.
        if (acid) decided = -1;
        else if (aromaticSide) decided = 1;
    }
    if (decided == 1 || (decided == 0 && x.someCarbonAromatic())) _INC(count, c);
})

// Acid carbons: the first hydroxy oxygen, or an oxygen that carries a hydroxy
// oxygen (a peracid), decides.
PROPENGINE_COUNTER(COOH_ALIPHATIC, {
    if (atom.AtomType != kTypeC2 || x.env() != kCarboxylCarbon || !x.noAromaticCarbon()) continue;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t o = atom.Neighbours[k];
        if (Atom(o).AtomType != kTypeO3) continue;
        // The break keeps the count at one per carbon once an acid oxygen has been found.
        if (x.hydroxy(o)) {
            _INC(count, c);
            break;
        }
        // Looks one bond further for the outer oxygen of a peracid, the case C(=O)-O-O-H; 0 means
        // there is none.
        int32_t peroxy = 0;
        const AtomRecord& oxygen = Atom(o);
        for (int j = 1; j <= oxygen.NeighbourCount && peroxy == 0; ++j)
            if (Atom(oxygen.Neighbours[j]).AtomType == kTypeO3 && x.hydroxy(oxygen.Neighbours[j]))
                peroxy = oxygen.Neighbours[j];
        if (peroxy != 0) {
            // _INC marks the carbon and its direct neighbours, but the outer oxygen lies two bonds
            // away and would stay unmarked without this line.
            Atom(peroxy).Mark = 1;
            _INC(count, c);
            break;
        }
    }
})

PROPENGINE_COUNTER(COOH_AROMATIC, {
    if (atom.AtomType != kTypeC2 || x.env() != kCarboxylCarbon || !x.allCarbonsAromatic()) continue;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t o = atom.Neighbours[k];
        if (Atom(o).AtomType != kTypeO3) continue;
        // A plain acid decides at once; otherwise the loop below looks for a hydroxy oxygen bound
        // to this one. Benzoic acid is counted through the first way.
        bool decides = x.hydroxy(o);
        const AtomRecord& oxygen = Atom(o);
        for (int j = 1; j <= oxygen.NeighbourCount && !decides; ++j)
            decides = Atom(oxygen.Neighbours[j]).AtomType == kTypeO3 && x.hydroxy(oxygen.Neighbours[j]);
        // One deciding oxygen is enough, and stopping here keeps the carbon from being counted
        // again.
        if (decides) {
            _INC(count, c);
            break;
        }
    }
})

#define PROPENGINE_AMINE(NAME, ENV, AROMATIC)                                                                         \
    PROPENGINE_COUNTER(NAME, if (atom.AtomicNumber == 7 && x.env() == ENV &&                                          \
                                 (AROMATIC ? x.allCarbonsAromatic() : x.noAromaticCarbon())) _INC(count, c);)

PROPENGINE_AMINE(NH2_ALIPHATIC, "1 11 11 6", false)
PROPENGINE_AMINE(NH2_AROMATIC, "1 11 11 6", true)
PROPENGINE_AMINE(NH_ALIPHATIC, "1 11 61 6", false)
PROPENGINE_AMINE(NH_AROMATIC, "1 11 61 6", true)
PROPENGINE_AMINE(NITROGEN_ALIPHATIC, "1 61 61 6", false)

PROPENGINE_COUNTER(NITROGEN_AROMATIC, {
    if (atom.AtomicNumber == 7 && atom.NeighbourCount == 2 && atom.BondTypes[1] == 4 && atom.BondTypes[2] == 4)
        _INC(count, c);
})

// Counts c once per carbon neighbour that is (or is not) aromatic.
#define PROPENGINE_PER_CARBON(NAME, TEST, AROMATIC)                                                                   \
    PROPENGINE_COUNTER(NAME, {                                                                                        \
        if (!(TEST)) continue;                                                                                        \
        for (int k = 1; k <= atom.NeighbourCount; ++k)                                                                \
            if (x.isCarbon(atom.Neighbours[k]) && x.aromatic(atom.Neighbours[k]) == AROMATIC) _INC(count, c);         \
    })

PROPENGINE_PER_CARBON(CN_ALIPHATIC, atom.AtomType == kTypeC1 && x.env() == "1 63 7", false)
PROPENGINE_PER_CARBON(CN_AROMATIC, atom.AtomType == kTypeC1 && x.env() == "1 63 7", true)
PROPENGINE_PER_CARBON(NO2_ALIPHATIC, atom.AtomicNumber == 7 && Nitrogen_is_in_nitro(c), false)
PROPENGINE_PER_CARBON(NO2_AROMATIC, atom.AtomicNumber == 7 && Nitrogen_is_in_nitro(c), true)

PROPENGINE_COUNTER(S_NONRING, {
    if (atom.AtomType != kTypeS3 || x.env().find("1 1") != std::string::npos) continue;
    if (!x.inRing() && !x.aromatic(x.nb(1)) && !x.aromatic(x.nb(2))) _INC(count, c);
})

PROPENGINE_COUNTER(S_ATTACHED_TO_BENZENE, {
    if (atom.AtomType != kTypeS3 || x.env().find("1 1") != std::string::npos) continue;
    if (!x.inRing() && (x.aromatic(x.nb(1)) || x.aromatic(x.nb(2)))) _INC(count, c);
})

PROPENGINE_COUNTER(S_RING, {
    if (atom.AtomType == kTypeS3 && x.inRing()) _INC(count, c);
})

#define PROPENGINE_THIOL(NAME, AROMATIC)                                                                              \
    PROPENGINE_COUNTER(NAME, {                                                                                        \
        if (atom.AtomType != kTypeS3) continue;                                                                       \
        const int32_t carbon = x.hydrogenCarbonPair();                                                                \
        if (carbon != 0 && x.aromatic(carbon) == AROMATIC) _INC(count, c);                                            \
    })

PROPENGINE_THIOL(SH_ALIPHATIC, false)
PROPENGINE_THIOL(SH_AROMATIC, true)

Real6 CBaseFunc::FIRST_ORDER_CONNECTIVITY_TERM(uint8_t m) const
{
    // Number of neighbours whose type is not hydrogen, so explicit hydrogens do not change the
    // index; a lone-pair neighbour would count.
    auto heavyDegree = [&](int32_t x) {
        const AtomRecord& atom = Atom(x);
        int d = 0;
        for (int k = 1; k <= atom.NeighbourCount; ++k) d += Atom(atom.Neighbours[k]).AtomType != kTypeH;
        return d;
    };
    Real6 sum;
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        const AtomRecord& atom = Atom(i);
        if (atom.AtomType == kTypeH) continue;
        for (int k = 1; k <= atom.NeighbourCount; ++k) {
            const int32_t j = atom.Neighbours[k];
            // A bond stands in the neighbour lists of both its atoms; taking it only from the
            // lower number adds it once.
            if (i >= j || Atom(j).AtomType == kTypeH) continue;
            // Propane has two bonds between atoms of degree 1 and 2, each 1/sqrt(2) = 0.7071, so
            // the sum is 1.414. The product cannot be 0 here, because i and j are non-hydrogen
            // neighbours of each other.
            const long double term = 1.0L / std::sqrt(static_cast<long double>(heavyDegree(i) * heavyDegree(j)));
            // The sum is brought back to Real6 after each term, so its rounding depends on the
            // order in which the bonds are visited.
            sum = Real6::From(sum.Value() + term);
        }
    }
    // A molecule with a single non-hydrogen atom, such as methane, adds no term.
    return sum;
}

} // namespace propengine
