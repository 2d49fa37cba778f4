// Registration of the structure commands with the command registry and the menu state.
#include "analysis/StructureCommands.h"

#include "analysis/LabelExpansion.h"
#include "analysis/NameToStructureCommand.h"
#include "analysis/NmrShiftCommand.h"
#include "app/CommandRegistry.h"
#include "app/MenuStateServices.h"

void StructureCommands_Register() {
    static bool done = false;
    if (done) return;
    // The flag is set ahead of the registrations, so a later call returns at the test above and no
    // second set of handlers is created.
    done = true;
    (new OSErrCommandHandlerDoc(kCmdConvertNameToStructure, Cmd_ConvertNameToStructure))->SetOwned(true);
    (new OSErrCommandHandlerWhichobj(kCmdExpandLabel, Cmd_ExpandLabels))->SetOwned(true);
    for (CommandId id : {kCmdProtonShifts, kCmdCarbonShifts})
        (new OSErrCommandHandlerWhichobjCmd(id, Cmd_PredictNMRShifts))->SetOwned(true);
    // The function itself is stored here, not its answer, so registration doesn't look for the
    // lexicon.
    MenuState_Services().nameLexiconExists = NameToStructure_LexiconAvailable;
}
