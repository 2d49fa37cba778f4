/*
 * Turns a selection into the clipboard's structure and text formats, and such data back into
 * objects of a drawing. The format classes gather their data in Produce or Fetch and add objects
 * in Insert, and several also work directly on a stream. The ScrapList functions at the end choose
 * the formats and their order for copy, paste and data objects. The conversions themselves are
 * left to the export, import and older-format functions. Some inserts compare the drawing's
 * objects before and after the read to learn what was added, so that they can move or select it.
 */
#include "clipboard/ScrapFormats.h"

#include "docio/OlderFormatWriting.h"

#include <windows.h>
#include <ole2.h>

#include <cmath>
#include <cstring>
#include <exception>

#include "clipboard/ExportByType.h"
#include "clipboard/portable/ExportOptionsValues.h"
#include "docio/DocumentReading.h"
#include "docio/ImportByType.h"
#include "docio/OlderFormatReading.h"
#include "docio/OlderFormatWriting.h"
#include "clipboard/PictureScrap.h"
#include "docio/PasteCaption.h"
#include "docio/PastePlacement.h"
#include "docio/portable/ContentSniffing.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/FormatTable.h"
#include "framework/portable/Stream.h"
#include "interchange/SVXTags.h"
#include "app/ProgressWindow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "app/Messages.h"
#include "framework/FontManager.h"
#include "text/SVText.h"
#include "text/portable/Ter.h"

namespace {

constexpr int16_t kStrPasting = 25;
const char kClipboardName[] = "<clipboard>";
constexpr int16_t kStrSourceDocument = 38;
// The status of a name no converter can read.
constexpr OSErr kScrapNotUnderstood = 536;

std::string SourceDocumentText() {
    std::string text;
    return Rsrc_GetString(text, kStrSourceDocument);
}

// Exports the selection as the type, appending to out; the output stream before is current
// again afterwards, also when the export throws.
OSErr ExportAs(SvSelection& selection, TypeCode type, std::string& out) {
    VwOutStreamString stream(out);
    return Document_ExportByType(type, &selection, stream, 0, 0);
}

// Reads from the stream's current position to its end: with a length of 100 and a position of 40,
// 60 bytes. A position at or past the end gives an empty string and noErr; comparing the two first
// keeps the unsigned difference from wrapping round.
OSErr ReadStream(VwStream* stream, std::string& out) {
    uint32_t length = 0;
    if (const OSErr status = stream->GetLength(length)) return status;
    uint32_t position = 0;
    stream->GetPosition(position);
    out.assign(length > position ? length - position : 0, '\0');
    return out.empty() ? noErr : stream->Read(out.data(), static_cast<uint32_t>(out.size()));
}

// Nothing to write counts as success and leaves the stream alone.
OSErr WriteStream(VwStream* stream, const std::string& bytes) {
    return bytes.empty() ? noErr : stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A drawing without a document or a port counts as hidden.
bool WindowIsVisible(const SVDrawing& drawing) {
    const Document* document = drawing.GetDocument();
    return document && document->Port() && document->Port()->windowKind != kWindowInvisible;
}

// The progress window of a paste into a visible window.
class PasteProgress {
public:
    // Visibility is asked once and kept in shown_, so that the destructor ends the progress only
    // if it was begun here, even when the window changes meanwhile or the read throws.
    PasteProgress(const SVDrawing& drawing, size_t total) : shown_(WindowIsVisible(drawing)) {
        if (!shown_) return;
        std::string text;
        Rsrc_GetString(text, kStrPasting);
        Progress_Begin(text, static_cast<int32_t>(total), 0);
    }
    ~PasteProgress() {
        if (shown_) Progress_End(noErr);
    }

private:
    bool shown_;
};

// The read calls report only a status, so the new objects are found as the difference from a
// snapshot, which must be taken before the read.
SVObjectSet ObjectsNotIn(const SVDrawing& drawing, const SVObjectSet& before) {
    SVObjectSet added;
    for (SVObject* object : drawing.Objects())
        if (!before.count(object)) added.insert(object);
    return added;
}

// Pasted interchange data lands 10 pixels right and down of its stored place while that is in
// view, else in the middle of the view; a drop or a hidden window leaves it where the read put it.
void MoveBeside(SVDrawing& drawing, const SVObjectSet& added) {
    SvSetSelection set(&drawing, true, added);
    const SVViewTransform& view = *drawing.View();
    Rect moved = view.DocRectToPixels(set.Bounds());
    // The bounds are shifted before the test: what counts is whether the objects will be in view
    // at their new place, not at the stored one.
    moved.left += 10, moved.right += 10, moved.top += 10, moved.bottom += 10;
    const Rect area = drawing.GetDocument()->GetDrawingAreaInWindow();
    // The comparisons are strict, so bounds that only touch the edge of the area count as out of
    // view.
    const bool meets = moved.left < area.right && area.left < moved.right && moved.top < area.bottom &&
                       area.top < moved.bottom;
    int32_t dx = 10, dy = 10;
    if (!meets) {
        // The bounds in moved already include the 10 pixels, which is why 10 is added back. For an
        // area from 0 to 800 and objects stored at 1000 to 1100, moved is 1010 to 1110 and dx is
        // 400 - 1060 + 10 = -650, which takes their centre from 1050 to 400.
        dx = (area.left + area.right) / 2 - (moved.left + moved.right) / 2 + 10;
        dy = (area.top + area.bottom) / 2 - (moved.top + moved.bottom) / 2 + 10;
    }
    // A distance in pixels becomes one in document units as the difference of two converted
    // points, so the view's own origin cancels out. Rect is filled in the order top, left, bottom,
    // right, hence dy before dx.
    const DRect origin = view.PixelRectToDoc(Rect{0, 0, 0, 0});
    const DRect shifted = view.PixelRectToDoc(Rect{static_cast<int16_t>(dy), static_cast<int16_t>(dx),
                                                    static_cast<int16_t>(dy), static_cast<int16_t>(dx)});
    VwTransform t;
    Transform_SetIdentity(t);
    Transform_Translate(t, shifted.left - origin.left, shifted.top - origin.top);
    Document& document = *drawing.GetDocument();
    // The move is part of the paste and is kept out of undo. The ResumeUndo after the loop must
    // stay paired with this call.
    document.SuspendUndo();
    for (SVObject* object : set.OrderedObjects())
        object->Transform(t);
    document.ResumeUndo();
    document.InvalidateRect(view.DocRectToPixels(set.Bounds()));
}

// The pasted objects are moved on by 10 pixels right and down while their first atom would lie
// on an atom of the drawing: a paste of a copy never hides behind the original or an earlier
// paste.
void MoveOffCopies(SVDrawing& drawing, const SVObjectSet& added) {
    // The first new atom in the drawing's atom list stands for the whole paste. A paste without
    // atoms is not moved here.
    const SVAtom* first = nullptr;
    for (SVObject* object : drawing.KindList(SVObjectKind::Atom))
        if (added.count(object)) {
            first = static_cast<const SVAtom*>(object);
            break;
        }
    if (!first) return;
    DPoint step{150, 150}; // 10 pixels of a screen of 96 dots per inch
    if (const SVViewTransform* view = drawing.View()) {
        const DRect origin = view->PixelRectToDoc(Rect{0, 0, 0, 0});
        const DRect ten = view->PixelRectToDoc(Rect{10, 10, 10, 10});
        // DPoint is filled with y first, while Transform_Translate takes x first; mixing them up
        // would swap the axes.
        step = DPoint{ten.top - origin.top, ten.left - origin.left};
    }
    // Two atoms share a place when they are less than half a document unit apart on both axes,
    // which absorbs small rounding differences. New objects are passed over, as the pasted atom
    // would otherwise always find itself.
    const auto occupied = [&](const DPoint& p) {
        for (SVObject* object : drawing.KindList(SVObjectKind::Atom)) {
            if (added.count(object)) continue;
            const DPoint q = static_cast<const SVAtom*>(object)->position;
            if (std::abs(q.x - p.x) < 0.5 && std::abs(q.y - p.y) < 0.5) return true;
        }
        return false;
    };
    int steps = 0;
    // With a step of 150, an original atom at 1000 and an earlier paste at 1150 on both axes, an
    // atom pasted at 1000 finds 0 and 1 steps occupied and stops at 2, so everything moves by 300.
    // After 100 steps the search ends and that distance is used, occupied or not.
    while (steps < 100 && occupied(DPoint{first->position.y + steps * step.y, first->position.x + steps * step.x}))
        ++steps;
    if (steps == 0) return;
    VwTransform t;
    Transform_SetIdentity(t);
    Transform_Translate(t, steps * step.x, steps * step.y);
    Document& document = *drawing.GetDocument();
    document.SuspendUndo();
    SvSetSelection set(&drawing, true, added);
    for (SVObject* object : set.OrderedObjects())
        object->Transform(t);
    document.ResumeUndo();
    if (drawing.View()) document.InvalidateRect(drawing.View()->DocRectToPixels(set.Bounds()));
}

// Pasted interchange data beside its stored place in a visible window; in any window off the
// copies already there. A drop leaves it where the read put it.
void DisplaceNewObjects(SVDrawing& drawing, const SVObjectSet& added) {
    Point drop;
    // Only the answer of Clipboard_GetDropPoint matters here; the point itself is not used.
    if (added.empty() || Clipboard_GetDropPoint(drop)) return;
    // The order matters: MoveOffCopies has to test the place that MoveBeside chose. A second paste
    // of the same data in view is first moved 10 pixels onto the first paste, and then 10 more to
    // clear it.
    if (WindowIsVisible(drawing) && drawing.View()) MoveBeside(drawing, added);
    MoveOffCopies(drawing, added);
}

bool ImportData(SVDrawing* drawing, const std::string& data, TypeCode type, int mode) {
    return Document_ImportStream(drawing, data, kClipboardName, type, true, mode) == noErr;
}

} // namespace

// --- SVIF ----------------------------------------------------------------------------------

bool SvSVXScrapData::IsEnabled() {
    return Prefs_App().putSvxOnClipboard != 0;
}

OSErr SvSVXScrapData::Produce(SvSelection& selection) {
    // Data already held is kept, so this object does not follow a later change of the selection.
    if (HasData()) return noErr;
    data_ = selection.InterchangeData();
    return noErr;
}

bool SvSVXScrapData::Insert(SVDrawing* drawing, int16_t mode) {
    if (!drawing || !HasData()) return false;
    PasteProgress progress(*drawing, data_.size());
    const SVObjectSet before(drawing->Objects().begin(), drawing->Objects().end());
    const OSErr status = Document_ReadSVXBytes(drawing, data_, mode);
    // Taken whatever the status is, so objects added by a read that then failed are displaced and
    // selected too, while the return value still reports the failure.
    const SVObjectSet added = ObjectsNotIn(*drawing, before);
    DisplaceNewObjects(*drawing, added);
    // Done after the displacement, so that the area redrawn is the one where the objects finally
    // lie.
    if (!added.empty() && drawing->View()) {
        SvSetSelection set(drawing, true, added);
        drawing->GetDocument()->InvalidateRect(drawing->View()->DocRectToPixels(set.Bounds()));
    }
    for (SVObject* object : added)
        drawing->GetDocument()->AddToNewSelection(object);
    return status == noErr;
}

OSErr SvSVXScrapData::InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) {
    return Document_ReadSVXStream(drawing, stream, kReadInsert, mode);
}

OSErr SvSVXScrapData::WriteToStream(VwStream* stream, SvSelection& selection) {
    return WriteStream(stream, selection.InterchangeData());
}

// --- STRU ----------------------------------------------------------------------------------

bool SvStructureScrapData::IsEnabled() {
    return Prefs_App().putStructureOnClipboard != 0;
}

// The selection in the older native format. A failed write leaves the format empty, so it is
// neither put nor embedded: no partial data goes out.
OSErr SvStructureScrapData::Produce(SvSelection& selection) {
    // The writer fills a local string, since a failed write may leave part of the data in it; the
    // bytes move to data_ only on success.
    std::string bytes;
    const OSErr status = OlderFormat_WriteSelectionToString(selection, bytes);
    if (status != noErr) return status;
    data_ = std::move(bytes);
    return noErr;
}

bool SvStructureScrapData::TakeComment(int16_t kind, int32_t count, const uint8_t* bytes) {
    // Comments of other kinds are declined. Structure data may be spread over several comments, so
    // data_ is refreshed from the collected bytes after each accepted piece.
    if (kind != 100 || !comments_.Take(count, bytes)) return false;
    data_ = comments_.data;
    return true;
}

bool SvStructureScrapData::Insert(SVDrawing* drawing, int16_t mode) {
    if (!drawing || !HasData()) return false;
    PasteProgress progress(*drawing, data_.size());
    std::string embedded;
    bool interchange = false;
    // Data taken from a picture may carry the interchange form instead.
    if (FindEmbeddedDocument(data_, embedded, interchange) && interchange)
        return Document_ReadSVXBytes(drawing, embedded, mode) == noErr;
    const SVObjectSet before(drawing->Objects().begin(), drawing->Objects().end());
    const OSErr status = OlderFormat_ReadBlock(drawing->GetDocument(), data_.data(), static_cast<uint32_t>(data_.size()),
                                               mode, "", kReconcileNone);
    for (SVObject* object : ObjectsNotIn(*drawing, before)) drawing->GetDocument()->AddToNewSelection(object);
    return status == noErr;
}

OSErr SvStructureScrapData::InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) {
    if (!drawing) return paramErr;
    std::string bytes;
    if (const OSErr status = ReadStream(stream, bytes)) return status;
    return OlderFormat_ReadBlock(drawing->GetDocument(), bytes.data(), static_cast<uint32_t>(bytes.size()), mode, "",
                                 kReconcileNone);
}

// --- NATV ----------------------------------------------------------------------------------

namespace {

// The "Contents" stream of the "Native" storage that the OLE clipboard's data object offers,
// read whole when it is no longer than the cap; empty otherwise.
std::string OleNativeContents() {
    std::string bytes;
    // Registering a name that is already known gives back its existing number, so this finds the
    // format under which other programs offer it. Zero means that the registration failed.
    const UINT format = RegisterClipboardFormatA("Native");
    IDataObject* data = nullptr;
    if (!format || FAILED(OleGetClipboard(&data)) || !data) return bytes;
    FORMATETC asked{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    STGMEDIUM medium{};
    if (SUCCEEDED(data->GetData(&asked, &medium))) {
        IStream* stream = nullptr;
        // The medium's type is checked before pstg is used, because the fields share a union.
        // OpenStream accepts a stream inside a storage only with exclusive sharing.
        if (medium.tymed == TYMED_ISTORAGE && medium.pstg &&
            SUCCEEDED(medium.pstg->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
            STATSTG stat{};
            // The size is compared with the cap before the string is resized, so a huge stream is
            // never allocated for.
            if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart <= kMaxEmbeddedContents) {
                bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
                ULONG read = 0;
                if (bytes.empty() || FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)))
                    read = 0;
                // A short read is cut to the bytes that arrived, and a failed one to nothing, so
                // no zero padding is taken for data.
                bytes.resize(read);
            }
            stream->Release();
        }
        // Frees the storage, so the stream opened from it is released first.
        ReleaseStgMedium(&medium);
    }
    data->Release();
    return bytes;
}

} // namespace

bool SvEmbeddedScrapData::Fetch() {
    // The clipboard is asked once per object, also when it had nothing to offer; later calls
    // repeat the first outcome.
    if (tried_) return HasData();
    tried_ = true;
    std::string contents = OleNativeContents();
    // The storage's contents are taken only when they open with these eight bytes, and then count
    // as interchange data. Anything else, including contents that were empty or over the cap,
    // falls through to the plain clipboard bytes.
    if (contents.size() >= 8 && std::memcmp(contents.data(), "VjSV0100", 8) == 0) {
        data_ = std::move(contents);
        interchange_ = true;
        return true;
    }
    const std::string native = Clipboard_GetData(TypeCode());
    if (native.empty()) return false;
    // Both data_ and interchange_ are set by this call and belong together: Insert picks the
    // reader for data_ by interchange_.
    FindEmbeddedDocument(native, data_, interchange_);
    return HasData();
}

bool SvEmbeddedScrapData::Insert(SVDrawing* drawing, int16_t mode) {
    if (!drawing || !HasData()) return false;
    PasteProgress progress(*drawing, data_.size());
    if (interchange_) return Document_ReadSVXBytes(drawing, data_, mode) == noErr;
    return OlderFormat_ReadBlock(drawing->GetDocument(), data_.data(), static_cast<uint32_t>(data_.size()), mode, "",
                                 kReconcileNone) == noErr;
}

// --- swsD ----------------------------------------------------------------------------------

bool SvSketchScrapData::IsEnabled() {
    return Prefs_App().putIsisSketchOnClipboard != 0;
}

OSErr SvSketchScrapData::Produce(SvSelection& selection) {
    if (HasData()) return noErr;
    return ExportAs(selection, Format_CarriedBy(TypeCode()), data_);
}

bool SvSketchScrapData::Insert(SVDrawing* drawing, int16_t) {
    if (!drawing || !HasData()) return false;
    bool adopt = false;
    // Only an empty drawing can adopt the settings of the source, and only when the user agrees.
    // Without an installed dialog, or with objects already in the drawing, 0 is passed and the
    // data comes in without them.
    if (drawing->CountObjects() == 0) {
        if (auto ask = Docio_ChangeSettingsDialog())
            adopt = ask(drawing->GetDocument()->GetTitle(), SourceDocumentText());
    }
    return ImportData(drawing, data_, Format_CarriedBy(TypeCode()), adopt ? kImportWholeDocument : 0);
}

OSErr SvSketchScrapData::InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t) {
    std::string bytes;
    if (const OSErr status = ReadStream(stream, bytes)) return status;
    // The stream path asks no question: an empty drawing takes the whole document, any other
    // passes 0.
    return Document_ImportStream(drawing, bytes, kClipboardName, Format_CarriedBy(TypeCode()), false,
                                 drawing->CountObjects() == 0 ? kImportWholeDocument : 0);
}

OSErr SvSketchScrapData::WriteToStream(VwStream* stream, SvSelection& selection) {
    std::string bytes;
    const OSErr status = ExportAs(selection, Format_CarriedBy(TypeCode()), bytes);
    return status ? status : WriteStream(stream, bytes);
}

// --- swsC ----------------------------------------------------------------------------------

OSErr SvMolFileScrapData::Produce(SvSelection& selection) {
    if (HasData()) return noErr;
    std::string text;
    // A reaction goes as a reaction file; anything else as the molfile the format carries.
    OSErr status = ExportAs(selection, TypeCode_Make("mRXN"), text);
    if (status != noErr) {
        // ExportAs appends, so whatever the failed reaction export wrote must go before the
        // molfile is written into the same string.
        text.clear();
        status = ExportAs(selection, Format_CarriedBy(TypeCode()), text);
    }
    if (!text.empty()) data_ = Molfile_ToClipboardLayout(text, ExportOptions_EOL());
    return status;
}

bool SvMolFileScrapData::Insert(SVDrawing* drawing, int16_t) {
    if (!drawing || !HasData()) return false;
    // Produce stores the text in the clipboard's layout, so it is turned back into ordinary
    // molfile text before the import. InsertFromStream does the same.
    return ImportData(drawing, Molfile_FromClipboardLayout(data_), Format_CarriedBy(TypeCode()), 0);
}

OSErr SvMolFileScrapData::InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t) {
    std::string bytes;
    if (const OSErr status = ReadStream(stream, bytes)) return status;
    return Document_ImportStream(drawing, Molfile_FromClipboardLayout(bytes), kClipboardName,
                                 Format_CarriedBy(TypeCode()), false, 0);
}

OSErr SvMolFileScrapData::WriteToStream(VwStream* stream, SvSelection& selection) {
    // Produce returns early when data is already held. A fresh object makes sure that the stream
    // gets the selection passed in, and leaves this object's data alone.
    SvMolFileScrapData fresh;
    const OSErr status = fresh.Produce(selection);
    return status ? status : WriteStream(stream, fresh.Data());
}

// --- F1GD ----------------------------------------------------------------------------------

OSErr SvF1ScrapData::Produce(SvSelection& selection) {
    // This check also keeps ExportAs from appending a second export behind the first.
    if (HasData()) return noErr;
    return ExportAs(selection, Format_CarriedBy(TypeCode()), data_);
}

bool SvF1ScrapData::Insert(SVDrawing* drawing, int16_t) {
    // Read as the sketch and molfile formats are; when it does not insert, the paste goes on with
    // the next format of the list.
    if (!drawing || !HasData()) return false;
    return ImportData(drawing, data_, Format_CarriedBy(TypeCode()), 0);
}

OSErr SvF1ScrapData::InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t) {
    std::string bytes;
    if (const OSErr status = ReadStream(stream, bytes)) return status;
    return Document_ImportStream(drawing, bytes, kClipboardName, Format_CarriedBy(TypeCode()), false, 0);
}

OSErr SvF1ScrapData::WriteToStream(VwStream* stream, SvSelection& selection) {
    std::string bytes;
    const OSErr status = ExportAs(selection, Format_CarriedBy(TypeCode()), bytes);
    return status ? status : WriteStream(stream, bytes);
}

// --- SMIL and SLN --------------------------------------------------------------------------

OSErr SvNotationScrapData::Produce(SvSelection& selection) {
    // Cleared first, so each call exports anew instead of keeping earlier data. WriteToStream
    // writes only after a successful export, so a failed one leaves data_ empty.
    data_.clear();
    VwOutStreamString stream(data_);
    return WriteToStream(&stream, selection);
}

OSErr SvNotationScrapData::WriteToStream(VwStream* stream, SvSelection& selection) {
    notation_.clear();
    const OSErr status = ExportAs(selection, format_, notation_);
    if (status != noErr) return status;
    // The stream gets a closing zero byte that notation_ does not hold: for "CCO" four bytes are
    // written.
    return WriteStream(stream, notation_ + std::string(1, '\0'));
}

// --- TEXT ----------------------------------------------------------------------------------

namespace {

// Font numbers of the style runs' font names; nothing else of an engine host is asked for.
class StyleRunFonts : public TerHost {
public:
    void FontMetrics(int16_t, double, uint8_t, double& ascent, double& descent) override { ascent = descent = 0; }
    int16_t FontNumber(const std::string& name) override { return Font_GetFontNumber(name, -1); }
};

// The caption style runs of a "styl" block beside the text; empty when the block is malformed.
std::vector<TextStyleRun> CaptionRuns(Document& document, const std::string& styles) {
    if (styles.empty()) return {};
    StyleRunFonts fonts;
    // Two conversions: the block's bytes become editor runs, with font names looked up as font
    // numbers, and those become the document's own caption runs.
    const std::vector<EditorStyleRun> runs =
        Text_EditorRunsFromClip(std::vector<uint8_t>(styles.begin(), styles.end()), fonts);
    return runs.empty() ? std::vector<TextStyleRun>() : Text_RunsFromEditor(&document, runs);
}

// The label of a single labeled atom goes before a single text object. The result is null when the
// selection is neither, or when the object found is not an SVText.
SVText* SelectedText(SvSelection& selection) {
    if (SVAtom* atom = selection.SingleLabeledAtom())
        if (atom->Label()) return dynamic_cast<SVText*>(atom->Label()->Object());
    return dynamic_cast<SVText*>(selection.SingleText());
}

} // namespace

OSErr SvTextScrapData::Produce(SvSelection& selection) {
    data_.clear();
    VwOutStreamString stream(data_);
    return WriteToStream(&stream, selection);
}

OSErr SvTextScrapData::WriteToStream(VwStream* stream, SvSelection& selection) {
    SVText* text = SelectedText(selection);
    // Nothing has been written at this point, so after Produce data_ stays empty when the
    // selection holds no single text.
    if (!text) return userCanceledErr;
    text_ = text->Characters();
    return WriteStream(stream, text_ + std::string(1, '\0'));
}

bool SvTextScrapData::Fetch() {
    if (!text_.empty()) return false;
    text_ = Clipboard_GetData(TypeCode_Make("TEXT"));
    if (insertMode_ == 0) {
        // In the caption mode, text that is empty or made of spaces alone is dropped; "   " is
        // cleared, while a space followed by a line end is kept, as only spaces are skipped. The
        // style block is fetched only when there is text and no styles are held yet. The other
        // modes leave the text as it came.
        if (text_.find_first_not_of(' ') == std::string::npos) text_.clear();
        else if (styles_.empty()) styles_ = Clipboard_GetData(TypeCode_Make("styl"));
    }
    return HasData();
}

bool SvTextScrapData::Insert(SVDrawing* drawing, int16_t) {
    if (text_.empty()) return false;
    // While a context menu drawing is set, the text goes there and not into the drawing passed in.
    if (SVDrawing* target = Clipboard_ContextMenuDrawing()) drawing = target;
    if (!drawing || !drawing->GetDocument()) return false;
    Document& document = *drawing->GetDocument();
    OSErr status = noErr;
    // Whatever the converters throw is turned into a status, so no exception leaves the paste and
    // the single report below covers every kind of failure.
    try {
        switch (insertMode_) {
        case 1:
            status = Document_ImportStream(drawing, text_, "<put_data>", TypeCode_Make("SMI~"), true, 0);
            break;
        case 2:
            // The name converter is an installed hook and may be absent; the paste then fails with
            // the status for a name that cannot be read.
            if (auto convert = Docio_ReaderHost().nameToStructure)
                status = convert(drawing, text_, false);
            else
                status = kScrapNotUnderstood;
            break;
        default: {
            // The style runs travel on a text object of no drawing's that lends them to the caption.
            SVText styled(drawing);
            styled.SetStyleRuns(CaptionRuns(document, styles_));
            const bool hasRuns = !styled.StyleRuns().empty();
            status = Document_PasteTextAsCaption(document, text_, hasRuns ? &styled : nullptr,
                                                 Document_GetPasteCenter(document))
                         ? noErr
                         : paramErr;
        }
        }
    } catch (const OSErr raised) {
        status = raised;
    } catch (const std::exception& error) {
        status = Err_SetMessageText(error.what());
    } catch (...) {
        status = paramErr;
    }
    Err_ReportIfError(kAlertStop, status, drawing);
    return status == noErr;
}

OSErr SvTextScrapData::InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t) {
    std::string text;
    const OSErr status = ReadStream(stream, text);
    if (status != noErr || !drawing || !drawing->GetDocument()) return status;
    Document& document = *drawing->GetDocument();
    DPoint point = Document_GetPasteCenter(document);
    // With something selected the caption goes below it, centred on it, instead of at the paste
    // centre.
    if (SvSelection* selection = Drawing_UserSelection(drawing, true); selection && selection->CountMembers() > 0) {
        const DRect bounds = selection->Bounds();
        // The y value comes first. Bounds from 100 to 300 across with their bottom at 500, and a
        // setting of 20, give y = 500 + 2 * 20 = 540 and x = 200.
        point = DPoint{bounds.bottom + 2 * drawing->Setting(2076).doubleValue, (bounds.left + bounds.right) / 2};
    }
    // The text ends at its first zero byte, such as the one WriteToStream adds, so that neither it
    // nor anything behind it gets into the caption.
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    Document_PasteTextAsCaption(document, text, nullptr, point);
    return status;
}

// --- The lists -----------------------------------------------------------------------------

namespace {

void AppendStructureFormats(ScrapList& list) {
    list.Append(new SvSVXScrapData);
    list.Append(new SvStructureScrapData);
    list.Append(new SvSketchScrapData);
    list.Append(new SvMolFileScrapData);
    list.Append(new SvF1ScrapData);
}

} // namespace

std::unique_ptr<ScrapList> ScrapList_SVX() {
    auto list = std::make_unique<ScrapList>();
    list->Append(new SvSVXScrapData);
    return list;
}

std::unique_ptr<ScrapList> ScrapList_Native() {
    auto list = std::make_unique<ScrapList>();
    list->Append(new SvSVXScrapData);
    list->Append(new SvStructureScrapData);
    return list;
}

// Used both to embed the formats in a picture and to recover them from its comments, so a format
// dropped here is lost in both directions. SvPictureScrapData must stay out of this list: its
// Produce and Insert build the list again and would call themselves without end.
std::unique_ptr<ScrapList> ScrapList_Structure() {
    auto list = std::make_unique<ScrapList>();
    AppendStructureFormats(*list);
    return list;
}

std::unique_ptr<ScrapList> ScrapList_Copy(bool text) {
    auto list = ScrapList_Structure();
    // Text comes last, behind the structure formats.
    if (text) list->Append(new SvTextScrapData(0));
    return list;
}

// A paste goes through the formats in this order, so moving a line changes which one wins when
// several are on the clipboard. The picture comes after the native formats and before the
// remaining structure formats, and plain text is the last resort.
std::unique_ptr<ScrapList> ScrapList_Paste() {
    auto list = std::make_unique<ScrapList>();
    list->Append(new SvSVXScrapData);
    list->Append(new SvStructureScrapData);
    list->Append(new SvEmbeddedScrapData);
    list->Append(new SvPictureScrapData);
    list->Append(new SvSketchScrapData);
    list->Append(new SvF1ScrapData);
    list->Append(new SvMolFileScrapData);
    list->Append(new SvTextScrapData(0));
    return list;
}

// Here text, when wanted, comes first. The interchange, embedded and picture formats are left out,
// and the two line notations, which no other list has, close the list.
std::unique_ptr<ScrapList> ScrapList_DataObject(bool text) {
    auto list = std::make_unique<ScrapList>();
    if (text) list->Append(new SvTextScrapData(0));
    list->Append(new SvStructureScrapData);
    list->Append(new SvSketchScrapData);
    list->Append(new SvF1ScrapData);
    list->Append(new SvMolFileScrapData);
    list->Append(new SvNotationScrapData(TypeCode_Make("SMI~")));
    list->Append(new SvNotationScrapData(TypeCode_Make("SLN~")));
    return list;
}

// Returns a reference to the one shared pointer, so callers both read and set it through this
// function. The drawing is not owned: whoever sets it must put it back to null before the drawing
// goes away, as every text paste in between is sent there.
SVDrawing*& Clipboard_ContextMenuDrawing() {
    static SVDrawing* drawing = nullptr;
    return drawing;
}
