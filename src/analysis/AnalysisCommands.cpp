#include "analysis/AnalysisCommands.h"

#include "analysis/CheckStructureCommand.h"
#include "analysis/ClogPLibrary.h"
#include "analysis/PropertyInterfaceBinding.h"
#include "analysis/PropertyReport.h"
#include "analysis/ReactionMapping.h"
#include "analysis/StructureCleanUp.h"
#include "analysis/StructureToName.h"
#include "analysis/StructureToNameLibrary.h"
#include "framework/portable/ExitProcs.h"
#include "app/CommandRegistry.h"
#include "app/MenuSetServices.h"
#include "app/MenuStateServices.h"

namespace {

// The naming commands stay in the menus when the structure-to-name library was located.
bool NamingAvailable() {
    return StructureToName_LocateLibrary(nullptr) == 0;
}

} // namespace

void AnalysisCommands_Register() {
    static bool done = false;
    if (done) return;
    done = true;
    MenuSet_Services().namingAvailable = NamingAvailable;
    MenuState_Services().namingAvailable = NamingAvailable;
    (new OSErrCommandHandlerWhichobj(kCmdCheckStructure, Cmd_CheckStructure))->SetOwned(true);
    (new OSErrCommandHandlerWhichobj(kCmdCleanUpStructure, Cmd_CleanUpStructure))->SetOwned(true);
    (new OSErrCommandHandlerWhichobj(kCmdStructureToName, Cmd_StructureToName))->SetOwned(true);
    (new VoidCommandHandlerVoid(kCmdAboutNamingEngine, Cmd_AboutNamingEngine))->SetOwned(true);
    // The Chemical Properties palette (a palette of the collections, shown and hidden by their
    // command 88) is offered only while the property interface is bound.
    MenuSet_Services().propertyAvailable = EnsurePropertyInterface;
    // At exit, newest first: the palette's report files, the ClogP library, its folder text, and
    // the property interface last.
    App_AddExitProc(PropertyInterface_Release);
    App_AddExitProc(ClogP_ReleaseFolder);
    App_AddExitProc(ClogP_Unload);
    App_AddExitProc(PropertyReport_RemoveFiles);
    ReactionMapCommands_Register();
}
