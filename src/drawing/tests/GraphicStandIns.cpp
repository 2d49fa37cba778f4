// Stand-in of the graphics layer's colour selection for the drawing tests: it selects colours
// as that layer does and records every call. Not part of the program.
#include "drawing/tests/GraphicStandIns.h"

#include "drawing/DrawServices.h"
#include "framework/Port.h"

SelectColorLog& SelectColorCalls() {
    static SelectColorLog log;
    return log;
}

void Port_SelectColor(VwPort* port, int16_t colorIndex, bool highlighted) {
    SelectColorCalls().push_back(SelectColorCall{colorIndex, highlighted});
    if (!port) return;
    if (BlackAndWhiteOutput() > 0)
        port->SetForeIndex(0);
    else if (highlighted)
        port->SetForeRGB(RGBColor{65535, 0, 0});
    else
        port->SetForeIndex(colorIndex);
}
