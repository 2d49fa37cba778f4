// What picture-like objects call of the layers above graphics, declared here as those layers
// specify them and defined there: the paste centre of the reading layer and the band rendering
// of the clipboard's TIFF export. The program links the definitions; a program that leaves one
// out does not link.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/portable/Geometry.h"
#include "graphics/portable/PictureImageRows.h"

class Document;
class SvSelection;
class VwPort;

// The drop location of the current paste, else the centre of the drawing area, in document
// units (vertical, horizontal).
DPoint Document_GetPasteCenter(Document& document);

// The pixel rows of a picture of objects, top row first.
class PictureRowSource {
public:
    virtual ~PictureRowSource() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual std::vector<ImagePixel> Row(int32_t row) = 0;
};

// The selection drawn in bands of at most the memory budget at the resolution, in colour or in
// black and white, as the TIFF export draws it. Throws a MacError when a band cannot be made.
std::unique_ptr<PictureRowSource> Picture_RenderRows(VwPort* port, int32_t resolution, int32_t memoryBudget,
                                                     bool colour, SvSelection& selection);
