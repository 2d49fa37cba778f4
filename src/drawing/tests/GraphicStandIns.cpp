// The colour log of the drawing tests: every colour an object selects, as the drawing layer
// tells its observer. Not part of the program.
#include "drawing/tests/GraphicStandIns.h"

SelectColorLog& SelectColorCalls() {
    static SelectColorLog log;
    return log;
}

void SelectColorCalls_Record(int16_t colorIndex, bool highlighted) {
    SelectColorCalls().push_back(SelectColorCall{colorIndex, highlighted});
}
