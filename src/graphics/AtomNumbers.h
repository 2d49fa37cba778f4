// Atom numbers: the atoms of a selection get a number text and a "number" tag. Numbering goes
// on from the number given last (kept for the whole run, across documents) when that number is
// shown in the structure; otherwise it counts from 1, skipping the numbers already shown.
#pragma once

#include <string>
#include <vector>

#include "document/SVObject.h"
#include "text/portable/TextStyleRun.h"

class SVObjectTag;

struct LastAtomNumber {
    std::string text;
    std::vector<TextStyleRun> runs;
};
LastAtomNumber& ObjectTag_LastAtomNumber();

// Numbers the atoms among the objects and shows their numbers.
void ObjectTag_ShowAtomNumbers(const SVObjectSet& objects);
std::string ObjectTag_NextAtomNumber();
void ObjectTag_RememberAtomNumber(const SVObjectTag& tag);
