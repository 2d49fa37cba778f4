// The seven graphic classes: they add no fields, only the part test of their shape.
#pragma once

#include "graphics/SVArrow.h"

#define SKELVANE_GRAPHIC_CLASS(Name)                                                                 \
    class Name : public SVArrow {                                                                    \
    public:                                                                                          \
        using SVArrow::SVArrow;                                                                      \
        int32_t PartAt(const DPoint& where) const override;                                         \
    };

SKELVANE_GRAPHIC_CLASS(SVGraphicStraight)
SKELVANE_GRAPHIC_CLASS(SVGraphicRectangle)
SKELVANE_GRAPHIC_CLASS(SVGraphicArc)
SKELVANE_GRAPHIC_CLASS(SVGraphicOval)
SKELVANE_GRAPHIC_CLASS(SVGraphicCircle)
SKELVANE_GRAPHIC_CLASS(SVGraphicOrbital)
SKELVANE_GRAPHIC_CLASS(SVGraphicCharge)

#undef SKELVANE_GRAPHIC_CLASS
