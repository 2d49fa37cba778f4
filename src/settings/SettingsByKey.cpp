/*
 * Reads and writes a small set of document settings and application preferences that callers name
 * by text. Each keyed function looks its key up in one of two constant tables, then converts
 * between the caller's form, four bytes or a VARIANT, and the stored value. Document writes go to
 * SetSettingChecked, except magnification, which becomes a view scale and goes through a
 * replaceable hook. Preference writes of both forms meet in ApplyPreference, which writes the
 * preferences out only after a real change.
 */
#include "settings/SettingsByKey.h"

#include <oleauto.h>

#include <cmath>
#include <cstring>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/SVSettings.h"
#include "framework/AppFrame.h"
#include "settings/Locale.h"
#include "settings/Preferences.h"

namespace {

// Tested before any call that takes a setting id, because magnification is worked out from the
// view's scale and not read through Setting.
constexpr int32_t kMagnificationId = 2062;

struct DocumentKey {
    const char* key;
    int32_t id;
};
constexpr DocumentKey kDocumentKeys[] = {
    {"Vornhalt:ChainAngle", SVSettingId::ChainAngle},   {"Vornhalt:BondSpacing", SVSettingId::BondSpacing},
    {"Vornhalt:FixedLength", SVSettingId::BondLength},  {"Vornhalt:BoldWidth", SVSettingId::BoldWidth},
    {"Vornhalt:LineWidth", SVSettingId::LineWidth},     {"Vornhalt:MarginWidth", SVSettingId::MarginWidth},
    {"Vornhalt:HashSpacing", SVSettingId::HashSpacing}, {"Vornhalt:Magnification", kMagnificationId},
};

enum PreferenceKind : int32_t {
    kUnits = 0, kTolerance = 1, kSlideGuides = 2, kLabelReturn = 3, kCaptionReturn = 4,
    kAutomaticLabels = 5, // selected by no key
    kPrintBackground = 6,
};
struct PreferenceKey {
    const char* key;
    PreferenceKind kind;
};
constexpr PreferenceKey kPreferenceKeys[] = {
    {"Vornhalt:Units", kUnits},
    {"Vornhalt:Tolerance", kTolerance},
    {"Vornhalt:ShowSlideGuides", kSlideGuides},
    {"Vornhalt:ReqCtrlEnterLabel", kLabelReturn},
    {"Vornhalt:ReqCtrlEnterCaption", kCaptionReturn},
    {"Vornhalt:PrintBackColor", kPrintBackground},
};

// Str_EqualNoCase gives 0 for a match, hence the comparison with 0. A null or unknown key gives
// nullptr, which the callers turn into their own error.
const DocumentKey* FindDocumentKey(const char* key) {
    if (!key) return nullptr;
    for (const DocumentKey& row : kDocumentKeys)
        if (Str_EqualNoCase(row.key, key) == 0) return &row;
    return nullptr;
}

const PreferenceKey* FindPreferenceKey(const char* key) {
    if (!key) return nullptr;
    for (const PreferenceKey& row : kPreferenceKeys)
        if (Str_EqualNoCase(row.key, key) == 0) return &row;
    return nullptr;
}

// The scale is in twips per pixel, so a larger scale means a smaller picture. Without a drawing, a
// view or a positive scale the answer is the 100 percent scale, so Magnification does not divide
// by an unset value.
double ViewScale(const Document& document) {
    const SVDrawing* drawing = document.CurrentDrawing();
    return drawing && drawing->View() && drawing->View()->scale > 0 ? drawing->View()->scale : App_TwipsPerPixel();
}

// Rounded to the nearest percent: at 15 twips per pixel a scale of 8 gives 187.5 and is answered
// as 188.
int32_t Magnification(const Document& document) {
    return static_cast<int32_t>(App_TwipsPerPixel() * 100 / ViewScale(document) + 0.5);
}

void DirectMagnify(Document& document, double newScale) {
    if (SVDrawing* drawing = document.CurrentDrawing(); drawing && drawing->View())
        drawing->View()->scale = newScale;
    document.InvalidateRect(document.GetDrawingAreaInWindow());
}

// The percent is held to 5 to 1000 before it becomes a divisor, so zero and negative input end at
// 5. At 15 twips per pixel, 200 percent gives a scale of 7.5.
void SetMagnification(Document& document, double percent) {
    percent = percent < 5 ? 5 : percent > 1000 ? 1000 : percent;
    const double B = App_TwipsPerPixel();
    const double newScale = B * 100 / percent;
    // Both sides are cut to whole percents: asking for 150.4 while the view is at 150 changes
    // nothing and leaves the document unmodified.
    if (static_cast<int32_t>(B * 100 / ViewScale(document)) == static_cast<int32_t>(percent)) return;
    SettingsByKey_Magnify()(document, newScale);
    document.SetModified();
}

// Adding 0.005 rounds to the nearest percent. Without it 0.29 * 100, slightly below 29 in floating
// point, would be cut to 28.
int32_t SpacingPercent(double value) {
    return static_cast<int32_t>((value + 0.005) * 100);
}

// The current value of a preference as the exported form gives it.
int32_t PreferenceValue(PreferenceKind kind) {
    const AppPreferences& p = Prefs_App();
    switch (kind) {
    case kUnits: return p.units;
    case kTolerance: return p.tolerance;
    case kSlideGuides: return p.slideGuides ? 1 : 0;
    case kLabelReturn: return p.labelOptionReturn ? 1 : 0;
    case kCaptionReturn: return p.captionOptionReturn ? 1 : 0;
    case kAutomaticLabels: return p.automaticAtomLabels ? 1 : 0;
    case kPrintBackground: return p.printBackgroundColor ? 1 : 0;
    }
    return 0;
}

// The pointer leads into the live preferences, so a write through it changes them at once. Units
// and tolerance are not flags and give nullptr; ApplyPreference handles both before it asks here.
uint8_t* FlagOf(PreferenceKind kind) {
    AppPreferences& p = Prefs_App();
    switch (kind) {
    case kSlideGuides: return &p.slideGuides;
    case kLabelReturn: return &p.labelOptionReturn;
    case kCaptionReturn: return &p.captionOptionReturn;
    case kAutomaticLabels: return &p.automaticAtomLabels;
    case kPrintBackground: return &p.printBackgroundColor;
    default: return nullptr;
    }
}

void RedrawOpenDocuments() {
    for (Document* document = Document_First(); document; document = document->Next())
        document->InvalidateRect(document->GetDrawingAreaInWindow());
}

// Applies a preference by kind; true when it changed (and the preferences were written).
bool ApplyPreference(PreferenceKind kind, int32_t value) {
    if (kind == kUnits) {
        // Only the low byte counts: 257 is taken as 1.
        const int8_t units = static_cast<int8_t>(value & 0xFF);
        if (units == Prefs_App().units) return false;
        RedrawOpenDocuments(); // rulers and page rectangles in the new unit
        Prefs_App().units = units;
    } else if (kind == kTolerance) {
        // AppPref_SetTolerance compares and stores the value itself; what remains here is the
        // writing below.
        if (!AppPref_SetTolerance(static_cast<int16_t>(value))) return false;
    } else if (uint8_t* flag = FlagOf(kind)) {
        // Any nonzero value becomes 1 before the comparison, so that 5 sent to a flag already at 1
        // is no change.
        const uint8_t on = value != 0 ? 1 : 0;
        if (*flag == on) return false;
        *flag = on;
        if (kind == kSlideGuides) RedrawOpenDocuments();
    } else {
        return false;
    }
    Prefs_WriteAll();
    return true;
}

} // namespace

// The hook is returned by reference so that another module can assign its own function. As a local
// static it is ready at the first call, whatever the start-up order.
MagnifyHook& SettingsByKey_Magnify() {
    static MagnifyHook hook = DirectMagnify;
    return hook;
}

// Shifting an unsigned copy fixes the byte order and keeps negative values intact: 258 becomes the
// bytes 2, 1, 0, 0.
std::string Bytes_FromInt32(int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
    return std::string(bytes, 4);
}

// Starts at the highest byte, and bytes after the fourth are ignored. The cast to uint8_t matters
// where char is signed: a byte of 0x80 or more would otherwise be sign-extended over the bytes
// already gathered.
int32_t Bytes_ToInt32(const std::string& data) {
    if (data.size() < 4) return 0;
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<uint8_t>(data[static_cast<size_t>(i)]);
    return static_cast<int32_t>(u);
}

// Short data is refused here, because Bytes_ToInt32 would read it as a valid 0. A spacing of 18 is
// stored as 0.18.
OSErr DocSetting_SetByKey(Document* document, const char* key, const std::string& value) {
    const DocumentKey* row = FindDocumentKey(key);
    if (!document || !row || value.size() < 4) return paramErr;
    const int32_t v = Bytes_ToInt32(value);
    if (row->id == kMagnificationId) {
        SetMagnification(*document, v);
        return noErr;
    }
    // The spacing is answered as a whole percent; it is taken back the same way, so that a get
    // followed by a set keeps it.
    if (row->id == SVSettingId::BondSpacing)
        document->SetSettingChecked(row->id, SVSettingValue::FromDouble(v * 0.01));
    else
        document->SetSettingChecked(row->id, SVSettingValue::FromInt(v));
    return noErr;
}

// Whatever VariantChangeType can turn into a double is accepted, and fractions are kept, unlike in
// the four-byte form. The converted VT_R8 owns no memory and needs no VariantClear.
HRESULT DocSetting_PutVariant(Document* document, const char* key, const VARIANT& value) {
    const DocumentKey* row = FindDocumentKey(key);
    if (!document || !row) return DISP_E_BADINDEX;
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_R8))) return DISP_E_TYPEMISMATCH;
    if (row->id == kMagnificationId)
        SetMagnification(*document, number.dblVal);
    else if (row->id == SVSettingId::BondSpacing)
        document->SetSettingChecked(row->id, SVSettingValue::FromDouble(number.dblVal * 0.01));
    else
        document->SetSettingChecked(row->id, SVSettingValue::FromDouble(number.dblVal));
    return S_OK;
}

// An empty string means a null document or an unknown key. Apart from spacing and magnification,
// which are rounded, the fraction is dropped: 14.4 is answered as 14.
std::string DocSetting_GetByKey(Document* document, const char* key) {
    const DocumentKey* row = FindDocumentKey(key);
    if (!document || !row) return {};
    if (row->id == kMagnificationId) return Bytes_FromInt32(Magnification(*document));
    const SVSettingValue value = document->Setting(row->id);
    if (row->id == SVSettingId::BondSpacing) return Bytes_FromInt32(SpacingPercent(value.doubleValue));
    return Bytes_FromInt32(static_cast<int32_t>(value.doubleValue));
}

// The result is initialised before the other checks, so a failed call leaves VT_EMPTY. VariantInit
// does not release old contents, so the caller must pass a VARIANT that owns nothing.
// Magnification is not offered in this form.
HRESULT DocSetting_GetVariant(Document* document, const char* key, VARIANT* out) {
    if (!out) return E_POINTER;
    VariantInit(out);
    const DocumentKey* row = FindDocumentKey(key);
    if (!document || !row || row->id == kMagnificationId) return DISP_E_BADINDEX;
    const SVSettingValue value = document->Setting(row->id);
    if (row->id == SVSettingId::ChainAngle || row->id == SVSettingId::BondSpacing) {
        out->vt = VT_I2;
        out->iVal = static_cast<SHORT>(row->id == SVSettingId::ChainAngle ? static_cast<int32_t>(value.doubleValue)
                                                                           : SpacingPercent(value.doubleValue));
    } else {
        out->vt = VT_R8;
        out->dblVal = value.doubleValue;
    }
    return S_OK;
}

// noErr means that key and data were accepted; it is also the answer when the preference already
// had the value.
OSErr AppPref_SetByKey(const char* key, const std::string& value) {
    const PreferenceKey* row = FindPreferenceKey(key);
    if (!row || value.size() < 4) return paramErr;
    ApplyPreference(row->kind, Bytes_ToInt32(value));
    return noErr;
}

HRESULT AppPref_PutVariant(const char* key, const VARIANT& value) {
    const PreferenceKey* row = FindPreferenceKey(key);
    if (!row) return DISP_E_BADINDEX;
    int32_t v = 0;
    VARIANT converted;
    VariantInit(&converted);
    if (row->kind == kUnits || row->kind == kTolerance) {
        // Converting to the field's own width refuses numbers that do not fit: 300 for the units
        // is a type mismatch here, while the four-byte form would keep its low byte, 44.
        const VARTYPE type = row->kind == kUnits ? VT_I1 : VT_I2;
        if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, type))) return DISP_E_TYPEMISMATCH;
        v = row->kind == kUnits ? converted.cVal : converted.iVal;
    } else {
        // VariantCopyInd follows a by-reference argument. Flags must then be real VT_BOOL values;
        // the integer 1 is refused.
        if (FAILED(VariantCopyInd(&converted, const_cast<VARIANT*>(&value)))) return DISP_E_TYPEMISMATCH;
        const bool isBool = converted.vt == VT_BOOL;
        v = isBool && converted.boolVal == VARIANT_TRUE ? 1 : 0;
        // The copy may own a string or an object, so it is released on both outcomes, after its
        // type and value have been read.
        VariantClear(&converted);
        if (!isBool) return DISP_E_TYPEMISMATCH;
    }
    // Both 1 and 0 are success codes as an HRESULT, so a caller tests for failure first and then
    // for the change.
    return ApplyPreference(row->kind, v) ? 1 : 0;
}

std::string AppPref_GetByKey(const char* key) {
    const PreferenceKey* row = FindPreferenceKey(key);
    return row ? Bytes_FromInt32(PreferenceValue(row->kind)) : std::string();
}

// The types match those AppPref_PutVariant takes, so a value read here can be handed back to it.
HRESULT AppPref_GetVariant(const char* key, VARIANT* out) {
    if (!out) return E_POINTER;
    VariantInit(out);
    const PreferenceKey* row = FindPreferenceKey(key);
    if (!row) return DISP_E_BADINDEX;
    const int32_t value = PreferenceValue(row->kind);
    if (row->kind == kUnits) {
        out->vt = VT_I1;
        out->cVal = static_cast<CHAR>(value);
    } else if (row->kind == kTolerance) {
        out->vt = VT_I2;
        out->iVal = static_cast<SHORT>(value);
    } else {
        out->vt = VT_BOOL;
        out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

// Changes the value in memory only; ApplyPreference writes it out after a true result, and a
// direct caller has to see to that itself.
bool AppPref_SetTolerance(int16_t tolerance) {
    if (tolerance == Prefs_App().tolerance) return false;
    for (Document* document = Document_First(); document; document = document->Next())
        if (SVDrawing* drawing = document->CurrentDrawing())
            for (SVObject* object : drawing->Objects())
                object->Recompute();
    // Stored before Prefs_ApplyTolerance, which gets no argument and so cannot be told the new
    // value any other way.
    Prefs_App().tolerance = tolerance;
    Prefs_ApplyTolerance();
    return true;
}
