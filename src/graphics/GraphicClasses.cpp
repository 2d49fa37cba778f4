// The part tests of the seven graphic classes.
#include "graphics/GraphicClasses.h"

#include "graphics/GraphicDrawing.h"
#include "graphics/portable/GraphicParts.h"

// The macro fixes the shape class for each type at compile time, while the code, both end points
// and the tolerance are read at the call, so the answer follows a moved graphic without any stored
// state.
#define SKELVANE_GRAPHIC_PART_AT(Name, cls)                                                          \
    int32_t Name::PartAt(const DPoint& where) const {                                               \
        return Graphic_PartAt(cls, code, first, second, where, PartTolerance());                     \
    }

SKELVANE_GRAPHIC_PART_AT(SVGraphicStraight, GraphicClass::Straight)
SKELVANE_GRAPHIC_PART_AT(SVGraphicRectangle, GraphicClass::Rectangle)
SKELVANE_GRAPHIC_PART_AT(SVGraphicArc, GraphicClass::Arc)
SKELVANE_GRAPHIC_PART_AT(SVGraphicOval, GraphicClass::Oval)
SKELVANE_GRAPHIC_PART_AT(SVGraphicCircle, GraphicClass::Circle)
SKELVANE_GRAPHIC_PART_AT(SVGraphicOrbital, GraphicClass::Orbital)
SKELVANE_GRAPHIC_PART_AT(SVGraphicCharge, GraphicClass::Charge)

bool SVGraphicCharge::HasVisibleAttached() const { return IsStereoFlag() || SVArrow::HasVisibleAttached(); }

void SVGraphicCharge::DrawAttachedToPort(VwPort* port, int32_t mask) {
    if (!IsStereoFlag()) return SVArrow::DrawAttachedToPort(port, mask);
    // For a stereo flag the text replaces the base class's attached drawing, and the mask plays no
    // part.
    Graphic_DrawStereoFlagText(*this, port);
}

// Any code other than 98 and 99 yields "Rel", so test IsStereoFlag before relying on the text. The
// result is a string literal and needs no release.
const char* Graphic_StereoFlagText(int32_t code) { return code == 98 ? "Rac" : code == 99 ? "Abs" : "Rel"; }
