// Spectrum-structure assignments: peak ranges of spectra linked to atoms (or other objects) by
// tags of one kind whose text value lists the ranges, on every object that takes part. The
// Structure menu's command makes or clears them; two undo records restore and redo them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/SVObject.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/CommandIds.h"

class SvSelection;

constexpr int32_t kUndoMakeAssignment = 242;
constexpr int32_t kUndoClearAssignment = 245;
constexpr int16_t kStrMakeAssignment = 78;
constexpr int16_t kStrClearAssignment = 79;

// Code 242: the objects that received tags of the value; its undo takes exactly those tags away.
class UndoMakeSpectrumStructureAssignment : public UndoCommand {
public:
    UndoMakeSpectrumStructureAssignment(Document* document, SVDrawOrderSet objects, std::string value);
    void Undo() override;

private:
    SVDrawOrderSet objects_;
    std::string value_;
};

// Code 245: one (object, value) pair per removed tag; its undo gives every pair its tag back.
class UndoClearSpectrumStructureAssignment : public UndoCommand {
public:
    UndoClearSpectrumStructureAssignment(Document* document, std::vector<std::pair<SVObject*, std::string>> pairs);
    void Undo() override;

private:
    std::vector<std::pair<SVObject*, std::string>> pairs_;
};

// The command's callback for its target selection.
void Cmd_SpectrumStructureAssignment(SvSelection* selection);
// The menu item: 0 disabled, else the string id of its text (make or clear).
int16_t SpectrumAssignment_MenuText(SvSelection* selection);
// The highlight of an object's assignment partners (the objects carrying a tag of the same value;
// for a spectrum only the tags of its current peak): each other spectrum frames the ranges of the
// object's assignments, each other object shows its hover boxes. Nothing unless the partners hold
// a spectrum and an atom. Hiding invalidates the frames and draws the boxes again.
void Spectrum_HighlightAssigned(SVObject& object, VwPort* port, bool show);
// Registers the command with the registry, and the assignment highlight with the objects (once).
void SpectrumCommands_Register();
