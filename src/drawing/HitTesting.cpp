// Searches for the object under a document point.
#include "drawing/HitTesting.h"

#include <cstdint>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"

namespace {

// Walks a drawing's ordered object set from its last element to its first and returns the first
// object that passes Hits, which rejects null, skipped, hidden and deleted objects before it asks
// for the object's own hit test. The single-kind searches share TopmostOfKind, while the
// attached-object and atom searches run their own loops. Drawing_FindNextObjectAt alone keeps its
// last answer, in one static HitCache that CacheAnswers checks field by field. Document
// invalidations clear that cache only once HitCache_Install has run.
bool Hits(const SVObject* object, const DPoint& point, const SVObject* skip) {
    return object && object != skip && object->IsVisible() && !object->IsDeleted() && object->HitTest(point);
}

// The topmost object of the kind that is hit.
SVObject* TopmostOfKind(const SVDrawing& drawing, SVObjectKind kind, const DPoint& point) {
    const SVDrawOrderSet& objects = drawing.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->Kind() == kind && Hits(*it, point, nullptr)) return *it;
    return nullptr;
}

// The one-entry answer cache. The answer is kept together with what it depends on: the
// drawing, the object skipped, the drawing's change count and object count, and the answer's
// ID, so that a deleted answer (its ID no longer indexed to it) is never handed out.
struct HitCache {
    bool valid = false;
    DPoint point;
    uint32_t serial = 0;
    const SVDrawing* drawing = nullptr;
    const SVObject* skip = nullptr;
    int32_t changes = 0;
    int32_t count = 0;
    SVObject* answer = nullptr;
    int32_t answerID = 0;
};

HitCache& HitTestCache() {
    static HitCache cache;
    return cache;
}

// Compares pointers without following the remembered answer, so a stale one does no harm here. A
// remembered null counts as an answer too: the ID check is skipped and an empty spot is not
// searched again.
bool CacheAnswers(const HitCache& c, const SVDrawing& drawing, const DPoint& point, const SVObject* skip) {
    const Document* document = drawing.GetDocument();
    if (!c.valid || !document || c.serial != document->SerialNumber() || !(c.point == point)) return false;
    if (c.drawing != &drawing || c.skip != skip) return false;
    if (c.changes != drawing.NotificationCount() || c.count != drawing.CountObjects()) return false;
    return !c.answer || drawing.FindObjectByID(c.answerID) == c.answer;
}

} // namespace

SVObject* Drawing_FindTextObjectAt(const SVDrawing& drawing, const DPoint& point) {
    return TopmostOfKind(drawing, SVObjectKind::Text, point);
}

// The owner must be visible but need not be hit itself. Owners are taken from the top down, and
// within one owner the first hit in the order of Attached() wins.
SVObject* Drawing_FindAttachedAt(const SVDrawing& drawing, const DPoint& point) {
    const SVDrawOrderSet& objects = drawing.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (!(*it)->IsVisible()) continue;
        for (SVObject* attached : (*it)->Attached())
            if (Hits(attached, point, nullptr)) return attached;
    }
    return nullptr;
}

SVObject* Drawing_FindTableAt(const SVDrawing& drawing, const DPoint& point) {
    if (drawing.KindList(SVObjectKind::Table).empty()) return nullptr;
    return TopmostOfKind(drawing, SVObjectKind::Table, point);
}

SVObject* Drawing_FindCurveAt(const SVDrawing& drawing, const DPoint& point) {
    return TopmostOfKind(drawing, SVObjectKind::Curve, point);
}

SVObject* Drawing_FindObjectAt(const SVDrawing& drawing, const DPoint& point, const SVObject* skip) {
    const SVDrawOrderSet& objects = drawing.Objects();
    // With a labelled atom below an unlabelled one and both under the point, the first pass
    // rejects the upper atom and returns the lower; the second pass runs only when no labelled
    // atom was hit.
    for (const bool labelled : {true, false}) {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            SVObject* object = *it;
            if (object->Kind() != SVObjectKind::Atom) continue;
            const SVAtom* atom = static_cast<const SVAtom*>(object);
            if (SVAtom::HasLabelText(atom) != labelled || atom->nodeType == NodeType::ConnectionPoint) continue;
            if (Hits(object, point, skip)) return object;
        }
    }
    return nullptr;
}

SVObject* Drawing_FindNextObjectAt(const SVDrawing& drawing, const DPoint& point, const SVObject* skip) {
    HitCache& c = HitTestCache();
    if (CacheAnswers(c, drawing, point, skip)) return c.answer;
    SVObject* answer = nullptr;
    const SVDrawOrderSet& objects = drawing.Objects();
    for (auto it = objects.rbegin(); it != objects.rend() && !answer; ++it)
        if (Hits(*it, point, skip)) answer = *it;
    const Document* document = drawing.GetDocument();
    // The whole entry is replaced, so no field of an earlier search survives. Without a document
    // it is stored as invalid, and the placeholder serial 0 is never matched.
    c = HitCache{document != nullptr, point, document ? document->SerialNumber() : 0u, &drawing, skip,
                 drawing.NotificationCount(), drawing.CountObjects(), answer, answer ? answer->ID() : 0};
    return answer;
}

void HitCache_ForgetDocument() { HitTestCache().valid = false; }

void HitCache_Install() { Document_InvalidationHook() = HitCache_ForgetDocument; }
