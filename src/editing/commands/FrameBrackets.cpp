// Frames around the selection.
#include "editing/commands/FrameBrackets.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/portable/ViewMath.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/DocumentBinding.h"

namespace {

struct FrameKind {
    uint16_t command;
    int32_t type;
    double widening; // of the frame height on each side
};

constexpr double kBracketWidening = 0.0625;
constexpr double kParenthesisWidening = 0.1339745962155614; // (2 - sqrt 3) / 2

constexpr FrameKind kFrames[] = {
    {896, 39, kBracketWidening},     {897, 41, kParenthesisWidening}, {898, 40, kBracketWidening},
    {899, 42, 0.0},                  {900, 44, 0.0},                  {901, 43, 0.0},
    {902, 45, 0.0},
};

const FrameKind& KindOf(uint16_t command) {
    for (const FrameKind& kind : kFrames)
        if (kind.command == command) return kind;
    return kFrames[0];
}

} // namespace

int32_t Frame_GraphicType(uint16_t command) { return KindOf(command).type; }

void FrameCommand(Document* document, uint16_t command) {
    if (!document || !Document_CanChange(document)) return;
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection || selection->Count() < 1) return;
    SVDrawing* drawing = selection->FirstObjectDrawing();
    if (!drawing) return;
    const FrameKind& kind = KindOf(command);
    SVArrow* frame = Drawing_CreateGraphic(drawing, kind.type, 0);
    if (!frame) return;
    DRect box = Drawing_UserSelection(drawing, true)->Bounds();
    // The halving is done in integers and rounds down: a tolerance of 3 gives 4 and one of 4 gives
    // 6, before the screen scale is applied.
    const int32_t t = SVObject::PickTolerance();
    const double margin = (t + t / 2) * Drawing_ScreenScale();
    box.top -= margin;
    box.left -= margin;
    box.bottom += margin;
    box.right += margin;
    // The height used here already includes the margins. A selection 80 high with a margin of 10
    // counts as 100, so brackets widen by 6.25 on each side and parentheses by about 13.4. Half
    // the line width is added for all frames, rectangles included.
    const double widen = (box.bottom - box.top) * kind.widening + frame->GetLineWidth() / 2;
    box.left -= widen;
    box.right += widen;
    // DPoint takes y before x, so the first point is the bottom right corner and the second the
    // top left.
    frame->first = DPoint{box.bottom, box.right};
    frame->second = DPoint{box.top, box.left};
    frame->Invalidate();
    frame->InvalidateView();
    // The old selection may be cleared only now, after its bounds have been read into the box.
    // Clearing it before selecting the frame leaves the frame selected alone.
    document->UnselectAllQuietly();
    frame->SetSelected(true);
    frame->SplitBracketPair(nullptr, nullptr);
    document->MarkDrawingsLayoutStale();
}
