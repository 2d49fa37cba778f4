// Document and object settings from the properties of an interchange tree: the document record's
// settings, margins, print record and colour table, the drawing settings of any record, and the
// common properties every converted object ends with.
#pragma once

#include <cstdint>
#include <vector>

#include "docio/portable/CSVXObject.h"
#include "docio/portable/ColorMapping.h"
#include "document/SVSettings.h"
#include "framework/ColorTable.h"
#include "framework/portable/Color.h"

class Document;
class SVObject;

// What a document record fills in: the parts of a settings record that a read sets. The print
// record travels as the 120 bytes of its Macintosh form; the drawing layer makes the record.
struct DocumentSettingsFields {
    SVSettingsMap settings;
    double margins[4] = {0.0, 0.0, 0.0, 0.0};
    RGBColor background{65535, 65535, 65535};
    RGBColor foreground{0, 0, 0};
    std::vector<uint8_t> printRecord;
    bool hasPrintRecord = false;
};

// Setting ids of the interchange tags that the settings map keys by their decimal values.
namespace DocioSettingId {
constexpr int32_t LineHeight = SVXProp::LineHeight;             // 1794
constexpr int32_t FractionalWidths = SVXProp::FractionalWidths; // 2061
} // namespace DocioSettingId

// The version code from which colour tables are stored.
constexpr int32_t kColorTableVersion = 22098;
constexpr int32_t kInterchangeColorTableVersion = 22115;

// Starts from the document's settings (the factory defaults without one), then applies the
// document-level properties of the root. The colour table goes to the slot when one is given,
// else it is disposed. Raises a failing colour-table read.
void ReadDocumentProperties(Document* document, const CSVXObject& root, DocumentSettingsFields& record,
                            VwColorTable* colorTableSlot);

// Adds the setting values of one record to a map; with an object, only the ids it takes.
OSErr ReadDrawingSettings(const CSVXObject& node, SVSettingsMap& settings, const SVObject* object);

// Visibility, the ignore-warnings flag and the object's own drawing settings.
void ApplyObjectProperties(SVObject* object, const CSVXObject& node);

// A colour table of black, white and the stored colours (at most 20 entries in all).
OSErr ReadColorTable(int32_t versionCode, VwColorTable& slot, int32_t& count, SvStorage& storage);

// The palette entries of the document window that the colours of a read table take (see
// ColorMap_Build); colours the palette lacks are added to it. Empty without a table, or without a
// palette on a window port deeper than one bit.
std::vector<int16_t> Document_ColorMapForRead(Document& document, VwColorTable table);

// Reads a settings stream (a style sheet) into the record, starting from the factory defaults.
OSErr ReadSettingsStream(VwStream* stream, DocumentSettingsFields& record);
