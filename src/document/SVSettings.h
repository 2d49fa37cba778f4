// Style settings of documents and drawing objects: the value record SVSettingValue, the
// settings map keyed by interchange property tag, and the scaling of the length-like styles.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "interchange/SVXTags.h"

// Value of one setting: integer, double and text forms, with flags saying whether the text form
// is filled in and whether the value is a string value (compared and ordered by its text).
class SVSettingValue {
public:
    SVSettingValue() = default;
    explicit SVSettingValue(const std::string& text); // string value; numbers read from the text
    static SVSettingValue FromBool(bool flag);
    static SVSettingValue FromInt(int32_t n);
    static SVSettingValue FromDouble(double x);

    void SetBool(bool flag);
    void SetInt(int32_t n);
    void SetDouble(double x); // int part rounded half away from zero; text form dropped
    void SetString(const std::string& text);
    void Assign(const SVSettingValue& other) { *this = other; } // all five fields

    bool Equals(const SVSettingValue& other) const; // strings by text, else by doubleValue
    bool operator==(const SVSettingValue& other) const { return Equals(other); }
    bool operator<(const SVSettingValue& other) const;

    // Text form: for a number, formatted once (six significant digits) and kept.
    const std::string& Text() const;

    int32_t intValue = 0;
    double doubleValue = 0.0;
    mutable std::string text;
    mutable uint8_t textValid = 0;
    uint8_t isString = 0;
};

using SVSettingsMap = std::map<int32_t, SVSettingValue>;

// Setting ids the object layer names itself (interchange property tags).
namespace SVSettingId {
constexpr int32_t ShowAtomQuery = SVXProp::ShowAtomQuery;     // 1082
constexpr int32_t ShowAtomStereo = SVXProp::ShowAtomStereo;   // 1083
constexpr int32_t ShowAtomNumber = SVXProp::ShowAtomNumber;   // 1084
constexpr int32_t ShowBondQuery = SVXProp::ShowBondQuery;     // 1548
constexpr int32_t ShowBondStereo = SVXProp::ShowBondStereo;   // 1549
constexpr int32_t LabelLineHeight = SVXProp::LabelLineHeight; // 1798
constexpr int32_t CaptionLineHeight = SVXProp::CaptionLineHeight;
constexpr int32_t ChainAngle = SVXProp::ChainAngle;   // 2051
constexpr int32_t BondSpacing = SVXProp::BondSpacing; // 2052
constexpr int32_t BondLength = SVXProp::BondLength;   // 2053
constexpr int32_t BoldWidth = SVXProp::BoldWidth;     // 2054
constexpr int32_t LineWidth = SVXProp::LineWidth;     // 2055
constexpr int32_t MarginWidth = SVXProp::MarginWidth; // 2056
constexpr int32_t HashSpacing = SVXProp::HashSpacing; // 2057
constexpr int32_t CaptionJustification = SVXProp::CaptionJustification; // 2060
constexpr int32_t LabelFont = SVXProp::LabelFont;     // 2074
constexpr int32_t CaptionFont = SVXProp::CaptionFont; // 2075
constexpr int32_t LabelSize = SVXProp::LabelSize;     // 2076
constexpr int32_t CaptionSize = SVXProp::CaptionSize; // 2077
constexpr int32_t LabelFace = SVXProp::LabelFace;     // 2078
constexpr int32_t CaptionFace = SVXProp::CaptionFace; // 2079
constexpr int32_t LabelJustification = SVXProp::LabelJustification; // 2083
} // namespace SVSettingId

// The kinds of object as far as their own settings go.
enum class SVSettingsKind : int32_t {
    None,       // base, groups, fragments, pictures, embedded OLE items
    Atom, Bond, Graphic, Curve,
    TableOrSpectrum,
    Text,       // texts, object tags, sequences, cross-references
    AltGroup,
};

// Whether an object of the kind keeps its own value of the setting; for atoms the node type
// decides about LineWidth (only node types 10, 11, 16 and 17 keep it).
bool Settings_KindAccepts(SVSettingsKind kind, int32_t id, int32_t atomNodeType = 0);

// True for the style ids that follow a scaling: BondLength, BoldWidth, LineWidth, MarginWidth,
// HashSpacing, LabelSize and CaptionSize.
bool Settings_IsScaledStyle(int32_t id);

// Multiplies the doubleValue of every scaled style entry of the map by the factor (SetDouble).
void Settings_ScaleStyles(SVSettingsMap& settings, double factor);
