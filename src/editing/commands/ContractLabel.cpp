// The Contract Label command.
#include "editing/commands/ContractLabel.h"

#include <exception>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/undo/ContractionUndoRecords.h"
#include "framework/Dialog.h"
#include "document/selection/SvSelection.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "text/SVText.h"

namespace {

// Contracts the selected objects into a label and reports any failure as a status.
// ContractLabelCommand wraps Contract, which finds the label text, stores it for LastContractText
// and hands the members to SVText::ContractObjects. The undo group is named whenever Contract
// returns, even with an error status, but not when it throws.
constexpr int16_t kStrContractTitle = 91;
constexpr int16_t kStrContractPrompt = 92;

// Null when no text is selected, which makes Contract prompt for the label instead.
SVText* SelectedText(SvSelection* selection) {
    for (SVObject* object : selection->SelectedTexts())
        if (auto* text = dynamic_cast<SVText*>(object)) return text;
    return nullptr;
}

OSErr Contract(SvSelection* selection) {
    SVText* source = SelectedText(selection);
    const std::string text = source ? source->Characters()
                                    : Dialog_PromptLine(kStrContractTitle, kStrContractPrompt, LastContractText());
    // Stored before the checks below, so the text is remembered even if nothing gets contracted.
    LastContractText() = text;
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    // A copy, so that changes to the selection during the contraction do not alter the set being
    // worked on.
    const SVObjectSet members = selection->Members();
    if (!document || members.empty() || !Document_CanChange(document)) return noErr;
    // Comes before the contraction, while the bounds still cover the objects as they were.
    document->InvalidateRect(View_DocRectToPixels(*drawing->View(), selection->BoundsWithAttached()));
    const OSErr status = SVText::ContractObjects(text, members, true);
    document->UnselectAllQuietly();
    return status;
}

} // namespace

std::string& LastContractText() {
    static std::string text;
    return text;
}

OSErr ContractLabelCommand(SvSelection* selection) {
    if (!selection) return noErr;
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    // A failing step ends the command: the steps after it, naming the undo group among them,
    // do not run.
    try {
        const OSErr status = Contract(selection);
        if (document) document->SetUndoCode(UndoCode::ContractLabel);
        return status;
    } catch (const MacError& error) {
        return error.Status();
    } catch (const std::exception& error) {
        return Err_SetMessageText(error.what());
    } catch (...) {
        return -50;
    }
}
