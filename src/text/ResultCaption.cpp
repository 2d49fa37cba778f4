// Result captions: the text of a command's answer (a generated name, a converted name) placed
// below a structure, centred and wrapped to the window, and selected.
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "app/ToolState.h"
#include "text/SVText.h"

SVText* Drawing_AddResultCaption(SVDrawing* drawing, const std::string& characters,
                                 const std::vector<TextStyleRun>& runs, DPoint point) {
    SVText* text = Drawing_CreateText(drawing, nullptr, -1);
    if (!text) return nullptr;
    point.y += 2 * drawing->Setting(SVSettingId::LabelSize).doubleValue;
    text->ResetStyleToSettings(point);
    if (!runs.empty()) text->SetStyleRuns(runs);
    drawing->NoteTextStyleStale();
    text->SetJustificationSetting(1);
    Document* document = drawing->GetDocument();
    const double scale = drawing->View() ? drawing->View()->scale : 1.0;
    if (document) {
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
