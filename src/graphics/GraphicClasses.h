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
#undef SKELVANE_GRAPHIC_CLASS

// Charges, electron symbols, daggers and stereo flags; the stereo flags (98 to 100) show their
// text as an attached drawing.
class SVGraphicCharge : public SVArrow {
public:
    using SVArrow::SVArrow;
    int32_t PartAt(const DPoint& where) const override;
    bool IsStereoFlag() const { return code >= 98 && code <= 100; }
    bool HasVisibleAttached() const override;
    void DrawAttachedToPort(VwPort* port, int32_t mask) override;
};

// The text of a stereo flag: "Rac" (98), "Abs" (99) or "Rel".
const char* Graphic_StereoFlagText(int32_t code);
