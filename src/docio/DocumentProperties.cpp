// Settings of documents and objects from interchange properties.
#include "docio/DocumentProperties.h"
#include "docio/DocumentReading.h"

#include <algorithm>
#include <new>
#include <string>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "framework/Port.h"
#include "app/BusyCursor.h"
#include "app/Messages.h"

namespace {

// File lengths are 16.16 fixed-point numbers of points, and a point is 20 twips: a stored 1966080
// is 30.0 points and becomes 600.
constexpr double kFixedToTwips = 20.0 / 65536.0;
constexpr uint16_t kStyleNotSet = 0xFFFF;

// Turns a status into a thrown OSErr, which ReadSettingsStream catches and turns back into a
// status.
void Check(OSErr status) {
    if (status != noErr) throw status;
}

// A null object stands for the document itself, which takes every setting; an object is asked for
// each id.
bool Takes(const SVObject* object, int32_t id) {
    return !object || object->AcceptsSetting(id);
}

int32_t Signed32(uint32_t word) {
    return static_cast<int32_t>(word);
}

// Font ids are local to the file, so they go through the map of the read in progress; with no map
// current the id passes unchanged.
int32_t MapFontID(int32_t fileID) {
    const SvReadFontMap* map = CurrentReadFontMap();
    return map ? map->MapFontID(fileID) : fileID;
}

// A font-style record (font, face, size, colour; 0xFFFF: not set) into three setting ids.
void ReadFontStyle(const CSVXObject& node, uint16_t tag, const int32_t (&ids)[3], SVSettingsMap& settings,
                   const SVObject* object) {
    const auto* style = node.FindPropertyAs<CSVXFontStyle>(tag);
    // A record too short for font, face and size is ignored as a whole. The colour is not read.
    if (!style || style->Values().size() < 3) return;
    const CSVXValues<int16_t> v = style->Values();
    // Made unsigned so that a stored -1 compares equal to kStyleNotSet; font and size are made
    // signed again before use.
    const auto font = static_cast<uint16_t>(v[0]), face = static_cast<uint16_t>(v[1]),
               size = static_cast<uint16_t>(v[2]);
    if (font != kStyleNotSet && Takes(object, ids[0]))
        settings[ids[0]] = SVSettingValue::FromInt(MapFontID(static_cast<int16_t>(font)));
    if (face != kStyleNotSet && Takes(object, ids[1])) settings[ids[1]] = SVSettingValue::FromInt(face);
    // The size is stored in twentieths of a point: 200 is 10 points, which is then multiplied by
    // the view's default scale.
    if (size != kStyleNotSet && Takes(object, ids[2]))
        settings[ids[2]] =
            SVSettingValue::FromDouble(static_cast<int16_t>(size) * 0.05 * SVViewTransform::DefaultScale());
}

void ReadChainAngle(const CSVXObject& node, SVSettingsMap& settings, const SVObject* object) {
    const CSVXProperty* angle = node.FindProperty(SVXProp::ChainAngle);
    if (!angle || !Takes(object, SVSettingId::ChainAngle)) return;
    double degrees = 0.0;
    // The property's length tells its format: two bytes hold tenths of a degree (1200 is 120.0),
    // four bytes a 16.16 number (7864320 is 120.0). Any other length is ignored.
    if (angle->Length() == 2) degrees = static_cast<int16_t>(angle->PayloadWord()) * 0.1;
    else if (angle->Length() == 4) degrees = Signed32(angle->PayloadWord()) / 65536.0;
    else return;
    // Zero or a negative angle leaves the setting already in the map.
    if (degrees > 0) settings[SVSettingId::ChainAngle] = SVSettingValue::FromDouble(degrees);
}

void ReadBondSpacing(const CSVXObject& node, SVSettingsMap& settings, const SVObject* object) {
    if (!Takes(object, SVSettingId::BondSpacing)) return;
    // The absolute spacing wins when both are present. It is stored in twips, the relative one as
    // a fraction, so 180 becomes 0.18, and both go under the same setting id.
    if (node.HasProperty(SVXProp::BondSpacingAbs)) {
        settings[SVSettingId::BondSpacing] =
            SVSettingValue::FromDouble(Signed32(node.GetPropertyValue(SVXProp::BondSpacingAbs)) * kFixedToTwips);
    } else if (node.HasProperty(SVXProp::BondSpacing)) {
        const double fraction = static_cast<int16_t>(node.GetPropertyValue(SVXProp::BondSpacing)) * 0.001;
        if (fraction > 0) settings[SVSettingId::BondSpacing] = SVSettingValue::FromDouble(fraction);
    }
}

void ReadLength(const CSVXObject& node, uint16_t tag, SVSettingsMap& settings, const SVObject* object,
                bool positiveOnly) {
    // The property tag doubles as the setting id, so this works only for settings whose id equals
    // their tag.
    if (!node.HasProperty(tag) || !Takes(object, tag)) return;
    const double length = Signed32(node.GetPropertyValue(tag)) * kFixedToTwips;
    // With positiveOnly, a zero or negative length keeps the earlier value; otherwise zero is a
    // valid length, as for the margin width and hash spacing.
    if (!positiveOnly || length > 0) settings[tag] = SVSettingValue::FromDouble(length);
}

void ReadLowByte(const CSVXObject& node, uint16_t tag, SVSettingsMap& settings, const SVObject* object) {
    // The low byte is taken as signed, so 0xFF becomes -1, a value that justifications use.
    if (node.HasProperty(tag) && Takes(object, tag))
        settings[tag] = SVSettingValue::FromInt(static_cast<int8_t>(node.GetPropertyValue(tag) & 0xFF));
}

// CaptionLineHeight or LabelLineHeight, else the shared LineHeight.
void ReadLineHeight(const CSVXObject& node, uint16_t own, SVSettingsMap& settings, const SVObject* object) {
    if (node.HasProperty(own) && Takes(object, own)) {
        settings[own] = SVSettingValue::FromInt(static_cast<int16_t>(node.GetPropertyValue(own)));
    } else if (node.HasProperty(SVXProp::LineHeight) && Takes(object, DocioSettingId::LineHeight)) {
        // The shared height is stored under the specific id, so one LineHeight can fill both the
        // caption and the label setting. Whether the object takes it is asked with the shared id.
        settings[own] = SVSettingValue::FromInt(static_cast<int16_t>(node.GetPropertyValue(SVXProp::LineHeight)));
    }
}

// The record's starting point: the document's settings, or the factory defaults.
void CopyFrom(DocumentSettingsFields& record, const Document* document) {
    // Clears everything first, so that a reused record keeps no print record or colours from an
    // earlier read.
    record = DocumentSettingsFields{};
    if (document) {
        record.settings = document->Settings();
        std::copy(std::begin(document->Page().margins), std::end(document->Page().margins), record.margins);
        return;
    }
    // 720 twips are 36 points, or half an inch. These margins are set before the fill function
    // runs, because it is given them as well.
    std::fill(std::begin(record.margins), std::end(record.margins), 720.0);
    if (DefaultSettingsFill fill = Document_DefaultSettingsFill()) fill(record.settings, record.margins);
}

void ReadPrintMargins(const CSVXObject& root, DocumentSettingsFields& record) {
    const auto* margins = root.FindPropertyAs<CSVXRect>(SVXProp::PrintMargins);
    if (!margins) return;
    for (size_t i = 0; i < 4; ++i) record.margins[i] = margins->Values()[i] * kFixedToTwips;
}

// Owns a colour table until it is handed on.
struct ColorTableHolder {
    VwColorTable table = nullptr;
    // Frees the table on early returns and exceptions; an owner that hands the table on must set
    // the member to null first.
    ~ColorTableHolder() {
        if (table) ColorTable_Dispose(table);
    }
};

} // namespace

// Lays the node's properties over the values already in the map, so the caller chooses the
// defaults by what it puts there. A property that is absent generally leaves its setting alone;
// the fractional widths are the exception.
OSErr ReadDrawingSettings(const CSVXObject& node, SVSettingsMap& settings, const SVObject* object) {
    using namespace SVSettingId;
    ReadFontStyle(node, SVXProp::CaptionStyle, {CaptionFont, CaptionFace, CaptionSize}, settings, object);
    ReadFontStyle(node, SVXProp::LabelStyle, {LabelFont, SVSettingId::LabelFace, LabelSize}, settings, object);
    ReadChainAngle(node, settings, object);
    ReadBondSpacing(node, settings, object);
    ReadLength(node, SVXProp::BondLength, settings, object, true);
    ReadLength(node, SVXProp::BoldWidth, settings, object, true);
    ReadLength(node, SVXProp::LineWidth, settings, object, true);
    ReadLength(node, SVXProp::MarginWidth, settings, object, false);
    ReadLength(node, SVXProp::HashSpacing, settings, object, false);
    // Presence is the value here: a node without the property stores false, replacing what the map
    // held.
    if (Takes(object, DocioSettingId::FractionalWidths))
        settings[DocioSettingId::FractionalWidths] =
            SVSettingValue::FromBool(node.HasProperty(SVXProp::FractionalWidths));
    ReadLowByte(node, SVXProp::LabelJustification, settings, object);
    ReadLowByte(node, SVXProp::CaptionJustification, settings, object);
    ReadLineHeight(node, SVXProp::CaptionLineHeight, settings, object);
    ReadLineHeight(node, SVXProp::LabelLineHeight, settings, object);
    for (uint16_t tag : {SVXProp::ShowAtomQuery, SVXProp::ShowAtomStereo, SVXProp::ShowAtomNumber,
                         SVXProp::ShowBondQuery, SVXProp::ShowBondStereo})
        ReadLowByte(node, tag, settings, object);
    return noErr;
}

// Used for objects of any kind, so each setting is first offered to the object, which may refuse
// it.
void ApplyObjectProperties(SVObject* object, const CSVXObject& node) {
    BusyCursor_Check();
    if (node.HasProperty(SVXProp::Visible)) object->SetVisible((node.GetPropertyValue(SVXProp::Visible) & 0xFF) != 0);
    // Only the presence of this property counts, not its value.
    if (node.HasProperty(SVXProp::IgnoreWarnings)) object->SetIgnoreWarnings(true);
    SVSettingsMap settings = object->OwnSettings();
    ReadDrawingSettings(node, settings, object);
    // Works on a copy and writes it back only when something differs, so that an object whose
    // settings stay the same is not set again.
    if (!(settings == object->OwnSettings())) object->SetAllSettings(settings);
}

// Reads a count n and then n colours. The slot stays null unless the whole table was read, and
// count is written only then, so callers should test the slot rather than count. On success the
// caller owns the table.
OSErr ReadColorTable(int32_t versionCode, VwColorTable& slot, int32_t& count, SvStorage& storage) {
    slot = nullptr;
    if (versionCode < kColorTableVersion) return noErr;
    int16_t stored = 0;
    if (OSErr status = storage.ReadShort(stored)) return status;
    const int32_t n = stored;
    if (n == 0) return noErr;
    // Zero has already returned, so only a negative count is refused here.
    if (n + 2 < 3) return -153;
    // Two entries are added for black and white, which the file does not store: three colours make
    // a table of five, with the file's own at 2 to 4.
    const int32_t entries = std::min(n + 2, kMaxColorTableEntries);
    ColorTableHolder holder;
    holder.table = ColorTable_New(entries);
    if (!holder.table) return memFullErr;
    ColorTable_SetEntry(holder.table, 0, RGBColor{0, 0, 0});
    ColorTable_SetEntry(holder.table, 1, RGBColor{65535, 65535, 65535});
    for (int32_t i = 2; i <= n + 1; ++i) {
        RGBColor color;
        if (OSErr status = storage.ReadRGBColor(color)) return status;
        // Colours beyond the largest table are still read, so that the storage ends up just past
        // the table, but they are dropped.
        if (i < kMaxColorTableEntries) ColorTable_SetEntry(holder.table, i, color);
    }
    count = entries;
    slot = holder.table;
    holder.table = nullptr;
    return noErr;
}

// The order matters: the record first gets its defaults, then the file's properties replace them.
// The colour table is read before the settings, so a bad table raises while the record still holds
// defaults.
void ReadDocumentProperties(Document* document, const CSVXObject& root, DocumentSettingsFields& record,
                            VwColorTable* colorTableSlot) {
    CopyFrom(record, document);
    ColorTableHolder colors;
    const CSVXProperty* table = root.FindProperty(SVXProp::ColorTable);
    if (table && table->Bytes().empty()) {
        // A table of black and white only is its count alone, held as a small value.
        if (table->Length() != 2 || table->PayloadWord() != 0) Check(eofErr);
    } else if (table) {
        // The payload is read through a storage of its own, in the byte order of the current read,
        // so the main storage does not move.
        SvInStoragePtr payload(table->Bytes().data(), static_cast<uint32_t>(table->Bytes().size()),
                               ReadStorage().Swap());
        int32_t count = 0;
        Check(ReadColorTable(kInterchangeColorTableVersion, colors.table, count, payload));
    }
    ReadDrawingSettings(root, record.settings, nullptr);
    ReadPrintMargins(root, record);
    if (const CSVXProperty* print = root.FindProperty(SVXProp::MacPrintInfo)) {
        record.printRecord = print->Bytes().ToVector();
        record.hasPrintRecord = true;
    }
    if (colors.table) {
        const int32_t count = ColorTable_GetCount(colors.table);
        // Entries 0 and 1 are the fixed black and white, so 2 and 3 are the file's first two
        // colours. A file with a single colour sets the background and leaves the foreground as it
        // was.
        if (count > 2) ColorTable_GetEntry(colors.table, 2, record.background);
        if (count > 3) ColorTable_GetEntry(colors.table, 3, record.foreground);
        if (colorTableSlot) {
            *colorTableSlot = colors.table;
            // The caller now owns the table; without this, the holder would free it on return.
            // When no slot is given the holder does free it, and only the two colours in the
            // record remain.
            colors.table = nullptr;
        }
    }
}

std::vector<int16_t> Document_ColorMapForRead(Document& document, VwColorTable table) {
    VwPort* port = document.Port();
    // Without a table or a palette, or at a depth of one bit, there is nothing to map and the
    // result is empty.
    if (!table || !port || !port->palette || port->GetDepth() <= 1) return {};
    VwPalette* palette = port->palette;
    std::vector<RGBColor> file(static_cast<size_t>(ColorTable_GetCount(table)));
    for (size_t i = 0; i < file.size(); ++i) ColorTable_GetEntry(table, static_cast<int32_t>(i), file[i]);
    std::vector<RGBColor> colors(static_cast<size_t>(Palette_GetCount(palette)));
    for (size_t i = 0; i < colors.size(); ++i) Palette_GetEntry(palette, static_cast<int32_t>(i), colors[i]);
    const size_t before = colors.size();
    std::vector<int16_t> map = ColorMap_Build(file, colors);
    // ColorMap_Build can append colours that the palette lacks. Only the appended ones are
    // written, so existing entries keep their places and indices already in use stay valid.
    if (colors.size() > before) {
        Palette_Resize(palette, static_cast<int32_t>(colors.size()));
        for (size_t i = before; i < colors.size(); ++i) Palette_SetEntry(palette, static_cast<int32_t>(i), colors[i]);
    }
    return map;
}

// Borrows the shared read storage and the current font map, and puts both back before returning,
// so that it can run inside another read. If the tree cannot be read the record is untouched; a
// later failure can leave it holding defaults.
OSErr ReadSettingsStream(VwStream* stream, DocumentSettingsFields& record) {
    SvStorage& storage = ReadStorage();
    VwStream* saved = storage.Stream();
    const bool savedSwap = storage.Swap();
    SvReadFontMap* savedMap = CurrentReadFontMap();
    storage.SetStream(stream);
    OSErr status = noErr;
    // Declared outside the try block so that the map outlives the pointer to it, which is reset
    // below before the map is freed.
    std::unique_ptr<SvReadFontMap> fonts; // the read's own font map, freed when the read ends
    try {
        fonts = Docio_MakeReadFontMap();
        CurrentReadFontMap() = fonts.get();
        std::unique_ptr<CSVXObject> root = ReadInterchangeTree(storage);
        // With no document the record starts from the factory defaults, and with no slot the
        // colour table is freed after its two colours are copied.
        ReadDocumentProperties(nullptr, *root, record, nullptr);
    } catch (OSErr raised) {
        status = raised;
    } catch (const std::bad_alloc&) {
        status = memFullErr;
    } catch (const CSVXObjectLimitError& limit) {
        status = Err_SetMessageText(std::string(limit.what()) + ".");
    }
    // Reached after success and after each of the caught errors; the byte order is restored as
    // well, since reading the tree may change it.
    CurrentReadFontMap() = savedMap;
    storage.SetStream(saved);
    storage.SetSwap(savedSwap);
    return status;
}
