/*
 * Carries a settings record into a document in one pass whose order matters.
 * Document_ApplySettings first notes the selection's bounds and page size, then deals with
 * colours, scales the selection to the new bond length, applies the record to the edited text or
 * else to the selected objects, and last stores the values in the document. The helpers look
 * settings up by id, and an absent id leaves that aspect alone. Colours are held by objects and
 * text runs as indexes into the port's table, so changing an entry changes the look of whatever
 * uses its index. In most steps an undo record is added just before the change it covers.
 */
#include "settings/ApplySettings.h"

#include <cmath>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "document/PropertyChanges.h"
#include "text/TextUndoRecords.h"
#include "framework/Alert.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/SettingsRecord.h"
#include "text/SVText.h"
#include "text/TextStyleCommands.h"
#include "text/portable/Ter.h"
#include "text/TextUndo.h"
#include "text/portable/TextStyleMaps.h"

namespace {

constexpr int32_t kSettingsChangeCode = 225;
constexpr int16_t kBackgroundIndex = 2;
constexpr int16_t kForegroundIndex = 3;
// A table with this many entries or more gets no copy of the old foreground, and unselected
// objects then follow the new colour.
constexpr int32_t kColorTableLimit = 20;

// The pointer refers into the record's own map, so it is good only while that entry stays there.
// Null means the record does not carry the setting, which differs from carrying it with a value of
// zero.
const SVSettingValue* Find(const SettingsRecord& record, int32_t id) {
    const auto it = record.settings.find(id);
    return it == record.settings.end() ? nullptr : &it->second;
}

// Texts of the object: itself when it is a text, else its atom label.
SVText* TextOf(SVObject* object) {
    if (auto* text = dynamic_cast<SVText*>(object)) return text;
    // An atom without a label gives null here, since dynamic_cast of a null pointer is null;
    // callers test the result.
    if (auto* atom = dynamic_cast<SVAtom*>(object)) return dynamic_cast<SVText*>(atom->LabelObject());
    return nullptr;
}

bool UsesColor(const SVText* text, int16_t index) {
    for (const TextStyleRun& run : text->StyleRuns())
        if (run.color == index) return true;
    return false;
}

// The entry among first .. count - 1 with the colour, or a new last entry holding it.
int16_t FindOrAddColor(VwColorTable table, int32_t first, const RGBColor& color) {
    // The search returns the first match at or after the given index. With 8 entries, a start of 4
    // and no match, the count becomes 9 and the colour goes into index 8, the old count.
    const int32_t count = ColorTable_GetCount(table);
    for (int32_t i = first; i < count; ++i) {
        RGBColor entry;
        if (ColorTable_GetEntry(table, i, entry) == color) return static_cast<int16_t>(i);
    }
    ColorTable_SetCount(table, count + 1);
    ColorTable_SetEntry(table, count, color);
    return static_cast<int16_t>(count);
}

// Step 2.2: objects outside the selection that use the foreground colour keep its look when the
// foreground colour changes, through a copy of it further down the table.
void KeepForegroundOfUnselected(Document* document, SvSelection* selection, VwColorTable table) {
    SVDrawing* drawing = document->CurrentDrawing();
    // With everything selected there is nothing outside the selection to protect.
    if (!drawing || selection->IsEverything() || ColorTable_GetCount(table) >= kColorTableLimit) return;
    SvAllObjects* all = Document_AllObjects(document);
    if (!all) return;
    const SVObjectSet& selected = selection->AllMembers();
    std::vector<SVObject*> objects;
    std::vector<SVText*> texts;
    for (SVObject* object : all->AllMembers()) {
        if (selected.count(object)) continue;
        if (object->GetColor() == kForegroundIndex) objects.push_back(object);
        // A label can be selected apart from its atom, so the text is checked against the
        // selection as well as the object that led to it.
        if (SVText* text = TextOf(object); text && !selected.count(text) && UsesColor(text, kForegroundIndex))
            texts.push_back(text);
        for (SVObject* attached : object->Attached())
            if (SVText* text = dynamic_cast<SVText*>(attached); text && UsesColor(text, kForegroundIndex))
                texts.push_back(text);
    }
    if (objects.empty() && texts.empty()) return;
    RGBColor foreground;
    ColorTable_GetEntry(table, kForegroundIndex, foreground);
    // The search starts after the foreground entry; starting on it would return that same index,
    // and the objects would change with it when the entry is overwritten later.
    const int16_t entry = FindOrAddColor(table, kForegroundIndex + 1, foreground);
    for (SVObject* object : objects) {
        document->AddUndoCommand(std::make_unique<UndoColorObject>(object));
        object->SetColor(entry);
    }
    for (SVText* text : texts) {
        document->AddUndoCommand(std::make_unique<UndoTitleStyle>(text));
        std::vector<TextStyleRun> runs = text->StyleRuns();
        for (TextStyleRun& run : runs)
            if (run.color == kForegroundIndex) run.color = entry;
        text->SetStyleRuns(runs);
    }
}

// The selection's bounds and page size as they were before the settings change anything. While any
// is false the other fields hold no measurement, and ScaleSelection does nothing.
struct NotedExtent {
    bool any = false;
    DRect bounds;
    SVDrawing* drawing = nullptr;
    double width = 0.0, height = 0.0;
};

double Width(const DRect& r) { return r.right - r.left; }
double Height(const DRect& r) { return r.bottom - r.top; }

// The page area of a drawing: its extent, or the document's pages while it has none (no window
// has laid it out yet).
DRect PageArea(const Document* document, const SVDrawing* drawing) {
    // Both dimensions must be positive for the extent to count. The fallback multiplies the size
    // of one page by the number of pages in each direction, with the height in the third place and
    // the width in the fourth.
    if (drawing && Width(drawing->Extent()) > 0 && Height(drawing->Extent()) > 0) return drawing->Extent();
    const Document::PageLayout& page = document->Page();
    return DRect{0, 0, page.pageHeight * page.heightPages, page.pageWidth * page.widthPages};
}

// One direction of the placement of the scaled selection: its new centre, given its old near and
// far edges, its old and scaled sizes, and the page size now and before. Every denominator is
// guarded: a selection as large as the old page, or of no size in this direction, keeps its
// place relative to the page start.
double NewCentre(double nearEdge, double farEdge, double size, double scaled, double page, double oldPage,
                 bool& tooLarge) {
    // A selection that outgrows the page is placed to start at 0, so its centre is half its scaled
    // size.
    if (scaled > page) {
        tooLarge = true;
        return scaled / 2;
    }
    double start = nearEdge;
    // A selection reaching outside the old page has its near edge scaled from the page start: near
    // edge -10, size 20, scaled 40 gives start -20 and centre 0.
    if (nearEdge < 0 || farEdge > oldPage) {
        if (size > 0) start = nearEdge * scaled / size;
    } else if (oldPage - size > 0) {
        // Keeps the share of free space before the selection. On a page of 100, a selection from
        // 20 to 40 scaled to 40 starts at 60 * 20 / 80 = 15, so its centre is 35; a quarter of the
        // free space lies before it both times.
        start = (page - scaled) * nearEdge / (oldPage - size);
    }
    return start + scaled / 2;
}

void ScaleSelection(Document* document, SvSelection* selection, const SettingsRecord& record,
                    const NotedExtent& noted) {
    const SVSettingValue* length = Find(record, SVSettingId::BondLength);
    if (!length || !noted.any) return;
    // The document's bond length is the reference only when no bonds are selected; otherwise the
    // median of the selected bonds is, so the factor follows what is actually drawn.
    double current = document->Setting(SVSettingId::BondLength).doubleValue;
    if (!selection->SelectedBonds().empty()) current = selection->MedianBondLength();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // lengths, before the division.
    if (!(current > 0) || length->doubleValue == current) return;
    const double R = length->doubleValue / current;
    if (!std::isfinite(R) || !(R > 0)) return;
    const DRect& b = noted.bounds;
    const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    const DRect page = PageArea(document, noted.drawing);
    bool tallerThanPage = false, widerThanPage = false;
    const double ny = NewCentre(b.top, b.bottom, Height(b), R * Height(b), Height(page), noted.height, tallerThanPage);
    // The alert does not stop the scaling. Each direction is judged separately, so a selection too
    // large both ways shows the message twice.
    if (tallerThanPage) Alert_ShowString(2, kObjectsLargerThanPageStringId);
    const double nx = NewCentre(b.left, b.right, Width(b), R * Width(b), Width(page), noted.width, widerThanPage);
    if (widerThanPage) Alert_ShowString(2, kObjectsLargerThanPageStringId);

    VwTransform t;
    Transform_SetIdentity(t);
    // The old centre is moved to the origin first, so that the scaling happens about it, and the
    // result is then moved to the new centre. Scaling first would also scale the selection's
    // distance from the origin.
    Transform_Translate(t, -cx, -cy);
    Transform_Scale(t, R);
    Transform_Translate(t, nx, ny);
    const std::vector<SVObject*> objects = selection->OrderedObjects();
    // The count stays raised for the whole loop, so code reached from Transform can tell that a
    // settings change is running. The raise and the lowering must stay paired.
    ++Transform_RunningCount();
    for (SVObject* object : objects)
        object->Transform(t);
    --Transform_RunningCount();
    document->MarkDrawingsLayoutStale();
}

// Step 5: the text being edited takes the label or caption settings of the record.
void ApplyToEditedText(Document* document, SVText* text, const SettingsRecord& record) {
    const bool label = text->IsLabel();
    const SVSettingValue* lineHeight =
        Find(record, label ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight);
    const SVSettingValue* justification =
        Find(record, label ? SVSettingId::LabelJustification : SVSettingId::CaptionJustification);
    const int32_t font = label ? SVSettingId::LabelFont : SVSettingId::CaptionFont;
    const int32_t size = label ? SVSettingId::LabelSize : SVSettingId::CaptionSize;
    const int32_t face = label ? SVSettingId::LabelFace : SVSettingId::CaptionFace;
    // One undo record covers font, size and face together. Runs keep whichever of the three the
    // record lacks, so mixed styles survive a partial record.
    if (Find(record, font) || Find(record, size) || Find(record, face)) {
        document->AddUndoCommand(std::make_unique<UndoTitleStyle>(text));
        std::vector<TextStyleRun> runs = text->StyleRuns();
        for (TextStyleRun& run : runs) {
            if (const SVSettingValue* v = Find(record, font)) run.font = static_cast<int16_t>(v->intValue);
            if (const SVSettingValue* v = Find(record, size)) run.size = v->doubleValue;
            if (const SVSettingValue* v = Find(record, face)) run.face = static_cast<uint8_t>(v->intValue);
        }
        text->SetStyleRuns(runs);
        text->MarkChanged();
    }
    if (lineHeight) {
        document->AddUndoCommand(std::make_unique<UndoLineHeight>(text));
        text->SetSetting(label ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight, *lineHeight);
    }
    if (justification) text->SetJustificationSetting(static_cast<int8_t>(justification->intValue));
}

// Steps 6.2 and 6.4: the face of every style run becomes the record's face outside the mask and
// the run's own inside it.
void ApplyFace(Document* document, SVText* text, uint8_t face, uint8_t mask) {
    document->AddUndoCommand(std::make_unique<UndoTitleStyle>(text));
    std::vector<TextStyleRun> runs = text->StyleRuns();
    for (TextStyleRun& run : runs)
        run.face = static_cast<uint8_t>((face & ~mask) | (run.face & mask));
    text->SetStyleRuns(runs);
    text->MarkChanged();
}

void ApplyToObjects(Document* document, SvSelection* selection, SettingsRecord& record, bool changeDocument,
                    uint8_t labelMask, uint8_t captionMask) {
    const std::vector<SVObject*> objects = selection->OrderedObjects();
    for (SVObject* object : objects) {
        // Each object receives all settings of the record before its single Recompute, which
        // therefore sees them together.
        for (const auto& [id, value] : record.settings)
            object->SetSetting(id, value);
        object->Recompute();
    }
    if (const SVSettingValue* face = Find(record, SVSettingId::LabelFace)) {
        const uint8_t f = static_cast<uint8_t>(face->intValue);
        for (SVObject* object : selection->SelectedAtoms())
            if (SVText* label = TextOf(object)) ApplyFace(document, label, f, labelMask);
        // Texts attached to any selected object follow the label face and label mask, not the
        // caption ones.
        for (SVObject* object : objects)
            for (SVObject* attached : object->Attached())
                if (SVText* text = dynamic_cast<SVText*>(attached)) ApplyFace(document, text, f, labelMask);
        if (changeDocument) {
            const uint8_t own = static_cast<uint8_t>(document->Setting(SVSettingId::LabelFace).intValue);
            // The document's own face is merged under the same mask as the runs, so its masked
            // bits are kept too.
            document->SetSetting(SVSettingId::LabelFace, SVSettingValue::FromInt((f & ~labelMask) | (own & labelMask)));
        }
    }
    if (const SVSettingValue* justification = Find(record, SVSettingId::LabelJustification)) {
        for (SVObject* object : selection->SelectedAtoms()) {
            auto* atom = dynamic_cast<SVAtom*>(object);
            SVText* label = TextOf(object);
            if (!atom || !label) continue;
            int32_t value = justification->intValue;
            // The value 6 is replaced by a justification derived from the alignment each atom
            // chooses, so labels in one selection can end up different. The local copy starts
            // afresh from the record for every atom.
            if (value == 6) value = Text_JustificationOf(atom->ChooseLabelAlignment());
            label->SetJustificationSetting(static_cast<int8_t>(value));
            atom->MarkChanged();
        }
    }
    std::vector<SVText*> captions;
    // Labels among the selected texts are left out, so the caption settings below cannot overwrite
    // what the label steps did.
    for (SVObject* object : selection->SelectedTexts())
        if (auto* text = dynamic_cast<SVText*>(object); text && !text->IsLabel()) captions.push_back(text);
    if (const SVSettingValue* face = Find(record, SVSettingId::CaptionFace)) {
        const uint8_t f = static_cast<uint8_t>(face->intValue);
        for (SVText* caption : captions)
            ApplyFace(document, caption, f, captionMask);
        if (changeDocument) {
            const uint8_t own = static_cast<uint8_t>(document->Setting(SVSettingId::CaptionFace).intValue);
            document->SetSetting(SVSettingId::CaptionFace,
                                 SVSettingValue::FromInt((f & ~captionMask) | (own & captionMask)));
        }
    }
    if (const SVSettingValue* justification = Find(record, SVSettingId::CaptionJustification))
        for (SVText* caption : captions) {
            caption->SetJustificationSetting(static_cast<int8_t>(justification->intValue));
            caption->MarkChanged();
        }
}

} // namespace

int32_t& Transform_RunningCount() {
    // One counter shared by all callers, starting at 0 and changed directly through the returned
    // reference.
    static int32_t count = 0;
    return count;
}

VwColorTable Port_GetColorTable(VwPort* port) {
    if (!port) return nullptr;
    // A depth of 0 is treated as not yet determined: it is updated and read again. If it is still
    // 0 or 1 afterwards, there is no table.
    if (port->GetDepth() == 0) Port_UpdateDepth(port);
    if (port->GetDepth() <= 1 || !port->palette) return nullptr;
    return port->palette->table;
}

OSErr Document_ApplySettings(Document* document, SettingsRecord& record, bool changeDocument, bool applyColors,
                             uint8_t labelFaceMask, uint8_t captionFaceMask) {
    if (!document) return noErr;
    document->SetModified();
    SvSelection* selection = Document_Selection(document);
    NotedExtent noted;
    // Measured before any step moves or restyles objects, because ScaleSelection needs the old
    // page size next to the current one.
    if (selection && selection->CountMembers() > 0) {
        noted.any = true;
        noted.bounds = selection->Bounds();
        noted.drawing = selection->FirstObjectDrawing();
        const DRect page = PageArea(document, noted.drawing);
        noted.width = Width(page);
        noted.height = Height(page);
    }
    // A null table, whether colours were not asked for or the port has none, switches off every
    // colour step below.
    VwColorTable table = applyColors ? Port_GetColorTable(document->Port()) : nullptr;
    if (changeDocument) {
        document->AddUndoCommand(std::make_unique<UndoSettingsCommand>(document));
        // Must come before the foreground entry is overwritten further down, since the copy is
        // taken from the old colour.
        if (table && selection) KeepForegroundOfUnselected(document, selection, table);
    }
    if (table && !changeDocument && selection) {
        // The shared foreground entry stays untouched when only the selection changes. The search
        // includes that entry, so a record with the current foreground colour reuses its index
        // instead of adding one.
        const int16_t entry = FindOrAddColor(table, kForegroundIndex, record.foreground);
        // As the colour command: selected captions and labels take it through their runs.
        Document_ApplyTextStyle(document, kTerColor, 0, 0, 0.0, entry, false);
        for (SVObject* object : selection->OrderedObjects())
            if (object->GetColor() != entry) {
                document->AddUndoCommand(std::make_unique<UndoColorObject>(object));
                object->SetColor(entry);
            }
    }
    if (selection) {
        // Runs before the document's settings are stored. Afterwards the document's bond length
        // would already equal the record's, and a selection without bonds would not be scaled.
        ScaleSelection(document, selection, record, noted);
        if (SVText* edited = selection->ActiveText())
            ApplyToEditedText(document, edited, record);
        else
            ApplyToObjects(document, selection, record, changeDocument, labelFaceMask, captionFaceMask);
    }
    if (changeDocument) {
        for (const auto& [id, value] : record.settings)
            if (id != SVSettingId::LabelFace && id != SVSettingId::CaptionFace) document->SetSetting(id, value);
        if (table) {
            ColorTable_SetEntry(table, kBackgroundIndex, record.background);
            ColorTable_SetEntry(table, kForegroundIndex, record.foreground);
        }
    }
    // Reaches the selected atoms also when a text is being edited, in which case ApplyToObjects
    // has not run. A value of zero is not passed on by this step.
    if (const SVSettingValue* number = Find(record, SVSettingId::ShowAtomNumber); number && number->intValue && selection)
        for (SVObject* atom : selection->SelectedAtoms())
            atom->SetSetting(SVSettingId::ShowAtomNumber, *number);
    document->SetUndoCode(kSettingsChangeCode);
    document->InvalidateRect(document->GetDrawingAreaInWindow());
    return noErr;
}
