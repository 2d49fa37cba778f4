// What the drawing tools share: the fixed-angle and fixed-length constraint of a dragged point,
// the mark of the atom (or label character) under the pointer, and the two readings of the
// current bond tool's subtype.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVAtom;
class VwPort;

// The tools' drawing aids: the preferences "Fixed Lengths" and "Fixed Angles", read at every use.
struct ToolConstraintPreferences {
    bool (*fixedLengths)() = nullptr;
    bool (*fixedAngles)() = nullptr;
    void (*setFixedLengths)(bool on) = nullptr;
    void (*setFixedAngles)(bool on) = nullptr;
};
// The settings layer's preferences by default; tests put their own in.
ToolConstraintPreferences& Tool_ConstraintPreferences();
bool Tool_FixedLengths();
bool Tool_FixedAngles();
void Tool_SetFixedLengths(bool on);
void Tool_SetFixedAngles(bool on);

// The two preferences as a drag found them, put back when the drag ends, whatever way it ends.
class ToolConstraintScope {
public:
    ToolConstraintScope();
    ~ToolConstraintScope();
    ToolConstraintScope(const ToolConstraintScope&) = delete;
    ToolConstraintScope& operator=(const ToolConstraintScope&) = delete;
    bool SavedLengths() const { return lengths_; }
    bool SavedAngles() const { return angles_; }
    // Alt held turns both off when either was on and both on when both were off; released, both
    // have their saved values.
    void FollowAltKey(bool altDown);
    // Both back to their saved values now.
    void Restore();

private:
    bool lengths_;
    bool angles_;
};

// Constrains the point as seen from the origin: the direction rounded to 15 degrees while Fixed
// Angles is on, the distance made length while Fixed Lengths is on. A point on the origin stays.
void Geom_ConstrainPoint(DPoint& point, const DPoint& origin, double length);

// The window rectangle that marks the atom: a square of the hit tolerance around an unlabelled
// atom, the box of one label character grown by 2 pixels, else the atom's pixel bounds.
Rect Atom_HighlightRect(const SVAtom* atom, int32_t charIndex);
// Inverts that rectangle in the port, clipped to the document's drawing area; twice removes it.
void Atom_Highlight(const SVAtom* atom, VwPort* port, int32_t charIndex);

// The display type of the current bond tool (its subtype's low byte), reversed when asked.
int32_t Tool_BondDisplayType(bool reversed);
// The bond order of the current bond tool: bits 8 to 11 when any of bits 12 to 15 is set, else 1.
int32_t Tool_BondOrder();
