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

class SvSelection;

constexpr uint16_t kCmdSpectrumAssignment = 363;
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
// Registers the command with the registry (once).
void SpectrumCommands_Register();
