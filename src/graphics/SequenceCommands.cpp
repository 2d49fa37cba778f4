/*
 * Inserts sequence numbers and references to them, with the dialogs and document commands that
 * belong to this. A command passes through SequenceCommand to an insert function, which asks the
 * user first and creates the object afterwards, so cancelling leaves the drawing as it was. A
 * number and its references are tied by a generated identifier and not by the visible text: it is
 * stored on the sequence, read into the dialog's entries, and handed to the new reference. Numbers
 * run on across the linked documents, so inserting one renumbers them together.
 */
#include "graphics/SequenceCommands.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/ViewTransform.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "ole/OleRef.h"
#include "graphics/Sequences.h"
#include "graphics/SVCrossReference.h"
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
    // Reported back because the caller selects the new object when something was selected before.
    hadSelection = user && user->CountMembers() > 0;
    SvSelection* around = hadSelection ? static_cast<SvSelection*>(user) : Drawing_AllObjects(&drawing, true);
    const DRect bounds = around ? around->Bounds() : DRect{};
    // Bounds that end at 1000 with a label size of 200 put the point at 1400.
    DPoint point{bounds.bottom + 2 * drawing.Setting(SVSettingId::LabelSize).doubleValue,
                 (bounds.left + bounds.right) / 2};
    if (VwPort* port = drawing.Port(); port && drawing.View()) {
        Rect portRect{};
        Port_GetPortRect(port, portRect);
        // The port's rectangle is in pixels and has to be converted before it is compared with the
        // point. Without a port or a view there is no visible area to test, and the point stays
        // where it is.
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
    // The two inserts need a document that may be changed; going back and forward skip this test.
    if (changes && !Document_CanChange(document)) return noErr;
    try {
        switch (id) {
        case kCmdInsertSequenceNumber: Sequences_InsertSequenceNumber(document->CurrentDrawing(), nullptr); break;
        case kCmdInsertCrossReference: Sequences_InsertCrossReference(document->CurrentDrawing(), nullptr); break;
        case kCmdGoBack: WordLink_GoBack(document->CurrentDrawing()); break;
        case kCmdGoForward: WordLink_GoForward(document->CurrentDrawing()); break;
        // Every return of this function is noErr, so a failed link is not reported to the caller
        // as an error.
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
            // One character more for the terminating null. LB_ERR is -1, which the maximum turns
            // into 0, so the buffer has at least one character.
            std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
            // LB_GETTEXTLEN may report more than the real length, so the string is cut at its
            // terminating null.
            text.resize(std::char_traits<char>::length(text.c_str()));
            // The text is the result rather than the line number, because the sorted list has its
            // own order and its lines do not match the positions in candidates_.
            chosen = text;
        }
        return VwDialog::TryClose(item);
    }
    std::string chosen;

private:
    static constexpr int32_t kDialogChooseNumber = 12177, kItemNumbers = 3066;
    std::vector<std::string> candidates_;
};

// The texts and keys of the sequences of a document's current drawing, in creation order.
void ReadSequences(Document* document, std::vector<std::string>& texts, std::vector<std::string>& keys) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return;
    for (SVObject* object : drawing->KindList(SVObjectKind::Sequence)) {
        // Both lists grow together: the text and the key at one position belong to the same
        // sequence, and SequenceDialog::TryClose relies on it.
        const auto* sequence = static_cast<SVSequence*>(object);
        texts.push_back(sequence->Characters());
        keys.push_back(sequence->SequenceIdentifier());
    }
}

// The picture of an embedded object as its data object gives it (a METAFILEPICT block), or none.
HGLOBAL PictureOf(IDispatch* object) {
    OleRef<IDataObject> data;
    if (!object || FAILED(object->QueryInterface(IID_IDataObject, data.OutVoid())) || !data) return nullptr;
    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    STGMEDIUM medium{};
    if (data->GetData(&format, &medium) != S_OK) return nullptr;
    // With no pUnkForRelease the receiver of the medium has to free it, so the handle can be
    // passed on to the caller. Otherwise the provider keeps control of the block; it is released
    // below and the object counts as having no picture.
    if (medium.tymed == TYMED_MFPICT && !medium.pUnkForRelease) return medium.hMetaFilePict;
    ReleaseStgMedium(&medium);
    return nullptr;
}

// Dialog 12176: the linked documents as pictures side by side (list 3061), the sequence texts of
// the chosen one sorted (list 3062); OK only while a text is chosen. The pictures' blocks are
// released with the dialog.
class SequenceDialog : public VwDialog {
public:
    // Holds the handle without freeing it, so moving an entry into the list is harmless; the
    // dialog's destructor does the release.
    struct Entry {
        HGLOBAL picture = nullptr;
        std::vector<std::string> texts, keys;
    };
    SequenceDialog() : VwDialog(kDialogSequences) {}
    ~SequenceDialog() override {
        for (Entry& entry : entries) {
            if (!entry.picture) continue;
            if (auto* record = static_cast<METAFILEPICT*>(GlobalLock(entry.picture))) {
                // The metafile is a separate object that the memory block merely refers to.
                // GlobalFree alone would leak it, and once the block is gone its handle cannot be
                // reached.
                DeleteMetaFile(record->hMF);
                GlobalUnlock(entry.picture);
            }
            GlobalFree(entry.picture);
        }
    }
    void InitItems() override {
        VwDialog::InitItems();
        if (HWND list = ItemWindow(kItemDocuments)) {
            RECT r{};
            GetClientRect(list, &r);
            // Two pictures fit side by side: a list 420 pixels wide gets columns of 200. The
            // minimum of 1 covers a list too narrow for the subtraction.
            SendMessageA(list, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(1L, (r.right - 20) / 2)), 0);
            SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(r.right / 2), 0);
            SendMessageA(list, LB_SETITEMHEIGHT, 0, kPictureLine);
            for (const Entry& entry : entries)
                SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.picture));
        }
        EnableItem(kItemOK, false);
    }
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
            // A change of document refills the second list and disables OK; a change in the second
            // list enables OK once a line is chosen there.
            if (LOWORD(wParam) == kItemDocuments) ShowMarkers();
            if (LOWORD(wParam) == kItemMarkers) EnableItem(kItemOK, Chosen(kItemMarkers) >= 0);
            return TRUE;
        }
        if (message == WM_DRAWITEM && wParam == kItemDocuments) {
            DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return VwDialog::DialogProc(message, wParam, lParam);
    }
    bool TryClose(int32_t item) override {
        if (item == kItemOK) {
            const int32_t document = Chosen(kItemDocuments), marker = Chosen(kItemMarkers);
            // Returning false keeps the dialog open.
            if (document < 0 || marker < 0 || static_cast<size_t>(document) >= entries.size()) return false;
            const Entry& entry = entries[static_cast<size_t>(document)];
            const std::string shown = LineText(kItemMarkers, marker);
            // The sorted list does not keep the order of the entry, so the line is found again by
            // its text and the position found leads to the key. Of equal texts the first is taken.
            const auto at = std::find(entry.texts.begin(), entry.texts.end(), shown);
            if (at == entry.texts.end()) return false;
            const size_t d = static_cast<size_t>(at - entry.texts.begin());
            key = entry.keys[d];
            text = entry.texts[d];
        }
        return VwDialog::TryClose(item);
    }

    // To be filled before RunModal, since InitItems builds the document list from it.
    std::vector<Entry> entries;
    // Set when the dialog closes with OK; after a cancel they are still empty.
    std::string key, text;

private:
    static constexpr int32_t kDialogSequences = 12176, kItemDocuments = 3061, kItemMarkers = 3062;
    static constexpr int32_t kPictureLine = 100;

    // A missing list and a list without a selection both give -1.
    int32_t Chosen(int32_t item) const {
        HWND list = ItemWindow(item);
        const LRESULT line = list ? SendMessageA(list, LB_GETCURSEL, 0, 0) : LB_ERR;
        return line == LB_ERR ? -1 : static_cast<int32_t>(line);
    }
    std::string LineText(int32_t item, int32_t line) const {
        HWND list = ItemWindow(item);
        const LRESULT length = list ? SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0) : LB_ERR;
        if (length == LB_ERR) return "";
        std::string out(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(out.data()));
        // Cut at the terminating null, as the reported length may be larger than the text.
        out.resize(std::char_traits<char>::length(out.c_str()));
        return out;
    }
    void ShowMarkers() {
        HWND markers = ItemWindow(kItemMarkers);
        if (!markers) return;
        SendMessageA(markers, LB_RESETCONTENT, 0, 0);
        const int32_t document = Chosen(kItemDocuments);
        if (document >= 0 && static_cast<size_t>(document) < entries.size())
            for (const std::string& line : entries[static_cast<size_t>(document)].texts)
                SendMessageA(markers, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // Refilling the list has dropped its selection, so OK has to wait for a new choice.
        EnableItem(kItemOK, false);
    }
    // The picture at its size (at most the line's), centred; the chosen line inverted.
    void DrawPicture(const DRAWITEMSTRUCT& draw) {
        // Windows sends the item -1 for an empty list that has the focus; there is no line to draw
        // then.
        if (draw.itemID == static_cast<UINT>(-1)) return;
        RECT r = draw.rcItem;
        if (draw.itemAction & ODA_DRAWENTIRE) {
            auto picture = reinterpret_cast<HGLOBAL>(draw.itemData);
            if (auto* record = picture ? static_cast<METAFILEPICT*>(GlobalLock(picture)) : nullptr) {
                // Pixels per inch: 1440 / 15 twips gives 96. The metafile's extents are in
                // hundredths of a millimetre, 2540 to the inch, so an xExt of 5080 is 192 pixels.
                const double p = std::trunc(1440.0 / Screen_TwipsPerPixel());
                double w = record->xExt * p / 2540, h = record->yExt * p / 2540;
                const double rw = r.right - r.left, rh = r.bottom - r.top;
                if (w > rw || h > rh) {
                    // One factor for both directions keeps the proportions. A picture of 192 x 150
                    // in a line of 96 x 100 gives the larger of 2 and 1.5, so it is drawn at 96 x
                    // 75. Smaller pictures are not enlarged.
                    const double k = std::max(w / rw, h / rh);
                    w /= k;
                    h /= k;
                }
                const int x = r.left + static_cast<int>((rw - w) / 2), y = r.top + static_cast<int>((rh - h) / 2);
                const int saved = SaveDC(draw.hDC);
                // In this mode a metafile that sets its own window extent is stretched to the
                // viewport given here.
                SetMapMode(draw.hDC, MM_ANISOTROPIC);
                SetWindowExtEx(draw.hDC, static_cast<int>(w), static_cast<int>(h), nullptr);
                SetViewportExtEx(draw.hDC, static_cast<int>(w), static_cast<int>(h), nullptr);
                SetViewportOrgEx(draw.hDC, x, y, nullptr);
                PlayMetaFile(draw.hDC, record->hMF);
                // Playing a metafile can leave the mapping and the selected objects changed;
                // InvertRect below needs the pixel coordinates back.
                RestoreDC(draw.hDC, saved);
                GlobalUnlock(picture);
            }
            if (draw.itemState & ODS_SELECTED) InvertRect(draw.hDC, &r);
        } else if (draw.itemAction & ODA_SELECT) {
            // Inverting twice restores the picture, so a change of selection needs no redrawing of
            // the metafile.
            InvertRect(draw.hDC, &r);
        }
    }
};

} // namespace

// Builds the dialog's entries from the objects of the link and then runs it. key and text are
// written only after OK, so on a false result the caller's strings are unchanged.
bool SequenceDialog_Run(Document* document, std::string& key, std::string& text) {
    IWordLink* link = WordLink_AttachFor(document);
    if (!link) return false;
    SequenceDialog dialog;
    LONG count = 0;
    if (FAILED(link->GetObjectCount(&count))) return false;
    for (LONG i = 0; i < count; ++i) {
        OleRef<IDispatch> object;
        // An object that cannot be fetched is left out, and the rest are still offered.
        if (FAILED(link->GetObject(i, object.Out())) || !object) continue;
        Document* linked = WordLink_Host().documentOf ? WordLink_Host().documentOf(object.Get()) : nullptr;
        if (!linked) continue; // another program's object
        SequenceDialog::Entry entry;
        entry.picture = PictureOf(object.Get());
        ReadSequences(linked, entry.texts, entry.keys);
        dialog.entries.push_back(std::move(entry));
    }
    // The entries have to be complete at this point. The pictures are freed when dialog goes out
    // of scope, whatever the result.
    if (dialog.RunModal(false, 0) != kItemOK) return false;
    key = dialog.key;
    text = dialog.text;
    return true;
}

std::vector<Document*> Sequences_LinkedDocuments(Document* document) {
    return WordLink_CollectDocuments(document);
}

std::string Sequences_ChooseNumber(const std::map<std::string, int32_t>& counters) {
    std::vector<std::string> candidates;
    // A counter holds the last number given, so the candidate is one higher: 4 offers number 5.
    // Identifiers whose counter is -1 offer none.
    for (const auto& [identifier, counter] : counters)
        if (counter != -1) candidates.push_back(Sequence_FormatNumbered(identifier, counter + 1));
    if (candidates.empty()) return Sequence_FormatNumbered("", 1);
    // A single candidate leaves nothing to choose, so the dialog is shown from two on. An empty
    // result means that the user cancelled.
    if (candidates.size() == 1) return candidates.front();
    ChooseNumberDialog dialog(candidates);
    return dialog.RunModal(false, 0) == kItemOK ? dialog.chosen : std::string();
}

SVSequence* Sequences_InsertSequenceNumber(SVDrawing* drawing, const TextStyleRun* run) {
    if (!drawing) return nullptr;
    Document* document = drawing->GetDocument();
    const std::vector<Document*> linked = Sequences_LinkedDocuments(document);
    const auto at = std::find(linked.begin(), linked.end(), document);
    // Counting includes the document itself: as the second of three linked documents it has index
    // 1 and upTo is 2. A document that is not in the list counts them all.
    const size_t upTo = at == linked.end() ? linked.size() : static_cast<size_t>(at - linked.begin()) + 1;
    // Counting only: renumbering the documents up to this one would empty their references to
    // sequences of later documents, and nothing renumbers them all again when no number is taken.
    std::map<std::string, int32_t> counters;
    Sequences_CountNumbers(linked, upTo, counters);
    const std::string text = Sequences_ChooseNumber(counters);
    if (text.empty()) return nullptr;

    bool hadSelection = false;
    // Worked out before the sequence exists. Without a selection the position depends on the
    // bounds of the objects in the drawing, and the new one must not be among them.
    const DPoint point = SequencePoint(*drawing, hadSelection);
    SVSequence* sequence = Drawing_CreateSequence(drawing, -1);
    if (!sequence) return nullptr;
    sequence->ResetStyleToSettings(point);
    // front() below needs at least one run, which ResetStyleToSettings is expected to have left.
    std::vector<TextStyleRun> runs = sequence->StyleRuns();
    if (run)
        runs.front() = *run;
    else
        runs.front().face |= 0x01; // bold
    sequence->SetStyleRuns(runs);
    sequence->SetText(text);
    // A fresh identifier lets references find this sequence even after renumbering has changed its
    // text.
    sequence->SetSequenceIdentifier(Guid_NewText());
    if (hadSelection) sequence->SetSelected(true);
    InvalidateWindow(document);

    // The counters still hold the earlier count, so they are emptied before the run over the full
    // list. The text chosen above is provisional, since the new number can shift those after it.
    counters.clear();
    Sequences_Renumber(linked, 0, linked.size(), counters);
    return sequence;
}

SVCrossReference* Sequences_InsertCrossReference(SVDrawing* drawing, const TextStyleRun* run) {
    if (!drawing) return nullptr;
    Document* document = drawing->GetDocument();
    std::string key, text;
    // The dialog comes before the creation, so a cancel leaves no empty reference behind.
    if (!SequenceDialog_Run(document, key, text)) return nullptr;
    SVCrossReference* reference = Drawing_CreateCrossReference(drawing, -1);
    if (!reference) return nullptr;
    // A fixed place in the drawing; unlike a sequence number, the reference does not follow the
    // selection.
    reference->ResetStyleToSettings(DPoint{400, 400});
    std::vector<TextStyleRun> runs = reference->StyleRuns();
    if (run)
        runs.front() = *run;
    else
        runs.front().face |= 0x06; // italic and underlined
    reference->SetStyleRuns(runs);
    reference->SetText(text);
    reference->SetCrossReferenceIdentifier(Guid_NewText());
    // The key of the chosen sequence ties the two together, while the identifier set above belongs
    // to the reference itself.
    reference->SetCrossReferenceSequence(key);
    InvalidateWindow(document);
    return reference; // the next renumbering rewrites its text
}

void SequenceCommands_Register() {
    // Further calls do nothing, so the handlers are not created twice. A command that already has
    // a handler keeps it.
    static bool done = false;
    if (done) return;
    done = true;
    for (CommandId id : {kCmdInsertSequenceNumber, kCmdInsertCrossReference, kCmdGoBack, kCmdGoForward})
        if (!CommandHandler_IsRegistered(id))
            (new OSErrCommandHandlerDocCmd(id, SequenceCommand))->SetOwned(true);
}
