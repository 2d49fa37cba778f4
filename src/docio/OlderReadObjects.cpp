// Groups by number, stored drawing orders and crossing bonds for the readers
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

// Applies what older documents store beside their objects (group numbers, drawing orders,
// crossings) to objects that are already in the drawing. Ordering crossing bonds changes the
// drawing order, while recording them only enters the pairs.
constexpr int kOrderingPasses = 10;

} // namespace

void OlderGroups::Join(SVObject* object, int16_t number) {
    if (!object || number == 0) return;
    SVGroup*& group = groups_[number];
    if (!group) group = drawing_.CreateGroup(-1);
    if (!group) throw static_cast<OSErr>(memFullErr);
    // An atom with a parent is represented by that parent, so its fellow atoms find the group
    // already set and change nothing.
    SVObject* member = object->Kind() == SVObjectKind::Atom && object->Parent() ? object->Parent() : object;
    if (member != group && member->Parent() != group) member->SetParentNoUndo(group);
}

void OlderDrawingOrder::Apply() {
    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each object goes in front of the previous one, so the highest number ends on top. Objects no
    // longer in the drawing are skipped.
    for (const auto& note : notes_)
        if (note.second && note.second->GetDrawing() && note.second->GetDrawing()->Contains(note.second))
            note.second->BringToFront();
    notes_.clear();
}

void Older_OrderCrossingBonds(const std::vector<std::pair<SVBond*, SVBond*>>& pairs) {
    // Raising one bond can upset a pair already in order, hence the repeats. Pairs forming a
    // circle never settle, so the limit ends the loop.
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
    // The counter stays raised while the pairs are entered and drops on leaving.
    ScopedCounter crossing(Objects_CrossingRefreshSuspension());
    for (const auto& [upper, lower] : pairs)
        if (upper && lower && upper != lower) upper->AddCrossingIfIntersects(lower);
}

int32_t Older_PaletteCount(const Document& document) {
    VwPort* port = document.Port();
    if (!port || !port->palette || port->GetDepth() < 2) return 0;
    return Palette_GetCount(port->palette);
}
