// The drawing pipeline over a selection of the selection layer.
#include "drawing/SelectionDrawing.h"

#include "document/SVDrawing.h"

#include "document/selection/SvSelection.h"

// Presents an SvSelection to the drawing pipeline: each method passes the question on to the
// selection, which is held by reference and must outlive the adapter.
size_t SvSelectionDrawing::MemberCount() { return selection_.GetMemberSet().size(); }

bool SvSelectionDrawing::IsMember(SVObject* object) { return selection_.Contains(object); }

std::vector<SVObject*> SvSelectionDrawing::OrderedMembers() { return selection_.OrderedObjects(); }

// Points at the selection's own set, so the caller must not delete it.
const SVObjectSet* SvSelectionDrawing::MembersWithAttached() { return &selection_.AllMembers(); }

SVDrawing* SvSelectionDrawing::Drawing() { return selection_.GetDrawing(); }

OSErr Drawing_DrawObjects(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, SvSelection& selection,
                          const DRect* clip, DrawJob* job, int32_t mode) {
    // Lives on the stack for the length of this call only.
    SvSelectionDrawing members(selection);
    return Drawing_DrawObjects(drawing, port, sink, members, clip, job, mode);
}
