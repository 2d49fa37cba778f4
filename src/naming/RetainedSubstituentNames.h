// Retained names of substituents: a systematic substituent name replaced by
// its retained name ("1-methyl-ethyl" is "isopropyl", "1-oxo-ethyl"
// "acetyl").
#pragma once

#include <string>

namespace tavlex {

// Replaces text when it equals a systematic name of the table (the first
// matching row wins); true when it did.
bool ApplyRetainedSubstituentName(std::string& text);

} // namespace tavlex
