// Arithmetic of screen areas: the part of the work area that floating palettes keep to (shrunk
// by the task bar and by top-most windows docked along its edges), and the cascade placement of
// a new document window inside the MDI client.
#pragma once

#include <cstdint>

// A screen rectangle in the system's order {left, top, right, bottom}.
struct ScreenBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Moves the edge of the area that the task bar lies along to the task bar: bottom, right, top
// and left are tested in that order, each with the edges moved before it.
void ScreenArea_FitTaskBar(ScreenBox& area, const ScreenBox& taskBar);
// Shrinks the area by a visible top-most window that lies along one of its edges.
void ScreenArea_FitWindow(ScreenBox& area, const ScreenBox& window);

// Placement of a new document window in MDI-client coordinates.
struct CascadeInput {
    int32_t x = 0, y = 0;                    // client origin of the topmost suitable document window
    int32_t outerWidth = 0, outerHeight = 0; // of the requested bounds with caption and frame
    int32_t areaWidth = 0, areaHeight = 0;   // of the available area
};
struct CascadePlacement {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
CascadePlacement Window_CascadePlacement(const CascadeInput& in);
