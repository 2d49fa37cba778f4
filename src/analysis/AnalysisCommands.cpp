#include "analysis/AnalysisCommands.h"

#include "analysis/StructureCleanUp.h"
#include "shell/CommandRegistry.h"

void AnalysisCommands_Register() {
    static bool done = false;
    if (done) return;
    done = true;
    (new OSErrCommandHandlerWhichobj(kCmdCleanUpStructure, Cmd_CleanUpStructure))->SetOwned(true);
}
