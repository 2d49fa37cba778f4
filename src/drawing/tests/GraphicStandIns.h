// The colour log of the drawing tests: the observer of the colours objects select. Not part of
// the program.
#pragma once

#include <cstdint>
#include <vector>


struct SelectColorCall {
    int16_t index;
    bool highlighted;
};
using SelectColorLog = std::vector<SelectColorCall>;
SelectColorLog& SelectColorCalls();
// The observer that fills the log (the drawing services' colorSelected).
void SelectColorCalls_Record(int16_t colorIndex, bool highlighted);
