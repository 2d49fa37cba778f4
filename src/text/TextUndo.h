// Undo records of the text object: its parser set aside, its deletion, its explicit line
// starts and its style runs. Each owns what it holds and puts it back through the text's own
// setters, posting the inverse record first.
#pragma once

#include <memory>
#include <vector>

#include "document/SVAtomLabel.h"
#include "document/Undo.h"
#include "text/portable/TextStyleRun.h"

class SVText;

// Code 207 "Delete": the parser the text had before; owned by the record.
class UndoUnSetParser : public UndoCommand {
public:
    UndoUnSetParser(SVText* text, std::unique_ptr<SVLabelParser> parser);
    void Undo() override;
    const SVLabelParser* Parser() const { return parser_.get(); }

private:
    SVText* text_;
    std::unique_ptr<SVLabelParser> parser_;
};

// Code 207 "Delete": a deleted text, owned by the record while it holds it.
class UndoDeleteTitle : public UndoCommand {
public:
    explicit UndoDeleteTitle(SVText* text);
    ~UndoDeleteTitle() override;
    void Undo() override;
    // The record holds a caption that left its drawing; a label stays with its atom.
    void TakeOwnership() { owned_ = true; }

private:
    SVText* text_;
    bool owned_ = false;
};

// Code 210 "Typing": a copy of the text's line starts.
class UndoLineBreaks : public UndoCommand {
public:
    explicit UndoLineBreaks(SVText* text);
    void Undo() override;

private:
    SVText* text_;
    std::vector<int16_t> starts_;
};

// Code 211 "Style Change": a copy of the text's style runs.
class UndoTitleStyle : public UndoCommand {
public:
    explicit UndoTitleStyle(SVText* text);
    void Undo() override;

private:
    SVText* text_;
    std::vector<TextStyleRun> runs_;
};
