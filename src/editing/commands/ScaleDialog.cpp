// The scale dialog.
#include "editing/commands/ScaleDialog.h"

#include <cmath>
#include <string>

#include "app/CommandRegistry.h"
#include "app/TransformRepeat.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/selection/SvSelection.h"
#include "editing/commands/DependentUpdates.h"
#include "graphics/TransformSelection.h"
#include "editing/tools/MouseDown.h"
#include "framework/Alert.h"
#include "framework/Dialog.h"
#include "text/LengthField.h"
#include "text/portable/NumberText.h"

namespace {

// Asks for a scale factor in a modal dialog and applies it to the selection. The constructor
// derives the starting values from the selection and binds them to the items; when the Scale
// button closes the dialog, TryClose calls Scale, which reads the items back, gets a factor from
// Factor and tests it against the accepted range and the page. It then stores the values for
// Repeat and scales the objects. The label choice travels through a process-wide flag, which
// LabelsFlag holds for the length of Scale.
constexpr int32_t kDialogScale = 273;
// The three radio items 5 to 7 must stay consecutive, because the group is given by its first and
// last item and choice_ holds the item number itself.
constexpr int32_t kItemScale = 1, kItemMedianLength = 3, kItemPercent = 4, kItemFixed = 5, kItemMedian = 6,
                  kItemBy = 7, kScaleItemLabels = 8, kItemFixedLabel = 10;
constexpr int16_t kAlertOutOfWindow = 672, kAlertInvalidUnits = 633;
constexpr int32_t kRepeatResize = 706;

// Restores the process-wide labels flag however the scaling ends.
class LabelsFlag {
public:
    // Saves the old value before setting the new one, and the destructor puts it back, also when
    // Scale returns early.
    explicit LabelsFlag(bool on) : saved_(Objects_ScaleStylesFlag()) { Objects_ScaleStylesFlag() = on; }
    ~LabelsFlag() { Objects_ScaleStylesFlag() = saved_; }
    LabelsFlag(const LabelsFlag&) = delete;
    LabelsFlag& operator=(const LabelsFlag&) = delete;

private:
    bool saved_;
};

class ScaleDialog : public VwDialog {
public:
    explicit ScaleDialog(SvSelection* selection)
        : VwDialog(kDialogScale), selection_(selection), drawing_(selection->GetDrawing()),
          document_(selection->GetDocument()), hasBonds_(!selection->SelectedBonds().empty()),
          labelsPresent_(selection->AtomLabels().empty() ? 0 : 1) {
        fixed_ = drawing_ ? drawing_->Setting(SVSettingId::BondLength).doubleValue : 0.0;
        median_ = selection->MedianBondLength();
        // A median within 1.0 of the fixed length counts as equal to it: with 30 fixed and 30.6
        // measured, the field shows 30 and the fixed choice gives a factor of exactly 1. Without
        // bonds there is no median to use, so the fixed length stands in.
        if (!hasBonds_ || std::fabs(median_ - fixed_) <= 1.0) median_ = fixed_;
        // The box starts checked for a lone labelled atom, whatever the process-wide flag says.
        scaleLabels_ = selection->SingleLabeledAtom() || Objects_ScaleStylesFlag() ? 1 : 0;
        choice_ = hasBonds_ ? kItemMedian : kItemBy;
        medianText_ = NumberText_Format(median_);
        ParamText(NumberText_Format(fixed_));
        BindDouble(kItemPercent, &percent_);
        BindCheck(kScaleItemLabels, &scaleLabels_);
        BindEnabled(kScaleItemLabels, &labelsPresent_);
        BindRadioGroup(kItemFixed, kItemBy, &choice_);
    }

    void InitItems() override {
        SetItemText(kItemMedianLength, medianText_);
        if (!hasBonds_) {
            // The fixed and median choices both divide by a bond length, so without bonds just the
            // percentage is left to use.
            for (int32_t item : {kItemFixed, kItemFixedLabel, kItemMedian, kItemMedianLength}) EnableItem(item, false);
            SetFocusItem(kItemPercent);
        }
    }

    void EditChanged(int32_t item) override {
        if (item != kItemMedianLength && item != kItemPercent) return VwDialog::EditChanged(item);
        // Typing in a field selects the radio button that belongs to it. The focus test keeps a
        // change made while another item has the focus from altering the choice.
        if (GetFocus() == ItemWindow(item)) SelectRadioInGroup(kItemFixed, kItemBy, item == kItemMedianLength ? kItemMedian : kItemBy);
    }

    // The median length field must read as a length, whichever way is chosen.
    bool Validate(bool report) override {
        double length = 0;
        const std::string text = GetItemText(kItemMedianLength);
        if (NumberText_Parse(text, NumberText_Units(), length)) return true;
        if (report) LengthField_ReportInvalid(*this, kItemMedianLength, text);
        return false;
    }

    bool TryClose(int32_t item) override {
        // The check is silent here. The document is tested again because it may have been closed
        // while the dialog was up.
        if (item == kItemScale && Validate(false) && Document_IsOpen(document_)) Scale();
        return VwDialog::TryClose(item);
    }

private:
    void Scale() {
        // Fills percent_, choice_ and scaleLabels_, which the lines below depend on. The median
        // field is not bound, so its text is fetched separately.
        ReadBoundItems();
        medianText_ = GetItemText(kItemMedianLength);
        LabelsFlag labels(scaleLabels_ != 0);
        const double factor = Factor();
        if (!ScaleDialog_AcceptsFactor(factor) || !FitsThePage(factor)) {
            Alert_ShowString(0, kAlertOutOfWindow);
            return;
        }
        // A lone labelled atom passes 0 as its second factor; the same pair is stored for Repeat,
        // so both runs use equal arguments.
        const double second = selection_->SingleLabeledAtom() ? 0.0 : factor;
        TransformRepeat& repeat = Transform_RepeatValues();
        repeat.lastCommand = kRepeatResize;
        repeat.horizontal = factor;
        repeat.vertical = second;
        {
            // What follows the scaled atoms (labels, brackets, captions) is brought up to date
            // once, after the scaling.
            DependentUpdatesQuiet quiet;
            Objects_ScaleSelection(*selection_, factor, second, false);
        }
        CommandHandler_SetLastCommandId(kRepeatResize);
        if (drawing_) drawing_->SelectionFrameStale() = true;
        if (document_->Port()) document_->InvalidateRect(document_->GetDrawingAreaInWindow());
    }

    // With a median of 20, a fixed length of 30 gives 1.5, a typed length of 25 gives 1.25, and
    // 150 percent gives 1.5 whatever the median. A median of 0 gives 1.0 instead of a division by
    // zero.
    double Factor() {
        switch (choice_) {
        case kItemFixed:
            return median_ > 0 ? fixed_ / median_ : 1.0;
        case kItemMedian: {
            double length = 0;
            if (!NumberText_Parse(medianText_, NumberText_Units(), length)) {
                Alert_ShowString(0, kAlertInvalidUnits, medianText_);
                return 1.0;
            }
            return median_ > 0 ? length / median_ : 1.0;
        }
        case kItemBy:
            return percent_ * 0.01;
        default:
            return 1.0;
        }
    }

    // A selection that lies on the page must still fit on it once scaled; one already beyond it
    // may grow.
    bool FitsThePage(double factor) {
        if (!drawing_ || !drawing_->View()) return true;
        const SVViewTransform& view = *drawing_->View();
        const DRect& page = document_->DrawingArea();
        const Rect pagePixels = view.DocRectToPixels(page);
        const Rect selected = selection_->DeviceBounds();
        const bool inside = selected.top >= pagePixels.top && selected.left >= pagePixels.left &&
                            selected.bottom <= pagePixels.bottom && selected.right <= pagePixels.right;
        if (!inside) return true;
        // The scale is document units per pixel, with 0 taken as 1. A page 600 high at scale 0.5
        // is 1200 pixels, so a selection of 400 pixels may grow by 3 but not by 3.1. Sizes are
        // compared, not positions.
        const double scale = view.scale != 0 ? view.scale : 1.0;
        const double height = std::round((page.bottom - page.top) / scale);
        const double width = std::round((page.right - page.left) / scale);
        return (selected.bottom - selected.top) * factor <= height && (selected.right - selected.left) * factor <= width;
    }

    SvSelection* selection_;
    SVDrawing* drawing_;
    Document* document_;
    bool hasBonds_;
    uint8_t labelsPresent_;
    double fixed_ = 0, median_ = 0, percent_ = 100;
    int32_t scaleLabels_ = 0, choice_ = kItemBy;
    std::string medianText_;
};

void ScaleCommand(SvSelection* selection) { ScaleDialog_Run(selection); }

} // namespace

// The lower bound is exclusive and the upper inclusive: 1 percent gives 0.01 and is refused, 10000
// percent gives 100 and is accepted. NaN and infinity are refused too.
bool ScaleDialog_AcceptsFactor(double factor) { return std::isfinite(factor) && factor > 0.01 && factor <= 100; }

void ScaleDialog_Run(SvSelection* selection) {
    if (!selection || !selection->GetDocument()) return;
    Document* document = selection->GetDocument();
    // The hook is optional; when none is set the dialog opens without asking.
    if (auto confirm = Tool_PressServices().confirmEditable; confirm && !confirm(*document)) return;
    ScaleDialog dialog(selection);
    dialog.RunModal(false, 0);
}

void ScaleDialog_Install() {
    // Makes repeated calls harmless: the handler is created just once for the command.
    if (!CommandHandler_IsRegistered(kCmdScale))
        (new VoidCommandHandlerWhichobj(kCmdScale, ScaleCommand))->SetOwned(true);
}
