// The bonds of a read drawing settled once all of them exist: which of them cross, and the side
// of each double bond whose side the stream stored but did not fix.
#include <set>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/OlderReadObjects.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"

namespace {

constexpr uint8_t kSideBits = 0x03, kCentred = 0x02, kUserPlaced = 0x08;

} // namespace

void Drawing_RecordBondCrossings(SVDrawing& drawing) {
    const std::vector<SVObject*> bonds = drawing.KindList(SVObjectKind::Bond);
    if (bonds.empty()) return;
    ScopedCounter updates(Objects_DependentUpdateSuspension());
    drawing.RefreshCrossingGrid(drawing.PendingBonds(), 0);
    for (SVObject* object : bonds) {
        auto* bond = static_cast<SVBond*>(object);
        const std::unique_ptr<std::set<SVBond*>> candidates = drawing.FindBondCrossings(bond);
        if (!candidates) continue;
        for (SVBond* other : *candidates)
            if (other != bond) bond->AddCrossingIfIntersects(other);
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
