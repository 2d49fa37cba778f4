// The drawing pipeline over a selection of the selection layer: its member set, membership
// test, members in drawing order and members with their selected attached objects.
#pragma once

#include "drawing/DrawPipeline.h"
#include "drawing/DrawSelection.h"

class SvSelection;

class SvSelectionDrawing : public DrawSelection {
public:
    explicit SvSelectionDrawing(SvSelection& selection) : selection_(selection) {}
    size_t MemberCount() override;
    bool IsMember(SVObject* object) override;
    std::vector<SVObject*> OrderedMembers() override;
    const SVObjectSet* MembersWithAttached() override;
    SVDrawing* Drawing() override;

private:
    SvSelection& selection_;
};

OSErr Drawing_DrawObjects(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, SvSelection& selection,
                          const DRect* clip, DrawJob* job, int32_t mode);
