/*
 * Estimates Henry's law constant in two ways, by summing bond contributions and by summing group
 * counts, and puts both into the results record and a text report. EstimateHenryMethods drives the
 * work: for each way RunHenryMethod prepares the molecule, runs the method and clears its numbers
 * unless the status is 0. Status 2 means a structure the method does not cover and 3 more than one
 * polar group; other failures come from the preparation. The bond method only reads the molecule,
 * while the group method depends on atom marks set by the counters and must clear them at fixed
 * points. Both compute in one logarithmic unit, converted at the end.
 */
#include "propengine/HenryMethods.h"

#include "propengine/AtomCodes.h"
#include "propengine/AtomTypes.h"
#include "propengine/LibraryState.h"
#include "propengine/TextUtilities.h"

#include <cmath>

namespace propengine {

namespace {

// The bond method's error when no compound class matches.
constexpr long double kNoClassError = 0.34L;
constexpr long double kRegressionError = 0.2L;
// The unit in which both methods compute; also the fallback when the requested output unit is
// outside 1 to 8.
constexpr uint8_t kLogUnitless = 3;
constexpr int kEntryByBonds = 6;
constexpr int kEntryByGroups = 7;

// Bond contributions of Meylan and Howard (Environ. Toxicol. Chem. 10, 1283
// (1991)), in search order.
constexpr HenryBondRow kBondRows[] = {
    {"C  1H  ", -0.1197L}, {"C  1C  ", 0.1163L},  {"C  1CAR", 0.1619L},  {"C  1COL", 0.0635L},
    {"C  1CTR", 0.5375L},  {"C  1CO ", 1.7057L},  {"C  1N  ", 1.3001L},  {"C  1O  ", 1.0855L},
    {"C  1S  ", 1.1056L},  {"C  1Cl ", 0.3335L},  {"C  1Br ", 0.8187L},  {"C  1F  ", -0.4184L},
    {"C  1I  ", 1.0074L},  {"C  1NO2", 3.1231L},  {"C  1CN ", 3.2624L},  {"C  1P  ", 0.7786L},
    {"C  2S  ", -0.046L},  {"COL1H  ", -0.1005L}, {"COL2COL", 0.0L},     {"COL1COL", 0.0997L},
    {"COL1CO ", 1.926L},   {"COL1Cl ", 0.0426L},  {"COL1CN ", 2.5514L},  {"COL1O  ", 0.2051L},
    {"COL1F  ", -0.3824L}, {"CTR1H  ", 0.004L},   {"CTR1CTR", 0.0L},     {"CAR1H  ", -0.1543L},
    {"CAR4CAR", 0.2638L},  {"CAR1CAR", 0.149L},   {"CAR1Cl ", -0.0241L}, {"CAR1OH ", 0.5967L},
    {"CAR1O  ", 0.3473L},  {"CAR4NAR", 1.6282L},  {"CAR5SAR", 0.3739L},  {"CAR5OAR", 0.2419L},
    {"CAR1S  ", 0.6345L},  {"CAR1N  ", 0.7304L},  {"CAR1I  ", 0.4806L},  {"CAR1F  ", -0.2214L},
    {"CAR1COL", 0.4391L},  {"CAR1CN ", 1.8606L},  {"CAR1CO ", 1.2387L},  {"CAR1Br ", 0.2454L},
    {"CAR1NO2", 2.2496L},  {"CO 1H  ", 1.2102L},  {"CO 1O  ", 0.0714L},  {"CO 1N  ", 2.4261L},
    {"CO 1CO ", 2.4L},     {"OH 1H  ", 3.2318L},  {"O  1P  ", 0.393L},   {"O  1O  ", -0.4036L},
    {"O  2P  ", 1.6334L},  {"N  1H  ", 1.2835L},  {"NIT1NIT", 1.0956L},  {"NIT2O  ", 1.0956L},
    {"N  2N  ", 0.1374L},  {"S  1H  ", 0.2247L},  {"S  1S  ", -0.1891L}, {"S  1P  ", 0.6334L},
    {"S  2P  ", -1.0317L}, {"CO 2O  ", 0.0L},     {"CN 3N  ", 0.0L},     {"NO26O  ", 0.0L},
    {"C  2C  ", 0.0L},     {"CTR3CTR", 0.0L},     {"C  1OH ", 1.0855L},  {"CO 1OH ", 0.0714L},
    {"COL1OH ", 0.2051L},  {"O  1OH ", -0.4036L}, {"P  1OH ", 0.393L},   {"CAR5NAR", 0.7304L},
    {"NAR1H  ", 1.2835L},
};
// The table is searched from the front, and HenryBondMethod also addresses rows 21 ("COL1Cl ") and
// 24 ("COL1F  ") by number. New rows therefore belong at the end, or those two numbers must
// follow.
constexpr int kBondRowCount = static_cast<int>(sizeof kBondRows / sizeof kBondRows[0]);
static_assert(kBondRowCount == 73);

// Structural corrections, one per class (see HenryBondMethod).
constexpr long double kCorrections[15] = {-0.75L, -0.28L, -0.2L, 0.25L, -0.2L, -0.7L, 0.9L, 0.5L,
                                          -3.0L,  -2.5L,  0.95L, 0.5L,  -1.35L, -0.6L, -0.9L};
// Standard errors by compound class; the unused entries stay 0.
constexpr long double kClassErrors[31] = {0.062L, 0.132L, 0.08L,  0.33L,  0.061L, 0.294L, 0.157L, 0.236L,
                                          0,      0.073L, 0.272L, 0.384L, 0.429L, 0.343L, 0.478L, 0.636L,
                                          0.425L, 0.108L, 0,      0,      0.177L, 0,      0.117L, 0.063L,
                                          0.038L};

uint8_t TypeOf(const CBaseFunc& mol, int32_t a) { return mol.Atom(a).AtomType; }
// Includes the aromatic carbon type, which IsAliphaticCarbon leaves out; bonds to hydrogen and
// halogen use this wider test, carbon-carbon bonds the narrower one.
bool IsAnyCarbon(uint8_t t) { return t == kTypeC3 || t == kTypeCAR || t == kTypeC2 || t == kTypeC1; }
bool IsAliphaticCarbon(uint8_t t) { return t == kTypeC3 || t == kTypeC2 || t == kTypeC1; }
// Relies on the four halogens standing side by side in the numbering of atom types.
bool IsHalogenType(uint8_t t) { return t >= 23 && t <= 26; } // F, CL, BR, I
bool IsAmineNitrogen(uint8_t t) { return t == kTypeN3 || t == kTypeNAM || t == kTypeNPL3; }

// The counts the bond sum keeps.
struct BondCounts {
    // Counts each bond once. The class tests compare sums of the other counters with it: when they
    // are equal, the molecule has no bond of another kind.
    int total = 0;
    int row[kBondRowCount] = {};
    // These follow the table keys, so cc and ch cover only atoms coded "C  "; cs holds both C-S
    // and S-H bonds.
    int cc = 0, ch = 0, cf = 0, ccl = 0, cbr = 0, ci = 0, co = 0, coh = 0, cs = 0;
    // Not all of these are bond counts: ohc counts the C3 carbons on hydroxy oxygens. The alk
    // counters go by atom type and take only bonds of code 1.
    int ohc = 0, ccDouble = 0, ccTriple = 0, arom = 0, alkC = 0, alkH = 0, nc = 0, nh = 0, cx = 0;
    int halogens() const { return cf + ccl + cbr + ci; }
};

// The table lists a bond in one direction, so both spellings are tried. A bond met as hydrogen
// then carbon gives "H  1C  " and "C  1H  ", and the second finds row 0. The result is -1 when
// neither is listed.
int RowOf(const std::string& forward, const std::string& reverse)
{
    for (int r = 0; r < kBondRowCount; ++r)
        if (kBondRows[r].Key == forward || kBondRows[r].Key == reverse) return r;
    return -1;
}

// Atoms of ring r of molecule m (ring sets hold positions within the molecule).
template <typename Visit> void ForRingAtoms(const CBaseFunc& mol, uint8_t m, int r, Visit visit)
{
    // Turns an atom number into a position within the molecule: if the preceding molecules end at
    // atom 12, atom 15 is position 3. Positions above 255 are not visited.
    const int32_t base = mol.MoleculeEnds[m - 1];
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m) && a - base <= 255; ++a)
        if (mol.Rings[r].Contains(a - base)) visit(a);
}

// Rings are numbered from 1, and at most the first 40 are looked at.
int RingCountOf(const CBaseFunc& mol) { return std::min<int>(mol.RingCount, 40); }

// Two-connected atoms of ring r whose first two working codes are both 4.
int TwoConnectedAromatic(const CBaseFunc& mol, uint8_t m, int r)
{
    int n = 0;
    // A ring carbon with its hydrogen has three neighbours and is passed over, while a pyridine
    // nitrogen has two. Pyridine gives 1, pyrazine 2.
    ForRingAtoms(mol, m, r, [&](int32_t a) {
        const AtomRecord& atom = mol.Atom(a);
        if (atom.NeighbourCount == 2 && atom.BondTypes[1] == 4 && atom.BondTypes[2] == 4) ++n;
    });
    return n;
}

int AcetalCount(const CBaseFunc& mol, uint8_t m)
{
    int count = 0;
    for (int32_t c = mol.FirstAtom(m); c <= mol.LastAtom(m); ++c) {
        const AtomRecord& atom = mol.Atom(c);
        // Looks for a C3 carbon whose first two neighbours are both oxygens of type O3; further
        // slots are not examined.
        if (atom.AtomType != kTypeC3 || atom.NeighbourCount < 2) continue;
        const int32_t p = atom.Neighbours[1];
        const int32_t q = atom.Neighbours[2];
        if (TypeOf(mol, p) != kTypeO3 || TypeOf(mol, q) != kTypeO3) continue;
        const AtomRecord& po = mol.Atom(p);
        const AtomRecord& qo = mol.Atom(q);
        for (int i = 1; i <= po.NeighbourCount; ++i) {
            const int32_t x = po.Neighbours[i];
            if (x == c || TypeOf(mol, x) != kTypeC3) continue;
            for (int j = 1; j <= qo.NeighbourCount; ++j) {
                const int32_t y = qo.Neighbours[j];
                // Counts pairs of C3 carbons on the far sides of the two oxygens. Dimethoxymethane
                // gives 1. The test against x leaves out a carbon that bridges both oxygens.
                if (y != c && y != x && TypeOf(mol, y) == kTypeC3) ++count;
            }
        }
    }
    return count;
}

bool RingEtherOxygen(const CBaseFunc& mol, uint8_t m)
{
    bool found = false;
    for (int r = 1; r <= RingCountOf(mol); ++r) {
        // Three-membered rings are left to EpoxideCount, which has its own correction.
        if (mol.RingSizes[static_cast<size_t>(r)] <= 3) continue;
        ForRingAtoms(mol, m, r, [&](int32_t a) {
            const AtomRecord& atom = mol.Atom(a);
            if (atom.AtomType == kTypeO3 && atom.NeighbourCount >= 2 && TypeOf(mol, atom.Neighbours[1]) == kTypeC3 &&
                TypeOf(mol, atom.Neighbours[2]) == kTypeC3)
                found = true;
        });
    }
    return found;
}

int EpoxideCount(const CBaseFunc& mol, uint8_t m)
{
    int total = 0;
    for (int r = 1; r <= RingCountOf(mol); ++r) {
        if (mol.RingSizes[static_cast<size_t>(r)] != 3) continue;
        ForRingAtoms(mol, m, r, [&](int32_t a) {
            const AtomRecord& atom = mol.Atom(a);
            if (atom.AtomType != kTypeO3 || atom.NeighbourCount != 2) return;
            const int32_t x = atom.Neighbours[1];
            const int32_t y = atom.Neighbours[2];
            // The direct bond between the two carbons closes the three-membered ring; ethylene
            // oxide gives 1.
            if (TypeOf(mol, x) == kTypeC3 && TypeOf(mol, y) == kTypeC3 && mol.Are_connected(x, y)) ++total;
        });
    }
    return total;
}

} // namespace

HenryTables FillHenryTables() { return {kBondRows, kBondRowCount, kCorrections, kClassErrors}; }

// Adds up bond contributions, then at most one structural correction, then picks a standard error
// by compound class. An atom or bond without a table entry ends it with status 2 and a partial
// value, which RunHenryMethod discards.
void HenryBondMethod(const CBaseFunc& mol, uint8_t m, uint8_t& status, long double& error, long double& value)
{
    value = 0;
    error = kNoClassError;
    status = 0;
    BondCounts n;
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) {
        const AtomRecord& atom = mol.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k) {
            const int32_t b = atom.Neighbours[k];
            // A bond appears in the lists of both atoms; this takes it only from the
            // lower-numbered one.
            if (b <= a) continue;
            ++n.total;
            std::string ca;
            std::string cb;
            mol.Assign_Code_of_Atom(a, ca);
            mol.Assign_Code_of_Atom(b, cb);
            const uint8_t ta = TypeOf(mol, a);
            const uint8_t tb = TypeOf(mol, b);
            // A nitrosamine's amine nitrogen takes the nitroso nitrogen's code.
            if (ca == "NIT" && IsAmineNitrogen(tb)) cb = "NIT";
            if (cb == "NIT" && IsAmineNitrogen(ta)) ca = "NIT";
            if (ca == "XXX" || cb == "XXX") {
                status = 2;
                return;
            }
            const uint8_t d = atom.BondTypes[k];
            const std::string digit(1, static_cast<char>('0' + d % 10));
            // Two codes of three characters around one bond digit give the seven-character key of
            // the table.
            const std::string forward = ca + digit + cb;
            const std::string reverse = cb + digit + ca;
            const int r = RowOf(forward, reverse);
            if (r < 0) {
                status = 2;
                return;
            }
            value += kBondRows[r].Value;
            ++n.row[r];
            auto either = [&](std::string_view key) { return forward == key || reverse == key; };
            // The key reads the same in both directions, so comparing one is enough.
            if (forward == "C  1C  ") ++n.cc;
            if (either("C  1H  ")) ++n.ch;
            if (either("C  1F  ")) ++n.cf;
            if (either("C  1Cl ")) ++n.ccl;
            if (either("C  1Br ")) ++n.cbr;
            if (either("C  1I  ")) ++n.ci;
            if (either("C  1O  ")) ++n.co;
            if (either("C  1OH ")) ++n.coh;
            if (either("C  1S  ") || either("S  1H  ")) ++n.cs;
            if (either("OH 1H  ")) {
                const int32_t o = ta == kTypeO3 ? a : tb == kTypeO3 ? b : 0;
                if (o != 0) {
                    const AtomRecord& oxygen = mol.Atom(o);
                    // Counts only C3 carbons, so an alcohol adds to ohc while a phenol, whose
                    // oxygen sits on an aromatic carbon, does not.
                    for (int j = 1; j <= oxygen.NeighbourCount; ++j)
                        if (TypeOf(mol, oxygen.Neighbours[j]) == kTypeC3) ++n.ohc;
                }
            }
            if (d == 2 && forward == "COL2COL") ++n.ccDouble;
            if (d == 3 && forward == "CTR3CTR") ++n.ccTriple;
            if (d == 4) ++n.arom;
            if (d == 1) {
                if (IsAliphaticCarbon(ta) && IsAliphaticCarbon(tb)) ++n.alkC;
                if ((IsAnyCarbon(ta) && tb == kTypeH) || (IsAnyCarbon(tb) && ta == kTypeH)) ++n.alkH;
                if ((ta == kTypeN3 && IsAnyCarbon(tb)) || (tb == kTypeN3 && IsAnyCarbon(ta))) ++n.nc;
                if ((ta == kTypeN3 && tb == kTypeH) || (tb == kTypeN3 && ta == kTypeH)) ++n.nh;
                if ((IsAnyCarbon(ta) && IsHalogenType(tb)) || (IsAnyCarbon(tb) && IsHalogenType(ta))) ++n.cx;
            }
        }
    }

    // One structural correction: the first class that applies.
    const bool ring = mol.RingCount > 0;
    // The bonds a plain saturated hydrocarbon consists of.
    const int cch = n.cc + n.ch;
    long double c = 0;
    int lastRingN = 0;
    bool found = true;
    // Ethane has 1 C-C and 6 C-H bonds, all 7 of its total, and takes -0.75. A single C=C accounts
    // for five other bonds, itself and the four around it: propene has 8 bonds, 3 of them counted
    // in cch, and takes -0.2. An alcohol has two others, C-O and O-H: ethanol has 8 with 6
    // counted, and takes -0.2.
    if (cch == n.total && !ring) c = kCorrections[0];
    else if (cch == n.total && ring) c = kCorrections[1];
    else if (n.cx == 0 && cch == n.total - 5 && n.ccDouble == 1 && !ring) c = kCorrections[2];
    else if (n.cx == 0 && cch == n.total - 5 && n.ccDouble == 1 && ring) c = kCorrections[3];
    else if (n.arom == 0 && cch == n.total - 2 && n.ohc == 1 && !ring) c = kCorrections[4];
    else found = false;
    if (!found && n.co >= 4) {
        // An acetal brings four C-O bonds, which is why fewer than four skip the search. The
        // correction is taken once per acetal found.
        const int acetals = AcetalCount(mol, m);
        if (acetals > 0) {
            c = acetals * kCorrections[5];
            found = true;
        }
    }
    if (!found && ring && n.co == 2 && RingEtherOxygen(mol, m)) {
        // Tetrahydrofuran takes this one. Ethylene oxide also has two C-O bonds and a ring, but
        // RingEtherOxygen ignores rings of three, so it goes on to the epoxide test.
        c = kCorrections[6];
        found = true;
    }
    if (!found && ring) {
        const int epoxides = EpoxideCount(mol, m);
        if (epoxides > 0) {
            c = epoxides * kCorrections[7];
            found = true;
        }
    }
    if (!found && n.ohc > 1) {
        // The first alcohol group is free and each further one costs 3: ethylene glycol gets -3,
        // glycerol -6.
        c = (n.ohc - 1) * kCorrections[8];
        found = true;
    }
    if (!found) {
        // Extra two-connected aromatic atoms: a later ring replaces an earlier
        // one, and the halogen classes below still replace it.
        if (n.arom > 0 && ring)
            for (int r = 1; r <= RingCountOf(mol); ++r) {
                // The count of the last ring examined is kept for the error classes below. It
                // stays 0 when an earlier correction applied, because this block is then skipped.
                lastRingN = TwoConnectedAromatic(mol, m, r);
                // Two such atoms, as in pyrazine, give -2.5; a single one, as in pyridine, gives
                // no correction.
                if (lastRingN > 1) c = (lastRingN - 1) * kCorrections[9];
            }
        // One halogen as the only foreign bond: fluoroethane takes 0.95, chloroethane 0.5. The
        // next tests want no C-H bond at all: carbon tetrachloride takes -1.35, and CCl2F2, with
        // fluorine among mixed halogens, -0.9.
        if (cch == n.total - 1 && n.cf == 1) c = kCorrections[10];
        else if (cch == n.total - 1 && n.ccl == 1) c = kCorrections[11];
        else if (n.cc + n.ccl == n.total) c = kCorrections[12];
        else if (n.cc + n.cf == n.total) c = kCorrections[13];
        else if (n.cc + n.halogens() == n.total && n.cf > 0) c = kCorrections[14];
    }
    // Ethane: 0.1163 for C-C and 6 times -0.1197 for C-H make -0.6019; with the correction of
    // -0.75 the value is -1.3519.
    value += c;

    // Carbonyl classes.
    int acid = 0, ester = 0, ketone = 0, aldehyde = 0;
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) {
        const AtomRecord& atom = mol.Atom(a);
        if (atom.AtomType != kTypeC2) continue;
        std::string env;
        mol.Okolie_atomu(m, a, env);
        if (env == "1 61 82 8") {
            for (int k = 1; k <= atom.NeighbourCount; ++k) {
                const int32_t x = atom.Neighbours[k];
                // In acetic acid the hydroxy oxygen raises acid and the methyl carbon raises
                // ester. The acid class is tested before the ester class below, so the acid one
                // wins.
                if (TypeOf(mol, x) == kTypeO3 && mol.Oxygen_is_in_hydroxy(x)) ++acid;
                if (TypeOf(mol, x) == kTypeC3) ++ester;
            }
        } else if (env == "1 61 62 8") {
            ++ketone;
        } else if (env == "1 11 62 8") {
            ++aldehyde;
        }
    }

    // The class error: the first class that applies.
    const int alk = n.alkC + n.alkH;
    const int h = n.halogens();
    const int ringCount = mol.RingCount;
    // Stays -1 when no class matches, and the error then keeps its default.
    int entry = -1;
    // Order matters, since a molecule can satisfy several tests. An acid or ester group adds three
    // bonds beyond the alkyl ones: acetic acid has 7 bonds, 4 of them alkyl, so 7 - 3 = 4 selects
    // entry 3. Vinyl chloride has 3 alkyl bonds, 1 double bond and 1 bond of row 21, together its
    // 5 bonds, and reaches entry 16.
    if (cch == n.total) entry = 0;
    else if (n.ccDouble > 0 && alk + n.ccDouble == n.total) entry = 1;
    else if (n.ccTriple > 0 && alk + n.ccTriple == n.total) entry = 2;
    else if (n.total - 3 * acid == alk) entry = 3;
    else if (n.total - n.coh == alk + n.coh) entry = 4;
    else if (alk + aldehyde == n.total) entry = 5;
    else if (n.total - 3 * ester == alk) entry = 6;
    else if (alk + n.co == n.total) entry = 7;
    else if (alk + ketone == n.total) entry = 9;
    else if (h > 0 && n.ch + h == n.total) entry = 10;
    else if (h > 0 && cch + h == n.total && n.cc == 1) entry = 11;
    else if (h > 0 && cch + h == n.total && n.cc == 2) entry = 12;
    else if (h > 0 && cch + h == n.total && n.cc == 3) entry = 13;
    else if (h > 0 && cch + h == n.total && n.cc > 3) entry = 14;
    else if (n.coh > 0 && h > 0 && cch + h + 2 * n.coh == n.total) entry = 15;
    else if (n.ccDouble > 0 && h + n.row[21] + n.row[24] > 0 && alk + n.ccDouble + h + n.row[21] + n.row[24] == n.total)
        entry = 16;
    else if (cch + n.nc + n.nh == n.total) entry = 17;
    else if (cch + n.cs == n.total) entry = 20;
    else if (ringCount == 1 && n.arom == 6 && lastRingN == 1) entry = 22;
    else if (ringCount == 1 && n.arom == 6 && lastRingN == 0 && alk + n.arom == n.total) entry = 23;
    else if (n.cx > 0 && ringCount == 1 && n.arom == 6 && lastRingN == 0 && n.arom + n.cx == n.total) entry = 24;
    if (entry >= 0) error = kClassErrors[entry];
}

// Runs the counters in three rounds: groups that rule the method out, the number of polar groups,
// and the weighted sum. It needs a changeable molecule because the counters write marks; every
// exit clears them again.
void HenryGroupMethod(CBaseFunc& mol, uint8_t m, uint8_t& status, long double& error, long double& value)
{
    using Counter = int32_t (CBaseFunc::*)(uint8_t);
    struct Term {
        Counter counter;
        long double coefficient;
        // Says whether the counter takes part in the limit on polar groups. O_RING_FURAN does not,
        // because a furan oxygen is already counted by O_RING and would otherwise count as two.
        bool polar;
    };
    static const Term kTerms[] = {
        {&CBaseFunc::C_TOTAL, -0.31L, false},
        {&CBaseFunc::H_TOTAL, 0.30L, false},
        {&CBaseFunc::F_ALIPHATIC, -0.8L, true},
        {&CBaseFunc::Cl_ALIPHATIC, -0.97L, true},
        {&CBaseFunc::Cl_AROMATIC, 0.37L, true},
        {&CBaseFunc::Br_ALIPHATIC, -1.22L, true},
        {&CBaseFunc::Br_AROMATIC, 0.04L, true},
        {&CBaseFunc::I_ALIPHATIC, -1.29L, true},
        {&CBaseFunc::OH_ALCOHOLS, -4.64L, true},
        {&CBaseFunc::OH_PHENOLS, -3.86L, true},
        {&CBaseFunc::O_NONRING, -2.57L, true},
        {&CBaseFunc::O_RING, -3.19L, true},
        {&CBaseFunc::O_RING_FURAN, -0.02L, false},
        {&CBaseFunc::O_ATTACHED_TO_BENZENE, -0.02L, true},
        {&CBaseFunc::CHO_ALIPHATIC, -3.01L, true},
        {&CBaseFunc::CHO_AROMATIC, -1.61L, true},
        {&CBaseFunc::CO_ALIPHATIC, -3.34L, true},
        {&CBaseFunc::CO_AROMATIC, -2.18L, true},
        {&CBaseFunc::COO_ALIPHATIC, -2.62L, true},
        {&CBaseFunc::COO_AROMATIC, -1.78L, true},
        {&CBaseFunc::COOH_ALIPHATIC, -5.25L, true},
        {&CBaseFunc::NH2_ALIPHATIC, -4.9L, true},
        {&CBaseFunc::NH_ALIPHATIC, -4.68L, true},
        {&CBaseFunc::NITROGEN_ALIPHATIC, -4.04L, true},
        {&CBaseFunc::NITROGEN_AROMATIC, -2.8L, true},
        {&CBaseFunc::CN_ALIPHATIC, -3.08L, true},
        {&CBaseFunc::NO2_ALIPHATIC, -3.07L, true},
        {&CBaseFunc::NO2_AROMATIC, -1.77L, true},
        {&CBaseFunc::S_NONRING, -2.29L, true},
        {&CBaseFunc::S_ATTACHED_TO_BENZENE, -1.26L, true},
        {&CBaseFunc::SH_ALIPHATIC, -1.94L, true},
        {&CBaseFunc::SH_AROMATIC, -1.03L, true},
    };
    // These groups have no coefficient in the table above, so a single one of them ends the method
    // with status 2.
    static const Counter kUnusable[] = {&CBaseFunc::F_AROMATIC,    &CBaseFunc::I_AROMATIC,   &CBaseFunc::CN_AROMATIC,
                                        &CBaseFunc::COOH_AROMATIC, &CBaseFunc::NH2_AROMATIC, &CBaseFunc::NH_AROMATIC,
                                        &CBaseFunc::S_RING};
    auto clearMarks = [&] {
        for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) mol.Atom(a).Mark = 0;
    };
    value = 0;
    error = kRegressionError;
    status = 0;
    for (const Counter counter : kUnusable)
        if ((mol.*counter)(m) > 0) {
            status = 2;
            clearMarks();
            return;
        }
    int polar = 0;
    for (const Term& term : kTerms)
        if (term.polar) polar += (mol.*term.counter)(m);
    // Two polar groups are already too many: ethylene glycol has two alcohol groups and ends with
    // status 3.
    if (polar >= 2) {
        status = 3;
        clearMarks();
        return;
    }
    // The sum must start from cleared marks. A mark left from earlier would hide an atom that no
    // counted group covers.
    clearMarks();
    long double s = 0;
    // Calling the counters here also sets the marks that the next loop reads.
    for (const Term& term : kTerms) s += (mol.*term.counter)(m) * term.coefficient;
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) {
        const AtomRecord& atom = mol.Atom(a);
        // An atom other than carbon and hydrogen that no counter covered has no share in the sum,
        // so the estimate is refused. The nitrogen of N-methylaniline ends here.
        if (atom.AtomicNumber != 1 && atom.AtomicNumber != 6 && atom.Mark == 0) {
            status = 2;
            clearMarks();
            return;
        }
    }
    // Ethanol: 2 carbons, 6 hydrogens and one alcohol give -0.62 + 1.80 - 4.64 = -3.46; with a
    // connectivity of 1.414 the result is -3.46 - 0.481 + 0.37 = -3.571.
    const long double t = s - 0.34L * mol.FIRST_ORDER_CONNECTIVITY_TERM(m).Value() + 0.37L;
    clearMarks();
    // The sign is turned so that both methods point the same way: ethanol gets 3.571 here and
    // 3.635 from the bonds.
    value = -t;
}

void RunHenryMethod(CBaseFunc& mol, uint8_t m, uint8_t method, uint8_t& status, long double& error,
                    long double& value)
{
    error = 0;
    value = 0;
    // Runs before each method, and a non-zero status from it is passed on unchanged with value and
    // error at 0.
    status = PrepareForContributionMethod(mol, m);
    if (status != 0) return;
    if (method == kHenryByBonds) HenryBondMethod(mol, m, status, error, value);
    else HenryGroupMethod(mol, m, status, error, value);
    // Drops the partial sum of a method that gave up midway.
    if (status != 0) {
        error = 0;
        value = 0;
    }
}

void EstimateHenryMethods(CMolUnit& mol, uint8_t m, std::string& report)
{
    LastErrorCode = 0;
    const Real6 weight = mol.MOL_WEIGTH(m);
    const uint8_t unit = HenryOutputUnit >= 1 && HenryOutputUnit <= 8 ? HenryOutputUnit : kLogUnitless;
    // Indexed by the method number, so the bond method must be 0 and the group method 1.
    uint8_t statuses[2] = {0, 0};
    std::string values[2];
    std::string errors[2];
    for (uint8_t method = kHenryByBonds; method <= kHenryByGroups; ++method) {
        long double v = 0;
        long double e = 0;
        RunHenryMethod(mol, m, method, statuses[method], e, v);
        // A failed method has no value to convert.
        if (unit != kLogUnitless && statuses[method] == 0) {
            // The error cannot be converted directly, because a logarithmic unit does not scale
            // evenly. Both ends of the interval are converted and half their distance is taken:
            // for 2 ± 0.3 turned into plain powers of ten, the ends 199.5 and 50.1 give 74.7. The
            // absolute value covers a unit that runs the other way.
            Real6 converted = Real6::From(v);
            Real6 upper = Real6::From(v + e);
            Real6 lower = Real6::From(v - e);
            ConvertStoredUnits(kLogUnitless, unit, Real6::From(v), weight, converted);
            ConvertStoredUnits(kLogUnitless, unit, Real6::From(v + e), weight, upper);
            ConvertStoredUnits(kLogUnitless, unit, Real6::From(v - e), weight, lower);
            v = converted.Value();
            e = std::fabs(upper.Value() - lower.Value()) / 2;
        }
        // Made for a failed method as well, from zeros; the branches below print a value only when
        // its status is 0.
        values[method] = FormatValueText(false, Real6::From(v));
        errors[method] = FormatValueText(false, Real6::From(e));
        // Only a usable result is stored; a failed method leaves its entry absent.
        if (statuses[method] == 0)
            StoreResult(method == kHenryByBonds ? kEntryByBonds : kEntryByGroups, v, e);
    }
    const std::string stars(GetMessageText(69));
    const std::string title(GetMessageText(62));
    const std::string unitName(UnitName(unit));
    const std::string value1 = std::string(GetMessageText(63)) + values[0] + " " + unitName;
    const std::string value2 = std::string(GetMessageText(65)) + values[1] + " " + unitName;
    const std::string error1 = std::string(GetMessageText(64)) + errors[0];
    const std::string error2 = std::string(GetMessageText(64)) + errors[1];
    const std::string blanks(11, ' ');
    const std::string not1(GetMessageText(67));
    const std::string not2(GetMessageText(66));
    const std::string polar(GetMessageText(68));
    auto header = [&] {
        AddIndentedLine(stars, report);
        AddIndentedLine(title, report);
        AddIndentedLine(stars, report);
        AddIndentedLine("", report);
    };
    const uint8_t s1 = statuses[0];
    const uint8_t s2 = statuses[1];
    if (s1 == 1 && s2 == 1) {
        // Leaves the report untouched; EstimateHenryConstant sees the non-zero code and returns 1.
        LastErrorCode = 2;
        return;
    }
    if (s1 == 0 && s2 == 0) {
        AddIndentedLine("", report);
        header();
        AddIndentedLine(value1, report);
        AddIndentedLine(blanks + error1, report);
        AddIndentedLine("", report);
        AddIndentedLine(value2, report);
        AddIndentedLine(blanks + error2, report);
        return;
    }
    if (s1 == 0 && (s2 == 2 || s2 == 3)) {
        header();
        AddIndentedLine(value1, report);
        AddIndentedLine(s2 == 3 ? error1 : blanks + error1, report);
        AddIndentedLine("", report);
        AddIndentedLine(not2, report);
        // Gives the reason for the failure as an extra line: more than one polar group.
        if (s2 == 3) AddIndentedLine(polar, report);
        return;
    }
    if (s1 == 2 && s2 == 0) {
        header();
        AddIndentedLine(not1, report);
        AddIndentedLine("", report);
        AddIndentedLine(value2, report);
        AddIndentedLine(blanks + error2, report);
        return;
    }
    // Neither method has a value, so only the two refusals are printed. A pair of statuses that
    // fits no branch adds nothing to the report.
    if (s1 == 2 && (s2 == 2 || s2 == 3)) {
        header();
        AddIndentedLine(not1, report);
        AddIndentedLine("", report);
        AddIndentedLine(not2, report);
        if (s2 == 3) AddIndentedLine(polar, report);
    }
}

} // namespace propengine
