// Bond crossings: the crossing grid of a drawing (a binary partition of its extent into 256
// cells, squares beyond the extent for bonds that reach outside it, and one cell for boxes too
// wide for the squares), the queries on it, the exact segment test, and the record that
// restores a bond's crossing set.
#include <algorithm>
#include <cmath>
#include <exception>
#include <type_traits>
#include <unordered_set>

#include "document/AtomGeometry.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"

// --- Grid ------------------------------------------------------------------------------------

namespace {

// Squares beyond the extent are at least this wide (half an inch), so that a bond of ordinary
// length reaches a few of them even when the extent is small.
constexpr double kOuterCellMinimum = 720.0;
// A box that would reach more squares than this goes to the one cell for wide boxes instead.
constexpr double kOuterCellsPerBox = 256.0;
// Column and row numbers beyond this are not kept as squares.
constexpr double kOuterIndexLimit = 1e15;

} // namespace

template <class Self, class Visit> void SVDrawing::VisitCells(Self& self, DPoint a, DPoint b, bool create, Visit visit) {
    const double xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
    const double ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
    const DRect& extent = self.extent_;
    const double left = std::min(extent.left, extent.right);
    const double right = std::max(extent.left, extent.right);
    const double top = std::min(extent.top, extent.bottom);
    const double bottom = std::max(extent.top, extent.bottom);
    if (xlo < left || xhi > right || ylo < top || yhi > bottom)
        VisitOuterCells(self, xlo, xhi, ylo, yhi, create, visit);
    struct Box {
        int depth;
        size_t index;
        double x0, x1, y0, y1;
    };
    Box stack[16];
    size_t size = 0;
    stack[size++] = Box{0, 0, left, right, top, bottom};
    while (size > 0) {
        const Box box = stack[--size];
        if (box.depth == 8) {
            visit(self.grid_[box.index]);
            continue;
        }
        const bool alongX = box.depth % 2 == 0;
        const double lo = alongX ? xlo : ylo, hi = alongX ? xhi : yhi;
        const double blo = alongX ? box.x0 : box.y0, bhi = alongX ? box.x1 : box.y1;
        const double mid = (blo + bhi) / 2;
        Box lower = box, upper = box;
        lower.depth = upper.depth = box.depth + 1;
        upper.index = box.index + (size_t(1) << box.depth);
        (alongX ? lower.x1 : lower.y1) = mid;
        (alongX ? upper.x0 : upper.y0) = mid;
        if (lo <= mid && hi >= blo) stack[size++] = lower;
        if (lo <= bhi && hi >= mid) stack[size++] = upper;
    }
}

// A box that reaches beyond the extent: the squares it covers (the whole box, inside parts
// too, so that two such boxes that meet anywhere share a square). A box too wide for squares
// is entered into the cell for wide boxes; a query of one meets every square. Every query that
// reaches beyond the extent meets the wide boxes.
template <class Self, class Visit>
void SVDrawing::VisitOuterCells(Self& self, double xlo, double xhi, double ylo, double yhi, bool create, Visit visit) {
    const DRect& extent = self.extent_;
    const double left = std::min(extent.left, extent.right), top = std::min(extent.top, extent.bottom);
    const double side = std::max({std::fabs(extent.right - extent.left) / 16, std::fabs(extent.bottom - extent.top) / 16,
                                  kOuterCellMinimum});
    const double c0 = std::floor((xlo - left) / side), c1 = std::floor((xhi - left) / side);
    const double r0 = std::floor((ylo - top) / side), r1 = std::floor((yhi - top) / side);
    const bool bounded = std::fabs(c0) <= kOuterIndexLimit && std::fabs(c1) <= kOuterIndexLimit &&
                         std::fabs(r0) <= kOuterIndexLimit && std::fabs(r1) <= kOuterIndexLimit;
    if (!bounded || (c1 - c0 + 1) * (r1 - r0 + 1) > kOuterCellsPerBox) {
        visit(self.grid_[kGridCells]);
        if (!create)
            for (auto& entry : self.outerCells_) visit(entry.second);
        return;
    }
    if (!create) visit(self.grid_[kGridCells]);
    for (auto r = int64_t(r0); r <= int64_t(r1); ++r)
        for (auto c = int64_t(c0); c <= int64_t(c1); ++c) {
            const std::pair<int64_t, int64_t> key{c, r};
            if constexpr (!std::is_const_v<Self>) {
                if (create) {
                    visit(self.outerCells_[key]);
                    continue;
                }
            }
            const auto found = self.outerCells_.find(key);
            if (found != self.outerCells_.end()) visit(found->second);
        }
}

template <class Self, class Visit> void SVDrawing::ForEachCell(Self& self, Visit visit) {
    for (auto& cell : self.grid_)
        if (cell) visit(*cell);
    for (auto& entry : self.outerCells_)
        if (entry.second) visit(*entry.second);
}

void SVDrawing::PlaceBondInGrid(SVBond* bond, bool enter) {
    if (!bond || !bond->atom1 || !bond->atom2) return;
    VisitCells(*this, bond->atom1->position, bond->atom2->position, enter, [&](std::unique_ptr<std::set<SVBond*>>& set) {
        if (enter) {
            if (!set) set = std::make_unique<std::set<SVBond*>>();
            set->insert(bond);
        } else if (set) {
            set->erase(bond);
        }
    });
}

std::unique_ptr<std::set<SVBond*>> SVDrawing::CollectCells(const DPoint& a, const DPoint& b) const {
    auto result = std::make_unique<std::set<SVBond*>>();
    VisitCells(*this, a, b, false, [&](const std::unique_ptr<std::set<SVBond*>>& cell) {
        if (cell) result->insert(cell->begin(), cell->end());
    });
    return result;
}

std::unique_ptr<std::set<SVBond*>> SVDrawing::FindBondCrossings(const SVBond* bond) const {
    if (!bond || !bond->atom1 || !bond->atom2) return nullptr;
    DPoint a, b;
    bond->atom1->GetPosition(a);
    bond->atom2->GetPosition(b);
    return CollectCells(a, b);
}

std::unique_ptr<std::set<SVBond*>> SVDrawing::FindBondsNearPoint(const DPoint& point) const {
    const double m = SVObject::PickTolerance() * view_->scale * 0.5;
    return CollectCells(DPoint{point.y + m, point.x + m}, DPoint{point.y - m, point.x - m});
}

bool SVDrawing::GridHolds(const SVBond* bond) const {
    bool held = false;
    ForEachCell(*this, [&](const std::set<SVBond*>& cell) { held = held || cell.count(const_cast<SVBond*>(bond)); });
    return held;
}

void SVDrawing::ClearCrossingGrid() {
    for (auto& cell : grid_)
        if (cell) cell->clear();
    outerCells_.clear();
}

void SVDrawing::RefreshCrossingGrid(std::set<SVBond*>& bonds, int32_t count) {
    if (gridStale_) {
        gridStale_ = false;
        // Each cell takes the cheaper walk: its own members, or the given bonds.
        ForEachCell(*this, [&](std::set<SVBond*>& cell) {
            if (cell.size() < bonds.size())
                std::erase_if(cell, [&](SVBond* bond) { return bonds.count(bond) != 0; });
            else
                for (SVBond* bond : bonds) cell.erase(bond);
        });
    }
    const auto& list = KindList(SVObjectKind::Bond);
    // Whether a bond is still in the drawing: asked of a set once many bonds are to be renewed.
    const size_t toRenew = count <= 0 ? bonds.size() : std::min(bonds.size(), size_t(count));
    std::unordered_set<const SVObject*> present;
    if (toRenew > 16) present.insert(list.begin(), list.end());
    const auto inDrawing = [&](const SVBond* bond) {
        return present.empty() ? std::find(list.begin(), list.end(), bond) != list.end() : present.count(bond) != 0;
    };
    int32_t renewed = 0;
    while (!bonds.empty() && (count <= 0 || renewed < count)) {
        SVBond* bond = *bonds.begin();
        if (inDrawing(bond)) PlaceBondInGrid(bond, true);
        bonds.erase(bonds.begin());
        ++renewed;
    }
}

void SVDrawing::SetExtent(const DRect& extent) {
    if (extent == extent_) return;
    // The partition changes with the extent, so no entry of the old one stays: every bond is
    // placed again at the next refresh, also one that is not drawn yet (invalidating it again
    // would not queue it).
    ClearCrossingGrid();
    for (SVObject* object : std::vector<SVObject*>(KindList(SVObjectKind::Bond))) {
        object->Invalidate();
        pendingBonds_.insert(static_cast<SVBond*>(object));
    }
    extent_ = extent;
}

// --- Segment test ----------------------------------------------------------------------------

bool Geom_SegmentsCross(const DPoint& a1, const DPoint& a2, const DPoint& b1, const DPoint& b2, double t) {
    if (b1 == a1 || b2 == a1 || b1 == a2 || b2 == a2) return false;
    if (std::min(b1.x, b2.x) > std::max(a1.x, a2.x) + t) return false;
    if (std::min(a1.x, a2.x) > std::max(b1.x, b2.x) + t) return false;
    if (std::min(b1.y, b2.y) > std::max(a1.y, a2.y) + t) return false;
    if (std::min(a1.y, a2.y) > std::max(b1.y, b2.y) + t) return false;
    const DPoint da{a2.y - a1.y, a2.x - a1.x}, db{b2.y - b1.y, b2.x - b1.x};
    const DPoint w{b1.y - a1.y, b1.x - a1.x};
    double r = db.y * da.x - da.y * db.x;
    if (t * t * 0.5 > std::fabs(r)) return false;
    double m = w.x * db.y - w.y * db.x;
    double u = w.x * da.y - w.y * da.x;
    if (r < 0) {
        r = -r;
        m = -m;
        u = -u;
    }
    if (0 < m && m < r && 0 < u && u < r) return true;
    return Geom_PointSegmentDistance(a1, b1, b2) < t || Geom_PointSegmentDistance(a2, b1, b2) < t ||
           Geom_PointSegmentDistance(b1, a1, a2) < t || Geom_PointSegmentDistance(b2, a1, a2) < t;
}

// --- Crossing sets ---------------------------------------------------------------------------

UndoChangeCrossings::UndoChangeCrossings(SVBond* bond)
    : UndoCommand(bond->GetDocument(), UndoCode::Delete), bond_(bond), saved_(bond->crossings) {}

void UndoChangeCrossings::Undo() {
    Post(std::make_unique<UndoChangeCrossings>(bond_));
    Bond_ReplaceCrossings(bond_, saved_);
}

void Bond_ReplaceCrossings(SVBond* bond, const SVBondSet& crossings) {
    for (SVBond* partner : SVBondSet(bond->crossings)) {
        if (crossings.count(partner)) continue;
        bond->crossings.erase(partner);
        partner->crossings.erase(bond);
    }
    for (SVBond* partner : crossings) {
        bond->crossings.insert(partner);
        partner->crossings.insert(bond);
    }
    bond->Invalidate();
}

namespace {

bool SharesEnd(const SVAtom* a, int8_t ia, const SVAtom* b, int8_t ib) {
    return a && a == b && ia == ib;
}

bool LabelMovesEnds(const SVAtom* atom) {
    return SVAtom::HasLabelText(atom) && atom->HasBondBeyondFirstChar();
}

double WidestExtent(const SVBond& bond) {
    double first = 0, second = 0;
    bond.GetLineExtents(first, second);
    return std::max(first, second);
}

} // namespace

void SVBond::AddCrossingIfIntersects(SVBond* other) {
    if (!other || !atom1 || !atom2 || !other->atom1 || !other->atom2) return;
    if (SharesEnd(atom1, labelIndex1, other->atom1, other->labelIndex1) ||
        SharesEnd(atom1, labelIndex1, other->atom2, other->labelIndex2) ||
        SharesEnd(atom2, labelIndex2, other->atom1, other->labelIndex1) ||
        SharesEnd(atom2, labelIndex2, other->atom2, other->labelIndex2))
        return;
    const double t = GetMarginWidth() + WidestExtent(*this) + WidestExtent(*other);
    const bool skipPretest = (IsValid() && other->IsValid()) || LabelMovesEnds(atom1) ||
                             LabelMovesEnds(atom2) || LabelMovesEnds(other->atom1) ||
                             LabelMovesEnds(other->atom2);
    if (!skipPretest && !Geom_SegmentsCross(atom1->position, atom2->position, other->atom1->position,
                                            other->atom2->position, t))
        return;
    other->Update();
    Update();
    if (!Geom_SegmentsCross(end1, end2, other->end1, other->end2, t)) return;
    PostUndo(std::make_unique<UndoChangeCrossings>(this));
    crossings.insert(other);
    other->crossings.insert(this);
    Invalidate();
}

void SVBond::UpdateCrossings(SVBond* bond) {
    if (!bond || !bond->GetDrawing()) return;
    try {
        std::unique_ptr<std::set<SVBond*>> candidates = bond->GetDrawing()->FindBondCrossings(bond);
        if (!candidates) return;
        for (SVBond* candidate : *candidates)
            bond->AddCrossingIfIntersects(candidate);
    } catch (const std::exception&) {
        // The crossings found so far stay.
    }
}
