// What an atom needs of its label text and of the label parser. The text layer's label class
// and parser implement these faces; the atom keeps its label through SVAtomLabel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/portable/Geometry.h"

class SVAtom;
class SVDrawing;
class SVObject;

// One style run of a label: the character it starts at and its face bits.
struct SVLabelRun {
    int32_t start = 0;
    uint8_t face = 0;
};

// The label parser's answers about one label.
class SVLabelParser {
public:
    virtual ~SVLabelParser() = default;
    // The parse status: 0 parsed; 1 parsed, with a hydrogen count that does not suit the valence;
    // any other value a failure.
    virtual int32_t ParseResult() = 0;
    virtual int32_t SingleGroup() = 0; // 1 when the label is one group
    // Position in the text of the group that carries the hydrogens (-1 none) and how many
    // hydrogens that group needs.
    virtual void HydrogenQuery(int32_t& position, int32_t& needed) = 0;
    // For a single group: its element number, charge and the hydrogen count it shows now.
    virtual void GroupValues(int32_t& element, int32_t& charge, int32_t& shown) = 0;
    // True for a parser that holds drawing objects (a contracted label): it does not read the
    // atom's surroundings, so a change of the atom keeps it.
    virtual bool HoldsObjects() const { return false; }
};

// An atom's label text.
class SVAtomLabel {
public:
    virtual ~SVAtomLabel() = default;
    virtual SVObject* Object() = 0; // the text as a drawing object
    virtual const std::string& Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void PostTextUndo() = 0; // the record of the label's characters
    virtual SVLabelParser* Parser() const = 0;
    virtual std::unique_ptr<SVLabelParser> TakeParser() = 0;           // no record
    virtual void SetParser(std::unique_ptr<SVLabelParser> parser) = 0; // none detaches
    virtual DRect CharBox(int32_t index) = 0;
    virtual int32_t Alignment() const = 0; // stored alignment, a node-type code (15 automatic)
    virtual void SetAlignment(int32_t code) = 0;
    virtual double RotationDegrees() const = 0;
    virtual std::vector<SVLabelRun> Runs() const = 0;
    virtual void SetRuns(const std::vector<SVLabelRun>& runs) = 0;
    virtual void Relayout() = 0;
    virtual SVAtom* OwnerAtom() const = 0;
    virtual void SetOwnerAtom(SVAtom* atom) = 0;
    virtual bool IsBeingEdited() const = 0; // edited in place in its drawing
};

// The text layer's constructors of labels and parsers, installed at start-up.
struct SVLabelServices {
    // A new label text for the drawing from a template label (or none); none on failure.
    std::unique_ptr<SVAtomLabel> (*makeLabel)(SVDrawing* drawing, SVAtomLabel* templ) = nullptr;
    // A parser for the atom's label over the drawing's objects; none when it cannot be made.
    std::unique_ptr<SVLabelParser> (*makeParser)(SVAtom* atom) = nullptr;
};
SVLabelServices& Objects_LabelServices();
