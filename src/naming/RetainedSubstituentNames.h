// Retained names of substituents: a systematic substituent name replaced by
// its retained name ("1-methyl-ethyl" is "isopropyl", "1-oxo-ethyl"
// "acetyl"), and the locant with which a finished substituent is cited in
// front of its parent.
#pragma once

#include <string>

#include "naming/ComponentAssembly.h"

namespace tavlex {

// Replaces text when, without its descriptor block and its optional bracket
// marks, it equals a systematic name of the table (the first matching row
// wins); true when it did. A descriptor block stays in front, inside
// brackets.
bool ApplyRetainedSubstituentName(std::string& text);

// The locant of the item in its parent, or "ACETIC" when none is cited.
std::string ParentLocantText(const ComponentAssembly& a, int item);
// Puts the item's locant, with the brackets a compound substituent needs, in
// front of its name text; startsSimple when the text began with a simple
// prefix. Reads a.retained and a.acylFormed. Fails with 229.
void PrefixParentLocant(ComponentAssembly& a, bool startsSimple, int item);

} // namespace tavlex
