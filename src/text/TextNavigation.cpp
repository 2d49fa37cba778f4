// Moving the edit between captions laid out in rows and columns: left and up go to the nearest
// text in that direction; right goes to the next text of the row, making a caption where the
// row ends (or the grid has a gap) and wrapping to the next row; down goes to the text below or
// makes one.
#include "text/TextNavigation.h"

#include <cmath>

#include "core/kvRound.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "framework/AppFrame.h"
#include "framework/ToolboxShims.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/portable/TextLayoutCore.h"
#include "text/SVTextLayout.h"

namespace {

constexpr int32_t kNavigationBeepTicks = 5;

// Gathers the captions a move can land on: labels and hidden texts are left out. The order is that
// of the drawing's object list, which decides ties in the searches below.
std::vector<SVText*> Candidates(SVDrawing* drawing) {
    std::vector<SVText*> out;
    for (SVObject* o : drawing->Objects())
        if (auto* t = dynamic_cast<SVText*>(o); t && !t->IsLabel() && t->IsVisible()) out.push_back(t);
    return out;
}

// A drawing without a document gives an empty rectangle, so the searches then rest on their 144
// pixel reach and the zero edges.
Rect Area(SVDrawing* drawing) {
    Document* document = drawing->GetDocument();
    return document ? document->GetDrawingAreaInWindow() : Rect{};
}

void Edit(SVText* text) { Text_BeginEdit(text); }

// A new caption with the layout of the template at the point, edited at once.
void EditNewCaption(SVDrawing* drawing, const SVText* templ, const DPoint& at) {
    SVText* text = Drawing_CreateText(drawing, nullptr, -1);
    if (!text) return;
    Text_CopyLayoutFrom(text, templ, at);
    Edit(text);
}

} // namespace

// The limit starts at the visible area's left edge or 144 pixels left of the box, whichever is
// farther, and tightens to the right edge of each better hit. With the area starting at 0, a box
// at 300 searches back to 0 and a box at 100 back to -44. A caption must end at or before the
// box's left edge, and touching its rows is enough. On equal edges the later object wins.
SVText* Drawing_FindTextLeft(SVDrawing* drawing, const SVText* skip, const Rect& box) {
    int32_t limit = std::min(Area(drawing).left, box.left - 144);
    SVText* best = nullptr;
    for (SVText* t : Candidates(drawing)) {
        if (t == skip) continue;
        const Rect o = t->GetPixelBounds();
        if (o.right <= box.left && o.right >= limit && o.bottom >= box.top && o.top <= box.bottom) best = t, limit = o.right;
    }
    return best;
}

// Mirror of the left search: the smallest left edge at or beyond the box's right edge wins, and a
// null skip excludes nothing.
SVText* Drawing_FindTextRight(SVDrawing* drawing, const SVText* skip, const Rect& box) {
    int32_t limit = std::max(Area(drawing).right, box.right + 144);
    SVText* best = nullptr;
    for (SVText* t : Candidates(drawing)) {
        if (t == skip) continue;
        const Rect o = t->GetPixelBounds();
        if (o.left >= box.right && o.left <= limit && o.bottom >= box.top && o.top <= box.bottom) best = t, limit = o.left;
    }
    return best;
}

SVText* Drawing_FindTextAbove(SVDrawing* drawing, const SVText* skip, const Rect& box) {
    int32_t limit = std::min(Area(drawing).top, box.top - 144);
    SVText* best = nullptr;
    int32_t bestLeft = 0;
    for (SVText* t : Candidates(drawing)) {
        if (t == skip) continue;
        const Rect o = t->GetPixelBounds();
        if (!(o.bottom <= box.top && o.bottom >= limit && o.right >= box.left && o.left <= box.right)) continue;
        // Of captions with the same bottom edge the leftmost wins. The test needs a hit already,
        // because before that the limit is still the search reach and not a caption's edge.
        if (best && o.bottom == limit && o.left > bestLeft) continue;
        best = t, limit = o.bottom, bestLeft = o.left;
    }
    return best;
}

// Unlike the search above, equal top edges are not settled by the left edge: the later object
// wins.
SVText* Drawing_FindTextBelow(SVDrawing* drawing, const SVText* skip, const Rect& box) {
    int32_t limit = std::max(Area(drawing).bottom, box.bottom + 144);
    SVText* best = nullptr;
    for (SVText* t : Candidates(drawing)) {
        if (t == skip) continue;
        const Rect o = t->GetPixelBounds();
        if (o.top >= box.bottom && o.top <= limit && o.right >= box.left && o.left <= box.right) best = t, limit = o.top;
    }
    return best;
}

void Text_CopyLayoutFrom(SVText* text, const SVText* templ, const DPoint& at) {
    // Without template runs the text keeps its own. Otherwise just the first run is taken, and its
    // start is set to 0 so that it covers the text from the first character.
    if (!templ->StyleRuns().empty()) {
        TextStyleRun run = templ->StyleRuns()[0];
        run.start = 0;
        text->SetStyleRuns({run});
    }
    text->SetJustificationSetting(static_cast<int8_t>(templ->JustificationSetting()));
    text->SetWrapWidth(templ->WrapWidth());
    // Labels and captions keep their line height under different setting ids, so the id is chosen
    // separately for the receiving text and for the template.
    const int32_t heightId = text->IsLabel() ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight;
    const int32_t templId = templ->IsLabel() ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight;
    text->SetSetting(heightId, templ->GetSetting(templId));
    SVUndoSuspender quiet(text->GetDocument());
    Text_PlaceAt(text, at);
}

namespace {

// The reference box and the current text for a move right or down: an edit with characters is
// committed and its bounds used; an empty one leaves and its frame is used.
SVText* EndForMove(SVDrawing* drawing, Rect& box) {
    Document* document = drawing->GetDocument();
    SVText* current = document->ActiveText();
    Ter* ter = Document_TextEngine(document);
    // With no edited text the box is left untouched, so callers check for one beforehand.
    if (!current) return nullptr;
    if (ter && ter->HasText()) {
        Drawing_CommitTextEdit(drawing);
        box = current->GetPixelBounds();
        return current;
    }
    // The frame must be read before the commit, since committing an empty text can remove it. The
    // null result tells the caller that there is neither a text to skip nor a template to copy.
    box = ter ? ter->FrameRect() : current->GetPixelBounds();
    Drawing_CommitTextEdit(drawing);
    return nullptr;
}

void EditNextTextRight(SVDrawing* drawing) {
    Document* document = drawing->GetDocument();
    SVText* edited = document->ActiveText();
    if (!edited) return;
    // The position is taken before the edit ends, because the text may not outlive the commit.
    const DPoint p = edited->Position();
    Rect b;
    SVText* c = EndForMove(drawing, b);
    SVText* r = Drawing_FindTextRight(drawing, c, b);
    SVText* u = Drawing_FindTextAbove(drawing, c, b);
    // The text right of the one above shows where the next column of the grid begins.
    SVText* ur = u ? Drawing_FindTextRight(drawing, u, u->GetPixelBounds()) : nullptr;
    if (u && ur) {
        // A text in this row that starts before that column is the next one: with r at 200 and ur
        // at 260, r is edited.
        if (r && r->GetPixelBounds().left < ur->GetPixelBounds().left) return Edit(r);
        // Walks down the column under ur until a text reaches this row. For a row from 100 to 120,
        // a text at 60 to 80 is passed, one at 110 to 130 is edited, and one at 150 to 170 ends
        // the walk. The cell is then a gap and gets a new caption at this row's y and the column's
        // x, even if r lies farther right.
        for (SVText* k = Drawing_FindTextBelow(drawing, c, ur->GetPixelBounds()); k;) {
            const Rect kb = k->GetPixelBounds();
            if (kb.bottom > b.top) {
                if (kb.top <= b.bottom) return Edit(k);
                break;
            }
            k = Drawing_FindTextBelow(drawing, k, kb);
        }
        return EditNewCaption(drawing, ur, DPoint{p.y, ur->Position().x});
    }
    if (r) return Edit(r);
    const SVViewTransform* view = drawing->View();
    const double scale = view ? view->scale : 1.0;
    const double pageWidth = document->DrawingArea().right;
    // A row is extended only from a text that had characters, and only with 40 pixels left before
    // the page edge. With the box ending at 500 and the edge at 540, the new caption starts at
    // 520; with the edge at 539 the move wraps.
    if (c && view && view->DocToPixelX(pageWidth) >= b.right + 40)
        return EditNewCaption(drawing, c, DPoint{p.y, view->PixelRectToDoc(Rect{0, b.right + 20, 0, b.right + 20}).left});
    // Wrapping needs at least one text to the left to find the row's start. Without one it beeps,
    // and the edit has already ended by then.
    SVText* l = Drawing_FindTextLeft(drawing, nullptr, b);
    if (!l) {
        Sound_SysBeep(kNavigationBeepTicks);
        return;
    }
    int32_t bottom = l->GetPixelBounds().bottom;
    // Steps to the first text of the row and keeps the lowest bottom edge met, so that a new row
    // clears the tallest of these texts.
    while (SVText* next = Drawing_FindTextLeft(drawing, l, l->GetPixelBounds())) {
        l = next;
        bottom = std::max(bottom, l->GetPixelBounds().bottom);
    }
    if (SVText* d = Drawing_FindTextBelow(drawing, l, l->GetPixelBounds())) return Edit(d);
    double ascent = 0.0, height = 0.0;
    if (!l->StyleRuns().empty() && Text_Measurer()) {
        TextLayoutInput in;
        in.measurer = Text_Measurer();
        in.twipsPerPixel = App_TwipsPerPixel();
        Text_RunMetrics(in, l->StyleRuns()[0], height, ascent);
    }
    const double lineHeightPixels = kvRound(height / scale);
    // The default place is two line heights below the lowest edge found. Without a run or a
    // measurer the height stays 0 and the edge itself is used.
    double y = (view ? view->PixelRectToDoc(Rect{bottom, 0, bottom, 0}).top : 0) +
               2 * lineHeightPixels * App_TwipsPerPixel();
    // If a row above exists and lies more than the ascent away, its spacing is repeated instead:
    // rows at y 1000 and 1400 put the new one at 1800.
    if (SVText* a = Drawing_FindTextAbove(drawing, l, l->GetPixelBounds()))
        if (l->Position().y - a->Position().y > std::trunc(ascent / scale) * scale) y = 2 * l->Position().y - a->Position().y;
    EditNewCaption(drawing, l, DPoint{y, l->Position().x});
}

void EditNextTextDown(SVDrawing* drawing) {
    Document* document = drawing->GetDocument();
    SVText* edited = document->ActiveText();
    if (!edited) return;
    const DPoint p = edited->Position();
    Rect b;
    SVText* c = EndForMove(drawing, b);
    if (SVText* d = Drawing_FindTextBelow(drawing, c, b)) return Edit(d);
    const SVViewTransform* view = drawing->View();
    // The new box starts 20 pixels below the old one, and the text keeps its distance from the
    // box's top. If the old top is 1000, the position 1180 and the new top 1600, the caption goes
    // to 1780, with x unchanged. An emptied text has no template, so it gets the beep.
    if (c && view && view->DocToPixelY(document->DrawingArea().bottom) >= b.bottom + 40)
        return EditNewCaption(drawing, c, DPoint{view->PixelRectToDoc(Rect{b.bottom + 20, 0, b.bottom + 20, 0}).top + (p.y - view->PixelRectToDoc(Rect{b.top, 0, b.top, 0}).top), p.x});
    Sound_SysBeep(kNavigationBeepTicks);
}

} // namespace

// Left and up only look for existing captions, while right and down may make one. Without an
// edited text nothing happens.
void Drawing_MoveEditToNeighbour(SVDrawing* drawing, int32_t key) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    SVText* edited = document ? document->ActiveText() : nullptr;
    if (!edited) return;
    switch (key) {
    case kTerLeft:
    case kTerUp: {
        // The bounds are read before the commit, which may remove the text. Afterwards the pointer
        // serves as the text to skip only if the drawing still contains it.
        const Rect box = edited->GetPixelBounds();
        Drawing_CommitTextEdit(drawing);
        const bool alive = document->ActiveText() == nullptr && drawing->Contains(edited);
        SVText* next = key == kTerLeft ? Drawing_FindTextLeft(drawing, alive ? edited : nullptr, box)
                                       : Drawing_FindTextAbove(drawing, alive ? edited : nullptr, box);
        if (next)
            Edit(next);
        else
            Sound_SysBeep(kNavigationBeepTicks);
        return;
    }
    case kTerRight: EditNextTextRight(drawing); return;
    case kTerDown: EditNextTextDown(drawing); return;
    default: return;
    }
}
