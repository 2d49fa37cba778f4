// The canonical code: the key by which the database of measured values finds a
// structure. The heavy-atom graph of one molecule (elements, bond codes, nitro
// groups, charged types, hydrogen count, ring counts) is written in a numbering
// of the atoms that does not depend on the drawing order. The molecule is first
// prepared: hydrogens behind the heavy atoms, neighbour lists ascending.
#include "propengine/AtomTypes.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace propengine {

namespace {

// A code is written into a buffer of this fixed length. The bytes behind its closing 255 stay
// zero, and a code that would need more is refused at the end of CanonicalCodeForMolecule.
constexpr size_t kCodeSize = 1500;
// The code table holds 99 heavy atoms (the whole molecule is below 100 atoms)
// and the bond sets hold bond numbers up to 255.
constexpr int kMaxCodeAtoms = 99;
constexpr int kMaxCodeBonds = 255;

// This is the wider of the two charge tests. MolecularAtributes counts with it, while
// CanonicalCodeForMolecule counts the flags of ChargeFlagOf, which gives none for types 17, 45 and
// 46, so ChargedTypeCount can differ after the two calls.
bool IsChargedType(uint8_t type)
{
    switch (type) {
    case 14: case 17: case 37: case 39: case 41: case 42: case 44: case 45: case 46: return true;
    default: return false;
    }
}

// The byte that stands before the atom number in the charge section of the code; 0 means that the
// atom gets no entry there. The values are part of the key, so changing one makes stored codes
// unfindable.
uint8_t ChargeFlagOf(uint8_t type)
{
    switch (type) {
    case 14: case 37: case 39: case 41: case 44: return 101;
    case 42: return 99;
    default: return 0;
    }
}

// The class is also the index of the header byte that counts the element. 9 is left out because
// that byte holds the hydrogens. Class 10 gathers the remaining elements, so their atomic numbers
// have to be written out behind the 252 mark.
int ElementClassOf(int atomicNumber)
{
    switch (atomicNumber) {
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    case 16: return 4;
    case 35: return 5;
    case 17: return 6;
    case 9: return 7;
    case 53: return 8;
    default: return 10;
    }
}

// " 6", "17", "100".
std::string Padded(int value)
{
    // The blank sorts before every digit, so numbers up to 99 compare as text in numeric order: "
    // 6" comes before "17", where a bare "6" would come after it.
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(text.begin(), ' ');
    return text;
}
// The cut keeps the field at two characters, so 100 would become "10". The limit of 99 heavy atoms
// keeps the class numbers clear of that.
std::string TwoCharacter(int value) { return Padded(value).substr(0, 2); }

// Scientific text of 15 significant digits, exponent of four digits:
// " 1.23456789012345E+0003".
std::string RealText(long double value)
{
    char buffer[64];
    // One digit before the point and 14 behind it give the 15 digits. The texts are compared from
    // the mantissa on, so 9 sorts behind 10; the ranking needs a fixed order of equal and unequal
    // values, not a numeric one.
    std::snprintf(buffer, sizeof buffer, "%.14LE", value);
    std::string text = buffer;
    const size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    while (digits.size() < 4) digits.insert(digits.begin(), '0');
    if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
    return mantissa + "E" + sign + digits;
}

// The ascending Shell sort of the system: exchanges only on a strictly greater key.
template <typename Key> void ShellSortAscending(std::vector<Key>& keys, std::vector<int>& carried)
{
    // The carried atom numbers move with their keys, so carried[i] still belongs to keys[i]
    // afterwards. Equal keys may end in an order that depends on the start order, which is why
    // ties are resolved through classes and not through positions.
    const int n = static_cast<int>(keys.size());
    for (int gap = n / 2; gap >= 1; gap /= 2)
        for (int c = 0; c + gap < n; ++c)
            for (int i = c; i >= 0 && keys[i] > keys[i + gap]; i -= gap) {
                std::swap(keys[i], keys[i + gap]);
                std::swap(carried[i], carried[i + gap]);
            }
}

// Classes per sorted position: 1 for the first, one more at every greater text.
int ClassesOfSorted(const std::vector<std::string>& sorted, std::vector<int>& classes)
{
    // The texts must already be sorted, as each is compared with its predecessor only. " 61", "
    // 61", " 81" give the classes 1, 1, 2 and the result 2; a result equal to the number of atoms
    // means that no tie is left.
    classes.assign(sorted.size(), 0);
    int cls = 0;
    for (size_t p = 0; p < sorted.size(); ++p) {
        if (p == 0 || sorted[p] > sorted[p - 1]) ++cls;
        classes[p] = cls;
    }
    return cls;
}

// The last position (0-based) of the tie group whose key (size, class) wins;
// -1 when every class is alone. Only groups of two or more atoms are ties:
// a lone atom singled out again would split nothing and refinement would stall.
int FindTieGroup(const std::vector<int>& classes)
{
    const int n = static_cast<int>(classes.size());
    std::string best;
    int q = -1;
    for (int start = 0; start < n;) {
        int end = start;
        while (end + 1 < n && classes[end + 1] == classes[start]) ++end;
        const int size = end - start + 1;
        if (size >= 2) {
            // The key is compared as text, so a larger group does not win by its size as a number:
            // size 2 with class 5 gives "25", which beats size 10 with class 1, "101". With the
            // classes 1, 1, 2, 3, 3 the keys are "21" and "23", and the result is position 4.
            const std::string key = std::to_string(size).substr(0, 2) + std::to_string(classes[start]).substr(0, 2);
            if (q < 0 || key > best) {
                best = key;
                q = end;
            }
        }
        start = end + 1;
    }
    return q;
}

// The heavy-atom graph with atoms and neighbour slots counted from 1; entry 0 of each list is
// unused. Slot s of neighbours and slot s of bondCodes describe the same bond, and a bond is held
// at both of its atoms.
struct CodeTable {
    int n = 0;
    std::vector<int> element, degree, chargeFlag, ringSystemAtom;
    std::vector<std::array<int, kMaxNeighbours + 1>> neighbours, bondCodes;
};

// The nitrogen of a nitro group (two bonds coded 6) and its two oxygens. They
// carry no charge flag, so that N+(=O)O- and N(=O)=O give one code.
int NitroBondCount(const CodeTable& c, int x) {
    int count = 0;
    for (int s = 1; s <= c.degree[x]; ++s)
        if (c.bondCodes[x][s] == 6) ++count;
    return count;
}

bool InNitroGroup(const CodeTable& c, int x) {
    if (c.element[x] == 7) return NitroBondCount(c, x) == 2;
    // The degree is tested before slot 1 is used: an oxygen with one heavy neighbour has its only
    // bond there, and that neighbour must itself be a nitrogen with two bonds coded 6.
    if (c.element[x] != 8 || c.degree[x] != 1 || c.bondCodes[x][1] != 6) return false;
    const int n = c.neighbours[x][1];
    return c.element[n] == 7 && NitroBondCount(c, n) == 2;
}

// A breadth-first walk counts the atoms at each distance from atom a; the result is the
// information content of these distances, the sum of k/d * log2(d/k) over the atoms reached, with
// d the sum of distances. In a chain of three atoms an end has the distances 1 and 2 and gets
// about 0.918, the middle has 1 and 1 and gets 1.
long double VertexDistanceInformation(const CodeTable& t, int a)
{
    std::vector<int> distance(t.n + 1, -1);
    std::vector<int> queue{a};
    distance[a] = 0;
    std::vector<long double> layers;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int x = queue[head];
        for (int k = 1; k <= t.degree[x]; ++k) {
            const int y = t.neighbours[x][k];
            if (distance[y] >= 0) continue;
            distance[y] = distance[x] + 1;
            // The walk reaches the atoms in order of distance, so a new distance is at most one
            // beyond the last layer and a single push_back is enough.
            if (static_cast<int>(layers.size()) < distance[y]) layers.push_back(0);
            layers[distance[y] - 1] += 1;
            queue.push_back(y);
        }
    }
    long double d = 0;
    for (size_t k = 0; k < layers.size(); ++k) d = Stored(d + (k + 1) * layers[k]);
    // An atom without neighbours has no layers, and the final division by d would be a division by
    // zero.
    if (d == 0) return 0;
    long double v = 0;
    for (size_t k = 0; k < layers.size(); ++k) {
        const long double kk = static_cast<long double>(k + 1);
        v = Stored(v + kk * layers[k] * std::log2(d / kk));
    }
    return Stored(v / d);
}

// The ranking: the sorted atoms (0-based positions, atom numbers from 1) and
// their final classes, all different.
void Rank(const CodeTable& t, int bondCount, std::vector<int>& sortedAtom, std::vector<int>& finalClass)
{
    const int n = t.n;
    std::vector<std::string> texts(n);
    // R0: element and bond codes of the neighbours.
    for (int a = 1; a <= n; ++a) {
        std::string codes;
        for (int k = 1; k <= t.degree[a]; ++k) codes += static_cast<char>('0' + t.bondCodes[a][k]);
        // Sorting the codes removes the order of the neighbour list from the text. A carbon with
        // bonds coded 1, 2 and 1 gives " 6211".
        std::sort(codes.begin(), codes.end(), std::greater<char>());
        texts[a - 1] = TwoCharacter(t.element[a]) + codes;
    }
    sortedAtom.resize(n);
    for (int i = 0; i < n; ++i) sortedAtom[i] = i + 1;
    ShellSortAscending(texts, sortedAtom);
    std::vector<int> positionClass;
    int classCount = ClassesOfSorted(texts, positionClass);
    finalClass = positionClass;

    char phase = '0';
    int previous = classCount;
    // One round of refinement; true asks for another. An atom's key starts with its present class,
    // so a round can split classes but not merge or reorder them. It stops when all atoms differ
    // or, in phase '0', when a round brings no new class.
    auto refine = [&]() -> bool {
        // The classes are held by sorted position, while the neighbour lists name atoms, so they
        // are first turned round to be found by atom number.
        std::vector<int> atomClass(n + 1, 0);
        for (int p = 0; p < n; ++p) atomClass[sortedAtom[p]] = positionClass[p];
        std::vector<std::string> keys(n);
        for (int a = 1; a <= n; ++a) {
            // Neighbour classes largest first, then the bond codes to them in
            // that order. The bond codes only tell apart atoms whose classes
            // agree everywhere else: in a ring of alternating bonds, the two
            // neighbours of a singled-out atom differ only in which of them is
            // doubly bonded to it, and left tied they would be split by the
            // drawing order.
            std::vector<std::pair<int, int>> around;
            for (int k = 1; k <= t.degree[a]; ++k)
                around.emplace_back(atomClass[t.neighbours[a][k]], t.bondCodes[a][k]);
            std::sort(around.begin(), around.end(), std::greater<std::pair<int, int>>());
            std::string text = Padded(atomClass[a]) + TwoCharacter(t.degree[a]);
            for (const auto& [c, bond] : around)
                text += TwoCharacter(c);
            for (const auto& [c, bond] : around)
                text += static_cast<char>('0' + bond);
            keys[a - 1] = text;
        }
        // The keys are listed by atom number again, so the carried list must start from the same
        // order and not from that of the last round.
        for (int i = 0; i < n; ++i) sortedAtom[i] = i + 1;
        ShellSortAscending(keys, sortedAtom);
        std::vector<int> fresh;
        const int cnt = ClassesOfSorted(keys, fresh);
        if (cnt == n) {
            finalClass = fresh;
            classCount = n;
            return false;
        }
        if (cnt > previous) {
            positionClass = fresh;
            previous = cnt;
            return true;
        }
        // Phase '0' splits nothing arbitrarily: on a standstill it records the classes reached and
        // tries the distance information once. Phase '1' begins only if ties are left after that.
        if (phase == '0') {
            finalClass = fresh;
            classCount = cnt;
            // A connected graph with one bond fewer than atoms has no ring, so there would be no
            // ring-system atom to give a value.
            if (bondCount + 1 != n) {
                // Ties split by the distance information of ring-system atoms.
                for (int start = 0; start < n;) {
                    int end = start;
                    while (end + 1 < n && finalClass[end + 1] == finalClass[start]) ++end;
                    const int size = end - start + 1;
                    if (size >= 2) {
                        std::vector<std::string> values;
                        std::vector<int> atoms;
                        for (int p = start; p <= end; ++p) {
                            const int a = sortedAtom[p];
                            values.push_back(RealText(t.ringSystemAtom[a] ? VertexDistanceInformation(t, a) : 0));
                            atoms.push_back(a);
                        }
                        ShellSortAscending(values, atoms);
                        // The values are sorted, so equal ends mean that the whole group is equal
                        // and stays tied.
                        if (values.front() != values.back()) {
                            for (int j = 0; j < size; ++j) sortedAtom[start + j] = atoms[j];
                            for (int j = 1; j < size; ++j)
                                if (values[j] > values[j - 1]) {
                                    ++classCount;
                                    // Raising everything behind the split keeps the classes
                                    // ascending: 1, 1, 2 with two different values becomes 1, 2,
                                    // 3. Later groups shift as a whole, so the outer loop still
                                    // finds them.
                                    for (int p = start + j; p < n; ++p) ++finalClass[p];
                                }
                        }
                    }
                    start = end + 1;
                }
            }
            return false;
        }
        // Fewer classes than atoms means that a tie exists, so q is not -1 here. Its last atom
        // gets a class of its own and the positions behind it move up by one, which gives the next
        // round at least one class more than this one; that is why the loop ends.
        const int q = FindTieGroup(fresh);
        for (int p = q; p < n; ++p) ++fresh[p];
        previous = cnt;
        positionClass = fresh;
        return true;
    };
    while (refine()) {
    }
    // The tie is broken by hand once before phase '1' starts, and previous holds the count before
    // that split, so the first round counts as progress. From here on the loop ends only when
    // every atom has its own class, which makes finalClass a permutation of 1 to n.
    if (classCount < n) {
        const int q = FindTieGroup(finalClass);
        for (int p = q; p < n; ++p) ++finalClass[p];
        positionClass = finalClass;
        phase = '1';
        previous = classCount;
        while (refine()) {
        }
    }
}

} // namespace

void CBaseFunc::Atomy_H_na_Koniec(uint8_t m, bool& error)
{
    error = false;
    // Gives 0 when the molecule has no heavy atom, which makes the loop below stop at its first
    // hydrogen.
    auto lastHeavy = [&]() -> int32_t {
        for (int32_t a = LastAtom(m); a >= FirstAtom(m); --a)
            if (Atom(a).AtomicNumber != 1) return a;
        return 0;
    };
    // Exchanges two atoms together with every mention of them in the neighbour lists. The
    // neighbours are gathered without repeats, because a neighbour common to both atoms would
    // otherwise be renamed twice and end as it began.
    auto exchange = [&](int32_t a, int32_t b) {
        std::vector<int32_t> around;
        for (const int32_t x : {a, b})
            for (int k = 1; k <= Atom(x).NeighbourCount; ++k) {
                const int32_t y = Atom(x).Neighbours[k];
                if (std::find(around.begin(), around.end(), y) == around.end()) around.push_back(y);
            }
        for (const int32_t y : around) {
            AtomRecord& r = Atom(y);
            for (int k = 1; k <= r.NeighbourCount; ++k) {
                if (r.Neighbours[k] == a) r.Neighbours[k] = static_cast<int16_t>(b);
                else if (r.Neighbours[k] == b) r.Neighbours[k] = static_cast<int16_t>(a);
            }
        }
        // The records move last: until here a and b still lead to their old records, which matters
        // when the two atoms are neighbours of each other.
        std::swap(Atoms[a], Atoms[b]);
    };
    // Each hydrogen changes places with the last heavy atom behind it. C H O H becomes C O H H
    // after one exchange; the next hydrogen then lies behind the last heavy atom, and the loop
    // ends.
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        if (Atom(i).AtomicNumber != 1) continue;
        const int32_t j = lastHeavy();
        if (i >= j) break;
        exchange(i, j);
    }
    for (int32_t a = FirstAtom(m); a <= LastAtom(m); ++a) {
        AtomRecord& r = Atom(a);
        // The bond orders travel with their neighbours. BondTypes are not moved, since
        // WriteBondCodes writes them anew from the orders.
        for (bool moved = true; moved;) {
            moved = false;
            for (int k = 2; k <= r.NeighbourCount; ++k)
                if (r.Neighbours[k - 1] > r.Neighbours[k]) {
                    std::swap(r.Neighbours[k - 1], r.Neighbours[k]);
                    std::swap(r.BondOrders[k - 1], r.BondOrders[k]);
                    moved = true;
                }
        }
    }
}

namespace {
// Bond codes from the bond orders, and 6 for the bonds of nitro groups.
void WriteBondCodes(CBaseFunc& mol, uint8_t m)
{
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) {
        AtomRecord& r = mol.Atom(a);
        for (int k = 1; k <= r.NeighbourCount; ++k) r.BondTypes[k] = r.BondOrders[k];
    }
    // This needs a pass of its own: marking a nitrogen also writes into the record of its oxygen,
    // and a copy of the plain orders made later would wipe the 6 out.
    for (int32_t a = mol.FirstAtom(m); a <= mol.LastAtom(m); ++a) {
        AtomRecord& r = mol.Atom(a);
        if (r.AtomicNumber != 7 || r.NeighbourCount != 3) continue;
        const int sum = r.BondOrders[1] + r.BondOrders[2] + r.BondOrders[3];
        // A nitro group drawn N+(=O)O- has the codes of N(=O)=O: its N=O bond
        // is marked with its N-O- bond.
        int oxideSingles = 0, oxygenDoubles = 0;
        for (int k = 1; k <= 3; ++k) {
            const AtomRecord& o = mol.Atom(r.Neighbours[k]);
            if (r.BondOrders[k] == 1 && o.AtomType == 42) ++oxideSingles;
            if (r.BondOrders[k] == 2 && o.AtomicNumber == 8 && o.NeighbourCount == 1) ++oxygenDoubles;
        }
        const bool separatedNitro = sum == 4 && oxideSingles == 1 && oxygenDoubles == 1;
        for (int k = 1; k <= 3; ++k) {
            AtomRecord& o = mol.Atom(r.Neighbours[k]);
            // The orders 1, 2, 2 sum to 5 and both double bonds are marked; 1, 2, 1 with a type 42
            // oxygen sum to 4 and the =O and the -O are marked. With a carbon on the double bond,
            // C=N(-O)C, only the N-O bond becomes 6, so InNitroGroup counts one such bond and the
            // atoms keep their charge flags.
            const bool mark =
                (sum == 4 && r.BondOrders[k] == 1 && o.AtomType == 42) ||
                (sum == 5 && r.BondOrders[k] == 2 && o.AtomicNumber == 8) ||
                (separatedNitro && r.BondOrders[k] == 2 && o.AtomicNumber == 8 && o.NeighbourCount == 1);
            if (!mark) continue;
            r.BondTypes[k] = 6;
            // Both ends must carry the same code, because the code table reads a bond from either
            // atom.
            o.BondTypes[1] = 6;
        }
    }
}

bool PerceiveRings(CBaseFunc& mol, uint8_t m)
{
    // The global PerceiveAromaticity is switched on for this one call and off again before
    // returning. A result of false means that the ring search reported an overflow, and both
    // callers then give up with error set.
    uint8_t overflow = 0;
    PerceiveAromaticity = 1;
    mol.RingSystemCount = 0;
    mol.Analyza_najmensich_cyklov(m, overflow, 0);
    PerceiveAromaticity = 0;
    return overflow == 0;
}
} // namespace

void CBaseFunc::MolecularAtributes(uint8_t m, std::vector<uint8_t>& buffer, bool& error)
{
    error = false;
    // The buffer is only sized and cleared here; the results of this method are the counts and
    // bond codes stored in the object.
    buffer.assign(kCodeSize, 0);
    DoplnenieDvojitychVazieb(m, 0);
    // A molecule of one atom has no bonds, so neither bond codes nor rings are looked for.
    if (FirstAtom(m) == LastAtom(m)) {
        HeavyAtomCount = 1;
    } else {
        WriteBondCodes(*this, m);
        if (!PerceiveRings(*this, m)) {
            error = true;
            return;
        }
    }
    ChargedTypeCount = 0;
    for (int32_t a = FirstAtom(m); a <= LastAtom(m); ++a)
        if (IsChargedType(Atom(a).AtomType)) ++ChargedTypeCount;
}

int32_t CBaseFunc::NrHydrogenAtoms(uint8_t m) const
{
    int32_t hydrogens = 0;
    for (int32_t a = FirstAtom(m); a <= LastAtom(m); ++a)
        if (Atom(a).AtomType == 4) ++hydrogens;
    // Hydrogens present as atoms take precedence, and a single one is enough to skip the estimate.
    // Otherwise each atom adds its table entry less its neighbours: an entry of 4 with one
    // neighbour adds 3. An atom with more neighbours than its entry can make the sum negative,
    // which CanonicalCodeForMolecule tests for.
    if (hydrogens > 0) return hydrogens;
    int32_t implicit = 0;
    for (int32_t a = FirstAtom(m); a <= LastAtom(m); ++a)
        implicit += CoordinationTable[Atom(a).AtomType] - Atom(a).NeighbourCount;
    return implicit;
}

void CBaseFunc::CanonicalCodeForMolecule(uint8_t m, uint8_t mode, std::vector<uint8_t>& code, bool& error)
{
    // Error is set first and cleared only after the code has been copied, so any early return
    // reports a failure and leaves the code all zero.
    error = true;
    code.assign(kCodeSize, 0);
    DoplnenieDvojitychVazieb(m, mode);
    const int32_t first = FirstAtom(m);
    const int32_t atomCount = LastAtom(m) - first + 1;
    CodeTable t;
    auto allocate = [&](int size) {
        t.element.assign(size + 1, 0);
        t.degree.assign(size + 1, 0);
        t.chargeFlag.assign(size + 1, 0);
        t.ringSystemAtom.assign(size + 1, 0);
        t.neighbours.assign(size + 1, {});
        t.bondCodes.assign(size + 1, {});
    };
    int bondCount = 0;
    int ringClass23 = 0, ringClass25 = 0, ringClass26 = 0;
    std::vector<std::array<int, 2>> bonds;
    if (atomCount == 1) {
        allocate(1);
        t.n = 1;
        t.element[1] = Atom(first).AtomicNumber;
        CodeHydrogenCount = 0;
    } else {
        WriteBondCodes(*this, m);
        if (!PerceiveRings(*this, m)) return;
        // Counting stops at the first hydrogen, so the heavy atoms have to stand in front, as
        // Atomy_H_na_Koniec leaves them.
        int n = 0;
        while (n < atomCount && Atom(first + n).AtomicNumber != 1) ++n;
        if (n > kMaxCodeAtoms) return;
        allocate(n);
        t.n = n;
        for (int k = 1; k <= n; ++k) {
            const AtomRecord& r = Atom(first + k - 1);
            t.element[k] = r.AtomicNumber;
            for (int s = 1; s <= r.NeighbourCount; ++s) {
                const int32_t nb = r.Neighbours[s];
                // The list is ascending and hydrogens have the highest numbers, so no heavy
                // neighbour can follow the first hydrogen.
                if (Atom(nb).AtomicNumber == 1) break;
                const int rel = nb - first + 1;
                if (rel < 1 || rel > n) return;
                ++t.degree[k];
                t.neighbours[k][t.degree[k]] = rel;
                t.bondCodes[k][t.degree[k]] = r.BondTypes[s];
            }
        }
        CodeHydrogenCount = static_cast<int16_t>(atomCount - n);
        // Ring-system atoms: strip the chains hanging off the rings.
        if (RingCount > 0) {
            std::vector<int> remaining(n + 1);
            std::vector<int> removed;
            for (int a = 1; a <= n; ++a) {
                t.ringSystemAtom[a] = 1;
                remaining[a] = t.degree[a];
            }
            for (int a = 1; a <= n; ++a)
                if (t.degree[a] == 1) {
                    t.ringSystemAtom[a] = 0;
                    removed.push_back(a);
                }
            // A removed atom has a single neighbour, in slot 1, and that neighbour loses one of
            // its remaining bonds.
            for (int a : removed) --remaining[t.neighbours[a][1]];
            while (!removed.empty()) {
                // Decisions of one round use the counts from its start. For a ring atom R with the
                // chain B-C, C goes first, then B with one neighbour left; R drops from 3 to 2 and
                // stays. Atoms linking two rings also stay, since they keep two neighbours.
                const std::vector<int> start = remaining;
                std::vector<int> next;
                for (int a : removed)
                    for (int k = 1; k <= t.degree[a]; ++k) {
                        const int b = t.neighbours[a][k];
                        if (t.ringSystemAtom[b] && start[b] == 1) {
                            t.ringSystemAtom[b] = 0;
                            next.push_back(b);
                        }
                    }
                for (int b : next)
                    for (int k = 1; k <= t.degree[b]; ++k)
                        if (t.ringSystemAtom[t.neighbours[b][k]]) --remaining[t.neighbours[b][k]];
                removed = next;
            }
        }
        // Bond numbering and ring classes.
        std::vector<int> bondCodeOf;
        for (int a = 1; a <= n; ++a)
            for (int k = 1; k <= t.degree[a]; ++k)
                if (a < t.neighbours[a][k]) {
                    bonds.push_back({a, t.neighbours[a][k]});
                    bondCodeOf.push_back(t.bondCodes[a][k]);
                }
        bondCount = static_cast<int>(bonds.size());
        // The ring sets below hold bond numbers, so the count must fit their range.
        if (bondCount > kMaxCodeBonds) return;
        for (int r = 1; r <= RingCount; ++r) {
            // Rings[r] comes in as a set of atoms and is replaced by the set of its bonds, so the
            // atom set is copied first and this loop cannot be run twice on the same rings.
            const ByteSet ringAtoms = Rings[r];
            ByteSet ringBonds;
            bool allCarbon = true, all4 = true, rest5 = true, any5 = false;
            for (int b = 0; b < bondCount; ++b) {
                if (!ringAtoms.Contains(bonds[b][0]) || !ringAtoms.Contains(bonds[b][1])) continue;
                ringBonds.Include(b + 1);
                for (int x : bonds[b])
                    if (t.element[x] != 6) allCarbon = false;
                if (bondCodeOf[b] != 4) {
                    all4 = false;
                    if (bondCodeOf[b] == 5) any5 = true;
                    else rest5 = false;
                }
            }
            Rings[r] = ringBonds;
            // Three kinds of ring are counted: carbon only with all bonds coded 4, with another
            // element and all bonds coded 4, and with another element and a mix such as 4, 4, 5,
            // 4, 5. A bond of any other code keeps the ring out of all three.
            if (allCarbon) {
                if (all4) ++ringClass23;
            } else if (all4) {
                ++ringClass25;
            } else if (rest5 && any5) {
                ++ringClass26;
            }
        }
        if (n >= 2) {
            std::vector<int> sortedAtom, finalClass;
            Rank(t, bondCount, sortedAtom, finalClass);
            std::vector<int> newNumber(n + 1);
            // The numbering runs against the classes: with three atoms, class 3 becomes atom 1 and
            // class 1 becomes atom 3. As the classes are all different, no number is given twice.
            for (int p = 0; p < n; ++p) newNumber[sortedAtom[p]] = n + 1 - finalClass[p];
            CodeTable c;
            // The old table moves to c and t is built afresh in the new numbering; the ring-system
            // flags served the ranking and are not carried over.
            std::swap(c, t);
            allocate(n);
            t.n = n;
            ChargedTypeCount = 0;
            for (int k = 1; k <= n; ++k) {
                const int to = newNumber[k];
                std::vector<std::pair<int, int>> around;
                for (int s = 1; s <= c.degree[k]; ++s) around.push_back({newNumber[c.neighbours[k][s]], c.bondCodes[k][s]});
                std::sort(around.begin(), around.end());
                t.element[to] = c.element[k];
                t.degree[to] = c.degree[k];
                for (size_t s = 0; s < around.size(); ++s) {
                    t.neighbours[to][s + 1] = around[s].first;
                    t.bondCodes[to][s + 1] = around[s].second;
                }
                // The nitro test and the atom record both go by the old number k, so c is asked
                // and not the half-filled t.
                t.chargeFlag[to] = InNitroGroup(c, k) ? 0 : ChargeFlagOf(Atom(first + k - 1).AtomType);
                if (t.chargeFlag[to]) ++ChargedTypeCount;
            }
        }
    }
    // Composition.
    const int n = t.n;
    HeavyAtomCount = static_cast<int16_t>(n);
    // The first 30 bytes are counts and the lists follow. For C-C-O drawn with its six hydrogens
    // the oxygen becomes atom 1: byte 0 is 3, byte 1 is 2, byte 3 is 1, byte 9 is 6, bytes 11 and
    // 12 are 2, and then come 1, 2, 2, 3 for the bonds, 1 for the oxygen and 255.
    std::vector<uint8_t> out(30, 0);
    out[0] = static_cast<uint8_t>(n);
    std::vector<std::vector<int>> classLists(11);
    for (int a = 1; a <= n; ++a) {
        const int cls = ElementClassOf(t.element[a]);
        out[cls] = static_cast<uint8_t>(out[cls] + 1);
        classLists[cls].push_back(a);
    }
    // This byte is written before the implicit count is made, so it holds the hydrogens present as
    // atoms; the implicit number goes to CodeHydrogenCount only.
    out[9] = static_cast<uint8_t>(CodeHydrogenCount);
    if (CodeHydrogenCount == 0) {
        const int32_t implicit = NrHydrogenAtoms(m);
        if (implicit < 0) {
            // No dialog from inside the engine: the caller sees the message number.
            LastErrorCode = 29;
            return;
        }
        CodeHydrogenCount = static_cast<int16_t>(implicit);
    }
    if (n >= 2) {
        std::vector<std::vector<int>> lists(9);
        out[11] = static_cast<uint8_t>(bondCount);
        for (int a = 1; a <= n; ++a)
            for (int k = 1; k <= t.degree[a]; ++k) {
                const int b = t.neighbours[a][k];
                const int bc = t.bondCodes[a][k];
                // Each bond is taken from its lower atom, and a code outside 1 to 8 has neither a
                // counter nor a list. The ascending neighbour lists make the order of the pairs
                // follow from the numbering alone.
                if (a >= b || bc < 1 || bc > 8) continue;
                out[11 + bc] = static_cast<uint8_t>(out[11 + bc] + 1);
                lists[bc].push_back(a);
                lists[bc].push_back(b);
            }
        out[20] = RingSystemCount;
        out[21] = RingCount;
        out[23] = static_cast<uint8_t>(ringClass23);
        out[25] = static_cast<uint8_t>(ringClass25);
        out[26] = static_cast<uint8_t>(ringClass26);
        for (int bc = 1; bc <= 8; ++bc)
            for (int a : lists[bc]) out.push_back(static_cast<uint8_t>(a));
    }
    // Class 1 is skipped: a carbon is recognised by its number being in none of the element lists.
    for (int cls = 2; cls <= 8; ++cls)
        for (int a : classLists[cls]) out.push_back(static_cast<uint8_t>(a));
    if (ChargedTypeCount > 0) {
        out[28] = 1;
        // Atom numbers end at 99, so the marks 251, 252 and 255 cannot be mistaken for one.
        out.push_back(251);
        for (int a = 1; a <= n; ++a)
            if (t.chargeFlag[a]) {
                out.push_back(static_cast<uint8_t>(t.chargeFlag[a]));
                out.push_back(static_cast<uint8_t>(a));
            }
    }
    if (out[10] != 0) {
        out.push_back(252);
        for (int a = 1; a <= n; ++a)
            if (ElementClassOf(t.element[a]) == 10) {
                out.push_back(static_cast<uint8_t>(t.element[a]));
                out.push_back(static_cast<uint8_t>(a));
            }
    }
    out.push_back(255);
    // The length is tested before the copy, which would otherwise run past the end of the buffer.
    if (out.size() > kCodeSize) return;
    std::copy(out.begin(), out.end(), code.begin());
    error = false;
    DoplnenieDvojitychVazieb(m, mode);
}

} // namespace propengine
