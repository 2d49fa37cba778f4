// The arithmetic of a document window that needs no device: the visible drawing rectangle, the
// scroll origin that centres a small page, the page extent and the magnification limits, the
// scroll-bar settings, the wheel steps, the tick layout of the rulers, the expansion of header and
// footer codes and the grid of pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Geometry.h"

// Pixel sizes of the window furniture.
constexpr int32_t kScrollBarBand = 15; // what a scroll bar takes from the drawing area
constexpr int32_t kRulerBand = 16;     // the ruler and its edge line
constexpr int32_t kMaxPagesPerAxis = 100; // pages across or down that the extent takes into account

// The drawing rectangle: the port rectangle less the template pane, the visible scroll bars and
// the rulers, never turned inside out.
Rect WindowGeometry_DrawingRect(const Rect& portRect, int32_t paneHeight, bool hBarVisible, bool vBarVisible,
                                bool rulers);

// What the scroll origin is computed from: the drawing rectangle, the page's pixel size, the bars
// (present or not, with their values) and the port's current origin.
struct ScrollOriginInput {
    Rect drawingRect;
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    bool hasHBar = false;
    int32_t hValue = 0;
    bool hasVBar = false;
    int32_t vValue = 0;
    int32_t paneHeight = 0;
    bool rulers = false;
    Point current; // the port's origin, used where neither centring nor a bar decides
};
// A page smaller than the area is centred (h = -(spare / 2)); otherwise a bar's value decides.
Point WindowGeometry_ScrollOrigin(const ScrollOriginInput& in);

// Page values of a document that the extent is computed from.
struct PageExtentInput {
    bool usePrinterPage = true;
    bool havePrintRecord = false; // with its printable page and resolutions below
    int32_t pageHeightPixels = 0, pageWidthPixels = 0;
    int32_t resolutionV = 0, resolutionH = 0;
    double margins[4] = {0, 0, 0, 0}; // top, left, bottom, right
    double pageScale = 1.0;
    int32_t pagesDown = 1, pagesAcross = 1;
    double overlap = 0.0;
    double ownHeight = 14400.0, ownWidth = 10800.0;
};
// The extent's bottom and right (top and left are 0): the printer page (or 10 x 7.5 inches) times
// the pages less the overlaps, or the document's own page. Pages below 1 count as 1 and pages
// beyond kMaxPagesPerAxis as that many.
DRect WindowGeometry_PageExtent(const PageExtentInput& in);

// The smallest allowed scale for an extent whose larger side is m units: the whole extent then stays
// under about 31,000 pixels. The divisor never drops below 1.
double WindowGeometry_MinimumScale(double screenScale, double largerSide);
// The scale after the limits: above 1000 times the screen scale it is reset to the screen scale (and
// the clamped flag cleared); below the minimum it becomes the minimum (and the flag set).
double WindowGeometry_LimitScale(double scale, double screenScale, double largerSide, bool& clamped);

// One scroll bar's settings for a content size and the window's size along the bar.
struct ScrollBarSettings {
    int32_t minimum = -10;
    int32_t maximum = 0;
    int32_t page = 0;
    int32_t value = 0;
    bool enabled = false;
};
ScrollBarSettings WindowGeometry_ScrollBar(int32_t content, int32_t windowSize, int32_t value);

// Line steps of a wheel turn of d: ceil(|d| / 40) steps, down when d is not positive, none for 0.
struct WheelSteps {
    int32_t count = 0;
    bool down = false;
};
WheelSteps WindowGeometry_WheelSteps(int16_t distance);

// The tick layout of a ruler.
enum RulerUnits : int32_t { kUnitsInches = 1, kUnitsCentimetres = 2, kUnitsPoints = 3, kUnitsPicas = 4 };
struct RulerTick {
    int32_t position = 0; // pixel column (row of the left ruler)
    bool major = false;   // 6 pixels long, with a label
    bool labelled = false;
    int32_t label = 0;
};
struct RulerScale {
    double spacing = 0; // pixels between ticks
    int32_t ticksPerLabel = 1;
    int32_t labelStep = 1;
};
// Spacing, ticks per label and label step of the units at p pixels per unit (inches: per inch).
RulerScale WindowGeometry_RulerScale(int32_t units, double viewScale, double pageScale);
// The ticks of a ruler running from low to high (pixels in the scrolled port).
std::vector<RulerTick> WindowGeometry_RulerTicks(const RulerScale& scale, int32_t low, int32_t high);

// The three parts of a header or footer after its codes are replaced.
struct HeaderFooterParts {
    std::string left, centre, right;
};
struct HeaderFooterValues {
    std::string date, time, title, page;
};
HeaderFooterParts WindowGeometry_ExpandHeaderFooter(const std::string& text, const HeaderFooterValues& values);

// One page of a grid: its number (row by row from 1) and its rectangle in document units.
struct PageCell {
    int32_t number = 1;
    DRect rect;
};
std::vector<PageCell> WindowGeometry_PageCells(double height, double width, int32_t across, int32_t down);
