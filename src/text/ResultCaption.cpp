// Result captions: the text of a command's answer (a generated name, a converted name) placed
// below a structure, centred and wrapped to the window, and selected.
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "app/ToolState.h"
#include "text/SVText.h"

#include <algorithm>

// Builds the caption in a strict sequence: styles first, then the wrap width, then the characters
// and the update that lays them out. Returns null when no text could be created.
SVText* Drawing_AddResultCaption(SVDrawing* drawing, const std::string& characters,
                                 const std::vector<TextStyleRun>& runs, DPoint point) {
    SVText* text = Drawing_CreateText(drawing, nullptr, -1);
    if (!text) return nullptr;
    // Two label sizes of clearance: with a size of 10, a point at y 100 puts the caption at 120.
    point.y += 2 * drawing->Setting(SVSettingId::LabelSize).doubleValue;
    text->ResetStyleToSettings(point);
    if (!runs.empty()) text->SetStyleRuns(runs);
    drawing->NoteTextStyleStale();
    text->SetJustificationSetting(1);
    Document* document = drawing->GetDocument();
    const double scale = drawing->View() ? drawing->View()->scale : 1.0;
    if (document) {
        // The window area and the pick tolerance are subtracted first and the result is scaled to
        // drawing units: 800 wide, tolerance 4 and scale 2 give a wrap width of 1592.
        const Rect area = document->GetDrawingAreaInWindow();
        const double width = (area.right - area.left - SVObject::PickTolerance()) * scale;
        if (width > 0) text->SetWrapWidth(width); // no window: the caption is not wrapped
    }
    text->SetText(characters);
    text->SetSelected(true);
    text->Update();
    text->SetWrapWidth(0.0); // the caption keeps the lines it got
    text->InvalidateView();
    Document_SetTool(document, 6, -1); // the selection tool
    drawing->MarkLayoutStale();
    if (document) document->InvalidateRect(drawing->SelectionFrame());
    return text;
}

namespace {

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool Overlap(const DRect& a, const DRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// Pushes the caption straight down until its box is free of the other captions; its horizontal
// position stays. Atom labels and captions with an empty box are not obstacles.
void ResultCaption_MoveClearOfCaptions(SVText* caption) {
    SVDrawing* drawing = caption ? caption->GetDrawing() : nullptr;
    if (!drawing) return;
    std::vector<DRect> others;
    for (SVObject* object : drawing->KindList(SVObjectKind::Text)) {
        auto* text = dynamic_cast<SVText*>(object);
        if (!text || text == caption || text->IsLabel()) continue;
        DRect box{};
        text->GetBounds(box);
        if (box.right > box.left && box.bottom > box.top) others.push_back(box);
    }
    DRect box{};
    caption->GetBounds(box);
    const double height = box.bottom - box.top;
    const double gap = drawing->Setting(SVSettingId::LabelSize).doubleValue;
    double top = box.top;
    // Each step passes one caption; a caption is passed at most once.
    for (size_t step = 0; step <= others.size(); ++step) {
        const DRect placed{top, box.left, top + height, box.right};
        // For a caption at 100 to 120, others at 90 to 110 and 125 to 140 and a gap of 10, the
        // first pass gives 120, the second 150, and the third finds no overlap.
        double below = top;
        for (const DRect& other : others)
            if (Overlap(placed, other)) below = std::max(below, other.bottom + gap);
        if (below == top) break;
        top = below;
    }
    if (top == box.top) return;
    Document* document = drawing->GetDocument();
    // The pending command's code is saved here and put back after the move, so that the command
    // keeps its own code whatever MoveTo does to it.
    const bool pending = document && document->PendingUndo();
    const int32_t code = pending ? document->UndoCode() : 0;
    caption->InvalidateView();
    caption->MoveTo(DPoint{caption->Position().y + (top - box.top), caption->Position().x});
    caption->InvalidateView();
    if (pending) document->SetUndoCode(code);
    drawing->MarkLayoutStale();
    if (document) document->InvalidateRect(drawing->SelectionFrame());
}
