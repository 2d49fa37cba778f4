// The preferences held in memory for the whole program. The settings layer reads them from the
// registry at start-up and writes them back; the layers below it only read and change fields.
#pragma once

#include <cstdint>
#include <string>

// The preferences held in memory for the whole program, each field named after its registry
// value (section "General" unless the name says TIFF or EPS). The record starts zeroed; the two
// folders hold full paths, empty for none.
struct AppPreferences {
    uint8_t fixedLengths = 0; // flags of the editing tools, read and written with the others
    uint8_t fixedAngles = 0;
    uint8_t slideGuides = 0;
    int8_t units = 0; // 1 inches, 2 centimetres, 3 points, 4 picas
    uint8_t showFooter = 0;
    uint8_t putPostScriptHeader = 0;
    uint8_t putStructureOnClipboard = 0; // only read
    uint8_t printBackgroundColor = 0;
    uint8_t labelOptionReturn = 0;
    uint8_t captionOptionReturn = 0;
    int16_t tolerance = 0; // hit tolerance in screen pixels
    uint8_t automaticLasso = 0;
    uint8_t automaticAtomLabels = 0;
    uint8_t checkStructure = 0;
    uint8_t analyzeProperties = 0;
    int32_t analyzeDecimalPlaces = 0;
    uint32_t chemicalProperties = 0;
    uint8_t putIsisSketchOnClipboard = 0; // only read
    uint8_t putSvxOnClipboard = 0;        // only read
    uint8_t showAttachmentRankIndicators = 0;
    uint8_t displayReactionMapping = 0;
    uint8_t automaticReactionMapping = 0;
    int8_t tiffColors = 0;      // 1-based entry of string list 269
    int8_t tiffCompression = 0; // 1-based entry of string list 270
    int16_t tiffResolution = 0;
    int8_t epsColors = 0; // 1-based entry of string list 271
    int16_t epsResolution = 0;
    uint8_t showChemicalWarnings = 0;
    uint8_t suppressWideEndOnlyStereo = 0; // only read
    uint32_t warningsToShow = 0;           // bits 0 to 8
    uint8_t useOpenFormat = 0;
    int32_t openFormat = 0;
    uint8_t useDocumentsDirectory = 0;
    std::string documentsDirectory;
    std::string itemsPath; // "Skelvane Items Path": empty for the default items folder
    int32_t openTool = 0;  // 0 keep the last used, 1 lasso, 2 marquee, 3 plain bond
    uint8_t useSaveFormat = 0;
    int32_t saveFormat = 0;
    uint8_t autoSave = 0;
    int32_t autoSaveMinutes = 0;
    uint8_t promptForComment = 0;
    uint8_t warnAboutDataLoss = 0;
    uint8_t showXHair = 0;
    uint8_t showRulers = 0;
    uint8_t transparentGifs = 0;
    uint8_t antialiasedGifs = 0;
    int16_t bitmapResolution = 0; // pixels per inch of PNG, GIF and BMP output, 72 to 1440
    int32_t tableRowsDefault = 0;
    int32_t tableColumnsDefault = 0;
    int32_t textFileEol = 0; // 0 CR, 1 LF, 2 CR LF
    // "DDE Writes Files", only read: 0 switches off the DDE commands that write files a client
    // names (SAVEAS, TRANSCRIBE, FROM_SMILES, and PIPE and CLEAN to a file).
    uint8_t ddeWritesFiles = 1;
};
AppPreferences& Prefs_App();
