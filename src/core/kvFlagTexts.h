// Texts of the atom, bond and molecule flag words and of reaction-centre
// marks, for diagnostics.
#pragma once

#include <cstdint>
#include <string>

std::string kvAtomFlagsText(uint32_t word);
std::string kvBondFlagsText(uint32_t word);
std::string kvMolFlagsText(uint32_t word);

// The name of a bond's rxnCtrStatus code.
std::string kvRxnCenterMarkName(int code);
// The mark a name (or a prefix of at least two characters, case sensitive)
// stands for; 0 when no name matches.
int kvRxnCenterMarkFromText(const std::string& text);
