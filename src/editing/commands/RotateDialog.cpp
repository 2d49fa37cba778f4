// The rotate dialog.
#include "editing/commands/RotateDialog.h"

#include <cmath>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "editing/commands/RotateObjects.h"
#include "editing/tools/MouseDown.h"
#include "framework/Dialog.h"
#include "document/selection/SvSelection.h"

namespace {

// Asks for an angle, a direction and whether labels turn, and passes the result to
// RotateSelection. Angle and direction are bound to one shared set of values that outlives the
// dialog, while the label choice is worked out anew each time. RotateDialog_AcceptsAngle guards
// both the button and the rotation, and the turning waits until the dialog has agreed to close.
constexpr int32_t kDialogRotate = 261;
constexpr int32_t kItemRotate = 1, kItemAngle = 3, kItemLabels = 4, kItemClockwise = 5, kItemCounter = 6;

class RotateDialog : public VwDialog {
public:
    // The label box can be used only when the selection has atom labels; it starts ticked for a
    // single labelled atom or when the scale-styles flag is set.
    explicit RotateDialog(SvSelection* selection)
        : VwDialog(kDialogRotate), selection_(selection), document_(selection->GetDocument()),
          labelsPresent_(selection->AtomLabels().empty() ? 0 : 1),
          rotateLabels_(selection->SingleLabeledAtom() || Objects_ScaleStylesFlag() ? 1 : 0) {
        RotateDialogValues& values = RotateDialog_Values();
        BindEnabled(kItemLabels, &labelsPresent_);
        BindCheck(kItemLabels, &rotateLabels_);
        BindDouble(kItemAngle, &values.angle);
        BindRadioGroup(kItemClockwise, kItemCounter, &values.direction);
    }
    void InitItems() override { OnIdle(); }
    // The dialog runs its idle step while shown, so that Rotate follows the number typed.
    bool IsActive() override { return Window() && IsWindowVisible(Window()); }
    void OnIdle() override { EnableItem(kItemRotate, RotateDialog_AcceptsAngle(GetItemDouble(kItemAngle))); }
    // Rotate follows each change of the angle at once, so that Return typed right after the
    // number finds it enabled.
    void EditChanged(int32_t item) override {
        VwDialog::EditChanged(item);
        if (item == kItemAngle) OnIdle();
    }
    bool TryClose(int32_t item) override {
        if (item != kItemRotate) return VwDialog::TryClose(item);
        if (!RotateDialog_AcceptsAngle(GetItemDouble(kItemAngle))) return false;
        // The base class may still refuse to close, and then nothing turns; the document is tested
        // after this call, just before the selection is used.
        if (!VwDialog::TryClose(item)) return false;
        if (Document_IsOpen(document_)) Rotate();
        return true;
    }

private:
    void Rotate() {
        const RotateDialogValues& values = RotateDialog_Values();
        if (!RotateDialog_AcceptsAngle(values.angle)) return;
        // Clockwise is the positive direction: 30 gives +30 clockwise and -30 counter-clockwise,
        // and a typed -30 swaps the two.
        const double sign = values.direction == kItemClockwise ? 1.0 : -1.0;
        RotateSelection(selection_, values.angle * sign, true, rotateLabels_ == 1);
        if (SVDrawing* drawing = selection_->GetDrawing()) drawing->SelectionFrameStale() = true;
        if (document_->Port()) document_->InvalidateRect(document_->GetDrawingAreaInWindow());
    }

    SvSelection* selection_;
    Document* document_;
    uint8_t labelsPresent_;
    int32_t rotateLabels_;
};

} // namespace

bool RotateDialog_AcceptsAngle(double degrees) {
    return std::isfinite(degrees) && degrees != 0.0 && std::fabs(degrees) <= kRotateDialogMaxAngle;
}

RotateDialogValues& RotateDialog_Values() {
    // The angle starts at 0, which is not accepted, so on first use Rotate stays disabled until a
    // number is typed.
    static RotateDialogValues values;
    return values;
}

void RotateDialog_Run(SvSelection* selection) {
    if (!selection || !selection->GetDocument()) return;
    Document* document = selection->GetDocument();
    if (auto confirm = Tool_PressServices().confirmEditable; confirm && !confirm(*document)) return;
    RotateDialog dialog(selection);
    dialog.RunModal(false, 0);
}
