// Which ring atoms of a partly saturated ring are saturated, which can carry
// added or indicated hydrogen, and how many non-cumulated double bonds the
// ring can hold at most.
#include <algorithm>

#include "naming/RingClassification.h"
#include "naming/RingNaming.h"

namespace tavlex {

namespace {

// Works out which atoms of one ring parent are saturated, where added or indicated hydrogen may
// sit, and how many double bonds the remaining atoms can hold. Bonds, elements and charge or
// valence codes are read from the shared engine state, while the answers go into sets and counters
// owned by the caller. NameHeteroMonocycle calls SaturatedPositions before it settles a numbering,
// then AddedHydrogenPositions, and hands the resulting set to MancudeCountOutside, which pairs up
// the leftover atoms through MancudeCount. The hydro prefixes come from comparing these results,
// so a change in one of them shifts the names.
bool IsAtomNumber(int a) { return a >= 1 && a <= kMaxAtoms; }

uint8_t ElementAt(int a) { return IsAtomNumber(a) ? Engine().AtomElement[size_t(a)] : 0; }
uint8_t CodeAt(int a) { return IsAtomNumber(a) ? Engine().AtomChargeValence[size_t(a)] : 0; }

bool OneOf(uint8_t e, std::initializer_list<uint8_t> list) {
    return std::find(list.begin(), list.end(), e) != list.end();
}

// B, N, P, As, Sb, Bi neutral or +1; Cl, Br, I of valence 3; Si, Ge, Sn, Pb +1.
bool ThreeBondAtom(int a) {
    // The code of the atom decides its group: phosphorus with code 0 or 1 is accepted here, with
    // code 5 it belongs to FourBondValence. The two tests do not overlap, so callers may try them
    // in either order.
    const uint8_t e = ElementAt(a), c = CodeAt(a);
    if (OneOf(e, {5, 7, 15, 33, 51, 83})) return c == 0 || c == 1;
    if (OneOf(e, {17, 35, 53})) return c == 3;
    if (OneOf(e, {14, 32, 50, 82})) return c == 1;
    return false;
}

// The valence of a four-or-more-bond atom, 0 for any other atom.
int FourBondValence(int a) {
    const uint8_t e = ElementAt(a), c = CodeAt(a);
    bool four = false;
    if (OneOf(e, {6, 14, 32, 50, 82})) four = c == 0;
    else if (OneOf(e, {16, 34, 52})) four = c == 4 || c == 6;
    else if (OneOf(e, {15, 33, 51, 83})) four = c == 5;
    else if (OneOf(e, {17, 35, 53})) four = c == 5 || c == 7;
    // Carbon has code 0 and gets its valence from the lower bound of 4, while sulfur with code 6
    // keeps 6. Callers read 0 as "not an atom of this kind".
    return four ? std::max<int>(c, 4) : 0;
}

bool FusedClass(const RingParent& p) {
    return p.ringClass == kDictionaryFused || p.ringClass == kFusedBicycle || p.ringClass == kFusedHeteroBicycle;
}

AtomSet ListSet(const AtomText& list) {
    AtomSet out;
    for (size_t i = 0; i < list.Size(); ++i)
        out.Add(list[i]);
    return out;
}

int ListNeighboursIn(int atom, const AtomText& list, const AtomSet& set) {
    int n = 0;
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i] != atom && set.Has(list[i]) && Bond(atom, list[i])) ++n;
    return n;
}

} // namespace

// The result is emptied before the set is read, so the two must be different objects. In two
// ortho-fused rings the two shared atoms have three neighbours inside and pass n > 2.
void BranchAtoms(AtomSet& result, const AtomSet& set) {
    result.Clear();
    for (int a = 1; a <= kMaxAtoms; ++a) {
        if (!set.Has(a)) continue;
        int n = 0;
        for (int b = 1; b <= kMaxAtoms; ++b)
            if (b != a && set.Has(b) && Bond(a, b)) ++n;
        if (n > 2) result.Add(a);
    }
}

// Looks for bond code 2 alone; a bond of code 7 or 8 does not count as a double bond here.
bool HasDoubleBondInto(int atom, const AtomSet& set) {
    for (int b = 1; b <= kMaxAtoms; ++b)
        if (b != atom && set.Has(b) && Bond(atom, b) == 2) return true;
    return false;
}

// v can drop below zero, which is harmless to the callers because they test it against an upper
// limit of 2. A carbon (4) with two single bonds into the set is left with 2.
void SubtractBondsInto(int& v, int atom, const AtomSet& set) {
    for (int b = 1; b <= kMaxAtoms; ++b)
        if (b != atom && set.Has(b)) v -= BondOrderOf(Bond(atom, b));
}

bool SaturatedPositions(const RingParent& parent, const AtomSet& s1, const AtomSet& s2, AtomSet& result,
                        const AtomSet& excluded, int link, const AtomSet& s3, const AtomSet& s4) {
    EngineState& s = Engine();
    result.Clear();
    const AtomText& list = parent.atomList;
    // A ring atom with two double bonds to other ring atoms has no place in a hydro name. The
    // check runs before anything is added, so on error 264 the result is empty.
    for (size_t i = 0; i < list.Size(); ++i) {
        int doubles = 0;
        for (size_t k = 0; k < list.Size(); ++k)
            if (k != i && Bond(list[i], list[k]) == 2) ++doubles;
        if (doubles > 1) {
            Fail(264);
            return false;
        }
    }
    AtomSet branch;
    if (FusedClass(parent)) {
        BranchAtoms(branch, s1);
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (excluded.Has(a)) branch.Remove(a);
    }
    for (size_t i = 0; i < list.Size(); ++i) {
        const int a = list[i];
        if (parent.junctionAtoms.Has(a) && FusedClass(parent)) continue;
        int n = 0;
        bool marked = false;
        for (int j = 1; j <= kMaxAtoms; ++j) {
            if (j == a) continue;
            const uint8_t code = Bond(a, j);
            if (!code) continue;
            const bool markedBond = code == 7 || code == 8;
            if (markedBond || j == link) marked = true;
            // Bonds are summed when they lead into the given sets or to link, or carry code 7 or
            // 8; other substituents leave n unchanged. A link of 0 matches nothing because j
            // starts at 1.
            if (s1.Has(j) || s2.Has(j) || s3.Has(j) || j == link || markedBond) n += BondOrderOf(code);
        }
        if (HasDoubleBondInto(a, s1)) continue;
        const bool inSets = s4.Has(a) || s3.Has(a) || branch.Has(a) || marked;
        if (ThreeBondAtom(a)) {
            const uint8_t e = ElementAt(a);
            if (n <= 2 || (s.GroupFlag && OneOf(e, {15, 33, 51, 83}) && s4.Has(a))) result.Add(a);
            continue;
        }
        if (!FourBondValence(a)) continue;
        const int e = CodeAt(a);
        bool take = false;
        // A ring CH2 has n = 2 and is taken outright. A carbon with one counted single-bonded
        // prefix has n = 3 and needs inSets, here through s4, while sulfur with code 6 is taken at
        // 3 or 4 without it.
        switch (n) {
        case 2: take = true; break;
        case 3: take = ((e == 0 || e == 1 || e == 4) && inSets) || e == 5 || e == 6 || e == 7; break;
        case 4: take = (e == 5 && inSets) || (s.GroupFlag && e == 4 && s4.Has(a)) || e == 6 || e == 7; break;
        case 5: take = (e == 6 && inSets) || e == 7; break;
        case 6: take = e == 7 && inSets; break;
        default: break;
        }
        if (take) result.Add(a);
    }
    // Excluded atoms are removed last, so they stay out even when a rule above accepted them.
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (excluded.Has(a)) result.Remove(a);
    return true;
}

void AddedHydrogenPositions(const RingParent& parent, int bondRef, int attachAtom, AtomSet& extra, AtomSet& result,
                            const AtomSet& r, const AtomSet& s3, const AtomSet& sa, const AtomSet& sb,
                            const AtomSet& ringSet, bool perAtomMode, bool skipAttachments, int anchor) {
    const EngineState& s = Engine();
    const AtomText& list = parent.atomList;
    const bool fused = FusedClass(parent);
    const AtomSet f = fused ? parent.junctionAtoms : AtomSet{};
    result.Clear();
    if (s.FusedResultKind != 11) result.Add(anchor);

    for (size_t i = 0; i < list.Size(); ++i) {
        const int a = list[i];
        const uint8_t e = ElementAt(a);
        // Such an atom, ring oxygen for example, has no bond to spare for a ring double bond and
        // so is listed at once. Sulfur, selenium and tellurium of code 3 or more are taken out
        // again just below.
        const bool kind = OneOf(e, {8, 9, 16, 34, 52, 80}) || (OneOf(e, {5, 17, 35, 53}) && CodeAt(a) == 1);
        if (kind && !f.Has(a) && !HasDoubleBondInto(a, ringSet)) result.Add(a);
    }
    for (size_t i = 0; i < list.Size(); ++i)
        if (OneOf(ElementAt(list[i]), {16, 34, 52}) && CodeAt(list[i]) >= 3) result.Remove(list[i]);

    AtomSet saOrSbOutside;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if ((sa.Has(a) || sb.Has(a)) && !ringSet.Has(a)) saOrSbOutside.Add(a);
    auto checkPosition = [&](int a) {
        if (!IsAtomNumber(a) || f.Has(a)) return;
        if (ThreeBondAtom(a)) {
            if (!HasDoubleBondInto(a, ringSet)) result.Add(a);
            return;
        }
        // v is what remains of the valence after bonds to fusion atoms and to sa or sb atoms
        // outside the ring. With 2 or less left, the ring's single bonds use it up. An attachment
        // carbon held by a double bond gives 4 - 2 = 2 and is listed.
        int v = FourBondValence(a);
        if (!v) return;
        if (!f.Empty()) SubtractBondsInto(v, a, f);
        SubtractBondsInto(v, a, saOrSbOutside);
        int vr = v;
        SubtractBondsInto(vr, a, r);
        if (v <= 2 || (a == attachAtom && v - bondRef <= 2) || (s3.Has(a) && vr <= 2)) result.Add(a);
    };
    if (!skipAttachments) {
        checkPosition(parent.chargedAtom);
        checkPosition(parent.attachmentAtom);
    }

    if (perAtomMode) {
        for (size_t i = 0; i < list.Size(); ++i) {
            const int a = list[i];
            if (f.Has(a)) continue;
            if (ThreeBondAtom(a)) {
                if (s3.Has(a) && !HasDoubleBondInto(a, ringSet)) result.Add(a);
            } else if (int v = FourBondValence(a)) {
                if (!f.Empty()) SubtractBondsInto(v, a, f);
                // A carbon with two single-bonded atoms of r is left with 4 - 1 - 1 = 2 and cannot
                // join a ring double bond; with one such atom 3 remain and it stays available.
                SubtractBondsInto(v, a, r);
                if (v <= 2) result.Add(a);
            }
        }
    } else if (IsAtomNumber(attachAtom) && !f.Has(attachAtom)) {
        if (int v = FourBondValence(attachAtom)) {
            if (!f.Empty()) SubtractBondsInto(v, attachAtom, f);
            if (v - bondRef <= 2) result.Add(attachAtom);
        } else if (ThreeBondAtom(attachAtom) && !HasDoubleBondInto(attachAtom, ringSet)) {
            result.Add(attachAtom);
        }
    }

    if (fused) {
        AtomSet branch;
        BranchAtoms(branch, ringSet);
        for (size_t i = 0; i < list.Size(); ++i) {
            const int a = list[i];
            if (!branch.Has(a) || f.Has(a)) continue;
            if (ThreeBondAtom(a)) {
                if (!HasDoubleBondInto(a, ringSet)) result.Add(a);
                continue;
            }
            const int v = FourBondValence(a);
            if (!v) continue;
            // When the ring neighbours alone equal the valence, no bond is free for a double bond.
            // Attached atoms are also accepted at one less, since the attachment uses the last
            // bond.
            int n = ListNeighboursIn(a, list, ListSet(list));
            if (s3.Has(a) || sa.Has(a) || sb.Has(a) || a == attachAtom) {
                if (a == attachAtom && bondRef == 2) ++n;
                if (s3.Has(a))
                    for (int j = 1; j <= kMaxAtoms; ++j)
                        if (r.Has(j) && Bond(a, j) > 1) ++n;
                if (n == v || n == v - 1) result.Add(a);
            } else if (n == v) {
                result.Add(a);
            }
        }
        for (size_t i = 0; i < list.Size() && !f.Empty(); ++i) {
            const int a = list[i];
            if (!ringSet.Has(a) || result.Has(a) || f.Has(a)) continue;
            int v = FourBondValence(a);
            if (!v) continue;
            SubtractBondsInto(v, a, f);
            if (v <= 2) result.Add(a);
        }
    }

    // An atom whose two ring neighbours are both listed has no partner for a double bond: C2 of
    // 1,3-dioxole sits between two oxygens and is added. The loop tests result and writes extra,
    // so one addition does not cause another. On return both sets hold the same atoms.
    extra = result;
    if (!result.EmptyOfAtoms()) {
        for (size_t i = 0; i < list.Size(); ++i) {
            const int a = list[i];
            if (result.Has(a) || f.Has(a)) continue;
            int inResult = 0;
            bool outside = false;
            for (int j = 1; j <= kMaxAtoms; ++j) {
                if (j == a || !Bond(a, j) || !ringSet.Has(j)) continue;
                if (result.Has(j))
                    ++inResult;
                else
                    outside = true;
            }
            if (inResult == 2 && (parent.ringClass == kSmallHeteroMonocycle || (fused && !outside))) extra.Add(a);
        }
    }
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (extra.Has(a)) result.Add(a);
}

// Pairs bonded atoms greedily in list order and uses up the set it is given. The count starts at 1
// for the pair that MancudeCountOutside has already removed, becomes 2 with p and c, and grows by
// one for each further pair. Mode 0 stops as soon as best is reached and reports best; other modes
// raise best to the largest count seen.
void MancudeCount(const AtomText& atoms, AtomSet& set, int mode, int& count, int& best) {
    for (size_t pos = 0; pos < atoms.Size() && !set.EmptyOfAtoms(); ++pos) {
        const int p = atoms[pos];
        if (!set.Has(p)) continue;
        set.Remove(p);
        int j = 1;
        for (size_t ci = 0; ci < atoms.Size(); ++ci) {
            const int c = atoms[ci];
            if (!set.Has(c) || !Bond(p, c)) continue;
            j = 2;
            AtomSet w = set;
            w.Remove(c);
            for (size_t oi = 0; oi < atoms.Size(); ++oi) {
                const int o = atoms[oi];
                if (!w.Has(o)) continue;
                w.Remove(o);
                for (size_t ki = 0; ki < atoms.Size(); ++ki) {
                    const int k = atoms[ki];
                    if (w.Has(k) && Bond(o, k)) {
                        ++j;
                        w.Remove(k);
                        break;
                    }
                }
            }
        }
        count = j;
        if (mode == 0) {
            if (j >= best) {
                count = best;
                return;
            }
        } else {
            best = std::max(best, j);
        }
    }
}

void MancudeCountOutside(const RingParent& parent, const AtomSet& d, const AtomSet& s, int& count) {
    count = 0;
    AtomSet t = s;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (parent.junctionAtoms.Has(a) && FusedClass(parent)) t.Remove(a);
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (d.Has(a)) t.Remove(a);
    const AtomText& list = parent.atomList;
    for (size_t i = 0; i < list.Size(); ++i) {
        const int r = list[i];
        if (!t.Has(r)) continue;
        for (size_t k = 0; k < list.Size(); ++k) {
            const int q = list[k];
            if (q == r || !t.Has(q) || !Bond(r, q)) continue;
            // Each bonded pair in turn is taken as the first double bond and the rest is paired by
            // MancudeCount, which keeps the maximum in count. For furan, C2 and C3 are removed, C4
            // and C5 give j = 2, so the count is 2. If just two atoms exist, rest is empty at once
            // and the count is set to 1.
            AtomSet rest = t;
            rest.Remove(q);
            rest.Remove(r);
            int found = 0;
            MancudeCount(list, rest, 1, found, count);
            if (rest.EmptyOfAtoms() && count == 0) count = 1;
        }
    }
}

} // namespace tavlex
