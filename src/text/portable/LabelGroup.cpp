/*
 * Works out how the groups of a label bond to each other and writes the result into a
 * LabelFragment. Connect joins each child of a super group to a partner among the earlier ones,
 * ConnectCharged joins groups that still have open valence, CheckValence turns the rest into
 * radicals or an error, and BuildFragment fills in atoms and bonds. Connections are stored at both
 * ends, and the two ends must agree. The groups share a build context, which hands out atom
 * numbers and logs the groups whose connections changed, so that the partner search can refresh
 * its stored states.
 */
#include "text/portable/LabelGroup.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/kvIsotopes.h"

namespace {

// Chlorine, bromine and iodine only; fluorine (9) gives false and is treated as an ordinary
// partner by the search.
bool IsHalogen(int32_t z) {
    return z == 17 || z == 35 || z == 53;
}
bool IsChalcogenBelowOxygen(int32_t z) {
    return z == 16 || z == 34 || z == 52 || z == 84;
}

// Gives the unadjusted free valence, as the bond checks need it. The member of the same name in
// PartnerSearch also takes off the bonds reserved on the first child.
void Lowest(LabelGroup& group, int32_t& lowest, int32_t& highest) {
    group.FreeValence(lowest, highest);
}

} // namespace

// Connect uses this to pick the groups that may take over part of a multiple bond. The limits are
// finer than whole rows: germanium (32) and thallium (81) count, arsenic (33), tin (50) and lead
// (82) do not.
bool Label_IsHydrogenOrMetal(int32_t z) {
    return z == 1 || z == 3 || z == 4 || (z >= 11 && z <= 13) || (z >= 19 && z <= 32) ||
           (z >= 37 && z <= 49) || (z >= 55 && z <= 81) || z >= 87;
}

// --- LabelGroup ----------------------------------------------------------------------------

bool LabelGroup::ValenceAt(int32_t&, int32_t) const {
    return false;
}

void LabelGroup::AdjustFreeValence(int32_t&, int32_t&) {}

// --- LabelGroupSuperGroup -------------------------------------------------------------------

void LabelGroupSuperGroup::FreeValence(int32_t& lowest, int32_t& highest) {
    // Only the parity of the children's open valences matters to the outside: lowest values 1 and
    // 2 add up to 3 and give 1, while 2 and 2 give 2. Both limits are equal, so a super group
    // never offers a bond above its lowest valence.
    int32_t sum = 0;
    for (const auto& child : children_) {
        int32_t l = 0, h = 0;
        child->FreeValence(l, h);
        sum += l;
    }
    lowest = highest = sum == 0 ? 0 : (sum % 2 != 0 ? 1 : 2);
}

void LabelGroupSuperGroup::BuildFragment(LabelFragment& fragment) {
    for (const auto& child : children_)
        child->BuildFragment(fragment);
}

std::unique_ptr<LabelGroup> LabelGroupSuperGroup::Clone() const {
    // Two passes are needed because a connection may point to a group that has not been copied
    // yet. The first records each original with its copy, the second redirects the partners.
    LabelCloneMap map;
    std::unique_ptr<LabelGroup> copy = CloneInto(map);
    copy->RemapConnections(map);
    return copy;
}

std::unique_ptr<LabelGroup> LabelGroupSuperGroup::CloneInto(LabelCloneMap& map) const {
    // The copy lives in the same context, so the real groups inside it take fresh atom numbers and
    // count towards the label's atom limit.
    auto copy = std::make_unique<LabelGroupSuperGroup>(Context());
    for (const auto& child : children_)
        copy->Append(child->CloneInto(map));
    return copy;
}

void LabelGroupSuperGroup::RemapConnections(const LabelCloneMap& map) {
    for (const auto& child : children_)
        child->RemapConnections(map);
}

LabelGroupReal* LabelGroupSuperGroup::AsReal() {
    return children_.empty() ? nullptr : children_.front()->AsReal();
}

LabelGroupReal* LabelGroupSuperGroup::LastReal() {
    return children_.empty() ? nullptr : children_.back()->LastReal();
}

// Finds the group inside that a bond from outside would attach to. The first child with a lowest
// free valence wins; failing that, the first that can only bond above its lowest valence. Null
// means that nothing inside can take a bond.
LabelGroupReal* LabelGroupSuperGroup::ValenceCarrier() {
    LabelGroup* onlyHighest = nullptr;
    for (const auto& child : children_) {
        int32_t l = 0, h = 0;
        child->FreeValence(l, h);
        if (l <= 0 && h <= 0) continue;
        if (l > 0) return child->ValenceCarrier();
        if (!onlyHighest) onlyHighest = child.get();
    }
    return onlyHighest ? onlyHighest->ValenceCarrier() : nullptr;
}

// Takes the bonds reserved for the surroundings off the first child only: with attached 1, a first
// carbon with four free valences counts as having three.
void LabelGroupSuperGroup::FirstAdjusted(size_t i, int32_t attached, int32_t& lowest, int32_t& highest) {
    children_[i]->FreeValence(lowest, highest);
    if (i == 0) {
        lowest -= attached;
        highest -= attached;
    }
}

// The first child counts as a repeat of itself, so a count of leading repeats that starts at 0
// includes it.
bool LabelGroupSuperGroup::IsRepeatOfFirst(size_t i) const {
    return children_[i].get() == children_[0].get() || children_[i]->Origin() == children_[0].get();
}

// Finds, among a group's earlier children, the partner for the free valence of child c. The rule
// is a walk from the anchor: a saturated child is passed (a leading run of them moves the anchor
// on; one with no bond back to the children before it fails the label while no partner is in
// hand); a child that bonds only above its lowest valence is taken and the walk goes on (a
// halogen is only kept as the fallback, unless c bonds through oxygen); the first child with a
// lowest free valence to fill is taken and ends the walk; children already bonded to c are
// passed. Each child's state is kept in ordered sets and worked out again only when the
// connections of a group inside it change, as the build context records them, so the end of the
// walk and the last child taken are found by lookup rather than by walking every earlier child
// for each child (long chain labels were quadratic).
class LabelGroupSuperGroup::PartnerSearch {
public:
    // What one walk found. Connect turns to the fallback only when partner is null, and carries
    // the anchor over to the next child.
    struct Result {
        LabelGroupReal* partner = nullptr;
        LabelGroupReal* fallback = nullptr;
        int32_t fallbackOrder = 0;
        bool candidateSeen = false; // candidate was given by a child the walk took
        int32_t candidate = 0;
        size_t anchor = 0;
    };

    // Log entries made before this point are skipped, since states are worked out later and
    // already reflect them. The children are held by reference and must not be added or removed
    // while the search exists.
    PartnerSearch(const std::vector<std::unique_ptr<LabelGroup>>& children, int32_t attached)
        : children_(children), attached_(attached),
          logged_(children.empty() ? 0 : children.front()->Context().changed.size()) {}

    // The walk over children [from, c) for the carrier g of child c, with the anchor before it.
    Result Scan(size_t from, size_t c, LabelGroupReal* g, size_t anchor) {
        // Repeats only when a child marked broken turns out to have a valence after all; otherwise
        // the first pass returns or throws.
        for (;;) {
            Catch(c);
            Result result;
            result.anchor = anchor;
            const bool oxygen = g->BondingElement() == 8;
            // The first open child whose carrier is not bonded to g yet: the walk stops there.
            size_t stop = c;
            LabelGroupReal* stopCarrier = nullptr;
            for (auto it = open_.lower_bound(from); it != open_.end() && *it < c; ++it) {
                LabelGroupReal* carrier = children_[*it]->ValenceCarrier();
                if (carrier && carrier->IsConnectedTo(g)) continue;
                stop = *it;
                stopCarrier = carrier;
                break;
            }
            // Until the walk has passed a child it could take, a saturated child without a bond
            // back to the children before it makes the label fail.
            const size_t taken = FirstTakeable(from, c, g, oxygen);
            const size_t passed = std::min(taken, c);
            size_t failing = FirstIn(mayFail_, from, passed);
            // FirstIn answers its upper limit when it finds nothing. That limit can lie before c,
            // so it is changed to c, which means "none" in the comparisons below.
            if (failing == passed) failing = c;
            // The child directly before c is excused if it is bonded to the outside, because it
            // can become the partner itself further down.
            if (failing + 1 == c) {
                LabelGroupReal* qr = children_[failing]->AsReal();
                if (qr && qr->HasOutsideConnection()) failing = c;
            }
            const size_t broken = FirstIn(broken_, from, c);
            // The walk would meet the lowest of the three positions first, so that one decides
            // between partner, valence error and repeated error.
            const size_t first = std::min({stop, failing, broken});
            if (first == broken && broken < c) {
                // Its free valence cannot be worked out: the walk meets the same error.
                int32_t l = 0, h = 0;
                Lowest(broken, l, h);
                // Reached only if the free valence could be worked out this time. The stored state
                // is then out of date, so it is refreshed and the walk starts again.
                dirty_.push_back(broken);
                continue;
            }
            if (first == failing && failing < c) {
                // Child 0 is never in mayFail_, so there is always a child before. The error
                // points at that child and proposes one hydrogen fewer, at least 0: three
                // hydrogens give 2.
                LabelGroupReal* before = children_[failing - 1]->AsReal();
                const int32_t pos = before ? before->Position() : -1;
                const int32_t hc = before ? std::max(before->HydrogenCount() - 1, 0) : 0;
                throw ParseError(LabelStatus::Valence, pos, hc);
            }
            if (stop < c) {
                result.partner = stopCarrier;
                result.candidateSeen = true;
                result.candidate = state_[stop].highest;
            } else {
                // Without an open child each takeable one replaces the one before it, so the last
                // is what the walk ends with.
                const size_t last = LastTakeable(from, c, g, oxygen);
                if (last < c) {
                    result.partner = children_[last]->ValenceCarrier();
                    result.candidateSeen = true;
                    result.candidate = state_[last].highest;
                }
                // A saturated direct neighbour with a bond to the outside takes precedence over
                // the partner found so far.
                const size_t q = c - 1;
                if (q >= from && q != 0 && state_[q].kind == Kind::Saturated) {
                    LabelGroupReal* qr = children_[q]->AsReal();
                    if (qr && qr->HasOutsideConnection()) result.partner = qr;
                }
            }
            if (!oxygen) {
                // The nearest halogen before the stop is kept, with its highest free valence as
                // the candidate order. An oxygen has no fallback, since halogens are full partners
                // for it.
                const size_t halogen = LastIn(passingHalogen_, from, stop);
                if (halogen < stop) {
                    result.fallback = children_[halogen]->ValenceCarrier();
                    result.fallbackOrder = state_[halogen].highest;
                }
            }
            // Saturated children at the front need not be walked again for later children. A walk
            // that began beyond the anchor says nothing about the children it skipped, so the
            // anchor then stays.
            if (from <= anchor)
                while (anchor < stop && state_[anchor].kind == Kind::Saturated)
                    ++anchor;
            result.anchor = anchor;
            return result;
        }
    }

private:
    // Saturated: no free valence; open: a lowest free valence to fill; passing: bonds only above
    // its lowest valence (the walk takes it and goes on); broken: working it out throws.
    enum class Kind : uint8_t { Saturated, Open, Passing, Broken };
    // The highest free valence is stored because Connect uses it to decide whether a double or
    // triple bond is tried.
    struct State {
        Kind kind = Kind::Saturated;
        int32_t highest = 0;
    };

    void Lowest(size_t i, int32_t& lowest, int32_t& highest) {
        children_[i]->FreeValence(lowest, highest);
        if (i == 0) {
            lowest -= attached_;
            highest -= attached_;
        }
    }

    // Brings the states of children [0, c) up to date.
    void Catch(size_t c) {
        // Reads only the part of the log written since the last call. The owner map is built at
        // the first change, and children without a state yet are left out because they are worked
        // out fresh below.
        const auto& changed = children_.front()->Context().changed;
        if (logged_ < changed.size()) {
            if (owner_.empty()) MapOwners();
            for (; logged_ < changed.size(); ++logged_) {
                auto it = owner_.find(changed[logged_]);
                if (it != owner_.end() && it->second < state_.size()) dirty_.push_back(it->second);
            }
        }
        for (size_t i : dirty_)
            Refresh(i);
        dirty_.clear();
        while (state_.size() < c) {
            state_.emplace_back();
            Refresh(state_.size() - 1);
        }
    }

    void MapOwners() {
        for (size_t i = 0; i < children_.size(); ++i)
            MapOwner(*children_[i], i);
    }
    // A change may concern a group deep inside a nested super group. Every such group is mapped to
    // the index of the outermost child, whose state depends on it.
    void MapOwner(LabelGroup& group, size_t i) {
        if (auto* super = dynamic_cast<LabelGroupSuperGroup*>(&group)) {
            for (const auto& child : super->Children())
                MapOwner(*child, i);
        } else if (LabelGroupReal* real = group.AsReal()) {
            owner_[real] = i;
        }
    }

    void Refresh(size_t i) {
        // Removing the index from all sets first keeps a child in at most one of them, whatever
        // its state was before.
        for (std::set<size_t>* set : {&open_, &passing_, &passingHalogen_, &mayFail_, &broken_})
            set->erase(i);
        State& state = state_[i];
        int32_t l = 0, h = 0;
        try {
            Lowest(i, l, h);
        } catch (const ParseError&) {
            // The error is stored instead of passed on: a walk that ends before this child must
            // not fail because of it. Scan raises it again when the walk gets there.
            state = State{Kind::Broken, 0};
            broken_.insert(i);
            return;
        }
        state.highest = h;
        LabelGroupReal* qr = children_[i]->AsReal();
        // With valences 2, 4 and 6, one used bond leaves 1 to 5 and the child is open; two used
        // leave 0 to 4 and it is passing. A carbon with four used leaves 0 and 0 and is saturated.
        if (h > 0 && l != 0) {
            state.kind = Kind::Open;
            open_.insert(i);
        } else if (h > 0) {
            state.kind = Kind::Passing;
            (qr && IsHalogen(qr->BondingElement()) ? passingHalogen_ : passing_).insert(i);
        } else {
            state.kind = Kind::Saturated;
            // Copies of a repeated group are exempt, as is child 0, which has nothing before it. A
            // child without a real group counts as having no bond back.
            if (i != 0 && children_[i]->Origin() == children_[i].get() &&
                (!qr || !qr->HasBackwardConnection()))
                mayFail_.insert(i);
        }
    }

    // The first (last) passing child in [from, to) that the walk takes as partner for g: one not
    // bonded to g, and not a halogen unless g is oxygen (halogens are kept as the fallback).
    size_t FirstTakeable(size_t from, size_t to, LabelGroupReal* g, bool oxygen) const {
        size_t best = FirstUnbonded(passing_, from, to, g);
        if (oxygen) best = std::min(best, FirstUnbonded(passingHalogen_, from, to, g));
        return best;
    }
    size_t LastTakeable(size_t from, size_t to, LabelGroupReal* g, bool oxygen) const {
        size_t best = LastUnbonded(passing_, from, to, g);
        if (oxygen) {
            const size_t halogen = LastUnbonded(passingHalogen_, from, to, g);
            if (halogen < to && (best == to || halogen > best)) best = halogen;
        }
        return best;
    }
    size_t FirstUnbonded(const std::set<size_t>& set, size_t from, size_t to, LabelGroupReal* g) const {
        for (auto it = set.lower_bound(from); it != set.end() && *it < to; ++it) {
            // A child without a carrier counts as unbonded, so it is returned here and the partner
            // taken from it is null.
            LabelGroupReal* carrier = children_[*it]->ValenceCarrier();
            if (!carrier || !carrier->IsConnectedTo(g)) return *it;
        }
        return to;
    }
    size_t LastUnbonded(const std::set<size_t>& set, size_t from, size_t to, LabelGroupReal* g) const {
        // lower_bound gives the first index not below the limit, so stepping back once before each
        // test starts at the largest index inside the range.
        for (auto it = set.lower_bound(to); it != set.begin();) {
            --it;
            if (*it < from) break;
            LabelGroupReal* carrier = children_[*it]->ValenceCarrier();
            if (!carrier || !carrier->IsConnectedTo(g)) return *it;
        }
        return to;
    }
    static size_t FirstIn(const std::set<size_t>& set, size_t from, size_t to) {
        auto it = set.lower_bound(from);
        return it != set.end() && *it < to ? *it : to;
    }
    static size_t LastIn(const std::set<size_t>& set, size_t from, size_t to) {
        auto it = set.lower_bound(to);
        if (it == set.begin()) return to;
        --it;
        return *it >= from ? *it : to;
    }

    const std::vector<std::unique_ptr<LabelGroup>>& children_;
    int32_t attached_;
    // Number of entries of the context's change log already taken into account.
    size_t logged_;
    std::vector<State> state_;
    std::vector<size_t> dirty_;
    std::unordered_map<const LabelGroupReal*, size_t> owner_;
    // Indices by state, kept ordered so that the first or last one in a range is found by lookup.
    // Saturated children that cannot fail the walk are in none of them.
    std::set<size_t> open_, passing_, passingHalogen_, mayFail_, broken_;
};

// Goes through the children from left to right and gives each one with open valence a single
// partner. The ways to find it are tried in turn: the direct neighbour for a fixed bond order, the
// original's partner for a copy, the walk of PartnerSearch, and last a multiple bond whose order
// can be lowered.
void LabelGroupSuperGroup::Connect(int32_t attached) {
    const size_t n = children_.size();
    if (n < 2) return;
    size_t anchor = 0;
    int32_t special = -1;
    // Highest free valence of the partner found by the latest scan, used to choose the bond order.
    // Partners found without a scan leave it as it is.
    int32_t candidate = 0;
    // Handles a label that begins with repeats and has nothing attached. With three leading
    // repeats k is 3, and child 3 becomes special if it can take at least three bonds. Until c
    // reaches it, the search starts there, finds an empty range, and so does not bond the repeats
    // to each other.
    if (attached == 0 && n >= 3 && children_[1]->Origin() == children_[0].get()) {
        LabelGroupReal* first = AsReal();
        int32_t l = 0, h = 0;
        FirstAdjusted(0, attached, l, h);
        if (first && !first->HasOutsideConnection() && l == 1) {
            size_t k = 0;
            while (k < n && IsRepeatOfFirst(k))
                ++k;
            if (k < n) {
                int32_t kl = 0, kh = 0;
                children_[k]->FreeValence(kl, kh);
                if (kh >= static_cast<int32_t>(k)) special = static_cast<int32_t>(k);
            }
        }
    }
    PartnerSearch search(children_, attached);
    for (size_t c = 1; c < n; ++c) {
        // The child's inner bonds come first, since its free valence depends on them. The 1
        // reserves a valence on its first member for the bond made here.
        children_[c]->Connect(1);
        int32_t l = 0, h = 0;
        FirstAdjusted(c, attached, l, h);
        if (special == static_cast<int32_t>(c)) special = -1;
        if (l <= 0) continue;
        // The walk starts one child before the anchor. At 0 it stays, because the unsigned index
        // would wrap around.
        size_t target = anchor == 0 ? anchor : anchor - 1;
        if (special >= 0) target = static_cast<size_t>(special);
        LabelGroupReal* g = children_[c]->ValenceCarrier();
        if (!g) throw ParseError(LabelStatus::Valence);
        LabelGroupReal* partner = nullptr;
        LabelGroupReal* fallback = nullptr;
        int32_t fallbackOrder = 0;
        bool found = false;
        // -1 means that the order is not fixed. A group with order 2 goes to the child directly
        // before it if that has at least two open valences; if that child has no real group, the
        // search starts there instead.
        if (g->AttachmentOrder() != -1) {
            int32_t pl = 0, ph = 0;
            FirstAdjusted(c - 1, attached, pl, ph);
            if (pl >= g->AttachmentOrder()) {
                partner = children_[c - 1]->AsReal();
                if (partner)
                    found = true;
                else
                    target = c - 1;
            }
        }
        // A copy with one open valence goes where its original went: to the latest earlier group
        // bonded to the original by a single bond. The copies of a repeated branch thus share one
        // centre.
        if (!found && l == 1 && g->Origin() != g) {
            LabelGroupReal* o = g->Origin()->AsReal();
            if (o && !o->IsPlainHydrogen()) {
                const auto& cs = o->Connections();
                for (size_t k = cs.size(); k-- > 0;) {
                    if (cs[k].order == 1 && cs[k].partner && cs[k].partner->FirstAtom() < o->FirstAtom()) {
                        partner = cs[k].partner;
                        found = true;
                        break;
                    }
                }
            }
        }
        if (!found) {
            const PartnerSearch::Result scan = search.Scan(target, c, g, anchor);
            partner = scan.partner;
            fallback = scan.fallback;
            fallbackOrder = scan.fallbackOrder;
            if (scan.candidateSeen) candidate = scan.candidate;
            anchor = scan.anchor;
            if (partner) {
                found = true;
            } else {
                // Only a halogen is left to bond to, and its highest free valence becomes the
                // candidate order.
                partner = fallback;
                candidate = fallback ? fallbackOrder : 0;
                found = partner != nullptr;
            }
        }
        LabelGroupReal* previousPartner = nullptr;
        bool takeOrder = !found;
        // A partner was found, but only above its lowest valence. For hydrogen or a metal it is
        // better to loosen a multiple bond at the child before: in S=O followed by H, the bond
        // drops to S-O and the H goes to the oxygen.
        if (found && l == 1 && partner->IsAboveLowestValence() &&
            Label_IsHydrogenOrMetal(g->AtomicNumber())) {
            previousPartner = partner;
            takeOrder = true;
        }
        if (takeOrder) {
            LabelGroupReal* p = children_[c - 1]->AsReal();
            partner = p;
            bool lowered = false;
            if (p) {
                auto& cs = p->Connections();
                for (size_t k = cs.size(); k-- > 0;) {
                    LabelGroupReal* other = cs[k].partner;
                    if (!other || other->FirstAtom() >= p->FirstAtom()) continue;
                    // Only a bond above order 1 can be lowered, and never below the order that the
                    // group itself asks for.
                    if (cs[k].order <= 1 || cs[k].order <= p->AttachmentOrder()) continue;
                    cs[k].order -= 1;
                    // The partner holds its own record of the same bond, so its order has to be
                    // changed as well.
                    for (LabelConnection& back : other->Connections())
                        if (back.partner == p) {
                            back.order = cs[k].order;
                            break;
                        }
                    // The orders were changed in place and not through AddConnection, so both
                    // groups are logged here. Without that the search would go on with their old
                    // states.
                    Context().changed.push_back(p);
                    Context().changed.push_back(other);
                    // Lowering frees a valence at both ends. If no partner was known, the new
                    // group takes the far end unless that is carbon, in which case it stays with
                    // the near one.
                    if (!previousPartner && other->BondingElement() != 6) partner = other;
                    lowered = true;
                    break;
                }
            }
            if (!lowered) {
                // With no partner and nothing to lower the child stays open, to be joined by
                // ConnectCharged or reported by CheckValence.
                if (!previousPartner) continue;
                partner = previousPartner;
            }
        }
        if (!partner || partner == g) continue;
        // The highest order that fits is taken. A carbon with three free valences makes the
        // candidate 3, so a following nitrogen gets a triple bond; where the bond check refuses
        // that, a double bond is tried and then a single one.
        int32_t order = 1;
        if (g->AttachmentOrder() != -1)
            order = g->AttachmentOrder();
        else if (candidate >= 3 && LabelBond_TripleAllowed(g, partner))
            order = 3;
        else if (candidate >= 2 && LabelBond_DoubleAllowed(g, partner))
            order = 2;
        // Both ends are checked before either is changed, so an error cannot leave a connection
        // known to one side only.
        g->CheckBond(partner, order, -1);
        partner->CheckBond(g, order, -1);
        g->AddConnection(partner, order, -1);
        partner->AddConnection(g, order, -1);
    }
}

// Picks up children that still have open valence and bonds them to a neighbour or to a charged
// group further on, with the whole open valence as the bond order.
void LabelGroupSuperGroup::ConnectCharged() {
    const size_t n = children_.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        LabelGroup& p = *children_[i];
        p.ConnectCharged();
        int32_t l = 0, h = 0;
        p.FreeValence(l, h);
        if (l <= 0) continue;
        LabelGroupReal* b = p.AsReal();
        int64_t join = -1;
        bool moveCharge = false;
        // A child not yet bonded to anything before it joins its direct predecessor; the charge is
        // looked at only when this does not apply.
        if (i > 0 && b && !b->HasBackwardConnection()) {
            join = static_cast<int64_t>(i) - 1;
        } else {
            // Only the first charged child after this one is considered. If it is already bonded
            // backwards the search ends without a partner, even if another charge follows.
            for (size_t j = i + 1; j < n; ++j) {
                LabelGroupReal* t = children_[j]->AsReal();
                if (!t || t->Charge() == 0) continue;
                if (!t->HasBackwardConnection()) {
                    join = static_cast<int64_t>(j);
                    moveCharge = true;
                }
                break;
            }
            if (join < 0 && i + 1 < n) {
                LabelGroupReal* t = children_[i + 1]->AsReal();
                // Without a usable charge the next child serves, provided it is not bonded
                // backwards and has at least as many hydrogens as there are open valences.
                if (t && !t->HasBackwardConnection() && t->HydrogenCount() >= l)
                    join = static_cast<int64_t>(i) + 1;
            }
        }
        if (join < 0) continue;
        LabelGroupReal* s = p.ValenceCarrier();
        LabelGroupReal* t = children_[static_cast<size_t>(join)]->AsReal();
        if (!s || !t || s == t) continue;
        // The valence list depends on the charge, so the free valence is worked out again after
        // the move. The new charge may have closed the gap, and then no bond is added.
        if (moveCharge) {
            s->SetCharge(t->Charge());
            t->SetCharge(0);
            p.FreeValence(l, h);
        }
        if (l > 0) {
            s->AddConnection(t, l, -1);
            t->AddConnection(s, l, -1);
        }
    }
}

void LabelGroupSuperGroup::CheckValence() {
    for (const auto& child : children_)
        child->CheckValence();
}

// --- LabelGroupReal ---------------------------------------------------------------------------

LabelGroupReal::LabelGroupReal(LabelBuildContext& context, int32_t atoms, int32_t bonds)
    : LabelGroup(context), firstAtom_(context.nextAtom) {
    // The limit is compared by subtraction so that the sum cannot overflow, and the error comes
    // before the counters move. A group of three atoms made when nextAtom is 5 gets 5 to 7 and
    // leaves it at 8.
    if (atoms < 0 || context.nextAtom > kLabelMaxAtoms - atoms) throw ParseError(LabelStatus::Unreadable);
    context.nextAtom += atoms;
    context.nextBond += bonds;
}

std::unique_ptr<LabelGroup> LabelGroupReal::CloneInto(LabelCloneMap& map) const {
    std::unique_ptr<LabelGroup> copy = Clone();
    auto* real = static_cast<LabelGroupReal*>(copy.get());
    // The copied connections still name the original partners; the map entry lets RemapConnections
    // replace them once the whole tree is copied.
    real->CopyConnections(*this);
    map[this] = copy.get();
    return copy;
}

void LabelGroupReal::RemapConnections(const LabelCloneMap& map) {
    for (LabelConnection& c : connections_) {
        auto it = map.find(c.partner);
        // A partner that was not copied along is kept, and a null partner goes on standing for the
        // outside.
        if (c.partner && it != map.end()) c.partner = static_cast<LabelGroupReal*>(it->second);
    }
}

void LabelGroupReal::AddConnection(LabelGroupReal* partner, int32_t order, int32_t side) {
    connections_.push_back(LabelConnection{partner, order, side});
    Context().changed.push_back(this);
}

int32_t LabelGroupReal::ConnectionOrderSum() const {
    int32_t sum = 0;
    for (const LabelConnection& c : connections_)
        sum += c.order;
    return sum;
}

bool LabelGroupReal::HasOutsideConnection() const {
    for (const LabelConnection& c : connections_)
        if (!c.partner) return true;
    return false;
}

bool LabelGroupReal::HasBackwardConnection() const {
    // Atom numbers are handed out in order of creation, so a lower first atom means a group made
    // earlier.
    for (const LabelConnection& c : connections_)
        if (c.partner && c.partner->FirstAtom() < firstAtom_) return true;
    return false;
}

bool LabelGroupReal::IsConnectedTo(const LabelGroupReal* other) const {
    for (const LabelConnection& c : connections_)
        if (c.partner == other) return true;
    return false;
}

void LabelGroupReal::CheckValence() {
    int32_t lowest = 0, highest = 0;
    FreeValence(lowest, highest);
    AdjustFreeValence(lowest, highest);
    int32_t f = lowest;
    if (f == 0) return;
    // Each pair mark lets two missing bonds stand as two radical electrons: 2 missing with one
    // mark ends at 0 and is accepted, 3 missing with one mark leaves 1 and fails.
    while (PairMarks() >= 1 && f >= 2 * PairMarks()) {
        f -= 2;
        SetPairMarks(PairMarks() - 1);
        SetRadical(Radical() + 2);
    }
    if (f == 0) return;
    // What remains may also be negative, for a group with too many bonds. It is kept on the group
    // before the error reports the position and the hydrogens that would fit.
    SetAttribute(f);
    throw ParseError(LabelStatus::Valence, Position(), HydrogensFilling(f));
}

// Needs the atom slots of all groups to exist already, and the outside bonds to stand first in the
// bond list. Of two bonded groups, the one written first creates the bond and the other finds it
// and adds the index to its own atom.
void LabelGroupReal::WriteBonds(LabelFragment& fragment) const {
    const int32_t atomCount = static_cast<int32_t>(fragment.atoms.size());
    for (size_t i = 0; i < connections_.size(); ++i) {
        const LabelConnection& c = connections_[i];
        const int32_t a = AttachmentAtom(static_cast<int32_t>(i));
        if (a < 0 || a >= atomCount) throw ParseError(LabelStatus::Binding);
        std::vector<int32_t>& list = fragment.atoms[static_cast<size_t>(a)].bonds;
        int32_t index = -1;
        if (!c.partner) {
            for (size_t k = 0; k < fragment.bonds.size(); ++k) {
                const LabelBond& bond = fragment.bonds[k];
                // Bonds to the outside have a negative first atom and stand at the front, so the
                // first inner bond ends the search.
                if (bond.first >= 0) break;
                // Skipping bonds already in the atom's list gives two outside connections on one
                // atom two different bonds.
                if (bond.second == a && std::find(list.begin(), list.end(), int32_t(k)) == list.end()) {
                    index = static_cast<int32_t>(k);
                    break;
                }
            }
            if (index < 0) throw ParseError(LabelStatus::Valence);
        } else {
            const auto& back = c.partner->Connections();
            size_t j = 0;
            while (j < back.size() && back[j].partner != this)
                ++j;
            // A connection that the partner does not know of is an error, because its attachment
            // atom there cannot be told.
            if (j == back.size()) throw ParseError(LabelStatus::Valence);
            const int32_t b = c.partner->AttachmentAtom(static_cast<int32_t>(j));
            if (b < 0 || b >= atomCount) throw ParseError(LabelStatus::Binding);
            // The latest bond between a and b is listed by one of its atoms:
            // looking there keeps a long chain from scanning every bond.
            const size_t bondCount = fragment.bonds.size();
            // The bond may have been written from either end, so both directions count.
            auto joins = [&](int32_t k) {
                if (k < 0 || static_cast<size_t>(k) >= bondCount) return false;
                const LabelBond& bond = fragment.bonds[static_cast<size_t>(k)];
                return (bond.first == a && bond.second == b) || (bond.first == b && bond.second == a);
            };
            for (int32_t k : fragment.atoms[static_cast<size_t>(a)].bonds)
                if (k > index && joins(k)) index = k;
            for (int32_t k : fragment.atoms[static_cast<size_t>(b)].bonds)
                if (k > index && joins(k)) index = k;
            if (index < 0) {
                LabelBond bond;
                bond.first = static_cast<int16_t>(a);
                bond.second = static_cast<int16_t>(b);
                bond.order = static_cast<uint8_t>(c.order);
                bond.kind = c.order == 1 ? 1 : 0;
                fragment.bonds.push_back(bond);
                index = static_cast<int32_t>(fragment.bonds.size()) - 1;
            }
        }
        list.push_back(index);
    }
}

// --- LabelGroupElement ------------------------------------------------------------------------

LabelGroupElement::LabelGroupElement(LabelBuildContext& context, const Values& values)
    : LabelGroupReal(context, 1, 1), v_(values) {
    RefreshValences();
}

void LabelGroupElement::RefreshValences() {
    // Own and extra charge are added for the lookup: charges 1 and -1 use the list of the neutral
    // atom. Each change of either must therefore rebuild the list.
    const ElementValences& list = Elements_GetByNumber(v_.atomicNumber).Valences(v_.charge + extraCharge_);
    valences_.clear();
    // The table writes 0 for elements whose labels get no implicit hydrogens (most metals):
    // such an element has no valence list and bonds as the label asks.
    for (int i = 0; i < list.count && i < ElementValences::kMaxValues; ++i)
        if (list.values[i] > 0) valences_.push_back(list.values[i]);
}

bool LabelGroupElement::SetCharge(int32_t charge) {
    v_.charge = charge;
    RefreshValences();
    return true;
}

bool LabelGroupElement::SetExtraCharge(int32_t charge) {
    extraCharge_ = charge;
    RefreshValences();
    return true;
}

int32_t LabelGroupElement::UsedValence() const {
    // For a CH2 with one double bond this gives 2 + 2 = 4.
    return ConnectionOrderSum() + v_.hydrogens + v_.radicals;
}

int32_t LabelGroupElement::SmallestAtLeast(int32_t u) const {
    // Relies on the list rising. With 2, 4 and 6, a use of 3 gives 4 and a use of 0 gives 2; 7 is
    // beyond the last and gives -1, as does an empty list.
    if (valences_.empty() || valences_.back() < u) return -1;
    size_t i = valences_.size() - 1;
    while (i > 0 && valences_[i - 1] >= u)
        --i;
    return valences_[i];
}

// Returns true when there is no valence to report, which includes an index of -1 and a limit of 0.
bool LabelGroupElement::ValenceAt(int32_t& out, int32_t limit) const {
    out = valenceIndex_ >= 0 && static_cast<size_t>(valenceIndex_) < valences_.size()
              ? valences_[size_t(valenceIndex_)]
              : 0;
    out = std::min(out, limit);
    return out == 0;
}

void LabelGroupElement::FreeValence(int32_t& lowest, int32_t& highest) {
    // Such an element never needs a bond but accepts nearly any number, so the search treats it as
    // a child to pass.
    if (!Context().valenceSwitch || valences_.empty()) {
        lowest = 0;
        highest = 99;
        return;
    }
    const int32_t u = UsedValence();
    // A given oxidation number fixes the target; otherwise it is the next listed valence. With 2,
    // 4 and 6 and three used, the lowest is 1 and the highest 3.
    const int32_t t = v_.oxidation >= 0 ? v_.oxidation : SmallestAtLeast(u);
    lowest = t - u;
    if (lowest < 0 && AttachmentMark()) {
        // An attachment mark forgives one bond too many. Carbon with five used is measured as if
        // it had four, which gives 4 - 5 + 1 = 0; if that does not fit either, the label fails.
        const int32_t r = SmallestAtLeast(u - 1) - u + 1;
        if (v_.oxidation > 0 || r < 0) throw ParseError(LabelStatus::Valence, Position(), lowest);
        lowest = r;
    }
    // Restates the shortfall as a count of excess bonds. With 3 and 5 listed and six used,
    // SmallestAtLeast gave -1, so the lowest is -7 here and becomes 3 - 6 = -3.
    if (lowest < 0) lowest = SmallestAtLeast(u + lowest) - u;
    highest = valences_.size() > 1 && v_.oxidation < 0 ? valences_.back() - u : lowest;
}

void LabelGroupElement::AdjustFreeValence(int32_t& lowest, int32_t&) {
    const int32_t connections = static_cast<int32_t>(Connections().size());
    // With strict set, the attribute is the largest number of hydrogens, radicals and neighbours
    // together. Bond orders do not count here, only the number of connections.
    if (v_.strict && v_.hydrogens + v_.radicals + connections > v_.attribute)
        throw ParseError(LabelStatus::Valence, Position(),
                         v_.attribute - v_.radicals - v_.hydrogens - connections);
    // Missing bonds announced by the attribute are forgiven: 3 missing with an attribute of 2
    // leaves 1, and the result does not go below 0.
    if (lowest > 0 && v_.attribute > 0) lowest = std::max(lowest - v_.attribute, 0);
}

// An atom of the second row (Li to Ne) cannot go past its octet: a valence above four in its list
// (nitrogen's five, kept for drawn forms such as N(=O)=O) is reached by bonds only, never by adding
// hydrogens. Such an atom is counted against its highest valence of at most four instead, which
// takes hydrogens away (NH with three bonds becomes N) and never adds any (N with four bonds stays
// N, still in error).
int32_t LabelGroupElement::HydrogensFilling(int32_t missing) const {
    const int32_t filled = LabelGroupReal::HydrogensFilling(missing);
    const int32_t used = UsedValence();
    if (missing <= 0 || v_.oxidation >= 0 || v_.atomicNumber < 3 || v_.atomicNumber > 10 || used + missing <= 4)
        return filled;
    int32_t octet = -1;
    for (int32_t valence : valences_)
        if (valence <= 4) octet = std::max(octet, valence);
    if (octet < 0) return std::min(filled, v_.hydrogens);
    // NH with three bonds uses 4 and lacks 1 to reach five, so the result is at most 1 + 3 - 4 = 0
    // hydrogens. N with four bonds gives 0 + 3 - 4 = -1, which stands for no fitting number.
    return std::min(filled, v_.hydrogens + octet - used);
}

bool LabelGroupElement::IsAboveLowestValence() const {
    // With 2, 4 and 6 listed, four used bonds give true and two give false. An element with a
    // single valence is never above it.
    return valences_.size() >= 2 && UsedValence() > valences_.front();
}

void LabelGroupElement::BuildFragment(LabelFragment& fragment) {
    const int32_t a = FirstAtom();
    // The atom is written into a slot that must already exist; nothing is appended, so the
    // numbering given at construction holds.
    if (a < 0 || static_cast<size_t>(a) >= fragment.atoms.size()) throw ParseError(LabelStatus::Binding);
    LabelAtom& atom = fragment.atoms[static_cast<size_t>(a)];
    atom.symbol = Elements_GetByNumber(v_.atomicNumber).Symbol();
    atom.atomicNumber = static_cast<int16_t>(v_.atomicNumber);
    atom.radicals = static_cast<int8_t>(v_.radicals);
    atom.charge = static_cast<int8_t>(v_.charge);
    atom.isotope = static_cast<int16_t>(v_.isotope);
    atom.hydrogens = static_cast<int16_t>(v_.hydrogens);
    if (Context().valenceSwitch) WriteBonds(fragment);
}

std::unique_ptr<LabelGroup> LabelGroupElement::Clone() const {
    // The constructor takes a new atom number, and the copy starts without connections, which
    // CloneInto adds.
    auto copy = std::make_unique<LabelGroupElement>(Context(), v_);
    copy->valenceIndex_ = valenceIndex_;
    return copy;
}

void LabelGroupElement::CheckBond(LabelGroupReal* partner, int32_t order, int32_t) {
    // Only double and triple bonds have rules; a single bond always passes.
    const bool ok = order == 2   ? LabelBond_DoubleAllowed(this, partner)
                    : order == 3 ? LabelBond_TripleAllowed(this, partner)
                                 : true;
    if (ok) return;
    int32_t lowest = 0, highest = 0;
    FreeValence(lowest, highest);
    throw ParseError(LabelStatus::Valence, Position(), lowest - order);
}

// --- Bond checks ------------------------------------------------------------------------------

bool LabelBond_DoubleAllowed(LabelGroupReal* a, LabelGroupReal* b) {
    // A null group stands for an unknown neighbour with atomic number 0 and is not tested for free
    // valence.
    int32_t za = 0, zb = 0, al = 0, ah = 0, bl = 0, bh = 0;
    if (a) {
        if (a->AttachmentOrder() != -1 && a->AttachmentOrder() != 2) return false;
        Lowest(*a, al, ah);
        if (ah < 2) return false;
        za = a->AtomicNumber();
    }
    if (b) {
        Lowest(*b, bl, bh);
        if (bh < 2) return false;
        zb = b->AtomicNumber();
    }
    // Carbon forms a double bond with sulfur and the heavier chalcogens only while these have
    // exactly two open valences at their lowest level. A sulfur that already has two bonds could
    // reach four, but stays singly bonded to carbon.
    if (za == 6 && IsChalcogenBelowOxygen(zb) && bl != 2) return false;
    if (zb == 6 && IsChalcogenBelowOxygen(za) && al != 2) return false;
    // Phosphorus and sulfur get no double bond to silicon, germanium, tin, chlorine, bromine or
    // iodine, in either order of the arguments.
    auto noDouble = [](int32_t x, int32_t y) {
        return (x == 15 || x == 16) && (y == 14 || y == 17 || y == 32 || y == 35 || y == 50 || y == 53);
    };
    if (noDouble(za, zb) || noDouble(zb, za)) return false;
    // One end being nitrogen, oxygen, sulfur, selenium or tellurium is enough. Otherwise only C=C
    // or an unknown second group is allowed, so P=O passes and P=C does not.
    auto likes = [](int32_t z) { return z == 7 || z == 8 || z == 16 || z == 34 || z == 52; };
    if (likes(za) || likes(zb)) return true;
    return zb == 0 || (za == 6 && zb == 6);
}

bool LabelBond_TripleAllowed(LabelGroupReal* a, LabelGroupReal* b) {
    int32_t za = 0, zb = 0, l = 0, h = 0;
    if (a) {
        if (a->AttachmentOrder() != -1 && a->AttachmentOrder() != 3) return false;
        Lowest(*a, l, h);
        if (h < 3) return false;
        za = a->AtomicNumber();
    }
    if (b) {
        Lowest(*b, l, h);
        if (h < 3) return false;
        zb = b->AtomicNumber();
    }
    // At least one end must be carbon or unknown: C with C, N or O passes, while N with N does
    // not.
    if (za == 0 || za == 6) return zb == 0 || zb == 6 || zb == 7 || zb == 8;
    if (za == 7 || za == 8) return zb == 0 || zb == 6;
    return false;
}
