// Tables and cell borders from interchange: a table record's pages become its cell drawings, the
// grid is rebuilt from where the cells lie, and each border record replaces one side of its cell.
#include <set>

#include "docio/DocumentProperties.h"
#include "docio/DocumentReading.h"
#include "docio/SVXReadContext.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "graphics/SVTable.h"
#include "interchange/SVXTags.h"

namespace {

constexpr double kTableFixedToTwips = 20.0 / 65536.0;

// The distinct values in ascending order, as offsets from the first; a grid line of one unit when
// the cells span no height or width (a stream whose cells carry no bounds).
std::vector<double> BoundariesOf(const std::set<double>& values) {
    std::vector<double> out;
    for (double v : values) out.push_back(v - *values.begin());
    if (out.size() < 2) out.push_back(out.empty() ? 1.0 : out.back() + 1.0);
    return out;
}

// The cell pages of the record, by ID (the record's children are ordered by tag, then ID).
std::vector<CSVXObject*> CellPages(const CSVXObject& record) {
    std::vector<CSVXObject*> pages;
    for (const auto& child : record.ChildrenOfTag(SVXObj::Page)) pages.push_back(child.second.get());
    return pages;
}

} // namespace

void SVXReadContext::ConvertTable(const CSVXObject& record, SVDrawing& drawing) {
    SVTable* table = Drawing_CreateTable(&drawing, record.ID());
    if (!table) throw static_cast<OSErr>(memFullErr);
    const std::vector<CSVXObject*> pages = CellPages(record);
    if (pages.empty()) {
        ApplyObjectProperties(table, record);
        return;
    }
    table->ClearCells();
    const std::set<SVObject*> newObjects = document_ ? document_->NewSelection() : std::set<SVObject*>{};
    // The page reader starts afresh on every page: what the enclosing page has gathered so far
    // is kept aside while the cells are read.
    const std::multimap<int32_t, SVObject*> notes = orderNotes;
    const bool noted = orderNoted;
    const std::vector<SVObject*> stack = containerStack_;
    std::set<double> rows, columns;
    for (CSVXObject* page : pages) {
        SVDrawing* cell = table->AppendCell();
        const auto* box = page->FindPropertyAs<CSVXRect>(SVXProp::BoundsInParent);
        if (box && box->Values().size() == 4) {
            const CSVXValues<int32_t> v = box->Values();
            cell->SetExtent(DRect{v[0] * kTableFixedToTwips, v[1] * kTableFixedToTwips, v[2] * kTableFixedToTwips, v[3] * kTableFixedToTwips});
        }
        // The writer keeps a cell's fill colour; it is read back so that a save and an open keep it.
        if (page->HasProperty(SVXProp::bgcolor))
            cell->SetBackgroundColor(MapColor(static_cast<int16_t>(page->GetPropertyValue(SVXProp::bgcolor))));
        ReadPage(*page, *cell);
        // Bonds drawn across each other in a cell cross there as they do on a page.
        Drawing_RecordBondCrossings(*cell);
        const DRect& e = cell->Extent();
        rows.insert({e.top, e.bottom});
        columns.insert({e.left, e.right});
    }
    orderNotes = notes;
    orderNoted = noted;
    containerStack_ = stack;
    if (document_) {
        document_->ClearNewSelection();
        for (SVObject* object : newObjects) document_->AddToNewSelection(object);
    }

    DPoint origin{*rows.begin(), *columns.begin()};
    if (!positionIsIdentity) Transform_MapPoint(positionTransform, origin, DPoint{*rows.begin(), *columns.begin()});
    table->SetBoundaries(BoundariesOf(rows), BoundariesOf(columns));
    table->SetOrigin(origin);
    while (table->CellCount() < table->RowCount() * table->ColumnCount()) table->AppendCell();
    table->Layout();
    ApplyObjectProperties(table, record);
}

void SVXReadContext::ConvertBorder(const CSVXObject& record, SVDrawing& drawing) {
    SVCellBorder border = CellBorder_Init(drawing);
    if (record.HasProperty(SVXProp::color))
        border.colorIndex = MapColor(static_cast<int16_t>(record.GetPropertyValue(SVXProp::color)));
    if (record.HasProperty(SVXProp::LineType)) border.lineType = (record.GetPropertyValue(SVXProp::LineType) & 0x01) ? 0 : 1;
    if (record.HasProperty(SVXProp::LineWidth))
        border.width = static_cast<int32_t>(record.GetPropertyValue(SVXProp::LineWidth)) * kTableFixedToTwips;
    // Sides in the stream: 1 top, 2 left, 3 bottom, 4 right.
    static constexpr int32_t kSides[] = {-1, kCellTop, kCellLeft, kCellBottom, kCellRight};
    if (!record.HasProperty(SVXProp::Side)) return;
    const int32_t side = static_cast<int16_t>(record.GetPropertyValue(SVXProp::Side));
    if (side < 1 || side > 4) return;
    drawing.Borders()[static_cast<size_t>(CellBorder_Slot(kSides[side]))] = border;
}
