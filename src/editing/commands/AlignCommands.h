// The Align and Distribute commands: the selected objects line up by an edge or a centre, or
// are spaced evenly between the outer two. A structure or group moves as one unit.
#pragma once

#include <cstdint>
#include <vector>

#include "document/SVObject.h"
#include "framework/portable/Geometry.h"
#include "framework/CommandIds.h"

class SvSelection;

constexpr int32_t kUndoAlignment = 216;
constexpr int32_t kUndoDistribution = 226;

// One thing that moves as a whole: an outermost group or fragment with its members, or a loose
// object. Its bounds are those of its selected members.
struct AlignmentUnit {
    SVObjectSet objects;
    DRect bounds{};
    double value = 0;  // the edge or centre compared
    double extent = 0; // width or height along the command's axis
    double target = 0;
};

std::vector<AlignmentUnit> Selection_AlignmentUnits(SvSelection& selection);
// The targets of a distribution of units that carry their value and extent: the outer two stay,
// the gaps between neighbours become equal. Sorts the units by value. Fewer than 3: false.
bool Alignment_Distribute(std::vector<AlignmentUnit>& units);

// The callback of the eight commands.
void Cmd_AlignObjects(SvSelection* selection, uint16_t command);

// Registers the eight commands once.
void AlignCommands_Install();
