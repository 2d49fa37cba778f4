// A table in a drawing: a grid of cells laid out from row and column boundaries, each cell a
// drawing of its own that the table owns, paints, clips and frames with four borders. Its parts
// are its cells (part id = cell index, row-major).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "graphics/CellBorder.h"

class SVTable : public SVObject {
public:
    explicit SVTable(SVDrawing* drawing);
    ~SVTable() override;

    // --- Grid. ---
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()) - 1; }
    int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()) - 1; }
    const std::vector<double>& RowBoundaries() const { return rows_; }
    const std::vector<double>& ColumnBoundaries() const { return columns_; }
    // Replaces the boundaries (offsets from the origin, the first 0); call Layout afterwards.
    void SetBoundaries(std::vector<double> rows, std::vector<double> columns);
    DPoint Origin() const { return DPoint{top_, left_}; }
    void SetOrigin(const DPoint& origin) { top_ = origin.y; left_ = origin.x; }

    // --- Cells. ---
    int32_t CellCount() const { return static_cast<int32_t>(cells_.size()); }
    SVDrawing* Cell(int32_t index) const;
    // A new empty cell owned by the table, appended to the cell list.
    SVDrawing* AppendCell();
    // Deletes every cell with its objects and empties both boundary lists.
    void ClearCells();
    bool HasCellDrawing(const SVDrawing* drawing) const;
    bool IsCellSelected(int32_t index) const;

    // --- Layout and geometry. ---
    void Layout();
    void AlignCellContents();
    void SetBounds(const DRect& bounds);
    int32_t CellAt(const DPoint& point) const;
    int32_t NeighbourCell(int32_t row, int32_t column, int32_t side) const;
    SVCellBorder GetCellBorder(int32_t cell, int32_t side) const;
    DPoint CornerPoint(int32_t row, int32_t column) const;
    DPoint MapPointToCell(int32_t cell, const DPoint& point) const;
    bool IsSelectedCellAt(const Point& windowPoint) const;
    int32_t NearestRowBoundary(const DPoint& point) const;
    int32_t NearestColumnBoundary(const DPoint& point) const;
    int32_t RowAtMargin(const DPoint& point) const;
    int32_t ColumnAtMargin(const DPoint& point) const;
    int32_t RowAlignmentState(int32_t row, int32_t code) const;
    int32_t ColumnAlignmentState(int32_t column, int32_t code) const;
    void SetCellScale(double scale);
    void UnselectAllCells();
    // One border line from start to end in the table's drawing, on the port and/or the sink.
    void DrawBorder(VwPort* port, PostScriptSink* sink, const DPoint& start, const DPoint& end,
                    const SVCellBorder& border);
    // The cursor of the table tool at a window point.
    int32_t CursorAt(const Point& windowPoint) const;
    // Draws the cells that the pass asks for (0 all, 1 selected, 2 unselected) with their borders.
    void RenderCells(VwPort* port, PostScriptSink* sink, int32_t pass);

    // --- Editing. ---
    void AddRow(int32_t index, int32_t templateRow);
    void AddColumn(int32_t index, int32_t templateColumn);
    void DeleteRow(int32_t index);
    void DeleteColumn(int32_t index);
    // Applies the border to the cell's side and to the facing side of its neighbour.
    void SetCellBorder(int32_t cell, int32_t side, const SVCellBorder& border);
    // Records the borders of every cell for undo, before a command sets them.
    void PostBordersUndo();
    // Mirrors the order of the columns (horizontal) or rows, with undo.
    void Flip(bool horizontal);
    // Sets the alignment code of the targeted cells, with undo.
    void SetCellAlignment(int32_t code);
    // After an edit of the grid or the borders: the table and its window area invalidated, the
    // cached subsets of its drawing's selections dropped.
    void RefreshAfterEdit();
    // Takes the cells out of the slots without destroying them (undo records keep them).
    std::unique_ptr<SVDrawing> ReleaseCell(int32_t index);
    void PutCell(int32_t index, std::unique_ptr<SVDrawing> cell);

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::Table; }
    bool HasParts() const override { return true; }
    bool AcceptsSetting(int32_t id) const override;
    void ShowHover() override {}
    void HideHover() override {}
    bool CanRotate() const override { return false; }
    DRect& GetBounds(DRect& out) const override;
    DRect GetSelectedBounds() const;
    DPoint& GetPosition(DPoint& out) const override { return out = Origin(); }
    void MoveTo(const DPoint& where) override;
    bool DrawsItself() const override { return true; }
    void Render(VwPort* port, PostScriptSink* sink, int32_t pass) override;
    void DrawToPort(VwPort* port, int32_t pass) override { RenderCells(port, nullptr, pass); }
    void DrawToPostScript(PostScriptSink* sink) override { RenderCells(nullptr, sink, 0); }
    void Erase(VwPort* port) override;
    void Delete() override;
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t toolType) const override;
    void GetToolVariant(int32_t& out, int32_t toolType) override;
    void OnFlip(bool horizontal) override;
    int32_t PartAt(const DPoint&) const override { return -1; }
    void Transform(const VwTransform& t) override;
    int16_t GetColor() const override;
    void SetColor(int16_t index) override;
    void Activate() override {}
    void NoteToolKind() override;
    void WriteInterchange(SVXObject&) override {}
    std::vector<SVDrawing*> CellDrawings() const override;

    static constexpr int32_t kTableTool = 14;

private:
    std::vector<int32_t> TargetedCells() const;
    std::unique_ptr<SVDrawing> NewCell();
    void RenderCell(VwPort* port, PostScriptSink* sink, int32_t index);
    void DrawCellBorders(VwPort* port, PostScriptSink* sink, int32_t index);
    int32_t AlignmentState(int32_t first, int32_t step, int32_t count, int32_t code) const;

    std::vector<double> columns_{0, 1, 2};
    std::vector<double> rows_{0, 1, 2};
    std::vector<std::unique_ptr<SVDrawing>> cells_;
    double top_ = 0.0;
    double left_ = 0.0;
};

// A new 2 x 2 table in the drawing's table list, with the ID asked for when it is free.
SVTable* Drawing_CreateTable(SVDrawing* drawing, int32_t requestedID);

// The table that owns the drawing as one of its cells, or none.
SVTable* Table_OfCell(const SVDrawing* drawing);

// Twips per screen pixel at 100 % magnification (the table's margins and snaps are counted in it).
double Table_PixelUnit();
