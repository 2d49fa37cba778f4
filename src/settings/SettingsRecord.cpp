// The settings record's factory defaults, its copy from a document and its print record.
#include "settings/SettingsRecord.h"

#include <algorithm>
#include <iterator>

#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/Handle.h"
#include "settings/Preferences.h"

namespace {

// Decides which maker of SVSettingValue gets the number of a row; Int casts it to a whole number
// and Flag turns anything but 0 into true.
enum class ValueKind { Int, Double, Flag };

// One factory setting: its value is a constant, or a number of screen pixels (factor × B).
struct FactorySetting {
    int32_t id;
    ValueKind kind;
    double value;
    // Read only for the kind Double: at 15 twips per pixel a value of 10 becomes 150, while 0.12
    // without the flag stays as it is.
    bool perPixel;
};

constexpr int32_t kAutomaticJustification = 5;
constexpr int32_t kBestPlacementJustification = 6;

// In the order in which the defaults are stored; LabelJustification is worked out at the call.
const FactorySetting kFactorySettings[] = {
    {SVSettingId::LabelFont, ValueKind::Int, 5, false},
    {SVSettingId::LabelSize, ValueKind::Double, 10, true},
    {SVSettingId::LabelFace, ValueKind::Int, 96, false},
    {SVSettingId::CaptionFont, ValueKind::Int, 4, false},
    {SVSettingId::CaptionSize, ValueKind::Double, 12, true},
    {SVSettingId::CaptionFace, ValueKind::Int, 0, false},
    {SVSettingId::LineWidth, ValueKind::Double, 1, true},
    {SVSettingId::BoldWidth, ValueKind::Double, 4, true},
    {SVSettingId::BondLength, ValueKind::Double, 30, true},
    {SVSettingId::BondSpacing, ValueKind::Double, 0.12, false},
    {SVSettingId::ChainAngle, ValueKind::Int, 120, false},
    {SVSettingId::MarginWidth, ValueKind::Double, 2, true},
    {SVSettingId::HashSpacing, ValueKind::Double, 2.7, true},
    {SVXProp::FractionalWidths, ValueKind::Flag, 1, false},
    {SVSettingId::LabelJustification, ValueKind::Int, 0, false},
    {SVSettingId::CaptionJustification, ValueKind::Int, 0, false},
    {SVSettingId::LabelLineHeight, ValueKind::Int, 0, false},
    {SVSettingId::CaptionLineHeight, ValueKind::Int, 1, false},
    {SVSettingId::ShowAtomQuery, ValueKind::Flag, 1, false},
    {SVSettingId::ShowAtomStereo, ValueKind::Flag, 0, false},
    {SVSettingId::ShowAtomNumber, ValueKind::Flag, 0, false},
    {SVSettingId::ShowBondQuery, ValueKind::Flag, 1, false},
    {SVSettingId::ShowBondStereo, ValueKind::Flag, 0, false},
};
// A row added or removed above needs the same change to kFactorySettingsCount, or the build stops.
static_assert(std::size(kFactorySettings) == kFactorySettingsCount);

// LabelJustification is answered before the table value is looked at, so the 0 in its row is not
// used; the preference is read at each call.
SVSettingValue FactoryValue(const FactorySetting& s, double twipsPerPixel) {
    if (s.id == SVSettingId::LabelJustification)
        return SVSettingValue::FromInt(Prefs_App().automaticAtomLabels ? kAutomaticJustification
                                                                       : kBestPlacementJustification);
    switch (s.kind) {
    case ValueKind::Int: return SVSettingValue::FromInt(static_cast<int32_t>(s.value));
    case ValueKind::Flag: return SVSettingValue::FromBool(s.value != 0);
    case ValueKind::Double: break;
    }
    return SVSettingValue::FromDouble(s.perPixel ? s.value * twipsPerPixel : s.value);
}

// The components have 16 bits, so 65535 is full intensity.
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};

} // namespace

// Overwrites the ids of the table and leaves other entries in the map as they are, so a caller
// that wants the defaults alone must pass an empty map. The margins are half an inch in twips.
void Settings_FillFactoryDefaults(SVSettingsMap& settings, double (&margins)[4]) {
    std::fill(std::begin(margins), std::end(margins), 720.0);
    const double twipsPerPixel = App_TwipsPerPixel();
    for (const FactorySetting& s : kFactorySettings) settings[s.id] = FactoryValue(s, twipsPerPixel);
}

// Stores the function, not a finished map, so the pixel size and the label preference are read
// when the defaults are filled in.
void Settings_InstallDocumentDefaults() { Document_DefaultSettingsFill() = Settings_FillFactoryDefaults; }

void SettingsRecord::SetDefaults() {
    printRecord.clear();
    hasPrintRecord = false;
    Settings_FillFactoryDefaults(settings, margins);
    background = kWhite;
    foreground = kBlack;
}

// Replaces the settings map as a whole, unlike SetDefaults, which writes over the old entries. The
// print record is emptied, not copied, and the colours are set to white and black without asking
// the document.
void SettingsRecord::CopyFrom(const Document* document) {
    if (!document) {
        SetDefaults();
        return;
    }
    printRecord.clear();
    hasPrintRecord = false;
    std::copy(std::begin(document->Page().margins), std::end(document->Page().margins), margins);
    background = kWhite;
    foreground = kBlack;
    settings = document->Settings();
}

OSErr SettingsRecord::ReleasePrintRecord() {
    if (hasPrintRecord) {
        // Swapping with an empty vector gives the memory back; clear alone would keep the
        // capacity.
        std::vector<uint8_t>().swap(printRecord);
        hasPrintRecord = false;
    }
    // The memory error is returned whether or not there was a record to release.
    return Mem_Error();
}
