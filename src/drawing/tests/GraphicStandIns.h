// Stand-in of the graphics layer's colour selection for the drawing tests. Not part of the program.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/GraphicServices.h"

struct SelectColorCall {
    int16_t index;
    bool highlighted;
};
using SelectColorLog = std::vector<SelectColorCall>;
SelectColorLog& SelectColorCalls();
