// Texts from interchange: a caption of the drawing, the label of an atom, or the text of an
// object made by another converter, with its runs, characters, placement and text settings.
#include "docio/DocumentProperties.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/TextRecordFields.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "framework/AppFrame.h"
#include "interchange/SVXTags.h"
#include "text/SVText.h"

// The fallback font, face and size for a text's runs, from the drawing's label or caption
// settings. A label's face always gets the 0x60 bits, so a setting of 1 gives 0x61; a caption's
// face is taken as it is.
SVXTextDefaults Docio_TextDefaults(const SVDrawing& drawing, bool label) {
    SVXTextDefaults defaults;
    if (label) {
        defaults.font = static_cast<int16_t>(drawing.Setting(SVXProp::LabelFont).intValue);
        defaults.face = static_cast<uint8_t>(drawing.Setting(SVXProp::LabelFace).intValue | 0x60);
        defaults.size = drawing.Setting(SVXProp::LabelSize).doubleValue;
    } else {
        defaults.font = static_cast<int16_t>(drawing.Setting(SVXProp::CaptionFont).intValue);
        defaults.face = static_cast<uint8_t>(drawing.Setting(SVXProp::CaptionFace).intValue);
        defaults.size = drawing.Setting(SVXProp::CaptionSize).doubleValue;
    }
    return defaults;
}

namespace {

// Trailing runs are dropped while they start outside the text, but one run is always left. With 5
// characters, starts 0, 3 and 9 lose the 9; a start of 5, just past the last character, stays.
std::vector<TextStyleRun> RunsOf(const SVXTextFields& fields, const SVXReadContext& context) {
    std::vector<TextStyleRun> runs;
    const SvReadFontMap* map = CurrentReadFontMap();
    for (const SVXTextRun& r : fields.runs) {
        TextStyleRun run{r.start, r.font, r.size, r.face, context.MapColor(r.color)};
        // Only runs marked as the file's own go through the font map; the others keep their font
        // ID unchanged.
        if (map && fields.fileRuns) run.font = static_cast<int16_t>(map->MapFontID(r.font));
        runs.push_back(run);
    }
    // Runs that start outside the text go, the first starts at 0.
    const auto length = static_cast<int16_t>(fields.characters.size());
    while (runs.size() >= 2 && (runs.back().start < 0 || runs.back().start > length)) runs.pop_back();
    if (!runs.empty()) runs.front().start = 0;
    return runs;
}

} // namespace

void SVXReadContext::ConvertTextRecord(const CSVXObject& record, SVDrawing& drawing) {
    SVObject* linked = LinkOf(&record);
    // The link decides where the text goes: into an atom's label, made here if missing, into an
    // object that ConvertTextInto linked beforehand, or into a new caption.
    SVAtom* atom = linked && linked->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(linked) : nullptr;
    SVText* text = nullptr;
    bool created = false;
    if (atom) {
        SVAtomLabel* label = atom->Label() ? atom->Label() : atom->CreateLabel(nullptr);
        text = label ? dynamic_cast<SVText*>(label->Object()) : nullptr;
        if (!text) return; // a label layer without texts of its own
    } else if (linked) {
        text = dynamic_cast<SVText*>(linked);
        if (!text) return;
    } else {
        text = Drawing_CreateText(&drawing, nullptr, record.ID());
        if (!text) throw static_cast<OSErr>(memFullErr);
        created = true;
    }
    const SVXTextFields fields =
        TextRecord_Read(record, Docio_TextDefaults(drawing, atom != nullptr), App_TwipsPerPixel(), swap_);
    if (!fields.hasText) return;
    // Only a caption made here is deleted when blank. A linked object belongs to its converter:
    // ConvertTextInto still uses the pointer after this returns and does its own blank test.
    if (created && fields.blank) {
        text->Delete();
        return;
    }
    text->SetText(fields.characters);
    text->SetStyleRuns(RunsOf(fields, *this));
    // Linked objects are left out because ConvertTextInto joins them to the container itself.
    if (created) JoinTopContainer(text);
    // The record's own point comes first, then the atom's position for a label; a text with
    // neither keeps the position it has.
    if (const auto* p = record.FindPropertyAs<CSVXPoint>(SVXProp::p))
        text->SetPositionNoUndo(MapPosition(*p));
    else if (atom)
        text->SetPositionNoUndo(atom->position);
    if (const auto* box = record.FindPropertyAs<CSVXRect>(SVXProp::BoundingBox)) text->FrameBox() = MapRect(*box);
    text->SetRotation(static_cast<int16_t>(fields.rotation));
    // Without a justification of its own in the record, the text's setting is left untouched.
    if (fields.ownJustification) text->SetJustificationSetting(static_cast<int8_t>(fields.justification));
    text->SetWrapWidth(fields.wordWrapWidth);
    text->SetAlignment(fields.alignment);
    if (!fields.lineStarts.empty()) text->SetLineStarts(fields.lineStarts);
    if (record.HasProperty(SVXProp::Z))
        NoteDrawingOrder(text, static_cast<int32_t>(record.GetPropertyValue(SVXProp::Z)));
    ConvertTags(record, text, drawing);
    ApplyObjectProperties(text, record);
}
