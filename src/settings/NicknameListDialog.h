// The list (281) and choose (282) dialogs of the nickname table: the names in order, the selected
// one drawn in the preview; Delete asks, erases the nickname, re-reads every label and writes the
// file; Paste and OK end the dialog with the selected name.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Dialog.h"
#include "settings/NicknameCommands.h"

class Document;
class SVDrawing;

class EditShortCutDialog : public VwDialog {
public:
    explicit EditShortCutDialog(int32_t templateId);
    ~EditShortCutDialog() override;
    void InitItems() override;
    void ItemChanged(int32_t item) override;
    void OnIdle() override;
    bool ItemEndsDialog(int32_t item) override;
    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override;
    // The name of the selected row (empty when none).
    std::string SelectedName();

    // The drawing of the preview's invisible document (none before the items are set up).
    SVDrawing* PreviewDrawing() const;

private:
    void BuildPreview();
    void DeleteSelected();
    void UpdateButtons();
    int32_t templateId_;
    Document* preview_ = nullptr;
    std::string previewName_;
    bool previewBuilt_ = false;
};
