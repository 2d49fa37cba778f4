// The question a paste asks when the pasted drawing brings other settings than the document's:
// whether the document takes them over.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kChangeSettingsTemplate = 276;
constexpr int32_t kChangeSettingsItem = 2;     // "&Change Settings", the default button
constexpr int32_t kKeepSettingsItem = 1;       // "&Don't Change Settings"
constexpr int16_t kSourceDocumentString = 38;  // "Source Document"

// True when the user chose to change the settings (the default button).
bool ChangeSettingsDialog_Ask(const std::string& documentTitle, const std::string& sourceText,
                              const std::string& kindText);
// The paste's question: the source is "Source Document", the kind the program's name.
bool ChangeSettingsDialog_AskForPaste(const std::string& documentTitle, const std::string& sourceText);
