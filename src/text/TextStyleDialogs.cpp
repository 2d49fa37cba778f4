// The dialogs of the Size menu's Other... command and of the Text menu's Line Spacing...
// command.
#include "text/TextStyleDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/AppFrame.h"
#include "framework/Dialog.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/Geometry.h"
#include "text/LengthField.h"
#include "text/portable/NumberText.h"

namespace {

// The item numbers are shared by both dialogs where they overlap: item 3 is the edit field in
// each. The three radio items must stay consecutive, because the group calls and the range test in
// ItemChanged take them as 4 to 6.
constexpr int32_t kDialogFontSize = 268;
constexpr int32_t kDialogLineSpacing = 269;
constexpr int32_t kItemValue = 3;
constexpr int32_t kItemAutomatic = 4, kItemVariable = 5, kItemFixed = 6;

// The Size menu's Other... dialog: a size in points, OK while it is 1 to 999 points.
class FontSizeDialog : public VwDialog {
public:
    explicit FontSizeDialog(double points) : VwDialog(kDialogFontSize), points_(points) {}
    void InitItems() override {
        SetItemText(kItemValue, NumberText_FormatFixed(2, points_));
        UpdateOk();
    }
    void OnIdle() override { UpdateOk(); }
    void EditChanged(int32_t) override { UpdateOk(); }
    // The value is tested again on OK instead of relying on the button, which only reflects the
    // last idle or edit call. Points_ changes only after the test passes, so Cancel leaves the
    // initial size in place.
    bool TryClose(int32_t item) override {
        if (item == kItemOK) {
            if (!Acceptable()) {
                Sound_SysBeep(5);
                return false;
            }
            points_ = GetItemDouble(kItemValue);
        }
        return VwDialog::TryClose(item);
    }
    double Points() const { return points_; }

private:
    // The lower limit is one document unit and the upper one is in points. With 20 units per
    // pixel, 0.1 gives 2 and passes, while 0.04 gives 0.8 and fails; 1000 itself fails.
    bool Acceptable() {
        const double value = GetItemDouble(kItemValue);
        return value * App_TwipsPerPixel() >= 1 && value < 1000;
    }
    void UpdateOk() { EnableItem(kItemOK, Acceptable()); }
    double points_;
};

// The Line Spacing dialog: Automatic (1), Variable (0) or a fixed height in document units.
class LineHeightDialog : public VwDialog {
public:
    LineHeightDialog(int32_t height, double largest)
        : VwDialog(kDialogLineSpacing), height_(height), largest_(largest) {}
    void InitItems() override {
        choice_ = height_ == 0 ? kItemVariable : height_ == 1 ? kItemAutomatic : kItemFixed;
        SelectRadioInGroup(kItemAutomatic, kItemFixed, choice_);
        SetItemText(kItemValue, NumberText_Format(choice_ == kItemFixed ? height_ : largest_));
        UpdateOk();
    }
    void OnIdle() override { UpdateOk(); }
    // Keeps choice_ in step with the radio buttons, so that EditChanged can tell whether typing
    // has to switch the group to Fixed.
    void ItemChanged(int32_t item) override {
        if (item >= kItemAutomatic && item <= kItemFixed) choice_ = item;
        UpdateOk();
    }
    void EditChanged(int32_t) override {
        // Typing a height chooses Fixed.
        if (choice_ != kItemFixed) {
            choice_ = kItemFixed;
            SelectRadioInGroup(kItemAutomatic, kItemFixed, kItemFixed);
        }
        UpdateOk();
    }
    bool TryClose(int32_t item) override {
        if (item == kItemOK) {
            choice_ = GetRadioInGroup(kItemAutomatic, kItemFixed);
            if (choice_ == kItemFixed) {
                double value = 0;
                const std::string text = GetItemText(kItemValue);
                // Truncated and held to at least 1 because it is the divisor below. The height is
                // capped at 1e9 before rounding so that it fits the 32-bit argument. With 20 units
                // per pixel, a height of 20 gives 1 and is refused, while 40 gives 2 and passes.
                const int16_t twips = static_cast<int16_t>(std::max(1.0, std::trunc(App_TwipsPerPixel())));
                if (!NumberText_Parse(text, NumberText_Units(), value) ||
                    Math_RoundDivToShort(static_cast<int32_t>(std::lround(std::min(value, 1e9))), twips) <=
                        1) {
                    LengthField_ReportInvalid(*this, kItemValue, text);
                    return false;
                }
                height_ = static_cast<int32_t>(value);
            } else {
                // Variable and Automatic are stored as the codes 0 and 1, which a fixed height
                // cannot collide with because it must exceed one pixel.
                height_ = choice_ == kItemVariable ? 0 : 1;
            }
        }
        return VwDialog::TryClose(item);
    }
    int32_t Height() const { return height_; }

private:
    // Looser than the test in TryClose: a fixed height needs only one unit here, and the pixel
    // rule is applied on OK. Unreadable text counts as 0, and the field is ignored for Automatic
    // and Variable.
    void UpdateOk() {
        double value = 0;
        if (!NumberText_Parse(GetItemText(kItemValue), NumberText_Units(), value)) value = 0;
        EnableItem(kItemOK, GetRadioInGroup(kItemAutomatic, kItemFixed) != kItemFixed || value >= 1);
    }
    int32_t height_;
    double largest_;
    int32_t choice_ = kItemAutomatic;
};

} // namespace

bool Text_RunFontSizeDialog(double& points) {
    FontSizeDialog dialog(points);
    if (dialog.RunModal(false, 0) != kItemOK) return false;
    points = dialog.Points();
    return true;
}

bool Text_RunLineHeightDialog(int32_t& height, double largest) {
    LineHeightDialog dialog(height, largest);
    if (dialog.RunModal(false, 0) != kItemOK) return false;
    height = dialog.Height();
    return true;
}
