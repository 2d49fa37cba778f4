// The start-up binding of the selection model: the document model's factory of embedded
// selections, the selection lookups of the command registry, the sole-text query of text prompts
// and the hover highlight of the objects.
#include "palettes/selection/SelectionServices.h"

#include "document/SVAtom.h"
#include "document/selection/DrawingSelections.h"
#include "framework/TextPrompt.h"
#include "palettes/selection/HitBoxHighlighter.h"
#include "app/CommandRegistry.h"

namespace {

std::unique_ptr<SVEmbeddedSelections> MakeSelections(SVDrawing& drawing) {
    return std::make_unique<DrawingSelections>(drawing);
}

// The two empty selections that commands fall back on (from a document, from a drawing).
SvSelection* EmptySelection(int which) {
    static SvSetSelection fromDocument(nullptr, false, SVObjectSet{});
    static SvSetSelection fromDrawing(nullptr, false, SVObjectSet{});
    return which == 0 ? &fromDocument : &fromDrawing;
}

// The text of the selection's only object when that is a text; a labelled atom stands for its label.
std::optional<std::string> SoleText(SvSelection* selection) {
    const SVObjectSet& members = selection->Members();
    if (members.size() != 1) return std::nullopt;
    SVObject* only = *members.begin();
    if (auto* atom = dynamic_cast<SVAtom*>(only)) {
        if (!SVAtom::HasLabelText(atom)) return std::nullopt;
        return atom->Label()->Text();
    }
    if (auto* text = dynamic_cast<SVAtomLabel*>(only)) return text->Text();
    return std::nullopt;
}

} // namespace

void Selections_Install() {
    SVDrawing::SelectionsMaker() = &MakeSelections;
    CommandServices& commands = CommandHandler_Services();
    commands.drawingSelection = [](SVDrawing* drawing) -> SvSelection* { return Drawing_UserSelection(drawing, true); };
    commands.documentSelection = [](Document* document) -> SvSelection* { return Document_Selection(document); };
    commands.selectionDrawing = [](SvSelection* selection) { return selection->GetDrawing(); };
    commands.emptySelection = &EmptySelection;
    Dialog_SelectionSoleTextQuery() = &SoleText;
    HitBoxHighlighter_Install();
}
