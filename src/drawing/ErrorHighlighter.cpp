// The structure-warning marks.
#include "drawing/ErrorHighlighter.h"

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/DrawPreferences.h"
#include "framework/Port.h"

namespace {

const RGBColor kMarkColor{65535, 16384, 16384};
constexpr int32_t kMarkPen = 2;

// The pen of the marks on the drawing's port for one call; the pen state is put back after it.
class MarkPen {
public:
    explicit MarkPen(SVDrawing* drawing) : port_(drawing ? drawing->Port() : nullptr), saved_(port_) {
        if (!port_) return;
        port_->PenSize(kMarkPen);
        port_->SetForeRGB(kMarkColor);
    }
    ~MarkPen() {
        if (port_) saved_.Restore();
    }
    MarkPen(const MarkPen&) = delete;
    MarkPen& operator=(const MarkPen&) = delete;
    VwPort* Port() const { return port_; }

private:
    // Must stay declared before saved_: members are initialised in this order, and saved_ is built
    // from port_. The state is thus captured before the constructor changes the pen.
    VwPort* port_;
    VwSavedPortState saved_;
};

bool IsEditedLabel(const SVAtom* atom) {
    return atom && atom->Label() && atom->Label()->IsBeingEdited();
}

} // namespace

// The area is not filled; it gets the same frame as an outline.
void ErrorHighlighter::HighlightPolygonArea(SVDrawing* drawing, const VwPolygon& polygon) {
    HighlightPolygonOutline(drawing, polygon);
}

void ErrorHighlighter::HighlightRectArea(SVDrawing* drawing, const Rect& rect) {
    MarkPen pen(drawing);
    if (pen.Port()) Port_FrameRect(pen.Port(), rect);
}

void ErrorHighlighter::HighlightPolygonOutline(SVDrawing* drawing, const VwPolygon& polygon) {
    MarkPen pen(drawing);
    if (pen.Port()) Port_FramePoly(pen.Port(), &polygon);
}

void ErrorHighlighter::HighlightRectOutline(SVDrawing* drawing, const Rect& rect) {
    MarkPen pen(drawing);
    // The frame is widened on all four sides, so {10, 20, 30, 50} is drawn as {7, 17, 33, 53}.
    if (pen.Port()) Port_FrameRect(pen.Port(), Rect{rect.top - 3, rect.left - 3, rect.bottom + 3, rect.right + 3});
}

uint32_t Warning_ShowBit(int32_t kind) {
    // Indexed by kind. Several kinds share a bit: 1 and 4 both use 0x001, so they are shown or
    // hidden together. Kinds 0 and 13 have no bit, and a kind above the table, such as 20, answers
    // 0x100.
    static const uint32_t bits[] = {0,     0x001, 0x100, 0x002, 0x001, 0x100, 0x004,
                                    0x008, 0x010, 0x010, 0x020, 0x040, 0x080, 0};
    if (kind < 0) return 0;
    if (kind > 13) return 0x100;
    return bits[kind];
}

bool Document_HighlightCheckEntry(Document& document, VwPort*, const SVCheckEntry& entry) {
    SVObject* object = entry.object;
    if (!object || document.FitsDrawingAreaToContents() || object->IgnoresWarnings()) return false;
    // Kind 7 has bit 0x008, so a preference of 0x1F7 leaves its entries unmarked.
    if (!(Warning_ShowBit(entry.kind) & Drawing_Preferences().warningsToShow)) return false;
    switch (object->Kind()) {
    case SVObjectKind::Text: {
        // A text that is not an atom label, or a label without an owner atom, gets no mark.
        auto* label = dynamic_cast<SVAtomLabel*>(object);
        if (!label || !label->OwnerAtom() || label->IsBeingEdited()) return false;
        break;
    }
    case SVObjectKind::Bond: {
        const auto* bond = static_cast<const SVBond*>(object);
        // The newest bond while it is in the new selection counts as still being drawn.
        if (bond->ID() == document.GetMaxObjectID() && document.NewSelection().count(object)) return false;
        if (IsEditedLabel(bond->atom1) || IsEditedLabel(bond->atom2)) return false;
        break;
    }
    case SVObjectKind::Atom:
        if (IsEditedLabel(static_cast<const SVAtom*>(object))) return false;
        break;
    default:
        break;
    }
    ErrorHighlighter highlighter;
    object->VisitHitBoxes(highlighter);
    // True means the entry passed the tests and its hit boxes were visited; without a port the
    // highlighter draws nothing.
    return true;
}
