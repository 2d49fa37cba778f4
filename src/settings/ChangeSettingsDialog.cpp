#include "settings/ChangeSettingsDialog.h"

#include <windows.h>

#include "framework/Dialog.h"
#include "framework/ResourceStrings.h"

namespace {

constexpr int16_t kProgramNames = 6;

class ChangeSettingsDialog : public VwDialog {
public:
    ChangeSettingsDialog(const std::string& title, const std::string& source, const std::string& kind)
        : VwDialog(kChangeSettingsTemplate), title_(title), source_(source), kind_(kind) {
        ParamText(title_, source_, kind_, "");
    }
    // The keys close it as the buttons say, not by the ids they share with OK and Cancel: Return
    // takes the default button "Change Settings" (id 2), Escape closes without choosing, which
    // answers as "Don't Change Settings" (id 1).
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0) {
            if (LOWORD(wParam) == IDOK) wParam = kChangeSettingsItem;
            else if (LOWORD(wParam) == IDCANCEL) wParam = kKeepSettingsItem;
        }
        return VwDialog::DialogProc(message, wParam, lParam);
    }
    bool ItemEndsDialog(int32_t item) override { return item == kKeepSettingsItem || item == kChangeSettingsItem; }

private:
    std::string title_, source_, kind_;
};

} // namespace

bool ChangeSettingsDialog_Ask(const std::string& documentTitle, const std::string& sourceText,
                              const std::string& kindText) {
    ChangeSettingsDialog dialog(documentTitle, sourceText, kindText);
    return dialog.RunModal(false, 0) == kChangeSettingsItem;
}

bool ChangeSettingsDialog_AskForPaste(const std::string& documentTitle, const std::string& sourceText) {
    std::string source = sourceText, kind;
    if (source.empty()) Rsrc_GetString(source, kSourceDocumentString);
    Rsrc_GetIndString(kind, kProgramNames, 1);
    return ChangeSettingsDialog_Ask(documentTitle, source, kind);
}
