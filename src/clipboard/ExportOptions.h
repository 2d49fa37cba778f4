// The export option dialogs that the Save dialog's Options button opens for the chosen type:
// TIFF, EPS, GIF, PNG and BMP, and text files. Each edits the preferences in memory on OK; Cancel changes
// nothing. Each answers the item that ended it (1 OK, 2 Cancel).
#pragma once

#include <cstdint>

constexpr int32_t kDialogTiffOptions = 287;
constexpr int32_t kDialogEpsOptions = 290;
constexpr int32_t kDialogGifOptions = 317;
constexpr int32_t kDialogTextOptions = 320;
constexpr int32_t kDialogBitmapOptions = 321;
constexpr int16_t kListResolutions = 268;
constexpr int16_t kListTiffColors = 269;
constexpr int16_t kListTiffCompressions = 270;
constexpr int16_t kListEpsColors = 271;

int16_t ExportOptions_TIFF();
int16_t ExportOptions_EPS();
int16_t ExportOptions_GIF();
// The resolution of PNG and BMP pictures (the GIF dialog sets the same one).
int16_t ExportOptions_Bitmap();
int16_t ExportOptions_Text();
