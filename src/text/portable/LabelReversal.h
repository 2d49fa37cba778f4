// Reversing the units of a label that reads from right to left (CO2H drawn on the left of its
// atom shows as HO2C), with each character keeping its style run and its key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/portable/FormulaClasses.h"
#include "text/portable/TextStyleRun.h"

class NicknameTable;
class GenericNicknameList;

// The names that count as one unit, and the code page's lead-byte test (may be none).
struct LabelUnitNames {
    const NicknameTable* nicknames = nullptr;
    const GenericNicknameList* generics = nullptr;
    LeadBytePredicate isLead = nullptr;
};

// Deepest bracket nesting that the label readers follow.
constexpr int32_t kLabelMaxNesting = 64;

// The length of the unit that begins at position (count characters from there); runs cover the
// whole text.
int32_t NextUnitLength(const std::string& text, int32_t position, int32_t count,
                       const std::vector<TextStyleRun>& runs, bool hydrogenOption,
                       const LabelUnitNames& names);
// Moves the first n characters behind the characters from n to end; runs and keys follow.
void RotateLabelSegment(std::string& text, std::vector<TextStyleRun>& runs, int32_t n, int32_t end,
                        std::vector<int32_t>* keys);
// Reverses the order of the units among the first count characters, in place. False (and
// nothing changed) when the brackets nest deeper than the readers follow.
bool ReverseLabel(std::string& text, int32_t count, std::vector<TextStyleRun>& runs,
                  std::vector<int32_t>* keys, bool hydrogenOption, const LabelUnitNames& names);
