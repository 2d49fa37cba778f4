// The Captions and Atom Labels pages of the settings dialog: font, size, face, baseline style,
// line spacing and alignment of the selected texts, of the text being edited or of the document.
#include <windows.h>

#include <cmath>
#include <cstdio>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVObject.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/Locale.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsPageText.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/portable/Ter.h"

namespace {

constexpr int32_t kSizeMenu = 7;
// Bits 0 to 4 of a face are the styles and bits 5 and 6 the baseline, so the two masks split one
// number without overlap: a face of 65 is style 1 with baseline 64.
constexpr uint16_t kStyleBits = 31;
constexpr uint16_t kBaselineBits = 96;
// The position in this array is the style bit: item 408 stands for bit value 1, item 412 for 16.
// Reordering the items would change the styles that are shown and stored.
constexpr int32_t kStyleItems[5] = {408, 409, 410, 411, 412};

struct KindIds {
    int32_t font, size, face, alignment, lineHeight;
};
constexpr KindIds kIds[2] = {
    {SVSettingId::CaptionFont, SVSettingId::CaptionSize, SVSettingId::CaptionFace, SVSettingId::CaptionJustification,
     SVSettingId::CaptionLineHeight},
    {SVSettingId::LabelFont, SVSettingId::LabelSize, SVSettingId::LabelFace, SVSettingId::LabelJustification,
     SVSettingId::LabelLineHeight},
};

// The alignment code of an item, by kind (the "stacked" item is 2 for captions, 3 for labels).
int32_t AlignmentCode(int32_t item, uint8_t kind) {
    switch (item) {
    case 424: return 0;
    case 425: return 1;
    case 426: return -1;
    case 427: return kind == 0 ? 2 : 3;
    case 428: return 5;
    case 429: return 6;
    default: return 0;
    }
}

// The reverse of AlignmentCode, except that codes 2, 3 and 4 share item 427, so a stored 4 comes
// back from Collect as 2 or 3. An unknown code gives kNoItem.
int32_t AlignmentItem(int32_t code) {
    switch (code) {
    case 0: return 424;
    case 1: return 425;
    case -1: return 426;
    case 2: case 3: case 4: return 427;
    case 5: return 428;
    case 6: return 429;
    default: return kNoItem;
    }
}

// At most two decimals, trailing zeros and a trailing point dropped.
std::string ShortNumber(double value) {
    char text[64];
    // 12.5 becomes "12.50" and then "12.5"; 10 becomes "10.00" and then "10". The point stops the
    // removal of zeros, so those of 10 or 100 stay.
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The items of the Size menu without its last two, each without its first "&".
std::vector<std::string> SizeMenuTexts() {
    std::vector<std::string> texts;
    HMENU bar = LoadMenuA(App_Instance(), MAKEINTRESOURCEA(kSizeMenu));
    HMENU menu = bar ? GetSubMenu(bar, 0) : nullptr;
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count - 2; ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        std::string s = text;
        if (const size_t amp = s.find('&'); amp != std::string::npos) s.erase(amp, 1);
        texts.push_back(s);
    }
    // The menu belongs to no window, so it has to be freed here; the submenu goes with the bar.
    if (bar) DestroyMenu(bar);
    return texts;
}

SVText* CaptionOf(SVObject* object) {
    auto* text = dynamic_cast<SVText*>(object);
    return text && !text->IsLabel() ? text : nullptr;
}

// Answers for the label text itself and for the atom that carries it. With both selected the same
// text is gathered twice, which changes nothing, as AddText then only fills sets, a maximum and
// bit masks.
SVText* LabelOf(SVObject* object) {
    if (auto* text = dynamic_cast<SVText*>(object); text && text->IsLabel()) return text;
    if (auto* atom = dynamic_cast<SVAtom*>(object)) return dynamic_cast<SVText*>(atom->LabelObject());
    return nullptr;
}

} // namespace

ObjSettingsFontDialog::ObjSettingsFontDialog(bool isObjectVariant, Document* document, int32_t itemOffset, uint8_t kind)
    : VwDialog(310), isObjectVariant_(isObjectVariant), document_(document), itemOffset_(itemOffset), kind_(kind) {
    BindRadioGroup(414 + itemOffset_, 417 + itemOffset_, &baselineChoice_);
    BindRadioGroup(419 + itemOffset_, 421 + itemOffset_, &lineSpacingChoice_);
    if (HasAlignment()) BindRadioGroup(424 + itemOffset_, 429 + itemOffset_, &alignmentChoice_);
    // The set sorts the names and drops duplicates. The lists are filled in the order of
    // fontNames_ and sizeNames_, since SelectMatching uses an index into these as the index of a
    // list entry.
    std::set<std::string> names;
    std::string name;
    for (int16_t number : Font_FamilyNumbers())
        names.insert(Font_GetFontName(name, number));
    fontNames_.assign(names.begin(), names.end());
    sizeNames_ = SizeMenuTexts();
    for (const std::string& font : fontNames_)
        AddListItem(403 + itemOffset_, font);
    for (const std::string& size : sizeNames_)
        AddListItem(406 + itemOffset_, size);
    Gather();
}

void ObjSettingsFontDialog::AddText(const SVText* text, bool fromEditor) {
    const int32_t justification = text->JustificationSetting();
    justifications_.insert(static_cast<int16_t>(justification));
    lineHeights_.insert(text->LineHeightSetting());
    // The edited text sets the fixed height outright and is gathered first; the selected texts
    // after it can only raise it.
    fixedLineHeight_ = fromEditor ? text->MaxLineHeight() : std::max(fixedLineHeight_, text->MaxLineHeight());
    // Of the text being edited only the selected characters count (the caret's style without a
    // selection), as the style menus show them.
    std::vector<TextStyleRun> runs = text->StyleRuns();
    if (Ter* engine = fromEditor ? Document_TextEngine(document_) : nullptr)
        runs = Text_RunsFromEditor(document_, engine->GetSelectionRuns());
    for (const TextStyleRun& run : runs) {
        fonts_.insert(run.font);
        sizes_.insert(run.size);
        const uint16_t style = run.face & kStyleBits;
        // The AND holds the styles that each run has, the OR those that at least one has. Runs
        // with styles 1 and 3 give 1 and 3, so bit value 1 is shown checked and bit value 2 mixed.
        // The first run sets both masks, as there is nothing yet to combine it with.
        faceAll_ = anyFace_ ? uint16_t(faceAll_ & style) : style;
        faceAny_ = anyFace_ ? uint16_t(faceAny_ | style) : style;
        anyFace_ = true;
        baselines_.insert(run.face & kBaselineBits);
    }
}

// Takes the values from the edited text, then from the selection, and falls back on the document
// for what is still missing. InitItems can therefore count on at least one value in each set.
void ObjSettingsFontDialog::Gather() {
    const KindIds& ids = kIds[kind_];
    const auto ofKind = [&](SVObject* object) -> SVText* { return kind_ == 0 ? CaptionOf(object) : LabelOf(object); };
    if (SVText* edited = document_->ActiveText(); edited && (kind_ == 1) == edited->IsLabel()) AddText(edited, true);
    SvSelection* selection = Document_Selection(document_);
    if (selection && selection->CountMembers() > 0) {
        for (SVObject* object : Selection_ObjectsWithParts(*selection)) {
            if (SVText* text = ofKind(object)) {
                AddText(text, false);
                continue;
            }
            // Objects that stand for a text of the other kind are left out: on the captions page a
            // labelled atom does not add its settings. Other objects count with the settings
            // stored on them, and a setting they lack adds nothing.
            if (kind_ == 0 ? LabelOf(object) != nullptr : CaptionOf(object) != nullptr) continue;
            const SVSettingsMap& own = object->OwnSettings();
            if (const auto it = own.find(ids.font); it != own.end()) fonts_.insert(static_cast<int16_t>(it->second.intValue));
            if (const auto it = own.find(ids.size); it != own.end()) sizes_.insert(it->second.doubleValue);
            if (const auto it = own.find(ids.face); it != own.end()) {
                const uint16_t style = it->second.intValue & kStyleBits;
                faceAll_ = anyFace_ ? uint16_t(faceAll_ & style) : style;
                faceAny_ = anyFace_ ? uint16_t(faceAny_ | style) : style;
                anyFace_ = true;
                baselines_.insert(it->second.intValue & kBaselineBits);
            }
            if (const auto it = own.find(ids.alignment); it != own.end())
                justifications_.insert(static_cast<int16_t>(it->second.intValue));
        }
    }
    const int32_t face = document_->Setting(ids.face).intValue;
    if (fonts_.empty()) {
        fonts_.insert(static_cast<int16_t>(document_->Setting(ids.font).intValue));
        faceAll_ = faceAny_ = static_cast<uint16_t>(face & ~kBaselineBits & 0xFFFF);
        anyFace_ = true;
    }
    if (!anyFace_) faceAll_ = faceAny_ = static_cast<uint16_t>(face & ~kBaselineBits & 0xFFFF);
    if (sizes_.empty()) sizes_.insert(document_->Setting(ids.size).doubleValue);
    if (justifications_.empty()) justifications_.insert(static_cast<int16_t>(document_->Setting(ids.alignment).intValue));
    if (baselines_.empty()) baselines_.insert(face & kBaselineBits);
    if (lineHeights_.empty()) {
        // The set holds the height cut to a whole number, which is enough to tell the codes 0 and
        // 1 from a length; the exact value is kept in fixedLineHeight_ for the field.
        const double height = document_->Setting(ids.lineHeight).doubleValue;
        lineHeights_.insert(static_cast<int32_t>(height));
        fixedLineHeight_ = height;
    }
}

// A font, size or radio choice is shown only when its set has a single member. An empty field or a
// group without a choice means that the texts differ, and Collect reads it as no change.
void ObjSettingsFontDialog::InitItems() {
    if (fonts_.size() == 1) {
        std::string name;
        SetItemText(402 + itemOffset_, Font_GetFontName(name, *fonts_.begin()));
    }
    if (sizes_.size() == 1) {
        // Sizes are stored in twips and shown in screen pixels: at 15 twips per pixel, 180 gives
        // 1200 hundredths and the text 12. The fallback of 15 avoids a division by zero and is the
        // one Collect uses to convert back.
        const double twipsPerPixel = App_TwipsPerPixel() > 0 ? App_TwipsPerPixel() : 15.0;
        const double hundredths = std::trunc(std::trunc(*sizes_.begin() * 100.0) / std::trunc(twipsPerPixel));
        SetItemText(405 + itemOffset_, ShortNumber(static_cast<int16_t>(std::lround(hundredths)) * 0.01));
    }
    for (size_t k = 0; k < 5; ++k) {
        const uint16_t bit = uint16_t(1u << k);
        const int32_t state = faceAll_ & bit ? BST_CHECKED : faceAny_ & bit ? BST_INDETERMINATE : BST_UNCHECKED;
        SetItemCheck(kStyleItems[k] + itemOffset_, state);
        if (state == BST_INDETERMINATE) mixedStyleItems_.insert(kStyleItems[k] + itemOffset_);
    }
    // The range test keeps to the codes that AlignmentItem knows, so the offset is never added to
    // kNoItem.
    if (HasAlignment() && justifications_.size() == 1 && *justifications_.begin() >= -1 && *justifications_.begin() <= 6) {
        initialAlignmentChoice_ = alignmentChoice_ = AlignmentItem(*justifications_.begin()) + itemOffset_;
        SelectRadioInGroup(424 + itemOffset_, 429 + itemOffset_, alignmentChoice_);
    }
    if (baselines_.size() == 1) {
        const int32_t b = *baselines_.begin();
        // The starting choice is kept so that Collect can tell a choice made by the user from the
        // one shown at the start.
        initialBaselineChoice_ = baselineChoice_ = (b == 32 ? 415 : b == 64 ? 416 : b == 96 ? 417 : 414) + itemOffset_;
        SelectRadioInGroup(414 + itemOffset_, 417 + itemOffset_, baselineChoice_);
    }
    if (lineHeights_.size() == 1) {
        const int32_t h = *lineHeights_.begin();
        initialLineSpacingChoice_ = lineSpacingChoice_ = (h == 0 ? 420 : h == 1 ? 419 : 421) + itemOffset_;
        SelectRadioInGroup(419 + itemOffset_, 421 + itemOffset_, lineSpacingChoice_);
    }
    // 0 and 1 are codes for the other two spacings, not lengths, so a value below 2 is not shown
    // in the field.
    if (fixedLineHeight_ >= 2) SetItemText(422 + itemOffset_, SettingsText_Format(fixedLineHeight_, SettingsText_Units()));
}

// Item 427 stands for code 2 here, and the items of codes 5 and 6 are hidden.
void SettingsCaptionsDialog::InitItems() {
    ObjSettingsFontDialog::InitItems();
    SetItemText(427, "Justified");
    ShowItem(428, false);
    ShowItem(429, false);
}

// Item 427 stands for code 3 here, and code 5 stays on offer but not code 6. Outside the object
// variant items 423 to 429 are all hidden.
void SettingsLabelsDialog::InitItems() {
    ObjSettingsFontDialog::InitItems();
    SetItemText(427, "Stacked Above");
    ShowItem(429, false);
    if (!isObjectVariant_)
        for (int32_t item = 423; item <= 429; ++item)
            ShowItem(item, false);
}

// A list has the number after that of its field: 403 goes with 402, 406 with 405. With nothing
// chosen the field keeps its text.
void ObjSettingsFontDialog::ItemChanged(int32_t item) {
    if (item == 403 + itemOffset_ || item == 406 + itemOffset_) {
        const int32_t chosen = GetItemSelection(item);
        if (chosen >= 0) SetItemText(item - 1, GetListEntryText(item, chosen));
    }
}

// Both loops stop at the first hit, and a hit in the first also skips the second. If each entry
// sorts before the text, -1 is passed on as the choice.
void ObjSettingsFontDialog::SelectMatching(int32_t list, const std::string& typed) {
    const std::vector<std::string>& entries = list == 403 + itemOffset_ ? fontNames_ : sizeNames_;
    int32_t chosen = -1;
    for (size_t i = 0; i < entries.size() && chosen < 0; ++i)
        if (entries[i] == typed) chosen = static_cast<int32_t>(i);
    // No equal entry: the first that is not less than the text (texts, not numbers, are compared).
    for (size_t i = 0; i < entries.size() && chosen < 0; ++i)
        if (Str_EqualNoCase(entries[i].c_str(), typed.c_str()) >= 0) chosen = static_cast<int32_t>(i);
    SetItemSelection(list, chosen);
}

void ObjSettingsFontDialog::EditChanged(int32_t item) {
    if (item == 402 + itemOffset_ || item == 405 + itemOffset_) SelectMatching(item + 1, GetItemText(item));
}

// The fixed line height is checked only while its radio item is chosen, so a bad text left there
// does not block the other two spacings. Without messages the focus still moves to the field.
bool ObjSettingsFontDialog::Validate(bool showMessages) {
    if (GetRadioInGroup(419 + itemOffset_, 421 + itemOffset_) != 421 + itemOffset_) return true;
    double height = 0;
    const std::string text = GetItemText(422 + itemOffset_);
    if (SettingsText_Parse(text, SettingsText_Units(), height)) return true;
    if (showMessages)
        SettingsText_RefuseField(*this, 422 + itemOffset_, kInvalidUnitsMessage, text);
    else
        SetFocusItem(422 + itemOffset_);
    return false;
}

// Stores in the record what the page decides. Bits set in keepMask mark the styles and the
// baseline that the page leaves open: the face is stored in any case, and its zero bits alone
// could not tell a removed style from a mixed one.
void ObjSettingsFontDialog::Collect(SettingsRecord& record, bool all, uint8_t& keepMask) {
    const KindIds& ids = kIds[kind_];
    const std::string fontName = GetItemText(402 + itemOffset_);
    const int16_t font = fontName.empty() ? int16_t(-1) : Font_GetFontNumber(fontName, -1);
    // With all, a font field left empty because the texts differ keeps each text's font.
    if (font >= 0) record.settings[ids.font] = SVSettingValue::FromInt(font);
    const std::string size = GetItemText(405 + itemOffset_);
    if (!size.empty()) {
        const double twipsPerPixel = App_TwipsPerPixel() > 0 ? App_TwipsPerPixel() : 15.0;
        // The reverse of the conversion in InitItems: 12 at 15 twips per pixel is stored as 180.
        record.settings[ids.size] = SVSettingValue::FromDouble(std::atof(size.c_str()) * twipsPerPixel);
    }
    int32_t face = 0;
    for (size_t k = 0; k < 5; ++k) {
        const int32_t state = GetItemCheck(kStyleItems[k] + itemOffset_);
        if (state == BST_INDETERMINATE) keepMask |= uint8_t(1u << k);
        else if (state == BST_CHECKED) face |= 1 << k;
    }
    const int32_t baseline = GetRadioInGroup(414 + itemOffset_, 417 + itemOffset_);
    // A baseline that was not changed is marked as kept even if all is set.
    if (baseline == kNoItem || baseline == initialBaselineChoice_) keepMask |= kBaselineBits;
    else if (baseline == 415 + itemOffset_) face |= 32;
    else if (baseline == 416 + itemOffset_) face |= 64;
    else if (baseline == 417 + itemOffset_) face |= 96;
    record.settings[ids.face] = SVSettingValue::FromInt(face);
    const int32_t spacing = GetRadioInGroup(419 + itemOffset_, 421 + itemOffset_);
    // -1 stands for nothing to store; it is set again after a failed parse.
    double height = -1;
    if (spacing == 419 + itemOffset_) height = 1.0;
    else if (spacing == 420 + itemOffset_) height = 0.0;
    else if (spacing == 421 + itemOffset_ && !SettingsText_Parse(GetItemText(422 + itemOffset_), SettingsText_Units(), height))
        height = -1;
    // With item 421 already chosen at the start, a new length is the only sign of a change: 300 in
    // place of 240 is stored, while 240 again is stored only if all is set.
    if (height >= 0 && (all || spacing != initialLineSpacingChoice_ || (spacing == 421 + itemOffset_ && height != fixedLineHeight_)))
        record.settings[ids.lineHeight] = SVSettingValue::FromDouble(height);
    if (HasAlignment()) {
        const int32_t alignment = GetRadioInGroup(424 + itemOffset_, 429 + itemOffset_);
        if (alignment != kNoItem && (all || alignment != initialAlignmentChoice_))
            record.settings[ids.alignment] = SVSettingValue::FromInt(AlignmentCode(alignment - itemOffset_, kind_));
    }
}
