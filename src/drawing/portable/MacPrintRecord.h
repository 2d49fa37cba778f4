// The 120-byte page-setup record that documents and style sheets store (60 big-endian words in
// the layout of the older Macintosh printing record): made from a page setup, read back into one,
// and the empty record of a document without a page setup.
#pragma once

#include <array>
#include <cstdint>

#include "drawing/portable/PrintSetupValues.h"

constexpr size_t kMacPrintRecordSize = 120;
using MacPrintBytes = std::array<uint8_t, kMacPrintRecordSize>;

// One sheet the import can recognise: its size in 1/120 inch, the printer's paper code, its name.
struct PaperSizeEntry {
    int32_t height;
    int32_t width;
    int16_t code;
    const char* formName;
};
// The sheets in the order that decides ties.
const PaperSizeEntry* PaperSize_Table(size_t& count);

// The stored record of a page setup; the printer settings are optional (none: no scale,
// orientation or paper code).
MacPrintBytes MacPrintRecord_Export(const PrintSetupValues& values, const PrinterModeValues* mode);
// The empty record (version word 0xFFFF).
MacPrintBytes MacPrintRecord_Empty();
// Reads a stored record: the values are cleared first. False for the empty record, which leaves
// them cleared and makes no printer settings; otherwise the mode gets orientation, scale and the
// nearest sheet (paper code 256 without a form name when no sheet is within 24/120 inch).
bool MacPrintRecord_Import(const uint8_t* bytes, PrintSetupValues& values, PrinterModeValues& mode);
