// Groups by number, stored drawing orders, crossing bonds and double-bond sides for the readers
// of the older formats.
#include "docio/OlderReadObjects.h"

#include <algorithm>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"

namespace {

constexpr int kOrderingPasses = 10;
constexpr uint8_t kSideBits = 0x03, kCentred = 0x02, kUserPlaced = 0x08;

} // namespace

void OlderGroups::Join(SVObject* object, int16_t number) {
    if (!object || number == 0) return;
    SVGroup*& group = groups_[number];
    if (!group) group = drawing_.CreateGroup(-1);
    if (!group) throw static_cast<OSErr>(memFullErr);
    SVObject* member = object->Kind() == SVObjectKind::Atom && object->Parent() ? object->Parent() : object;
    if (member != group && member->Parent() != group) member->SetParentNoUndo(group);
}

void OlderDrawingOrder::Apply() {
    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& note : notes_)
        if (note.second && note.second->GetDrawing() && note.second->GetDrawing()->Contains(note.second))
            note.second->BringToFront();
    notes_.clear();
}

void Older_OrderCrossingBonds(const std::vector<std::pair<SVBond*, SVBond*>>& pairs) {
    for (int pass = 0; pass < kOrderingPasses; ++pass) {
        bool moved = false;
        for (const auto& [upper, lower] : pairs) {
            if (!upper || !lower || upper->DrawOrder() >= lower->DrawOrder()) continue;
            upper->BringToFront();
            moved = true;
        }
        if (!moved) return;
    }
}

void Older_RecordCrossings(const std::vector<std::pair<SVBond*, SVBond*>>& pairs) {
    ScopedCounter crossing(Objects_CrossingRefreshSuspension());
    for (const auto& [upper, lower] : pairs)
        if (upper && lower && upper != lower) upper->AddCrossingIfIntersects(lower);
}

void Older_PlaceDoubleBonds(SVDrawing& drawing) {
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

int32_t Older_PaletteCount(const Document& document) {
    VwPort* port = document.Port();
    if (!port || !port->palette || port->GetDepth() < 2) return 0;
    return Palette_GetCount(port->palette);
}
