// kvCore_Init and the host callbacks the program installs.
#include "core/kvCore.h"

#include <vector>

#include "core/host/host.h"
#include "core/kvErr.h"

namespace {

void HostMessageBox(const char* text, const char* caption) {
    host::ShowMessageBox(text, caption);
}

void HostSleep(int milliseconds) {
    host::Sleep(milliseconds);
}

struct InitState {
    bool done = false;
    std::vector<kvCore_InitStep> steps;
};

// The function-local static is built on first use, so a module's static initialiser can register a
// step before this file's own globals are set up.
InitState& State() {
    static InitState state;
    return state;
}

} // namespace

void kvCore_SetHostCallbacks() {
    kvHost_MessageBox = HostMessageBox;
    kvHost_Sleep = HostSleep;
}

void kvCore_AddInitStep(kvCore_InitStep step) {
    if (step) State().steps.push_back(step);
}

void kvCore_Init() {
    InitState& state = State();
    if (state.done) return;
    // Set before the steps run, so a step that calls kvCore_Init again returns at once instead of
    // recursing; kvCore_IsInitialised already answers true inside a step.
    state.done = true;
    kvCore_SetHostCallbacks();
    for (kvCore_InitStep step : state.steps)
        step();
}

bool kvCore_IsInitialised() {
    return State().done;
}
