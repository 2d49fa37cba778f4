// The selection mover and the drags, nudges and duplicates built on it.
#include "shell/SelectionMover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "clipboard/CopyPaste.h"
#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/DrawPipeline.h"
#include "drawing/Rulers.h"
#include "drawing/SelectionDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/SelectionPress.h"
#include "framework/BitMap.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/TestSeams.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/TickCount.h"
#include "graphics/InnermostDrawing.h"
#include "graphics/SVArrow.h"
#include "graphics/SVTable.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "palettes/toolbars/InfoDisplay.h"
#include "drawing/WindowUpdate.h"
#include "settings/Preferences.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "ole/OleContainerSites.h"
#include "shell/DragDropServing.h"
#include "app/DocumentBinding.h"
#include "text/SVText.h"

namespace {

constexpr int32_t kBeepTicks = 5;
constexpr OSErr kNoImage = -108, kCannotChange = -128;
// Finish stores one of these as the last command, together with the values needed to do the same
// move, copy or resize again.
constexpr int32_t kRepeatDuplicate = 704, kRepeatMove = 705, kRepeatResize = 706;
constexpr uint32_t kFirstRepeatTicks = 24, kRepeatTicks = 3;

Rect Unite(const Rect& a, const Rect& b) {
    // Just the rectangle of four zeros counts as empty. A point is a rectangle without size and
    // still extends the result: {10, 10, 40, 40} with the point v 50, h 80 gives {10, 10, 50, 80}.
    const auto empty = [](const Rect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; };
    if (empty(a)) return b;
    if (empty(b)) return a;
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

Rect PointRect(int32_t v, int32_t h) { return Rect{v, h, v, h}; }

// The clip of one rectangle by another, never turned inside out.
Rect ClipTo(const Rect& r, const Rect& outer) {
    // When the two do not meet, the result is an empty rectangle and not a reversed one: {0, 0,
    // 10, 10} clipped by {20, 20, 30, 30} gives bottom and right of 10, which are then raised to
    // 20.
    Rect c{std::max(r.top, outer.top), std::max(r.left, outer.left), std::min(r.bottom, outer.bottom),
           std::min(r.right, outer.right)};
    c.bottom = std::max(c.bottom, c.top);
    c.right = std::max(c.right, c.left);
    return c;
}

Rect Offset(Rect r, int32_t dv, int32_t dh) {
    r.top += dv, r.bottom += dv, r.left += dh, r.right += dh;
    return r;
}

Rect PageInPixels(const Document& document) { return Document_DocRectToPixels(document, document.DrawingArea()); }

SvLassoedOnly* UserSelection(SVDrawing* drawing) { return drawing ? Drawing_UserSelection(drawing, true) : nullptr; }

// An empty selection and one that holds a tag cannot be duplicated; Selection_Drag then turns a
// copy into a move.
bool CanDuplicate(SvSelection& selection) {
    for (SVObject* object : selection.Members())
        if (object->AsTag()) return false;
    return !selection.Members().empty();
}

SVAtom* LabelOwner(SVObject* object) {
    // Gives null for anything that is not an atom's label, which lets Begin ask it about every
    // object behind the selection.
    const auto* text = dynamic_cast<const SVText*>(object);
    return text && text->IsLabel() ? text->OwnerAtom() : nullptr;
}

int32_t Tolerance() { return Prefs_App().tolerance > 0 ? Prefs_App().tolerance : 3; }

void RedrawWindow(Document* document) {
    if (!document || !document->Port()) return;
    // The frame is marked stale before the update, so that the redraw works it out afresh.
    if (SVDrawing* drawing = document->CurrentDrawing()) drawing->SelectionFrameStale() = true;
    document->InvalidateRect(document->GetDrawingAreaInWindow());
    Document_Update(*document, document->Port());
}

// The moving atoms' positions for one feedback step, put back afterwards.
struct SavedPositions {
    std::vector<std::pair<SVAtom*, DPoint>> atoms;
    // Save must be called before the atom is changed, as it records the position of that moment.
    // The destructor writes the positions back, so the atoms have to outlive this object.
    void Save(SVAtom* atom) { atoms.emplace_back(atom, atom->position); }
    ~SavedPositions() {
        for (auto& [atom, position] : atoms) atom->position = position;
    }
};

} // namespace

bool& ScaleObjects_AtomLabels() {
    // Shared with the scaling code outside the mover. Track sets it from the keys, and the drag
    // functions note its value beforehand and put it back afterwards.
    static bool scale = false;
    return scale;
}

namespace {
SavedPartSelections& Saved() {
    // There is one store for all movers: Begin fills it and Finish empties it, so two movers must
    // not run at the same time.
    static SavedPartSelections saved;
    return saved;
}
} // namespace

// --- The selection's picture ------------------------------------------------------------------

SelectionImage::~SelectionImage() {
    // The image owns its two ports. Make may stop with just one of them created, hence the
    // separate tests.
    if (colour) BitMap_DisposePort(colour);
    if (mask) BitMap_DisposePort(mask);
}

bool SelectionImage::Make(SVDrawing& drawing, SvSelection& selection) {
    Document* document = drawing.GetDocument();
    if (!document || !document->Port() || selection.AllMembers().empty() || !drawing.View()) return false;
    const int32_t t = Tolerance();
    rect = selection.DeviceBoundsWithAttached();
    // The margin is one and a half times the tolerance in whole pixels: a tolerance of 3 gives 3 +
    // 1 = 4 on each side. Track works out the same margin again to correct a scaled picture, so
    // the two must agree.
    Rect_Inflate(rect, t + t / 2);
    if (rect.bottom <= rect.top || rect.right <= rect.left) return false;
    colour = BitMap_NewPort(document->Port(), 0, rect);
    mask = BitMap_NewPort(document->Port(), 1, rect);
    if (!colour || !mask) return false;
    // Taken after the margin is added, so that the drawing clip covers the whole of both ports.
    const DRect clip = View_PixelRectToDoc(*drawing.View(), rect);
    SvSelectionDrawing members(selection);
    colour->SetForeIndex(3);
    Drawing_DrawObjects(&drawing, colour, nullptr, members, &clip, nullptr, 0);
    // The second pass draws the same objects with the same clip into the one-bit port. It lies
    // pixel for pixel over the coloured one and tells BitMap_CopyMask which pixels belong to the
    // selection.
    mask->SetForeIndex(0);
    Drawing_DrawObjects(&drawing, mask, nullptr, members, &clip, nullptr, 1);
    return true;
}

// --- The mover --------------------------------------------------------------------------------

SelectionMover::SelectionMover(SVDrawing* drawing, Point start, bool copying, bool resizing)
    : drawing_(drawing), document_(drawing ? drawing->GetDocument() : nullptr), start_(start),
      resizing_(resizing), copying_(copying), startedAsCopy_(copying) {}

SelectionMover::~SelectionMover() {
    // Covers a mover that hid the cursor and ends without Finish, as when Begin fails on its
    // buffer. Finish clears the flag, so the cursor is not shown twice.
    if (cursorHidden_) Cursor_Show();
}

Rect SelectionMover::AllowedArea(bool moving) const {
    // The result limits the pointer and not the frame, so each frame limit is shifted by the
    // distance from the frame's edge to the start point. With the area's top at 20, the frame's
    // top at 50 and the start at 60, the pointer may go up to 30, where the frame's top reaches
    // 20.
    Rect area = document_->GetDrawingAreaInWindow();
    if (!moving) return area;
    // The selection frame may not leave the visible area, unless it reaches beyond it already:
    // then it may go on towards the page's edge, never beyond.
    const Rect E = PageInPixels(*document_);
    const Rect& fr = frame_;
    Rect a;
    a.top = fr.top > area.top ? area.top + (start_.v - fr.top) : std::max(E.top + (start_.v - fr.top), area.top);
    a.left = fr.left > area.left ? area.left + (start_.h - fr.left)
                                 : std::max(E.left + (start_.h - fr.left), area.left);
    // Bottom and right are one past the last allowed position; Track takes the 1 off again when it
    // clamps.
    a.bottom = (fr.bottom < area.bottom ? area.bottom + (start_.v - fr.bottom)
                                        : std::min(E.bottom + (start_.v - fr.bottom), area.bottom)) + 1;
    a.right = (fr.right < area.right ? area.right + (start_.h - fr.right)
                                     : std::min(E.right + (start_.h - fr.right), area.right)) + 1;
    // Limits that leave no room give way to the whole visible area.
    if (a.right <= a.left || a.bottom <= a.top) return area;
    return a;
}

// The steps depend on each other: the picture gives the rectangles, those give the frame and
// limits, and the bond sets must be known before the buffer is told what stays behind. A result
// other than 0 means that no drag may follow.
OSErr SelectionMover::Begin() {
    selection_ = UserSelection(drawing_);
    image_ = std::make_unique<SelectionImage>();
    if (!document_ || !selection_ || !image_->Make(*drawing_, *selection_)) {
        Sound_SysBeep(kBeepTicks);
        return kNoImage;
    }
    // Objects selected in part are selected whole while the drag lasts; Finish puts the parts
    // back.
    Selection_SavePartSelections(Saved(), drawing_);
    const SVViewTransform& view = *drawing_->View();
    if (resizing_) {
        copying_ = false;
        // A lone labelled atom or a lone orbital is resized about a point of its own, kept in
        // pixels as the anchor. Other selections grow from their top left corner.
        if (SVAtom* atom = selection_->SingleLabeledAtom()) {
            lone_ = atom;
            anchor_ = Point{View_DocToPixelY(view, atom->position.y), View_DocToPixelX(view, atom->position.x)};
        } else if (auto* orbital = dynamic_cast<SVArrow*>(selection_->SingleOrbital())) {
            lone_ = orbital;
            anchor_ = Point{View_DocToPixelY(view, orbital->second.y), View_DocToPixelX(view, orbital->second.x)};
        }
    }
    const Rect page = PageInPixels(*document_);
    // The picture may reach beyond the page; tracking starts from the part that lies on it.
    initial_ = ClipTo(image_->rect, page);
    tracking_ = limits_ = feedback_ = initial_;
    // The frame is the selection's own bounds plus one pixel, without the picture's wider margin.
    // AllowedArea and the bond feedback measure from it.
    frame_ = selection_->DeviceBoundsWithAttached();
    Rect_Inflate(frame_, 1);
    width_ = static_cast<int16_t>(initial_.right - initial_.left);
    height_ = static_cast<int16_t>(initial_.bottom - initial_.top);
    // The largest scale that still fits on the page, taken from the tighter direction. With 400
    // pixels from the left edge to the page's right and a width of 200 that is 2.0; with 300 down
    // and a height of 200 it is 1.5, so 1.5 holds. A side without extent counts as 1.0.
    maxFactor_ = std::min(width_ > 0 ? double(page.right - initial_.left) / width_ : 1.0,
                          height_ > 0 ? double(page.bottom - initial_.top) / height_ : 1.0);
    factor_ = 1.0;
    // Needs frame_ and start_, so it comes after both are set.
    allowed_ = AllowedArea(!resizing_);
    handle_ = start_;
    if (!resizing_) {
        Cursor_Hide();
        cursorHidden_ = true;
    }
    if (!lone_) {
        // The split tells bonds that travel unchanged from bonds with an end that stays. The
        // picture cannot show the stretched ones rightly, nor rigid ones that are not selected, so
        // both kinds go into redrawn_ and are drawn anew at each step.
        const TransformSplit split = Selection_SplitForTransform(*selection_);
        rigid_ = split.rigid, stretched_ = split.stretched, moving_ = split.moving;
        const SVObjectSet& selectedBonds = selection_->SelectedBonds();
        for (SVObject* bond : rigid_)
            if (!selectedBonds.count(bond)) redrawn_.insert(bond);
        redrawn_.insert(stretched_.begin(), stretched_.end());
        for (SVObject* bond : redrawn_) redrawnArea_ = Unite(redrawnArea_, bond->GetPixelBounds());
        if (!redrawn_.empty()) document_->InvalidateRect(redrawnArea_);
    }
    buffer_ = std::make_unique<SVDragBuffer>(document_);
    if (!buffer_->IsValid()) {
        buffer_.reset();
        return kNoImage;
    }
    if (!copying_) {
        if (!selection_->IsEverything()) {
            // The area to rebuild without the selection is the frame, with the bonds that are
            // drawn separately.
            Rect B = redrawn_.empty() ? frame_ : Unite(frame_, redrawnArea_);
            SvObjectsIntersectingRect behind(drawing_, View_PixelRectToDoc(view, B), false);
            const SVObjectSet& members = selection_->AllMembers();
            for (SVObject* object : behind.Members()) {
                // Labels of moving atoms travel with the picture; everything else stays behind.
                SVAtom* owner = LabelOwner(object);
                if (!members.count(object) && !redrawn_.count(object) && !(owner && moving_.count(owner)))
                    background_.insert(object);
            }
            // The buffer gets the objects that stay, so the places left by the selection show what
            // lies behind it. A duplicate skips all this, because the originals remain visible.
            buffer_->SetRect(B);
            buffer_->SetRedrawSet(background_);
        } else {
            // With everything selected nothing stays behind, so no objects are looked up and the
            // visible part of the page serves as the area.
            Rect whole = page;
            Rect_Inflate(whole, -1);
            buffer_->SetRect(ClipTo(Drag_DrawingRect(*document_), whole));
        }
        ScrollStartIntoView();
    }
    if (resizing_) Info_ShowScale(1.0);
    buffer_->Draw(copying_);
    if (const DocWindowFields* f = Document_WindowFields(document_); f && f->rulers) {
        std::fill(std::begin(Document_WindowFields(document_)->selectionMarks),
                  std::end(Document_WindowFields(document_)->selectionMarks), -1);
        Document_TrackSelectionMarks(*document_, feedback_);
    }
    // shown_ remembers what the last step put on the screen, so that the next one can cover it.
    shown_ = feedback_;
    current = start_;
    return 0;
}

// A move whose start lies outside the visible drawing area (a nudge of a selection partly out of
// view) first scrolls the start into view, and the buffer shows the window as it is then.
void SelectionMover::ScrollStartIntoView() {
    const Rect area = document_->GetDrawingAreaInWindow();
    // Bottom and right lie outside the area, so a start exactly on them scrolls too.
    if (start_.v >= area.top && start_.v < area.bottom && start_.h >= area.left && start_.h < area.right) return;
    Point p = start_;
    if (!Drag_AutoScroll(p, PointRect(p.v, p.h), nullptr, true, *selection_)) return;
    // The scroll has changed what the window shows, so the buffer is rebuilt from the background
    // up: drawing first, then the picture, then the bonds.
    buffer_->Draw(copying_);
    ShowSelectionPicture();
    for (SVObject* bond : redrawn_) {
        bond->MarkChanged();
        Drag_RenderObject(bond, buffer_->Port());
    }
    buffer_->Show(Drag_DrawingRect(*document_));
}

// The info palette follows the drag: the scale of a resize, or the pointer, the movement and the
// moved selection's bounds.
void SelectionMover::ShowInfo() {
    if (resizing_) {
        Info_ShowScale(factor_);
        return;
    }
    const SVViewTransform& view = *drawing_->View();
    // The second point lies as far beyond the pointer as the pointer lies from the start: from 100
    // to 130 it is 2 * 130 - 100 = 160. The line from the pointer to it therefore has the length
    // and angle of the movement.
    const InfoLine line{DPoint{View_PixelToDocY(view, current.v), View_PixelToDocX(view, current.h)},
                        DPoint{View_PixelToDocY(view, 2 * current.v - start_.v),
                               View_PixelToDocX(view, 2 * current.h - start_.h)}};
    DRect bounds = selection_->Bounds();
    // The selection itself has not moved yet, so its bounds are shifted by the pixel distance
    // times the document units per pixel.
    const double dy = (current.v - start_.v) * view.scale, dx = (current.h - start_.h) * view.scale;
    bounds.top += dy, bounds.bottom += dy, bounds.left += dx, bounds.right += dx;
    Info_Show(line, line, bounds, InfoShow::Pointer | InfoShow::Movement | InfoShow::Angle | InfoShow::Distance, false);
}

void SelectionMover::ShowSelectionPicture() {
    VwPort* port = buffer_->Port();
    // The source is the picture's own rectangle and the target is feedback_, so a resize stretches
    // the picture while a move merely shifts it.
    BitMap_CopyMask(image_->colour, image_->mask, port, image_->rect, image_->rect, feedback_);
}

std::string SelectionMover::ScaleLabel() const {
    char text[32];
    // A factor of 1.25 reads "125.0%".
    std::snprintf(text, sizeof text, "%.1f%%", factor_ * 100.0);
    return text;
}

void SelectionMover::DrawScaleLabel() {
    VwPort* port = buffer_->Port();
    Port_SetFontRecord(port, Font_GetSystemFont());
    port->SetForeIndex(3);
    const int32_t c = static_cast<int32_t>(Port_GetFontCapHeight(port));
    const std::string label = ScaleLabel();
    const char* text = label.c_str();
    port->MoveTo(feedback_.right + c, feedback_.bottom + c);
    port->DrawString(text);
    // The label is added to the feedback rectangle so that it is shown now and wiped at the next
    // step. It does not pile up, since a resize works out all four sides from initial_ each time.
    feedback_ = Unite(feedback_, PointRect(feedback_.bottom + c, feedback_.right + c + Port_StringWidth(port, text)));
    port->SetForeIndex(0);
}

void SelectionMover::Track() {
    if (!buffer_) return;
    // 1 keeps the drag horizontal, -1 vertical and 0 leaves it free. With Shift the longer way
    // wins: 12 across and 5 down gives 1, and equal distances give -1.
    axis_ = 0;
    if (Event_IsKeyDown(kMacShiftKey))
        axis_ = std::abs(current.h - start_.h) > std::abs(current.v - start_.v) ? 1 : -1;
    const Rect E = PageInPixels(*document_);
    if (resizing_) {
        if (axis_ == 1) {
            ScaleObjects_AtomLabels() = false;
            // The width stays at 4 pixels or more and ends at the page's edge.
            current.h = current.h > E.right ? E.right : std::max(current.h, tracking_.left + 4);
            // The scale compares the pointer's distance from the fixed left edge with the distance
            // at the start: with the left at 100, a start at 300 and the pointer at 400 it is 300
            // / 200 = 1.5. A start on the edge itself would divide by zero and gives 1.0.
            factor_ = start_.h != tracking_.left ? double(current.h - tracking_.left) / (start_.h - tracking_.left) : 1.0;
            current.v = limits_.bottom;
        } else if (axis_ == -1) {
            ScaleObjects_AtomLabels() = false;
            current.v = current.v > E.bottom ? E.bottom : std::max(current.v, tracking_.top + 4);
            factor_ = start_.v != tracking_.top ? double(current.v - tracking_.top) / (start_.v - tracking_.top) : 1.0;
            current.h = limits_.right;
        } else {
            // Control reverses the rule. Labels scale with Control held for an ordinary selection,
            // and without it for a lone atom or orbital.
            ScaleObjects_AtomLabels() = Event_IsKeyDown(kMacControlKey) != (lone_ != nullptr);
            if (height_ > width_)
                factor_ = start_.v != tracking_.top ? double(current.v - tracking_.top) / (start_.v - tracking_.top) : 1.0;
            else
                factor_ = start_.h != tracking_.left ? double(current.h - tracking_.left) / (start_.h - tracking_.left) : 1.0;
            // The upper bound is raised to 0.125 if it is smaller, because std::clamp needs its
            // bounds in order.
            factor_ = std::clamp(factor_, 0.125, std::max(maxFactor_, 0.125));
            // The pointer is moved to the corner of the evenly scaled rectangle, so the shorter
            // side follows the longer one.
            current = Point{static_cast<int32_t>(tracking_.top + height_ * factor_),
                            static_cast<int32_t>(tracking_.left + width_ * factor_)};
        }
        // Rounded to thousandths, the precision of the label: 1.23456 becomes 1235 and then 1.235,
        // shown as 123.5%. The same factor is used when the drag ends.
        factor_ = std::trunc(factor_ * 1000 + 0.5) * 0.001;
    } else if (axis_ == 1) {
        current.v = start_.v;
    } else if (axis_ == -1) {
        current.h = start_.h;
    }
    // What auto-scroll keeps in view: the pointer's corner in a resize, the shifted picture in a
    // move.
    const Rect F = resizing_ ? PointRect(current.v, current.h)
                             : Offset(feedback_, current.v - handle_.v, current.h - handle_.h);
    allowed_ = AllowedArea(!resizing_);
    if (selection_) {
        Point p = current;
        // After a scroll the whole visible drawing has changed, not just the place of the picture.
        if (Drag_AutoScroll(p, F, nullptr, false, *selection_)) shown_ = Drag_DrawingRect(*document_);
    }
    if (resizing_ && axis_ == 0) {
        // An even scale is limited through the factor and not by clamping the corner, which would
        // spoil the proportions.
        if (width_ > 0) factor_ = std::min(factor_, double(allowed_.right - tracking_.left) / width_);
        if (height_ > 0) factor_ = std::min(factor_, double(allowed_.bottom - tracking_.top) / height_);
        current = Point{static_cast<int32_t>(tracking_.top + height_ * factor_),
                        static_cast<int32_t>(tracking_.left + width_ * factor_)};
    } else {
        // The upper limit is kept from falling below the lower one, as std::clamp requires.
        current.v = std::clamp(current.v, allowed_.top, std::max(allowed_.top, allowed_.bottom - 1));
        current.h = std::clamp(current.h, allowed_.left, std::max(allowed_.left, allowed_.right - 1));
    }
    // handle_ is the position of the last step drawn, so standing still costs no redraw.
    if (current.v == handle_.v && current.h == handle_.h) return;
    if (resizing_) {
        if (lone_) {
            if (axis_ != 1) {
                // Each side moves away from the anchor by the factor: a top at 90 with the anchor
                // at 100 and a factor of 2 goes to (90 - 100) * 2 + 100 = 80.
                feedback_.top = static_cast<int32_t>((initial_.top - anchor_.v) * factor_ + anchor_.v);
                feedback_.bottom = static_cast<int32_t>((initial_.bottom - anchor_.v) * factor_ + anchor_.v);
            } else {
                feedback_.top = initial_.top, feedback_.bottom = initial_.bottom;
            }
            if (axis_ != -1) {
                feedback_.left = static_cast<int32_t>((initial_.left - anchor_.h) * factor_ + anchor_.h);
                feedback_.right = static_cast<int32_t>((initial_.right - anchor_.h) * factor_ + anchor_.h);
            } else {
                feedback_.left = initial_.left, feedback_.right = initial_.right;
            }
        } else {
            const int32_t t = Tolerance();
            const int32_t e = t + t / 2;
            // Scaling the picture scales its margin too, and g is the excess to take off. With a
            // margin of 4 and a factor of 2, g is 4: a left edge of 96 goes to 92, and the doubled
            // margin of 8 leaves the objects starting at 100 as before.
            const auto g = static_cast<int16_t>(std::trunc(e * factor_ - e));
            if (axis_ != 1) {
                feedback_.top = initial_.top - g;
                feedback_.bottom = static_cast<int32_t>((initial_.bottom - initial_.top) * factor_ + initial_.top - g);
            } else {
                feedback_.top = initial_.top, feedback_.bottom = initial_.bottom;
            }
            if (axis_ != -1) {
                feedback_.left = initial_.left - g;
                feedback_.right = static_cast<int32_t>((initial_.right - initial_.left) * factor_ + initial_.left - g);
            } else {
                feedback_.left = initial_.left, feedback_.right = initial_.right;
            }
        }
        // The top and left stay where they were, which is what the factors above are measured
        // from.
        tracking_.bottom = current.v;
        tracking_.right = current.h;
    } else {
        feedback_ = Offset(feedback_, current.v - handle_.v, current.h - handle_.h);
        tracking_ = Offset(tracking_, current.v - handle_.v, current.h - handle_.h);
    }
    if (const DocWindowFields* f = Document_WindowFields(document_); f && f->rulers)
        Document_TrackSelectionMarks(*document_, feedback_);
    // Control switches a plain drag between moving and duplicating while the button is down.
    if (!startedAsCopy_ && !resizing_ && Event_IsKeyDown(kMacControlKey) != copying_ && Event_Button() &&
        selection_ && CanDuplicate(*selection_)) {
        // The original place and its bonds must be redrawn when the mode changes, since the
        // originals now appear or vanish there.
        shown_ = Unite(Unite(shown_, redrawnArea_), initial_);
        copying_ = !copying_;
    }
    // The order matters: background, picture, bonds, then the label on top. shown_ covers the old
    // and new places for this one display and is then cut back to the new place.
    buffer_->Draw(copying_);
    ShowSelectionPicture();
    DrawBondFeedback(buffer_->Port());
    if (resizing_) DrawScaleLabel();
    shown_ = Unite(shown_, feedback_);
    buffer_->Show(shown_);
    shown_ = feedback_;
    if (selection_) ShowInfo();
    handle_ = current;
}

OSErr SelectionMover::DrawBondFeedback(VwPort* port) {
    if (redrawn_.empty()) return 0;
    if (copying_) {
        // A duplicate leaves the original bonds alone, so they are drawn where they are.
        Port_PenMode(port, 0);
        for (SVObject* bond : redrawn_) Drag_RenderObject(bond, port);
        shown_ = Unite(shown_, redrawnArea_);
        return 0;
    }
    const double scale = drawing_->View()->scale;
    const DRect frame = View_PixelRectToDoc(*drawing_->View(), frame_);
    for (SVObject* object : redrawn_) {
        auto* bond = static_cast<SVBond*>(object);
        // The atoms are moved just for this picture, so no undo may be recorded. The positions go
        // back when the loop step ends, before undo is resumed.
        SVUndoSuspender quiet(document_);
        SavedPositions saved;
        for (SVAtom* atom : {bond->atom1, bond->atom2}) {
            if (!atom || !moving_.count(atom)) continue;
            saved.Save(atom);
            if (resizing_) {
                // The atoms are scaled about the frame's top left corner, skipping the direction
                // that Shift holds fixed.
                if (axis_ != 1) atom->position.y = frame.top + (atom->position.y - frame.top) * factor_;
                if (axis_ != -1) atom->position.x = frame.left + (atom->position.x - frame.left) * factor_;
            } else {
                atom->position.y += (current.v - start_.v) * scale;
                atom->position.x += (current.h - start_.h) * scale;
            }
        }
        shown_ = Unite(shown_, bond->GetPixelBounds());
        bond->MarkChanged();
        bond->Invalidate();
        Drag_RenderObject(bond, port);
        shown_ = Unite(shown_, bond->GetPixelBounds());
    }
    // The atoms went back to their places as each step's saved positions ended; the bonds follow.
    for (SVObject* bond : redrawn_) {
        bond->MarkChanged();
        bond->Invalidate();
    }
    return 0;
}

SVDrawing* SelectionMover::DropTarget(DPoint& dropPoint) const {
    // The walk below climbs from a cell to its table and on to the drawing that holds the table,
    // so nested tables are covered. If one of them is itself being moved, the answer is the
    // mover's own drawing and the drop becomes a plain move.
    SVDrawing* target = Drawing_FindTextAt(*drawing_, current, dropPoint, false);
    // A cell of a table that moves with the selection is no place to drop it.
    for (const SVDrawing* inner = target; inner && inner != drawing_;) {
        SVTable* table = Table_OfCell(inner);
        if (!table) break;
        if (selection_->AllMembers().count(table)) return drawing_;
        inner = table->GetDrawing();
    }
    return target;
}

// --- Charge and radical symbols that change atoms -------------------------------------------

namespace {

// A charge or radical symbol and the atom it belonged with before a move (none when it stood
// by no atom).
struct SymbolOwner {
    SVArrow* symbol;
    SVObject* owner;
};

// The group that an object belongs to as a user grouped it: an atom's or bond's is the group
// that holds its structure; none when it is free.
SVObject* UserGroupOf(SVObject* object) {
    if (!object) return nullptr;
    // Atoms and bonds sit inside a fragment, so the search for the group starts from that fragment
    // and not from the atom.
    SVObject* unit = object->Parent() && object->Parent()->IsFragment() ? object->Parent() : object;
    return unit->GetParentGroup();
}

// Before a move: the charge and radical symbols of the drawing of which either the symbol or the
// atom it belongs with moves, but not both, with that atom.
std::vector<SymbolOwner> SymbolsParting(SVDrawing& drawing, const SVObjectSet& moving) {
    std::vector<SymbolOwner> parting;
    SvAllObjects* all = Drawing_AllObjects(&drawing, true);
    if (!all) return parting;
    all->ForgetAssociations(); // asked afresh: something may have moved since
    // A copy of the set is walked, so the loop does not depend on the selection staying unchanged
    // while owners are looked up.
    for (SVObject* object : SVObjectSet(all->SelectedArrows())) {
        auto* symbol = dynamic_cast<SVArrow*>(object);
        if (!symbol || !(symbol->Flags() & GraphicFlag::ChargeOrElectron)) continue;
        SVObject* owner = all->AttachToNearestFragment(symbol);
        // True when one of the two moves and the other does not. A symbol without an atom counts
        // as if its atom stayed, so it is noted whenever it moves itself.
        if ((moving.count(symbol) != 0) != (owner && moving.count(owner) != 0)) parting.push_back({symbol, owner});
    }
    return parting;
}

// After the move: a symbol that belongs with another atom now joins that atom's group, or no
// group when the atom is free or there is none, with undo, so that it moves with the structure it
// now belongs to and not with the one it left.
void RegroupSymbols(SVDrawing& drawing, const std::vector<SymbolOwner>& parting) {
    if (parting.empty()) return;
    SvAllObjects* all = Drawing_AllObjects(&drawing, true);
    if (!all) return;
    // Owners remembered from before the move would hide the change that is looked for here.
    all->ForgetAssociations();
    for (const SymbolOwner& entry : parting) {
        SVObject* owner = all->AttachToNearestFragment(entry.symbol);
        // A symbol still belonging with the same atom keeps its group, even though the distance
        // changed.
        if (owner == entry.owner) continue;
        SVObject* group = UserGroupOf(owner);
        if (group != entry.symbol->Parent()) entry.symbol->SetParent(group);
    }
    all->ForgetAssociations();
}

} // namespace

// The drag has so far changed pictures only; the document is changed here, from the distance
// between start_ and current. A caller that wants nothing changed sets current back to the start
// first, as Selection_DragDrop does.
void SelectionMover::Finish() {
    const Point d{current.v - start_.v, current.h - start_.h};
    if (!Rect_IsEmpty(redrawnArea_)) document_->InvalidateRect(redrawnArea_);
    if (cursorHidden_) {
        Cursor_Show();
        cursorHidden_ = false;
    }
    if ((d.v != 0 || d.h != 0) && selection_) {
        const SVViewTransform& view = *drawing_->View();
        DPoint dropPoint;
        // unused
        SVDrawing* target = DropTarget(dropPoint);
        BusyCursor busy(1.0);
        // A reference to shared values: what is stored here is what repeating the command will
        // use, so each branch fills in its own set.
        TransformRepeat& repeat = Transform_RepeatValues();
        if (resizing_) {
            repeat.lastCommand = kRepeatResize;
            // The direction that Shift held fixed keeps a factor of 1.0.
            repeat.horizontal = axis_ == -1 ? 1.0 : factor_;
            repeat.vertical = axis_ == 1 ? 1.0 : factor_;
            // A lone labelled atom grows about its own position, as its picture did.
            if (axis_ == 0 && lone_ && lone_ == selection_->SingleLabeledAtom()) repeat.vertical = 0.0;
            Objects_ScaleSelection(*selection_, repeat.horizontal, repeat.vertical, false);
            tracking_ = Unite(feedback_, initial_);
        } else if (copying_ || target != drawing_) {
            repeat.lastCommand = kRepeatDuplicate;
            repeat.source = drawing_;
            repeat.from = DPoint{View_PixelToDocY(view, start_.v), View_PixelToDocX(view, start_.h)};
            // In another drawing the drop point that DropTarget filled in is used, not the pointer
            // converted with this drawing's view.
            repeat.to = target != drawing_ ? dropPoint
                                           : DPoint{View_PixelToDocY(view, current.v), View_PixelToDocX(view, current.h)};
            repeat.target = target;
            repeat.copy = copying_;
            // With copying_ false this is a move into another drawing, and Selection_CopyTo
            // deletes the originals.
            Selection_CopyTo(*selection_, repeat.from, repeat.to, target, copying_);
            tracking_ = feedback_;
        } else {
            repeat.lastCommand = kRepeatMove;
            // Pixels times document units per pixel: 30 pixels at a scale of 0.5 are 15 units.
            // Points name the vertical first, whereas Transform_Translate takes the horizontal
            // first.
            repeat.horizontal = d.h * view.scale;
            repeat.vertical = d.v * view.scale;
            InfoBar_ShowGeometry(DPoint{}, DPoint{repeat.vertical, repeat.horizontal});
            document_->SetUndoCode(UndoCode::Move);
            VwTransform t;
            Transform_SetIdentity(t);
            Transform_Translate(t, repeat.horizontal, repeat.vertical);
            // The owners have to be noted before the transform, because they are found by nearness
            // and the move changes that. RegroupSymbols then compares them with the owners found
            // afterwards.
            const std::vector<SymbolOwner> parting = SymbolsParting(*drawing_, selection_->AllMembers());
            Objects_TransformSelection(*selection_, t);
            for (SVObject* object : SVObjectSet(selection_->AllMembers())) object->NoteMoved();
            RegroupSymbols(*drawing_, parting);
            tracking_ = Unite(initial_, feedback_);
        }
        CommandHandler_SetLastCommandId(repeat.lastCommand);
        RedrawWindow(document_);
    } else if (buffer_) {
        // Nothing moved: the window shows the drawing as it was.
        buffer_->Draw(true);
        buffer_->Show(Drag_DrawingRect(*document_));
        RedrawWindow(document_);
    }
    if (!Saved().empty()) {
        // Comes after the change, so objects deleted by it can be recognised and dropped.
        Selection_RestorePartSelections(Saved(), drawing_);
        Saved().clear();
    }
    DocWindow_ShowScrollBars(document_);
    if (const DocWindowFields* f = Document_WindowFields(document_); f && f->rulers)
        Document_TrackSelectionMarks(*document_, Rect{-1, -1, -1, -1});
}

// --- Drags and nudges -------------------------------------------------------------------------

void Selection_Drag(SVDrawing* drawing, Point start, bool copy, bool resizing) {
    SvLassoedOnly* selection = UserSelection(drawing);
    if (!selection) return;
    if (copy && !CanDuplicate(*selection)) copy = false;
    SelectionMover mover(drawing, start, copy, resizing);
    // Noted before tracking starts, since Track overwrites the flag at each resize step. It is put
    // back after Finish, which still needs the value chosen by the keys for its scaling.
    const bool labels = ScaleObjects_AtomLabels();
    if (mover.Begin() != 0) return;
    VwPort* port = drawing->GetDocument()->Port();
    while (Event_StillDown()) {
        Port_GetMouse(port, mover.current);
        mover.Track();
    }
    mover.Finish();
    ScaleObjects_AtomLabels() = labels;
}

OSErr Selection_DragDrop(SVDrawing* drawing, Point start, bool copy) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document || !Document_CanChange(document)) return kCannotChange;
    SvLassoedOnly* selection = UserSelection(drawing);
    if (!selection) return 0;
    // In a document whose content may not be changed, a drag is turned into a copy, so the
    // originals are left alone.
    const bool copying = (copy && CanDuplicate(*selection)) || Document_CheckChangeable(document, nullptr) != 0;
    // Without drag and drop between windows (the window took no drop target, OLE cannot start
    // on this thread, or the input is scripted, which the system's drag loop does not read) the
    // drag stays in its own window.
    const SvDragDropDocument* holder = DragDropHolder_Of(document);
    if (!holder || !holder->Registered() || !Event_SourceIsSystem() || !Ole_EnsureInitialized()) {
        Selection_Drag(drawing, start, copying, false);
        return 0;
    }
    SelectionMover mover(drawing, start, copying, false);
    const bool labels = ScaleObjects_AtomLabels();
    if (mover.Begin() == 0) {
        mover.current = start;
        // Filled in by the drag: true when the drop fell in this same document, where Finish then
        // carries it out.
        bool here = false;
        const OSErr status = DragDropHolder_StartDrag(document, start, Selection_DragFeedback, &mover, here);
        if (status != 0 || !here) {
            // Dropped elsewhere (a copy there) or not at all: nothing changes here.
            mover.current = start;
            if (VwPort* port = document->Port()) Port_InvalRect(port, mover.Tracking());
        }
        mover.Finish();
        ScaleObjects_AtomLabels() = labels;
    }
    return 0;
}

void Selection_DragFeedback(void* value, const Point* point) {
    auto* mover = static_cast<SelectionMover*>(value);
    // Without a point the picture goes back to the start. The untyped value must be the mover that
    // was handed to DragDropHolder_StartDrag.
    mover->current = point ? *point : mover->Start();
    mover->Track();
}

int32_t Selection_Nudge(SVDrawing* drawing, int32_t key, bool alt, uint32_t keyDownTick) {
    // Keys 28 to 31 are left, right, up and down. Others give their distance from 28 and change
    // nothing: 27 gives -1 and 32 gives 4.
    if (key < 28 || key > 31) return key - 28;
    SvLassoedOnly* selection = UserSelection(drawing);
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!selection || !document) return 0;
    SelectionImage probe;
    // The probe supplies the rectangle for the start point, and a selection without a picture
    // leaves here before Begin would beep.
    if (!probe.Make(*drawing, *selection)) return 0;
    const Rect R = ClipTo(probe.rect, PageInPixels(*document));
    // The pretended pointer starts in the middle of the side that faces the direction of travel,
    // so that auto-scroll keeps the leading edge in view.
    Point P{(probe.rect.top + probe.rect.bottom) / 2, (probe.rect.left + probe.rect.right) / 2};
    Point direction{};
    switch (key) {
    case 28: P.h = R.left, direction = Point{0, -1}; break;
    case 29: P.h = R.right, direction = Point{0, 1}; break;
    case 30: P.v = R.top, direction = Point{-1, 0}; break;
    default: P.v = R.bottom, direction = Point{1, 0}; break;
    }
    SelectionMover mover(drawing, P, false, false);
    if (mover.Begin() != 0) return 0;
    // Counted from the key press and not from now, so the time spent in Begin is part of the first
    // wait.
    uint32_t deadline = keyDownTick + kFirstRepeatTicks;
    Point offset{};
    for (;;) {
        const int32_t step = alt ? 10 : 1;
        offset.v += direction.v * step;
        offset.h += direction.h * step;
        // Worked out from the total offset, because Track may have changed current to keep it
        // within the limits.
        mover.current = Point{P.v + offset.v, P.h + offset.h};
        mover.Track();
        for (;;) {
            // Tested after the first step, so even a short tap moves the selection once.
            if (!Event_IsKeyDown(key)) {
                mover.Finish();
                return 0;
            }
            const uint32_t now = Time_TickCount();
            if (now >= deadline) {
                deadline += kRepeatTicks;
                // If drawing took longer than the interval, the missed steps are not made up: a
                // deadline of 103 at tick 110 becomes 106 and is raised to 110.
                if (deadline < now) deadline = now;
                alt = Event_IsKeyDown(kMacOptionKey);
                break;
            }
        }
    }
}

void Selection_CopyTo(SvSelection& selection, const DPoint& from, const DPoint& to, SVDrawing* target, bool copy) {
    SVDrawing* source = selection.GetDrawing();
    Document* document = target ? target->GetDocument() : nullptr;
    if (!source || !document) return;
    if (target == source) InfoBar_ShowGeometry(from, to);
    // The copy is made by writing the selection in the interchange format and reading it into the
    // target, so that both drawings may be the same or different. The new objects arrive at their
    // old positions and are shifted afterwards.
    const std::string data = selection.InterchangeData();
    if (data.empty()) return;
    // Copied now, because the selection is replaced below while the originals are still needed for
    // a move.
    const SVObjectSet members = selection.Members();
    document->ClearNewSelection();
    // The objects present beforehand, by which the new ones are recognised after reading.
    const SVObjectSet before(target->Objects().begin(), target->Objects().end());
    if (Document_ReadSVXBytes(target, data, kReadAdoptBondLength | kReadKeepPositions) != 0) return;
    const std::vector<SVObject*> created = Paste_RecordCreatedObjects(*target, before);
    SVObjectSet moved(created.begin(), created.end());
    // Adds new top-level objects that the list of created ones may lack; the set keeps an object
    // from being shifted twice.
    for (SVObject* object : target->Objects())
        if (!before.count(object)) moved.insert(object);
    VwTransform t;
    Transform_SetIdentity(t);
    Transform_Translate(t, to.x - from.x, to.y - from.y);
    {
        // The temporary selection ends with this block, before the document's own selection is
        // changed.
        SvSetSelection fresh(target, false, moved);
        Objects_TransformSelection(fresh, t);
    }
    document->UnselectAllQuietly();
    document->ApplyNewSelection();
    target->NoteSelectionChanged();
    if (target != source && !copy)
        for (SVObject* object : members)
            if (!object->IsDeleted()) object->Delete();
}

void Selection_SavePartSelections(SavedPartSelections& saved, SVDrawing* drawing) {
    SvLassoedOnly* selection = UserSelection(drawing);
    if (!selection) return;
    // A copy is walked because SetSelected changes the members on the way.
    for (SVObject* object : SVObjectSet(selection->Members())) {
        const SVPartSet& parts = object->SelectedParts();
        // Objects selected whole need no entry; Selection_RestorePartSelections leaves them as
        // they are.
        if (parts.all || parts.parts.empty()) continue;
        for (int32_t part : parts.parts) saved.emplace(object, part);
        object->SetSelected(false);
        object->SelectParts(SVPartSet::AllParts(), true);
    }
    if (!saved.empty()) RedrawWindow(drawing->GetDocument());
}

void Selection_RestorePartSelections(SavedPartSelections& saved, SVDrawing* drawing) {
    for (auto it = saved.begin(); it != saved.end();) {
        SVObject* object = it->first;
        // Objects deleted or no longer selected since the save are dropped first, so nothing is
        // selected again that the drag removed.
        if (object->IsDeleted() || object->SelectedParts().IsEmpty())
            it = saved.erase(it);
        else
            ++it;
    }
    SVObject* last = nullptr;
    for (auto& [object, part] : saved) {
        // Entries of one object follow each other, and it is unselected just at the first of them.
        // Doing so at every entry would lose the parts already put back: with parts 2 and 5, only
        // 5 would remain.
        if (object != last) object->SetSelected(false);
        last = object;
        object->SelectPart(part);
    }
    if (drawing) RedrawWindow(drawing->GetDocument());
}

void SelectionMover_Install() {
    // The press tool reaches the mover through these two entries. A plain drag may leave the
    // window, whereas a scale drag stays in it, and Begin ignores the copy flag for a resize.
    SelectionPressServices& services = Tool_SelectionServices();
    services.dragSelection = [](SVDrawing& drawing, Point where, bool copy) {
        (void)Selection_DragDrop(&drawing, where, copy);
    };
    services.dragScale = [](SVDrawing& drawing, Point where, bool copy) { Selection_Drag(&drawing, where, copy, true); };
}
