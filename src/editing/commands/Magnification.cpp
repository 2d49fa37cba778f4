// Magnification commands and the magnification of a document window.
#include "editing/commands/Magnification.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <windows.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "drawing/portable/WindowGeometry.h"
#include "framework/Port.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/SettingsByKey.h"
#include "drawing/portable/ViewMath.h"
#include "app/CommandRegistry.h"
#include "app/DocumentWindows.h"
#include "drawing/DocumentExtent.h"
#include "text/TextEditing.h"

namespace {

// Turns magnification requests into a view scale and a scroll origin. Scale is document units per
// pixel, so a larger scale shows the drawing smaller, and percent is the default scale times 100
// divided by it. The commands pick a scale and a centre point, then pass both to Document_Magnify,
// which records undo, limits the scale, scrolls and refreshes what depends on the view. Helpers
// that read the view without checking it rely on ViewedDrawing having succeeded first.
constexpr int32_t kFitMargin = 35;
constexpr int kScrollPasses = 4;

double DefaultScale() { return Drawing_ScreenScale(); }

double Percent(const SVDrawing& drawing) { return DefaultScale() * 100 / drawing.View()->scale; }

// Gives null unless the view exists with a positive scale, which also keeps the division in
// Percent valid.
SVDrawing* ViewedDrawing(Document* document) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    return drawing && drawing->View() && drawing->View()->scale > 0 ? drawing : nullptr;
}

// The document point in the middle of the window's drawing area.
DPoint WindowCentre(Document* document) {
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    const Rect area = document->GetDrawingAreaInWindow();
    // DPoint takes the vertical coordinate first, then the horizontal.
    return DPoint{View_PixelToDocY(view, (area.top + area.bottom) / 2), View_PixelToDocX(view, (area.left + area.right) / 2)};
}

// The check comes first because WindowCentre dereferences the view before Document_Magnify could
// reject the document.
void MagnifyFromSettings(Document& document, double scale) {
    if (ViewedDrawing(&document)) Document_Magnify(&document, WindowCentre(&document), scale);
}

// Converts a percentage to a scale: step 200 gives half the default scale. Zero, meaning no
// further step, does nothing.
void Step(Document* document, int32_t step) {
    if (step > 0) Document_Magnify(document, document->CurrentDrawing()->MagnifyCenter(), DefaultScale() * 100 / step);
}

} // namespace

int32_t Magnification_NextStep(double percent) {
    // Adding 1 skips a step the view is already at or just short of: 99.6 gives t = 100, so the
    // result must exceed 100. The first match is the nearest only while the table ascends.
    const auto t = static_cast<int32_t>(percent + 1);
    for (int32_t step : kMagnificationSteps)
        if (step > t) return step;
    return 0;
}

int32_t Magnification_PreviousStep(double percent) {
    // Mirrors the next step: 100.4 gives t = 99, so 100 is passed over and the search from the top
    // end finds a step below 99.
    const auto t = static_cast<int32_t>(percent - 1);
    for (auto it = std::rbegin(kMagnificationSteps); it != std::rend(kMagnificationSteps); ++it)
        if (*it < t) return *it;
    return 0;
}

double Magnification_FitScale(double defaultScale, int32_t windowWidth, int32_t windowHeight, double extentWidth,
                              double extentHeight) {
    // With default scale 2, a 435 by 335 window leaves 400 by 300, and a 1600 by 600 extent is 800
    // by 300 pixels at full size. The smaller ratio, 0.5, gives 50 % and scale 4.
    const int32_t w = windowWidth - kFitMargin, h = windowHeight - kFitMargin;
    const double dw = std::round(extentWidth / defaultScale), dh = std::round(extentHeight / defaultScale);
    // An empty extent, or a window no larger than the margin, falls back to 100 %.
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return defaultScale;
    const double percent = std::floor(std::min(w / dw, h / dh) * 100);
    // A drawing too large for even 1 % shows at 1 %; the enlargement limit applies afterwards.
    return defaultScale / (std::max(percent, 1.0) * 0.01);
}

UndoMagnify::UndoMagnify(Document* document, double scale, const DPoint& centre)
    : UndoCommand(document, kUndoMagnification), scale_(scale), centre_(centre) {}

// Goes through the same path as a command, so undoing records the scale and centre being left in
// turn.
void UndoMagnify::Undo() { Document_Magnify(GetDocument(), centre_, scale_); }

void Document_Magnify(Document* document, const DPoint& centre, double scale) {
    SVDrawing* drawing = ViewedDrawing(document);
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (!drawing || !(scale > 0)) return;
    const double before = drawing->View()->scale;
    // Must come before SetScale, since WindowCentre reads the current view.
    document->AddUndoCommand(std::make_unique<UndoMagnify>(document, before, WindowCentre(document)));

    const DRect& area = document->DrawingArea();
    const double larger = std::max(area.right - area.left, area.bottom - area.top);
    const double minimum = WindowGeometry_MinimumScale(DefaultScale(), larger);
    // The minimum scale is the enlargement limit, so a smaller request is raised to it and the
    // flag notes that this happened.
    if (minimum > scale) {
        scale = minimum;
        DocWindow_MagnificationClamped() = true;
    }
    drawing->SetScale(scale);

    // Scroll so that the centre point lies in the middle of the drawing area.
    // The drawing area is where the visible window meets the page, so its centre moves with the
    // scrolling near the page's edges, and the scroll bars take the new range only once laid out:
    // a few passes settle the origin.
    if (VwPort* port = document->Port()) {
        // The bars first take the range of the new scale, so that the first pass is not clipped
        // to the old one.
        DocWindows_UpdateScrollBars(document);
        for (int pass = 0; pass < kScrollPasses; ++pass) {
            const DPoint now = WindowCentre(document);
            const Point origin = Port_GetOrigin(port);
            // Dividing by the scale turns document distance into pixels: a centre 100 units right
            // of the present one at scale 2 moves the origin by 50.
            const auto h = static_cast<int32_t>(std::lround(origin.h + (centre.x - now.x) / scale));
            const auto v = static_cast<int32_t>(std::lround(origin.v + (centre.y - now.y) / scale));
            // Stops once the rounded origin no longer moves. A negative target is clamped to 0
            // below and may never match, so the pass count ends the loop.
            if (h == origin.h && v == origin.v) break;
            Port_SetOrigin(port, std::max(h, 0), std::max(v, 0));
            DocWindows_UpdateScrollBars(document);
        }
        document->DropOffscreenPort();
        drawing->SelectionFrameStale() = true;
        if (port->window) InvalidateRect(port->window, nullptr, FALSE);
    }
    if (SvLassoedOnly* selection = Document_Selection(document); selection && !selection->Members().empty())
        document->MarkDrawingsLayoutStale();
    // A text being edited takes the new scale's frame, line heights and character places.
    Document_TextViewChanged(document);
    // Closes the group holding the record added above; the early return leaves before either
    // happens.
    document->EndUndoGroup();
    for (const auto& each : document->Drawings()) each->RebuildCheckErrors();
}

void Cmd_ActualSize(Document* document) {
    SVDrawing* drawing = ViewedDrawing(document);
    if (!drawing) return;
    // A scale above the default means the view is below 100 %, so this enlarges and aims at the
    // drawing's magnify centre; reducing keeps the window's middle in place.
    const DPoint centre = drawing->View()->scale > DefaultScale() ? drawing->MagnifyCenter() : WindowCentre(document);
    Document_Magnify(document, centre, DefaultScale());
}

void Cmd_FitToWindow(Document* document) {
    SVDrawing* drawing = ViewedDrawing(document);
    if (!drawing || !document->Port() || !document->Port()->window) return;
    RECT port{};
    GetClientRect(document->Port()->window, &port);
    const DRect& extent = drawing->Extent();
    const double scale = Magnification_FitScale(DefaultScale(), port.right - port.left, port.bottom - port.top,
                                                 extent.right - extent.left, extent.bottom - extent.top);
    Document_Magnify(document, WindowCentre(document), scale);
}

void Cmd_Magnify(Document* document) {
    if (SVDrawing* drawing = ViewedDrawing(document)) Step(document, Magnification_NextStep(Percent(*drawing)));
}

void Cmd_Reduce(Document* document) {
    SVDrawing* drawing = ViewedDrawing(document);
    if (!drawing) return;
    const int32_t step = Magnification_PreviousStep(Percent(*drawing));
    // Reducing keeps the window's middle, unlike Step, which aims at the magnify centre.
    if (step > 0) Document_Magnify(document, WindowCentre(document), DefaultScale() * 100 / step);
}

void Magnification_Install() {
    static bool done = false;
    if (done) return;
    done = true;
    // Static storage keeps the handlers alive after this function returns.
    static VoidCommandHandlerDoc actual(kCmdActualSize, &Cmd_ActualSize);
    static VoidCommandHandlerDoc fit(kCmdFitToWindow, &Cmd_FitToWindow);
    static VoidCommandHandlerDoc magnify(kCmdMagnify, &Cmd_Magnify);
    static VoidCommandHandlerDoc reduce(kCmdReduce, &Cmd_Reduce);
    SettingsByKey_Magnify() = &MagnifyFromSettings;
}
