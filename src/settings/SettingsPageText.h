// Lengths as the settings pages show and read them, and the refusal of a bad field: a beep of 5
// ticks, the alert of the string and the focus on the field with its text selected.
#pragma once

#include <cstdint>
#include <string>

#include <set>

class SVObject;
class SvSelection;
class VwDialog;

// The "Units" preference (1 inches .. 4 picas); inches when it holds no unit.
int32_t SettingsText_Units();
std::string SettingsText_Format(double twips, int32_t units);
// True with the length; a unit typed with the number wins over the given units.
bool SettingsText_Parse(const std::string& text, int32_t units, double& twips);
void SettingsText_RefuseField(VwDialog& page, int32_t item, int16_t stringId, const std::string& text = "");

// The members of the selection with their selected attached objects, and the selected atoms,
// bonds and texts inside them: every object whose own settings the pages show.
std::set<SVObject*> Selection_ObjectsWithParts(SvSelection& selection);
