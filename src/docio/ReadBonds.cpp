// The bonds of a read drawing settled once all of them exist: which of them cross, and the side
// of each double bond whose side the stream stored but did not fix.
#include <algorithm>
#include <cmath>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/OlderReadObjects.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"

namespace {

constexpr uint8_t kSideBits = 0x03, kCentred = 0x02, kUserPlaced = 0x08;

// The area a bond's drawn line may take: its atoms and drawn ends, widened by its margin and its
// wider line extent (two bonds can cross only where their areas meet).
struct BondArea {
    double left, top, right, bottom;
    SVBond* bond;
};

BondArea AreaOf(SVBond* bond) {
    bond->Update();
    double first = 0, second = 0;
    bond->GetLineExtents(first, second);
    const double m = bond->GetMarginWidth() + std::max(first, second);
    const DPoint p[] = {bond->atom1->position, bond->atom2->position, bond->end1, bond->end2};
    BondArea area{p[0].x, p[0].y, p[0].x, p[0].y, bond};
    for (const DPoint& q : p) {
        area.left = std::min(area.left, q.x);
        area.right = std::max(area.right, q.x);
        area.top = std::min(area.top, q.y);
        area.bottom = std::max(area.bottom, q.y);
    }
    area.left -= m, area.top -= m, area.right += m, area.bottom += m;
    return area;
}

} // namespace

void Drawing_RecordBondCrossings(SVDrawing& drawing) {
    const std::vector<SVObject*> bonds = drawing.KindList(SVObjectKind::Bond);
    if (bonds.empty()) return;
    ScopedCounter updates(Objects_DependentUpdateSuspension());
    drawing.RefreshCrossingGrid(drawing.PendingBonds(), 0);
    // The pairs whose areas meet, by a sweep from left to right: the grid's cells hold every bond
    // that reaches beyond the drawing's extent in one cell, which a read fills with whole pages.
    std::vector<BondArea> areas;
    areas.reserve(bonds.size());
    for (SVObject* object : bonds) {
        auto* bond = static_cast<SVBond*>(object);
        if (!bond->atom1 || !bond->atom2) continue;
        const BondArea area = AreaOf(bond);
        if (std::isfinite(area.left) && std::isfinite(area.right) && std::isfinite(area.top) &&
            std::isfinite(area.bottom))
            areas.push_back(area);
    }
    std::sort(areas.begin(), areas.end(), [](const BondArea& a, const BondArea& b) { return a.left < b.left; });
    for (size_t i = 0; i < areas.size(); ++i) {
        const BondArea& a = areas[i];
        for (size_t j = i + 1; j < areas.size() && areas[j].left <= a.right; ++j) {
            const BondArea& b = areas[j];
            if (b.top > a.bottom || b.bottom < a.top) continue;
            a.bond->AddCrossingIfIntersects(b.bond);
            if (!a.bond->crossings.count(b.bond)) b.bond->AddCrossingIfIntersects(a.bond);
        }
    }
}

void Drawing_PlaceReadDoubleBonds(SVDrawing& drawing) {
    ScopedCounter updates(Objects_DependentUpdateSuspension());
    for (SVObject* object : drawing.KindList(SVObjectKind::Bond)) {
        auto* bond = static_cast<SVBond*>(object);
        const auto stored = static_cast<uint8_t>(bond->displayType);
        if (bond->order != 2 || (stored & (kCentred | kUserPlaced))) continue;
        bond->Recompute();
        if ((static_cast<uint8_t>(bond->displayType) & kSideBits) == (stored & kSideBits)) continue;
        bond->displayType = static_cast<int8_t>(stored | kUserPlaced);
        bond->Invalidate();
    }
}
