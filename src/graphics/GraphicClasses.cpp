// The part tests of the seven graphic classes.
#include "graphics/GraphicClasses.h"

#include "graphics/portable/GraphicParts.h"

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
