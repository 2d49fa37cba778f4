// Structure checks and atom removal.
#include "naming/StructureChecks.h"

#include <initializer_list>

namespace tavlex {

namespace {

struct Pattern {
    uint8_t singles, doubles, triples;
};

// Each table is an ordered list of "single double triple" counts; a rule with
// limit n accepts its first n entries.
constexpr const char* kBoron[] = {"200", "100", "300", "110", "010", "210", "020", "101", "001"};
// The order of entries carries meaning: limit 5 stops before "500" and limit 7 takes in "500" and
// "400". Inserting or moving an entry changes what each limit accepts.
constexpr const char* kCarbon[] = {"300", "200", "100", "110", "010", "500", "400", "000", "000"};
constexpr const char* kNitrogen[] = {"100", "200", "010", "300", "110", "001", "400",
                                     "210", "020", "101", "120", "011", "310", "500"};
constexpr const char* kOxygen[] = {"100", "200", "010", "300", "110", "001", "000", "000", "000"};
constexpr const char* kPhosphorus[] = {"300", "200", "100", "110", "010", "001", "500", "310", "120", "201",
                                       "011", "400", "210", "020", "101", "600", "410", "301", "220", "111"};
constexpr const char* kSulfur[] = {"100", "200", "010", "400", "210", "020", "300", "110", "001", "500",
                                   "310", "120", "101", "201", "101", "600", "410", "220", "030", "301"};
constexpr const char* kHalogen[] = {"200", "100", "400", "300", "210", "110", "010", "600", "500", "410",
                                    "310", "220", "120", "020", "700", "510", "320", "130", "030", "000"};
constexpr const char* kMercury[] = {"100", "200", "010", "300", "110", "000", "000", "000", "000"};

// Each character holds one count, so a count above 9 matches no pattern.
bool Matches(const char* text, int s, int d, int t) {
    return text[0] - '0' == s && text[1] - '0' == d && text[2] - '0' == t;
}

template <size_t N> bool InFirst(const char* const (&table)[N], size_t limit, int s, int d, int t) {
    for (size_t i = 0; i < limit && i < N; ++i)
        if (Matches(table[i], s, d, t)) return true;
    return false;
}

bool IsAny(uint8_t element, std::initializer_list<uint8_t> elements) {
    for (uint8_t e : elements)
        if (e == element) return true;
    return false;
}

bool IsGroup14(uint8_t e) {
    return IsAny(e, {6, 14, 32, 50, 82});
}
// Nitrogen is left out because it has its own table; oxygen and fluorine are missing from the next
// two groups for the same kind of reason.
bool IsGroup15(uint8_t e) {
    return IsAny(e, {15, 33, 51, 83});
}
bool IsGroup16(uint8_t e) {
    return IsAny(e, {16, 34, 52});
}
bool IsHalogen(uint8_t e) {
    return IsAny(e, {17, 35, 53});
}

struct Counts {
    int singles = 0, doubles = 0, triples = 0;
};

// Only orders 1 to 3 are counted. Hydrogens that are atoms of the structure count as ordinary
// single bonds, while implicit ones are added by PatternsPass.
Counts RowCounts(int atom) {
    const EngineState& st = Engine();
    Counts c;
    for (int j = 1; j <= st.AtomCount; ++j) {
        switch (BondOrderOf(Bond(atom, j))) {
        case 1:
            ++c.singles;
            break;
        case 2:
            ++c.doubles;
            break;
        case 3:
            ++c.triples;
            break;
        default:
            break;
        }
    }
    return c;
}

int RowOrderSum(int atom) {
    const EngineState& st = Engine();
    int sum = 0;
    for (int j = 1; j <= st.AtomCount; ++j)
        sum += BondOrderOf(Bond(atom, j));
    return sum;
}

bool PatternsPass(const AtomBytes* hydrogens) {
    const EngineState& st = Engine();
    for (int k = 1; k <= st.AtomCount; ++k) {
        Counts c = RowCounts(k);
        // 99 means that no hydrogen count was given. A neutral nitrogen with one drawn bond and
        // two implicit hydrogens is tested as "300".
        if (hydrogens && (*hydrogens)[k] != 99) c.singles += (*hydrogens)[k];
        if (!BondPatternAllowed(st.AtomElement[k], st.AtomChargeValence[k], c.singles, c.doubles,
                                c.triples)) {
            Fail(263);
            return false;
        }
    }
    return true;
}

bool HasValenceCodes(uint8_t e) {
    return IsGroup15(e) || IsGroup16(e) || IsHalogen(e);
}

} // namespace

// The order of the first tests matters. An atom without bonds passes for every element, and
// fluorine is held to one single bond before the code is looked at.
bool BondPatternAllowed(uint8_t element, uint8_t code, int s, int d, int t) {
    if (s == 0 && d == 0 && t == 0) return true;
    if (element == 9) return Matches("100", s, d, t);
    // Codes above 2 are not the plain charge codes 1 and 2 and skip the tables, so an atom given a
    // valence code is no longer checked against a pattern.
    if (code > 2) return true;
    if (element == 5) {
        if (code == 0) return InFirst(kBoron, 6, s, d, t) || Matches("310", s, d, t);
        if (code == 1) return InFirst(kBoron, 2, s, d, t);
        return InFirst(kBoron, 9, s, d, t) || Matches("400", s, d, t);
    }
    if (IsGroup14(element)) {
        // Neutral atoms of this group are limited by their bond order sum: one single and one
        // triple bond make 4 and pass, one single and two double bonds make 5 and fail.
        if (code == 0) return s + 2 * d + 3 * t <= 4;
        if (code == 1) return InFirst(kCarbon, 7, s, d, t);
        return InFirst(kCarbon, 5, s, d, t) || Matches("001", s, d, t);
    }
    if (element == 7) {
        // A neutral nitrogen with four single bonds is not a real structure
        // (its name would be confidently wrong): refused.
        if (code == 0) return InFirst(kNitrogen, 14, s, d, t) && !Matches("400", s, d, t);
        if (code == 1) return InFirst(kNitrogen, 10, s, d, t);
        return InFirst(kNitrogen, 3, s, d, t);
    }
    if (element == 8) {
        if (code == 0) return InFirst(kOxygen, 3, s, d, t);
        if (code == 1) return InFirst(kOxygen, 6, s, d, t);
        return Matches("100", s, d, t);
    }
    // The last five patterns, from "600" on, are open only to charged atoms.
    if (IsGroup15(element)) return InFirst(kPhosphorus, code == 0 ? 15 : 20, s, d, t);
    if (IsGroup16(element)) {
        if (code == 0) return InFirst(kSulfur, 20, s, d, t);
        if (code == 1) return InFirst(kSulfur, 15, s, d, t);
        return Matches("100", s, d, t);
    }
    // With code 2 only a halogen without bonds is accepted, by the first test of this function.
    if (IsHalogen(element)) return code != 2 && InFirst(kHalogen, 20, s, d, t);
    if (element == 80) {
        if (code == 0) return InFirst(kMercury, 3, s, d, t);
        if (code == 1) return Matches("100", s, d, t);
        return InFirst(kMercury, 5, s, d, t);
    }
    // Elements without a table pass here; CheckElementsAndCharges is what refuses those outside
    // the nameable set.
    return true;
}

// Sums between two valences are rounded up to the next one: phosphorus with 4 gives 5, sulfur with
// 3 gives 4 and with 5 gives 6, chlorine with 2 gives 3. Halogen sums outside 2 to 7 give 0.
uint8_t ValenceCodeFromBondSum(uint8_t element, int sum) {
    if (IsGroup15(element)) {
        if (sum <= 3) return 0;
        return uint8_t(sum == 4 ? 5 : sum);
    }
    if (IsGroup16(element)) {
        if (sum <= 2) return 0;
        if (sum == 3) return 4;
        if (sum == 5) return 6;
        return uint8_t(sum);
    }
    if (IsHalogen(element)) {
        if (sum == 2 || sum == 3) return 3;
        if (sum == 4 || sum == 5) return 5;
        if (sum == 6 || sum == 7) return 7;
        return 0;
    }
    return 0;
}

bool CheckBondPatterns() {
    return PatternsPass(nullptr);
}

bool CheckNotationPatterns(const AtomBytes& hydrogens, const AtomBytes& valences) {
    // The patterns must be checked before the loop below sets valence codes, since codes above 2
    // would make BondPatternAllowed skip the tables. On failure no code has been changed.
    if (!PatternsPass(&hydrogens)) return false;
    EngineState& st = Engine();
    for (int k = 1; k <= st.AtomCount; ++k) {
        // Atoms that already carry a charge or valence code keep it.
        if (!HasValenceCodes(st.AtomElement[k]) || st.AtomChargeValence[k] != 0) continue;
        // A valence stated in the notation wins over the bond sum. The 99 for "none" falls outside
        // this range and so leads to the sum.
        if (valences[k] >= 3 && valences[k] <= 7) {
            st.AtomChargeValence[k] = valences[k];
        } else {
            // 99 must count as zero hydrogens here, or it would swamp the sum. Sulfur with one
            // double bond, one single bond and one hydrogen sums to 4 and gets code 4.
            const int h = hydrogens[k] == 99 ? 0 : hydrogens[k];
            st.AtomChargeValence[k] = ValenceCodeFromBondSum(st.AtomElement[k], RowOrderSum(k) + h);
        }
    }
    return true;
}

bool InOrganicRange(uint8_t element) {
    static constexpr uint8_t kAllowed[] = {1,  5,  6,  7,  8,  9,  14, 15, 16, 17, 32,
                                           33, 34, 35, 50, 51, 52, 53, 80, 82, 83};
    for (uint8_t e : kAllowed)
        if (e == element) return true;
    return false;
}

bool CheckElementsAndCharges() {
    EngineState& st = Engine();
    int charged = 0;
    for (int k = 1; k <= st.AtomCount; ++k) {
        if (!InOrganicRange(st.AtomElement[k])) {
            Fail(210);
            return false;
        }
        if (st.AtomChargeRead[k] > 2) {
            Fail(214);
            return false;
        }
        if (st.AtomChargeValence[k] == 1 || st.AtomChargeValence[k] == 2) ++charged;
    }
    // ChargedAtom is cleared only when one of the first two pair flags is set and no atom has
    // charge code 1 or 2; otherwise it keeps its value.
    if ((st.PairFlags[0] || st.PairFlags[1]) && charged == 0) st.ChargedAtom = 0;
    return true;
}

// New numbers are fixed first and the data is moved afterwards, because the hydrogen counts need
// the old elements and bonds. With atom 2 of four removed, atoms 1, 3 and 4 become 1, 2 and 3.
void RemoveHydrogens(const AtomSet& set) {
    EngineState& st = Engine();
    const int n = st.AtomCount;
    st.HydrogenTally.fill(0);
    AtomBytes newNumber{};
    int kept = 0;
    for (int k = 1; k <= n; ++k) {
        // Besides hydrogens this drops atoms whose element is 0.
        if (st.AtomElement[k] <= 1 || set.Has(k)) continue;
        newNumber[k] = uint8_t(++kept);
        int hydrogens = 0;
        // A bonded hydrogen is tallied even when it is itself in the set.
        for (int j = 1; j <= n; ++j)
            if (Bond(k, j) && st.AtomElement[j] == 1) ++hydrogens;
        st.HydrogenTally[kept] = uint8_t(hydrogens);
        // Records the number the atom had just before this call, so a second removal stores the
        // numbers left by the first.
        st.InputAtomNumber[kept] = uint8_t(k);
    }
    // Ascending order is required: a new number is never above the old one, so each slot is read
    // before anything is written over it.
    for (int k = 1; k <= n; ++k) {
        const int to = newNumber[k];
        if (!to) continue;
        st.AtomElement[to] = st.AtomElement[k];
        st.AtomChargeValence[to] = st.AtomChargeValence[k];
        st.AtomChargeRead[to] = st.AtomChargeRead[k];
        st.CentreDescriptor[to] = st.CentreDescriptor[k];
        st.DoubleBondDescriptor[to] = st.DoubleBondDescriptor[k];
    }
    if (st.BondMatrix) {
        // Rows, then columns; kept atoms only move down, so in place is safe.
        for (int i = 1; i <= n; ++i) {
            if (!newNumber[i]) continue;
            for (int j = 1; j <= n; ++j)
                st.BondMatrix[size_t(newNumber[i] - 1) * kMaxAtoms + (j - 1)] =
                    st.BondMatrix[size_t(i - 1) * kMaxAtoms + (j - 1)];
        }
        // The rows already have their new numbers here while the columns still have the old ones,
        // hence the different bounds.
        for (int i = 1; i <= kept; ++i)
            for (int j = 1; j <= n; ++j) {
                if (!newNumber[j]) continue;
                st.BondMatrix[size_t(i - 1) * kMaxAtoms + (newNumber[j] - 1)] =
                    st.BondMatrix[size_t(i - 1) * kMaxAtoms + (j - 1)];
            }
        // Cells of the removed atoms are cleared.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (i > kept || j > kept) st.BondMatrix[size_t(i - 1) * kMaxAtoms + (j - 1)] = 0;
    }
    // Slots past the new count are zeroed because loops such as those in RingDoubleBonds and
    // ResetDescriptorMarks run to kMaxAtoms, not to AtomCount.
    for (int k = kept + 1; k <= n; ++k) {
        st.AtomElement[k] = 0;
        st.AtomChargeValence[k] = 0;
        st.AtomChargeRead[k] = 0;
        st.CentreDescriptor[k] = 0;
        st.DoubleBondDescriptor[k] = 0;
    }
    st.AtomCount = uint8_t(kept);
}

// Codes 8 to 10 count as positive and 11 to 14 as negative, like 1 and 2. Codes 3 to 7, which
// serve as valences, give no sign and the search goes on.
uint8_t ComputeChargeSign() {
    const EngineState& st = Engine();
    for (int k = 1; k <= st.AtomCount; ++k) {
        const uint8_t c = st.AtomChargeValence[k];
        if (c == 1 || (c >= 8 && c <= 10)) return 1;
        if (c == 2 || (c >= 11 && c <= 14)) return 2;
    }
    return 0;
}

// True is the failing result here, the reverse of the other checks. Groups of a class other than
// 2, or without attachments, give false at once.
bool CheckOniumGroup(const GroupRecord& group) {
    const EngineState& st = Engine();
    if (group.groupClass != 2 || group.attachmentCount == 0) return false;
    auto chalcogen = [&](int a) { return IsAny(st.AtomElement[a], {8, 16, 34, 52}); };
    auto acyclic = [&](int a) { return !st.RingAtoms.Has(a); };
    // At most seven attachments and eleven atoms are examined, however high the record's own
    // counts are.
    const int attachments = group.attachmentCount < 7 ? group.attachmentCount : 7;
    const int atoms = group.atomCount < 11 ? group.atomCount : 11;
    for (int i = 0; i < attachments; ++i) {
        const int c = group.attachments[i];
        if (st.AtomElement[c] != 6 || !acyclic(c)) continue;
        for (int k = 0; k < atoms; ++k) {
            const int a = group.atoms[k];
            if (Bond(a, c) != 1 || !chalcogen(a)) continue;
            // The partner is sought among all atoms of the structure, so it need not belong to the
            // group.
            for (int x = 1; x <= st.AtomCount; ++x) {
                if (Bond(c, x) == 2 && acyclic(x) && IsAny(st.AtomElement[x], {7, 8, 16, 34, 52})) {
                    Fail(270);
                    return true;
                }
            }
        }
    }
    return false;
}

// Works on the arrays passed in rather than on the engine's own, and leaves other codes alone.
// Without this reset, the descriptor blocks of a further naming pass over the same marks would
// come out empty.
void ResetDescriptorMarks(AtomBytes& centres, AtomBytes& doubleBonds) {
    for (int k = 1; k <= kMaxAtoms; ++k) {
        if (centres[k] == 11) centres[k] = 1;
        if (centres[k] == 22) centres[k] = 2;
        if (doubleBonds[k] == 100) doubleBonds[k] = 10;
        if (doubleBonds[k] == 180) doubleBonds[k] = 18;
    }
}

} // namespace tavlex
