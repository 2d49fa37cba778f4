// The embedded selections of drawings and what each document-model event drops from them.
#include "document/selection/DrawingSelections.h"

#include "document/Document.h"
#include "document/SVAtom.h"

namespace {

// The cast is unchecked: it relies on the drawing's embedded selections being a DrawingSelections
// object. A drawing that has none gives null, which the lookups below pass on.
DrawingSelections* Embedded(SVDrawing* drawing) {
    return drawing ? static_cast<DrawingSelections*>(drawing->EmbeddedSelections()) : nullptr;
}

} // namespace

DrawingSelections::DrawingSelections(SVDrawing& drawing)
    : shallowUser(&drawing, false), shallowAll(&drawing, false), deepUser(&drawing, true),
      deepAll(&drawing, true) {}

// The document model names the event; the shallow selections hear it and forward it to the deep
// ones, to the document's and to the selections of the drawing that holds a table cell.
void DrawingSelections::Note(SVSelectionEvent event) {
    switch (event) {
    // Only the all-objects set depends on which objects exist. Its ForgetCaches reaches deepAll of
    // the same drawing, so the deep set is not named here.
    case SVSelectionEvent::Membership:
        shallowAll.ForgetCaches();
        break;
    // A changed selection leaves the all-objects sets valid, so only the user side is dropped.
    case SVSelectionEvent::Selection:
        shallowUser.ForgetCaches();
        break;
    // Both the members and the selection are gone, so both kinds drop everything.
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
        // The bond scan is dropped on all four selections directly, whereas the median bond length
        // above is passed on to the document's selections by the overrides in SelectionKinds.cpp.
        for (SvSelection* selection : {static_cast<SvSelection*>(&shallowUser), static_cast<SvSelection*>(&shallowAll),
                                       static_cast<SvSelection*>(&deepUser), static_cast<SvSelection*>(&deepAll)})
            selection->ForgetBondScan();
        // The document's selections span the drawing when it is a cell of the current one.
        if (SVDrawing* own = shallowAll.OwnDrawing(); own && own->GetDocument()) {
            SVDrawing* current = own->GetDocument()->CurrentDrawing();
            // When the drawing is itself the current one, the loop above has already reached its
            // deep selections.
            if (current && current != own) {
                if (SvSelection* all = Drawing_AllObjects(current, true)) all->ForgetBondScan();
                if (SvSelection* user = Drawing_UserSelection(current, true)) user->ForgetBondScan();
            }
        }
        break;
    case SVSelectionEvent::LabelCaches:
        shallowUser.ForgetAssociations();
        shallowAll.ForgetAssociations();
        break;
    }
}

SvLassoedOnly* Drawing_UserSelection(SVDrawing* drawing, bool deep) {
    DrawingSelections* embedded = Embedded(drawing);
    // Callers must expect null, both for a null drawing and for one without embedded selections.
    if (!embedded) return nullptr;
    return deep ? &embedded->deepUser : &embedded->shallowUser;
}

SvAllObjects* Drawing_AllObjects(SVDrawing* drawing, bool deep) {
    DrawingSelections* embedded = Embedded(drawing);
    if (!embedded) return nullptr;
    return deep ? &embedded->deepAll : &embedded->shallowAll;
}

SvLassoedOnly* Document_Selection(Document* document) {
    // A document without a current drawing also gives null, through the null test in Embedded.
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
    // Compared by address: another deep selection over the current drawing, such as an
    // SvSetSelection, is not document level and still forwards its drops.
    return embedded && (selection == &embedded->deepUser || selection == &embedded->deepAll);
}

SelectionServices& Selection_Services() {
    // One table shared by the whole program, created on first use. Its entries are null until
    // installed, so callers test an entry before calling it.
    static SelectionServices services;
    return services;
}
