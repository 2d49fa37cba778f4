// The drag buffer: an offscreen copy of a document window's drawing area into which every drag
// with live feedback draws, restored from the document's offscreen image at each step and copied
// to the window a rectangle at a time; and the pointer reading of drags with automatic scrolling.
#pragma once

#include <cstdint>
#include <memory>

#include "document/SVObject.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SvSelection;
class SvSetSelection;
class VwPort;

// What the drag buffer needs of the document window. Empty entries: the document window's own
// drawing rectangle, offscreen image, page decorations and scroll bars.
struct DragServices {
    // The visible drawing rectangle of the window in port pixels.
    Rect (*drawingRect)(const Document& document) = nullptr;
    // Brings the offscreen image of the current drawing up to date; the image port, or none.
    VwPort* (*offscreenImage)(Document& document) = nullptr;
    // Draws the cross-hair, the rulers and the page guides into a port.
    void (*drawDecorations)(Document& document, VwPort* port) = nullptr;
    // The value and range of a scroll bar; false when the window has no such bar.
    bool (*scrollBar)(Document& document, bool vertical, int32_t& value, int32_t& min, int32_t& max) = nullptr;
    // Scrolls to the bar values given (the window moves to the new origin and is redrawn).
    void (*scrollTo)(Document& document, int32_t vertical, int32_t horizontal) = nullptr;
    // The "Show Chemical Warnings" preference, switched off while feedback is drawn.
    bool* showChemicalWarnings = nullptr;
    // Refuses scrolling (an in-place document whose container does not allow it).
    bool (*refusesScrolling)(Document& document) = nullptr;
};
DragServices& Drag_Services();

class SVDragBuffer {
public:
    // Builds the buffer; drawingArea, when given, receives the drawing area in window pixels.
    explicit SVDragBuffer(Document* document, Rect* drawingArea = nullptr);
    ~SVDragBuffer();
    SVDragBuffer(const SVDragBuffer&) = delete;
    SVDragBuffer& operator=(const SVDragBuffer&) = delete;

    bool IsValid() const { return valid_; }
    VwPort* Port() const { return port_; }
    Document* GetDocument() const { return document_; }
    // The rectangle of the window that Draw erases and repaints the redraw set in.
    void SetRect(const Rect& rect);
    // The objects Draw repaints inside the rectangle (ignored when empty).
    void SetRedrawSet(const SVObjectSet& objects);
    // Restores the background, then (unless restoreOnly) repaints the redraw set.
    OSErr Draw(bool restoreOnly);
    // Copies a rectangle of the buffer to the window.
    void Show(const Rect& rect);

private:
    Document* document_;
    VwPort* port_ = nullptr;
    bool hasRect_ = false;
    Rect rect_{};
    std::unique_ptr<SvSetSelection> redraw_;
    bool valid_ = false;
};

// A line width in document units as whole pixels at the scale (not divided when the scale is 0),
// halves away from zero, kept within 0 and 32767.
int32_t Drag_LineWidthPixels(double lineWidth, double scale);
// The drawing rectangle of the document window (Drag_Services, else the port rectangle).
Rect Drag_DrawingRect(const Document& document);
// The pointer in window pixels kept inside limit, scrolling the window when it leaves it; true
// when the window scrolled. The selection names the drawing and document.
bool Drag_MousePoint(Point& point, const Rect& limit, SvSelection& selection);
bool Drag_MousePointNoScroll(Document* document, Point& point, const Rect& limit);
// Scrolls the document window towards the target rectangle; true when it scrolled.
bool Drag_AutoScroll(Point& point, const Rect& target, Rect* extra, bool exact, SvSelection& selection);
bool Drag_AutoScrollToPoint(Point& point, SvSelection& selection);
// The tick of the first pending scroll request (0 none).
uint32_t& Drag_PendingScrollTick();
// The alert of a drag that cannot have its buffer.
constexpr int16_t kAlertNotEnoughMemory = 745;
