// The list (281) and choose (282) dialogs of the nickname table: the names in order; Delete
// asks, erases the nickname, re-reads every label and writes the file; Paste and OK end the
// dialog with the selected name.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Dialog.h"
#include "settings/NicknameCommands.h"

class EditShortCutDialog : public VwDialog {
public:
    explicit EditShortCutDialog(int32_t templateId);
    void InitItems() override;
    void ItemChanged(int32_t item) override;
    void OnIdle() override;
    bool ItemEndsDialog(int32_t item) override;
    // The name of the selected row (empty when none).
    std::string SelectedName();

private:
    void DeleteSelected();
    void UpdateButtons();
    int32_t templateId_;
};
