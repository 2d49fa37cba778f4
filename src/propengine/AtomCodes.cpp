/*
 * Turns an atom and its surroundings into a short text key for lookup in the contribution tables.
 * PrepareForContributionMethod has to run first, because the coders read the working codes in
 * BondTypes, not the perceived BondOrders. AtomClassCode picks a builder by element; those for C,
 * N, O, P, S and Se write tokens of a bond digit and a letter or sign, and Joined sorts them so
 * that the order of the neighbour slots does not change the key. FragmentCode reads the same
 * working codes but leaves hydrogens out, looks one bond further from a non-carbon atom, and sorts
 * in descending order.
 */
#include "propengine/AtomCodes.h"

#include "propengine/AtomTypes.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace propengine {

namespace {

// Code 6 counts as aromatic here along with 4 and 5, unlike in CBaseFunc::Atom_is_aromatic, so
// HasAromaticBond also accepts an atom with a code 6 bond.
bool IsAromaticCode(uint8_t code) { return code > 3; }

bool IsOxidising(uint8_t z)
{
    // CarbonOxidationNumber and the second-shell count in HydrogenHalogenCode both use this set,
    // so a change shifts both; the second-shell count takes 15 out again.
    switch (z) {
    case 7: case 8: case 9: case 15: case 16: case 17: case 35: case 53: return true;
    default: return false;
    }
}

// Clamping keeps the result to one character, so tokens stay two characters wide: 12 becomes '9'
// and -1 becomes '0'.
char Digit(int value) { return static_cast<char>('0' + std::clamp(value, 0, 9)); }

std::string Token(uint8_t code, char letter) { return std::string{Digit(code), letter}; }

// The element symbol, with a blank after a one-letter symbol.
std::string ElementField(uint8_t z)
{
    // The bound is tested before the table is indexed; a number outside it gives an empty symbol
    // and so a field of one blank.
    std::string field = z < kElementCount ? ElementTable()[z].Symbol.Str() : std::string();
    if (field.size() < 2) field.push_back(' ');
    return field;
}

bool HasAromaticBond(const AtomRecord& atom)
{
    // Neighbour slots are numbered from 1, so the last one is NeighbourCount itself.
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (IsAromaticCode(atom.BondTypes[k])) return true;
    return false;
}

int BondCodeSum(const AtomRecord& atom)
{
    int sum = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k) sum += atom.BondTypes[k];
    return sum;
}

// True when atom a has a bond of working code `code` to a neighbour of element z.
bool HasBondTo(const CBaseFunc& mol, int32_t a, uint8_t code, uint8_t z)
{
    // The code must match exactly: an aromatic C-N bond does not answer a question about code 2.
    const AtomRecord& atom = mol.Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == code && AtomElement(mol, atom.Neighbours[k]) == z) return true;
    return false;
}

// The aromatic-neighbour test of slot k of the coded atom of element coded.
bool PassesAromaticNeighbourTest(const CBaseFunc& mol, const AtomRecord& coded, uint8_t codedZ, int k)
{
    // A nitrogen neighbour of a coded N or O passes when its bond codes add up to 11, as in a
    // pyrrole-type nitrogen with 1 + 5 + 5; a pyridine-type one with 5 + 5 = 10 fails. Seen from
    // carbon, a nitrogen neighbour never passes. Other neighbours need a single bond to the coded
    // atom and an aromatic bond of their own, as the ring carbon seen from a phenol oxygen has.
    const int32_t n = coded.Neighbours[k];
    const AtomRecord& neighbour = mol.Atom(n);
    if (AtomElement(mol, n) == 7) {
        if (codedZ == 7 || codedZ == 8) return BondCodeSum(neighbour) == 11;
        if (codedZ == 6) return false;
    }
    return coded.BondTypes[k] == 1 && HasAromaticBond(neighbour);
}

// The alkyl test of carbon neighbour n of the coded atom c.
bool PassesAlkylTest(const CBaseFunc& mol, int32_t c, int32_t n)
{
    // Passes a four-neighbour carbon whose neighbours, apart from c, are hydrogens or
    // four-neighbour carbons. A methyl or ethyl group passes; the CH2 of a CH2-OH group fails on
    // its oxygen.
    const AtomRecord& carbon = mol.Atom(n);
    if (AtomElement(mol, n) != 6 || carbon.NeighbourCount != 4) return false;
    for (int k = 1; k <= carbon.NeighbourCount; ++k) {
        const int32_t x = carbon.Neighbours[k];
        if (x == c) continue;
        const uint8_t z = AtomElement(mol, x);
        if (z == 1) continue;
        if (z == 6 && mol.Atom(x).NeighbourCount == 4) continue;
        return false;
    }
    return true;
}

std::string Joined(std::vector<std::string> tokens, size_t keep = 8)
{
    // Plain character order puts '%', '&', '+' and '@' before the letters, so 1X, 1H and 1% become
    // 1%1H1X. The cut to keep tokens comes after the sort, so the tokens dropped are those that
    // sort last, whatever slot they came from.
    std::sort(tokens.begin(), tokens.end());
    std::string text;
    for (size_t i = 0; i < tokens.size() && i < keep; ++i) text += tokens[i];
    return text;
}

// Alpha hydrogen on carbon c: c is singly bonded to a carbon with C=O, C=N,
// C#N or C=S, or to a sulfur with S=O.
bool IsAlphaHydrogenCarbon(const CBaseFunc& mol, int32_t c)
{
    // The methyl carbon of acetaldehyde qualifies: its single-bonded neighbour carries C=O. The
    // double and triple bonds must have codes 2 and 3, so aromatic ones do not count.
    const AtomRecord& carbon = mol.Atom(c);
    for (int k = 1; k <= carbon.NeighbourCount; ++k) {
        if (carbon.BondTypes[k] != 1) continue;
        const int32_t d = carbon.Neighbours[k];
        const uint8_t z = AtomElement(mol, d);
        if (z == 6 && (HasBondTo(mol, d, 2, 8) || HasBondTo(mol, d, 2, 7) || HasBondTo(mol, d, 3, 7) ||
                       HasBondTo(mol, d, 2, 16)))
            return true;
        if (z == 16 && HasBondTo(mol, d, 2, 8)) return true;
    }
    return false;
}

std::string HydrogenHalogenCode(const CBaseFunc& mol, int32_t a, uint8_t z)
{
    // The key grows from the symbol by what the atom sits on: "H X" on a non-carbon, "H &" on an
    // alpha carbon, otherwise the carbon's neighbour count and oxidation number. Methane hydrogens
    // give "H 40" and the hydrogen of chloroform "H 43".
    std::string code = ElementField(z);
    const AtomRecord& atom = mol.Atom(a);
    // An atom without neighbours has to leave here, before slot 1 is read.
    if (atom.NeighbourCount == 0) return code;
    const int32_t c = atom.Neighbours[1];
    if (AtomElement(mol, c) != 6) return code + "X";
    if (z == 1 && IsAlphaHydrogenCarbon(mol, c)) return code + "&";
    const AtomRecord& carbon = mol.Atom(c);
    code += Digit(carbon.NeighbourCount);
    code += Digit(CarbonOxidationNumber(mol, c));
    // Hydrogens on a four-neighbour carbon of oxidation number 0 are split further by the hetero
    // atoms two bonds from that carbon. In ethanol the CH3 hydrogens see one oxygen and become "H
    // 401"; 1,1,1-trifluoroethane gives "H 403". Counts above 4 read as 4, and no digit is added
    // for 0. An atom bonded to two of the carbon's neighbours is counted twice.
    if (code == "H 40") {
        int count = 0;
        for (int k = 1; k <= carbon.NeighbourCount; ++k) {
            const AtomRecord& x = mol.Atom(carbon.Neighbours[k]);
            for (int j = 1; j <= x.NeighbourCount; ++j) {
                const uint8_t y = AtomElement(mol, x.Neighbours[j]);
                if (IsOxidising(y) && y != 15) ++count;
            }
        }
        if (count > 0) code += Digit(std::min(count, 4));
    }
    return code;
}

std::string CarbonCode(const CBaseFunc& mol, int32_t a)
{
    const AtomRecord& atom = mol.Atom(a);
    std::vector<std::string> tokens;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t n = atom.Neighbours[k];
        const uint8_t z = AtomElement(mol, n);
        // With four neighbours the aromatic and alkyl tests are bypassed, so the CH2 of ethanol is
        // "C 1H1H1R1X". With fewer, the tests run in order and the first match names the token:
        // the carbonyl carbon of acetaldehyde gives "C 1&1H2X".
        if (atom.NeighbourCount == 4) tokens.push_back(z == 1 ? "1H" : z == 6 ? "1R" : "1X");
        else if (z == 1) tokens.push_back("1H");
        else if (PassesAromaticNeighbourTest(mol, atom, 6, k)) tokens.push_back("1%");
        else if (z == 6) tokens.push_back(PassesAlkylTest(mol, a, n) ? "1&" : Token(atom.BondTypes[k], 'R'));
        else tokens.push_back(Token(atom.BondTypes[k], 'X'));
    }
    return "C " + Joined(tokens, 4);
}

std::string NitrogenCode(const CBaseFunc& mol, int32_t a)
{
    const AtomRecord& atom = mol.Atom(a);
    std::vector<std::string> tokens;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t n = atom.Neighbours[k];
        const uint8_t z = AtomElement(mol, n);
        const AtomRecord& neighbour = mol.Atom(n);
        if (z == 1) {
            tokens.push_back("1H");
        } else if (PassesAromaticNeighbourTest(mol, atom, 7, k)) {
            tokens.push_back("1%");
        } else if (z == 6) {
            // The acyl test follows the alkyl test and reads the neighbour's oxidation number. In
            // acetamide the carbon has 2 from oxygen and 1 from nitrogen, which reaches 3, so the
            // nitrogen becomes "N 1+1H1H".
            if (PassesAlkylTest(mol, a, n)) tokens.push_back("1&");
            else if (HasBondTo(mol, n, 2, 8) && CarbonOxidationNumber(mol, n) >= 3) tokens.push_back("1+");
            else tokens.push_back(Token(atom.BondTypes[k], 'R'));
        } else {
            // A single-bonded nitrogen with one further neighbour gets "1@" unless that neighbour
            // is carbon. The amine nitrogen of N-nitrosodimethylamine sees N=O and codes as "N
            // 1&1&1@".
            bool hydrazoLike = z == 7 && atom.BondTypes[k] == 1 && neighbour.NeighbourCount == 2;
            if (hydrazoLike) {
                const int32_t other = neighbour.Neighbours[1] == a ? neighbour.Neighbours[2] : neighbour.Neighbours[1];
                hydrazoLike = AtomElement(mol, other) != 6;
            }
            tokens.push_back(hydrazoLike ? std::string("1@") : Token(atom.BondTypes[k], 'X'));
        }
    }
    return "N " + Joined(tokens);
}

std::string OxygenCode(const CBaseFunc& mol, int32_t a)
{
    const AtomRecord& atom = mol.Atom(a);
    if (atom.NeighbourCount == 0) return "O ";
    if (atom.NeighbourCount == 1)
        return "O " + Token(atom.BondTypes[1], AtomElement(mol, atom.Neighbours[1]) == 6 ? 'R' : 'X');
    // Slot 2 can be read here because atoms with no neighbour or one have already returned.
    const bool secondIsHydrogen = AtomElement(mol, atom.Neighbours[2]) == 1;
    std::vector<std::string> tokens;
    for (int k = 1; k <= 2; ++k) {
        const int32_t n = atom.Neighbours[k];
        const uint8_t z = AtomElement(mol, n);
        if (z == 1) {
            tokens.push_back("1H");
        } else if (PassesAromaticNeighbourTest(mol, atom, 8, k)) {
            tokens.push_back("1%");
        } else if (z != 6) {
            tokens.push_back(Token(atom.BondTypes[k], 'X'));
        } else if (PassesAlkylTest(mol, a, n)) {
            tokens.push_back("1&");
        } else {
            // The plain token stands unless the carbon has a double bond to O or N besides its
            // bond to a. The ester oxygen of methyl acetate gets "1@" on the acyl side and "1&" on
            // the methyl side, giving "O 1&1@"; the tokens "1+" and "1@" replace the bond digit as
            // well as the letter.
            std::string token = Token(atom.BondTypes[k], 'R');
            const AtomRecord& carbon = mol.Atom(n);
            for (int j = 1; j <= carbon.NeighbourCount; ++j) {
                const int32_t m = carbon.Neighbours[j];
                if (m == a || carbon.BondTypes[j] != 2) continue;
                const uint8_t zm = AtomElement(mol, m);
                const bool acid = zm == 8 && CarbonOxidationNumber(mol, n) >= 3 && secondIsHydrogen;
                if (acid) token = "1+";
                else if (zm == 8 || zm == 7) token = "1@";
            }
            tokens.push_back(token);
        }
    }
    return "O " + Joined(tokens);
}

// P, S and Se: one token per neighbour by the element's letters.
std::string SimpleCode(const CBaseFunc& mol, int32_t a, uint8_t z)
{
    const AtomRecord& atom = mol.Atom(a);
    std::vector<std::string> tokens;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const uint8_t zn = AtomElement(mol, atom.Neighbours[k]);
        // 'A' remains for selenium, whatever its neighbours. For sulfur, 'R' covers all neighbours
        // except O and H, so dimethyl sulfoxide reads "S 1R1R2O".
        char letter = 'A';
        if (z == 15) letter = zn == 1 ? 'H' : zn == 6 ? 'R' : 'X';
        else if (z == 16) letter = zn == 8 ? 'O' : zn == 1 ? 'H' : 'R';
        tokens.push_back(Token(atom.BondTypes[k], letter));
    }
    return ElementField(z) + Joined(tokens);
}

// The digits of the fragment codes of atom a's bonds to heavy neighbours other
// than `except`, in descending order.
std::string HeavyBondDigits(const CBaseFunc& mol, int32_t a, int32_t except)
{
    const AtomRecord& atom = mol.Atom(a);
    std::string digits;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t n = atom.Neighbours[k];
        // Hydrogens are left out, so a benzene carbon yields "55" for its two ring bonds and a
        // methane carbon an empty string.
        if (n == except || mol.Atom(n).AtomType == kTypeH) continue;
        digits.push_back(Digit(FragmentBondCode(atom, k)));
    }
    std::sort(digits.begin(), digits.end(), std::greater<char>());
    return digits;
}

} // namespace

uint8_t AtomElement(const CBaseFunc& molecule, int32_t a)
{
    // The element comes from the atom's type, not from the record's AtomicNumber, so AtomType must
    // be a valid index into the table.
    return AtomTypeTable[molecule.Atom(a).AtomType].TypeAtomicNumber;
}

uint8_t PrepareForContributionMethod(CBaseFunc& molecule, uint8_t m)
{
    // The size is tested before anything is written, so a molecule of 101 atoms is refused with
    // its bond codes unchanged.
    if (molecule.LastAtom(m) - molecule.FirstAtom(m) + 1 > kMaxMethodAtoms) return 1;
    // This rewrites the working codes, so it must come before the steps that mark bonds; run after
    // them it could undo their marks.
    PrepareWorkingBondCodes(molecule, m);
    molecule.MarkNitroBonds(m);
    uint8_t overflow = 0;
    {
        AromaticMarking marking;
        molecule.Analyza_najmensich_cyklov(m, overflow, 0);
    }
    return overflow != 0 ? 2 : 0;
}

void PrepareWorkingBondCodes(CBaseFunc& molecule, uint8_t m)
{
    for (int32_t a = molecule.FirstAtom(m); a <= molecule.LastAtom(m); ++a) {
        AtomRecord& atom = molecule.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount; ++k) {
            const uint8_t perceived = atom.BondOrders[k];
            // Only a perceived 1 is spared. A slot perceived as 2 that carries 4 goes back to 2,
            // and the ring analysis has to mark it again.
            if (perceived == 1 && atom.BondTypes[k] == 4) continue;
            atom.BondTypes[k] = perceived == 4 ? 1 : perceived == 5 ? 4 : perceived;
        }
    }
}

int CarbonOxidationNumber(const CBaseFunc& molecule, int32_t a)
{
    if (AtomElement(molecule, a) != 6) return 0;
    const AtomRecord& atom = molecule.Atom(a);
    int sum = 0;
    int aromatic = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        // Aromatic bonds are counted apart because their code is not a bond order. A carboxylic
        // carbon gives 2 + 1 = 3 from plain bonds.
        if (!IsOxidising(AtomElement(molecule, atom.Neighbours[k]))) continue;
        if (IsAromaticCode(atom.BondTypes[k])) ++aromatic;
        else sum += atom.BondTypes[k];
    }
    // Indexed by the number of aromatic bonds to such elements: a carbon next to one ring
    // nitrogen, as in pyridine, gets 2, one between two, as in pyrimidine, gets 3, and three or
    // more give 4.
    static const int kAromaticShare[] = {0, 2, 3, 4};
    return sum + kAromaticShare[std::min(aromatic, 3)];
}

std::string AtomClassCode(const CBaseFunc& molecule, int32_t a)
{
    const uint8_t z = AtomElement(molecule, a);
    std::string code;
    switch (z) {
    case 1: case 9: case 17: case 35: case 53: code = HydrogenHalogenCode(molecule, a, z); break;
    case 6: code = CarbonCode(molecule, a); break;
    case 7: code = NitrogenCode(molecule, a); break;
    case 8: code = OxygenCode(molecule, a); break;
    case 15: case 16: case 34: code = SimpleCode(molecule, a, z); break;
    default: code = "XXXX"; break;
    }
    // Four tokens fill the 10 characters exactly, 2 + 4 x 2; a sulfur with six neighbours is cut
    // back to its first four sorted tokens.
    if (code.size() > kAtomClassCodeLength) code.resize(kAtomClassCodeLength);
    return code;
}

uint8_t FragmentBondCode(const AtomRecord& atom, int k)
{
    const uint8_t code = atom.BondTypes[k];
    return code == 4 ? 5 : code;
}

std::string FragmentCode(const CBaseFunc& molecule, int32_t a)
{
    const uint8_t z = AtomElement(molecule, a);
    std::string code;
    if (z == 6) {
        // A carbon key holds bond digits alone; the 0 passed as the exception means that no
        // neighbour is left out.
        code = "C " + HeavyBondDigits(molecule, a, 0);
    } else {
        const AtomRecord& atom = molecule.Atom(a);
        std::vector<std::string> tokens;
        for (int k = 1; k <= atom.NeighbourCount; ++k) {
            const int32_t n = atom.Neighbours[k];
            if (molecule.Atom(n).AtomType == kTypeH) continue;
            const uint8_t bond = FragmentBondCode(atom, k);
            std::string token;
            if (AtomElement(molecule, n) == 6) {
                // The bond back to a is left out of the neighbour's digits, since it already leads
                // the token. The oxygen of anisole gives "1(C55)" for the ring carbon and "1(C)"
                // for the methyl, so its key is "O 1(C55)1(C)".
                token = std::string(1, Digit(bond)) + "(C" + HeavyBondDigits(molecule, n, a) + ")";
            } else if (bond >= 1 && bond <= 3) {
                token = std::string(1, Digit(bond)) + "(Z)";
            } else if (bond == 5) {
                token = "5(Z5)";
            } else if (bond == 6) {
                token = "6(Z)";
            }
            if (token.size() > kFragmentTokenLength) token.resize(kFragmentTokenLength);
            // A bond code outside 1, 2, 3, 5 and 6 to a non-carbon neighbour leaves an empty
            // token, which sorts last and adds nothing to the key.
            tokens.push_back(token);
        }
        std::sort(tokens.begin(), tokens.end(), std::greater<std::string>());
        code = ElementField(z);
        for (const std::string& t : tokens) code += t;
    }
    if (code.size() > kFragmentCodeLength) code.resize(kFragmentCodeLength);
    return code;
}

} // namespace propengine
