// Membership tests of the selection kinds, and the forwarding of cache drops between the
// selections a document's drawings embed.
#include "document/selection/SelectionKinds.h"

#include <algorithm>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"

namespace {

SVDrawing* CurrentDrawingOf(const SVDrawing* drawing) {
    // Null at either step gives null, and the lookups built on this then forward nowhere.
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    return document ? document->CurrentDrawing() : nullptr;
}

// The shared forwarding of the embedded kinds. Same-kind: the user selection for SvLassoedOnly,
// the all-objects set for SvAllObjects.
template <class Kind> Kind* SameKind(SVDrawing* drawing, bool deep);
// The two specializations let the templates below serve both kinds, while a user selection reaches
// only user selections and an all-objects set only all-objects sets.
template <> SvLassoedOnly* SameKind<SvLassoedOnly>(SVDrawing* drawing, bool deep) {
    return Drawing_UserSelection(drawing, deep);
}
template <> SvAllObjects* SameKind<SvAllObjects>(SVDrawing* drawing, bool deep) {
    return Drawing_AllObjects(drawing, deep);
}

// Before the base ForgetCaches: the deep one of the same drawing (from a shallow one), then the
// shallow one of the document's current drawing (from another drawing).
template <class Kind> void ForwardForgetCaches(SvSelection& self) {
    SVDrawing* drawing = self.OwnDrawing();
    // The virtual ForgetCaches of the target forwards in turn. For a table cell's shallow
    // selection this reaches the cell's deep one, then the current drawing's shallow one, and from
    // there the current drawing's deep one. Calls go only from shallow to deep and from another
    // drawing to the current one, so the chain ends.
    if (!self.IsDeep())
        if (Kind* deep = SameKind<Kind>(drawing, true); deep && deep != &self) deep->ForgetCaches();
    SVDrawing* current = CurrentDrawingOf(drawing);
    if (current && current != drawing)
        if (Kind* shallow = SameKind<Kind>(current, false); shallow && shallow != &self)
            shallow->ForgetCaches();
}

// Before the base behaviour of the other drops: the document's same-kind selection, unless this
// is that selection.
template <class Kind, class Forget> void ForwardToDocument(SvSelection& self, Forget forget) {
    // This test also ends the recursion: the forwarded call arrives at a document-level selection,
    // which returns here and then runs only its base behaviour.
    if (Selection_IsDocumentLevel(&self)) return;
    SVDrawing* current = CurrentDrawingOf(self.OwnDrawing());
    // Only the current drawing's deep selection is told. Its shallow one, and drawings nested
    // between it and this one, are not.
    if (Kind* document = SameKind<Kind>(current, true); document && document != &self) forget(*document);
}

template <class Kind> void ForgetParentCachesOf(SvSelection& self) {
    SVDrawing* drawing = self.OwnDrawing();
    // A drawing without an owner is not held by another object, so it has no parent to tell.
    if (!drawing || !drawing->Owner()) return;
    // The shallow selection of the drawing that contains the owner is the entry point; its own
    // ForgetCaches carries the drop on to the deep one.
    if (Kind* parent = SameKind<Kind>(drawing->Owner()->GetDrawing(), false)) parent->ForgetCaches();
}

template <class Kind> void ForgetParentDerivedOf(SvSelection& self) {
    SVDrawing* drawing = self.OwnDrawing();
    if (!drawing || !drawing->Owner()) return;
    // ForgetDerived carries this on to the document's selection, but not to the parent drawing's
    // deep selection when that drawing is not the current one.
    if (Kind* parent = SameKind<Kind>(drawing->Owner()->GetDrawing(), false)) parent->ForgetDerived();
}

bool Intersect(const DRect& a, const DRect& b, DRect& out) {
    out.top = std::max(a.top, b.top);
    out.left = std::max(a.left, b.left);
    out.bottom = std::min(a.bottom, b.bottom);
    out.right = std::min(a.right, b.right);
    // Strict comparisons make rectangles that merely touch count as separate: spans 0 to 10 and 10
    // to 20 give an overlap from 10 to 10, hence false. The output is written in either case and
    // describes a real area only when the result is true.
    return out.bottom > out.top && out.right > out.left;
}

} // namespace

// --- SvAllObjects ----------------------------------------------------------------------------

void SvAllObjects::ForgetCaches() {
    // Forwarding runs before the base drop, and so it does in the overrides below.
    ForwardForgetCaches<SvAllObjects>(*this);
    SvSelection::ForgetCaches();
}
void SvAllObjects::ForgetParentCaches() { ForgetParentCachesOf<SvAllObjects>(*this); }
void SvAllObjects::ForgetDerived() {
    // The lambda calls the virtual method on the document's selection, so the override of that
    // kind runs there, not just the base version.
    ForwardToDocument<SvAllObjects>(*this, [](SvSelection& s) { s.ForgetDerived(); });
    SvSelection::ForgetDerived();
}
void SvAllObjects::ForgetParentDerived() { ForgetParentDerivedOf<SvAllObjects>(*this); }
void SvAllObjects::ForgetAnalysis() {
    ForwardToDocument<SvAllObjects>(*this, [](SvSelection& s) { s.ForgetAnalysis(); });
    SvSelection::ForgetAnalysis();
}
void SvAllObjects::ForgetAttachments() {
    ForwardToDocument<SvAllObjects>(*this, [](SvSelection& s) { s.ForgetAttachments(); });
    SvSelection::ForgetAttachments();
}
void SvAllObjects::ForgetAssociations() {
    ForwardToDocument<SvAllObjects>(*this, [](SvSelection& s) { s.ForgetAssociations(); });
    SvSelection::ForgetAssociations();
}
void SvAllObjects::ForgetMedianBondLength() {
    ForwardToDocument<SvAllObjects>(*this, [](SvSelection& s) { s.ForgetMedianBondLength(); });
    SvSelection::ForgetMedianBondLength();
}

// The test narrows nothing: it looks at neither the object nor its drawing.
bool SvAllObjects::Contains(const SVObject*) const { return true; }

void SvAllObjects::DeleteMembers(int32_t) {
    // Works on the document as a whole and not member by member, so the flag argument has no use
    // here.
    Document* document = GetDocument();
    if (!document) return;
    for (SVObject* object : document->SelectedObjects()) object->SetSelected(false);
    // The deletion itself comes from another layer. Without that entry the objects stay, though
    // they have been deselected.
    if (auto clear = Selection_Services().deleteContents) clear(*document);
    document->DropOffscreenPort();
    // Comes last, because members collected before the clearing may refer to objects that are
    // gone.
    RecomputeMembers();
}

// --- SvLassoedOnly ---------------------------------------------------------------------------

void SvLassoedOnly::ForgetCaches() {
    ForwardForgetCaches<SvLassoedOnly>(*this);
    SvSelection::ForgetCaches();
    // -1 marks the count as unknown, since 0 is a valid count for an empty selection. Count fills
    // it again on the next call.
    count_ = -1;
}
void SvLassoedOnly::ForgetParentCaches() { ForgetParentCachesOf<SvLassoedOnly>(*this); }
void SvLassoedOnly::ForgetDerived() {
    ForwardToDocument<SvLassoedOnly>(*this, [](SvSelection& s) { s.ForgetDerived(); });
    SvSelection::ForgetDerived();
}
void SvLassoedOnly::ForgetParentDerived() { ForgetParentDerivedOf<SvLassoedOnly>(*this); }
void SvLassoedOnly::ForgetAnalysis() {
    ForwardToDocument<SvLassoedOnly>(*this, [](SvSelection& s) { s.ForgetAnalysis(); });
    SvSelection::ForgetAnalysis();
}
void SvLassoedOnly::ForgetAttachments() {
    ForwardToDocument<SvLassoedOnly>(*this, [](SvSelection& s) { s.ForgetAttachments(); });
    SvSelection::ForgetAttachments();
    count_ = -1; // counts the members with attachments
}
void SvLassoedOnly::ForgetAssociations() {
    ForwardToDocument<SvLassoedOnly>(*this, [](SvSelection& s) { s.ForgetAssociations(); });
    SvSelection::ForgetAssociations();
}
void SvLassoedOnly::ForgetMedianBondLength() {
    ForwardToDocument<SvLassoedOnly>(*this, [](SvSelection& s) { s.ForgetMedianBondLength(); });
    SvSelection::ForgetMedianBondLength();
}

bool SvLassoedOnly::Contains(const SVObject* object) const {
    // One selected part is enough, so a partly selected object is a member too.
    return object && !object->SelectedParts().IsEmpty();
}

void SvLassoedOnly::DeleteMembers(int32_t) {
    // The base always receives 1, whatever flag the caller passed.
    SvSelection::DeleteMembers(1);
    if (SVDrawing* drawing = OwnDrawing())
        if (drawing->Port()) drawing->GetDocument()->InvalidateRect(drawing->GetExtentPixels());
}

SVDrawing* SvLassoedOnly::GetDrawing() {
    const SVObjectSet& all = AllMembers();
    // A deep selection may have its members in a table cell, so the first member's drawing is the
    // answer, and the selection's own drawing serves only when nothing is selected.
    return all.empty() ? OwnDrawing() : (*all.begin())->GetDrawing();
}

void SvLassoedOnly::BuildDrawingsList() {
    // A reference to the cache slot, so the assignment below fills the cache itself. A list
    // already built is kept until something else clears it.
    auto& list = DrawingsCache();
    if (list) return;
    MarkUsed();
    // Created before the drawing is tested, so a selection without a drawing caches an empty list
    // and does not come here again for it.
    list = std::make_unique<std::vector<SVDrawing*>>();
    SVDrawing* drawing = OwnDrawing();
    if (!drawing) return;
    // The selection's own drawing is always first, even with nothing selected in it. A shallow
    // selection ends with this single entry.
    list->push_back(drawing);
    if (!IsDeep()) return;
    const SelectionServices& services = Selection_Services();
    const auto textOf = [&services](SVDrawing& d) -> SVText* {
        return services.textInEditing ? services.textInEditing(d) : nullptr;
    };
    const auto curveOf = [&services](SVDrawing& d) -> SVObject* {
        return services.curveInEditing ? services.curveInEditing(d) : nullptr;
    };
    // An edited text or curve found in the own drawing stops the search for one in the cells,
    // until a nested drawing is taken over further down.
    SVText* text = textOf(*drawing);
    SVObject* curve = curveOf(*drawing);
    for (SVObject* table : drawing->KindList(SVObjectKind::Table)) {
        // Each cell adds at most one entry: the cell itself if it holds a selected object or the
        // text or curve being edited, otherwise a drawing found inside it. A cell with none of
        // these is passed over.
        for (SVDrawing* cell : table->CellDrawings()) {
            SVDrawing* candidate = nullptr;
            for (SVObject* object : cell->Objects())
                if (!object->SelectedParts().IsEmpty()) candidate = cell;
            if (!text && textOf(*cell)) text = textOf(*cell), candidate = cell;
            if (!curve && curveOf(*cell)) curve = curveOf(*cell), candidate = cell;
            if (!candidate) {
                // The cell's deep selection can see into tables nested in the cell. The list then
                // gets the drawing of its first member in place of the cell.
                SvLassoedOnly* inner = Drawing_UserSelection(cell, true);
                if (!inner || inner->AllMembers().empty()) continue;
                candidate = (*inner->AllMembers().begin())->GetDrawing();
                text = textOf(*candidate);
                curve = curveOf(*candidate);
            }
            list->push_back(candidate);
        }
    }
}

int32_t SvLassoedOnly::Count() {
    // The size is taken once and kept. ForgetCaches and ForgetAttachments set it back to -1.
    if (count_ == -1) count_ = static_cast<int32_t>(AllMembers().size());
    return count_;
}

bool SvLassoedOnly::HasLabeledAtom() {
    // An empty selection is answered without asking for the atoms.
    if (Count() <= 0) return false;
    // The cast below relies on SelectedAtoms holding nothing but atoms.
    for (SVObject* atom : SelectedAtoms())
        if (SVAtom::HasLabelText(static_cast<SVAtom*>(atom))) return true;
    return false;
}

// --- Rectangles --------------------------------------------------------------------------------

bool SvObjectsWithinRect::Contains(const SVObject* object) const {
    if (!object) return false;
    DRect bounds;
    object->GetBounds(bounds);
    // Edges included. Comparing the bounds with their clamped intersection alone would take a
    // point or a line lying outside the rectangle, level with it, for one inside.
    return rect_.top <= bounds.top && rect_.left <= bounds.left && bounds.bottom <= rect_.bottom &&
           bounds.right <= rect_.right;
}

bool SvObjectsIntersectingRect::Contains(const SVObject* object) const {
    if (!object) return false;
    // A shallow selection takes only objects lying directly in its own drawing; a deep one also
    // accepts those of other drawings.
    if (!IsDeep() && object->GetDrawing() != OwnDrawing()) return false;
    DRect bounds, cut;
    object->GetBounds(bounds);
    // Bounds without height or width (a horizontal or vertical bond, a lone point) have no area
    // to overlap with: they meet the rectangle when they lie on it, edges included.
    if (bounds.top == bounds.bottom || bounds.left == bounds.right)
        return bounds.left <= rect_.right && rect_.left <= bounds.right && bounds.top <= rect_.bottom &&
               rect_.top <= bounds.bottom;
    // Here, unlike for flat bounds, touching is not enough. With a rectangle from 0 to 10 both
    // ways, a box from 10 to 12 downwards is outside, while a horizontal line at 10 within the
    // width is inside. The overlap in cut is not used.
    return Intersect(rect_, bounds, cut);
}

// --- Sets and single objects -----------------------------------------------------------------

SvSetSelection::SvSetSelection(SVDrawing* drawing, bool deep, const SVObjectSet& objects)
    : SvSelection(drawing, deep), objects_(objects) {}

// Takes the objects by position in the drawing's order, first included and end excluded: first 1
// and end 3 insert the second and third objects. An end beyond the last object takes all that
// remain, and end at or below first gives an empty set.
SvSetSelection::SvSetSelection(SVDrawing* drawing, int32_t first, int32_t end)
    : SvSelection(drawing, true) {
    if (!drawing) return;
    int32_t position = 0;
    for (SVObject* object : drawing->Objects()) {
        if (position >= end) break;
        if (position >= first) objects_.insert(object);
        // Counts skipped objects too, since first and end are positions among all of the drawing's
        // objects.
        ++position;
    }
}

bool SvSetSelection::Contains(const SVObject* object) const {
    // The set is keyed by non-const pointers, hence the cast; the lookup does not change the
    // object.
    return object && objects_.count(const_cast<SVObject*>(object)) != 0;
}

DRect SvSetSelection::Bounds() {
    DRect all{};
    for (SVObject* object : objects_) {
        // The other constructor stores the caller's set as it comes, so a null entry is possible
        // and is skipped.
        if (!object) continue;
        DRect r;
        UniteBounds(all, object->GetBounds(r));
    }
    return all;
}

SvSpecificObject::SvSpecificObject(SVObject* object)
    : SvSelection(object ? object->GetDrawing() : nullptr, true), object_(object) {}

DRect SvSpecificObject::Bounds() {
    DRect r{};
    if (object_) object_->GetBounds(r);
    return r;
}
