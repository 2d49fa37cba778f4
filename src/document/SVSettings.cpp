// Setting values, their comparison and text form, the scaling of the length-like styles, and
// the object's own settings with their fall-back to the document.
#include "document/SVSettings.h"

#include "core/kvRound.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/UndoRecords.h"

#include <locale>
#include <sstream>

namespace {

// Only the ids listed here follow a scaling. Other settings, such as ChainAngle and BondSpacing,
// keep their value when the lengths change.
constexpr int32_t kScaledStyles[] = {
    SVSettingId::BondLength, SVSettingId::BoldWidth,   SVSettingId::LineWidth,
    SVSettingId::MarginWidth, SVSettingId::HashSpacing, SVSettingId::LabelSize,
    SVSettingId::CaptionSize,
};

// Accepted ids per kind, as ranges from first to last.
struct IdRange {
    SVSettingsKind kind;
    int32_t first;
    int32_t last;
};

// A kind may have several rows, and a gap between them refuses the ids inside it: Curve takes
// 2054, 2055 and 2057 but not 2056. SVSettingsKind::None has no row, so it accepts nothing.
constexpr IdRange kAccepted[] = {
    {SVSettingsKind::Atom, 1082, 1084},
    {SVSettingsKind::Atom, 2051, 2051},
    {SVSettingsKind::Atom, 2056, 2056},
    {SVSettingsKind::Atom, 2074, 2074},
    {SVSettingsKind::Atom, 2076, 2076},
    {SVSettingsKind::Atom, 2078, 2078},
    {SVSettingsKind::Bond, 1548, 1549},
    {SVSettingsKind::Bond, 2052, 2057},
    {SVSettingsKind::Bond, 2074, 2074},
    {SVSettingsKind::Bond, 2076, 2076},
    {SVSettingsKind::Bond, 2078, 2078},
    {SVSettingsKind::Graphic, 2054, 2055},
    {SVSettingsKind::Graphic, 2057, 2057},
    {SVSettingsKind::Graphic, 2075, 2075},
    {SVSettingsKind::Graphic, 2077, 2077},
    {SVSettingsKind::Graphic, 2079, 2079},
    {SVSettingsKind::Curve, 2054, 2055},
    {SVSettingsKind::Curve, 2057, 2057},
    {SVSettingsKind::TableOrSpectrum, 2054, 2055},
    {SVSettingsKind::TableOrSpectrum, 2074, 2074},
    {SVSettingsKind::TableOrSpectrum, 2076, 2076},
    {SVSettingsKind::TableOrSpectrum, 2078, 2078},
    {SVSettingsKind::Text, 1798, 1799},
    {SVSettingsKind::Text, 2060, 2060},
    {SVSettingsKind::Text, 2074, 2079},
    {SVSettingsKind::Text, 2083, 2083},
    {SVSettingsKind::AltGroup, 1798, 1799},
    {SVSettingsKind::AltGroup, 2055, 2055},
    {SVSettingsKind::AltGroup, 2060, 2060},
    {SVSettingsKind::AltGroup, 2074, 2079},
    {SVSettingsKind::AltGroup, 2083, 2083},
};

constexpr int32_t kLineWidthAtomNodeTypes[] = {10, 11, 16, 17};

} // namespace

bool Settings_KindAccepts(SVSettingsKind kind, int32_t id, int32_t atomNodeType) {
    // LineWidth (2055) is in no Atom row, so the node type alone decides here: type 10 accepts it,
    // while the default type 0 is refused.
    if (kind == SVSettingsKind::Atom && id == SVSettingId::LineWidth) {
        for (int32_t nodeType : kLineWidthAtomNodeTypes)
            if (nodeType == atomNodeType) return true;
        return false;
    }
    for (const IdRange& range : kAccepted)
        if (range.kind == kind && id >= range.first && id <= range.last) return true;
    return false;
}

// Text that doesn't read as a number leaves both numeric forms at their initial 0.
SVSettingValue::SVSettingValue(const std::string& value) { SetString(value); }

SVSettingValue SVSettingValue::FromBool(bool flag) {
    SVSettingValue v;
    v.SetBool(flag);
    return v;
}

SVSettingValue SVSettingValue::FromInt(int32_t n) {
    SVSettingValue v;
    v.SetInt(n);
    return v;
}

SVSettingValue SVSettingValue::FromDouble(double x) {
    SVSettingValue v;
    v.SetDouble(x);
    return v;
}

void SVSettingValue::SetBool(bool flag) { SetInt(flag ? 1 : 0); }

// Clearing textValid makes Text() format the new number on its next call; a setter that left it
// set would keep returning the old text.
void SVSettingValue::SetInt(int32_t n) {
    intValue = n;
    doubleValue = n;
    text.clear();
    textValid = 0;
    isString = 0;
}

void SVSettingValue::SetDouble(double x) {
    doubleValue = x;
    intValue = kvRound(x);
    text.clear();
    textValid = 0;
    isString = 0;
}

void SVSettingValue::SetString(const std::string& value) {
    text = value;
    textValid = 1;
    isString = 1;
    // Each numeric form is read on its own; a failing read leaves that form as it was.
    std::istringstream asInt(value);
    asInt.imbue(std::locale::classic());
    int32_t n = 0;
    if (asInt >> n) intValue = n;
    std::istringstream asDouble(value);
    asDouble.imbue(std::locale::classic());
    double x = 0.0;
    if (asDouble >> x) doubleValue = x;
}

// A string and a number compare by doubleValue, so the strings "2" and "2.0" differ from each
// other, yet each equals FromInt(2).
bool SVSettingValue::Equals(const SVSettingValue& other) const {
    if (isString && other.isString) return text == other.text;
    return doubleValue == other.doubleValue;
}

bool SVSettingValue::operator<(const SVSettingValue& other) const {
    if (isString && other.isString) return text < other.text;
    return doubleValue < other.doubleValue;
}

const std::string& SVSettingValue::Text() const {
    if (!textValid) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << doubleValue;
        text = out.str();
        textValid = 1;
    }
    return text;
}

bool Settings_IsScaledStyle(int32_t id) {
    for (int32_t styleId : kScaledStyles)
        if (styleId == id) return true;
    return false;
}

void Settings_ScaleStyles(SVSettingsMap& settings, double factor) {
    // Ids missing from the map are not added. Scaling starts from doubleValue, so the rounding of
    // intValue does not build up: 1.0 scaled by 0.6 stores 0.6 with intValue 1. A string value
    // becomes a number.
    for (auto& [id, value] : settings)
        if (Settings_IsScaledStyle(id)) value.SetDouble(value.doubleValue * factor);
}

// --- The object's own settings ---------------------------------------------------------------

const SVSettingValue& SVObject::GetSetting(int32_t id) const {
    auto own = settings_.find(id);
    if (own != settings_.end()) return own->second;
    if (drawing_) return drawing_->Setting(id);
    // Static, so the returned reference outlives the call when the object has no drawing.
    static const SVSettingValue none;
    return none;
}

// The base class refuses each id, which makes SetSetting do nothing unless a derived kind
// overrides this.
bool SVObject::AcceptsSetting(int32_t) const { return false; }

void SVObject::SetSetting(int32_t id, const SVSettingValue& value) {
    if (!AcceptsSetting(id)) return;
    // The record receives just the object and the id, not the former value, so it is posted before
    // settings_ changes.
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoSetDrawSetting>(this, id));
    const SVSettingValue& documentValue = drawing_ ? drawing_->Setting(id) : SVSettingValue();
    // A value equal to the document's is not stored. The object then falls back in GetSetting and
    // follows later changes of the document's setting.
    if (value.Equals(documentValue)) {
        settings_.erase(id);
        Invalidate();
        return;
    }
    auto own = settings_.find(id);
    if (own == settings_.end()) {
        Invalidate();
        settings_[id].Assign(value);
        return;
    }
    // Invalidate comes before the assignment, while the old value is still in force. Assign runs
    // even for equal values, since Equals ignores intValue and, unless both are strings, the text
    // form.
    if (!own->second.Equals(value)) Invalidate();
    own->second.Assign(value);
}

void SVObject::SetAllSettings(const SVSettingsMap& settings) {
    const SVSettingsMap copy = settings; // the argument may be this object's own map
    settings_.clear();
    // Going through SetSetting filters the entries: refused ids and values equal to the document's
    // are left out.
    for (const auto& [id, value] : copy) SetSetting(id, value);
}
