// The texts a naming call hands back: the error text that replaces the name
// after a failure ("ERR-", the code, " = ", its message) and the message of
// notes that accompanies a name.
#pragma once

#include <cstddef>

namespace tavlex {

// The help-desk address of the texts of code 290 and of unknown codes.
constexpr const char* kHelpDeskAddress = TAVLEX_HELP_DESK;

// The error text of ErrorCode, also left in NameText; at most 255 characters.
// capacity counts the terminating zero byte.
void WriteErrorText(char* destination, size_t capacity);

// The notes of MessageFlags as "#"-introduced entries, at most three, each
// but the last ending in CR LF; entries that would not fit within capacity
// (which counts the terminating zero byte) are left out whole.
void WriteNotes(char* destination, size_t capacity);

} // namespace tavlex
