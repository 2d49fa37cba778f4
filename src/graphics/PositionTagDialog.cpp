// The Position Indicators dialog: how the selected tags sit beside their targets, placed
// automatically, at an angle (in degrees or as a clock time), at an offset from the target or at
// a place of their own.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "document/Document.h"
#include "framework/Dialog.h"
#include "graphics/SVObjectTag.h"
#include "graphics/TagCommands.h"
#include "graphics/TagUndo.h"
#include "graphics/portable/ClockText.h"
#include "document/selection/SvSelection.h"
#include "text/LengthField.h"
#include "text/portable/NumberText.h"

namespace {

constexpr int32_t kDialogPositionIndicators = 313;
constexpr int32_t kItemAutomatic = 4, kItemAngle = 5, kItemOffset = 6, kItemAbsolute = 7;
constexpr int32_t kItemDegrees = 8, kItemClock = 9, kItemOffsetH = 10, kItemOffsetV = 11, kItemPlaceH = 12,
                  kItemPlaceV = 13;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

DPoint TargetPosition(const SVObjectTag& tag) {
    DPoint at;
    if (SVObject* target = tag.TagOwner()) target->GetPosition(at);
    return at;
}

// Where the tag is now relative to its target, and on the page.
DPoint OffsetOf(const SVObjectTag& tag) {
    // The stored pair means an offset only in this mode; in absolute mode the same field holds a
    // page position, so in other modes the offset is measured from the positions.
    if (tag.PositioningType() == SVObjectTag::kPlaceOffset) return tag.PositioningOffset();
    DPoint at;
    tag.GetPosition(at);
    const DPoint target = TargetPosition(tag);
    return DPoint{at.y - target.y, at.x - target.x};
}

DPoint PlaceOf(const SVObjectTag& tag) {
    // Here the stored pair is already the page position; otherwise the tag's current position is
    // used.
    if (tag.PositioningType() == SVObjectTag::kPlaceAbsolute) return tag.PositioningOffset();
    DPoint at;
    tag.GetPosition(at);
    return at;
}

// Radians clockwise from 3 o'clock (the page's vertical axis points down).
double AngleOf(const SVObjectTag& tag) {
    if (tag.PositioningType() == SVObjectTag::kPlaceAngle) return tag.PositioningAngle();
    DRect box;
    tag.GetBounds(box);
    const DPoint target = TargetPosition(tag);
    // Measured to the centre of the tag's box, not to its position point: a tag straight to the
    // right gives 0, one straight below gives half pi.
    return std::atan2((box.top + box.bottom) / 2 - target.y, (box.left + box.right) / 2 - target.x);
}

// Orders points by y and then x so that a std::set can hold them. The comparison is exact, so
// values that differ even slightly count as different.
struct PointOrder {
    bool operator()(const DPoint& a, const DPoint& b) const { return a.y < b.y || (a.y == b.y && a.x < b.x); }
};

// Collects the selected tags once, shows the values they share, and writes the chosen mode back to
// each tag that has a target. The tags are held as plain pointers and the selection by reference,
// so both must outlive the dialog.
class PositionTagDialog : public VwDialog {
public:
    explicit PositionTagDialog(SvSelection& selection)
        : VwDialog(kDialogPositionIndicators), selection_(selection), tags_(ObjectTag_SelectedTags(selection)) {}

    void InitItems() override {
        // Filling the fields must not reach EditChanged's work, which would select a mode as if
        // the user had typed.
        Guard guard(busy_);
        std::set<int32_t> types;
        std::set<double> angles;
        std::set<DPoint, PointOrder> offsets, places;
        for (const SVObjectTag* tag : tags_) {
            types.insert(tag->PositioningType());
            angles.insert(AngleOf(*tag));
            offsets.insert(OffsetOf(*tag));
            places.insert(PlaceOf(*tag));
        }
        // Each set collapses equal values, so a size of 1 means that the tags agree. When their
        // types differ, no mode is selected here.
        if (types.size() == 1) {
            const int32_t type = *types.begin();
            SelectRadioInGroup(kItemAutomatic, kItemAbsolute,
                               type == SVObjectTag::kPlaceAutomatic ? kItemAutomatic
                               : type == SVObjectTag::kPlaceAngle   ? kItemAngle
                                                                    : kItemOffset);
        }
        double degrees = 0;
        if (angles.size() == 1) {
            // Stored angles start at 3 o'clock, the dialog's degrees at 12, hence the 90: a stored
            // 0 shows as 90, and a stored minus pi gives -90, then 270.
            degrees = *angles.begin() * kDegreesPerRadian + 90;
            while (degrees < 0) degrees += 360;
            SetItemText(kItemClock, ObjectTag_FormatClock(degrees));
        }
        SetItemDouble(kItemDegrees, degrees);
        if (offsets.size() == 1) ShowPair(kItemOffsetH, kItemOffsetV, *offsets.begin());
        if (places.size() == 1) ShowPair(kItemPlaceH, kItemPlaceV, *places.begin());
    }

    void EditChanged(int32_t item) override {
        if (busy_) return;
        // The degrees and clock fields rewrite each other; the guard stops the second change from
        // coming back here. Typing in a field also selects the mode it belongs to.
        Guard guard(busy_);
        switch (item) {
        case kItemDegrees:
            SetItemText(kItemClock, ObjectTag_FormatClock(GetItemDouble(kItemDegrees)));
            SelectRadioInGroup(kItemAutomatic, kItemAbsolute, kItemAngle);
            break;
        case kItemClock: {
            double degrees = 0;
            if (ObjectTag_ParseClock(GetItemText(kItemClock), degrees))
                SetItemText(kItemDegrees, NumberText_FormatFixed(2, degrees));
            else
                SetItemText(kItemDegrees, "");
            SelectRadioInGroup(kItemAutomatic, kItemAbsolute, kItemAngle);
            break;
        }
        case kItemOffsetH:
        case kItemOffsetV: SelectRadioInGroup(kItemAutomatic, kItemAbsolute, kItemOffset); break;
        case kItemPlaceH:
        case kItemPlaceV: SelectRadioInGroup(kItemAutomatic, kItemAbsolute, kItemAbsolute); break;
        default: VwDialog::EditChanged(item);
        }
    }

    bool Validate(bool report) override {
        const int32_t choice = GetRadioInGroup(kItemAutomatic, kItemAbsolute);
        // The test relies on the four radio items being numbered consecutively. With none
        // selected, as mixed types can leave it, validation fails; otherwise only the fields of
        // the selected mode are checked.
        if (choice < kItemAutomatic || choice > kItemAbsolute) return false;
        if (choice == kItemOffset) return FieldsRead(kItemOffsetH, kItemOffsetV, report);
        if (choice == kItemAbsolute) return FieldsRead(kItemPlaceH, kItemPlaceV, report);
        return true;
    }

    bool TryClose(int32_t item) override {
        if (!VwDialog::TryClose(item)) return false;
        // Changes are applied only on OK, after the base class has agreed to close and a silent
        // check has passed.
        if (item == kItemOK && Validate(false)) Apply();
        return true;
    }

private:
    // Marks the dialog busy for a scope, early returns included. The destructor clears the flag
    // rather than restoring it, so guards must not nest; EditChanged returns before making one
    // when the flag is already set.
    struct Guard {
        explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
        ~Guard() { flag_ = false; }
        bool& flag_;
    };

    void ShowPair(int32_t horizontal, int32_t vertical, const DPoint& value) {
        SetItemText(horizontal, NumberText_Format(value.x));
        SetItemText(vertical, NumberText_Format(value.y));
    }

    // Each non-empty field must be a number with a known unit; the first that is not is pointed
    // out to the user when report is set.
    bool FieldsRead(int32_t horizontal, int32_t vertical, bool report) {
        for (int32_t item : {horizontal, vertical}) {
            const std::string text = GetItemText(item);
            double value = 0;
            // Empty passes because Apply then keeps each tag's own value, which is also how fields
            // left blank for differing tags stay harmless.
            if (text.empty() || NumberText_Parse(text, NumberText_Units(), value)) continue;
            if (report) LengthField_ReportInvalid(*this, item, text);
            return false;
        }
        return true;
    }

    // A field left empty keeps that part of the tag's present value.
    double Read(int32_t item, double present) {
        double value = 0;
        return NumberText_Parse(GetItemText(item), NumberText_Units(), value) ? value : present;
    }

    void Apply() {
        const int32_t choice = GetRadioInGroup(kItemAutomatic, kItemAbsolute);
        const double degrees = GetItemDouble(kItemDegrees);
        for (SVObjectTag* tag : tags_) {
            SVObject* target = tag->TagOwner();
            if (!target) continue;
            // Invalidated before the change and again after it, so that both the old and the new
            // surroundings are redrawn.
            target->InvalidateView();
            // Posted while the tag still has its old positioning, so it must stay ahead of
            // SetPositioning.
            tag->PostUndo(std::make_unique<UndoChangeTag>(*tag));
            // Automatic and angle modes pass the stored pair through unchanged, and the modes
            // other than angle do the same with the stored angle.
            DPoint value = tag->PositioningOffset();
            switch (choice) {
            case kItemAutomatic:
                tag->SetPositioning(SVObjectTag::kPlaceAutomatic, tag->PositioningAngle(), value);
                break;
            case kItemAngle:
                // Reverses the shift made when the dialog was filled: 90 degrees becomes 0, and 0
                // degrees, 12 o'clock, becomes minus half pi.
                tag->SetPositioning(SVObjectTag::kPlaceAngle, (degrees - 90) * kRadiansPerDegree, value);
                break;
            case kItemOffset: {
                // Computed before the mode changes, because it depends on the old type. With a
                // target at x 200, y 100 and an automatic tag at x 230, y 90, the present offset
                // is 30 and -10; typing only a horizontal 50 gives 50 and -10.
                const DPoint present = OffsetOf(*tag);
                value = DPoint{Read(kItemOffsetV, present.y), Read(kItemOffsetH, present.x)};
                tag->SetPositioning(SVObjectTag::kPlaceOffset, tag->PositioningAngle(), value);
                break;
            }
            default: {
                // Likewise read under the old type, so an empty field keeps the tag's current page
                // coordinate on that axis.
                const DPoint present = PlaceOf(*tag);
                value = DPoint{Read(kItemPlaceV, present.y), Read(kItemPlaceH, present.x)};
                tag->SetPositioning(SVObjectTag::kPlaceAbsolute, tag->PositioningAngle(), value);
                break;
            }
            }
            target->Invalidate();
            target->InvalidateView();
        }
        // Runs once, after the loop has changed all the tags.
        ObjectTag_RedrawSelection(selection_);
    }

    SvSelection& selection_;
    std::vector<SVObjectTag*> tags_;
    bool busy_ = false;
};

} // namespace

void ObjectTag_RunPositionDialog(SvSelection* selection) {
    // The dialog keeps a reference to the selection, so a null one has to be turned away before it
    // is built.
    if (!selection || !selection->GetDocument()) return;
    PositionTagDialog dialog(*selection);
    dialog.RunModal(false, 0);
}
