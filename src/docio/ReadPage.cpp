// The objects of one page: the page layout of an open, every child record through the
// dispatcher, the drawing order the file asks for, the pending labels, the layout of a structure
// read without positions, the reaction steps after everything else, and the tests of a record
// tree for chemistry and arrows.
#include <algorithm>
#include <set>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/PropertyText.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "interchange/SVXTags.h"
#include "drawing/DocumentExtent.h"
#include "text/SVText.h"

namespace {

// Stored lengths are 16.16 fixed point with twenty twips to the whole unit, so a stored 4718592
// (72 * 65536) becomes 1440.
constexpr double kPageFixedToTwips = 20.0 / 65536.0;
constexpr double kDefaultHeaderPosition = 720.0;
constexpr int32_t kChemistrySymbolGraphic = 7;

// The cast to a signed 32-bit value comes before the scaling, so a stored value with its top bit
// set turns into a negative length, not a huge positive one.
double FixedOr(const CSVXObject& page, uint16_t tag, double fallback) {
    if (!page.HasProperty(tag)) return fallback;
    return static_cast<int32_t>(page.GetPropertyValue(tag)) * kPageFixedToTwips;
}

int16_t ShortOr(const CSVXObject& page, uint16_t tag, int16_t fallback) {
    return page.HasProperty(tag) ? static_cast<int16_t>(page.GetPropertyValue(tag)) : fallback;
}

void ReadPageLayout(const CSVXObject& page, Document& document, bool swap) {
    Document::PageLayout& layout = document.Page();
    layout.widthPages = ShortOr(page, SVXProp::WidthPages, 1);
    layout.heightPages = ShortOr(page, SVXProp::HeightPages, 1);
    // A page without the property counts as page mode; only a stored 1 leaves it.
    const bool pageMode = !page.HasProperty(SVXProp::DrawingSpace) || page.GetPropertyValue(SVXProp::DrawingSpace) != 1;
    layout.separatePages = pageMode ? 1 : 0;
    // Without a stored height or width the layout keeps the one it has, while a missing overlap
    // becomes zero.
    if (!pageMode) {
        layout.pageHeight = FixedOr(page, SVXProp::Height, layout.pageHeight);
        layout.pageWidth = FixedOr(page, SVXProp::Width, layout.pageWidth);
        layout.pageOverlap = FixedOr(page, SVXProp::PageOverlap, 0.0);
    }
    layout.headerPosition = FixedOr(page, SVXProp::HeaderPosition, kDefaultHeaderPosition);
    layout.footerPosition = FixedOr(page, SVXProp::FooterPosition, kDefaultHeaderPosition);
    layout.printTrimMarks = page.HasProperty(SVXProp::PrintTrimMarks) ? 1 : 0;
    layout.header = ReadStringProperty(page, SVXProp::Header, swap);
    layout.footer = ReadStringProperty(page, SVXProp::Footer, swap);
}

// Of the chemistry symbols, types 0 to 5, 8 and 9 count; 6 and 7 do not.
bool IsChemistrySymbol(const CSVXObject& record) {
    if (record.Tag() != SVXObj::Graphic) return false;
    if (static_cast<int32_t>(record.GetPropertyValue(SVXProp::GraphicType)) != kChemistrySymbolGraphic) return false;
    const auto symbol = static_cast<int32_t>(record.GetPropertyValue(SVXProp::SymbolType));
    return (symbol >= 0 && symbol <= 5) || symbol == 8 || symbol == 9;
}

// Text linked to an object never counts. A text record without its text raises paramErr, which
// ends the whole read. Otherwise the text must be a single byte that the installed service
// accepts; with no service installed the answer is false.
bool IsChemistryText(const CSVXObject& record) {
    if (record.Tag() != SVXObj::Text || record.HasProperty(CSVXObject::kObjectLinkTag)) return false;
    if (!record.HasProperty(SVXProp::Text)) throw static_cast<OSErr>(paramErr);
    const std::string text = ReadStringProperty(record, SVXProp::Text, ReadStorage().Swap());
    const auto test = Docio_ReadServices().isChemistrySign;
    return text.size() == 1 && test && test(text);
}

// Repairs the drawing order from the orders the file gave: from the first object met below an
// earlier one in file order, every object at or above it comes to the front in file order, so
// what lies below the first break keeps its place. Only objects the drawing still holds count.
void RestoreReadOrder(const std::multimap<int32_t, SVObject*>& notes, SVDrawing& drawing) {
    // Noted pointers are only compared with this set until they are known to be held, so none is
    // dereferenced for an object the drawing no longer has.
    std::set<const SVObject*> held;
    for (const SVObject* object : drawing.Objects()) held.insert(object);
    std::vector<SVObject*> ordered;
    for (const auto& note : notes)
        if (held.count(note.second)) ordered.push_back(note.second);
    if (ordered.empty()) return;
    // The notes come sorted by file order. With serials 1, 2, 5, 3, 4 the highest reaches 5, then
    // 3 and 4 fall below it and the lowest break is 3. So 5, 3 and 4 come to the front in that
    // order, and 1 and 2 stay.
    int32_t highest = SVObject::GetSerial(ordered.front());
    int32_t lowestBreak = highest;
    bool broken = false;
    for (const SVObject* object : ordered) {
        const int32_t order = SVObject::GetSerial(object);
        if (order < highest) {
            broken = true;
            lowestBreak = std::min(lowestBreak, order);
        } else {
            highest = order;
        }
    }
    if (!broken) return;
    for (SVObject* object : ordered)
        if (SVObject::GetSerial(object) >= lowestBreak) object->BringToFront();
}

// Resuming in the destructor keeps the suspend and resume calls paired when an exception passes
// through.
struct UndoSuspension {
    explicit UndoSuspension(Document& document) : document_(document) { document_.SuspendUndo(); }
    ~UndoSuspension() { document_.ResumeUndo(); }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;
    Document& document_;
};

} // namespace

// Searches depth first, the record itself included, and stops at the first hit. A text record
// without text makes it throw.
bool TreeHasChemistry(const CSVXObject& record) {
    if (IsChemistrySymbol(record) || IsChemistryText(record)) return true;
    for (const auto& child : record.GetChildren())
        if (TreeHasChemistry(*child.second)) return true;
    return false;
}

// The presence of the arrow property on a graphic is enough; its value is not looked at.
bool TreeHasArrow(const CSVXObject& record) {
    if (record.Tag() == SVXObj::Graphic && record.HasProperty(SVXProp::ArrowType)) return true;
    for (const auto& child : record.GetChildren())
        if (TreeHasArrow(*child.second)) return true;
    return false;
}

// Objects numbered below startCount were there before the read and keep their label size: with 3,
// numbers 0, 1 and 2 are passed over. The count must advance for every object, whatever its kind,
// so it is stepped first in the test.
void SVXReadContext::ScaleReadLabels(SVDrawing& drawing, int32_t startCount) {
    if (positionIsIdentity && sizeIsIdentity) return;
    int32_t number = 0;
    for (SVObject* object : drawing.Objects()) {
        if (number++ < startCount || object->Kind() != SVObjectKind::Atom) continue;
        auto* atom = static_cast<SVAtom*>(object);
        if (!SVAtom::HasLabelText(atom) || labelsInDrawingStyle.count(atom)) continue;
        if (auto* label = dynamic_cast<SVText*>(atom->LabelObject())) label->ScaleBy(sizeTransform, &positionTransform);
    }
}

void SVXReadContext::ReadPage(CSVXObject& page, SVDrawing& drawing) {
    // One context reads several pages, so the order notes and the container stack of the page
    // before must not carry over.
    orderNotes.clear();
    orderNoted = false;
    ClearContainerStack();
    if (!readIntoExisting && document_) drawing.SetID(document_->NewDrawingID(page.ID(), &drawing));
    if (!readIntoExisting && !drawing.Owner() && document_) {
        ReadPageLayout(page, *document_, swap_);
        Document_ComputeExtent(document_); // the pages just read set the extent and the scroll bars
    }
    // Settled before the first child is converted, and while the child records still exist.
    hasChemistry = TreeHasChemistry(page);
    // Taken before any conversion; the passes below use it to tell new objects from those already
    // in the drawing.
    const int32_t startCount = drawing.CountObjects();
    for (const auto& child : page.GetChildren()) ConvertChild(*child.second, drawing);
    AssignContractedAttachments();
    if (!orderNotes.empty() && document_) {
        const UndoSuspension suspended(*document_);
        RestoreReadOrder(orderNotes, drawing);
    }
    if (auto resolve = Docio_ReadServices().resolvePendingLabels)
        resolve(*this, page, nullptr);
    else
        ResolvePendingLabels(nullptr);
    AttachCaptionsToAtoms(drawing, startCount);
    ScaleReadLabels(drawing, startCount);
    LayOutPositionless(drawing, startCount);
    PlaceAltGroupSets(drawing);
    BindAltGroupLabels(drawing);

    // The whole tree is searched for arrows first, because each reaction step is told whether the
    // page has none.
    bool arrows = page.Tag() == SVXObj::Graphic && page.HasProperty(SVXProp::ArrowType);
    for (const auto& child : page.GetChildren()) arrows = arrows || TreeHasArrow(*child.second);
    for (const auto& step : page.ChildrenOfTag(SVXObj::ReactionStep)) ConvertReactionStep(*step.second, !arrows, drawing);

    // The child records are given up here, so whatever needs them has to run earlier, and the same
    // page record cannot be read a second time.
    page.EraseChildren(page.GetChildren().begin(), page.GetChildren().end());
}
