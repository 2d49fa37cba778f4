// An atom's query attributes: their ranges, their short text and the count kinds the tools
// raise and lower; the numbering of attachment points within their fragments.
#include "document/SVAtom.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"

namespace {

// IncrementCount stops here, so a count it has raised stays a single digit in the property text.
constexpr int32_t kMaxCount = 9;

// A value out of range is replaced by the fallback, not clamped: 7 in the range 0 to 3 with
// fallback 0 becomes 0. Both limits are allowed values.
template <typename Field> void Within(Field& field, int lowest, int highest, int fallback) {
    if (field < lowest || field > highest) field = static_cast<Field>(fallback);
}

DRect BoundsOf(const SVObject* object) {
    DRect r{};
    return object->GetBounds(r);
}

// The attachment points of the atom's fragment, in drawing order.
std::vector<SVAtom*> FragmentAttachmentPoints(SVAtom* atom) {
    SVAtomSet fragment;
    atom->CollectConnected(fragment, nullptr);
    std::vector<SVAtom*> points;
    for (SVAtom* a : fragment)
        if (a->nodeType == NodeType::ConnectionPoint) points.push_back(a);
    // Sorting by serial makes the order, and with it the numbers Renumber gives, independent of
    // how the set is arranged.
    std::sort(points.begin(), points.end(),
              [](const SVAtom* a, const SVAtom* b) { return SVObject::GetSerial(a) < SVObject::GetSerial(b); });
    return points;
}

} // namespace

// Apart from abnormalValence, which has no letter, each fallback is the value for which
// BuildPropertyText writes nothing. Keep the two in step.
void SVAtom::NormalizeQueryAttributes() {
    Within(substituentMode, 0, 3, 0);
    Within(implicitHydrogens, 0, 1, 1);
    Within(ringBondCount, -1, 4, -1);
    Within(unsaturation, 0, 2, 0);
    Within(reactionChange, 0, 1, 0);
    Within(reactionStereo, 0, 2, 0);
    Within(translation, 0, 3, 0);
    Within(abnormalValence, 0, 1, 0);
}

// Mode 2 with count 3 and unsaturation 1 gives "U3S"; a count of 1 is left out, giving "US". The
// result tells whether there is any text, and out may be null.
bool SVAtom::BuildPropertyText(std::string* out) const {
    std::string text;
    if (substituentMode >= 1 && substituentMode <= 3) {
        text += "*UX"[substituentMode - 1];
        if (substituentCount != 1) text += std::to_string(substituentCount);
    }
    if (implicitHydrogens != 1) text += 'H';
    if (unsaturation != 0) text += 'S';
    if (ringBondCount != -1) text += 'R';
    if (reactionChange != 0) text += 'C';
    if (reactionStereo != 0) text += 'T';
    if (translation != 0) text += 'L';
    // Read before the move, after which the content of text is unspecified.
    const bool any = !text.empty();
    if (out) *out = std::move(text);
    return any;
}

void SVAtom::IncrementCount(int32_t kind) {
    if (nodeType == NodeType::ConnectionPoint || kind < 1 || kind > 3) return;
    // Changing the kind starts a new count: mode 1 with count 4, raised with kind 2, becomes mode
    // 2 with count 1.
    if (substituentMode != kind) {
        substituentMode = kind;
        substituentCount = 0;
    }
    substituentCount = static_cast<int8_t>(std::min<int32_t>(substituentCount + 1, kMaxCount));
}

void SVAtom::DecrementCount(int32_t kind) {
    if (nodeType == NodeType::ConnectionPoint || substituentMode != kind) return;
    // Zero is a count of its own, written as "U0" for mode 2. Only a further step down clears the
    // mode.
    if (--substituentCount < 0) {
        substituentMode = 0;
        substituentCount = 0;
    }
}

void SVAtom::AttachmentPointChanged() {
    if (nodeType != NodeType::ConnectionPoint) return;
    DRect area{};
    for (SVAtom* point : FragmentAttachmentPoints(this)) {
        // Must come before the type change below, because MarkUnnumbered ignores atoms that are
        // not connection points and would not flag the drawing.
        AttachmentNumbering::MarkUnnumbered(point);
        if (point->bonds.size() >= 2) point->nodeType = NodeType::Vertex;
        area = DRect_Union(area, BoundsOf(point));
        for (SVBond* bond : point->bonds) area = DRect_Union(area, BoundsOf(bond));
        point->Invalidate();
    }
    Document* document = GetDocument();
    if (document && View()) document->InvalidateRect(View()->DocRectToPixels(area));
}

// Mode 2 never goes below zero: 4 and 1 give 3, 1 and 3 give 0. Modes other than 1 and 2 give 0.
int32_t Atom_HydrogenValue(int32_t mode, int32_t a, int32_t b) {
    if (mode == 1) return a;
    if (mode == 2) return std::max(a - b, 0);
    return 0;
}

void AttachmentNumbering::MarkUnnumbered(SVAtom* atom) {
    if (!atom || atom->nodeType != NodeType::ConnectionPoint) return;
    // Anything below 1 means unnumbered. The drawing's flag is what lets the next Renumber do its
    // work.
    atom->connectionNumber = -1;
    if (SVDrawing* drawing = atom->GetDrawing()) drawing->renumberAttachmentPoints = true;
}

void AttachmentNumbering::MarkFragmentUnnumbered(SVAtom* atom) {
    if (!atom) return;
    for (SVAtom* point : FragmentAttachmentPoints(atom)) {
        MarkUnnumbered(point);
        point->Invalidate();
    }
}

void AttachmentNumbering::Renumber() {
    if (!drawing_ || !drawing_->renumberAttachmentPoints) return;
    for (SVObject* object : drawing_->KindList(SVObjectKind::Atom)) {
        auto* atom = static_cast<SVAtom*>(object);
        // One unnumbered point is enough to number its whole fragment afresh from 1, including
        // points that had a number. The fragment's other points are then skipped as the walk
        // reaches them.
        if (!atom || atom->nodeType != NodeType::ConnectionPoint || atom->connectionNumber >= 1) continue;
        int32_t number = 0;
        for (SVAtom* point : FragmentAttachmentPoints(atom)) {
            // The number is stored in an int8_t, so points after the 127th share 127.
            point->connectionNumber = static_cast<int8_t>(std::min(++number, 127));
            point->Invalidate();
        }
    }
    drawing_->renumberAttachmentPoints = false;
}

int32_t AttachmentNumbering::NumberOf(SVAtom* atom) {
    if (!atom) return -1;
    if (atom->connectionNumber < 1) {
        // Renumber returns at once while the flag is clear, so it is set first. An atom that is
        // not a connection point still keeps its value below 1.
        if (drawing_) drawing_->renumberAttachmentPoints = true;
        Renumber();
    }
    return atom->connectionNumber;
}
