// The warning explanations of the clicked objects.
#include "shell/ContextPopups.h"

#include "analysis/WarningsWalk.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/DrawPreferences.h"
#include "drawing/ErrorHighlighter.h"
#include "document/selection/SvSelection.h"
#include "text/SVText.h"

namespace {

constexpr int32_t kExplainDialog = 283;
// Either of these answers ends the whole walk in ContextWarnings_Explain.
constexpr int32_t kDialogCancel = 2, kDialogIgnoreAll = 3;

// Whether the warning marks show the entry.
bool Shown(const Document& document, const SVCheckEntry& entry) {
    // The null test comes first because the later tests read through entry.object. A kind is shown
    // only if its bit is also set in the preference mask.
    return entry.object && !document.FitsDrawingAreaToContents() && !entry.object->IgnoresWarnings() &&
           (Warning_ShowBit(entry.kind) & Drawing_Preferences().warningsToShow);
}

} // namespace

SVObject* ContextWarnings_LabelOf(SVObject* object) {
    auto* atom = dynamic_cast<SVAtom*>(object);
    return atom ? atom->LabelObject() : nullptr;
}

// The shown entries of the drawing's check list that name the object or its label.
std::vector<const SVCheckEntry*> ContextWarnings_EntriesOf(SVObject* object) {
    // The result points at entries of the drawing's check list, so it must not be kept past a
    // change of that list. It is empty when the object has no drawing or document.
    std::vector<const SVCheckEntry*> entries;
    SVDrawing* drawing = object ? object->GetDrawing() : nullptr;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return entries;
    SVObject* label = ContextWarnings_LabelOf(object);
    for (const SVCheckEntry& entry : drawing->CheckList())
        if ((entry.object == object || (label && entry.object == label)) && Shown(*document, entry))
            entries.push_back(&entry);
    return entries;
}

void ContextWarnings_Explain(SvSelection* selection) {
    if (!selection) return;
    for (SVObject* object : selection->OrderedObjects())
        for (const SVCheckEntry* entry : ContextWarnings_EntriesOf(object)) {
            auto* text = dynamic_cast<SVText*>(entry->object);
            // A warning on an atom's label is shown at the atom that owns the label. Other
            // entries, and a label without an owner, are shown at their own object.
            SVObject* shown = text && text->IsLabel() && text->OwnerAtom() ? text->OwnerAtom() : entry->object;
            const int32_t item = ShowProblemDialog(kExplainDialog, entry->text, shown);
            // Returning here skips the remaining entries of this object and all objects after it.
            if (item == kDialogCancel || item == kDialogIgnoreAll) return;
        }
}
