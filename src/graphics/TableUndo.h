// Undo records of tables: a move or resize of the whole table, its deletion, rows and columns
// added or deleted, and the alignment codes of its cells.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/Undo.h"
#include "framework/portable/Geometry.h"

class SVDrawing;
class SVTable;

namespace TableUndoCode {
constexpr int32_t Alignment = 216;
constexpr int32_t AddRow = 237;
constexpr int32_t DeleteRow = 238;
constexpr int32_t AddColumn = 239;
constexpr int32_t DeleteColumn = 240;
constexpr int32_t DeleteTable = 252;
} // namespace TableUndoCode

// Code 203: both boundary lists and the bounds before a transform.
class UndoTransformTable : public UndoCommand {
public:
    explicit UndoTransformTable(SVTable* table);
    void Undo() override;

private:
    SVTable* table_;
    std::vector<double> columns_;
    std::vector<double> rows_;
    DRect bounds_;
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
// while the record holds them; undo inserts a line at the index and gives it these cells.
class UndoDeleteTableLine : public UndoCommand {
public:
    UndoDeleteTableLine(SVTable* table, int32_t index, bool row, std::vector<std::unique_ptr<SVDrawing>> cells);
    ~UndoDeleteTableLine() override;
    void Undo() override;

private:
    SVTable* table_;
    int32_t index_;
    bool row_;
    std::vector<std::unique_ptr<SVDrawing>> cells_;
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
