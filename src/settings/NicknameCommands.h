// The nickname commands: List Nicknames (30) shows the table, in which a nickname can be deleted
// or pasted into the front document. Define Nickname (364) is analysis/DefineNickname.h.
#pragma once

#include <cstdint>
#include <string>
#include "framework/CommandIds.h"

constexpr int32_t kNicknameListDialog = 281;
constexpr int32_t kNicknameChooseDialog = 282;
constexpr int32_t kNicknameListItem = 4;
constexpr int32_t kNicknameDeleteItem = 3;
constexpr int32_t kNicknamePasteItem = 5;
constexpr int32_t kNicknamePreviewItem = 6;
constexpr int16_t kNicknameDeleteMessage = 656; // "Are you sure you want to delete the nickname "^0"?"

// The row of the list selected last, kept for the program run.
int32_t& Nicknames_ListIndex();

// For every open document, every atom label is read again (nicknames may have changed).
void Labels_ReinterpretAll();

// Runs the dialog of the template modally; answers the item that ended it and the selected name.
int32_t NicknameDialog_Run(int32_t templateId, std::string& name);

// Runs the choose dialog; the chosen name, empty when cancelled.
std::string Nicknames_Choose();

// Registers command 30 and lets the "=" hot key choose its nickname.
void NicknameCommands_Install();
