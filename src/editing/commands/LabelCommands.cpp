// Registration of the label, stereo, attachment and frame commands.
#include "editing/commands/LabelCommands.h"

#include "analysis/LabelExpansion.h"
#include "document/Undo.h"
#include "editing/commands/ContractLabel.h"
#include "editing/commands/FrameBrackets.h"
#include "editing/commands/MultiCentre.h"
#include "editing/commands/StereoDisplay.h"
#include "app/CommandRegistry.h"
#include "text/SVText.h"

// Binds command ids to the functions that carry them out and hands the label code a function for
// expanding contracted labels. The static flag makes a second call return at once, so no command
// gets two handlers. The handlers are heap objects marked as owned, and no pointer to them is kept
// here.
void LabelCommands_Install() {
    static bool done = false;
    if (done) return;
    done = true;
    (new OSErrCommandHandlerWhichobj(kCmdContractLabel, ContractLabelCommand))->SetOwned(true);
    (new VoidCommandHandlerDoc(kCmdShowStereochemistry, Cmd_ShowStereochemistry))->SetOwned(true);
    for (CommandId id : {kCmdMultiCentreAttachment, kCmdVariableAttachment})
        (new VoidCommandHandlerDocCmd(id, Cmd_AddAttachment))->SetOwned(true);
    // This range needs the frame ids to be consecutive, from kCmdFrameBrackets through
    // kCmdFrameLast.
    for (CommandId id = kCmdFrameBrackets; id <= kCmdFrameLast; ++id)
        (new VoidCommandHandlerDocCmd(id, FrameCommand))->SetOwned(true);
    // Expand Label restores a contracted label from the objects it holds.
    Labels_ContractedExpander() = [](SVText& text) { return text.ExpandContracted(); };
}
