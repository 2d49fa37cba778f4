// Contract Label (Structure menu): the selected atoms and bonds become one atom whose label the
// user types; the label holds them, so that the structure's chemistry does not change.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class SvSelection;


// The command's callback: prompts for the label, contracts the selection's members into it.
OSErr ContractLabelCommand(SvSelection* selection);
// The last text given to the command, offered as the next default.
std::string& LastContractText();
