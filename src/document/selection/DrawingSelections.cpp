// The embedded selections of drawings and what each document-model event drops from them.
#include "palettes/selection/DrawingSelections.h"

#include "document/Document.h"
#include "document/SVAtom.h"
#include "framework/TextPrompt.h"
#include "palettes/selection/HitBoxHighlighter.h"
#include "shell/CommandRegistry.h"

namespace {

std::unique_ptr<SVEmbeddedSelections> MakeSelections(SVDrawing& drawing) {
    return std::make_unique<DrawingSelections>(drawing);
}

DrawingSelections* Embedded(SVDrawing* drawing) {
    return drawing ? static_cast<DrawingSelections*>(drawing->EmbeddedSelections()) : nullptr;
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

DrawingSelections::DrawingSelections(SVDrawing& drawing)
    : shallowUser(&drawing, false), shallowAll(&drawing, false), deepUser(&drawing, true),
      deepAll(&drawing, true) {}

// The document model names the event; the shallow selections hear it and forward it to the deep
// ones, to the document's and to the selections of the drawing that holds a table cell.
void DrawingSelections::Note(SVSelectionEvent event) {
    switch (event) {
    case SVSelectionEvent::Membership:
        shallowAll.ForgetCaches();
        break;
    case SVSelectionEvent::Selection:
        shallowUser.ForgetCaches();
        break;
    case SVSelectionEvent::Emptied:
        shallowUser.ForgetCaches();
        shallowAll.ForgetCaches();
        break;
    case SVSelectionEvent::Members:
        shallowUser.ForgetDerived();
        shallowAll.ForgetDerived();
        break;
    case SVSelectionEvent::Attached:
        shallowUser.ForgetAttachments();
        shallowAll.ForgetAttachments();
        break;
    case SVSelectionEvent::Geometry:
        shallowUser.ForgetMedianBondLength();
        shallowAll.ForgetMedianBondLength();
        break;
    case SVSelectionEvent::LabelCaches:
        shallowUser.ForgetAssociations();
        shallowAll.ForgetAssociations();
        break;
    }
}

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

SvLassoedOnly* Drawing_UserSelection(SVDrawing* drawing, bool deep) {
    DrawingSelections* embedded = Embedded(drawing);
    if (!embedded) return nullptr;
    return deep ? &embedded->deepUser : &embedded->shallowUser;
}

SvAllObjects* Drawing_AllObjects(SVDrawing* drawing, bool deep) {
    DrawingSelections* embedded = Embedded(drawing);
    if (!embedded) return nullptr;
    return deep ? &embedded->deepAll : &embedded->shallowAll;
}

SvLassoedOnly* Document_Selection(Document* document) {
    return document ? Drawing_UserSelection(document->CurrentDrawing(), true) : nullptr;
}

SvAllObjects* Document_AllObjects(Document* document) {
    return document ? Drawing_AllObjects(document->CurrentDrawing(), true) : nullptr;
}

bool Selection_IsDocumentLevel(const SvSelection* selection) {
    if (!selection || !selection->IsDeep() || !selection->OwnDrawing()) return false;
    Document* document = selection->OwnDrawing()->GetDocument();
    if (!document || document->CurrentDrawing() != selection->OwnDrawing()) return false;
    DrawingSelections* embedded = Embedded(selection->OwnDrawing());
    return embedded && (selection == &embedded->deepUser || selection == &embedded->deepAll);
}

SelectionServices& Selection_Services() {
    static SelectionServices services;
    return services;
}
