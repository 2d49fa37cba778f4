// The text attribute records and their undo.
#include "editing/undo/TextUndoRecords.h"

#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "text/SVText.h"

UndoTextWidth::UndoTextWidth(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::CaptionWidthChange), text_(text), width_(text->WrapWidth()) {}

// Takes the width from the caller instead of reading it from the text, so the record can hold a
// value the text no longer has.
UndoTextWidth::UndoTextWidth(SVText* text, int32_t width)
    : UndoCommand(text->GetDocument(), UndoCode::CaptionWidthChange), text_(text), width_(width) {}

void UndoTextWidth::Undo() {
    // The record for the opposite step reads the width in its constructor, so it must be built
    // before SetWrapWidth; built afterwards it would hold the width just restored.
    Post(std::make_unique<UndoTextWidth>(text_));
    text_->SetWrapWidth(width_);
    text_->Invalidate();
}

UndoLineHeight::UndoLineHeight(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::LineSpacingChange), text_(text),
      height_(text->LineHeightSetting()) {}

void UndoLineHeight::Undo() {
    Post(std::make_unique<UndoLineHeight>(text_));
    // Labels and captions keep their line height under different settings; the kind is asked when
    // the undo runs, not stored in the record.
    text_->SetSetting(text_->IsLabel() ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight,
                      SVSettingValue::FromInt(height_));
    text_->Invalidate();
}

UndoTitleText::UndoTitleText(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::Typing), text_(text), runs_(text->StyleRuns()),
      characters_(text->Characters()) {}

void UndoTitleText::Undo() {
    Post(std::make_unique<UndoTitleText>(text_));
    // Runs and characters were captured together and go back together, since the runs describe the
    // styling of exactly those characters.
    text_->SetStyleRuns(runs_);
    if (SVDrawing* drawing = text_->GetDrawing()) drawing->NoteTextStyleStale();
    text_->SetText(characters_);
}

// A null text yields no record, because the constructor dereferences it at once.
std::unique_ptr<UndoCommand> Editing_TextWidthRecord(SVText* text) {
    return text ? std::make_unique<UndoTextWidth>(text) : nullptr;
}

std::unique_ptr<UndoCommand> Editing_LineHeightRecord(SVText* text) {
    return text ? std::make_unique<UndoLineHeight>(text) : nullptr;
}
