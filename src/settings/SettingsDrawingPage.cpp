// The Drawing page of the settings dialog: chain angle, bond spacing, the bond lengths and widths
// and the indicator flags, of the selected objects or of the document.
#include <windows.h>

#include <cmath>
#include <cstdio>

#include "document/Document.h"
#include "document/SVObject.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsPageText.h"

namespace {

// Radio items of the bond spacing, as numbered in the page's template. Like the other item numbers
// here they need itemOffset_ added before they reach a dialog call.
constexpr int32_t kPercent = 309, kAbsolute = 310;
constexpr int32_t kDrawingUnitsList = 21;
constexpr int32_t kForegroundColourIndex = 3;
// Index k ties together kFlagIds, kFlagItems, flags_ and initialFlags_, so a flag added or moved
// in one array must take the same place in the others.
constexpr int32_t kFlagIds[5] = {SVSettingId::ShowAtomQuery, SVSettingId::ShowAtomStereo, SVSettingId::ShowAtomNumber,
                                 SVSettingId::ShowBondQuery, SVSettingId::ShowBondStereo};
constexpr int32_t kFlagItems[5] = {325, 326, 327, 328, 329};

// True when all sources agree on one value. The constructor leaves no set empty, so false
// afterwards means that the sources differ.
template <typename T> bool Single(const std::set<T>& set) { return set.size() == 1; }

// At most two decimals, trailing zeros and a trailing point dropped.
std::string TwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100.0) / 100.0);
    std::string s = text;
    // The test for a point protects the zeros of a whole number: 18 gives "18.00", then "18",
    // while a text without a point is left alone. 14.4 gives "14.40", then "14.4".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.001 rounds to negative zero, prints as "-0.00" and is stripped to
    // "-0", which is shown as "0".
    return s == "-0" ? "0" : s;
}

// The bounds a field's check applies only when the initial value lay inside them.
bool InsideOrMixed(const std::set<double>& initial, double low, double high) {
    // The low bound is included, the high one is not. A single initial value outside the range
    // gives false and so lifts the limit, which lets the user confirm a page whose stored value
    // was already out of range. Several initial values keep the limit in force.
    return initial.size() != 1 || (*initial.begin() >= low && *initial.begin() < high);
}

} // namespace

SettingsColourBarMaker& Settings_ColourBarMaker() {
    // Null until a maker is assigned through the returned reference. The page then gets no colour
    // bar, and InitItems hides the items reserved for it.
    static SettingsColourBarMaker maker = nullptr;
    return maker;
}

// Without a bar the answer is false and out stays untouched.
bool SettingsDrawingDialog::ChosenColor(RGBColor& out) const { return colourBar_ && colourBar_->ChosenColor(out); }

// One choice shared by every Drawing page, so the units picked last are still in force when the
// dialog is opened again. It counts from 0, whereas the SettingsText functions count units from 1;
// hence the + 1 in Units() and Format.
int32_t& Settings_DrawingPageUnitsChoice() {
    static int32_t choice = -1;
    return choice;
}

SettingsDrawingDialog::SettingsDrawingDialog(bool isObjectVariant, Document* document, int32_t itemOffset)
    : VwDialog(309), document_(document), isObjectVariant_(isObjectVariant), itemOffset_(itemOffset) {
    // Only the first page built takes the general units; later pages find a choice of 0 or more
    // and keep it.
    if (Settings_DrawingPageUnitsChoice() < 0) Settings_DrawingPageUnitsChoice() = SettingsText_Units() - 1;
    unitsChoice_ = Settings_DrawingPageUnitsChoice();
    // Gathering: the selected objects' own values, then the document's for what none carries.
    SvSelection* selection = Document_Selection(document);
    // The variant is not asked here: lengths and flags come from the selection whenever it has
    // members. Only the colours and the colour bar depend on isObjectVariant.
    if (selection && selection->CountMembers() > 0) {
        // An object that keeps a setting carries the document's value until it has its own (the
        // object layer drops an own value equal to the document's), so that value counts too.
        for (SVObject* object : Selection_ObjectsWithParts(*selection)) {
            // Null for a setting the object does not accept, so such an object adds nothing to the
            // set and cannot make a field look mixed.
            const auto value = [&](int32_t id) -> const SVSettingValue* {
                return object->AcceptsSetting(id) ? &object->GetSetting(id) : nullptr;
            };
            const auto take = [&](int32_t id, auto& set) {
                if (const SVSettingValue* v = value(id)) set.insert(v->doubleValue);
            };
            // Rounding comes before the insertion, so 119.6 and 120.2 both count as 120 and the
            // field is filled. The lengths are compared as exact doubles instead, and the smallest
            // difference leaves their field empty.
            if (const SVSettingValue* v = value(SVSettingId::ChainAngle))
                chainAngles_.insert(static_cast<int32_t>(std::lround(v->doubleValue)));
            take(SVSettingId::BondSpacing, bondSpacings_);
            take(SVSettingId::LineWidth, lineWidths_);
            take(SVSettingId::BoldWidth, boldWidths_);
            take(SVSettingId::MarginWidth, marginWidths_);
            take(SVSettingId::HashSpacing, hashSpacings_);
            // Any nonzero value is stored as 1, so two objects with different nonzero values still
            // agree.
            for (int k = 0; k < 5; ++k)
                if (const SVSettingValue* v = value(kFlagIds[k])) flags_[k].insert(v->intValue ? 1 : 0);
        }
        if (isObjectVariant)
            for (SVObject* object : selection->OrderedObjects()) colours_.insert(object->GetColor());
        // Selected bonds contribute one median instead of their separate lengths, so bondLengths_
        // holds exactly one value and the length field does not start out mixed.
        if (!selection->SelectedBonds().empty()) bondLengths_.insert(selection->MedianBondLength());
    }
    // The fallback works setting by setting: a selection may supply the line width while the chain
    // angle comes from the document. After these lines each set has at least one value, which the
    // dereferences of begin() rely on.
    const auto documentValue = [&](int32_t id) { return document->Setting(id).doubleValue; };
    if (chainAngles_.empty()) chainAngles_.insert(static_cast<int32_t>(std::lround(documentValue(SVSettingId::ChainAngle))));
    if (bondSpacings_.empty()) bondSpacings_.insert(documentValue(SVSettingId::BondSpacing));
    if (bondLengths_.empty()) bondLengths_.insert(documentValue(SVSettingId::BondLength));
    if (boldWidths_.empty()) boldWidths_.insert(documentValue(SVSettingId::BoldWidth));
    if (lineWidths_.empty()) lineWidths_.insert(documentValue(SVSettingId::LineWidth));
    if (marginWidths_.empty()) marginWidths_.insert(documentValue(SVSettingId::MarginWidth));
    if (hashSpacings_.empty()) hashSpacings_.insert(documentValue(SVSettingId::HashSpacing));
    for (int k = 0; k < 5; ++k) {
        if (flags_[k].empty()) flags_[k].insert(document->Setting(kFlagIds[k]).intValue ? 1 : 0);
        // BST_INDETERMINATE differs from both 0 and 1, so it shows a mixed flag and also lets
        // Collect recognise one the user has not touched.
        initialFlags_[k] = Single(flags_[k]) ? *flags_[k].begin() : BST_INDETERMINATE;
    }
    if (isObjectVariant) {
        if (colours_.empty()) colours_.insert(kForegroundColourIndex);
        // The first call fetches the maker, the second runs it; the page owns the bar it returns.
        if (Settings_ColourBarMaker()) colourBar_ = Settings_ColourBarMaker()();
    }
    BindRadioGroup(kPercent + itemOffset_, kAbsolute + itemOffset_, &spacingChoice_);
    VwStringList units;
    Rsrc_GetStringList(units, kDrawingUnitsList);
    // The position of a name in the list is the units choice itself, so the strings must stay in
    // the order of the choices 0 to 3.
    for (const std::string& name : units)
        AddListItem(324 + itemOffset_, name);
}

// Formats the gathered initial values, not what the fields hold now. InitItems shows these texts,
// and ChangeUnits and Collect compare fields with them to find edits, so all three must go through
// this one function.
SettingsDrawingDialog::Texts SettingsDrawingDialog::Format(int32_t unitsChoice) const {
    const int32_t units = unitsChoice + 1;
    Texts t;
    if (Single(chainAngles_)) t.chainAngle = std::to_string(*chainAngles_.begin());
    if (Single(bondSpacings_)) {
        // The sign of the bond spacing tells its kind: above 0 it is a fraction of the bond
        // length, otherwise a negated absolute distance. With a length of 30, 0.18 gives 18
        // percent and an absolute 5.4; -5.4 gives the same pair from the other side.
        const double h = *bondSpacings_.begin();
        const double length = document_->Setting(SVSettingId::BondLength).doubleValue;
        if (h > 0) {
            t.absolute = SettingsText_Format(length * h, units);
            t.percent = TwoDecimals(h * 100.0);
        } else {
            t.absolute = SettingsText_Format(-h, units);
            // A document length of 0 would make this a division by zero, so the percentage is then
            // shown as 0.
            t.percent = length > 0 ? std::to_string(std::lround(-h / length * 100.0)) : "0";
        }
    }
    const auto length = [&](const std::set<double>& set) {
        return Single(set) ? SettingsText_Format(*set.begin(), units) : std::string();
    };
    t.length = length(bondLengths_);
    t.bold = length(boldWidths_);
    t.line = length(lineWidths_);
    t.margin = length(marginWidths_);
    t.hash = length(hashSpacings_);
    return t;
}

void SettingsDrawingDialog::InitItems() {
    const Texts t = Format(unitsChoice_);
    SetItemText(302 + itemOffset_, t.chainAngle);
    SetItemText(312 + itemOffset_, t.length);
    SetItemText(314 + itemOffset_, t.bold);
    SetItemText(316 + itemOffset_, t.line);
    SetItemText(318 + itemOffset_, t.margin);
    SetItemText(320 + itemOffset_, t.hash);
    if (Single(bondSpacings_)) {
        SetItemText(306 + itemOffset_, t.percent);
        SetItemText(308 + itemOffset_, t.absolute);
        spacingChoice_ = (*bondSpacings_.begin() > 0 ? kPercent : kAbsolute) + itemOffset_;
        initialSpacingChoice_ = spacingChoice_;
        SelectRadioInGroup(kPercent + itemOffset_, kAbsolute + itemOffset_, spacingChoice_);
    } else {
        // With mixed spacings no radio button is on. As kNoItem is also the initial choice,
        // picking either button later counts as a change in Collect.
        initialSpacingChoice_ = spacingChoice_ = kNoItem;
        SelectRadioInGroup(kPercent + itemOffset_, kAbsolute + itemOffset_, kNoItem);
    }
    // The bar can only be placed in an existing window. If either is lacking, items 321 and 322
    // are both hidden.
    if (colourBar_ && Window()) {
        // The bar takes the place of item 322, which stays hidden under it.
        RECT area{};
        GetItemRect(area, 322 + itemOffset_);
        ShowItem(322 + itemOffset_, false);
        colourBar_->PlaceIn(Window(), area);
        RGBColor colour;
        // A colour is preselected only when all selected objects share one index and the document
        // has a port whose palette can resolve it.
        if (Single(colours_) && document_->Port())
            colourBar_->SelectColor(Palette_GetEntry(document_->Port()->palette, *colours_.begin(), colour));
        else
            colourBar_->Deselect();
    } else {
        ShowItem(321 + itemOffset_, false);
        ShowItem(322 + itemOffset_, false);
    }
    for (int k = 0; k < 5; ++k)
        SetItemCheck(kFlagItems[k] + itemOffset_, initialFlags_[k]);
    SetItemSelection(324 + itemOffset_, unitsChoice_);
    // Records the units the texts were written in; ChangeUnits needs them to read those texts
    // back.
    shownUnits_ = unitsChoice_;
}

// Takes the item number without the offset and reads in the units now chosen. The cast is there
// because GetItemText is not a const method.
bool SettingsDrawingDialog::ReadLength(int32_t item, double& out) const {
    return SettingsText_Parse(const_cast<SettingsDrawingDialog*>(this)->GetItemText(item + itemOffset_), Units(), out);
}

void SettingsDrawingDialog::ChangeUnits() {
    const int32_t chosen = GetItemSelection(324 + itemOffset_);
    // No selection, an unknown entry or the units already shown leave the fields as they are.
    if (chosen < 0 || chosen > 3 || chosen == shownUnits_) return;
    // Must be formatted before the units change, because a field counts as untouched when its text
    // equals this one.
    const Texts before = Format(shownUnits_);
    const int32_t oldUnits = shownUnits_ + 1;
    // From here on Units() answers with the new units, which is why typed texts below are read
    // with oldUnits and not through ReadLength.
    Settings_DrawingPageUnitsChoice() = unitsChoice_ = shownUnits_ = chosen;
    const Texts after = Format(chosen);
    SetItemText(306 + itemOffset_, after.percent);
    const struct {
        int32_t item;
        const std::string *was, *now;
    } fields[] = {{308, &before.absolute, &after.absolute}, {312, &before.length, &after.length},
                  {314, &before.bold, &after.bold},         {316, &before.line, &after.line},
                  {318, &before.margin, &after.margin},     {320, &before.hash, &after.hash}};
    // Makes EditChanged return at once while the texts are replaced; otherwise rewriting item 308
    // could be taken for typing and switch the spacing to absolute.
    inEditChanged_ = true;
    for (const auto& field : fields) {
        const std::string text = GetItemText(field.item + itemOffset_);
        // An untouched field is formatted afresh from its stored value, so switching units back
        // and forth adds up no rounding, and Collect still sees it as unchanged. A mixed field is
        // empty on both sides and stays empty.
        if (text == *field.was) {
            SetItemText(field.item + itemOffset_, *field.now);
            continue;
        }
        // A length the user typed keeps its value: read in the units it was typed in.
        double value = 0;
        // A text that cannot be read stays as typed, for Validate to refuse.
        if (!text.empty() && SettingsText_Parse(text, oldUnits, value))
            SetItemText(field.item + itemOffset_, SettingsText_Format(value, chosen + 1));
    }
    inEditChanged_ = false;
}

void SettingsDrawingDialog::ItemChanged(int32_t item) {
    if (item == 324 + itemOffset_) ChangeUnits();
}

void SettingsDrawingDialog::EditChanged(int32_t item) {
    // Writing the partner field below may report an edit in turn; without this guard the two
    // fields could keep rewriting each other and flip the radio choice.
    if (inEditChanged_) return;
    inEditChanged_ = true;
    double length = 0;
    if (item == 306 + itemOffset_) {
        spacingChoice_ = kPercent + itemOffset_;
        SelectRadioInGroup(kPercent + itemOffset_, kAbsolute + itemOffset_, spacingChoice_);
        // The partner follows only while the bond length can be read. 18 percent of a length of 30
        // gives 18 * 30 * 0.01 = 5.4.
        if (ReadLength(312, length)) {
            const double percent = std::atof(GetItemText(306 + itemOffset_).c_str());
            SetItemText(308 + itemOffset_, SettingsText_Format(percent * length * 0.01, Units()));
        }
    } else if (item == 308 + itemOffset_) {
        spacingChoice_ = kAbsolute + itemOffset_;
        SelectRadioInGroup(kPercent + itemOffset_, kAbsolute + itemOffset_, spacingChoice_);
        double absolute = 0;
        // The way back: 5.4 / 30 * 100 gives 18, rounded to a whole percent. A length of 0 is left
        // out because it would be the divisor.
        if (ReadLength(312, length) && ReadLength(308, absolute) && length != 0)
            SetItemText(306 + itemOffset_, std::to_string(std::lround(absolute / length * 100.0)));
    }
    inEditChanged_ = false;
}

void SettingsDrawingDialog::Spin(int32_t item, int32_t delta) {
    // Maps the spin items 303 and 307 to the edit fields they drive; 0 stands for any other item,
    // which is ignored.
    const int32_t edit = item == 303 + itemOffset_ ? 302 : item == 307 + itemOffset_ ? 306 : 0;
    if (!edit) return;
    const int32_t high = edit == 302 ? 179 : 100;
    // The sum is clamped, not just the step: 179 + 1 stays 179 for the angle, and a typed 250
    // percent drops to 100 at the first click in either direction.
    const int32_t value = std::clamp(GetItemInt(edit + itemOffset_) + delta, 1, high);
    SetItemInt(edit + itemOffset_, value);
}

bool SettingsDrawingDialog::Validate(bool showMessages) {
    int32_t failed = kNoItem;
    int16_t message = 0;
    std::string failedText;
    // Keeps the field's text as well, since the message about unreadable units is given the text
    // it refuses.
    const auto fail = [&](int32_t item, int16_t id) {
        failed = item + itemOffset_;
        message = id;
        failedText = GetItemText(item + itemOffset_);
    };
    const auto present = [&](int32_t item) { return !GetItemText(item + itemOffset_).empty(); };
    double length = 0, bold = 0, line = 0, margin = 0, hash = 0;
    // An empty field stands for differing values, so it is not checked, and comparisons that need
    // it are skipped.
    const bool hasLength = present(312), hasBold = present(314), hasLine = present(316);
    // The chain stops at the first failure, and its order matters: length, bold and line are read
    // by earlier tests before later ones compare with them. The range limits yield to an initial
    // value outside them: from 600 an entry of 70 is refused, from 60 it passes. Bold below line,
    // a line of 0 or less, and a margin or hash spacing not below the length are refused
    // regardless.
    if (hasLength && !ReadLength(312, length)) fail(312, kInvalidUnitsMessage);
    else if (hasLength && (length < 80 || length >= 14400) && InsideOrMixed(bondLengths_, 80, 14400)) fail(312, 643);
    else if (hasBold && !ReadLength(314, bold)) fail(314, kInvalidUnitsMessage);
    else if (hasLine && !ReadLength(316, line)) fail(316, kInvalidUnitsMessage);
    else if ((hasBold && hasLine && bold < line) || (hasBold && bold >= 1440 && InsideOrMixed(boldWidths_, -1e300, 1440)))
        fail(314, 639);
    else if (hasLine && (line <= 0 || (line >= 1440 && InsideOrMixed(lineWidths_, -1e300, 1440)))) fail(316, 642);
    else if (present(318) && !ReadLength(318, margin)) fail(318, kInvalidUnitsMessage);
    else if (present(318) && (margin < 0 || (hasLength && margin >= length))) fail(318, 635);
    else if (present(320) && !ReadLength(320, hash)) fail(320, kInvalidUnitsMessage);
    else if (present(320) && (hash <= 0 || (hasLength && hash >= length))) fail(320, 641);
    if (failed == kNoItem) return true;
    // Without messages the failing field still gets the focus, and the result is false either way.
    if (showMessages)
        SettingsText_RefuseField(*this, failed, message, message == kInvalidUnitsMessage ? failedText : std::string());
    else
        SetFocusItem(failed);
    return false;
}

// Adds to the record only what differs from the initial texts, or with all every field that has a
// value. The comparison holds because ChangeUnits keeps unitsChoice_ equal to the units on
// display.
void SettingsDrawingDialog::Collect(SettingsRecord& record, bool all) {
    const Texts initial = Format(unitsChoice_);
    const auto text = [&](int32_t item) { return GetItemText(item + itemOffset_); };
    // A field left empty because the objects differ writes nothing, even with all: each object
    // keeps its own value rather than a 0 nobody typed.
    if (!text(302).empty() && (all || text(302) != initial.chainAngle))
        record.settings[SVSettingId::ChainAngle] = SVSettingValue::FromInt(std::atoi(text(302).c_str()));
    // Only the field of the chosen radio button is written, as both share one setting. Changing
    // the button is enough to count as an edit, even if the text is the same.
    const int32_t choice = GetRadioInGroup(kPercent + itemOffset_, kAbsolute + itemOffset_);
    if (choice == kPercent + itemOffset_ && !text(306).empty() &&
        (all || initialSpacingChoice_ != choice || text(306) != initial.percent))
        record.settings[SVSettingId::BondSpacing] = SVSettingValue::FromDouble(std::atoi(text(306).c_str()) * 0.01);
    double absolute = 0;
    // Stored negated, following the sign rule in Format: an entry of 5.4 is written as -5.4.
    if (choice == kAbsolute + itemOffset_ && ReadLength(308, absolute) &&
        (all || initialSpacingChoice_ != choice || text(308) != initial.absolute))
        record.settings[SVSettingId::BondSpacing] = SVSettingValue::FromDouble(-absolute);
    const struct {
        int32_t item, id;
        const std::string* initialText;
    } lengths[] = {{312, SVSettingId::BondLength, &initial.length},
                   {314, SVSettingId::BoldWidth, &initial.bold},
                   {316, SVSettingId::LineWidth, &initial.line},
                   {318, SVSettingId::MarginWidth, &initial.margin},
                   {320, SVSettingId::HashSpacing, &initial.hash}};
    for (const auto& field : lengths) {
        double value = 0;
        if (text(field.item).empty() || (!all && text(field.item) == *field.initialText)) continue;
        if (ReadLength(field.item, value)) record.settings[field.id] = SVSettingValue::FromDouble(value);
    }
    for (int k = 0; k < 5; ++k) {
        const int32_t state = GetItemCheck(kFlagItems[k] + itemOffset_);
        if (state == BST_INDETERMINATE) continue;
        // A mixed flag that the user sets to on or off differs from its indeterminate start and is
        // therefore written.
        if (all || state != initialFlags_[k]) record.settings[kFlagIds[k]] = SVSettingValue::FromInt(state ? 1 : 0);
    }
}
