// Stereo elements: reading tetrahedral centres and double bonds from a
// drawing or from 3-D coordinates.
#include "perception/kvStereo.h"

#include "core/kvCTab.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "core/kvAngle.h"
#include "core/kvNeighbourFan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kStereoCarbon = 6, kNitrogen = 7, kPhosphorus = 15, kSulfur = 16, kArsenic = 33;

// Exchanges codes 1 and 2. Both callers have just set the code to one of the two, so 0 and 3 do
// not reach it.
int Flipped(int code) {
    return code == 1 ? 2 : 1;
}

// GetCTab is not a const method, hence the cast. The result can be null: constructors and Perceive
// test it, and the helpers that run after them rely on that test.
const kvCTab* TableOf(const kvMolecule* molecule) {
    return const_cast<kvMolecule*>(molecule)->GetCTab(kvErr_Discard);
}

kvPoint3 Offset3(const kvMolecule* m, int16_t from, int16_t to) {
    return m->AtomPosition3D(to) - m->AtomPosition3D(from);
}

// Returns false and leaves v unscaled when it is too short to have a direction, so callers can
// give up before dividing by zero.
bool UnitOrFail(kvPoint3& v) {
    const double len = v.Length();
    if (len < 1e-30) return false;
    v.ScaleInPlace(1.0 / len);
    return true;
}

bool IsPlainHydrogen(const kvAtom* a) {
    return a->GetType() == 1 && a->GetMass() == 0 && a->GetCharge() == 0 && a->GetRadical() == 0;
}

} // namespace

// Codes 1 and 2 are the two handed readings; 0 (no centre) and 3 (a centre without a settled
// reading) give false.
bool kvStereo_IsTetrahedralType(int code) {
    return code == 1 || code == 2;
}

// --- kvWedgeEnvironment --------------------------------------------------------------

kvWedgeEnvironment::kvWedgeEnvironment(const kvMolecule* mol, int16_t c, int32_t v)
    : centre(c), molecule(mol), ctab(TableOf(mol)), value(v) {
    if (!ctab) return;
    for (int j = 0; j < ctab->NumNeighbours(c); ++j) {
        const int16_t w = ctab->NeighbourAtom(c, j);
        const kvBond* bond = mol->GetBond(ctab->NeighbourBond(c, j));
        const int code = bond->GetGStereo();
        if (code == 0 || code == 8 || code == 9) continue;
        // An "either" bond is not up or down. It sets a flag and stays out of the neighbour sets;
        // PerceiveFrom2D weighs it later.
        if (code == 3) {
            hasEither = true;
            continue;
        }
        bool up = false, narrowAtCentre = true, shaped = false;
        // Wedge-shaped codes have their narrow end at the bond's first atom, so the stored atom
        // order decides which of the two atoms the mark belongs to.
        if (code == 1 || code == 6 || code == 2) {
            up = code != 2;
            narrowAtCentre = bond->GetAtom1() == c;
            shaped = true;
            // A code 2 bond whose narrow end is at a neighbour with fewer than three neighbours is
            // read as starting at the centre. It therefore stays "down" instead of being turned
            // round below, and is not counted as wedge-shaped.
            if (code == 2 && bond->GetAtom1() == w && ctab->NumNeighbours(w) < 3) {
                narrowAtCentre = true;
                shaped = false;
            }
        } else if (code == 5) {
            up = true;
        } else if (code != 4 && code != 7) {
            continue;
        }
        stereoNeighbours.Add(w);
        if (shaped) wedgeShaped.Add(w);
        if (narrowAtCentre) {
            this->narrowAtCentre.Add(w);
        } else {
            narrowAtNeighbour.Add(w);
            // Seen from the wide end, the direction is reversed. A code 1 bond drawn from w to the
            // centre is up for w, so w lands in downNeighbours here.
            up = !up;
        }
        (up ? upNeighbours : downNeighbours).Add(w);
    }
}

// --- kvStereo_Base --------------------------------------------------------------------

kvStereo_Base::kvStereo_Base(const kvStereo_Base& o)
    : problem(o.problem), index(o.index), code(o.code), molecule(o.molecule), ringInfo(o.ringInfo) {
    std::copy(o.slots, o.slots + 4, slots);
}

kvStereo_Base& kvStereo_Base::operator=(const kvStereo_Base& o) {
    std::copy(o.slots, o.slots + 4, slots);
    problem = o.problem;
    index = o.index;
    code = o.code;
    molecule = o.molecule;
    ringInfo = o.ringInfo;
    return *this;
}

kvStereo_Base::~kvStereo_Base() = default;

// Goes through SwapSlots so that the code follows the new slot order. An atom in none of the slots
// leaves the element as it is.
void kvStereo_Base::MoveAtomTo(int position, int16_t atom) {
    for (int i = 0; i < 4; ++i) {
        if (slots[i] == atom) {
            SwapSlots(position, i);
            return;
        }
    }
}

// --- kvStereo_sp3 ----------------------------------------------------------------------

kvStereo_sp3::kvStereo_sp3(const kvMolecule* mol, int16_t atom, const kvRingInfo* rings) {
    // Reads the code from the structure. The fields must be set before Perceive, which works from
    // them alone.
    molecule = mol;
    index = atom;
    ringInfo = rings;
    Perceive();
}

// Takes the code as given instead of perceiving it. It refers to the neighbours in table order,
// not the ascending atom order that Perceive sets up.
kvStereo_sp3::kvStereo_sp3(const kvMolecule* mol, int16_t atom, int c) {
    molecule = mol;
    index = atom;
    code = c;
    const kvCTab* ctab = TableOf(mol);
    if (!ctab) return;
    const int n = ctab->NumNeighbours(atom);
    for (int i = 0; i < 3 && i < n; ++i)
        slots[i] = ctab->NeighbourAtom(atom, i);
    // The last slot is filled for exactly four neighbours; with three it keeps its initial value
    // for the implicit ligand.
    if (n == 4) slots[3] = ctab->NeighbourAtom(atom, 3);
}

// Copies share one wedge environment through the shared pointer, so it is not computed again for a
// copy.
kvStereo_sp3::kvStereo_sp3(const kvStereo_sp3& other) : kvStereo_Base(other), wedges(other.wedges) {}

kvStereo_sp3::~kvStereo_sp3() = default;

// Exchanging two ligands mirrors the description, so the code changes with the slots. Slots {4, 7,
// 9, -1} with code 1 become {-1, 7, 9, 4} with code 2 after SwapSlots(0, 3): the same centre,
// written differently.
void kvStereo_sp3::SwapSlots(int i, int j) {
    if (i == j) return;
    std::swap(slots[i], slots[j]);
    code = code == 1 ? 2 : 1;
}

// Built at the first request and kept. Changes made to the molecule's wedges after that are not
// seen by this object.
kvWedgeEnvironment& kvStereo_sp3::Wedges() {
    if (!wedges) wedges = std::make_shared<kvWedgeEnvironment>(molecule, index, 0);
    return *wedges;
}

// Finds the wedge code, 1 or 2, that a bond from the centre to neighbour needs to express the
// stored code with mol's coordinates. The neighbour must be in a slot, and an empty slot must be
// the last one, because slots 1 and 2 are looked up unchecked. The call may reorder the slots and
// change the code with them.
int kvStereo_sp3::WedgeCodeFor(const kvMolecule* mol, int16_t neighbour) {
    MoveAtomTo(0, neighbour);
    const kvPoint2 c = mol->AtomPos(index);
    auto dir = [&](int s) {
        const kvPoint2 p = mol->AtomPos(slots[s]) - c;
        return kvDirection(p.y, p.x);
    };
    const double d1 = dir(1);
    const double m = kvAngle::Difference(dir(2), d1);
    bool flag;
    if (slots[3] < 0)
        flag = kvRadToDegRounded(m) < 181;
    else
        flag = kvAngle::Difference(dir(3), d1) > m;
    // flag tells whether slots 1, 2 and 3 follow one another in increasing angle. With slot 2 at
    // 120 degrees and slot 3 at 240 degrees from slot 1, flag is true: code 1 then gives wedge 2,
    // and code 2 gives wedge 1.
    return flag != (code == 2) ? 2 : 1;
}

// Sets the code in stages: 0 while the atom may still be ruled out as a centre, 3 once it
// qualifies, and 1 or 2 when the geometry can be read. A return after code = 3 without a reading
// thus means "centre, configuration unknown".
void kvStereo_sp3::Perceive() {
    code = 0;
    const kvCTab* ctab = TableOf(molecule);
    if (!ctab || index < 0 || index >= ctab->NumAtoms()) return;
    const int n = ctab->NumNeighbours(index);
    const int himpl = ctab->NumImplicitHydrogens(index);
    const int hexpl = ctab->NumExplicitHydrogens(index);
    if (n < 3 || n + himpl > 4) return;
    // Two implicit hydrogens are identical ligands and rule the centre out. Explicit ones are
    // compared by mass: two of mass 0 end the search, while masses 0 and 2 count as different. The
    // range test also keeps the index inside seen.
    if (hexpl + himpl > 1) {
        if (himpl > 1) return;
        bool seen[4] = {};
        for (int j = 0; j < n; ++j) {
            const kvAtom* h = molecule->GetAtom(ctab->NeighbourAtom(index, j));
            if (h->GetType() != 1 || h->GetMass() < 0 || h->GetMass() > 3) continue;
            if (seen[h->GetMass()]) return;
            seen[h->GetMass()] = true;
        }
    }
    bool hasMultiple = false, hasStereoBond = false;
    for (int j = 0; j < n; ++j) {
        const kvBond* b = molecule->GetBond(ctab->NeighbourBond(index, j));
        if (b->GetOrder() == 2 || b->GetOrder() == 6) hasMultiple = true;
        const int g = b->GetGStereo();
        if (g == 1 || g == 2 || (g >= 4 && g <= 7)) hasStereoBond = true;
    }
    const int type = molecule->GetAtom(index)->GetType();
    // A carbon or nitrogen with a multiple bond leaves with code 0. Phosphorus and sulfur, among
    // others, go on, since they can be tetrahedral with one.
    if (hasMultiple && (type == kStereoCarbon || type == kNitrogen)) return;
    code = 3;
    if (!molecule->HasZCoords() && !hasStereoBond) return;
    if (!PassesElementRules(hasMultiple)) return;
    for (int j = 0; j < 4; ++j)
        slots[j] = j < n ? ctab->NeighbourAtom(index, j) : int16_t(-1);
    // The code is defined against ascending atom indices. With three neighbours the -1 lies
    // outside the sorted range and so stays in the last slot.
    std::sort(slots, slots + std::min(n, 4));
    if (molecule->HasZCoords())
        PerceiveFrom3D();
    else
        PerceiveFrom2D();
}

// Perceive has already ensured three or four neighbours and a total of at most four. Four ligands
// pass almost freely; three need an element that holds a pyramid or, as for carbon, a ligand that
// is taken as implied. A refusal leaves the code at 3.
bool kvStereo_sp3::PassesElementRules(bool hasMultiple) {
    const kvCTab* ctab = TableOf(molecule);
    const int n = ctab->NumNeighbours(index);
    const int total = n + ctab->NumImplicitHydrogens(index);
    const kvAtom* atom = molecule->GetAtom(index);
    const int type = atom->GetType();
    if (total == 4) return !(type == kNitrogen && hasMultiple);
    if (total != 3 || n != 3) return false;
    if (type == kPhosphorus || type == kArsenic) return true;
    if (type == kNitrogen) {
        // Three-connected nitrogen normally inverts too easily to hold a configuration; a
        // bridgehead is locked by its rings. Without ring information the nitrogen is refused.
        if (!ringInfo || !ringInfo->BridgeheadAtoms().Contains(index)) return false;
    } else if (type == kSulfur) {
        if (!hasMultiple) return false;
    } else {
        if (hasMultiple) return false;
        const int charge = atom->GetCharge();
        if (type != kStereoCarbon && !kvGlobals::Instance().PseudoElements.Contains(type) && charge != 4095 &&
            charge != 4094)
            return false;
    }
    // In a fragment drawing, a three-neighbour atom needs at least one stereo bond with its narrow
    // end here; a mark that belongs to a neighbour is not enough.
    if (molecule->IsFragment() && !molecule->HasZCoords() && Wedges().narrowAtCentre.IsEmpty()) return false;
    return true;
}

namespace {

// Places the implicit hydrogen of a three-neighbour centre into the fan.
bool PlaceImplicitHydrogen(kvNeighbourFan& fan, const kvWedgeEnvironment& env, bool wideSector) {
    kvSet considered =
        (wideSector ? env.narrowAtCentre : env.stereoNeighbours) & (env.upNeighbours | env.downNeighbours);
    const kvSet up = considered & env.upNeighbours;
    struct Gap {
        int c, width, mask;
        bool both;
    };
    std::array<Gap, 3> gaps{};
    size_t count = 0;
    for (int c = 0; c < 3; ++c) {
        const int16_t p = int16_t(fan.AtomAt(c)), q = int16_t(fan.AtomAt(c + 1));
        const int w = kvRadToDegRounded(fan.SweepAt(c, (c + 1) % 3, false));
        // The mask records which fan places bordering the sector carry a stereo bond. If just the
        // neighbour at place 1 is marked, sectors 0 and 1 both get mask 2, which the acceptance
        // test below uses.
        const int mask =
            (considered.Contains(p) ? 1 << c : 0) | (considered.Contains(q) ? 1 << ((c + 1) % 3) : 0);
        const bool both = considered.Contains(p) && considered.Contains(q);
        // A sector beyond 180 degrees means that the three bonds lie in one half-plane. The
        // hydrogen then belongs there whatever the marks say, so earlier candidates are dropped.
        if (w > 180) {
            gaps[0] = Gap{c, w, mask, both};
            count = 1;
            break;
        }
        if (mask == 0) continue;
        // Up and down neighbours side by side already alternate; a hydrogen between them would
        // break the alternation that PerceiveFrom2D checks.
        if (both && up.Contains(p) != up.Contains(q)) continue;
        if (w > 10) gaps[count++] = Gap{c, w, mask, both};
    }
    std::stable_sort(gaps.begin(), gaps.begin() + std::ptrdiff_t(count), [](const Gap& a, const Gap& b) {
        if (a.both != b.both) return a.both;
        return a.width > b.width;
    });
    if (count > 1 && gaps[0].both) count = 1;
    bool accepted = false;
    if (count == 1) accepted = gaps[0].width >= 30;
    // Equal masks mean one marked neighbour W between a and b. Hydrogen on either side gives,
    // starting from W, the order b, a, H or H, b, a, which is the same cycle, so the choice is
    // free. Different masks need a clear winner: 150 against 100 degrees is accepted, 130 against
    // 110 is not.
    if (count == 2) accepted = gaps[0].width - gaps[1].width >= 45 || gaps[0].mask == gaps[1].mask;
    if (!accepted) return false;
    fan.InsertVirtual(gaps[0].c, (gaps[0].c + 1) % 3, -1);
    return true;
}

} // namespace

void kvStereo_sp3::PerceiveFrom2D() {
    const kvWedgeEnvironment& env = Wedges();
    if (env.stereoNeighbours.IsEmpty()) return;
    // An "either" bond leaves the code at 3 unless a true wedge also starts at the centre, which
    // then takes precedence.
    if (env.hasEither && !env.narrowAtCentre.Intersects(env.wedgeShaped)) return;
    const kvCTab* ctab = TableOf(molecule);
    kvNeighbourFan fan;
    const kvPoint2 c = molecule->AtomPos(index);
    for (int j = 0; j < ctab->NumNeighbours(index); ++j) {
        const int16_t w = ctab->NeighbourAtom(index, j);
        fan.Append(w, molecule->AtomPos(w) - c);
    }
    fan.Sort(index, 1);
    bool wideSector = false;
    kvSet considered = env.stereoNeighbours;
    // With one mark from the centre and one from a neighbour, a sector above 220 degrees makes the
    // centre's own mark the sole evidence. wideSector passes the same choice on to
    // PlaceImplicitHydrogen.
    if (env.narrowAtCentre.Count() == 1 && env.narrowAtNeighbour.Count() == 1 &&
        fan.SectorAt(fan.IndexOf(env.narrowAtCentre.FirstMember())) > kvDegreesToRadians(220)) {
        considered = env.narrowAtCentre;
        wideSector = true;
    }
    const kvSet up = considered & env.upNeighbours;
    const kvSet down = considered & env.downNeighbours;
    bool opposedRepair = false;
    if (fan.Count() == 3) {
        int inUp = 0, inDown = 0;
        for (int i = 0; i < 3; ++i) {
            inUp += up.Contains(fan.AtomAt(i));
            inDown += down.Contains(fan.AtomAt(i));
        }
        // Three marks pointing the same way settle the centre without placing the hydrogen, which
        // must be on the other side. The alternation test further down would reject such a
        // drawing.
        if (inUp == 3 || inDown == 3) {
            code = fan.GetSwapParity() ? 2 : 1;
            if (inDown == 3) code = Flipped(code);
            return;
        }
        if (!PlaceImplicitHydrogen(fan, env, wideSector)) {
            problem = true;
            SetWarning(new kvErr(2058, int(index)));
            return;
        }
    } else {
        // Handles four bonds crowded to one side, where a neighbour and the one two places on are
        // marked in opposite directions. The fan is restarted at the neighbour after a, so a comes
        // last and its mismatch can be excused below. The reading continues, but problem stays
        // set.
        for (int i = 0; i < 4; ++i) {
            const int16_t a = fan.AtomAt(i);
            if (!considered.Contains(a) || fan.SectorAt(i) <= kvPi * 1.02) continue;
            const int16_t m = fan.AtomAt(i + 2);
            if (considered.Contains(m) && up.Contains(a) != up.Contains(m)) {
                problem = true;
                opposedRepair = true;
                fan.Rotate(fan.AtomAt(i + 1), 0);
            }
            break;
        }
    }
    int expected = 0;
    int16_t reference = -1;
    int referenceDir = 0;
    for (int i = 0; i < fan.Count(); ++i) {
        // Round a flattened tetrahedron the bonds alternate up and down. The expectation flips
        // before the skips, because plain bonds and the virtual hydrogen also take up a place. Two
        // up bonds at places 0 and 2 agree; at places 0 and 1 they conflict and leave code 3 with
        // a warning.
        if (expected != 0) expected = expected == 1 ? 2 : 1;
        const int16_t a = fan.AtomAt(i);
        if (a < 0) continue;
        const int d = up.Contains(a) ? 1 : down.Contains(a) ? 2 : 0;
        if (d == 0) continue;
        if (expected == 0) {
            reference = a;
            referenceDir = d;
            expected = d;
        } else if (d != expected && !(i == 3 && opposedRepair)) {
            problem = true;
            SetWarning(new kvErr(2057, int(index)));
            return;
        }
    }
    if (reference < 0) return;
    // Any marked neighbour could serve as reference: turning four places by one is an odd
    // reordering, and the opposite direction of the next place cancels it. The rotation must come
    // before the parity is read.
    fan.Rotate(reference, 0);
    if (referenceDir == 2) fan.SetSwapParity(!fan.GetSwapParity());
    code = fan.GetSwapParity() ? 2 : 1;
}

// Looks along an axis through the centre at three ligands and reads their order round it. A ligand
// lying on the centre, or a geometry that is too flat, leaves the code at 3.
void kvStereo_sp3::PerceiveFrom3D() {
    kvPoint3 u[4];
    for (int i = 0; i < 3; ++i) {
        u[i] = Offset3(molecule, index, slots[i]);
        if (!UnitOrFail(u[i])) return;
    }
    if (slots[3] >= 0) {
        u[3] = Offset3(molecule, index, slots[3]);
        if (!UnitOrFail(u[3])) return;
    } else {
        // The missing ligand points away from the mean of the other three. For ideal tetrahedral
        // angles that mean has length 1/3; below 0.15 the centre is practically planar and no side
        // can be chosen.
        u[3] = (u[0] + u[1] + u[2]).Negated();
        u[3].ScaleInPlace(1.0 / 3);
        if (u[3].SquaredLength() < 0.0225 || !UnitOrFail(u[3])) return;
    }
    struct Choice {
        int apex;
        std::array<int, 3> base;
        bool swapped;
        double score = 0;
        bool nearlyFlat = false;
        kvPoint3 s;
    };
    // Tries each ligand as apex with the other three as base. The last three rows differ from the
    // order 0, 1, 2, 3 by one exchange, which swapped records so that the code can be corrected at
    // the end.
    std::array<Choice, 4> choices{{{0, {1, 2, 3}, false, 0, false, {}},
                                   {1, {0, 2, 3}, true, 0, false, {}},
                                   {2, {1, 0, 3}, true, 0, false, {}},
                                   {3, {1, 2, 0}, true, 0, false, {}}}};
    for (Choice& ch : choices) {
        kvPoint3 s = u[ch.base[0]] + u[ch.base[1]] + u[ch.base[2]];
        s.ScaleInPlace(1.0 / 3);
        // A base whose mean is very short or leans towards the apex gives no usable axis. The huge
        // score moves the choice to the end of the sort.
        if (s.SquaredLength() < 0.01 || s.Dot(u[ch.apex]) > 0) {
            ch.score = 5000000;
            continue;
        }
        UnitOrFail(s);
        ch.s = s;
        for (int b : ch.base) {
            const double d = s.Dot(u[b]);
            if (d > 0.98) {
                ch.score = 5000000;
                break;
            }
            // Low scores mean a base spread wide round the axis: an ideal tetrahedron gives 3 *
            // (1/3)^2 = 0.33. A ligand close to the axis has a poorly defined direction round it,
            // so above 0.96 the choice is penalised and above 0.98 it is discarded.
            ch.score += d * d;
            if (d > 0.96) ch.nearlyFlat = true;
        }
    }
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
        return a.score + (a.nearlyFlat ? 10 : 0) < b.score + (b.nearlyFlat ? 10 : 0);
    });
    const Choice& best = choices[0];
    // Accepted cosines are at most 0.98, so a usable score stays below 2.89; above 3 all four
    // choices were discarded. The penalty of 10 is used for sorting only, so a nearly flat choice
    // is still taken when nothing better exists.
    if (best.score > 3.0) return;
    const double sx = best.s.x, sy = best.s.y, sz = best.s.z;
    const double r = std::sqrt(sy * sy + sz * sz);
    kvNeighbourFan fan;
    for (int k = 0; k < 3; ++k) {
        const kvPoint3& b = u[best.base[k]];
        double x1 = b.x, y1 = b.y, z1 = b.z;
        // Turns the axis s onto z, first about x and then about y. When s lies almost along x, r
        // is near zero and the first turn is skipped to avoid the division.
        if (r >= 0.01) {
            y1 = (b.y * sz - b.z * sy) / r;
            z1 = (b.y * sy + b.z * sz) / r;
        }
        // The negated x shows the base from the apex side. Changing the sign would reverse the
        // order round the axis and exchange codes 1 and 2.
        const double x2 = -r * x1 + sx * z1;
        // Labels go by position in base, not by the ligand's own slot: for apex 2, vector u[0] is
        // entered as slots[2]. The swapped correction below makes up for this.
        fan.Append(slots[k + 1], kvAngle(kvDirection(y1, x2)));
    }
    fan.Sort(index, 1);
    code = fan.GetSwapParity() ? 2 : 1;
    if (best.swapped) code = Flipped(code);
}

// --- kvStereo_sp2 ----------------------------------------------------------------------

kvStereo_sp2::kvStereo_sp2(const kvMolecule* mol, int16_t bond, int c) {
    molecule = mol;
    index = bond;
    code = c;
    const kvCTab* ctab = TableOf(mol);
    if (!ctab) return;
    int16_t a = ctab->BondAtom1(bond), b = ctab->BondAtom2(bond);
    if (b < a) std::swap(a, b);
    ends[0] = a;
    ends[1] = b;
    for (int e = 0; e < 2; ++e) {
        int k = 0;
        for (int j = 0; j < ctab->NumNeighbours(ends[e]) && k < 2; ++j) {
            const int16_t w = ctab->NeighbourAtom(ends[e], j);
            if (w != ends[1 - e]) slots[2 * e + k++] = w;
        }
    }
}

// Perceives the code from the structure. The ends keep the bond's own atom order, and a return
// before the last test leaves the code at its initial value.
kvStereo_sp2::kvStereo_sp2(const kvMolecule* mol, int16_t bond, const kvRingInfo* rings) {
    molecule = mol;
    index = bond;
    ringInfo = rings;
    const kvCTab* ctab = TableOf(mol);
    if (!ctab) return;
    const kvBond* b = mol->GetBond(bond);
    if (b->GetOrder() != 2) return;
    // Delocalised and aromatic bonds have no fixed double bond. They are recognised only if the
    // table is already perceived; this constructor does not start a perception.
    if (ctab->IsPerceived()) {
        const kvPerception* p = const_cast<kvCTab*>(ctab)->GetPerception(false);
        if (p && (p->IsDelocalisedBond(bond) || p->aromaticBonds.Contains(bond))) return;
    }
    ends[0] = b->GetAtom1();
    ends[1] = b->GetAtom2();
    for (int e = 0; e < 2; ++e) {
        const int16_t a = ends[e];
        if (ctab->NumNeighbours(a) < 2 || ctab->Degree(a) > 3) return;
    }
    const int f = EndValue(ends[0], ends[1], slots);
    const int g = EndValue(ends[1], ends[0], slots + 2);
    if (f == 0 || g == 0) return;
    if (b->GetGStereo() == 3 || f == 3 || g == 3)
        code = 3;
    else
        code = f == g ? 2 : 1;
}

// Tells on which side of the bond, seen from B towards A, the lowest-index substituent of A lies:
// 1 for positive z of the cross product, 2 for the other side, 3 if undecided, 0 if A cannot carry
// stereo. Writes the substituents to out in ascending order, with -1 for a missing second one.
int kvStereo_sp2::EndValue(int16_t A, int16_t B, int16_t* out) {
    const kvCTab* ctab = TableOf(molecule);
    std::vector<int16_t> x;
    for (int j = 0; j < ctab->NumNeighbours(A); ++j)
        if (ctab->NeighbourAtom(A, j) != B) x.push_back(ctab->NeighbourAtom(A, j));
    std::sort(x.begin(), x.end());
    if (x.empty()) return 0;
    out[0] = x[0];
    out[1] = x.size() > 1 ? x[1] : int16_t(-1);
    auto bondTo = [&](int16_t w) { return molecule->GetBond(ctab->BondBetween(A, w)); };
    const kvAtom* x1 = molecule->GetAtom(x[0]);
    // A lone hydrogen, or a substituent joined by another multiple bond as in an allene, gives no
    // distinguishable sides.
    if (x.size() == 1 && (IsPlainHydrogen(x1) || bondTo(x[0])->GetOrder() != 1)) return 0;
    if (x.size() == 2 && IsPlainHydrogen(x1) && IsPlainHydrogen(molecule->GetAtom(x[1]))) return 0;
    for (int16_t w : x) {
        const kvBond* b = bondTo(w);
        if (b->GetGStereo() != 3) continue;
        // An "either" bond makes this end undecided, unless it can be explained by w: w has at
        // least four neighbours, no other undirected mark, no wedge starting at it, and some wedge
        // arriving from another atom.
        bool usable = ctab->NumNeighbours(w) >= 4;
        bool wedgeElsewhere = false;
        for (int j = 0; usable && j < ctab->NumNeighbours(w); ++j) {
            const kvBond* o = molecule->GetBond(ctab->NeighbourBond(w, j));
            if (o == b) continue;
            const int g = o->GetGStereo();
            if (g == 3 || g == 4 || g == 5 || g == 7) usable = false;
            if (kvBond::IsWedgeCode(g)) {
                if (o->GetAtom1() == w)
                    usable = false;
                else
                    wedgeElsewhere = true;
            }
        }
        if (!usable || !wedgeElsewhere) return 3;
    }
    if (x1->GetType() == kNitrogen && x1->GetCharge() == 1 && ctab->Degree(x[0]) == 2) return 0;
    kvPoint3 a = Offset3(molecule, B, A);
    kvPoint3 p = Offset3(molecule, A, x[0]);
    const bool aZero = std::fabs(a.x) < 1e-7 && std::fabs(a.y) < 1e-7 && std::fabs(a.z) < 1e-7;
    const double aa = a.SquaredLength();
    // The factor 0.04 applies to squared lengths, so a substituent bond shorter than a fifth of
    // the double bond is too short to trust its direction.
    if (aZero || p.SquaredLength() < 0.04 * aa) {
        problem = true;
        return 3;
    }
    UnitOrFail(a);
    UnitOrFail(p);
    bool flag;
    const kvPoint3 c1 = a.Cross(p);
    if (x.size() == 1) {
        // Both vectors have unit length, so this is the squared sine: within about 6 degrees of
        // the bond axis a single substituent is on neither side.
        if (c1.SquaredLength() < 0.01) {
            problem = true;
            return 3;
        }
        flag = c1.z > 0;
    } else {
        kvPoint3 q = Offset3(molecule, A, x[1]);
        if (q.SquaredLength() < 0.04 * aa) {
            problem = true;
            return 3;
        }
        UnitOrFail(q);
        const kvPoint3 c2 = a.Cross(q);
        // With both substituents drawn on one side, the one closer to the axis is treated as lying
        // on the other. If both are on the positive side and q is closer to the axis, p keeps that
        // side and the value is 1.
        if ((c1.z > 0) == (c2.z > 0))
            flag = (a.Dot(q) >= a.Dot(p)) == (c1.z > 0);
        else
            flag = c1.z > c2.z;
    }
    return flag ? 1 : 2;
}

// Within one end the exchange flips the code. Across the ends the whole bond is turned over,
// partners and ends included, and the code stays valid: SwapSlots(0, 2) turns {a, b, c, d} into
// {c, d, a, b}.
void kvStereo_sp2::SwapSlots(int i, int j) {
    if (i > j) std::swap(i, j);
    if (i == j) return;
    if ((i < 2) == (j < 2)) {
        std::swap(slots[i], slots[j]);
        code = code == 1 ? 2 : 1;
        return;
    }
    std::swap(slots[i], slots[j]);
    std::swap(slots[1 - i], slots[5 - j]);
    std::swap(ends[0], ends[1]);
}

// Works on a copy, since bringing a to slot 0 and b to slot 2 changes slots and code. The atoms
// must be substituents of different ends and the code 1 or 2. For slots {3, 5, 8, 9} with code 2,
// Relation(3, 9) moves 9 to slot 2, which makes the code 1: same side.
int kvStereo_sp2::Relation(int16_t a, int16_t b) const {
    kvStereo_sp2 copy(*this);
    if (copy.slots[0] != a && copy.slots[1] != a) copy.SwapSlots(0, 2);
    copy.MoveAtomTo(0, a);
    copy.MoveAtomTo(2, b);
    return copy.code == 2 ? kvStereo_OppositeSides : kvStereo_SameSide;
}

// --- kvDoubleBondFrame ------------------------------------------------------------------

kvDoubleBondFrame::kvDoubleBondFrame(const kvMolecule* mol, int16_t b) : bond(b), molecule(mol) {
    const kvCTab* ctab = TableOf(mol);
    if (!ctab) return;
    atom1 = ctab->BondAtom1(b);
    atom2 = ctab->BondAtom2(b);
    auto fill = [&](int16_t end, int16_t other, int16_t* n, int16_t* bonds) {
        const int count = ctab->NumNeighbours(end);
        // An end with fewer than two or more than three neighbours keeps its initial entries,
        // which IsStereoCapable relies on to turn the bond down.
        if (count < 2 || count > 3) return;
        int k = 0;
        for (int j = 0; j < count && k < 2; ++j) {
            if (ctab->NeighbourAtom(end, j) == other) continue;
            n[k] = ctab->NeighbourAtom(end, j);
            bonds[k++] = ctab->NeighbourBond(end, j);
        }
    };
    fill(atom1, atom2, n1, b1);
    fill(atom2, atom1, n2, b2);
}

// One substituent at each end is enough. Geometry, stereo marks and identical substituents are not
// examined here, so true does not mean that the bond has a configuration.
bool kvDoubleBondFrame::IsStereoCapable() const {
    return molecule && bond >= 0 && molecule->GetBond(bond)->GetOrder() == 2 && n1[0] >= 0 && n2[0] >= 0;
}
