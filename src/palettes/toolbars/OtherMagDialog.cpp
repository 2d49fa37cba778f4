// The Other Magnification dialog.
#include "palettes/toolbars/OtherMagDialog.h"

#include "framework/Alert.h"
#include "framework/Dialog.h"

namespace {

constexpr int32_t kOtherMagDialog = 291;
constexpr int32_t kItemAccept = 1, kItemPercent = 3;

class OtherMagDialog : public VwDialog {
public:
    explicit OtherMagDialog(int32_t percent) : VwDialog(kOtherMagDialog), percent_(percent) {}
    void InitItems() override { SetItemInt(kItemPercent, percent_); }
    // Checks the number just for the accept item; any other item goes straight to the base class.
    // Typing 1000 shows the alert and returns false, which keeps the dialog open with percent_
    // unchanged.
    bool TryClose(int32_t item) override {
        if (item != kItemAccept) return VwDialog::TryClose(item);
        const int32_t typed = GetItemInt(kItemPercent);
        if (!Magnification_PercentAccepted(typed)) {
            Alert_ShowString(0, kAlertMagnificationRange);
            return false;
        }
        percent_ = typed;
        return VwDialog::TryClose(item);
    }
    int32_t Percent() const { return percent_; }

private:
    int32_t percent_;
};

} // namespace

bool OtherMagDialog_Run(int32_t& percent) {
    OtherMagDialog dialog(percent);
    if (dialog.RunModal(false, 0) != kItemAccept) return false;
    // Written after the accept test, so a cancelled dialog leaves the caller's percentage as it
    // was.
    percent = dialog.Percent();
    return true;
}
