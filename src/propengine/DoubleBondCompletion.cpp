// Double-bond completion: places double bonds on the sp2 atoms of one molecule
// so that every atom that can be paired gets exactly one, by a walk that
// alternates single and double bonds and backtracks when a path fails.
#include "propengine/AtomTypes.h"
#include "propengine/Molecule.h"

#include <utility>
#include <vector>

namespace propengine {

namespace {

bool IsCandidateType(uint8_t t)
{
    switch (t) {
    case kTypeCAR: case kTypeC2: case kTypeO2: case kTypeN2: case kTypeNAR: case kTypeS2: case kTypeSO:
    case kTypeN2Plus: return true;
    default: return false;
    }
}

bool IsBlockingType(uint8_t t)
{
    switch (t) {
    case kTypeNPL3: case kTypeP3DMinus: case kTypeSO2: case kTypeC22: case kTypeN22Plus: case kTypeP3D2: return true;
    default: return false;
    }
}

bool IsRebuiltType(uint8_t t) { return IsCandidateType(t) && t != kTypeSO; }

// The state of one completion: the molecule, the pairs recorded by the
// current walk and the walk's shared outcome.
class Completion {
public:
    explicit Completion(CBaseFunc& mol) : mol_(mol) {}

    bool Marked(int32_t a) const { return mol_.Atom(a).Mark == 1; }

    void SetBondOrderBetween(int32_t a, int32_t b, int order)
    {
        if (order < 0) return;
        SetFirstSlot(a, b, static_cast<uint8_t>(order));
        SetFirstSlot(b, a, static_cast<uint8_t>(order));
    }

    bool HasMultipleBond(int32_t a) const
    {
        const AtomRecord& atom = mol_.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k)
            if (atom.BondOrders[k] == 2 || atom.BondOrders[k] == 3) return true;
        return false;
    }

    int BondOrderBetween(int32_t a, int32_t b) const
    {
        const AtomRecord& atom = mol_.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k)
            if (atom.Neighbours[k] == b) return atom.BondOrders[k];
        return 0;
    }

    // Walks from p (0 for none) into i. A walk that succeeds unmarks i and
    // every atom a pair named. A failed walk has undone its pairs and unmarks
    // one atom only: the first atom it found without a partner (the odd atom
    // of a path or ring, or an atom it cannot enter), else i. The other atoms
    // it passed stay waiting, so the rest of an odd path or ring is still
    // paired by a later walk.
    void WalkInto(int32_t p, int32_t i)
    {
        pairs_.clear();
        pairCount_ = 0;
        success_ = false;
        deadEnd_ = 0;
        AlternateBondsWalk(p, i);
        if (!success_) {
            mol_.Atom(deadEnd_ != 0 ? deadEnd_ : i).Mark = 0;
            return;
        }
        for (const auto& [a, b] : pairs_) {
            mol_.Atom(a).Mark = 0;
            mol_.Atom(b).Mark = 0;
        }
        mol_.Atom(i).Mark = 0;
    }

private:
    void SetFirstSlot(int32_t a, int32_t b, uint8_t order)
    {
        AtomRecord& atom = mol_.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k)
            if (atom.Neighbours[k] == b) {
                atom.BondOrders[k] = order;
                return;
            }
    }

    // A pair overwrites the record of an undone pair at its position, as a
    // list kept in fixed fields would; undone pairs past the count stay listed.
    void Record(int32_t a, int32_t b)
    {
        SetBondOrderBetween(a, b, 2);
        if (pairCount_ < pairs_.size()) pairs_[pairCount_] = {a, b};
        else pairs_.emplace_back(a, b);
        ++pairCount_;
    }

    void UndoDoubleBonds(size_t saved)
    {
        for (size_t k = saved; k < pairCount_; ++k) SetBondOrderBetween(pairs_[k].first, pairs_[k].second, 1);
        pairCount_ = saved;
    }

    // x still needs its double bond and has no partner left.
    void NoPartner(int32_t x) {
        success_ = false;
        if (deadEnd_ == 0) deadEnd_ = x;
    }

    void AlternateBondsWalk(int32_t p, int32_t x)
    {
        const size_t saved = pairCount_;
        const AtomRecord& atom = mol_.Atom(x);
        int b = 1;
        int count = 3;
        std::vector<int32_t> others;
        if (p == 0) {
            for (int k = 1; k <= 2 && k <= atom.NeighbourCount; ++k) others.push_back(atom.Neighbours[k]);
        } else {
            b = BondOrderBetween(p, x);
            count = atom.NeighbourCount;
            for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k)
                if (atom.Neighbours[k] != p) others.push_back(atom.Neighbours[k]);
        }
        if (count == 1) {
            if (b == 1)
                NoPartner(x);
            else if (b == 2) success_ = true;
        } else if (count == 2 && !others.empty()) {
            const int32_t y = others.front();
            if (b == 1) {
                if (!Marked(y))
                    NoPartner(x);
                else if (BondOrderBetween(x, y) == 2) success_ = true;
                else if (HasMultipleBond(y))
                    NoPartner(x);
                else {
                    Record(x, y);
                    AlternateBondsWalk(x, y);
                }
            } else if (b == 2) {
                if (!Marked(y)) success_ = true;
                else if (BondOrderBetween(x, y) == 2) success_ = false;
                else if (HasMultipleBond(y)) success_ = true;
                else AlternateBondsWalk(x, y);
            }
        } else if (count == 3 && (b == 1 || b == 2)) {
            int32_t a = 0;
            int32_t c = 0;
            for (const int32_t o : others) {
                if (!Marked(o)) continue;
                if (a == 0) a = o;
                else if (c == 0) c = o;
            }
            ThreeNeighbours(x, b == 1, a, c, saved);
        } else if (deadEnd_ == 0) {
            // A neighbour count the walk does not handle: the outcome stays.
            deadEnd_ = x;
        }
        if (!success_ && pairCount_ > saved) UndoDoubleBonds(saved);
    }

    // x with three neighbours; needs tells whether x still needs its double
    // bond; a and c are the first two marked other neighbours (0 for none).
    void ThreeNeighbours(int32_t x, bool needs, int32_t a, int32_t c, size_t saved)
    {
        auto step = [&](int32_t y) {
            if (needs) Record(x, y);
            AlternateBondsWalk(x, y);
        };
        auto noneLeft = [&] {
            if (needs)
                NoPartner(x);
            else
                success_ = true;
        };
        if (a == 0) {
            noneLeft();
            return;
        }
        if (c == 0) {
            if (BondOrderBetween(x, a) == 2) success_ = needs;
            else if (HasMultipleBond(a))
                noneLeft();
            else step(a);
            return;
        }
        if (BondOrderBetween(x, a) == 2 || BondOrderBetween(x, c) == 2) {
            success_ = needs;
            return;
        }
        const bool multipleA = HasMultipleBond(a);
        const bool multipleC = HasMultipleBond(c);
        if (multipleA && multipleC)
            noneLeft();
        else if (multipleC) step(a);
        else if (multipleA) step(c);
        else {
            step(a);
            if (success_) {
                AlternateBondsWalk(x, c);
            } else {
                UndoDoubleBonds(saved);
                step(c);
                if (success_) AlternateBondsWalk(x, a);
            }
        }
    }

    CBaseFunc& mol_;
    std::vector<std::pair<int32_t, int32_t>> pairs_;
    size_t pairCount_ = 0;
    bool success_ = false;
    int32_t deadEnd_ = 0;
};

} // namespace

void CBaseFunc::DoplnenieDvojitychVazieb(uint8_t m, uint8_t mode)
{
    if (m < 1 || m > MoleculeCount) return;
    const int32_t first = FirstAtom(m);
    const int32_t last = LastAtom(m);
    Completion completion(*this);
    for (int32_t i = first; i <= last; ++i) Atom(i).Mark = 0;

    // Phase 1: mark the atoms that wait for a double bond.
    for (int32_t i = first; i <= last; ++i) {
        AtomRecord& atom = Atom(i);
        if (!IsCandidateType(atom.AtomType)) continue;
        atom.Mark = 1;
        bool blocked = false;
        for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k)
            if (IsBlockingType(Atom(atom.Neighbours[k]).AtomType) && atom.BondOrders[k] == 2) {
                atom.Mark = 0;
                blocked = true;
                break;
            }
        if (blocked || !IsRebuiltType(atom.AtomType) || atom.Mark != 1) continue;
        for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k) {
            if (atom.BondOrders[k] == 1) continue;
            if (mode == 0) {
                completion.SetBondOrderBetween(i, atom.Neighbours[k], 1);
            } else {
                atom.Mark = 0;
                Atom(atom.Neighbours[k]).Mark = 0;
            }
        }
        if (atom.AtomType == kTypeCAR) atom.AtomType = kTypeC2;
        else if (atom.AtomType == kTypeNAR) atom.AtomType = kTypeN2;
    }

    // Phase 2: pair the marked atoms, scanning again after every change. Each
    // change unmarks at least one marked atom (every atom a walk enters is
    // marked), so the scan ends; an atom unmarked by a failed walk keeps its
    // single bonds.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int32_t i = first; i <= last && !changed; ++i) {
            const AtomRecord& atom = Atom(i);
            if (atom.Mark != 1 || completion.HasMultipleBond(i)) continue;
            int c = 0;
            int32_t u = 0;
            for (int k = 1; k <= atom.NeighbourCount && k <= kMaxNeighbours; ++k) {
                if (Atom(atom.Neighbours[k]).Mark == 1) ++c;
                else u = atom.Neighbours[k];
            }
            if (c > 0 && u != 0) {
                completion.WalkInto(u, i);
            } else if (c == 2) {
                completion.WalkInto(0, i);
            } else if (c == 1) {
                const int32_t only = atom.Neighbours[1];
                completion.SetBondOrderBetween(i, only, 2);
                Atom(only).Mark = 0;
                Atom(i).Mark = 0;
            } else {
                continue;
            }
            changed = true;
        }
    }
}

} // namespace propengine
