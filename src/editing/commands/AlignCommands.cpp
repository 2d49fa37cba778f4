// Align and distribute.
#include "editing/commands/AlignCommands.h"

#include <algorithm>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "graphics/SVTable.h"
#include "text/SVText.h"

namespace {

// Lines up the selected units by an edge or centre, or spaces them evenly, by shifting each unit
// along one axis. Cmd_AlignObjects turns the selection into units, fills in their extent and
// value, works out where each value should go and moves the unit's objects by the difference.
// Reference and Alignment_Distribute read those fields, so they must be filled in first. A table
// selected alone takes a separate path with no units at all.
bool IsHorizontal(uint16_t command) { return command >= kCmdAlignLeft && command <= kCmdAlignRight; }

// The default case serves the bottom command, and so would any id not listed. A distribute id must
// therefore become a centre id before it gets here.
double ValueOf(const DRect& r, uint16_t command) {
    switch (command) {
    case kCmdAlignLeft: return r.left;
    case kCmdAlignHorizontalCentres: return (r.left + r.right) / 2;
    case kCmdAlignRight: return r.right;
    case kCmdAlignTop: return r.top;
    case kCmdAlignVerticalCentres: return (r.top + r.bottom) / 2;
    default: return r.bottom;
    }
}

// Align: the centre of the outer values for the centre commands, else the outermost value on
// the command's side.
double Reference(const std::vector<AlignmentUnit>& units, uint16_t command) {
    // Starts from the first unit, so the list must not be empty. With centres at 10, 20 and 50 the
    // centre commands give 30, halfway between the extremes, not the average.
    double low = units.front().value, high = low;
    for (const AlignmentUnit& unit : units) {
        low = std::min(low, unit.value);
        high = std::max(high, unit.value);
    }
    if (command == kCmdAlignHorizontalCentres || command == kCmdAlignVerticalCentres) return (low + high) / 2;
    if (command == kCmdAlignRight || command == kCmdAlignBottom) return high;
    return low;
}

// The frame passed in is the one read before the move, so the place the selection left is
// repainted too. Without a port it returns before marking the frame stale.
void RedrawAround(Document* document, SVDrawing* drawing, const Rect& frame) {
    if (!document || !document->Port()) return;
    drawing->SelectionFrameStale() = true;
    document->InvalidateRect(document->GetDrawingAreaInWindow());
    document->InvalidateRect(frame);
}

void AlignCallback(SvSelection* selection, uint16_t command) { Cmd_AlignObjects(selection, command); }

} // namespace

std::vector<AlignmentUnit> Selection_AlignmentUnits(SvSelection& selection) {
    std::vector<AlignmentUnit> units;
    // Sets, so that several selected members of one structure or group yield a single unit.
    SVObjectSet containers, loose;
    for (SVObject* member : selection.Members()) {
        // A label moves with its atom.
        if (const auto* text = dynamic_cast<const SVText*>(member); text && text->IsLabel() && text->OwnerAtom())
            continue;
        SVObject* container = member->GetGroup(true);
        if (container)
            containers.insert(container);
        else if (!member->IsFragment() && !member->IsGroup())
            loose.insert(member);
        else
            containers.insert(member);
    }
    for (SVObject* container : containers) {
        AlignmentUnit unit;
        SVGroupLikeThing::CollectMembers(container, unit.objects);
        // The whole container moves, but only its members with selected parts count towards the
        // bounds. With two atoms of a ring selected, the ring is aligned by those two atoms.
        for (SVObject* object : unit.objects)
            if (!object->SelectedParts().IsEmpty() && !object->IsFragment() && !object->IsGroup()) {
                DRect r{};
                unit.bounds = DRect_Union(unit.bounds, object->GetBounds(r));
            }
        // The container itself joins the objects to be transformed along with its members.
        unit.objects.insert(container);
        units.push_back(std::move(unit));
    }
    for (SVObject* object : loose) {
        AlignmentUnit unit;
        unit.objects.insert(object);
        object->GetBounds(unit.bounds);
        units.push_back(std::move(unit));
    }
    return units;
}

// Expects each value to be a centre, since half extents are added on either side of it to find the
// gaps.
bool Alignment_Distribute(std::vector<AlignmentUnit>& units) {
    const size_t n = units.size();
    if (n < 3) return false;
    std::sort(units.begin(), units.end(),
              [](const AlignmentUnit& a, const AlignmentUnit& b) { return a.value < b.value; });
    double sum = 0;
    for (const AlignmentUnit& unit : units) sum += unit.extent;
    const AlignmentUnit &first = units.front(), &last = units.back();
    // The centre distance of the outer two, less the extents lying between those centres, shared
    // among n - 1 gaps. Extents 10, 20, 10 with centres 5, 30, 95 give (90 - 30) / 2 = 30, hence
    // targets 5, 50, 95. Overlapping units give a negative gap, that is, equal overlaps.
    const double gap = ((last.value - first.value) - (sum - (first.extent + last.extent) / 2)) / double(n - 1);
    units[0].target = units[0].value;
    for (size_t i = 1; i < n; ++i)
        units[i].target = units[i - 1].target + (units[i - 1].extent + units[i].extent) / 2 + gap;
    return true;
}

void Cmd_AlignObjects(SvSelection* selection, uint16_t command) {
    SVDrawing* drawing = selection ? selection->GetDrawing() : nullptr;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!Document_CanChange(document)) return;
    // A table selected alone aligns the contents of its cells instead.
    if (const SVObjectSet& members = selection->Members();
        members.size() == 1 && (*members.begin())->Kind() == SVObjectKind::Table) {
        // The Kind test above is what makes this static cast valid.
        auto* table = static_cast<SVTable*>(*members.begin());
        table->SetCellAlignment(command);
        table->AlignCellContents();
        table->RefreshAfterEdit();
        return;
    }
    const bool distribute = command == kCmdDistributeHorizontally || command == kCmdDistributeVertically;
    if (command == kCmdDistributeHorizontally) command = kCmdAlignHorizontalCentres;
    if (command == kCmdDistributeVertically) command = kCmdAlignVerticalCentres;
    // Has to follow the mapping above, because the range test knows the align ids and not the
    // distribute ones.
    const bool horizontal = IsHorizontal(command);
    BusyCursor busy(1.0);
    document->SetUndoCode(distribute ? kUndoDistribution : kUndoAlignment);

    std::vector<AlignmentUnit> units = Selection_AlignmentUnits(*selection);
    for (AlignmentUnit& unit : units) {
        unit.extent = horizontal ? unit.bounds.right - unit.bounds.left : unit.bounds.bottom - unit.bounds.top;
        unit.value = ValueOf(unit.bounds, command);
    }
    // Read before anything moves, for RedrawAround to repaint the old place.
    const Rect frame = drawing->SelectionFrame();
    if (units.empty()) return;
    if (distribute && !Alignment_Distribute(units)) {
        RedrawAround(document, drawing, frame);
        return;
    }
    // When distributing, each unit has its own target and this value goes unused.
    const double reference = distribute ? 0 : Reference(units, command);
    for (const AlignmentUnit& unit : units) {
        const double offset = (distribute ? unit.target : reference) - unit.value;
        // A unit already in place is left alone; a single unit being aligned is its own reference
        // and ends here.
        if (offset == 0) continue;
        VwTransform shift{};
        Transform_Translate(shift, horizontal ? offset : 0, horizontal ? 0 : offset);
        Objects_TransformSet(shift, unit.objects);
    }
    // Bounds cached before the move no longer hold, so they are dropped before the redraw.
    selection->ForgetCaches();
    RedrawAround(document, drawing, frame);
}

void AlignCommands_Install() {
    // Makes later calls do nothing, so that no command gets a second set of handlers.
    static bool done = false;
    if (done) return;
    done = true;
    for (CommandId id : {kCmdAlignLeft, kCmdAlignHorizontalCentres, kCmdAlignRight, kCmdAlignTop,
                         kCmdAlignVerticalCentres, kCmdAlignBottom, kCmdDistributeHorizontally,
                         kCmdDistributeVertically})
        (new VoidCommandHandlerWhichobjCmd(id, &AlignCallback))->SetOwned(true);
}
