// The commands of indicator tags: Hide Indicator stops the targets of the selected tags showing
// them; Position... sets how the selected tags are placed beside their targets.
#pragma once

#include <vector>

class SvSelection;
class SVObjectTag;

// The indicator tags among the selection's objects and the objects attached to them.
std::vector<SVObjectTag*> ObjectTag_SelectedTags(SvSelection& selection);
void ObjectTag_HideIndicators(SvSelection* selection);
void ObjectTag_RunPositionDialog(SvSelection* selection);
// Shows again what the commands changed: the drawing of the selection's first object, or the
// selection's bounds when it holds nothing.
void ObjectTag_RedrawSelection(SvSelection& selection);
void TagCommands_Register();
