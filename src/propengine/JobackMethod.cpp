/*
 * Breaks a molecule into Joback groups, sums the increments of those groups and turns the sums
 * into boiling, freezing and critical properties, heat of formation, Gibbs energy and heat
 * capacity. EstimateJobackSet drives it: JobackFragmentation prepares the molecule,
 * SumJobackFragments walks its atoms twice through a Fragmenter, and the sums then go into the
 * property formulas, the shared results record and the report text. The two walks share the Mark
 * field of the atom records: the first claims groups of several atoms, the second gives each heavy
 * atom still unmarked a code of its own. Group codes are plain strings that must match the row
 * keys of the contribution table character for character.
 */
#include "propengine/JobackMethod.h"

#include "propengine/AtomCodes.h"
#include "propengine/AtomTypes.h"
#include "propengine/ContributionTables.h"
#include "propengine/LibraryState.h"
#include "propengine/TextUtilities.h"

#include <algorithm>

namespace propengine {

namespace {

// Returned by a group rule to say that no group starts at the atom. It is compared as a whole
// string, so no table row may use it as a key.
const std::string kNoGroup = "XXXXXXXXXXXX";

// Sorting makes a code independent of the order in which neighbours are stored: 1H, 4A, 1A and 4A,
// 1H, 1A both give 1A1H4A. The tokens come in by value, so the caller's list keeps its order.
std::string Sorted(std::vector<std::string> tokens)
{
    std::sort(tokens.begin(), tokens.end());
    std::string text;
    for (const std::string& t : tokens) text += t;
    return text;
}

// Keeps each bond token at two characters by using the last decimal digit of the code.
char Digit(uint8_t code) { return static_cast<char>('0' + code % 10); }

// The rules of one fragmentation on molecule m.
class Fragmenter {
public:
    Fragmenter(CBaseFunc& mol, uint8_t m) : mol_(mol), m_(m) {}

    const AtomRecord& At(int32_t a) const { return mol_.Atom(a); }
    // Neighbour slots are numbered from 1 and loops run up to and including N. The cap at
    // kMaxNeighbours keeps them inside the arrays when the stored count is larger.
    int N(int32_t a) const { return std::min<int>(At(a).NeighbourCount, kMaxNeighbours); }
    int32_t Nb(int32_t a, int k) const { return At(a).Neighbours[k]; }
    uint8_t Type(int32_t a) const { return At(a).AtomType; }
    uint8_t Z(int32_t a) const { return AtomElement(mol_, a); }
    // Marks live in the molecule, not in this object, so they outlast it. A rule marks the heavy
    // atoms its group accounts for; an atom left out of the marking is summed again in the second
    // pass.
    void Mark(int32_t a) { mol_.Atom(a).Mark = 1; }
    bool Covered(int32_t a) const { return At(a).Mark != 0; }
    bool InRing(int32_t a) const { return mol_.Atom_in_cycle(m_, a); }

    int HydrogenCount(int32_t a) const
    {
        int count = 0;
        for (int k = 1; k <= N(a); ++k) count += Type(Nb(a, k)) == kTypeH;
        return count;
    }
    // Reads the working codes in BondTypes, not BondOrders. Codes 4 and 5 both count as aromatic,
    // and Tokens folds the same two into 4A, so the two tests have to change together.
    bool HasAromaticBond(int32_t a) const
    {
        for (int k = 1; k <= N(a); ++k)
            if (At(a).BondTypes[k] == 4 || At(a).BondTypes[k] == 5) return true;
        return false;
    }
    // Index 0 means that no such oxygen was found, and CarbonylGroupCode takes it as the sign that
    // the carbon is not a carbonyl.
    int32_t DoubleBondedOxygen(int32_t a) const
    {
        for (int k = 1; k <= N(a); ++k)
            if (At(a).BondOrders[k] == 2 && Type(Nb(a, k)) == kTypeO2) return Nb(a, k);
        return 0;
    }
    // Returns the number of hydrogens on the kTypeO3 neighbours, not the number of oxygens. The
    // oxygen argument is set to the last one that carries hydrogen and is left untouched at a
    // count of 0. With two hydroxy groups the count is 2, which fails the test for exactly one in
    // NitrogenGroupCode.
    int HydroxyNeighbour(int32_t a, int32_t& oxygen) const
    {
        int count = 0;
        for (int k = 1; k <= N(a); ++k) {
            const int32_t o = Nb(a, k);
            if (Type(o) != kTypeO3) continue;
            const int h = HydrogenCount(o);
            if (h > 0) oxygen = o;
            count += h;
        }
        return count;
    }
    // Counts kTypeO2 oxygens over all kTypeN2 neighbours in the same way as HydroxyNeighbour, so a
    // result of 1 means one such neighbour with one such oxygen, and nitrogen then names it.
    int NitrosoNeighbour(int32_t a, int32_t& nitrogen) const
    {
        int count = 0;
        for (int k = 1; k <= N(a); ++k) {
            const int32_t x = Nb(a, k);
            if (Type(x) != kTypeN2) continue;
            int oxygens = 0;
            for (int j = 1; j <= N(x); ++j) oxygens += Type(Nb(x, j)) == kTypeO2;
            if (oxygens > 0) nitrogen = x;
            count += oxygens;
        }
        return count;
    }

    // The first matching test decides, in the order hydrogen, oxygen partner, nitrogen partner,
    // plain carbonyl. Neighbours other than H, C, N and O give no token, so the carbon of acetyl
    // chloride ends as >C=O and its chlorine is left for the second pass.
    std::string CarbonylGroupCode(int32_t c)
    {
        const int32_t o = DoubleBondedOxygen(c);
        if (o == 0) return kNoGroup;
        std::vector<std::string> tokens;
        for (int k = 1; k <= N(c); ++k) {
            const int32_t x = Nb(c, k);
            const uint8_t z = Z(x);
            if (Type(x) == kTypeH) tokens.push_back("1H");
            else if (z == 6) tokens.push_back(std::string{Digit(At(c).BondTypes[k]), 'C'});
            else if (z == 7) tokens.push_back(std::string{Digit(At(c).BondTypes[k]), 'N'});
            else if (z == 8) tokens.push_back(std::string{Digit(At(c).BondTypes[k]), 'O'});
        }
        const bool ring = InRing(c);
        const std::string text = (ring ? "C  *" : "C   ") + Sorted(tokens);
        // From here on each way out returns a group, so the carbon and its oxygen can be marked at
        // once. The partner atom is marked later, in the branch that takes it.
        Mark(c);
        Mark(o);
        // Hydrogen on the carbon outranks an oxygen partner: formic acid gives -(C=O)-H here, and
        // its hydroxy oxygen, still unmarked, gets O   1A1H in the second pass.
        if (text.find("1H") != std::string::npos) return "-(C=O)-H";
        // A partner that an earlier group holds already (the ether oxygen of an
        // anhydride, the nitrogen of an imide) is passed over: taken again, its
        // increments would be summed twice.
        if (text.find("1O") != std::string::npos) {
            for (int k = 1; k <= N(c); ++k) {
                const int32_t x = Nb(c, k);
                if (Type(x) != kTypeO3 || Covered(x)) continue;
                Mark(x);
                if (HydrogenCount(x) > 0) return "-(C=O)-O-H";
                return ring && InRing(x) ? "-(C*=O)-O*-" : "-(C=O)-O-";
            }
        }
        if (text.find("1N") != std::string::npos) {
            for (int k = 1; k <= N(c); ++k) {
                const int32_t x = Nb(c, k);
                if ((Type(x) != kTypeN3 && Type(x) != kTypeNAM) || Covered(x)) continue;
                const int h = HydrogenCount(x);
                if (h > 2) continue;
                Mark(x);
                const bool both = ring && InRing(x);
                if (h == 0) return both ? "-(C*=O)-N*<" : "-(C=O)-N<";
                if (h == 1) return both ? "-(C*=O)-N*H-" : "-(C=O)-NH-";
                return "-(C=O)-NH2";
            }
        }
        // No hydroxy, ether or amide partner decided: a plain carbonyl.
        return ring ? ">C*=O" : ">C=O";
    }

    // The number of neighbours, hydrogens included, selects the rules: one for nitriles, two for
    // nitroso, azo and ring N-N or N-C-N groups, three for amines, hydroxylamines, nitrosamines
    // and nitro groups. A nitrogen that fits none stays unmarked and gets its code from
    // NitrogenFragmentCode.
    std::string NitrogenGroupCode(int32_t n)
    {
        const AtomRecord& atom = At(n);
        std::string code = kNoGroup;
        if (N(n) == 1) {
            const int32_t c = Nb(n, 1);
            if (atom.BondOrders[1] != 3 || Z(c) != 6) return code;
            bool aromatic = false;
            // The nitrile carbon has no aromatic bond of its own, so the atoms next to it are
            // asked. In benzonitrile the ring carbon answers yes and the code is Ar-CN; in
            // acetonitrile the methyl carbon does not, which leaves A-CN.
            for (int k = 1; k <= N(c); ++k) aromatic = aromatic || HasAromaticBond(Nb(c, k));
            Mark(n);
            Mark(c);
            return aromatic ? "Ar-CN" : "A-CN";
        }
        if (N(n) == 2) {
            for (int k = 1; k <= 2; ++k)
                if (atom.BondOrders[k] == 2 && Type(Nb(n, k)) == kTypeO2) {
                    Mark(n);
                    Mark(Nb(n, k));
                    return "-NO";
                }
            for (int k = 1; k <= 2; ++k) {
                const int32_t x = Nb(n, k);
                if (atom.BondOrders[k] != 2 || Z(x) != 7) continue;
                // This code is provisional. A single-bonded NH on the far nitrogen widens the
                // group to three atoms; otherwise an open-chain nitrogen returns -N=N- just below,
                // while a ring nitrogen still goes through the two ring tests.
                code = "-N=N-";
                Mark(n);
                Mark(x);
                for (int j = 1; j <= N(x); ++j) {
                    const int32_t y = Nb(x, j);
                    if (At(x).BondOrders[j] == 1 && Z(y) == 7 && HydrogenCount(y) == 1) {
                        Mark(y);
                        return "-N=N-NH-";
                    }
                }
            }
            if (!InRing(n)) return code;
            for (int k = 1; k <= 2; ++k) {
                const int32_t x = Nb(n, k);
                if (atom.BondOrders[k] == 1 && Z(x) == 7 && InRing(x) && HydrogenCount(x) == 1) {
                    Mark(n);
                    Mark(x);
                    return "=N(*)-N(*)H-";
                }
            }
            // Looks for a ring N=C-NH whose carbon carries no hydrogen. The group covers three
            // atoms, and all three are marked so that neither the carbon nor the second nitrogen
            // is counted again.
            for (int k = 1; k <= 2; ++k) {
                const int32_t c = Nb(n, k);
                if (atom.BondOrders[k] != 2 || Z(c) != 6 || !InRing(c) || HydrogenCount(c) != 0) continue;
                for (int j = 1; j <= N(c); ++j) {
                    const int32_t y = Nb(c, j);
                    if (At(c).BondOrders[j] == 1 && Z(y) == 7 && HydrogenCount(y) == 1 && InRing(y)) {
                        Mark(n);
                        Mark(c);
                        Mark(y);
                        return "-N*=C*-N*H-";
                    }
                }
            }
            return code;
        }
        if (N(n) == 3) {
            // Just the nitrogen is marked for an aromatic NH2. Hydrogens need no mark because both
            // passes skip them, and the ring carbon still has to receive its own code in the
            // second pass.
            if (HydrogenCount(n) == 2)
                for (int k = 1; k <= 3; ++k)
                    if (Z(Nb(n, k)) == 6 && HasAromaticBond(Nb(n, k))) {
                        Mark(n);
                        return "N   1%1H1H";
                    }
            int32_t oxygen = 0;
            if (HydroxyNeighbour(n, oxygen) == 1) {
                Mark(n);
                Mark(oxygen);
                return ">NOH";
            }
            int32_t nitrogen = 0;
            if (NitrosoNeighbour(n, nitrogen) == 1) {
                Mark(n);
                Mark(nitrogen);
                return ">NNO";
            }
            // Two bonds with working code 6 make a nitro group; the atoms at their far ends are
            // marked as they are counted.
            int nitro = 0;
            for (int k = 1; k <= 3; ++k)
                if (atom.BondTypes[k] == 6) {
                    Mark(Nb(n, k));
                    ++nitro;
                }
            if (nitro == 2) {
                Mark(n);
                return "-NO2";
            }
            // The same group drawn with charges, N+(=O)O-.
            if (atom.Charge == 1) {
                // Both roles must be filled, by terminal oxygens: one neutral and double-bonded,
                // one single-bonded with charge -1. Index 0 means that the role is still open.
                int32_t doubled = 0, minus = 0;
                for (int k = 1; k <= 3; ++k) {
                    const int32_t o = Nb(n, k);
                    if (Z(o) != 8 || N(o) != 1) continue;
                    if (atom.BondOrders[k] == 2 && At(o).Charge == 0) doubled = o;
                    else if (atom.BondOrders[k] == 1 && At(o).Charge == -1) minus = o;
                }
                if (doubled != 0 && minus != 0) {
                    Mark(n);
                    Mark(doubled);
                    Mark(minus);
                    return "-NO2";
                }
            }
        }
        return code;
    }

    // A hydroperoxide is recognised from its inner oxygen, the one without hydrogen. If the OH
    // oxygen has the lower index it is visited first, returns no group and stays unmarked until
    // the inner one claims it. In hydrogen peroxide both oxygens carry hydrogen, so neither starts
    // this group.
    std::string OxygenGroupCode(int32_t o)
    {
        std::string code = kNoGroup;
        if (Type(o) != kTypeO3 || HydrogenCount(o) > 0) return code;
        for (int k = 1; k <= N(o); ++k) {
            const int32_t x = Nb(o, k);
            if (Z(x) == 8 && HydrogenCount(x) > 0) {
                Mark(o);
                Mark(x);
                code = "-OOH";
            }
        }
        return code;
    }

    // The neighbour count picks the case, and double-bonded oxygens are taken into the group. A
    // sulfonic acid has two of them and gives S   1A1A2O2O; its OH oxygen stays unmarked and gets
    // O   1A1H in the second pass.
    std::string SulfurGroupCode(int32_t s)
    {
        Mark(s);
        const AtomRecord& atom = At(s);
        switch (N(s)) {
        case 1: {
            const int32_t c = Nb(s, 1);
            if (Type(s) != kTypeS2 || atom.BondOrders[1] != 2 || Z(c) != 6) return kNoGroup;
            Mark(c);
            return InRing(c) ? ">C(*)S" : ">C=S";
        }
        case 2: {
            std::string code = InRing(s) ? "S  *1A1A" : "S   1A1A";
            if (HydrogenCount(s) > 0) {
                code = "S   1A1H";
                for (int k = 1; k <= 2; ++k) {
                    const int32_t c = Nb(s, k);
                    if (Z(c) == 6 && N(c) == 3 && HasAromaticBond(c)) code = "S   1%1H";
                }
            }
            return code;
        }
        case 3:
            if (InRing(s)) return kNoGroup;
            for (int k = 1; k <= 3; ++k)
                if (Z(Nb(s, k)) == 8 && atom.BondOrders[k] == 2) {
                    Mark(Nb(s, k));
                    return "S   1A1A2O";
                }
            return kNoGroup;
        case 4: {
            if (InRing(s)) return kNoGroup;
            int oxygens = 0;
            for (int k = 1; k <= 4; ++k)
                if (Z(Nb(s, k)) == 8 && atom.BondOrders[k] == 2) {
                    Mark(Nb(s, k));
                    ++oxygens;
                }
            return oxygens == 2 ? "S   1A1A2O2O" : kNoGroup;
        }
        default: return kNoGroup;
        }
    }

    // Applies to exactly one kTypeO3 neighbour, which joins the group. With none, or with two or
    // more as in phosphate esters, nothing is marked, and phosphorus and oxygens are coded one by
    // one in the second pass.
    std::string PhosphorusGroupCode(int32_t p)
    {
        int count = 0;
        int32_t oxygen = 0;
        for (int k = 1; k <= N(p); ++k)
            if (Type(Nb(p, k)) == kTypeO3) {
                ++count;
                oxygen = Nb(p, k);
            }
        if (count != 1) return kNoGroup;
        Mark(p);
        Mark(oxygen);
        return "P   1A1A1O";
    }

    // Tokens of the second-pass atom rules: hydrogens "1H", aromatic bonds
    // "4A" when asked for, otherwise the working digit and "A".
    std::string Tokens(int32_t a, bool aromatic) const
    {
        std::vector<std::string> tokens;
        for (int k = 1; k <= N(a); ++k) {
            const uint8_t code = At(a).BondTypes[k];
            if (Type(Nb(a, k)) == kTypeH) tokens.push_back("1H");
            else if (aromatic && (code == 4 || code == 5)) tokens.push_back("4A");
            else tokens.push_back(std::string{Digit(code), 'A'});
        }
        return Sorted(tokens);
    }

    // Codes longer than a table key could never match one. Since the tokens are sorted before the
    // cut, what is lost depends on the bonds and not on the neighbour order.
    static std::string Cut(std::string code)
    {
        if (code.size() > kJobackKeyLength) code.resize(kJobackKeyLength);
        return code;
    }

    // Before the cut, a methyl carbon gives C   1A1H1H1H and a benzene CH gives C  *1H4A4A. The
    // star takes the fourth place of the atom field, so the tokens start at the same column with
    // and without a ring.
    std::string CarbonFragmentCode(int32_t c) const { return Cut((InRing(c) ? "C  *" : "C   ") + Tokens(c, true)); }
    std::string NitrogenFragmentCode(int32_t n) const { return Cut((InRing(n) ? "N  *" : "N   ") + Tokens(n, true)); }

    // A hydroxy oxygen is classed by its carbon: ethanol gives 1CP, 2-propanol 1CS, tert-butanol
    // 1CT and phenol 1%1H. Methanol has three hydrogens on its carbon and matches none of these,
    // so it keeps O   1A1H, as water does.
    std::string OxygenFragmentCode(int32_t o) const
    {
        std::string code = InRing(o) ? "O  *1A1A" : "O   1A1A";
        if (HydrogenCount(o) == 0) return code;
        code = "O   1A1H";
        for (int k = 1; k <= N(o); ++k) {
            const int32_t c = Nb(o, k);
            if (Z(c) != 6) continue;
            const int h = HydrogenCount(c);
            if (N(c) == 4) {
                if (h == 0) code = "O   1H1CT";
                else if (h == 1) code = "O   1H1CS";
                else if (h == 2) code = "O   1H1CP";
            } else if (N(c) == 3 && HasAromaticBond(c)) {
                code = "O   1%1H";
            }
        }
        return code;
    }

    // Chlorine alone is split by the class of its carbon: 2-chloropropane gives Cl  1CS, while
    // 2-bromopropane gives Br  1A. The default case stands for iodine because the caller passes
    // just 9, 17, 35 and 53.
    std::string HalogenFragmentCode(int32_t x) const
    {
        std::string field;
        switch (Z(x)) {
        case 9: field = "F   "; break;
        case 17: field = "Cl  "; break;
        case 35: field = "Br  "; break;
        default: field = "I   "; break;
        }
        if (N(x) == 0) return field;
        const int32_t c = Nb(x, 1);
        if (HasAromaticBond(c)) return field + "1%";
        if (Z(x) == 17 && Z(c) == 6 && N(c) == 4) {
            const int h = HydrogenCount(c);
            if (h == 0) return field + "1CT";
            if (h == 1) return field + "1CS";
            if (h == 2) return field + "1CP";
        }
        return field + "1A";
    }

    std::string PhosphorusFragmentCode(int32_t p) const { return Cut("P   " + Tokens(p, false)); }

    // Serves elements without a rule of their own and sulfurs whose group rule failed. An element
    // number beyond the table becomes a question mark, which also keeps the lookup in range.
    std::string GenericFragmentCode(int32_t a) const
    {
        const uint8_t z = Z(a);
        std::string field = z < kElementCount ? ElementTable()[z].Symbol.Str() : std::string("?");
        field.resize(4, ' ');
        return Cut(field + Tokens(a, false));
    }

private:
    CBaseFunc& mol_;
    uint8_t m_;
};

// The positions in First and Second are fixed here, and the field numbers given to
// GroupsWithoutIncrement must follow them. A not-available marker is added like any other
// increment: it is large enough to push the sum over the limit that EstimateJobackSet tests, which
// works as long as real increments stay small beside it.
void Add(JobackSums& sums, const JobackGroupRow& row)
{
    sums.Tc += row.First[0].Value();
    sums.Pc += row.First[1].Value();
    sums.Vc += row.First[2].Value();
    sums.TbSB += row.First[3].Value();
    sums.TbJ += row.First[4].Value();
    sums.Tf += row.First[5].Value();
    sums.Hf += row.Second[0].Value();
    sums.Gf += row.Second[1].Value();
    sums.A += row.Second[2].Value();
    sums.B += row.Second[3].Value();
    sums.C += row.Second[4].Value();
    sums.D += row.Second[5].Value();
}

// Both passes: false when a code of either pass has no row. A first-pass group
// has covered its atoms, so the second pass cannot stand in for a missing row:
// the sum would leave the group out.
bool SumJobackFragments(CBaseFunc& mol, uint8_t m, JobackFragments& fragments)
{
    // Marks from an earlier run on the same molecule would make its atoms look covered and drop
    // them from the sums.
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) mol.Atom(a).Mark = 0;
    fragments.Codes.clear();
    fragments.Missing.clear();
    fragments.Sums = JobackSums{};
    fragments.Sums.Atoms = mol.LastAtom(m) - mol.FirstAtom(m) + 1;
    Fragmenter f(mol, m);
    // Atoms are visited in index order, and the first group to claim an atom keeps it from
    // starting another one.
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) {
        // An atom that an earlier group took in (the second nitrogen of an azo
        // group, the nitroso nitrogen of an N-nitrosamine) starts no group of
        // its own, which would count it a second time.
        if (f.Type(a) == kTypeH || f.Covered(a)) continue;
        std::string code = kNoGroup;
        switch (f.Z(a)) {
        case 6: code = f.CarbonylGroupCode(a); break;
        case 7: code = f.NitrogenGroupCode(a); break;
        case 8: code = f.OxygenGroupCode(a); break;
        case 15: code = f.PhosphorusGroupCode(a); break;
        case 16: code = f.SulfurGroupCode(a); break;
        default: break;
        }
        // A sulfur is covered whatever its rule gives, so one without a group
        // (a ring sulfone or sulfoxide, an unusual valence) is a missing group
        // under its atom code, not an atom left out of the sum.
        if (code == kNoGroup && f.Z(a) == 16) code = f.GenericFragmentCode(a);
        if (code == kNoGroup) continue;
        // Codes receives each code, with or without a row, and keeps repeats, so it lists the
        // groups in the order they were summed.
        fragments.Codes.push_back(code);
        if (const JobackGroupRow* row = FindJobackGroupRow(code)) Add(fragments.Sums, *row);
        else fragments.Missing.push_back(code);
    }
    // In acetic acid the first pass has taken the carbon and both oxygens of -(C=O)-O-H, so the
    // methyl carbon alone is coded here. This pass sets no marks, since each code now stands for a
    // single atom.
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) {
        if (f.Type(a) == kTypeH || mol.Atom(a).Mark != 0) continue;
        std::string code;
        switch (f.Z(a)) {
        case 6: code = f.CarbonFragmentCode(a); break;
        case 7: code = f.NitrogenFragmentCode(a); break;
        case 8: code = f.OxygenFragmentCode(a); break;
        case 9: case 17: case 35: case 53: code = f.HalogenFragmentCode(a); break;
        case 15: code = f.PhosphorusFragmentCode(a); break;
        default: code = f.GenericFragmentCode(a); break;
        }
        fragments.Codes.push_back(code);
        if (const JobackGroupRow* row = FindJobackGroupRow(code)) Add(fragments.Sums, *row);
        else fragments.Missing.push_back(code);
    }
    return fragments.Missing.empty();
}

// The error field also carries the state: negative means the property could not be estimated, zero
// that there is a value without an error estimate, and positive is the standard error.
// WriteJobackBlock chooses its text by this sign.
struct JobackValue {
    long double value = 0;
    long double error = 0;
};

// Failed properties are stored too, with error -1, so a reader of the record has to check StdError
// before using Value. Without a results record nothing happens.
void StoreValue(int entry, const JobackValue& v)
{
    if (!EstimationResults) return;
    MethodResult& result = EstimationResults->Entries[static_cast<size_t>(entry)];
    result.Value = Real6::From(v.value);
    result.StdError = Real6::From(v.error);
}

// Goes through Real6 as StoreValue does, so the report shows the number at the precision in which
// it is stored.
std::string Shown(long double value) { return FormatValueText(false, Real6::From(value)); }

// The codes of the groups whose increment of one property is the table's
// not-available marker (at or above the threshold), each once, in the order
// they were summed: the report names them where that property fails.
std::vector<std::string> GroupsWithoutIncrement(const JobackFragments& fragments, bool second, int field,
                                                long double threshold)
{
    std::vector<std::string> codes;
    for (const std::string& code : fragments.Codes) {
        const JobackGroupRow* row = FindJobackGroupRow(code);
        if (!row || (second ? row->Second : row->First)[field].Value() < threshold) continue;
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    return codes;
}

// An empty title drops the star lines and so continues the section opened by the block before. The
// unavailable codes are printed just when the estimate failed.
void WriteJobackBlock(std::string_view title, std::string_view label, std::string& report, std::string_view unit,
                      std::string_view method, long double error, long double value,
                      const std::vector<std::string>& unavailable = {})
{
    const std::string stars(GetMessageText(69));
    if (!title.empty()) AddIndentedLine(stars, report);
    AddIndentedLine(title, report);
    if (!title.empty()) {
        AddIndentedLine(stars, report);
        AddIndentedLine("", report);
    }
    if (error >= 0) {
        AddIndentedLine(std::string(label) + Shown(value) + std::string(unit), report);
        if (error != 0)
            AddIndentedLine("Standard Error: " + Shown(error) + std::string(unit), report);
        else
            AddIndentedLine("Standard Error: Error was not estimated.", report);
    } else {
        AddIndentedLine(std::string(label) + " Property estimation failed. ", report);
        for (const std::string& code : unavailable)
            AddIndentedLine(code + std::string(GetMessageText(91)), report);
        AddIndentedLine("", report);
    }
    AddIndentedLine(method, report);
    if (!method.empty()) AddIndentedLine("", report);
}

} // namespace

// Status 1 returns before any summing and leaves fragments empty. Status 2 still runs the sums and
// is replaced by 3 when a code has no row, so a missing group outranks it.
uint8_t JobackFragmentation(CBaseFunc& mol, uint8_t m, JobackFragments& fragments)
{
    fragments = JobackFragments{};
    uint8_t status = PrepareForContributionMethod(mol, m);
    if (status == 1) return status;
    if (!SumJobackFragments(mol, m, fragments)) status = 3;
    return status;
}

uint8_t EstimateJobackSet(CBaseFunc& mol, uint8_t m, std::string& report)
{
    LastErrorCode = 0;
    JobackFragments fragments;
    const uint8_t status = JobackFragmentation(mol, m, fragments);
    // Each refusal returns before a result is stored or flagged, so the record keeps what it held.
    switch (status) {
    case 1: LastErrorCode = 22; return status;
    case 2: LastErrorCode = 12; return status;
    case 3:
        // The refusal names the groups the table has no row for.
        LastErrorCode = 23;
        AddLine("", report);
        AddIndentedLine(GetMessageText(23), report);
        for (const std::string& code : fragments.Missing)
            AddIndentedLine(code + std::string(GetMessageText(91)), report);
        return status;
    default: break;
    }
    const JobackSums& s = fragments.Sums;
    JobackValue tbSB{s.TbSB, -1};
    if (s.TbSB <= 90000) {
        const long double t = s.TbSB;
        // Corrects the raw boiling point sum with one formula up to 700 and another above. A sum
        // of 400 gives 400 - 94.84 + 223.08 - 123.28 = 404.96, and a sum of 800 gives 800 + 282.7
        // - 416.72 = 665.98.
        tbSB.value = t <= 700 ? t - 94.84L + 0.5577L * t - 0.0007705L * t * t : t + 282.7L - 0.5209L * t;
        tbSB.error = 20.4L;
    }
    const JobackValue tbJ{s.TbJ, s.TbJ > 90000 ? -1.0L : 0.0L};
    // Critical temperature and pressure: a denominator that is not positive
    // lies outside the method's range and marks the property not estimable.
    JobackValue tc{0, -1};
    // Uses the corrected boiling point, not tbJ, so a failure there fails this property as well.
    // With 404.96 K and a Tc sum of 0.05 the denominator is 0.584 + 0.04825 - 0.0025 = 0.62975,
    // which gives about 643 K.
    const long double tcDenominator = 0.584L + 0.965L * s.Tc - s.Tc * s.Tc;
    if (s.Tc <= 900000 && tbSB.error >= 0 && tbSB.value <= 90000 && tcDenominator > 0)
        tc = {tbSB.value / tcDenominator, 0};
    JobackValue pc{0, -1};
    // Atoms counts the whole index range of the molecule, not just the heavy atoms. With 8 atoms
    // and a Pc sum of 0.01 the base is 0.113 + 0.0256 - 0.01 = 0.1286, and 1 / 0.1286 squared is
    // about 60.5 bar.
    const long double pcBase = 0.113L + 0.0032L * s.Atoms - s.Pc;
    if (s.Pc <= 900000 && pcBase > 0) pc = {1 / (pcBase * pcBase), 0};
    // The limit differs between properties and has to equal the threshold passed to without for
    // the same property below; otherwise a block could fail without naming the group responsible.
    const JobackValue vc{s.Vc, s.Vc > 9000 ? -1.0L : 0.0L};
    const JobackValue tf{s.Tf, s.Tf > 90000 ? -1.0L : 25.0L};
    const JobackValue hf{s.Hf, s.Hf > 900000 ? -1.0L : 0.0L};
    const JobackValue gf{s.Gf, s.Gf > 900000 ? -1.0L : 0.0L};
    JobackValue cp{0, -1};
    const long double t = EstimationTemperature.Value();
    // The A sum alone is tested, so a row without heat capacity data must carry its marker there.
    if (s.A <= 900000)
        cp = {(s.A - 37.93L) + (s.B + 0.21L) * t + (s.C - 0.000391L) * t * t + (s.D + 0.000000206L) * t * t * t, 0};

    // Position i goes to entry kJobackFirstEntry + i, so the order here is the layout of the
    // record. Position 7 is a filler with value and error 0, which would read as a valid zero;
    // both loops skip it, and that entry is left alone.
    const JobackValue values[10] = {tbSB, tbJ, tc, pc, vc, tf, hf, {}, gf, cp};
    for (int i = 0; i < 10; ++i)
        if (i != 7) StoreValue(kJobackFirstEntry + i, values[i]);

    // The report; its blocks make the ten entries present.
    AddLine("", report);
    if (EstimationResults)
        for (int i = 0; i < 10; ++i)
            if (i != 7) EstimationResults->Entries[static_cast<size_t>(kJobackFirstEntry + i)].Present = 1;
    const std::string joback = "Joback fragmentation method ";
    const auto without = [&](bool second, int field, long double threshold) {
        return GroupsWithoutIncrement(fragments, second, field, threshold);
    };
    // The critical temperature needs both its own increments and the boiling point, so the groups
    // lacking either are merged, each named once.
    std::vector<std::string> tcWithout = without(false, 0, 900000);
    for (const std::string& code : without(false, 3, 90000))
        if (std::find(tcWithout.begin(), tcWithout.end(), code) == tcWithout.end()) tcWithout.push_back(code);
    WriteJobackBlock(" Estimation of the Boiling and Freezing points.", "Normal Boiling Point [p=1atm]: ", report,
                     " [K]", "Joback fragmentation method modified by S.E. Stein", tbSB.error, tbSB.value,
                     without(false, 3, 90000));
    WriteJobackBlock("", "Normal Boiling Point [p=1atm]: ", report, " [K]", joback, tbJ.error, tbJ.value,
                     without(false, 4, 90000));
    WriteJobackBlock("", "Freezing Point [p=1atm]: ", report, " [K]", joback, tf.error, tf.value,
                     without(false, 5, 90000));
    WriteJobackBlock(" Estimation of the Critical properties.", "Critical Temperature: ", report, " [K]", joback,
                     tc.error, tc.value, tcWithout);
    WriteJobackBlock("", "Critical Pressure: ", report, " [bar] ", joback, pc.error, pc.value,
                     without(false, 1, 900000));
    WriteJobackBlock("", "Critical Volume: ", report, " [cm.cm.cm/mol] ", joback, vc.error, vc.value,
                     without(false, 2, 9000));
    WriteJobackBlock("Estimation of the Thermodynamics properties", "Heat of Formation [T=298.15K, p=1atm]: ", report,
                     " [kJ/mol]", joback, hf.error, hf.value, without(true, 0, 900000));
    WriteJobackBlock("", "Gibbs Energy [T=298.15K, p=1atm]: ", report, " [kJ/mol]", joback, gf.error, gf.value,
                     without(true, 1, 900000));
    WriteJobackBlock("", "Ideal gas thermal capacity for T= " + Shown(t) + " [K] and p=1atm: ", report,
                     " [J/(mol.K)]", joback, cp.error, cp.value, without(true, 2, 900000));
    // A property that failed by itself changes neither the status nor LastErrorCode; it shows in
    // the negative StdError and in the report.
    return status;
}

} // namespace propengine
