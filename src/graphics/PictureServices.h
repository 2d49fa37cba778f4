// What picture-like objects ask of the layers above graphics, through a table those layers fill
// at start-up (Export_InstallServices): the paste centre of the reading layer and the band
// rendering of the clipboard's TIFF export.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/portable/Geometry.h"
#include "graphics/portable/PictureImageRows.h"

class Document;
class SvSelection;
class VwPort;

// The pixel rows of a picture of objects, top row first.
class PictureRowSource {
public:
    virtual ~PictureRowSource() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual std::vector<ImagePixel> Row(int32_t row) = 0;
};

struct PictureServices {
    // The drop location of the current paste, else the centre of the drawing area, in document
    // units (vertical, horizontal). Empty: the page's top left corner.
    DPoint (*pasteCenter)(Document& document) = nullptr;
    // The selection drawn in bands of at most the memory budget at the resolution, in colour or
    // in black and white, as the TIFF export draws it; throws a MacError when a band cannot be
    // made. Empty: no picture (an object drawn to PostScript then writes no image).
    std::unique_ptr<PictureRowSource> (*renderRows)(VwPort* port, int32_t resolution, int32_t memoryBudget,
                                                    bool colour, SvSelection& selection) = nullptr;
};
PictureServices& Picture_Services();
