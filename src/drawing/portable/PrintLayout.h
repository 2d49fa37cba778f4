// The arithmetic of printing a document that needs no device: the order in which the pages of
// the page grid are printed with their copies, where the document area falls on each printed
// sheet (port origin, view origin and clip), the box of the headers and footers, and the
// registration marks of the corner pages.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

// One printed sheet: the page number (row by row from 1) and its cell of the grid (0-based).
struct PrintedPage {
    int32_t number = 1;
    int32_t column = 0;
    int32_t row = 0;
};
// The sheets of a print job for the range first..last: with collate the whole range copies
// times, without it each page copies times in a row. Copies below 1 count as 1.
std::vector<PrintedPage> PrintLayout_PageSequence(int32_t across, int32_t down, int32_t first, int32_t last,
                                                  int32_t copies, bool collate);

// What the placement of a page is computed from.
struct PagePlacementInput {
    double unitsPerPixel = 1.0;       // s: document units a printer pixel
    double pageScale = 1.0;           // ps; 0 skips the divisions by it
    Rect paper;                       // the sheet in printer pixels, relative to the printable area
    double margins[4] = {0, 0, 0, 0}; // top, left, bottom, right, document units
    double overlap = 0.0;
    int32_t across = 1, down = 1;
    double documentWidth = 0.0, documentHeight = 0.0; // the document size of the layout settings
    double pageWidth = 0.0, pageHeight = 0.0;         // the document's drawing area
    bool poster = false;
};

struct PagePlacement {
    Point portOrigin;         // the port coordinates of the printable area's top-left pixel
    double viewOriginX = 0.0; // the drawing's view origin (document units)
    double viewOriginY = 0.0;
    Rect clip;          // in port coordinates
    Rect marginsPixels; // the document margins as pixels
};
PagePlacement PrintLayout_PlacePage(const PagePlacementInput& in, int32_t column, int32_t row);

// The box that headers and footers are aligned in (port coordinates after the placement), and
// the port origin they are drawn with.
struct HeaderFooterBox {
    Point portOrigin;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
HeaderFooterBox PrintLayout_HeaderFooterBox(const PagePlacementInput& in, const PagePlacement& placement,
                                            int32_t column, int32_t row);

// A length in document units as printer pixels of the layout: round(v / s) halves away from zero,
// divided by the page scale first (not when it is 0).
int32_t PrintLayout_Pixels(const PagePlacementInput& in, double length);

// The registration marks of one page: short lines outside the document area's corners, only on
// the corner pages of the grid (right and bottom: the document area's edges in pixels).
struct MarkLine {
    Point from, to;
};
std::vector<MarkLine> PrintLayout_RegistrationMarks(int32_t column, int32_t row, int32_t across, int32_t down,
                                                    int32_t longLength, int32_t shortLength, int32_t right,
                                                    int32_t bottom);
