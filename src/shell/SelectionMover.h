// Moving, duplicating and resizing the selection of a drawing directly in its window: by dragging
// the selection, by dragging its resize handle and by nudging it with the arrow keys. One engine,
// the selection mover, follows the pointer with a picture of the selected objects over the
// untouched background, bonds to staying atoms stretching like rubber bands, and applies the
// result as one undoable Move, Duplicate or Resize.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/TransformRepeat.h"
#include "document/SVObject.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVDragBuffer;
class SVDrawing;
class SvSelection;
class VwPort;

// The picture of the selected objects: their colour image and a one-bit mask of where they are
// drawn, with a margin around them, in window pixels.
struct SelectionImage {
    VwPort* colour = nullptr;
    VwPort* mask = nullptr;
    Rect rect{};
    SelectionImage() = default;
    SelectionImage(const SelectionImage&) = delete;
    SelectionImage& operator=(const SelectionImage&) = delete;
    ~SelectionImage();
    // Draws the drawing's selection; false when there is nothing selected or no port can be made.
    bool Make(SVDrawing& drawing, SvSelection& selection);
};

// The partial selections (selected parts of objects) kept across a drag.
using SavedPartSelections = std::multimap<SVObject*, int32_t>;

// The "Scale Atom Labels" option: label text scales with the objects.
bool& ScaleObjects_AtomLabels();

class SelectionMover {
public:
    SelectionMover(SVDrawing* drawing, Point start, bool copying, bool resizing);
    ~SelectionMover();
    SelectionMover(const SelectionMover&) = delete;
    SelectionMover& operator=(const SelectionMover&) = delete;

    OSErr Begin();     // 0, or -108 when there is no picture of the selection
    void Track();      // follows current
    void Finish();     // only after Begin gave 0
    OSErr DrawBondFeedback(VwPort* port);

    Point current{};
    const Point& Start() const { return start_; }
    bool Copying() const { return copying_; }
    double Factor() const { return factor_; }
    int16_t Axis() const { return axis_; }
    const Rect& Feedback() const { return feedback_; }
    const Rect& Tracking() const { return tracking_; }
    // The scale shown beside a resized picture: "150.0%".
    std::string ScaleLabel() const;

private:
    Rect AllowedArea(bool moving) const;
    // The drawing the selection is dropped into at the current point (a table cell's, or its own)
    // and the drop point in that drawing's units.
    SVDrawing* DropTarget(DPoint& dropPoint) const;
    void ScrollStartIntoView();
    void ShowInfo();
    void ShowSelectionPicture();
    void DrawScaleLabel();

    SVDrawing* drawing_;
    Document* document_;
    SvSelection* selection_ = nullptr;
    SVObjectSet rigid_, stretched_, moving_, redrawn_, background_;
    double maxFactor_ = 1.0, factor_ = 1.0;
    Point start_{}, anchor_{}, handle_{};
    Rect allowed_{}, feedback_{}, initial_{}, tracking_{}, limits_{}, shown_{}, redrawnArea_{}, frame_{};
    SVObject* lone_ = nullptr;
    int16_t width_ = 0, height_ = 0, axis_ = 0;
    bool resizing_ = false, copying_ = false, startedAsCopy_ = false, cursorHidden_ = false;
    std::unique_ptr<SVDragBuffer> buffer_;
    std::unique_ptr<SelectionImage> image_;
};

// A drag that polls the mouse until the button goes up (the resize handle, and the move of the
// selection where no drag and drop between windows is available).
void Selection_Drag(SVDrawing* drawing, Point start, bool copy, bool resizing);
// The drag of the selection: -128 when the document may not change, else 0.
OSErr Selection_DragDrop(SVDrawing* drawing, Point start, bool copy);
// The tracking of a drag of the selection through OLE while the pointer is over its own window:
// the mover (value) follows the point, and goes back to its start when the pointer leaves.
void Selection_DragFeedback(void* value, const Point* point);
// Nudges the selection with an arrow key (28 left, 29 right, 30 up, 31 down) while it is held: a
// pixel a step (ten with Alt), the second step 24 ticks after the key went down, then every 3
// ticks; one Move when the key comes up. Another key: key - 28, nothing done.
int32_t Selection_Nudge(SVDrawing* drawing, int32_t key, bool alt, uint32_t keyDownTick);
// Duplicates the selected objects into the target drawing displaced by to - from; into another
// drawing without copy they move there.
void Selection_CopyTo(SvSelection& selection, const DPoint& from, const DPoint& to, SVDrawing* target, bool copy);
void Selection_SavePartSelections(SavedPartSelections& saved, SVDrawing* drawing);
void Selection_RestorePartSelections(SavedPartSelections& saved, SVDrawing* drawing);

// The selection tool's drags go to the mover.
void SelectionMover_Install();
