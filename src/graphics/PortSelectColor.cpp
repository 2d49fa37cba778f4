// The colour an object draws in: colour index 0 while black-and-white output is on, pure red
// for a highlighted object, else the colour-table entry of its index.
#include "drawing/DrawServices.h"
#include "drawing/GraphicServices.h"
#include "framework/Port.h"

void Port_SelectColor(VwPort* port, int16_t colorIndex, bool highlighted) {
    if (!port) return;
    if (BlackAndWhiteOutput() > 0)
        port->SetForeIndex(0);
    else if (highlighted)
        port->SetForeRGB(RGBColor{65535, 0, 0});
    else
        port->SetForeIndex(colorIndex);
}
