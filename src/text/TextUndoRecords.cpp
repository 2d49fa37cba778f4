// The text attribute records and their undo.
#include "text/TextUndoRecords.h"

#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/TextStyleCommands.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// A label's justification comes from its atom's node type, any other text's from its setting.
int8_t JustificationOf(const SVText* text) {
    if (const SVAtom* atom = text->OwnerAtom()) return static_cast<int8_t>(Text_JustificationOf(atom->nodeType));
    return static_cast<int8_t>(text->JustificationSetting());
}

// The text being edited in the text's document, when there is one.
SVText* EditedText(const SVText* text) {
    Document* document = text->GetDocument();
    return document && Document_TextEngine(document) ? document->ActiveText() : nullptr;
}

} // namespace

UndoTextJust::UndoTextJust(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::JustificationChange), text_(text),
      justification_(JustificationOf(text)) {
    // Both values are kept because the edited text need not be the text passed in, and Undo
    // restores just one of them.
    SVText* edited = EditedText(text);
    editing_ = edited != nullptr;
    if (edited) editedJustification_ = static_cast<int8_t>(edited->JustificationSetting());
}

void UndoTextJust::Undo() {
    // Looked up again because editing may have ended since the record was made; the text's own
    // justification is then restored instead.
    SVText* edited = EditedText(text_);
    if (editing_ && edited) {
        // The setting records its own undo step.
        edited->SetJustificationSetting(editedJustification_);
        Document_TextEngine(GetDocument())->Changed(true, true);
        return;
    }
    Text_SetJustification(text_, justification_); // posts the inverse
}

UndoTextWidth::UndoTextWidth(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::CaptionWidthChange), text_(text), width_(text->WrapWidth()) {}

// Takes the width to restore from the caller, so this record can be built after the text's width
// has changed.
UndoTextWidth::UndoTextWidth(SVText* text, int32_t width)
    : UndoCommand(text->GetDocument(), UndoCode::CaptionWidthChange), text_(text), width_(width) {}

void UndoTextWidth::Undo() {
    // Must come before the setter, because the new record reads the text's present width. With 200
    // stored and 300 in the text, it keeps 300 and the text returns to 200.
    Post(std::make_unique<UndoTextWidth>(text_));
    text_->SetWrapWidth(width_);
    // The text is invalidated here only on a false answer, so a true one has to mean that the
    // redraw is taken care of.
    if (!Document_EditedTextFormatChanged(text_->GetDocument(), text_)) text_->Invalidate();
}

UndoLineHeight::UndoLineHeight(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::LineSpacingChange), text_(text),
      height_(text->LineHeightSetting()) {}

void UndoLineHeight::Undo() {
    Post(std::make_unique<UndoLineHeight>(text_));
    // Labels and captions keep their line height under separate setting ids, so the text's role
    // picks the one to write.
    text_->SetSetting(text_->IsLabel() ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight,
                      SVSettingValue::FromInt(height_));
    if (!Document_EditedTextFormatChanged(text_->GetDocument(), text_)) text_->Invalidate();
}

UndoTitleText::UndoTitleText(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::Typing), text_(text), runs_(text->StyleRuns()),
      characters_(text->Characters()) {}

// Runs and characters were copied together and go back together, so the restored runs belong to
// the restored characters. The inverse is posted first, while the text still holds both present
// values.
void UndoTitleText::Undo() {
    Post(std::make_unique<UndoTitleText>(text_));
    text_->SetStyleRuns(runs_);
    if (SVDrawing* drawing = text_->GetDrawing()) drawing->NoteTextStyleStale();
    text_->SetText(characters_);
}

// A null text gives a null record, here and in the three factories below, because the constructors
// dereference the text. The record captures the state at the time of the call, so call before
// making the change.
std::unique_ptr<UndoCommand> Editing_TextWidthRecord(SVText* text) {
    return text ? std::make_unique<UndoTextWidth>(text) : nullptr;
}

std::unique_ptr<UndoCommand> Editing_LineHeightRecord(SVText* text) {
    return text ? std::make_unique<UndoLineHeight>(text) : nullptr;
}

std::unique_ptr<UndoCommand> Editing_TextJustRecord(SVText* text) {
    return text ? std::make_unique<UndoTextJust>(text) : nullptr;
}

std::unique_ptr<UndoCommand> Editing_TitleTextRecord(SVText* text) {
    return text ? std::make_unique<UndoTitleText>(text) : nullptr;
}
