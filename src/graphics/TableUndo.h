// Undo records of tables: a move or resize of the whole table, its deletion, rows and columns
// added or deleted, the alignment codes of its cells, its borders and a flip of its order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/portable/Geometry.h"

class SVDrawing;
class SVTable;

namespace TableUndoCode {
constexpr int32_t Alignment = 216;
constexpr int32_t Flip = 218;
constexpr int32_t AddRow = 237;
constexpr int32_t DeleteRow = 238;
constexpr int32_t AddColumn = 239;
constexpr int32_t DeleteColumn = 240;
constexpr int32_t DeleteTable = 252;
} // namespace TableUndoCode

// Code 203 (205 for a drag of its boundaries, edges or corners): both boundary lists and the
// bounds before the change.
class UndoTransformTable : public UndoCommand {
public:
    explicit UndoTransformTable(SVTable* table, int32_t code = UndoCode::Move);
    void Undo() override;

private:
    SVTable* table_;
    std::vector<double> columns_;
    std::vector<double> rows_;
    DRect bounds_;
    int32_t code_;
};

// Code 252: a deleted table, owned while the record holds it.
class UndoDeleteSVTable : public UndoCommand {
public:
    explicit UndoDeleteSVTable(SVTable* table);
    ~UndoDeleteSVTable() override;
    void Undo() override;

private:
    SVTable* table_;
    SVDrawing* drawing_;
};

// Codes 237 and 239: a row or column that was inserted; undo deletes it again.
class UndoAddTableLine : public UndoCommand {
public:
    UndoAddTableLine(SVTable* table, int32_t index, bool row);
    void Undo() override;

private:
    SVTable* table_;
    int32_t index_;
    bool row_;
};

// Codes 238 and 240: the cells of a deleted row (left to right) or column (top to bottom), owned
// while the record holds them, and the boundaries before the deletion; undo inserts a line at the
// index, gives it these cells and the line its former size.
class UndoDeleteTableLine : public UndoCommand {
public:
    UndoDeleteTableLine(SVTable* table, int32_t index, bool row, std::vector<std::unique_ptr<SVDrawing>> cells,
                        std::vector<double> boundaries);
    ~UndoDeleteTableLine() override;
    void Undo() override;

private:
    SVTable* table_;
    int32_t index_;
    bool row_;
    std::vector<std::unique_ptr<SVDrawing>> cells_;
    std::vector<double> boundaries_;
};

// Code 216: both alignment codes of every cell.
class UndoAlignTable : public UndoCommand {
public:
    explicit UndoAlignTable(SVTable* table);
    void Undo() override;

private:
    SVTable* table_;
    std::vector<int32_t> vertical_;
    std::vector<int32_t> horizontal_;
};

// Code 211: the four borders of every cell (cell order), before the Table Borders dialog set them.
class UndoTableBorders : public UndoCommand {
public:
    explicit UndoTableBorders(SVTable* table);
    void Undo() override;

private:
    SVTable* table_;
    std::vector<std::array<SVCellBorder, 4>> borders_;
};

// Code 218: a flip of the order of rows (vertical) or columns; undo flips it back.
class UndoFlipTable : public UndoCommand {
public:
    UndoFlipTable(SVTable* table, bool horizontal);
    void Undo() override;

private:
    SVTable* table_;
    bool horizontal_;
};
