/*
 * Keeps a grid of nested drawings in step with two lists of boundaries, and turns points,
 * selections and settings into cell indexes. Boundaries are offsets from the table's origin;
 * Layout turns them into absolute cell extents, which hit testing, point mapping and painting then
 * read, so a change of origin or boundaries has to be followed by Layout. Painting runs through
 * RenderCells to a cell's contents and then to its borders. ReleaseCell leaves a null slot until
 * PutCell refills it, which is why layout and painting test the slots.
 */
#include "graphics/SVTable.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "drawing/DrawPipeline.h"
#include "drawing/GraphicServices.h"
#include "document/ObjectHighlighter.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/PostScriptSink.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/Region.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/TableUndo.h"

namespace {

constexpr int32_t kTableEraserTool = 5;
constexpr int32_t kTableSelectionTool = 6;
constexpr int16_t kDefaultColor = 3;
constexpr int16_t kSolidLine = 58;
constexpr int16_t kDashedLine = 60;

// Cursor ids of the table tool.
constexpr int32_t kPlainCursor = 2;
constexpr int32_t kColumnEdgeCursor = 311;
constexpr int32_t kRowEdgeCursor = 312;
// Used where a row and a column boundary meet, the top left and bottom right corners of the table
// included; the other two corners get kCornerCursor.
constexpr int32_t kCrossingCursor = 313;
constexpr int32_t kCornerCursor = 314;
constexpr int32_t kColumnBandCursor = 315;
constexpr int32_t kRowBandCursor = 316;

// The boundary nearest to the coordinate among those closer than 6 pixel units; the first of
// equal distances wins; -1 when none is close.
int32_t NearestBoundary(const std::vector<double>& boundaries, double origin, double coordinate) {
    // With a unit of 15 the limit is 90. Origin 100, boundaries {0, 60, 200} and coordinate 185
    // give the distances 85, 25 and 115, so the first two qualify and the result is 1.
    const double limit = 6 * Table_PixelUnit();
    int32_t best = -1;
    double bestDistance = 0.0;
    for (size_t i = 0; i < boundaries.size(); ++i) {
        const double d = std::fabs(origin + boundaries[i] - coordinate);
        // The test for -1 lets the first boundary in reach through, because bestDistance holds no
        // distance yet.
        if (d < limit && (best == -1 || d < bestDistance)) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

// The line whose boundaries enclose the offset when the distance outside the table lies in the
// band (P, 9P]; -1 otherwise.
int32_t LineInBand(const std::vector<double>& boundaries, double outside, double offset) {
    const double p = Table_PixelUnit();
    // A point on the inner side of the edge has a negative distance and fails the first
    // comparison. With a unit of 15 the band begins just above 15 and ends at 135.
    if (!(outside > p && outside <= 9 * p)) return -1;
    const auto first = std::upper_bound(boundaries.begin(), boundaries.end(), offset);
    return static_cast<int32_t>(first - boundaries.begin()) - 1;
}

// Widths of successive boundaries, reversed, rebuilt from the first boundary.
std::vector<double> Mirrored(const std::vector<double>& boundaries) {
    // Starting from the old first boundary keeps the list's beginning and its total length: {0, 1,
    // 3} becomes {0, 2, 3}. An empty list becomes {0}.
    std::vector<double> out{boundaries.empty() ? 0.0 : boundaries.front()};
    for (size_t i = boundaries.size(); i > 1; --i) out.push_back(out.back() + boundaries[i - 1] - boundaries[i - 2]);
    return out;
}

} // namespace

double Table_PixelUnit() { return Drawing_ScreenScale(); }

SVTable::SVTable(SVDrawing* drawing) : SVObject(drawing) {
    // Four cells fit the 2 x 2 grid of the default boundaries {0, 1, 2}. They have to exist before
    // SetColor and Layout, which both work through the cell list.
    for (int i = 0; i < 4; ++i) cells_.push_back(NewCell());
    SetColor(kDefaultColor);
    Layout();
}

SVTable::~SVTable() {
    // The objects go first, while the cell drawings and their owner still exist; the drawings
    // themselves are destroyed afterwards.
    for (auto& cell : cells_)
        if (cell) cell->DeleteAllObjects();
    cells_.clear();
}

// The cell is given this table as its owner, which Table_OfCell reads back later. It starts at the
// scale of the table's drawing so that both show at the same magnification.
std::unique_ptr<SVDrawing> SVTable::NewCell() {
    auto cell = std::make_unique<SVDrawing>(GetDocument(), this);
    if (SVDrawing* holder = GetDrawing()) cell->SetScale(holder->View()->scale);
    return cell;
}

// --- Grid and cells ----------------------------------------------------------------------------

void SVTable::SetBoundaries(std::vector<double> rows, std::vector<double> columns) {
    // The cell list is left as it is: whoever changes the grid also has to bring the number of
    // cells to rows times columns.
    rows_ = std::move(rows);
    columns_ = std::move(columns);
}

// Null stands both for an index out of range and for a slot emptied by ReleaseCell, so one test by
// the caller covers the two cases.
SVDrawing* SVTable::Cell(int32_t index) const {
    return index >= 0 && index < CellCount() ? cells_[static_cast<size_t>(index)].get() : nullptr;
}

// The table keeps ownership of the returned drawing. The pointer survives growth of the list,
// since the list holds owners and not the drawings, but the cell has no place in the grid until
// the next Layout.
SVDrawing* SVTable::AppendCell() {
    cells_.push_back(NewCell());
    return cells_.back().get();
}

void SVTable::ClearCells() {
    for (auto& cell : cells_)
        if (cell) cell->DeleteAllObjects();
    cells_.clear();
    rows_.clear();
    columns_.clear();
    // Part ids are cell indexes, so a selection kept here would point at cells that are gone, or
    // at different ones added later.
    SelectedParts().Clear();
}

// The slot stays in the list as null: the other cells keep their indexes and CellCount does not
// change.
std::unique_ptr<SVDrawing> SVTable::ReleaseCell(int32_t index) {
    if (index < 0 || index >= CellCount()) return nullptr;
    return std::move(cells_[static_cast<size_t>(index)]);
}

// A drawing already in the slot is destroyed by the assignment. A null cell is refused, so a slot
// is emptied through ReleaseCell and not through here.
void SVTable::PutCell(int32_t index, std::unique_ptr<SVDrawing> cell) {
    if (index < 0 || index >= CellCount() || !cell) return;
    cells_[static_cast<size_t>(index)] = std::move(cell);
}

std::vector<SVDrawing*> SVTable::CellDrawings() const {
    std::vector<SVDrawing*> out;
    for (const auto& cell : cells_)
        if (cell) out.push_back(cell.get());
    return out;
}

bool SVTable::HasCellDrawing(const SVDrawing* drawing) const {
    // Without the test for null, a null argument would match a slot emptied by ReleaseCell.
    return drawing && std::any_of(cells_.begin(), cells_.end(), [drawing](const auto& c) { return c.get() == drawing; });
}

bool SVTable::IsCellSelected(int32_t index) const {
    const SVPartSet& parts = SelectedParts();
    return parts.all || parts.parts.count(index) != 0;
}

// No selection means the same as a full one, so a command given without chosen cells acts on the
// entire table. Otherwise part ids outside the cell list are dropped, which keeps the results
// usable as indexes.
std::vector<int32_t> SVTable::TargetedCells() const {
    const SVPartSet& parts = SelectedParts();
    std::vector<int32_t> out;
    if (parts.IsEmpty() || parts.all) {
        for (int32_t i = 0; i < CellCount(); ++i) out.push_back(i);
        return out;
    }
    for (int32_t part : parts.parts)
        if (part >= 0 && part < CellCount()) out.push_back(part);
    return out;
}

// --- Layout -----------------------------------------------------------------------------------

void SVTable::Layout() {
    const int32_t ncols = ColumnCount();
    // An empty boundary list counts as -1 lines and a single boundary as 0. Both have to leave
    // here, before the division by ncols below.
    if (ncols <= 0 || RowCount() <= 0) return;
    for (int32_t i = 0; i < CellCount(); ++i) {
        const size_t row = static_cast<size_t>(i / ncols), column = static_cast<size_t>(i % ncols);
        // Two columns and three row boundaries have room for cells 0 to 3. Cell 4 falls in row 2,
        // and 2 + 1 >= 3 skips it before rows_ is read past its end.
        if (row + 1 >= rows_.size() || !cells_[static_cast<size_t>(i)]) continue; // cells beyond the grid
        cells_[static_cast<size_t>(i)]->SetExtent(DRect{top_ + rows_[row], left_ + columns_[column],
                                                        top_ + rows_[row + 1], left_ + columns_[column + 1]});
    }
    // The extents have to be in place first. The call goes through TargetedCells, so while some
    // cells are selected just those are aligned.
    AlignCellContents();
}

void SVTable::AlignCellContents() {
    for (int32_t i : TargetedCells())
        if (SVDrawing* cell = Cell(i)) cell->AlignContents();
}

// Fits the grid into a rectangle by stretching the boundaries in proportion. GetBounds adds the
// line width at the bottom and right, so it is taken off here: top 0, bottom 101, width 1 and a
// last row boundary of 50 give the factor 2, and GetBounds then reports 101 again.
void SVTable::SetBounds(const DRect& bounds) {
    if (rows_.size() < 2 || columns_.size() < 2) return;
    const double w = GetLineWidth();
    const double lastRow = rows_.back(), lastColumn = columns_.back();
    // A last boundary of 0 cannot be scaled to a size; the factor 0 stands in for the division.
    const double sy = lastRow != 0 ? ((bounds.bottom - w) - bounds.top) / lastRow : 0.0;
    const double sx = lastColumn != 0 ? ((bounds.right - w) - bounds.left) / lastColumn : 0.0;
    for (double& b : rows_) b *= sy;
    for (double& b : columns_) b *= sx;
    top_ = bounds.top;
    left_ = bounds.left;
    Layout();
    Invalidate();
}

DRect& SVTable::GetBounds(DRect& out) const {
    const double w = GetLineWidth();
    // Empty lists, as ClearCells leaves them, count as 0, so the bounds shrink to the origin plus
    // the line width.
    const double firstRow = rows_.empty() ? 0.0 : rows_.front(), lastRow = rows_.empty() ? 0.0 : rows_.back();
    const double firstColumn = columns_.empty() ? 0.0 : columns_.front();
    const double lastColumn = columns_.empty() ? 0.0 : columns_.back();
    return out = DRect{top_ + firstRow, left_ + firstColumn, top_ + lastRow + w, left_ + lastColumn + w};
}

DRect SVTable::GetSelectedBounds() const {
    DRect out;
    if (SelectedParts().IsEmpty()) return GetBounds(out);
    // The first extent found starts the union. Starting from an empty rectangle instead would
    // stretch the result to the document's origin.
    bool any = false;
    for (int32_t i : TargetedCells()) {
        const DRect& e = Cell(i)->Extent();
        // An all-zero extent covers nothing, but it would likewise pull the union to the origin.
        if (e.top == 0 && e.left == 0 && e.bottom == 0 && e.right == 0) continue;
        out = any ? DRect{std::min(out.top, e.top), std::min(out.left, e.left), std::max(out.bottom, e.bottom),
                          std::max(out.right, e.right)}
                  : e;
        any = true;
    }
    const double w = GetLineWidth();
    out.bottom += w;
    out.right += w;
    return out;
}

int32_t SVTable::CellAt(const DPoint& p) const {
    for (int32_t i = 0; i < CellCount(); ++i) {
        const DRect& e = cells_[static_cast<size_t>(i)]->Extent();
        // The top and left edges belong to the cell, the bottom and right ones do not, so a point
        // on a shared boundary falls in one cell. A point on the table's last boundary falls in
        // none.
        if (p.y >= e.top && p.y < e.bottom && p.x >= e.left && p.x < e.right) return i;
    }
    return -1;
}

// Row and column are checked separately because the index alone would wrap. With three columns,
// the right neighbour of row 0, column 2 would be index 3, the first cell of the next row; here
// column 3 gives -1. The bottom neighbour of the same cell is 1 * 3 + 2 = 5.
int32_t SVTable::NeighbourCell(int32_t row, int32_t column, int32_t side) const {
    const int32_t nrows = RowCount(), ncols = ColumnCount();
    switch (side) {
    case kCellTop: --row; break;
    case kCellLeft: --column; break;
    case kCellBottom: ++row; break;
    case kCellRight: ++column; break;
    default: return -1;
    }
    if (row < 0 || column < 0 || row >= nrows || column >= ncols) return -1;
    const int32_t index = row * ncols + column;
    // The cell list can be shorter than the grid, so a valid row and column may still have no
    // cell.
    return index < CellCount() ? index : -1;
}

SVCellBorder SVTable::GetCellBorder(int32_t cell, int32_t side) const {
    SVDrawing* drawing = Cell(cell);
    const int32_t slot = CellBorder_Slot(side);
    // Without a cell the border comes from the defaults of the table's drawing; for a side that
    // has no slot it comes from the defaults of the cell itself.
    if (!drawing) return GetDrawing() ? CellBorder_Init(*GetDrawing()) : SVCellBorder{};
    if (slot < 0) return CellBorder_Init(*drawing);
    return drawing->Borders()[static_cast<size_t>(slot)];
}

// Takes boundary numbers, so RowCount() and ColumnCount() are still valid and give the far edges.
// Anything beyond them makes at() throw std::out_of_range.
DPoint SVTable::CornerPoint(int32_t row, int32_t column) const {
    return DPoint{top_ + rows_.at(static_cast<size_t>(row)), left_ + columns_.at(static_cast<size_t>(column))};
}

DPoint SVTable::MapPointToCell(int32_t index, const DPoint& point) const {
    SVDrawing* cell = Cell(index);
    if (!cell || !GetDrawing()) return point;
    const SVViewTransform& outer = *GetDrawing()->View();
    const SVViewTransform& inner = *cell->View();
    const DRect& e = cell->Extent();
    const double outerScale = outer.scale != 0 ? outer.scale : 1.0;
    // The distance from the cell's corner is rounded to whole pixels of the outer view and then
    // expressed in the cell's own view. A distance of 95 at outer scale 20 is 4.75, so 5 pixels;
    // with inner scale 10 and inner origin 300 the result is 350.
    const double px = std::round((point.x - e.left) / outerScale), py = std::round((point.y - e.top) / outerScale);
    return DPoint{py * inner.scale + inner.originY, px * inner.scale + inner.originX};
}

bool SVTable::IsSelectedCellAt(const Point& windowPoint) const {
    // With the table selected as a whole the position is not looked at, so a point outside the
    // table counts too.
    if (SelectedParts().all) return true;
    if (!GetDrawing()) return false;
    const SVViewTransform& view = *GetDrawing()->View();
    const int32_t cell = CellAt(DPoint{View_PixelToDocY(view, windowPoint.v), View_PixelToDocX(view, windowPoint.h)});
    return cell >= 0 && SelectedParts().parts.count(cell) != 0;
}

int32_t SVTable::NearestRowBoundary(const DPoint& p) const { return NearestBoundary(rows_, top_, p.y); }
int32_t SVTable::NearestColumnBoundary(const DPoint& p) const { return NearestBoundary(columns_, left_, p.x); }
int32_t SVTable::RowAtMargin(const DPoint& p) const { return LineInBand(rows_, left_ - p.x, p.y - top_); }
int32_t SVTable::ColumnAtMargin(const DPoint& p) const { return LineInBand(columns_, top_ - p.y, p.x - left_); }

// Walks count cells from first in the given step: 1 follows a row, the number of columns follows a
// column. The first cell whose code on the asked axis is 0 ends the walk with 0, the first that
// has the asked code ends it with 1; -1 means that neither was met.
int32_t SVTable::AlignmentState(int32_t first, int32_t step, int32_t count, int32_t code) const {
    const bool horizontal = code >= kAlignLeft && code <= kAlignRight;
    for (int32_t k = 0, i = first; k < count; ++k, i += step) {
        SVDrawing* cell = Cell(i);
        if (!cell) continue;
        const int32_t own = horizontal ? cell->HorizontalAlignment() : cell->VerticalAlignment();
        if (own == 0) return 0;
        if (own == code) return 1;
    }
    return -1;
}

int32_t SVTable::RowAlignmentState(int32_t row, int32_t code) const {
    return AlignmentState(row * ColumnCount(), 1, ColumnCount(), code);
}

int32_t SVTable::ColumnAlignmentState(int32_t column, int32_t code) const {
    return AlignmentState(column, ColumnCount(), RowCount(), code);
}

void SVTable::SetCellScale(double scale) {
    for (auto& cell : cells_)
        if (cell) cell->SetScale(scale);
}

void SVTable::UnselectAllCells() {
    for (auto& cell : cells_)
        if (cell)
            for (SVObject* object : cell->Objects()) object->SetSelected(false);
}

int32_t SVTable::CursorAt(const Point& windowPoint) const {
    if (!GetDrawing()) return kPlainCursor;
    const SVViewTransform& view = *GetDrawing()->View();
    const DPoint p{View_PixelToDocY(view, windowPoint.v), View_PixelToDocX(view, windowPoint.h)};
    // The bands come before the boundaries because they overlap. With a unit of 15, a point 30 to
    // the left of the table lies in the row band (15 to 135) and also within 90 of the first
    // column boundary; the band wins.
    if (RowAtMargin(p) != -1) return kRowBandCursor;
    if (ColumnAtMargin(p) != -1) return kColumnBandCursor;
    const int32_t r = NearestRowBoundary(p), c = NearestColumnBoundary(p);
    if (r == -1 && c == -1) return kPlainCursor;
    if (r == -1) return kColumnEdgeCursor;
    if (c == -1) return kRowEdgeCursor;
    // Boundary numbers run up to the line counts, so these two cases are the top right and the
    // bottom left corner.
    if ((r == 0 && c == ColumnCount()) || (r == RowCount() && c == 0)) return kCornerCursor;
    return kCrossingCursor;
}

// --- Drawing ----------------------------------------------------------------------------------

void SVTable::Render(VwPort* port, PostScriptSink* sink, int32_t pass) {
    Update();
    if (port) RenderCells(port, nullptr, pass);
    if (sink) RenderCells(nullptr, sink, pass);
}

void SVTable::RenderCells(VwPort* port, PostScriptSink* sink, int32_t pass) {
    if (!IsVisible() || !GetDrawing() || pass < 0 || pass > 2) return;
    for (int32_t i = 0; i < CellCount(); ++i) {
        if (!cells_[static_cast<size_t>(i)]) continue;
        const bool selected = IsCellSelected(i);
        if ((pass == 1 && !selected) || (pass == 2 && selected)) continue;
        RenderCell(port, sink, i);
    }
}

void SVTable::RenderCell(VwPort* port, PostScriptSink* sink, int32_t index) {
    SVDrawing* cell = Cell(index);
    const Rect pixels = cell->GetExtentPixels();
    if (port) {
        VwSavedClip savedClip(port);
        HRGN area = Region_NewRect(pixels);
        if (HRGN clip = Port_GetClip(port)) {
            // The cell's area is cut down to what the port already lets through, so that painting
            // a cell does not reach beyond the region being redrawn. An empty clip region is not
            // applied.
            if (!Rgn_IsEmpty(clip)) Region_Intersect(area, clip, area);
            Region_Dispose(clip);
        }
        const bool empty = Rgn_IsEmpty(area);
        if (!empty) {
            Port_SetClip(port, area);
            VwSavedPortState pen(port);
            Port_SetBackColorIndex(port, cell->BackgroundColor());
            Port_EraseRect(port, Region_GetBounds(area));
            // The background colour was needed for the erasing alone; the cell's objects are drawn
            // with the port's earlier state.
            pen.Restore();
            Drawing_DrawAll(cell, port, nullptr, nullptr, nullptr, 0);
        }
        Region_Dispose(area);
        // Borders run along the edges of the extent and would be cut by the cell's own clip, so
        // the earlier clip has to be back before DrawCellBorders.
        savedClip.Restore();
        if (empty) return;
    }
    if (sink) {
        // A PostScript clip can only be narrowed, so without the save and restore the borders and
        // the following cells would be confined to this cell's area.
        const PostScriptGraphicsState state = sink->GSave();
        sink->SetColorIndex(cell->BackgroundColor());
        // The clip path is laid down without strokes: a stroke would ink the outline and empty it.
        sink->EmitPath({Point{pixels.top, pixels.left}, Point{pixels.top, pixels.right},
                        Point{pixels.bottom, pixels.right}, Point{pixels.bottom, pixels.left}});
        sink->EmitToken("clip np");
        Drawing_DrawAll(cell, nullptr, sink, nullptr, nullptr, 0);
        sink->GRestore(state);
    }
    DrawCellBorders(port, sink, index);
}

void SVTable::DrawCellBorders(VwPort* port, PostScriptSink* sink, int32_t index) {
    const int32_t ncols = ColumnCount();
    const int32_t row = index / ncols, column = index % ncols;
    // A cell beyond the last row has no corners, and CornerPoint would throw for it.
    if (row + 1 > RowCount()) return;
    const DPoint topLeft = CornerPoint(row, column), bottomRight = CornerPoint(row + 1, column + 1);
    const DPoint topRight{topLeft.y, bottomRight.x}, bottomLeft{bottomRight.y, topLeft.x};
    std::unique_ptr<VwSavedPortState> pen = port ? std::make_unique<VwSavedPortState>(port) : nullptr;
    const struct {
        int32_t side;
        DPoint from, to;
    } lines[] = {{kCellTop, topLeft, topRight},
                 {kCellRight, topRight, bottomRight},
                 {kCellBottom, bottomRight, bottomLeft},
                 {kCellLeft, bottomLeft, topLeft}};
    for (const auto& line : lines) {
        const SVCellBorder border = GetCellBorder(index, line.side);
        // A width of 0 means no line. Two neighbours share an edge and each draws its own border
        // there, so where the borders differ the cell with the higher index is painted on top.
        if (border.width > 0) DrawBorder(port, sink, line.from, line.to, border);
    }
    if (pen) pen->Restore();
}

void SVTable::DrawBorder(VwPort* port, PostScriptSink* sink, const DPoint& start, const DPoint& end,
                         const SVCellBorder& border) {
    SVDrawing* drawing = GetDrawing();
    if (!drawing) return;
    // The line is a temporary arrow that lives until the end of this function. Undo is suspended
    // so that setting it up leaves no undo steps for an object that no longer exists.
    SVUndoSuspender suspend(GetDocument());
    std::unique_ptr<SVArrow> line = ArrowFactoryBase::CreateGraphic(drawing, border.lineType != 0 ? kSolidLine : kDashedLine);
    if (!line) return;
    line->SetPoints(start, end);
    line->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(border.width));
    line->SetColor(static_cast<int16_t>(border.colorIndex));
    line->Update();
    if (port) line->DrawToPort(port, 0);
    if (sink) line->DrawToPostScript(sink);
}

void SVTable::Erase(VwPort* port) {
    if (!port) return;
    VwSavedPortState saved(port);
    Port_PenMode(port, 3);
    // Runs the same painting as DrawToPort does for pass 0, under a changed pen mode that is put
    // back afterwards.
    RenderCells(port, nullptr, 0);
    EraseAttached(port);
    saved.Restore();
}

bool SVTable::VisitHitBoxes(ObjectHighlighter& highlighter) {
    if (SVDrawing* drawing = GetDrawing()) highlighter.HighlightRectOutline(drawing, GetPixelBounds());
    return false;
}

// --- Object protocol --------------------------------------------------------------------------

bool SVTable::AcceptsSetting(int32_t id) const { return Settings_KindAccepts(SVSettingsKind::TableOrSpectrum, id); }

// Cell extents are absolute, so a new origin needs a new layout. Nothing is invalidated here; that
// is left to the caller.
void SVTable::MoveTo(const DPoint& where) {
    top_ = where.y;
    left_ = where.x;
    Layout();
}

bool SVTable::HitTest(const DPoint& p) const {
    DRect b;
    GetBounds(b);
    // The same six pixels as in NearestBoundary, so the outer boundaries can also be caught from
    // just outside the table.
    const double m = 6 * Table_PixelUnit();
    return b.left - m <= p.x && p.x < b.right + m && b.top - m <= p.y && p.y < b.bottom + m;
}

bool SVTable::AcceptsTool(int32_t toolType) const {
    return toolType == kTableEraserTool || toolType == kTableSelectionTool || toolType == kTableTool;
}

void SVTable::GetToolVariant(int32_t& out, int32_t toolType) {
    if (toolType == kTableTool) out = 0;
}

void SVTable::NoteToolKind() {
    Objects_ToolState().type = kTableTool;
    Objects_ToolState().variant = 0;
}

// The first border of the first cell speaks for the whole table, even when other borders have
// other colours.
int16_t SVTable::GetColor() const {
    if (cells_.empty() || !cells_.front()) return kDefaultColor;
    return static_cast<int16_t>(cells_.front()->Borders()[0].colorIndex);
}

// Overwrites the colours of the borders and of the objects inside the cells, including those that
// were set one by one.
void SVTable::SetColor(int16_t index) {
    SVObject::SetColor(index);
    for (auto& cell : cells_) {
        if (!cell) continue;
        for (SVCellBorder& border : cell->Borders()) border.colorIndex = index;
        for (SVObject* object : cell->Objects()) object->SetColor(index);
    }
}

// Line sizes and cells have to be mirrored together, or contents would land in lines of another
// size. In a row of three, cells 0 and 2 change places and cell 1 stays. Swapping the owners moves
// the drawings without copying them. No undo record is posted here.
void SVTable::OnFlip(bool horizontal) {
    const int32_t nrows = RowCount(), ncols = ColumnCount();
    if (horizontal) {
        columns_ = Mirrored(columns_);
        for (int32_t r = 0; r < nrows; ++r)
            for (int32_t c = 0; c < ncols / 2; ++c)
                std::swap(cells_[static_cast<size_t>(r * ncols + c)], cells_[static_cast<size_t>(r * ncols + ncols - 1 - c)]);
    } else {
        rows_ = Mirrored(rows_);
        for (int32_t c = 0; c < ncols; ++c)
            for (int32_t r = 0; r < nrows / 2; ++r)
                std::swap(cells_[static_cast<size_t>(r * ncols + c)], cells_[static_cast<size_t>((nrows - 1 - r) * ncols + c)]);
    }
    Layout();
    InvalidateView();
}

void SVTable::Transform(const VwTransform& t) {
    // Posted before the first change to the geometry.
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoTransformTable>(this));
    SVObject::Transform(t);
    DRect b;
    GetBounds(b);
    const double height = b.bottom - b.top, width = b.right - b.left;
    DPoint centre;
    // A table does not rotate, so just its centre goes through the transform; a box of the old
    // size is then placed around the mapped centre.
    Transform_MapPoint(t, centre, DPoint{(b.top + b.bottom) / 2, (b.left + b.right) / 2});
    MoveTo(DPoint{centre.y - height / 2, centre.x - width / 2});
    if (!Transform_IsScaling(t)) return;
    double sx = 1.0, sy = 1.0;
    Transform_GetScaleFactors(t, sx, sy);
    GetBounds(b);
    SetBounds(DRect{b.top, b.left, b.top + (b.bottom - b.top) * sy, b.left + (b.right - b.left) * sx});
}

void SVTable::Delete() {
    if (IsDeleted()) return;
    InvalidateView();
    MarkDeleted();
    SVDrawing* drawing = GetDrawing();
    // Made while the table is still in its drawing, since RemoveObject below takes it out.
    auto record = std::make_unique<UndoDeleteSVTable>(this);
    const bool posted = !IsUndoSuspended();
    if (drawing) drawing->RemoveObject(this);
    // Nothing that uses the table may follow this line: a record that was not posted destroys the
    // table at the end of the function.
    if (posted) PostUndo(std::move(record)); // from now on the record owns the table
    // Not posted: the record is destroyed here and the table with it.
}

// --- Creation ---------------------------------------------------------------------------------

SVTable* Drawing_CreateTable(SVDrawing* drawing, int32_t requestedID) {
    if (!drawing) return nullptr;
    auto* table = new SVTable(drawing); // the drawing owns its objects
    drawing->AppendToKindList(table);
    drawing->RegisterObject(table, requestedID);
    return table;
}

SVTable* Table_OfCell(const SVDrawing* drawing) {
    // The check of the owner's kind is what makes the cast below valid. A drawing without an owner
    // is no cell and gives null.
    if (!drawing || !drawing->Owner() || drawing->Owner()->Kind() != SVObjectKind::Table) return nullptr;
    return static_cast<SVTable*>(drawing->Owner());
}
