// What the last finished drag or transform leaves for the Repeat commands: the shell's drags and
// the editing layer's rotation record it, the Repeat commands read it.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVDrawing;

// What the last finished drag leaves for the Repeat commands.
struct TransformRepeat {
    int32_t lastCommand = 0; // 704 Duplicate, 705 Move, 706 Resize
    double horizontal = 0.0, vertical = 0.0;
    SVDrawing* source = nullptr;
    DPoint from{}, to{};
    SVDrawing* target = nullptr;
    bool copy = false;
};
TransformRepeat& Transform_RepeatValues();
