/*
 * Registers the commands for indicator tags and carries out the hiding one. Hiding collects the
 * selected tags that show text, finds the show setting for each by its target and kind, sets that
 * to 0 on the target, and redraws.
 */
#include "graphics/TagCommands.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "graphics/SVObjectTag.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "framework/CommandIds.h"

namespace {


// The setting that shows a tag of a kind on an atom or a bond; 0 for kinds the command leaves.
int32_t ShowSettingOf(const SVObject& target, const std::string& kind) {
    // The target's kind and the tag's kind must both match: "number" has a row for atoms but none
    // for bonds, so on a bond it gives 0 and the tag is left alone.
    struct Row {
        SVObjectKind target;
        const char* kind;
        int32_t setting;
    };
    static const Row rows[] = {
        {SVObjectKind::Atom, "query", SVSettingId::ShowAtomQuery},
        {SVObjectKind::Atom, "stereo", SVSettingId::ShowAtomStereo},
        {SVObjectKind::Atom, "number", SVSettingId::ShowAtomNumber},
        {SVObjectKind::Bond, "query", SVSettingId::ShowBondQuery},
        {SVObjectKind::Bond, "stereo", SVSettingId::ShowBondStereo},
    };
    for (const Row& row : rows)
        if (row.target == target.Kind() && kind == row.kind) return row.setting;
    return 0;
}

} // namespace

std::vector<SVObjectTag*> ObjectTag_SelectedTags(SvSelection& selection) {
    std::vector<SVObjectTag*> tags;
    // Objects for which Of gives null are passed over, as are tags that show no text at present.
    for (SVObject* object : selection.AllMembers())
        if (SVObjectTag* tag = SVObjectTag::Of(object); tag && tag->ShowsText()) tags.push_back(tag);
    return tags;
}

void ObjectTag_RedrawSelection(SvSelection& selection) {
    Document* document = selection.GetDocument();
    if (!document) return;
    if (SVDrawing* drawing = selection.FirstObjectDrawing()) {
        // Without a port, or when another drawing is the current one, nothing is invalidated.
        if (document->Port() && drawing == document->CurrentDrawing())
            document->InvalidateRect(document->GetDrawingAreaInWindow());
    } else {
        document->InvalidateRect(selection.DeviceBounds());
    }
}

void ObjectTag_HideIndicators(SvSelection* selection) {
    if (!selection) return;
    // The tags go as their targets stop showing them, so the list is taken first.
    for (SVObjectTag* tag : ObjectTag_SelectedTags(*selection)) {
        SVObject* target = tag->TagOwner();
        if (!target) continue;
        if (const int32_t setting = ShowSettingOf(*target, tag->TagKind()))
            target->SetSetting(setting, SVSettingValue::FromInt(0));
    }
    // Runs once after the loop, even if no setting was changed.
    ObjectTag_RedrawSelection(*selection);
}

void TagCommands_Register() {
    // The check makes a second call harmless: an id that has a handler keeps it.
    if (!CommandHandler_IsRegistered(kCmdHideIndicator))
        (new VoidCommandHandlerWhichobj(kCmdHideIndicator, ObjectTag_HideIndicators))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdPositionIndicators))
        (new VoidCommandHandlerWhichobj(kCmdPositionIndicators, ObjectTag_RunPositionDialog))->SetOwned(true);
}
