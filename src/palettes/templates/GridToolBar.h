// The template palettes: the cells of one template source shown as a grid of small pictures, one
// of which the user chooses to draw it with the template tool. A file palette shows a template
// file of the items folder from its picture cache and opens the file only when a cell is chosen;
// a document palette shows a template document that is open in a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/FileSpec.h"
#include "framework/portable/Geometry.h"
#include "palettes/templates/TemplateGrid.h"
#include "palettes/toolbars/AppDialog.h"

class Document;
struct VwPict;

constexpr int32_t kGridToolBarDialog = 12119;
constexpr int32_t kGridItem = 1;
constexpr int32_t kMainTemplatesItem = 1089;

class GridToolBar : public AppDialog {
public:
    explicit GridToolBar(ToolBarCollection* collection);
    ~GridToolBar() override;

    virtual std::string PaletteName() = 0;
    virtual int32_t CellHeight() = 0;
    virtual int32_t CellWidth() = 0;
    // The picture of the whole grid (cells with their lines), or none.
    virtual VwPict* GridPicture() = 0;
    virtual Document* TemplateDocument() { return nullptr; }
    virtual const VwFileSpec* TemplateFile() { return nullptr; }
    // Cells numbered row by row; the list of palettes numbers them down its columns.
    virtual bool CellsInRows() { return true; }

    // Titles the palette and makes its windows (hidden) with the menu command that toggles it.
    void Create(int32_t command);
    // The cell (from 1) under a point of the palette, -1 outside the grid.
    int32_t CellAt(const Point& local);
    // Chooses the cell n: the template tool becomes current with that cell's drawing, and the
    // other template palettes of the collection lose their choice.
    void ChooseCell(int32_t n);
    int32_t ChosenCell() const { return chosenCell_; }
    void ClearChoice();
    // The grid changed (another picture, an edit of the template document): drawn afresh.
    void GridChanged();
    const Rect& GridFrame() const { return gridFrame_; }

    void AfterInit() override;
    void Show(bool show) override;
    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override;
    void ItemChanged(int32_t) override {}
    void MouseDown(const Point& local) override;
    void MouseMove(const Point& local) override;
    void MouseUp(const Point& local) override;
    void MouseRelease() override;
    bool CanStartDragAt(const Point& local) override;

protected:
    // Takes the picture's frame as the grid frame and sizes the window to it.
    void Fit();
    void RedrawGrid();
    // The frame of the whole grid: the grid picture's, or one cell without a picture.
    virtual Rect WholeGridFrame();
    // The height of the drag strip above the grid of a palette that pulls out of a list.
    virtual int32_t StripHeight() { return 0; }
    // Draws the offscreen grid when there is none; false when it cannot be drawn.
    virtual bool RenderGrid();
    Rect CellRect(int32_t n);
    void SetHoveredCell(int32_t n);
    void SetChosenCell(int32_t n);

    TemplateGridPort offscreen_;

private:
    Rect gridFrame_{};
    int32_t hoveredCell_ = -1;
    int32_t chosenCell_ = -1;
    bool pressed_ = false;
};

class GridToolBarFromFile : public GridToolBar {
public:
    GridToolBarFromFile(ToolBarCollection* collection, const VwFileSpec& file);
    ~GridToolBarFromFile() override;

    std::string PaletteName() override;
    int32_t CellHeight() override;
    int32_t CellWidth() override;
    VwPict* GridPicture() override;
    const VwFileSpec* TemplateFile() override { return &file_; }
    // True once the cache has been read (or built and read).
    bool CacheLoaded() const { return loaded_; }

private:
    void LoadCache();

    VwFileSpec file_;
    VwPict* picture_ = nullptr;
    int32_t cellHeight_ = -1, cellWidth_ = -1;
    bool loaded_ = false, tried_ = false;
};

class GridToolBarFromDocument : public GridToolBar {
public:
    GridToolBarFromDocument(ToolBarCollection* collection, Document* document);
    ~GridToolBarFromDocument() override;

    std::string PaletteName() override;
    int32_t CellHeight() override;
    int32_t CellWidth() override;
    VwPict* GridPicture() override;
    Document* TemplateDocument() override;
    void OnIdle() override;

private:
    Document* document_;
    VwPict* picture_ = nullptr;
    uint64_t pictureTime_ = 0;
};

// The template palettes of a collection, in their menu order.
std::vector<GridToolBar*> Palettes_TemplatePalettes(ToolBarCollection* collection);
