// The one-line text prompt of the commands that need a text from the user: the text of a selected
// text object when the selection holds one, else what the user types in dialog 289 (the prompt
// line "^0", edit field 3, OK and Cancel).
#pragma once

#include <optional>
#include <string>

class SvSelection;

constexpr int32_t kTextPromptDialog = 289;
constexpr int32_t kTextPromptField = 3;

// The text of the selection's sole object when that is a text object (for a selected atom with a
// label, its label), or none. The selection layer installs it; with none installed no selection
// gives a text and the prompt is always shown.
using SelectionSoleTextQuery = std::optional<std::string> (*)(SvSelection* selection);
SelectionSoleTextQuery& Dialog_SelectionSoleTextQuery();

// The selected text when there is one (no dialog); else the text of the field after OK, the field
// starting from the initial text, the dialog titled with the title and the prompt put for "^0".
// Cancel throws MacError(-128). The selection may be none.
std::string Dialog_AskText(SvSelection* selection, const std::string& initial, const std::string& title,
                           const std::string& prompt);
