// Process-wide state that atoms and bonds read from the layers around them: the current tool,
// the graphic-type flag table, the stereo preference, and the records of attachment points.
#pragma once

#include <cstdint>
#include <vector>

class SVAtom;
class SVObject;
class VwPort;

// The current tool: its type, variant and the bond-tool value; the palettes keep it here.
struct SVToolState {
    int32_t type = 0;
    int32_t variant = 0;
    int32_t bondTool = 0;
};
SVToolState& Objects_ToolState();

// Draws an object's hit boxes in the hover highlight on its document's window port, so that
// drawing them twice restores the screen; the selection layer installs it. None: hovering draws
// nothing.
using HoverHighlightDrawer = void (*)(SVObject& object);
HoverHighlightDrawer& Objects_HoverHighlightDrawer();

// Shows (or takes away) the highlight of the objects that spectrum-structure assignment tags link
// to an object, on the port; the spectra layer installs it. None: hovering shows no partners.
using AssignedHighlighter = void (*)(SVObject& object, VwPort* port, bool show);
AssignedHighlighter& Objects_AssignedHighlighter();

// Brings the indicator tags of an atom or bond up to date at the end of its recompute; the
// graphics layer installs it. None: atoms and bonds show no indicators.
using IndicatorUpdater = void (*)(SVObject& owner);
IndicatorUpdater& Objects_IndicatorUpdater();

// Flags of a graphic type (0 to 128) from the graphics layer's table; 0 until installed.
using GraphicTypeFlags = uint32_t (*)(int32_t graphicType);
GraphicTypeFlags& Objects_GraphicTypeFlags();
uint32_t Objects_FlagsOfGraphicType(int32_t graphicType);

// Degrees swept by an arc-shaped graphic of the type (negative anticlockwise), 0 for no arc.
int32_t Objects_ArcSweep(int32_t graphicType);

// The preference "Suppress Wide-End-Only Stereo" of section "General".
bool& Objects_SuppressWideEndOnlyStereo();

// The record of an attachment-point atom (node type 17): the atoms it attaches to.
struct SVAttachmentRecord {
    std::vector<SVAtom*> atoms;
    uint8_t variable = 0;
    uint8_t inUse = 1;
    bool Holds(const SVAtom* atom) const;
};
