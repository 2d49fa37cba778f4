// Reading a structure written in the line notation (format keyword
// "MIRTEX"): the notation is taken out of its envelope, parsed, and turned
// into the working structure; everything the naming steps cannot name is
// refused with its code.
#pragma once

#include <string>
#include <string_view>

namespace tavlex {

// The envelope: the text must be longer than 5 characters and begin with
// "<KWZ@"; the notation follows "MIRTEX=" up to the next "@" or the end, CR
// and LF dropped, and gets the end mark "@". False with ErrorCode 312 (no
// envelope) or 999 (more than 30000 characters).
bool ExtractNotation(std::string_view text, std::string& notation);

// True when the notation was read and accepted; false with ErrorFlag and
// ErrorCode set otherwise.
bool ReadLineNotation(std::string_view text);

} // namespace tavlex
