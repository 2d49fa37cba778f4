// Registration of the arranging commands.
#include "editing/commands/ObjectCommands.h"

#include "editing/commands/AlignCommands.h"
#include "editing/commands/CenterOnPage.h"
#include "editing/commands/GroupCommands.h"
#include "editing/commands/JoinCommand.h"
#include "editing/commands/Magnification.h"

// Registers the arranging commands by calling each command module's own install function in turn;
// a new module joins by adding its call here.
void ObjectCommands_Install() {
    GroupCommands_Install();
    JoinCommand_Install();
    AlignCommands_Install();
    CenterOnPage_Install();
    Magnification_Install();
}
