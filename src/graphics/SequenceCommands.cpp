#include "graphics/SequenceCommands.h"

#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/ViewTransform.h"
#include "framework/Port.h"
#include "graphics/Sequences.h"
#include "graphics/SVSequence.h"
#include "graphics/WordLink.h"
#include "framework/Dialog.h"
#include "graphics/portable/SequenceText.h"
#include "ole/GuidText.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"

namespace {

// Horizontally the middle of the selection's bounds (all objects without a selection),
// vertically two label sizes below them, or at their bottom when that is out of view.
DPoint SequencePoint(SVDrawing& drawing, bool& hadSelection) {
    SvSelection* user = Drawing_UserSelection(&drawing, true);
    hadSelection = user && user->CountMembers() > 0;
    SvSelection* around = hadSelection ? static_cast<SvSelection*>(user) : Drawing_AllObjects(&drawing, true);
    const DRect bounds = around ? around->Bounds() : DRect{};
    DPoint point{bounds.bottom + 2 * drawing.Setting(SVSettingId::LabelSize).doubleValue,
                 (bounds.left + bounds.right) / 2};
    if (VwPort* port = drawing.Port(); port && drawing.View()) {
        Rect portRect{};
        Port_GetPortRect(port, portRect);
        if (point.y > View_PixelRectToDoc(*drawing.View(), portRect).bottom) point.y = bounds.bottom;
    }
    return point;
}

// The whole window is redrawn, and the document counts as changed.
void InvalidateWindow(Document* document) {
    if (!document || !document->Port()) return;
    Rect portRect{};
    document->InvalidateRect(Port_GetPortRect(document->Port(), portRect));
}

OSErr SequenceCommand(Document* document, CommandId id) {
    if (!document || !document->CurrentDrawing()) return noErr;
    const bool changes = id == kCmdInsertSequenceNumber || id == kCmdInsertCrossReference;
    if (changes && !Document_CanChange(document)) return noErr;
    try {
        switch (id) {
        case kCmdInsertSequenceNumber: Sequences_InsertSequenceNumber(document->CurrentDrawing(), nullptr); break;
        case kCmdInsertCrossReference: Sequences_InsertCrossReference(document->CurrentDrawing(), nullptr); break;
        case kCmdGoBack: WordLink_GoBack(document->CurrentDrawing()); break;
        case kCmdGoForward: WordLink_GoForward(document->CurrentDrawing()); break;
        default: break;
        }
    } catch (const WordLinkError&) {
        // a failing call of the link ends the command; what was done before it stays
    }
    return noErr;
}

// Dialog 12177 "Select one sequence number": the candidates in the sorted list 3066; OK gives the
// one on the chosen line.
class ChooseNumberDialog : public VwDialog {
public:
    explicit ChooseNumberDialog(const std::vector<std::string>& candidates)
        : VwDialog(kDialogChooseNumber), candidates_(candidates) {}
    void InitItems() override {
        VwDialog::InitItems();
        if (HWND list = ItemWindow(kItemNumbers))
            for (const std::string& candidate : candidates_) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(candidate.c_str()));
    }
    bool TryClose(int32_t item) override {
        if (item == kItemOK) {
            HWND list = ItemWindow(kItemNumbers);
            const LRESULT line = list ? SendMessageA(list, LB_GETCURSEL, 0, 0) : LB_ERR;
            if (line == LB_ERR) return false; // a number is to be chosen first
            const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
            std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
            text.resize(std::char_traits<char>::length(text.c_str()));
            chosen = text;
        }
        return VwDialog::TryClose(item);
    }
    std::string chosen;

private:
    static constexpr int32_t kDialogChooseNumber = 12177, kItemNumbers = 3066;
    std::vector<std::string> candidates_;
};

} // namespace

std::vector<Document*> Sequences_LinkedDocuments(Document* document) {
    return WordLink_CollectDocuments(document);
}

std::string Sequences_ChooseNumber(const std::map<std::string, int32_t>& counters) {
    std::vector<std::string> candidates;
    for (const auto& [identifier, counter] : counters)
        if (counter != -1) candidates.push_back(Sequence_FormatNumbered(identifier, counter + 1));
    if (candidates.empty()) return Sequence_FormatNumbered("", 1);
    if (candidates.size() == 1) return candidates.front();
    ChooseNumberDialog dialog(candidates);
    return dialog.RunModal(false, 0) == kItemOK ? dialog.chosen : std::string();
}

SVSequence* Sequences_InsertSequenceNumber(SVDrawing* drawing, const TextStyleRun* run) {
    if (!drawing) return nullptr;
    Document* document = drawing->GetDocument();
    const std::vector<Document*> linked = Sequences_LinkedDocuments(document);
    const auto at = std::find(linked.begin(), linked.end(), document);
    const size_t upTo = at == linked.end() ? linked.size() : static_cast<size_t>(at - linked.begin()) + 1;
    // Counting only: renumbering the documents up to this one would empty their references to
    // sequences of later documents, and nothing renumbers them all again when no number is taken.
    std::map<std::string, int32_t> counters;
    Sequences_CountNumbers(linked, upTo, counters);
    const std::string text = Sequences_ChooseNumber(counters);
    if (text.empty()) return nullptr;

    bool hadSelection = false;
    const DPoint point = SequencePoint(*drawing, hadSelection);
    SVSequence* sequence = Drawing_CreateSequence(drawing, -1);
    if (!sequence) return nullptr;
    sequence->ResetStyleToSettings(point);
    std::vector<TextStyleRun> runs = sequence->StyleRuns();
    if (run)
        runs.front() = *run;
    else
        runs.front().face |= 0x01; // bold
    sequence->SetStyleRuns(runs);
    sequence->SetText(text);
    sequence->SetSequenceIdentifier(Guid_NewText());
    if (hadSelection) sequence->SetSelected(true);
    InvalidateWindow(document);

    counters.clear();
    Sequences_Renumber(linked, 0, linked.size(), counters);
    return sequence;
}

void Sequences_InsertCrossReference(SVDrawing*, const TextStyleRun*) {}

void SequenceCommands_Register() {
    static bool done = false;
    if (done) return;
    done = true;
    for (CommandId id : {kCmdInsertSequenceNumber, kCmdInsertCrossReference, kCmdGoBack, kCmdGoForward})
        if (!CommandHandler_IsRegistered(id))
            (new OSErrCommandHandlerDocCmd(id, SequenceCommand))->SetOwned(true);
}
