// What the tools show on the info palette while they drag: the direction and length of a line,
// or an angle. The info palette installs the entries when it is made; until then nothing shows.
#pragma once

#include "framework/portable/Geometry.h"

struct ToolInfoServices {
    void (*showGeometry)(const DPoint& from, const DPoint& to) = nullptr;
    void (*showAngle)(double radians) = nullptr;
};
ToolInfoServices& ToolInfo_Services();

// The angle and length of the line from one document point to the other.
void ToolInfo_ShowGeometry(const DPoint& from, const DPoint& to);
void ToolInfo_ShowAngle(double radians);
