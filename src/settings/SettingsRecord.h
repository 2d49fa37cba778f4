// SettingsRecord: the portable bundle of settings a document carries (page margins, background
// and foreground colours, an optional page-setup record, and the drawing and text settings keyed
// by interchange property tag), with its factory defaults and its copy from a document.
#pragma once

#include <cstdint>
#include <vector>

#include "document/SVSettings.h"
#include "framework/portable/Color.h"
#include "framework/portable/Status.h"

class Document;

struct SettingsRecord {
    // The page-setup record in its 120-byte Macintosh form; none when hasPrintRecord is clear.
    std::vector<uint8_t> printRecord;
    bool hasPrintRecord = false;
    double margins[4] = {720.0, 720.0, 720.0, 720.0}; // twips, in the document's order
    RGBColor background{65535, 65535, 65535};
    RGBColor foreground{0, 0, 0};
    SVSettingsMap settings;

    // No print record (one held before is dropped without release: callers release it first),
    // margins of 720, the 23 factory settings over whatever the map holds, white and black.
    void SetDefaults();
    // The document's margins and a copy of its whole settings map, white and black, no print
    // record; the factory defaults without a document.
    void CopyFrom(const Document* document);
    // Frees the print record when one is held; answers the memory status.
    OSErr ReleasePrintRecord();
};

// The number of settings the factory defaults store.
constexpr size_t kFactorySettingsCount = 23;

// Fills a settings map and margins with the factory defaults, as a new document takes them.
void Settings_FillFactoryDefaults(SVSettingsMap& settings, double (&margins)[4]);
// Makes every new document start from the factory defaults.
void Settings_InstallDocumentDefaults();
