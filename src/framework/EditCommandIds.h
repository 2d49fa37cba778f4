// The Edit menu's command ids that both dialogs (on a focused edit item) and the program's
// command handlers know.
#pragma once

#include <cstdint>

enum : uint16_t { kCmdCut = 50, kCmdCopy = 51, kCmdPaste = 52, kCmdClear = 53, kCmdSelectAll = 54 };
