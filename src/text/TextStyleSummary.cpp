// The text style summary of a drawing: the walk over the text being edited, the selected texts,
// labels and tables, and the linked invalidation.
#include "text/TextStyleSummary.h"

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "app/MenuStateServices.h"
#include "text/SVText.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace {

constexpr int32_t kCaptionJustification = 2060;

// The key is the drawing's address with the depth flag, so TextStyleSummary_Forget must run before
// a drawing's memory can be reused; otherwise a new drawing would inherit old sets.
std::map<std::pair<SVDrawing*, bool>, std::unique_ptr<TextStyleSummary>>& Summaries() {
    static std::map<std::pair<SVDrawing*, bool>, std::unique_ptr<TextStyleSummary>> summaries;
    return summaries;
}

// A label's justification follows from its atom's node type, not from a setting. Node types
// outside the listed ones count as 0.
int16_t LabelJustification(const SVAtom* atom) {
    switch (atom->nodeType) {
    case 8: return 1;
    case 9: return -1;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    default: return 0;
    }
}

} // namespace

// Works in whole hundredths, rounding halves away from zero. Size 250 at scale 20 gives 25000 + 10
// = 25010, divided by 20 is 1250, shown as "12.5". Results are limited to the 16-bit range, so the
// largest text is "327.67".
std::string TextStyle_SizeText(double size, double screenScale) {
    const auto half = static_cast<int64_t>(screenScale / 2);
    int64_t scale = static_cast<int64_t>(screenScale);
    // A scale below 1 truncates to 0 and would divide by zero.
    if (scale == 0) scale = 1;
    int64_t value = static_cast<int64_t>(size * 100);
    value += value < 0 ? -half : half;
    int64_t hundredths = value / scale;
    hundredths = std::max<int64_t>(-32768, std::min<int64_t>(32767, hundredths));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(hundredths) / 100.0);
    std::string out = text;
    // The loop stops at the decimal point, so "10.00" becomes "10." and then "10", keeping the
    // zero of the whole part.
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// Plain gets a bit of its own so that it survives the union and intersection in AddRuns: a plain
// and a bold run give 0x101 in any and 0 in all. Face 0x61 becomes 0x201, bold with formula, with
// the two script bits removed.
uint16_t TextStyle_FaceMask(uint8_t face) {
    if (face == 0) return kFacePlain;
    if ((face & 0x20) && (face & 0x40)) return static_cast<uint16_t>((face & ~0x60) | kFaceFormula);
    return face;
}

TextStyleSummary::TextStyleSummary(SVDrawing* owner, bool isDeep) : deep(isDeep ? 1 : 0), drawing(owner) {}

void TextStyleSummary::Clear() {
    fonts.reset();
    sizes.reset();
    colors.reset();
    justifications.reset();
    runs.reset();
    facesInAny = facesInAll = 0;
    editing = captions = labels = partial = 0;
}

// The font, size and colour sets must exist already; Compute creates them. The first run sets both
// masks and later ones merge: bold (0x001) then bold italic (0x003) leaves 0x003 in any and 0x001
// in all.
void TextStyleSummary::AddRuns(const std::vector<TextStyleRun>& more) {
    for (const TextStyleRun& run : more) {
        fonts->insert(run.font);
        sizes->insert(run.size);
        colors->insert(run.color);
        const uint16_t mask = TextStyle_FaceMask(run.face);
        if (firstRun_) {
            facesInAny = facesInAll = mask;
            firstRun_ = false;
        } else {
            facesInAny |= mask;
            facesInAll &= mask;
        }
    }
}

const std::set<int16_t>& TextStyleSummary::Compute() {
    // The sets themselves are the cache: they stay valid until Clear drops them, so a change that
    // skips Invalidate leaves old answers here.
    if (fonts && sizes && colors && justifications) return *fonts;
    fonts = std::make_unique<std::set<int16_t>>();
    sizes = std::make_unique<std::set<double>>();
    colors = std::make_unique<std::set<int16_t>>();
    justifications = std::make_unique<std::set<int16_t>>();
    runs = std::make_unique<std::vector<TextStyleRun>>();
    editing = captions = labels = partial = 0;
    // All ones stands for no run seen. It would spoil the union, which is why firstRun_ makes
    // AddRuns overwrite the masks first.
    facesInAny = facesInAll = 0xFFFF;
    firstRun_ = true;
    Document* document = drawing ? drawing->GetDocument() : nullptr;

    auto addText = [&](const SVText* text, bool appendRuns) {
        if (const SVAtom* atom = text->OwnerAtom()) {
            labels = 1;
            justifications->insert(LabelJustification(atom));
        } else {
            captions = 1;
            justifications->insert(static_cast<int16_t>(text->GetSetting(kCaptionJustification).intValue));
        }
        if (!appendRuns) return;
        for (const TextStyleRun& run : text->StyleRuns()) {
            runs->push_back(run);
            colors->insert(run.color);
        }
    };

    // The text being edited: its runs as a whole (the editing engine's selection is its own).
    if (SVText* active = document ? document->ActiveText() : nullptr) {
        SvAllObjects* all = Drawing_AllObjects(drawing, deep != 0);
        // The edited text counts if it lies directly in this drawing or among the objects gathered
        // for this depth.
        const bool covered = active->GetDrawing() == drawing || (all && all->Contains(active));
        if (covered) {
            editing = 1;
            addText(active, true);
        }
    }
    if (SvLassoedOnly* selection = Drawing_UserSelection(drawing, deep != 0)) {
        for (SVObject* member : selection->AllMembers()) {
            if (const auto* text = dynamic_cast<const SVText*>(member)) {
                // An edited text that is also selected was added above; skipping it keeps its runs
                // from being listed twice. A set editing flag implies that document is not null.
                if (!editing || text != document->ActiveText()) addText(text, true);
            } else if (const auto* atom = dynamic_cast<const SVAtom*>(member)) {
                if (SVAtom::HasLabelText(atom))
                    if (const auto* label = dynamic_cast<const SVText*>(atom->Label())) addText(label, true);
            }
            // Objects in a table's cells add only their own colour in this loop, not their fonts,
            // sizes or faces.
            if (member->Kind() == SVObjectKind::Table)
                for (SVDrawing* cell : member->CellDrawings())
                    for (SVObject* object : cell->Objects())
                        colors->insert(object->GetColor());
            colors->insert(member->GetColor());
        }
    }
    AddRuns(*runs);
    if (firstRun_) facesInAny = facesInAll = 0xFFFF;
    stale = 0;
    return *fonts;
}

// The deep summary and the one of the current drawing are told before the stale test, since either
// may have been rebuilt after this one went stale.
void TextStyleSummary::Invalidate() {
    if (!deep && drawing) {
        if (TextStyleSummary* deepOne = TextStyleSummary_Of(drawing, true)) deepOne->Invalidate();
    }
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (document && document->CurrentDrawing() && document->CurrentDrawing() != drawing)
        if (TextStyleSummary* current = TextStyleSummary_Of(document->CurrentDrawing(), false))
            if (current != this) current->Invalidate();
    if (stale) return;
    Clear();
    // Set before going outward, so that a path leading back to this summary ends at the stale
    // test.
    stale = 1;
    // A drawing held by an object, such as a table cell, passes the change to the drawing around
    // it, and so on outward.
    if (drawing && drawing->Owner())
        if (SVDrawing* holder = drawing->Owner()->GetDrawing())
            if (TextStyleSummary* outer = TextStyleSummary_Of(holder, false)) outer->Invalidate();
    Menus_Invalidate();
}

TextStyleSummary* TextStyleSummary_Of(SVDrawing* drawing, bool deep) {
    if (!drawing) return nullptr;
    // Indexing inserts an empty slot for a new key, which is filled at once. The map keeps
    // ownership, and the pointer stays good until TextStyleSummary_Forget.
    auto& slot = Summaries()[{drawing, deep}];
    if (!slot) slot = std::make_unique<TextStyleSummary>(drawing, deep);
    return slot.get();
}

void TextStyleSummary_Forget(SVDrawing* drawing) {
    Summaries().erase({drawing, false});
    Summaries().erase({drawing, true});
}
