/*
 * Restores a text from what each record captured when it was built, so a record has to be created
 * before the change it reverses. The line start and style records post a fresh record of the
 * present state before writing the old one. The deletion record instead posts a creation record
 * last, if a factory is set.
 */
#include "text/TextUndo.h"

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "text/SVText.h"

UndoUnSetParser::UndoUnSetParser(SVText* text, std::unique_ptr<SVLabelParser> parser)
    : UndoCommand(text->GetDocument(), UndoCode::Delete), text_(text), parser_(std::move(parser)) {}

// Moves the parser out, so Parser() answers null afterwards.
void UndoUnSetParser::Undo() { text_->SetParser(std::move(parser_)); }

UndoDeleteTitle::UndoDeleteTitle(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::Delete), text_(text) {}

UndoDeleteTitle::~UndoDeleteTitle() {
    if (owned_) delete text_;
}

void UndoDeleteTitle::Undo() {
    text_->ClearDeleted();
    SVDrawing* drawing = text_->GetDrawing();
    Document* document = text_->GetDocument();
    const bool select = Objects_ToolState().type == 6;
    if (SVAtom* atom = text_->OwnerAtom()) {
        // A label still attached already has an owner; wrapping it in a second unique_ptr would
        // delete it twice.
        if (atom->Label() != text_) atom->AttachLabel(std::unique_ptr<SVAtomLabel>(text_));
        atom->InvalidateBonds();
        atom->MarkChanged();
        if (document) document->AddToNewSelection(atom);
        atom->SetSelected(select);
    } else if (drawing) {
        drawing->AddObject(text_);
        if (document) document->AddToNewSelection(text_);
        text_->SetSelected(select);
    }
    // Keeps the destructor from deleting the restored text.
    owned_ = false;
    text_->MarkChanged();
    if (auto factory = SVDrawing::CreationRecord()) Post(factory(text_));
}

UndoLineBreaks::UndoLineBreaks(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::Typing), text_(text), starts_(text->LineStarts()) {}

void UndoLineBreaks::Undo() {
    Post(std::make_unique<UndoLineBreaks>(text_));
    text_->SetLineStarts(starts_);
}

UndoTitleStyle::UndoTitleStyle(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::StyleChange), text_(text), runs_(text->StyleRuns()) {}

void UndoTitleStyle::Undo() {
    Post(std::make_unique<UndoTitleStyle>(text_));
    text_->SetStyleRuns(runs_);
    if (SVDrawing* drawing = text_->GetDrawing()) drawing->NoteTextStyleStale();
    text_->Invalidate();
}
