// Undo records of the attributes of captions and atom labels: the wrap width, the line height,
// and the characters with their style runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/Undo.h"
#include "text/portable/TextStyleRun.h"

class SVText;

namespace UndoCode {
constexpr int32_t JustificationChange = 221;
constexpr int32_t CaptionWidthChange = 223;
constexpr int32_t LineSpacingChange = 224;
} // namespace UndoCode

// Code 221 "Justification Change": the text's justification (a label's from its atom type) and,
// when a text was being edited in the drawing, the edited text's justification setting.
class UndoTextJust : public UndoCommand {
public:
    explicit UndoTextJust(SVText* text);
    void Undo() override;

private:
    SVText* text_;
    int8_t justification_;
    bool editing_;
    int8_t editedJustification_ = 0;
};

// Code 223 "Caption Width Change": the text's wrap width.
class UndoTextWidth : public UndoCommand {
public:
    explicit UndoTextWidth(SVText* text);
    UndoTextWidth(SVText* text, int32_t width);
    void Undo() override;

private:
    SVText* text_;
    double width_;
};

// Code 224 "Line Spacing Change": the line height setting of the text's role.
class UndoLineHeight : public UndoCommand {
public:
    explicit UndoLineHeight(SVText* text);
    void Undo() override;

private:
    SVText* text_;
    int32_t height_;
};

// Code 210 "Typing": copies of the text's characters and style runs.
class UndoTitleText : public UndoCommand {
public:
    explicit UndoTitleText(SVText* text);
    void Undo() override;

private:
    SVText* text_;
    std::vector<TextStyleRun> runs_;
    std::string characters_;
};

// The factories the text layer calls when a change of its size setting resets width and height.
std::unique_ptr<UndoCommand> Editing_TextWidthRecord(SVText* text);
std::unique_ptr<UndoCommand> Editing_LineHeightRecord(SVText* text);
std::unique_ptr<UndoCommand> Editing_TextJustRecord(SVText* text);
std::unique_ptr<UndoCommand> Editing_TitleTextRecord(SVText* text);
