// The page setup of a document as plain values: the measured printer (resolutions, printable and
// physical sizes), the explicit page and paper rectangles, the range and copies of the next print,
// and the few printer settings the program reads and writes. The print record keeps these beside
// the system's printer blocks; the stored 120-byte form is made from and read into them.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Geometry.h"

struct PrinterCapabilities;

// Bits of the printer settings' field mask that the program uses.
constexpr uint32_t kDmOrientation = 0x1;
constexpr uint32_t kDmPaperSize = 0x2;
constexpr uint32_t kDmScale = 0x10;
constexpr uint32_t kDmCopies = 0x100;
constexpr uint32_t kDmFormName = 0x10000;
constexpr int16_t kOrientationLandscape = 2;
constexpr int16_t kPaperUserDefined = 256;

// The printer settings that the program looks at; fields tells which of them hold a value.
struct PrinterModeValues {
    uint32_t fields = 0;
    int16_t orientation = 0;
    int16_t paperSize = 0;
    int16_t scale = 0;
    int16_t copies = 0;
    std::string formName; // at most 31 characters
};

struct PrintSetupValues {
    bool paperRectSet = false;
    bool pageRectSet = false;
    Rect paperRect; // the sheet in printer pixels, relative to the printable area
    Rect pageRect;  // the printable area in printer pixels
    int16_t firstPage = 0;
    int16_t lastPage = 0;
    int16_t copies = 0;
    bool collate = false;
    int32_t horizontalSize = 0;
    int32_t verticalSize = 0;
    int32_t horizontalResolution = 0;
    int32_t verticalResolution = 0;
    int32_t physicalWidth = 0;
    int32_t physicalHeight = 0;
    int32_t physicalOffsetX = 0;
    int32_t physicalOffsetY = 0;

    // The explicit rectangle when set, else the one the measured sizes give.
    Rect PageRect() const;
    Rect PaperRect() const;
    // Takes a rectangle given at other resolutions (pixels per inch across and down): a record
    // without resolutions takes those (at least 1), and the rectangle is scaled to the record's
    // own in 32 bits.
    void SetPageRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t h, int32_t v);
    void SetPaperRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t h, int32_t v);
    // Takes a printer's reported capabilities; what is unusable gets its fallback (72 dots per
    // inch, an 8.5 x 11 inch sheet, no offset). Answers the fallbacks taken (kFellBack* bits).
    uint32_t Measure(const PrinterCapabilities& caps);
};

// What a printer device reports of itself, in its pixels.
struct PrinterCapabilities {
    int32_t physicalOffsetX = 0, physicalOffsetY = 0;
    int32_t logPixelsX = 0, logPixelsY = 0;
    int32_t horizontalRes = 0, verticalRes = 0; // the printable area
    int32_t physicalWidth = 0, physicalHeight = 0;
};
constexpr uint32_t kFellBackOffset = 0x1;
constexpr uint32_t kFellBackResolutionV = 0x2;
constexpr uint32_t kFellBackResolutionH = 0x4;
constexpr uint32_t kFellBackSizeV = 0x8;
constexpr uint32_t kFellBackSizeH = 0x10;
constexpr uint32_t kFellBackPhysical = 0x20;

// The unprintable border of the paper in document units (top, left, bottom, right): the distance
// of each page edge from the paper edge, at the scale percentage.
DRect PrintSetup_PrintableMargins(const PrintSetupValues& values, int32_t scalePercent);
