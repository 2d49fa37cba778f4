// The structure input of the naming engine under the format keyword "MOLFILE":
// a small subset of the connection-table molfile (plain atoms, single, double
// and triple bonds, simple charges) read into the engine state. Everything the
// naming steps cannot represent is refused with an error code.
#pragma once

#include <cstdint>
#include <string_view>

#include "naming/EngineState.h"

namespace tavlex {

// Reads the text (up to its first NUL) into the engine state; false, with
// ErrorFlag and ErrorCode set, when it is refused. Lines may end with CR LF,
// LF or CR.
bool ReadMolfile(std::string_view text);

// Atomic number of a symbol field (its third character is dropped, case does
// not matter); a symbol outside hydrogen..plutonium, or a noble gas, gives 1
// and ErrorCode 210 (when no code is set yet) and returns false.
bool ElementFromSymbol(std::string_view symbol, uint8_t& element);
// The same lookup without a code: false for a symbol outside the table.
bool LookupElementSymbol(std::string_view symbol, uint8_t& element);

// Adds atom and, depth first, every atom bonded to it that lies in within.
void MarkComponent(int atom, const AtomSet& within, AtomSet& marked);

} // namespace tavlex
